// The blit drivers every mode builds its blit functions from: dispatchers that choose strips by
// opacity and clipping, row walkers, the run-length row decoders, and the shared blend rules.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "blit/Blit.h"
#include "image/FrameInterface.h"
#include "image/Palette.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

// ---------------------------------------------------------------------------------------------
// Pixel access
// ---------------------------------------------------------------------------------------------

// Run-length streams pack pixels at any byte offset, so stream pixels are read bytewise.
template <class TPixel>
struct CBlitPixelTraits;

template <>
struct CBlitPixelTraits<unsigned char> {
    static constexpr unsigned int s_Bytes = 1;
    static unsigned int ReadWord(const unsigned char* p) { return p[0]; }
};
template <>
struct CBlitPixelTraits<unsigned short> {
    static constexpr unsigned int s_Bytes = 2;
    static unsigned int ReadWord(const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
};
template <>
struct CBlitPixelTraits<Pixel24> {
    static constexpr unsigned int s_Bytes = 3;
    // Blue | green << 8 | red << 16, the form fill strips receive.
    static unsigned int ReadWord(const unsigned char* p)
    {
        return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16;
    }
};
template <>
struct CBlitPixelTraits<Pixel32> {
    static constexpr unsigned int s_Bytes = 4;
    static unsigned int ReadWord(const unsigned char* p)
    {
        return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
    }
};

// Unaligned-safe loads and stores (they compile to plain moves).
inline unsigned int BlitLoad16(const void* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void BlitStore16(void* p, unsigned int v)
{
    uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
}
inline uint32_t BlitLoad32(const void* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void BlitStore32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The hottest strips run eight pixels at a time in the compiler's generic vectors (plain SSE2
// on x86-64, whatever the target offers elsewhere); other compilers, and big-endian targets
// (the vector code reads channels by their byte order), take the one-pixel path, which gives
// the same results.
// A build may ask for the one-pixel path (the tests compile it so, to compare the two).
#ifndef ORB_BLIT_VECTORS
#if defined(__GNUC__) && !defined(__clang__) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ORB_BLIT_VECTORS 1
#else
#define ORB_BLIT_VECTORS 0
#endif
#endif

#if ORB_BLIT_VECTORS
// The strips' 16-byte generic vectors.
typedef uint8_t BlitU8x16 __attribute__((vector_size(16)));
typedef int16_t BlitS16x8 __attribute__((vector_size(16)));
typedef uint16_t BlitU16x8 __attribute__((vector_size(16)));
typedef uint32_t BlitU32x4 __attribute__((vector_size(16)));

// Eight 32-bit pixels (two vectors) narrowed to one 16-bit lane per pixel: bytes 0 and 2 of
// each pixel (blue | red << 8) or bytes 1 and 3 (green | alpha << 8). Taking every other byte
// compiles to a mask or shift and one pack even on plain SSE2, where narrowing 32-bit lanes to
// 16 bits directly takes a chain of five shuffles.
inline BlitU16x8 BlitEvenBytes(BlitU8x16 a, BlitU8x16 b)
{
    return BlitU16x8(__builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30));
}
inline BlitU16x8 BlitOddBytes(BlitU8x16 a, BlitU8x16 b)
{
    return BlitU16x8(__builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31));
}
#endif

// ---- Exact closed forms of the colour tables, for strips that convert several pixels at once ----
// pTable5BitTo8Bit[x] = (x * 1053 + 65) >> 7 and pTable6BitTo8Bit[x] = (x * 259 + 33) >> 6 (the
// rounding back is beside the strips that use it). The tests hold them to the tables at every
// value.
constexpr unsigned int kExpand5Mul = 1053, kExpand5Add = 65, kExpand5Shift = 7;
constexpr unsigned int kExpand6Mul = 259, kExpand6Add = 33, kExpand6Shift = 6;

#if ORB_BLIT_VECTORS
// The factors of the closed forms below, read from variables so that each product stays one
// multiplication instead of the chain of shifts and additions a compiler makes of a constant.
inline uint16_t g_BlitWiden5Factor = kExpand5Mul, g_BlitWiden6Factor = kExpand6Mul;

// The 565 fields of eight pixels widened to 8 bits, exactly as the expansion tables do.
inline BlitU16x8 BlitWiden5(BlitU16x8 field, uint16_t factor = g_BlitWiden5Factor)
{
    return (field * factor + kExpand5Add) >> kExpand5Shift;
}
inline BlitU16x8 BlitWiden6(BlitU16x8 field, uint16_t factor = g_BlitWiden6Factor)
{
    return (field * factor + kExpand6Add) >> kExpand6Shift;
}

// Eight pixels' blue, green, red and fourth bytes (each the low byte of a 16-bit lane) as
// B, G, R, A pixels: pixels 0 to 3 in first, 4 to 7 in second.
inline void BlitPackBgraLanes(BlitU16x8 blue, BlitU16x8 green, BlitU16x8 red, BlitU16x8 fourth, BlitU32x4* first,
                              BlitU32x4* second)
{
    const BlitU16x8 low = blue | (green << 8), high = red | (fourth << 8);
    *first = BlitU32x4(__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11));
    *second = BlitU32x4(__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15));
}
#endif

