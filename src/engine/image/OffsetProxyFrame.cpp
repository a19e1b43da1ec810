// COffsetProxyFrame: every coordinate moved by minus the offset before forwarding.

#include "image/OffsetProxyFrame.h"

// Forwards drawing calls to the target after subtracting the offset, and adds the offset back when
// reporting the clipping rectangle. With an offset of (10, 20), a pixel set at (15, 25) lands on
// the target's (5, 5). No clipping is done here, and without a target the drawing calls do
// nothing, returning 0 or false where they have a result.
IMPLEMENT_PERSISTENT_CLASS(COffsetProxyFrame, 0.0f)

void COffsetProxyFrame::AddProperties() {}

COffsetProxyFrame::COffsetProxyFrame() { InitProperties(); }

COffsetProxyFrame::COffsetProxyFrame(CFrameInterface* target, int offsetX, int offsetY)
    : CProxyFrame(target), m_OffsetX(offsetX), m_OffsetY(offsetY)
{
    InitProperties();
}

COffsetProxyFrame::~COffsetProxyFrame() { FreeProperties(); }

void COffsetProxyFrame::GetClippingRect(CRect* rect) const
{
    CProxyFrame::GetClippingRect(rect);
    rect->Offset(m_OffsetX, m_OffsetY);
}

bool COffsetProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                             const CBlitType* blitType)
{
    if (!m_pTarget || !destRect)
        return false;
    // The caller's rectangle stays moved after the call; passing the same one again would shift it
    // twice.
    destRect->Offset(-m_OffsetX, -m_OffsetY);
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool COffsetProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    // The object is const here, so its position is changed through this adjustment, which must
    // stay in scope until the target has rendered.
    CRenderableObjectAdjustment adjust(object);
    adjust.Get().m_X -= float(m_OffsetX);
    adjust.Get().m_Y -= float(m_OffsetY);
    return m_pTarget->Render(object);
}

void COffsetProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!m_pTarget || !rect)
        return;
    // A copy is moved because the caller's rectangle is const and may be reused.
    CRect r = *rect;
    r.Offset(-m_OffsetX, -m_OffsetY);
    m_pTarget->FillBox(&r, color);
}

void COffsetProxyFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (!m_pTarget || !rect)
        return;
    CRect r = *rect;
    r.Offset(-m_OffsetX, -m_OffsetY);
    m_pTarget->TransBox(&r, remap);
}

void COffsetProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    if (m_pTarget)
        m_pTarget->Line(x1 - m_OffsetX, y1 - m_OffsetY, x2 - m_OffsetX, y2 - m_OffsetY, color);
}

void COffsetProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    // Converted to float first, so fractional endpoints are moved without losing their fractions.
    const float ox = float(m_OffsetX), oy = float(m_OffsetY);
    if (m_pTarget)
        m_pTarget->LineFloat(x1 - ox, y1 - oy, x2 - ox, y2 - oy, color, width);
}

uint32_t COffsetProxyFrame::PPoint(int32_t x, int32_t y) const
{
    return m_pTarget ? m_pTarget->PPoint(x - m_OffsetX, y - m_OffsetY) : 0;
}

bool COffsetProxyFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    return m_pTarget ? m_pTarget->PPoint(x - m_OffsetX, y - m_OffsetY, color) : false;
}

void COffsetProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    if (m_pTarget)
        m_pTarget->PSet(x - m_OffsetX, y - m_OffsetY, color);
}

bool COffsetProxyFrame::Touching(int32_t x, int32_t y) const
{
    return m_pTarget ? m_pTarget->Touching(x - m_OffsetX, y - m_OffsetY) : false;
}

bool COffsetProxyFrame::Erase(CRect* rect)
{
    if (!m_pTarget || !rect)
        return false;
    CRect r = *rect;
    r.Offset(-m_OffsetX, -m_OffsetY);
    // The const pointer selects the target's overload for a const rectangle. The target's own
    // outcome is not checked: true means the call was forwarded.
    m_pTarget->Erase(static_cast<const CRect*>(&r));
    return true;
}
