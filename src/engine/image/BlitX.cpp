// The transformed blit: the rectangle road through the colour-blend modes, and the AGG road with
// the engine's span filters, pixel format and blenders.

#include "image/BlitX.h"

#include <cmath>
#include <memory>
#include <new>

#include "agg_image_accessors.h"
#include "agg_span_interpolator_linear.h"

#include "blit/AggRenderScanlines.h"
#include "blit/AggSpanBilinearBgra32.h"
#include "blit/BlitColorBlend.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "object/DynamicPropertyRegistry.h"
#include "image/Frame.h"
#include "image/MaxAlphaFrameProperty.h"
#include "image/MipMapFrameProperty.h"
#include "runtime/MiscMath.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Performance.h"

uint32_t g_NumPixelsBlitted = 0;
bool g_DisableBlitX = false;
bool g_RenderWithFiltering = true;
bool g_ForceRenderWithFiltering = false;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Below this product of the colour's alpha and the source's largest alpha nothing would show.
constexpr uint32_t kInvisibleAlphaProduct = 2304;

CPerformanceMonitor s_PMonBlitX("CFrame_BlitX");
CPerformanceMonitor s_PMonBlitXFast("CFrame_BlitX_Fast");
CPerformanceMonitor s_PMonBlitXAGG("CFrame_BlitX_AGG");
CPerformanceMonitor s_PMonBlitXAGGSetup("CFrame_BlitX_AGG_Setup");

// Nearest whole number, halves to even, kept inside the range where pixel arithmetic on it
// cannot overflow.
int32_t RoundToPixel(float v)
{
    constexpr float kLimit = 1073741824.0f;  // 2^30
    if (!(v > -kLimit))
        return -1073741824;
    if (!(v < kLimit))
        return 1073741824;
    return static_cast<int32_t>(std::nearbyint(v));
}

bool IsWholeNumber(float v)
{
    return std::isfinite(v) && v == std::nearbyint(v);
}