// ---------------------------------------------------------------------------------------------
// Blend rules shared by several modes
// ---------------------------------------------------------------------------------------------

// 565 blend: each field moves toward the source by floor((s - d) * a / 2^bits), the alpha
// reduced to the field's width (a5 = alpha >> 3 for red and blue, a6 = alpha >> 2 for green).
// Every result lies between the two field values, so no field spills into its neighbour.
class CGetPixelWithAlpha16To16 {
public:
    static unsigned short GetBlendPixel(unsigned short dest, unsigned short source, unsigned int alpha)
    {
        const int a5 = int(alpha >> 3);
        const int a6 = int(alpha >> 2);
        const int dR = dest >> 11, dG = (dest >> 5) & 63, dB = dest & 31;
        const int sR = source >> 11, sG = (source >> 5) & 63, sB = source & 31;
        // >> on a negative int is an arithmetic shift: the floor of the division.
        const int r = dR + (((sR - dR) * a5) >> 5);
        const int g = dG + (((sG - dG) * a6) >> 6);
        const int b = dB + (((sB - dB) * a5) >> 5);
        return static_cast<unsigned short>(r << 11 | g << 5 | b);
    }
};

// 24-bit blend: each byte becomes d + trunc((s - d) * alpha / 256).
class CGetPixelWithAlpha24To24 {
public:
    static unsigned int BlendChannel(int d, int s, int alpha) { return unsigned(d + (s - d) * alpha / 256); }
    static Pixel24 GetBlendPixel(Pixel24 dest, Pixel24 source, unsigned int alpha)
    {
        const int a = int(alpha);
        return Pixel24{uint8_t(BlendChannel(dest.b, source.b, a)), uint8_t(BlendChannel(dest.g, source.g, a)),
                       uint8_t(BlendChannel(dest.r, source.r, a))};
    }
};

// 32-over-24 blend: each of blue, green and red becomes d + trunc(((s - d) * alpha + 255) / 256);
// the source's own alpha byte takes no part.
class CGetPixelWithAlpha32To24 {
public:
    static unsigned int BlendChannel(int d, int s, int alpha) { return unsigned(d + ((s - d) * alpha + 255) / 256); }
    static Pixel24 GetBlendPixel(Pixel24 dest, Pixel32 source, unsigned int alpha)
    {
        const int a = int(alpha);
        return Pixel24{uint8_t(BlendChannel(dest.b, source.b, a)), uint8_t(BlendChannel(dest.g, source.g, a)),
                       uint8_t(BlendChannel(dest.r, source.r, a))};
    }
};

// A 32-bit pixel over a 565 pixel with a = (source alpha * alpha + 255) >> 8: from kOpaqueFrom up
// the source colour packed rounded, as the 32-over-24 strips copy such pixels; below, the
// destination expanded to 8 bits per channel, blended like the 32-over-24 rule, packed back
// rounded. The blend would keep up to two levels of the destination in an opaque pixel, and the
// rounding to 5 and 6 bits turns those into a whole step where the source lies near a step's
// edge: a dithered picture under an opaque frame would show through it.
class CGetPixelWithAlpha32To16 {
public:
    static constexpr unsigned int kOpaqueFrom = 253;

