// The "Blend Amplify Light" blit mode (BlendAmplifyLightBlit): a light frame brightens the 16-bit
// picture under it in proportion to its own brightness; other pairs draw as plain copies.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"

class CBlitAmplifyLight : public CBlitType {
public:
    // Builds the add-and-clamp lookups and registers the mode's eight blit functions.
    CBlitAmplifyLight();
    ~CBlitAmplifyLight() override;
};

extern CBlitAmplifyLight BlendAmplifyLightBlit;

// Add-and-clamp lookups, indexed by destination channel d (0..31) x 32 + source channel s
// (0..31): v = d x (31 + s) / 31 rounded to nearest and clamped to 31, shifted into its field
// (red << 11, the upper five green bits << 6, blue as it is). Black stays black; a full source
// doubles the channel.
extern unsigned short pAddAndClampRedLookup[1024];
extern unsigned short pAddAndClampGreenLookup[1024];
extern unsigned short pAddAndClampBlueLookup[1024];

// The amplified 565 pixel of destination d under light s; the lowest green bit is always 0.
inline unsigned short BlitAmplify565(unsigned int d, unsigned int s)
{
    return static_cast<unsigned short>(pAddAndClampRedLookup[((d >> 11) & 31) * 32 + ((s >> 11) & 31)] |
                                       pAddAndClampGreenLookup[((d >> 6) & 31) * 32 + ((s >> 6) & 31)] |
                                       pAddAndClampBlueLookup[(d & 31) * 32 + (s & 31)]);
}

// ---- Strips ----

// Opaque runs of the light amplify what is under them (the fill uses its one pixel throughout).
class CCopyOpaqueStripAmplify16To16 {
public:
    static void DoStrip(void* dest, const void* source, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitAmplify565(d[i], BlitLoad16(s + 2 * i));
    }
};
class CFillOpaqueStripAmplify16To16 {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned int s = pixel & 0xFFFF;
        for (unsigned int i = 0; i < count; ++i)
            d[i] = BlitAmplify565(d[i], s);
    }
};

// Partly transparent pixels of a light come out pure white, at every opacity; neither the
// source nor the alpha is read.
class CCopyAlphaStrip16To16White {
public:
    static void DoStrip(void* dest, const void*, const unsigned char*, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = 0xFFFF;
    }
};
class CFillAlphaStrip16To16White {
public:
    static void DoStrip(void* dest, unsigned int, unsigned char, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = 0xFFFF;
    }
};

// ---- The mode's strip tables (the general strip in all 64 entries) ----

inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplify16To16 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripAmplify16To16>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplify16To16 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripAmplify16To16>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaWhite =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStrip16To16White>;
inline constexpr const FillAlphaStripFunction* FillAlphaWhite =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStrip16To16White>;

// The 8-bit light tables hold the black-bias lookup strips.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplifyLight8To8 =
    CopyOpaqueStripFuncTableBlackBias8To8;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplifyLight8To8 =
    FillOpaqueStripFuncTableBlackBias8To8;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplifyLight8To8Mix80_20 =
    CopyOpaqueStripFuncTableBlackBias8To8Mix80_20;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplifyLight8To8Mix80_20 =
    FillOpaqueStripFuncTableBlackBias8To8Mix80_20;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplifyLight8To8Mix60_40 =
    CopyOpaqueStripFuncTableBlackBias8To8Mix60_40;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplifyLight8To8Mix60_40 =
    FillOpaqueStripFuncTableBlackBias8To8Mix60_40;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplifyLight8To8Mix40_60 =
    CopyOpaqueStripFuncTableBlackBias8To8Mix40_60;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplifyLight8To8Mix40_60 =
    FillOpaqueStripFuncTableBlackBias8To8Mix40_60;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAmplifyLight8To8Mix20_80 =
    CopyOpaqueStripFuncTableBlackBias8To8Mix20_80;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAmplifyLight8To8Mix20_80 =
    FillOpaqueStripFuncTableBlackBias8To8Mix20_80;

// ---- The blit functions of the pairs this mode draws in its own way ----

using CBlitAmplifyLight5Level8To8 =
    CRLE5LevelToUncompressed<unsigned char, unsigned char, CopyOpaqueStripFuncTableAmplifyLight8To8,
                             FillOpaqueStripFuncTableAmplifyLight8To8,
                             CopyOpaqueStripFuncTableAmplifyLight8To8Mix80_20,
                             FillOpaqueStripFuncTableAmplifyLight8To8Mix80_20,
                             CopyOpaqueStripFuncTableAmplifyLight8To8Mix60_40,
                             FillOpaqueStripFuncTableAmplifyLight8To8Mix60_40,
                             CopyOpaqueStripFuncTableAmplifyLight8To8Mix40_60,
                             FillOpaqueStripFuncTableAmplifyLight8To8Mix40_60,
                             CopyOpaqueStripFuncTableAmplifyLight8To8Mix20_80,
                             FillOpaqueStripFuncTableAmplifyLight8To8Mix20_80, CGenericUsePaletteStrip>;
// Opaque runs amplified at full opacity and blended as a translucent copy below it; partly
// transparent runs white either way.
using CBlitAmplifyLightRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueStripFuncTableAmplify16To16,
                            FillOpaqueStripFuncTableAmplify16To16, CopyAlphaWhite, FillAlphaWhite,
                            CopyTranslucentOpaqueStripFuncTable16To16, FillTranslucentOpaqueStripFuncTable16To16,
                            CopyAlphaWhite, FillAlphaWhite, CGenericStrip>;
