// CBlitType, the base of every blit mode: the registry of blit functions by pixel format with
// its one-entry lookup cache, the opacity in three forms, and the colour tables of the strips.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "image/Palette.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CFrameInterface;
class CFrame;
class CMemFileBuf;
class CBlitType;

// One blit: both rectangles in buffer pixels of their frame, right and bottom exclusive,
// already clipped and of equal size; the mode supplies the opacity.
typedef void (*BlitFunction)(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                             const CRect* destRect, const CBlitType* blitType);

// Strip functions: each writes one horizontal run of count destination pixels.
// Opaque copy: count source pixels, converted to the destination format.
typedef void (*CopyStripFunction)(void* dest, const void* source, unsigned int count);
// Opaque fill: count copies of one source pixel value (in the low bits of the word).
typedef void (*FillStripFunction)(void* dest, unsigned int pixel, unsigned int count);
// Alpha copy: count source pixels, each blended with its own alpha byte.
typedef void (*CopyAlphaStripFunction)(void* dest, const void* source, const unsigned char* alpha,
                                       unsigned int count);
// Alpha fill: one source pixel blended with one alpha byte over count pixels.
typedef void (*FillAlphaStripFunction)(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count);
// Row strip of the uncompressed drivers: palette is the colour table or lookup the driver
// chose (or null); destX, destY are the destination coordinates of the row's first pixel.
template <class TDest, class TSource>
using RowStripFunction = void (*)(TDest* dest, const TSource* source, unsigned int count,
                                  const unsigned char* palette, int destX, int destY);

// Strip tables are indexed by run length: a run of n pixels calls entry n with count n.
constexpr unsigned int kStripTableSize = 64;
typedef CopyStripFunction CopyStripFuncTable[kStripTableSize];
typedef FillStripFunction FillStripFuncTable[kStripTableSize];
typedef CopyAlphaStripFunction CopyAlphaStripFuncTable[kStripTableSize];
typedef FillAlphaStripFunction FillAlphaStripFuncTable[kStripTableSize];

// Frame flag bits read by the lookup: one depth bit, and the compression code (flags & 0xE).
constexpr uint32_t kBlitFlagsDepth8 = 0x20;
constexpr uint32_t kBlitFlagsDepth16 = 0x40;
constexpr uint32_t kBlitFlagsDepth24 = 0x80;
constexpr uint32_t kBlitFlagsDepth32 = 0x100;
constexpr uint32_t kBlitFlagsDepthMask = 0x1E0;
constexpr uint32_t kBlitFlagsCompressionMask = 0xE;
constexpr uint32_t kBlitFlagsKeyMask = 0x1EE;
constexpr uint32_t kBlitCompressionNone = 0;
constexpr uint32_t kBlitCompression5Level = 2;  // 8-bit five-level run-length
constexpr uint32_t kBlitCompressionAlpha = 4;   // run-length with an alpha stream

// One registry entry: the four format fields and the function.
struct CBlitFuncInfo {
    uint32_t m_SourceBitDepth;
    uint32_t m_SourceCompression;
    uint32_t m_DestBitDepth;
    uint32_t m_DestCompression;
    BlitFunction m_Function;  // kept at full pointer width
};

class CBlitType {
public:
    // Opacity 1.0 (level 255, index 0), an empty registry and an empty cache.
    CBlitType();
    virtual ~CBlitType() = 0;
    CBlitType(const CBlitType&) = delete;
    CBlitType& operator=(const CBlitType&) = delete;

    // The function for a (source, destination) pair, or null. Consecutive lookups with the
    // same flags key answer from the cache (null answers are cached too).
    virtual BlitFunction GetBlitFunction(const CFrameInterface* source, const CFrameInterface* dest) const;
    // The mode's remap palette (a colour table or a 256 x 256 lookup for 8-bit sources).
    virtual const CPalette* GetRemapPalette() const;
    // The mode's state is its opacity: 4 bytes, a little-endian float.
    virtual void WriteState(CMemFileBuf* file) const;
    // Reads the 4 bytes WriteState wrote and sets the opacity as SetOpacity does.
    virtual void ReadState(CMemFileBuf* file);
    virtual bool DebugRequiresSameSizeSourceAndDest() const;
    // Null in every mode. Note: CFrame::BlitFast must pass CFrameInterface pointers so the
    // overload above is chosen.
    virtual BlitFunction GetBlitFunction(const CFrame* source, const CFrame* dest) const;

    // Enters one function; a later registration for the same four fields replaces the earlier.
    void RegisterBlitFunction(unsigned int sourceDepth, unsigned int sourceCompression, unsigned int destDepth,
                              unsigned int destCompression, BlitFunction function);
    // The first entry whose four fields equal the arguments, or null.
    BlitFunction FindBlitFunction(unsigned int sourceDepth, unsigned int sourceCompression, unsigned int destDepth,
                                  unsigned int destCompression) const;
    // ((source flags & 0x1EE) << 16) + (destination flags & 0x1EE).
    unsigned int GetSourceDestFrameFlags1616(const CFrameInterface* source, const CFrameInterface* dest) const;
    unsigned int GetNumBlitFunctions() const { return m_BlitFunctions.GetCount(); }
    const CBlitFuncInfo& GetBlitFuncInfo(unsigned int i) const { return m_BlitFunctions[i]; }

