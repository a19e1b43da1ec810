// The drivers that join a frame's pixels, an AGG rasterizer and the engine's pixel format: image
// spans for the transformed blit, solid fills, outlines and pattern fills for the shape renderers.
// It pulls in AGG: include it only from the .cpp files of the renderers (and their tests).
#pragma once

#include "agg_conv_transform.h"
#include "agg_image_filters.h"
#include "agg_path_storage.h"
#include "agg_pattern_filters_rgba.h"
#include "agg_pixfmt_rgba.h"
#include "agg_rasterizer_outline_aa.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_base.h"
#include "agg_renderer_outline_aa.h"
#include "agg_renderer_outline_image.h"
#include "agg_renderer_scanline.h"
#include "agg_scanline_p.h"
#include "agg_scanline_u.h"
#include "agg_span_allocator.h"
#include "agg_span_image_filter_rgba.h"
#include "agg_trans_affine.h"

#include "blit/AggPathBounds.h"
#include "blit/AggPixfmtRgbaMultBlend.h"
#include "image/FrameInterface.h"
#include "runtime/MiscMath.h"
#include "runtime/Rect.h"

namespace agg {

// AGG's reader of 32-bit textures (B, G, R, A). The engine reads textures through it and never
// draws with it: drawing goes through the engine's pixel formats.
typedef pixfmt_alpha_blend_rgba<blender_rgba<rgba8, order_bgra>, row_accessor<int8u>> pixfmt_texture_bgra32;

namespace render_detail {

// The engine's rectangles exclude right and bottom, AGG's clip box includes them. False when the
// rectangle is empty: then nothing may be drawn (AGG would turn an empty box inside out).
template <class RendererBase>
bool set_clip_box(RendererBase& rb, const CRect* clip)
{
    if (!clip) {
        rb.reset_clipping(true);
        return true;
    }
    if (clip->right <= clip->left || clip->bottom <= clip->top)
        return false;
    rb.clip_box(clip->left, clip->top, clip->right - 1, clip->bottom - 1);
    return true;
}

// The renderer's clipping rectangle in destination-buffer pixels, or null without clipping.
inline const CRect* buffer_clip(const CRenderableObject& renderer, const CPoint& destOffset, CRect* storage)
{
    if (!renderer.m_Clip)
        return nullptr;
    *storage = CRect(renderer.m_ClipRect.left - destOffset.x, renderer.m_ClipRect.top - destOffset.y,
                     renderer.m_ClipRect.right - destOffset.x, renderer.m_ClipRect.bottom - destOffset.y);
    return storage;
}

// Grows a rectangle by n on every side.
inline void grow(CRect* rect, int32_t n)
{
    rect->left -= n;
    rect->top -= n;
    rect->right += n;
    rect->bottom += n;
}

// The bounding rectangle of a renderer: the path's bounds grown by margin, clipped to the
// renderer's clipping rectangle when it has one (what the clipping leaves is kept even when
// nothing is left).
template <class VertexSource>
void set_bounding_rect(const CRenderableObject& renderer, VertexSource& vs, int32_t margin)
{
    path_bounds(vs, &renderer.m_BoundingRect);
    grow(&renderer.m_BoundingRect, margin);
    if (renderer.m_Clip)
        CFrameInterface::ClipRect(&renderer.m_ClipRect, &renderer.m_BoundingRect);
}

// Identity, then a scaling when scale is not 1, then a translation to the renderer's position
// when that is not the origin.
inline trans_affine placement(const CRenderableObject& renderer, float scale)
{
    trans_affine mtx;
    if (scale != 1.0f)
        mtx *= trans_affine_scaling(scale);
    if (renderer.m_X != 0.0f || renderer.m_Y != 0.0f)
        mtx *= trans_affine_translation(renderer.m_X, renderer.m_Y);
    return mtx;
}

// AGG's outline renderers draw at most max_half_width (64) pixels either side of a line, so a
// profile wider than this draws exactly what this one draws; building one for a larger width
// (which data may ask for) would only cost time and memory.
constexpr float kMaxDrawnLineWidth =
    2.0f * (line_interpolator_aa_base<renderer_outline_aa<renderer_base<pixfmt_texture_bgra32>>>::max_half_width + 2);

// The width an outline is drawn at: the asked width, bounded as above (NaN draws nothing).
inline float drawn_line_width(float width)
{
    return width < kMaxDrawnLineWidth ? width : (width >= kMaxDrawnLineWidth ? kMaxDrawnLineWidth : 0.0f);
}

// Stands between the outline rasterizer and an outline renderer that clips. When a segment
// clipped to the box keeps less than two subpixels, the renderer moves its join point towards the
// segment's start by halving until it is within that length; halving by a shift stops one
// subpixel short below and left of the start, and the renderer never returns. Such a piece lies
// on the box, which is grown past the target, so it draws nothing: it is dropped here instead.
template <class OutlineRenderer>
class clip_guarded_outline {
public:
    typedef typename OutlineRenderer::color_type color_type;

