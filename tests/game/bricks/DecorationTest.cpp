// Decorations: the composite and blur caches and what rebuilds them, decal and shape drawing,
// hit tests, bounds and transforms, grouping, limits on data from outside, and the file forms.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "BrickArtTestSupport.h"
#include "BrickTestSupport.h"
#include "CallLogFrame.h"
#include "FakePlayfield.h"
#include "ObjectBytes.h"
#include "RecordingFrame.h"
#include "SequenceTestSupport.h"
#include "game/bricks/PrintPlugIn.h"
#include "game/core/Decorations.h"
#include "game/core/FrameSelectors.h"
#include "image/BlitX.h"

namespace {

// Checks decorations from drawing and caching through editing to reading and writing their text
// form. The fixture supplies a small decal image and helpers that build decals and shapes, which a
// test either adds to a set or holds in a unique_ptr. Drawing tests look at target pixels, logged
// calls, rebuild counts or cache pointers to learn which path was taken. File tests read objects
// from text in memory and compare the text written back. Much of the geometry rests on the decal
// image being 6 by 4 pixels with its top left at the decal's position.
class CDecorationTest : public CBrickWorldTest {
protected:
    CFrameSettingsGuard m_FrameSettings;
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The game draws at 32 bits; the composite and the shape renderers need it.
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Image = AddTestSequence("Test/Decal", 1, 15.0f, 6, 4);
    }

    CDecal* NewDecal(float x, float y)
    {
        auto* decal = new CDecal;
        decal->ResetToDefault();
        auto* still = new CStillFrameSelector;
        still->ResetToDefault();
        still->m_Image = m_Image;
        // The default image source belongs to the decal and would leak if the pointer were simply
        // overwritten.
        delete decal->m_pImageSource;
        decal->m_pImageSource = still;
        decal->SetPositionXY(x, y);
        return decal;
    }
    // The default outline is relative to the position and reaches at least 50 pixels to either
    // side. Tests use the point 30 below the position as one that is surely inside the fill.
    static CDecorationShape* NewShape(float x, float y)
    {
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        shape->SetPositionXY(x, y);
        return shape;
    }
    // Writes the object, reads it back and writes it again, so a caller can compare two texts
    // instead of every field. A failed read gives a marker that no written object matches.
    static std::string RoundTrip(CObject& object)
    {
        const std::string text = WriteTextToMemory(object);
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
        return read ? WriteTextToMemory(*read) : std::string("(unread)");
    }

    // Index of the test sequence, stored in each decal's still frame selector.
    unsigned int m_Image = 0;
};

