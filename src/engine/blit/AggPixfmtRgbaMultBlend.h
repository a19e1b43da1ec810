// The engine's 32-bit pixel format for Anti-Grain Geometry: five tinting blenders that skip nearly
// transparent coverage, two premultiplied-source blenders and two fast resampling span generators.
// It pulls in AGG: include it only from the .cpp files of the renderers (and their tests).
#pragma once

#include <algorithm>

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_rendering_buffer.h"
#include "agg_span_image_filter.h"

#include "blit/Blit.h"
#include "image/PixelTypes.h"

namespace agg {

// A 32-bit engine pixel is four bytes in memory order blue, green, red, alpha. Colours keep their
// channels by name and land on those bytes: c.b in byte 0, c.g in byte 1, c.r in byte 2, c.a in
// byte 3 (the order AGG calls order_bgra), so texture readers of AGG over order_bgra and the
// engine's own spans hand the blenders the same colours.
enum bgra32_byte_e { bgra32_B = 0, bgra32_G = 1, bgra32_R = 2, bgra32_A = 3 };

// A packed colour (CColor's first member, a Pixel32) as an AGG colour with the same bytes.
inline rgba8 bgra32_color(Pixel32 p)
{
    return rgba8(p.r, p.g, p.b, p.a);
}

namespace bgra32_detail {

// min(v, 255) through the blitters' shared table; every caller keeps v below 512.
AGG_INLINE unsigned clamp(unsigned v)
{
    return g_Clamp512To255[v];
}

// p + (v - p) * a / 65536 with a below 65536: the blend of the product scale.
AGG_INLINE int8u mix16(int p, int v, int a)
{
    return int8u((a * (v - p) + (p << 16)) >> 16);
}

// p + (v - p) * a / 256 with a below 256: the blend of the byte scale.
AGG_INLINE int8u mix8(int p, int v, int a)
{
    return int8u(((v - p) * a + (p << 8)) >> 8);
}

AGG_INLINE void set_bgr(int8u* p, unsigned b, unsigned g, unsigned r)
{
    p[bgra32_B] = int8u(b);
    p[bgra32_G] = int8u(g);
    p[bgra32_R] = int8u(r);
}

AGG_INLINE void copy_color(int8u* p, const rgba8& c)
{
    set_bgr(p, c.b, c.g, c.r);
    p[bgra32_A] = c.a;
}

// The colour channels of p moved toward b, g, r by a / 65536 (a below 65536).
AGG_INLINE void mix16_bgr(int8u* p, int b, int g, int r, int a)
{
    p[bgra32_B] = mix16(p[bgra32_B], b, a);
    p[bgra32_G] = mix16(p[bgra32_G], g, a);
    p[bgra32_R] = mix16(p[bgra32_R], r, a);
}

// The colour channels of p moved toward c by a / 256 (a below 256); alpha untouched.
AGG_INLINE void mix8_bgr(int8u* p, const rgba8& c, int a)
{
    p[bgra32_B] = mix8(p[bgra32_B], c.b, a);
    p[bgra32_G] = mix8(p[bgra32_G], c.g, a);
    p[bgra32_R] = mix8(p[bgra32_R], c.r, a);
}

// (c x t) >> 8 per colour channel, and the rounded form (c x t + 255) >> 8.
AGG_INLINE unsigned tinted(unsigned c, unsigned t)
{
    return (c * t) >> 8;
}
AGG_INLINE unsigned tinted_round(unsigned c, unsigned t)
{
    return (c * t + 255) >> 8;
}

}  // namespace bgra32_detail

// Alpha blend of the colour multiplied by the tint. Effective alphas of at most 4/255 change
// nothing; from 251/255 the colour is written without blending. The destination alpha is left as
// it is, except that an opaque image pixel clears it (it is a screen-style destination).
struct bgra32_blend_mult {
    static AGG_INLINE void blend_color_cover_pixel(int8u* p, const rgba8& c, unsigned k, const rgba8& t)
    {
        using namespace bgra32_detail;
        const int a = int((unsigned(c.a) * k * t.a) >> 8);
        if (a <= 1020)
            return;
        blend_tinted(p, c, t, a);
    }

    static AGG_INLINE void blend_color_pixel(int8u* p, const rgba8& c, const rgba8& t)
    {
        const int a = int(unsigned(c.a) * t.a);
        if (a <= 1020)
            return;
        blend_tinted(p, c, t, a);
    }

