// Strips that read 16-bit 565 pixels: copies and blends into 565, expansion to 24 and 32 bits,
// and the inverse-palette reduction to 8 bits.
#pragma once

#include <cstring>

#include "blit/BlitTemplateFuncs.h"

// 565 to 8-bit channels through the expansion tables.
template <class TPixel>
inline void BlitExpand565(TPixel* dest, unsigned int v)
{
    dest->b = uint8_t(GetBlue_16_0To255(v));
    dest->g = uint8_t(GetGreen_16_0To255(v));
    dest->r = uint8_t(GetRed_16_0To255(v));
}

#if ORB_BLIT_VECTORS
// Eight bytes widened to 16-bit lanes.
inline BlitU16x8 BlitWidenEightBytes(const unsigned char* bytes)
{
    BlitU8x16 v{};
    std::memcpy(&v, bytes, 8);
    const BlitU8x16 zero{};
    return BlitU16x8(__builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
#endif

// 565 pixels widened to 32 bits as BlitExpand565 widens them, eight at a time while eight
// remain, by the tables' closed forms: the fourth byte 255, or with WithAlpha the pixel's alpha
// byte. Source and destination may sit at any byte offset. Answers how many pixels it did; the
// caller does the rest one by one (all of them where the vectors are off).
template <bool WithAlpha>
inline unsigned int
BlitExpand565To32Groups([[maybe_unused]] unsigned char* dest, [[maybe_unused]] const unsigned char* source,
                        [[maybe_unused]] const unsigned char* alpha, [[maybe_unused]] unsigned int count)
{
    unsigned int i = 0;
#if ORB_BLIT_VECTORS
    // The factors held for the loop, so no store through dest makes them be read again.
    const uint16_t factor5 = g_BlitWiden5Factor, factor6 = g_BlitWiden6Factor;
    const BlitU16x8 opaque = BlitU16x8{} + 255;
    for (; i + 8 <= count; i += 8) {
        BlitU16x8 p;
        std::memcpy(&p, source + 2 * size_t(i), 16);
        BlitU32x4 first, second;
        BlitPackBgraLanes(BlitWiden5(p & 31, factor5), BlitWiden6((p >> 5) & 63, factor6), BlitWiden5(p >> 11, factor5),
                          WithAlpha ? BlitWidenEightBytes(alpha + i) : opaque, &first, &second);
        std::memcpy(dest + 4 * size_t(i), &first, 16);
        std::memcpy(dest + 4 * size_t(i) + 16, &second, 16);
    }
#endif
    return i;
}

// ---- Row strips of the uncompressed drivers ----

// The 565 value indexes the 16-bit inverse game palette; without one nothing is drawn.
class C16To8Strip {
public:
    static void DoStrip(unsigned char* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int)
    {
        const unsigned char* inverse = BlitPaletteData(&CBlitType::InvGamePalette16, 65536);
        if (!inverse)
            return;
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = inverse[source[i]];
    }
};

// 565 expanded to blue, green, red (and alpha 255 at 32 bits); with SkipZero a 0 (pure black)
// leaves the destination.
template <class TDest, bool SkipZero>
class C16ToTrueColorStrip {
public:
    static void DoStrip(TDest* dest, const unsigned short* source, unsigned int count, const unsigned char*, int, int)
    {
        unsigned int i = 0;
        if constexpr (sizeof(TDest) == 4 && !SkipZero)
            i = BlitExpand565To32Groups<false>(reinterpret_cast<unsigned char*>(dest),
                                               reinterpret_cast<const unsigned char*>(source), nullptr, count);
        for (; i < count; ++i) {
            const unsigned int v = source[i];
            if (SkipZero && v == 0)
                continue;
            BlitExpand565(dest + i, v);
            if constexpr (sizeof(TDest) == 4)
                dest[i].a = 255;
        }
    }
};
class C16To24Strip : public C16ToTrueColorStrip<Pixel24, false> {};
class C16To24StripSkip0 : public C16ToTrueColorStrip<Pixel24, true> {};
class C16To32Strip : public C16ToTrueColorStrip<Pixel32, false> {};

// The whole row blended over the destination with the opacity level (W[255]) as its alpha.
class CCopySingleAlphaStrip16To16 {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int)
    {
        const unsigned int w = CBlitType::pCurAlphaMullTable[255];
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = CGetPixelWithAlpha16To16::GetBlendPixel(dest[i], source[i], w);
    }
};

// ---- Run strips, 16 to 16 ----
// Stream pixels sit at any byte offset: they are loaded bytewise.

#if ORB_BLIT_VECTORS
// The 565 blend of eight pixels, each with its alpha (0..255) in a 16-bit lane: every field moves
// toward the source by floor((s - d) * a / 2^bits), the alpha cut to the field's width, as
// CGetPixelWithAlpha16To16 does. Differences and products fit signed 16-bit lanes, and >> on
// them is the floor.
inline BlitU16x8 BlitBlend565Lanes(BlitU16x8 d, BlitU16x8 s, BlitU16x8 alpha)
{
    const BlitS16x8 a5 = BlitS16x8(alpha >> 3), a6 = BlitS16x8(alpha >> 2);
    const BlitS16x8 dr = BlitS16x8(d >> 11), dg = BlitS16x8((d >> 5) & 63), db = BlitS16x8(d & 31);
    const BlitS16x8 sr = BlitS16x8(s >> 11), sg = BlitS16x8((s >> 5) & 63), sb = BlitS16x8(s & 31);
    const BlitU16x8 r = BlitU16x8(dr + (((sr - dr) * a5) >> 5));
    const BlitU16x8 g = BlitU16x8(dg + (((sg - dg) * a6) >> 6));
    const BlitU16x8 b = BlitU16x8(db + (((sb - db) * a5) >> 5));
    return (r << 11) | (g << 5) | b;
}

#endif

class CCopyOpaqueStrip16To16 {
public:
    static void Draw(void* dest, const void* source, unsigned int count) { std::memcpy(dest, source, size_t(count) * 2); }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillOpaqueStrip16To16 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned short v = static_cast<unsigned short>(pixel);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = v;
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};

// Each pixel with its own alpha byte.
class CCopyAlphaStrip16To16 {
public:
    static void Draw(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        unsigned int i = 0;
#if ORB_BLIT_VECTORS
        for (; i + 8 <= count; i += 8) {
            BlitU16x8 dv, sv;
            std::memcpy(&dv, d + i, 16);
            std::memcpy(&sv, s + 2 * i, 16);
            const BlitU16x8 out = BlitBlend565Lanes(dv, sv, BlitWidenEightBytes(alpha + i));
            std::memcpy(d + i, &out, 16);
        }
#endif
        for (; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(BlitLoad16(s + 2 * i)),
                                                           alpha[i]);
    }
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        Draw(dest, source, alpha, count);
    }
};
class CFillAlphaStrip16To16 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        unsigned int i = 0;
#if ORB_BLIT_VECTORS
        const BlitU16x8 sv = BlitU16x8{} + uint16_t(pixel), av = BlitU16x8{} + uint16_t(alpha);
        for (; i + 8 <= count; i += 8) {
            BlitU16x8 dv;
            std::memcpy(&dv, d + i, 16);
            const BlitU16x8 out = BlitBlend565Lanes(dv, sv, av);
            std::memcpy(d + i, &out, 16);
        }
