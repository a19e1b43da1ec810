// The path polygon brick: points along straight and curved paths (by length and by equal share
// per side), degenerate paths, the path's drawing and the editor's overlay, the editor's rotate
// and scale of a selection, its rule answers and its text form with the older key.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "RecordingFrame.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorOptions.h"
#include "image/PixelTypes.h"

namespace {

// A path brick whose points are relative to the screen point (200, 100) (it has no sprite, so
// its start position decides).
std::unique_ptr<CBrickPathPolygon> MakePath(const std::vector<CFPoint>& points, bool curved = false)
{
    auto brick = std::make_unique<CBrickPathPolygon>();
    brick->ResetToDefault();
    // The screen position is the start position plus (34, 23), so (166, 77) is stored to get (200,
    // 100). A point (100, 50) of the path then lies at (300, 150) on the screen, which is how the
    // expected values in these tests are worked out.
    brick->m_StartPosition = CFPoint(200.0f - 34.0f, 100.0f - 23.0f);
    CArrayPOD<CFPoint> list;
    for (const CFPoint& p : points)
        list.Add(p);
    brick->m_Polygon.BuildFromPointList(list);
    brick->m_CurvedPath = curved;
    return brick;
}

bool Finite(const CFPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void ExpectNear(const CFPoint& actual, const CFPoint& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Loads an object from its text form. On failure the loader's message is reported and null
// returned without ending the test, so callers assert on the cast result before they use it.
std::unique_ptr<CObject> LoadText(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the buffer; without going back the loader would
    // find nothing to read.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

}  // namespace

TEST(BrickPathPolygon, StraightPointsByLengthAndByEqualSharePerSide)
{
    // Sides of 100 and 50: length 150.
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}});
    // By length, t = 0.5 is 75 of 150 pixels, so x = 275. By sides, each of the two sides gets
    // half of t, so 0.5 is the corner and 0.75 the middle of the second side, y = 125. Shortened
    // leaves out the last side: half of the remaining 100 is x = 250. A given length replaces the
    // path's own, -1 meaning none: half of 100 is again x = 250. A t above 1 stops at the last
    // point.
    struct CCase {
        const char* m_Name;
        bool m_EqualShare;
        float m_T;
        bool m_Shortened;
        float m_Length;
        CFPoint m_Expected;
    } cases[] = {
        {"half the length", false, 0.5f, false, -1.0f, {275.0f, 100.0f}},
        {"half the sides", true, 0.5f, false, -1.0f, {300.0f, 100.0f}},
        {"start", false, 0.0f, false, -1.0f, {200.0f, 100.0f}},
        {"end by length", false, 1.0f, false, -1.0f, {300.0f, 150.0f}},
        {"end by sides", true, 1.0f, false, -1.0f, {300.0f, 150.0f}},
        {"three quarters of the sides", true, 0.75f, false, -1.0f, {300.0f, 125.0f}},
        {"shortened by length", false, 0.5f, true, -1.0f, {250.0f, 100.0f}},
        {"shortened by sides", true, 0.5f, true, -1.0f, {250.0f, 100.0f}},
        {"shortened end", false, 1.0f, true, -1.0f, {300.0f, 100.0f}},
        {"length given", false, 0.5f, false, 100.0f, {250.0f, 100.0f}},
        {"past the end", false, 2.0f, false, -1.0f, {300.0f, 150.0f}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CFPoint p;
        // The version by sides takes no length, so m_Length counts only in the other branch.
        if (c.m_EqualShare)
            path->GetPointOnPolygon2(c.m_T, c.m_Shortened, &p);
        else
            path->GetPointOnPolygon(c.m_T, c.m_Shortened, &p, c.m_Length);
        ExpectNear(p, c.m_Expected);
    }
}

TEST(BrickPathPolygon, DegeneratePathsAnswerFinitePoints)
{
    // With no side left to walk along, the answer is the first point, or the brick's position if
    // there is none. Shortening a path of two points is such a case: its single side is dropped
    // and (10, 0) remains, giving (210, 100).
    struct CCase {
        const char* m_Name;
        std::vector<CFPoint> m_Points;
        bool m_Shortened;
        CFPoint m_ByLength;  // at t = 0.5
        CFPoint m_BySides;
    } cases[] = {
        {"no points: the brick's position", {}, false, {200.0f, 100.0f}, {200.0f, 100.0f}},
        {"one point", {{5.0f, 6.0f}}, false, {205.0f, 106.0f}, {205.0f, 106.0f}},
        {"all points on one spot",
         {{5.0f, 6.0f}, {5.0f, 6.0f}, {5.0f, 6.0f}},
         false,
         {205.0f, 106.0f},
         {205.0f, 106.0f}},
        {"two points shortened: no side", {{10.0f, 0.0f}, {90.0f, 0.0f}}, true, {210.0f, 100.0f}, {210.0f, 100.0f}},
        // By sides, the first half of t stands on the side of length 0.
        {"a side of length 0 first",
         {{0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 0.0f}},
         false,
         {250.0f, 100.0f},
         {200.0f, 100.0f}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Straight and curved share the expected values because no case has more than three
        // points, too few for the spline.
        for (bool curved : {false, true}) {
            auto path = MakePath(c.m_Points, curved);
            CFPoint byLength, bySides;
            path->GetPointOnPolygon(0.5f, c.m_Shortened, &byLength);
            path->GetPointOnPolygon2(0.5f, c.m_Shortened, &bySides);
            // Dividing by a total length of 0 would show up here as NaN or infinity.
            ASSERT_TRUE(Finite(byLength) && Finite(bySides));
            ExpectNear(byLength, c.m_ByLength);
            ExpectNear(bySides, c.m_BySides);
        }
    }
}

TEST(BrickPathPolygon, CurvedPathsRunNearButNotThroughTheirPoints)
{
    // Three points are too few for the spline: the path stays straight.
    auto three = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}}, true);
    CFPoint p;
    three->GetPointOnPolygon(0.5f, false, &p);
    ExpectNear(p, CFPoint(275.0f, 100.0f));

    // A closed square: the spline cuts its corners and stays inside it.
    auto square = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}, {0.0f, 0.0f}}, true);
    // At t = 0 the curve is at the mean of the first corner and its two neighbours, weighted 4, 1
    // and 1. With the neighbours (100, 0) and (0, 100) that is 100 / 6, about 16.7, in x and y.
    // The last point repeats the first, so the neighbour before the start is the fourth corner.
    square->GetPointOnPolygon(0.0f, false, &p);
    ExpectNear(p, CFPoint(200.0f + 100.0f / 6.0f, 100.0f + 100.0f / 6.0f));
    // One of four sides is a quarter of t. The corner (100, 0) with its neighbours (0, 0) and
    // (100, 100) gives x = (0 + 400 + 100) / 6, about 83.3, and y about 16.7.
    square->GetPointOnPolygon2(0.25f, false, &p);  // the second corner, cut the same way
    ExpectNear(p, CFPoint(300.0f - 100.0f / 6.0f, 100.0f + 100.0f / 6.0f));
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        square->GetPointOnPolygon(float(k) / 16.0f, false, &p);
        EXPECT_GT(p.x, 200.0f);
        EXPECT_LT(p.x, 300.0f);
        EXPECT_GT(p.y, 100.0f);
        EXPECT_LT(p.y, 200.0f);
    }
    // The segment formula: its ends are the weighted means of three control points.
    CFPoint a(0.0f, 0.0f), b(60.0f, 0.0f), c(60.0f, 60.0f), d(0.0f, 60.0f);
    // At 0 the fourth point has no weight: x = (0 + 240 + 60) / 6 = 50 and y = 60 / 6 = 10.
    BSpline(a, b, c, d, 0.0f, &p);
    ExpectNear(p, CFPoint((a.x + 4.0f * b.x + c.x) / 6.0f, (a.y + 4.0f * b.y + c.y) / 6.0f));
    // At 1 the first point has no weight, and the result is (50, 50). A next segment starting from
    // b would begin with this same mean, which is why the pieces join without a gap.
    BSpline(a, b, c, d, 1.0f, &p);
    ExpectNear(p, CFPoint((b.x + 4.0f * c.x + d.x) / 6.0f, (b.y + 4.0f * c.y + d.y) / 6.0f));
}

