// CFilterChangeBitDepth: the last step of a load chain, converting each frame once to the output
// bit depth, in place, for plain rows and for the pixels inside run-length rows alike.
#pragma once

#include <cstdint>

#include "image/FrameFilters.h"

class CFrame;
class CPalette;
class CErrorDifuseDither;

class CFilterChangeBitDepth : public CFrameFilter {
public:
    // depth: 8, 16, 24 or 32.
    CFilterChangeBitDepth(bool dither, unsigned int depth);
    CFrameFilter* Clone() const override;
    // Converts the frame (which must be a CFrame; the rectangle is not used). A frame without
    // pixels only takes the output depth's flag; one already at the output depth, or an output
    // of 32, is left alone. False, the frame unchanged, for a conversion this filter cannot make
    // into a form that can be drawn.
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;

    unsigned int GetOutputDepth() const { return m_OutputDepth; }
    bool GetDither() const { return m_Dither; }

    // palette: the inverse game palette (15-bit colour to index).
    bool ChangeTo8Bit(CFrame* frame, CPalette* palette);
    bool ChangeTo16Bit(CFrame* frame, CPalette* palette);
    bool ChangeTo24Bit(CFrame* frame, CPalette* palette);
    bool ChangeUnCompressedTo8Bit(CFrame* frame, CPalette* palette);

private:
    unsigned int m_OutputDepth;
    bool m_Dither;
};

// ---- Pixel converters: one stored pixel to its output form ----

// The game-palette index of a colour through the inverse game palette (indices 1 to 254).
unsigned int GetPaletteIndexForColor(CPalette* palette, unsigned int r, unsigned int g, unsigned int b);

struct CPixel24To8 {
    static constexpr unsigned int s_InBytes = 3, s_OutBytes = 1;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette* palette)
    {
        out[0] = static_cast<unsigned char>(GetPaletteIndexForColor(palette, in[2], in[1], in[0]));
    }
};
struct CPixel32To8 {
    static constexpr unsigned int s_InBytes = 4, s_OutBytes = 1;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette* palette)
    {
        out[0] = static_cast<unsigned char>(GetPaletteIndexForColor(palette, in[2], in[1], in[0]));
    }
};
// 565 through CBlitType::RGBTo16Bit, stored little-endian.
void StoreRGBAs16Bit(unsigned char* out, unsigned int r, unsigned int g, unsigned int b);
struct CPixel24To16 {
    static constexpr unsigned int s_InBytes = 3, s_OutBytes = 2;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette*) { StoreRGBAs16Bit(out, in[2], in[1], in[0]); }
};
struct CPixel32To16Color {
    static constexpr unsigned int s_InBytes = 4, s_OutBytes = 2;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette*) { StoreRGBAs16Bit(out, in[2], in[1], in[0]); }
};
struct CPixel32To24Color {
    static constexpr unsigned int s_InBytes = 4, s_OutBytes = 3;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette*)
    {
        const unsigned char b = in[0], g = in[1], r = in[2];
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
};
struct CPixel32ToAlpha {
    static constexpr unsigned int s_InBytes = 4, s_OutBytes = 1;
    static void Convert(const unsigned char* in, unsigned char* out, CPalette*) { out[0] = in[3]; }
};

// What happens on a skip run while a stream is rewritten: nothing.
struct CSkipBlackDoNothing {
    static void Skip(unsigned int /*count*/) {}
};

// Rewrites one run-length stream in place with a converter, keeping its runs: copy runs keep
// their pixel count and fill runs their one pixel. With keepControlBytes off the result has no
// control bytes at all: one output value per copied pixel and per fill run (an opacity stream).
// A null buffer is left alone (true). False, the stream unchanged, when its rows or runs do not
// fit inside it (IsValid). The ditherer is not used.
template <class TConverter, class TPolicy = CSkipBlackDoNothing>
class CRLEChangeBitDepth {
public:
    // Whether every row of the stream starts after the previous row's data and its runs, which
    // must add up to the width, lie inside the stream (a null buffer is valid).
    static bool IsValid(const unsigned char* buffer, const uint32_t* yTable, unsigned int width, unsigned int height);
    static bool Compress(unsigned char* buffer, uint32_t* yTable, unsigned int width, unsigned int height,
                         bool keepControlBytes, CErrorDifuseDither* ditherer, CPalette* palette);
};
