// Strips that read 32-bit pixels (blue, green, red, alpha): the per-pixel alpha blends into 16,
// 24 and 32 bits, their opacity-scaled forms, and the plain conversions that ignore alpha.
#pragma once

#include <cstdint>
#include <cstring>

#include "blit/BlitTemplateFuncs.h"

// ---- 32 over 32, half alpha as a fraction of 128 ----

// One pixel of the 32-to-32 "Transparent Mask" rule with the weight h (0..128): every byte,
// alpha included, becomes d + floor((s - d) * h / 128), computed as (d * (128 - h) + s * h) >> 7
// (equal, since d * 128 divides evenly) two channels at a time.
inline uint32_t BlitBlendHalf32(uint32_t d, uint32_t s, uint32_t h)
{
    const uint32_t inv = 128 - h;
    const uint32_t rb = (((d & 0x00FF00FFu) * inv + (s & 0x00FF00FFu) * h) >> 7) & 0x00FF00FFu;
    const uint32_t ga = ((((d >> 8) & 0x00FF00FFu) * inv + ((s >> 8) & 0x00FF00FFu) * h) >> 7) & 0x00FF00FFu;
    return rb | ga << 8;
}

// The whole rule, one pixel at a time: alpha A (scaled to (A * level) >> 8 when Scaled) below 4
// leaves the pixel, 251 or more copies all four bytes, anything between blends with h = A >> 1.
template <bool Scaled>
inline void BlitBlendHalfAlpha32To32Pixels(unsigned char* dest, const unsigned char* source, unsigned int count,
                                           [[maybe_unused]] unsigned int level)
{
    for (unsigned int i = 0; i < count; ++i) {
        const uint32_t s = BlitLoad32(source + 4 * size_t(i));
        unsigned int a = s >> 24;
        if constexpr (Scaled)
            a = (a * level) >> 8;
        if (a < 4)
            continue;
        if (a >= 251) {
            BlitStore32(dest + 4 * size_t(i), s);
            continue;
        }
        BlitStore32(dest + 4 * size_t(i), BlitBlendHalf32(BlitLoad32(dest + 4 * size_t(i)), s, a >> 1));
    }
}

#if ORB_BLIT_VECTORS
// The weights h of eight pixels, one 16-bit lane each: 0 below alpha 4, 128 from 251 up, A >> 1
// between (both ends are the blend with h = 0 and h = 128, so every pixel can go through it).
template <bool Scaled>
inline BlitS16x8 BlitHalfAlphaWeights(BlitU8x16 s0, BlitU8x16 s1, [[maybe_unused]] unsigned int level)
{
    BlitS16x8 a = BlitS16x8(BlitOddBytes(s0, s1) >> 8);
    if constexpr (Scaled)
        a = BlitS16x8((BlitU16x8(a) * BlitU16x8(BlitS16x8{} + short(level))) >> 8);
    const BlitS16x8 h = (a >> 1) & BlitS16x8(a > 3);
    const BlitS16x8 full = BlitS16x8(a > 250) & (BlitS16x8{} + 128);
    return h > full ? h : full;
}

// Four pixels blended with their weights, each weight in both 16-bit halves of its pixel. Blue
// and red sit in the low bytes of the 16-bit lanes, green and alpha in the high ones; each byte
// becomes d + floor((s - d) * h / 128): |s - d| * h <= 255 * 128 fits the signed lane, and >>
// on signed lanes is the floor. The results lie between d and s, so they pack back without
// masks.
inline BlitU8x16 BlitBlendHalf4(BlitU8x16 s, BlitU8x16 d, BlitS16x8 h)
{
    const BlitS16x8 sLow = BlitS16x8(BlitU16x8(s) & 0x00FF), sHigh = BlitS16x8(BlitU16x8(s) >> 8);
    const BlitS16x8 dLow = BlitS16x8(BlitU16x8(d) & 0x00FF), dHigh = BlitS16x8(BlitU16x8(d) >> 8);
    const BlitS16x8 low = dLow + (((sLow - dLow) * h) >> 7);
    const BlitS16x8 high = dHigh + (((sHigh - dHigh) * h) >> 7);
    return BlitU8x16(BlitU16x8(low) | (BlitU16x8(high) << 8));
}

// Eight pixels through the rule given their weights.
inline void BlitBlendHalf8(unsigned char* dest, BlitU8x16 s0, BlitU8x16 s1, BlitS16x8 h)
{
    BlitU8x16 d0, d1;
    std::memcpy(&d0, dest, 16);
    std::memcpy(&d1, dest + 16, 16);
    const BlitU8x16 r0 = BlitBlendHalf4(s0, d0, __builtin_shufflevector(h, h, 0, 0, 1, 1, 2, 2, 3, 3));
    const BlitU8x16 r1 = BlitBlendHalf4(s1, d1, __builtin_shufflevector(h, h, 4, 4, 5, 5, 6, 6, 7, 7));
    std::memcpy(dest, &r0, 16);
    std::memcpy(dest + 16, &r1, 16);
}
#endif