// A frame of another depth is drawn from a 32-bit copy kept with it, made on first use: the
// frame itself stays as it is for the other blit modes and for everyone else who holds it.
CPObjectProperty* Get32BitCopyProperty()
{
    static CPObjectProperty* s_pProperty = [] {
        // Derived from the pixels: never written to files.
        CPObjectProperty* property = CPObjectElement<CFrame>("Transformed Blit 32 Bit Copy")
                                         .Editable(eNotEditable)
                                         .NotInText()
                                         .NotInBinary()
                                         .Make();
        property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pProperty;
}

// Whether a kept copy still stands for the frame: a copy that came along when the frame was
// copied, or one of a frame since drawn into, reallocated, or given another size or hot spot,
// is made again. The copy was last written after the frame's last change, or it is stale.
bool IsCopyOf(const CFrameInterface* copy, const CFrameInterface* source)
{
    return copy->GetChangeStamp() > source->GetChangeStamp() && copy->GetBitDepth() == 32 && copy->GetBuffer() &&
           copy->GetWidth() == source->GetWidth() && copy->GetHeight() == source->GetHeight() &&
           copy->GetUpperLeftOffsetX() == source->GetUpperLeftOffsetX() &&
           copy->GetUpperLeftOffsetY() == source->GetUpperLeftOffsetY();
}

const CFrameInterface* Get32BitSource(const CFrameInterface* source)
{
    if (source->GetBitDepth() == 32)
        return source;
    CPObjectProperty* property = Get32BitCopyProperty();
    if (const CFrame* kept = TemplateSafeCast<CFrame>(property->GetValue(source)))
        if (IsCopyOf(kept, source))
            return kept;
    CFrame* copy = new CFrame;
    copy->Initialize(source->GetWidth(), source->GetHeight(), 32);
    if (!copy->GetBuffer()) {
        delete copy;
        return nullptr;
    }
    // The source's pixel (0, 0) lands on the copy's (0, 0); the copy then takes its hot spot.
    const int32_t offX = source->GetUpperLeftOffsetX();
    const int32_t offY = source->GetUpperLeftOffsetY();
    copy->Blit(source, -offX, -offY, &BlitNormal);
    copy->SetUpperLeftOffset(offX, offY);
    property->SetValue(const_cast<CFrameInterface*>(source), copy);
    return copy;
}

// Whether the AGG road may write into (or read from) the frame: 4-byte pixels in plain rows.
bool IsPlain32BitTarget(const CFrameInterface* frame)
{
    return frame->GetBitDepth() == 32 && frame->GetBytesPerPixel() == 4 && !(frame->GetFlags() & 0x6) &&
           frame->GetBuffer() && frame->GetWidth() > 0 && frame->GetHeight() > 0;
}

// The quad's size: the source's, or that of the source rectangle (truncated, never negative).
void QuadSize(const CFrameInterface* source, const CBlitXParams& params, unsigned int* w, unsigned int* h)
{
    *w = source->GetWidth();
    *h = source->GetHeight();
    if (params.HasSourceRect()) {
        const float fw = params.m_SourceRect.right - params.m_SourceRect.left;
        const float fh = params.m_SourceRect.bottom - params.m_SourceRect.top;
        *w = fw >= 1.0f ? (fw < 65536.0f ? unsigned(fw) : 65535u) : 0u;
        *h = fh >= 1.0f ? (fh < 65536.0f ? unsigned(fh) : 65535u) : 0u;
    }
}

void AttachRows(agg::row_accessor<agg::int8u>& rows, const CFrameInterface* frame)
{
    // A negative stride puts the first row at buffer - stride x (height - 1); AGG does that.
    rows.attach(frame->GetBuffer(), frame->GetWidth(), frame->GetHeight(), frame->GetScanWidthBytes());
}

typedef agg::image_accessor_clip<agg::pixfmt_texture_bgra32> source_accessor_t;
typedef agg::span_interpolator_linear<agg::trans_affine, 8> interpolator_t;

template <class Blender, template <class, class> class SpanGenerator, class Source>
void DrawSpans(agg::row_accessor<agg::int8u>& dest, Source& source, Pixel32 tint,
               agg::span_allocator<agg::rgba8>& allocator, interpolator_t& interpolator,
               agg::rasterizer_scanline_aa<>& rasterizer, agg::scanline_u8& scanline, const CRect* clip)
{
    agg::CRenderScanlines<agg::generic_pixel_format_rgba8<Blender>, SpanGenerator>::Draw(
        dest, source, tint, allocator, interpolator, rasterizer, scanline, clip);
}

template <class Blender>
void DrawFiltered(agg::row_accessor<agg::int8u>& dest, source_accessor_t& source,
                  agg::span_allocator<agg::rgba8>& allocator, interpolator_t& interpolator,
                  agg::rasterizer_scanline_aa<>& rasterizer, agg::scanline_u8& scanline, const CRect* clip,
                  agg::image_filter_lut* filter)
{
    agg::CRenderScanlinesFiltered<agg::premult_pixel_format_rgba8<Blender>, agg::span_image_filter_rgba>::Draw(
        dest, source, allocator, interpolator, rasterizer, scanline, clip, filter);
}

}  // namespace

// ---- CBlitXParams ----

IMPLEMENT_PERSISTENT_CLASS(CBlitXParams, 1.0f)

void CBlitXParams::AddProperties() {}

CBlitXParams::CBlitXParams(const CFrameInterface* source, float x, float y, float rotation, float scaleX,
                           float scaleY, const CColor& color, uint32_t flags, float centerX, float centerY, bool draw)
    : m_pSourceFrame(source), m_Rotation(rotation), m_ScaleX(scaleX), m_ScaleY(scaleY), m_CenterX(centerX),
      m_CenterY(centerY)
{
    InitProperties();
    m_X = x;
    m_Y = y;
    m_Color = color;
    m_Flags = flags;
    m_Draw = draw;
}

CBlitXParams::CBlitXParams(const CBlitXParams& other)
    : CRenderableObject(other), m_pSourceFrame(other.m_pSourceFrame), m_SourceRect(other.m_SourceRect),
      m_Rotation(other.m_Rotation), m_ScaleX(other.m_ScaleX), m_ScaleY(other.m_ScaleY), m_CenterX(other.m_CenterX),
      m_CenterY(other.m_CenterY)
{
    InitProperties();
}

