// Polygon physics queries: swept unit circles against edges and vertices, moving polygons,
// touching polygons, nearest edges and points near a polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Polygon2D.h"

namespace {

CPolygon2D PolygonThrough(const std::vector<CFPoint>& points)
{
    CPolygon2D poly;
    for (const CFPoint& p : points)
        poly.AddPoint(p.x, p.y, CPolygon2D::kNone);
    return poly;
}

CPolygon2D Square(float size) { return PolygonThrough({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}}); }

CCollideInputs Move(float x, float y)
{
    CCollideInputs in;
    CFPoint move(x, y);
    in.CalcNormalAndLength(&move);
    return in;
}

// Refuses hit points left of a line.
class CRefuseLeftOf : public CPolygon2D::CCheckIntersectionCallback {
public:
    explicit CRefuseLeftOf(float x) : m_X(x) {}
    bool CheckIntersection(const CFPoint* hit) override { return hit->x >= m_X; }

private:
    float m_X;
};

}  // namespace

TEST(Polygon2DCollideTest, InputsStartZeroedAndOutputsAtRatioOne)
{
    CCollideInputs in;
    EXPECT_EQ(in.m_Move, CFPoint(0, 0));
    EXPECT_EQ(in.m_Direction, CFPoint(0, 0));
    EXPECT_EQ(in.m_Length, 0.0f);
    EXPECT_EQ(in.m_ExtraValues[3], 0.0f);
    CCollideOutputs out;
    EXPECT_EQ(out.m_ValidRatio, 1.0f);

    CFPoint zero(0, 0);
    EXPECT_FALSE(in.CalcNormalAndLength(&zero));
    CFPoint from(1, 1), to(4, 5);
    EXPECT_TRUE(in.CalcNormalAndLength(&from, &to));
    EXPECT_EQ(in.m_Move, CFPoint(3, 4));
    EXPECT_FLOAT_EQ(in.m_Length, 5.0f);
    EXPECT_FLOAT_EQ(in.m_Direction.x, 0.6f);
    EXPECT_FLOAT_EQ(in.m_Direction.y, 0.8f);

    CRect r(0, 0, 10, 10);
    in.ExpandRectForCollision(&r);
    EXPECT_EQ(r, CRect(-1, -1, 14, 15));
    CCollideInputs left = Move(-2.5f, 0);
    r = CRect(0, 0, 10, 10);
    left.ExpandRectForCollision(&r);
    EXPECT_EQ(r, CRect(-4, -1, 11, 11));
}

TEST(Polygon2DCollideTest, CollideLineAgainstTheSquare)
{
    struct Case {
        const char* name;
        CFPoint start;
        CFPoint move;
        bool hit;
        float ratio;
        CFPoint allowed;
        CFPoint normal;
        CFPoint hitPoint;
    };
    const float r = 0.70710677f;
    const Case cases[] = {
        {"swept onto the top", {5, -10}, {0, 20}, true, 0.45f, {0, 9}, {0, -1}, {5, -1}},
        {"inside the skin", {5, -0.5f}, {0, 1}, true, -0.5f, {0, 0}, {0, -1}, {5, -0.5f}},
        {"in the slack beyond the skin", {5, -1.05f}, {0, 1}, true, 0.0f, {0, 0}, {0, -1}, {5, -1.05f}},
        {"moving away", {5, -0.5f}, {0, -1}, false, 1, {}, {}, {}},
        {"parallel above", {-5, -3}, {20, 0}, false, 1, {}, {}, {}},
        {"at the corner", {-5, -5}, {10, 10}, true, 0.42928934f, {4.2928934f, 4.2928934f}, {-r, -r},
         {-0.7071066f, -0.7071066f}},
        {"no move", {5, -0.5f}, {0, 0}, false, 1, {}, {}, {}},
        {"passing beside", {12, -10}, {0, 20}, false, 1, {}, {}, {}},
    };
    CPolygon2D square = Square(10);
    CFPoint origin(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCollideInputs in = Move(c.move.x, c.move.y);
        CCollideOutputs out;
        bool hit = square.CollideLine(&origin, &c.start, &in, &out, CPolygon2D::kCollideFacingEdges, nullptr);
        ASSERT_EQ(hit, c.hit);
        if (!hit) {
            EXPECT_EQ(out.m_ValidRatio, 1.0f);
            continue;
        }
        EXPECT_NEAR(out.m_ValidRatio, c.ratio, 1e-5);
        EXPECT_NEAR(out.m_AllowedMove.x, c.allowed.x, 1e-4);
        EXPECT_NEAR(out.m_AllowedMove.y, c.allowed.y, 1e-4);
        EXPECT_NEAR(out.m_Normal.x, c.normal.x, 1e-5);
        EXPECT_NEAR(out.m_Normal.y, c.normal.y, 1e-5);
        EXPECT_NEAR(out.m_HitPoint.x, c.hitPoint.x, 1e-4);
        EXPECT_NEAR(out.m_HitPoint.y, c.hitPoint.y, 1e-4);
    }
}