    // Sets the opacity, its level 0..255 (rounded to nearest, ties to even) and its six-level
    // index. Values outside 0..1 are clamped, NaN gives 0.
    void SetOpacity(float opacity);
    float GetOpacity() const { return m_Opacity; }
    // 0..255; the row of pAlphaMullTable for translucent strips.
    unsigned int GetOpacity256Level() const { return m_Opacity256Level; }
    // 0..5, 0 = the opaque band; chooses among the five-level run-length streams.
    unsigned int GetOpacity6Level() const { return m_Opacity6Level; }

    // Builds the rounding tables, pAlphaMullTable and the six-level lookup. Neither argument
    // is read (start-up passes "GamePalette", "Palettes"); returns 0.
    static int LoadAndSetGamePaletteFromBMP(const char* name, const char* folder);
    // 8-bit channels packed into 555 or 565: through the rounding tables once they exist, by
    // shifts before.
    static unsigned int RGBTo15Bit(unsigned int r, unsigned int g, unsigned int b);
    static unsigned int RGBTo16Bit(unsigned int r, unsigned int g, unsigned int b);
    // Fills p15BitGamePaletteLookup and p16BitGamePaletteLookup from the palette: index 0 gives
    // 0, and black at any other index gives the nearest non-zero value (blue 8).
    static void Set8To16BitLookups(const CPalette* palette);
    static CPalette* GetGamePalette() { return &GamePalette; }

    // ---- Colour tables shared by every mode (zero until LoadAndSetGamePaletteFromBMP) ----
    static unsigned int RoundingTable8To5Bit[256];        // (v * 31 + 127) / 255
    static unsigned int RoundingTable8To5BitShift5[256];  // the same << 5
    static unsigned int RoundingTable8To5BitShift10[256];
    static unsigned int RoundingTable8To5BitShift11[256];
    static unsigned int RoundingTable8To6BitShift5[256];  // ((v * 63 + 127) / 255) << 5
    // [a][b] = (a * b) / 255 truncated; row a is an opacity level, column b an alpha or channel.
    static unsigned int pAlphaMullTable[256][256];
    // level -> 5 - ((6 * level) >> 8).
    static unsigned int pOpacityLookup256LevelTo6Level[256];
    // The row of pAlphaMullTable for the translucent blit in progress (set by the drivers).
    static const unsigned int* pCurAlphaMullTable;
    // Palette index to 555 / 565 (filled by Set8To16BitLookups).
    static unsigned int p15BitGamePaletteLookup[256];
    static unsigned int p16BitGamePaletteLookup[256];

    // The 8-bit palette path: created here, filled by nothing in the blitters. CColor fills
    // InvGamePalette15 on demand from GamePalette once GamePalette has colours.
    static CPalette GamePalette;
    static CPalette InvGamePalette15;
    static CPalette InvGamePalette16;
    static CPalette Alpha20_80;
    static CPalette Alpha40_60;
    static unsigned int GamePalettIndexRedComponent[256];
    static unsigned int GamePalettIndexGreenComponent[256];
    static unsigned int GamePalettIndexBlueComponent[256];
    static unsigned int TransMul20Shift8[256];
    static unsigned int TransMul40Shift8[256];
    static unsigned int TransMul60Shift8[256];
    static unsigned int TransMul80Shift8[256];

protected:
    CPalette m_RemapPalette;
    CList<CBlitFuncInfo> m_BlitFunctions;
    float m_Opacity = 1.0f;
    unsigned int m_Opacity6Level = 0;
    unsigned int m_Opacity256Level = 255;
    mutable unsigned int m_LastFlagsKey = 0;
    mutable BlitFunction m_LastBlitFunction = nullptr;
};

// Sets count bytes at dest to the low byte of value.
void FastByteFill(unsigned char* dest, unsigned int value, unsigned int count);

// min(i, 255) for sums of two 8-bit values; filled by the "Transparent Mask" mode.
extern unsigned int g_Clamp512To255[512];

// Expansion of 5- and 6-bit channels to 8 bits, rounded.
extern const unsigned int pTable5BitTo8Bit[32];
extern const unsigned int pTable6BitTo8Bit[64];

inline unsigned int GetRed_16_0To255(unsigned int v) { return pTable5BitTo8Bit[(v >> 11) & 31]; }
inline unsigned int GetGreen_16_0To255(unsigned int v) { return pTable6BitTo8Bit[(v >> 5) & 63]; }
inline unsigned int GetBlue_16_0To255(unsigned int v) { return pTable5BitTo8Bit[v & 31]; }
