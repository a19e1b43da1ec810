// The transformed blit: the rectangle road through the colour-blend modes, and the AGG road with
// the engine's span filters, pixel format and blenders.

#include "blit/BlitX.h"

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
        CPObjectProperty* property = new CPObjectProperty("Transformed Blit 32 Bit Copy", 0,
                                                          uint32_t(sizeof(CObject*)), nullptr,
                                                          CFrame::SGetClassInfo(), eNotEditable);
        // Derived from the pixels: never written to files.
        property->SetWriteToAscii(false);
        property->SetWriteToBinary(false);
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
           copy->GetWidth() == source->GetWidth() &&
           copy->GetHeight() == source->GetHeight() &&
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
    float sx = m_ScaleX;
    float sy = m_ScaleY;
    const bool scaled = sx != 1.0f || sy != 1.0f;
    const float absRotation = std::fabs(m_Rotation);
    float offX = float(frame->GetUpperLeftOffsetX());
    float offY = float(frame->GetUpperLeftOffsetY());

    // Shrunk to half or less: draw a smaller copy at a larger scale. A source rectangle counts
    // pixels of the full-size source, so it keeps the source.
    bool mipLevel = false;
    if (sx <= 0.5f && sy <= 0.5f && !HasSourceRect()) {
        if (const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(frame)) {
            const CFrameInterface* level = mip->GetMipMapFrame(&sx, &sy);
            if (level && level != frame) {
                frame = level;
                mipLevel = true;
                offX *= m_ScaleX / sx;
                offY *= m_ScaleY / sy;
            } else {
                sx = m_ScaleX;
                sy = m_ScaleY;
            }
        }
    }

    // The rectangle road: unscaled, (nearly) unrotated, unmirrored, whole pixels.
    if (!scaled && absRotation <= 0.5f && !(m_Flags & (kMirrorX | kMirrorY | kRespectDestAlpha)) &&
        IsWholeNumber(m_X) && IsWholeNumber(m_Y)) {
        CPerformanceMonitorScope fast(s_PMonBlitXFast);
        const int32_t ix = RoundToPixel(m_X - m_CenterX);
        const int32_t iy = RoundToPixel(m_Y - m_CenterY);
        g_NumPixelsBlitted += frame->GetWidth() * frame->GetHeight();

        CRect sourceRect;
        frame->GetClippingRect(&sourceRect);
        if (HasSourceRect()) {
            unsigned int w = 0, h = 0;
            QuadSize(frame, *this, &w, &h);
            sourceRect.right = sourceRect.left + int32_t(w);
            sourceRect.bottom = sourceRect.top + int32_t(h);
        }
        CRect destRect = sourceRect;
        destRect.Offset(ix, iy);

        bool result = false;
        if (m_Draw) {
            static CBlitTransBlendMultColor TransBlendMultColor;
            static CBlitTransBlendAddColor TransBlendAddColor;
            const bool untinted = m_Color.m_Color32.r == 255 && m_Color.m_Color32.g == 255 &&
                                  m_Color.m_Color32.b == 255;
            const bool colorBlend = (m_Flags & kAdditive) || !untinted;
            // The colour-blend modes draw 32 into 32 bits only: anything else would be skipped
            // silently and reported as drawn.
            if (colorBlend && destination->GetBitDepth() != 32) {
                m_BoundingRect.SetEmpty();
                return false;
            }
            if (m_Clip && !CFrameInterface::ClipRects(&m_ClipRect, &sourceRect, &destRect)) {
                result = false;
            } else if (m_Flags & kAdditive) {
                result = destination->Blit(frame, &sourceRect, &destRect, &TransBlendAddColor);
            } else if (untinted) {
                BlitTrans.SetOpacity(float(m_Color.m_Color32.a) / 255.0f);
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
        m_BoundingRect = destRect;
        return result;
    }

    // Culling: a blit whose scaled diagonal cannot reach the destination from its position.
    {
        const float fw = float(frame->GetWidth()) * sx;
        const float fh = float(frame->GetHeight()) * sy;
        const float diag2 = fw * fw + fh * fh;
        const float relX = m_X - float(destination->GetUpperLeftOffsetX());
        const float relY = m_Y - float(destination->GetUpperLeftOffsetY());
        auto beyond = [diag2](float rel, float extent) {
            if (rel < 0.0f && rel * rel > diag2)
                return true;
            const float past = rel - extent;
            return past > 0.0f && past * past > diag2;
        };
        if (beyond(relX, float(destination->GetWidth())) || beyond(relY, float(destination->GetHeight()))) {
            m_BoundingRect.SetEmpty();
            return true;
        }
    }

    CPerformanceMonitorScope aggSection(s_PMonBlitXAGG);
    {
        const float pixels =
            (float(frame->GetWidth()) * std::fabs(sx)) * (float(frame->GetHeight()) * std::fabs(sy));
        uint32_t count = 0;
        if (pixels >= 4294967295.0f)
            count = 4294967295u;
        else if (pixels > 0.0f)
            count = uint32_t(pixels);
        g_NumPixelsBlitted += count;
    }

    if (m_Flags & kMirrorX)
        sx = -sx;
    if (m_Flags & kMirrorY)
        sy = -sy;

    float originX = m_CenterX;
    float originY = m_CenterY;
    if (mipLevel) {
        originX *= m_ScaleX / std::fabs(sx);
        originY *= m_ScaleY / std::fabs(sy);
    }
    originX -= offX;
    originY -= offY;

    if (g_DisableBlitX)
        return true;
    // The AGG road writes 4-byte pixels: a destination of another kind is refused, not
    // written past.
    if (m_Draw && !IsPlain32BitTarget(destination)) {
        m_BoundingRect.SetEmpty();
        return false;
    }

    DrawImage(destination, frame, m_X, m_Y, originX, originY, sx, sy, m_Rotation * kDegreesToRadians,
              m_Color.m_Color32, *this);
    if (m_Clip && !m_BoundingRect.IntersectRect(&m_BoundingRect, &m_ClipRect))
        m_BoundingRect.SetEmpty();
    return true;
}

// ---- The AGG road ----

void DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float originX,
               float originY, float scaleX, float scaleY, float angleRadians, Pixel32 color,
               const CBlitXParams& params)
{
    s_PMonBlitXAGGSetup.Enter();
    static agg::path_storage RectPath;
    static agg::span_allocator<agg::rgba8> sa;
    static agg::rasterizer_scanline_aa<> pf;
    static agg::scanline_u8 sl;
    static agg::image_filter_lut filter;
    static bool BuiltLUT = false;

    // A source-buffer point moves by minus the origin, is scaled, rotated and put at (x, y).
    agg::trans_affine mtx;
    if (originX != 0.0f || originY != 0.0f)
        mtx *= agg::trans_affine_translation(-double(originX), -double(originY));
    if (scaleX != 1.0f || scaleY != 1.0f)
        mtx *= agg::trans_affine_scaling(scaleX, scaleY);
    if (angleRadians != 0.0f)
        mtx *= agg::trans_affine_rotation(angleRadians);
    if (x != 0.0f || y != 0.0f)
        mtx *= agg::trans_affine_translation(x, y);

    unsigned int w = 0, h = 0;
    QuadSize(source, params, &w, &h);

    RectPath.remove_all();
    RectPath.move_to(0.0, 0.0);
    RectPath.line_to(double(w), 0.0);
    RectPath.line_to(double(w), double(h));
    RectPath.line_to(0.0, double(h));
    RectPath.close_polygon();

    // The corners in destination-frame coordinates give the bounding rectangle.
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
        params.m_BoundingRect = CRect(MMFloorFloatToLong(float(minX)), MMFloorFloatToLong(float(minY)),
                                      MMCeilFloatToLong(float(maxX)), MMCeilFloatToLong(float(maxY)));
    }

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

    agg::conv_transform<agg::path_storage> transformed(RectPath, mtx);
    pf.reset();
    pf.add_path(transformed, 0);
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

    if ((flags & CBlitXParams::kHighQualityFilter) && !additive) {
        if (!BuiltLUT) {
            filter.calculate(agg::image_filter_blackman(4.0), true);
            BuiltLUT = true;
        }
        // The source premultiplied by its alpha and tinted, in a temporary of its size.
        const unsigned int sw = source->GetWidth();
        const unsigned int sh = source->GetHeight();
        std::unique_ptr<agg::int8u[]> premultiplied(new (std::nothrow) agg::int8u[size_t(sw) * sh * 4 + 4]);
        if (!premultiplied) {
            pf.reset();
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
                destRows, tempAccessor, sa, interpolator, pf, sl, clip, &filter);
        else
            DrawFiltered<agg::blender_rgba_premult_src_ignore_dest_alpha<agg::rgba8, agg::order_bgra>>(
                destRows, tempAccessor, sa, interpolator, pf, sl, clip, &filter);
        return;
    }

    agg::pixfmt_texture_bgra32 sourcePixels(sourceRows);
    source_accessor_t sourceAccessor(sourcePixels, agg::rgba8(0, 0, 0, 0));
    const Pixel32 white{255, 255, 255, 255};
    const bool tinted = color.GetPacked() != 0xFFFFFFFFu;

    if (!g_ForceRenderWithFiltering && !g_RenderWithFiltering) {
        // Nearest neighbour; the destination's alpha plays no part.
        if (additive)
            DrawSpans<agg::bgra32_blend_add, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, color, sa, interpolator, pf, sl, clip);
        else if (tinted)
            DrawSpans<agg::bgra32_blend_mult, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, color, sa, interpolator, pf, sl, clip);
        else
            DrawSpans<agg::bgra32_blend_mult_uncolored, agg::span_image_filter_rgba32_nn_fast>(
                destRows, sourceAccessor, white, sa, interpolator, pf, sl, clip);
        return;
    }

    // Bilinear spans read the source rows in place (the same sums as AGG's accessor would give).
    agg::bgra32_rows_source sourceRowsReader(sourceRows);
    if (respectDestAlpha && additive)
        DrawSpans<agg::bgra32_blend_add_respect_dest_alpha, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, sa, interpolator, pf, sl, clip);
    else if (respectDestAlpha)
        DrawSpans<agg::bgra32_blend_mult_respect_dest_alpha, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, sa, interpolator, pf, sl, clip);
    else if (additive)
        DrawSpans<agg::bgra32_blend_add, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, sa, interpolator, pf, sl, clip);
    else if (tinted)
        DrawSpans<agg::bgra32_blend_mult, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, color, sa, interpolator, pf, sl, clip);
    else
        DrawSpans<agg::bgra32_blend_mult_uncolored, agg::span_image_filter_rgba32_bilinear_rows>(
            destRows, sourceRowsReader, white, sa, interpolator, pf, sl, clip);
}
