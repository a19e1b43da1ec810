// The engine's alpha-weighted stack blur of 32-bit pixels (B, G, R, A): colours are averaged with
// alpha as their weight, so transparent pixels add only to the fall-off of their neighbours' alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/PixelTypes.h"

#include "blit/BlitSimd.h"
#if ORB_BLIT_SSE2
#include <emmintrin.h>
#endif

namespace Kestrovar {

// Four running sums of a stretch of pixels, each term already times its stack weight: red x
// alpha, green x alpha, blue x alpha, and alpha. With the radius at most 254 the weights add up
// to at most 65025, and 255 x 255 x 65025 still fits in 32 bits.
struct WeightedColorSum {
    uint32_t m_Red = 0;
    uint32_t m_Green = 0;
    uint32_t m_Blue = 0;
    uint32_t m_Alpha = 0;

    void Clear() { m_Red = m_Green = m_Blue = m_Alpha = 0; }

    // Adds (or takes away) one pixel, weighted.
    void Add(Pixel32 p, uint32_t weight = 1)
    {
        const uint32_t a = uint32_t(p.a) * weight;
        m_Red += p.r * a;
        m_Green += p.g * a;
        m_Blue += p.b * a;
        m_Alpha += a;
    }
    void Subtract(Pixel32 p)
    {
        const uint32_t a = p.a;
        m_Red -= p.r * a;
        m_Green -= p.g * a;
        m_Blue -= p.b * a;
        m_Alpha -= a;
    }
    void Add(const WeightedColorSum& o)
    {
        m_Red += o.m_Red;
        m_Green += o.m_Green;
        m_Blue += o.m_Blue;
        m_Alpha += o.m_Alpha;
    }
    void Subtract(const WeightedColorSum& o)
    {
        m_Red -= o.m_Red;
        m_Green -= o.m_Green;
        m_Blue -= o.m_Blue;
        m_Alpha -= o.m_Alpha;
    }

    // The averaged pixel: each colour is its alpha-weighted mean (0 where nothing has alpha),
    // not scaled by the divisor, so a half-covered edge keeps its full colour; the alpha is the
    // alpha sum over the divisor. Divisions truncate.
    void DivideIntoColor(uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha, uint32_t divisor) const
    {
        if (m_Alpha != 0) {
            *red = uint8_t(m_Red / m_Alpha);
            *green = uint8_t(m_Green / m_Alpha);
            *blue = uint8_t(m_Blue / m_Alpha);
        } else {
            *red = *green = *blue = 0;
        }
        *alpha = uint8_t(m_Alpha / divisor);
    }
};

// The blur object keeps its stack between calls; it grows to the largest 2 x radius + 1 used.
// Images are views with width(), height() and pix_ptr(x, y) (the first byte of a 4-byte pixel);
// one pass blurs along the width of the view, line by line.
class stack_blur_rgba32 {
public:
    static constexpr unsigned kMaxRadius = 254;

    // Rows with radius rx, then columns with radius ry; a radius of 0 skips its pass.
    template <class Img>
    void blur(Img& img, unsigned rx, unsigned ry)
    {
        if (rx > 0)
            blur_1d(img, rx, 4);
        if (ry > 0) {
            transposed_view<Img> columns(img);
            blur_1d(columns, ry, img.stride());
        }
    }