    explicit clip_guarded_outline(OutlineRenderer& ren) : m_ren(&ren) {}

    void clip_box(double x1, double y1, double x2, double y2)
    {
        m_ren->clip_box(x1, y1, x2, y2);
        // The renderer's own conversion, so both see the same box.
        m_clip_box = rect_i(line_coord_sat::conv(x1), line_coord_sat::conv(y1), line_coord_sat::conv(x2),
                            line_coord_sat::conv(y2));
        m_clipping = true;
    }

    bool accurate_join_only() const { return m_ren->accurate_join_only(); }
    void color(const color_type& c) { m_ren->color(c); }
    template <class Cmp>
    void semidot(Cmp cmp, int xc1, int yc1, int xc2, int yc2)
    {
        m_ren->semidot(cmp, xc1, yc1, xc2, yc2);
    }
    void pie(int xc, int yc, int x1, int y1, int x2, int y2) { m_ren->pie(xc, yc, x1, y1, x2, y2); }
    void line0(line_parameters& lp) { m_ren->line0(lp); }
    void line1(line_parameters& lp, int sx, int sy)
    {
        if (!clipped_to_nothing(lp))
            m_ren->line1(lp, sx, sy);
    }
    void line2(line_parameters& lp, int ex, int ey)
    {
        if (!clipped_to_nothing(lp))
            m_ren->line2(lp, ex, ey);
    }
    void line3(line_parameters& lp, int sx, int sy, int ex, int ey)
    {
        if (!clipped_to_nothing(lp))
            m_ren->line3(lp, sx, sy, ex, ey);
    }

private:
    // Whether clipping leaves the segment, as the renderer would clip it, shorter than two
    // subpixels (a segment wholly outside is the renderer's to skip).
    bool clipped_to_nothing(const line_parameters& lp) const
    {
        if (!m_clipping)
            return false;
        int x1 = lp.x1, y1 = lp.y1, x2 = lp.x2, y2 = lp.y2;
        const unsigned flags = clip_line_segment(&x1, &y1, &x2, &y2, m_clip_box);
        return (flags & 4) == 0 && flags != 0 && uround(calc_distance(x1, y1, x2, y2)) < 2;
    }

    OutlineRenderer* m_ren;
    rect_i m_clip_box{0, 0, 0, 0};
    bool m_clipping = false;
};

// Clips an outline renderer's lines to the destination's clip box grown by the line's half
// width, so segments far outside the target cost nothing however long they are.
template <class OutlineRenderer, class RendererBase>
void clip_outline(clip_guarded_outline<OutlineRenderer>& ren, const RendererBase& rb, double halfWidth)
{
    const double pad = halfWidth + 2.0;
    ren.clip_box(rb.xmin() - pad, rb.ymin() - pad, rb.xmax() + 1 + pad, rb.ymax() + 1 + pad);
}

inline void move_to_buffer(trans_affine& mtx, const CPoint& destOffset)
{
    if (destOffset.x != 0 || destOffset.y != 0)
        mtx *= trans_affine_translation(-destOffset.x, -destOffset.y);
}

}  // namespace render_detail

// A view of a texture at another height for a line pattern: each row is the linear mix of the
// two nearest texture rows (rows outside the texture are transparent black), so a pattern can
// be made thinner or thicker than its image.
template <class Source>
class line_image_scale_rows {
public:
    typedef typename Source::color_type color_type;

