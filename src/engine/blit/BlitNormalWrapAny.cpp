// The any-size tiling mode: WrapAnyToAny, the global object and its registrations.

#include "blit/BlitNormalWrapAny.h"

#include "blit/BlitTrans.h"
#include "image/Frame.h"

namespace {

// x mod m in 0..m - 1 for any sign of x (m > 0).
int PositiveModulo(int x, int m)
{
    const int r = x % m;
    return r < 0 ? r + m : r;
}

void DrawPiece(const CFrameInterface* source, const CRect* pieceSource, CFrameInterface* dest,
               const CRect* pieceDest)
{
    if (CFrame* frame = dynamic_cast<CFrame*>(dest)) {
        frame->BlitFast(source, pieceSource, pieceDest, &BlitTrans);
        return;
    }
    if (BlitFunction function = BlitTrans.GetBlitFunction(source, dest))
        function(source, pieceSource, dest, pieceDest, &BlitTrans);
}

}  // namespace

void WrapAnyToAny(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                  const CRect* destRect, const CBlitType* blitType)
{
    // The tile is the whole source in buffer coordinates.
    CRect tile;
    source->GetClippingRect(&tile);
    tile.Offset(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
    const int w = tile.right - tile.left, h = tile.bottom - tile.top;
    const int destW = destRect->right - destRect->left, destH = destRect->bottom - destRect->top;
    if (w <= 0 || h <= 0 || destW <= 0 || destH <= 0)
        return;
    // The first tile starts at or left of (above) the rectangle's edge, so a negative phase fills
    // the rectangle as a positive one does.
    const int firstX = -PositiveModulo(sourceRect->left, w);
    const int firstY = -PositiveModulo(sourceRect->top, h);
    const float opacity = blitType->GetOpacity();
    for (int y = firstY; y < destH; y += h) {
        for (int x = firstX; x < destW; x += w) {
            CRect pieceSource = tile;
            CRect pieceDest(destRect->left + x, destRect->top + y, destRect->left + x + w, destRect->top + y + h);
            if (!CFrameInterface::ClipRects(destRect, &pieceSource, &pieceDest) || pieceDest.IsEmpty())
                continue;
            const float saved = BlitTrans.GetOpacity();
            BlitTrans.SetOpacity(opacity);
            DrawPiece(source, &pieceSource, dest, &pieceDest);
            BlitTrans.SetOpacity(saved);
        }
    }
}

CBlitNormalWrapAny::CBlitNormalWrapAny()
{
    RegisterBlitFunction(8, 0, 8, 0, &WrapAnyToAny);
    RegisterBlitFunction(16, 0, 16, 0, &WrapAnyToAny);
    RegisterBlitFunction(24, 0, 24, 0, &WrapAnyToAny);
    RegisterBlitFunction(24, 0, 32, 0, &WrapAnyToAny);
    RegisterBlitFunction(32, 0, 32, 0, &WrapAnyToAny);
    RegisterBlitFunction(8, 4, 8, 0, &WrapAnyToAny);
    RegisterBlitFunction(16, 4, 16, 0, &WrapAnyToAny);
    RegisterBlitFunction(24, 4, 24, 0, &WrapAnyToAny);
    RegisterBlitFunction(24, 4, 32, 0, &WrapAnyToAny);
}

CBlitNormalWrapAny::~CBlitNormalWrapAny() = default;

CBlitNormalWrapAny BlitNormalWrapSlow;
