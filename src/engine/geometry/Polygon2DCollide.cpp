// The physics queries of CPolygon2D: line-circle tests, nearest edge, point near a polygon,
// touching polygons and the swept move of a polygon's vertices (unit circles) against another.
#include <cmath>

#include "runtime/MiscMath.h"
#include "runtime/Performance.h"
#include "geometry/Polygon2D.h"

// Registered with the profiler at start-up; the third has no caller in this file but is
// listed with its siblings.
static CPerformanceMonitor PMonPolygon2DCollide("Polygon2D_Collide");
static CPerformanceMonitor PMonPolygon2DCollideLine("Polygon2D_CollideLine");
static CPerformanceMonitor PMonPolygon2DCollideCircle("Polygon2D_CollideCircle");

namespace {

inline float Dot(const CFPoint& a, const CFPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

inline float LengthSquared(const CFPoint& v)
{
    return v.x * v.x + v.y * v.y;
}

// Float-to-integer steps of the per-pair bounds test, without library calls: results held
// inside the 32-bit range, NaN gives 0. Floats of 2^23 and more are whole already.
inline bool OutsideLongRange(float v, int64_t* result)
{
    // NaN fails both comparisons, so it takes the out-of-range path too and never reaches a
    // caller's integer cast.
    if (v > -2147483648.0f && v < 2147483520.0f)
        return false;
    *result = !(v == v) ? 0 : (v > 0.0f ? INT32_MAX : INT32_MIN);
    return true;
}

inline int64_t FloorToLong64(float v)
{
    int64_t i;
    if (OutsideLongRange(v, &i))
        return i;
    i = int64_t(v);
    // The cast cuts towards zero, which is one too high for negative fractions: -2.5 becomes -2
    // and then -3.
    return float(i) > v ? i - 1 : i;
}

inline int64_t CeilToLong64(float v)
{
    int64_t i;
    if (OutsideLongRange(v, &i))
        return i;
    i = int64_t(v);
    // The cast is too low only for positive fractions: 2.1 becomes 2 and then 3, while -2.5
    // already ends at -2.
    return float(i) < v ? i + 1 : i;
}

// The floor as a float.
inline float FloorFloat(float v)
{
    // Large values are whole already, and NaN leaves here as well, before the cast to int32_t.
    if (!(v > -8388608.0f && v < 8388608.0f))
        return v;
    float f = float(int32_t(v));
    return f > v ? f - 1.0f : f;
}

// Nearest integer, ties to even: adding and taking away 1.5 x 2^23 leaves the float rounded
// in the default rounding mode.
inline int64_t RoundToLong64(float v)
{
    int64_t i;
    if (OutsideLongRange(v, &i))
        return i;
    if (v > -8388608.0f && v < 8388608.0f) {
        // Floats near 12582912 are one apart, so the addition itself rounds: 2.5 gives 12582914,
        // and taking the constant away leaves 2. Compiler options that let the two steps cancel
        // out would remove the rounding.
        float shifted = v + 12582912.0f;
        v = shifted - 12582912.0f;
    }
    return int64_t(v);
}

}  // namespace

// =====================================================================================
// CCollideInputs and CCollideOutputs
// =====================================================================================

bool CCollideInputs::CalcNormalAndLength(const CFPoint* move)
{
    m_Move = *move;
    return CalcNormalAndLengthInternal();
}

bool CCollideInputs::CalcNormalAndLength(const CFPoint* from, const CFPoint* to)
{
    m_Move = *to - *from;
    return CalcNormalAndLengthInternal();
}

// Works from m_Move alone, so it must run again after a direct change of the move, or length and
// direction no longer match it.
bool CCollideInputs::CalcNormalAndLengthInternal()
{
    m_Length = std::sqrt(m_Move.x * m_Move.x + m_Move.y * m_Move.y);
    if (m_Length > 0.0f) {
        float inv = 1.0f / m_Length;
        m_Direction = m_Move * inv;
        return true;
    }
    // A zero move leaves the direction at (0, 0). Its dot product with any normal is then 0, and
    // CollideLine, when testing facing edges only, skips them all.
    m_Direction = m_Move;
    return false;
}

void CCollideInputs::SetExtraData(const CFPoint& point, float a, float b, float c, float d)
{
    m_ExtraPoint = point;
    m_ExtraValues[0] = a;
    m_ExtraValues[1] = b;
    m_ExtraValues[2] = c;
    m_ExtraValues[3] = d;
}

void CCollideInputs::ExpandRectForCollision(CRect* rect) const
{
    // Adds in 64 bits and clamps, so a box near the integer limits cannot wrap round to the other
    // side.
    auto grow = [](int32_t v, int64_t by) {
        int64_t r = int64_t(v) + by;
        return int32_t(r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : r));
    };
    // Direction times length gives back the move's x part. For a move of (3.5, 0) the right side
    // grows by 5, the ceiling of 4.5, and the left by 1; a part of 0 takes the else branch and
    // grows both sides by 1.
    if (m_Direction.x > 0.0f) {
        rect->right = grow(rect->right, MMCeilFloatToLong(m_Direction.x * m_Length + 1.0f));
        rect->left = grow(rect->left, -1);
    } else {
        rect->left = grow(rect->left, -int64_t(MMCeilFloatToLong(-m_Direction.x * m_Length + 1.0f)));
        rect->right = grow(rect->right, 1);
    }
    if (m_Direction.y > 0.0f) {
        rect->bottom = grow(rect->bottom, MMCeilFloatToLong(m_Direction.y * m_Length + 1.0f));
        rect->top = grow(rect->top, -1);
    } else {
        rect->top = grow(rect->top, -int64_t(MMCeilFloatToLong(-m_Direction.y * m_Length + 1.0f)));
        rect->bottom = grow(rect->bottom, 1);
    }
}