TEST_F(CDecorationTest, CompositeIsRebuiltOnlyWhenItsCRCChanges)
{
    CDecorationSet set;
    set.ResetToDefault();
    CDecal* decal = NewDecal(100.0f, 80.0f);
    CDecorationShape* shape = NewShape(300.0f, 200.0f);
    set.Add(decal);
    set.Add(shape);
    CFrame target;
    target.Initialize(800, 600, 32);
    CDecoration::CDrawParams params;
    params.m_pTarget = &target;
    set.Draw(&params);
    // The first draw has no cache to use, so it builds the composite once. Later counts start from
    // this 1.
    EXPECT_EQ(set.GetRebuildCount(), 1u);
    EXPECT_EQ(ColorAt(target, 100, 80), 0xFF010000u) << "the decal is in the composite";
    EXPECT_EQ(ColorAt(target, 300, 230), 0xFF288C28u) << "so is the shape's fill";
    // Draw leaves the key of the composite in the params, so an unchanged set must give the same
    // value again.
    const unsigned int key = params.m_CompositeKey;
    set.Draw(&params);
    EXPECT_EQ(set.GetRebuildCount(), 1u) << "nothing changed: one blit of the composite";
    EXPECT_EQ(params.m_CompositeKey, key);

    unsigned int rebuilds = 1;
    // Each change must cost exactly one rebuild. The second draw proves that the new state was
    // cached and does not keep rebuilding.
    const auto expectRebuild = [&](const char* what) {
        set.Draw(&params);
        EXPECT_EQ(set.GetRebuildCount(), ++rebuilds) << what;
        set.Draw(&params);
        EXPECT_EQ(set.GetRebuildCount(), rebuilds) << what << " (then cached)";
    };
    decal->m_BlurRadius = 3.0f;
    expectRebuild("blur radius");
    decal->m_Color = CColor(255, 0, 0, 255);
    expectRebuild("decal colour");
    shape->m_Shape.SetCoordinate(0, CFPoint(60.0f, -50.0f));
    expectRebuild("shape point");
    // The target keeps its earlier pixels across draws, so a hidden shape remains visible there
    // even though the new composite lacks it.
    shape->m_Visible = false;
    expectRebuild("hiding");
    EXPECT_EQ(ColorAt(target, 300, 230), 0xFF288C28u) << "the target was not cleared; the composite was";

    CFrame background;
    background.Initialize(800, 600, 32);
    background.Fill(CColor(9, 9, 9, 255));
    params.m_pBackground = &background;
    expectRebuild("a background frame");
    // A different frame built at the same address is another background.
    alignas(CFrame) unsigned char storage[sizeof(CFrame)];
    CFrame* reused = ::new (storage) CFrame;
    reused->Initialize(800, 600, 32);
    params.m_pBackground = reused;
    expectRebuild("another background");
    // The frame came from placement new, so its destructor is called by hand. The storage is on
    // the stack and must not be deleted.
    reused->~CFrame();
    reused = ::new (storage) CFrame;
    reused->Initialize(800, 600, 32);
    // The params still hold the same address here, so only something other than the pointer can
    // tell the new background apart.
    expectRebuild("a new frame at a reused address");
    reused->~CFrame();
    // The background frame has just been destroyed, so the pointer is cleared before the next draw
    // can read through it.
    params.m_pBackground = nullptr;
    set.DeleteCacheFrame();
    expectRebuild("caches dropped");
}

// With the game at 16 bits the composite stays 32-bit, so the decorations drawn into it keep
// their alpha, and the 565 level shows them as the 32-bit one does, within the rounding.
TEST_F(CDecorationTest, AtSixteenBitsTheCompositeStaysThirtyTwoBitAndShowsTheDecorations)
{
    // Overrides the 32 bits from SetUp before the composite is made, since this test is about the
    // composite ignoring that default.
    CFrame::SetDefaultGraphicBitDepth(16);
    CDecorationSet set;
    set.ResetToDefault();
    set.Add(NewDecal(100.0f, 80.0f));
    set.Add(NewShape(300.0f, 200.0f));
    CFrame target;
    target.Initialize(800, 600, 16);
    target.Fill(CColor(0, 0, 90, 255));
    CDecoration::CDrawParams params;
    params.m_pTarget = &target;
    set.Draw(&params);
    // Fresh params with no target are enough to ask for the composite frame.
    CDecoration::CDrawParams none;
    ASSERT_EQ(set.GetCompositFrame(&none)->GetBitDepth(), 32u);
    const struct {
        int x, y;
        uint32_t colour;
    } kPixels[] = {{100, 80, 0xFF010000u}, {300, 230, 0xFF288C28u}, {600, 500, 0xFF00005Au}};
    for (const auto& pixel : kPixels) {
        CColor c;
        target.PPoint(pixel.x, pixel.y, &c);
        // A 565 pixel has 5 bits for red and blue and 6 for green, so the steps are about 8 and 4.
        // Half a step gives the tolerances of 4 and 2.
        EXPECT_NEAR(int(c.GetRed()), int(pixel.colour >> 16 & 255), 4) << pixel.x;
        EXPECT_NEAR(int(c.GetGreen()), int(pixel.colour >> 8 & 255), 2) << pixel.x;
        EXPECT_NEAR(int(c.GetBlue()), int(pixel.colour & 255), 4) << pixel.x;
    }
}

