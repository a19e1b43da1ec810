// CCanvas: the 32-bit frame a picture recipe draws into, with the seeded generator of its item
// and the drawing the recipes share: pixel access for gradients and noise, and the engine's own
// shape renderers, antialiased lines, fonts, transformed blit and blur.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Shape2D.h"
#include "image/Frame.h"
#include "runtime/Rand.h"

class CFont;

// A colour with straight (not premultiplied) alpha, channels 0 to 1.
struct CRgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// 0xRRGGBB with an alpha.
constexpr CRgba Hex(uint32_t rgb, float alpha = 1.0f)
{
    return CRgba{float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f,
                 alpha};
}
CRgba Mix(const CRgba& from, const CRgba& to, float t);
CRgba WithAlpha(const CRgba& color, float alpha);
CRgba Scaled(const CRgba& color, float factor);  // colour channels only
CColor ToColor(const CRgba& color);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// The seed of an item: FNV-1a of its name, so a picture never depends on the clock or on the
// order the generator makes things in.
uint32_t NameSeed(const std::string& name);

// Smooth value noise in 0..1 on a lattice of unit cells; a period other than 0 makes it tile.
float ValueNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Octaves of value noise (each half as strong, twice as fine), normalised to 0..1.
float FractalNoise(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0);

// Closed outlines for the shape renderers.
Kestrovar::CShape2D RoundedRectShape(float left, float top, float right, float bottom, float radius);
Kestrovar::CShape2D EllipseShape(float cx, float cy, float rx, float ry, int segments = 96);
Kestrovar::CShape2D PolygonShape(const std::vector<CFPoint>& points);

struct CGradientStop {
    float m_At;
    CRgba m_Color;
};
CRgba GradientAt(const std::vector<CGradientStop>& stops, float t);

class CCanvas {
public:
    CCanvas(unsigned int width, unsigned int height, const std::string& name);

    CFrame& Frame() { return m_Frame; }
    int Width() const { return int(m_Frame.GetWidth()); }
    int Height() const { return int(m_Frame.GetHeight()); }
    uint32_t Seed() const { return m_Seed; }
    // The item's generator, seeded from its name.
    CRand& Rand() { return m_Rand; }
    float Random(float low, float high) { return m_Rand.Rand(low, high); }

    // ---- Pixel access (outside the frame: clear, and writes ignored) ----
    CRgba Get(int x, int y) const;
    void Set(int x, int y, const CRgba& color);
    // Straight-alpha "over": the colour laid over what is there.
    void Over(int x, int y, const CRgba& color);
    // Light added to the colour channels, scaled by the colour's alpha.
    void Add(int x, int y, const CRgba& color);
    void Fill(const CRgba& color);
    // Top-to-bottom gradient over the whole frame.
    void VerticalGradient(const std::vector<CGradientStop>& stops);

    // ---- Through the engine's renderers (antialiased, building up alpha on clear pixels) ----
    void FillShape(const Kestrovar::CShape2D& shape, const CRgba& color);
    void StrokeShape(const Kestrovar::CShape2D& shape, const CRgba& color, float width);
    // A one-pixel antialiased line.
    void Line(float x1, float y1, float x2, float y2, const CRgba& color);
    // Blurs the whole canvas (stack blur, alpha-weighted).
    void Blur(float radius);
    // Another frame drawn rotated (degrees) and scaled about its hot spot placed at (x, y).
    void Draw(const CFrameInterface& source, float x, float y, float rotation, float scale, const CRgba& tint,
              bool additive);
    // Text in the font at the point (top of the line), in the font's own colour.
    void Print(CFont* font, int x, int y, const char* text, unsigned int justification);

private:
    unsigned char* Pixel(int x, int y) const;

    CFrame m_Frame;
    uint32_t m_Seed;
    CRand m_Rand;
};

// A new canvas-sized 32-bit frame (clear) for layers that are drawn, blurred and composited.
std::unique_ptr<CCanvas> NewLayer(const CCanvas& like, const std::string& name);
// Every pixel of layer laid over (or, with additive, added onto) the canvas, at an opacity.
void Composite(CCanvas& canvas, const CCanvas& layer, float opacity, bool additive);
// Fills the shape with a top-to-bottom gradient running from y0 to y1.
void FillShapeWithGradient(CCanvas& canvas, const Kestrovar::CShape2D& shape, float y0, float y1,
                           const std::vector<CGradientStop>& stops);
