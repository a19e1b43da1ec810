// Strips that read 24-bit pixels (blue, green, red): reduction to 8 and 16 bits, widening to
// 32 bits, and the 24-to-24 run copies and blends.
#pragma once

#include <cstring>

#include "blit/BlitTemplateFuncs.h"

// ---- Row strips of the uncompressed drivers ----

// The colour rounded to 555 (table form) indexes the 15-bit inverse game palette; without one
// nothing is drawn.
class C24To8Strip {
public:
    // The three unnamed parameters are not used here; other row strips with the same argument list
    // do read the first of them, such as C8ToColorTableStrip, which takes its colour table there.
    static void DoStrip(unsigned char* dest, const Pixel24* source, unsigned int count, const unsigned char*, int,
                        int)
    {
        // 32768 is one entry for each 15-bit colour, so the largest index formed below, 31 * 1024
        // + 31 * 32 + 31 = 32767, is still inside the table.
        const unsigned char* inverse = BlitPaletteData(&CBlitType::InvGamePalette15, 32768);
        if (!inverse)
            return;
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel24 s = source[i];
            // The three fields share no bits, so adding them is the same as OR-ing them: red 255
            // alone gives 31 << 10 = 31744, and blue 255 adds 31 to that.
            dest[i] = inverse[CBlitType::RoundingTable8To5BitShift10[s.r] + CBlitType::RoundingTable8To5BitShift5[s.g] +
                              CBlitType::RoundingTable8To5Bit[s.b]];
        }
    }
};

// Each channel rounded to nearest: a channel of 7 gives the 5-bit value 1.
class C24To16Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel24* source, unsigned int count, const unsigned char*, int,
                        int)
    {
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel24 s = source[i];
            // Red fills the top five bits, green the middle six and blue the low five: red 255,
            // green 0, blue 7 gives 0xF800 + 1 = 0xF801. The rounding tables must be filled before
            // this runs, as there is no second path like the one in C32To16Strip.
            dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift11[s.r] +
                                                  CBlitType::RoundingTable8To6BitShift5[s.g] +
                                                  CBlitType::RoundingTable8To5Bit[s.b]);
        }
    }
};

// Blue, green, red copied; alpha 255.
class C24To32Strip {
public:
    static void DoStrip(Pixel32* dest, const Pixel24* source, unsigned int count, const unsigned char*, int, int)
    {
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel24 s = source[i];
            // All four bytes are replaced, so an alpha already held by the destination is lost,
            // unlike with the 24-to-24 strips below.
            dest[i] = Pixel32{s.b, s.g, s.r, 255};
        }
    }
};

// ---- Run strips, 24 to 24 ----
// These write three bytes per pixel at three-byte steps; the run-length driver also calls
// them one pixel at a time into 32-bit pixels, whose fourth byte they never touch.

inline Pixel24 BlitLoad24(const unsigned char* p) { return Pixel24{p[0], p[1], p[2]}; }
// Blue is the low byte and red bits 16 to 23; the top byte is dropped. 0x00FF8040 gives blue 0x40,
// green 0x80, red 0xFF.
inline Pixel24 BlitPixel24FromWord(unsigned int c) { return Pixel24{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)}; }

class CCopyOpaqueStrip24To24 {
public:
    // The count is widened to size_t before it is multiplied, so with a 64-bit size_t the byte
    // count cannot wrap. memcpy requires that the two runs do not overlap.
    static void Draw(void* dest, const void* source, unsigned int count) { std::memcpy(dest, source, size_t(count) * 3); }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillOpaqueStrip24To24 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        Pixel24* d = static_cast<Pixel24*>(dest);
        // The word is unpacked once, before the loop, because the whole run has one colour.
        const Pixel24 v = BlitPixel24FromWord(pixel);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = v;
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};

// The 24-bit blend with a weight per pixel: the alpha byte itself, or W of it (or W[255]) on the
// translucent paths.
enum class EBlit24Weight { Alpha, OpacityOfAlpha, Opacity };

// The branch is chosen at compile time. Opacity ignores its argument, and both table forms read
// pCurAlphaMullTable at the call, so the table for the wanted opacity must be set before a strip
// is drawn.
template <EBlit24Weight Weight>
inline unsigned int Blit24Weight(unsigned int alpha)
{
    if constexpr (Weight == EBlit24Weight::Alpha)
        return alpha;
    else if constexpr (Weight == EBlit24Weight::OpacityOfAlpha)
        return CBlitType::pCurAlphaMullTable[alpha];
    else
        return CBlitType::pCurAlphaMullTable[255];
}

