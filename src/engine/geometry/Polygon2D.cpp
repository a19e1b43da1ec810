// CPolygon2D: building, editing, cached edges, bounds and centre, point-in-polygon,
// nearest vertex, uniform growth, debug drawing and the binary, delta and text forms.
#include "geometry/Polygon2D.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/File.h"
#include "image/FrameInterface.h"
#include "runtime/MiscMath.h"
#include "runtime/StringParse.h"

// Keeps a polygon as a list of float vertices and derives bounds, centre, edges and flags from it.
// Point edits such as AddPoint and SetPoint end in PointsChanged, which recomputes bounds and
// centre at once and marks the edge cache as unbuilt; GetEdge and GetFlags rebuild edges and flags
// on demand. A polygon is closed when its last point equals its first, and that pair is treated as
// one vertex. Load swaps in a complete point list, while the delta and text readers feed AddPoint
// one pair at a time.
static_assert(std::endian::native == std::endian::little, "the stored forms are little-endian");
// Save, Load and the delta form copy whole points as raw bytes, so padding or a wider coordinate
// would change the record layout.
static_assert(sizeof(CFPoint) == 8, "points are stored as two 32-bit floats");

namespace {

// Seven bytes with the closing zero, which puts the version at offset 7 and the count at offset 8
// of the 12-byte header.
const char kPolyMagic[7] = {'P', 'O', 'L', 'Y', '2', 'D', 0};
constexpr unsigned char kPolyVersion = 7;
constexpr uint32_t kHeaderSize = 12;

// Shared by all polygons and not owned: nothing here deletes it, so it must outlive any numbered
// Draw or be set back to null first.
CPolygonNumberFont* s_pNumberFont = nullptr;

// Nearest integer, ties to even, held inside the 32-bit range (NaN gives 0).
int32_t RoundToLong(float v)
{
    // rint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    float r = std::rint(v);
    // NaN is the one value unequal to itself. It has to leave here, because both range tests below
    // are false for it and the final cast is undefined for NaN.
    if (!(r == r))
        return 0;
    // 2147483520 is the largest float below 2^31; the next one is 2^31 itself, which int32_t
    // cannot hold.
    if (r >= 2147483520.0f)
        return INT32_MAX;
    if (r <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(r);
}

}  // namespace

// =====================================================================================
// Construction and copying
// =====================================================================================

CPolygon2D::CPolygon2D()
{
    Init();
}

// Unlike assignment, this keeps the source's bounds, flags and centre as stored instead of
// recomputing them.
CPolygon2D::CPolygon2D(const CPolygon2D& other)
{
    Init();
    Copy(&other);
}

// Resets the derived values only. Points and edge cache stay, so DeleteAllPoints is the call that
// empties a polygon.
void CPolygon2D::Init()
{
    m_Bounds.SetEmpty();
    m_Flags = 0;
    m_Center.Set(0.0f, 0.0f);
}

// Takes the list as it is, without AddPoint's duplicate check, so zero-length edges can enter this
// way.
void CPolygon2D::BuildFromPointList(const CArrayPOD<CFPoint>& points)
{
    m_Points.Set(points.GetData(), points.GetCount());
    PointsChanged();
}

CPolygon2D& CPolygon2D::operator=(const CPolygon2D& other)
{
    // Bounds and centre are computed afresh here. The flags keep their old bits until the next
    // edge build, which GetFlags forces before it answers.
    if (this != &other)
        BuildFromPointList(other.m_Points);
    return *this;
}

void CPolygon2D::Copy(const CPolygon2D* other)
{
    if (!other || other == this)
        return;
    m_Bounds = other->m_Bounds;
    m_Flags = other->m_Flags;
    m_Center = other->m_Center;
    m_Points.Set(other->m_Points.GetData(), other->m_Points.GetCount());
    // The edges are not copied; count 0 makes the next GetEdge or GetFlags build them from the new
    // points.
    m_Edges.m_Count = 0;
}

// Compares the lists in order and exactly. The same outline started at another vertex or run the
// other way is unequal, and a NaN coordinate makes a polygon unequal even to itself.
bool CPolygon2D::operator==(const CPolygon2D& other) const
{
    uint32_t n = m_Points.GetCount();
    if (n != other.m_Points.GetCount())
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (!(m_Points[i].x == other.m_Points[i].x) || !(m_Points[i].y == other.m_Points[i].y))
            return false;
    }
    return true;
}

