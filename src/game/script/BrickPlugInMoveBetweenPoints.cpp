// Move between points with its speed strategies; move to a point, at constant speed, away from a
// point and in a direction.
#include "game/script/BrickPlugInMoveBetweenPoints.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/script/BrickPlugInBlendPositions.h"
#include "game/script/ExpressionProperty.h"
#include "game/script/MovementCommon.h"
#include "game/script/ScriptPosition.h"
#include "geometry/ShapeDrawing.h"
#include "image/FrameInterface.h"
#include "object/PropertyDeclaration.h"
#include "runtime/JString.h"
#include "runtime/MiscMath.h"

// Moves a brick along straight lines: to and fro between two points, to a point, away from one, or
// at an angle. The first two advance a progress fraction and blend between positions, placing the
// brick without regard to obstacles; the others add a step to the current position and may be
// stopped by other bricks. A restart clears the counters, and each update steps by a sixtieth of a
// second, sets m_Done at its limit and looks its points up afresh, so points that move are
// followed. Move between points gets its pace from a speed object, which may in turn read the leg
// length measured by the plug-in.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CMoveBetweenPointsSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSecondsPerLegMoveBetweenPointsSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPixelsPerSecondMoveBetweenPointsSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CLegsPerSecondsMoveBetweenPointsSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveBetweenPoints, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveToPoint, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveToPointAtConstantSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveAwayFromPointAtConstantSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveInDirection, 1.0f)

namespace {

const CCodeStringTable StartTypeTable[] = {
    {CBrickPlugInMoveBetweenPoints::eStartRelativeAlongLine, "Start From Relative Position Along Line", nullptr},
    {CBrickPlugInMoveBetweenPoints::eStartInSync, "Stay In Sync With Other Bricks On Same Line", nullptr},
    {CBrickPlugInMoveBetweenPoints::eStartFromPoint1, "Start From Point 1", nullptr},
    {0, nullptr, nullptr},
};

const char* const kEaseInOutDescription =
    "The Ease In/Out % defines what percent of the time the brick is accelerating and decelerating.  With the "
    "default value of 20%, the brick quickly accelerates for 10% of the time at the start of the path, moves at a "
    "constant speed 80% of the time, and decelerates the remaining 10% of the time at the end of the path.  A "
    "setting of 0% causes a jerky motion and the end points and a setting of 100% causes the brick to be always "
    "either accelerating or decelerating.";

constexpr float kStepsPerSecond = 60.0f;
constexpr float kDegreesToRadians = 0.017453292f;
// The time given to a leg without length, and passed to NonZeroTime as its second argument. It
// avoids a division by zero, but at 1 / 0.0001 / 60 it means about 167 legs in one update.
constexpr float kNoZeroTime = 0.0001f;

// Blends x and y separately: t = 0 gives a, t = 1 gives b.
CFPoint Blend(const CFPoint& a, const CFPoint& b, float t)
{
    return CFPoint(BlendValueWithoutRounding(a.x, b.x, t), BlendValueWithoutRounding(a.y, b.y, t));
}

// Placed there with no collision handling.
void InterpolatingMove(CBrickBase* brick, const CFPoint& position)
{
    // Required by the call; the result is not needed, since the next position does not depend on
    // this one.
    bool moved = true;
    brick->MoveToPosition(position, false, false, &moved, false);
}

// With bricks in the way (and the playfield's edge) when the plug-in may not pass through them;
// false when the move was cut short.
bool ConstantSpeedMove(CBrickBase* brick, const CFPoint& position, bool canMoveThroughOtherBricks)
{
    // Sets both flags of the call together, so obstacles and the edge are either both respected or
    // both ignored.
    const bool blocked = !canMoveThroughOtherBricks;
    bool moved = true;
    brick->MoveToPosition(position, blocked, false, &moved, blocked);
    return moved;
}

// The distance covered by a move from the point: the step asked for when it went through, else
// what the brick really covered.
float DistanceCovered(CBrickBase* brick, const CFPoint& from, float asked, bool movedFully)
{
    // Using the requested step avoids measuring rounding errors. A blocked brick is measured
    // instead, so that only real travel counts towards a movement limit.
    if (movedFully)
        return asked;
    CFPoint now;
    if (!GetBrickPosition(brick, &now))
        return 0.0f;
    return (now - from).GetLength();
}

// "End Point" or "Point 2" as a new plug-in has it: 100 pixels right of the brick's start.
void ReplaceWithPointRightOfStart(CScriptPosition** point)
{
    // The plug-in owns its point, so the old one is freed first; deleting null is harmless. The
    // caller's pointer is replaced through the double pointer.
    delete *point;
    *point = new CScriptPositionPointRelativeToBrickStartingPosition(100.0f, 0.0f);
}

// The overlay of the plug-ins that move to one point.
void DrawMoveToPoint(CScriptPosition* endPoint, CBrickBase* brick, CBrickPlugIn::CEditorDrawParams* params,
                     float radius)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    // Draws nothing unless there is a frame and both ends can be found. The brick's circle is red,
    // the end's blue, and the line between them green.
    CFPoint end, position;
    if (!frame || !GetScriptedPoint(endPoint, brick, &end) || !GetBrickPosition(brick, &position))
        return;
    DrawCircle(frame, position, radius, CMovementOverlay::Red(f));
    DrawCircle(frame, end, radius, CMovementOverlay::Blue(f));
    frame->LineFloat(position, end, CMovementOverlay::Green(f), 1.0f);
}

}  // namespace