// The strips' path: eight pixels at a time, the last 0 to 7 one by one. Whole groups of the
// commonest pixels (all nearly transparent, or all opaque) are recognised from the alpha bytes
// alone, with ordinary 64-bit integer tests that run beside the vector blends.
template <bool Scaled>
inline void BlitBlendHalfAlpha32To32(unsigned char* dest, const unsigned char* source, unsigned int count,
                                     [[maybe_unused]] unsigned int level)
{
    size_t i = 0;
#if ORB_BLIT_VECTORS
    auto allZero = [](BlitS16x8 v) {
        uint64_t a, b;
        std::memcpy(&a, &v, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&v) + 8, 8);
        return (a | b) == 0;
    };
    for (; i + 8 <= count; i += 8) {
        const unsigned char* s = source + 4 * i;
        unsigned char* d = dest + 4 * i;
        if constexpr (!Scaled) {
            uint64_t q[4];
            std::memcpy(q, s, 32);
            if (((q[0] | q[1] | q[2] | q[3]) & 0xFC000000FC000000ull) == 0)
                continue;  // every alpha below 4
            if ((q[0] & q[1] & q[2] & q[3] & 0xFF000000FF000000ull) == 0xFF000000FF000000ull) {
                std::memcpy(d, s, 32);  // every alpha 255
                continue;
            }
        }
        BlitU8x16 s0, s1;
        std::memcpy(&s0, s, 16);
        std::memcpy(&s1, s + 16, 16);
        const BlitS16x8 h = BlitHalfAlphaWeights<Scaled>(s0, s1, level);
        if constexpr (Scaled) {
            // The scaled alphas decide: all left, or all copied.
            if (allZero(h))
                continue;
            if (allZero(h ^ (BlitS16x8{} + 128))) {
                std::memcpy(d, s, 32);
                continue;
            }
        }
        BlitBlendHalf8(d, s0, s1, h);
    }
#endif
    BlitBlendHalfAlpha32To32Pixels<Scaled>(dest + 4 * i, source + 4 * i, unsigned(count - i), level);
}

// "Transparent Mask" 32 to 32 at full opacity.
class C32To32MMXStrip {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        BlitBlendHalfAlpha32To32<false>(reinterpret_cast<unsigned char*>(dest),
                                        reinterpret_cast<const unsigned char*>(source), count, 0);
    }
};

// The same below full opacity, the alpha first scaled by the opacity level: A' = (A * W[255]) >> 8.
class CSingleAlpha32To32MMXStrip {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        BlitBlendHalfAlpha32To32<true>(reinterpret_cast<unsigned char*>(dest),
                                       reinterpret_cast<const unsigned char*>(source), count,
                                       CBlitType::pCurAlphaMullTable[255]);
    }
};

// An ordinary alpha blend scaled by the opacity: A' = W[A]; 7 or less leaves the pixel, 248 or
// more copies all four bytes; otherwise blue, green and red become d + floor((s - d) * A' / 256)
// and the alpha byte becomes 0.
class CSingleAlpha32To32Strip {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        const unsigned int* w = CBlitType::pCurAlphaMullTable;
        unsigned char* d = reinterpret_cast<unsigned char*>(dest);
        const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i) {
            const uint32_t sv = BlitLoad32(s + 4 * i);
            const uint32_t a = w[sv >> 24];
            if (a <= 7)
                continue;
            if (a >= 248) {
                BlitStore32(d + 4 * i, sv);
                continue;
            }
            const uint32_t dv = BlitLoad32(d + 4 * i);
            const uint32_t inv = 256 - a;
            // d * (256 - a) + s * a, then >> 8: the floor of d + (s - d) * a / 256.
            const uint32_t rb = (((dv & 0x00FF00FFu) * inv + (sv & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
            const uint32_t g = ((((dv >> 8) & 0xFFu) * inv + ((sv >> 8) & 0xFFu) * a) >> 8) & 0xFFu;
            BlitStore32(d + 4 * i, rb | g << 8);
        }
    }
};

// ---- 32 to 24 ----

// Per-pixel alpha at full opacity: A >= 253 copies blue, green and red, A = 0 leaves the
// pixel, anything else is the 32-over-24 blend with A.
class C32To24Strip {
public:
    static void DoStrip(Pixel24* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel32 s = source[i];
            if (s.a >= 253)
                dest[i] = Pixel24{s.b, s.g, s.r};
            else if (s.a != 0)
                dest[i] = CGetPixelWithAlpha32To24::GetBlendPixel(dest[i], s, s.a);
        }
    }
};

