// The stack blur at the edges of its arithmetic: sums above 2^31 (opaque white at the largest
// radius), alpha sums of zero, averages that come out whole, and every alpha, each against the
// blur written as a plain convolution.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "blit/BlurRenderer.h"

namespace {

struct CPixels {
    unsigned w = 0, h = 0;
    std::vector<uint8_t> bytes;  // B, G, R, A

    CPixels(unsigned width, unsigned height) : w(width), h(height), bytes(size_t(width) * height * 4) {}
    uint8_t* At(unsigned x, unsigned y) { return &bytes[(size_t(y) * w + x) * 4]; }
    const uint8_t* At(unsigned x, unsigned y) const { return &bytes[(size_t(y) * w + x) * 4]; }
};

// One pass as a convolution with the triangle 1, 2, .., r + 1, .., 2, 1, the line's ends
// repeated: colours averaged with alpha as the weight, alpha over (r + 1)^2, all truncated.
CPixels ConvolvePass(const CPixels& in, unsigned r, bool rows)
{
    CPixels out = in;
    const int len = int(rows ? in.w : in.h);
    const unsigned lines = rows ? in.h : in.w;
    for (unsigned line = 0; line < lines; ++line) {
        for (int i = 0; i < len; ++i) {
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int j = -int(r); j <= int(r); ++j) {
                const int k = std::min(std::max(i + j, 0), len - 1);
                const uint8_t* p = rows ? in.At(unsigned(k), line) : in.At(line, unsigned(k));
                const uint64_t weight = uint64_t(r + 1 - unsigned(std::abs(j))) * p[3];
                for (int c = 0; c < 3; ++c)
                    sum[c] += weight * p[c];
                sum[3] += weight;
            }
            uint8_t* o = rows ? out.At(unsigned(i), line) : out.At(line, unsigned(i));
            for (int c = 0; c < 3; ++c)
                o[c] = uint8_t(sum[3] ? sum[c] / sum[3] : 0);
            o[3] = uint8_t(sum[3] / (uint64_t(r + 1) * (r + 1)));
        }
    }
    return out;
}

TEST(StackBlurSums, EveryRangeOfSumsMatchesTheConvolution)
{
    std::mt19937 rng(4242);
    struct Pattern {
        const char* name;
        std::function<void(uint8_t*, unsigned, unsigned)> fill;
    };
    const Pattern patterns[] = {
        // Colour sums reach 255 x 255 x 65025, above 2^31, at radius 254.
        {"opaque white", [](uint8_t* p, unsigned, unsigned) { p[0] = p[1] = p[2] = p[3] = 255; }},
        // One colour under varying alpha: every average is a whole number.
        {"one colour",
         [&](uint8_t* p, unsigned, unsigned) {
             p[0] = 200;
             p[1] = 17;
             p[2] = 255;
             p[3] = uint8_t(rng());
         }},
        // Wide transparent stretches: alpha sums of 0, with stray colour bytes under them.
        {"islands",
         [&](uint8_t* p, unsigned x, unsigned y) {
             const bool solid = (x / 7 + y / 5) % 4 == 0;
             p[0] = uint8_t(rng());
             p[1] = uint8_t(rng());
             p[2] = uint8_t(rng());
             p[3] = solid ? 255 : 0;
         }},
        // Everything at random, the extremes more often than chance.
        {"random",
         [&](uint8_t* p, unsigned, unsigned) {
             for (int c = 0; c < 4; ++c) {
                 const unsigned kind = rng() % 4;
                 p[c] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng());
             }
         }},
    };
    struct Shape {
        unsigned w, h, radius;
    };
    const Shape shapes[] = {{40, 30, 1}, {40, 30, 8}, {600, 2, 254}, {3, 520, 254}, {5, 4, 9}};
    for (const Pattern& pattern : patterns) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(testing::Message() << pattern.name << ", " << shape.w << "x" << shape.h << " radius "
                                            << shape.radius);
            CPixels original(shape.w, shape.h);
            for (unsigned y = 0; y < shape.h; ++y)
                for (unsigned x = 0; x < shape.w; ++x)
                    pattern.fill(original.At(x, y), x, y);
            CPixels blurred = original;
            BlurPixels32(blurred.bytes.data(), shape.w, shape.h, int(shape.w * 4), float(shape.radius), 0);
            const CPixels expect = ConvolvePass(ConvolvePass(original, shape.radius, true), shape.radius, false);
            for (unsigned y = 0; y < shape.h; ++y)
                for (unsigned x = 0; x < shape.w; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(int(blurred.At(x, y)[c]), int(expect.At(x, y)[c]))
                            << "pixel " << x << "," << y << " byte " << c;
        }
    }
}

}  // namespace
