// The proxies that fade (opacity), transform (offset, rotation, scale, modulation) and make
// drawing respect the destination's alpha.
#include <gtest/gtest.h>

#include <cstring>

#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "image/BlitX.h"
#include "CallLogFrame.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "image/RespectDestAlphaProxyFrame.h"

namespace {

// A renderable that draws nothing and notes what it was given.
class CProbeRenderable : public CRenderableObject {
public:
    // Render is const, so the notes go into mutable fields. They hold the values at the moment of
    // the call, which lets a test tell a temporary change by a proxy from the state left behind
    // afterwards.
    bool Render(CFrameInterface*) const override
    {
        ++m_Calls;
        m_SeenX = m_X;
        m_SeenY = m_Y;
        m_SeenFlags = m_Flags;
        m_SeenColor = m_Color;
        return true;
    }
    mutable int m_Calls = 0;
    mutable float m_SeenX = 0.0f, m_SeenY = 0.0f;
    mutable uint32_t m_SeenFlags = 0;
    mutable CColor m_SeenColor;
};

// Puts a shared blit type's opacity back whatever a test does to it.
class COpacityGuard {
public:
    // BlitTrans and the other blit types are shared objects, so a changed opacity would leak into
    // later tests. The destructor restores it even when a failing ASSERT leaves the test early.
    explicit COpacityGuard(CBlitType* type) : m_pType(type), m_Saved(type->GetOpacity()) {}
    ~COpacityGuard() { m_pType->SetOpacity(m_Saved); }

private:
    CBlitType* m_pType;
    float m_Saved;
};

// A small opaque frame with its hot spot at (0, 0).
void MakeSource(CFrame* frame, unsigned int w, unsigned int h, const CColor& color)
{
    frame->Initialize(w, h, 32);
    frame->Fill(color);
}

}  // namespace

// ---- Opacity ----

TEST(OpacityProxyFrame, PlainDrawingFadesTheAlphaRoundedToEven)
{
    // expected is opacity times alpha, rounded to the nearest whole number with halves going to
    // the even neighbour, then held at 255: 2.0 x 200 = 400 becomes 255, where a wrapped byte
    // would hold 144.
    struct Case {
        float opacity;
        unsigned int alpha;
        unsigned int expected;
    } cases[] = {
        {0.5f, 255, 128},   // 127.5 rounds to the even 128
        {0.5f, 253, 126},   // 126.5 rounds to the even 126
        {0.25f, 255, 64},   // 63.75
        {1.0f, 77, 77},
        {2.0f, 200, 255},   // above 1: kept within a byte, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opacity << " x " << c.alpha);
        // A fresh log for each case keeps the five calls at indexes 0 to 4, which the checks below
        // rely on.
        CCallLogFrame target(16, 16);
        COpacityProxyFrame proxy(&target, c.opacity);
        const CColor color(10, 20, 30, c.alpha);
        const CRect box(1, 1, 3, 3);
        proxy.PSet(2, 3, color);
        proxy.FillBox(&box, color);
        proxy.Line(0, 0, 5, 5, color);
        proxy.LineFloat(0.5f, 0.5f, 4.0f, 4.0f, color, 2.0f);
        proxy.Fill(color);
        ASSERT_EQ(target.m_Calls.size(), 5u);
        for (const CDrawCall& call : target.m_Calls)
            EXPECT_EQ(RGBA(call.m_Color), 0x0A141E00u | c.expected) << call.m_What;
        // The log follows call order: index 0 is the PSet, whose point is stored as left and top
        // with the other two values zero, and index 3 is the LineFloat, whose width is in m_F[4]
        // and must not be faded.
        EXPECT_EQ(target.m_Calls[0].m_Rect, CRect(2, 3, 0, 0));
        EXPECT_EQ(target.m_Calls[3].m_F[4], 2.0f);
    }
}

// Render converts the alpha differently from the plain drawing calls: 0.5 x 255 = 127.5 becomes
// 127 here, but 128 in PSet and the others. The two roundings are pinned separately, so sharing
// one conversion between them would break a test.
TEST(OpacityProxyFrame, RenderTruncatesTheAlphaAndRestoresTheColourExactly)
{
    CCallLogFrame target(8, 8);
    COpacityProxyFrame proxy(&target, 0.5f);
    CProbeRenderable probe;
    probe.m_Color.SetFast(40, 50, 60, 255);
    // A raw copy of the whole colour object is compared afterwards. Undoing the fade by dividing
    // the alpha again could come back slightly different, and the byte comparison would show it.
    unsigned char before[sizeof(CColor)];
    std::memcpy(before, &probe.m_Color, sizeof(CColor));

    EXPECT_TRUE(proxy.Render(probe));
    EXPECT_EQ(RGBA(probe.m_SeenColor), 0x28323C7Fu);  // 127.5 truncated
    EXPECT_EQ(std::memcmp(before, &probe.m_Color, sizeof(CColor)), 0);
}