    static AGG_INLINE void blend_cover_pixel(int8u* p, unsigned k, const rgba8& c)
    {
        using namespace bgra32_detail;
        const int a = int(k * c.a);
        if (a <= 1020)
            return;
        if (a < 64005)
            mix16_bgr(p, c.b, c.g, c.r, a);
        else
            copy_color(p, c);
    }

    static AGG_INLINE void blend_pixel(int8u* p, const rgba8& c)
    {
        using namespace bgra32_detail;
        const int a = c.a;
        if (a <= 4)
            return;
        if (a < 251)
            mix8_bgr(p, c, a);
        else
            copy_color(p, c);
    }

private:
    static AGG_INLINE void blend_tinted(int8u* p, const rgba8& c, const rgba8& t, int a)
    {
        using namespace bgra32_detail;
        const int sb = int(tinted(c.b, t.b));
        const int sg = int(tinted(c.g, t.g));
        const int sr = int(tinted(c.r, t.r));
        if (a < 64005) {
            mix16_bgr(p, sb, sg, sr, a);
        } else {
            set_bgr(p, unsigned(sb), unsigned(sg), unsigned(sr));
            p[bgra32_A] = 0;
        }
    }
};

// The alpha blend for an opaque white tint: the tint is never read, so no multiplications.
// Image spans only.
struct bgra32_blend_mult_uncolored {
    // The tint is ignored: these are the untinted blends of bgra32_blend_mult.
    static AGG_INLINE void blend_color_cover_pixel(int8u* p, const rgba8& c, unsigned k, const rgba8&)
    {
        bgra32_blend_mult::blend_cover_pixel(p, k, c);
    }

    static AGG_INLINE void blend_color_pixel(int8u* p, const rgba8& c, const rgba8&)
    {
        bgra32_blend_mult::blend_pixel(p, c);
    }
};

// Adds the tinted colour scaled by its alpha, clamped to 255; the destination alpha never changes.
struct bgra32_blend_add {
    static AGG_INLINE void blend_color_cover_pixel(int8u* p, const rgba8& c, unsigned k, const rgba8& t)
    {
        const unsigned a = (unsigned(c.a) * k * t.a) >> 8;
        if (a > 1020)
            add_tinted(p, c, t, a);
    }

    static AGG_INLINE void blend_color_pixel(int8u* p, const rgba8& c, const rgba8& t)
    {
        const unsigned a = unsigned(c.a) * t.a;
        if (a > 1020)
            add_tinted(p, c, t, a);
    }

    static AGG_INLINE void blend_cover_pixel(int8u* p, unsigned k, const rgba8& c)
    {
        using namespace bgra32_detail;
        const unsigned a = k * c.a;
        if (a <= 1020)
            return;
        p[bgra32_B] = int8u(clamp(p[bgra32_B] + ((unsigned(c.b) * a) >> 16)));
        p[bgra32_G] = int8u(clamp(p[bgra32_G] + ((unsigned(c.g) * a) >> 16)));
        p[bgra32_R] = int8u(clamp(p[bgra32_R] + ((unsigned(c.r) * a) >> 16)));
    }

    static AGG_INLINE void blend_pixel(int8u* p, const rgba8& c)
    {
        using namespace bgra32_detail;
        const unsigned a = c.a;
        if (a <= 4)
            return;
        p[bgra32_B] = int8u(clamp(p[bgra32_B] + ((unsigned(c.b) * a) >> 8)));
        p[bgra32_G] = int8u(clamp(p[bgra32_G] + ((unsigned(c.g) * a) >> 8)));
        p[bgra32_R] = int8u(clamp(p[bgra32_R] + ((unsigned(c.r) * a) >> 8)));
    }

private:
    static AGG_INLINE void add_tinted(int8u* p, const rgba8& c, const rgba8& t, unsigned a)
    {
        using namespace bgra32_detail;
        p[bgra32_B] = int8u(clamp(p[bgra32_B] + ((tinted(c.b, t.b) * a) >> 16)));
        p[bgra32_G] = int8u(clamp(p[bgra32_G] + ((tinted(c.g, t.g) * a) >> 16)));
        p[bgra32_R] = int8u(clamp(p[bgra32_R] + ((tinted(c.r, t.r) * a) >> 16)));
    }
};

// Alpha blend of the tinted colour that also composes alpha, so drawing into a partly
// transparent frame (a sprite being built) gives the frame the coverage it should have.
struct bgra32_blend_mult_respect_dest_alpha {
    static AGG_INLINE void blend_color_cover_pixel(int8u* p, const rgba8& c, unsigned k, const rgba8& t)
    {
        using namespace bgra32_detail;
        const int A = int((unsigned(c.a) * k * t.a + 255) >> 8);
        if (A <= 255)
            return;
        const int s[3] = {int(tinted_round(c.b, t.b)), int(tinted_round(c.g, t.g)), int(tinted_round(c.r, t.r))};
        compose(p, s, A);
    }

