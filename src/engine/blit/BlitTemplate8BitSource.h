// Strips that read 8-bit palette-index pixels: conversions to 16, 24 and 32 bits through the
// game-palette lookups or a colour table, and the 8-to-8 copies and palette mixes.
#pragma once

#include <cstring>

#include "blit/BlitTemplateFuncs.h"

// The 8-bit mix tables hold 256 x 256 palette indexes; until something fills them the
// strips that read them draw nothing.
inline const unsigned char* Blit8BitMixTable(const CPalette& table) { return BlitPaletteData(&table, 65536); }

// ---- Row strips of the uncompressed drivers ----

// Index to 565 through the game-palette lookup; index 0 leaves the destination.
class C8To16StripSkip0 {
public:
    static void DoStrip(unsigned short* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                        int, int)
    {
        // The table pointer is read once per strip, so the whole row uses one palette lookup.
        const unsigned int* lookup = CBlitType::p16BitGamePaletteLookup;
        for (unsigned int i = 0; i < count; ++i) {
            const unsigned int index = source[i];
            // The lookup entries are wider than a pixel; the cast keeps their low 16 bits, which
            // hold the 565 value.
            if (index != 0)
                dest[i] = static_cast<unsigned short>(lookup[index]);
        }
    }
};

// Index to 565 through the game-palette lookup, index 0 included (it gives 0).
class C8To16Strip {
public:
    static void DoStrip(unsigned short* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                        int, int)
    {
        const unsigned int* lookup = CBlitType::p16BitGamePaletteLookup;
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = static_cast<unsigned short>(lookup[source[i]]);
    }
};

// Index i to the colour table's bytes 3i, 3i + 1, 3i + 2 (blue, green, red); with
// SkipZero, index 0 leaves the destination; with 32-bit pixels the alpha becomes 255. The table
// is the one the dispatcher chose; without one nothing is drawn.
template <class TDest, bool SkipZero>
class C8ToColorTableStrip {
public:
    static constexpr unsigned int s_PaletteBytes = 768;

    // The table is passed in by the caller, whereas the 16-bit strips above fetch theirs from
    // CBlitType.
    static void DoStrip(TDest* dest, const unsigned char* source, unsigned int count, const unsigned char* palette,
                        int, int)
    {
        if (!palette)
            return;
        for (unsigned int i = 0; i < count; ++i) {
            const unsigned int index = source[i];
            // SkipZero is a template constant, so the non-skipping forms write index 0 like any
            // other colour.
            if (SkipZero && index == 0)
                continue;
            // Index 10 reads bytes 30, 31 and 32, and index 255 reads 765 to 767, so the table
            // must hold 768 bytes.
            const unsigned char* c = palette + 3 * index;
            dest[i].b = c[0];
            dest[i].g = c[1];
            dest[i].r = c[2];
            // This must be if constexpr: with an ordinary if, the access to the alpha member would
            // also have to compile for the three-byte pixel.
            if constexpr (sizeof(TDest) == 4)
                dest[i].a = 255;
        }
    }
};
// These four classes only fix the pixel type and the treatment of index 0; the inherited DoStrip
// does the work.
class C8To24StripSkip0 : public C8ToColorTableStrip<Pixel24, true> {};
class C8To24Strip : public C8ToColorTableStrip<Pixel24, false> {};
class C8To32StripSkip0 : public C8ToColorTableStrip<Pixel32, true> {};
class C8To32Strip : public C8ToColorTableStrip<Pixel32, false> {};

// 80 % source over 20 % destination through the Alpha20_80 mix table, whatever the opacity.
class CAlphaByteMixSource80_Dest20 {
public:
    static void DoStrip(unsigned char* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                        int, int)
    {
        const unsigned char* mix = Blit8BitMixTable(CBlitType::Alpha20_80);
        if (!mix)
            return;
        // The destination picks the row and the source the column: destination 2 and source 5 read
        // entry 2 * 256 + 5 = 517. Two byte values reach at most 65535, the last entry.
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = mix[unsigned(dest[i]) * 256 + source[i]];
    }
};

// ---- Run strips, 8 to 8 ----