// A new method that writes m_Points must end here. Count 0 is the only sign of a stale cache that
// GetEdge and GetFlags look at, so without it they would go on serving the old normals.
void CPolygon2D::PointsChanged()
{
    CalculateBounds();
    m_Edges.m_Count = 0;
}

// =====================================================================================
// Editing
// =====================================================================================

void CPolygon2D::AddPoint(float x, float y, uint32_t index)
{
    // The new point goes after index, not at it: with A, B, C and index 0 the result is A, P, B,
    // C. An index past the end, such as kNone, appends.
    uint32_t count = m_Points.GetCount();
    if (count) {
        // Only the point that the new one would follow is compared; for kNone that is the last
        // point. A point equal to its successor still goes in.
        uint32_t j = index < count - 1 ? index : count - 1;
        if (m_Points[j].x == x && m_Points[j].y == y)
            return;
    }
    CFPoint p(x, y);
    if (index < count)
        m_Points.InsertAt(index + 1, p);
    else
        m_Points.Add(p);
    PointsChanged();
}

// Leans on AddPoint's duplicate check: an already closed polygon ends in its first point, so
// nothing is added, and a single point stays single.
void CPolygon2D::Close()
{
    if (m_Points.GetCount() == 0)
        return;
    CFPoint first = m_Points[0];
    AddPoint(first.x, first.y, kNone);
}

void CPolygon2D::DeleteAllPoints()
{
    // Only the counts drop to 0. Init then empties the box, which CalculateBounds would leave
    // alone for a polygon without points.
    m_Points.m_Count = 0;
    m_Edges.m_Count = 0;
    Init();
}

void CPolygon2D::DeletePoint(uint32_t index)
{
    if (index >= m_Points.GetCount())
        return;
    // Must be asked before the removal: once point 0 is gone, the old duplicate at the end no
    // longer matches the new first point.
    bool wasClosed = IsClosed();
    m_Points.RemoveByIndex(index);
    // Example: A, B, C, A without point 0 is B, C, A, and the last entry becomes B to keep the
    // loop closed. Deleting the last index instead opens the polygon.
    if (wasClosed && index == 0 && m_Points.GetCount() > 0)
        m_Points[m_Points.GetCount() - 1] = m_Points[0];
    PointsChanged();
}

void CPolygon2D::SetPoint(uint32_t index, float x, float y)
{
    uint32_t count = m_Points.GetCount();
    if (index >= count)
        return;
    // First and last point of a closed polygon are one vertex, so a write to either end goes to
    // both; otherwise moving a corner would open the loop.
    if (IsClosed()) {
        if (index == 0)
            m_Points[count - 1].Set(x, y);
        else if (index == count - 1)
            m_Points[0].Set(x, y);
    }
    m_Points[index].Set(x, y);
    PointsChanged();
}

void CPolygon2D::OffsetPoint(uint32_t index, float dx, float dy)
{
    if (index >= m_Points.GetCount())
        return;
    // Goes through SetPoint so that the closing duplicate moves along with its partner.
    SetPoint(index, m_Points[index].x + dx, m_Points[index].y + dy);
}