CBlitXParams& CBlitXParams::operator=(const CBlitXParams& other)
{
    if (this == &other)
        return *this;
    CRenderableObject::operator=(other);
    m_pSourceFrame = other.m_pSourceFrame;
    m_SourceRect = other.m_SourceRect;
    m_Rotation = other.m_Rotation;
    m_ScaleX = other.m_ScaleX;
    m_ScaleY = other.m_ScaleY;
    m_CenterX = other.m_CenterX;
    m_CenterY = other.m_CenterY;
    return *this;
}

CBlitXParams::~CBlitXParams() { FreeProperties(); }

void CBlitXParams::TranformPointFromDestToSource(const CFPoint& dest, CFPoint* source) const
{
    CFrameInterface::BlitXTranformPointFromDestToSource(this, &dest, source);
}

bool CBlitXParams::GetOutputPixel(int32_t x, int32_t y, CColor* color) const
{
    CFPoint source;
    TranformPointFromDestToSource(CFPoint(float(x), float(y)), &source);
    CColor pixel(0, 0, 0, 0);
    if (m_pSourceFrame)
        m_pSourceFrame->PPoint(RoundToPixel(source.x), RoundToPixel(source.y), &pixel);
    if (color)
        *color = pixel;
    return pixel.m_Color32.a != 0;
}

