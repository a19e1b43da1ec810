// Vector shapes: building, segment geometry, conversions, splitting, coordinate removal,
// the closest-segment search, bounds and flattening.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Shape2D.h"
#include "agg_conv_transform.h"
#include "agg_trans_affine.h"

using Kestrovar::CShape2D;

namespace {

using Points = std::vector<CFPoint>;
using Types = std::vector<uint32_t>;

// Copies the coordinates into a vector, which compares with == and stays valid when the shape
// changes afterwards.
Points CoordinatesOf(const CShape2D& shape)
{
    return Points(shape.GetCoordinates().begin(), shape.GetCoordinates().end());
}

Types TypesOf(const CShape2D& shape)
{
    return Types(shape.GetSegmentTypes().begin(), shape.GetSegmentTypes().end());
}

// The size check comes first so that the loop cannot index past expected. Its ASSERT leaves only
// this helper; the calling test goes on.
void ExpectNear(const Points& actual, const Points& expected, float tolerance = 1e-5f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "coordinate " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "coordinate " << i;
    }
}

}  // namespace

TEST(Shape2DTest, BuildingAndClosing)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    shape.MoveTo(0, 0);
    shape.LineTo(10, 0);
    shape.LineTo(CFPoint(10, 10));
    shape.Close();
    // The raw type numbers used in these tests are 0 for a move, 1 for a line, 2 for a
    // three-coordinate curve and 3 for a two-coordinate curve. Close added the fourth segment, a
    // line back to 0, 0.
    EXPECT_EQ(TypesOf(shape), (Types{0, 1, 1, 1}));
    EXPECT_EQ(CoordinatesOf(shape), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_TRUE(shape.IsSingleClosedShape());

    CShape2D copy;
    copy = shape;
    EXPECT_TRUE(copy == shape);
    // Changing the copy must leave the original alone, so the two may not share their coordinates.
    copy.SetCoordinate(1, CFPoint(11, 0));
    copy.SetCoordinate(99, CFPoint(0, 0));   // ignored
    EXPECT_FALSE(copy == shape);
    CShape2D evenOdd(CShape2D::kEvenOdd, 10);
    // Copy takes over the winding rule too, replacing the even-odd one given at construction.
    evenOdd.Copy(shape);
    EXPECT_EQ(evenOdd.GetWindingRule(), CShape2D::kNonZero);

    CShape2D other(CShape2D::kEvenOdd, 10);
    other.MoveTo(0, 0);
    other.LineTo(10, 0);
    other.LineTo(10, 10);
    other.Close();
    EXPECT_FALSE(other == shape);   // the winding rule counts

    shape.Empty();
    EXPECT_EQ(shape.GetNumCoordinates(), 0u);
    // With no coordinates there is no start to return to, so Close adds nothing.
    shape.Close();
    EXPECT_EQ(shape.GetNumSegments(), 0u);
}