CCodeTableList StartTypeArray(StartTypeTable);

// ======================================================================================
// Speed strategies
// ======================================================================================

void CMoveBetweenPointsSpeed::AddProperties() {}
CMoveBetweenPointsSpeed::CMoveBetweenPointsSpeed() { InitProperties(); }
CMoveBetweenPointsSpeed::~CMoveBetweenPointsSpeed() { FreeProperties(); }

void CSecondsPerLegMoveBetweenPointsSpeed::AddProperties()
{
    auto d = Declare<CSecondsPerLegMoveBetweenPointsSpeed>();
    // Despite its name the value is a time, so a larger one makes the brick slower.
    d.Float("Speed", &CSecondsPerLegMoveBetweenPointsSpeed::m_Speed).Units("Seconds Per Leg").Default(5.0f);
}
CSecondsPerLegMoveBetweenPointsSpeed::CSecondsPerLegMoveBetweenPointsSpeed() { InitProperties(); }
CSecondsPerLegMoveBetweenPointsSpeed::~CSecondsPerLegMoveBetweenPointsSpeed() { FreeProperties(); }
float CSecondsPerLegMoveBetweenPointsSpeed::GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints*) { return m_Speed; }

void CPixelsPerSecondMoveBetweenPointsSpeed::AddProperties()
{
    auto d = Declare<CPixelsPerSecondMoveBetweenPointsSpeed>();
    d.Float("speed", &CPixelsPerSecondMoveBetweenPointsSpeed::m_Speed).Units("pixels per second").Default(100.0f);
}
CPixelsPerSecondMoveBetweenPointsSpeed::CPixelsPerSecondMoveBetweenPointsSpeed() { InitProperties(); }
CPixelsPerSecondMoveBetweenPointsSpeed::~CPixelsPerSecondMoveBetweenPointsSpeed() { FreeProperties(); }
// Turns a speed into a time: a leg of 300 pixels at 100 pixels per second takes 3 seconds.
// m_LegLength is measured in TakeReference, so the plug-in has to take its reference first, and
// points that move apart later do not change the time.
float CPixelsPerSecondMoveBetweenPointsSpeed::GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints* plugIn)
{
    const float length = plugIn ? plugIn->m_LegLength : 0.0f;
    // Covers a missing plug-in and two points in the same place.
    if (!(length > 0.0f))
        return kNoZeroTime;
    return length / m_Speed;
}