namespace {

// The source a transformed blit draws from: the 32-bit source, or a smaller mip level of it
// drawn at larger scales, with the hot-spot offset in that level's pixels.
struct CBlitXLevel {
    const CFrameInterface* m_pFrame = nullptr;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    bool m_IsMipLevel = false;
};

// Shrunk to half or less: a smaller copy at a larger scale. A source rectangle counts pixels of
// the full-size source, so it keeps the source.
CBlitXLevel ChooseLevel(const CFrameInterface* frame, const CBlitXParams& params)
{
    CBlitXLevel level;
    level.m_pFrame = frame;
    level.m_ScaleX = params.m_ScaleX;
    level.m_ScaleY = params.m_ScaleY;
    level.m_OffsetX = float(frame->GetUpperLeftOffsetX());
    level.m_OffsetY = float(frame->GetUpperLeftOffsetY());
    if (!(level.m_ScaleX <= 0.5f && level.m_ScaleY <= 0.5f) || params.HasSourceRect())
        return level;
    const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(frame);
    if (!mip)
        return level;
    const CFrameInterface* smaller = mip->GetMipMapFrame(&level.m_ScaleX, &level.m_ScaleY);
    if (smaller && smaller != frame) {
        level.m_pFrame = smaller;
        level.m_IsMipLevel = true;
        level.m_OffsetX *= params.m_ScaleX / level.m_ScaleX;
        level.m_OffsetY *= params.m_ScaleY / level.m_ScaleY;
    } else {
        level.m_ScaleX = params.m_ScaleX;
        level.m_ScaleY = params.m_ScaleY;
    }
    return level;
}

// The rectangle road: an unscaled, (nearly) unrotated, unmirrored blit at whole pixels, drawn
// by the colour-blend modes or "Transparent Mask".
bool RenderRectangle(const CBlitXParams& params, const CFrameInterface* frame, CFrameInterface* destination)
{
    CPerformanceMonitorScope fast(s_PMonBlitXFast);
    const int32_t ix = RoundToPixel(params.m_X - params.m_CenterX);
    const int32_t iy = RoundToPixel(params.m_Y - params.m_CenterY);
    g_NumPixelsBlitted += frame->GetWidth() * frame->GetHeight();

    CRect sourceRect;
    frame->GetClippingRect(&sourceRect);
    if (params.HasSourceRect()) {
        unsigned int w = 0, h = 0;
        QuadSize(frame, params, &w, &h);
        sourceRect.right = sourceRect.left + int32_t(w);
        sourceRect.bottom = sourceRect.top + int32_t(h);
    }
    CRect destRect = sourceRect;
    destRect.Offset(ix, iy);

    bool result = false;
    if (params.m_Draw) {
        static CBlitTransBlendMultColor TransBlendMultColor;
        static CBlitTransBlendAddColor TransBlendAddColor;
        const Pixel32 tint = params.m_Color.m_Color32;
        const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255;
        const bool colorBlend = (params.m_Flags & CBlitXParams::kAdditive) || !untinted;
        // The colour-blend modes draw 32 into 32 bits only: anything else would be skipped
        // silently and reported as drawn.
        if (colorBlend && destination->GetBitDepth() != 32) {
            params.m_BoundingRect.SetEmpty();
            return false;
        }
        if (params.m_Clip && !CFrameInterface::ClipRects(&params.m_ClipRect, &sourceRect, &destRect)) {
            result = false;
        } else if (params.m_Flags & CBlitXParams::kAdditive) {
            result = destination->Blit(frame, &sourceRect, &destRect, &TransBlendAddColor);
        } else if (untinted) {
            BlitTrans.SetOpacity(float(tint.a) / 255.0f);
            result = destination->Blit(frame, &sourceRect, &destRect, &BlitTrans);
            BlitTrans.SetOpacity(1.0f);
        } else {
            result = destination->Blit(frame, &sourceRect, &destRect, &TransBlendMultColor);
        }
        // A drawn blit leaves the rectangle in the destination's buffer pixels; the bounding
        // rectangle is in its frame coordinates.
        if (result)
            destRect.Offset(destination->GetUpperLeftOffsetX(), destination->GetUpperLeftOffsetY());
    }
    params.m_BoundingRect = destRect;
    return result;
}

// Culling: whether a blit whose scaled diagonal cannot reach the destination from its position.
bool IsOutOfReach(const CBlitXParams& params, const CBlitXLevel& level, const CFrameInterface* destination)
{
    const float fw = float(level.m_pFrame->GetWidth()) * level.m_ScaleX;
    const float fh = float(level.m_pFrame->GetHeight()) * level.m_ScaleY;
    const float diag2 = fw * fw + fh * fh;
    const float relX = params.m_X - float(destination->GetUpperLeftOffsetX());
    const float relY = params.m_Y - float(destination->GetUpperLeftOffsetY());
    auto beyond = [diag2](float rel, float extent) {
        if (rel < 0.0f && rel * rel > diag2)
            return true;
        const float past = rel - extent;
        return past > 0.0f && past * past > diag2;
    };
    return beyond(relX, float(destination->GetWidth())) || beyond(relY, float(destination->GetHeight()));
}

// The AGG road of Render: counts the pixels, applies the mirroring and the mip level to the
// scales and the centre, and draws.
bool RenderTransformed(const CBlitXParams& params, const CBlitXLevel& level, CFrameInterface* destination)
{
    CPerformanceMonitorScope aggSection(s_PMonBlitXAGG);
    float sx = level.m_ScaleX;
    float sy = level.m_ScaleY;
    {
        const float pixels =
            (float(level.m_pFrame->GetWidth()) * std::fabs(sx)) * (float(level.m_pFrame->GetHeight()) * std::fabs(sy));
        uint32_t count = 0;
        if (pixels >= 4294967295.0f)
            count = 4294967295u;
        else if (pixels > 0.0f)
            count = uint32_t(pixels);
        g_NumPixelsBlitted += count;
    }

    if (params.m_Flags & CBlitXParams::kMirrorX)
        sx = -sx;
    if (params.m_Flags & CBlitXParams::kMirrorY)
        sy = -sy;

    float originX = params.m_CenterX;
    float originY = params.m_CenterY;
    if (level.m_IsMipLevel) {
        originX *= params.m_ScaleX / std::fabs(sx);
        originY *= params.m_ScaleY / std::fabs(sy);
    }
    originX -= level.m_OffsetX;
    originY -= level.m_OffsetY;

    if (g_DisableBlitX)
        return true;
    // The AGG road writes 4-byte pixels: a destination of another kind is refused, not
    // written past.
    if (params.m_Draw && !IsPlain32BitTarget(destination)) {
        params.m_BoundingRect.SetEmpty();
        return false;
    }

    DrawImage(destination, level.m_pFrame, params.m_X, params.m_Y, originX, originY, sx, sy,
              params.m_Rotation * kDegreesToRadians, params.m_Color.m_Color32, params);
    if (params.m_Clip && !params.m_BoundingRect.IntersectRect(&params.m_BoundingRect, &params.m_ClipRect))
        params.m_BoundingRect.SetEmpty();
    return true;
}

}  // namespace