TEST(Polygon2DCollideTest, ResultsOnlyImprove)
{
    CPolygon2D square = Square(10);
    CFPoint origin(0, 0), start(5, -10);
    CCollideInputs in = Move(0, 20);

    CCollideOutputs earlier;
    earlier.SetValidRatio(0.3f);
    EXPECT_FALSE(square.CollideLine(&origin, &start, &in, &earlier, CPolygon2D::kCollideFacingEdges, nullptr));
    EXPECT_EQ(earlier.m_ValidRatio, 0.3f);

    // One result over several obstacles ends with the earliest hit; only improving calls say so.
    CPolygon2D ball = PolygonThrough({{0, 0}});
    CFPoint ballAt(5, -20);
    CCollideInputs down = Move(0, 40);
    CFPoint farAt(0, 10), nearAt(0, 0);
    CCollideOutputs result;
    EXPECT_TRUE(ball.Collide(&ballAt, &square, &farAt, &down, &result));
    EXPECT_NEAR(result.m_ValidRatio, 29.0f / 40.0f, 1e-6);
    EXPECT_TRUE(ball.Collide(&ballAt, &square, &nearAt, &down, &result));
    EXPECT_NEAR(result.m_ValidRatio, 19.0f / 40.0f, 1e-6);
    EXPECT_FALSE(ball.Collide(&ballAt, &square, &farAt, &down, &result));
    EXPECT_NEAR(result.m_ValidRatio, 19.0f / 40.0f, 1e-6);

    // A callback can refuse a candidate hit point.
    CRefuseLeftOf refuse(6);
    CCollideOutputs refused;
    EXPECT_FALSE(square.CollideLine(&origin, &start, &in, &refused, CPolygon2D::kCollideFacingEdges, &refuse));
    EXPECT_EQ(refused.m_ValidRatio, 1.0f);
}

TEST(Polygon2DCollideTest, CollideFindsObstacleVerticesWithTheReversePass)
{
    // A wide flat paddle moving up onto a diamond's lower tip: no paddle vertex reaches the
    // diamond, so only the diamond's vertex against the paddle's top edge finds the hit.
    CPolygon2D paddle = PolygonThrough({{-20, 0}, {20, 0}, {20, 5}, {-20, 5}, {-20, 0}});
    CPolygon2D diamond = PolygonThrough({{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}});
    CFPoint paddleAt(0, 30), diamondAt(0, 0);
    CCollideInputs up = Move(0, -20);
    CCollideOutputs result;
    ASSERT_TRUE(paddle.Collide(&paddleAt, &diamond, &diamondAt, &up, &result));
    // The tip (0, 10) meets the top edge pushed out by one at y = 29: 19 of the 20 pixels.
    EXPECT_NEAR(result.m_ValidRatio, 19.0f / 20.0f, 1e-6);
    EXPECT_NEAR(result.m_AllowedMove.y, -19.0f, 1e-5);
    EXPECT_EQ(result.m_AllowedMove.x, 0.0f);
    // Turned around: the normal points from the diamond to the paddle, and the hit point
    // lies on the paddle's top edge at the moment of contact (y 30 - 19), one unit below the tip.
    EXPECT_NEAR(result.m_Normal.x, 0.0f, 1e-6);
    EXPECT_NEAR(result.m_Normal.y, 1.0f, 1e-6);
    EXPECT_NEAR(result.m_HitPoint.x, 0.0f, 1e-5);
    EXPECT_NEAR(result.m_HitPoint.y, 11.0f, 1e-4);

    // Far apart, the integer bounds reject the pair before any edge is looked at.
    CFPoint farAway(200, 200);
    CCollideOutputs none;
    EXPECT_FALSE(paddle.Collide(&farAway, &diamond, &diamondAt, &up, &none));
    EXPECT_EQ(none.m_ValidRatio, 1.0f);
}

TEST(Polygon2DCollideTest, NegateTurnsAResultAround)
{
    CCollideOutputs out;
    out.m_Normal = CFPoint(0, -1);
    out.m_AllowedMove = CFPoint(2, 3);
    out.m_HitPoint = CFPoint(10, 10);
    out.Negate();
    EXPECT_EQ(out.m_Normal, CFPoint(0, 1));
    EXPECT_EQ(out.m_AllowedMove, CFPoint(-2, -3));
    EXPECT_EQ(out.m_HitPoint, CFPoint(8, 8));
}

TEST(Polygon2DCollideTest, IsTouching)
{
    CPolygon2D a = Square(1), b = Square(1);
    CFPoint at0(0, 0), at1(1, 0), at2(2, 0);
    EXPECT_TRUE(a.IsTouching(&at0, &b, &at1));
    EXPECT_FALSE(a.IsTouching(&at0, &b, &at2));

    // Crossing without a vertex inside either: a plus sign of two bars.
    CPolygon2D wide = PolygonThrough({{-10, -1}, {10, -1}, {10, 1}, {-10, 1}, {-10, -1}});
    CPolygon2D tall = PolygonThrough({{-1, -10}, {1, -10}, {1, 10}, {-1, 10}, {-1, -10}});
    EXPECT_TRUE(wide.IsTouching(&at0, &tall, &at0));

    CPolygon2D empty;
    EXPECT_FALSE(a.IsTouching(&at0, &empty, &at0));
    EXPECT_FALSE(a.IsTouching(&at0, nullptr, &at0));
}