void CPolygon2D::GetPoint(uint32_t index, float* x, float* y) const
{
    // An index out of range yields a default-constructed point. Either output pointer may be null.
    CFPoint p;
    if (index < m_Points.GetCount())
        p = m_Points[index];
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

uint32_t CPolygon2D::GetNumDistinctPoints() const
{
    // IsClosed needs at least two points, so the subtraction cannot wrap below zero.
    return IsClosed() ? m_Points.GetCount() - 1 : m_Points.GetCount();
}

// =====================================================================================
// Cached geometry
// =====================================================================================

bool CPolygon2D::IsClosed() const
{
    uint32_t n = m_Points.GetCount();
    // The comparison is exact, so a nearly closed outline is open. Two equal points count as
    // closed, with one distinct vertex.
    return n >= 2 && m_Points[0].x == m_Points[n - 1].x && m_Points[0].y == m_Points[n - 1].y;
}

void CPolygon2D::CalculateBounds()
{
    uint32_t n = m_Points.GetCount();
    // An empty list skips this block and leaves the box as it was; only the centre is reset.
    if (n) {
        // The starting values assume coordinates between -9999999 and 9999999; values outside
        // cannot move the minimum above or the maximum below them.
        float minX = 9999999.0f, minY = 9999999.0f;
        float maxX = -9999999.0f, maxY = -9999999.0f;
        for (uint32_t i = 0; i < n; ++i) {
            const CFPoint& p = m_Points[i];
            // Rounding outwards makes the whole-number box contain the float outline: x from 1.2
            // to 3.7 gives left 1 and right 4.
            float fx = MMFloor(p.x), fy = MMFloor(p.y);
            float cx = MMCeil(p.x), cy = MMCeil(p.y);
            if (fx < minX)
                minX = fx;
            if (fy < minY)
                minY = fy;
            if (cx > maxX)
                maxX = cx;
            if (cy > maxY)
                maxY = cy;
        }
        m_Bounds.left = MMFloorFloatToLong(minX);
        m_Bounds.top = MMFloorFloatToLong(minY);
        m_Bounds.right = MMCeilFloatToLong(maxX);
        m_Bounds.bottom = MMCeilFloatToLong(maxY);
        // Keep the box at least one pixel wide and high (the clamp of huge values aside).
        if (m_Bounds.right <= m_Bounds.left) {
            // Points all at x = 3 give left 3 and right 3, widened to 3 and 4. At INT32_MAX the
            // left side steps back first, so the + 1 cannot overflow.
            if (m_Bounds.left == INT32_MAX)
                --m_Bounds.left;
            m_Bounds.right = m_Bounds.left + 1;
        }
        if (m_Bounds.bottom <= m_Bounds.top) {
            if (m_Bounds.top == INT32_MAX)
                --m_Bounds.top;
            m_Bounds.bottom = m_Bounds.top + 1;
        }
    }
    CalculateCenterPoint();
}

// The centre is the mean of the distinct vertices, not the centroid of the area. The closing
// duplicate is left out, or the first vertex would count twice: the closed square from (0, 0) to
// (4, 4) gives (2, 2), not (1.6, 1.6).
void CPolygon2D::CalculateCenterPoint()
{
    m_Center.Set(0.0f, 0.0f);
    uint32_t m = GetNumDistinctPoints();
    if (m > 0) {
        float sx = 0.0f, sy = 0.0f;
        for (uint32_t i = 0; i < m; ++i) {
            sx += m_Points[i].x;
            sy += m_Points[i].y;
        }
        float inv = 1.0f / float(m);
        m_Center.Set(sx * inv, sy * inv);
    }
    // Snaps a small x to exactly 0, for example 0.03; y is kept as computed.
    if (m_Center.x > -0.05f && m_Center.x < 0.05f)
        m_Center.x = 0.0f;
}

void CPolygon2D::GetBounds(const CFPoint* position, CRect* result) const
{
    *result = m_Bounds;
    // The position is rounded before it is added, so the box keeps its size: 0 to 10 at x = 2.6
    // becomes 3 to 13. The sums are made in 64 bits and clamped because two 32-bit values can
    // overflow.
    int64_t dx = RoundToLong(position->x), dy = RoundToLong(position->y);
    auto clamp = [](int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v)); };
    result->left = clamp(result->left + dx);
    result->right = clamp(result->right + dx);
    result->top = clamp(result->top + dy);
    result->bottom = clamp(result->bottom + dy);
}

CRect CPolygon2D::GetBounds(const CFPoint& position) const
{
    CRect r;
    GetBounds(&position, &r);
    return r;
}

// The flags are valid only while the edge cache is built. With fewer than two points the count
// stays 0, so the build runs again on each call.
uint32_t CPolygon2D::GetFlags() const
{
    if (m_Edges.GetCount() == 0)
        CreateEdgeCache();
    return m_Flags;
}

// The reference points into the cache, so do not hold it across a change of the points. An index
// out of range gives a shared default edge of length 0.
const CPolyEdge& CPolygon2D::GetEdge(uint32_t i) const
{
    if (m_Edges.GetCount() == 0)
        CreateEdgeCache();
    if (i < m_Edges.GetCount())
        return m_Edges[i];
    static const CPolyEdge s_NoEdge;
    return s_NoEdge;
}

