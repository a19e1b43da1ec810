// The tiling blit mode for sources of any size (BlitNormalWrapSlow): the destination rectangle
// is filled with whole copies of the source, each drawn the "Transparent Mask" way.
#pragma once

#include "blit/Blit.h"

class CBlitNormalWrapAny : public CBlitType {
public:
    // Registers WrapAnyToAny for every pair it tiles.
    CBlitNormalWrapAny();
    ~CBlitNormalWrapAny() override;
};

extern CBlitNormalWrapAny BlitNormalWrapSlow;

// Lays copies of the whole source edge to edge over the destination rectangle, phased so that
// destination pixel (dstRect.left + c, dstRect.top + r) shows source pixel (srcRect.left + c,
// srcRect.top + r) modulo the source's size (negative phases too). Each copy clipped to the
// rectangle is one blit with BlitTrans at the calling mode's opacity, through the destination
// frame's BlitFast when it is a CFrame; BlitTrans gets its own opacity back after each.
void WrapAnyToAny(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest,
                  const CRect* destRect, const CBlitType* blitType);