    static AGG_INLINE void blend_color_pixel(int8u* p, const rgba8& c, const rgba8& t)
    {
        using namespace bgra32_detail;
        const int A = int(unsigned(c.a) * t.a);
        if (A <= 255)
            return;
        const int s[3] = {int(tinted_round(c.b, t.b)), int(tinted_round(c.g, t.g)), int(tinted_round(c.r, t.r))};
        compose(p, s, A);
    }

    static AGG_INLINE void blend_cover_pixel(int8u* p, unsigned k, const rgba8& c)
    {
        using namespace bgra32_detail;
        const int A = int(k * c.a);
        if (A < 256)
            return;
        if (A >= 64770) {
            copy_color(p, c);
            return;
        }
        const int s[3] = {c.b, c.g, c.r};
        compose(p, s, A);
    }

    static AGG_INLINE void blend_pixel(int8u* p, const rgba8& c)
    {
        using namespace bgra32_detail;
        const int a = c.a;
        if (a < 2)
            return;
        const int d = p[bgra32_A];
        if (a >= 254 || d == 0) {
            copy_color(p, c);
        } else if (d == 255) {
            mix8_bgr(p, c, a);
        } else {
            const int D = ((a + d) << 8) - a * d;
            const int s[3] = {c.b, c.g, c.r};
            for (int i = 0; i < 3; ++i)
                p[i] = int8u((s[i] * a * 255 + p[i] * d * (255 - a)) / D);
            p[bgra32_A] = int8u(D >> 8);
        }
    }

private:
    // The common tail of the product-scale blends: A in 256..65025, s the colour to draw.
    static AGG_INLINE void compose(int8u* p, const int s[3], int A)
    {
        using namespace bgra32_detail;
        const int d = p[bgra32_A];
        if (A >= 64770) {
            set_bgr(p, unsigned(s[0]), unsigned(s[1]), unsigned(s[2]));
            p[bgra32_A] = 255;
        } else if (d == 0) {
            set_bgr(p, unsigned(s[0]), unsigned(s[1]), unsigned(s[2]));
            p[bgra32_A] = int8u((A + 255) >> 8);
        } else if (d == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = mix16(p[i], s[i], A);
        } else {
            const int D = A + (d << 8) - ((d * A) >> 8);
            const int K = d * (255 - (A >> 8));
            for (int i = 0; i < 3; ++i)
                p[i] = int8u((s[i] * A + p[i] * K) / D);
            p[bgra32_A] = int8u(D >> 8);
        }
    }
};

// Additive blend that also composes alpha: over a transparent destination it draws the colour,
// over a partly transparent one it averages by alpha and keeps the larger alpha, over an opaque
// one it adds.
struct bgra32_blend_add_respect_dest_alpha {
    static AGG_INLINE void blend_color_cover_pixel(int8u* p, const rgba8& c, unsigned k, const rgba8& t)
    {
        using namespace bgra32_detail;
        const unsigned T = (unsigned(c.a) * k * t.a) >> 8;
        if (T <= 255)
            return;
        const unsigned s[3] = {tinted(c.b, t.b), tinted(c.g, t.g), tinted(c.r, t.r)};
        const unsigned a8 = (T + 255) >> 8;
        const unsigned d = p[bgra32_A];
        if (d == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = int8u(clamp(((T * s[i]) >> 16) + p[i]));
        } else {
            compose(p, s, a8);
        }
    }

    static AGG_INLINE void blend_color_pixel(int8u* p, const rgba8& c, const rgba8& t)
    {
        using namespace bgra32_detail;
        const unsigned a8 = (unsigned(c.a) * t.a + 255) >> 8;
        if (a8 <= 1)
            return;
        const unsigned s[3] = {tinted(c.b, t.b), tinted(c.g, t.g), tinted(c.r, t.r)};
        add_or_compose(p, s, a8);
    }

    static AGG_INLINE void blend_cover_pixel(int8u* p, unsigned k, const rgba8& c)
    {
        const unsigned a8 = (k * c.a + 255) >> 8;
        if (a8 < 2)
            return;
        const unsigned s[3] = {c.b, c.g, c.r};
        add_or_compose(p, s, a8);
    }