    // One pass over every line of the view. step is the distance in bytes from one pixel of a
    // line to the next. Pixels come back from the stack, not from the line being written, so
    // the pass works in place.
    template <class Img>
    void blur_1d(Img& img, unsigned radius, int step)
    {
        if (radius == 0)
            return;
        if (radius > kMaxRadius)
            radius = kMaxRadius;
        const unsigned len = img.width();
        const unsigned lines = img.height();
        if (len == 0)
            return;
#if ORB_BLIT_SSE2
        m_WeightedStack.resize(radius * 2 + 1);
        for (unsigned line = 0; line < lines; ++line)
            BlurLine(img.pix_ptr(0, int(line)), len, radius, step);
#else
        const unsigned div = radius * 2 + 1;
        const uint32_t divisor = (radius + 1) * (radius + 1);
        m_Stack.resize(div);
        Pixel32* stack = m_Stack.data();

        for (unsigned line = 0; line < lines; ++line) {
            WeightedColorSum sum, sumIn, sumOut;
            uint8_t* const lineStart = img.pix_ptr(0, int(line));
            const uint8_t* src = lineStart;

            // Left half and centre: the first pixel repeated.
            for (unsigned i = 0; i <= radius; ++i) {
                const Pixel32 p = Read(src);
                stack[i] = p;
                sum.Add(p, i + 1);
                sumOut.Add(p);
            }
            // Right half: a short line repeats its last pixel.
            for (unsigned i = 1; i <= radius; ++i) {
                if (i <= len - 1)
                    src += step;
                const Pixel32 p = Read(src);
                stack[i + radius] = p;
                sum.Add(p, radius + 1 - i);
                sumIn.Add(p);
            }

            unsigned stackPtr = radius;
            unsigned xp = radius < len - 1 ? radius : len - 1;
            src = lineStart + std::ptrdiff_t(xp) * step;
            uint8_t* dst = lineStart;
            for (unsigned x = 0; x < len; ++x) {
                sum.DivideIntoColor(&dst[2], &dst[1], &dst[0], &dst[3], divisor);
                dst += step;
                sum.Subtract(sumOut);

                unsigned stackStart = stackPtr + div - radius;
                if (stackStart >= div)
                    stackStart -= div;
                sumOut.Subtract(stack[stackStart]);

                if (xp < len - 1) {
                    src += step;
                    ++xp;
                }
                const Pixel32 in = Read(src);
                stack[stackStart] = in;
                sumIn.Add(in);
                sum.Add(sumIn);

                if (++stackPtr >= div)
                    stackPtr = 0;
                sumOut.Add(stack[stackPtr]);
                sumIn.Subtract(stack[stackPtr]);
            }
        }
#endif
    }

private:
    // The same pixels with rows and columns exchanged, so a column pass is a row pass.
    template <class Img>
    class transposed_view {
    public:
        explicit transposed_view(Img& img) : m_Img(img) {}
        unsigned width() const { return m_Img.height(); }
        unsigned height() const { return m_Img.width(); }
        uint8_t* pix_ptr(int x, int y) { return m_Img.pix_ptr(y, x); }

    private:
        Img& m_Img;
    };

    static Pixel32 Read(const uint8_t* p) { return Pixel32{p[0], p[1], p[2], p[3]}; }

    std::vector<Pixel32> m_Stack;

#if ORB_BLIT_SSE2
    // A weighted pixel as four 32-bit lanes in the pixel's byte order: blue x alpha, green x
    // alpha, red x alpha, alpha. The stack keeps pixels weighted, so each pixel is weighted
    // once, when it comes in, and the four sums move together.
    struct CWeighted {
        __m128i m_Lanes;
    };
    std::vector<CWeighted> m_WeightedStack;

    // The weighted pixel as 16-bit lanes (255 x 255 fits): colour bytes times alpha, and alpha.
    static __m128i Weigh16(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
        const __m128i products = _mm_mullo_epi16(bytes, _mm_shufflelo_epi16(bytes, _MM_SHUFFLE(3, 3, 3, 3)));
        const __m128i colourLanes = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
        return _mm_or_si128(_mm_and_si128(products, colourLanes), _mm_andnot_si128(colourLanes, bytes));
    }
    static __m128i Widen(__m128i lanes16) { return _mm_unpacklo_epi16(lanes16, _mm_setzero_si128()); }
    // 16-bit lanes times a factor below 65536, as 32-bit products.
    static __m128i Times(__m128i lanes16, unsigned factor)
    {
        const __m128i f = _mm_set1_epi16(short(factor));
        return _mm_unpacklo_epi16(_mm_mullo_epi16(lanes16, f), _mm_mulhi_epu16(lanes16, f));
    }

