// The engine's AGG pixel format: blender arithmetic and thresholds, destination-alpha
// composition, the premultiplied road, the fast span generators and the scanline drivers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "agg_image_accessors.h"
#include "agg_span_interpolator_linear.h"
#include "agg_span_pattern_rgba.h"

#include "blit/AggPixfmtRgbaMultBlend.h"
#include "blit/AggRenderScanlines.h"
#include "blit/BlitTrans.h"

namespace {

using Px = std::array<int, 4>;  // bytes B, G, R, A

// The additive blenders clamp through the table the "Transparent Mask" mode fills at start-up.
void FillClampTable()
{
    BlitFillClamp512To255();
}

// A row of transparent black pixels.
class CTestPixels : public std::vector<agg::int8u> {
public:
    explicit CTestPixels(unsigned count) : std::vector<agg::int8u>(count * 4, 0) {}
};

class BlenderTest : public testing::Test {
protected:
    void SetUp() override { FillClampTable(); }
};

// A colour given by its memory bytes.
agg::rgba8 Col(const Px& bgra)
{
    return agg::bgra32_color(Pixel32{uint8_t(bgra[0]), uint8_t(bgra[1]), uint8_t(bgra[2]), uint8_t(bgra[3])});
}

struct Pixel {
    agg::int8u b[4];
    explicit Pixel(const Px& v)
    {
        for (int i = 0; i < 4; ++i)
            b[i] = agg::int8u(v[i]);
    }
    Px Get() const { return {b[0], b[1], b[2], b[3]}; }
};

// ---- Hand-worked values ------------------------------------------------------------------------

TEST_F(BlenderTest, WorkedExamples)
{
    const Px white{255, 255, 255, 255};
    {
        // Opaque tinted image pixel: the tinted colour, alpha byte cleared.
        Pixel p({1, 2, 3, 77});
        agg::bgra32_blend_mult::blend_color_cover_pixel(p.b, Col({10, 20, 200, 255}), 255, Col(white));
        EXPECT_EQ(p.Get(), (Px{9, 19, 199, 0}));
    }
    {
        // Tint alpha 16: a = 4064, a blend by 4064 / 65536 that keeps the alpha byte.
        Pixel p({100, 100, 100, 77});
        agg::bgra32_blend_mult::blend_color_cover_pixel(p.b, Col({10, 20, 200, 255}), 255, Col({255, 255, 255, 16}));
        EXPECT_EQ(p.Get(), (Px{94, 94, 106, 77}));
    }
    {
        // A tint colour multiplies the image colour byte by byte.
        Pixel p({0, 0, 0, 5});
        agg::bgra32_blend_mult::blend_color_pixel(p.b, Col({200, 100, 50, 255}), Col({128, 255, 0, 255}));
        EXPECT_EQ(p.Get(), (Px{100, 99, 0, 0}));
    }
    {
        // Untinted: 251 copies the source with its alpha, 250 blends.
        Pixel p({0, 0, 0, 9});
        agg::bgra32_blend_mult_uncolored::blend_color_pixel(p.b, Col({200, 100, 50, 251}), Col({0, 0, 0, 0}));
        EXPECT_EQ(p.Get(), (Px{200, 100, 50, 251}));
        Pixel q({0, 0, 0, 9});
        agg::bgra32_blend_mult_uncolored::blend_color_pixel(q.b, Col({200, 100, 50, 250}), Col({0, 0, 0, 0}));
        EXPECT_EQ(q.Get(), (Px{195, 97, 48, 9}));
    }
    {
        // Additive white over 200 saturates; alpha never changes.
        Pixel p({200, 200, 200, 33});
        agg::bgra32_blend_add::blend_color_cover_pixel(p.b, Col(white), 255, Col(white));
        EXPECT_EQ(p.Get(), (Px{255, 255, 255, 33}));
        Pixel q({10, 20, 30, 33});
        agg::bgra32_blend_add::blend_cover_pixel(q.b, 128, Col({100, 100, 100, 255}));
        // a = 32640: (100 x 32640) >> 16 = 49.
        EXPECT_EQ(q.Get(), (Px{59, 69, 79, 33}));
    }
}

TEST_F(BlenderTest, RespectDestinationAlphaComposes)
{
    const agg::rgba8 white = Col({255, 255, 255, 255});
    {
        // Over a transparent pixel: the colour with alpha (A + 255) >> 8.
        Pixel p({200, 100, 0, 0});
        agg::bgra32_blend_mult_respect_dest_alpha::blend_color_cover_pixel(p.b, Col({40, 80, 120, 128}), 255, white);
        EXPECT_EQ(p.Get(), (Px{40, 80, 120, 128}));
    }
    {
        // Over alpha 128: composed colour, alpha grows to D >> 8 = 191.
        Pixel p({200, 100, 0, 128});
        agg::bgra32_blend_mult_respect_dest_alpha::blend_color_cover_pixel(p.b, Col({40, 80, 120, 128}), 255, white);
        EXPECT_EQ(p.Get(), (Px{93, 86, 79, 191}));
    }
    {
        // Over an opaque pixel it is the plain blend and alpha stays 255.
        Pixel p({200, 100, 0, 255});
        agg::bgra32_blend_mult_respect_dest_alpha::blend_color_cover_pixel(p.b, Col({40, 80, 120, 128}), 255, white);
        EXPECT_EQ(p.Get(), (Px{120, 90, 59, 255}));
    }
    {
        // Solid, byte scale: over a partly transparent pixel.
        Pixel p({10, 20, 30, 100});
        agg::bgra32_blend_mult_respect_dest_alpha::blend_pixel(p.b, Col({50, 60, 70, 200}));
        // D = 300 x 256 - 20000 = 56800: colour (c x a x 255 + p x d x (255 - a)) / D.
        EXPECT_EQ(p.Get(), (Px{45, 55, 65, 221}));
    }
    {
        // Additive, partly transparent destination: alpha-weighted sum over the larger alpha.
        Pixel p({10, 20, 30, 100});
        agg::bgra32_blend_add_respect_dest_alpha::blend_pixel(p.b, Col({50, 60, 70, 200}));
        EXPECT_EQ(p.Get(), (Px{55, 70, 85, 200}));
        Pixel q({10, 20, 30, 220});
        agg::bgra32_blend_add_respect_dest_alpha::blend_pixel(q.b, Col({50, 60, 70, 200}));
        EXPECT_EQ(q.Get(), (Px{(10 * 220 + 50 * 200) / 220, (20 * 220 + 60 * 200) / 220, (30 * 220 + 70 * 200) / 220, 220}));
    }
    {
        // Additive over an opaque destination adds and clamps; over a transparent one it draws.
        Pixel p({250, 20, 30, 255});
        agg::bgra32_blend_add_respect_dest_alpha::blend_cover_pixel(p.b, 255, Col({100, 100, 100, 255}));
        EXPECT_EQ(p.Get(), (Px{255, 119, 129, 255}));
        Pixel q({250, 20, 30, 0});
        agg::bgra32_blend_add_respect_dest_alpha::blend_color_pixel(q.b, Col({100, 100, 100, 128}), white);
        EXPECT_EQ(q.Get(), (Px{99, 99, 99, 128}));
    }
}

// ---- Thresholds: every alpha product, against the rule restated ---------------------------------

// What the image-span operations of the tinted alpha blend do with an effective alpha a (in the
// 255 x 255 scale) and the tinted colour s.
Px ExpectedMult(const Px& p, const Px& s, int a)
{
    if (a <= 1020)
        return p;
    if (a >= 64005)
        return {s[0], s[1], s[2], 0};
    Px r = p;
    for (int i = 0; i < 3; ++i)
        r[i] = (a * (s[i] - p[i]) + p[i] * 65536) / 65536;  // non-negative, so division floors
    return r;
}

TEST_F(BlenderTest, MultThresholdsOverEveryAlphaPair)
{
    const Px dest{90, 150, 210, 40};
    const Px color{250, 128, 3, 0};
    const Px tint{255, 128, 64, 0};
    const Px s{(color[0] * tint[0]) >> 8, (color[1] * tint[1]) >> 8, (color[2] * tint[2]) >> 8, 0};
    int unchangedAt1020 = 0, copiedAt64005 = 0;
    for (int ca = 0; ca < 256; ++ca) {
        for (int ta = 0; ta < 256; ++ta) {
            const int a = ca * ta;
            Pixel p(dest);
            agg::bgra32_blend_mult::blend_color_pixel(p.b, Col({color[0], color[1], color[2], ca}),
                                                      Col({tint[0], tint[1], tint[2], ta}));
            ASSERT_EQ(p.Get(), ExpectedMult(dest, s, a)) << "c.a " << ca << " t.a " << ta;
            unchangedAt1020 += a == 1020;
            copiedAt64005 += a == 64005;
        }
    }
    // The boundaries themselves occur among the products (4 x 255, 251 x 255).
    EXPECT_GT(unchangedAt1020, 0);
    EXPECT_GT(copiedAt64005, 0);

    // With coverage the threshold is on (c.a x k x t.a) >> 8: 1020 leaves, 1021 blends.
    Pixel left(dest), blended(dest);
    agg::bgra32_blend_mult::blend_color_cover_pixel(left.b, Col({250, 128, 3, 255}), 32, Col({255, 128, 64, 32}));
    EXPECT_EQ(left.Get(), dest);  // 255 x 32 x 32 >> 8 = 1020
    agg::bgra32_blend_mult::blend_color_cover_pixel(blended.b, Col({250, 128, 3, 255}), 6, Col({255, 128, 64, 171}));
    EXPECT_EQ(blended.Get(), ExpectedMult(dest, s, 1021));  // 255 x 6 x 171 >> 8 = 1021
}

TEST_F(BlenderTest, SolidAndUntintedThresholds)
{
    const Px dest{90, 150, 210, 40};
    const Px color{250, 128, 3, 0};
    for (int ca = 0; ca < 256; ++ca) {
        for (int k : {0, 1, 4, 5, 128, 250, 251, 254, 255}) {
            const int a = k * ca;
            Px expectCover = dest, expectUncolored = dest;
            if (a > 1020 && a < 64005) {
                for (int i = 0; i < 3; ++i)
                    expectCover[i] = expectUncolored[i] = (a * (color[i] - dest[i]) + dest[i] * 65536) / 65536;
            } else if (a >= 64005) {
                expectCover = expectUncolored = {color[0], color[1], color[2], ca};
            }
            Pixel cover(dest), uncolored(dest);
            agg::bgra32_blend_mult::blend_cover_pixel(cover.b, unsigned(k), Col({color[0], color[1], color[2], ca}));
            agg::bgra32_blend_mult_uncolored::blend_color_cover_pixel(uncolored.b, Col({color[0], color[1], color[2], ca}),
                                                                      unsigned(k), Col({0, 0, 0, 0}));
            ASSERT_EQ(cover.Get(), expectCover) << "a " << a;
            ASSERT_EQ(uncolored.Get(), expectUncolored) << "a " << a;
        }
        // Byte scale: nothing at 4 or below, a blend below 251, the colour itself from 251.
        Px expect = dest;
        if (ca > 4 && ca < 251) {
            for (int i = 0; i < 3; ++i)
                expect[i] = ((color[i] - dest[i]) * ca + dest[i] * 256) / 256;
        } else if (ca >= 251) {
            expect = {color[0], color[1], color[2], ca};
        }
        Pixel solid(dest), untinted(dest);
        agg::bgra32_blend_mult::blend_pixel(solid.b, Col({color[0], color[1], color[2], ca}));
        agg::bgra32_blend_mult_uncolored::blend_color_pixel(untinted.b, Col({color[0], color[1], color[2], ca}),
                                                            Col({0, 0, 0, 0}));
        ASSERT_EQ(solid.Get(), expect) << "c.a " << ca;
        ASSERT_EQ(untinted.Get(), expect) << "c.a " << ca;
    }
}

TEST_F(BlenderTest, AddThresholdsAndClamp)
{
    const Px dest{90, 150, 250, 40};
    const Px color{250, 128, 200, 0};
    const Px tint{255, 128, 255, 0};
    for (int ca = 0; ca < 256; ca += 3) {
        for (int ta = 0; ta < 256; ta += 5) {
            const int a = ca * ta;
            Px expect = dest;
            if (a > 1020) {
                for (int i = 0; i < 3; ++i)
                    expect[i] = std::min(255, dest[i] + ((((color[i] * tint[i]) >> 8) * a) >> 16));
            }
            Pixel p(dest);
            agg::bgra32_blend_add::blend_color_pixel(p.b, Col({color[0], color[1], color[2], ca}),
                                                     Col({tint[0], tint[1], tint[2], ta}));
            ASSERT_EQ(p.Get(), expect) << "a " << a;
        }
        Px expectSolid = dest;
        if (ca > 4) {
            for (int i = 0; i < 3; ++i)
                expectSolid[i] = std::min(255, dest[i] + ((color[i] * ca) >> 8));
        }
        Pixel solid(dest);
        agg::bgra32_blend_add::blend_pixel(solid.b, Col({color[0], color[1], color[2], ca}));
        ASSERT_EQ(solid.Get(), expectSolid) << "c.a " << ca;
    }
}

// The respecting blenders over every colour alpha and several destination alphas, against the
// rules restated: the product-scale image blend and the byte-scale solid blend of each.
TEST_F(BlenderTest, RespectingBlendersOverEveryAlpha)
{
    const Px color{250, 128, 3, 0};
    const Px tint{255, 200, 64, 0};
    for (int d : {0, 1, 100, 254, 255}) {
        const Px dest{90, 150, 210, d};
        for (int ca = 0; ca < 256; ++ca) {
            const agg::rgba8 c = Col({color[0], color[1], color[2], ca});
            const agg::rgba8 t = Col({tint[0], tint[1], tint[2], 230});
            {
                // Tinted alpha blend with coverage 200.
                const int T = ca * 200 * 230 + 255, A = T >> 8;
                Px s{}, e = dest;
                for (int i = 0; i < 3; ++i)
                    s[i] = (color[i] * tint[i] + 255) >> 8;
                if (A > 255) {
                    if (A >= 64770 || d == 0) {
                        e = {s[0], s[1], s[2], A >= 64770 ? 255 : (A + 255) >> 8};
                    } else if (d == 255) {
                        for (int i = 0; i < 3; ++i)
                            e[i] = (A * (s[i] - dest[i]) + dest[i] * 65536) >> 16;
                    } else {
                        const int K = (255 - (T >> 16)) * d, D = A + 256 * d - ((d * A) >> 8);
                        for (int i = 0; i < 3; ++i)
                            e[i] = (s[i] * A + dest[i] * K) / D;
                        e[3] = (D >> 8) & 255;
                    }
                }
                Pixel p(dest);
                agg::bgra32_blend_mult_respect_dest_alpha::blend_color_cover_pixel(p.b, c, 200, t);
                ASSERT_EQ(p.Get(), e) << "mult d " << d << " c.a " << ca;
            }
            {
                // Additive solid colour, byte scale.
                Px e = dest;
                if (ca >= 2) {
                    if (d == 0) {
                        e = {color[0], color[1], color[2], ca};
                    } else if (d == 255) {
                        for (int i = 0; i < 3; ++i)
                            e[i] = std::min(255, ((color[i] * ca) >> 8) + dest[i]);
                    } else {
                        const int m = std::max(ca, d);
                        for (int i = 0; i < 3; ++i)
                            e[i] = std::min(255, (dest[i] * d + color[i] * ca) / m);
                        e[3] = m;
                    }
                }
                Pixel p(dest);
                agg::bgra32_blend_add_respect_dest_alpha::blend_pixel(p.b, c);
                ASSERT_EQ(p.Get(), e) << "add d " << d << " c.a " << ca;
            }
        }
    }
}

TEST_F(BlenderTest, ImageSpanWithoutCoversUsesTheRunCoverage)
{
    // A packed scanline hands runs of one coverage without a coverage array: a half-covered run
    // blends by half, a fully covered one as without coverage.
    CTestPixels pixels(3);
    agg::row_accessor<agg::int8u> rows(pixels.data(), 3, 1, 12);
    agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_uncolored> pixf(rows, agg::rgba8(255, 255, 255, 255));
    const agg::rgba8 colors[3] = {Col({200, 200, 200, 255}), Col({200, 200, 200, 255}), Col({200, 200, 200, 255})};
    pixf.blend_color_hspan(0, 0, 2, colors, nullptr, 128);
    pixf.blend_color_hspan(2, 0, 1, colors, nullptr, 255);
    const int half = (255 * 128 * 200) >> 16;  // a = 32640
    EXPECT_EQ((Px{pixels[0], pixels[1], pixels[2], pixels[3]}), (Px{half, half, half, 0}));
    EXPECT_EQ((Px{pixels[4], pixels[5], pixels[6], pixels[7]}), (Px{half, half, half, 0}));
    EXPECT_EQ((Px{pixels[8], pixels[9], pixels[10], pixels[11]}), (Px{200, 200, 200, 255}));
}

// ---- Premultiplied road --------------------------------------------------------------------------

TEST_F(BlenderTest, PremultipliedBlendersAndTheirPixelFormat)
{
    typedef agg::blender_rgba_premult_src_ignore_dest_alpha<agg::rgba8, agg::order_bgra> ignore_t;
    typedef agg::blender_rgba_premult_src_respect_dest_alpha<agg::rgba8, agg::order_bgra> respect_t;
    {
        Pixel p({100, 100, 100, 50});
        ignore_t::blend_pix(p.b, 40, 40, 40, 128);
        EXPECT_EQ(p.Get(), (Px{89, 89, 89, 255}));
        Pixel q({100, 100, 100, 50});
        respect_t::blend_pix(q.b, 40, 40, 40, 128);
        EXPECT_EQ(q.Get(), (Px{83, 83, 83, 153}));
        Pixel z({100, 100, 100, 50});
        respect_t::blend_pix(z.b, 40, 40, 40, 0);
        EXPECT_EQ(z.Get(), (Px{100, 100, 100, 50}));
    }

    // Through the pixel format: full alpha copies as opaque; partial coverage scales the alpha
    // by (cover + 1) >> 8 and blends; alpha 0 leaves the pixel.
    std::vector<agg::int8u> buf(4 * 4, 0);
    for (int x = 0; x < 4; ++x) {
        buf[x * 4 + 0] = 100;
        buf[x * 4 + 1] = 100;
        buf[x * 4 + 2] = 100;
        buf[x * 4 + 3] = 50;
    }
    agg::row_accessor<agg::int8u> rows(buf.data(), 4, 1, 16);
    agg::premult_pixel_format_rgba8<ignore_t> pixf(rows);
    const agg::rgba8 colors[4] = {agg::rgba8(10, 20, 30, 255), agg::rgba8(10, 20, 30, 255), agg::rgba8(40, 40, 40, 128),
                                  agg::rgba8(40, 40, 40, 0)};
    const agg::int8u covers[4] = {255, 128, 255, 255};
    pixf.blend_color_hspan(0, 0, 4, colors, covers, 255);
    const Px copied{30, 20, 10, 255};  // B, G, R in memory
    EXPECT_EQ((Px{buf[0], buf[1], buf[2], buf[3]}), copied);
    // alpha (255 x 129) >> 8 = 128, ia = 127: (100 x 127 + c x 128) >> 8.
    EXPECT_EQ((Px{buf[4], buf[5], buf[6], buf[7]}),
              (Px{(100 * 127 + 30 * 128) >> 8, (100 * 127 + 20 * 128) >> 8, (100 * 127 + 10 * 128) >> 8, 255}));
    EXPECT_EQ((Px{buf[8], buf[9], buf[10], buf[11]}), (Px{89, 89, 89, 255}));
    EXPECT_EQ((Px{buf[12], buf[13], buf[14], buf[15]}), (Px{100, 100, 100, 50}));
}

// ---- Span generators -------------------------------------------------------------------------------

typedef agg::pixfmt_texture_bgra32 tex_pixfmt;
typedef agg::image_accessor_clip<tex_pixfmt> clip_accessor;
typedef agg::span_interpolator_linear<agg::trans_affine, 8> interpolator_t;

TEST(AggSpanTest, NearestReadsTheNextPixelOnABoundary)
{
    // Source row: pixels 0..3 with distinct bytes.
    agg::int8u src[16];
    for (int i = 0; i < 16; ++i)
        src[i] = agg::int8u(i * 10 + 1);
    agg::row_accessor<agg::int8u> srcRows(src, 4, 1, 16);
    tex_pixfmt srcPixf(srcRows);
    clip_accessor accessor(srcPixf, agg::rgba8(0, 0, 0, 0));

    // Destination pixel centres land exactly on the source's pixel boundaries.
    agg::trans_affine shift = agg::trans_affine_translation(0.5, 0.0);
    interpolator_t interpolator(shift);
    agg::span_image_filter_rgba32_nn_fast<clip_accessor, interpolator_t> gen(accessor, interpolator);
    agg::rgba8 span[4];
    gen.generate(span, 0, 0, 4);
    for (int x = 0; x < 3; ++x) {
        const agg::int8u* expect = src + (x + 1) * 4;
        EXPECT_EQ((Px{span[x].b, span[x].g, span[x].r, span[x].a}), (Px{expect[0], expect[1], expect[2], expect[3]}));
    }
    // Past the right edge: transparent black.
    EXPECT_EQ((Px{span[3].b, span[3].g, span[3].r, span[3].a}), (Px{0, 0, 0, 0}));
}

TEST(AggSpanTest, BilinearWeightsAndTransparentOutside)
{
    agg::int8u src[8] = {200, 100, 50, 255, 0, 40, 80, 120};  // two pixels, B, G, R, A
    agg::row_accessor<agg::int8u> srcRows(src, 2, 1, 8);
    tex_pixfmt srcPixf(srcRows);
    clip_accessor accessor(srcPixf, agg::rgba8(0, 0, 0, 0));

    struct Case {
        double dx;
        Px expect;  // the sample at destination pixel 0
    };
    const Case cases[] = {
        {0.0, {200, 100, 50, 255}},   // on the pixel centre: the pixel itself
        {-0.5, {100, 50, 25, 128}},   // half outside: half of it, half transparent black
        {0.5, {100, 70, 65, 188}},    // half way between the two pixels
        {0.25, {150, 85, 58, 221}},   // a quarter of the way: (3 x p0 + p1) / 4, rounded
    };
    for (const Case& c : cases) {
        agg::trans_affine shift = agg::trans_affine_translation(c.dx, 0.0);
        interpolator_t interpolator(shift);
        agg::span_image_filter_rgba32_bilinear_fast<clip_accessor, interpolator_t> gen(accessor, interpolator);
        agg::rgba8 span[1];
        gen.generate(span, 0, 0, 1);
        EXPECT_EQ((Px{span[0].b, span[0].g, span[0].r, span[0].a}), c.expect) << "dx " << c.dx;
    }
}

// ---- Drivers over a small buffer ---------------------------------------------------------------------

class CTestBuffer {
public:
    CTestBuffer(unsigned w, unsigned h, const Px& fill) : m_W(w), m_H(h), m_Bytes(w * h * 4)
    {
        for (unsigned i = 0; i < w * h; ++i)
            for (int c = 0; c < 4; ++c)
                m_Bytes[i * 4 + c] = agg::int8u(fill[c]);
        m_Rows.attach(m_Bytes.data(), w, h, int(w * 4));
    }
    Px At(unsigned x, unsigned y) const
    {
        const agg::int8u* p = &m_Bytes[(y * m_W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(unsigned x, unsigned y, const Px& v)
    {
        for (int c = 0; c < 4; ++c)
            m_Bytes[(y * m_W + x) * 4 + c] = agg::int8u(v[c]);
    }
    agg::row_accessor<agg::int8u>& Rows() { return m_Rows; }
    unsigned W() const { return m_W; }
    unsigned H() const { return m_H; }

private:
    unsigned m_W, m_H;
    std::vector<agg::int8u> m_Bytes;
    agg::row_accessor<agg::int8u> m_Rows;
};

void AddRect(agg::rasterizer_scanline_aa<>& ras, double x1, double y1, double x2, double y2)
{
    agg::path_storage path;
    path.move_to(x1, y1);
    path.line_to(x2, y1);
    path.line_to(x2, y2);
    path.line_to(x1, y2);
    path.close_polygon();
    ras.add_path(path);
}

TEST_F(BlenderTest, RenderScanlinesCopiesAnImageAndHonoursTheClip)
{
    CTestBuffer source(4, 4, {0, 0, 0, 0});
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            source.Set(x, y, {int(x * 50), int(y * 60), 7, 255});
    tex_pixfmt srcPixf(source.Rows());
    clip_accessor accessor(srcPixf, agg::rgba8(0, 0, 0, 0));
    agg::span_allocator<agg::rgba8> allocator;
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    agg::trans_affine identity;
    interpolator_t interpolator(identity);
    typedef agg::CRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_uncolored>,
                                  agg::span_image_filter_rgba32_nn_fast>
        driver_t;
    const Px background{1, 2, 3, 4};

    struct Case {
        const char* name;
        bool clip;
        CRect clipRect;
        CRect changed;  // where the image lands
    };
    const Case cases[] = {
        {"no clip", false, CRect(), CRect(0, 0, 4, 4)},
        {"clip", true, CRect(1, 1, 3, 4), CRect(1, 1, 3, 4)},
        {"empty clip", true, CRect(2, 2, 2, 2), CRect()},
    };
    for (const Case& c : cases) {
        CTestBuffer dest(6, 6, background);
        AddRect(ras, 0, 0, 4, 4);
        driver_t::Draw(dest.Rows(), accessor, Pixel32{255, 255, 255, 255}, allocator, interpolator, ras, sl,
                       c.clip ? &c.clipRect : nullptr);
        for (unsigned y = 0; y < 6; ++y) {
            for (unsigned x = 0; x < 6; ++x) {
                const bool inside = int(x) >= c.changed.left && int(x) < c.changed.right && int(y) >= c.changed.top &&
                                    int(y) < c.changed.bottom;
                EXPECT_EQ(dest.At(x, y), inside ? source.At(x, y) : background) << c.name << " at " << x << "," << y;
            }
        }
    }

    // What an empty clip skipped does not come back with the next shape.
    CTestBuffer dest(6, 6, background);
    AddRect(ras, 0, 0, 1, 1);
    driver_t::Draw(dest.Rows(), accessor, Pixel32{255, 255, 255, 255}, allocator, interpolator, ras, sl, nullptr);
    EXPECT_EQ(dest.At(0, 0), source.At(0, 0));
    EXPECT_EQ(dest.At(1, 1), background);
}

TEST_F(BlenderTest, RenderScanlinesTintsAndCoversEdges)
{
    // An opaque white source through the tinted blender at a half-pixel edge: the covered
    // pixel takes the tint, the half-covered one blends by half.
    CTestBuffer source(4, 4, {255, 255, 255, 255});
    tex_pixfmt srcPixf(source.Rows());
    clip_accessor accessor(srcPixf, agg::rgba8(0, 0, 0, 0));
    agg::span_allocator<agg::rgba8> allocator;
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    agg::trans_affine identity;
    interpolator_t interpolator(identity);
    CTestBuffer dest(4, 1, {0, 0, 0, 255});
    AddRect(ras, 0, 0, 1.5, 1);
    agg::CRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult>,
                          agg::span_image_filter_rgba32_nn_fast>::Draw(dest.Rows(), accessor,
                                                                       Pixel32{0, 128, 255, 255}, allocator,
                                                                       interpolator, ras, sl, nullptr);
    EXPECT_EQ(dest.At(0, 0), (Px{0, 127, 254, 0}));  // a = 64770: the tinted colour, alpha 0
    // Coverage 128: a = (255 x 128 x 255) >> 8 = 32512.
    EXPECT_EQ(dest.At(1, 0), (Px{0, (32512 * 127) >> 16, (32512 * 254) >> 16, 255}));
    EXPECT_EQ(dest.At(2, 0), (Px{0, 0, 0, 255}));
}

TEST_F(BlenderTest, FilteredRoadComposesOrFlattensAlpha)
{
    // A premultiplied 16 x 16 source, opaque grey inside a transparent border, drawn half a
    // pixel to the side with the normalised Blackman filter: the inside keeps its colour, the
    // soft edge becomes opaque when the destination alpha is ignored and keeps a partial alpha
    // over a transparent destination when it is respected.
    CTestBuffer source(16, 16, {0, 0, 0, 0});
    for (unsigned y = 2; y < 14; ++y)
        for (unsigned x = 2; x < 14; ++x)
            source.Set(x, y, {120, 120, 120, 255});
    tex_pixfmt srcPixf(source.Rows());
    clip_accessor accessor(srcPixf, agg::rgba8(0, 0, 0, 0));
    agg::image_filter_lut filter;
    filter.calculate(agg::image_filter_blackman(4.0), true);
    agg::span_allocator<agg::rgba8> allocator;
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    agg::trans_affine shift = agg::trans_affine_translation(0.5, 0.0);
    interpolator_t interpolator(shift);

    typedef agg::premult_pixel_format_rgba8<agg::blender_rgba_premult_src_ignore_dest_alpha<agg::rgba8, agg::order_bgra>>
        ignore_t;
    typedef agg::premult_pixel_format_rgba8<
        agg::blender_rgba_premult_src_respect_dest_alpha<agg::rgba8, agg::order_bgra>>
        respect_t;

    CTestBuffer flattened(16, 16, {0, 0, 0, 0});
    AddRect(ras, 0, 0, 16, 16);
    agg::CRenderScanlinesFiltered<ignore_t, agg::span_image_filter_rgba>::Draw(
        flattened.Rows(), accessor, allocator, interpolator, ras, sl, nullptr, &filter);
    CTestBuffer composed(16, 16, {0, 0, 0, 0});
    AddRect(ras, 0, 0, 16, 16);
    agg::CRenderScanlinesFiltered<respect_t, agg::span_image_filter_rgba>::Draw(
        composed.Rows(), accessor, allocator, interpolator, ras, sl, nullptr, &filter);

    for (const CTestBuffer* dest : {&flattened, &composed}) {
        const Px centre = dest->At(8, 8);
        EXPECT_NEAR(centre[0], 120, 2);
        EXPECT_EQ(centre[0], centre[1]);
        EXPECT_EQ(centre[1], centre[2]);
        EXPECT_GE(centre[3], 254);
    }
    // Half way across the square's left edge the filtered alpha is partial.
    const Px edgeComposed = composed.At(1, 8), edgeFlattened = flattened.At(1, 8);
    EXPECT_GT(edgeComposed[3], 0);
    EXPECT_LT(edgeComposed[3], 255);
    EXPECT_EQ(edgeFlattened[3], 255);
    EXPECT_EQ(flattened.At(0, 0)[3], 0);  // nothing reached the corner: left alone
}

// A renderable that only carries fields for the shape drivers.
class CTestShapeRenderer : public CRenderableObject {
public:
    bool Render(CFrameInterface*) const override { return false; }
    float m_Scale = 1.0f;
    float m_LineWidth = 1.0f;
    float m_PatternStart = 0.0f;
    float m_PatternScaleX = 1.0f;
    float m_PatternScale = 1.0f;
};

// A shape that flattens to one polyline through its points.
struct CTestShape {
    std::vector<std::pair<double, double>> m_Points;
    void Flatten(agg::path_storage* path) const
    {
        for (size_t i = 0; i < m_Points.size(); ++i) {
            if (i == 0)
                path->move_to(m_Points[i].first, m_Points[i].second);
            else
                path->line_to(m_Points[i].first, m_Points[i].second);
        }
    }
};

TEST_F(BlenderTest, ShapeFillDrawsInFrameCoordinatesWithinTheClip)
{
    typedef agg::CShapeFillRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult>> fill_t;
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    const Px background{0, 0, 0, 255};
    CTestShapeRenderer renderer;
    renderer.m_Color = CColor(255, 0, 0, 255);  // red: bytes 0, 0, 255, 255

    struct Case {
        const char* name;
        CPoint offset;  // destination's upper-left offset
        bool clip;
        CRect clipRect;  // frame coordinates
        CRect filled;    // buffer coordinates
    };
    const Case cases[] = {
        {"plain", CPoint(0, 0), false, CRect(), CRect(2, 2, 6, 6)},
        {"offset", CPoint(1, 2), false, CRect(), CRect(1, 0, 5, 4)},
        {"clipped", CPoint(1, 2), true, CRect(3, 3, 5, 10), CRect(2, 1, 4, 4)},
    };
    for (const Case& c : cases) {
        CTestBuffer dest(8, 8, background);
        renderer.m_Clip = c.clip;
        renderer.m_ClipRect = c.clipRect;
        // The shape (2, 2)-(6, 6) in frame coordinates, moved into buffer coordinates.
        AddRect(ras, 2 - c.offset.x, 2 - c.offset.y, 6 - c.offset.x, 6 - c.offset.y);
        fill_t::Draw(ras, sl, dest.Rows(), c.offset, renderer);
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                const bool inside = int(x) >= c.filled.left && int(x) < c.filled.right && int(y) >= c.filled.top &&
                                    int(y) < c.filled.bottom;
                EXPECT_EQ(dest.At(x, y), inside ? (Px{0, 0, 255, 255}) : background) << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST_F(BlenderTest, ShapeOutlineBoundsAndDrawFlag)
{
    typedef agg::CShapeRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult>> outline_t;
    CTestShape square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
    agg::line_profile_aa profile;
    profile.width(2.5);

    struct Case {
        float scale;
        bool draw;
        CRect bounds;
    };
    const Case cases[] = {
        {1.0f, true, CRect(97, 97, 113, 113)},
        {2.0f, true, CRect(97, 97, 123, 123)},
        {1.0f, false, CRect(97, 97, 113, 113)},
    };
    for (const Case& c : cases) {
        CTestBuffer dest(130, 130, {0, 0, 0, 255});
        CTestShapeRenderer renderer;
        renderer.m_Color = CColor(255, 255, 255, 255);
        renderer.m_X = 100.0f;
        renderer.m_Y = 100.0f;
        renderer.m_Scale = c.scale;
        renderer.m_LineWidth = 2.5f;
        renderer.m_Draw = c.draw;
        outline_t::Draw(&square, dest.Rows(), CPoint(0, 0), profile, renderer);
        EXPECT_EQ(renderer.m_BoundingRect, c.bounds);
        // The stroke runs along the top edge at y = 100; the inside stays untouched.
        const int far = 100 + int(10 * c.scale);
        EXPECT_EQ(dest.At(105, 100)[0] > 200, c.draw);
        EXPECT_EQ(dest.At(100, (100 + far) / 2)[0] > 200, c.draw);
        EXPECT_EQ(dest.At((100 + far) / 2 + 1, (100 + far) / 2), (Px{0, 0, 0, 255}));
    }
}

TEST_F(BlenderTest, TexturedOutlineThicknessFollowsThePatternScale)
{
    typedef agg::CShapeRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_uncolored>> outline_t;
    // A horizontal line through a 16-row texture of opaque blue.
    CTestShape line{{{10, 40}, {70, 40}}};
    CTestBuffer texture(8, 16, {255, 0, 0, 255});
    agg::pattern_filter_bilinear_rgba<agg::rgba8> filter;
    agg::line_image_pattern<agg::pattern_filter_bilinear_rgba<agg::rgba8>> pattern(filter);

    struct Case {
        float patternScale;
        int grow;       // of the bounding rectangle
        int thickness;  // rows fully covered across the line, about
    };
    const Case cases[] = {{1.0f, 8, 16}, {2.0f, 16, 16}, {1.25f, 10, 10}};
    for (const Case& c : cases) {
        CTestBuffer dest(80, 80, {0, 0, 0, 255});
        CTestShapeRenderer renderer;
        renderer.m_Color = CColor(255, 255, 255, 255);
        renderer.m_PatternScale = c.patternScale;
        outline_t::Draw(&line, dest.Rows(), CPoint(0, 0), texture.Rows(), renderer, pattern);
        EXPECT_EQ(renderer.m_BoundingRect, CRect(10 - c.grow, 40 - c.grow, 70 + c.grow, 40 + c.grow));
        int covered = 0;
        for (unsigned y = 0; y < 80; ++y)
            covered += dest.At(40, y)[0] >= 250;
        EXPECT_NEAR(covered, c.thickness, 2) << "pattern scale " << c.patternScale;
        // The texture's colour arrives unchanged in the middle of the stroke.
        EXPECT_EQ(dest.At(40, 40), (Px{255, 0, 0, 255}));
    }
}

TEST_F(BlenderTest, PatternFillRepeatsTheTextureInDestinationCoordinates)
{
    typedef agg::CShapeRenderScanlines<agg::generic_pixel_format_rgba8<agg::bgra32_blend_mult_uncolored>> fill_t;
    typedef agg::image_accessor_wrap<tex_pixfmt, agg::wrap_mode_repeat_auto_pow2, agg::wrap_mode_repeat_auto_pow2>
        wrap_t;
    CTestBuffer texture(4, 3, {0, 0, 0, 255});
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 4; ++x)
            texture.Set(x, y, {int(x * 60 + 10), int(y * 70 + 10), 99, 255});
    tex_pixfmt texPixf(texture.Rows());
    wrap_t wrap(texPixf);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    agg::span_allocator<agg::rgba8> allocator;
    CTestShape square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};

    for (float posX : {0.0f, 2.0f}) {
        CTestBuffer dest(16, 16, {0, 0, 0, 255});
        CTestShapeRenderer renderer;
        renderer.m_Color = CColor(255, 255, 255, 255);
        renderer.m_X = posX;
        agg::span_pattern_rgba<wrap_t> spans(wrap, 0, 0);
        fill_t::Draw(&square, dest.Rows(), CPoint(0, 0), ras, sl, spans, allocator, renderer);
        EXPECT_EQ(renderer.m_BoundingRect, CRect(int(posX), 0, int(posX) + 10, 10));
        for (unsigned y = 0; y < 10; ++y)
            for (unsigned x = unsigned(posX); x < unsigned(posX) + 10; ++x)
                ASSERT_EQ(dest.At(x, y), texture.At(x % 4, y % 3)) << posX << ": " << x << "," << y;
        EXPECT_EQ(dest.At(unsigned(posX) + 10, 0), (Px{0, 0, 0, 255}));
    }
}

}  // namespace