    static AGG_INLINE void blend_pixel(int8u* p, const rgba8& c)
    {
        const unsigned a = c.a;
        if (a < 2)
            return;
        const unsigned s[3] = {c.b, c.g, c.r};
        add_or_compose(p, s, a);
    }

private:
    // Byte-scale alpha a8 (2..255): add over an opaque destination, compose over any other.
    static AGG_INLINE void add_or_compose(int8u* p, const unsigned s[3], unsigned a8)
    {
        using namespace bgra32_detail;
        if (p[bgra32_A] == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = int8u(clamp(((s[i] * a8) >> 8) + p[i]));
        } else {
            compose(p, s, a8);
        }
    }

    // Destination alpha below 255: the colour itself over a transparent pixel, else the
    // alpha-weighted sum over the larger of the two alphas.
    static AGG_INLINE void compose(int8u* p, const unsigned s[3], unsigned a8)
    {
        using namespace bgra32_detail;
        const unsigned d = p[bgra32_A];
        if (d == 0) {
            set_bgr(p, s[0], s[1], s[2]);
            p[bgra32_A] = int8u(a8);
            return;
        }
        const unsigned m = std::max(a8 & 255u, d);
        for (int i = 0; i < 3; ++i)
            p[i] = int8u(clamp((d * p[i] + s[i] * a8) / m));
        p[bgra32_A] = int8u(m);
    }
};

//------------------------------------------------------------------------------------------------
// The engine's pixel format over a frame's 32-bit pixels, with one of the blenders above and the
// tint the image-span operations apply.
template <class Blender>
class generic_pixel_format_rgba8 {
public:
    typedef rgba8 color_type;
    typedef order_bgra order_type;
    typedef color_type::value_type value_type;
    typedef color_type::calc_type calc_type;
    typedef row_accessor<int8u> rbuf_type;
    typedef rbuf_type::row_data row_data;
    typedef Blender blender_type;
    enum pix_width_e { pix_width = 4 };

    generic_pixel_format_rgba8(rbuf_type& rb, const color_type& tint) : m_rbuf(&rb), m_tint(tint) {}

    unsigned width() const { return m_rbuf->width(); }
    unsigned height() const { return m_rbuf->height(); }
    const color_type& tint() const { return m_tint; }
    void tint(const color_type& t) { m_tint = t; }

    AGG_INLINE int8u* pix_ptr(int x, int y) { return m_rbuf->row_ptr(y) + x * pix_width; }

    // Each pixel its own colour, tinted. Without a coverage array the scalar cover applies to
    // the whole run (runs of one coverage from a packed scanline arrive that way); a full cover
    // blends without coverage.
    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        int8u* p = pix_ptr(x, y);
        blend_color_span(p, pix_width, len, colors, covers, cover);
    }

    void blend_color_vspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        int8u* p = pix_ptr(x, y);
        blend_color_span(p, m_rbuf->stride(), len, colors, covers, cover);
    }

    // One colour, no tint.
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const int8u* covers)
    {
        blend_solid_span(pix_ptr(x, y), pix_width, len, c, covers);
    }

    void blend_solid_vspan(int x, int y, unsigned len, const color_type& c, const int8u* covers)
    {
        blend_solid_span(pix_ptr(x, y), m_rbuf->stride(), len, c, covers);
    }

    // Runs of one colour at one coverage (AGG's solid scanline renderer asks for them).
    void blend_hline(int x, int y, unsigned len, const color_type& c, int8u cover)
    {
        blend_solid_run(pix_ptr(x, y), pix_width, len, c, cover);
    }

    void blend_vline(int x, int y, unsigned len, const color_type& c, int8u cover)
    {
        blend_solid_run(pix_ptr(x, y), m_rbuf->stride(), len, c, cover);
    }

    void blend_pixel(int x, int y, const color_type& c, int8u cover)
    {
        blend_solid_run(pix_ptr(x, y), pix_width, 1, c, cover);
    }

