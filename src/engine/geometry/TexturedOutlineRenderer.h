// CShape2DTexturedOutlineRenderer: a drawing command that strokes a vector shape's outline with an
// image laid along the line (a rope, a chain, a dotted trail), antialiased, into a 32-bit frame.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "geometry/Shape2D.h"
#include "geometry/ShapeTexture.h"

// The texture's x axis runs along the line, repeating; its y axis across it. Flags (the
// renderable's m_Flags): 0x1 additive blending, 0x2 blending that builds up the destination's
// alpha; with neither, an opaque white colour draws the texture untinted. A colour of alpha 0
// only measures.
class CShape2DTexturedOutlineRenderer : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CShape2DTexturedOutlineRenderer, CRenderableObject)
public:
    CShape2DTexturedOutlineRenderer();
    CShape2DTexturedOutlineRenderer(const CShape2DTexturedOutlineRenderer& other);
    CShape2DTexturedOutlineRenderer& operator=(const CShape2DTexturedOutlineRenderer& other) = default;
    ~CShape2DTexturedOutlineRenderer() override;

    // False without a texture with pixels, for a pattern scale of 0 or less, without a shape or for
    // a shape without coordinates (nothing touched), and, when drawing, for a target that is not
    // uncompressed 32-bit (bounding rectangle emptied).
    bool Render(CFrameInterface* target) const override;

    CFrameInterface* m_pTexture = nullptr;          // not owned; read through a 32-bit copy when not 32-bit
    const Kestrovar::CShape2D* m_pShape = nullptr;  // not owned; drawn unscaled
    float m_PatternStart = 0.0f;                    // pattern offset along the line, pixels
    float m_PatternScaleX = 1.0f;                   // stretch of the pattern along the line
    // Thickness factor: the stroke is the texture's height thick at exactly 1, and half of
    // (texture height x pattern scale) at any other value.
    float m_PatternScale = 1.0f;

private:
    mutable CShapeTexture m_Texture32;
};
