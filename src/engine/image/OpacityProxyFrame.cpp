// COpacityProxyFrame: fades blits through the blit type's opacity, renderables through their
// colour's alpha and plain drawing through the colour it is given.

#include "image/OpacityProxyFrame.h"

#include <cmath>

#include "blit/Blit.h"

IMPLEMENT_PERSISTENT_CLASS(COpacityProxyFrame, 1.0f)

void COpacityProxyFrame::AddProperties() {}

COpacityProxyFrame::COpacityProxyFrame() { InitProperties(); }

COpacityProxyFrame::COpacityProxyFrame(CFrameInterface* target, float opacity)
    : CProxyFrame(target), m_Opacity(opacity)
{
    InitProperties();
}

COpacityProxyFrame::~COpacityProxyFrame() { FreeProperties(); }

namespace {

// An alpha level from a float: an opacity above 1 must not wrap a byte round to a low alpha.
unsigned int ClampAlpha(float a)
{
    if (!(a > 0.0f))
        return 0;
    if (a >= 255.0f)
        return 255;
    return unsigned(a);
}

}  // namespace

CColor COpacityProxyFrame::Faded(const CColor& color) const
{
    const float alpha = std::nearbyint(m_Opacity * float(color.GetAlpha()));
    return CColor(color.GetRed(), color.GetGreen(), color.GetBlue(), ClampAlpha(alpha));
}

bool COpacityProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                              const CBlitType* blitType)
{
    if (DrawsNothing())
        return false;
    if (!blitType)
        return m_pTarget->Blit(source, sourceRect, destRect, blitType);
    // Blit types are shared global objects: the change lasts for this one call.
    CBlitType* type = const_cast<CBlitType*>(blitType);
    const float saved = type->GetOpacity();
    type->SetOpacity(saved * m_Opacity);
    const bool result = m_pTarget->Blit(source, sourceRect, destRect, blitType);
    type->SetOpacity(saved);
    return result;
}

bool COpacityProxyFrame::Render(const CRenderableObject& object)
{
    if (DrawsNothing())
        return false;
    // Renderables are drawing commands handed down for adjustment; the colour is put back
    // with all its stored forms.
    CRenderableObject& adjusted = const_cast<CRenderableObject&>(object);
    const CColor saved = object.m_Color;
    const unsigned int alpha = ClampAlpha(std::trunc(m_Opacity * float(saved.GetAlpha())));
    adjusted.m_Color.SetAccurate(saved.GetRed(), saved.GetGreen(), saved.GetBlue(), alpha);
    const bool result = m_pTarget->Render(object);
    adjusted.m_Color = saved;
    return result;
}

void COpacityProxyFrame::Fill(const CColor& color)
{
    if (!DrawsNothing())
        m_pTarget->Fill(Faded(color));
}

void COpacityProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!DrawsNothing())
        m_pTarget->FillBox(rect, Faded(color));
}

void COpacityProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    if (!DrawsNothing())
        m_pTarget->Line(x1, y1, x2, y2, Faded(color));
}

void COpacityProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    if (!DrawsNothing())
        m_pTarget->LineFloat(x1, y1, x2, y2, Faded(color), width);
}

void COpacityProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    if (!DrawsNothing())
        m_pTarget->PSet(x, y, Faded(color));
}
