// The engine's alpha-weighted stack blur of 32-bit pixels (B, G, R, A): colours are averaged with
// alpha as their weight, so transparent pixels add only to the fall-off of their neighbours' alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PixelTypes.h"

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
};

}  // namespace Kestrovar