// A write through this reference changes the cache only: the flags do not follow, and the next
// rebuild discards it.
CPolyEdge& CPolygon2D::GetEdge(uint32_t i)
{
    if (m_Edges.GetCount() == 0)
        CreateEdgeCache();
    if (i < m_Edges.GetCount())
        return m_Edges[i];
    // Out of range: a zero edge that a careless write cannot carry over to the next caller.
    static CPolyEdge s_NoEdge;
    s_NoEdge = CPolyEdge();
    return s_NoEdge;
}

void CPolygon2D::CreateEdgeCache() const
{
    uint32_t n = m_Points.GetCount();
    if (n < 2) {
        m_Edges.m_Count = 0;
    } else {
        m_Edges.GrowToSize(n - 1);
        // The count must be set before the angle functions below run. They call GetEdge, which
        // would come back here while the count is 0 and never finish.
        m_Edges.m_Count = n - 1;
        for (uint32_t i = 0; i + 1 < n; ++i) {
            CFPoint d = m_Points[i + 1] - m_Points[i];
            CPolyEdge& e = m_Edges[i];
            // Example: from (0, 0) to (3, 4) the length is 5 and the normal (0.8, -0.6). A
            // repeated point has length 0 and gets a fixed normal, so no division by zero puts NaN
            // into the cache.
            e.m_Length = std::sqrt(d.x * d.x + d.y * d.y);
            if (e.m_Length == 0.0f)
                e.m_Normal.Set(0.0f, 1.0f);
            else
                e.m_Normal.Set(d.y / e.m_Length, -d.x / e.m_Length);
        }
    }
    // A simple loop turns by about 2 pi in one direction of travel and by -2 pi in the other, so a
    // tolerance of 2.0 radians separates the two. Below two points the sum is 0 and the flag is
    // cleared.
    SetFlag(kFlagClockwise, std::fabs(GetSumOfAngles() - MM_2PI) < 2.0f);
    SetFlag(kFlagConcave, CalculateIsConcave());
}

void CPolygon2D::SetFlag(uint32_t bits, bool on) const
{
    if (on)
        m_Flags |= bits;
    else
        m_Flags &= ~bits;
}

float CPolygon2D::GetSideLength(uint32_t i) const
{
    // An index out of range gives 0, the length of the default edge.
    return GetEdge(i).m_Length;
}

float CPolygon2D::GetCircumference(uint32_t count) const
{
    // Count 0, or one that is too large, means every edge; otherwise the first count edges are
    // summed. An open polygon contributes no closing side.
    uint32_t edges = GetNumEdges();
    if (count == 0 || count > edges)
        count = edges;
    float sum = 0.0f;
    // The test comes before the decrement, so the body sees count - 1 down to 0 although the index
    // is unsigned.
    for (uint32_t i = count; i-- > 0;)
        sum += GetEdge(i).m_Length;
    return sum;
}