// Below full opacity: A <= 5 leaves the pixel; a = W[A]; a > 250 copies, else the 32-over-24
// blend with a.
class CSingleAlpha32To24Strip {
public:
    static void DoStrip(Pixel24* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        const unsigned int* w = CBlitType::pCurAlphaMullTable;
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel32 s = source[i];
            if (s.a <= 5)
                continue;
            const unsigned int a = w[s.a];
            if (a > 250)
                dest[i] = Pixel24{s.b, s.g, s.r};
            else
                dest[i] = CGetPixelWithAlpha32To24::GetBlendPixel(dest[i], s, a);
        }
    }
};

// Blue, green and red copied; the alpha is dropped.
class CNoBlend32To24Strip {
public:
    static void DoStrip(Pixel24* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = Pixel24{source[i].b, source[i].g, source[i].r};
    }
};

// ---- 32 to 16 ----

// Each channel truncated to its field; the alpha is ignored.
inline unsigned int BlitPack32To565(uint32_t v)
{
    return (v >> 8 & 0xF800) | (v >> 5 & 0x07E0) | (v >> 3 & 0x001F);
}

// The conversion one pixel at a time.
inline void BlitPack32To565Pixels(unsigned short* dest, const unsigned char* source, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(BlitPack32To565(BlitLoad32(source + 4 * size_t(i))));
}

class CNoBlend32To16Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                        int)
    {
        const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
        size_t i = 0;
#if ORB_BLIT_VECTORS
        for (; i + 8 <= count; i += 8) {
            BlitU8x16 a, b;
            std::memcpy(&a, s + 4 * i, 16);
            std::memcpy(&b, s + 4 * i + 16, 16);
            // Narrowed first, so the fields are cut from eight pixels per operation: red already
            // sits in the top bits of the blue | red lanes, blue moves down 3, green up 3.
            const BlitU16x8 blueRed = BlitEvenBytes(a, b), greenAlpha = BlitOddBytes(a, b);
            const BlitU16x8 packed = (blueRed & 0xF800) | ((blueRed >> 3) & 0x001F) | ((greenAlpha << 3) & 0x07E0);
            std::memcpy(dest + i, &packed, 16);
        }
#endif
        BlitPack32To565Pixels(dest + i, s + 4 * i, unsigned(count - i));
    }
};

#if ORB_BLIT_VECTORS
// The factors of the closed forms below, read from variables so that each product stays one
// multiplication instead of the chain of shifts and additions a compiler makes of a constant.
inline uint16_t g_BlitRound5Factor = 249, g_BlitRound6Factor = 253;

// 8-bit channels rounded to 5 and 6 bits, exactly as the rounding tables do: (c * 31 + 127) /
// 255 is (c * 249 + 1014) >> 11 and (c * 63 + 127) / 255 is (c * 253 + 505) >> 10 for every c.
inline BlitU16x8 BlitRoundTo5(BlitU16x8 c) { return (c * g_BlitRound5Factor + 1014) >> 11; }
inline BlitU16x8 BlitRoundTo6(BlitU16x8 c) { return (c * g_BlitRound6Factor + 505) >> 10; }

// The 32-over-24 rule d + trunc(((s - d) * a + 255) / 256) for eight channels. The sum
// d * (256 - a) + s * a + 255 is d * 256 plus the numerator and never goes below 0 (nor above
// 255 * 256 + 255), so sum >> 8 is d plus the numerator's floor; where the numerator is negative
// (sum >> 8 below d) and not a whole multiple of 256, truncation lies one above the floor.
inline BlitU16x8 BlitBlend32Over24Lanes(BlitU16x8 d, BlitU16x8 s, BlitU16x8 a)
{
    const BlitU16x8 sum = d * (256 - a) + s * a + 255;
    const BlitS16x8 floor = BlitS16x8(sum >> 8);
    const BlitS16x8 up = (floor < BlitS16x8(d)) & (BlitS16x8(sum & 255) != 0);
    return BlitU16x8(floor - up);
}