TEST(BrickPathPolygon, DrawsItsPathOnlyWithTwoPointsOrMore)
{
    const CColor colour(1, 2, 3, 255);
    // A path without a side must make no call on the frame at all, neither straight nor curved.
    for (const std::vector<CFPoint>& points : {std::vector<CFPoint>{}, std::vector<CFPoint>{{4.0f, 4.0f}}}) {
        CRecordingFrame frame;
        MakePath(points)->DrawPath(&frame, false, colour, true);
        MakePath(points, true)->DrawPath(&frame, false, colour, true);
        EXPECT_TRUE(frame.m_Calls.empty());
    }
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}});
    CRecordingFrame whole, shortened;
    path->DrawPath(&whole, false, colour, false);
    path->DrawPath(&shortened, true, colour, false);
    ASSERT_EQ(whole.m_FloatLines.size(), 2u);
    // The lines are in screen coordinates: the second side starts at x = 200 + 100 and ends at y =
    // 100 + 50.
    EXPECT_EQ(whole.m_FloatLines[1].x1, 300.0f);
    EXPECT_EQ(whole.m_FloatLines[1].y2, 150.0f);
    // Shortened drops the second side and keeps the first.
    ASSERT_EQ(shortened.m_FloatLines.size(), 1u);

    // Curved: a dot per pixel of length, every one on the path's bounds.
    auto curved = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}, {0.0f, 0.0f}}, true);
    CRecordingFrame dots;
    curved->DrawPath(&dots, false, colour, true);
    // The number of dots follows the straight sides, 4 * 100 pixels, although the curve that cuts
    // the corners is shorter. One dot more is allowed for the end of the path.
    EXPECT_GE(dots.m_SetPixels.size(), 400u);
    EXPECT_LE(dots.m_SetPixels.size(), 401u);
    for (const CRecordingFrame::CPixel& pixel : dots.m_SetPixels) {
        // Pixels are whole numbers, so a dot may fall on the border itself.
        EXPECT_GE(pixel.x, 200);
        EXPECT_LE(pixel.x, 300);
        EXPECT_GE(pixel.y, 100);
        EXPECT_LE(pixel.y, 200);
    }
}