    static unsigned short GetBlendPixel(unsigned short dest, Pixel32 source, unsigned int alpha)
    {
        const int a = int((source.a * alpha + 255) >> 8);
        if (a >= int(kOpaqueFrom))
            return static_cast<unsigned short>(CBlitType::RGBTo16Bit(source.r, source.g, source.b));
        const int eR = int(GetRed_16_0To255(dest)), eG = int(GetGreen_16_0To255(dest)), eB = int(GetBlue_16_0To255(dest));
        const unsigned int r = CGetPixelWithAlpha32To24::BlendChannel(eR, source.r, a);
        const unsigned int g = CGetPixelWithAlpha32To24::BlendChannel(eG, source.g, a);
        const unsigned int b = CGetPixelWithAlpha32To24::BlendChannel(eB, source.b, a);
        return static_cast<unsigned short>(CBlitType::RGBTo16Bit(r, g, b));
    }
};

// ---------------------------------------------------------------------------------------------
// Driver state
// ---------------------------------------------------------------------------------------------

// Opacity exactly 1.0 draws with the plain strips; every other value (NaN included) with the
// translucent ones.
inline bool BlitIsFullOpacity(const CBlitType* blitType) { return blitType->GetOpacity() == 1.0f; }

// Points CBlitType::pCurAlphaMullTable at the row of the mode's opacity level. The level
// indexes a table of 256 rows, so nothing outside 0..255 ever reaches it.
inline void BlitSelectAlphaMullRow(const CBlitType* blitType)
{
    unsigned int level = blitType->GetOpacity256Level();
    if (level > 255)
        level = 255;
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[level];
}

// The data of a palette when it holds at least the bytes a strip reads, else null: a strip
// handed null draws nothing instead of reading past a table too small for it.
inline const unsigned char* BlitPaletteData(const CPalette* palette, unsigned int bytes)
{
    if (!palette || !palette->GetData() || palette->GetSize() < bytes)
        return nullptr;
    return palette->GetData();
}

// A row strip that reads its palette argument (a colour table or a lookup) says how many bytes
// it reads with a static member s_PaletteBytes; the dispatchers then hand it the mode's remap
// palette (or the source frame's own) only when it is that large.
template <class TStrip>
constexpr unsigned int BlitStripPaletteBytes()
{
    if constexpr (requires { TStrip::s_PaletteBytes; })
        return TStrip::s_PaletteBytes;
    else
        return 0;
}

// Strip policies of the run-length dispatchers.
// CGenericStrip: nothing besides the blit.
class CGenericStrip {
public:
    static const unsigned char* Begin(const CBlitType*) { return nullptr; }
};

// CGenericUsePaletteStrip: the mode's remap palette, a 256 x 256 lookup, is published in
// pCurLookup for the strips (and handed to the row driver). It stays set after the blit.
class CGenericUsePaletteStrip {
public:
    static constexpr unsigned int s_LookupBytes = 65536;
    static inline const unsigned char* pCurLookup = nullptr;

    static const unsigned char* Begin(const CBlitType* blitType)
    {
        pCurLookup = BlitPaletteData(blitType->GetRemapPalette(), s_LookupBytes);
        return pCurLookup;
    }
};

// The streams the five-level row driver assigned to its decoders for the blit in progress.
struct CRLETransTableEntry {
    const unsigned char* m_pBuffer;
    const uint32_t* m_pYTable;
};
inline CRLETransTableEntry RLETransTable[5] = {};

// ---------------------------------------------------------------------------------------------
// Uncompressed sources
// ---------------------------------------------------------------------------------------------

// Walks the rows of the destination rectangle, calling the strip once per row.
template <class TDest, class TSource, class TStrip>
class CBlitUncompressedToUncompressedInternal {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const unsigned char* palette)
    {
        const int width = destRect->right - destRect->left;
        const int height = destRect->bottom - destRect->top;
        if (width <= 0 || height <= 0)
            return;
        const unsigned char* sourceBuffer = source->GetBuffer();
        unsigned char* destBuffer = dest->GetBuffer();
        if (!sourceBuffer || !destBuffer)
            return;
        const TSource* s = reinterpret_cast<const TSource*>(sourceBuffer) + source->GetYTable()[sourceRect->top] +
                           sourceRect->left;
        TDest* d = reinterpret_cast<TDest*>(destBuffer) + dest->GetYTable()[destRect->top] + destRect->left;
        const size_t sourceScan = source->GetScanWidth();
        const size_t destScan = dest->GetScanWidth();
        for (int y = destRect->top; y < destRect->bottom; ++y) {
            TStrip::DoStrip(d, s, unsigned(width), palette, destRect->left, y);
            s += sourceScan;
            d += destScan;
        }
    }
};