void CCollideOutputs::Negate()
{
    m_Normal = CFPoint(-m_Normal.x, -m_Normal.y);
    m_AllowedMove = CFPoint(-m_AllowedMove.x, -m_AllowedMove.y);
    // Uses the normal and move already turned round above, so the order matters. The reversed move
    // cancels out, leaving the obstacle's vertex plus the new normal: vertex (10, 0), allowed move
    // (-4, 0) and normal (1, 0) arrive as hit (6, 0) and leave as (9, 0).
    m_HitPoint.x += m_Normal.x + m_AllowedMove.x;
    m_HitPoint.y += m_Normal.y + m_AllowedMove.y;
}

// =====================================================================================
// Line-circle tests
// =====================================================================================

bool LineCircleIntersectionFastAndLoose(const CFPoint* a, float len, const CFPoint* d, const CFPoint* c, float r)
{
    CFPoint v = *c - *a;
    // d must have unit length; t is then the distance from a to the foot of the centre's
    // perpendicular.
    float t = Dot(v, *d);
    if (!(t > -r && len + r > t))
        return false;
    // By Pythagoras this compares the squared distance from the line, with no square root. Near
    // the ends it accepts too much: r = 1, t = -0.9 and 0.9 off the line pass, though the start is
    // 1.27 away. It suits a first filter, not a final answer.
    return r * r > LengthSquared(v) - t * t;
}

bool LineCircleIntersection(const CFPoint* a, float len, const CFPoint* d, const CFPoint* c, float r,
                            CFPoint* normalOut, float* distanceOut, float* alongOut)
{
    CFPoint v = *c - *a;
    float t = Dot(v, *d);
    float vv = LengthSquared(v);
    float p2 = vv - t * t;
    float r2 = r * r;
    // The quick test of the loose version. What passes is then sorted by where the centre
    // projects: on the segment, near its start or near its end.
    if (!(t > -r && len + r > t && r2 > p2))
        return false;

    // In this branch the distance and the position are written only when a normal is asked for
    // too. 0 <= t < len also guarantees that len is above 0 for the division below.
    if (t >= 0.0f && t < len) {
        // The centre projects onto the segment.
        if (!normalOut)
            return true;
        float s = (t / len) * len;
        CFPoint q = *a + *d * s;
        if (alongOut)
            *alongOut = s;
        // Within 0.01 of the line the vector to the centre is too short to give a dependable
        // direction, so the segment's perpendicular is used and the distance counts as 0.
        if (p2 > 0.0001f) {
            CFPoint n = *c - q;
            float dist = n.GetLength();
            if (dist == 0.0f)
                n.Set(1.0f, 0.0f);
            else
                n.Normalize();
            *normalOut = n;
            if (distanceOut)
                *distanceOut = dist;
        } else {
            if (distanceOut)
                *distanceOut = 0.0f;
            normalOut->GetPerpendicularNormal(*d);
        }
        return true;
    }

    // The start is tried before the end, so on a segment short enough for both to be in reach, the
    // start's values are reported.
    if (r2 > vv) {
        // Within reach of the start.
        if (normalOut) {
            CFPoint n = v;
            n.Normalize();
            *normalOut = n;
        }
        if (distanceOut)
            *distanceOut = std::sqrt(vv);
        if (alongOut)
            *alongOut = 0.0f;
        return true;
    }

    CFPoint w = *c - (*a + *d * len);
    float ww = LengthSquared(w);
    if (r2 > ww) {
        // Within reach of the end.
        if (normalOut) {
            CFPoint n = w;
            // A centre exactly on the end point has no direction from it, so a fixed unit vector
            // stands in.
            if (w.x == 0.0f && w.y == 0.0f)
                n.Set(1.0f, 0.0f);
            else
                n.Normalize();
            *normalOut = n;
        }
        if (distanceOut)
            *distanceOut = std::sqrt(ww);
        if (alongOut)
            *alongOut = len;
        return true;
    }
    // The centre passed the loose test but lies in a corner beyond the rounded end.
    return false;
}

