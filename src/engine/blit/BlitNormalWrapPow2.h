// The tiling blit modes for sources whose sides are powers of two: BlitNormalWrap (both
// directions), BlitNormalWrapX (across) and BlitNormalWrapY (down); also the recolouring of a
// compressed 16-bit frame by a tiled texture.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitTemplateFuncs.h"

// The destination rectangle is the area to fill; the source rectangle's left and top are the
// phase: destination pixel (dstRect.left + c, dstRect.top + r) shows source pixel
// (srcRect.left + c, srcRect.top + r), wrapped to the first 2^shift columns and rows of the
// source in the tiled directions.
class CBlitNormalWrapPow2 : public CBlitType {
public:
    CBlitNormalWrapPow2();
    ~CBlitNormalWrapPow2() override;
};

// Tiles across only: the source row is srcRect.top + r; rows the source lacks are not drawn.
class CBlitNormalWrapXPow2 : public CBlitType {
public:
    CBlitNormalWrapXPow2();
    ~CBlitNormalWrapXPow2() override;
};

// Tiles down only: each row is copied from source column 0 (srcRect.left is not used); columns
// past the source's width are not drawn.
class CBlitNormalWrapYPow2 : public CBlitType {
public:
    CBlitNormalWrapYPow2();
    ~CBlitNormalWrapYPow2() override;
};

extern CBlitNormalWrapPow2 BlitNormalWrap;
extern CBlitNormalWrapXPow2 BlitNormalWrapX;
extern CBlitNormalWrapYPow2 BlitNormalWrapY;

// A 32-bit pixel over a 32-bit pixel at an opacity level L: e = (source alpha x L + 255) >> 8,
// each colour channel d + trunc(((s - d) x e + 255) / 256), and the destination alpha 255.
class CGetPixelWithAlpha32To32 {
public:
    static Pixel32 GetBlendPixel(Pixel32 dest, Pixel32 source, unsigned int level)
    {
        const int e = int((source.a * level + 255) >> 8);
        auto channel = [e](int d, int s) { return uint8_t(d + ((s - d) * e + 255) / 256); };
        return Pixel32{channel(dest.b, source.b), channel(dest.g, source.g), channel(dest.r, source.r), 255};
    }
};

// The wrap mask of one side of a source: (1 << shift) - 1 from the frame's shift, the shift
// lowered if the frame reports one too large for the side, so no column or row past the side
// is ever read. False for an empty side.
inline bool BlitWrapMask(unsigned int shift, unsigned int size, unsigned int* mask)
{
    if (size == 0)
        return false;
    if (shift > 30)
        shift = 30;
    while (shift > 0 && (1u << shift) > size)
        --shift;
    *mask = (1u << shift) - 1;
    return true;
}

// How the tiled modes write one pixel.
enum class EBlitWrapPixel {
    Copy,     // the source pixel unchanged (a 32-bit alpha included)
    Convert,  // 24 to 32 bits: blue, green, red and alpha 255
    Blend     // 32 over 32 at the mode's opacity (CGetPixelWithAlpha32To32)
};

enum class EBlitWrapDirection { Both, AcrossOnly, DownOnly };

template <class TSource, class TDest, EBlitWrapPixel Pixel>
inline void BlitWrapWrite(TDest* dest, const TSource* source, unsigned int count, unsigned int level)
{
    if constexpr (Pixel == EBlitWrapPixel::Copy) {
        std::memcpy(static_cast<void*>(dest), static_cast<const void*>(source), size_t(count) * sizeof(TSource));
    } else if constexpr (Pixel == EBlitWrapPixel::Convert) {
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = Pixel32{source[i].b, source[i].g, source[i].r, 255};
    } else {
        for (unsigned int i = 0; i < count; ++i)
            dest[i] = CGetPixelWithAlpha32To32::GetBlendPixel(dest[i], source[i], level);
    }
}

