// Kestrovar::CShape2D: the engine's vector path of moves, lines and two kinds of Bézier curve,
// with the segment geometry the shape editor uses and the flattening the renderers draw from.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/MiscMath.h"
#include "runtime/Rect.h"

#include "agg_basics.h"
#include "agg_path_storage.h"

#include "blit/AggPathBounds.h"

namespace Kestrovar {

class CShape2D {
public:
    // 0 even-odd, 1 non-zero (what every shape in the game uses).
    enum CWindingRule : uint32_t { kEvenOdd = 0, kNonZero = 1 };

    // Segment types. The names of the append operations are historic: QuadCurveTo appends
    // the three-coordinate (cubic) curve and CubicCurveTo the two-coordinate (quadratic) one.
    static constexpr uint32_t kMoveTo = 0;
    static constexpr uint32_t kLineTo = 1;
    static constexpr uint32_t kThreeCoordinateCurve = 2;
    static constexpr uint32_t kTwoCoordinateCurve = 3;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // Coordinates a segment of the type owns (0 for an unknown type).
    static uint32_t GetCoordinateCountForType(uint32_t type);

    // One segment, as GetSegmentInfo describes it.
    class CSegmentInfo {
    public:
        uint32_t m_Type;
        CFPoint m_Start;
        CFPoint m_End;
        CFPoint m_Control1;   // types 2 and 3
        CFPoint m_Control2;   // type 2
        uint32_t m_FirstCoordinate;

        // Sets nothing.
        CSegmentInfo() {}

        // Point and first derivative at t (0 start, 1 end; not clamped).
        CFPoint FindInterpolatedPoint(float t) const;
        CFPoint FindDerivative(float t) const;
    };

    explicit CShape2D(CWindingRule windingRule = kNonZero, unsigned int initialCapacity = 10);
    CShape2D(const CShape2D& other);
    virtual ~CShape2D();

    // ---- Building ----
    void Empty();
    void MoveTo(float x, float y);
    void MoveTo(const CFPoint& p) { MoveTo(p.x, p.y); }
    void LineTo(float x, float y);
    void LineTo(const CFPoint& p) { LineTo(p.x, p.y); }
    void QuadCurveTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey);
    void QuadCurveTo(const CFPoint& c1, const CFPoint& c2, const CFPoint& end);
    void CubicCurveTo(float cx, float cy, float ex, float ey);
    void CubicCurveTo(const CFPoint& c, const CFPoint& end);
    // A line back to the first coordinate.
    void Close();
    void Copy(const CShape2D& other);
    CShape2D& operator=(const CShape2D& other);
    bool operator==(const CShape2D& other) const;
    bool operator!=(const CShape2D& other) const { return !(*this == other); }
    void SetCoordinate(unsigned int index, const CFPoint& p);

    // ---- Access ----
    CWindingRule GetWindingRule() const { return m_WindingRule; }
    void SetWindingRule(CWindingRule rule) { m_WindingRule = rule; }
    uint32_t GetNumCoordinates() const { return m_Coordinates.GetCount(); }
    uint32_t GetNumSegments() const { return m_SegmentTypes.GetCount(); }
    const CFPoint& GetCoordinate(uint32_t i) const { return m_Coordinates[i]; }
    uint32_t GetSegmentType(uint32_t i) const { return m_SegmentTypes[i]; }
    const CArrayPOD<CFPoint>& GetCoordinates() const { return m_Coordinates; }
    const CArrayPOD<uint32_t>& GetSegmentTypes() const { return m_SegmentTypes; }

    // ---- Queries ----
    unsigned int GetSegmentIndexForCoordinate(unsigned int coordinate, unsigned int* offset) const;
    bool IsSingleClosedShape() const;
    virtual void GetIntBounds(CRect* rect) const;
    virtual void GetFloatBounds(CFRect* rect) const;
    bool GetSegmentInfo(unsigned int segment, CSegmentInfo* out) const;

    // ---- Editing ----
    bool SetSegmentType(unsigned int segment, unsigned int newType);
    bool RemoveCoordinate(unsigned int coordinate);
    bool SplitSegmentAt(unsigned int segment, float t);

    // ---- Closest point ----
    // A null best distance starts from 9e9; t may be null.
    bool FindClosestInterpolationPositionAlongSegment(unsigned int segment, const CFPoint& p, float* t,
                                                      float* bestDistance) const;
    unsigned int FindClosestSegment(const CFPoint& p, float* t, float* bestDistance) const;

    // ---- Output ----
    // Appends the outline to the path: moves, lines and the curves approximated by AGG.
    void Flatten(agg::path_storage* path) const;

private:
    // Removes coordinate c, at the given offset within segment s, and repairs the segment.
    bool RemoveOwnedCoordinate(unsigned int s, unsigned int offset, unsigned int c);

    CWindingRule m_WindingRule;
    CArrayPOD<CFPoint> m_Coordinates;
    CArrayPOD<uint32_t> m_SegmentTypes;
};

// Whether p lies nearer the segment a-b than the best distance; if so stores that distance
// and the position (0 at a, 1 at b) in t.
bool FindClosestPositionOnLine(const CFPoint& p, const CFPoint& a, const CFPoint& b, float* t, float* bestDistance);

// Integer bounds of a vertex source (left and top rounded down, right and bottom up);
// (0, 0, 0, 0) for an empty one. The renderers pass the transformed path; the renderers' drivers
// use the same rule.
template <class TVertexSource>
void GetPathBounds(TVertexSource& source, CRect& rect)
{
    agg::render_detail::path_bounds(source, &rect);
}

}  // namespace Kestrovar