    // DivideIntoColor on the four sums (lanes blue, green, red, alpha), written as the pixel
    // at dst. The quotients are taken in double precision, two at a time, and truncated; that
    // gives the integer quotients exactly: every sum is below 2^32 and so exact as a double,
    // and a quotient (at most 255) that is a whole number comes out exactly, while one that is
    // not lies at least 1 / its divisor (the alpha sum, at most 255 x 65025, or (radius + 1)^2:
    // 2^-24 or more) below the next whole number, far more than the division's rounding can
    // move it (2^-45 at most). A zero alpha sum has zero colour sums, which are divided by 1
    // instead (0, as DivideIntoColor gives).
    static void StoreAverage(__m128i sum, __m128d divisorLanes, uint8_t* dst)
    {
        // Unsigned 32-bit lanes to doubles: as signed with the top bit flipped, plus 2^31.
        const __m128i flipped = _mm_xor_si128(sum, _mm_set1_epi32(int(0x80000000u)));
        const __m128d half = _mm_set1_pd(2147483648.0);
        const __m128d blueGreen = _mm_add_pd(_mm_cvtepi32_pd(flipped), half);
        const __m128d redAlpha =
            _mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(flipped, _MM_SHUFFLE(3, 2, 3, 2))), half);
        const __m128d alpha = _mm_max_pd(_mm_unpackhi_pd(redAlpha, redAlpha), _mm_set1_pd(1.0));
        // Blue and green over the alpha sum; red over the alpha sum and alpha over the divisor.
        const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(blueGreen, alpha));
        const __m128i high = _mm_cvttpd_epi32(_mm_div_pd(redAlpha, _mm_move_sd(divisorLanes, alpha)));
        const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), _mm_setzero_si128());
        const int pixel = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(dst, &pixel, 4);
    }

    // One line of len pixels from start on, step bytes apart: the same steps as the plain
    // loop, with the four sums in one register.
    void BlurLine(uint8_t* start, unsigned len, unsigned radius, int step)
    {
        const unsigned div = radius * 2 + 1;
        const __m128d divisorLanes = _mm_set1_pd(double((radius + 1) * (radius + 1)));
        CWeighted* stack = m_WeightedStack.data();
        const uint8_t* src = start;

        // Left half and centre: the first pixel repeated, weights 1 .. radius + 1.
        const __m128i first16 = Weigh16(src);
        const __m128i first = Widen(first16);
        for (unsigned i = 0; i <= radius; ++i)
            stack[i].m_Lanes = first;
        __m128i sum = Times(first16, (radius + 1) * (radius + 2) / 2);
        __m128i sumOut = Times(first16, radius + 1);
        __m128i sumIn = _mm_setzero_si128();
        // Right half, weights radius .. 1: a short line repeats its last pixel.
        for (unsigned i = 1; i <= radius; ++i) {
            if (i <= len - 1)
                src += step;
            const __m128i p16 = Weigh16(src);
            const __m128i p = Widen(p16);
            stack[i + radius].m_Lanes = p;
            sum = _mm_add_epi32(sum, Times(p16, radius + 1 - i));
            sumIn = _mm_add_epi32(sumIn, p);
        }

        unsigned stackPtr = radius;
        unsigned xp = radius < len - 1 ? radius : len - 1;
        src = start + std::ptrdiff_t(xp) * step;
        uint8_t* dst = start;
        for (unsigned x = 0; x < len; ++x) {
            StoreAverage(sum, divisorLanes, dst);
            dst += step;
            sum = _mm_sub_epi32(sum, sumOut);

            unsigned stackStart = stackPtr + div - radius;
            if (stackStart >= div)
                stackStart -= div;
            sumOut = _mm_sub_epi32(sumOut, stack[stackStart].m_Lanes);

            if (xp < len - 1) {
                src += step;
                ++xp;
            }
            const __m128i in = Widen(Weigh16(src));
            stack[stackStart].m_Lanes = in;
            sumIn = _mm_add_epi32(sumIn, in);
            sum = _mm_add_epi32(sum, sumIn);

            if (++stackPtr >= div)
                stackPtr = 0;
            sumOut = _mm_add_epi32(sumOut, stack[stackPtr].m_Lanes);
            sumIn = _mm_sub_epi32(sumIn, stack[stackPtr].m_Lanes);
        }
    }
#endif
};

}  // namespace Kestrovar