bool CBlitXParams::Render(CFrameInterface* destination) const
{
    CPerformanceMonitorScope section(s_PMonBlitX);
    const CFrameInterface* source = m_pSourceFrame;
    if (!source || !destination) {
        m_BoundingRect.SetEmpty();
        return false;
    }
    destination->MarkChanged();

    // Nothing would show: the tint's alpha times the brightest alpha of the source is too low.
    const CMaxAlphaFrameProperty* maxAlphaProperty = CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(source);
    const uint32_t maxAlpha = maxAlphaProperty ? maxAlphaProperty->GetMaxAlpha() : 255u;
    if (uint32_t(m_Color.m_Color32.a) * maxAlpha < kInvisibleAlphaProduct) {
        m_BoundingRect.SetEmpty();
        return true;
    }

    if (source == destination || !(m_ScaleX > 0.0f) || !(m_ScaleY > 0.0f)) {
        m_BoundingRect.SetEmpty();
        return false;
    }

    const CFrameInterface* frame = Get32BitSource(source);
    if (!frame) {
        m_BoundingRect.SetEmpty();
        return false;
    }

    g_BlitTransColorBlend = m_Color.m_Color32;
    const CBlitXLevel level = ChooseLevel(frame, *this);

    const bool scaled = m_ScaleX != 1.0f || m_ScaleY != 1.0f;
    if (!scaled && std::fabs(m_Rotation) <= 0.5f && !(m_Flags & (kMirrorX | kMirrorY | kRespectDestAlpha)) &&
        IsWholeNumber(m_X) && IsWholeNumber(m_Y))
        return RenderRectangle(*this, level.m_pFrame, destination);

    if (IsOutOfReach(*this, level, destination)) {
        m_BoundingRect.SetEmpty();
        return true;
    }
    return RenderTransformed(*this, level, destination);
}

// ---- The AGG road ----

namespace {

// What the AGG road keeps from one transformed blit to the next, so that its buffers grow once
// and are then reused: the quad's path, the rasteriser and its scanline, the span buffer, and
// the high-quality filter's table (built on first use).
struct CBlitXRasterizer {
    agg::path_storage m_Quad;
    agg::span_allocator<agg::rgba8> m_Spans;
    agg::rasterizer_scanline_aa<> m_Rasterizer;
    agg::scanline_u8 m_Scanline;
    agg::image_filter_lut m_Filter;
    bool m_FilterBuilt = false;