TEST(BrickPathPolygon, EditorOverlayShowsTheSelectedPathAndOthersOnlyWhenAsked)
{
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}});
    CLayeredSprite sprite;
    sprite.SetPosition(CFPoint(200.0f, 100.0f));
    CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    // The options are one shared object, so the old value is put back at the end for the tests
    // that follow.
    const bool saved = options.m_ShowPathPolygons;

    CRecordingFrame selected;
    CBrickBaseEditorDrawParams params;
    params.m_pFrame = &selected;
    params.m_pSprite = &sprite;
    params.m_Selected = true;
    params.m_HighlightOpacity = 1.0f;
    // A selected path is drawn whatever the option says, so the option is not set before this
    // call.
    path->EditorDraw(&params);
    ASSERT_EQ(selected.m_FloatLines.size(), 1u);
    EXPECT_EQ(selected.m_FloatLines[0].color, CColor(200, 255, 255, 255));
    // More calls than path lines means that something besides the path was drawn.
    EXPECT_FALSE(selected.m_Calls.size() == selected.m_FloatLines.size());  // the selection box too

    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        options.m_ShowPathPolygons = show;
        CRecordingFrame other;
        // Each pass gets its own frame; otherwise lines from the pass before would be counted
        // again.
        params.m_pFrame = &other;
        params.m_Selected = false;
        path->EditorDraw(&params);
        // Fatal, because the colour check below reads the first line.
        ASSERT_EQ(other.m_FloatLines.size(), show ? 1u : 0u);
        if (show) {
            EXPECT_EQ(other.m_FloatLines[0].color, CColor(196, 196, 196, 255));
        }
    }
    options.m_ShowPathPolygons = saved;
}