void CPolygon2D::GetPointOnLine(uint32_t i, float distance, CFPoint* out) const
{
    if (i >= GetNumEdges()) {
        out->Set(0.0f, 0.0f);
        return;
    }
    // The distance is not clamped, so a value below 0 or beyond the edge's length extends the
    // line. On an edge from (0, 0) to (10, 0), distance 4 gives f = 0.4 and the point (4, 0).
    float f = distance / GetEdge(i).m_Length;
    const CFPoint& a = m_Points[i];
    const CFPoint& b = m_Points[i + 1];
    out->Set(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
}

float CPolygon2D::GetSumOfAngles() const
{
    uint32_t n = m_Points.GetCount();
    if (n < 2)
        return 0.0f;
    uint32_t edges = n - 1;
    float sum = 0.0f;
    // Starting from the last edge counts the turn at vertex 0 as well. A square adds four quarter
    // turns, about 6.283 in size.
    CFPoint previous = GetEdge(edges - 1).m_Normal;
    for (uint32_t i = 0; i < edges; ++i) {
        CFPoint normal = GetEdge(i).m_Normal;
        sum += previous.GetDeltaAngle(normal);
        previous = normal;
    }
    return sum;
}

// A convex outline turns the same way at each corner, so turns of both kinds mean concave. A turn
// of exactly 0 falls into the second group.
bool CPolygon2D::CalculateIsConcave() const
{
    uint32_t n = m_Points.GetCount();
    if (n < 2)
        return false;
    uint32_t edges = n - 1;
    uint32_t positive = 0, other = 0;
    CFPoint previous = GetEdge(edges - 1).m_Normal;
    for (uint32_t i = 0; i < edges; ++i) {
        CFPoint normal = GetEdge(i).m_Normal;
        if (previous.GetDeltaAngle(normal) > 0.0f)
            ++positive;
        else
            ++other;
        previous = normal;
    }
    return positive != 0 && other != 0;
}

// =====================================================================================
// Queries
// =====================================================================================

namespace {

// The quarters are numbered in turning order, so neighbours differ by 1, or by 3 across the wrap.
// A vertex level with the point counts to the lower side on that axis.
inline int Quadrant(const CFPoint& v, float x, float y)
{
    if (v.y > y)
        return v.x > x ? 0 : 1;
    return v.x > x ? 3 : 2;
}

}  // namespace

bool CPolygon2D::PointInPoly(float x, float y) const
{
    // Adds up the quarter turns that the outline makes as seen from the point: one full loop gives
    // 4 or -4, an outline passing by gives 0. Only stored edges are walked, so the list has to
    // contain its closing point.
    uint32_t n = m_Points.GetCount();
    if (n == 0)
        return false;
    // The negated form also rejects NaN coordinates, for which each comparison is false.
    if (!(float(m_Bounds.left) <= x && x <= float(m_Bounds.right) && float(m_Bounds.top) <= y &&
          y <= float(m_Bounds.bottom)))
        return false;
    int sum = 0;
    const CFPoint* prev = &m_Points[0];
    int qPrev = Quadrant(*prev, x, y);
    for (uint32_t i = 1; i < n; ++i) {
        const CFPoint* next = &m_Points[i];
        int qNext = Quadrant(*next, x, y);
        int delta = qNext - qPrev;
        // From quarter 0 to 3 is one step back across the wrap, not three forward; -3 is the
        // mirrored case.
        if (delta == 3) {
            delta = -1;
        } else if (delta == -3) {
            delta = 1;
        } else if (delta == 2 || delta == -2) {
            // The edge jumps to the opposite quarter, and its crossing with the horizontal line
            // through y tells which way round it went. Seen from (0, 0), an edge from (3, 1) to
            // (-1, -1) crosses at x = 1, so 2 becomes -2. Opposite quarters lie on different sides
            // of y, so the divisor is not zero.
            float xi = next->x - (next->y - y) * (prev->x - next->x) / (prev->y - next->y);
            if (xi > x)
                delta = -delta;
        }
        sum += delta;
        prev = next;
        qPrev = qNext;
    }
    return sum == 4 || sum == -4;
}

uint32_t CPolygon2D::FindClosestPoint(const CFPoint* p, float* outDistSquared, uint32_t exclude) const
{
    uint32_t m = GetNumDistinctPoints();
    // This is a squared distance: points 10000 units away or more are not found, and the answer is
    // then kNone with outDistSquared untouched. On a tie the lower index stays.
    float best = 1e8f;
    uint32_t bestIndex = kNone;
    for (uint32_t i = 0; i < m; ++i) {
        if (i == exclude)
            continue;
        float dx = m_Points[i].x - p->x;
        float dy = m_Points[i].y - p->y;
        float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestIndex = i;
            if (outDistSquared)
                *outDistSquared = d;
        }
    }
    return bestIndex;
}

void CPolygon2D::UniformExpand(float distance)
{
    uint32_t n = m_Points.GetCount();
    if (n < 2)
        return;
    // In a closed polygon this is also the number of distinct vertices, so the modulo steps from
    // the last corner to the first without visiting the duplicate.
    uint32_t m = n - 1;
    // The new corners go into a copy, because each one must be computed from the original
    // neighbours and a write here would drop the edge cache in mid-loop.
    CPolygon2D work(*this);
    for (uint32_t i = 0; i < m; ++i) {
        uint32_t j = (i + 1) % m;
        uint32_t k = (i + 2) % m;
        const CFPoint& p0 = m_Points[i];
        const CFPoint& p1 = m_Points[j];
        const CFPoint& p2 = m_Points[k];
        CFPoint ni = GetEdge(i).m_Normal;
        CFPoint nj = GetEdge(j).m_Normal;
        float x = 0.0f, y = 0.0f;
        // Shifts the two edges that meet at j along their normals and takes their crossing as the
        // new corner. For the square (0, 0), (4, 0), (4, 4), (0, 4) and distance 1, corner (4, 0)
        // goes to (5, -1). With the opposite winding the normals point inwards and the same
        // distance shrinks it.
        int r = Intersect2DRay(p0.x + distance * ni.x, p0.y + distance * ni.y, p1.x + distance * ni.x,
                               p1.y + distance * ni.y, p1.x + distance * nj.x, p1.y + distance * nj.y,
                               p2.x + distance * nj.x, p2.y + distance * nj.y, &x, &y);
        // Without a hit the corner stays where it was. For j = 0 SetPoint moves the closing
        // duplicate too.
        if (r == kIntersect2DHit)
            work.SetPoint(j, x, y);
    }
    BuildFromPointList(work.m_Points);
}

