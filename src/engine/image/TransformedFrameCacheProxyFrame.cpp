// CTransformedFrameCacheProxyFrame: transformed blits drawn as plain draws of cached copies.

#include "image/TransformedFrameCacheProxyFrame.h"

#include "image/BlitX.h"
#include "image/TransformedFrameCache.h"

IMPLEMENT_PERSISTENT_CLASS(CTransformedFrameCacheProxyFrame, 1.0f)

void CTransformedFrameCacheProxyFrame::AddProperties() {}

CTransformedFrameCacheProxyFrame::CTransformedFrameCacheProxyFrame() { InitProperties(); }

CTransformedFrameCacheProxyFrame::CTransformedFrameCacheProxyFrame(CFrameInterface* target) : CProxyFrame(target)
{
    InitProperties();
}

CTransformedFrameCacheProxyFrame::~CTransformedFrameCacheProxyFrame() { FreeProperties(); }

bool CTransformedFrameCacheProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    if (!object.IsA(CBlitXParams::SGetClassInfo()))
        return m_pTarget->Render(object);

    CBlitXParams p(static_cast<const CBlitXParams&>(object));
    const float x = p.m_X;
    const float y = p.m_Y;
    const bool identity =
        p.m_Rotation == 0.0f && p.m_ScaleX == 1.0f && p.m_ScaleY == 1.0f && p.m_Color == CFrameInterface::WHITE;
    if (!identity && p.m_pSourceFrame) {
        p.m_X = 0.0f;
        p.m_Y = 0.0f;
        p.m_Clip = false;
        CFrameInterface* copy = CTransformedFrameCache::GetTransformedFrame(p.m_pSourceFrame, &p);
        p.m_Clip = object.m_Clip;
        // A plain draw of the copy: its hot spot is where the transformation puts the centre,
        // and it is already mirrored and cut to the source rectangle.
        p.m_Rotation = 0.0f;
        p.m_ScaleX = 1.0f;
        p.m_ScaleY = 1.0f;
        p.m_Color.SetAccurate(255, 255, 255, 255);
        p.m_pSourceFrame = copy;
        p.m_CenterX = 0.0f;
        p.m_CenterY = 0.0f;
        p.m_Flags &= ~(CRenderableObject::kMirrorX | CRenderableObject::kMirrorY);
        p.m_SourceRect.SetEmpty();
    }
    p.m_X = float(RoundHalfToEven(x));
    p.m_Y = float(RoundHalfToEven(y));
    const bool result = m_pTarget->Render(p);
    object.m_BoundingRect = p.m_BoundingRect;
    return result;
}
