// The gamma-corrected copies: their tables, 565 strips, global objects and registrations.

#include "BlitNormalWithGammaCorrection.h"

#include "BlitNormal.h"
#include "BlitTemplate16BitSource.h"

unsigned int BNWIGC_RedWithAdd[64];
unsigned int BNWIGC_GreenWithAdd[128];
unsigned int BNWIGC_BlueWithAdd[64];
unsigned int BNWIGC_GammaCorrection5BitAdd;
unsigned int BNWIGC_GammaCorrection6BitAdd;

namespace {

// A channel minus its reduced amount, at least 0, in its field; indexed from -32 (-64 for
// green), so the tables are reached through the pointers to their entry 0.
unsigned int s_RedWithSubtract[64];
unsigned int s_GreenWithSubtract[128];
unsigned int s_BlueWithSubtract[64];
const unsigned int* const RedWithSubtract = s_RedWithSubtract + 32;
const unsigned int* const GreenWithSubtract = s_GreenWithSubtract + 64;
const unsigned int* const BlueWithSubtract = s_BlueWithSubtract + 32;
unsigned int GammaCorrection5BitSubtract;
unsigned int GammaCorrection6BitSubtract;

long ClampAmount(long amount) { return amount < 0 ? 0 : amount > 255 ? 255 : amount; }

inline unsigned int Darken565(unsigned int p)
{
    const int a5 = int(GammaCorrection5BitSubtract & 31), a6 = int(GammaCorrection6BitSubtract & 63);
    return RedWithSubtract[int((p >> 11) & 31) - a5] | GreenWithSubtract[int((p >> 5) & 63) - a6] |
           BlueWithSubtract[int(p & 31) - a5];
}

// The corrected channels already expanded to 8 bits and in their places of a 32-bit pixel, per
// 565 field value: rebuilt when the amounts change, so a 565 source into 32 bits costs three
// reads per pixel.
struct CExpandedCorrection {
    unsigned int m_A5 = ~0u, m_A6 = ~0u;
    uint32_t m_Red[32], m_Green[64], m_Blue[32];
};

template <bool Brighten>
const CExpandedCorrection& ExpandedCorrection()
{
    static CExpandedCorrection s_Tables;
    const unsigned int a5 = (Brighten ? BNWIGC_GammaCorrection5BitAdd : GammaCorrection5BitSubtract) & 31;
    const unsigned int a6 = (Brighten ? BNWIGC_GammaCorrection6BitAdd : GammaCorrection6BitSubtract) & 63;
    if (a5 != s_Tables.m_A5 || a6 != s_Tables.m_A6) {
        // The same values as correcting the pixel through the channel tables and expanding it.
        for (unsigned int i = 0; i < 32; ++i) {
            const unsigned int red = Brighten ? BNWIGC_RedWithAdd[i + a5] >> 11 : RedWithSubtract[int(i) - int(a5)] >> 11;
            const unsigned int blue = Brighten ? BNWIGC_BlueWithAdd[i + a5] : BlueWithSubtract[int(i) - int(a5)];
            s_Tables.m_Red[i] = pTable5BitTo8Bit[red & 31] << 16;
            s_Tables.m_Blue[i] = pTable5BitTo8Bit[blue & 31];
        }
        for (unsigned int i = 0; i < 64; ++i) {
            const unsigned int green =
                (Brighten ? BNWIGC_GreenWithAdd[i + a6] : GreenWithSubtract[int(i) - int(a6)]) >> 5;
            s_Tables.m_Green[i] = pTable6BitTo8Bit[green & 63] << 8;
        }
        s_Tables.m_A5 = a5;
        s_Tables.m_A6 = a6;
    }
    return s_Tables;
}

// q = the corrected pixel, expanded to blue, green and red; the fourth byte is kept.
template <bool Brighten>
void CorrectInto32(Pixel32* dest, const unsigned short* source, unsigned int count)
{
    const CExpandedCorrection& t = ExpandedCorrection<Brighten>();
    unsigned char* d = reinterpret_cast<unsigned char*>(dest);
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int v = source[i];
        unsigned char* p = d + 4 * size_t(i);
        BlitStore32(p, (BlitLoad32(p) & 0xFF000000u) | t.m_Red[v >> 11] | t.m_Green[(v >> 5) & 63] | t.m_Blue[v & 31]);
    }
}

}  // namespace

// ---- 565 strips ----

void CIncreasedGammaCorrectionStrip16To16::DoStrip(unsigned short* dest, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(BlitBrighten565(source[i]));
}

void CIncreasedGammaCorrectionStrip16To32::DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count,
                                                   const unsigned char*, int, int)
{
    CorrectInto32<true>(dest, source, count);
}

void CCopyOpaqueDecreasedGammaStrip16To16::DoStrip(unsigned short* dest, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(Darken565(source[i]));
}

void CCopyOpaqueDecreasedGammaStrip16To32::DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count,
                                                   const unsigned char*, int, int)
{
    CorrectInto32<false>(dest, source, count);
}

// ---- The blit functions ----

