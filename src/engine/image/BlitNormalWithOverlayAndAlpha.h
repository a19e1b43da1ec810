// The overlay-and-alpha blit mode: a sprite recoloured by an animated overlay and cut out by an
// animated mask (both sequences of DefaultSequenceList), and the three tool modes it draws with.
#pragma once

#include <cstdint>

#include "blit/Blit.h"
#include "blit/BlitTemplateFuncs.h"
#include "blit/BlitTrans.h"

class CSequence;

// ---------------------------------------------------------------------------------------------
// Run strips of the no-blend mode (16-bit run-length sources with an alpha stream)
// ---------------------------------------------------------------------------------------------

// Into an 8-bit alpha plane: opaque runs write 255, runs with alpha write their alpha bytes;
// the 565 values are not read.
class CCopyOpaqueStripAlphaOnly16To8 {
public:
    static void DoStrip(void* dest, const void* source, unsigned int count);
};
class CFillOpaqueStripAlphaOnly16To8 {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned int count);
};
class CCopyAlphaStripAlphaOnly16To8 {
public:
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count);
};
class CFillAlphaStripAlphaOnly16To8 {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count);
};

// Into 565: the source value is written as it is, whatever its alpha.
class CCopyAlphaStripNoBlend16To16 {
public:
    static void DoStrip(void* dest, const void* source, const unsigned char* alpha, unsigned int count);
};
class CFillAlphaStripNoBlend16To16 {
public:
    static void DoStrip(void* dest, unsigned int pixel, unsigned char alpha, unsigned int count);
};

// 64 entries indexed by run length, the same strip in each (constant data, complete before any
// mode is constructed).
inline constexpr const CopyStripFunction* CopyOpaqueStripFuncTableAlphaOnly16To8 =
    GeneralStripTable<CopyStripFunction, CCopyOpaqueStripAlphaOnly16To8>;
inline constexpr const FillStripFunction* FillOpaqueStripFuncTableAlphaOnly16To8 =
    GeneralStripTable<FillStripFunction, CFillOpaqueStripAlphaOnly16To8>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTableAlphaOnly16To8 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStripAlphaOnly16To8>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTableAlphaOnly16To8 =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStripAlphaOnly16To8>;
inline constexpr const CopyAlphaStripFunction* CopyAlphaStripFuncTableNoBlend16To16 =
    GeneralStripTable<CopyAlphaStripFunction, CCopyAlphaStripNoBlend16To16>;
inline constexpr const FillAlphaStripFunction* FillAlphaStripFuncTableNoBlend16To16 =
    GeneralStripTable<FillAlphaStripFunction, CFillAlphaStripNoBlend16To16>;

// ---------------------------------------------------------------------------------------------
// Row strips of the uncompressed drivers
// ---------------------------------------------------------------------------------------------

// A pixel whose alpha is 7 or less counts as absent: the destination keeps its value.
constexpr unsigned int kNoBlendAlphaThreshold = 7;

// The alpha byte of each present 32-bit pixel into an 8-bit plane.
class CNoBlendAlphaOnlyStrip32To8 {
public:
    static void DoStrip(unsigned char* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                        int);
};

// Each present 32-bit pixel copied whole, alpha included.
class CNoBlendStrip32To32 {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int);
};

// Each byte becomes the smaller of destination and source.
class CMinAlphaStrip8To8 {
public:
    static void DoStrip(unsigned char* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                        int, int);
};

// ---------------------------------------------------------------------------------------------
// Blending through a separate alpha plane
// ---------------------------------------------------------------------------------------------

// 565 moved toward the source by the plane's byte (the 565 blend); a 0 leaves the pixel.
class CAlphaPlaneStrip16To16 {
public:
    static void DoStrip(unsigned short* dest, const unsigned short* source, const unsigned char* plane,
                        unsigned int count);
};

// 32 over 32 weighted by the plane's byte and the source's own alpha:
// e = (source alpha * plane + 255) >> 8, each colour d + trunc(((s - d) * e + 255) / 256), and
// the destination alpha 255.
class CAlphaPlaneStrip32To32 {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, const unsigned char* plane, unsigned int count);
};

