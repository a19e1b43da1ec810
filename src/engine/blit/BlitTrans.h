// The "Transparent Mask" blit mode (BlitTrans): draws a frame over another so that colour 0,
// alpha and the transparent runs of compressed frames leave the destination visible.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitTemplate16BitSource.h"
#include "blit/BlitTemplate24BitSource.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/BlitTemplate8BitSource.h"
#include "blit/BlitTemplateAnyBitSource.h"
#include "blit/BlitTemplateFuncs.h"

// Builds a blit mode from three layers: strip functions that draw one run, tables that pick a
// strip by run length, and blit templates bound to those tables. The constructor registers the
// Blit of each alias at the bottom under its depths and compression. Uncompressed aliases take two
// strip classes and no tables; for 32-bit sources the second is a single-alpha variant, for the
// others it repeats the first. Compressed aliases take copy and fill tables, and a table's
// position in that list decides which kind of run it draws.
class CBlitTrans : public CBlitType {
public:
    // Fills g_Clamp512To255 and registers the mode's eighteen blit functions.
    CBlitTrans();
    ~CBlitTrans() override;
};

// One object serves the whole program, so its settings are shared: CBlitXParams::Render sets the
// opacity for a single blit, for example 51 / 255 = 0.2, and puts it back to 1 straight after.
extern CBlitTrans BlitTrans;

// g_Clamp512To255[i] = min(i, 255). Idempotent; every mode whose strips read the table calls it
// from its constructor, so the table is ready whichever mode is built first.
void BlitFillClamp512To255();

// ---- The mode's strip tables (64 entries, indexed by run length) ----
// Constant data: entries 0 to 16 of the first 26 are the fixed-length members, the rest the
// general strip. Other modes pass them to the run-length dispatchers as template arguments.

inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable8To8 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyOpaqueStrip8To8, CCopyOpaqueStrip8To8>;
// Fill twin of the copy table above. The run-length templates take their tables in pairs, copy
// first and then fill, so a new copy table needs a fill table beside it.
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable8To8 =
    FixedLengthStripTable<FillStripFunction, CConstFillOpaqueStrip8To8, CFillOpaqueStrip8To8>;
// Second of the five level pairs in CBlitTrans5Level8To8, after the opaque one. The five copy
// tables share one type, so two levels swapped in that list still compile and only the picture
// shows it.
inline constexpr const CopyStripFunction* CopyStripFuncTable8To8Mix80_20 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyStrip8To8Mix80_20, CCopyStrip8To8Mix80_20>;
// Indexed like its copy twin: a run of 5 pixels reads a fixed-length member, a run of 20 reads the
// general strip.
inline constexpr const FillStripFunction* FillStripFuncTable8To8Mix80_20 =
    FixedLengthStripTable<FillStripFunction, CConstFillStrip8To8Mix80_20, CFillStrip8To8Mix80_20>;
// Third level pair. The fixed-length template and the general strip given here must do the same
// mix, or the colours of a run would change with its length.
inline constexpr const CopyStripFunction* CopyStripFuncTable8To8Mix60_40 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyStrip8To8Mix60_40, CCopyStrip8To8Mix60_40>;
inline constexpr const FillStripFunction* FillStripFuncTable8To8Mix60_40 =
    FixedLengthStripTable<FillStripFunction, CConstFillStrip8To8Mix60_40, CFillStrip8To8Mix60_40>;
// Fourth level pair, 40_60 and not 60_40. The names differ only in the order of the numbers and
// the tables have the same type, so the compiler cannot catch a mix-up.
inline constexpr const CopyStripFunction* CopyStripFuncTable8To8Mix40_60 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyStrip8To8Mix40_60, CCopyStrip8To8Mix40_60>;
inline constexpr const FillStripFunction* FillStripFuncTable8To8Mix40_60 =
    FixedLengthStripTable<FillStripFunction, CConstFillStrip8To8Mix40_60, CFillStrip8To8Mix40_60>;