TEST(Shape2DTest, IsSingleClosedShape)
{
    struct Case {
        const char* name;
        float gap;
        bool startsWithMove;
        bool closed;
    };
    // The ends must be less than 0.2 apart; exactly 0.2 is already open. The last row has no gap
    // at all and fails only because its first segment is a line.
    const Case cases[] = {
        {"0.19 apart", 0.19f, true, true},
        {"0.2 apart", 0.2f, true, false},
        {"starts with a line", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        CShape2D shape;
        if (c.startsWithMove)
            shape.MoveTo(0, 0);
        else
            shape.LineTo(0, 0);
        shape.LineTo(10, 0);
        // The start is 0, 0, so this x value is the distance between the two ends.
        shape.LineTo(c.gap, 0);
        EXPECT_EQ(shape.IsSingleClosedShape(), c.closed) << c.name;
    }
    CShape2D single;
    single.MoveTo(1, 1);
    // One point is its own start and end, yet it does not count as a closed shape.
    EXPECT_FALSE(single.IsSingleClosedShape());
}

TEST(Shape2DTest, BoundsIncludeControlPointsAndLeaveEmptyShapesAlone)
{
    CShape2D shape;
    shape.MoveTo(5, 1);
    shape.CubicCurveTo(2, 8, 9, 4);
    CFRect f(-1, -1, -1, -1);
    shape.GetFloatBounds(&f);
    // The left edge 2 and bottom edge 8 come from the control point 2, 8. The box encloses the
    // control points and may be larger than the drawn curve.
    EXPECT_EQ(f, CFRect(2, 1, 9, 8));

    CShape2D small;
    small.MoveTo(0.5f, -0.5f);
    small.LineTo(2.2f, 3.7f);
    CRect r;
    small.GetIntBounds(&r);
    // The low edges round down and the high edges up, so the box covers the shape: -0.5 becomes
    // -1, and 2.2 and 3.7 become 3 and 4.
    EXPECT_EQ(r, CRect(0, -1, 3, 4));

    // An empty shape has no bounds, so the rectangle passed in keeps its values; callers must not
    // expect it to be zeroed.
    CShape2D empty;
    CRect untouched(7, 7, 8, 8);
    empty.GetIntBounds(&untouched);
    EXPECT_EQ(untouched, CRect(7, 7, 8, 8));
    CFRect untouchedF(1, 2, 3, 4);
    empty.GetFloatBounds(&untouchedF);
    EXPECT_EQ(untouchedF, CFRect(1, 2, 3, 4));
}

TEST(Shape2DTest, SegmentInfoAndCoordinateOwnership)
{
    // The seven coordinates are shared out as 0 for the line, 1 to 3 for the first curve, 4 for
    // the move, and 5 and 6 for the last curve. A segment's start is not among its own; it is the
    // end of the segment before.
    CShape2D shape;
    shape.LineTo(4, 0);                  // starts at the origin
    shape.QuadCurveTo(5, 0, 6, 1, 6, 2);
    shape.MoveTo(9, 9);
    shape.CubicCurveTo(10, 9, 10, 10);

    CShape2D::CSegmentInfo info;
    ASSERT_TRUE(shape.GetSegmentInfo(0, &info));
    EXPECT_EQ(info.m_Start, CFPoint(0, 0));
    ASSERT_TRUE(shape.GetSegmentInfo(1, &info));
    EXPECT_EQ(info.m_Type, CShape2D::kThreeCoordinateCurve);
    EXPECT_EQ(info.m_Start, CFPoint(4, 0));
    EXPECT_EQ(info.m_Control1, CFPoint(5, 0));
    EXPECT_EQ(info.m_Control2, CFPoint(6, 1));
    EXPECT_EQ(info.m_End, CFPoint(6, 2));
    // Index 1 is the first control point. The start point 4, 0 is coordinate 0 and belongs to the
    // line.
    EXPECT_EQ(info.m_FirstCoordinate, 1u);
    EXPECT_EQ(info.FindInterpolatedPoint(0), CFPoint(4, 0));
    EXPECT_EQ(info.FindInterpolatedPoint(1), CFPoint(6, 2));
    // At the start the derivative is three times the step to the first control point: 3 * (5 - 4,
    // 0 - 0) = (3, 0).
    EXPECT_EQ(info.FindDerivative(0), CFPoint(3, 0));
    ASSERT_TRUE(shape.GetSegmentInfo(3, &info));
    EXPECT_EQ(info.m_Start, CFPoint(9, 9));
    EXPECT_EQ(info.m_Control1, CFPoint(10, 9));
    // The weights at the middle are 1/4, 1/2 and 1/4: x is 2.25 + 5 + 2.5 = 9.75 and y is 2.25 +
    // 4.5 + 2.5 = 9.25.
    EXPECT_EQ(info.FindInterpolatedPoint(0.5f), CFPoint(9.75f, 9.25f));
    EXPECT_FALSE(shape.GetSegmentInfo(4, &info));

    unsigned int offset = 99;
    struct Case {
        unsigned int coordinate, segment, offset;
    };
    // The offset counts within the segment's own coordinates: coordinate 3 is the third one of
    // segment 1, so its offset is 2.
    for (Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 1, 2}, Case{4, 2, 0}, Case{6, 3, 1}}) {
        EXPECT_EQ(shape.GetSegmentIndexForCoordinate(c.coordinate, &offset), c.segment);
        EXPECT_EQ(offset, c.offset);
    }
    // Index 7 is one past the last coordinate, and the offset pointer may be null.
    EXPECT_EQ(shape.GetSegmentIndexForCoordinate(7, nullptr), CShape2D::kNone);
}