// The loop shared by the three blended copy strips below, which differ only in the weight they
// select.
template <EBlit24Weight Weight>
class CCopyBlendStrip24To24 {
public:
    // The alpha run holds one byte per pixel, in step with the source. It may be null only for
    // Opacity, which does not read it.
    static void Blend(void* dest, const void* source, [[maybe_unused]] const unsigned char* alpha, unsigned int count)
    {
        Pixel24* d = static_cast<Pixel24*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int w;
            // This has to be decided at compile time or by a branch that skips alpha[i], since the
            // Opacity caller passes a null pointer.
            if constexpr (Weight == EBlit24Weight::Opacity)
                w = Blit24Weight<Weight>(255);
            else
                w = Blit24Weight<Weight>(alpha[i]);
            // The source is stepped in bytes, so pixel 2 starts at byte 6. The old destination
            // pixel is an input of the blend, so drawing the same run twice blends twice.
            d[i] = CGetPixelWithAlpha24To24::GetBlendPixel(d[i], BlitLoad24(s + 3 * i), w);
        }
    }
};
// The fill counterpart of CCopyBlendStrip24To24: one colour and one alpha serve the whole run.
template <EBlit24Weight Weight>
class CFillBlendStrip24To24 {
public:
    static void Blend(void* dest, unsigned int pixel, unsigned int alpha, unsigned int count)
    {
        Pixel24* d = static_cast<Pixel24*>(dest);
        const Pixel24 v = BlitPixel24FromWord(pixel);
        // With a single alpha for the run, the weight is worked out once here and not per pixel as
        // in the copy form.
        const unsigned int w = Blit24Weight<Weight>(alpha);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CGetPixelWithAlpha24To24::GetBlendPixel(d[i], v, w);
    }
};

class CCopyAlphaStrip24To24 {
public:
    static void Draw(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        CCopyBlendStrip24To24<EBlit24Weight::Alpha>::Blend(dest, source, alpha, count);
    }
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        Draw(dest, source, alpha, count);
    }
};
class CFillAlphaStrip24To24 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        CFillBlendStrip24To24<EBlit24Weight::Alpha>::Blend(dest, pixel, alpha, count);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        Draw(dest, pixel, alpha, count);
    }
};
class CCopyTranslucentOpaqueStrip24To24 {
public:
    static void Draw(void* dest, const void* source, unsigned int count)
    {
        // No alpha run exists for opaque pixels; the weight W[255] comes from the opacity alone.
        CCopyBlendStrip24To24<EBlit24Weight::Opacity>::Blend(dest, source, nullptr, count);
    }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillTranslucentOpaqueStirp24To24 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        // The 255 only fills the parameter: the Opacity weight reads W[255] whatever is passed.
        CFillBlendStrip24To24<EBlit24Weight::Opacity>::Blend(dest, pixel, 255, count);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};
class CCopyTranslucentAlphaStrip24To24 {
public:
    static void Draw(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        // Each source alpha goes through W first, so a pixel's own transparency and the current
        // opacity both count.
        CCopyBlendStrip24To24<EBlit24Weight::OpacityOfAlpha>::Blend(dest, source, alpha, count);
    }
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count)
    {
        Draw(dest, source, alpha, count);
    }
};
class CFillTranslucentAlphaStrip24To24 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        CFillBlendStrip24To24<EBlit24Weight::OpacityOfAlpha>::Blend(dest, pixel, alpha, count);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count)
    {
        Draw(dest, pixel, alpha, count);
    }
};

// These aliases fix the run length N at compile time. The wrapper follows the argument list: the
// translucent opaque strips use the same one as the plain opaque strips, while strips with an
// alpha argument use the alpha wrappers.
template <unsigned int N>
using CConstCopyOpaqueStrip24To24 = CConstCopyStripOf<CCopyOpaqueStrip24To24, N>;
template <unsigned int N>
using CConstFillOpaqueStrip24To24 = CConstFillStripOf<CFillOpaqueStrip24To24, N>;
template <unsigned int N>
using CConstCopyAlphaStrip24To24 = CConstCopyAlphaStripOf<CCopyAlphaStrip24To24, N>;
template <unsigned int N>
using CConstFillAlphaStrip24To24 = CConstFillAlphaStripOf<CFillAlphaStrip24To24, N>;
template <unsigned int N>
using CConstCopyTranslucentOpaque24To24 = CConstCopyStripOf<CCopyTranslucentOpaqueStrip24To24, N>;
template <unsigned int N>
using CConstFillTranslucentOpaqueStrip24To24 = CConstFillStripOf<CFillTranslucentOpaqueStirp24To24, N>;
template <unsigned int N>
using CConstCopyTranslucentAlphaStrip24To24 = CConstCopyAlphaStripOf<CCopyTranslucentAlphaStrip24To24, N>;
template <unsigned int N>
using CConstFillTranslucentAlphaStrip24To24 = CConstFillAlphaStripOf<CFillTranslucentAlphaStrip24To24, N>;
