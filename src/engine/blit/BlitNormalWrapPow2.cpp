// The power-of-two tiling modes: the recolouring of compressed frames, the global objects and
// their registrations.

#include "blit/BlitNormalWrapPow2.h"

namespace {

// Replaces each stored 565 pixel by the tiled source pixel of its column.
class CRecolourFromTile {
public:
    CRecolourFromTile(const unsigned short* sourcePixels, const uint32_t* sourceRows, int phaseX, int phaseY,
                      unsigned int xmask, unsigned int ymask)
        : m_Pixels(sourcePixels), m_Rows(sourceRows), m_PhaseX(phaseX), m_PhaseY(phaseY), m_XMask(xmask),
          m_YMask(ymask)
    {
    }

    // Has to run before CopyRun or FillRun, since m_Row is null until then; Rewrite calls it at
    // the start of each row. The row table counts in pixels, not bytes, as its entry is added to a
    // 16-bit pointer.
    void Row(unsigned int y) { m_Row = m_Pixels + m_Rows[unsigned(m_PhaseY + int(y)) & m_YMask]; }
    void CopyRun(unsigned char* stored, unsigned int count, unsigned int x)
    {
        // The stored pixels can sit at odd byte offsets, hence BlitStore16 on a byte pointer.
        for (unsigned int i = 0; i < count; ++i)
            BlitStore16(stored + 2 * i, At(x + i));
    }
    // A fill run stores one pixel for its whole length, so it can't follow the tile: a run of 10
    // from column 4 takes column 4's colour throughout.
    void FillRun(unsigned char* stored, unsigned int, unsigned int x) { BlitStore16(stored, At(x)); }

private:
    // The unsigned cast and mask wrap negative phases too: phase -3 at x 0 with mask 7 gives
    // column 5.
    unsigned int At(unsigned int x) const { return m_Row[unsigned(m_PhaseX + int(x)) & m_XMask]; }

    // Borrowed from the source frame, which must outlive this object.
    const unsigned short* m_Pixels;
    const uint32_t* m_Rows;
    const unsigned short* m_Row = nullptr;
    int m_PhaseX, m_PhaseY;
    // Both are a power of two minus one; otherwise the & would not act as a modulo.
    unsigned int m_XMask, m_YMask;
};

}  // namespace

void CWrapUncompressedToCompressedAlpha8_16To16::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                      CFrameInterface* dest, const CRect*, const CBlitType*)
{
    const unsigned char* sourceBuffer = source->GetBuffer();
    const uint32_t* sourceRows = source->GetYTable();
    if (!sourceBuffer || !sourceRows)
        return;
    // A side that is no power of two tiles by its largest fitting one: width 48 with shift 6 is
    // lowered to shift 5, so mask 31, and columns 32 to 47 never show.
    unsigned int xmask = 0, ymask = 0;
    if (!BlitWrapMask(source->GetShiftX(), source->GetWidth(), &xmask) ||
        !BlitWrapMask(source->GetShiftY(), source->GetHeight(), &ymask))
        return;
    CRecolourFromTile recolour(reinterpret_cast<const unsigned short*>(sourceBuffer), sourceRows, sourceRect->left,
                               sourceRect->top, xmask, ymask);
    const unsigned int width = dest->GetWidth(), height = dest->GetHeight();
    // The opaque pixels, then the partly transparent ones (whose alpha bytes stay as they are).
    CBlitRLETemplate<unsigned short>::Rewrite(dest->GetBuffer(), dest->GetYTable(), width, height, recolour);
    // Both passes count columns from 0 and skips advance the count, so the two streams line up on
    // the same tile. Rewrite returns at once for a null stream.
    CBlitRLETemplate<unsigned short>::Rewrite(dest->GetBuffer80(), dest->GetYTable80(), width, height, recolour);
}

// ---- Registrations ----

namespace {

// One pixel type serves both sides because the Copy rule is a memcpy sized by the source pixel.
template <class TPixel, EBlitWrapDirection Direction>
using CWrapCopy = CBlitWrapPow2<TPixel, TPixel, EBlitWrapPixel::Copy, Direction>;
template <EBlitWrapDirection Direction>
using CWrapConvert24To32 = CBlitWrapPow2<Pixel24, Pixel32, EBlitWrapPixel::Convert, Direction>;

// The pairs all three modes copy: 8, 16 and 24 bits onto the same depth, and 24 onto 32.
template <EBlitWrapDirection Direction>
void RegisterCopies(CBlitType* mode)
{
    mode->RegisterBlitFunction(8, 0, 8, 0, &CWrapCopy<unsigned char, Direction>::Blit);
    mode->RegisterBlitFunction(16, 0, 16, 0, &CWrapCopy<unsigned short, Direction>::Blit);
    mode->RegisterBlitFunction(24, 0, 24, 0, &CWrapCopy<Pixel24, Direction>::Blit);
    mode->RegisterBlitFunction(24, 0, 32, 0, &CWrapConvert24To32<Direction>::Blit);
}

}  // namespace

CBlitNormalWrapPow2::CBlitNormalWrapPow2()
{
    RegisterCopies<EBlitWrapDirection::Both>(this);
    // Kept out of RegisterCopies because the modes differ at 32 bits: this one blends, the down
    // mode copies and the across mode registers nothing.
    RegisterBlitFunction(32, 0, 32, 0,
                         &CBlitWrapPow2<Pixel32, Pixel32, EBlitWrapPixel::Blend, EBlitWrapDirection::Both>::Blit);
    // The final 4 keeps this entry apart from the plain 16-bit copy registered above.
    RegisterBlitFunction(16, 0, 16, 4, &CWrapUncompressedToCompressedAlpha8_16To16::Blit);
}

CBlitNormalWrapPow2::~CBlitNormalWrapPow2() = default;

CBlitNormalWrapXPow2::CBlitNormalWrapXPow2() { RegisterCopies<EBlitWrapDirection::AcrossOnly>(this); }

CBlitNormalWrapXPow2::~CBlitNormalWrapXPow2() = default;

CBlitNormalWrapYPow2::CBlitNormalWrapYPow2()
{
    RegisterCopies<EBlitWrapDirection::DownOnly>(this);
    // A straight copy, source alpha included; the mode's opacity is not consulted.
    RegisterBlitFunction(32, 0, 32, 0, &CWrapCopy<Pixel32, EBlitWrapDirection::DownOnly>::Blit);
}

CBlitNormalWrapYPow2::~CBlitNormalWrapYPow2() = default;

CBlitNormalWrapPow2 BlitNormalWrap;
CBlitNormalWrapXPow2 BlitNormalWrapX;
CBlitNormalWrapYPow2 BlitNormalWrapY;