// The registered function for uncompressed source and destination: TStripFull at opacity
// exactly 1.0, TStripTranslucent (with the opacity's alpha-multiply row) otherwise.
template <class TSource, class TDest, class TStripFull, class TStripTranslucent>
class CUncompressedToUncompressed {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType* blitType)
    {
        constexpr unsigned int fullBytes = BlitStripPaletteBytes<TStripFull>();
        constexpr unsigned int translucentBytes = BlitStripPaletteBytes<TStripTranslucent>();
        if constexpr (fullBytes > 0 || translucentBytes > 0) {
            // Palette-using strips: the mode's remap palette first; at full opacity the source's
            // own palette may stand in for it.
            constexpr unsigned int bytes = fullBytes > translucentBytes ? fullBytes : translucentBytes;
            const unsigned char* lookup = BlitPaletteData(blitType->GetRemapPalette(), bytes);
            CGenericUsePaletteStrip::pCurLookup = lookup;
            if (BlitIsFullOpacity(blitType)) {
                const unsigned char* palette = lookup;
                if (!palette && source->HasPalette())
                    palette = BlitPaletteData(source->GetPaletteIfAllocated(), bytes);
                CBlitUncompressedToUncompressedInternal<TDest, TSource, TStripFull>::Blit(source, sourceRect, dest,
                                                                                           destRect, palette);
            } else {
                BlitSelectAlphaMullRow(blitType);
                CBlitUncompressedToUncompressedInternal<TDest, TSource, TStripTranslucent>::Blit(
                    source, sourceRect, dest, destRect, lookup);
            }
            CGenericUsePaletteStrip::pCurLookup = nullptr;
        } else {
            if (BlitIsFullOpacity(blitType)) {
                const CPalette* own = source->HasPalette() ? source->GetPaletteIfAllocated() : nullptr;
                CBlitUncompressedToUncompressedInternal<TDest, TSource, TStripFull>::Blit(
                    source, sourceRect, dest, destRect, own ? own->GetData() : nullptr);
            } else {
                BlitSelectAlphaMullRow(blitType);
                CBlitUncompressedToUncompressedInternal<TDest, TSource, TStripTranslucent>::Blit(
                    source, sourceRect, dest, destRect, nullptr);
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Run-length rows
// ---------------------------------------------------------------------------------------------

// Every stream of a compressed frame starts with its total size in bytes (a little-endian
// 32-bit value, itself included); its row table gives each row's byte offset from the start.
// A blit reads a stream only when every row it needs starts inside it, and never reads past
// its end, so a damaged frame draws nothing (or less) instead of reading foreign memory.
inline bool BlitStreamRowsAreValid(const unsigned char* stream, const uint32_t* yTable, int top, int bottom,
                                   const unsigned char** end)
{
    if (!stream || !yTable)
        return false;
    const uint32_t size = CBlitPixelTraits<Pixel32>::ReadWord(stream);
    if (size < 4)
        return false;
    // A row may start right at the end (an alpha stream's row without partly transparent
    // pixels has no bytes); reading is bounded by the end anyway.
    for (int y = top; y < bottom; ++y)
        if (yTable[y] < 4 || yTable[y] > size)
            return false;
    *end = stream + size;
    return true;
}

// Decodes one run-length row into a destination row, calling one strip per run.
//   Clipped false: the whole source row is drawn (source left 0, right = frame width).
//   Clipped true: runs are cut at the destination rectangle's left and right.
// HasAlpha: copy runs carry one alpha byte per pixel, fill runs one; the alpha stream is read
// in step with the colour stream.
// A 24-bit stream drawn into 32-bit pixels (with the 24-to-24 strips) puts every pixel into a
// 32-bit pixel of its own, one strip call per pixel; the fourth byte is left alone.
template <bool Clipped, bool HasAlpha, class TDest, class TStream, class TCopyFunction, class TFillFunction,
          const TCopyFunction* TCopyTable, const TFillFunction* TFillTable>
class CDecompressRLEStreamBase {
    static constexpr unsigned int s_PixelBytes = CBlitPixelTraits<TStream>::s_Bytes;
    static constexpr bool s_OnePixelPerCall = sizeof(TDest) == 4 && s_PixelBytes == 3;

    static void Copy(TDest* d, const unsigned char* p, const unsigned char* a, unsigned int m)
    {
        if constexpr (s_OnePixelPerCall) {
            for (unsigned int i = 0; i < m; ++i) {
                if constexpr (HasAlpha)
                    TCopyTable[1](d + i, p + i * s_PixelBytes, a + i, 1);
                else
                    TCopyTable[1](d + i, p + i * s_PixelBytes, 1);
            }
        } else {
            if constexpr (HasAlpha)
                TCopyTable[m](d, p, a, m);
            else
                TCopyTable[m](d, p, m);
        }
    }
    static void Fill(TDest* d, unsigned int pixel, const unsigned char* a, unsigned int m)
    {
        if constexpr (s_OnePixelPerCall) {
            for (unsigned int i = 0; i < m; ++i) {
                if constexpr (HasAlpha)
                    TFillTable[1](d + i, pixel, *a, 1);
                else
                    TFillTable[1](d + i, pixel, 1);
            }
        } else {
            if constexpr (HasAlpha)
                TFillTable[m](d, pixel, *a, m);
            else
                TFillTable[m](d, pixel, m);
        }
    }

public:
    // stream / streamEnd: the row's first control byte and the end of its stream; alpha /
    // alphaEnd likewise for the alpha bytes (unused without HasAlpha).
    static void ParseAndDraw(const unsigned char* stream, const unsigned char* streamEnd, const unsigned char* alpha,
                             const unsigned char* alphaEnd, const CRect* sourceRect, TDest* destRow,
                             const CRect* destRect)
    {
        const int L = destRect->left;
        const int R = destRect->right;
        const unsigned char* p = stream;
        const unsigned char* a = alpha;
        // Destination x of the next pixel: where source column 0 would land.
        int x = Clipped ? L - sourceRect->left : L;
        while (x < R) {
            if (p >= streamEnd)
                return;
            const unsigned int b = *p++;
            if (b & 0x80) {
                x += int(b & 0x7F);
                continue;
            }
            int n = int(b & 0x3F);
            const bool copy = (b & 0x40) != 0;
            const unsigned int literalBytes = copy ? unsigned(n) * s_PixelBytes : s_PixelBytes;
            [[maybe_unused]] const unsigned int alphaBytes = copy ? unsigned(n) : 1;
            if (unsigned(streamEnd - p) < literalBytes)
                return;
            if constexpr (HasAlpha) {
                if (unsigned(alphaEnd - a) < alphaBytes)
                    return;
            }
            if constexpr (Clipped) {
                if (x < L) {
                    if (x + n < L) {
                        // The whole run lies left of the clip.
                        p += literalBytes;
                        if constexpr (HasAlpha)
                            a += alphaBytes;
                        x += n;
                        continue;
                    }
                    const int k = L - x;  // <= n: drop the run's front
                    if (copy) {
                        p += unsigned(k) * s_PixelBytes;
                        if constexpr (HasAlpha)
                            a += k;
                    }
                    n -= k;
                    x += k;
                }
            }
            if (n > 0) {
                // A run reaching past the right edge is cut there, which ends the row.
                const int end = x + n < R ? x + n : R;
                const unsigned int m = unsigned(end - x);
                if (copy) {
                    Copy(destRow + x, p, a, m);
                    p += m * s_PixelBytes;
                    if constexpr (HasAlpha)
                        a += m;
                } else {
                    Fill(destRow + x, CBlitPixelTraits<TStream>::ReadWord(p), a, m);
                }
                x = end;
            }
            if (!copy) {
                p += s_PixelBytes;
                if constexpr (HasAlpha)
                    a += 1;
            }
        }
    }
};

// Opaque rows: copy and fill tables of the opaque strip signatures; no alpha bytes.
template <bool Clipped, class TDest, class TStream, const CopyStripFunction* TCopyTable,
          const FillStripFunction* TFillTable>
class CDecopmpressOpaqueRLEStream : public CDecompressRLEStreamBase<Clipped, false, TDest, TStream, CopyStripFunction,
                                                                   FillStripFunction, TCopyTable, TFillTable> {};

// Rows with alpha bytes: copy and fill tables of the alpha strip signatures.
template <bool Clipped, class TDest, class TStream, const CopyAlphaStripFunction* TCopyTable,
          const FillAlphaStripFunction* TFillTable>
class CDecopmpressAlphaRLEStream
    : public CDecompressRLEStreamBase<Clipped, true, TDest, TStream, CopyAlphaStripFunction, FillAlphaStripFunction,
                                      TCopyTable, TFillTable> {};

// Rows of a frame compressed with an alpha stream (kind 4): every opaque pixel of the rectangle
// (main stream) is drawn before any partly transparent one (stream 80 with the alpha bytes of
// stream 60). A pixel lies in one row only, so drawing each row's opaque runs and then its
// partly transparent ones keeps that order for every pixel, while each destination row is
// visited once, not twice.
template <class TDest, class TOpaqueDecoder, class TAlphaDecoder>
class CRLEToUncompressedInternal {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect)
    {
        const int height = destRect->bottom - destRect->top;
        if (height <= 0 || destRect->right <= destRect->left)
            return;
        const int top = sourceRect->top;
        const int bottom = top + height;
        if (top < 0 || bottom > int(source->GetHeight()))
            return;
        unsigned char* destBuffer = dest->GetBuffer();
        if (!destBuffer)
            return;

        const unsigned char* main = source->GetBuffer();
        const uint32_t* mainTable = source->GetYTable();
        const unsigned char* mainEnd = nullptr;
        if (main && !BlitStreamRowsAreValid(main, mainTable, top, bottom, &mainEnd))
            return;
        const unsigned char* colors = source->GetBuffer80();
        const uint32_t* colorTable = source->GetYTable80();
        const unsigned char* alphas = source->GetBuffer60();
        const uint32_t* alphaTable = source->GetYTable60();
        const unsigned char* colorEnd = nullptr;
        const unsigned char* alphaEnd = nullptr;
        if (colors && (!BlitStreamRowsAreValid(colors, colorTable, top, bottom, &colorEnd) ||
                       !BlitStreamRowsAreValid(alphas, alphaTable, top, bottom, &alphaEnd)))
            return;

        TDest* const firstRow = reinterpret_cast<TDest*>(destBuffer) + dest->GetYTable()[destRect->top];
        const size_t scan = dest->GetScanWidth();
        TDest* row = firstRow;
        for (int y = top; y < bottom; ++y, row += scan) {
            if (main)
                TOpaqueDecoder::ParseAndDraw(main + mainTable[y], mainEnd, nullptr, nullptr, sourceRect, row,
                                             destRect);
            if (colors)
                TAlphaDecoder::ParseAndDraw(colors + colorTable[y], colorEnd, alphas + alphaTable[y], alphaEnd,
                                            sourceRect, row, destRect);
        }
    }
};

// The registered function for run-length sources with an alpha stream (kind 4). Tables in the
// order CopyOpaque, FillOpaque, CopyAlpha, FillAlpha, then the same four translucent ones.
template <class TSource, class TDest, const CopyStripFunction* TCopyOpaque, const FillStripFunction* TFillOpaque,
          const CopyAlphaStripFunction* TCopyAlpha, const FillAlphaStripFunction* TFillAlpha,
          const CopyStripFunction* TCopyTranslucentOpaque, const FillStripFunction* TFillTranslucentOpaque,
          const CopyAlphaStripFunction* TCopyTranslucentAlpha, const FillAlphaStripFunction* TFillTranslucentAlpha,
          class TPolicy>
class CRLEAlphaToUncompressed {
    template <bool Clipped, const CopyStripFunction* TCopy, const FillStripFunction* TFill,
              const CopyAlphaStripFunction* TCopyA, const FillAlphaStripFunction* TFillA>
    static void Draw(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect)
    {
        CRLEToUncompressedInternal<TDest, CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy, TFill>,
                                   CDecopmpressAlphaRLEStream<Clipped, TDest, TSource, TCopyA, TFillA>>::
            Blit(source, sourceRect, dest, destRect);
    }

public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType* blitType)
    {
        TPolicy::Begin(blitType);
        const bool wholeRow = sourceRect->left == 0 && sourceRect->right == int(source->GetWidth());
        if (BlitIsFullOpacity(blitType)) {
            if (wholeRow)
                Draw<false, TCopyOpaque, TFillOpaque, TCopyAlpha, TFillAlpha>(source, sourceRect, dest, destRect);
            else
                Draw<true, TCopyOpaque, TFillOpaque, TCopyAlpha, TFillAlpha>(source, sourceRect, dest, destRect);
        } else {
            BlitSelectAlphaMullRow(blitType);
            if (wholeRow)
                Draw<false, TCopyTranslucentOpaque, TFillTranslucentOpaque, TCopyTranslucentAlpha,
                     TFillTranslucentAlpha>(source, sourceRect, dest, destRect);
            else
                Draw<true, TCopyTranslucentOpaque, TFillTranslucentOpaque, TCopyTranslucentAlpha,
                     TFillTranslucentAlpha>(source, sourceRect, dest, destRect);
        }
    }
};

// Rows of an 8-bit five-level frame (kind 2). Band b (0 the main stream, then streams 80, 60,
// 40, 20) is drawn by decoder b + k, k being the six-level opacity index; bands with
// b + k > 4 are not drawn, and k = 5 draws nothing. Decoders run in order 0 to 4.
template <class TDest, class TDecoder0, class TDecoder1, class TDecoder2, class TDecoder3, class TDecoder4>
class CRLE5LevelToUncompressedInternal {
    static void DecodeRow(unsigned int decoder, const unsigned char* row, const unsigned char* end,
                          const CRect* sourceRect, TDest* destRow, const CRect* destRect)
    {
        switch (decoder) {
            case 0: TDecoder0::ParseAndDraw(row, end, nullptr, nullptr, sourceRect, destRow, destRect); break;
            case 1: TDecoder1::ParseAndDraw(row, end, nullptr, nullptr, sourceRect, destRow, destRect); break;
            case 2: TDecoder2::ParseAndDraw(row, end, nullptr, nullptr, sourceRect, destRow, destRect); break;
            case 3: TDecoder3::ParseAndDraw(row, end, nullptr, nullptr, sourceRect, destRow, destRect); break;
            default: TDecoder4::ParseAndDraw(row, end, nullptr, nullptr, sourceRect, destRow, destRect); break;
        }
    }

public:
    // lookup is carried for the strips' sake (they read CGenericUsePaletteStrip::pCurLookup).
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, unsigned int opacity6Level, const unsigned char* /*lookup*/)
    {
        const unsigned int k = opacity6Level;
        if (k > 4)
            return;
        const int height = destRect->bottom - destRect->top;
        if (height <= 0 || destRect->right <= destRect->left)
            return;
        const int top = sourceRect->top;
        const int bottom = top + height;
        if (top < 0 || bottom > int(source->GetHeight()))
            return;
        unsigned char* destBuffer = dest->GetBuffer();
        if (!destBuffer)
            return;

        const unsigned char* bands[5] = {source->GetBuffer(), source->GetBuffer80(), source->GetBuffer60(),
                                         source->GetBuffer40(), source->GetBuffer20()};
        const uint32_t* tables[5] = {source->GetYTable(), source->GetYTable80(), source->GetYTable60(),
                                     source->GetYTable40(), source->GetYTable20()};
        const unsigned char* ends[5] = {};
        for (CRLETransTableEntry& entry : RLETransTable)
            entry = CRLETransTableEntry{nullptr, nullptr};
        for (unsigned int b = 0; b + k <= 4; ++b) {
            if (!bands[b])
                continue;
            if (!BlitStreamRowsAreValid(bands[b], tables[b], top, bottom, &ends[b + k]))
                return;
            RLETransTable[b + k] = CRLETransTableEntry{bands[b], tables[b]};
        }

        TDest* const firstRow = reinterpret_cast<TDest*>(destBuffer) + dest->GetYTable()[destRect->top];
        const size_t scan = dest->GetScanWidth();
        for (unsigned int j = 0; j < 5; ++j) {
            const CRLETransTableEntry entry = RLETransTable[j];
            if (!entry.m_pBuffer)
                continue;
            TDest* row = firstRow;
            for (int y = top; y < bottom; ++y, row += scan)
                DecodeRow(j, entry.m_pBuffer + entry.m_pYTable[y], ends[j], sourceRect, row, destRect);
        }
    }
};