// Eight pixels of C32To16Strip (below): the source's channels rounded into their fields; where
// some alpha lies below CGetPixelWithAlpha32To16::kOpaqueFrom (Opaque false), those pixels'
// channels are first blended over the destination's widened fields by their alpha.
template <bool Opaque>
inline BlitU16x8 BlitBlend32Onto565(BlitU16x8 d, BlitU16x8 blueRed, BlitU16x8 greenAlpha)
{
    BlitU16x8 r = blueRed >> 8, g = greenAlpha & 0xFF, b = blueRed & 0xFF;
    if constexpr (!Opaque) {
        const BlitU16x8 er = BlitWiden5(d >> 11), eg = BlitWiden6((d >> 5) & 63), eb = BlitWiden5(d & 31);
        const BlitU16x8 a = greenAlpha >> 8;
        // Every bit set in the lanes of the pixels opaque enough to keep their own channels.
        const BlitS16x8 opaqueFrom = BlitS16x8{} + int16_t(CGetPixelWithAlpha32To16::kOpaqueFrom);
        const BlitU16x8 keep = BlitU16x8(BlitS16x8(a) >= opaqueFrom);
        r = (r & keep) | (BlitBlend32Over24Lanes(er, r, a) & ~keep);
        g = (g & keep) | (BlitBlend32Over24Lanes(eg, g, a) & ~keep);
        b = (b & keep) | (BlitBlend32Over24Lanes(eb, b, a) & ~keep);
    }
    return (BlitRoundTo5(r) << 11) | (BlitRoundTo6(g) << 5) | BlitRoundTo5(b);
}
#endif

// Blends by the source's own alpha (at full opacity) as CGetPixelWithAlpha32To16 does: a pixel
// from kOpaqueFrom up is the source colour packed rounded, any other the destination expanded to
// 8 bits per channel, the 32-over-24 rule, packed back rounded. Alpha 0 leaves the pixel (the
// expansion and the rounding packing give the 565 value back exactly).
class C32To16Strip {
public:
    // One pixel at a time through the tables.
    static void DrawPixels(unsigned short* dest, const Pixel32* source, unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel32 s = source[i];
            if (s.a == 0)
                continue;
            const unsigned int d = dest[i];
            // a = (A * 255 + 255) >> 8 is A itself.
            const int a = s.a;
            unsigned int r = s.r, g = s.g, b = s.b;
            if (a < int(CGetPixelWithAlpha32To16::kOpaqueFrom)) {
                r = CGetPixelWithAlpha32To24::BlendChannel(int(GetRed_16_0To255(d)), s.r, a);
                g = CGetPixelWithAlpha32To24::BlendChannel(int(GetGreen_16_0To255(d)), s.g, a);
                b = CGetPixelWithAlpha32To24::BlendChannel(int(GetBlue_16_0To255(d)), s.b, a);
            }
            dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift11[r] +
                                                  CBlitType::RoundingTable8To6BitShift5[g] +
                                                  CBlitType::RoundingTable8To5Bit[b]);
        }
    }

    static void DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                        int)
    {
        if (CBlitType::RoundingTable8To5Bit[128] == 0) {
            // Before the rounding tables exist the packing goes through RGBTo16Bit's shifts.
            for (unsigned int i = 0; i < count; ++i) {
                const Pixel32 s = source[i];
                if (s.a != 0)
                    dest[i] = CGetPixelWithAlpha32To16::GetBlendPixel(dest[i], s, 255);
            }
            return;
        }
        size_t i = 0;
#if ORB_BLIT_VECTORS
        // Eight pixels at a time: all transparent ones are skipped and all opaque ones only
        // packed, told from the alpha bytes alone; any other mix is blended lane by lane.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
        for (; i + 8 <= count; i += 8) {
            const unsigned char* p = s + 4 * i;
            uint64_t q0, q1, q2, q3;
            std::memcpy(&q0, p, 8);
            std::memcpy(&q1, p + 8, 8);
            std::memcpy(&q2, p + 16, 8);
            std::memcpy(&q3, p + 24, 8);
            const uint64_t alphas = 0xFF000000FF000000ull;
            if (((q0 | q1 | q2 | q3) & alphas) == 0)
                continue;
            BlitU8x16 s0, s1;
            std::memcpy(&s0, p, 16);
            std::memcpy(&s1, p + 16, 16);
            const BlitU16x8 blueRed = BlitEvenBytes(s0, s1), greenAlpha = BlitOddBytes(s0, s1);
            BlitU16x8 d;
            std::memcpy(&d, dest + i, 16);
            const BlitU16x8 out = (q0 & q1 & q2 & q3 & alphas) == alphas
                                      ? BlitBlend32Onto565<true>(d, blueRed, greenAlpha)
                                      : BlitBlend32Onto565<false>(d, blueRed, greenAlpha);
            std::memcpy(dest + i, &out, 16);
        }
#endif
        DrawPixels(dest + i, source + i, unsigned(count - i));
    }
};

// The same blend with the opacity: each pixel by its own alpha scaled by the opacity level
// (W[255]), a = (A * level + 255) >> 8. A frame kept at 32 bits for its alpha fades at 16 bits as
// it does at 24 and 32.
class CSingleAlpha32To16Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        const unsigned int level = CBlitType::pCurAlphaMullTable[255];
        for (unsigned int i = 0; i < count; ++i)
            if (source[i].a != 0)
                dest[i] = CGetPixelWithAlpha32To16::GetBlendPixel(dest[i], source[i], level);
    }
};