#endif
        for (; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(pixel), alpha);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        Draw(dest, pixel, alpha, count);
    }
};

// Opaque runs at the opacity level: weight W[255].
class CCopyTranslucentOpaqueStrip16To16 {
public:
    static void Draw(void* dest, const void* source, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        const unsigned int w = CBlitType::pCurAlphaMullTable[255];
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(BlitLoad16(s + 2 * i)), w);
    }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillTranslucentOpaqueStrip16To16 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned int w = CBlitType::pCurAlphaMullTable[255];
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(pixel), w);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};

// Alpha runs at the opacity level: weight W[alpha].
class CCopyTranslucentAlphaStrip16To16 {
public:
    static void Draw(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        const unsigned int* w = CBlitType::pCurAlphaMullTable;
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(BlitLoad16(s + 2 * i)),
                                                           w[alpha[i]]);
    }
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        Draw(dest, source, alpha, count);
    }
};
class CFillTranslucentAlphaStrip16To16 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned int w = CBlitType::pCurAlphaMullTable[alpha];
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CGetPixelWithAlpha16To16::GetBlendPixel(d[i], static_cast<unsigned short>(pixel), w);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        Draw(dest, pixel, alpha, count);
    }
};

template <unsigned int N>
using CConstCopyOpaqueStrip16To16 = CConstCopyStripOf<CCopyOpaqueStrip16To16, N>;
template <unsigned int N>
using CConstFillOpaqueStrip16To16 = CConstFillStripOf<CFillOpaqueStrip16To16, N>;
template <unsigned int N>
using CConstCopyAlphaStrip16To16 = CConstCopyAlphaStripOf<CCopyAlphaStrip16To16, N>;
template <unsigned int N>
using CConstFillAlphaStrip16To16 = CConstFillAlphaStripOf<CFillAlphaStrip16To16, N>;
template <unsigned int N>
using CConstCopyTranslucentOpaque16To16 = CConstCopyStripOf<CCopyTranslucentOpaqueStrip16To16, N>;
template <unsigned int N>
using CConstFillTranslucentOpaqueStrip16To16 = CConstFillStripOf<CFillTranslucentOpaqueStrip16To16, N>;
template <unsigned int N>
using CConstCopyTranslucentAlphaStrip16To16 = CConstCopyAlphaStripOf<CCopyTranslucentAlphaStrip16To16, N>;
template <unsigned int N>
using CConstFillTranslucentAlphaStrip16To16 = CConstFillAlphaStripOf<CFillTranslucentAlphaStrip16To16, N>;

