// COpacityProxyFrame: a proxy that fades everything drawn through it by one opacity; every
// other operation reaches the target unchanged.
#pragma once

#include "image/ProxyFrame.h"

class COpacityProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(COpacityProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // No target, opacity 1.
    COpacityProxyFrame();
    COpacityProxyFrame(CFrameInterface* target, float opacity);
    ~COpacityProxyFrame() override;

    // Meaningful from 0 to 1; 0 or less draws nothing.
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetOpacity() const { return m_Opacity; }

    // The blit type's opacity is multiplied by this one for the forwarded call only (blit
    // types are shared: it is put back before returning). False, nothing drawn, at opacity 0.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // The object's alpha is faded (truncated) for the forwarded call; its colour is restored
    // exactly afterwards. False, nothing drawn, at opacity 0.
    bool Render(const CRenderableObject& object) override;
    // These draw with the caller's colour whose alpha is faded, rounded to nearest (halves to
    // even).
    void Fill(const CColor& color) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;

private:
    // The caller's colour with its alpha faded by the opacity.
    CColor Faded(const CColor& color) const;
    bool DrawsNothing() const { return !(m_Opacity > 0.0f) || !m_pTarget; }

    float m_Opacity = 1.0f;
};