TEST(Shape2DTest, SetSegmentTypePromotesAndDemotes)
{
    CShape2D shape;
    shape.MoveTo(0, 0);
    shape.LineTo(3, 0);
    shape.LineTo(3, 3);

    // Promoting a line puts the control points at a third and two thirds of it, 1, 0 and 2, 0, so
    // the drawing stays straight. Going down to two coordinates leaves one control point in the
    // middle, at 1.5, 0.
    ASSERT_TRUE(shape.SetSegmentType(1, CShape2D::kThreeCoordinateCurve));
    EXPECT_EQ(CoordinatesOf(shape), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}}));
    ASSERT_TRUE(shape.SetSegmentType(1, CShape2D::kTwoCoordinateCurve));
    EXPECT_EQ(CoordinatesOf(shape), (Points{{0, 0}, {1.5f, 0}, {3, 0}, {3, 3}}));
    ASSERT_TRUE(shape.SetSegmentType(1, CShape2D::kLineTo));
    EXPECT_EQ(CoordinatesOf(shape), (Points{{0, 0}, {3, 0}, {3, 3}}));
    EXPECT_EQ(TypesOf(shape), (Types{0, 1, 1}));

    // Two-coordinate to three-coordinate is an exact degree elevation: same curve.
    CShape2D quad;
    quad.MoveTo(0, 0);
    quad.CubicCurveTo(5, 10, 10, 0);
    CShape2D cubic = quad;
    ASSERT_TRUE(cubic.SetSegmentType(1, CShape2D::kThreeCoordinateCurve));
    EXPECT_EQ(TypesOf(cubic), (Types{0, 2}));
    CShape2D::CSegmentInfo q, c;
    ASSERT_TRUE(quad.GetSegmentInfo(1, &q));
    ASSERT_TRUE(cubic.GetSegmentInfo(1, &c));
    for (float u : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(q.FindInterpolatedPoint(u).x, c.FindInterpolatedPoint(u).x, 1e-4f);
        EXPECT_NEAR(q.FindInterpolatedPoint(u).y, c.FindInterpolatedPoint(u).y, 1e-4f);
    }
    // Going back must undo the elevation. Its control points are about 3.33, 6.67 and 6.67, 6.67,
    // so simply averaging them would give y 6.67 instead of the original 10.
    ASSERT_TRUE(cubic.SetSegmentType(1, CShape2D::kTwoCoordinateCurve));
    ExpectNear(CoordinatesOf(cubic), CoordinatesOf(quad));

    // Taken before the refused calls and the calls that set a segment's own type, so the last
    // comparison proves that none of them altered anything.
    CShape2D before = shape;
    EXPECT_FALSE(shape.SetSegmentType(0, CShape2D::kLineTo));   // a move stays a move
    EXPECT_FALSE(shape.SetSegmentType(1, CShape2D::kMoveTo));
    EXPECT_FALSE(shape.SetSegmentType(1, 4));
    // The shape has three segments, so index 9 is refused and not clamped.
    EXPECT_FALSE(shape.SetSegmentType(9, CShape2D::kLineTo));
    EXPECT_TRUE(shape.SetSegmentType(0, CShape2D::kMoveTo));    // its own type
    EXPECT_TRUE(shape.SetSegmentType(2, CShape2D::kLineTo));
    EXPECT_TRUE(shape == before);
}