TEST_F(CDecorationTest, SizeIsClampedAndStored)
{
    CDecorationSet set;
    set.ResetToDefault();
    // One side is too large and the other too small: 2000 comes down to 1600 and 100 goes up to
    // 600. The limits are applied when the composite is fetched, and the result is written back to
    // m_Size.
    set.m_Size = CPoint(2000, 100);
    CDecoration::CDrawParams params;
    CFrame* composite = set.GetCompositFrame(&params);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetWidth(), 1600u);
    EXPECT_EQ(composite->GetHeight(), 600u);
    EXPECT_EQ(set.m_Size, CPoint(1600, 600));
}

TEST_F(CDecorationTest, DecalTakesThePlainBlitWithinTheThresholds)
{
    std::unique_ptr<CDecal> decal(NewDecal(50.0f, 40.0f));
    // The rows straddle each threshold. A scale of 1.02 is still plain and 1.03 is not; rotation
    // 0.4 passes and 0.5 fails; colour 253 passes and 252 fails. The first row is slightly off in
    // all three at once and still counts as plain.
    const struct {
        float scale, rotation;
        unsigned int colour;
        bool plain;
    } cases[] = {
        {1.01f, 0.4f, 253, true}, {1.03f, 0.0f, 255, false}, {1.02f, 0.0f, 255, true},
        {1.0f, 0.5f, 255, false}, {1.0f, 0.0f, 252, false},
    };
    for (const auto& c : cases) {
        decal->m_ScaleX = decal->m_ScaleY = c.scale;
        decal->m_Rotation = c.rotation;
        decal->m_Color = CColor(c.colour, c.colour, c.colour, c.colour);
        EXPECT_EQ(decal->TakesPlainBlit(), c.plain) << c.scale << " " << c.rotation << " " << c.colour;
        // The log shows the path really taken: one Blit for the plain case or one Render for the
        // other, never both.
        CCallLogFrame target(100, 100);
        CDecoration::CDrawParams params;
        params.m_pTarget = &target;
        decal->Draw(&params);
        EXPECT_EQ(target.CallsOf("Blit").size(), c.plain ? 1u : 0u) << c.scale;
        EXPECT_EQ(target.CallsOf("Render").size(), c.plain ? 0u : 1u) << c.scale;
    }
    // Back to neutral values, so that the mirror flag alone can be what rules out the plain blit.
    decal->m_ScaleX = decal->m_ScaleY = 1.0f;
    decal->m_Rotation = 0.0f;
    decal->m_Color = CColor(255, 255, 255, 255);
    decal->m_Mirror = true;
    EXPECT_FALSE(decal->TakesPlainBlit());
}

TEST_F(CDecorationTest, DecalScalesAreClampedAtDrawing)
{
    std::unique_ptr<CDecal> decal(NewDecal(50.0f, 40.0f));
    // Three steps of 1.8 give 1.8 x 1.8 x 1.8 = 5.832. The stored scale may pass the limit; only
    // the value handed to the blit is held to 3.
    for (int i = 0; i < 3; ++i)
        decal->Scale(1.8f, 1.8f, &decal->m_Position);
    EXPECT_GT(decal->m_ScaleX, 5.0f);
    CBlitXParams blit;
    decal->SetBlitXParams(&blit);
    EXPECT_FLOAT_EQ(blit.m_ScaleX, 3.0f);
    // Zero and negative scales both end at the lower limit of 0.01. A negative value set directly
    // does not mirror, as the flags below show; mirroring comes from Scale.
    decal->m_ScaleX = 0.0f;
    decal->m_ScaleY = -2.0f;
    decal->SetBlitXParams(&blit);
    EXPECT_FLOAT_EQ(blit.m_ScaleX, 0.01f);
    EXPECT_FLOAT_EQ(blit.m_ScaleY, 0.01f);
    EXPECT_EQ(blit.m_Flags, CBlitXParams::kHighQualityFilter);
}