void CLegsPerSecondsMoveBetweenPointsSpeed::AddProperties()
{
    auto d = Declare<CLegsPerSecondsMoveBetweenPointsSpeed>();
    d.Float("Speed", &CLegsPerSecondsMoveBetweenPointsSpeed::m_Speed).Units("Leg Per Seconds").Default(0.2f);
}
CLegsPerSecondsMoveBetweenPointsSpeed::CLegsPerSecondsMoveBetweenPointsSpeed() { InitProperties(); }
CLegsPerSecondsMoveBetweenPointsSpeed::~CLegsPerSecondsMoveBetweenPointsSpeed() { FreeProperties(); }
float CLegsPerSecondsMoveBetweenPointsSpeed::GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints*)
{
    // The default of 0.2 legs per second gives 5 seconds per leg. A speed of 0 returns 0 instead
    // of dividing, and the plug-in passes that through NonZeroTime.
    return m_Speed == 0.0f ? 0.0f : 1.0f / m_Speed;
}

// ======================================================================================
// Move between points
// ======================================================================================

void CBrickPlugInMoveBetweenPoints::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveBetweenPoints;
    auto d = Declare<C>();
    d.PObject("Point 1", &C::m_pPoint1)
        .DefaultClass(CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.PObject("Point 2", &C::m_pPoint2)
        .DefaultClass(CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.PObject("Speed", &C::m_pSpeed)
        .DefaultClass(CSecondsPerLegMoveBetweenPointsSpeed::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    // Counted in legs, so going there and back is 2. The special values are negative, and the
    // update treats only values above 0 as a count.
    d.Float("Stop", &C::m_Stop)
        .Units("After Leg")
        .Default(float(eStopNever))
        .Range(0.0f, 1000000.0f)
        .Step(0.25f)
        .SpecialValue(float(eStopAtEnd), "At End")
        .SpecialValue(float(eStopNever), "Never")
        .OmitFromTextIfDefault();
    d.Float("Ease InOut", &C::m_EaseInOut)
        .Units("%")
        .Default(20.0f)
        .Range(0.0f, 100.0f)
        .Step(1.0f)
        .Description(kEaseInOutDescription)
        .OmitFromTextIfDefault();
    d.List("Start Type", &C::m_StartType, &StartTypeArray)
        .Default("Start From Relative Position Along Line")
        .FallBackToDefault()
        .OmitFromTextIfDefault();
}

CBrickPlugInMoveBetweenPoints::CBrickPlugInMoveBetweenPoints() { InitProperties(); }
CBrickPlugInMoveBetweenPoints::~CBrickPlugInMoveBetweenPoints() { FreeProperties(); }

// Point 2 is replaced after the base class has reset the properties, so that this choice is the
// one that remains.
void CBrickPlugInMoveBetweenPoints::ResetToDefault()
{
    CBrickPlugIn::ResetToDefault();
    ReplaceWithPointRightOfStart(&m_pPoint2);
}

// Turns the older time key, in either spelling, into a seconds-per-leg speed object that replaces
// the present one. Other keys go to the base class.
void CBrickPlugInMoveBetweenPoints::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    const CJString key(name ? name : "");
    if (key.CompareNoCase("Time To Complete One Leg") != 0 && key.CompareNoCase("Time To Compleat One Leg") != 0) {
        CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
        return;
    }
    auto* speed = new CSecondsPerLegMoveBetweenPointsSpeed;
    // Has to come before m_Speed is set, or the default would overwrite the value just read.
    speed->ResetToDefault();
    speed->m_Speed = float(CJString(value ? value : "").Atof());
    delete m_pSpeed;
    m_pSpeed = speed;
}

// Records where the brick stands relative to the line: its progress, the leg's length and its
// offset from the line. When a point or the brick's position is missing it returns false before
// changing anything, and the update tries again.
bool CBrickPlugInMoveBetweenPoints::TakeReference()
{
    CFPoint p1, c, p2;
    if (!GetScriptedPoint(m_pPoint1, m_pBrick, &p1) || !GetBrickPosition(m_pBrick, &c) ||
        !GetScriptedPoint(m_pPoint2, m_pBrick, &p2))
        return false;
    // The other start types keep the progress they have, which is 0 after a restart; that is what
    // keeps bricks on the same line in step.
    if (m_StartType == eStartRelativeAlongLine)
        m_Progress = CBrickPlugInBlendPositions::CalculateBlendRatio(p1, p2, c, nullptr);
    m_LegLength = (p2 - p1).GetLength();
    // Needs the progress from above. With points (0, 0) and (100, 0), a brick at (25, 10) and a
    // progress of 0.25, the offset is (0, 10), so the brick travels beside the line instead of
    // jumping onto it.
    m_Offset = c - Blend(p1, p2, m_Progress);
    // Without an offset the brick runs on the line itself, wherever it stood before.
    if (m_StartType == eStartFromPoint1)
        m_Offset = CFPoint(0.0f, 0.0f);
    m_HaveReference = true;
    return true;
}

void CBrickPlugInMoveBetweenPoints::RestartFromBegining(CRestartParams*)
{
    m_LegsTravelled = 0.0f;
    m_Progress = 0.0f;
    m_Direction = 1.0f;
    // Cleared before the new attempt, so that a failed one does not leave the old offset and leg
    // length in use. The result can be ignored, because the update checks this flag.
    m_HaveReference = false;
    TakeReference();
}

// Order matters here: the reference comes before the speed, which may need the leg length, and the
// progress is brought back into range before it is eased and blended.
void CBrickPlugInMoveBetweenPoints::Update(CUpdateParams* params)
{
    // -1 marks a plug-in that stopped at an end; the second test covers one that reached its
    // number of legs.
    if (m_LegsTravelled == -1.0f || (m_Stop > 0.0f && m_LegsTravelled >= m_Stop)) {
        params->m_Done = true;
        return;
    }
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    if (!m_HaveReference && !TakeReference())
        return;
    // Without a speed object a leg takes one second.
    const float seconds = NonZeroTime(m_pSpeed ? m_pSpeed->GetSecondsPerLeg(this) : 1.0f, kNoZeroTime);
    // Legs covered in this update: 5 seconds per leg give 1/300.
    float legs = (1.0f / seconds) / kStepsPerSecond;
    m_LegsTravelled += legs;
    if (m_Stop > 0.0f && m_LegsTravelled >= m_Stop) {
        params->m_Done = true;
        // Takes the excess off the last step so that the brick stops exactly at the limit: with a
        // stop at 1 and 1.002 legs travelled, the step is shortened by 0.002.
        legs -= m_LegsTravelled - m_Stop;
    }
    m_Progress += legs * m_Direction;
    if (m_Progress <= 0.0f) {
        if (m_Stop == float(eStopAtEnd)) {
            params->m_Done = true;
            m_LegsTravelled = -1.0f;
            m_Progress = 0.0f;
        } else {
            // Turns round without losing the overshoot: -0.02 becomes 0.02, now moving forwards.
            // fmod keeps the result below 1 even when a step is longer than a leg.
            m_Progress = std::fmod(-m_Progress, 1.0f);
        }
        m_Direction = -m_Direction;
    }
    if (m_Progress >= 1.0f) {
        if (m_Stop == float(eStopAtEnd)) {
            params->m_Done = true;
            m_LegsTravelled = -1.0f;
            // Put exactly on the end, since the move below still takes place in this last update.
            m_Progress = 1.0f;
        } else {
            // The same turn at the far end: 1.02 becomes 0.98, now moving backwards.
            m_Progress = 1.0f - std::fmod(m_Progress, 1.0f);
        }
        m_Direction = -m_Direction;
    }
    // If a point has disappeared the brick stays put for this update, though the progress has
    // already moved on.
    CFPoint p1, p2;
    if (!GetScriptedPoint(m_pPoint1, m_pBrick, &p1) || !GetScriptedPoint(m_pPoint2, m_pBrick, &p2))
        return;
    // Easing changes only the fraction used for the position; m_Progress itself keeps advancing
    // evenly, so the time per leg is unaffected.
    InterpolatingMove(m_pBrick, Blend(p1, p2, EaseMovementFraction(m_Progress, m_EaseInOut)) + m_Offset);
}

void CBrickPlugInMoveBetweenPoints::EditorDraw(CEditorDrawParams* params)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    CFPoint p1, p2;
    if (!frame || !GetScriptedPoint(m_pPoint1, m_pBrick, &p1) || !GetScriptedPoint(m_pPoint2, m_pBrick, &p2))
        return;
    // Marks point 1 in red and point 2 in blue. The brick's offset is not added, so the overlay
    // shows the line itself and not the brick's track beside it.
    DrawCircle(frame, p1, 2.0f, CMovementOverlay::Red(f));
    DrawCircle(frame, p2, 2.0f, CMovementOverlay::Blue(f));
    frame->LineFloat(p1, p2, CMovementOverlay::Green(f), 1.0f);
}