// Last level pair, followed in the argument list by CGenericStrip. With an 8-bit destination each
// level has strips of its own; CBlitTrans5Level8To16 repeats one pair instead.
inline constexpr const CopyStripFunction* CopyStripFuncTable8To8Mix20_80 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyStrip8To8Mix20_80, CCopyStrip8To8Mix20_80>;
inline constexpr const FillStripFunction* FillStripFuncTable8To8Mix20_80 =
    FixedLengthStripTable<FillStripFunction, CConstFillStrip8To8Mix20_80, CFillStrip8To8Mix20_80>;

// First of the eight tables that fill the argument list of CBlitTransRLE16To16: opaque, alpha,
// translucent opaque and translucent alpha, each as copy then fill. CopyStripFunction is the same
// type whatever the depth, so the compiler does not notice a table made for another pixel size.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable16To16 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyOpaqueStrip16To16, CCopyOpaqueStrip16To16>;
// The inline keyword makes this one variable for the whole program although several files include
// the header; constexpr lets it serve as a template argument, which has to be a constant
// expression.
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable16To16 =
    FixedLengthStripTable<FillStripFunction, CConstFillOpaqueStrip16To16, CFillOpaqueStrip16To16>;
// The alpha tables have function types of their own and take the third, fourth, seventh and eighth
// table positions; the opaque and translucent opaque tables share the plain types.
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTable16To16 =
    FixedLengthStripTable<CopyAlphaStripFunction, CConstCopyAlphaStrip16To16, CCopyAlphaStrip16To16>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTable16To16 =
    FixedLengthStripTable<FillAlphaStripFunction, CConstFillAlphaStrip16To16, CFillAlphaStrip16To16>;
// Has the same type as the opaque copy table, which is why CBlitTransRLE16To32 can put an opaque
// table in this position. The fixed-length template has no "Strip" in its name, unlike its fill
// twin.
inline constexpr const CopyStripFunction* CopyTranslucentOpaqueStripFuncTable16To16 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyTranslucentOpaque16To16, CCopyTranslucentOpaqueStrip16To16>;
inline constexpr const FillStripFunction* FillTranslucentOpaqueStripFuncTable16To16 =
    FixedLengthStripTable<FillStripFunction, CConstFillTranslucentOpaqueStrip16To16,
                          CFillTranslucentOpaqueStrip16To16>;
// Seventh table of the list and of the same type as CopyAlphaStripFuncTable16To16, so exchanging
// the two would compile.
inline constexpr const CopyAlphaStripFunction* CopyTranslucentAlphaStripFuncTable16To16 =
    FixedLengthStripTable<CopyAlphaStripFunction, CConstCopyTranslucentAlphaStrip16To16,
                          CCopyTranslucentAlphaStrip16To16>;
// Closes the 16-bit set; in the argument list only CGenericStrip comes after it.
inline constexpr const FillAlphaStripFunction* FillTranslucentAlphaStripFuncTable16To16 =
    FixedLengthStripTable<FillAlphaStripFunction, CConstFillTranslucentAlphaStrip16To16,
                          CFillTranslucentAlphaStrip16To16>;

// Starts the 24-bit set, which has the same eight roles as the 16-bit one and goes to
// CBlitTransRLE24To24. Moving a declaration within the set changes nothing; the position in the
// alias is what counts.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable24To24 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyOpaqueStrip24To24, CCopyOpaqueStrip24To24>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable24To24 =
    FixedLengthStripTable<FillStripFunction, CConstFillOpaqueStrip24To24, CFillOpaqueStrip24To24>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTable24To24 =
    FixedLengthStripTable<CopyAlphaStripFunction, CConstCopyAlphaStrip24To24, CCopyAlphaStrip24To24>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTable24To24 =
    FixedLengthStripTable<FillAlphaStripFunction, CConstFillAlphaStrip24To24, CFillAlphaStrip24To24>;
// As in the 16-bit set, the fixed-length copy template is named without "Strip".
inline constexpr const CopyStripFunction* CopyTranslucentOpaqueStripFuncTable24To24 =
    FixedLengthStripTable<CopyStripFunction, CConstCopyTranslucentOpaque24To24, CCopyTranslucentOpaqueStrip24To24>;