TEST_F(CDecorationTest, DecalTransforms)
{
    std::unique_ptr<CDecal> decal(NewDecal(50.0f, 40.0f));
    decal->m_Rotation = 25.0f;
    // A negative x factor is turned into a mirror: the flag flips, the stored scale stays positive
    // and the rotation changes sign, 25 to -25. The pivot is the decal's own position, so it does
    // not move.
    decal->Scale(-1.0f, 1.0f, &decal->m_Position);
    EXPECT_TRUE(decal->m_Mirror);
    EXPECT_FLOAT_EQ(decal->m_ScaleX, 1.0f);
    EXPECT_FLOAT_EQ(decal->m_Rotation, -25.0f);
    EXPECT_EQ(decal->m_Position, CFPoint(50.0f, 40.0f));
    CBlitXParams blit;
    decal->SetBlitXParams(&blit);
    EXPECT_EQ(blit.m_Flags & CRenderableObject::kMirrorX, CRenderableObject::kMirrorX);
    decal->Scale(-1.0f, 1.0f, &decal->m_Position);
    EXPECT_FALSE(decal->m_Mirror);

    decal->m_Rotation = -30.0f;
    // Rotate takes radians while m_Rotation is in degrees: a quarter turn adds 90 to -30 and gives
    // 60. Without a pivot only the angle changes.
    decal->Rotate(1.5707964f, nullptr);
    EXPECT_NEAR(decal->m_Rotation, 60.0f, 1e-4f);
    decal->m_Rotation = -350.0f;
    // -0.5 radians is about -28.65 degrees, so the sum of -378.65 wraps to about -18.65 instead of
    // being moved into the positive range.
    decal->Rotate(-0.5f, nullptr);
    EXPECT_GT(decal->m_Rotation, -360.0f) << "fmod keeps the sign within (-360, 360)";
    EXPECT_LT(decal->m_Rotation, 0.0f);
    // The pivot lies 50 to the left at the same height, so half a turn carries the decal from x =
    // 50 to x = -50 and leaves y alone.
    const CFPoint centre(0.0f, 40.0f);
    decal->Rotate(3.14159265f, &centre);
    EXPECT_NEAR(decal->m_Position.x, -50.0f, 1e-3f);
    EXPECT_NEAR(decal->m_Position.y, 40.0f, 1e-3f);

    decal->SetPositionXY(100.0f, 100.0f);
    // The handle's direction sets the angle outright, whatever the rotation was before. Zero
    // points up and, with y growing downwards, a point to the right gives 90.
    decal->RotateHanldeTo(CPoint(200, 100));
    EXPECT_NEAR(decal->m_Rotation, 90.0f, 1e-3f) << "the handle above the decal turned to its right";
    decal->RotateHanldeTo(CPoint(100, 0));
    EXPECT_NEAR(decal->m_Rotation, 0.0f, 1e-3f);
}

