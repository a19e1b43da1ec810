// The path polygon brick and its style sheet.
#include "game/bricks/BrickPathPolygon.h"

#include <cmath>

#include "game/bricks/BrickDestructible.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorOptions.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2DProperty.h"
#include "image/FrameInterface.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "runtime/PointRotation.h"

// Keeps a path as polygon points relative to the brick and turns a fraction t of that path into a
// playfield point. GetPointOnPolygon and GetPointOnPolygon2 differ only in how they choose the
// side; both then hand that side to PointOnSide, which picks a straight line or a spline, and add
// GetOrigin. DrawPath uses the same route for curved paths, so the drawn dots match what callers
// of GetPointOnPolygon receive. Rotate and Scale rewrite the stored points after the base class
// has moved the brick, since the points depend on its position.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetPathPolygon, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPathPolygon, 0.0f)

namespace {

CTranslatedJString s_FriendlyName("Path Polygon");

// Where level coordinates start on the playfield (the editor's centres are in playfield pixels).
const CFPoint kLevelOrigin(34.0f, 23.0f);

// A curved path of absurd length still draws a bounded number of dots.
constexpr unsigned int kMaxPathDots = 1u << 20;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t Rounded(float v) { return int32_t(std::lrint(v)); }

}  // namespace

// The curve does not pass through its control points. At u = 0 the result is (p0 + 4 p1 + p2) / 6,
// so coordinates 0, 6, 0 give 4; at u = 1 it is (p1 + 4 p2 + p3) / 6, which is where the next
// segment starts, so neighbouring segments join without a gap.
void BSpline(const CFPoint& p0, const CFPoint& p1, const CFPoint& p2, const CFPoint& p3, float u, CFPoint* out)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    auto one = [&](float a, float b, float c, float d) {
        return (a + 4.0f * b + c) / 6.0f + u * (-3.0f * a + 3.0f * c) / 6.0f +
               u2 * (3.0f * a - 6.0f * b + 3.0f * c) / 6.0f + u3 * (-a + 3.0f * b - 3.0f * c + d) / 6.0f;
    };
    out->Set(one(p0.x, p1.x, p2.x, p3.x), one(p0.y, p1.y, p2.y, p3.y));
}

// ======================================================================================
// The style sheet
// ======================================================================================

void CBrickStyleSheetPathPolygon::AddProperties()
{
    auto d = Declare<CBrickStyleSheetPathPolygon>();
    d.List("Primary Sequence", &CBrickStyleSheetPathPolygon::m_PrimarySequence, &DefaultSequenceList);
    // A path has no shape of its own to collide or snap with.
    for (CPolygon2D CBrickStyleSheet::*member : {&CBrickStyleSheet::m_CollisionPoly, &CBrickStyleSheet::m_GridPolygon})
        if (auto* row = dynamic_cast<CPolygon2DProperty*>(SGetClassInfo()->FindPropertyByMember(member)))
            row->SetDefaultPolygon(nullptr);
}

CBrickStyleSheetPathPolygon::CBrickStyleSheetPathPolygon() { InitProperties(); }
CBrickStyleSheetPathPolygon::~CBrickStyleSheetPathPolygon() { FreeProperties(); }
CClassInfo* CBrickStyleSheetPathPolygon::GetBrickClass() const { return CBrickPathPolygon::SGetClassInfo(); }

// ======================================================================================
// The brick
// ======================================================================================

void CBrickPathPolygon::AddProperties()
{
    auto d = Declare<CBrickPathPolygon>();
    d.Add<CPolygon2DRow>("m_Polygon", &CBrickPathPolygon::m_Polygon).Editable(eNotEditable);
    d.Bool("Curved Path", &CBrickPathPolygon::m_CurvedPath)
        .LegacyName("Experimental Curved Path")
        .OmitFromTextIfDefault();
}

CBrickPathPolygon::CBrickPathPolygon() { InitProperties(); }
CBrickPathPolygon::~CBrickPathPolygon() { FreeProperties(); }

CJString CBrickPathPolygon::GetFriendlyName() { return s_FriendlyName; }

CClassInfo* CBrickPathPolygon::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetPathPolygon::SGetClassInfo();
}

// Asking for the polygon has a side effect: the solid flag is cleared on the given sprite, or on
// the brick's own when none is given, so a flag set after InitializeBrick is dropped here.
const CPolygon2D* CBrickPathPolygon::GetCollisionPolygon(CSprite* sprite)
{
    if (CSprite* own = sprite ? sprite : m_pOwnerSprite)
        own->m_Flags &= ~CSprite::kSolid;
    return &m_Polygon;
}