// The general strip is spelled "Stirp" where it is declared, so the spelling here can only change
// together with that declaration.
inline constexpr const FillStripFunction* FillTranslucentOpaqueStripFuncTable24To24 =
    FixedLengthStripTable<FillStripFunction, CConstFillTranslucentOpaqueStrip24To24,
                          CFillTranslucentOpaqueStirp24To24>;
inline constexpr const CopyAlphaStripFunction* CopyTranslucentAlphaStripFuncTable24To24 =
    FixedLengthStripTable<CopyAlphaStripFunction, CConstCopyTranslucentAlphaStrip24To24,
                          CCopyTranslucentAlphaStrip24To24>;
// Last of the tables with equal source and destination depth, which all use FixedLengthStripTable.
// The converting tables below use GeneralStripTable.
inline constexpr const FillAlphaStripFunction* FillTranslucentAlphaStripFuncTable24To24 =
    FixedLengthStripTable<FillAlphaStripFunction, CConstFillTranslucentAlphaStrip24To24,
                          CFillTranslucentAlphaStrip24To24>;

// GeneralStripTable takes no fixed-length template, so a run of 5 pixels gets the general strip
// here, where the 8To8 table has a member for that length. CBlitTrans5Level8To16 passes this table
// for all five levels.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable8To16 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStrip8To16>;
// Passed five times as well, so a run of the weakest level is filled just as an opaque run is. A
// change to this strip shows in all five levels at once.
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable8To16 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStrip8To16>;
// Runs of 3 and of 40 pixels go through the same function, so the strip itself has to handle any
// length it is given.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable16To24 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStrip16To24>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable16To24 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStrip16To24>;
// Shares its function type with the 16To16 alpha tables, so it fits an alpha position of
// CRLEAlphaToUncompressed without a change to the template.
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTable16To24NoBlend =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStrip16To24NoBlend>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTable16To24NoBlend =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStrip16To24NoBlend>;
// CBlitTransRLE16To32 passes this table twice, as the opaque and as the translucent opaque copy
// table, so both kinds of run are drawn alike.
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTable16To32 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStrip16To32>;
// Used twice like its copy twin. To draw translucent runs differently, replace the second use in
// the alias; changing the strip would alter opaque runs too.
inline constexpr const FillStripFunction* FillOpaqueStripFuncTable16To32 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStrip16To32>;
// Stands in both the alpha and the translucent alpha position of CBlitTransRLE16To32, where
// CBlitTransRLE16To16 has a separate table for each.
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTable16To32NoBlend =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStrip16To32NoBlend>;
// Fourth and eighth table argument of CBlitTransRLE16To32, each time right after its copy twin.
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTable16To32NoBlend =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStrip16To32NoBlend>;

// ---- The blit functions, by (source depth, compression, destination depth) ----
// Named so that other modes registering the very same function for a pair use these.

using CBlitTrans8To8 = CUncompressedToUncompressed<unsigned char, unsigned char, CSkipColor0Strip<unsigned char>,
                                                   CSkipColor0Strip<unsigned char>>;
using CBlitTrans8To16 = CUncompressedToUncompressed<unsigned char, unsigned short, C8To16StripSkip0, C8To16StripSkip0>;
using CBlitTrans8To24 = CUncompressedToUncompressed<unsigned char, Pixel24, C8To24StripSkip0, C8To24StripSkip0>;
using CBlitTrans8To32 = CUncompressedToUncompressed<unsigned char, Pixel32, C8To32StripSkip0, C8To32StripSkip0>;
using CBlitTrans16To16 = CUncompressedToUncompressed<unsigned short, unsigned short, CSkipColor0Strip<unsigned short>,
                                                     CSkipColor0Strip<unsigned short>>;