TEST_F(CDecorationTest, DecalHitTestsHandlesAndBounds)
{
    std::unique_ptr<CDecal> decal(NewDecal(50.0f, 40.0f));
    // The image covers x from 50 up to 56 and y from 40 up to 44, so (52, 42) is inside and (60,
    // 42) is past its right edge.
    EXPECT_TRUE(decal->IsPointInDecoration(CPoint(52, 42)));
    EXPECT_FALSE(decal->IsPointInDecoration(CPoint(60, 42)));
    // For a decal the rectangle test looks at the position, not at the image. The first rectangle
    // is the single pixel at (50, 40); the second starts at x = 51 and misses it, although it
    // covers most of the image.
    EXPECT_TRUE(decal->IsDecorationInRect(CRect(50, 40, 51, 41)));
    EXPECT_FALSE(decal->IsDecorationInRect(CRect(51, 40, 60, 50)));
    CRect bounds;
    decal->GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(48, 38, 58, 46)) << "the image grown by 2 on every side";
    CEditingHandles handles;
    decal->CalculateEditingHandles(&handles);
    EXPECT_NEAR(handles.m_Anchor.x, 50.0f, 1e-4f);
    EXPECT_NEAR(handles.m_RotateHandle.y, 40.0f - 12.0f, 1e-4f);
    CRecordingFrame target;
    CDecoration::CEditorDrawParams editor;
    editor.m_pTarget = &target;
    editor.m_Selected = true;
    editor.m_HighlightOpacity = 0.5f;
    decal->EditorDraw(&editor);
    ASSERT_EQ(target.m_Calls.size(), 5u);
    // Opacity 0.5 of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(target.m_Calls[0].m_Color.GetAlpha(), 128u);
    // At zero opacity a selected decal issues no drawing calls, not even fully transparent ones.
    editor.m_HighlightOpacity = 0.0f;
    target.m_Calls.clear();
    decal->EditorDraw(&editor);
    EXPECT_TRUE(target.m_Calls.empty());

    // Without a frame: hit by every point, the 2 x 2 placeholder for the handles.
    delete decal->m_pImageSource;
    decal->m_pImageSource = nullptr;
    EXPECT_TRUE(decal->IsPointInDecoration(CPoint(-500, 900)));
    decal->GetBoundingRect(&bounds);
    // The placeholder spans 50 to 52 and 40 to 42; growing it by 2 on every side gives this
    // rectangle.
    EXPECT_EQ(bounds, CRect(48, 38, 54, 44));
}

TEST_F(CDecorationTest, AnInvisibleShapeIsNeverHitNorBounded)
{
    std::unique_ptr<CDecorationShape> shape(NewShape(200.0f, 200.0f));
    EXPECT_TRUE(shape->IsPointInDecoration(CPoint(200, 230)));
    CRect bounds;
    shape->GetBoundingRect(&bounds);
    EXPECT_LE(bounds.left, 150);
    EXPECT_GE(bounds.right, 250);
    // Touching a corner of the shape is enough. The shape's position (200, 200) lies outside this
    // rectangle, so the test differs from the decal's.
    EXPECT_TRUE(shape->IsDecorationInRect(CRect(240, 240, 300, 300)));
    // Only the alphas are zero; the colours are not. Both fill and outline must be transparent for
    // the shape to count as invisible.
    shape->m_FillColor = CColor(1, 2, 3, 0);
    shape->m_OutlineColor = CColor(1, 2, 3, 0);
    EXPECT_FALSE(shape->IsPointInDecoration(CPoint(200, 230)));
    shape->GetBoundingRect(&bounds);
    // This rectangle stands for "nothing to bound", and a shape beyond the drawing limits gives
    // the same one.
    EXPECT_EQ(bounds, CRect(-1, -1, 0, 0));
    EXPECT_FALSE(shape->IsDecorationInRect(CRect(0, 0, 800, 600)));
    CFrame target;
    target.Initialize(400, 400, 32);
    CDecoration::CDrawParams params;
    params.m_pTarget = &target;
    shape->PublicDraw(&params);
    // Samples every seventh pixel around the shape's area. ASSERT stops at the first painted one
    // instead of reporting them all.
    for (int y = 150; y < 250; y += 7)
        for (int x = 150; x < 250; x += 7)
            ASSERT_EQ(ColorAt(target, x, y), 0u);
}

TEST_F(CDecorationTest, ShapeTransforms)
{
    std::unique_ptr<CDecorationShape> shape(NewShape(100.0f, 100.0f));
    const CFPoint first = shape->m_Shape.GetCoordinate(0);
    const CFPoint centre(0.0f, 100.0f);
    shape->Rotate(3.14159265f, &centre);
    // The points are kept relative to the position, so half a turn just negates them, while the
    // position itself swings round the pivot from x = 100 to x = -100.
    EXPECT_NEAR(shape->m_Shape.GetCoordinate(0).x, -first.x, 1e-3f);
    EXPECT_NEAR(shape->m_Position.x, -100.0f, 1e-3f);
    shape->Scale(2.0f, 0.5f, &centre);
    // The pivot is at x = 0, so doubling in x takes the position from -100 to -200.
    EXPECT_NEAR(shape->m_Position.x, -200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shape->m_OutlineWidth, 1.25f);
}

