// Kestrovar::CShape2D: building, segment geometry, conversion between segment kinds, exact
// splitting, coordinate removal, the closest-segment search, bounds and flattening into AGG.
#include "geometry/Shape2D.h"

#include <cmath>

#include "agg_curves.h"

namespace Kestrovar {

namespace {

inline float Length(const CFPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline CFPoint Div(const CFPoint& v, float d)
{
    return CFPoint(v.x / d, v.y / d);
}

}  // namespace

// The coordinate array has no separators: every walk over it relies on these counts to know which
// points belong to which segment. A curve's count covers its control points and its end, while its
// start belongs to the segment before. A move, a three-coordinate curve and a line own 1 + 3 + 1 =
// 5 points. An unknown type owns none.
uint32_t CShape2D::GetCoordinateCountForType(uint32_t type)
{
    switch (type) {
    case kMoveTo:
    case kLineTo:
        return 1;
    case kThreeCoordinateCurve:
        return 3;
    case kTwoCoordinateCurve:
        return 2;
    default:
        return 0;
    }
}

// =====================================================================================
// Segment geometry
// =====================================================================================

CFPoint CShape2D::CSegmentInfo::FindInterpolatedPoint(float t) const
{
    // The curves are written as polynomials in t, so t = 0 gives the start and t = 1 the end. A
    // move has no length and gives its end for any t.
    const CFPoint& S = m_Start;
    const CFPoint& E = m_End;
    switch (m_Type) {
    case kMoveTo:
        return E;
    case kLineTo:
        return S * (1.0f - t) + E * t;
    case kTwoCoordinateCurve: {
        const CFPoint& C = m_Control1;
        // In one dimension, S = 0, C = 10, E = 0 at t = 0.5 gives 0 + 10 * 1 + (-20) * 0.25 = 5.
        return S + (C - S) * (2.0f * t) + (E - C * 2.0f + S) * (t * t);
    }
    case kThreeCoordinateCurve: {
        const CFPoint& C1 = m_Control1;
        const CFPoint& C2 = m_Control2;
        return S + (C1 - S) * (3.0f * t) + (C2 - C1 * 2.0f + S) * (3.0f * t * t) +
               (E - C2 * 3.0f + C1 * 3.0f - S) * (t * t * t);
    }
    default:
        return S;
    }
}

CFPoint CShape2D::CSegmentInfo::FindDerivative(float t) const
{
    // This is the derivative of the polynomials in FindInterpolatedPoint, not a unit direction.
    // SplitSegmentAt needs its true length to place control points, so it must not be normalised.
    const CFPoint& S = m_Start;
    const CFPoint& E = m_End;
    switch (m_Type) {
    case kLineTo:
        return E - S;
    case kTwoCoordinateCurve: {
        const CFPoint& C = m_Control1;
        return (C - S) * 2.0f + (E - C * 2.0f + S) * (2.0f * t);
    }
    case kThreeCoordinateCurve: {
        const CFPoint& C1 = m_Control1;
        const CFPoint& C2 = m_Control2;
        return (C1 - S) * 3.0f + (C2 - C1 * 2.0f + S) * (6.0f * t) + (E - C2 * 3.0f + C1 * 3.0f - S) * (3.0f * t * t);
    }
    default:
        return CFPoint(0.0f, 0.0f);
    }
}

// =====================================================================================
// Building
// =====================================================================================

CShape2D::CShape2D(CWindingRule windingRule, unsigned int initialCapacity) : m_WindingRule(windingRule)
{
    // The capacity is for coordinates alone; the segment types grow as they are added.
    m_Coordinates.GrowToSize(initialCapacity);
}

CShape2D::CShape2D(const CShape2D& other) : m_WindingRule(other.m_WindingRule)
{
    Copy(other);
}

CShape2D::~CShape2D() = default;

void CShape2D::Empty()
{
    // Resetting the counts leaves the storage in place for the next build. The winding rule is
    // kept.
    m_Coordinates.m_Count = 0;
    m_SegmentTypes.m_Count = 0;
}

void CShape2D::MoveTo(float x, float y)
{
    // Each building call adds one type and exactly the number of coordinates that
    // GetCoordinateCountForType gives for it. If the two arrays fall out of step, every later
    // segment reads the wrong points.
    m_SegmentTypes.Add(kMoveTo);
    m_Coordinates.Add(CFPoint(x, y));
}

void CShape2D::LineTo(float x, float y)
{
    m_SegmentTypes.Add(kLineTo);
    m_Coordinates.Add(CFPoint(x, y));
}

void CShape2D::QuadCurveTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey)
{
    m_SegmentTypes.Add(kThreeCoordinateCurve);
    // Control points go in before the end point, the order in which GetSegmentInfo and Flatten
    // read them.
    m_Coordinates.Add(CFPoint(c1x, c1y));
    m_Coordinates.Add(CFPoint(c2x, c2y));
    m_Coordinates.Add(CFPoint(ex, ey));
}

void CShape2D::QuadCurveTo(const CFPoint& c1, const CFPoint& c2, const CFPoint& end)
{
    QuadCurveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void CShape2D::CubicCurveTo(float cx, float cy, float ex, float ey)
{
    m_SegmentTypes.Add(kTwoCoordinateCurve);
    m_Coordinates.Add(CFPoint(cx, cy));
    m_Coordinates.Add(CFPoint(ex, ey));
}

void CShape2D::CubicCurveTo(const CFPoint& c, const CFPoint& end)
{
    CubicCurveTo(c.x, c.y, end.x, end.y);
}

void CShape2D::Close()
{
    if (m_Coordinates.GetCount() == 0)
        return;
    // The point is copied first because adding to the array can move its storage. The line goes to
    // coordinate 0 of the whole shape, and it is added even when the shape already ends there.
    CFPoint first = m_Coordinates[0];
    LineTo(first);
}

void CShape2D::Copy(const CShape2D& other)
{
    // Emptying the target first would wipe the source if both were the same shape.
    if (&other == this)
        return;
    Empty();
    m_Coordinates.GrowToSize(other.m_Coordinates.GetCount());
    m_SegmentTypes.GrowToSize(other.m_SegmentTypes.GetCount());
    for (const CFPoint& p : other.m_Coordinates)
        m_Coordinates.Add(p);
    for (uint32_t type : other.m_SegmentTypes)
        m_SegmentTypes.Add(type);
    m_WindingRule = other.m_WindingRule;
}

CShape2D& CShape2D::operator=(const CShape2D& other)
{
    Copy(other);
    return *this;
}

bool CShape2D::operator==(const CShape2D& other) const
{
    if (m_WindingRule != other.m_WindingRule)
        return false;
    uint32_t n = m_Coordinates.GetCount();
    if (n != other.m_Coordinates.GetCount())
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        // The comparison is exact, with no tolerance, so a NaN coordinate makes a shape differ
        // even from itself.
        if (!(m_Coordinates[i].x == other.m_Coordinates[i].x) || !(m_Coordinates[i].y == other.m_Coordinates[i].y))
            return false;
    }
    return m_SegmentTypes == other.m_SegmentTypes;
}

void CShape2D::SetCoordinate(unsigned int index, const CFPoint& p)
{
    if (index < m_Coordinates.GetCount())
        m_Coordinates[index] = p;
}

// =====================================================================================
// Queries
// =====================================================================================

unsigned int CShape2D::GetSegmentIndexForCoordinate(unsigned int coordinate, unsigned int* offset) const
{
    // Walks the segments, keeping in first the index of the current segment's first point. For a
    // move, a two-coordinate curve and a line, coordinate 2 falls in the curve: first is 1, 2 - 1
    // = 1 is below 2, so the result is segment 1 with offset 1. When no segment owns the
    // coordinate, offset is left unwritten.
    uint32_t first = 0;
    for (uint32_t s = 0; s < m_SegmentTypes.GetCount(); ++s) {
        uint32_t owned = GetCoordinateCountForType(m_SegmentTypes[s]);
        if (coordinate >= first && coordinate - first < owned) {
            if (offset)
                *offset = coordinate - first;
            return s;
        }
        first += owned;
    }
    return kNone;
}

bool CShape2D::IsSingleClosedShape() const
{
    uint32_t n = m_Coordinates.GetCount();
    if (n < 2 || m_SegmentTypes.GetCount() == 0 || m_SegmentTypes[0] != kMoveTo)
        return false;
    CFPoint d = m_Coordinates[n - 1] - m_Coordinates[0];
    // The squared distance is compared, so the ends may lie up to just under 0.2 apart. A gap of
    // (0.1, 0.1) gives 0.02 and counts as closed.
    return d.x * d.x + d.y * d.y < 0.04f;
}

void CShape2D::GetIntBounds(CRect* rect) const
{
    // Left and top round down while right and bottom round up, so the rectangle encloses the
    // points: x from 1.2 to 3.5 gives 1 to 4. Control points are included, so the result can be
    // larger than the drawn curve but does not cut it. An empty shape leaves the caller's
    // rectangle unchanged.
    uint32_t n = m_Coordinates.GetCount();
    if (n == 0)
        return;
    int32_t left = MMFloorFloatToLong(m_Coordinates[0].x);
    int32_t top = MMFloorFloatToLong(m_Coordinates[0].y);
    int32_t right = MMCeilFloatToLong(m_Coordinates[0].x);
    int32_t bottom = MMCeilFloatToLong(m_Coordinates[0].y);
    for (uint32_t i = 1; i < n; ++i) {
        const CFPoint& p = m_Coordinates[i];
        int32_t l = MMFloorFloatToLong(p.x), t = MMFloorFloatToLong(p.y);
        int32_t r = MMCeilFloatToLong(p.x), b = MMCeilFloatToLong(p.y);
        if (l < left)
            left = l;
        if (t < top)
            top = t;
        if (r > right)
            right = r;
        if (b > bottom)
            bottom = b;
    }
    rect->Set(left, top, right, bottom);
}

void CShape2D::GetFloatBounds(CFRect* rect) const
{
    uint32_t n = m_Coordinates.GetCount();
    if (n == 0)
        return;
    // Starting from the first point rather than from zero keeps the origin out of the bounds of a
    // shape that lies far from it. Control points count here too.
    CFRect r(m_Coordinates[0].x, m_Coordinates[0].y, m_Coordinates[0].x, m_Coordinates[0].y);
    for (uint32_t i = 1; i < n; ++i) {
        const CFPoint& p = m_Coordinates[i];
        if (p.x < r.left)
            r.left = p.x;
        if (p.y < r.top)
            r.top = p.y;
        if (p.x > r.right)
            r.right = p.x;
        if (p.y > r.bottom)
            r.bottom = p.y;
    }
    *rect = r;
}

bool CShape2D::GetSegmentInfo(unsigned int segment, CSegmentInfo* out) const
{
    if (segment >= m_SegmentTypes.GetCount())
        return false;
    // A segment does not store its start: it is the last coordinate of the nearest earlier segment
    // that owns any, or (0, 0) for the first one. With a move, a two-coordinate curve and a line,
    // segment 2 gets first = 1 + 2 = 3 and starts at coordinate 2.
    CFPoint start(0.0f, 0.0f);
    uint32_t first = 0;
    for (uint32_t s = 0; s < segment; ++s) {
        uint32_t owned = GetCoordinateCountForType(m_SegmentTypes[s]);
        if (owned) {
            // A coordinate count at odds with the types must not read past the array.
            if (first + owned > m_Coordinates.GetCount())
                return false;
            start = m_Coordinates[first + owned - 1];
        }
        first += owned;
    }
    uint32_t type = m_SegmentTypes[segment];
    uint32_t owned = GetCoordinateCountForType(type);
    // Unknown types and cut-off coordinates are refused before anything is written to out. On
    // success the control points that the type does not use keep their earlier contents.
    if (owned == 0 || first + owned > m_Coordinates.GetCount())
        return false;
    out->m_Type = type;
    out->m_Start = start;
    out->m_FirstCoordinate = first;
    switch (type) {
    case kMoveTo:
    case kLineTo:
        out->m_End = m_Coordinates[first];
        break;
    case kTwoCoordinateCurve:
        out->m_Control1 = m_Coordinates[first];
        out->m_End = m_Coordinates[first + 1];
        break;
    case kThreeCoordinateCurve:
        out->m_Control1 = m_Coordinates[first];
        out->m_Control2 = m_Coordinates[first + 1];
        out->m_End = m_Coordinates[first + 2];
        break;
    }
    return true;
}

// =====================================================================================
// Editing
// =====================================================================================

bool CShape2D::SetSegmentType(unsigned int segment, unsigned int newType)
{
    CSegmentInfo info;
    if (!GetSegmentInfo(segment, &info))
        return false;
    if (info.m_Type == newType)
        return true;
    // A move cannot become a drawn segment or the reverse. The same-type test comes first, so
    // asking a move to stay a move succeeds.
    if (info.m_Type == kMoveTo || newType == kMoveTo || newType > kTwoCoordinateCurve)
        return false;
    // These refer to the copies in info, so they stay valid while the inserts and removals below
    // shift the coordinate array.
    const CFPoint& S = info.m_Start;
    const CFPoint& E = info.m_End;
    uint32_t F = info.m_FirstCoordinate;
    switch (info.m_Type) {
    case kLineTo:
        if (newType == kTwoCoordinateCurve) {
            // A control point at the middle keeps the curve on the line: S = 0 and E = 6 give 3.
            // The old end moves up to F + 1.
            m_Coordinates.InsertAt(F, Div(S + E, 2.0f));
        } else {
            // For two control points the thirds do the same: S = 0 and E = 6 give 2 and 4.
            m_Coordinates.InsertAt(F, S + Div(E - S, 3.0f));
            m_Coordinates.InsertAt(F + 1, S + Div((E - S) * 2.0f, 3.0f));
        }
        break;
    case kTwoCoordinateCurve: {
        const CFPoint C = info.m_Control1;
        if (newType == kThreeCoordinateCurve) {
            // This raises the order without changing the curve: each new control point lies two
            // thirds of the way from its end of the curve to C. S = 0, C = 3, E = 6 gives 2 and 4.
            m_Coordinates[F] = S + Div((C - S) * 2.0f, 3.0f);
            m_Coordinates.InsertAt(F + 1, E - Div((E - C) * 2.0f, 3.0f));
        } else {
            // With the control point gone, the end slides down to F, where a line keeps it.
            m_Coordinates.RemoveByIndex(F);
        }
        break;
    }
    case kThreeCoordinateCurve: {
        const CFPoint C1 = info.m_Control1;
        const CFPoint C2 = info.m_Control2;
        if (newType == kTwoCoordinateCurve) {
            m_Coordinates.RemoveByIndex(F + 1);
            // Each control point, stretched by 1.5 from its own end, gives one estimate of the
            // single control point, and the two are averaged. S = 0, C1 = 2, C2 = 4, E = 6 gives 3
            // and 3, so 3. The estimates agree when the curve came from a two-coordinate one;
            // otherwise the result is an approximation.
            m_Coordinates[F] = ((S + (C1 - S) * 1.5f) + (E + (C2 - E) * 1.5f)) * 0.5f;
        } else {
            // The higher index goes first so that F still names the first control point.
            m_Coordinates.RemoveByIndex(F + 1);
            m_Coordinates.RemoveByIndex(F);
        }
        break;
    }
    }
    m_SegmentTypes[segment] = newType;
    return true;
}

bool CShape2D::RemoveCoordinate(unsigned int coordinate)
{
    unsigned int offset = 0;
    unsigned int s = GetSegmentIndexForCoordinate(coordinate, &offset);
    if (s == kNone)
        return false;

    // A move that does not own the last coordinate takes over the position of the point after
    // it, and that point goes. Across a run of moves this shifts every position down by one
    // and removes the point after the run: done in a loop so a long run cannot exhaust the stack.
    unsigned int last = m_Coordinates.GetCount() - 1;
    unsigned int target = coordinate;
    // With moves at 0 and 1 and lines at 2 and 3, removing 0 stops at target 2. The old points 1
    // and 2 are saved, the line owning 2 is removed, and the saved points are stored at 0 and 1.
    // Both moves survive and the old point 3 still ends a line.
    while (m_SegmentTypes[s] == kMoveTo && target != last) {
        ++target;
        s = GetSegmentIndexForCoordinate(target, &offset);
        if (s == kNone)
            return false;
    }
    if (target != coordinate) {
        // Remember the positions that move down, remove the point at the end of the run,
        // then store them.
        CArrayPOD<CFPoint> moved;
        moved.Set(m_Coordinates.GetData() + coordinate + 1, target - coordinate);
        if (!RemoveOwnedCoordinate(s, offset, target))
            return false;
        // Removing at target left the lower indexes alone, so these slots still belong to the run
        // of moves and, last, to the segment that followed the removed one or the run's final
        // move.
        for (unsigned int i = 0; i < target - coordinate; ++i)
            m_Coordinates[coordinate + i] = moved[i];
        return true;
    }
    return RemoveOwnedCoordinate(s, offset, coordinate);
}

bool CShape2D::RemoveOwnedCoordinate(unsigned int s, unsigned int offset, unsigned int c)
{
    // The caller must pass c as the point at this offset inside segment s. Each successful path
    // takes away as many coordinates as the types lose, which keeps the two arrays in step.
    switch (m_SegmentTypes[s]) {
    case kLineTo:
    case kMoveTo:
        // The segment after this one now starts from the point before it.
        m_Coordinates.RemoveByIndex(c);
        m_SegmentTypes.RemoveByIndex(s);
        return true;
    case kThreeCoordinateCurve:
    case kTwoCoordinateCurve: {
        bool three = m_SegmentTypes[s] == kThreeCoordinateCurve;
        unsigned int endOffset = three ? 2 : 1;
        if (offset != endOffset) {
            // A control point: the curve drops one order.
            m_SegmentTypes[s] = three ? kTwoCoordinateCurve : kLineTo;
            m_Coordinates.RemoveByIndex(c);
            return true;
        }
        // The end point: the last control point becomes the end, and a following line goes
        // with its own end point.
        if (s + 1 < m_SegmentTypes.GetCount() && m_SegmentTypes[s + 1] == kLineTo) {
            m_SegmentTypes.RemoveByIndex(s + 1);
            // Removing the old end lets the line's end slide into index c, and the shared removal
            // below then takes that one. With C1, C2, E at 1 to 3 and a line to 4, removing 3
            // leaves C1 and C2 at 1 and 2: a two-coordinate curve that ends at C2.
            m_Coordinates.RemoveByIndex(c);
        }
        m_SegmentTypes[s] = three ? kTwoCoordinateCurve : kLineTo;
        m_Coordinates.RemoveByIndex(c);
        return true;
    }
    default:
        return false;
    }
}

bool CShape2D::SplitSegmentAt(unsigned int segment, float t)
{
    CSegmentInfo info;
    if (!GetSegmentInfo(segment, &info))
        return false;
    if (info.m_Type == kMoveTo)
        return false;
    // The point and derivative come from the untouched segment, before any coordinate is
    // overwritten. The value t is used as given, with no clamping.
    CFPoint P = info.FindInterpolatedPoint(t);
    CFPoint D = info.FindDerivative(t);
    const CFPoint& S = info.m_Start;
    const CFPoint& E = info.m_End;
    uint32_t F = info.m_FirstCoordinate;
    switch (info.m_Type) {
    case kLineTo:
        m_SegmentTypes.InsertAt(segment + 1, kLineTo);
        // The old end is inserted behind F before F is overwritten. S = 0, E = 8 and t = 0.25 turn
        // the one point 8 into 2 and 8.
        m_Coordinates.InsertAt(F + 1, E);
        m_Coordinates[F] = P;
        break;
    case kTwoCoordinateCurve: {
        const CFPoint C = info.m_Control1;
        m_SegmentTypes.InsertAt(segment + 1, kTwoCoordinateCurve);
        // Both halves lie on the original curve, and P sits on the tangent between its two
        // neighbours, so the join stays smooth. S = 0, C = 4, E = 0 at t = 0.25 has P = 1.5 and D
        // = 4; the stored points become 1, 1.5, 3 and 0.
        m_Coordinates.InsertAt(F + 2, P + Div(D * (1.0f - t), 2.0f));
        m_Coordinates.InsertAt(F + 3, E);
        m_Coordinates[F] = S + (C - S) * t;
        m_Coordinates[F + 1] = P;
        break;
    }
    case kThreeCoordinateCurve: {
        const CFPoint C1 = info.m_Control1;
        const CFPoint C2 = info.m_Control2;
        m_SegmentTypes.InsertAt(segment + 1, kThreeCoordinateCurve);
        // The second half's points are inserted behind the old three, which are then rewritten as
        // the first half. S = 0, C1 = 4, C2 = 8, E = 12 at t = 0.5 has P = 6 and D = 12, giving 2,
        // 4, 6 and then 8, 10, 12.
        m_Coordinates.InsertAt(F + 3, P + Div(D * (1.0f - t), 3.0f));
        m_Coordinates.InsertAt(F + 4, E + (C2 - E) * (1.0f - t));
        m_Coordinates.InsertAt(F + 5, E);
        m_Coordinates[F] = S + (C1 - S) * t;
        m_Coordinates[F + 1] = P - Div(D * t, 3.0f);
        m_Coordinates[F + 2] = P;
        break;
    }
    }
    return true;
}

// =====================================================================================
// Closest point
// =====================================================================================

bool FindClosestPositionOnLine(const CFPoint& p, const CFPoint& a, const CFPoint& b, float* t, float* bestDistance)
{
    CFPoint d = b - a;
    float L = Length(d);
    CFPoint u = d;
    // When both ends coincide there is no direction to divide by, and the distance is simply
    // measured to a.
    if (L != 0.0f)
        u = CFPoint(d.x / L, d.y / L);
    CFPoint w = p - a;
    float distance;
    float position;
    if (L == 0.0f) {
        distance = Length(w);
        position = 0.0f;
    } else {
        // Projecting onto the unit direction gives a length, and dividing by L again turns it into
        // a fraction of the line. For a = (0, 0), b = (10, 0), p = (4, 3) the length 4 becomes q =
        // 0.4, and the distance is 3.
        float q = (w.x * u.x + w.y * u.y) / L;
        if (q < 0.0f) {
            distance = Length(w);
            position = 0.0f;
        } else if (q > 1.0f) {
            distance = Length(p - b);
            position = 1.0f;
        } else {
            // The cross product with a unit vector is the distance to the endless line, which is
            // right here because the nearest point lies between the ends.
            distance = std::fabs(w.y * u.x - u.y * w.x);
            position = q;
        }
    }
    // bestDistance is both input and output, so the caller must set it beforehand. An equal
    // distance does not count as better, and on failure neither t nor bestDistance changes.
    if (distance < *bestDistance) {
        *bestDistance = distance;
        if (t)
            *t = position;
        return true;
    }
    return false;
}

bool CShape2D::FindClosestInterpolationPositionAlongSegment(unsigned int segment, const CFPoint& p, float* t,
                                                             float* bestDistance) const
{
    // Used when the caller gives no limit. With a caller's value, a segment that is not closer
    // than it returns false and leaves t alone.
    float localBest = 9e9f;
    if (!bestDistance)
        bestDistance = &localBest;
    CSegmentInfo info;
    if (!GetSegmentInfo(segment, &info))
        return false;
    switch (info.m_Type) {
    case kLineTo:
        return FindClosestPositionOnLine(p, info.m_Start, info.m_End, t, bestDistance);
    case kTwoCoordinateCurve:
    case kThreeCoordinateCurve: {
        bool improved = false;
        CFPoint previous = info.m_Start;
        // The curve is measured as 100 straight chords, so the distance is a close approximation.
        // The shared bestDistance lets a later chord replace an earlier one just when it is
        // nearer.
        for (int i = 1; i <= 100; ++i) {
            CFPoint next = info.FindInterpolatedPoint(float(i) / 100.0f);
            float local = 0.0f;
            if (FindClosestPositionOnLine(p, previous, next, &local, bestDistance)) {
                improved = true;
                // Turns the place on the chord into a place on the whole curve: chord 26 with
                // local = 0.5 gives (25 + 0.5) / 100 = 0.255.
                if (t)
                    *t = (float(i - 1) + local) / 100.0f;
            }
            previous = next;
        }
        return improved;
    }
    // A move draws nothing, so it is not a candidate.
    default:
        return false;
    }
}

unsigned int CShape2D::FindClosestSegment(const CFPoint& p, float* t, float* bestDistance) const
{
    float localBest = 9e9f;
    if (!bestDistance)
        bestDistance = &localBest;
    unsigned int found = kNone;
    for (uint32_t s = 0; s < m_SegmentTypes.GetCount(); ++s) {
        // The same bestDistance runs through the segments, so the last one to improve it is the
        // nearest, and t belongs to that one. On a tie the earlier segment stays. If none beats
        // the starting limit, the result is kNone.
        if (FindClosestInterpolationPositionAlongSegment(s, p, t, bestDistance))
            found = s;
    }
    return found;
}

// =====================================================================================
// Output
// =====================================================================================

void CShape2D::Flatten(agg::path_storage* path) const
{
    // Tracks the current point, because the AGG curve objects need their start passed in and the
    // coordinate array stores just control points and ends.
    CFPoint last(0.0f, 0.0f);
    uint32_t c = 0;
    uint32_t n = m_Coordinates.GetCount();
    for (uint32_t s = 0; s < m_SegmentTypes.GetCount(); ++s) {
        uint32_t type = m_SegmentTypes[s];
        uint32_t owned = GetCoordinateCountForType(type);
        // Stops before a segment whose coordinates are cut off; what was added up to here stays in
        // the path.
        if (c + owned > n)
            break;
        switch (type) {
        case kMoveTo:
            path->move_to(double(m_Coordinates[c].x), double(m_Coordinates[c].y));
            last = m_Coordinates[c];
            break;
        case kLineTo:
            path->line_to(double(m_Coordinates[c].x), double(m_Coordinates[c].y));
            last = m_Coordinates[c];
            break;
        case kThreeCoordinateCurve: {
            const CFPoint& c1 = m_Coordinates[c];
            const CFPoint& c2 = m_Coordinates[c + 1];
            const CFPoint& e = m_Coordinates[c + 2];
            agg::curve4 curve(double(last.x), double(last.y), double(c1.x), double(c1.y), double(c2.x),
                              double(c2.y), double(e.x), double(e.y));
            // join_path carries on the current contour with the curve's flattened points, where
            // concat_path would keep the curve's own starting move and break the contour.
            path->join_path(curve, 0);
            last = e;
            break;
        }
        case kTwoCoordinateCurve: {
            const CFPoint& cp = m_Coordinates[c];
            const CFPoint& e = m_Coordinates[c + 1];
            // curve3 takes one control point and curve4 above takes two, so the stored kinds need
            // no conversion.
            agg::curve3 curve(double(last.x), double(last.y), double(cp.x), double(cp.y), double(e.x), double(e.y));
            path->join_path(curve, 0);
            last = e;
            break;
        }
        default:
            break;
        }
        c += owned;
    }
}

}  // namespace Kestrovar