private:
    void blend_color_span(int8u* p, int step, unsigned len, const color_type* colors, const int8u* covers,
                          int8u cover)
    {
        if (covers) {
            for (; len; --len, p += step)
                Blender::blend_color_cover_pixel(p, *colors++, *covers++, m_tint);
        } else if (cover == cover_full) {
            for (; len; --len, p += step)
                Blender::blend_color_pixel(p, *colors++, m_tint);
        } else {
            for (; len; --len, p += step)
                Blender::blend_color_cover_pixel(p, *colors++, cover, m_tint);
        }
    }

    static void blend_solid_span(int8u* p, int step, unsigned len, const color_type& c, const int8u* covers)
    {
        if (covers) {
            for (; len; --len, p += step)
                Blender::blend_cover_pixel(p, *covers++, c);
        } else {
            for (; len; --len, p += step)
                Blender::blend_pixel(p, c);
        }
    }

    static void blend_solid_run(int8u* p, int step, unsigned len, const color_type& c, int8u cover)
    {
        if (cover == cover_full) {
            for (; len; --len, p += step)
                Blender::blend_pixel(p, c);
        } else {
            for (; len; --len, p += step)
                Blender::blend_cover_pixel(p, cover, c);
        }
    }

    rbuf_type* m_rbuf;
    color_type m_tint;
};

//------------------------------------------------------------------------------------------------
// Blenders for premultiplied sources (the high-quality filtered road). cr, cg, cb are
// premultiplied by alpha; the pixel format below has already handled alpha 0 and full alpha.

// Over the destination as if it were opaque: the result is opaque.
template <class ColorT, class Order>
struct blender_rgba_premult_src_ignore_dest_alpha {
    typedef ColorT color_type;
    typedef Order order_type;
    typedef typename color_type::value_type value_type;

    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha,
                                     unsigned cover)
    {
        if (alpha == 0)
            return;
        const unsigned ia = 255 - alpha;
        p[Order::R] = value_type(std::min((p[Order::R] * ia + cr * cover) >> 8, 255u));
        p[Order::G] = value_type(std::min((p[Order::G] * ia + cg * cover) >> 8, 255u));
        p[Order::B] = value_type(std::min((p[Order::B] * ia + cb * cover) >> 8, 255u));
        p[Order::A] = 255;
    }

    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha)
    {
        blend_pix(p, cr, cg, cb, alpha, 255);
    }
};

// Composes over a partly transparent destination: the destination keeps the coverage it gains.
template <class ColorT, class Order>
struct blender_rgba_premult_src_respect_dest_alpha {
    typedef ColorT color_type;
    typedef Order order_type;
    typedef typename color_type::value_type value_type;

    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha,
                                     unsigned cover)
    {
        if (alpha == 0)
            return;
        const unsigned k = p[Order::A] * (255 - alpha);
        const unsigned kd = (k + 255) >> 8;
        const unsigned D = ((alpha << 8) + k + 255) >> 8;
        p[Order::R] = value_type(std::min((p[Order::R] * kd + cr * cover) / D, 255u));
        p[Order::G] = value_type(std::min((p[Order::G] * kd + cg * cover) / D, 255u));
        p[Order::B] = value_type(std::min((p[Order::B] * kd + cb * cover) / D, 255u));
        p[Order::A] = value_type(D);
    }

    // Premultiplied input cannot pass 255 here; the clamp keeps a stray colour from wrapping.
    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha)
    {
        blend_pix(p, cr, cg, cb, alpha, 255);
    }
};

// The pixel format of the premultiplied road: a colour whose coverage-scaled alpha is full is
// copied as opaque, any other goes to the blender with alpha = (a x (cover + 1)) >> 8 (or a at
// full coverage).
template <class Blender>
class premult_pixel_format_rgba8 {
public:
    typedef rgba8 color_type;
    typedef typename Blender::order_type order_type;
    typedef color_type::value_type value_type;
    typedef color_type::calc_type calc_type;
    typedef row_accessor<int8u> rbuf_type;
    typedef rbuf_type::row_data row_data;
    typedef Blender blender_type;
    enum pix_width_e { pix_width = 4 };

    explicit premult_pixel_format_rgba8(rbuf_type& rb) : m_rbuf(&rb) {}

    unsigned width() const { return m_rbuf->width(); }
    unsigned height() const { return m_rbuf->height(); }

    AGG_INLINE int8u* pix_ptr(int x, int y) { return m_rbuf->row_ptr(y) + x * pix_width; }

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        blend_color_span(pix_ptr(x, y), pix_width, len, colors, covers, cover);
    }

    void blend_color_vspan(int x, int y, unsigned len, const color_type* colors, const int8u* covers, int8u cover)
    {
        blend_color_span(pix_ptr(x, y), m_rbuf->stride(), len, colors, covers, cover);
    }

