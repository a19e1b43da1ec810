// What the shape renderers share: which targets they can draw into, AGG row accessors over
// frames, the set-up of a textured pass, and the engine blender a renderer's flags and colour
// choose. It pulls in AGG: include it only from the renderers' .cpp files (and their tests).
#pragma once

#include <cstdint>
#include <type_traits>

#include "blit/AggRenderScanlines.h"
#include "image/FrameInterface.h"

namespace ShapeRender {

// Flags bits of the shape renderers.
constexpr uint32_t kAdditive = 0x1;
constexpr uint32_t kRespectDestAlpha = CRenderableObject::kRespectDestAlpha;  // 0x2
constexpr uint32_t kMirroredTiling = 0x4;

typedef agg::row_accessor<agg::int8u> CRows;

// Whether the renderers can write the target's pixels: uncompressed, 32 bits deep, with a buffer
// and a size.
inline bool CanDrawInto(const CFrameInterface* target)
{
    return target && target->GetBitDepth() == 32 && target->GetBytesPerPixel() == 4 &&
           (target->GetFlags() & 0x6) == 0 && target->GetBuffer() && target->GetWidth() > 0 &&
           target->GetHeight() > 0;
}

// Rows over a frame's 32-bit pixels (AGG finds the first row itself for a negative stride).
inline void AttachRows(const CFrameInterface* frame, CRows* rows)
{
    rows->attach(frame->GetBuffer(), frame->GetWidth(), frame->GetHeight(), frame->GetScanWidthBytes());
}

inline CPoint UpperLeftOffset(const CFrameInterface* frame)
{
    return frame ? CPoint(frame->GetUpperLeftOffsetX(), frame->GetUpperLeftOffsetY()) : CPoint(0, 0);
}

// Whether a renderer can go on with the target: measuring needs none, drawing one the renderers
// can write. A refused target leaves the renderer's bounding rectangle empty.
inline bool AcceptsTarget(const CRenderableObject& renderer, const CFrameInterface* target)
{
    if (!renderer.m_Draw || CanDrawInto(target))
        return true;
    renderer.m_BoundingRect = CRect();
    return false;
}

// What a textured renderer draws through: the target's rows (attached only when drawing), the
// texture's rows and the target's upper-left offset.
struct CTexturedPass {
    CRows m_Rows;
    CRows m_TextureRows;
    CPoint m_Offset;

    // False when there is nothing to draw with: no (32-bit) texture, or a target AcceptsTarget
    // refuses.
    bool Begin(const CRenderableObject& renderer, CFrameInterface* target, const CFrameInterface* texture)
    {
        if (!texture || !AcceptsTarget(renderer, target))
            return false;
        if (renderer.m_Draw)
            AttachRows(target, &m_Rows);
        AttachRows(texture, &m_TextureRows);
        m_Offset = UpperLeftOffset(target);
        return true;
    }
};

enum CBlend { eBlendMult, eBlendMultUncolored, eBlendAdd, eBlendMultRespectDestAlpha, eBlendAddRespectDestAlpha };

// Additive and respect-destination-alpha bits choose the blender; with neither, an opaque white
// colour may take the untinted blender where the renderer draws image spans.
inline CBlend ChooseBlend(uint32_t flags, Pixel32 color, bool untintedForWhite)
{
    const bool additive = (flags & kAdditive) != 0;
    if (flags & kRespectDestAlpha)
        return additive ? eBlendAddRespectDestAlpha : eBlendMultRespectDestAlpha;
    if (additive)
        return eBlendAdd;
    if (untintedForWhite && color.GetPacked() == 0xFFFFFFFFu)
        return eBlendMultUncolored;
    return eBlendMult;
}

// Calls draw with a std::type_identity of the engine pixel format of the blender. The untinted
// blender draws image spans only: solid drawing (ImageSpans false) never asks for it.
template <bool ImageSpans, class TDraw>
void WithPixelFormat(CBlend blend, TDraw&& draw)
{
    switch (blend) {
    case eBlendMult:
        draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult>>());
        break;
    case eBlendMultUncolored:
        if constexpr (ImageSpans)
            draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_uncolored>>());
        else
            draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult>>());
        break;
    case eBlendAdd:
        draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_add>>());
        break;
    case eBlendMultRespectDestAlpha:
        draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_respect_dest_alpha>>());
        break;
    case eBlendAddRespectDestAlpha:
        draw(std::type_identity<agg::generic_pixel_format_rgba8<agg::bgra32_blend_add_respect_dest_alpha>>());
        break;
    }
}

}  // namespace ShapeRender
