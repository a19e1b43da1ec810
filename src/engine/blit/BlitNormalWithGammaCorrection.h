// The gamma-corrected copies the screen uses for its brightness setting and fades: a copy made
// brighter (BlitNormalWithIncreasedGammaCorrection) or darker (...Decreased...) by 0..255.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitColorBlend.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/BlitTemplateFuncs.h"

class CBlitNormalWithIncreasedGammaCorrection : public CBlitType {
public:
    // Builds the add tables and registers the mode's ten blit functions.
    CBlitNormalWithIncreasedGammaCorrection();
    ~CBlitNormalWithIncreasedGammaCorrection() override;

    // Clamps the amount to 0..255 and makes it the brightening of every blit of this class from
    // now on: 565 channels gain amount >> 3 (5 bits) or amount >> 2 (6 bits), 8-bit channels
    // the amount itself (through g_BlitTransColorBlend, which becomes (amount, amount, amount,
    // 255)).
    void SetGammaCorrection(long amount);
    long GetGammaCorrection() const { return m_GammaCorrection; }

private:
    int32_t m_GammaCorrection = 0;
};

class CBlitNormalWithDecreasedGammaCorrection : public CBlitType {
public:
    // Builds the subtract tables and registers the mode's nine blit functions.
    CBlitNormalWithDecreasedGammaCorrection();
    ~CBlitNormalWithDecreasedGammaCorrection() override;

    // Clamps the amount to 0..255 and makes it the darkening of every blit of this class from
    // now on: 565 channels lose amount >> 3 or amount >> 2, 8-bit channels are multiplied by
    // 255 - amount over 256 (g_BlitTransColorBlend becomes (255 - amount, ..., 255)).
    void SetGammaCorrection(long amount);
    long GetGammaCorrection() const { return m_GammaCorrection; }

private:
    int32_t m_GammaCorrection = 0;
};

extern CBlitNormalWithIncreasedGammaCorrection BlitNormalWithIncreasedGammaCorrection;
extern CBlitNormalWithDecreasedGammaCorrection BlitNormalWithDecreasedGammaCorrection;

// ---- The brightening tables: a channel plus its reduced amount, clamped, in its field ----
extern unsigned int BNWIGC_RedWithAdd[64];     // min(i, 31) << 11
extern unsigned int BNWIGC_GreenWithAdd[128];  // min(i, 63) << 5
extern unsigned int BNWIGC_BlueWithAdd[64];    // min(i, 31)
extern unsigned int BNWIGC_GammaCorrection5BitAdd;  // amount >> 3
extern unsigned int BNWIGC_GammaCorrection6BitAdd;  // amount >> 2

// The brightened 565 pixel: each field plus its reduced amount, clamped.
inline unsigned int BlitBrighten565(unsigned int p)
{
    const unsigned int a5 = BNWIGC_GammaCorrection5BitAdd & 31, a6 = BNWIGC_GammaCorrection6BitAdd & 63;
    return BNWIGC_RedWithAdd[((p >> 11) & 31) + a5] | BNWIGC_GreenWithAdd[((p >> 5) & 63) + a6] |
           BNWIGC_BlueWithAdd[(p & 31) + a5];
}

// ---- 8-bit channels with the fixed colour g_BlitTransColorBlend (k) ----
// Add: min(s + k, 255); multiply: (s x k) >> 8, per channel. The source's alpha is never read.
// Into 16 bits the result is rounded to 565 (or 555) through the rounding tables; into 32 bits
// the fourth byte becomes 0.

// Three channels of s, added to or multiplied by k, packed as B | G << 8 | R << 16.
template <bool Add>
inline uint32_t BlitFixedColorRGB(uint32_t s, uint32_t k)
{
    if constexpr (Add) {
        // Bytewise saturating addition of the three colour bytes (the fourth bytes are 0).
        s &= 0x00FFFFFFu;
        k &= 0x00FFFFFFu;
        const uint32_t low = (s & 0x007F7F7Fu) + (k & 0x007F7F7Fu);
        const uint32_t sum = low ^ ((s ^ k) & 0x00808080u);
        const uint32_t carry = ((s & k) | ((s | k) & ~sum)) & 0x00808080u;
        return sum | ((carry << 1) - (carry >> 7));
    } else {
        const uint32_t b = ((s & 0xFFu) * (k & 0xFFu)) >> 8;
        const uint32_t g = (((s >> 8) & 0xFFu) * ((k >> 8) & 0xFFu)) >> 8;
        const uint32_t r = (((s >> 16) & 0xFFu) * ((k >> 16) & 0xFFu)) >> 8;
        return b | g << 8 | r << 16;
    }
}

template <class TSource>
inline uint32_t BlitLoadRGB(const TSource* p)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
}

enum class EBlitFixedColorTarget { RGB24, RGB32, Pack565, Pack555 };

