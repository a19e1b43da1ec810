// Blend positions and the spring.
#include "game/script/BrickPlugInBlendPositions.h"

#include "game/core/BrickBase.h"
#include "game/script/MovementCommon.h"
#include "game/script/ScriptPosition.h"
#include "geometry/ShapeDrawing.h"
#include "image/FrameInterface.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"

// Two plug-ins that move their brick in relation to scripted points. The blend plug-in measures
// once where the brick stands between two points, then keeps it at that share of the line plus an
// offset as the points move. The spring remembers the brick's distance to the points of a list and
// nudges it back toward those distances in Update. Both measure on restart and try again in Update
// for points not found then.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInBlendPositions, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSpring, 1.0f)

namespace {

CFPoint Blend(const CFPoint& a, const CFPoint& b, float t)
{
    return CFPoint(BlendValueWithoutRounding(a.x, b.x, t), BlendValueWithoutRounding(a.y, b.y, t));
}

void MoveBrickTo(CBrickBase* brick, const CFPoint& position)
{
    bool moved = true;
    brick->MoveToPosition(position, false, false, &moved, false);
}

}  // namespace

// ======================================================================================
// Blend positions
// ======================================================================================

void CBrickPlugInBlendPositions::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInBlendPositions;
    auto d = Declare<C>();
    d.PObject("Point 1", &C::m_pPoint1)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.PObject("Point 2", &C::m_pPoint2)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.Bool("Rotate", &C::m_Rotate).OmitFromTextIfDefault();
}

CBrickPlugInBlendPositions::CBrickPlugInBlendPositions() { InitProperties(); }
CBrickPlugInBlendPositions::~CBrickPlugInBlendPositions() { FreeProperties(); }

// Turns the line onto the x axis, so the turned point's x is its distance along the line and the
// sideways part drops out: from (0, 0) to (0, 100), the point (30, 25) gives 0.25. Points beyond
// the ends give 0 or 1. The angle is stored before the early returns, so clamped points get it
// too.
float CBrickPlugInBlendPositions::CalculateBlendRatio(const CFPoint& p1, const CFPoint& p2, const CFPoint& point,
                                                      float* angle)
{
    CFPoint line = p2 - p1;
    const float a = line.GetAngle0To2PI();
    if (angle)
        *angle = a;
    CFPoint along = point - p1;
    line.Rotate(-a);
    along.Rotate(-a);
    if (along.x < 0.0f)
        return 0.0f;
    if (along.x > line.x)
        return 1.0f;
    // Keeps the division below away from lines of one unit or less.
    if (std::fabs(line.x) <= 1.0f)
        return 0.0f;
    return along.x / line.x;
}

// Nothing is stored unless both points and the brick are found, so after a failure Update can
// simply try again.
bool CBrickPlugInBlendPositions::TakeReference()
{
    CFPoint p1, p2, c;
    if (!GetScriptedPoint(m_pPoint1, m_pBrick, &p1) || !GetScriptedPoint(m_pPoint2, m_pBrick, &p2) ||
        !GetBrickPosition(m_pBrick, &c))
        return false;
    // Kept apart from the coordinate test below: different points may coincide now and part later,
    // while m_SamePoints makes Update ignore point 2.
    m_SamePoints = m_pPoint1->IsSame(m_pPoint2);
    if (p1.x != p2.x || p1.y != p2.y)
        m_BlendRatio = CalculateBlendRatio(p1, p2, c, &m_ReferenceAngle);
    else
        m_BlendRatio = 0.0f;
    // Points (0, 0) and (100, 0) with the brick at (25, 10) give ratio 0.25 and offset (0, 10).
    // Adding it back keeps the brick from jumping onto the line.
    m_Offset = c - Blend(p1, p2, m_BlendRatio);
    m_HaveReference = true;
    return true;
}

void CBrickPlugInBlendPositions::RestartFromBegining(CRestartParams*)
{
    m_HaveReference = false;
    TakeReference();
}

void CBrickPlugInBlendPositions::Update(CUpdateParams*)
{
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    if (!m_HaveReference && !TakeReference())
        return;
    CFPoint p1;
    if (!GetScriptedPoint(m_pPoint1, m_pBrick, &p1))
        return;
    if (m_SamePoints) {
        MoveBrickTo(m_pBrick, p1 + m_Offset);
        return;
    }
    CFPoint p2;
    if (!GetScriptedPoint(m_pPoint2, m_pBrick, &p2))
        return;
    const CFPoint blended = Blend(p1, p2, m_BlendRatio);
    CFPoint offset = m_Offset;
    // Turns the offset with the line: if point 2 of (100, 0) moves to (0, 100), the offset (0, 10)
    // becomes (-10, 0) and the brick goes to (-10, 25) instead of (0, 35).
    if (m_Rotate)
        offset.Rotate((p2 - p1).GetAngle0To2PI() - m_ReferenceAngle);
    MoveBrickTo(m_pBrick, blended + offset);
}

