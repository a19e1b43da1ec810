// CShape2DFillRenderer and CShape2DOutlineRenderer: drawing commands that fill a vector shape with a
// solid colour, or stroke its outline, antialiased, into a 32-bit frame.
//
//     CShape2DOutlineRenderer outline;
//     outline.m_pShape = &shape;
//     outline.m_LineWidth = 2.0f;
//     outline.m_X = 100.0f;
//     frame->Render(outline);   // outline.m_BoundingRect: what it covered
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "geometry/Shape2D.h"

class CFrame;

// Flags (the renderable's m_Flags): 0x1 additive blending, 0x2 blending that builds up the
// destination's alpha. The fill uses the non-zero rule whatever the shape's winding rule says.
class CShape2DFillRenderer : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CShape2DFillRenderer, CRenderableObject)
public:
    CShape2DFillRenderer();
    CShape2DFillRenderer(const CShape2DFillRenderer& other);
    CShape2DFillRenderer& operator=(const CShape2DFillRenderer& other) = default;
    ~CShape2DFillRenderer() override;

    // False without a shape or for a shape without segments (nothing touched), and, when
    // drawing, for a target that is not uncompressed 32-bit (bounding rectangle emptied).
    bool Render(CFrameInterface* target) const override;

    const Kestrovar::CShape2D* m_pShape = nullptr;  // not owned
    float m_Scale = 1.0f;                           // uniform, about the shape's origin
};

// Every sub-path is stroked as an open polyline with accurate miter joins.
class CShape2DOutlineRenderer : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CShape2DOutlineRenderer, CRenderableObject)
public:
    CShape2DOutlineRenderer();
    CShape2DOutlineRenderer(const CShape2DOutlineRenderer& other);
    CShape2DOutlineRenderer& operator=(const CShape2DOutlineRenderer& other) = default;
    ~CShape2DOutlineRenderer() override;

    // False for a line width of 0 or less, without a shape or for a shape without coordinates
    // (nothing touched), and, when drawing, for a target that is not uncompressed 32-bit
    // (bounding rectangle emptied).
    bool Render(CFrameInterface* target) const override;

    // The thick float line of 32-bit frames (CFrame::LineFloat): a two-point shape stroked in
    // the colour at the width. Installed into frames at start-up; installing again is harmless.
    static bool DrawFrameLine(CFrame* frame, float x1, float y1, float x2, float y2, const CColor& color,
                              float width);
    static void InstallFrameLineRenderer();

    const Kestrovar::CShape2D* m_pShape = nullptr;  // not owned
    float m_LineWidth = 1.0f;                       // destination pixels, not scaled
    float m_Scale = 1.0f;                           // of the shape about its origin
};