// ======================================================================================
// Move to point
// ======================================================================================

void CBrickPlugInMoveToPoint::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveToPoint;
    auto d = Declare<C>();
    d.PObject("End Point", &C::m_pEndPoint)
        .DefaultClass(CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.Float("Time To Complete", &C::m_TimeToComplete).Units("Seconds").Default(2.0f);
    d.Float("Ease InOut", &C::m_EaseInOut)
        .Units("%")
        .Default(20.0f)
        .Range(0.0f, 100.0f)
        .Step(1.0f)
        .Description(kEaseInOutDescription);
}

CBrickPlugInMoveToPoint::CBrickPlugInMoveToPoint() { InitProperties(); }
CBrickPlugInMoveToPoint::~CBrickPlugInMoveToPoint() { FreeProperties(); }

// As in move between points, the base class resets first and the end point is replaced afterwards.
void CBrickPlugInMoveToPoint::ResetToDefault()
{
    CBrickPlugIn::ResetToDefault();
    ReplaceWithPointRightOfStart(&m_pEndPoint);
}

void CBrickPlugInMoveToPoint::RestartFromBegining(CRestartParams*)
{
    m_Progress = 0.0f;
    // The start is where the brick stands now, so running the plug-in again from a new place sets
    // off from there.
    m_HaveStart = GetBrickPosition(m_pBrick, &m_StartPosition);
}