// The registered function for 8-bit five-level sources: a copy and a fill table for each of
// the levels 0 (opaque) to 4 (the faintest mix).
template <class TSource, class TDest, const CopyStripFunction* TCopy0, const FillStripFunction* TFill0,
          const CopyStripFunction* TCopy1, const FillStripFunction* TFill1, const CopyStripFunction* TCopy2,
          const FillStripFunction* TFill2, const CopyStripFunction* TCopy3, const FillStripFunction* TFill3,
          const CopyStripFunction* TCopy4, const FillStripFunction* TFill4, class TPolicy>
class CRLE5LevelToUncompressed {
    template <bool Clipped>
    static void Draw(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, unsigned int k, const unsigned char* lookup)
    {
        CRLE5LevelToUncompressedInternal<TDest, CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy0, TFill0>,
                                         CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy1, TFill1>,
                                         CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy2, TFill2>,
                                         CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy3, TFill3>,
                                         CDecopmpressOpaqueRLEStream<Clipped, TDest, TSource, TCopy4, TFill4>>::
            Blit(source, sourceRect, dest, destRect, k, lookup);
    }

public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType* blitType)
    {
        const unsigned char* lookup = TPolicy::Begin(blitType);
        const unsigned int k = blitType->GetOpacity6Level();
        if (sourceRect->left == 0 && sourceRect->right == int(source->GetWidth()))
            Draw<false>(source, sourceRect, dest, destRect, k, lookup);
        else
            Draw<true>(source, sourceRect, dest, destRect, k, lookup);
    }
};

