// CClippedProxyFrame: a proxy that limits drawing to a clip rectangle of its target (given in
// the target's coordinates); everything else reaches the target unchanged.
#pragma once

#include "image/ProxyFrame.h"

class CClippedProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(CClippedProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // No target, an empty clip rectangle.
    CClippedProxyFrame();
    explicit CClippedProxyFrame(CFrameInterface* target);
    ~CClippedProxyFrame() override;

    // The clip rectangle becomes the whole target: set a smaller clip after the target.
    void SetTarget(CFrameInterface* target) override;
    void SetClippingRect(const CRect* rect);
    // The clip rectangle as set (not limited to the target).
    const CRect& GetClip() const { return m_ClipRect; }

    // The clip rectangle within the target's; an empty rectangle when they do not meet.
    void GetClippingRect(CRect* rect) const override;
    // Those of the clip rectangle itself.
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;

    // The caller's rectangles are clipped in place.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // The object draws limited to the clip rectangle (its own clip replaced for the call).
    bool Render(const CRenderableObject& object) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    // Outside the clip: nothing, 0 or false (the colour is not touched).
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    bool Touching(int32_t x, int32_t y) const override;

    // Clips the caller's rectangle in place and erases it in the target; false when nothing
    // of it is left.
    virtual bool Erase(CRect* rect);

protected:
    bool Inside(int32_t x, int32_t y) const { return m_ClipRect.PtInRect(x, y); }

    CRect m_ClipRect;
};