TEST(BrickPathPolygon, RotatingAndScalingASelectionTurnsThePath)
{
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}});
    // A quarter turn about the brick itself: the brick stays, the path now points down.
    const CFPoint centre(200.0f, 100.0f);
    // The angle is a quarter turn in radians. As y grows downwards on the screen, (100, 0) becomes
    // (0, 100). The points are relative to the brick, so they turn about it while its own
    // position, being the centre, stays.
    path->Rotate(1.5707964f, &centre, true);
    ExpectNear(path->GetStartPositionInScreenSpace(), centre);
    ExpectNear(path->m_Polygon.GetPoints()[1], CFPoint(0.0f, 100.0f));
    // Doubled in x about a centre 100 pixels to the left: the brick moves, the path keeps its place
    // on the doubled picture.
    auto wide = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}});
    const CFPoint left(100.0f, 100.0f);
    // The brick goes to 100 + (200 - 100) * 2 = 300. The points are scaled without the centre,
    // since they are relative to the brick: 100 becomes 200. The far end is then at 300 + 200 =
    // 500, the same as scaling its old place, 100 + (300 - 100) * 2.
    wide->Scale(2.0f, 1.0f, &left, true);
    ExpectNear(wide->GetStartPositionInScreenSpace(), CFPoint(300.0f, 100.0f));
    ExpectNear(wide->m_Polygon.GetPoints()[0], CFPoint(0.0f, 0.0f));
    ExpectNear(wide->m_Polygon.GetPoints()[1], CFPoint(200.0f, 0.0f));
}

TEST(BrickPathPolygon, TakesNoPartInPlayAndGetsArtOnlyInTheEditor)
{
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}});
    EXPECT_FALSE(path->NeedToDestroyToWin());
    EXPECT_FALSE(path->CanBeSeen());
    EXPECT_FALSE(path->CanBeDestroyedByShootingFrom(CFPoint()));
    EXPECT_TRUE(path->HitterShouldPass(nullptr));
    EXPECT_FALSE(path->CollidesWithBricks());
    EXPECT_TRUE(path->ShouldBePreSpawnedBeforeBrickLayerStarts());
    // Refusing is reported through the return value here, but through a flag in the parameters
    // when the brick is about to be infected.
    EXPECT_EQ(path->DoDestroy(nullptr), unsigned(CBrickBase::eRefused));
    CBrickBase::CInfectParams infect;
    path->AboutToInfect(&infect);
    EXPECT_TRUE(infect.m_Refused);
    EXPECT_STREQ(path->GetPrefixForAutoScriptingName().GetCharPtr(), "Path");
    // Compares addresses: the caller gets the brick's own polygon, not a copy.
    EXPECT_EQ(path->GetGridPolygon(), &path->m_Polygon);

    // This static flag is what stands for the editor in this test. It is shared with other tests
    // and therefore restored below.
    const bool saved = CSpriteLayer::s_RandomFrameSelectionDisabled;
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        CSpriteLayer::s_RandomFrameSelectionDisabled = editor;
        // Released from the unique_ptr because the sprite takes over the brick in Initialize; with
        // two owners it would be deleted twice.
        auto* brick = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}}).release();
        CLayeredSprite sprite;  // owns the brick from Initialize on
        brick->Initialize(&sprite);
        // The brick gets its one layer of art only while the flag is set. In play the sprite stays
        // empty, and in both cases it is not solid.
        EXPECT_EQ(sprite.GetNumLayers(), editor ? 1u : 0u);
        EXPECT_EQ(sprite.m_Flags & CSprite::kSolid, 0u);
        EXPECT_EQ(brick->GetCollisionPolygon(&sprite), &brick->m_Polygon);
    }
    CSpriteLayer::s_RandomFrameSelectionDisabled = saved;
}

TEST(BrickPathPolygon, TextFormKeepsPointsAndReadsTheOlderCurvedKey)
{
    auto path = MakePath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}}, true);
    const std::string text = WriteTextToMemory(*path);
    EXPECT_NE(text.find("Curved Path"), std::string::npos);
    auto read = LoadText(text);
    // Points into the loaded object, which the unique_ptr keeps alive until the end of the test.
    auto* back = TemplateSafeCast<CBrickPathPolygon>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_CurvedPath);
    // Compares the whole polygon, so a lost or changed point fails here.
    EXPECT_EQ(back->m_Polygon, path->m_Polygon);

    // The saved brick is straight, so a curved one after loading can come only from the older key
    // inserted below.
    std::string old = WriteTextToMemory(*MakePath({{1.0f, 2.0f}, {3.0f, 4.0f}}));
    const size_t brace = old.find('{');
    // The key goes right behind the first opening brace, as a line of its own among the object's
    // values.
    old.insert(brace + 1, "\r\n\tExperimental Curved Path=1");
    auto legacy = LoadText(old);
    auto* curved = TemplateSafeCast<CBrickPathPolygon>(legacy.get());
    ASSERT_NE(curved, nullptr);
    EXPECT_TRUE(curved->m_CurvedPath);
}