// ---------------------------------------------------------------------------------------------
// Strip tables
// ---------------------------------------------------------------------------------------------

// Fixed-length members: a general strip (a class with a static Draw of the strip's signature)
// called with a constant count, so short runs pay no count handling. Member N ignores the count
// it is given and draws exactly N pixels.
template <class TStrip, unsigned int N>
class CConstCopyStripOf {
public:
    static void DoStrip(void* dest, const void* source, unsigned int) { TStrip::Draw(dest, source, N); }
};
template <class TStrip, unsigned int N>
class CConstFillStripOf {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned int) { TStrip::Draw(dest, pixel, N); }
};
template <class TStrip, unsigned int N>
class CConstCopyAlphaStripOf {
public:
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int)
    {
        TStrip::Draw(dest, source, alpha, N);
    }
};
template <class TStrip, unsigned int N>
class CConstFillAlphaStripOf {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int)
    {
        TStrip::Draw(dest, pixel, alpha, N);
    }
};

// Highest run length with a fixed-length member.
constexpr unsigned int kLastFixedLengthStrip = 16;

template <class TFunction, template <unsigned int> class TConst, class TGeneral, class TSequence>
struct CFixedLengthStripTable;
template <class TFunction, template <unsigned int> class TConst, class TGeneral, unsigned int... I>
struct CFixedLengthStripTable<TFunction, TConst, TGeneral, std::integer_sequence<unsigned int, I...>> {
    static constexpr TFunction s_Table[kStripTableSize] = {
        (I <= kLastFixedLengthStrip ? TFunction(&TConst<(I <= kLastFixedLengthStrip ? I : 0)>::DoStrip)
                                    : TFunction(&TGeneral::DoStrip))...};
};

template <class TFunction, class TGeneral, class TSequence>
struct CGeneralStripTable;
template <class TFunction, class TGeneral, unsigned int... I>
struct CGeneralStripTable<TFunction, TGeneral, std::integer_sequence<unsigned int, I...>> {
    static constexpr TFunction s_Table[kStripTableSize] = {(void(I), TFunction(&TGeneral::DoStrip))...};
};

// A table of 64 strips indexed by run length: entries 0 to 16 the fixed-length members of the
// family, the general strip above. Constant data, complete before any initialiser runs.
template <class TFunction, template <unsigned int> class TConst, class TGeneral>
inline constexpr const TFunction* FixedLengthStripTable =
    CFixedLengthStripTable<TFunction, TConst, TGeneral,
                           std::make_integer_sequence<unsigned int, kStripTableSize>>::s_Table;

// A table with the general strip in all 64 entries.
template <class TFunction, class TGeneral>
inline constexpr const TFunction* GeneralStripTable =
    CGeneralStripTable<TFunction, TGeneral, std::make_integer_sequence<unsigned int, kStripTableSize>>::s_Table;