TEST(OpacityProxyFrame, BlitScalesTheTypesOpacityForTheCallOnly)
{
    // The guard comes before the first SetOpacity, so it saves the value the test started with.
    COpacityGuard guard(&BlitTrans);
    BlitTrans.SetOpacity(0.8f);
    CFrame source;
    MakeSource(&source, 4, 4, CColor(255, 255, 255, 255));
    CCallLogFrame target(8, 8);
    COpacityProxyFrame proxy(&target, 0.5f);

    EXPECT_TRUE(proxy.Blit(&source, 1, 1, &BlitTrans));
    ASSERT_EQ(target.m_Calls.size(), 1u);
    // The target sees 0.8 x 0.5 = 0.4 while the call runs. Afterwards both the float and the
    // integer level must be back: 0.8 stands for level 204, whereas a level left over from 0.4
    // would be near 102.
    EXPECT_FLOAT_EQ(target.m_Calls[0].m_BlitOpacity, 0.4f);
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.8f);
    EXPECT_EQ(BlitTrans.GetOpacity256Level(), 204u);
}

TEST(OpacityProxyFrame, OpacityZeroOrLessDrawsNothing)
{
    // Zero and a negative opacity take the same early way out: Blit and Render report false, and
    // neither the target nor the renderable is reached.
    for (float opacity : {0.0f, -0.5f}) {
        COpacityGuard guard(&BlitTrans);
        CFrame source;
        MakeSource(&source, 2, 2, CColor(255, 255, 255, 255));
        CCallLogFrame target(8, 8);
        COpacityProxyFrame proxy(&target, opacity);
        CProbeRenderable probe;
        const CRect box(0, 0, 4, 4);
        const CColor white(255, 255, 255, 255);

        EXPECT_FALSE(proxy.Blit(&source, 0, 0, &BlitTrans));
        EXPECT_FALSE(proxy.Render(probe));
        proxy.PSet(1, 1, white);
        proxy.FillBox(&box, white);
        proxy.Line(0, 0, 3, 3, white);
        proxy.LineFloat(0, 0, 3, 3, white, 1.0f);
        proxy.Fill(white);
        EXPECT_TRUE(target.m_Calls.empty());
        EXPECT_EQ(probe.m_Calls, 0);
        // The expected 1.0 is the opacity BlitTrans has on entry, so this check also depends on
        // earlier tests having put theirs back.
        EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
    }
}

TEST(OpacityProxyFrame, FadedBlitMatchesTheSameBlitAtTheFadedOpacity)
{
    COpacityGuard guard(&BlitTrans);
    CFrame source;
    MakeSource(&source, 3, 3, CColor(200, 100, 50, 255));
    CFrame direct, faded;
    // Both destinations start with the same pixels, so a difference at the end can come only from
    // the way the fade was applied.
    MakeSource(&direct, 6, 6, CColor(0, 0, 80, 255));
    MakeSource(&faded, 6, 6, CColor(0, 0, 80, 255));

    BlitTrans.SetOpacity(0.5f);
    direct.Blit(&source, 1, 2, &BlitTrans);
    // Back to full opacity before the proxy draws. Left at 0.5, the proxy would multiply it by its
    // own 0.5 and draw at 0.25.
    BlitTrans.SetOpacity(1.0f);
    COpacityProxyFrame proxy(&faded, 0.5f);
    proxy.Blit(&source, 1, 2, &BlitTrans);

    EXPECT_EQ(std::memcmp(direct.GetBuffer(), faded.GetBuffer(), 6 * 6 * 4), 0);
}

// ---- Offset, rotation and scale ----

