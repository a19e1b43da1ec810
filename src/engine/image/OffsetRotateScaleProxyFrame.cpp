// COffsetRotateScaleProxyFrame: points, lines and boxes go through the transform one by one;
// blits become transformed blits; transformed blits and shape renderers are drawn as copies
// carrying the proxy's rotation, scale and modulation.

#include "image/OffsetRotateScaleProxyFrame.h"

#include <cmath>

#include "blit/BlitTrans.h"
#include "image/BlitX.h"

// Draws onto a target through a rotation, scale, shift and optional colour modulation.
// TransformPosition maps points and Modulated maps colours, both reading the settings at the time
// of the call, so a change affects only later draws. Blit packs its arguments into a CBlitXParams
// and passes it to Render, where the transform is applied once. Rotated boxes and shape renderers
// depend on the functions installed through SetShapeHooks, which all proxies of this class share.
IMPLEMENT_PERSISTENT_CLASS(COffsetRotateScaleProxyFrame, 1.0f)

void COffsetRotateScaleProxyFrame::AddProperties() {}

COffsetRotateScaleProxyFrame::COffsetRotateScaleProxyFrame() { InitProperties(); }

COffsetRotateScaleProxyFrame::~COffsetRotateScaleProxyFrame() { FreeProperties(); }

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kTwoPi = 6.2831855f;

int32_t Round(float v) { return CFrameInterface::RoundHalfToEven(v); }

// Rotated boxes are drawn as filled shapes, and shape renderers are copied and transformed, by
// the shape renderers themselves once they have installed these.
constinit COffsetRotateScaleProxyFrame::CShapeHooks s_ShapeHooks;

}  // namespace

// Hands back the previous hooks so a caller can restore them. The store is constant-initialised,
// so hooks installed by another file's start-up constructor are not overwritten later.
COffsetRotateScaleProxyFrame::CShapeHooks COffsetRotateScaleProxyFrame::SetShapeHooks(const CShapeHooks& hooks)
{
    const CShapeHooks old = s_ShapeHooks;
    s_ShapeHooks = hooks;
    return old;
}

void COffsetRotateScaleProxyFrame::SetRotationDegrees(float degrees) { m_Rotation = degrees * kDegreesToRadians; }

void COffsetRotateScaleProxyFrame::SetOffset(const CFPoint& offset)
{
    m_OffsetX = offset.x;
    m_OffsetY = offset.y;
}

void COffsetRotateScaleProxyFrame::SetScale(float scale)
{
    m_ScaleX = scale;
    m_ScaleY = scale;
}

void COffsetRotateScaleProxyFrame::SetScale(const CFPoint& scale)
{
    m_ScaleX = scale.x;
    m_ScaleY = scale.y;
}

void COffsetRotateScaleProxyFrame::SetCenterOfScaleAndRotation(const CFPoint& center)
{
    m_CenterX = center.x;
    m_CenterY = center.y;
}

void COffsetRotateScaleProxyFrame::SetOpacity(float opacity)
{
    // Turns modulation on even for an opacity of 1. Only the alpha of m_ModulationColor changes:
    // 0.5 gives 127.5, cut to 127.
    m_Modulate = true;
    // Clamped so that an opacity outside 0..1 cannot wrap the byte.
    float level = std::trunc(opacity * 255.0f);
    // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
    if (!(level > 0.0f))
        level = 0.0f;
    if (level > 255.0f)
        level = 255.0f;
    m_ModulationColor.m_Color32.a = uint8_t(level);
}

CFPoint COffsetRotateScaleProxyFrame::TransformPosition(const CFPoint& point) const
{
    // Rotation comes first, about the centre, then the scale along the target's axes, then the
    // offset; swapping rotation and scale would change the result when the two scales differ. With
    // centre (10, 10), no rotation, scale 2 and offset (5, 0), the point (12, 10) becomes (2, 0),
    // then (4, 0), then (19, 10).
    CFPoint q(point.x - m_CenterX, point.y - m_CenterY);
    q.Rotate(m_Rotation);
    return CFPoint(q.x * m_ScaleX + m_CenterX + m_OffsetX, q.y * m_ScaleY + m_CenterY + m_OffsetY);
}

CFPoint COffsetRotateScaleProxyFrame::TransformPosition(float x, float y) const
{
    return TransformPosition(CFPoint(x, y));
}

CColor COffsetRotateScaleProxyFrame::Modulated(const CColor& color) const
{
    CColor result = color;
    if (m_Modulate)
        result *= m_ModulationColor;
    return result;
}

void COffsetRotateScaleProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    if (!m_pTarget)
        return;
    const CFPoint p = TransformPosition(float(x), float(y));
    m_pTarget->PSet(Round(p.x), Round(p.y), Modulated(color));
}

void COffsetRotateScaleProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    if (!m_pTarget)
        return;
    const CFPoint a = TransformPosition(x1, y1);
    const CFPoint b = TransformPosition(x2, y2);
    m_pTarget->LineFloat(a.x, a.y, b.x, b.y, Modulated(color), width);
}

void COffsetRotateScaleProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    if (!m_pTarget)
        return;
    const CFPoint a = TransformPosition(float(x1), float(y1));
    const CFPoint b = TransformPosition(float(x2), float(y2));
    // Transformed ends can be fractional, so even an integer line goes out as a float line, with
    // width 1.
    m_pTarget->LineFloat(a.x, a.y, b.x, b.y, Modulated(color), 1.0f);
}

void COffsetRotateScaleProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!m_pTarget || !rect)
        return;
    const float left = float(rect->left), top = float(rect->top);
    const float right = float(rect->right), bottom = float(rect->bottom);
    // Unrotated, the box stays upright and two corners describe it. Any other angle needs four
    // corners and the fill hook; without the hook nothing is drawn.
    if (m_Rotation == 0.0f) {
        const CFPoint a = TransformPosition(left, top);
        const CFPoint b = TransformPosition(right, bottom);
        const CRect box(Round(a.x), Round(a.y), Round(b.x), Round(b.y));
        m_pTarget->FillBox(&box, Modulated(color));
        return;
    }
    if (!s_ShapeHooks.m_pFillQuad)
        return;
    const CFPoint corners[4] = {TransformPosition(left, top), TransformPosition(right, top),
                                TransformPosition(right, bottom), TransformPosition(left, bottom)};
    s_ShapeHooks.m_pFillQuad(m_pTarget, corners, Modulated(color));
}

bool COffsetRotateScaleProxyFrame::Render(const CRenderableObject& object)
{
    if (!m_pTarget)
        return false;
    if (object.IsA(CBlitXParams::SGetClassInfo())) {
        CBlitXParams copy(static_cast<const CBlitXParams&>(object));
        const CFPoint p = TransformPosition(copy.m_X, copy.m_Y);
        copy.m_X = p.x;
        copy.m_Y = p.y;
        float radians = copy.m_Rotation * kDegreesToRadians + m_Rotation;
        // At most one turn is added or removed, which brings the sum into range if it lies between
        // -360 and 720 degrees: 350 plus 20 becomes 10.
        if (radians < 0.0f)
            radians += kTwoPi;
        else if (radians >= kTwoPi)
            radians -= kTwoPi;
        copy.m_Rotation = radians * kRadiansToDegrees;
        copy.m_ScaleX *= m_ScaleX;
        copy.m_ScaleY *= m_ScaleY;
        copy.m_Color = Modulated(copy.m_Color);
        return m_pTarget->Render(copy);
    }
    const CFPoint p = TransformPosition(object.m_X, object.m_Y);
    bool drawn = false;
    // The hook's return value says whether it took the object, while drawn carries the result of
    // the drawing. Only the horizontal scale is handed over.
    if (s_ShapeHooks.m_pDrawShapeCopy &&
        s_ShapeHooks.m_pDrawShapeCopy(m_pTarget, object, p, m_ScaleX, Modulated(object.m_Color), &drawn))
        return drawn;
    // Any other renderable: only its position is moved, for the call.
    CRenderableObjectAdjustment adjust(object);
    adjust.Get().m_X = p.x;
    adjust.Get().m_Y = p.y;
    return m_pTarget->Render(object);
}

bool COffsetRotateScaleProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                        const CBlitType* blitType)
{
    if (!m_pTarget || !source || !sourceRect || !destRect)
        return false;
    // The position is where the source's own (0, 0) would land: a source rectangle at (10, 10)
    // drawn to (110, 60) gives (100, 50). Only the top left of destRect counts, so its size does
    // not stretch the picture. Neither rectangle is changed.
    CBlitXParams params(source, float(destRect->left - sourceRect->left), float(destRect->top - sourceRect->top),
                        0.0f, 1.0f, 1.0f, CFrameInterface::WHITE, 0, 0.0f, 0.0f, true);
    // Compared by address: only the BlitTrans object itself passes on its opacity, as alpha. Other
    // blit types and null keep WHITE.
    if (blitType == &BlitTrans)
        params.m_Color.SetFast(255, 255, 255, blitType->GetOpacity256Level());
    CRect whole;
    source->GetClippingRect(&whole);
    if (whole != *sourceRect)
        params.m_SourceRect = CFRect(float(sourceRect->left), float(sourceRect->top), float(sourceRect->right),
                                     float(sourceRect->bottom));
    // Render leaves this rectangle as it is, so the clip is not rotated or scaled with the
    // picture.
    GetClippingRect(&params.m_ClipRect);
    params.m_Clip = true;
    return Render(params);
}
