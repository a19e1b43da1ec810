// CRespectDestAlphaProxyFrame: a proxy through which every blit and render respects the
// destination's alpha (renderable flag 0x2); every other operation reaches the target unchanged.
#pragma once

#include "image/ProxyFrame.h"

class CRespectDestAlphaProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(CRespectDestAlphaProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    CRespectDestAlphaProxyFrame();
    explicit CRespectDestAlphaProxyFrame(CFrameInterface* target);
    ~CRespectDestAlphaProxyFrame() override;

    // The whole source becomes a transformed blit placed by the rectangles' left and top edges
    // and clipped to the target. The blit type only tells "Transparent Mask" (whose opacity
    // becomes the tint's alpha) from the rest; its blending is not used.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // Flag 0x2 is set on the object for the forwarded call and its flags restored afterwards.
    bool Render(const CRenderableObject& object) override;
};
