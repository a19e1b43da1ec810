// Copies into a 555 display (16 bits, bit 15 unused): the plain conversion (BlitNormalTo555) and
// the same brightened or darkened by 0..255 for the screen's brightness and fades.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitNormalWithGammaCorrection.h"

class CBlitNormalTo555 : public CBlitType {
public:
    // Registers 8-, 565-, 24- and 32-bit plain sources into 16-bit targets.
    CBlitNormalTo555();
    ~CBlitNormalTo555() override;
};

class CBlitNormalWithIncreasedGammaCorrectionTo555 : public CBlitType {
public:
    CBlitNormalWithIncreasedGammaCorrectionTo555();
    ~CBlitNormalWithIncreasedGammaCorrectionTo555() override;

    // Clamps the amount to 0..255; 555 fields gain amount >> 3, 8-bit channels the amount
    // (g_BlitTransColorBlend becomes (amount, amount, amount, 255)). Holds for every blit of
    // this class until the next call.
    void SetGammaCorrection(long amount);
    long GetGammaCorrection() const { return m_GammaCorrection; }

private:
    int32_t m_GammaCorrection = 0;
};

class CBlitNormalWithDecreasedGammaCorrectionTo555 : public CBlitType {
public:
    CBlitNormalWithDecreasedGammaCorrectionTo555();
    ~CBlitNormalWithDecreasedGammaCorrectionTo555() override;

    // Clamps the amount to 0..255; 555 fields lose amount >> 3, 8-bit channels are multiplied
    // by 255 - amount over 256 (g_BlitTransColorBlend becomes (255 - amount, ..., 255)).
    void SetGammaCorrection(long amount);
    long GetGammaCorrection() const { return m_GammaCorrection; }

private:
    int32_t m_GammaCorrection = 0;
};

extern CBlitNormalTo555 BlitNormalTo555;
extern CBlitNormalWithIncreasedGammaCorrectionTo555 BlitNormalWithIncreasedGammaCorrectionTo555;
extern CBlitNormalWithDecreasedGammaCorrectionTo555 BlitNormalWithDecreasedGammaCorrectionTo555;

// ---- Row strips (every pixel written, 0 included; palette, x and y not read) ----

// The low 16 bits of p15BitGamePaletteLookup[index].
class C8To15Strip {
public:
    static void DoStrip(unsigned short* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                        int, int);
};
// 565 to 555: red and the upper five green bits move down one bit, the lowest green bit is
// dropped.
class C16To15Strip {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int);
};
// Each channel rounded to 5 bits through the rounding tables.
class C24To15Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel24* source, unsigned int count, const unsigned char*, int,
                        int);
};
// Each channel truncated to 5 bits; the alpha is not read.
class CNoBlend32To15Strip {
public:
    static void DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                        int);
};
// The 555 conversion, then each field plus (minus) the 5-bit amount, clamped.
class CIncreasedGamma16To15Strip {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int);
};
class CDecreasedGamma16To15Strip {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count, const unsigned char*,
                        int, int);
};

// 8-bit channels with the fixed colour (add or multiply), then rounded to 555.
class C24To15StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel24, unsigned short, true, EBlitFixedColorTarget::Pack555> {};
class C32To15StripNoPixelAlphaFixedColorAddNoAlpha
    : public CFixedColorStrip<Pixel32, unsigned short, true, EBlitFixedColorTarget::Pack555> {};
class C24To15StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel24, unsigned short, false, EBlitFixedColorTarget::Pack555> {};
class C32To15StripNoPixelAlphaFixedColorBlendNoAlpha
    : public CFixedColorStrip<Pixel32, unsigned short, false, EBlitFixedColorTarget::Pack555> {};
