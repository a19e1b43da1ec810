// CTransformedFrameCacheProxyFrame: a drawing target that routes every transformed blit drawn
// through it into the source frame's transformed-frame cache, so only plain blits reach its target.
#pragma once

#include "image/ProxyFrame.h"

class CTransformedFrameCacheProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(CTransformedFrameCacheProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Render;

    CTransformedFrameCacheProxyFrame();
    // The target is not owned and must outlive the proxy's use.
    explicit CTransformedFrameCacheProxyFrame(CFrameInterface* target);
    ~CTransformedFrameCacheProxyFrame() override;

    // A transformed blit (CBlitXParams) other than the identity becomes an untransformed draw
    // of the cached copy; the position is rounded to whole pixels either way. Other renderables
    // pass unchanged. The object's bounding rectangle receives what the target reported.
    bool Render(const CRenderableObject& object) override;
};