void CBrickPlugInMoveToPoint::Update(CUpdateParams* params)
{
    if (m_Progress >= 1.0f) {
        params->m_Done = true;
        return;
    }
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    // Tries again for a start the restart could not get. No progress is made until it is known, so
    // the brick still gets its full time.
    if (!m_HaveStart && !(m_HaveStart = GetBrickPosition(m_pBrick, &m_StartPosition)))
        return;
    // With the default of 2 seconds each update adds 1/120, so the move takes 120 updates.
    m_Progress += (1.0f / NonZeroTime(m_TimeToComplete, kNoZeroTime)) / kStepsPerSecond;
    if (m_Progress >= 1.0f) {
        // Clamped so that the blend does not run past the end point; the final move below still
        // has to happen.
        m_Progress = 1.0f;
        params->m_Done = true;
    }
    // The end is looked up on each update, so a moving target is followed and still reached on
    // time. When it is missing the progress keeps counting.
    CFPoint end;
    if (!GetScriptedPoint(m_pEndPoint, m_pBrick, &end))
        return;
    InterpolatingMove(m_pBrick, Blend(m_StartPosition, end, EaseMovementFraction(m_Progress, m_EaseInOut)));
}

void CBrickPlugInMoveToPoint::EditorDraw(CEditorDrawParams* params)
{
    DrawMoveToPoint(m_pEndPoint, m_pBrick, params, 2.0f);
}

// ======================================================================================
// Move to point at constant speed
// ======================================================================================