// Uncompressed source with an alpha plane (its second buffer, GetBuffer80, one byte per pixel
// addressed with the source's own row table) onto an uncompressed destination. A source
// without a plane draws nothing. The opacity plays no part.
template <class TSource, class TDest, class TStrip>
class CUncompressedWithAlphaPlaneToUncompressed {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                     const CRect* destRect, const CBlitType*)
    {
        const int width = destRect->right - destRect->left;
        const int height = destRect->bottom - destRect->top;
        if (width <= 0 || height <= 0)
            return;
        const unsigned char* sourceBuffer = source->GetBuffer();
        const unsigned char* plane = source->GetBuffer80();
        unsigned char* destBuffer = dest->GetBuffer();
        if (!sourceBuffer || !plane || !destBuffer)
            return;
        const size_t sourceStart = size_t(source->GetYTable()[sourceRect->top]) + size_t(sourceRect->left);
        const TSource* s = reinterpret_cast<const TSource*>(sourceBuffer) + sourceStart;
        const unsigned char* a = plane + sourceStart;
        TDest* d = reinterpret_cast<TDest*>(destBuffer) + dest->GetYTable()[destRect->top] + destRect->left;
        const size_t sourceScan = source->GetScanWidth();
        const size_t destScan = dest->GetScanWidth();
        for (int y = 0; y < height; ++y) {
            TStrip::DoStrip(d, s, a, unsigned(width));
            s += sourceScan;
            a += sourceScan;
            d += destScan;
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The tool modes (built as local objects by each overlay blit; not in CBlitTypeList)
// ---------------------------------------------------------------------------------------------

// Copies colours or alpha without blending: 16-bit run-length sources give their colours (onto
// 16 bits) or their alpha (onto 8 bits); 32-bit sources give whole pixels (onto 32 bits) or
// their alpha (onto 8 bits), pixels of alpha 7 or less left out. The same at every opacity.
class CBlitNormalNoBlend : public CBlitType {
public:
    CBlitNormalNoBlend();
    ~CBlitNormalNoBlend() override;
};

// 8 onto 8: the smaller of the two alphas; below full opacity the non-zero source bytes.
class CBlitNormalMinAlpha : public CBlitType {
public:
    CBlitNormalMinAlpha();
    ~CBlitNormalMinAlpha() override;
};

// 16 onto 16 and 32 onto 32, blended through the source's alpha plane.
class CBlitNormalUsingAlphaChanel : public CBlitType {
public:
    CBlitNormalUsingAlphaChanel();
    ~CBlitNormalUsingAlphaChanel() override;
};

using CBlitNoBlendRLE16To8 =
    CRLEAlphaToUncompressed<unsigned short, unsigned char, CopyOpaqueStripFuncTableAlphaOnly16To8,
                            FillOpaqueStripFuncTableAlphaOnly16To8, CopyAlphaStripFuncTableAlphaOnly16To8,
                            FillAlphaStripFuncTableAlphaOnly16To8, CopyOpaqueStripFuncTableAlphaOnly16To8,
                            FillOpaqueStripFuncTableAlphaOnly16To8, CopyAlphaStripFuncTableAlphaOnly16To8,
                            FillAlphaStripFuncTableAlphaOnly16To8, CGenericStrip>;
using CBlitNoBlendRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueStripFuncTable16To16,
                            FillOpaqueStripFuncTable16To16, CopyAlphaStripFuncTableNoBlend16To16,
                            FillAlphaStripFuncTableNoBlend16To16, CopyOpaqueStripFuncTable16To16,
                            FillOpaqueStripFuncTable16To16, CopyAlphaStripFuncTableNoBlend16To16,
                            FillAlphaStripFuncTableNoBlend16To16, CGenericStrip>;
using CBlitNoBlend32To8 =
    CUncompressedToUncompressed<Pixel32, unsigned char, CNoBlendAlphaOnlyStrip32To8, CNoBlendAlphaOnlyStrip32To8>;
using CBlitNoBlend32To32 = CUncompressedToUncompressed<Pixel32, Pixel32, CNoBlendStrip32To32, CNoBlendStrip32To32>;
using CBlitMinAlpha8To8 =
    CUncompressedToUncompressed<unsigned char, unsigned char, CMinAlphaStrip8To8, CSkipColor0Strip<unsigned char>>;
using CBlitUsingAlphaChanel16To16 =
    CUncompressedWithAlphaPlaneToUncompressed<unsigned short, unsigned short, CAlphaPlaneStrip16To16>;
using CBlitUsingAlphaChanel32To32 = CUncompressedWithAlphaPlaneToUncompressed<Pixel32, Pixel32, CAlphaPlaneStrip32To32>;

// ---------------------------------------------------------------------------------------------
// The overlay-and-alpha mode
// ---------------------------------------------------------------------------------------------

// Draws a 16-bit run-length sprite onto 16 bits, or a 32-bit sprite onto 32 bits, visible only
// where both the sprite and the current mask frame are, its colours replaced by the current
// overlay frame wherever that has pixels. Mask and overlay have their hot spots at
// (m_OffsetX, m_OffsetY) of the sprite's frame coordinates and play by the mode's own clock,
// which moves only through Update. Each blit builds three work frames the size of the
// sprite-mask overlap (the colours at the default graphic depth and two 8-bit alpha planes) and
// three tool modes: suited to a few effect sprites, not to bulk drawing.
class CBlitNormalWithOverlayAndAlpha : public CBlitType {
public:
    enum PLAY_TYPE : uint32_t {
        PLAY_ONCE = 0,  // play once and hold the last frame
        PLAY_LOOP = 1,
    };

    // Sequence indexes in DefaultSequenceList and the hot-spot position; play once, time 0.
    CBlitNormalWithOverlayAndAlpha(unsigned int maskSequence, unsigned int overlaySequence, int offsetX, int offsetY);
    ~CBlitNormalWithOverlayAndAlpha() override;

    // Advances the clock by the elapsed seconds.
    void Update(float seconds);
    // The frame index of the sequence for the clock: whole frames elapsed at its rate, held at
    // the last frame (which sets the done flag) or looped. 0 for a sequence without frames (it
    // has no frame to draw) or an unknown play type.
    unsigned int GetCurrentFrame(PLAY_TYPE playType, const CSequence* sequence) const;
    // Whether a play-once animation has reached its last frame in a blit or GetCurrentFrame.
    bool GetDone() const { return m_Done; }

    // The registered function of both pairs.
    static void BlitWithOverlay(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                                const CRect* destRect, const CBlitType* blitType);

    // Owners may change these after construction.
    unsigned int m_MaskSequence;
    unsigned int m_OverlaySequence;
    int32_t m_OffsetX;
    int32_t m_OffsetY;
    PLAY_TYPE m_PlayType = PLAY_ONCE;
    float m_Time = 0.0f;

private:
    mutable bool m_Done = false;
};