// =====================================================================================
// Nearest edge, point near a polygon, bounds
// =====================================================================================

uint32_t CPolygon2D::FindClosestLine(const CFPoint* centre, float radius, float* distanceOut, uint32_t count,
                                     float* alongOut) const
{
    uint32_t edges = GetNumEdges();
    if (edges == 0) {
        if (alongOut)
            *alongOut = 0.0f;
        return kNone;
    }
    // kNone is larger than any edge count and so selects every edge; a smaller count limits the
    // search to the first edges.
    if (count > edges)
        count = edges;
    float best = 1e8f;
    float bestAlong = 0.0f;
    uint32_t bestIndex = kNone;
    for (uint32_t i = 0; i < count; ++i) {
        const CPolyEdge& e = GetEdge(i);
        // Turns the normal back into the edge's direction: (0.8, -0.6) gives (0.6, 0.8).
        CFPoint d(-e.m_Normal.y, e.m_Normal.x);
        CFPoint normal;
        float distance = 0.0f, along = 0.0f;
        if (!LineCircleIntersection(&m_Points[i], e.m_Length, &d, centre, radius, &normal, &distance, &along))
            continue;
        // Only edges within the radius get this far. The strict comparison keeps the lower index
        // on a tie, and distanceOut is not written when nothing is found.
        if (distance < best) {
            best = distance;
            bestAlong = along;
            bestIndex = i;
            if (distanceOut)
                *distanceOut = distance;
        }
    }
    if (alongOut)
        *alongOut = bestIndex == kNone ? 0.0f : bestAlong;
    return bestIndex;
}

bool CPolygon2D::PointInPoly(float x, float y, float radius) const
{
    if (!(float(m_Bounds.left) - radius <= x && x <= float(m_Bounds.right) + radius &&
          float(m_Bounds.top) - radius <= y && y <= float(m_Bounds.bottom) + radius))
        return false;
    // The inside test is needed because a point deep within a large polygon can be farther than
    // the radius from all its edges.
    if (PointInPoly(x, y))
        return true;
    CFPoint p(x, y);
    return FindClosestLine(&p, radius, nullptr, kNone, nullptr) != kNone;
}

void CPolygon2D::GetCollideRect(const CFPoint* position, const CCollideInputs* inputs, CRect* result) const
{
    // Places the box at the start position first and then stretches it, so the result covers the
    // whole path of the move.
    GetBounds(position, result);
    inputs->ExpandRectForCollision(result);
}

bool CPolygon2D::BoundsTouching(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition,
                                const CFPoint* move, long margin) const
{
    // Everything in the other polygon's frame; 64-bit sums so extreme bounds cannot wrap.
    float dx = position->x - otherPosition->x;
    float dy = position->y - otherPosition->y;
    float movedX = move->x + position->x - otherPosition->x;
    float movedY = move->y + position->y - otherPosition->y;
    // Each side is the outermost of the start and end positions. A box from 0 to 10 moved by 5
    // with margin 1 spans -1 to 16.
    int64_t left = m_Bounds.left + RoundToLong64(FloorFloat(position->x) - otherPosition->x) - margin;
    int64_t left2 = m_Bounds.left + FloorToLong64(movedX) - margin;
    if (left2 < left)
        left = left2;
    int64_t top = m_Bounds.top + RoundToLong64(FloorFloat(position->y) - otherPosition->y) - margin;
    int64_t top2 = m_Bounds.top + FloorToLong64(movedY) - margin;
    if (top2 < top)
        top = top2;
    int64_t right = m_Bounds.right + CeilToLong64(dx) + margin;
    int64_t right2 = m_Bounds.right + CeilToLong64(movedX) + margin;
    if (right2 > right)
        right = right2;
    int64_t bottom = m_Bounds.bottom + CeilToLong64(dy) + margin;
    int64_t bottom2 = m_Bounds.bottom + CeilToLong64(movedY) + margin;
    if (bottom2 > bottom)
        bottom = bottom2;
    const CRect& o = other->m_Bounds;
    // Strict comparisons: boxes that merely share a border do not touch, so any tolerance has to
    // come from the margin.
    return left < o.right && right > o.left && bottom > o.top && top < o.bottom;
}