using CBlitTrans16To24 = CUncompressedToUncompressed<unsigned short, Pixel24, C16To24StripSkip0, C16To24StripSkip0>;
using CBlitTrans16To32 = CUncompressedToUncompressed<unsigned short, Pixel32, C16To32Strip, C16To32Strip>;
using CBlitTrans24To24 = CUncompressedToUncompressed<Pixel24, Pixel24, CMemCopyStrip<Pixel24>, CMemCopyStrip<Pixel24>>;
using CBlitTrans24To32 = CUncompressedToUncompressed<Pixel24, Pixel32, C24To32Strip, C24To32Strip>;
using CBlitTrans32To24 = CUncompressedToUncompressed<Pixel32, Pixel24, C32To24Strip, CSingleAlpha32To24Strip>;
using CBlitTrans32To32 = CUncompressedToUncompressed<Pixel32, Pixel32, C32To32MMXStrip, CSingleAlpha32To32MMXStrip>;
using CBlitTrans32To16 = CUncompressedToUncompressed<Pixel32, unsigned short, C32To16Strip, CSingleAlpha32To16Strip>;

using CBlitTrans5Level8To8 =
    CRLE5LevelToUncompressed<unsigned char, unsigned char, CopyOpaqueStripFuncTable8To8, FillOpaqueStripFuncTable8To8,
                             CopyStripFuncTable8To8Mix80_20, FillStripFuncTable8To8Mix80_20,
                             CopyStripFuncTable8To8Mix60_40, FillStripFuncTable8To8Mix60_40,
                             CopyStripFuncTable8To8Mix40_60, FillStripFuncTable8To8Mix40_60,
                             CopyStripFuncTable8To8Mix20_80, FillStripFuncTable8To8Mix20_80, CGenericStrip>;
using CBlitTrans5Level8To16 =
    CRLE5LevelToUncompressed<unsigned char, unsigned short, CopyOpaqueStripFuncTable8To16,
                             FillOpaqueStripFuncTable8To16, CopyOpaqueStripFuncTable8To16,
                             FillOpaqueStripFuncTable8To16, CopyOpaqueStripFuncTable8To16,
                             FillOpaqueStripFuncTable8To16, CopyOpaqueStripFuncTable8To16,
                             FillOpaqueStripFuncTable8To16, CopyOpaqueStripFuncTable8To16,
                             FillOpaqueStripFuncTable8To16, CGenericStrip>;
using CBlitTransRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueStripFuncTable16To16,
                            FillOpaqueStripFuncTable16To16, CopyAlphaStripFuncTable16To16,
                            FillAlphaStripFuncTable16To16, CopyTranslucentOpaqueStripFuncTable16To16,
                            FillTranslucentOpaqueStripFuncTable16To16, CopyTranslucentAlphaStripFuncTable16To16,
                            FillTranslucentAlphaStripFuncTable16To16, CGenericStrip>;
using CBlitTransRLE16To32 =
    CRLEAlphaToUncompressed<unsigned short, Pixel32, CopyOpaqueStripFuncTable16To32, FillOpaqueStripFuncTable16To32,
                            CopyAlphaStripFuncTable16To32NoBlend, FillAlphaStripFuncTable16To32NoBlend,
                            CopyOpaqueStripFuncTable16To32, FillOpaqueStripFuncTable16To32,
                            CopyAlphaStripFuncTable16To32NoBlend, FillAlphaStripFuncTable16To32NoBlend, CGenericStrip>;
using CBlitTransRLE24To24 =
    CRLEAlphaToUncompressed<Pixel24, Pixel24, CopyOpaqueStripFuncTable24To24, FillOpaqueStripFuncTable24To24,
                            CopyAlphaStripFuncTable24To24, FillAlphaStripFuncTable24To24,
                            CopyTranslucentOpaqueStripFuncTable24To24, FillTranslucentOpaqueStripFuncTable24To24,
                            CopyTranslucentAlphaStripFuncTable24To24, FillTranslucentAlphaStripFuncTable24To24,
                            CGenericStrip>;
using CBlitTransRLE24To32 =
    CRLEAlphaToUncompressed<Pixel24, Pixel32, CopyOpaqueStripFuncTable24To24, FillOpaqueStripFuncTable24To24,
                            CopyAlphaStripFuncTable24To24, FillAlphaStripFuncTable24To24,
                            CopyTranslucentOpaqueStripFuncTable24To24, FillTranslucentOpaqueStripFuncTable24To24,
                            CopyTranslucentAlphaStripFuncTable24To24, FillTranslucentAlphaStripFuncTable24To24,
                            CGenericStrip>;
