// The bilinear span generator that reads source rows in place gives exactly what AGG's bilinear
// generator over image_accessor_clip gives, inside the source, across its edges and beyond them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "agg_image_accessors.h"
#include "agg_span_interpolator_linear.h"

#include "blit/AggPixfmtRgbaMultBlend.h"
#include "blit/AggRenderScanlines.h"
#include "blit/AggSpanBilinearBgra32.h"

namespace {

typedef agg::span_interpolator_linear<agg::trans_affine, 8> interpolator_t;
typedef agg::image_accessor_clip<agg::pixfmt_texture_bgra32> clip_accessor;
typedef agg::span_image_filter_rgba32_bilinear_fast<clip_accessor, interpolator_t> agg_generator;
typedef agg::span_image_filter_rgba32_bilinear_rows<agg::bgra32_rows_source, interpolator_t> rows_generator;

// Random pixels, with runs of the extremes (0 and 255 in every byte) where rounding is tightest.
std::vector<agg::int8u> RandomPixels(unsigned count, std::mt19937& rng)
{
    std::vector<agg::int8u> bytes(size_t(count) * 4);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned kind = rng() % 4;
        for (int c = 0; c < 4; ++c)
            bytes[size_t(i) * 4 + c] = agg::int8u(kind == 0 ? 0 : kind == 1 ? 255 : rng());
    }
    return bytes;
}

// The two generators over the same source rows and the same inverse matrix, span by span.
::testing::AssertionResult SameSpans(agg::row_accessor<agg::int8u>& rows, agg::trans_affine inverse,
                                     std::mt19937& rng, int spans)
{
    agg::pixfmt_texture_bgra32 pixels(rows);
    clip_accessor accessor(pixels, agg::rgba8(0, 0, 0, 0));
    agg::bgra32_rows_source source(rows);
    interpolator_t aggInterpolator(inverse);
    interpolator_t rowsInterpolator(inverse);
    agg_generator expected(accessor, aggInterpolator);
    rows_generator got(source, rowsInterpolator);
    std::vector<agg::rgba8> a(200), b(200);
    for (int s = 0; s < spans; ++s) {
        const int x = int(rng() % 120) - 40;
        const int y = int(rng() % 120) - 40;
        const unsigned len = 1 + rng() % 160;
        expected.generate(a.data(), x, y, len);
        got.generate(b.data(), x, y, len);
        for (unsigned i = 0; i < len; ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
                return ::testing::AssertionFailure()
                       << "span at " << x << "," << y << " pixel " << i << ": got " << int(b[i].b) << " "
                       << int(b[i].g) << " " << int(b[i].r) << " " << int(b[i].a) << ", AGG gives " << int(a[i].b)
                       << " " << int(a[i].g) << " " << int(a[i].r) << " " << int(a[i].a);
    }
    return ::testing::AssertionSuccess();
}

TEST(BilinearRowsSpan, MatchesAggOverClippedAccessorForRandomImagesAndTransforms)
{
    struct Size {
        unsigned w, h;
    };
    // Single rows and columns have no inner blocks at all; the others have both kinds.
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 13}, {64, 40}};
    std::mt19937 rng(20240611);
    for (const Size& size : sizes) {
        for (bool upwards : {false, true}) {
            std::vector<agg::int8u> bytes = RandomPixels(size.w * size.h, rng);
            const int stride = int(size.w * 4);
            // A negative stride: the first row is the last in memory.
            agg::row_accessor<agg::int8u> rows(bytes.data(), size.w, size.h, upwards ? -stride : stride);
            for (int t = 0; t < 40; ++t) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << (upwards ? " upwards" : "")
                                                << ", transform " << t);
                // Turned, scaled (mirrored at times) and moved so that samples fall inside,
                // across every edge and far outside; the first few are plain shifts by
                // fractions, whose weights include 0 and 256.
                agg::trans_affine forward;
                if (t < 4) {
                    forward = agg::trans_affine_translation(t * 0.25, t * 0.125);
                } else {
                    const double sx = (0.3 + (rng() % 1000) / 250.0) * (rng() % 5 == 0 ? -1.0 : 1.0);
                    const double sy = (0.3 + (rng() % 1000) / 250.0) * (rng() % 5 == 0 ? -1.0 : 1.0);
                    forward *= agg::trans_affine_translation(-double(size.w) / 2, -double(size.h) / 2);
                    forward *= agg::trans_affine_scaling(sx, sy);
                    forward *= agg::trans_affine_rotation((rng() % 3600) * 3.14159265358979 / 1800.0);
                    forward *= agg::trans_affine_translation((rng() % 80) - 10.0 + (rng() % 256) / 256.0,
                                                             (rng() % 80) - 10.0 + (rng() % 256) / 256.0);
                }
                agg::trans_affine inverse = forward;
                inverse.invert();
                ASSERT_TRUE(SameSpans(rows, inverse, rng, 25));
            }
        }
    }
}

TEST(BilinearRowsSpan, InnerAndEdgeArithmeticAgreeOnEveryWeight)
{
    // The block read from two rows and the block read pixel by pixel give the same colour for
    // every pair of fractions, on blocks of extremes and random blocks.
    std::mt19937 rng(77);
    for (int block = 0; block < 40; ++block) {
        std::vector<agg::int8u> bytes = RandomPixels(4, rng);
        if (block == 0)
            bytes.assign(16, 255);
        const agg::int8u* row0 = bytes.data();
        const agg::int8u* row1 = bytes.data() + 8;
        for (unsigned fx = 0; fx < 256; fx += (block < 2 ? 1 : 17)) {
            for (unsigned fy = 0; fy < 256; fy += (block < 2 ? 1 : 13)) {
                agg::rgba8 inner, edge;
                rows_generator::mix_rows(row0, row1, fx, fy, &inner);
                rows_generator::mix(row0, row0 + 4, row1, row1 + 4, fx, fy, &edge);
                // The sum as the plain formula has it.
                const unsigned w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
                const agg::int8u* p[4] = {row0, row0 + 4, row1, row1 + 4};
                unsigned expect[4] = {32768, 32768, 32768, 32768};
                for (int i = 0; i < 4; ++i)
                    for (int c = 0; c < 4; ++c)
                        expect[c] += p[i][c] * w[i];
                const std::array<int, 4> want = {int(expect[0] >> 16), int(expect[1] >> 16), int(expect[2] >> 16),
                                                 int(expect[3] >> 16)};
                ASSERT_EQ((std::array<int, 4>{inner.b, inner.g, inner.r, inner.a}), want)
                    << "block " << block << " fx " << fx << " fy " << fy;
                ASSERT_EQ((std::array<int, 4>{edge.b, edge.g, edge.r, edge.a}), want)
                    << "block " << block << " fx " << fx << " fy " << fy;
            }
        }
    }
}

}  // namespace