// 32 to 32, four pixels at a time in the compiler's generic vectors; the rest one by one.
template <bool Add>
inline unsigned int BlitFixedColor32To32Vector(unsigned char* dest, const unsigned char* source, unsigned int count,
                                               uint32_t k)
{
    unsigned int i = 0;
#if ORB_BLIT_VECTORS
    typedef uint8_t v16u8 __attribute__((vector_size(16)));
    typedef uint16_t v8u16 __attribute__((vector_size(16)));
    typedef uint32_t v4u32 __attribute__((vector_size(16)));
    const v4u32 kv = {k, k, k, k};  // the fourth bytes 0
    if constexpr (Add) {
        const v16u8 k8 = v16u8(kv);
        const v4u32 colours = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
        for (; i + 4 <= count; i += 4) {
            v16u8 s;
            std::memcpy(&s, source + 4 * size_t(i), 16);
            v16u8 r = s + k8;
            r |= v16u8(r < s);  // a byte that wrapped is 255
            const v4u32 out = v4u32(r) & colours;
            std::memcpy(dest + 4 * size_t(i), &out, 16);
        }
    } else {
        // Blue and red in the low bytes of the 16-bit lanes, green and the fourth byte in the
        // high ones; the fourth byte's factor is 0.
        const v8u16 kLow = v8u16(kv) & 0x00FF, kHigh = v8u16(kv) >> 8;
        for (; i + 4 <= count; i += 4) {
            v8u16 s;
            std::memcpy(&s, source + 4 * size_t(i), 16);
            const v8u16 low = ((s & 0x00FF) * kLow) >> 8;
            const v8u16 high = ((s >> 8) * kHigh) >> 8;
            const v8u16 out = low | (high << 8);
            std::memcpy(dest + 4 * size_t(i), &out, 16);
        }
    }
#else
    (void)dest;
    (void)source;
    (void)count;
    (void)k;
#endif
    return i;
}

template <class TSource, class TDest, bool Add, EBlitFixedColorTarget Target>
class CFixedColorStrip {
public:
    static void DoStrip(TDest* dest, const TSource* source, unsigned int count, const unsigned char*, int, int)
    {
        const uint32_t k = g_BlitTransColorBlend.GetPacked() & 0x00FFFFFFu;
        unsigned int i = 0;
        if constexpr (sizeof(TSource) == 4 && Target == EBlitFixedColorTarget::RGB32)
            i = BlitFixedColor32To32Vector<Add>(reinterpret_cast<unsigned char*>(dest),
                                                reinterpret_cast<const unsigned char*>(source), count, k);
        for (; i < count; ++i) {
            const uint32_t t = BlitFixedColorRGB<Add>(BlitLoadRGB(source + i), k);
            if constexpr (Target == EBlitFixedColorTarget::RGB32) {
                BlitStore32(dest + i, t);  // fourth byte 0
            } else if constexpr (Target == EBlitFixedColorTarget::RGB24) {
                unsigned char* d = reinterpret_cast<unsigned char*>(dest + i);
                d[0] = uint8_t(t);
                d[1] = uint8_t(t >> 8);
                d[2] = uint8_t(t >> 16);
            } else if constexpr (Target == EBlitFixedColorTarget::Pack565) {
                dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift11[(t >> 16) & 255] +
                                                      CBlitType::RoundingTable8To6BitShift5[(t >> 8) & 255] +
                                                      CBlitType::RoundingTable8To5Bit[t & 255]);
            } else {
                dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift10[(t >> 16) & 255] +
                                                      CBlitType::RoundingTable8To5BitShift5[(t >> 8) & 255] +
                                                      CBlitType::RoundingTable8To5Bit[t & 255]);
            }
        }
    }
};

// Brightening.
class C24To24StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel24, Pixel24, true, EBlitFixedColorTarget::RGB24> {};
class C24To32StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel24, Pixel32, true, EBlitFixedColorTarget::RGB32> {};
class C32To16StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel32, unsigned short, true, EBlitFixedColorTarget::Pack565> {};
class C32To24StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel32, Pixel24, true, EBlitFixedColorTarget::RGB24> {};
class C32To32StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel32, Pixel32, true, EBlitFixedColorTarget::RGB32> {};
// Darkening.
class C24To16StripFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel24, unsigned short, false, EBlitFixedColorTarget::Pack565> {};
class C24To24StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel24, Pixel24, false, EBlitFixedColorTarget::RGB24> {};
class C24To32StripFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel24, Pixel32, false, EBlitFixedColorTarget::RGB32> {};
class C32To16StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel32, unsigned short, false, EBlitFixedColorTarget::Pack565> {};
class C32To24StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel32, Pixel24, false, EBlitFixedColorTarget::RGB24> {};
class C32To32StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel32, Pixel32, false, EBlitFixedColorTarget::RGB32> {};

// ---- 565 sources ----

