// CShape2DTexturedShapeRenderer: a drawing command that fills a vector shape with a texture
// repeated across the destination, antialiased at the shape's edges, into a 32-bit frame.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "geometry/Shape2D.h"
#include "geometry/ShapeTexture.h"

// The tiling is fixed to the destination's coordinates: frame pixel (X, Y) shows texture pixel
// (X + m_TextureOffsetX, Y + m_TextureOffsetY), folded into the texture; moving the shape
// uncovers other parts of the same tiling. Flags (the renderable's m_Flags): 0x1 additive
// blending, 0x2 blending that builds up the destination's alpha, 0x4 every other copy of the
// texture mirrored; with neither 0x1 nor 0x2, an opaque white colour draws the texture untinted.
class CShape2DTexturedShapeRenderer : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CShape2DTexturedShapeRenderer, CRenderableObject)
public:
    CShape2DTexturedShapeRenderer();
    CShape2DTexturedShapeRenderer(const CShape2DTexturedShapeRenderer& other);
    CShape2DTexturedShapeRenderer& operator=(const CShape2DTexturedShapeRenderer& other) = default;
    ~CShape2DTexturedShapeRenderer() override;

    // False without a texture with pixels, without a shape or for a shape without coordinates
    // (nothing touched), and, when drawing, for a target that is not uncompressed 32-bit
    // (bounding rectangle emptied).
    bool Render(CFrameInterface* target) const override;

    CFrameInterface* m_pTexture = nullptr;          // not owned; read through a 32-bit copy when not 32-bit
    const Kestrovar::CShape2D* m_pShape = nullptr;  // not owned; drawn unscaled
    int32_t m_TextureOffsetX = 0;
    int32_t m_TextureOffsetY = 0;

private:
    mutable CShapeTexture m_Texture32;
};
