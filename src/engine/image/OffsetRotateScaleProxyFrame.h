// COffsetRotateScaleProxyFrame: a proxy that draws everything drawn through it rotated, scaled
// and moved (layered sprites, screen-layout items, buttons), optionally tinted and faded.
#pragma once

#include "image/ProxyFrame.h"
#include "runtime/Rect.h"

class COffsetRotateScaleProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(COffsetRotateScaleProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // No target, unrotated, offset (0, 0), scale 1, centre (0, 0), no modulation.
    COffsetRotateScaleProxyFrame();
    ~COffsetRotateScaleProxyFrame() override;

    void SetRotationDegrees(float degrees);
    float GetRotation() const { return m_Rotation; }
    void SetOffset(const CFPoint& offset);
    void SetScale(float scale);
    void SetScale(const CFPoint& scale);
    void SetCenterOfScaleAndRotation(const CFPoint& center);
    // Modulation on, the modulation colour's alpha trunc(opacity x 255); its red, green and
    // blue stay.
    void SetOpacity(float opacity);
    bool GetModulate() const { return m_Modulate; }
    const CColor& GetModulationColor() const { return m_ModulationColor; }

    // A point of this proxy in the target's coordinates: about the centre, rotated, then scaled
    // along the target's axes, then moved by the offset.
    CFPoint TransformPosition(const CFPoint& point) const;
    CFPoint TransformPosition(float x, float y) const;

    // A transformed blit of the source (only the given part when it is not the whole source),
    // clipped to the target and drawn through this proxy's Render. The blit type only tells
    // "Transparent Mask" (whose opacity becomes the tint's alpha) from the rest.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // Transformed blits and shape renderers are drawn as transformed, modulated copies; any
    // other renderable (shape renderers too while their hooks are missing) only has its
    // position moved for the call.
    bool Render(const CRenderableObject& object) override;
    // Unrotated: a plain box between the transformed corners; rotated: a filled quadrilateral
    // (nothing when the shape renderers are not part of the build).
    void FillBox(const CRect* rect, const CColor& color) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;

    // ---- The shape renderers' part, installed by them at start-up ----
    // They sit above the frames, so the proxy reaches them through these hooks (as frames reach
    // the thick-line renderer); until they are installed, rotated boxes and shape renderers
    // drawn through the proxy fall back as described above.
    struct CShapeHooks {
        // Fills the quadrilateral, its corners in the target's coordinates in drawing order.
        void (*m_pFillQuad)(CFrameInterface* target, const CFPoint (&corners)[4], const CColor& color) = nullptr;
        // Draws a copy of a shape renderer moved to the position, its scale multiplied by the
        // factor and its colour replaced, into the target; *drawn receives the copy's result.
        // False, drawing nothing, for an object that is not a shape renderer.
        bool (*m_pDrawShapeCopy)(CFrameInterface* target, const CRenderableObject& object, const CFPoint& position,
                                 float scaleFactor, const CColor& color, bool* drawn) = nullptr;
    };
    // Installs the hooks; answers the ones installed before.
    static CShapeHooks SetShapeHooks(const CShapeHooks& hooks);

private:
    // The caller's colour, multiplied by the modulation colour when modulation is on.
    CColor Modulated(const CColor& color) const;

    float m_Rotation = 0.0f;  // radians
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
    bool m_Modulate = false;
    CColor m_ModulationColor{255, 255, 255, 255};
};