TEST_F(CDecorationTest, BlurCacheIsKeptAndBounded)
{
    std::unique_ptr<CDecorationShape> shape(NewShape(200.0f, 200.0f));
    shape->m_BlurRadius = 4.0f;
    CFrame target;
    target.Initialize(400, 400, 32);
    CDecoration::CDrawParams params;
    params.m_pTarget = &target;
    shape->PublicDraw(&params);
    const CFrame* cache = shape->GetBlurCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_NE(ColorAt(target, 200, 230), 0u);
    // Draws the unchanged shape a second time; the same cache pointer afterwards shows that the
    // frame was not made anew.
    shape->PublicDraw(&params);
    EXPECT_EQ(shape->GetBlurCache(), cache) << "unchanged: the cache is reused";
    // Blurred, the fill's edge is soft.
    CColor edge;
    // This point is on the edge of the fill. Without blur it would be a hard step; with it the
    // alpha lies strictly between 0 and 255.
    target.PPoint(200, 250, &edge);
    EXPECT_GT(edge.GetAlpha(), 0u);
    EXPECT_LT(edge.GetAlpha(), 255u);

    // A shape far larger than the target keeps a cache no larger than the target and the blur.
    for (uint32_t i = 0; i < shape->m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint p = shape->m_Shape.GetCoordinate(i);
        // Multiplies the points by 1000, so a cache sized by the shape alone would be tens of
        // thousands of pixels wide.
        shape->m_Shape.SetCoordinate(i, CFPoint(p.x * 1000.0f, p.y * 1000.0f));
    }
    shape->m_BlurRadius = 1000.0f;
    shape->PublicDraw(&params);
    ASSERT_NE(shape->GetBlurCache(), nullptr);
    // The blur adds at most 255 on each side even with a radius of 1000, so the limit is 400 + 510
    // = 910 pixels.
    EXPECT_LE(shape->GetBlurCache()->GetWidth(), 400u + 2 * 255u);
    EXPECT_LE(shape->GetBlurCache()->GetHeight(), 400u + 2 * 255u);
    shape->DeleteCacheFrame();
    EXPECT_EQ(shape->GetBlurCache(), nullptr);

    // Beyond the renderers' reach nothing is drawn, measured or hit.
    shape->m_Shape.SetCoordinate(1, CFPoint(5.0e7f, 1.0f));
    EXPECT_FALSE(shape->IsWithinDrawingLimits());
    CRect bounds;
    shape->GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-1, -1, 0, 0));
    EXPECT_FALSE(shape->IsPointInDecoration(CPoint(200, 200)));
}

