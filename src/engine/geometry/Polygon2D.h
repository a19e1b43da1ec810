// CPolygon2D: the float collision polygon of sprites, bricks, paths and particle outlines,
// with its cached edges, its binary "POLY2D" and text forms, and the moving-circle queries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CFile;
class CFrameInterface;
class CColor;

// One cached edge i, from point i to point i + 1. The direction is not kept: it is
// (-normal.y, normal.x) wherever it is needed.
struct CPolyEdge {
    CFPoint m_Normal;         // (dy, -dx) / length; (0, 1) for an edge of length 0
    float m_Length = 0.0f;
};

// The font that numbers polygon edges in debug drawing. The game hands its overlay font
// over through CPolygon2D::SetNumberFont; with none set, edges are drawn without numbers.
class CPolygonNumberFont {
public:
    virtual ~CPolygonNumberFont() = default;
    virtual int GetHeight() = 0;
    // Prints the decimal value at (x, y); justification 1 centres it on x.
    virtual void Print(CFrameInterface* dest, int x, int y, int value, unsigned int justification) = 0;
};

// A move query: the displacement wanted for this step and data the caller carries along
// for its collision response. Starts all zero.
class CCollideInputs {
public:
    CFPoint m_Move;
    CFPoint m_Direction;          // unit direction; equal to the move when it has length 0
    float m_Length = 0.0f;
    CFPoint m_ExtraPoint;         // carried unchanged (the game keeps the velocity here)
    float m_ExtraValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    CCollideInputs() = default;

    // Store the move (or to - from) with its length and direction; false for a zero move.
    bool CalcNormalAndLength(const CFPoint* move);
    bool CalcNormalAndLength(const CFPoint* from, const CFPoint* to);
    bool CalcNormalAndLengthInternal();

    void SetExtraData(const CFPoint& point, float a, float b, float c, float d);

    // Grows the rectangle to cover the move (and one pixel of slack on the trailing side).
    void ExpandRectForCollision(CRect* rect) const;
};

// The result of move queries. Carried from query to query, it is replaced only by a
// strictly earlier hit, so after several obstacles it holds the earliest one.
class CCollideOutputs {
public:
    float m_ValidRatio = 1.0f;    // fraction of the move that can be made; <= 0: contact at the start
    CFPoint m_AllowedMove;        // valid ratio x move
    CFPoint m_Normal;             // unit normal from the obstacle towards the moving polygon
    CFPoint m_HitPoint;           // the moving polygon's contact point, world coordinates
    CFPoint m_ResponseVector;     // left alone here; the game's bounce code stores its result

    CCollideOutputs() = default;

    void SetValidRatio(float ratio) { m_ValidRatio = ratio; }
    // Turns a result found from the obstacle's side around.
    void Negate();
};

// Line segment from a with unit direction d and length len against the circle (c, r).
bool LineCircleIntersectionFastAndLoose(const CFPoint* a, float len, const CFPoint* d, const CFPoint* c,
                                        float r);
// The exact test; normal, distance and position along the segment are written when given.
bool LineCircleIntersection(const CFPoint* a, float len, const CFPoint* d, const CFPoint* c, float r,
                            CFPoint* normalOut, float* distanceOut, float* alongOut);

class CPolygon2D {
public:
    // Flags.
    static constexpr uint32_t kFlagConcave = 1;
    static constexpr uint32_t kFlagClockwise = 2;
    // "No index": appends in AddPoint, excludes nothing in FindClosestPoint, every edge in
    // FindClosestLine; also what the searches answer when they find nothing.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // Which edges CollideLine tests.
    enum CCollideOptions { kCollideFacingEdges = 0, kCollideAllEdges = 1 };

    // Lets a CollideLine caller refuse a candidate hit point.
    class CCheckIntersectionCallback {
    public:
        virtual bool CheckIntersection(const CFPoint* hitPoint) = 0;
        virtual ~CCheckIntersectionCallback() = default;
    };

    CPolygon2D();
    CPolygon2D(const CPolygon2D& other);
    ~CPolygon2D() = default;

    void Init();
    void BuildFromPointList(const CArrayPOD<CFPoint>& points);
    CPolygon2D& operator=(const CPolygon2D& other);
    // Takes the other polygon's bounds, flags and centre as stored, and its points.
    void Copy(const CPolygon2D* other);
    bool operator==(const CPolygon2D& other) const;
    bool operator!=(const CPolygon2D& other) const { return !(*this == other); }

