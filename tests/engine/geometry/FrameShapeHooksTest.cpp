// The drawing frames borrow from the shape renderers through the hooks these install at
// start-up: rotated boxes and shape-renderer copies of the rotate-scale proxy, and the tiled
// textures of frame effects.
#include <gtest/gtest.h>

#include "CallLogFrame.h"
#include "FrameTestSupport.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "image/FrameEffects.h"
#include "image/OffsetRotateScaleProxyFrame.h"

// The offset moves the rotation centre (10, 10) to (30, 30), so the 20 x 20 box becomes a diamond
// around that pixel, reaching 10 * sqrt(2), about 14.1, along each axis. An unrotated box would
// cover (20, 20) to (40, 40) and contain (30, 30) too, so only the corner probe tells the two
// apart.
TEST(OffsetRotateScaleProxyFrame, RotatedBoxIsFilledAsAQuadrilateral)
{
    CCallLogFrame target(64, 64);
    target.Fill(CFrameInterface::NOTHING);
    // Cleared after Fill so that the count of one below can come only from the proxy's drawing.
    target.m_Calls.clear();
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetRotationDegrees(45.0f);
    proxy.SetCenterOfScaleAndRotation(CFPoint(10, 10));
    proxy.SetOffset(CFPoint(20, 20));
    const CRect box(0, 0, 20, 20);
    proxy.FillBox(&box, CColor(255, 0, 0, 255));
    CColor centre, corner;
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_pClass, CShape2DFillRenderer::SGetClassInfo());
    ASSERT_TRUE(target.PPoint(30, 30, &centre));
    EXPECT_EQ(RGBA(centre), 0xFF0000FFu);
    // The box's own corner (20, 20) lies outside the diamond it becomes.
    ASSERT_TRUE(target.PPoint(21, 21, &corner));
    EXPECT_EQ(corner.GetAlpha(), 0u);
}

// The proxy scales the renderer's own position before adding its offset: x is 1 * 3 + 10 = 13 and
// y is 0 * 3 + 20 = 20. The last two checks require the caller's renderer to keep its scale and
// position after the draw.
TEST(OffsetRotateScaleProxyFrame, ShapeFillsAreDrawnScaledMovedAndModulated)
{
    Kestrovar::CShape2D square(Kestrovar::CShape2D::kNonZero, 10);
    square.MoveTo(0, 0);
    square.LineTo(2, 0);
    square.LineTo(2, 2);
    square.LineTo(0, 2);
    square.Close();
    CCallLogFrame target(32, 32);
    target.Fill(CFrameInterface::NOTHING);
    target.m_Calls.clear();
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetScale(3.0f);
    proxy.SetOffset(CFPoint(10, 20));
    proxy.SetOpacity(1.0f);
    CShape2DFillRenderer fill;
    fill.m_pShape = &square;
    fill.m_X = 1.0f;
    fill.m_Color.SetFast(0, 0, 255, 255);

    proxy.Render(fill);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_FLOAT_EQ(target.m_Calls[0].m_X, 13.0f);
    EXPECT_FLOAT_EQ(target.m_Calls[0].m_Y, 20.0f);
    // The 2 x 2 square at scale 3 covers (13, 20) to (19, 26).
    CColor inside, outside;
    ASSERT_TRUE(target.PPoint(18, 25, &inside));
    EXPECT_EQ(RGBA(inside), 0x0000FFFFu);
    // One pixel past the right edge at x 19, in a row the square does cover.
    ASSERT_TRUE(target.PPoint(20, 25, &outside));
    EXPECT_EQ(outside.GetAlpha(), 0u);
    EXPECT_EQ(fill.m_Scale, 1.0f);
    EXPECT_EQ(fill.m_X, 1.0f);
}

// With random offsets off, tiling starts at (0, 0) and destination pixel (x, y) takes texture
// pixel (x mod 2, 0): (2, 1) wraps to red and (3, 1) to green.
TEST(FrameEffect, TilePolicyRepeatsTheTextureFromItsOrigin)
{
    CFrame* texture = MakeFilledFrame(2, 1, CColor(255, 0, 0, 255));
    texture->PSet(1, 0, CColor(0, 255, 0, 255));
    CFrame* destination = MakeFilledFrame(4, 2, CFrameInterface::NOTHING);
    CFrameEffectTileTexture tile;
    tile.m_RandomizeTileOffset = false;
    tile.WriteTextureToFrame(nullptr, texture, destination);
    EXPECT_EQ(RGBAAt(destination, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(destination, 1, 0), 0x00FF00FFu);
    EXPECT_EQ(RGBAAt(destination, 2, 1), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(destination, 3, 1), 0x00FF00FFu);
    delete destination;
    delete texture;
}