TEST(OffsetRotateScaleProxyFrame, MapsPointsThroughCentreRotationScaleAndOffset)
{
    // The point is taken relative to the centre, turned, scaled, moved back by the centre and then
    // offset. At 90 degrees (x, y) becomes (-y, x), so (10, 0) turns to (0, 10) and lands on (100,
    // 110). In the last case (0, 5) turns to (-5, 0) and then doubles to (-10, 0); scaling before
    // turning would give (-5, 0).
    struct Case {
        float degrees, scaleX, scaleY, centreX, centreY, offsetX, offsetY;
        float x, y;
        float expectedX, expectedY;
    } cases[] = {
        {90, 1, 1, 0, 0, 100, 100, 10, 0, 100, 110},
        {0, 2, 3, 0, 0, 5, 7, 10, 10, 25, 37},
        {0, 2, 2, 10, 10, 0, 0, 15, 10, 20, 10},        // scaled about the centre
        {180, 1, 1, 10, 10, 0, 0, 12, 10, 8, 10},       // turned about the centre
        {90, 2, 1, 0, 0, 0, 0, 0, 5, -10, 0},           // scale along the target's axes, after turning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " deg, point " << c.x << "," << c.y);
        COffsetRotateScaleProxyFrame proxy;
        proxy.SetRotationDegrees(c.degrees);
        proxy.SetScale(CFPoint(c.scaleX, c.scaleY));
        proxy.SetCenterOfScaleAndRotation(CFPoint(c.centreX, c.centreY));
        proxy.SetOffset(CFPoint(c.offsetX, c.offsetY));
        const CFPoint p = proxy.TransformPosition(c.x, c.y);
        // The tolerance absorbs the rounding of sine and cosine, which are not exact at 90 or 180
        // degrees in floating point.
        EXPECT_NEAR(p.x, c.expectedX, 0.01f);
        EXPECT_NEAR(p.y, c.expectedY, 0.01f);
    }
}

TEST(OffsetRotateScaleProxyFrame, PointsAndLinesLandTransformedAndModulated)
{
    CCallLogFrame target(200, 200);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetRotationDegrees(90.0f);
    proxy.SetOffset(CFPoint(100, 100));

    proxy.PSet(10, 0, CColor(200, 100, 50, 255));
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Rect, CRect(100, 110, 0, 0));
    EXPECT_EQ(RGBA(target.m_Calls[0].m_Color), 0xC86432FFu);  // no modulation yet

    // Setting an opacity also switches modulation on. The factor is truncated, 0.5 x 255 = 127.5
    // to 127, and the modulation colour stays white, so red, green and blue pass unchanged below.
    proxy.SetOpacity(0.5f);
    EXPECT_TRUE(proxy.GetModulate());
    EXPECT_EQ(proxy.GetModulationColor().GetAlpha(), 127u);
    target.m_Calls.clear();
    proxy.PSet(0, 0, CColor(200, 100, 50, 255));
    proxy.Line(0, 0, 10, 0, CColor(200, 100, 50, 255));
    proxy.LineFloat(0, 0, 0, 10, CColor(200, 100, 50, 255), 3.0f);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    for (const CDrawCall& call : target.m_Calls)
        EXPECT_EQ(RGBA(call.m_Color), 0xC864327Fu) << call.m_What;
    // An integer line becomes a float line of width 1 between the transformed end points.
    EXPECT_EQ(target.m_Calls[1].m_What, "LineFloat");
    // m_F holds x1, y1, x2, y2 and the width. The start (0, 0) lands on (100, 100) and the end
    // (10, 0) on (100, 110), so the first x is 100 and the second y is 110.
    EXPECT_NEAR(target.m_Calls[1].m_F[0], 100.0f, 0.01f);
    EXPECT_NEAR(target.m_Calls[1].m_F[3], 110.0f, 0.01f);
    EXPECT_EQ(target.m_Calls[1].m_F[4], 1.0f);
    // The end point (0, 10) turns to (-10, 0) and moves to (90, 100). The caller's width of 3 is
    // passed on as it is.
    EXPECT_NEAR(target.m_Calls[2].m_F[2], 90.0f, 0.01f);
    EXPECT_EQ(target.m_Calls[2].m_F[4], 3.0f);
}

TEST(OffsetRotateScaleProxyFrame, UnrotatedBoxIsAPlainBoxBetweenTheTransformedCorners)
{
    CCallLogFrame target(64, 64);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetScale(2.0f);
    proxy.SetOffset(CFPoint(5, 7));
    const CRect box(0, 0, 10, 10);
    proxy.FillBox(&box, CColor(1, 2, 3, 255));
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_What, "FillBox");
    // Each corner is scaled by 2 and then offset: (0, 0) goes to (5, 7) and (10, 10) to (25, 27).
    EXPECT_EQ(target.m_Calls[0].m_Rect, CRect(5, 7, 25, 27));
}