// Null leaves the path as it was.
void CBrickPathPolygon::SetCollisionPolygon(const CPolygon2D* polygon)
{
    if (polygon)
        m_Polygon = *polygon;
}

// The art is added only when random frame selection is disabled or the playfield shows editor-only
// bricks; a missing style sheet falls back to sequence 0. The solid flag is cleared in either
// case.
void CBrickPathPolygon::InitializeBrick()
{
    if (!m_pOwnerSprite)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    if (CSpriteLayer::s_RandomFrameSelectionDisabled || (playfield && playfield->m_ShowEditorOnlyBricks)) {
        auto* sheet = TemplateSafeCast<CBrickStyleSheetPathPolygon>(GetBaseStyleSheet());
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet ? sheet->m_PrimarySequence : 0);
    }
    m_pOwnerSprite->m_Flags &= ~CSprite::kSolid;
}

// ---- Points along the path ----

CFPoint CBrickPathPolygon::GetOrigin() const
{
    return m_pOwnerSprite ? m_pOwnerSprite->m_Position : GetStartPositionInScreenSpace();
}

// Five points give 4 sides, or 3 when shortened. The comparison comes first because the
// subtraction is unsigned and would wrap for an empty or very short path.
uint32_t CBrickPathPolygon::SidesUsed(bool shortened) const
{
    const uint32_t n = m_Polygon.GetNumPoints();
    const uint32_t cut = shortened ? 2u : 1u;
    return n > cut ? n - cut : 0u;
}

CFPoint CBrickPathPolygon::PointOnSide(uint32_t i, float distance, float u, uint32_t sides) const
{
    const CArrayPOD<CFPoint>& points = m_Polygon.GetPoints();
    CFPoint out;
    // The spline needs four points; a curved path with fewer is treated as straight.
    if (m_CurvedPath && points.GetCount() > 3) {
        // Neighbours wrap round as on a closed path whose last point repeats the first. With 5
        // points and 4 sides, side 0 uses points 3, 0, 1, 2 and side 3 uses points 2, 3, 0, 1.
        const uint32_t previous = i < 1 ? sides - 1 : i - 1;
        const uint32_t next = i + 1 < sides ? i + 1 : 0;
        BSpline(points[previous], points[i], points[next], points[next + 1], u, &out);
    } else if (m_Polygon.GetSideLength(i) > 0.0f) {
        m_Polygon.GetPointOnLine(i, distance, &out);
    } else {
        out = points[i];  // a side of length 0 is its start
    }
    return out;
}

void CBrickPathPolygon::GetPointOnPolygon(float t, bool shortened, CFPoint* out, float length)
{
    const uint32_t n = m_Polygon.GetNumPoints();
    const CFPoint origin = GetOrigin();
    // An empty path answers the brick's position; this must come before the loop, where n - 1
    // would wrap.
    if (n == 0) {
        *out = origin;
        return;
    }
    const uint32_t sides = SidesUsed(shortened);
    // DrawPath passes the length in, so the sides are not summed again for every dot.
    if (length < 0.0f)
        length = sides == 0 ? 0.0f : m_Polygon.GetCircumference(sides);
    // With sides of 30 and 50 and t = 0.5, d starts at 40; side 0 is too short, leaving d = 10 on
    // side 1, and u = 10 / 50 = 0.2.
    float d = length * t;
    uint32_t i = 0;
    for (;; ++i) {
        // Reached when rounding leaves a little distance after the last side, or when the path has
        // a single point.
        if (i >= n - 1) {
            *out = m_Polygon.GetPoints()[n - 1] + origin;
            return;
        }
        const float side = m_Polygon.GetSideLength(i);
        if (side >= d)
            break;
        d -= side;
    }
    // A side of length 0 gets u = 0 instead of a division by zero.
    const float side = m_Polygon.GetSideLength(i);
    *out = PointOnSide(i, d, side > 0.0f ? d / side : 0.0f, sides) + origin;
}

