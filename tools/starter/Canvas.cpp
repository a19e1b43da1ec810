// The picture recipes' canvas: pixel access, seeded noise, and the engine's renderers.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "image/BlitX.h"
#include "blit/BlurRenderer.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "image/AALines.h"
#include "text/Font.h"

// Blends all four channels, alpha included. t is not clamped: 0 gives from, 1 gives to, and values
// outside that range extrapolate.
CRgba Mix(const CRgba& from, const CRgba& to, float t)
{
    return CRgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

CRgba WithAlpha(const CRgba& color, float alpha)
{
    return CRgba{color.r, color.g, color.b, alpha};
}

// Alpha is left alone, so this brightens or darkens without changing coverage. Channels may pass 1
// and are only clamped when ToByte stores them.
CRgba Scaled(const CRgba& color, float factor)
{
    return CRgba{color.r * factor, color.g * factor, color.b * factor, color.a};
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The edges must differ, since their distance is the divisor. They may be given in falling order
// to reverse the ramp: with edges 1 and 0, v = 0.25 gives t = 0.75 and a result of about 0.84.
float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

namespace {

// Rounds to the nearest step instead of truncating, so 0.5 becomes 127.5 and then 128.
unsigned int ToByte(float v)
{
    return unsigned(std::lround(Clamp01(v) * 255.0f));
}

// The casts to unsigned make negative coordinates and overflowing products wrap in a defined way.
// Altering a constant or a shift here changes every picture that uses the noise.
uint32_t HashLattice(int x, int y, uint32_t seed)
{
    uint32_t h = seed ^ (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
    // The shifts carry high bits down into the low ones, which matters because LatticeValue keeps
    // only the low 24.
    h ^= h >> 13;
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0xC2B2AE35u;
    h ^= h >> 15;
    return h;
}

float LatticeValue(int x, int y, uint32_t seed, int periodX, int periodY)
{
    // The % operator keeps the sign of its left operand, hence the second step: with a period of
    // 8, x = -1 gives -1, then 7. A period of 0 or less means no tiling on that axis.
    if (periodX > 0)
        x = ((x % periodX) + periodX) % periodX;
    if (periodY > 0)
        y = ((y % periodY) + periodY) % periodY;
    // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
    return float(HashLattice(x, y, seed) & 0xFFFFFFu) / float(0xFFFFFF);
}

}  // namespace

CColor ToColor(const CRgba& color)
{
    return CColor(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

// The 32-bit FNV-1a hash. Reading the name as unsigned char keeps the seed the same whether or not
// plain char is signed.
uint32_t NameSeed(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

float ValueNoise(float x, float y, uint32_t seed, int periodX, int periodY)
{
    // floor, not a plain cast, which would round towards zero: x = -0.3 must lie in cell -1 with a
    // fraction of 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    // Easing the fractions flattens the slope at the lattice points, so cell borders do not show
    // as creases.
    const float tx = SmoothStep(0.0f, 1.0f, x - fx);
    const float ty = SmoothStep(0.0f, 1.0f, y - fy);
    const float a = LatticeValue(ix, iy, seed, periodX, periodY);
    const float b = LatticeValue(ix + 1, iy, seed, periodX, periodY);
    const float c = LatticeValue(ix, iy + 1, seed, periodX, periodY);
    const float d = LatticeValue(ix + 1, iy + 1, seed, periodX, periodY);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Sums octaves of doubling frequency and halving weight, then divides by the total weight to stay
// within 0 to 1. Three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or the
// division is 0 by 0.
float FractalNoise(float x, float y, uint32_t seed, int octaves, int periodX, int periodY)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed; with a shared one, octaves would repeat the same lattice
        // values at different scales.
        sum += ValueNoise(x, y, seed + uint32_t(i) * 7919u, periodX, periodY) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // The periods double along with the coordinates so that every octave repeats over the same
        // distance and the sum still tiles. A period of 0 stays 0.
        periodX *= 2;
        periodY *= 2;
    }
    return sum / total;
}

Kestrovar::CShape2D RoundedRectShape(float left, float top, float right, float bottom, float radius)
{
    Kestrovar::CShape2D shape;
    // Limits the radius to half the shorter side, so that opposite arcs cannot overlap: a 40 by 10
    // box asked for 8 gets 5.
    radius = std::min({radius, (right - left) / 2.0f, (bottom - top) / 2.0f});
    const int steps = 12;
    const float pi = 3.14159265f;
    // The order must agree with the start angles below: top right, bottom right, bottom left, top
    // left, clockwise with y pointing down.
    const float centres[4][2] = {{right - radius, top + radius},
                                 {right - radius, bottom - radius},
                                 {left + radius, bottom - radius},
                                 {left + radius, top + radius}};
    bool first = true;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -pi / 2.0f + float(corner) * pi / 2.0f;
        // Both ends of the quarter arc are included, giving 13 points a corner. The straight sides
        // come from the line joining one corner's last point to the next corner's first.
        for (int i = 0; i <= steps; ++i) {
            const float angle = start + float(i) * (pi / 2.0f) / float(steps);
            const float x = centres[corner][0] + std::cos(angle) * radius;
            const float y = centres[corner][1] + std::sin(angle) * radius;
            if (first)
                shape.MoveTo(x, y);
            else
                shape.LineTo(x, y);
            first = false;
        }
    }
    shape.Close();
    return shape;
}

Kestrovar::CShape2D EllipseShape(float cx, float cy, float rx, float ry, int segments)
{
    Kestrovar::CShape2D shape;
    // Stops one step short of the full turn; Close supplies the last edge back to the first point.
    for (int i = 0; i < segments; ++i) {
        const float angle = float(i) * 6.28318531f / float(segments);
        const float x = cx + std::cos(angle) * rx;
        const float y = cy + std::sin(angle) * ry;
        if (i == 0)
            shape.MoveTo(x, y);
        else
            shape.LineTo(x, y);
    }
    shape.Close();
    return shape;
}

Kestrovar::CShape2D PolygonShape(const std::vector<CFPoint>& points)
{
    Kestrovar::CShape2D shape;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            shape.MoveTo(points[i]);
        else
            shape.LineTo(points[i]);
    }
    shape.Close();
    return shape;
}

// The stops must be sorted by rising position. Outside their range the nearest end colour holds.
CRgba GradientAt(const std::vector<CGradientStop>& stops, float t)
{
    if (stops.empty())
        return CRgba{};
    if (t <= stops.front().m_At)
        return stops.front().m_Color;
    // Two stops at one position make a hard edge: t exactly there takes the earlier stop's colour,
    // and anything just above starts from the later one's.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].m_At) {
            const float span = stops[i].m_At - stops[i - 1].m_At;
            const float local = span > 0.0f ? (t - stops[i - 1].m_At) / span : 1.0f;
            return Mix(stops[i - 1].m_Color, stops[i].m_Color, SmoothStep(0.0f, 1.0f, local));
        }
    return stops.back().m_Color;
}

// Both the seed and the random generator come from the name, so a picture's randomness can be
// repeated, and renaming a canvas changes it.
CCanvas::CCanvas(unsigned int width, unsigned int height, const std::string& name)
    : m_Seed(NameSeed(name)), m_Rand(NameSeed(name))
{
    // 32 bits a pixel is what the four-byte steps in Pixel, Get and Set rely on.
    m_Frame.Initialize(width, height, 32);
}

// Returns null outside the frame. Get, Set, Over and Add all check for this, so recipes may draw
// past the edges.
unsigned char* CCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return nullptr;
    // The row table counts in pixels, not bytes, so x is added before multiplying by 4.
    return m_Frame.GetBuffer() + (size_t(m_Frame.GetYTable()[y]) + size_t(x)) * 4;
}

CRgba CCanvas::Get(int x, int y) const
{
    const unsigned char* p = Pixel(x, y);
    if (!p)
        return CRgba{};
    // Bytes lie in the order blue, green, red, alpha; Set must write them the same way.
    return CRgba{float(p[2]) / 255.0f, float(p[1]) / 255.0f, float(p[0]) / 255.0f, float(p[3]) / 255.0f};
}

void CCanvas::Set(int x, int y, const CRgba& color)
{
    unsigned char* p = Pixel(x, y);
    if (!p)
        return;
    p[0] = uint8_t(ToByte(color.b));
    p[1] = uint8_t(ToByte(color.g));
    p[2] = uint8_t(ToByte(color.r));
    p[3] = uint8_t(ToByte(color.a));
}

void CCanvas::Over(int x, int y, const CRgba& color)
{
    const float a = Clamp01(color.a);
    if (a <= 0.0f || !Pixel(x, y))
        return;
    const CRgba d = Get(x, y);
    // Colours are not premultiplied, so each is weighted by its alpha and the sum divided by the
    // combined alpha. Half-opaque over half-opaque gives 0.5 + 0.25 = 0.75, with the new colour
    // counting for two thirds.
    const float out = a + d.a * (1.0f - a);
    if (out <= 0.0f)
        return;
    const float keep = d.a * (1.0f - a);
    Set(x, y, CRgba{(color.r * a + d.r * keep) / out, (color.g * a + d.g * keep) / out, (color.b * a + d.b * keep) / out,
                    out});
}

void CCanvas::Add(int x, int y, const CRgba& color)
{
    if (!Pixel(x, y))
        return;
    const CRgba d = Get(x, y);
    // The destination's alpha is kept, so light added to a fully transparent pixel leaves it
    // transparent. Sums above 1 are clamped by Set.
    Set(x, y, CRgba{d.r + color.r * color.a, d.g + color.g * color.a, d.b + color.b * color.a, d.a});
}

void CCanvas::Fill(const CRgba& color)
{
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            Set(x, y, color);
}

void CCanvas::VerticalGradient(const std::vector<CGradientStop>& stops)
{
    for (int y = 0; y < Height(); ++y) {
        // Samples at the middle of each row: a height of 4 reads the gradient at 0.125, 0.375,
        // 0.625 and 0.875.
        const CRgba color = GradientAt(stops, (float(y) + 0.5f) / float(Height()));
        for (int x = 0; x < Width(); ++x)
            Set(x, y, color);
    }
}

void CCanvas::FillShape(const Kestrovar::CShape2D& shape, const CRgba& color)
{
    CShape2DFillRenderer fill;
    fill.m_pShape = &shape;
    fill.m_Color = ToColor(color);
    fill.m_Flags = CRenderableObject::kRespectDestAlpha;
    m_Frame.Render(fill);
}

void CCanvas::StrokeShape(const Kestrovar::CShape2D& shape, const CRgba& color, float width)
{
    CShape2DOutlineRenderer outline;
    outline.m_pShape = &shape;
    outline.m_LineWidth = width;
    outline.m_Color = ToColor(color);
    outline.m_Flags = CRenderableObject::kRespectDestAlpha;
    m_Frame.Render(outline);
}

void CCanvas::Line(float x1, float y1, float x2, float y2, const CRgba& color)
{
    RenderAALine(&m_Frame, x1, y1, x2, y2, ToColor(color));
}

void CCanvas::Blur(float radius)
{
    CBlurRenderer blur(radius, 0);
    m_Frame.Render(blur);
}

void CCanvas::Draw(const CFrameInterface& source, float x, float y, float rotation, float scale, const CRgba& tint,
                   bool additive)
{
    // Additive blending and respecting the destination's alpha are alternatives here, while the
    // filter flag goes with both.
    const uint32_t flags = CBlitXParams::kHighQualityFilter |
                           (additive ? CBlitXParams::kAdditive : CRenderableObject::kRespectDestAlpha);
    CBlitXParams blit(&source, x, y, rotation, scale, scale, ToColor(tint), flags, float(source.GetWidth()) / 2.0f,
                      float(source.GetHeight()) / 2.0f);
    m_Frame.Render(blit);
}

void CCanvas::Print(CFont* font, int x, int y, const char* text, unsigned int justification)
{
    if (font)
        font->Print(&m_Frame, x, y, text, CJustification(justification));
}

std::unique_ptr<CCanvas> NewLayer(const CCanvas& like, const std::string& name)
{
    return std::make_unique<CCanvas>(unsigned(like.Width()), unsigned(like.Height()), name);
}

// Lays the layer on pixel for pixel from the top left corner, with opacity multiplying each
// pixel's own alpha. NewLayer gives a layer of matching size.
void Composite(CCanvas& canvas, const CCanvas& layer, float opacity, bool additive)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const CRgba c = layer.Get(x, y);
            if (c.a <= 0.0f)
                continue;
            if (additive)
                canvas.Add(x, y, WithAlpha(c, c.a * opacity));
            else
                canvas.Over(x, y, WithAlpha(c, c.a * opacity));
        }
}

void FillShapeWithGradient(CCanvas& canvas, const Kestrovar::CShape2D& shape, float y0, float y1,
                           const std::vector<CGradientStop>& stops)
{
    CCanvas mask(unsigned(canvas.Width()), unsigned(canvas.Height()), "mask");
    // Drawn opaque white on a separate canvas so that the mask's alpha is the shape's coverage,
    // which then scales the gradient's alpha and keeps soft edges.
    mask.FillShape(shape, CRgba{1, 1, 1, 1});
    for (int y = 0; y < canvas.Height(); ++y) {
        // y0 and y1 must differ. Rows beyond them take the end colours: from 10 to 20, row 14
        // reads the gradient at 0.45 and row 25 at 1.
        const CRgba color = GradientAt(stops, Clamp01((float(y) + 0.5f - y0) / (y1 - y0)));
        for (int x = 0; x < canvas.Width(); ++x) {
            const float coverage = mask.Get(x, y).a;
            if (coverage > 0.0f)
                canvas.Over(x, y, WithAlpha(color, color.a * coverage));
        }
    }
}