    line_image_scale_rows(const Source& src, double height)
        : m_source(src), m_height(height), m_scale(double(src.height()) / height)
    {
    }
    line_image_scale_rows(const line_image_scale_rows&) = delete;
    line_image_scale_rows& operator=(const line_image_scale_rows&) = delete;

    double width() const { return m_source.width(); }
    double height() const { return m_height; }

    color_type pixel(int x, int y) const
    {
        double sy = (y + 0.5) * m_scale - 0.5;
        // Above the first row's centre there is nothing to mix with: read row 0 as it is.
        if (sy < 0.0)
            sy = 0.0;
        const int last = int(m_source.height()) - 1;
        const int y1 = int(sy);
        const int y2 = y1 + 1;
        const color_type c1 = y1 > last ? color_type::no_color() : color_type(m_source.pixel(x, y1));
        const color_type c2 = y2 > last ? color_type::no_color() : color_type(m_source.pixel(x, y2));
        const int ik = int(uround((sy - y1) * 256.0));
        return color_type(mix(c1.r, c2.r, ik), mix(c1.g, c2.g, ik), mix(c1.b, c2.b, ik), mix(c1.a, c2.a, ik));
    }

private:
    static unsigned mix(int a, int b, int ik) { return unsigned(a + (((b - a) * ik) >> 8)); }

    const Source& m_source;
    double m_height;
    double m_scale;
};

//------------------------------------------------------------------------------------------------
// Image spans through the engine's pixel format with a tint: the transformed blit's nearest and
// bilinear roads. PixelFormat is a generic_pixel_format_rgba8 instance, SpanGenerator one of the
// fast span generators.
template <class PixelFormat, template <class, class> class SpanGenerator>
struct CRenderScanlines {
    template <class Source, class Interpolator, class Rasterizer, class Scanline>
    static void Draw(row_accessor<int8u>& dest, Source& source, Pixel32 tint, span_allocator<rgba8>& allocator,
                     Interpolator& interpolator, Rasterizer& rasterizer, Scanline& scanline, const CRect* clip)
    {
        PixelFormat pixf(dest, bgra32_color(tint));
        renderer_base<PixelFormat> rb(pixf);
        if (!render_detail::set_clip_box(rb, clip)) {
            rasterizer.reset();
            return;
        }
        typedef SpanGenerator<Source, Interpolator> span_gen_type;
        span_gen_type spanGenerator(source, interpolator);
        renderer_scanline_aa<renderer_base<PixelFormat>, span_allocator<rgba8>, span_gen_type> ren(rb, allocator,
                                                                                                    spanGenerator);
        render_scanlines(rasterizer, scanline, ren);
    }
};

// Filtered image spans of a premultiplied source through a premult_pixel_format_rgba8: the
// transformed blit's high-quality road. SpanGenerator is AGG's span_image_filter_rgba.
template <class PixelFormat, template <class, class> class SpanGenerator>
struct CRenderScanlinesFiltered {
    template <class Source, class Interpolator, class Rasterizer, class Scanline>
    static void Draw(row_accessor<int8u>& dest, Source& source, span_allocator<rgba8>& allocator,
                     Interpolator& interpolator, Rasterizer& rasterizer, Scanline& scanline, const CRect* clip,
                     image_filter_lut* filter)
    {
        PixelFormat pixf(dest);
        renderer_base<PixelFormat> rb(pixf);
        if (!filter || !render_detail::set_clip_box(rb, clip)) {
            rasterizer.reset();
            return;
        }
        typedef SpanGenerator<Source, Interpolator> span_gen_type;
        span_gen_type spanGenerator(source, interpolator, *filter);
        renderer_scanline_aa<renderer_base<PixelFormat>, span_allocator<rgba8>, span_gen_type> ren(rb, allocator,
                                                                                                    spanGenerator);
        render_scanlines(rasterizer, scanline, ren);
    }
};

// A solid antialiased fill of what the rasterizer holds, in the renderer's colour (which is also
// the tint). destOffset is the destination's upper-left offset; the renderer's clipping
// rectangle is in frame coordinates.
template <class PixelFormat>
struct CShapeFillRenderScanlines {
    template <class Rasterizer, class Scanline>
    static void Draw(Rasterizer& rasterizer, Scanline& scanline, row_accessor<int8u>& dest, const CPoint& destOffset,
                     const CRenderableObject& renderer)
    {
        const rgba8 color = bgra32_color(renderer.m_Color.m_Color32);
        PixelFormat pixf(dest, color);
        renderer_base<PixelFormat> rb(pixf);
        CRect clipStorage;
        if (!render_detail::set_clip_box(rb, render_detail::buffer_clip(renderer, destOffset, &clipStorage))) {
            rasterizer.reset();
            return;
        }
        renderer_scanline_aa_solid<renderer_base<PixelFormat>> ren(rb);
        ren.color(color);
        render_scanlines(rasterizer, scanline, ren);
    }
};

// Shapes drawn by their renderers. TShape offers Flatten(path_storage*) const (appends its
// outline); TRenderer is a CRenderableObject with the members named at each form. Each form
// writes the renderer's bounding rectangle (frame coordinates) and draws only when its draw flag
// is on.
// Bounds of a textured outline's stretch along the line.
constexpr float kMinPatternStretch = 1.0f / 1024.0f;
constexpr float kMaxPatternStretch = 1024.0f;

template <class PixelFormat>
struct CShapeRenderScanlines {
    typedef renderer_base<PixelFormat> base_ren_type;