// =====================================================================================
// Debug drawing
// =====================================================================================

void CPolygon2D::SetNumberFont(CPolygonNumberFont* font)
{
    s_pNumberFont = font;
}

CPolygonNumberFont* CPolygon2D::GetNumberFont()
{
    return s_pNumberFont;
}

void CPolygon2D::Draw(CFrameInterface* frame, float x, float y, const CColor& color, bool numbered,
                      uint32_t skipLast, uint32_t firstNumber) const
{
    uint32_t n = m_Points.GetCount();
    if (!frame || n == 0)
        return;
    // One point has no edge to draw, so it is marked by a pixel in a box reaching 5 units each
    // way.
    if (n == 1) {
        float px = x + m_Points[0].x, py = y + m_Points[0].y;
        frame->PSet(RoundToLong(px), RoundToLong(py), color);
        frame->Box(RoundToLong(px - 5.0f), RoundToLong(py - 5.0f), RoundToLong(px + 5.0f), RoundToLong(py + 5.0f),
                   color);
        return;
    }
    uint32_t edges = n - 1;
    // Has to come before edges - skipLast below, which would wrap around in unsigned arithmetic.
    if (skipLast >= edges)
        return;
    CPolygonNumberFont* font = numbered ? s_pNumberFont : nullptr;
    for (uint32_t i = 0; i < edges - skipLast; ++i) {
        const CFPoint& a = m_Points[i];
        const CFPoint& b = m_Points[i + 1];
        frame->LineFloat(CFPoint(x + a.x, y + a.y), CFPoint(x + b.x, y + b.y), color, 1.0f);
        if (font) {
            int h = font->GetHeight();
            float fh = float(h);
            const CFPoint& normal = GetEdge(i).m_Normal;
            // The number stands at the edge's start point, moved half the font height along the
            // normal: 5 units for height 10. Taking off h / 2 centres it vertically.
            int32_t nx = RoundToLong(x + a.x + normal.x * fh * 0.5f);
            int32_t ny = RoundToLong(y + a.y + 0.5f * (fh * normal.y) - float(h / 2));
            font->Print(frame, nx, ny, int(firstNumber + i), 1);
        }
    }
}

// =====================================================================================
// Binary form
// =====================================================================================

bool CPolygon2D::Save(CFile* file) const
{
    unsigned char header[kHeaderSize];
    std::memcpy(header, kPolyMagic, 7);
    header[7] = kPolyVersion;
    uint32_t n = m_Points.GetCount();
    std::memcpy(header + 8, &n, 4);
    file->Write(header, kHeaderSize);
    if (n)
        file->Write(m_Points.GetData(), size_t(n) * sizeof(CFPoint));
    return true;
}

bool CPolygon2D::Load(CFile* file)
{
    unsigned char header[kHeaderSize];
    // A short read means there is no complete header, so nothing in the buffer may be used.
    if (file->Read(header, kHeaderSize) != kHeaderSize)
        return false;
    if (std::memcmp(header, kPolyMagic, 7) != 0 || header[7] != kPolyVersion)
        return false;
    uint32_t n = 0;
    std::memcpy(&n, header + 8, 4);
    // The count comes from the file: check it against what is left before allocating.
    int64_t position = file->GetPosition();
    int64_t length = file->GetLength();
    // The product is formed in 64 bits: a count near 2^32 asks for about 34 GB, which would wrap
    // in 32 bits and pass the test.
    if (position < 0 || length < position || uint64_t(length - position) < uint64_t(n) * sizeof(CFPoint))
        return false;
    // Reading into a local array keeps the polygon intact if the read falls short; the file
    // position has moved on by then.
    CArrayPOD<CFPoint> points;
    points.GrowToSize(n);
    if (n && file->Read(points.GetData(), size_t(n) * sizeof(CFPoint)) != size_t(n) * sizeof(CFPoint))
        return false;
    points.m_Count = n;
    m_Points = std::move(points);
    PointsChanged();
    return true;
}