TEST_F(CDecorationTest, GroupingThenUngroupingRestoresTheOrder)
{
    CDecorationSet set;
    set.ResetToDefault();
    CDecoration* items[4];
    for (int i = 0; i < 4; ++i) {
        // The decals stand at x = 0, 10, 20 and 30. Each is 6 wide, so they do not overlap and a
        // point hits one at most.
        items[i] = NewDecal(10.0f * float(i), 10.0f);
        set.Add(items[i]);
    }
    CArrayPOD<CDecoration*> selected;
    // Selected out of order on purpose: the group must take its order from the set, not from the
    // selection.
    selected.Add(items[3]);
    selected.Add(items[0]);
    selected.Add(items[2]);
    CDecorationGroup* group = set.Group(selected);
    ASSERT_EQ(set.GetNumDecorations(), 2u);
    EXPECT_EQ(set.GetDecoration(0), items[1]);
    // The decal left out of the selection keeps its place below, and the group comes after it.
    EXPECT_EQ(set.GetDecoration(1), group);
    ASSERT_EQ(group->GetNumItems(), 3u);
    EXPECT_EQ(group->GetItem(0), items[0]);
    EXPECT_EQ(group->GetItem(1), items[2]);
    EXPECT_EQ(group->GetItem(2), items[3]);
    // Moving the group moves its members, so items[3] goes from x = 30 to 35 and then covers the
    // point (36, 11) used below.
    group->Move(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(items[0]->m_Position.x, 5.0f);
    EXPECT_EQ(group->m_Position, CFPoint()) << "the group's own position stays";
    // A hit on a member is reported as the group while it is grouped; after ungrouping the same
    // point gives the member itself.
    EXPECT_EQ(set.FindDecorationAtPoint(CPoint(36, 11)), group);
    set.Ungroup(group);
    ASSERT_EQ(set.GetNumDecorations(), 4u);
    // Members return to where the group stood, in their order within it. The result is therefore
    // 1, 0, 2, 3, not the order from before the grouping.
    const CDecoration* expected[4] = {items[1], items[0], items[2], items[3]};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(set.GetDecoration(i), expected[i]) << i;
    EXPECT_EQ(set.FindDecorationAtPoint(CPoint(36, 11)), items[3]);
    items[3]->m_Visible = false;
    EXPECT_EQ(set.FindDecorationAtPoint(CPoint(36, 11)), nullptr) << "hidden ones are skipped";
    CArrayPOD<CDecoration*> inRect;
    set.FindDecorationsInRect(&inRect, CRect(0, 0, 100, 100));
    // The rectangle holds all four decals, and the hidden one is left out.
    EXPECT_EQ(inRect.GetCount(), 3u);
}

TEST_F(CDecorationTest, OldDecalImageKeyNamesAFrame)
{
    const std::string text = "CDecal\n{\nPosition=3,4\nImage=Large Folder\n}\n";
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    auto* decal = dynamic_cast<CDecal*>(read.get());
    ASSERT_NE(decal, nullptr);
    // The old key turns into a frame selector that refers to the frame by name, so the type of the
    // image source is checked before its name.
    auto* frame = dynamic_cast<CFrameFrameSelector*>(decal->m_pImageSource);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetImageName().GetCharPtr(), "Large Folder");

    const std::string missing = "CDecal\n{\nImage=No Such Frame\n}\n";
    CObjectStream second;
    OpenMemoryReader(second, missing);
    std::unique_ptr<CObject> other(CObject::NewFromAsciiFile(&second));
    auto* unchanged = dynamic_cast<CDecal*>(other.get());
    ASSERT_NE(unchanged, nullptr);
    auto* fresh = dynamic_cast<CFrameFrameSelector*>(unchanged->m_pImageSource);
    ASSERT_NE(fresh, nullptr) << "the default image source stays";
    // A name that is not found does not fail the read or leave a null source: the decal still has
    // a frame selector, with frame 0.
    EXPECT_EQ(fresh->m_Frame, 0u);
}