// The tiling blit function of the power-of-two modes. With a Blend pixel rule, opacity exactly
// 1.0 copies and any other opacity blends.
template <class TSource, class TDest, EBlitWrapPixel Pixel, EBlitWrapDirection Direction>
class CBlitWrapPow2 {
    template <EBlitWrapPixel TheRule>
    static void Draw(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, unsigned int level)
    {
        const int width = destRect->right - destRect->left;
        const int height = destRect->bottom - destRect->top;
        if (width <= 0 || height <= 0)
            return;
        const unsigned char* sourceBuffer = source->GetBuffer();
        unsigned char* destBuffer = dest->GetBuffer();
        const uint32_t* sourceRows = source->GetYTable();
        const uint32_t* destRows = dest->GetYTable();
        if (!sourceBuffer || !destBuffer || !sourceRows || !destRows)
            return;
        const unsigned int sourceWidth = source->GetWidth(), sourceHeight = source->GetHeight();
        unsigned int xmask = 0, ymask = 0;
        if (!BlitWrapMask(source->GetShiftX(), sourceWidth, &xmask) ||
            !BlitWrapMask(source->GetShiftY(), sourceHeight, &ymask))
            return;
        const TSource* sourcePixels = reinterpret_cast<const TSource*>(sourceBuffer);
        TDest* destRow = reinterpret_cast<TDest*>(destBuffer) + destRows[destRect->top] + destRect->left;
        const size_t destScan = dest->GetScanWidth();
        for (int r = 0; r < height; ++r, destRow += destScan) {
            int sy = sourceRect->top + r;
            if constexpr (Direction == EBlitWrapDirection::AcrossOnly) {
                if (sy < 0 || sy >= int(sourceHeight))
                    continue;  // a row the source lacks
            } else {
                sy &= int(ymask);
            }
            const TSource* sourceRow = sourcePixels + sourceRows[sy];
            if constexpr (Direction == EBlitWrapDirection::DownOnly) {
                const unsigned int n = unsigned(width) < sourceWidth ? unsigned(width) : sourceWidth;
                BlitWrapWrite<TSource, TDest, TheRule>(destRow, sourceRow, n, level);
            } else {
                // Whole stretches of the tile at a time: from the phase column to the tile's end,
                // then from column 0.
                const unsigned int tileWidth = xmask + 1;
                unsigned int sx = unsigned(sourceRect->left) & xmask;
                unsigned int c = 0;
                while (c < unsigned(width)) {
                    unsigned int n = tileWidth - sx;
                    if (n > unsigned(width) - c)
                        n = unsigned(width) - c;
                    BlitWrapWrite<TSource, TDest, TheRule>(destRow + c, sourceRow + sx, n, level);
                    c += n;
                    sx = 0;
                }
            }
        }
    }

public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType* blitType)
    {
        if constexpr (Pixel == EBlitWrapPixel::Blend) {
            if (!BlitIsFullOpacity(blitType)) {
                Draw<EBlitWrapPixel::Blend>(source, sourceRect, dest, destRect, blitType->GetOpacity256Level());
                return;
            }
            Draw<EBlitWrapPixel::Copy>(source, sourceRect, dest, destRect, 255);
        } else {
            Draw<Pixel>(source, sourceRect, dest, destRect, 255);
        }
    }
};

// Walks the run-length rows of a compressed destination so that a rewriter can change the pixel
// values stored in them; the shape (runs, skips, alpha bytes) stays as it is. TRewrite has
// Row(y) (called before each row) and the two rewrites CopyRun(stored pixels, count, first x)
// and FillRun(stored pixel, count, first x), x counting destination columns from 0.
template <class TStream>
class CBlitRLETemplate {
public:
    template <class TRewrite>
    static void Rewrite(unsigned char* stream, const uint32_t* rows, unsigned int width, unsigned int height,
                        TRewrite& rewrite)
    {
        const unsigned char* end = nullptr;
        if (!stream || height == 0 || !BlitStreamRowsAreValid(stream, rows, 0, int(height), &end))
            return;
        constexpr unsigned int bytes = CBlitPixelTraits<TStream>::s_Bytes;
        for (unsigned int y = 0; y < height; ++y) {
            rewrite.Row(y);
            unsigned char* p = stream + rows[y];
            unsigned int x = 0;
            while (x < width && p < end) {
                const unsigned int b = *p++;
                if (b & 0x80) {
                    x += b & 0x7F;
                    continue;
                }
                const unsigned int n = b & 0x3F;
                const unsigned int stored = (b & 0x40) ? n : 1;
                if (unsigned(end - p) < stored * bytes)
                    break;  // a damaged row: leave the rest as it is
                if (b & 0x40)
                    rewrite.CopyRun(p, n, x);
                else
                    rewrite.FillRun(p, n, x);
                p += stored * bytes;
                x += n;
            }
        }
    }
};

// BlitNormalWrap of a plain 565 source into a 565 frame compressed with an alpha stream: the
// colours stored in its opaque and partly transparent streams become the tiled source (a fill
// run takes the source pixel of its first position); its alpha bytes and runs stay as they
// are. The whole destination frame is recoloured; only the source rectangle's phase is used.
class CWrapUncompressedToCompressedAlpha8_16To16 {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType* blitType);
};
