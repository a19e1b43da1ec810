// COffsetClippedProxyFrame: a proxy that both moves and clips, the target every window draws
// into: its offset maps the window's coordinates onto the target, its clip limits drawing to
// the window's area.
#pragma once

#include "image/ClippedProxyFrame.h"
#include "image/OffsetProxyFrame.h"

class COffsetClippedProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(COffsetClippedProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // Offset (0, 0), no target.
    COffsetClippedProxyFrame();
    explicit COffsetClippedProxyFrame(CFrameInterface* target);
    ~COffsetClippedProxyFrame() override;

    // The clip becomes the whole target.
    void SetTarget(CFrameInterface* target) override;
    void SetUpperLeftOffset(int x, int y) { m_OffsetProxy.SetUpperLeftOffset(x, y); }
    // rect is in this proxy's coordinates; it is kept in the target's.
    void SetClippingRect(const CRect* rect);

    // The offset plus the target's own offset.
    int32_t GetUpperLeftOffsetX() const override;
    int32_t GetUpperLeftOffsetY() const override;
    // The clip within the target's clipping rectangle, in this proxy's coordinates.
    void GetClippingRect(CRect* rect) const override;
    // Those of the clip rectangle.
    unsigned int GetWidth() const override { return m_ClippedProxy.GetWidth(); }
    unsigned int GetHeight() const override { return m_ClippedProxy.GetHeight(); }

    // The caller's destination rectangle is moved and both rectangles clipped in place.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    bool Render(const CRenderableObject& object) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    bool Touching(int32_t x, int32_t y) const override;

    // Moves and clips the caller's rectangle in place and erases it in the target; false
    // when nothing of it is left.
    virtual bool Erase(CRect* rect);

protected:
    // The clip within the target's clipping rectangle, in the target's coordinates.
    CRect GetTargetClip() const;
    bool InsideTargetClip(int32_t x, int32_t y) const { return GetTargetClip().PtInRect(x, y); }

    COffsetProxyFrame m_OffsetProxy;
    CClippedProxyFrame m_ClippedProxy;
};
