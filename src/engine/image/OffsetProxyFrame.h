// COffsetProxyFrame: a proxy whose coordinates are its target's moved by an offset; the point
// (x, y) of the proxy is the point (x - offset x, y - offset y) of the target.
#pragma once

#include "image/ProxyFrame.h"

class COffsetProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(COffsetProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // No target, offset (0, 0).
    COffsetProxyFrame();
    COffsetProxyFrame(CFrameInterface* target, int offsetX, int offsetY);
    ~COffsetProxyFrame() override;

    void SetUpperLeftOffset(int x, int y)
    {
        m_OffsetX = x;
        m_OffsetY = y;
    }
    // The offset: the proxy coordinate of the target's origin.
    int32_t GetUpperLeftOffsetX() const override { return m_OffsetX; }
    int32_t GetUpperLeftOffsetY() const override { return m_OffsetY; }
    // The target's clipping rectangle in the proxy's coordinates.
    void GetClippingRect(CRect* rect) const override;

    // The caller's destination rectangle is moved into the target's coordinates in place.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // The object's position is moved for the call and put back afterwards.
    bool Render(const CRenderableObject& object) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    bool Touching(int32_t x, int32_t y) const override;

    // Erases a moved copy of the rectangle (the caller's is not changed); false without a target.
    virtual bool Erase(CRect* rect);

protected:
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
};
