// The "Blend Black Bias" and "Blend Test Light" blit modes: 8-bit pixels combined with what is
// under them through a 64K palette lookup, plain copies and alpha blends at the other depths.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"

class CBlitBlackBias : public CBlitType {
public:
    // Registers the nine blit functions of the mode; both global objects run it.
    CBlitBlackBias();
    ~CBlitBlackBias() override;
};

// Two objects of one class, so that each keeps an opacity of its own.
extern CBlitBlackBias BlackBiasBlit;
extern CBlitBlackBias BlendTestLightBlit;

// ---- Strips through the 64K lookup ----
// The lookup holds 256 x 256 palette indexes: byte (s << 8) + d is source index s drawn over
// destination index d. The run strips read it through CGenericUsePaletteStrip::pCurLookup and
// draw nothing while no lookup of that size is installed.

// The lookup row of a source index at a mix level: level 0 is row s itself; levels 1 to 4 (80,
// 60, 40 and 20 % source) take the row from TransMul80Shift8 .. TransMul20Shift8. Only the row
// bits of those entries are used, so whatever a table holds still indexes inside the lookup.
template <unsigned int Level>
inline unsigned int BlitLookupRow(unsigned int s)
{
    s &= 255;
    if constexpr (Level == 0)
        return s << 8;
    else if constexpr (Level == 1)
        return CBlitType::TransMul80Shift8[s] & 0xFF00u;
    else if constexpr (Level == 2)
        return CBlitType::TransMul60Shift8[s] & 0xFF00u;
    else if constexpr (Level == 3)
        return CBlitType::TransMul40Shift8[s] & 0xFF00u;
    else
        return CBlitType::TransMul20Shift8[s] & 0xFF00u;
}

template <unsigned int Level>
class CCopyOpaqueStripLookup64K8To8Base {
public:
    static void DoStrip(void* dest, const void* source, unsigned int count)
    {
        const unsigned char* lookup = CGenericUsePaletteStrip::pCurLookup;
        if (!lookup)
            return;
        unsigned char* d = static_cast<unsigned char*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = lookup[BlitLookupRow<Level>(s[i]) + d[i]];
    }
};
template <unsigned int Level>
class CFillOpaqueStripLookup64K8To8Base {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count)
    {
        const unsigned char* lookup = CGenericUsePaletteStrip::pCurLookup;
        if (!lookup)
            return;
        unsigned char* d = static_cast<unsigned char*>(dest);
        const unsigned int row = BlitLookupRow<Level>(pixel);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = lookup[row + d[i]];
    }
};

class CCopyOpaqueStripLookup64K8To8 : public CCopyOpaqueStripLookup64K8To8Base<0> {};
class CFillOpaqueStripLookup64K8To8 : public CFillOpaqueStripLookup64K8To8Base<0> {};
class CCopyOpaqueStripLookup64K8To8Mix80_20 : public CCopyOpaqueStripLookup64K8To8Base<1> {};
class CFillOpaqueStripLookup64K8To8Mix80_20 : public CFillOpaqueStripLookup64K8To8Base<1> {};
class CCopyOpaqueStripLookup64K8To8Mix60_40 : public CCopyOpaqueStripLookup64K8To8Base<2> {};
class CFillOpaqueStripLookup64K8To8Mix60_40 : public CFillOpaqueStripLookup64K8To8Base<2> {};
class CCopyOpaqueStripLookup64K8To8Mix40_60 : public CCopyOpaqueStripLookup64K8To8Base<3> {};
class CFillOpaqueStripLookup64K8To8Mix40_60 : public CFillOpaqueStripLookup64K8To8Base<3> {};
class CCopyOpaqueStripLookup64K8To8Mix20_80 : public CCopyOpaqueStripLookup64K8To8Base<4> {};
class CFillOpaqueStripLookup64K8To8Mix20_80 : public CFillOpaqueStripLookup64K8To8Base<4> {};

// Row strip of the uncompressed 8-to-8 lookup blit: d = P[(s << 8) + d], P the lookup the
// dispatcher hands over (the mode's remap palette, or at full opacity the source's own when it
// is large enough); without one nothing is drawn.
class CBlit8To8Lookup64KStrip {
public:
    static constexpr unsigned int s_PaletteBytes = 65536;

    static void DoStrip(unsigned char* dest, const unsigned char* source, unsigned int count,
                        const unsigned char* palette, int, int)
    {
        if (!palette)
            return;
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = palette[(unsigned(source[i]) << 8) + dest[i]];
    }
};

// ---- The mode's strip tables (the lookup strip in all 64 entries) ----

inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableBlackBias8To8 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripLookup64K8To8>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableBlackBias8To8 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripLookup64K8To8>;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableBlackBias8To8Mix80_20 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripLookup64K8To8Mix80_20>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableBlackBias8To8Mix80_20 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripLookup64K8To8Mix80_20>;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableBlackBias8To8Mix60_40 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripLookup64K8To8Mix60_40>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableBlackBias8To8Mix60_40 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripLookup64K8To8Mix60_40>;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableBlackBias8To8Mix40_60 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripLookup64K8To8Mix40_60>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableBlackBias8To8Mix40_60 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripLookup64K8To8Mix40_60>;
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableBlackBias8To8Mix20_80 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripLookup64K8To8Mix20_80>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableBlackBias8To8Mix20_80 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripLookup64K8To8Mix20_80>;

// ---- The blit functions of the pairs this mode draws in its own way ----

using CBlitLookup64K8To8 = CUncompressedToUncompressed<unsigned char, unsigned char, CBlit8To8Lookup64KStrip,
                                                       CBlit8To8Lookup64KStrip>;
using CBlitBlackBias5Level8To8 =
    CRLE5LevelToUncompressed<unsigned char, unsigned char, CopyOpaqueStripFuncTableBlackBias8To8,
                             FillOpaqueStripFuncTableBlackBias8To8, CopyOpaqueStripFuncTableBlackBias8To8Mix80_20,
                             FillOpaqueStripFuncTableBlackBias8To8Mix80_20,
                             CopyOpaqueStripFuncTableBlackBias8To8Mix60_40,
                             FillOpaqueStripFuncTableBlackBias8To8Mix60_40,
                             CopyOpaqueStripFuncTableBlackBias8To8Mix40_60,
                             FillOpaqueStripFuncTableBlackBias8To8Mix40_60,
                             CopyOpaqueStripFuncTableBlackBias8To8Mix20_80,
                             FillOpaqueStripFuncTableBlackBias8To8Mix20_80, CGenericUsePaletteStrip>;
