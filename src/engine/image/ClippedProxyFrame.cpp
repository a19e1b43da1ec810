// CClippedProxyFrame: clipping of every drawing call to the clip rectangle before forwarding.

#include "image/ClippedProxyFrame.h"

IMPLEMENT_PERSISTENT_CLASS(CClippedProxyFrame, 0.0f)

void CClippedProxyFrame::AddProperties() {}

// Pairs with FreeProperties in the destructor. With no target set, the drawing and pixel calls
// return at their target test.
CClippedProxyFrame::CClippedProxyFrame() { InitProperties(); }

CClippedProxyFrame::CClippedProxyFrame(CFrameInterface* target)
{
    InitProperties();
    CClippedProxyFrame::SetTarget(target);
}

CClippedProxyFrame::~CClippedProxyFrame() { FreeProperties(); }

void CClippedProxyFrame::SetTarget(CFrameInterface* target)
{
    if (target)
        target->GetClippingRect(&m_ClipRect);
    else
        m_ClipRect.SetEmpty();
    m_pTarget = target;
}

void CClippedProxyFrame::SetClippingRect(const CRect* rect)
{
    // Null keeps the present clip. The rectangle is stored as given, even where it reaches past
    // the target; only GetClippingRect cuts it to the target.
    if (rect)
        m_ClipRect = *rect;
}

void CClippedProxyFrame::GetClippingRect(CRect* rect) const
{
    CRect target;
    CProxyFrame::GetClippingRect(&target);
    // Without an overlap, width and height are forced to 0, whatever the failed intersection left
    // in the output.
    if (!rect->IntersectRect(&m_ClipRect, &target)) {
        rect->right = rect->left;
        rect->bottom = rect->top;
    }
}

unsigned int CClippedProxyFrame::GetWidth() const
{
    // The comparison comes first because the result is unsigned: left 10 and right 4 would
    // otherwise give 4294967290 instead of 0.
    return m_ClipRect.right > m_ClipRect.left ? unsigned(m_ClipRect.right - m_ClipRect.left) : 0;
}

unsigned int CClippedProxyFrame::GetHeight() const
{
    return m_ClipRect.bottom > m_ClipRect.top ? unsigned(m_ClipRect.bottom - m_ClipRect.top) : 0;
}

bool CClippedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                              const CBlitType* blitType)
{
    // Both rectangles go in together so that the source part can follow what is cut from the
    // destination. A caller that reuses them must fill them in again.
    if (!m_pTarget || !sourceRect || !destRect || !ClipRects(&m_ClipRect, sourceRect, destRect))
        return false;
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool CClippedProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    // The object is const, so its clip is changed through this adjustment. It must stay a named
    // local: a temporary would end before the forwarded Render runs.
    CRenderableObjectAdjustment adjust(object);
    adjust.Get().m_ClipRect = m_ClipRect;
    adjust.Get().m_Clip = true;
    return m_pTarget->Render(object);
}

void CClippedProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!m_pTarget || !rect)
        return;
    // Works on a copy, since the caller's rectangle is const. The corners are put in order before
    // clipping.
    CRect r = NormalizedRect(*rect);
    if (ClipRect(&m_ClipRect, &r))
        m_pTarget->FillBox(&r, color);
}

void CClippedProxyFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (!m_pTarget || !rect)
        return;
    CRect r = *rect;
    if (ClipRect(&m_ClipRect, &r))
        m_pTarget->TransBox(&r, remap);
}

void CClippedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    // The end points are by-value parameters, so clipping them does not reach the caller.
    if (m_pTarget && ClipLine(&m_ClipRect, &x1, &y1, &x2, &y2))
        m_pTarget->Line(x1, y1, x2, y2, color);
}

void CClippedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    // The clip is converted to floats to match the float end points, which keep their fractions.
    const CFRect clip(float(m_ClipRect.left), float(m_ClipRect.top), float(m_ClipRect.right), float(m_ClipRect.bottom));
    if (m_pTarget && ClipLine(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->LineFloat(x1, y1, x2, y2, color, width);
}

uint32_t CClippedProxyFrame::PPoint(int32_t x, int32_t y) const
{
    return m_pTarget && Inside(x, y) ? m_pTarget->PPoint(x, y) : 0;
}

bool CClippedProxyFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    return m_pTarget && Inside(x, y) ? m_pTarget->PPoint(x, y, color) : false;
}

void CClippedProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    if (m_pTarget && Inside(x, y))
        m_pTarget->PSet(x, y, color);
}

bool CClippedProxyFrame::Touching(int32_t x, int32_t y) const
{
    return m_pTarget && Inside(x, y) ? m_pTarget->Touching(x, y) : false;
}

bool CClippedProxyFrame::Erase(CRect* rect)
{
    // The null tests must stay ahead of ClipRect, which writes through the pointer.
    if (!m_pTarget || !rect || !ClipRect(&m_ClipRect, rect) || rect->IsEmpty())
        return false;
    // The cast makes overload resolution pick the target's Erase for a const rectangle.
    m_pTarget->Erase(static_cast<const CRect*>(rect));
    return true;
}