void CBrickPlugInBlendPositions::EditorDraw(CEditorDrawParams* params)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    CFPoint p1, p2, brick;
    if (!frame || f == 0.0f || !GetScriptedPoint(m_pPoint1, m_pBrick, &p1) ||
        !GetScriptedPoint(m_pPoint2, m_pBrick, &p2) || !GetBrickPosition(m_pBrick, &brick))
        return;
    const CColor green = CMovementOverlay::Green(f);
    DrawCircle(frame, p1, 2.0f, CMovementOverlay::Red(f));
    DrawCircle(frame, p2, 2.0f, CMovementOverlay::Blue(f));
    frame->LineFloat(p1, p2, green, 1.0f);
    // Worked out from the brick's present position, not m_BlendRatio, so it needs no reference
    // taken before.
    const CFPoint onLine = Blend(p1, p2, CalculateBlendRatio(p1, p2, brick, nullptr));
    DrawCircle(frame, onLine, 2.0f, green);
    frame->LineFloat(onLine, brick, green, 1.0f);
}

// ======================================================================================
// Spring
// ======================================================================================

void CBrickPlugInSpring::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInSpring;
    auto d = Declare<C>();
    d.PropertyArray("Points List", &C::m_NumPoints, &C::m_pPoints,
                    CPObjectElement<CScriptPosition>("Points")
                        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
                        .ShowEditorInline()
                        .HideDelete())
        .Capacity(&C::m_PointsCapacity);
}

CBrickPlugInSpring::CBrickPlugInSpring() { InitProperties(); }
CBrickPlugInSpring::~CBrickPlugInSpring() { FreeProperties(); }

void CBrickPlugInSpring::RestartFromBegining(CRestartParams*)
{
    // A length cannot be negative, so -1 marks an entry not measured yet; Update fills it in once
    // its point is found.
    m_RestLengths.assign(m_NumPoints, -1.0f);
    CFPoint c;
    if (!GetBrickPosition(m_pBrick, &c))
        return;
    for (unsigned int i = 0; i < m_NumPoints; ++i) {
        CFPoint q;
        if (GetScriptedPoint(m_pPoints[i], m_pBrick, &q))
            m_RestLengths[i] = (c - q).GetLength();
    }
}

void CBrickPlugInSpring::Update(CUpdateParams*)
{
    CFPoint p;
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns() || !GetBrickPosition(m_pBrick, &p))
        return;
    // The list may have changed size since the restart: remaining entries keep their lengths,
    // added ones start unmeasured.
    if (m_RestLengths.size() != m_NumPoints)
        m_RestLengths.resize(m_NumPoints, -1.0f);
    // The points now; an entry found for the first time keeps the distance it has now.
    std::vector<CFPoint> points(m_NumPoints);
    std::vector<bool> found(m_NumPoints, false);
    for (unsigned int i = 0; i < m_NumPoints; ++i) {
        found[i] = GetScriptedPoint(m_pPoints[i], m_pBrick, &points[i]);
        if (found[i] && m_RestLengths[i] < 0.0f)
            m_RestLengths[i] = (p - points[i]).GetLength();
    }
    // The limit on a correction shrinks by one unit per pass, down to 1 in the last, so early
    // passes cover distance and later ones settle.
    float stepLimit = float(kMaxPasses);
    for (int pass = 0; pass < kMaxPasses; ++pass, stepLimit -= 1.0f) {
        const CFPoint before = p;
        for (unsigned int i = 0; i < m_NumPoints; ++i) {
            if (!found[i])
                continue;
            // p changes at once, so later points work from the corrected position and list order
            // affects the result. With rest length 50, distance 60 and limit 4, the vector is
            // scaled by 56/60.
            CFPoint v = p - points[i];
            const float d = v.GetLength();
            const float n = AdjustOldValueTowardNew(d, m_RestLengths[i], stepLimit);
            // At distance 0 there is no direction to push in and nothing to divide by.
            if (d != 0.0f)
                v = v * (n / d);
            p = points[i] + v;
        }
        const CFPoint moved = p - before;
        // Compares squares: a pass that moved the brick by less than 0.1 is the last.
        if (moved.x * moved.x + moved.y * moved.y < 0.01f)
            break;
    }
    MoveBrickTo(m_pBrick, p);
}

void CBrickPlugInSpring::EditorDraw(CEditorDrawParams* params)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    CFPoint brick;
    if (!frame || f == 0.0f || m_NumPoints == 0 || !m_pPoints[0] || !GetBrickPosition(m_pBrick, &brick))
        return;
    const CColor green = CMovementOverlay::Green(f);
    for (unsigned int i = 0; i < m_NumPoints; ++i) {
        CFPoint q;
        if (!GetScriptedPoint(m_pPoints[i], m_pBrick, &q))
            continue;
        DrawCircle(frame, q, 2.0f, green);
        frame->LineFloat(q, brick, green, 1.0f);
    }
}