bool CPolygon2D::IsTouching(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition) const
{
    if (m_Points.GetCount() == 0 || !other || other->m_Points.GetCount() == 0)
        return false;
    CFPoint noMove;
    long margin = long(MMCeilFloatToLong(1.0f));
    if (!BoundsTouching(position, other, otherPosition, &noMove, margin))
        return false;

    // Goes from cheap to costly: vertices of one inside the other, then the reverse, then each
    // pair of edges. Points are shifted into the other polygon's frame because PointInPoly works
    // in local coordinates.
    uint32_t mine = GetNumDistinctPoints();
    for (uint32_t i = 0; i < mine; ++i) {
        float x = m_Points[i].x + position->x - otherPosition->x;
        float y = m_Points[i].y + position->y - otherPosition->y;
        if (other->PointInPoly(x, y))
            return true;
    }
    // The reverse test catches a large polygon around a small one, whose own vertices all lie
    // outside the small one.
    uint32_t theirs = other->GetNumDistinctPoints();
    for (uint32_t i = 0; i < theirs; ++i) {
        float x = other->m_Points[i].x + otherPosition->x - position->x;
        float y = other->m_Points[i].y + otherPosition->y - position->y;
        if (PointInPoly(x, y))
            return true;
    }

    // Needed for shapes that cross without a vertex inside each other, such as the two bars of a
    // plus sign.
    uint32_t myEdges = GetNumEdges();
    uint32_t theirEdges = other->GetNumEdges();
    for (uint32_t i = 0; i < myEdges; ++i) {
        CFPoint a = m_Points[i] + *position;
        CFPoint b = m_Points[i + 1] + *position;
        for (uint32_t j = 0; j < theirEdges; ++j) {
            CFPoint c = other->m_Points[j] + *otherPosition;
            CFPoint d = other->m_Points[j + 1] + *otherPosition;
            // Two edges that start at the same point count as touching without asking Intersect2D.
            if (a.x == c.x && a.y == c.y)
                return true;
            float x = 0.0f, y = 0.0f;
            if (Intersect2D(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &x, &y) == kIntersect2DHit)
                return true;
        }
    }
    return false;
}

// =====================================================================================
// The move query
// =====================================================================================

bool CPolygon2D::Collide(const CFPoint* position, const CPolygon2D* obstacle, const CFPoint* obstaclePosition,
                         const CCollideInputs* inputs, CCollideOutputs* result) const
{
    CPerformanceMonitorScope section(PMonPolygon2DCollide);
    // The obstacle needs two points to have an edge, whereas the moving polygon may be a single
    // point.
    if (!obstacle || m_Points.GetCount() == 0 || obstacle->m_Points.GetCount() < 2)
        return false;
    if (!BoundsTouching(position, obstacle, obstaclePosition, &inputs->m_Move, 1))
        return false;

    bool found = CollidePolyPoints(position, obstacle, obstaclePosition, inputs, result);
    // A first pass that already allows no movement settles the answer, so the second pass is
    // skipped.
    if (found && result->m_AllowedMove.x == 0.0f && result->m_AllowedMove.y == 0.0f)
        return true;

    // The obstacle's vertices against this polygon's edges, moving the other way.
    CCollideInputs reversed = *inputs;
    // Seen from the moving polygon, the obstacle comes the opposite way. The length does not
    // change with the sign, so the copied one stays valid.
    reversed.m_Move = CFPoint(-inputs->m_Move.x, -inputs->m_Move.y);
    reversed.m_Direction = CFPoint(-inputs->m_Direction.x, -inputs->m_Direction.y);
    // The same result object goes in, so this pass replaces it only with an earlier hit. Negate
    // may run only in that case; otherwise it would turn round the first pass's hit, which is
    // already the right way.
    if (obstacle->CollidePolyPoints(obstaclePosition, this, position, &reversed, result)) {
        result->Negate();
        found = true;
    }
    return found;
}