    // Antialiased outline in the renderer's colour: every sub-path an open polyline, accurate
    // miter joins, plain caps. TRenderer: m_Scale (uniform shape scale), m_LineWidth (the width
    // the profile was built for; grows the bounding rectangle).
    template <class TShape, class TRenderer>
    static void Draw(const TShape* shape, row_accessor<int8u>& dest, const CPoint& destOffset,
                     line_profile_aa& profile, const TRenderer& renderer)
    {
        typedef renderer_outline_aa<base_ren_type> outline_ren_type;
        static path_storage path;
        path.remove_all();
        shape->Flatten(&path);

        trans_affine mtx = render_detail::placement(renderer, renderer.m_Scale);
        conv_transform<path_storage> transformed(path, mtx);
        const float width = render_detail::drawn_line_width(renderer.m_LineWidth);
        render_detail::set_bounding_rect(renderer, transformed, MMCeilFloatToLong(width));
        if (!renderer.m_Draw)
            return;

        const rgba8 color = bgra32_color(renderer.m_Color.m_Color32);
        PixelFormat pixf(dest, color);
        base_ren_type rb(pixf);
        CRect clipStorage;
        if (!render_detail::set_clip_box(rb, render_detail::buffer_clip(renderer, destOffset, &clipStorage)))
            return;
        outline_ren_type ren(rb, profile);
        render_detail::clip_guarded_outline<outline_ren_type> guarded(ren);
        render_detail::clip_outline(guarded, rb, width * 0.5);
        ren.color(color);
        static rasterizer_outline_aa<render_detail::clip_guarded_outline<outline_ren_type>> ras_outline(guarded);
        ras_outline.attach(guarded);
        ras_outline.line_join(outline_miter_accurate_join);

        render_detail::move_to_buffer(mtx, destOffset);
        ras_outline.add_path(transformed, 0);
    }