void CBrickPlugInMoveToPointAtConstantSpeed::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveToPointAtConstantSpeed;
    auto d = Declare<C>();
    d.PObject("End Point", &C::m_pEndPoint)
        .DefaultClass(CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.Float("Speed", &C::m_Speed).Units("Pixels Per Second").Default(20.0f);
    // When false, the update passes obstacles on to the move, and a blocked brick does not count
    // as having arrived.
    d.Bool("Can Move Through Other Bricks", &C::m_CanMoveThroughOtherBricks).Default(true);
}

CBrickPlugInMoveToPointAtConstantSpeed::CBrickPlugInMoveToPointAtConstantSpeed() { InitProperties(); }
CBrickPlugInMoveToPointAtConstantSpeed::~CBrickPlugInMoveToPointAtConstantSpeed() { FreeProperties(); }

void CBrickPlugInMoveToPointAtConstantSpeed::ResetToDefault()
{
    CBrickPlugIn::ResetToDefault();
    ReplaceWithPointRightOfStart(&m_pEndPoint);
}

void CBrickPlugInMoveToPointAtConstantSpeed::RestartFromBegining(CRestartParams*) {}

// Heads for the target from wherever the brick is now, which is why the restart has nothing to
// prepare. A target that moves is chased, and a brick that is held up keeps trying.
void CBrickPlugInMoveToPointAtConstantSpeed::Update(CUpdateParams* params)
{
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    CFPoint target, c;
    if (!GetScriptedPoint(m_pEndPoint, m_pBrick, &target) || !GetBrickPosition(m_pBrick, &c))
        return;
    CFPoint v = target - c;
    // The squared distance, compared with squared limits to save a square root. It is taken before
    // the move.
    const float q = v.x * v.x + v.y * v.y;
    const float s = m_Speed / kStepsPerSecond;
    // Only a longer way is cut down to one step, 20 / 60 = 0.33 pixels by default. A shorter one
    // is covered whole, so the brick does not overshoot and swing about the target.
    if (q > s * s) {
        v.Normalize();
        v = v * s;
    }
    const bool moved = ConstantSpeedMove(m_pBrick, c + v, m_CanMoveThroughOtherBricks);
    // 0.04 is 0.2 pixels squared. As q dates from before the move, a brick that covers its last
    // 0.3 pixels now reports done only on the next update.
    if (q < 0.04f && moved)
        params->m_Done = true;
}

void CBrickPlugInMoveToPointAtConstantSpeed::EditorDraw(CEditorDrawParams* params)
{
    DrawMoveToPoint(m_pEndPoint, m_pBrick, params, 4.0f);
}

// ======================================================================================
// Move away from point at constant speed
// ======================================================================================

void CBrickPlugInMoveAwayFromPointAtConstantSpeed::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveAwayFromPointAtConstantSpeed;
    auto d = Declare<C>();
    d.PObject("Point To Avoid", &C::m_pPointToAvoid)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    // 0 lies outside the range and means no limit; the update tests for values above 0. "Maximum
    // Movement" works in the same way.
    d.Float("Desired Distance", &C::m_DesiredDistance)
        .Units("pixels")
        .Default(200.0f)
        .Range(1.0f, 1000000.0f)
        .Step(1.0f)
        .SpecialValue(0.0f, "Infinite");
    d.Float("Maximum Movement", &C::m_MaximumMovement)
        .Units("Pixels")
        .Default(0.0f)
        .Range(1.0f, 9999999.0f)
        .Step(1.0f)
        .SpecialValue(0.0f, "Unlimited");
    d.Float("Speed", &C::m_Speed).Units("Pixels Per Second").Default(50.0f);
    d.Bool("Can Move Through Other Bricks", &C::m_CanMoveThroughOtherBricks).Default(true);
}

CBrickPlugInMoveAwayFromPointAtConstantSpeed::CBrickPlugInMoveAwayFromPointAtConstantSpeed() { InitProperties(); }
CBrickPlugInMoveAwayFromPointAtConstantSpeed::~CBrickPlugInMoveAwayFromPointAtConstantSpeed() { FreeProperties(); }