TEST(OffsetRotateScaleProxyFrame, TransformedBlitsAreDrawnAsTransformedCopies)
{
    CFrame source;
    MakeSource(&source, 4, 4, CColor(255, 255, 255, 255));
    CCallLogFrame target(64, 64);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    // 350 is chosen so that adding the blit's own 20 degrees passes a full turn and the result has
    // to be wrapped.
    proxy.SetRotationDegrees(350.0f);
    proxy.SetScale(CFPoint(2.0f, 0.5f));
    proxy.SetOffset(CFPoint(30, 30));
    proxy.SetOpacity(0.5f);

    CBlitXParams params(&source, 0.0f, 0.0f, 20.0f, 1.5f, 2.0f, CColor(255, 255, 255, 255), 0, 1.0f, 1.0f, true);
    proxy.Render(params);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    const CDrawCall& call = target.m_Calls[0];
    EXPECT_NEAR(call.m_Rotation, 10.0f, 0.01f);  // 370 brought into [0, 360)
    // The scales multiply axis by axis: 1.5 x 2.0 = 3 across and 2.0 x 0.5 = 1 down.
    EXPECT_FLOAT_EQ(call.m_ScaleX, 3.0f);
    EXPECT_FLOAT_EQ(call.m_ScaleY, 1.0f);
    EXPECT_FLOAT_EQ(call.m_X, 30.0f);
    EXPECT_FLOAT_EQ(call.m_Y, 30.0f);
    EXPECT_EQ(RGBA(call.m_Color), 0xFFFFFF7Fu);
    // The caller's object is untouched.
    EXPECT_EQ(params.m_Rotation, 20.0f);
    EXPECT_EQ(params.m_ScaleX, 1.5f);
    EXPECT_EQ(params.m_Color.GetAlpha(), 255u);
}

TEST(OffsetRotateScaleProxyFrame, OtherRenderablesOnlyMoveForTheCall)
{
    CCallLogFrame target(16, 16);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetRotationDegrees(90.0f);
    proxy.SetScale(3.0f);
    proxy.SetOffset(CFPoint(1, 2));
    proxy.SetOpacity(0.25f);
    CProbeRenderable probe;
    probe.m_X = 4.0f;
    probe.m_Y = 0.0f;
    probe.m_Color.SetFast(9, 9, 9, 255);

    proxy.Render(probe);
    // (4, 0) turns to (0, 4), grows to (0, 12) and is offset to (1, 14). The object itself is
    // neither turned, scaled nor faded; its position is changed for the call and put back.
    EXPECT_NEAR(probe.m_SeenX, 1.0f, 0.01f);
    EXPECT_NEAR(probe.m_SeenY, 14.0f, 0.01f);
    EXPECT_EQ(probe.m_SeenColor.GetAlpha(), 255u);  // not modulated
    EXPECT_EQ(probe.m_X, 4.0f);
    EXPECT_EQ(probe.m_Y, 0.0f);
}

TEST(OffsetRotateScaleProxyFrame, BlitBecomesATransformedBlitClippedToTheTarget)
{
    COpacityGuard guard(&BlitTrans);
    CFrame source;
    MakeSource(&source, 8, 8, CColor(255, 255, 255, 255));
    CCallLogFrame target(64, 64);
    // With this offset the target's top left pixel is (-5, -6), so its 64 by 64 area ends at (59,
    // 58). That is the clip rectangle expected below.
    target.SetUpperLeftOffset(-5, -6);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.SetOffset(CFPoint(10, 20));
    BlitTrans.SetOpacity(0.5f);

    // The whole source: no source rectangle.
    EXPECT_TRUE(proxy.Blit(&source, 3, 4, &BlitTrans));
    ASSERT_FALSE(target.m_Calls.empty());
    // A copy rather than a reference, because the log is cleared and filled again further down.
    CDrawCall call = target.m_Calls[0];
    EXPECT_EQ(call.m_What, "Render");
    EXPECT_EQ(call.m_pSource, &source);
    EXPECT_FLOAT_EQ(call.m_X, 13.0f);
    EXPECT_FLOAT_EQ(call.m_Y, 24.0f);
    EXPECT_EQ(RGBA(call.m_Color), 0xFFFFFF80u);  // the type's opacity level
    EXPECT_TRUE(call.m_Clip);
    EXPECT_EQ(call.m_ClipRect, CRect(-5, -6, 59, 58));
    // An all-zero source rectangle stands for the whole source.
    EXPECT_TRUE(call.m_BlitSourceRect.IsAllZero());

    // A part of the source: placed by the rectangles' left and top edges, that part only.
    target.m_Calls.clear();
    // The picture's origin is placed where this part falls on the destination's corner: 20 - 2 +
    // 10 = 28 across and 20 - 1 + 20 = 39 down.
    CRect sourceRect(2, 1, 6, 5), destRect(20, 20, 24, 24);
    proxy.Blit(&source, &sourceRect, &destRect, &BlitNormal);
    ASSERT_FALSE(target.m_Calls.empty());
    call = target.m_Calls[0];
    EXPECT_FLOAT_EQ(call.m_X, 28.0f);
    EXPECT_FLOAT_EQ(call.m_Y, 39.0f);
    // BlitNormal is still at full opacity here; the half set on BlitTrans above does not carry
    // over.
    EXPECT_EQ(RGBA(call.m_Color), 0xFFFFFFFFu);
    EXPECT_EQ(call.m_BlitSourceRect, CFRect(2, 1, 6, 5));
}