// ---- Run strips, 16 to 24 and 16 to 32 ----

// Opaque runs expanded to blue, green, red (and alpha 255 at 32 bits). The NoBlend alpha strips
// write the pixels at full strength: at 24 bits the alpha byte is not read, at 32 bits it is
// stored as the destination's alpha.
template <class TDest>
class CCopyOpaqueStrip16ToTrueColor {
public:
    static void Draw(void* dest, const void* source, unsigned int count)
    {
        TDest* d = static_cast<TDest*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        unsigned int i = 0;
        if constexpr (sizeof(TDest) == 4)
            i = BlitExpand565To32Groups<false>(static_cast<unsigned char*>(dest), s, nullptr, count);
        for (; i < count; ++i) {
            BlitExpand565(d + i, BlitLoad16(s + 2 * i));
            if constexpr (sizeof(TDest) == 4)
                d[i].a = 255;
        }
    }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
template <class TDest>
class CFillOpaqueStrip16ToTrueColor {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        TDest* d = static_cast<TDest*>(dest);
        TDest v{};
        BlitExpand565(&v, pixel & 0xFFFF);
        if constexpr (sizeof(TDest) == 4)
            v.a = 255;
        for (unsigned int i = 0; i < count; ++i)
            d[i] = v;
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};
template <class TDest>
class CCopyAlphaStrip16ToTrueColorNoBlend {
public:
    static void Draw(void* dest, const void* source, [[maybe_unused]] const unsigned char* alpha, unsigned int count)
    {
        TDest* d = static_cast<TDest*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        unsigned int i = 0;
        if constexpr (sizeof(TDest) == 4)
            i = BlitExpand565To32Groups<true>(static_cast<unsigned char*>(dest), s, alpha, count);
        for (; i < count; ++i) {
            BlitExpand565(d + i, BlitLoad16(s + 2 * i));
            if constexpr (sizeof(TDest) == 4)
                d[i].a = alpha[i];
        }
    }
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        Draw(dest, source, alpha, count);
    }
};
template <class TDest>
class CFillAlphaStrip16ToTrueColorNoBlend {
public:
    static void Draw(void* dest, unsigned int pixel, [[maybe_unused]] unsigned char alpha, unsigned int count)
    {
        TDest* d = static_cast<TDest*>(dest);
        TDest v{};
        BlitExpand565(&v, pixel & 0xFFFF);
        if constexpr (sizeof(TDest) == 4)
            v.a = alpha;
        for (unsigned int i = 0; i < count; ++i)
            d[i] = v;
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        Draw(dest, pixel, alpha, count);
    }
};

class CCopyOpaqueStrip16To24 : public CCopyOpaqueStrip16ToTrueColor<Pixel24> {};
class CFillOpaqueStrip16To24 : public CFillOpaqueStrip16ToTrueColor<Pixel24> {};
class CCopyAlphaStrip16To24NoBlend : public CCopyAlphaStrip16ToTrueColorNoBlend<Pixel24> {};
class CFillAlphaStrip16To24NoBlend : public CFillAlphaStrip16ToTrueColorNoBlend<Pixel24> {};
class CCopyOpaqueStrip16To32 : public CCopyOpaqueStrip16ToTrueColor<Pixel32> {};
class CFillOpaqueStrip16To32 : public CFillOpaqueStrip16ToTrueColor<Pixel32> {};
class CCopyAlphaStrip16To32NoBlend : public CCopyAlphaStrip16ToTrueColorNoBlend<Pixel32> {};
class CFillAlphaStrip16To32NoBlend : public CFillAlphaStrip16ToTrueColorNoBlend<Pixel32> {};