void CBrickPathPolygon::GetPointOnPolygon2(float t, bool shortened, CFPoint* out)
{
    const uint32_t n = m_Polygon.GetNumPoints();
    const CFPoint origin = GetOrigin();
    if (n == 0) {
        *out = origin;
        return;
    }
    const uint32_t sides = SidesUsed(shortened);
    // With 4 sides and t = 0.6, s is 2.4: two whole sides are taken off, leaving side 2 at u =
    // 0.4. A value exactly on a corner stays at the end of the earlier side.
    float s = float(sides) * t;
    uint32_t i = 0;
    for (;; ++i) {
        if (i >= n - 1) {
            *out = m_Polygon.GetPoints()[n - 1] + origin;
            return;
        }
        if (!(s > 1.0f))
            break;
        s -= 1.0f;
    }
    *out = PointOnSide(i, s * m_Polygon.GetSideLength(i), s, sides) + origin;
}

void CBrickPathPolygon::DrawPath(CFrameInterface* frame, bool shortened, const CColor& colour, bool highlighted)
{
    if (!frame || m_Polygon.GetNumPoints() < 2)
        return;
    if (!m_CurvedPath) {
        const CFPoint origin = GetOrigin();
        m_Polygon.Draw(frame, origin.x, origin.y, colour, highlighted, shortened ? 1u : 0u, 1u);
        return;
    }
    const uint32_t sides = SidesUsed(shortened);
    const float length = sides == 0 ? 0.0f : m_Polygon.GetCircumference(sides);
    // A length of 200 gives steps of 0.005. A length of 0 gives an infinite step, so one dot is
    // drawn and the loop ends.
    const float step = 1.0f / length;
    unsigned int dots = 0;
    // On an extremely long path the step can become too small to change t, and then only the dot
    // count ends the loop.
    for (float t = 0.0f; t <= 1.0f && dots < kMaxPathDots; t += step, ++dots) {
        CFPoint p;
        GetPointOnPolygon(t, shortened, &p, length);
        frame->PSet(Rounded(p.x), Rounded(p.y), colour);
    }
}

// ---- Editor ----

void CBrickPathPolygon::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    if (!params)
        return;
    EditorDrawPlugIns(params);
    CFrameInterface* frame = params->m_pFrame;
    CLayeredSprite* sprite = params->m_pSprite ? params->m_pSprite : m_pOwnerSprite;
    if (!frame)
        return;
    if (sprite && params->m_Selected && params->m_HighlightOpacity > 0.0f) {
        const int32_t x = Rounded(sprite->m_Position.x);
        const int32_t y = Rounded(sprite->m_Position.y);
        frame->Box(x - 10, y - 10, x + 11, y + 11,
                   CColor(255, 255, 255, (unsigned char)std::lround(params->m_HighlightOpacity * 255.0f)));
    }
    if (params->m_Selected)
        DrawPath(frame, false, CColor(200, 255, 255, 255), true);
    else if (CLevelEditorOptions::Instance().m_ShowPathPolygons)
        DrawPath(frame, false, CColor(196, 196, 196, 255), false);
}

void CBrickPathPolygon::Rotate(float angle, const CFPoint* centre, bool onlyPosition)
{
    // The base class moves m_StartPosition, so its old value is needed to place the points in the
    // level and its new value to make them relative again.
    const CFPoint before = m_StartPosition;
    CBrickBase::Rotate(angle, centre, onlyPosition);
    const CFPoint after = m_StartPosition;
    // The centre arrives in playfield pixels while the start position is in level coordinates;
    // without the subtraction the path would turn about a shifted point.
    const CFPoint c = centre ? *centre - kLevelOrigin : CFPoint();
    CArrayPOD<CFPoint> points;
    for (const CFPoint& q : m_Polygon.GetPoints()) {
        CFPoint p = q + before - c;
        RotateAccurate(&p, angle);
        points.Add(p + c - after);
    }
    m_Polygon.BuildFromPointList(points);
}

void CBrickPathPolygon::Scale(float sx, float sy, const CFPoint* centre, bool onlyPosition)
{
    const CFPoint before = m_StartPosition;
    CBrickBase::Scale(sx, sy, centre, onlyPosition);
    const CFPoint after = m_StartPosition;
    const CFPoint c = centre ? *centre - kLevelOrigin : CFPoint();
    CArrayPOD<CFPoint> points;
    for (const CFPoint& q : m_Polygon.GetPoints()) {
        // Say the start is 100, c is 50, a point is 10 and sx is 2: p is 60, which lands at 120 +
        // 50 = 170. If the base class moved the start to 150, the stored point becomes 20.
        const CFPoint p = q + before - c;
        points.Add(CFPoint(p.x * sx, p.y * sy) + c - after);
    }
    m_Polygon.BuildFromPointList(points);
}