void CBrickPlugInMoveAwayFromPointAtConstantSpeed::RestartFromBegining(CRestartParams*) { m_DistanceMoved = 0.0f; }

// Steps straight away from the point until the brick is far enough from it or has moved as far as
// it may, whichever comes first. If a limit cuts the step short, that step is the last, provided
// nothing blocks it.
void CBrickPlugInMoveAwayFromPointAtConstantSpeed::Update(CUpdateParams* params)
{
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    // The 0.1 pixel margin ends the movement when only a sliver is left, so rounding in the
    // running sum cannot keep it going.
    if (m_MaximumMovement > 0.0f && m_DistanceMoved + 0.1f > m_MaximumMovement) {
        params->m_Done = true;
        return;
    }
    CFPoint a, c;
    if (!GetScriptedPoint(m_pPointToAvoid, m_pBrick, &a) || !GetBrickPosition(m_pBrick, &c))
        return;
    const CFPoint v = c - a;
    const float r = v.GetLength();
    float s = m_Speed / kStepsPerSecond;
    bool last = false;
    // With 200 wanted and the brick 199.5 away, 0.5 is left, so the default step of 0.83 is cut to
    // 0.5 and marked as the last. A brick that is already far enough away finishes without moving.
    if (m_DesiredDistance > 0.0f) {
        const float left = m_DesiredDistance - r;
        if (left <= 0.0f) {
            params->m_Done = true;
            return;
        }
        if (s > left) {
            s = left;
            last = true;
        }
    }
    // Applied to the step already shortened above, so the tighter of the two limits wins.
    if (m_MaximumMovement > 0.0f && s + m_DistanceMoved > m_MaximumMovement) {
        s = m_MaximumMovement - m_DistanceMoved;
        last = true;
    }
    if (r == 0.0f)
        return;  // on the point itself no direction leads away
    // Dividing by r gives the direction unit length, so the move is s pixels long; the test above
    // keeps r from being zero.
    const bool moved = ConstantSpeedMove(m_pBrick, c + v * (s / r), m_CanMoveThroughOtherBricks);
    m_DistanceMoved += DistanceCovered(m_pBrick, c, s, moved);
    // A blocked last step does not finish the plug-in; the next update works out what remains and
    // tries again.
    if (last && moved)
        params->m_Done = true;
    // Checked again after the move, so reaching the limit is reported now and not one update
    // later.
    if (m_MaximumMovement > 0.0f && m_DistanceMoved + 0.1f > m_MaximumMovement)
        params->m_Done = true;
}

void CBrickPlugInMoveAwayFromPointAtConstantSpeed::EditorDraw(CEditorDrawParams* params)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    CFPoint avoid, position;
    if (!frame || !GetScriptedPoint(m_pPointToAvoid, m_pBrick, &avoid) || !GetBrickPosition(m_pBrick, &position))
        return;
    CFPoint away = position - avoid;
    const float distance = away.GetLength();
    away.Normalize();
    DrawCircle(frame, avoid, 4.0f, CMovementOverlay::White(f));
    DrawCircle(frame, position, 4.0f, CMovementOverlay::Green(f));
    // An unlimited distance is drawn as a very long one, which takes the line far out along the
    // direction of escape.
    const float desired = m_DesiredDistance > 0.0f ? m_DesiredDistance : 99999.0f;
    // A brick that is already far enough away has nowhere to go, so its own position serves as the
    // goal.
    const CFPoint desiredPoint = distance < desired ? avoid + away * desired : position;
    // An unlimited distance has no goal to mark, so the blue circle is left out.
    if (m_DesiredDistance > 0.0f)
        DrawCircle(frame, desiredPoint, 4.0f, CMovementOverlay::Blue(f));
    CFPoint lineEnd = desiredPoint;
    if (m_MaximumMovement > 0.0f) {
        // With a movement limit the line ends at that limit, marked in red, instead of at the
        // desired distance.
        lineEnd = position + away * m_MaximumMovement;
        DrawCircle(frame, lineEnd, 4.0f, CMovementOverlay::Red(f));
    }
    frame->LineFloat(position, lineEnd, CMovementOverlay::Green(f), 1.0f);
}