TEST(Shape2DTest, SplitSegmentAtKeepsTheDrawing)
{
    CShape2D line;
    line.MoveTo(0, 0);
    line.LineTo(4, 0);
    // A quarter of the way from 0 to 4 puts the new point at 1, 0; the old end stays with the
    // second line.
    ASSERT_TRUE(line.SplitSegmentAt(1, 0.25f));
    EXPECT_EQ(TypesOf(line), (Types{0, 1, 1}));
    EXPECT_EQ(CoordinatesOf(line), (Points{{0, 0}, {1, 0}, {4, 0}}));

    for (uint32_t type : {CShape2D::kTwoCoordinateCurve, CShape2D::kThreeCoordinateCurve}) {
        // 0.3 is needed besides 0.5, because mixing up t and 1 - t makes no difference at the
        // middle.
        for (float t : {0.5f, 0.3f}) {
            CShape2D curve;
            curve.MoveTo(0, 0);
            if (type == CShape2D::kTwoCoordinateCurve)
                curve.CubicCurveTo(10, 20, 20, 0);
            else
                curve.QuadCurveTo(0, 20, 30, 20, 30, 0);
            // The line after the curve puts the split in the middle of the lists, so a new segment
            // has to be inserted rather than appended.
            curve.LineTo(0, 0);
            CShape2D split = curve;
            ASSERT_TRUE(split.SplitSegmentAt(1, t));
            EXPECT_EQ(split.GetNumSegments(), 4u);
            EXPECT_EQ(split.GetSegmentType(2), type);
            // The first half at u is the old curve at t u, the second at t + (1 - t) u.
            CShape2D::CSegmentInfo whole, first, second;
            ASSERT_TRUE(curve.GetSegmentInfo(1, &whole));
            ASSERT_TRUE(split.GetSegmentInfo(1, &first));
            ASSERT_TRUE(split.GetSegmentInfo(2, &second));
            for (int i = 0; i <= 10; ++i) {
                float u = float(i) / 10.0f;
                // Comparing the curves point by point, not by control points, tests what matters:
                // the drawing is the same before and after.
                CFPoint a = first.FindInterpolatedPoint(u), b = whole.FindInterpolatedPoint(t * u);
                EXPECT_NEAR(a.x, b.x, 1e-4f);
                EXPECT_NEAR(a.y, b.y, 1e-4f);
                a = second.FindInterpolatedPoint(u);
                b = whole.FindInterpolatedPoint(t + (1.0f - t) * u);
                EXPECT_NEAR(a.x, b.x, 1e-4f);
                EXPECT_NEAR(a.y, b.y, 1e-4f);
            }
        }
    }

    CShape2D move;
    move.MoveTo(1, 1);
    // A move draws nothing that could be divided. Index 3 in the next check lies beyond the only
    // segment.
    EXPECT_FALSE(move.SplitSegmentAt(0, 0.5f));
    EXPECT_FALSE(move.SplitSegmentAt(3, 0.5f));
}

