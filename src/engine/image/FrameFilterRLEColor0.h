// CFilterRLEColor0: the run-length compression step of the filter chain (colour 0 being the
// transparent value), with the row compressor and the splits of 32-bit frames by opacity.
#pragma once

#include <cstdint>

#include "image/FrameFilters.h"
#include "image/PixelTypes.h"

class CFrame;

// Rows: control byte 0x80 + n skips n transparent pixels (n 1..127); 0x40 + n copies the n
// pixel values that follow (1..63); n alone repeats the one value that follows n times (1..63).
// Each stream starts with its total size as a little-endian 32-bit value; its row table gives
// each row's byte offset, row 0 at 4.
constexpr unsigned char kRLESkip = 0x80;
constexpr unsigned char kRLECopy = 0x40;
constexpr unsigned int kRLEMaxSkip = 127;
constexpr unsigned int kRLEMaxRun = 63;

class CFilterRLEColor0 : public CFrameFilter {
public:
    enum ALPHA_TYPE : uint32_t {
        ALPHA_TYPE_5_LEVEL = 0,        // 32-bit sources split into five opacity levels (8-bit output)
        ALPHA_TYPE_OPACITY_STREAM = 1,  // an opaque part and a translucent part with an opacity stream
    };

    explicit CFilterRLEColor0(ALPHA_TYPE alphaType);
    CFrameFilter* Clone() const override;
    // Compresses a plain frame in place (the rectangle is not used). True without change when
    // compression is off or the frame has no pixels; false, the frame keeping its pixels, for
    // a compressed frame or a depth and output this compressor cannot make drawable rows for.
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    ALPHA_TYPE GetAlphaType() const { return m_AlphaType; }

    // Compression for the whole program: off until switched on.
    static void GlobalEnableRLE(bool on);
    static bool GetGlobalEnableRLE();
    // A run of equal pixels becomes a fill only when longer than this (8); 64 means copies only.
    static void SetMinFillSize(unsigned int size);
    static unsigned int GetMinFillSize();
    // Running total of bytes saved by compression.
    static int64_t BytesSaved;

    // The two splits of a plain 32-bit frame; false when the frame is compressed (or, for the
    // opacity stream, when the output depth is not 8 or 16).
    bool Do32BitCompress5LevelAlpha(CFrame* frame);
    bool Do32BitCompress8BitAlpha(CFrame* frame);
    // Makes destination a plain frame of the source's size and depth, offsets 0, holding each
    // 32-bit pixel whose alpha a has low < a <= min(high, 255), and zero elsewhere.
    static void SetAlphaBits(CFrame* destination, const CFrame* source, unsigned int low, unsigned int high);
    // Dither a plain 32-bit frame's colours in place (alpha stays): to game-palette colours, or
    // to the 565 levels.
    static void DitherFrameTo8(CFrame* frame);
    static void DitherFrameTo16(CFrame* frame);

private:
    // The chain's wish to dither, read from the depth-change node after this one.
    bool GetChainDithers() const;

    ALPHA_TYPE m_AlphaType;
};

// ---- The row compressor, one member per pixel kind and sameness test ----

inline bool IsTotalyTransparent8(const unsigned char& p) { return p == 0; }
inline bool IsTotalyTransparent16(const uint16_t& p) { return p == 0; }
inline bool IsTotalyTransparent32(const Pixel32& p) { return p.a == 0; }

template <class TPixel>
inline bool IsSame(const TPixel& a, const TPixel& b)
{
    return a == b;
}
// Equal game-palette index of the colours.
bool IsSame32As8NoAlpha(const Pixel32& a, const Pixel32& b);
// Never: the translucent part for 8-bit output has no fill runs.
bool IsSame32As8Alpha(const Pixel32& a, const Pixel32& b);
// Equal 565 value.
bool IsSame32As16NoAlpha(const Pixel32& a, const Pixel32& b);
// Equal 565 value and equal alpha >> 3.
bool IsSame32As16Alpha(const Pixel32& a, const Pixel32& b);

template <class TPixel, bool (*TIsTransparent)(const TPixel&), bool (*TIsSame)(const TPixel&, const TPixel&),
          uint32_t TKindBit>
class CompressFuncTemplate {
public:
    // Compresses a plain frame of this pixel kind in place: sets the kind bit, replaces the row
    // table and the main buffer. False (frame unchanged) when it is not plain, has buffers the
    // compressed form would misread, or memory cannot be had.
    static bool Compress(CFrame* frame);
    // Appends one row of width pixels to out and answers the bytes written; out must have room
    // for GetWorstCaseRowBytes(width).
    static uint32_t CompressRLE(const TPixel* row, unsigned int width, unsigned char* out);
    // Every pixel in a run of its own: one control byte and one value each.
    static uint64_t GetWorstCaseRowBytes(unsigned int width) { return uint64_t(width) * (1 + sizeof(TPixel)); }
};

using CCompress8 = CompressFuncTemplate<unsigned char, IsTotalyTransparent8, IsSame<unsigned char>, 2>;
using CCompress16 = CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>;
using CCompress32As8Levels = CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>;
using CCompress32As8Opaque = CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>;
using CCompress32As8Translucent = CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>;
using CCompress32As16Opaque = CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4>;
using CCompress32As16Translucent = CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>;