    agg::image_filter_lut* Filter()
    {
        if (!m_FilterBuilt) {
            m_Filter.calculate(agg::image_filter_blackman(4.0), true);
            m_FilterBuilt = true;
        }
        return &m_Filter;
    }
};

CBlitXRasterizer s_Rasterizer;

// A source-buffer point moves by minus the origin, is scaled, rotated and put at (x, y).
agg::trans_affine QuadTransform(float x, float y, float originX, float originY, float scaleX, float scaleY,
                                float angleRadians)
{
    agg::trans_affine mtx;
    if (originX != 0.0f || originY != 0.0f)
        mtx *= agg::trans_affine_translation(-double(originX), -double(originY));
    if (scaleX != 1.0f || scaleY != 1.0f)
        mtx *= agg::trans_affine_scaling(scaleX, scaleY);
    if (angleRadians != 0.0f)
        mtx *= agg::trans_affine_rotation(angleRadians);
    if (x != 0.0f || y != 0.0f)
        mtx *= agg::trans_affine_translation(x, y);
    return mtx;
}

// The corners of a w x h quad, transformed, give the bounding rectangle.
CRect TransformedBounds(const agg::trans_affine& mtx, unsigned int w, unsigned int h)
{
    const double cx[4] = {0.0, double(w), double(w), 0.0};
    const double cy[4] = {0.0, 0.0, double(h), double(h)};
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (int i = 0; i < 4; ++i) {
        double px = cx[i], py = cy[i];
        mtx.transform(&px, &py);
        if (i == 0 || px < minX)
            minX = px;
        if (i == 0 || px > maxX)
            maxX = px;
        if (i == 0 || py < minY)
            minY = py;
        if (i == 0 || py > maxY)
            maxY = py;
    }
    return CRect(MMFloorFloatToLong(float(minX)), MMFloorFloatToLong(float(minY)), MMCeilFloatToLong(float(maxX)),
                 MMCeilFloatToLong(float(maxY)));
}

// High-quality filtered resampling: the source premultiplied by its alpha and tinted, in a
// temporary of its size, through the Blackman filter.
void DrawHighQuality(agg::row_accessor<agg::int8u>& destRows, const agg::row_accessor<agg::int8u>& sourceRows,
                     unsigned int sw, unsigned int sh, Pixel32 color, bool respectDestAlpha,
                     interpolator_t& interpolator, const CRect* clip)
{
    CBlitXRasterizer& r = s_Rasterizer;
    agg::image_filter_lut* filter = r.Filter();
    std::unique_ptr<agg::int8u[]> premultiplied(new (std::nothrow) agg::int8u[size_t(sw) * sh * 4 + 4]);
    if (!premultiplied) {
        r.m_Rasterizer.reset();
        return;
    }
    const bool white = color.GetPacked() == 0xFFFFFFFFu;
    for (unsigned int row = 0; row < sh; ++row) {
        const agg::int8u* s = sourceRows.row_ptr(int(row));
        agg::int8u* d = premultiplied.get() + size_t(row) * sw * 4;
        for (unsigned int col = 0; col < sw; ++col, s += 4, d += 4) {
            const unsigned int a = s[3];
            if (white) {
                d[0] = agg::int8u((s[0] * a + 255) >> 8);
                d[1] = agg::int8u((s[1] * a + 255) >> 8);
                d[2] = agg::int8u((s[2] * a + 255) >> 8);
                d[3] = agg::int8u(a);
            } else {
                const unsigned int a2 = (a * color.a + 255) >> 8;
                d[0] = agg::int8u((s[0] * color.b * a2 + 65535) >> 16);
                d[1] = agg::int8u((s[1] * color.g * a2 + 65535) >> 16);
                d[2] = agg::int8u((s[2] * color.r * a2 + 65535) >> 16);
                d[3] = agg::int8u(a2);
            }
        }
    }
    agg::row_accessor<agg::int8u> tempRows(premultiplied.get(), sw, sh, int(sw * 4));
    agg::pixfmt_texture_bgra32 tempPixels(tempRows);
    source_accessor_t tempAccessor(tempPixels, agg::rgba8(0, 0, 0, 0));
    if (respectDestAlpha)
        DrawFiltered<agg::blender_rgba_premult_src_respect_dest_alpha<agg::rgba8, agg::order_bgra>>(
            destRows, tempAccessor, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip, filter);
    else
        DrawFiltered<agg::blender_rgba_premult_src_ignore_dest_alpha<agg::rgba8, agg::order_bgra>>(
            destRows, tempAccessor, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip, filter);
}

// Nearest-neighbour or bilinear resampling, blended by the flags and the tint.
void DrawResampled(agg::row_accessor<agg::int8u>& destRows, agg::row_accessor<agg::int8u>& sourceRows, Pixel32 color,
                   bool additive, bool respectDestAlpha, interpolator_t& interpolator, const CRect* clip)
{
    CBlitXRasterizer& r = s_Rasterizer;
    agg::pixfmt_texture_bgra32 sourcePixels(sourceRows);
    source_accessor_t sourceAccessor(sourcePixels, agg::rgba8(0, 0, 0, 0));
    const Pixel32 white{255, 255, 255, 255};
    const bool tinted = color.GetPacked() != 0xFFFFFFFFu;

    if (!g_ForceRenderWithFiltering && !g_RenderWithFiltering) {
        // Nearest neighbour; the destination's alpha plays no part.
        if (additive)
            DrawSpans<agg::bgra32_blend_add, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
        else if (tinted)
            DrawSpans<agg::bgra32_blend_mult, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
        else
            DrawSpans<agg::bgra32_blend_mult_uncolored, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, white, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
        return;
    }

    // Bilinear spans read the source rows in place (the same sums as AGG's accessor would give).
    agg::bgra32_rows_source sourceRowsReader(sourceRows);
    if (respectDestAlpha && additive)
        DrawSpans<agg::bgra32_blend_add_respect_dest_alpha, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
    else if (respectDestAlpha)
        DrawSpans<agg::bgra32_blend_mult_respect_dest_alpha, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
    else if (additive)
        DrawSpans<agg::bgra32_blend_add, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
    else if (tinted)
        DrawSpans<agg::bgra32_blend_mult, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
    else
        DrawSpans<agg::bgra32_blend_mult_uncolored, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, white, r.m_Spans, interpolator, r.m_Rasterizer, r.m_Scanline, clip);
}

}  // namespace

void DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float originX,
               float originY, float scaleX, float scaleY, float angleRadians, Pixel32 color, const CBlitXParams& params)
{
    s_PMonBlitXAGGSetup.Enter();
    CBlitXRasterizer& r = s_Rasterizer;
    agg::trans_affine mtx = QuadTransform(x, y, originX, originY, scaleX, scaleY, angleRadians);

    unsigned int w = 0, h = 0;
    QuadSize(source, params, &w, &h);
    r.m_Quad.remove_all();
    r.m_Quad.move_to(0.0, 0.0);
    r.m_Quad.line_to(double(w), 0.0);
    r.m_Quad.line_to(double(w), double(h));
    r.m_Quad.line_to(0.0, double(h));
    r.m_Quad.close_polygon();

    // The corners in destination-frame coordinates give the bounding rectangle.
    params.m_BoundingRect = TransformedBounds(mtx, w, h);
    if (!params.m_Draw) {
        s_PMonBlitXAGGSetup.Exit();
        return;
    }

    const int32_t destOffX = destination->GetUpperLeftOffsetX();
    const int32_t destOffY = destination->GetUpperLeftOffsetY();
    if (destOffX != 0 || destOffY != 0)
        mtx *= agg::trans_affine_translation(-destOffX, -destOffY);
    agg::trans_affine inverse = mtx;
    inverse.invert();
    interpolator_t interpolator(inverse);

    // Pixels are read and written as 4-byte rows: with a source or destination of another
    // kind nothing is drawn.
    if (!IsPlain32BitTarget(source) || !IsPlain32BitTarget(destination)) {
        s_PMonBlitXAGGSetup.Exit();
        return;
    }

    agg::conv_transform<agg::path_storage> transformed(r.m_Quad, mtx);
    r.m_Rasterizer.reset();
    r.m_Rasterizer.add_path(transformed, 0);
    s_PMonBlitXAGGSetup.Exit();

    agg::row_accessor<agg::int8u> destRows;
    AttachRows(destRows, destination);
    agg::row_accessor<agg::int8u> sourceRows;
    AttachRows(sourceRows, source);

    CRect clipStorage;
    const CRect* clip = nullptr;
    if (params.m_Clip) {
        clipStorage = params.m_ClipRect;
        clipStorage.Offset(-destOffX, -destOffY);
        clip = &clipStorage;
    }

    const uint32_t flags = params.m_Flags;
    const bool additive = (flags & CBlitXParams::kAdditive) != 0;
    const bool respectDestAlpha = (flags & CBlitXParams::kRespectDestAlpha) != 0;
    if ((flags & CBlitXParams::kHighQualityFilter) && !additive)
        DrawHighQuality(destRows, sourceRows, source->GetWidth(), source->GetHeight(), color, respectDestAlpha,
                        interpolator, clip);
    else
        DrawResampled(destRows, sourceRows, color, additive, respectDestAlpha, interpolator, clip);
}
