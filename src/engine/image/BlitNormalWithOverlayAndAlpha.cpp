// The overlay-and-alpha blit mode, its tool modes and their strips.

#include "image/BlitNormalWithOverlayAndAlpha.h"

#include <cstring>

#include "blit/BlitNormalWrapPow2.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

// ---- Run strips ----

void CCopyOpaqueStripAlphaOnly16To8::DoStrip(void* dest, const void*, unsigned int count)
{
    std::memset(dest, 255, count);
}

void CFillOpaqueStripAlphaOnly16To8::DoStrip(void* dest, unsigned int, unsigned int count)
{
    std::memset(dest, 255, count);
}

void CCopyAlphaStripAlphaOnly16To8::DoStrip(void* dest, const void*, const unsigned char* alpha, unsigned int count)
{
    std::memcpy(dest, alpha, count);
}

void CFillAlphaStripAlphaOnly16To8::DoStrip(void* dest, unsigned int, unsigned char alpha, unsigned int count)
{
    std::memset(dest, alpha, count);
}

void CCopyAlphaStripNoBlend16To16::DoStrip(void* dest, const void* source, const unsigned char*, unsigned int count)
{
    std::memcpy(dest, source, size_t(count) * 2);
}

void CFillAlphaStripNoBlend16To16::DoStrip(void* dest, unsigned int pixel, unsigned char, unsigned int count)
{
    unsigned short* d = static_cast<unsigned short*>(dest);
    for (unsigned int i = 0; i < count; ++i)
        d[i] = static_cast<unsigned short>(pixel);
}

// ---- Row strips ----

void CNoBlendAlphaOnlyStrip32To8::DoStrip(unsigned char* dest, const Pixel32* source, unsigned int count,
                                          const unsigned char*, int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        if (source[i].a > kNoBlendAlphaThreshold)
            dest[i] = source[i].a;
}

void CNoBlendStrip32To32::DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int,
                                  int)
{
    for (unsigned int i = 0; i < count; ++i)
        if (source[i].a > kNoBlendAlphaThreshold)
            dest[i] = source[i];
}

void CMinAlphaStrip8To8::DoStrip(unsigned char* dest, const unsigned char* source, unsigned int count,
                                 const unsigned char*, int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = source[i] < dest[i] ? source[i] : dest[i];
}

void CAlphaPlaneStrip16To16::DoStrip(unsigned short* dest, const unsigned short* source, const unsigned char* plane,
                                     unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = CGetPixelWithAlpha16To16::GetBlendPixel(dest[i], source[i], plane[i]);
}

void CAlphaPlaneStrip32To32::DoStrip(Pixel32* dest, const Pixel32* source, const unsigned char* plane,
                                     unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = CGetPixelWithAlpha32To32::GetBlendPixel(dest[i], source[i], plane[i]);
}

// ---- Tool modes ----

CBlitNormalNoBlend::CBlitNormalNoBlend()
{
    RegisterBlitFunction(16, 4, 8, 0, &CBlitNoBlendRLE16To8::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitNoBlendRLE16To16::Blit);
    RegisterBlitFunction(32, 0, 8, 0, &CBlitNoBlend32To8::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitNoBlend32To32::Blit);
}

CBlitNormalNoBlend::~CBlitNormalNoBlend() = default;

CBlitNormalMinAlpha::CBlitNormalMinAlpha() { RegisterBlitFunction(8, 0, 8, 0, &CBlitMinAlpha8To8::Blit); }

CBlitNormalMinAlpha::~CBlitNormalMinAlpha() = default;

CBlitNormalUsingAlphaChanel::CBlitNormalUsingAlphaChanel()
{
    RegisterBlitFunction(16, 0, 16, 0, &CBlitUsingAlphaChanel16To16::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitUsingAlphaChanel32To32::Blit);
}

CBlitNormalUsingAlphaChanel::~CBlitNormalUsingAlphaChanel() = default;

// ---- The overlay-and-alpha mode ----

CBlitNormalWithOverlayAndAlpha::CBlitNormalWithOverlayAndAlpha(unsigned int maskSequence,
                                                               unsigned int overlaySequence, int offsetX,
                                                               int offsetY)
    : m_MaskSequence(maskSequence), m_OverlaySequence(overlaySequence), m_OffsetX(offsetX), m_OffsetY(offsetY)
{
    RegisterBlitFunction(16, 4, 16, 0, &CBlitNormalWithOverlayAndAlpha::BlitWithOverlay);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitNormalWithOverlayAndAlpha::BlitWithOverlay);
}

CBlitNormalWithOverlayAndAlpha::~CBlitNormalWithOverlayAndAlpha() = default;

void CBlitNormalWithOverlayAndAlpha::Update(float seconds) { m_Time += seconds; }

unsigned int CBlitNormalWithOverlayAndAlpha::GetCurrentFrame(PLAY_TYPE playType, const CSequence* sequence) const
{
    if (!sequence)
        return 0;
    const unsigned int total = sequence->GetTotalFrames();
    if (total == 0)
        return 0;
    const float position = sequence->GetFPS() * m_Time;
    // Whole frames elapsed; a negative or undefined clock counts as the start, and the count
    // stops at the largest unsigned value instead of overflowing.
    unsigned int n = 0;
    if (position >= 4294967040.0f)
        n = 0xFFFFFFFFu;
    else if (position > 0.0f)
        n = static_cast<unsigned int>(position);
    switch (playType) {
    case PLAY_ONCE:
        if (n > total - 1) {
            m_Done = true;
            return total - 1;
        }
        return n;
    case PLAY_LOOP: return n % total;
    default: return 0;
    }
}