bool CPolygon2D::CollidePolyPoints(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition,
                                   const CCollideInputs* inputs, CCollideOutputs* result) const
{
    uint32_t n = m_Points.GetCount();
    if (n == 0 || !other)
        return false;
    bool closed = IsClosed();
    // The closing duplicate is left out, as it would repeat the queries of vertex 0.
    uint32_t vertices = closed ? n - 1 : n;
    bool replaced = false;
    for (uint32_t i = 0; i < vertices; ++i) {
        if (n != 1) {
            uint32_t e1, e2;
            // Picks the two edges that meet at vertex i. In a closed square of five stored points
            // vertex 0 takes edges 0 and 3 and vertex 2 takes 1 and 2. The ends of an open line
            // have one edge, which is used twice.
            if (i > 0 && !(i == n - 1 && !closed)) {
                e1 = i - 1;
                e2 = i;
            } else if (i == 0) {
                e1 = 0;
                e2 = closed ? n - 2 : 0;
            } else {
                e1 = e2 = n - 2;
            }
            // Only vertices on the leading side of the move can meet anything.
            if (Dot(GetEdge(e1).m_Normal, inputs->m_Direction) < 0.0f &&
                Dot(GetEdge(e2).m_Normal, inputs->m_Direction) < 0.0f)
                continue;
        }
        CFPoint p = *position + m_Points[i];
        if (other->CollideLine(otherPosition, &p, inputs, result, kCollideFacingEdges, nullptr))
            replaced = true;
    }
    return replaced;
}