class CCopyOpaqueStrip8To8 {
public:
    static void Draw(void* dest, const void* source, unsigned int count) { std::memcpy(dest, source, count); }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillOpaqueStrip8To8 {
public:
    // Only the low byte of the pixel word is the palette index; the mask drops the rest.
    static void Draw(void* dest, unsigned int pixel, unsigned int count) { std::memset(dest, int(pixel & 255), count); }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};

// The palette mixes: d = table[first * 256 + second], the table Alpha20_80 or Alpha40_60
// (20 % or 40 % of the first colour), with the source first for the fainter mixes.
template <bool Table40_60, bool SourceFirst>
class CMixStrip8To8 {
public:
    // Returns null while the chosen mix table is not available, and the callers must check for
    // that before they use Mix.
    static const unsigned char* GetTable()
    {
        return Blit8BitMixTable(Table40_60 ? CBlitType::Alpha40_60 : CBlitType::Alpha20_80);
    }
    // Swapping the two indexes swaps the shares, so two tables give four mixes. With d = 3 and s =
    // 10, entry 3 * 256 + 10 = 778 is read when the destination comes first, and 10 * 256 + 3 =
    // 2563 when the source does.
    static unsigned char Mix(const unsigned char* table, unsigned int d, unsigned int s)
    {
        return SourceFirst ? table[s * 256 + d] : table[d * 256 + s];
    }
};

// Mixes a run of source indexes into the destination. The base depends on template parameters, so
// its members have to be named through CBase to be found.
template <bool Table40_60, bool SourceFirst>
class CCopyMixStrip8To8 : public CMixStrip8To8<Table40_60, SourceFirst> {
    using CBase = CMixStrip8To8<Table40_60, SourceFirst>;

public:
    static void Draw(void* dest, const void* source, unsigned int count)
    {
        // The table is fetched and tested once per run; without it the destination stays as it
        // was.
        const unsigned char* table = CBase::GetTable();
        if (!table)
            return;
        unsigned char* d = static_cast<unsigned char*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CBase::Mix(table, d[i], s[i]);
    }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};

// The same mix as CCopyMixStrip8To8, with one source index for the whole run.
template <bool Table40_60, bool SourceFirst>
class CFillMixStrip8To8 : public CMixStrip8To8<Table40_60, SourceFirst> {
    using CBase = CMixStrip8To8<Table40_60, SourceFirst>;

public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        const unsigned char* table = CBase::GetTable();
        if (!table)
            return;
        unsigned char* d = static_cast<unsigned char*>(dest);
        // The mask keeps the index in 0 to 255; a larger value would take the table index past
        // 65535 when the source comes first.
        const unsigned int s = pixel & 255;
        for (unsigned int i = 0; i < count; ++i)
            d[i] = CBase::Mix(table, d[i], s);
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};

// The names give the source share, then the destination share. Here the destination comes first in
// Alpha20_80, so it keeps 20 % and the source gets 80 %.
class CCopyStrip8To8Mix80_20 : public CCopyMixStrip8To8<false, false> {};
class CFillStrip8To8Mix80_20 : public CFillMixStrip8To8<false, false> {};
// Destination first in Alpha40_60: 40 % destination, 60 % source.
class CCopyStrip8To8Mix60_40 : public CCopyMixStrip8To8<true, false> {};
class CFillStrip8To8Mix60_40 : public CFillMixStrip8To8<true, false> {};
// Source first in the same table, which turns the shares round: 40 % source, 60 % destination.
class CCopyStrip8To8Mix40_60 : public CCopyMixStrip8To8<true, true> {};
class CFillStrip8To8Mix40_60 : public CFillMixStrip8To8<true, true> {};
// Source first in Alpha20_80, the faintest mix: 20 % source, 80 % destination.
class CCopyStrip8To8Mix20_80 : public CCopyMixStrip8To8<false, true> {};
class CFillStrip8To8Mix20_80 : public CFillMixStrip8To8<false, true> {};

// Forms with the run length N fixed at compile time. The mixes use the same two wrappers as the
// opaque strips, because their copy and fill argument lists are the same.
template <unsigned int N>
using CConstCopyOpaqueStrip8To8 = CConstCopyStripOf<CCopyOpaqueStrip8To8, N>;
template <unsigned int N>
using CConstFillOpaqueStrip8To8 = CConstFillStripOf<CFillOpaqueStrip8To8, N>;
template <unsigned int N>
using CConstCopyStrip8To8Mix80_20 = CConstCopyStripOf<CCopyStrip8To8Mix80_20, N>;
template <unsigned int N>
using CConstFillStrip8To8Mix80_20 = CConstFillStripOf<CFillStrip8To8Mix80_20, N>;
template <unsigned int N>
using CConstCopyStrip8To8Mix60_40 = CConstCopyStripOf<CCopyStrip8To8Mix60_40, N>;
template <unsigned int N>
using CConstFillStrip8To8Mix60_40 = CConstFillStripOf<CFillStrip8To8Mix60_40, N>;
template <unsigned int N>
using CConstCopyStrip8To8Mix40_60 = CConstCopyStripOf<CCopyStrip8To8Mix40_60, N>;
template <unsigned int N>
using CConstFillStrip8To8Mix40_60 = CConstFillStripOf<CFillStrip8To8Mix40_60, N>;
template <unsigned int N>
using CConstCopyStrip8To8Mix20_80 = CConstCopyStripOf<CCopyStrip8To8Mix20_80, N>;
template <unsigned int N>
using CConstFillStrip8To8Mix20_80 = CConstFillStripOf<CFillStrip8To8Mix20_80, N>;

// ---- Run strips, 8 to 16 ----

class CCopyOpaqueStrip8To16 {
public:
    // Index 0 is drawn like any other here, as in C8To16Strip; a run has no transparent index to
    // skip.
    static void Draw(void* dest, const void* source, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        const unsigned char* s = static_cast<const unsigned char*>(source);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = static_cast<unsigned short>(CBlitType::p16BitGamePaletteLookup[s[i]]);
    }
    static void DoStrip(void* dest, const void* source, unsigned int count) { Draw(dest, source, count); }
};
class CFillOpaqueStrip8To16 {
public:
    static void Draw(void* dest, unsigned int pixel, unsigned int count)
    {
        unsigned short* d = static_cast<unsigned short*>(dest);
        // One lookup serves the whole run, and the mask keeps it within the 256 palette indexes.
        const unsigned short v = static_cast<unsigned short>(CBlitType::p16BitGamePaletteLookup[pixel & 255]);
        for (unsigned int i = 0; i < count; ++i)
            d[i] = v;
    }
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count) { Draw(dest, pixel, count); }
};