private:
    static AGG_INLINE void copy_opaque(int8u* p, const color_type& c)
    {
        p[order_type::R] = c.r;
        p[order_type::G] = c.g;
        p[order_type::B] = c.b;
        p[order_type::A] = 255;
    }

    static AGG_INLINE void copy_or_blend(int8u* p, const color_type& c)
    {
        if (c.a == 0)
            return;
        if (c.a == 255)
            copy_opaque(p, c);
        else
            Blender::blend_pix(p, c.r, c.g, c.b, c.a);
    }

    static AGG_INLINE void copy_or_blend(int8u* p, const color_type& c, unsigned cover)
    {
        if (cover == cover_full) {
            copy_or_blend(p, c);
            return;
        }
        if (c.a == 0)
            return;
        const unsigned alpha = (unsigned(c.a) * (cover + 1)) >> 8;
        if (alpha == 255)
            copy_opaque(p, c);
        else
            Blender::blend_pix(p, c.r, c.g, c.b, alpha, cover);
    }

    static void blend_color_span(int8u* p, int step, unsigned len, const color_type* colors, const int8u* covers,
                                 int8u cover)
    {
        if (covers) {
            for (; len; --len, p += step)
                copy_or_blend(p, *colors++, *covers++);
        } else {
            for (; len; --len, p += step)
                copy_or_blend(p, *colors++, cover);
        }
    }

    rbuf_type* m_rbuf;
};

//------------------------------------------------------------------------------------------------
// Span generators over an image accessor (pixels outside the source read as its background,
// transparent black) and an interpolator with 8 subpixel bits. They copy the source bytes as
// they are: no premultiplication, no filtering beyond the bilinear weights.

// Nearest neighbour: the source pixel under the centre of each destination pixel.
template <class Source, class Interpolator>
class span_image_filter_rgba32_nn_fast : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef rgba8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_rgba32_nn_fast(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        for (; len; --len, ++span) {
            int sx = 0, sy = 0;
            base_type::interpolator().coordinates(&sx, &sy);
            const int8u* p = base_type::source().span(sx >> image_subpixel_shift, sy >> image_subpixel_shift, 1);
            span->b = p[bgra32_B];
            span->g = p[bgra32_G];
            span->r = p[bgra32_R];
            span->a = p[bgra32_A];
            ++base_type::interpolator();
        }
    }
};

// Bilinear: the 2 x 2 block around each sample, weighted by the subpixel fractions, rounded.
template <class Source, class Interpolator>
class span_image_filter_rgba32_bilinear_fast : public span_image_filter<Source, Interpolator> {
public:
    typedef Source source_type;
    typedef rgba8 color_type;
    typedef Interpolator interpolator_type;
    typedef span_image_filter<source_type, interpolator_type> base_type;

    span_image_filter_rgba32_bilinear_fast(source_type& src, interpolator_type& inter) : base_type(src, inter, 0) {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        base_type::interpolator().begin(x + base_type::filter_dx_dbl(), y + base_type::filter_dy_dbl(), len);
        for (; len; --len, ++span) {
            int sx = 0, sy = 0;
            base_type::interpolator().coordinates(&sx, &sy);
            sx -= int(base_type::filter_dx_int());
            sy -= int(base_type::filter_dy_int());
            const unsigned fx = unsigned(sx) & image_subpixel_mask;
            const unsigned fy = unsigned(sy) & image_subpixel_mask;
            const unsigned w[4] = {(image_subpixel_scale - fx) * (image_subpixel_scale - fy),
                                   fx * (image_subpixel_scale - fy), (image_subpixel_scale - fx) * fy, fx * fy};
            unsigned sum[4] = {32768u, 32768u, 32768u, 32768u};
            const int8u* p = base_type::source().span(sx >> image_subpixel_shift, sy >> image_subpixel_shift, 2);
            accumulate(sum, p, w[0]);
            p = base_type::source().next_x();
            accumulate(sum, p, w[1]);
            p = base_type::source().next_y();
            accumulate(sum, p, w[2]);
            p = base_type::source().next_x();
            accumulate(sum, p, w[3]);
            span->b = int8u(sum[bgra32_B] >> 16);
            span->g = int8u(sum[bgra32_G] >> 16);
            span->r = int8u(sum[bgra32_R] >> 16);
            span->a = int8u(sum[bgra32_A] >> 16);
            ++base_type::interpolator();
        }
    }

private:
    static AGG_INLINE void accumulate(unsigned sum[4], const int8u* p, unsigned w)
    {
        sum[0] += p[0] * w;
        sum[1] += p[1] * w;
        sum[2] += p[2] * w;
        sum[3] += p[3] * w;
    }
};

}  // namespace agg
