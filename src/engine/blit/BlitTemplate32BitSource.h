// Strips that read 32-bit pixels (blue, green, red, alpha): the per-pixel alpha blends into 16,
// 24 and 32 bits, their opacity-scaled forms, and the plain conversions that ignore alpha.
#pragma once

#include <cstdint>
#include <cstring>

#include "BlitTemplateFuncs.h"

// The hottest strips run four or eight pixels at a time in the compiler's generic vectors
// (plain SSE2 on x86-64, whatever the target offers elsewhere); other compilers take the
// one-pixel path, which gives the same results.
#if defined(__GNUC__) && !defined(__clang__)
#define ORB_BLIT_VECTORS 1
#else
#define ORB_BLIT_VECTORS 0
#endif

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

// The whole rule: alpha A (scaled to (A * level) >> 8 when Scaled) below 4 leaves the pixel,
// 251 or more copies all four bytes, anything between blends with h = A >> 1. Both ends are
// the blend with h = 0 and h = 128, which lets the vector path treat every pixel alike.
template <bool Scaled>
inline void BlitBlendHalfAlpha32To32(unsigned char* dest, const unsigned char* source, unsigned int count,
                                     [[maybe_unused]] unsigned int level)
{
    unsigned int i = 0;
#if ORB_BLIT_VECTORS
    typedef uint32_t v4u32 __attribute__((vector_size(16)));
    typedef int16_t v8s16 __attribute__((vector_size(16)));
    typedef uint16_t v8u16 __attribute__((vector_size(16)));
    const v8s16 k128 = {128, 128, 128, 128, 128, 128, 128, 128};
    auto allZero = [](v8s16 v) {
        uint64_t a, b;
        std::memcpy(&a, &v, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&v) + 8, 8);
        return (a | b) == 0;
    };
    // Four pixels with the weights h duplicated into both 16-bit halves of each pixel: blue and
    // red in the low bytes of the 16-bit lanes, green and alpha in the high bytes.
    auto blend4 = [](v4u32 s, v4u32 d, v8s16 h) {
        const v8s16 srb = v8s16(v8u16(s) & 0x00FF), sga = v8s16(v8u16(s) >> 8);
        const v8s16 drb = v8s16(v8u16(d) & 0x00FF), dga = v8s16(v8u16(d) >> 8);
        // |s - d| * h <= 255 * 128 fits the 16-bit lane; >> on signed lanes is the floor.
        const v8s16 rb = drb + (((srb - drb) * h) >> 7);
        const v8s16 ga = dga + (((sga - dga) * h) >> 7);
        return v4u32(v8u16(rb) | (v8u16(ga) << 8));
    };
    const v4u32 alphaMask = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const v4u32 nearlyClearMask = {0xFC000000u, 0xFC000000u, 0xFC000000u, 0xFC000000u};
    for (; i + 8 <= count; i += 8) {
        v4u32 s0, s1;
        std::memcpy(&s0, source + 4 * i, 16);
        std::memcpy(&s1, source + 4 * i + 16, 16);
        if constexpr (!Scaled) {
            // Whole groups of the commonest pixels first: all below alpha 4, or all opaque.
            if (allZero(v8s16((s0 | s1) & nearlyClearMask)))
                continue;
            if (allZero(v8s16(~(s0 & s1) & alphaMask))) {
                std::memcpy(dest + 4 * i, &s0, 16);
                std::memcpy(dest + 4 * i + 16, &s1, 16);
                continue;
            }
        }
        v8s16 a = __builtin_shuffle(v8s16(s0 >> 24), v8s16(s1 >> 24), v8s16{0, 2, 4, 6, 8, 10, 12, 14});
        if constexpr (Scaled)
            a = v8s16((v8u16(a) * v8u16(v8s16{} + short(level))) >> 8);
        // h = A >> 1, 0 below 4, 128 above 250: a mask for the one, a maximum for the other.
        v8s16 h = (a >> 1) & v8s16(a > 3);
        const v8s16 full = v8s16(a > 250) & k128;
        h = h > full ? h : full;
        if constexpr (Scaled) {
            if (allZero(h))
                continue;
            if (allZero(h ^ k128)) {
                std::memcpy(dest + 4 * i, &s0, 16);
                std::memcpy(dest + 4 * i + 16, &s1, 16);
                continue;
            }
        }
        v4u32 d0, d1;
        std::memcpy(&d0, dest + 4 * i, 16);
        std::memcpy(&d1, dest + 4 * i + 16, 16);
        const v4u32 r0 = blend4(s0, d0, __builtin_shuffle(h, v8s16{0, 0, 1, 1, 2, 2, 3, 3}));
        const v4u32 r1 = blend4(s1, d1, __builtin_shuffle(h, v8s16{4, 4, 5, 5, 6, 6, 7, 7}));
        std::memcpy(dest + 4 * i, &r0, 16);
        std::memcpy(dest + 4 * i + 16, &r1, 16);
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = BlitLoad32(source + 4 * i);
        unsigned int a = s >> 24;
        if constexpr (Scaled)
            a = (a * level) >> 8;
        if (a < 4)
            continue;
        if (a >= 251) {
            BlitStore32(dest + 4 * i, s);
            continue;
        }
        BlitStore32(dest + 4 * i, BlitBlendHalf32(BlitLoad32(dest + 4 * i), s, a >> 1));
    }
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
class CNoBlend32To16Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                        int)
    {
        const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
        unsigned int i = 0;
#if ORB_BLIT_VECTORS
        typedef uint32_t v4u32 __attribute__((vector_size(16)));
        typedef uint64_t v2u64 __attribute__((vector_size(16)));
        for (; i + 8 <= count; i += 8) {
            v4u32 v0, v1;
            std::memcpy(&v0, s + 4 * i, 16);
            std::memcpy(&v1, s + 4 * i + 16, 16);
            const v4u32 r0 = (v0 >> 8 & 0xF800) | (v0 >> 5 & 0x07E0) | (v0 >> 3 & 0x001F);
            const v4u32 r1 = (v1 >> 8 & 0xF800) | (v1 >> 5 & 0x07E0) | (v1 >> 3 & 0x001F);
            // Two 565 values per 64-bit lane move into its low 32 bits; one shuffle then
            // gathers the four low halves: eight 16-bit pixels in order.
            const v2u64 q0 = v2u64(r0) | (v2u64(r0) >> 16);
            const v2u64 q1 = v2u64(r1) | (v2u64(r1) >> 16);
            const v4u32 packed = __builtin_shuffle(v4u32(q0), v4u32(q1), v4u32{0, 2, 4, 6});
            std::memcpy(dest + i, &packed, 16);
        }
#endif
        for (; i < count; ++i) {
            const uint32_t v = BlitLoad32(s + 4 * i);
            dest[i] = static_cast<unsigned short>((v >> 8 & 0xF800) | (v >> 5 & 0x07E0) | (v >> 3 & 0x001F));
        }
    }
};

// Blends by the source's own alpha (the opacity plays no part): the destination expanded to
// 8 bits per channel, the 32-over-24 rule, packed back rounded. Alpha 0 leaves the pixel (the
// expansion and the rounding packing give the 565 value back exactly).
class C32To16Strip {
public:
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
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel32 s = source[i];
            if (s.a == 0)
                continue;
            const unsigned int d = dest[i];
            // a = (A * 255 + 255) >> 8 is A itself.
            const int a = s.a;
            const unsigned int r = CGetPixelWithAlpha32To24::BlendChannel(int(GetRed_16_0To255(d)), s.r, a);
            const unsigned int g = CGetPixelWithAlpha32To24::BlendChannel(int(GetGreen_16_0To255(d)), s.g, a);
            const unsigned int b = CGetPixelWithAlpha32To24::BlendChannel(int(GetBlue_16_0To255(d)), s.b, a);
            dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift11[r] +
                                                  CBlitType::RoundingTable8To6BitShift5[g] +
                                                  CBlitType::RoundingTable8To5Bit[b]);
        }
    }
};