bool CPolygon2D::CollideLine(const CFPoint* position, const CFPoint* point, const CCollideInputs* inputs,
                             CCollideOutputs* result, CCollideOptions options,
                             CCheckIntersectionCallback* callback) const
{
    CPerformanceMonitorScope section(PMonPolygon2DCollideLine);
    // The moving point is treated as a circle of radius 1. For each edge three cases are tried in
    // order: contact at the start, the path against the edge's flat side, and the path against the
    // circles round its end points. The first to give a candidate decides for that edge.
    const CFPoint& P = *point;
    const CFPoint& M = inputs->m_Move;
    const CFPoint& u = inputs->m_Direction;
    float len = inputs->m_Length;
    bool replaced = false;
    uint32_t edges = GetNumEdges();
    for (uint32_t i = 0; i < edges; ++i) {
        const CPolyEdge& edge = GetEdge(i);
        const CFPoint& normal = edge.m_Normal;
        if (options != kCollideAllEdges && !(Dot(u, normal) < 0.0f))
            continue;
        CFPoint A = *position + m_Points[i];
        CFPoint B = *position + m_Points[i + 1];
        float L = edge.m_Length;
        CFPoint d(-normal.y, normal.x);
        // Read anew for each edge, since an earlier edge may have lowered it.
        float best = result->m_ValidRatio;

        // A coarse filter: the point can travel len, and contact begins at most 1.1 away from it.
        // For a move of 8 the reach is 9.1.
        if (!LineCircleIntersectionFastAndLoose(&A, L, &d, &P, (len + 1.0f) + 0.1f))
            continue;

        float ratio = 0.0f;
        CFPoint allowed;
        CFPoint hitNormal;
        bool candidate = false;

        // Already within the one-unit skin (and a little more) and moving towards the edge.
        CFPoint m;
        float s = 0.0f;
        if (LineCircleIntersection(&A, L, &d, &P, 1.1f, &m, &s, nullptr)) {
            // Turns closeness into a ratio of at most 0, so deeper contacts beat shallow ones and
            // any real movement: distance 0.4 gives -0.6, distance 1.05 gives 0. The allowed move
            // is zero in either case.
            float clamped = s < 1.0f ? s : 1.0f;
            float c = clamped - 1.0f;
            if (best > c && Dot(m, u) < 0.0f) {
                ratio = c;
                allowed.Set(0.0f, 0.0f);
                hitNormal = m;
                candidate = true;
            }
        }

        // The move against the edge pushed out by the moving point's unit radius.
        if (!candidate && best > 0.0f) {
            // Pushing the edge out by its unit normal reduces circle against edge to point against
            // segment. The crossing ratio cannot be negative, so it could not beat a best of 0 or
            // less, and the test is skipped then.
            CFPoint A2 = A + normal;
            CFPoint B2 = B + normal;
            CFPoint E = P + M;
            float minMoveX = P.x < E.x ? P.x : E.x, maxMoveX = P.x < E.x ? E.x : P.x;
            float minMoveY = P.y < E.y ? P.y : E.y, maxMoveY = P.y < E.y ? E.y : P.y;
            float minEdgeX = A2.x < B2.x ? A2.x : B2.x, maxEdgeX = A2.x < B2.x ? B2.x : A2.x;
            float minEdgeY = A2.y < B2.y ? A2.y : B2.y, maxEdgeY = A2.y < B2.y ? B2.y : A2.y;
            // Segments whose boxes lie apart cannot cross, which saves the products below.
            if (!(maxMoveX < minEdgeX || minMoveX > maxEdgeX || maxMoveY < minEdgeY || minMoveY > maxEdgeY)) {
                float Ax = E.x - P.x, Ay = E.y - P.y;
                float Bx = A2.x - B2.x, By = A2.y - B2.y;
                float Cx = P.x - A2.x, Cy = P.y - A2.y;
                // Solves for the crossing by cross products: a / f is the share of the move, b / f
                // the share of the edge. For the edge (0, 0) to (10, 0), point (5, -5) and move
                // (0, 8), f is -80 and a and b are -40. The ratio 0.5 stops the point at (5, -1),
                // one unit from the edge.
                float f = Ay * Bx - Ax * By;
                float a = By * Cx - Bx * Cy;
                float b = Ax * Cy - Ay * Cx;
                bool inside;
                // Both shares are checked against f before any division; a negative f turns the
                // comparisons round.
                if (f > 0.0f)
                    inside = a >= 0.0f && a <= f && b >= 0.0f && b <= f;
                else
                    inside = a <= 0.0f && a >= f && b <= 0.0f && b >= f;
                // With f close to 0 the move runs nearly parallel to the edge and the division
                // would be unreliable.
                if (inside && !(f > -0.0001f && f < 0.0001f)) {
                    float alpha = a / f;
                    if (best > alpha) {
                        ratio = alpha;
                        allowed = M * alpha;
                        hitNormal = normal;
                        candidate = true;
                    }
                }
            }
        }

        // The unit circle around one of the edge's end points.
        if (!candidate) {
            // Only a path that missed the flat side comes here. A is tried first, and B only when
            // the path stays clear of the circle round A.
            CFPoint V;
            if (LineCircleIntersection(&P, len, &u, &A, 1.0f, nullptr, nullptr, nullptr))
                V = A;
            else if (LineCircleIntersection(&P, len, &u, &B, 1.0f, nullptr, nullptr, nullptr))
                V = B;
            else
                continue;
            CFPoint w = P - V;
            // Solves |w + t * u| = 1 for t, with u of unit length. For w = (-5, 0) and u = (1, 0),
            // bh is -5, c is 24 and disc is 1, so t = 4: the centre stops one unit short of V.
            float bh = ((2.0f * u.x) * w.x + (2.0f * u.y) * w.y) * 0.5f;
            float c = (w.x * w.x + w.y * w.y) - 1.0f;
            float disc = bh * bh - c;
            float t;
            // Close to 0 the path grazes the circle and has a single contact; below that there is
            // none. Otherwise the smaller root is taken, the moment of entry.
            if (disc > -0.00001f && disc < 0.00001f)
                t = -bh;
            else if (disc <= -0.00001f)
                continue;
            else
                t = -std::sqrt(disc) - bh;
            // A contact at or behind the start is not part of this move. This also keeps a
            // direction of (0, 0) away from the division by len, since bh is then 0 and t cannot
            // be positive.
            if (!(t > 0.0f))
                continue;
            float r = t / len;
            if (!(r > 0.0f))
                r = 0.0f;
            // While best is at most 1, this also turns down contacts beyond the end of the move.
            if (!(best > r))
                continue;
            ratio = r;
            allowed = M * r;
            CFPoint n = (P + allowed) - V;
            if (n.x == 0.0f && n.y == 0.0f)
                n.Set(1.0f, 0.0f);
            else
                n.Normalize();
            hitNormal = n;
        }

        // On a tie the earlier edge keeps the result. The callback is asked only about hits that
        // would replace it, and a refusal leaves the result untouched and goes on to the next
        // edge.
        if (result->m_ValidRatio > ratio) {
            CFPoint hit = P + allowed;
            if (callback && !callback->CheckIntersection(&hit))
                continue;
            result->m_ValidRatio = ratio;
            result->m_AllowedMove = allowed;
            result->m_Normal = hitNormal;
            result->m_HitPoint = hit;
            replaced = true;
        }
    }
    // True only if this call replaced the result, which Collide relies on to know whose hit it
    // holds.
    return replaced;
}
