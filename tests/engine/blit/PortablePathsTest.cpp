// The fast paths against their portable loops (the same sources compiled without the vector
// branches, PortableTwins.h), byte for byte: the stack blur, the bilinear spans and the 32-bit
// source strips, on random pixels from a fixed seed with runs of the extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "agg_span_interpolator_linear.h"
#include "agg_trans_affine.h"

#include "blit/AggRenderScanlines.h"
#include "blit/AggSpanBilinearBgra32.h"
#include "blit/Blit.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/StackBlurRgba32.h"
#include "PortableTwins.h"

namespace {

std::vector<uint8_t> RandomPixels(size_t count, std::mt19937& rng)
{
    std::vector<uint8_t> bytes(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const unsigned kind = rng() % 5;
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + c] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng());
        if (kind == 2)
            bytes[i * 4 + 3] = uint8_t(rng() % 8);  // nearly transparent
    }
    return bytes;
}

}  // namespace

TEST(PortablePaths, StackBlurMatchesTheSse2Loop)
{
    std::mt19937 rng(1601);
    struct Case {
        unsigned w, h, rx, ry;
    };
    const Case cases[] = {{1, 1, 1, 1},   {7, 3, 2, 5},   {33, 17, 4, 4},
                          {64, 9, 30, 1}, {5, 40, 0, 12}, {20, 20, 254, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r " << c.rx << "," << c.ry);
        std::vector<uint8_t> fast = RandomPixels(size_t(c.w) * c.h, rng);
        std::vector<uint8_t> portable = fast;
        PortableTwin::CBlurView view{fast.data(), c.w, c.h};
        Kestrovar::stack_blur_rgba32 blur;
        blur.blur(view, c.rx, c.ry);
        PortableTwin::StackBlur(portable.data(), c.w, c.h, c.rx, c.ry);
        EXPECT_EQ(fast, portable);
    }
}

TEST(PortablePaths, BilinearSpansMatchTheSse2Blocks)
{
    std::mt19937 rng(1602);
    typedef agg::span_interpolator_linear<agg::trans_affine, 8> interpolator_t;
    for (const unsigned size : {1u, 2u, 13u, 40u}) {
        std::vector<uint8_t> pixels = RandomPixels(size_t(size) * size, rng);
        agg::row_accessor<agg::int8u> rows(pixels.data(), size, size, int(size * 4));
        agg::bgra32_rows_source source(rows);
        for (int t = 0; t < 30; ++t) {
            agg::trans_affine matrix = agg::trans_affine_rotation(double(rng() % 628) / 100.0);
            matrix *= agg::trans_affine_scaling(0.3 + double(rng() % 300) / 100.0);
            matrix *=
                agg::trans_affine_translation(double(rng() % 400) / 10.0 - 20.0, double(rng() % 400) / 10.0 - 20.0);
            double terms[6];
            matrix.store_to(terms);
            interpolator_t interpolator(matrix);
            agg::span_image_filter_rgba32_bilinear_rows<agg::bgra32_rows_source, interpolator_t> generator(
                source, interpolator);
            const int x = int(rng() % 80) - 20, y = int(rng() % 80) - 20;
            const unsigned len = 1 + rng() % 90;
            std::vector<agg::rgba8> span(len);
            generator.generate(span.data(), x, y, len);
            std::vector<uint8_t> fast(size_t(len) * 4), portable(size_t(len) * 4);
            for (unsigned i = 0; i < len; ++i) {
                fast[i * 4 + 0] = span[i].b;
                fast[i * 4 + 1] = span[i].g;
                fast[i * 4 + 2] = span[i].r;
                fast[i * 4 + 3] = span[i].a;
            }
            PortableTwin::BilinearSpan(pixels.data(), size, size, terms, x, y, len, portable.data());
            EXPECT_EQ(fast, portable) << size << " transform " << t;
        }
    }
}

TEST(PortablePaths, ThirtyTwoBitSourceStripsMatchTheirVectorGroups)
{
    std::mt19937 rng(1603);
    const unsigned int* const savedRow = CBlitType::pCurAlphaMullTable;
    unsigned int row[256] = {};
    for (unsigned count = 0; count <= 40; ++count) {
        const std::vector<uint8_t> source = RandomPixels(count, rng);
        const std::vector<uint8_t> start = RandomPixels(count, rng);
        std::vector<uint8_t> fast = start, portable = start;
        C32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.data()),
                                 reinterpret_cast<const Pixel32*>(source.data()), count, nullptr, 0, 0);
        PortableTwin::HalfAlpha32To32(portable.data(), source.data(), count);
        EXPECT_EQ(fast, portable) << count;

        // The scaled strip reads only the row's entry 255, the opacity level.
        for (const unsigned int level : {64u, 179u}) {
            row[255] = level;
            CBlitType::pCurAlphaMullTable = row;
            fast = start;
            portable = start;
            CSingleAlpha32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.data()),
                                                reinterpret_cast<const Pixel32*>(source.data()), count, nullptr, 0, 0);
            PortableTwin::ScaledHalfAlpha32To32(portable.data(), source.data(), count);
            EXPECT_EQ(fast, portable) << count << " at " << level;
        }

        std::vector<uint16_t> fast16(count, 0x1234), portable16(count, 0x1234);
        CNoBlend32To16Strip::DoStrip(fast16.data(), reinterpret_cast<const Pixel32*>(source.data()), count, nullptr, 0,
                                     0);
        PortableTwin::NoBlend32To16(portable16.data(), source.data(), count);
        EXPECT_EQ(fast16, portable16) << count;
    }
    CBlitType::pCurAlphaMullTable = savedRow;
}