// ======================================================================================
// Move in direction
// ======================================================================================

void CBrickPlugInMoveInDirection::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveInDirection;
    auto d = Declare<C>();
    // Speed, angle and limit are expressions that the update evaluates each time, so the brick can
    // turn or change speed on its way.
    d.Add<CExpressionRow>("Speed", &C::m_pSpeed).Units("Pixels Per Second").Default(100.0f);
    d.Add<CExpressionRow>("Angle", &C::m_pAngle).Units("Degrees").Default(90.0f);
    d.Add<CExpressionRow>("Stop After", &C::m_pStopAfter).Units("Pixels").Default(1000000.0f);
    d.Bool("Can Move Through Other Bricks", &C::m_CanMoveThroughOtherBricks).Default(true);
}

CBrickPlugInMoveInDirection::CBrickPlugInMoveInDirection() { InitProperties(); }
CBrickPlugInMoveInDirection::~CBrickPlugInMoveInDirection() { FreeProperties(); }

void CBrickPlugInMoveInDirection::RestartFromBegining(CRestartParams*) { m_DistanceMoved = 0.0f; }

// Moves one step along the angle and adds up the distance covered, which is what "Stop After"
// limits. Without a limit expression the plug-in does not finish by itself.
void CBrickPlugInMoveInDirection::Update(CUpdateParams* params)
{
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    const float angle = GetValue(m_pAngle) * kDegreesToRadians;
    const float limit = GetValue(m_pStopAfter);
    float s = GetValue(m_pSpeed) / kStepsPerSecond;
    if (m_pStopAfter) {
        // The same 0.1 pixel margin as in moving away from a point. It also ends the move when the
        // limit expression falls below the distance already covered.
        if (m_DistanceMoved + 0.1f >= limit) {
            params->m_Done = true;
            return;
        }
        // Shortens the last step to land on the limit: with a limit of 100 and 99 covered, the
        // default step of 1.67 becomes 1.
        if (s + m_DistanceMoved >= limit)
            s = limit - m_DistanceMoved;
    }
    CFPoint c;
    if (!GetBrickPosition(m_pBrick, &c))
        return;
    // A step along the x axis, turned to the angle; rotating keeps its length at s.
    CFPoint v(s, 0.0f);
    v.Rotate(angle);
    const bool moved = ConstantSpeedMove(m_pBrick, c + v, m_CanMoveThroughOtherBricks);
    // A brick held up by an obstacle adds only what it really moved, so it can still travel the
    // rest once the way is free.
    m_DistanceMoved += DistanceCovered(m_pBrick, c, s, moved);
    if (m_pStopAfter && m_DistanceMoved + 0.1f >= limit)
        params->m_Done = true;
}

void CBrickPlugInMoveInDirection::EditorDraw(CEditorDrawParams* params)
{
    CFrameInterface* frame = CMovementOverlay::Frame(params);
    const float f = CMovementOverlay::SelectionLevel(params);
    CFPoint position;
    if (!frame || !GetBrickPosition(m_pBrick, &position))
        return;
    const float angle = GetValue(m_pAngle) * kDegreesToRadians;
    const float stopAfter = GetValue(m_pStopAfter);
    // A missing limit, or one of 999 pixels or more, gives a green arrow of fixed length 30; a
    // shorter limit gives a red arrow as long as the distance itself.
    if (!m_pStopAfter || stopAfter >= 999.0f)
        DrawArrow(frame, position, angle, 1.0f, CMovementOverlay::Green(f), 30.0f);
    else
        DrawArrow(frame, position, angle, 1.0f, CMovementOverlay::Red(f), stopAfter);
}