// =====================================================================================
// Delta form
// =====================================================================================

void CPolygon2D::WriteDeltaForm(void* out) const
{
    // The caller provides the whole buffer. memcpy is used because the target need not be aligned
    // for 32-bit values.
    unsigned char* bytes = static_cast<unsigned char*>(out);
    uint32_t n = m_Points.GetCount();
    std::memcpy(bytes, &n, 4);
    if (n)
        std::memcpy(bytes + 4, m_Points.GetData(), size_t(n) * sizeof(CFPoint));
}

bool CPolygon2D::ReadDeltaForm(const void* data, size_t bytesLeft, size_t* bytesUsed)
{
    // Cleared first, so that both failing exits report nothing used.
    if (bytesUsed)
        *bytesUsed = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || bytesLeft < 4)
        return false;
    uint32_t n = 0;
    std::memcpy(&n, bytes, 4);
    if (uint64_t(bytesLeft - 4) < uint64_t(n) * sizeof(CFPoint))
        return false;
    // Comes after the length check, so a rejected record leaves the old points in place.
    DeleteAllPoints();
    m_Points.GrowToSize(n);
    for (uint32_t i = 0; i < n; ++i) {
        float xy[2];
        std::memcpy(xy, bytes + 4 + size_t(i) * 8, 8);
        AddPoint(xy[0], xy[1], kNone);
    }
    // Counts the bytes read, not the points kept: three points use 28 bytes even if one was
    // dropped as a duplicate.
    if (bytesUsed)
        *bytesUsed = 4 + size_t(n) * 8;
    return true;
}

// =====================================================================================
// Text form
// =====================================================================================

void CPolygon2D::AppendAsText(CJString* out) const
{
    // No separator follows the last number, so a caller that appends a second polygon must add one
    // itself. An empty polygon appends nothing.
    uint32_t n = m_Points.GetCount();
    for (uint32_t i = 0; i < n; ++i)
        out->AppendFormat("%g, %g%s", double(m_Points[i].x), double(m_Points[i].y), i + 1 < n ? ", " : "");
}

namespace {

// One float as the "%f" conversion reads it (leading white space skipped); null when
// there is none.
const char* ReadFloat(const char* text, float* value)
{
    // strtof takes its decimal sign from the current locale, which is why AddPointsFromText holds
    // a C locale scope while it parses.
    char* end = nullptr;
    *value = std::strtof(text, &end);
    return end == text ? nullptr : end;
}

// A fixed set of characters, independent of the locale and defined for negative char values, which
// isspace is not.
bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void CPolygon2D::AddPointsFromText(const char* text)
{
    if (!text)
        return;
    // Each pair is read as "%f, %f" would read it: a float, a comma right after it, any
    // white space, a float. Parsed by hand so a long text costs linear time.
    CCLocaleScope cLocale;
    size_t length = std::strlen(text);
    size_t pos = 0;
    while (pos < length) {
        float x = 0.0f, y = 0.0f;
        const char* p = ReadFloat(text + pos, &x);
        // The comma must touch the first number: "1,  2" is read, while "1 , 2" ends the parse.
        if (!p || *p != ',')
            break;
        ++p;
        while (IsScanSpace(*p))
            ++p;
        if (!ReadFloat(p, &y))
            break;
        AddPoint(x, y, kNone);
        // The next pair is found by counting commas, not from where the second number ended. In
        // "1, 2, 3, 4" the second comma follows the 2, so the next round starts at " 3, 4".
        const char* first = std::strchr(text + pos, ',');
        if (!first)
            break;
        // The final pair normally has no comma behind it, and the loop ends here after that pair
        // was added.
        const char* second = std::strchr(first + 1, ',');
        if (!second)
            break;
        pos = size_t(second - text) + 1;
    }
}