TEST_F(CDecorationTest, UnknownNamesReadAsTheFirstItem)
{
    const std::string text = "CDecorationShape\n{\nFill Texture=Nothing Like It\n}\n";
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    // The stream is marked as outside data, and even so an unknown texture name is not a load
    // failure; it falls back to index 0.
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    auto* shape = dynamic_cast<CDecorationShape*>(read.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(stream.GetLoadHasFailed());
    EXPECT_EQ(shape->m_FillTexture, 0u);
}

TEST_F(CDecorationTest, EveryClassReadsBackItsOwnText)
{
    CDecorationSet set;
    set.ResetToDefault();
    CDecal* decal = NewDecal(1.5f, 2.25f);
    decal->m_Mirror = true;
    decal->m_Rotation = 12.5f;
    set.Add(decal);
    CDecorationShape* shape = NewShape(7.0f, 8.0f);
    shape->m_BlurRadius = 6.0f;
    shape->m_FillTexture = DefaultFrameList.Find("Large Folder");
    set.Add(shape);
    // The group goes into the same set, so one round trip covers a decal, a shape and a nested
    // list together.
    auto* group = new CDecorationGroup;
    group->ResetToDefault();
    group->AddToBottom(NewDecal(3.0f, 3.0f));
    group->AddToBottom(NewShape(4.0f, 4.0f));
    set.Add(group);
    set.m_Size = CPoint(1000, 700);
    EXPECT_EQ(RoundTrip(set), WriteTextToMemory(set));
    // Comparing the two texts would not show how the texture is stored. This checks that the file
    // holds its name and not the index, which depends on the current frame list.
    EXPECT_NE(WriteTextToMemory(set).find("Fill Texture=Large Folder"), std::string::npos);

    CPrintPlugInDrawDots dots;
    dots.ResetToDefault();
    dots.m_Spacing = CPoint(3, 4);
    EXPECT_EQ(RoundTrip(dots), WriteTextToMemory(dots));
    CPingPongFrameSelector pingPong;
    pingPong.ResetToDefault();
    pingPong.m_Ease = 12.0f;
    EXPECT_EQ(RoundTrip(pingPong), WriteTextToMemory(pingPong));
    CSyncWithBrickFrameSelector sync;
    sync.ResetToDefault();
    EXPECT_EQ(RoundTrip(sync), WriteTextToMemory(sync));
}

TEST_F(CDecorationTest, ThePlayfieldDropsTheCachesOfOtherLevelsOnly)
{
    CFakePlayfieldServices services;
    CBrickLayout* levels[2] = {services.AddRound("Playing"), services.AddRound("Other")};
    for (CBrickLayout* level : levels)
        for (CDecorationSet** set : {&level->m_pDecorationSet, &level->m_pProjectedToCanvasDecorationSet}) {
            if (!*set) {
                *set = new CDecorationSet;
                (*set)->ResetToDefault();
            }
            auto* shape = NewShape(100.0f, 100.0f);
            // The blur makes the shape keep a cache of its own, so that both the composite and the
            // shape's cache can be checked.
            shape->m_BlurRadius = 2.0f;
            (*set)->Add(shape);
            CDecoration::CDrawParams params;
            (*set)->GetCompositFrame(&params);
        }
    // The rest only makes sense if the first round is the one being played, so the test stops here
    // otherwise.
    ASSERT_EQ(m_pPlayfield->GetBrickLayout(), levels[0]);
    m_pPlayfield->RemoveCachedDecorationFramesForInactiveLevels();
    // Both caches are checked for sets 0 and 2: kept in the level being played, gone in the other.
    for (unsigned int which : {0u, 2u}) {
        EXPECT_NE(levels[0]->GetDecorationSet(which)->GetCachedComposite(), nullptr) << which;
        EXPECT_NE(levels[0]->GetDecorationSet(which)->GetDecoration(0)->GetBlurCache(), nullptr) << which;
        EXPECT_EQ(levels[1]->GetDecorationSet(which)->GetCachedComposite(), nullptr) << which;
        EXPECT_EQ(levels[1]->GetDecorationSet(which)->GetDecoration(0)->GetBlurCache(), nullptr) << which;
    }
}

TEST_F(CDecorationTest, GroupsNestedPastTheFileLimitFailTheRead)
{
    std::string text = "CDecorationSet\n{\nDecorations=1\nDecoration=CDecorationGroup\n{\n";
    // Five levels past the limit, derived from the constant so that the test still goes too deep
    // if the limit changes.
    const int depth = int(CObjectStream::kMaxReadNesting) + 5;
    for (int i = 0; i < depth; ++i)
        text += "Decoration Group=1\nGrouped Decoration=CDecorationGroup\n{\n";
    for (int i = 0; i < depth; ++i)
        text += "}\n";
    // Closes the outermost group and the set. With the loop above, each opening brace has its
    // match, so the text is well formed and depth is what makes the read fail.
    text += "}\n}\n";
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    // Only the failure flag is checked. Whatever the read returned, null or a partial object, is
    // held by the unique_ptr.
    EXPECT_TRUE(stream.GetLoadHasFailed());
}

}  // namespace