// d = bright(s), every pixel (0 included).
class CIncreasedGammaCorrectionStrip16To16 {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int);
};
// q = bright(s) expanded to blue, green and red; the fourth byte is left as it was.
class CIncreasedGammaCorrectionStrip16To32 {
public:
    static void DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count, const unsigned char*, int,
                        int);
};
// d = dark(s): each field minus its reduced amount, at least 0.
class CCopyOpaqueDecreasedGammaStrip16To16 {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int);
};
// q = dark(s) expanded; the fourth byte is left as it was.
class CCopyOpaqueDecreasedGammaStrip16To32 {
public:
    static void DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count, const unsigned char*, int,
                        int);
};
// What the two strips into 32 bits compute, one pixel at a time through the channel tables:
// bright(s) when brighten, else dark(s), with the amounts last set. The strips take eight pixels
// at a time by arithmetic where they can, and must give exactly these pixels.
void BlitCorrect565To32Pixels(bool brighten, Pixel32* dest, const unsigned short* source, unsigned int count);

// ---- Run strips of the brightening mode (565 run-length sources with alpha) ----
// The brightened pixel copied, or blended (565 blend) by its alpha byte, by the opacity level,
// or by the alpha byte scaled by the opacity level.

enum class EBlitGammaWeight { Opaque, Alpha, Opacity, OpacityOfAlpha };

template <EBlitGammaWeight Weight>
inline unsigned short BlitBrightenOver(unsigned short d, unsigned int s, unsigned int alpha)
{
    const unsigned short b = static_cast<unsigned short>(BlitBrighten565(s));
    if constexpr (Weight == EBlitGammaWeight::Opaque)
        return b;
    else if constexpr (Weight == EBlitGammaWeight::Alpha)
        return CGetPixelWithAlpha16To16::GetBlendPixel(d, b, alpha);
    else if constexpr (Weight == EBlitGammaWeight::Opacity)
        return CGetPixelWithAlpha16To16::GetBlendPixel(d, b, CBlitType::pCurAlphaMullTable[255]);
    else
        return CGetPixelWithAlpha16To16::GetBlendPixel(d, b, CBlitType::pCurAlphaMullTable[alpha & 255]);
}

template <EBlitGammaWeight Weight>
class CCopyIncreasedGammaStrip16To16 {
public:
    static void DoStrip(void* dest, const void* source, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitBrightenOver<Weight>(d[i], BlitLoad16(s + 2 * i), 255);
    }
};
template <EBlitGammaWeight Weight>
class CFillIncreasedGammaStrip16To16 {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitBrightenOver<Weight>(d[i], pixel & 0xFFFF, 255);
    }
};
template <EBlitGammaWeight Weight>
class CCopyAlphaIncreasedGammaStrip16To16Base {
public:
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitBrightenOver<Weight>(d[i], BlitLoad16(s + 2 * i), alpha[i]);
    }
};
template <EBlitGammaWeight Weight>
class CFillAlphaIncreasedGammaStrip16To16Base {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitBrightenOver<Weight>(d[i], pixel & 0xFFFF, alpha);
    }
};

class CCopyOpaqueIncreasedGammaStrip16To16 : public CCopyIncreasedGammaStrip16To16<EBlitGammaWeight::Opaque> {};
class CFillOpaqueIncreasedGammaStrip16To16 : public CFillIncreasedGammaStrip16To16<EBlitGammaWeight::Opaque> {};
class CCopyAlphaIncreasedGammaStrip16To16 : public CCopyAlphaIncreasedGammaStrip16To16Base<EBlitGammaWeight::Alpha> {};
class CFillAlphaIncreasedGammaStrip16To16 : public CFillAlphaIncreasedGammaStrip16To16Base<EBlitGammaWeight::Alpha> {};
class CCopyTranslucentOpaqueIncreasedGammaStrip16To16
    : public CCopyIncreasedGammaStrip16To16<EBlitGammaWeight::Opacity> {};
class CFillTranslucentOpaqueIncreasedGammaStrip16To16
    : public CFillIncreasedGammaStrip16To16<EBlitGammaWeight::Opacity> {};
class CCopyTranslucentAlphaIncreasedGammaStrip16To16
    : public CCopyAlphaIncreasedGammaStrip16To16Base<EBlitGammaWeight::OpacityOfAlpha> {};
class CFillTranslucentAlphaIncreasedGammaStrip16To16
    : public CFillAlphaIncreasedGammaStrip16To16Base<EBlitGammaWeight::OpacityOfAlpha> {};

inline constexpr const CopyStripFunction* CopyOpaqueIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueIncreasedGammaStrip16To16>;
inline constexpr const FillStripFunction* FillOpaqueIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<FillStripFunction, CFillOpaqueIncreasedGammaStrip16To16>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaIncreasedGammaStrip16To16>;
inline constexpr const FillAlphaStripFunction* FillAlphaIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaIncreasedGammaStrip16To16>;
inline constexpr const CopyStripFunction* CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<CopyStripFunction, CCopyTranslucentOpaqueIncreasedGammaStrip16To16>;
inline constexpr const FillStripFunction* FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<FillStripFunction, CFillTranslucentOpaqueIncreasedGammaStrip16To16>;
inline constexpr const CopyAlphaStripFunction* CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyTranslucentAlphaIncreasedGammaStrip16To16>;
inline constexpr const FillAlphaStripFunction* FillTranslucentAlphaIncreasedGammaStripFuncTable16To16 =
    GeneralStripTable<FillAlphaStripFunction, CFillTranslucentAlphaIncreasedGammaStrip16To16>;
