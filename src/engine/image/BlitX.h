// CBlitXParams, the transformed blit: one drawing command that draws a frame scaled, rotated,
// mirrored, tinted and faded, by a plain rectangle blit when it can and through AGG otherwise.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlitXParams : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CBlitXParams, CRenderableObject)
public:
    // ---- Flags bits (besides kRespectDestAlpha, kMirrorX and kMirrorY of the base) ----
    // Colours are added to the destination (clamped) instead of alpha-blended.
    static constexpr uint32_t kAdditive = 0x1;
    // High-quality filtered resampling (ignored with kAdditive).
    static constexpr uint32_t kHighQualityFilter = 0x10;

    // The factory's default object: no frame, at (0, 0), unrotated, natural size, opaque white,
    // no flags, centre (0, 0), drawing. The clip flag starts off and the source rectangle zero.
    CBlitXParams(const CFrameInterface* source = nullptr, float x = 0.0f, float y = 0.0f, float rotation = 0.0f,
                 float scaleX = 1.0f, float scaleY = 1.0f, const CColor& color = CFrameInterface::WHITE,
                 uint32_t flags = 0, float centerX = 0.0f, float centerY = 0.0f, bool draw = true);
    CBlitXParams(const CBlitXParams& other);
    CBlitXParams& operator=(const CBlitXParams& other);
    ~CBlitXParams() override;

    // Draws the source into the destination (only measures with m_Draw off) and writes
    // m_BoundingRect in the destination's coordinates. True when drawn, culled, or skipped as
    // invisible (colour alpha x the source's largest alpha below 2304); false, with an empty
    // bounding rectangle, for no source, a source that is the destination, a scale of 0 or
    // less, or a destination the blit cannot draw into (drawing needs a plain 32-bit
    // destination, except for an unscaled untinted whole-pixel blit); false also when the
    // rectangle road is clipped away or only measures.
    bool Render(CFrameInterface* destination) const override;
    // Hit test: the source pixel under destination pixel (x, y) (coordinates rounded to the
    // nearest, halves to even); its colour when asked ((0, 0, 0, 0) outside the source); true
    // when its alpha is not 0.
    bool GetOutputPixel(int32_t x, int32_t y, CColor* color) const override;
    // Destination point to source frame coordinates: minus the position, turned back by the
    // rotation, mirrored, divided by the scales, plus the centre.
    void TranformPointFromDestToSource(const CFPoint& dest, CFPoint* source) const;

    // Source rectangle: all zero draws the whole source; otherwise a quad of (right - left) by
    // (bottom - top) pixels (truncated), starting at the source's top-left pixel.
    bool HasSourceRect() const { return !m_SourceRect.IsAllZero(); }

    const CFrameInterface* m_pSourceFrame = nullptr;
    CFRect m_SourceRect;
    float m_Rotation = 0.0f;  // degrees, clockwise on the screen
    float m_ScaleX = 1.0f;    // must be above 0
    float m_ScaleY = 1.0f;
    // The source point (frame coordinates: (0, 0) is its hot spot) that lands on the position
    // and about which the source is scaled, rotated and mirrored.
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
};

// The AGG road of a transformed blit. originX, originY: the centre in source-buffer pixels;
// the scales carry the mirroring signs; angle in radians; colour the packed tint. Writes the
// object's bounding rectangle and, when its draw flag is on, draws; it draws only from and into
// plain 32-bit frames (Render converts the source and refuses other destinations).
void DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float originX,
               float originY, float scaleX, float scaleY, float angleRadians, Pixel32 color,
               const CBlitXParams& params);

// Statistics: pixels drawn by transformed blits (wraps).
extern uint32_t g_NumPixelsBlitted;
// Debug switch: while set, the AGG road draws nothing.
extern bool g_DisableBlitX;
// Bilinear instead of nearest-neighbour resampling on the AGG road (on by default).
extern bool g_RenderWithFiltering;
// Forces bilinear resampling like g_RenderWithFiltering.
extern bool g_ForceRenderWithFiltering;
