// CRespectDestAlphaProxyFrame: blits become transformed blits that respect the destination's
// alpha; renderables get the flag for the call.

#include "image/RespectDestAlphaProxyFrame.h"

#include "blit/BlitTrans.h"
#include "image/BlitX.h"

// Turns a rectangle blit into a CBlitXParams renderable carrying the destination-alpha flag and
// hands it straight to the target's Render. Objects that arrive as renderables get the same flag
// for the length of one call.
IMPLEMENT_PERSISTENT_CLASS(CRespectDestAlphaProxyFrame, 0.0f)

void CRespectDestAlphaProxyFrame::AddProperties() {}

CRespectDestAlphaProxyFrame::CRespectDestAlphaProxyFrame() { InitProperties(); }

CRespectDestAlphaProxyFrame::CRespectDestAlphaProxyFrame(CFrameInterface* target) : CProxyFrame(target)
{
    InitProperties();
}

CRespectDestAlphaProxyFrame::~CRespectDestAlphaProxyFrame() { FreeProperties(); }

bool CRespectDestAlphaProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                       const CBlitType* blitType)
{
    if (!m_pTarget || !source || !sourceRect || !destRect)
        return false;
    // The position is the difference of the corners: a source left of 10 and a destination left of
    // 100 give x = 90, which puts source column 10 at 100.
    CBlitXParams params(source, float(destRect->left - sourceRect->left), float(destRect->top - sourceRect->top),
                        0.0f, 1.0f, 1.0f, CFrameInterface::WHITE, 0, 0.0f, 0.0f, true);
    params.m_Flags = CRenderableObject::kRespectDestAlpha;
    // The mode is recognised by the address of the BlitTrans object; the others keep the white
    // tint.
    if (blitType == &BlitTrans)
        params.m_Color.SetFast(255, 255, 255, blitType->GetOpacity256Level());
    GetClippingRect(&params.m_ClipRect);
    params.m_Clip = true;
    return m_pTarget->Render(params);
}

bool CRespectDestAlphaProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    // Renderables are drawing commands handed down for adjustment; the flags are put back.
    CRenderableObject& adjusted = const_cast<CRenderableObject&>(object);
    const uint32_t saved = object.m_Flags;
    // The bit is added with OR, so flags the caller had set still reach the target.
    adjusted.m_Flags = saved | CRenderableObject::kRespectDestAlpha;
    const bool result = m_pTarget->Render(object);
    adjusted.m_Flags = saved;
    return result;
}