TEST(Polygon2DCollideTest, FindClosestLineAndPointNearPolygon)
{
    CPolygon2D square = Square(10);
    CFPoint p(5, -2);
    float distance = -1, along = -1;
    EXPECT_EQ(square.FindClosestLine(&p, 3, &distance, CPolygon2D::kNone, &along), 0u);
    EXPECT_FLOAT_EQ(distance, 2.0f);
    EXPECT_FLOAT_EQ(along, 5.0f);
    EXPECT_EQ(square.FindClosestLine(&p, 2, nullptr, CPolygon2D::kNone, &along), CPolygon2D::kNone);
    EXPECT_EQ(along, 0.0f);

    // Only the first count edges are looked at; a count past the edges means all of them.
    CFPoint right(12, 5);
    EXPECT_EQ(square.FindClosestLine(&right, 3, nullptr, 1, nullptr), CPolygon2D::kNone);
    EXPECT_EQ(square.FindClosestLine(&right, 3, nullptr, 100, &along), 1u);
    EXPECT_FLOAT_EQ(along, 5.0f);

    EXPECT_TRUE(square.PointInPoly(5, -2, 3));
    EXPECT_FALSE(square.PointInPoly(5, -2, 1));
    EXPECT_TRUE(square.PointInPoly(5, 5, 0));

    CPolygon2D one = PolygonThrough({{1, 1}});
    EXPECT_EQ(one.FindClosestLine(&p, 100, nullptr, CPolygon2D::kNone, &along), CPolygon2D::kNone);
}

TEST(Polygon2DCollideTest, LineCircleIntersectionReportsNormalDistanceAndPosition)
{
    CFPoint a(0, 0), d(1, 0);
    struct Case {
        CFPoint c;
        float r;
        bool hit;
        bool looseHit;
        CFPoint normal;
        float distance, along;
    };
    const Case cases[] = {
        {{5, 2}, 3, true, true, {0, 1}, 2, 5},        // over the segment
        {{5, 0}, 1, true, true, {0, -1}, 0, 5},       // on the segment: the perpendicular
        {{-1, 0}, 1.5f, true, true, {-1, 0}, 1, 0},   // beyond the start
        {{11, 0}, 1.5f, true, true, {1, 0}, 1, 10},   // beyond the end
        {{5, 3}, 3, false, false, {}, 0, 0},          // exactly at the radius
        {{13, 0}, 2, false, false, {}, 0, 0},
        // Within the slab but outside the rounded end: only the loose test says yes.
        {{11.5f, 1.5f}, 2, false, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        CFPoint normal(9, 9);
        float distance = -1, along = -1;
        ASSERT_EQ(LineCircleIntersection(&a, 10, &d, &c.c, c.r, &normal, &distance, &along), c.hit)
            << c.c.x << ", " << c.c.y;
        EXPECT_EQ(LineCircleIntersectionFastAndLoose(&a, 10, &d, &c.c, c.r), c.looseHit);
        if (!c.hit)
            continue;
        EXPECT_EQ(normal, c.normal);
        EXPECT_FLOAT_EQ(distance, c.distance);
        EXPECT_FLOAT_EQ(along, c.along);
    }
}

TEST(Polygon2DCollideTest, BoundsTouchingRoundsIntoTheOtherFrame)
{
    // A unit square against the 10 x 10 square, in the latter's frame: touching while the
    // unit square's left edge (less the margin of 1) stays left of x 10.
    struct Case {
        const char* name;
        CFPoint position, otherPosition, move;
        bool touching;
    };
    const Case cases[] = {
        {"clear to the right", {11.5f, 0}, {0, 0}, {0, 0}, false},
        {"floored position", {10.9f, 0}, {0, 0}, {0, 0}, true},
        {"the move reaches back", {11.5f, 0}, {0, 0}, {-1, 0}, true},
        {"a tie rounds to even", {11, 0}, {0.5f, 0}, {0, 0}, true},
        {"above", {5, -2.5f}, {0, 0}, {0, 0}, false},
        {"above, moving down", {5, -2.5f}, {0, 0}, {0, 2}, true},
    };
    CPolygon2D unit = Square(1), big = Square(10);
    for (const Case& c : cases)
        EXPECT_EQ(unit.BoundsTouching(&c.position, &big, &c.otherPosition, &c.move, 1), c.touching) << c.name;

    CFPoint at(10.5f, 3.5f);
    CCollideInputs in = Move(-4, 0);
    CRect rect;
    unit.GetCollideRect(&at, &in, &rect);
    EXPECT_EQ(rect, CRect(5, 3, 12, 6));
}
