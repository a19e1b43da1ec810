// The "Blit As Shadow" blit mode (BlitAsShadowBlit): draws a frame as its own shadow, darkening
// what lies under its visible pixels; the source's colours are never read.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitTemplateFuncs.h"

class CBlitAsShadow : public CBlitType {
public:
    // Registers the two pairs a shadow is drawn for: 16-bit run-length frames with an alpha
    // stream onto 16 bits, and plain 32-bit frames onto 32 bits.
    CBlitAsShadow();
    ~CBlitAsShadow() override;
};

extern CBlitAsShadow BlitAsShadowBlit;

// The darkening alpha of a fully opaque source pixel, on the 0..255 scale.
constexpr unsigned int kShadowStrength = 100;

// d moved toward black by A with the 565 blend.
inline unsigned short BlitShadow565(unsigned int d, unsigned int A)
{
    return CGetPixelWithAlpha16To16::GetBlendPixel(static_cast<unsigned short>(d), 0, A);
}

// The darkening alpha of a partly transparent pixel: the copy runs weight their own alpha bytes
// through row 100 of the alpha-multiply table, (100 x a) div 255; the fill runs by (a x 100) >> 8.
// (Reading the table row directly keeps the mode's opacity and pCurAlphaMullTable as the
// caller set them.)
inline unsigned int BlitShadowCopyAlpha(unsigned int a) { return CBlitType::pAlphaMullTable[kShadowStrength][a & 255]; }
inline unsigned int BlitShadowFillAlpha(unsigned int a) { return ((a & 255) * kShadowStrength) >> 8; }

// The 16-bit shadow strips. Translucent: below full opacity each darkening alpha A is scaled by
// the opacity level, W[A] = (A x level) div 255, so a layered sprite's fainter shadow stays faint.
template <bool Translucent>
inline unsigned int BlitShadowWeight(unsigned int A)
{
    if constexpr (Translucent)
        return CBlitType::pCurAlphaMullTable[A];
    else
        return A;
}

template <bool Translucent>
class CCopyOpaqueStripAsShadow16To16Base {
public:
    static void DoStrip(void* dest, const void*, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned int A = BlitShadowWeight<Translucent>(kShadowStrength);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitShadow565(d[i], A);
    }
};
template <bool Translucent>
class CFillOpaqueStripAsShadow16To16Base {
public:
    static void DoStrip(void* dest, unsigned int, unsigned int count)
    {
        CCopyOpaqueStripAsShadow16To16Base<Translucent>::DoStrip(dest, nullptr, count);
    }
};
template <bool Translucent>
class CCopyAlphaStripAsShadow16To16Base {
public:
    static void DoStrip(void* dest, const void*, const unsigned char* alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitShadow565(d[i], BlitShadowWeight<Translucent>(BlitShadowCopyAlpha(alpha[i])));
    }
};
template <bool Translucent>
class CFillAlphaStripAsShadow16To16Base {
public:
    static void DoStrip(void* dest, unsigned int, unsigned char alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned int A = BlitShadowWeight<Translucent>(BlitShadowFillAlpha(alpha));
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitShadow565(d[i], A);
    }
};

class CCopyOpaqueStripAsShadow16To16 : public CCopyOpaqueStripAsShadow16To16Base<false> {};
class CFillOpaqueStripAsShadow16To16 : public CFillOpaqueStripAsShadow16To16Base<false> {};
class CCopyAlphaStripAsShadow16To16 : public CCopyAlphaStripAsShadow16To16Base<false> {};
class CFillAlphaStripAsShadow16To16 : public CFillAlphaStripAsShadow16To16Base<false> {};
class CCopyTranslucentOpaqueStripAsShadow16To16 : public CCopyOpaqueStripAsShadow16To16Base<true> {};
class CFillTranslucentOpaqueStripAsShadow16To16 : public CFillOpaqueStripAsShadow16To16Base<true> {};
class CCopyTranslucentAlphaStripAsShadow16To16 : public CCopyAlphaStripAsShadow16To16Base<true> {};
class CFillTranslucentAlphaStripAsShadow16To16 : public CFillAlphaStripAsShadow16To16Base<true> {};

// The 32-bit shadow: a = the source alpha (below full opacity W of it); a <= 7 leaves the pixel;
// otherwise blue, green and red are scaled by f = 255 - ((a x 100) >> 8) over 256 and the
// fourth byte becomes 0.
template <bool Translucent>
class C32To32StripAsShadowBase {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int)
    {
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int a = source[i].a;
            if constexpr (Translucent)
                a = CBlitType::pCurAlphaMullTable[a];
            if (a <= 7)
                continue;
            const unsigned int f = 255 - ((a * kShadowStrength) >> 8);
            Pixel32& d = dest[i];
            d.b = uint8_t((d.b * f) >> 8);
            d.g = uint8_t((d.g * f) >> 8);
            d.r = uint8_t((d.r * f) >> 8);
            d.a = 0;
        }
    }
};
class C32To32StripAsShadow : public C32To32StripAsShadowBase<false> {};
class CSingleAlpha32To32StripAsShadow : public C32To32StripAsShadowBase<true> {};

// ---- The mode's strip tables (64 entries each) ----

inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAsShadow16To16 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripAsShadow16To16>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAsShadow16To16 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripAsShadow16To16>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTableAsShadow16To16 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStripAsShadow16To16>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTableAsShadow16To16 =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStripAsShadow16To16>;
inline constexpr const CopyStripFunction* CopyTranslucentOpaqueStripFuncTableAsShadow16To16 =
    GeneralStripTable<CopyStripFunction, CCopyTranslucentOpaqueStripAsShadow16To16>;
inline constexpr const FillStripFunction* FillTranslucentOpaqueStripFuncTableAsShadow16To16 =
    GeneralStripTable<FillStripFunction, CFillTranslucentOpaqueStripAsShadow16To16>;
inline constexpr const CopyAlphaStripFunction* CopyTranslucentAlphaStripFuncTableAsShadow16To16 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyTranslucentAlphaStripAsShadow16To16>;
inline constexpr const FillAlphaStripFunction* FillTranslucentAlphaStripFuncTableAsShadow16To16 =
    GeneralStripTable<FillAlphaStripFunction, CFillTranslucentAlphaStripAsShadow16To16>;

// ---- The blit functions ----

using CBlitAsShadowRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueStripFuncTableAsShadow16To16,
                            FillOpaqueStripFuncTableAsShadow16To16, CopyAlphaStripFuncTableAsShadow16To16,
                            FillAlphaStripFuncTableAsShadow16To16, CopyTranslucentOpaqueStripFuncTableAsShadow16To16,
                            FillTranslucentOpaqueStripFuncTableAsShadow16To16,
                            CopyTranslucentAlphaStripFuncTableAsShadow16To16,
                            FillTranslucentAlphaStripFuncTableAsShadow16To16, CGenericStrip>;
using CBlitAsShadow32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripAsShadow, CSingleAlpha32To32StripAsShadow>;