// ---- Destination alpha ----

TEST(RespectDestAlphaProxyFrame, RenderSetsTheFlagOnlyDuringTheCall)
{
    CCallLogFrame target(8, 8);
    CRespectDestAlphaProxyFrame proxy(&target);
    CProbeRenderable probe;
    // A different bit is set beforehand to show that the flag is added to the others, 0x4 | 0x2 =
    // 0x6, and that the old value returns afterwards.
    probe.m_Flags = 0x4;
    proxy.Render(probe);
    EXPECT_EQ(probe.m_SeenFlags, 0x6u);
    EXPECT_EQ(probe.m_Flags, 0x4u);
}

TEST(RespectDestAlphaProxyFrame, BlitIsATransformedBlitRespectingDestinationAlpha)
{
    COpacityGuard guard(&BlitTrans);
    CFrame source;
    MakeSource(&source, 2, 2, CColor(255, 0, 0, 255));
    // The source's top left pixel gets the coordinates (-1, -1), so the source rectangle starts at
    // negative values. The origin then lands at 3 - (-1) = 4 across and 4 - (-1) = 5 down.
    source.SetUpperLeftOffset(-1, -1);
    CCallLogFrame target(8, 8);
    CRespectDestAlphaProxyFrame proxy(&target);

    BlitTrans.SetOpacity(0.25f);
    CRect sourceRect(-1, -1, 1, 1), destRect(3, 4, 5, 6);
    proxy.Blit(&source, &sourceRect, &destRect, &BlitTrans);
    ASSERT_FALSE(target.m_Calls.empty());
    const CDrawCall& call = target.m_Calls[0];
    EXPECT_EQ(call.m_What, "Render");
    EXPECT_EQ(call.m_Flags, 0x2u);
    EXPECT_FLOAT_EQ(call.m_X, 4.0f);
    EXPECT_FLOAT_EQ(call.m_Y, 5.0f);
    EXPECT_EQ(call.m_Color.GetAlpha(), 64u);
    EXPECT_EQ(call.m_ClipRect, CRect(0, 0, 8, 8));

    // Any other blit type draws opaque: only "Transparent Mask" passes its opacity on.
    target.m_Calls.clear();
    BlitNormal.SetOpacity(0.25f);
    CRect s2(-1, -1, 1, 1), d2(3, 4, 5, 6);
    proxy.Blit(&source, &s2, &d2, &BlitNormal);
    // Put back before the assertions, since a failing ASSERT would return and leave the shared
    // type at a quarter.
    BlitNormal.SetOpacity(1.0f);
    ASSERT_FALSE(target.m_Calls.empty());
    EXPECT_EQ(target.m_Calls[0].m_Color.GetAlpha(), 255u);
}

TEST(OffsetRotateScaleProxyFrame, WithoutTheShapeRenderersRotatedBoxesAndShapeCopiesFallBack)
{
    // This binary holds no shape renderers, so none has installed its hooks.
    CCallLogFrame target(32, 32);
    COffsetRotateScaleProxyFrame proxy;
    proxy.SetTarget(&target);
    // The angle matters: an unrotated box is passed on as a plain FillBox, while a rotated one
    // needs the shape renderer's hook and draws nothing without it.
    proxy.SetRotationDegrees(30.0f);
    proxy.SetOffset(CFPoint(5, 6));
    const CRect box(0, 0, 4, 4);
    proxy.FillBox(&box, CColor(255, 0, 0, 255));
    EXPECT_TRUE(target.m_Calls.empty());

    // Any renderable then only moves for the call.
    CProbeRenderable probe;
    // At the origin rotation has no effect, so the probe is seen exactly at the offset (5, 6).
    probe.m_X = 0.0f;
    proxy.Render(probe);
    EXPECT_EQ(probe.m_Calls, 1);
    EXPECT_FLOAT_EQ(probe.m_SeenX, 5.0f);
    EXPECT_FLOAT_EQ(probe.m_SeenY, 6.0f);
}
