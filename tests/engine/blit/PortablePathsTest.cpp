// The fast paths against their portable loops (the same sources compiled without the vector
// branches, PortableTwins.h), byte for byte: the stack blur, the bilinear spans, the 32-bit
// source strips, on random pixels from a fixed seed with runs of the extremes, and the 565
// widening into 32 bits over every 565 value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "agg_span_interpolator_linear.h"
#include "agg_trans_affine.h"

#include "blit/AggRenderScanlines.h"
#include "blit/AggSpanBilinearBgra32.h"
#include "blit/Blit.h"
#include "blit/BlitTemplate16BitSource.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/StackBlurRgba32.h"
#include "PortableTwins.h"

namespace {

// Returns count pixels of four bytes, the fourth treated as alpha. One pixel in five is all 0, one
// in five all 255, one in five has random colour under an alpha of 0 to 7, and the other two are
// fully random. The number of draws depends on each kind, so changing the mix also changes
// everything a test draws from the same generator afterwards.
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

// Both blurs work in place, so each gets its own copy of the same random image and the whole
// buffers are compared afterwards.
TEST(PortablePaths, StackBlurMatchesTheSse2Loop)
{
    // A fixed seed makes mt19937 produce the same sequence on each run, so a failing case can be
    // repeated.
    std::mt19937 rng(1601);
    struct Case {
        unsigned w, h, rx, ry;
    };
    // The shapes include a single pixel, radii wider than the image (254 on a side of 20, 30 on a
    // height of 9) and a horizontal radius of 0 with a vertical one of 12.
    const Case cases[] = {{1, 1, 1, 1},   {7, 3, 2, 5},   {33, 17, 4, 4},
                          {64, 9, 30, 1}, {5, 40, 0, 12}, {20, 20, 254, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r " << c.rx << "," << c.ry);
        std::vector<uint8_t> fast = RandomPixels(size_t(c.w) * c.h, rng);
        // The copy has to be taken before the blur below overwrites fast.
        std::vector<uint8_t> portable = fast;
        // The view only borrows the vector's storage, so fast must not be resized while it is in
        // use.
        PortableTwin::CBlurView view{fast.data(), c.w, c.h};
        Kestrovar::stack_blur_rgba32 blur;
        blur.blur(view, c.rx, c.ry);
        PortableTwin::StackBlur(portable.data(), c.w, c.h, c.rx, c.ry);
        EXPECT_EQ(fast, portable);
    }
}

// Runs the same random transformation through the vector generator here and through the twin, then
// compares the spans as B, G, R, A bytes.
TEST(PortablePaths, BilinearSpansMatchTheSse2Blocks)
{
    std::mt19937 rng(1602);
    typedef agg::span_interpolator_linear<agg::trans_affine, 8> interpolator_t;
    // At size 1 a pixel has no neighbour inside the image to blend with, so edge handling decides
    // the result.
    for (const unsigned size : {1u, 2u, 13u, 40u}) {
        std::vector<uint8_t> pixels = RandomPixels(size_t(size) * size, rng);
        // The accessor keeps a pointer into pixels and steps size * 4 bytes per row, so pixels
        // must outlive it and the source built on it.
        agg::row_accessor<agg::int8u> rows(pixels.data(), size, size, int(size * 4));
        agg::bgra32_rows_source source(rows);
        for (int t = 0; t < 30; ++t) {
            // The angle runs from 0 to 6.27 radians, nearly a full turn. The scale that follows
            // lies between 0.3 and 3.29 and each shift between -20 and 19.9.
            agg::trans_affine matrix = agg::trans_affine_rotation(double(rng() % 628) / 100.0);
            matrix *= agg::trans_affine_scaling(0.3 + double(rng() % 300) / 100.0);
            matrix *=
                agg::trans_affine_translation(double(rng() % 400) / 10.0 - 20.0, double(rng() % 400) / 10.0 - 20.0);
            double terms[6];
            // The six terms come out in the order trans_affine's six-value constructor takes them,
            // so the twin rebuilds exactly the same matrix from the same doubles.
            matrix.store_to(terms);
            // The interpolator keeps a pointer to matrix, which must therefore stay alive and
            // unchanged until generate has run.
            interpolator_t interpolator(matrix);
            agg::span_image_filter_rgba32_bilinear_rows<agg::bgra32_rows_source, interpolator_t> generator(
                source, interpolator);
            // Start positions from -20 to 59 and lengths from 1 to 90 let spans begin outside the
            // image, cross it or miss it altogether.
            const int x = int(rng() % 80) - 20, y = int(rng() % 80) - 20;
            const unsigned len = 1 + rng() % 90;
            std::vector<agg::rgba8> span(len);
            generator.generate(span.data(), x, y, len);
            std::vector<uint8_t> fast(size_t(len) * 4), portable(size_t(len) * 4);
            // Copied by member name because rgba8 stores r first, while the twin writes its bytes
            // as B, G, R, A.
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

// Both versions of a strip start from identical destination bytes, since a blend's result depends
// on what is already there.
TEST(PortablePaths, ThirtyTwoBitSourceStripsMatchTheirVectorGroups)
{
    std::mt19937 rng(1603);
    // The row pointer is a static shared by the blit types, so its value is kept here and put back
    // at the end.
    const unsigned int* const savedRow = CBlitType::pCurAlphaMullTable;
    unsigned int row[256] = {};
    // Counts from 0 to 40 cover the empty strip, strips too short for a vector group and the
    // various remainders left after whole groups.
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
            // The level reaches both versions through the shared pointer, not as an argument, so
            // it must be set before either strip is called.
            row[255] = level;
            CBlitType::pCurAlphaMullTable = row;
            // Both buffers hold the previous blend's output by now and have to be reset to the
            // common start.
            fast = start;
            portable = start;
            CSingleAlpha32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.data()),
                                                reinterpret_cast<const Pixel32*>(source.data()), count, nullptr, 0, 0);
            PortableTwin::ScaledHalfAlpha32To32(portable.data(), source.data(), count);
            EXPECT_EQ(fast, portable) << count << " at " << level;
        }

        // The same nonzero fill on both sides lets a pixel written by only one version show up as
        // a difference.
        std::vector<uint16_t> fast16(count, 0x1234), portable16(count, 0x1234);
        CNoBlend32To16Strip::DoStrip(fast16.data(), reinterpret_cast<const Pixel32*>(source.data()), count, nullptr, 0,
                                     0);
        PortableTwin::NoBlend32To16(portable16.data(), source.data(), count);
        EXPECT_EQ(fast16, portable16) << count;
    }
    // row is a local array, so leaving the pointer on it would make it dangle for later tests. The
    // checks above are EXPECTs, which do not return early, so a mismatch still reaches this line.
    CBlitType::pCurAlphaMullTable = savedRow;
}

// The 565 widening into 32 bits (the screen's copy at 16 bits, and the run-length copies with
// the fourth byte 255 or the pixel's alpha) over every 565 value, in order and shuffled, from
// every pixel offset within a vector and into every byte offset, whole and at every short width;
// the destinations start from the same random bytes with room either side, all compared.
TEST(PortablePaths, SixteenToThirtyTwoWideningMatchesItsPortableLoop)
{
    std::mt19937 rng(1604);
    std::vector<uint16_t> ordered(65536);
    for (unsigned v = 0; v < 65536; ++v)
        ordered[v] = uint16_t(v);
    std::vector<uint16_t> shuffled = ordered;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    // One alpha byte per position in the value tables, indexed from the same first pixel as the
    // colours.
    std::vector<uint8_t> alpha(65536);
    for (uint8_t& a : alpha)
        a = uint8_t(rng());

    // count pixels from pixel first of values; the run strips read them at byte offset
    // sourceByte, the destinations begin at byte offset destByte.
    auto compare = [&](const std::vector<uint16_t>& values, unsigned first, unsigned count, unsigned sourceByte,
                       unsigned destByte) -> testing::AssertionResult {
        // first + count must not exceed 65536, the length of both the value and the alpha tables.
        const uint16_t* source = values.data() + first;
        // Copying the pixels to a chosen byte offset gives the run strips a source that may be
        // misaligned for 16-bit reads. The extra byte also keeps the buffer from being empty when
        // count and sourceByte are both 0.
        std::vector<uint8_t> stream(sourceByte + 2 * size_t(count) + 1);
        std::memcpy(stream.data() + sourceByte, source, 2 * size_t(count));
        const uint8_t* run = stream.data() + sourceByte;
        const uint8_t* runAlpha = alpha.data() + first;
        // The callers keep destByte at 15 or less, so of the 48 spare bytes at least 33 lie after
        // the last pixel. A write past either end of the strip lands in them and is seen by the
        // comparison.
        std::vector<uint8_t> start(4 * size_t(count) + 48);
        for (uint8_t& b : start)
            b = uint8_t(rng());
        // Strip 0 reads 16-bit values straight from the table, so only first moves its source.
        // Strips 1 and 2 read the byte stream, and strip 2 takes an alpha byte per pixel as well.
        for (int strip = 0; strip < 3; ++strip) {
            std::vector<uint8_t> fast = start, portable = start;
            uint8_t* f = fast.data() + destByte;
            uint8_t* p = portable.data() + destByte;
            if (strip == 0) {
                C16To32Strip::DoStrip(reinterpret_cast<Pixel32*>(f), source, count, nullptr, 0, 0);
                PortableTwin::Widen16To32(p, source, count);
            } else if (strip == 1) {
                CCopyOpaqueStrip16To32::DoStrip(f, run, count);
                PortableTwin::WidenRun16To32(p, run, count);
            } else {
                CCopyAlphaStrip16To32NoBlend::DoStrip(f, run, runAlpha, count);
                PortableTwin::WidenAlphaRun16To32(p, run, runAlpha, count);
            }
            // Searches the whole buffers, margins included. The reported byte is counted from
            // destByte, so a negative number means a write before the strip.
            const auto differ = std::mismatch(fast.begin(), fast.end(), portable.begin());
            if (differ.first != fast.end())
                return testing::AssertionFailure()
                       << "strip " << strip << ", " << count << " pixels from " << first << ", source byte "
                       << sourceByte << ", destination byte " << destByte << ": byte "
                       << int(differ.first - fast.begin()) - int(destByte) << " is " << int(*differ.first)
                       << ", portably " << int(*differ.second);
        }
        return testing::AssertionSuccess();
    };
    // Eight starts of two bytes each step through the pixel offsets of a 16-byte vector. With
    // first = 3 the run source begins at byte 9 and the destination at byte 15. Only first = 0
    // covers all 65536 values, as later starts drop the leading ones.
    for (const std::vector<uint16_t>* values : {&ordered, &shuffled})
        for (unsigned first = 0; first < 8; ++first)
            ASSERT_TRUE(compare(*values, first, 65536 - first, first * 3 % 16, first * 5 % 16));
    // The start is at most 59999, so even 41 pixels stay inside the table. Since 7 and 16 share no
    // factor, count * 7 % 16 passes through all sixteen destination offsets.
    for (unsigned count = 0; count <= 41; ++count)
        ASSERT_TRUE(compare(shuffled, unsigned(rng() % 60000), count, count % 3, count * 7 % 16));
    // 803 is 100 groups of eight plus 3, a longer run with an uneven tail, read from an odd byte
    // offset.
    ASSERT_TRUE(compare(shuffled, 9, 803, 1, 2));
}