    // Outline stroked with a texture laid along the line. The pattern is the texture itself at
    // a pattern scale of exactly 1, else the texture resampled to (height x scale x 0.5) rows.
    // TRenderer: m_PatternStart (offset along the line), m_PatternScaleX (stretch along the
    // line), m_PatternScale (thickness factor). Nothing is drawn with a transparent colour.
    template <class TShape, class TRenderer, class TFilter>
    static void Draw(const TShape* shape, row_accessor<int8u>& dest, const CPoint& destOffset,
                     row_accessor<int8u>& texture, const TRenderer& renderer, line_image_pattern<TFilter>& pattern)
    {
        typedef line_image_pattern<TFilter> pattern_type;
        typedef renderer_outline_image<base_ren_type, pattern_type> image_ren_type;
        static path_storage path;
        path.remove_all();
        shape->Flatten(&path);

        trans_affine mtx = render_detail::placement(renderer, 1.0f);
        conv_transform<path_storage> transformed(path, mtx);
        float half = float(texture.height()) * renderer.m_PatternScale * 0.5f;
        render_detail::set_bounding_rect(renderer, transformed, MMCeilFloatToLong(half < 1e9f ? half : 1e9f));
        if (!renderer.m_Draw || renderer.m_Color.m_Color32.a == 0)
            return;
        // The pattern is as many rows tall as the line is thick: no taller than the
        // destination is wide and high together, so no scale costs more than covering it.
        const float destSpan = float(dest.width() + dest.height());
        if (!(half <= destSpan))
            half = half > destSpan ? destSpan : 0.0f;
        // An empty texture gives no pattern to lay along the line.
        if (texture.width() == 0 || texture.height() == 0 || !(half > 0.0f))
            return;

        const rgba8 color = bgra32_color(renderer.m_Color.m_Color32);
        PixelFormat pixf(dest, color);
        base_ren_type rb(pixf);
        CRect clipStorage;
        if (!render_detail::set_clip_box(rb, render_detail::buffer_clip(renderer, destOffset, &clipStorage)))
            return;

        pixfmt_texture_bgra32 texturePixels(texture);
        if (renderer.m_PatternScale == 1.0f) {
            pattern.create(texturePixels);
        } else {
            line_image_scale_rows<pixfmt_texture_bgra32> scaled(texturePixels, double(half));
            pattern.create(scaled);
        }
        image_ren_type ren(rb, pattern);
        render_detail::clip_guarded_outline<image_ren_type> guarded(ren);
        render_detail::clip_outline(guarded, rb, double(half));
        // The stretch along the line, within a range where the pattern positions stay numbers.
        const float stretch = renderer.m_PatternScaleX;
        ren.scale_x(stretch >= kMinPatternStretch ? (stretch <= kMaxPatternStretch ? stretch : kMaxPatternStretch)
                                                  : kMinPatternStretch);
        ren.start_x(renderer.m_PatternStart);
        static rasterizer_outline_aa<render_detail::clip_guarded_outline<image_ren_type>> ras_img(guarded);
        ras_img.attach(guarded);
        ras_img.line_join(outline_miter_accurate_join);

        render_detail::move_to_buffer(mtx, destOffset);
        ras_img.add_path(transformed, 0);
    }

    // Antialiased fill from a span generator (a pattern repeated across the destination),
    // tinted by the renderer's colour. The renderer needs no members of its own.
    template <class TShape, class TRenderer, class Rasterizer, class Scanline, class SpanGenerator>
    static void Draw(const TShape* shape, row_accessor<int8u>& dest, const CPoint& destOffset, Rasterizer& rasterizer,
                     Scanline& scanline, SpanGenerator& spanGenerator, span_allocator<rgba8>& allocator,
                     const TRenderer& renderer)
    {
        static path_storage path;
        path.remove_all();
        shape->Flatten(&path);

        trans_affine mtx = render_detail::placement(renderer, 1.0f);
        conv_transform<path_storage> transformed(path, mtx);
        render_detail::set_bounding_rect(renderer, transformed, 0);
        if (!renderer.m_Draw)
            return;

        PixelFormat pixf(dest, bgra32_color(renderer.m_Color.m_Color32));
        base_ren_type rb(pixf);
        CRect clipStorage;
        if (!render_detail::set_clip_box(rb, render_detail::buffer_clip(renderer, destOffset, &clipStorage)))
            return;
        renderer_scanline_aa<base_ren_type, span_allocator<rgba8>, SpanGenerator> ren(rb, allocator, spanGenerator);

        render_detail::move_to_buffer(mtx, destOffset);
        rasterizer.reset();
        rasterizer.add_path(transformed, 0);
        render_scanlines(rasterizer, scanline, ren);
    }
};

}  // namespace agg