TEST(Shape2DTest, RemoveCoordinateRepairsTheSegments)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*build)(CShape2D&);
        unsigned int coordinate;
        Types types;
        Points coordinates;
    };
    // Each segment type owns a fixed number of coordinates, so taking one away forces the segments
    // to change as well: a curve drops to the next simpler type, a line disappears, and a move
    // takes the coordinate that follows.
    const Case cases[] = {
        {"start point of a path",
         [](CShape2D& s) {
             // The move takes over 5, 0 from the first line, which is then left without a point
             // and goes.
             s.MoveTo(0, 0);
             s.LineTo(5, 0);
             s.LineTo(5, 5);
         },
         0, {0, 1}, {{5, 0}, {5, 5}}},
        {"a line's point",
         [](CShape2D& s) {
             // The line goes with its point, so the next line now runs straight from 0, 0 to 5, 5.
             s.MoveTo(0, 0);
             s.LineTo(5, 0);
             s.LineTo(5, 5);
         },
         1, {0, 1}, {{0, 0}, {5, 5}}},
        {"end of a three-coordinate curve followed by a line",
         [](CShape2D& s) {
             // Coordinates 1 to 3 belong to the curve. Without its end it becomes a two-coordinate
             // curve ending at 2, 2, and the following line to 9, 9 is gone from the expected
             // result too.
             s.MoveTo(0, 0);
             s.QuadCurveTo(1, 1, 2, 2, 3, 3);
             s.LineTo(9, 9);
         },
         3, {0, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"end of a two-coordinate curve at the end",
         [](CShape2D& s) {
             // The control point 1, 1 is what remains, so it becomes the end of a line.
             s.MoveTo(0, 0);
             s.CubicCurveTo(1, 1, 2, 2);
         },
         2, {0, 1}, {{0, 0}, {1, 1}}},
        {"control point of a two-coordinate curve",
         [](CShape2D& s) {
             // The end point stays where it was; only the bend is lost.
             s.MoveTo(0, 0);
             s.CubicCurveTo(1, 1, 2, 2);
         },
         1, {0, 1}, {{0, 0}, {2, 2}}},
        {"control point of a three-coordinate curve",
         [](CShape2D& s) {
             // Coordinate 2 is the second control point; the curve keeps 1, 1 as its only control
             // point and still ends at 3, 3.
             s.MoveTo(0, 0);
             s.QuadCurveTo(1, 1, 2, 2, 3, 3);
         },
         2, {0, 3}, {{0, 0}, {1, 1}, {3, 3}}},
        {"move before a curve takes its first control point",
         [](CShape2D& s) {
             // The path now starts at 1, 1, and the curve is left with two coordinates, so its
             // type goes from 2 to 3.
             s.MoveTo(0, 0);
             s.QuadCurveTo(1, 1, 2, 2, 3, 3);
         },
         0, {0, 3}, {{1, 1}, {2, 2}, {3, 3}}},
        {"run of moves shifts down",
         [](CShape2D& s) {
             // Every move takes the next point, and the last of them takes 3, 3 from the first
             // line. That line goes, while the second one keeps 4, 4.
             s.MoveTo(0, 0);
             s.MoveTo(1, 1);
             s.MoveTo(2, 2);
             s.LineTo(3, 3);
             s.LineTo(4, 4);
         },
         0, {0, 0, 0, 1}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"move owning the last coordinate",
         [](CShape2D& s) {
             // No coordinate follows that the move could take, so it is removed together with its
             // point.
             s.MoveTo(0, 0);
             s.LineTo(1, 1);
             s.MoveTo(2, 2);
         },
         2, {0, 1}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShape2D shape;
        c.build(shape);
        // An ASSERT, so the first case that is refused ends the whole test; the trace above tells
        // which one it was.
        ASSERT_TRUE(shape.RemoveCoordinate(c.coordinate));
        EXPECT_EQ(TypesOf(shape), c.types);
        EXPECT_EQ(CoordinatesOf(shape), c.coordinates);
    }
    CShape2D shape;
    shape.MoveTo(0, 0);
    EXPECT_FALSE(shape.RemoveCoordinate(1));
}

TEST(Shape2DTest, FindClosestSegment)
{
    CShape2D shape;
    shape.MoveTo(0, 0);
    shape.LineTo(10, 0);
    shape.CubicCurveTo(20, 0, 20, 10);
    shape.LineTo(10, 10);

    float t = -1;
    float best = 100;
    // The distance goes in as a limit and comes out as the result. The point 4, 2 lies 2 away from
    // the first line, at 4 of its 10 units, so t is 0.4.
    EXPECT_EQ(shape.FindClosestSegment(CFPoint(4, 2), &t, &best), 1u);
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_FLOAT_EQ(best, 2.0f);

    // Near the curve's end point but still on its last hundredth.
    CShape2D::CSegmentInfo info;
    ASSERT_TRUE(shape.GetSegmentInfo(2, &info));
    // The point is 0.01 off the curve but about 0.1 from both its end at 20, 10 and its place at
    // 0.99. A search that stopped at 0.99 would therefore miss the true position.
    CFPoint nearEnd = info.FindInterpolatedPoint(0.995f) + CFPoint(0.01f, 0);
    EXPECT_EQ(shape.FindClosestSegment(nearEnd, &t, nullptr), 2u);
    EXPECT_GT(t, 0.99f);
    EXPECT_LE(t, 1.0f);

    // Equally near two segments: the lower index wins. The best distance given limits the search.
    EXPECT_EQ(shape.FindClosestSegment(CFPoint(10, -3), &t, nullptr), 1u);
    best = 1.0f;
    EXPECT_EQ(shape.FindClosestSegment(CFPoint(4, 2), &t, &best), CShape2D::kNone);

    // A zero-length line reports the distance to its one point at position 0.
    float zeroT = -1, zeroBest = 50;
    // Dividing by the line's length is impossible here, so this case needs its own answer: the
    // distance from 3, 4 to the origin is 5.
    EXPECT_TRUE(Kestrovar::FindClosestPositionOnLine(CFPoint(3, 4), CFPoint(0, 0), CFPoint(0, 0), &zeroT, &zeroBest));
    EXPECT_EQ(zeroT, 0.0f);
    EXPECT_FLOAT_EQ(zeroBest, 5.0f);

    CShape2D empty;
    EXPECT_EQ(empty.FindClosestSegment(CFPoint(0, 0), &t, nullptr), CShape2D::kNone);
}

TEST(Shape2DTest, FlattenAndPathBounds)
{
    CShape2D shape;
    shape.CubicCurveTo(10, 20, 20, 0);   // no move: starts at the origin
    shape.LineTo(0, 0);
    agg::path_storage path;
    shape.Flatten(&path);
    // A curve drawn as a single line would give only three vertices: the start, the curve's end
    // and the last line's end. More than four means that it was broken into steps.
    ASSERT_GT(path.total_vertices(), 4u);
    double x = -1, y = -1;
    // The vertex call returns the command and fills in the position. The path must begin with a
    // move even though the shape has none.
    EXPECT_EQ(path.vertex(0u, &x, &y), unsigned(agg::path_cmd_move_to));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    unsigned last = path.total_vertices() - 1;
    EXPECT_EQ(path.vertex(last, &x, &y), unsigned(agg::path_cmd_line_to));
    EXPECT_EQ(x, 0.0);
    CRect bounds;
    Kestrovar::GetPathBounds(path, bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 20, 10));   // the curve's top is at 10, not its control's 20

    agg::trans_affine shift = agg::trans_affine_translation(100.5, 50.25);
    // The transformer refers to path and shift instead of copying them, so both must outlive it.
    // GetPathBounds reads it like a plain path.
    agg::conv_transform<agg::path_storage> moved(path, shift);
    Kestrovar::GetPathBounds(moved, bounds);
    // The edges are rounded outwards after the shift: 100.5 goes down to 100 and 120.5 up to 121,
    // 50.25 down to 50 and 60.25 up to 61.
    EXPECT_EQ(bounds, CRect(100, 50, 121, 61));

    agg::path_storage empty;
    CShape2D().Flatten(&empty);
    EXPECT_EQ(empty.total_vertices(), 0u);
    bounds.Set(5, 5, 6, 6);
    Kestrovar::GetPathBounds(empty, bounds);
    // Unlike GetIntBounds, which leaves the rectangle alone for an empty shape, GetPathBounds sets
    // it to zero for an empty path.
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));
}