namespace {

// The sequence at an index of the global list; null for an index the list does not hold
// (the list itself would answer its first item instead).
CSequence* FindEffectSequence(unsigned int index)
{
    if (index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    return DefaultSequenceList.GetObject(index);
}

// Keeps a colour frame's borrowed alpha plane for the life of the scope, so the frame never
// frees the plane's buffer (its owner does).
class CBorrowedAlphaPlane {
public:
    CBorrowedAlphaPlane(CFrame* frame, unsigned char* plane) : m_pFrame(frame) { m_pFrame->SetBuffer80(plane); }
    ~CBorrowedAlphaPlane() { m_pFrame->SetBuffer80(nullptr); }
    CBorrowedAlphaPlane(const CBorrowedAlphaPlane&) = delete;
    CBorrowedAlphaPlane& operator=(const CBorrowedAlphaPlane&) = delete;

private:
    CFrame* m_pFrame;
};

}  // namespace

void CBlitNormalWithOverlayAndAlpha::BlitWithOverlay(const CFrameInterface* source, const CRect* sourceRect,
                                                     CFrameInterface* dest, const CRect* destRect,
                                                     const CBlitType* blitType)
{
    const auto* mode = dynamic_cast<const CBlitNormalWithOverlayAndAlpha*>(blitType);
    if (!mode || !source || !sourceRect || !dest || !destRect)
        return;

    // The current overlay and mask frames; without a mask nothing is drawn.
    const CFrame* overlay = nullptr;
    if (CSequence* sequence = FindEffectSequence(mode->m_OverlaySequence))
        overlay = sequence->GetpFrame(mode->GetCurrentFrame(mode->m_PlayType, sequence));
    const CFrame* mask = nullptr;
    if (CSequence* sequence = FindEffectSequence(mode->m_MaskSequence))
        mask = sequence->GetpFrame(mode->GetCurrentFrame(mode->m_PlayType, sequence));
    if (!mask)
        return;

    // The stretch of the sprite the mask covers, in the sprite's frame coordinates.
    CRect spriteRect;
    source->GetClippingRect(&spriteRect);
    CRect maskRect;
    mask->GetClippingRect(&maskRect);
    maskRect.Offset(mode->m_OffsetX, mode->m_OffsetY);
    CRect overlap;
    if (!overlap.IntersectRect(&spriteRect, &maskRect))
        return;
    const int width = overlap.GetWidth();
    const int height = overlap.GetHeight();
    // The work frames cover the overlap with their buffers' (0, 0) at its top-left corner: a
    // point (x, y) of the sprite's frame is pixel (x - overlap.left, y - overlap.top) in each
    // of them, so sprite, overlay and mask pixels of one place meet in one work pixel.
    const int toWorkX = -overlap.left;
    const int toWorkY = -overlap.top;

    // The tool modes are made once: each one made registers its blit functions anew, and this
    // runs for every sprite drawn in the mode, every frame.
    static const CBlitNormalNoBlend noBlend;
    static const CBlitNormalMinAlpha minAlpha;
    static const CBlitNormalUsingAlphaChanel usingAlphaPlane;

    // Colour: the sprite's own colours, then the overlay over them.
    CFrame colour;
    colour.Initialize(unsigned(width), unsigned(height), CFrame::GetDefaultGraphicBitDepth());
    // The sprite's alpha (0 where it has no pixel: new frames start zeroed).
    CFrame alpha;
    alpha.Initialize(unsigned(width), unsigned(height), 8);
    // The mask's alpha.
    CFrame maskAlpha;
    maskAlpha.Initialize(unsigned(width), unsigned(height), 8);
    if (!colour.GetBuffer() || !alpha.GetBuffer() || !maskAlpha.GetBuffer())
        return;

    colour.Blit(source, toWorkX, toWorkY, &noBlend);
    if (overlay)
        colour.Blit(overlay, mode->m_OffsetX + toWorkX, mode->m_OffsetY + toWorkY, &BlitTrans);
    alpha.Blit(source, toWorkX, toWorkY, &noBlend);
    maskAlpha.Blit(mask, mode->m_OffsetX + toWorkX, mode->m_OffsetY + toWorkY, &noBlend);

    // Visible only where both sprite and mask are: the smaller alpha.
    alpha.Blit(&maskAlpha, 0, 0, &minAlpha);

    // The alpha becomes the colour frame's alpha plane for the final blit.
    const CBorrowedAlphaPlane plane(&colour, alpha.GetBuffer());

    // The source rectangle in the work frames' pixels (sprite buffer pixel b is work pixel
    // b + sprite offset - overlap corner), cut to the overlap; the destination rectangle,
    // already in the destination's buffer pixels, loses the same edges.
    CRect workRect = *sourceRect;
    workRect.Offset(spriteRect.left + toWorkX, spriteRect.top + toWorkY);
    CRect drawRect = *destRect;
    const CRect workBounds(0, 0, width, height);
    if (!CFrameInterface::ClipRects(&workBounds, &drawRect, &workRect) || workRect.IsEmpty())
        return;
    if (BlitFunction function = usingAlphaPlane.GetBlitFunction(&colour, dest))
        function(&colour, &workRect, dest, &drawRect, &usingAlphaPlane);
}