namespace {

using CBlitIncreasedGamma16To16 =
    CUncompressedToUncompressed<unsigned short, unsigned short, CIncreasedGammaCorrectionStrip16To16,
                                CIncreasedGammaCorrectionStrip16To16>;
using CBlitIncreasedGamma16To32 = CUncompressedToUncompressed<unsigned short, Pixel32, CIncreasedGammaCorrectionStrip16To32,
                                                              CIncreasedGammaCorrectionStrip16To32>;
using CBlitIncreasedGamma24To24 =
    CUncompressedToUncompressed<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorAddNoAlpha,
                                C24To24StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma24To32 =
    CUncompressedToUncompressed<Pixel24, Pixel32, C24To32StripNoPixelAlphaFixedColorAddNoAlpha,
                                C24To32StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To16 =
    CUncompressedToUncompressed<Pixel32, unsigned short, C32To16StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To16StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To24 =
    CUncompressedToUncompressed<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To24StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To32StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGammaRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueIncreasedGammaStripFuncTable16To16,
                            FillOpaqueIncreasedGammaStripFuncTable16To16, CopyAlphaIncreasedGammaStripFuncTable16To16,
                            FillAlphaIncreasedGammaStripFuncTable16To16,
                            CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                            FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                            CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16,
                            FillTranslucentAlphaIncreasedGammaStripFuncTable16To16, CGenericStrip>;

using CBlitDecreasedGamma16To16 =
    CUncompressedToUncompressed<unsigned short, unsigned short, CCopyOpaqueDecreasedGammaStrip16To16,
                                CCopyOpaqueDecreasedGammaStrip16To16>;
using CBlitDecreasedGamma16To32 = CUncompressedToUncompressed<unsigned short, Pixel32, CCopyOpaqueDecreasedGammaStrip16To32,
                                                              CCopyOpaqueDecreasedGammaStrip16To32>;
using CBlitDecreasedGamma24To16 =
    CUncompressedToUncompressed<Pixel24, unsigned short, C24To16StripFixedColorBlendNoAlpha,
                                C24To16StripFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma24To24 =
    CUncompressedToUncompressed<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C24To24StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma24To32 = CUncompressedToUncompressed<Pixel24, Pixel32, C24To32StripFixedColorBlendNoAlpha,
                                                              C24To32StripFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To16 =
    CUncompressedToUncompressed<Pixel32, unsigned short, C32To16StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To16StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To24 =
    CUncompressedToUncompressed<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To24StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To32StripNoPixelAlphaFixedColorBlendNoAlpha>;

}  // namespace

// ---- The brightening mode ----

CBlitNormalWithIncreasedGammaCorrection::CBlitNormalWithIncreasedGammaCorrection()
{
    for (unsigned int i = 0; i < 64; ++i) {
        BNWIGC_RedWithAdd[i] = (i < 31 ? i : 31) << 11;
        BNWIGC_BlueWithAdd[i] = i < 31 ? i : 31;
    }
    for (unsigned int i = 0; i < 128; ++i)
        BNWIGC_GreenWithAdd[i] = (i < 63 ? i : 63) << 5;

    // 8- and 24-bit sources into 565 are converted as "Normal" converts them, uncorrected.
    RegisterBlitFunction(8, 0, 16, 0, &CBlitNormal8To16::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitIncreasedGamma16To16::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitIncreasedGamma16To32::Blit);
    RegisterBlitFunction(24, 0, 16, 0, &CBlitNormal24To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitIncreasedGamma24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitIncreasedGamma24To32::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitIncreasedGamma32To16::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitIncreasedGamma32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitIncreasedGamma32To32::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitIncreasedGammaRLE16To16::Blit);
}

CBlitNormalWithIncreasedGammaCorrection::~CBlitNormalWithIncreasedGammaCorrection() = default;

void CBlitNormalWithIncreasedGammaCorrection::SetGammaCorrection(long amount)
{
    amount = ClampAmount(amount);
    m_GammaCorrection = int32_t(amount);
    BNWIGC_GammaCorrection6BitAdd = unsigned(amount) >> 2;
    BNWIGC_GammaCorrection5BitAdd = unsigned(amount) >> 3;
    const uint8_t k = uint8_t(amount);
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

// ---- The darkening mode ----

CBlitNormalWithDecreasedGammaCorrection::CBlitNormalWithDecreasedGammaCorrection()
{
    for (int i = -32; i < 32; ++i) {
        const unsigned int v = i > 0 ? unsigned(i) : 0;
        s_RedWithSubtract[i + 32] = v << 11;
        s_BlueWithSubtract[i + 32] = v;
    }
    for (int i = -64; i < 64; ++i)
        s_GreenWithSubtract[i + 64] = (i > 0 ? unsigned(i) : 0) << 5;

    RegisterBlitFunction(8, 0, 16, 0, &CBlitNormal8To16::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitDecreasedGamma16To16::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitDecreasedGamma16To32::Blit);
    RegisterBlitFunction(24, 0, 16, 0, &CBlitDecreasedGamma24To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitDecreasedGamma24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitDecreasedGamma24To32::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitDecreasedGamma32To16::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitDecreasedGamma32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitDecreasedGamma32To32::Blit);
}

CBlitNormalWithDecreasedGammaCorrection::~CBlitNormalWithDecreasedGammaCorrection() = default;

void CBlitNormalWithDecreasedGammaCorrection::SetGammaCorrection(long amount)
{
    amount = ClampAmount(amount);
    m_GammaCorrection = int32_t(amount);
    GammaCorrection6BitSubtract = unsigned(amount) >> 2;
    GammaCorrection5BitSubtract = unsigned(amount) >> 3;
    const uint8_t k = uint8_t(255 - amount);
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

CBlitNormalWithIncreasedGammaCorrection BlitNormalWithIncreasedGammaCorrection;
CBlitNormalWithDecreasedGammaCorrection BlitNormalWithDecreasedGammaCorrection;
