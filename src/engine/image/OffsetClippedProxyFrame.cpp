// COffsetClippedProxyFrame: coordinates moved by minus the offset, then clipped to the clip
// rectangle within the target, before forwarding.

#include "image/OffsetClippedProxyFrame.h"

// Lets a window draw in its own coordinates onto part of a target. Two member proxies hold the
// state: m_OffsetProxy the offset and m_ClippedProxy the clip, the latter in target coordinates.
// Drawing calls other than Render subtract the offset, clip against GetTargetClip and go straight
// to m_pTarget; Render hands the moved object to m_ClippedProxy. Set the target first, since that
// resets the clip, then the offset, then the clip, because SetClippingRect uses the offset in
// force at that moment.
IMPLEMENT_PERSISTENT_CLASS(COffsetClippedProxyFrame, 1.0f)

void COffsetClippedProxyFrame::AddProperties() {}

COffsetClippedProxyFrame::COffsetClippedProxyFrame() { InitProperties(); }

COffsetClippedProxyFrame::COffsetClippedProxyFrame(CFrameInterface* target)
{
    InitProperties();
    COffsetClippedProxyFrame::SetTarget(target);
}

COffsetClippedProxyFrame::~COffsetClippedProxyFrame() { FreeProperties(); }

void COffsetClippedProxyFrame::SetTarget(CFrameInterface* target)
{
    // m_OffsetProxy points at a member of this same object, so the link holds only while the
    // object stays where it is in memory.
    m_OffsetProxy.SetTarget(&m_ClippedProxy);
    m_ClippedProxy.SetTarget(target);
    m_pTarget = target;
}

void COffsetClippedProxyFrame::SetClippingRect(const CRect* rect)
{
    if (!rect)
        return;
    CRect r = *rect;
    // The rectangle is translated once, here: with an offset of (100, 50), (110, 60, 200, 100) is
    // stored as (10, 10, 100, 50). A later offset change moves the drawing but not this stored
    // clip.
    r.Offset(-m_OffsetProxy.GetUpperLeftOffsetX(), -m_OffsetProxy.GetUpperLeftOffsetY());
    m_ClippedProxy.SetClippingRect(&r);
}

int32_t COffsetClippedProxyFrame::GetUpperLeftOffsetX() const
{
    return m_OffsetProxy.GetUpperLeftOffsetX() + CProxyFrame::GetUpperLeftOffsetX();
}

int32_t COffsetClippedProxyFrame::GetUpperLeftOffsetY() const
{
    return m_OffsetProxy.GetUpperLeftOffsetY() + CProxyFrame::GetUpperLeftOffsetY();
}

CRect COffsetClippedProxyFrame::GetTargetClip() const
{
    CRect clip;
    m_ClippedProxy.GetClippingRect(&clip);
    return clip;
}

void COffsetClippedProxyFrame::GetClippingRect(CRect* rect) const
{
    *rect = GetTargetClip();
    rect->Offset(m_OffsetProxy.GetUpperLeftOffsetX(), m_OffsetProxy.GetUpperLeftOffsetY());
}

bool COffsetClippedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                    const CBlitType* blitType)
{
    if (!m_pTarget || !sourceRect || !destRect)
        return false;
    // Moves the caller's rectangle even when clipping then rejects the blit, so a caller that
    // needs the old values must keep a copy.
    destRect->Offset(-m_OffsetProxy.GetUpperLeftOffsetX(), -m_OffsetProxy.GetUpperLeftOffsetY());
    const CRect clip = GetTargetClip();
    if (!ClipRects(&clip, sourceRect, destRect))
        return false;
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

bool COffsetClippedProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    // The adjustment acts on object itself although it is const, which is why object and not a
    // copy is passed on. Clipping is left to m_ClippedProxy.
    CRenderableObjectAdjustment adjust(object);
    adjust.Get().m_X -= float(m_OffsetProxy.GetUpperLeftOffsetX());
    adjust.Get().m_Y -= float(m_OffsetProxy.GetUpperLeftOffsetY());
    return m_ClippedProxy.Render(object);
}

void COffsetClippedProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!m_pTarget || !rect)
        return;
    CRect r = NormalizedRect(*rect);
    r.Offset(-m_OffsetProxy.GetUpperLeftOffsetX(), -m_OffsetProxy.GetUpperLeftOffsetY());
    const CRect clip = GetTargetClip();
    if (ClipRect(&clip, &r))
        m_pTarget->FillBox(&r, color);
}

void COffsetClippedProxyFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (!m_pTarget || !rect)
        return;
    CRect r = *rect;
    r.Offset(-m_OffsetProxy.GetUpperLeftOffsetX(), -m_OffsetProxy.GetUpperLeftOffsetY());
    const CRect clip = GetTargetClip();
    if (ClipRect(&clip, &r))
        m_pTarget->TransBox(&r, remap);
}

void COffsetClippedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    if (!m_pTarget)
        return;
    const int32_t ox = m_OffsetProxy.GetUpperLeftOffsetX(), oy = m_OffsetProxy.GetUpperLeftOffsetY();
    x1 -= ox;
    x2 -= ox;
    y1 -= oy;
    y2 -= oy;
    // The clip is in target coordinates, so the ends must be moved before this test. ClipLine
    // takes them by address and the rewritten values are what the target draws.
    const CRect clip = GetTargetClip();
    if (ClipLine(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->Line(x1, y1, x2, y2, color);
}

void COffsetClippedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    if (!m_pTarget)
        return;
    const float ox = float(m_OffsetProxy.GetUpperLeftOffsetX()), oy = float(m_OffsetProxy.GetUpperLeftOffsetY());
    x1 -= ox;
    x2 -= ox;
    y1 -= oy;
    y2 -= oy;
    const CRect c = GetTargetClip();
    // The integer clip is turned into floats so the endpoints keep their fractions through
    // clipping.
    const CFRect clip(float(c.left), float(c.top), float(c.right), float(c.bottom));
    if (ClipLine(&clip, &x1, &y1, &x2, &y2))
        m_pTarget->LineFloat(x1, y1, x2, y2, color, width);
}

uint32_t COffsetClippedProxyFrame::PPoint(int32_t x, int32_t y) const
{
    x -= m_OffsetProxy.GetUpperLeftOffsetX();
    y -= m_OffsetProxy.GetUpperLeftOffsetY();
    // 0 also stands for a point outside the clip or a missing target, so it cannot be told from a
    // pixel that is 0.
    return m_pTarget && InsideTargetClip(x, y) ? m_pTarget->PPoint(x, y) : 0;
}

bool COffsetClippedProxyFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    x -= m_OffsetProxy.GetUpperLeftOffsetX();
    y -= m_OffsetProxy.GetUpperLeftOffsetY();
    return m_pTarget && InsideTargetClip(x, y) ? m_pTarget->PPoint(x, y, color) : false;
}

void COffsetClippedProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    x -= m_OffsetProxy.GetUpperLeftOffsetX();
    y -= m_OffsetProxy.GetUpperLeftOffsetY();
    if (m_pTarget && InsideTargetClip(x, y))
        m_pTarget->PSet(x, y, color);
}

bool COffsetClippedProxyFrame::Touching(int32_t x, int32_t y) const
{
    x -= m_OffsetProxy.GetUpperLeftOffsetX();
    y -= m_OffsetProxy.GetUpperLeftOffsetY();
    return m_pTarget && InsideTargetClip(x, y) ? m_pTarget->Touching(x, y) : false;
}

bool COffsetClippedProxyFrame::Erase(CRect* rect)
{
    if (!m_pTarget || !rect)
        return false;
    rect->Offset(-m_OffsetProxy.GetUpperLeftOffsetX(), -m_OffsetProxy.GetUpperLeftOffsetY());
    const CRect clip = GetTargetClip();
    if (!ClipRect(&clip, rect) || rect->IsEmpty())
        return false;
    // The cast picks the target's overload for a const rectangle. Its outcome is not looked at, so
    // true means only that some area was left to erase.
    m_pTarget->Erase(static_cast<const CRect*>(rect));
    return true;
}