    // ---- Editing ----
    void AddPoint(float x, float y, uint32_t index);
    void Close();
    void DeleteAllPoints();
    void DeletePoint(uint32_t index);
    void SetPoint(uint32_t index, float x, float y);
    void OffsetPoint(uint32_t index, float dx, float dy);
    void GetPoint(uint32_t index, float* x, float* y) const;

    uint32_t GetNumPoints() const { return m_Points.GetCount(); }
    const CArrayPOD<CFPoint>& GetPoints() const { return m_Points; }
    // Edges of the points: count - 1 (none for fewer than two points).
    uint32_t GetNumEdges() const { return m_Points.GetCount() < 2 ? 0 : m_Points.GetCount() - 1; }
    // Vertices without the closing duplicate.
    uint32_t GetNumDistinctPoints() const;

    // ---- Cached geometry ----
    bool IsClosed() const;
    void CalculateBounds();
    void CalculateCenterPoint();
    const CRect& GetBounds() const { return m_Bounds; }
    void GetBounds(const CFPoint* position, CRect* result) const;
    CRect GetBounds(const CFPoint& position) const;
    const CFPoint& GetCenter() const { return m_Center; }
    // Builds the edge cache and the flags when needed.
    uint32_t GetFlags() const;
    const CPolyEdge& GetEdge(uint32_t i) const;
    CPolyEdge& GetEdge(uint32_t i);
    void CreateEdgeCache() const;
    void SetFlag(uint32_t bits, bool on) const;
    float GetSideLength(uint32_t i) const;
    float GetCircumference(uint32_t count = 0) const;
    void GetPointOnLine(uint32_t i, float distance, CFPoint* out) const;
    float GetSumOfAngles() const;
    bool CalculateIsConcave() const;

    // ---- Queries ----
    bool PointInPoly(float x, float y) const;
    uint32_t FindClosestPoint(const CFPoint* p, float* outDistSquared, uint32_t exclude) const;
    void UniformExpand(float distance);

    // Debug drawing at (x, y); numbers go through the font set with SetNumberFont.
    void Draw(CFrameInterface* frame, float x, float y, const CColor& color, bool numbered = false,
              uint32_t skipLast = 0, uint32_t firstNumber = 0) const;
    static void SetNumberFont(CPolygonNumberFont* font);
    static CPolygonNumberFont* GetNumberFont();

    // ---- Binary form "POLY2D" ----
    bool Save(CFile* file) const;
    // False for a wrong header or a record shorter than its count; the polygon is then
    // left as it was.
    bool Load(CFile* file);

    // ---- Delta form: 32-bit count, then x, y as 32-bit floats per point ----
    uint32_t GetDeltaFormSize() const { return 4 + 8 * m_Points.GetCount(); }
    void WriteDeltaForm(void* out) const;   // writes GetDeltaFormSize() bytes
    // Reads from at most bytesLeft bytes; consecutive duplicates are dropped. False, with the
    // polygon unchanged and nothing used, when the count promises more than there is.
    bool ReadDeltaForm(const void* data, size_t bytesLeft, size_t* bytesUsed);

    // ---- Text form: "x, y, x, y, ..." with six significant digits ----
    // Appends the points to the string (no line end).
    void AppendAsText(CJString* out) const;
    // Adds the pairs read from the text to the points (consecutive duplicates dropped);
    // stops quietly at the first malformed pair.
    void AddPointsFromText(const char* text);

    // ---- Collision queries ----
    uint32_t FindClosestLine(const CFPoint* centre, float radius, float* distanceOut, uint32_t count,
                             float* alongOut) const;
    bool PointInPoly(float x, float y, float radius) const;
    void GetCollideRect(const CFPoint* position, const CCollideInputs* inputs, CRect* result) const;
    bool BoundsTouching(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition,
                        const CFPoint* move, long margin) const;
    bool IsTouching(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition) const;
    bool Collide(const CFPoint* position, const CPolygon2D* obstacle, const CFPoint* obstaclePosition,
                 const CCollideInputs* inputs, CCollideOutputs* result) const;
    bool CollidePolyPoints(const CFPoint* position, const CPolygon2D* other, const CFPoint* otherPosition,
                           const CCollideInputs* inputs, CCollideOutputs* result) const;
    bool CollideLine(const CFPoint* position, const CFPoint* point, const CCollideInputs* inputs,
                     CCollideOutputs* result, CCollideOptions options,
                     CCheckIntersectionCallback* callback) const;

private:
    void PointsChanged();

    CArrayPOD<CFPoint> m_Points;
    mutable CArrayPOD<CPolyEdge> m_Edges;   // count 0: not built
    CRect m_Bounds;
    mutable uint32_t m_Flags = 0;
    CFPoint m_Center;
};
