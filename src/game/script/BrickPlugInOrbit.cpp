// The orbit plug-in and its three speed strategies.
#include "game/script/BrickPlugInOrbit.h"

#include <cfloat>
#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/script/ScriptPosition.h"
#include "geometry/ShapeDrawing.h"
#include "image/PixelTypes.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"
#include "runtime/PointRotation.h"
#include "runtime/StringParse.h"

// Moves a brick around a centre in a circle, at a pace that one of three interchangeable speed
// objects gives as seconds per rotation. A restart measures the start angle and the radius from
// where the brick stands and zeroes the count of rotations. Each update then adds a step to that
// count, turns it into an angle and places the brick afresh from centre, radius and angle, so
// position errors do not build up. A negative speed is turned positive with the direction
// switched, both after reading and at restart. Older text keys are converted to the current centre
// and speed objects.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(COrbitSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSecondsPerRotationOrbitSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPixelsPerSecondOrbitSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CRotationPerSecondsOrbitSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInOrbit, 1.0f)

namespace {

// The row with null text ends the table.
const CCodeStringTable DirectionTypeTable[] = {
    {CBrickPlugInOrbit::eClockwise, "Clockwise", nullptr},
    {CBrickPlugInOrbit::eCounterclockwise, "Counterclockwise", nullptr},
    {0, nullptr, nullptr},
};

constexpr float kTurn = 6.2831855f;
// Zero seconds per rotation runs as ten rotations a second.
constexpr float kZeroSecondsReplacement = 0.1f;

// A number of an older key's text as a float; out-of-range values become infinities.
float TextToFloat(const char* text, char** end)
{
    // With null text the end pointer is not written, so a caller that reads it must initialise it
    // first.
    const double value = text ? CLocaleStrtod(text, end) : 0.0;
    // Converting a finite double beyond the float range is undefined in C++, so it is caught
    // before the cast; infinities and NaN go through the cast unchanged.
    if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
        return value > 0.0 ? INFINITY : -INFINITY;
    return float(value);
}

// Returns true only when it flipped the sign, which tells the owner to switch direction. A second
// call finds a positive value and returns false, so the direction is not switched twice. NaN is
// left alone.
bool MakePositive(float* value)
{
    if (!(*value < 0.0f))
        return false;
    *value = -*value;
    return true;
}

}  // namespace

CCodeTableList DirectionTypeArray(DirectionTypeTable);

// ======================================================================================
// Speeds
// ======================================================================================

void COrbitSpeed::AddProperties() {}
COrbitSpeed::COrbitSpeed() { InitProperties(); }
COrbitSpeed::~COrbitSpeed() { FreeProperties(); }

void CSecondsPerRotationOrbitSpeed::AddProperties()
{
    auto d = Declare<CSecondsPerRotationOrbitSpeed>();
    d.Float("Speed", &CSecondsPerRotationOrbitSpeed::m_Speed).Units("Seconds Per Rotation").Default(5.0f);
}
CSecondsPerRotationOrbitSpeed::CSecondsPerRotationOrbitSpeed() { InitProperties(); }
CSecondsPerRotationOrbitSpeed::~CSecondsPerRotationOrbitSpeed() { FreeProperties(); }
float CSecondsPerRotationOrbitSpeed::GetSecondsPerRotation(CBrickPlugInOrbit*) { return m_Speed; }
bool CSecondsPerRotationOrbitSpeed::FixNegative() { return MakePositive(&m_Speed); }

void CPixelsPerSecondOrbitSpeed::AddProperties()
{
    auto d = Declare<CPixelsPerSecondOrbitSpeed>();
    d.Float("speed", &CPixelsPerSecondOrbitSpeed::m_Speed).Units("pixels per second").Default(100.0f);
}
CPixelsPerSecondOrbitSpeed::CPixelsPerSecondOrbitSpeed() { InitProperties(); }
CPixelsPerSecondOrbitSpeed::~CPixelsPerSecondOrbitSpeed() { FreeProperties(); }
bool CPixelsPerSecondOrbitSpeed::FixNegative() { return MakePositive(&m_Speed); }

float CPixelsPerSecondOrbitSpeed::GetSecondsPerRotation(CBrickPlugInOrbit* orbit)
{
    const float radius = orbit ? orbit->GetRadius() : 0.0f;
    // With radius 50 and speed 100 the circumference is about 314.16 pixels, which gives about
    // 3.14 seconds per rotation.
    const float circumference = (radius + radius) * 3.1415927f;
    // A brick standing on its centre has no circumference. The tiny non-zero result keeps Update
    // from taking its replacement for zero seconds.
    return circumference == 0.0f ? 0.0001f : circumference / m_Speed;
}

void CRotationPerSecondsOrbitSpeed::AddProperties()
{
    auto d = Declare<CRotationPerSecondsOrbitSpeed>();
    d.Float("Speed", &CRotationPerSecondsOrbitSpeed::m_Speed).Units("Rotation Per Seconds").Default(0.2f);
}
CRotationPerSecondsOrbitSpeed::CRotationPerSecondsOrbitSpeed() { InitProperties(); }
CRotationPerSecondsOrbitSpeed::~CRotationPerSecondsOrbitSpeed() { FreeProperties(); }
bool CRotationPerSecondsOrbitSpeed::FixNegative() { return MakePositive(&m_Speed); }

float CRotationPerSecondsOrbitSpeed::GetSecondsPerRotation(CBrickPlugInOrbit*)
{
    // The default of 0.2 rotations per second gives 5 seconds per rotation.
    return m_Speed == 0.0f ? 0.0f : 1.0f / m_Speed;
}

// ======================================================================================
// The orbit
// ======================================================================================

void CBrickPlugInOrbit::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInOrbit;
    auto d = Declare<C>();
    d.PObject("Center", &C::m_pCenter)
        .DefaultClass(CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo())
        .HideDelete()
        .ShowEditorInline();
    d.PObject("Speed", &C::m_pSpeed)
        .DefaultClass(CSecondsPerRotationOrbitSpeed::SGetClassInfo())
        .HideDelete()
        .ShowEditorInline();
    d.Float("Stop", &C::m_Stop)
        .Units("After Rotation")
        .Default(kStopNever)
        .Range(0.0f, 1000000.0f)
        .Step(0.25f)
        .SpecialValue(kStopNever, "Never")
        .OmitFromTextIfDefault();
    d.List<CFirstItemWhenMissingListProperty>("Direcion", &C::m_Direction, &DirectionTypeArray);
    d.Float("Ease InOut", &C::m_EaseInOut)
        .Units("%")
        .Range(0.0f, 100.0f)
        .Step(1.0f)
        .OmitFromTextIfDefault()
        .Description(
            "Ignored when there is no stop is set to never. Only used when a stop value is spefied.\n\n"
            "The Ease In/Out % defines what percent of the time the brick is accelerating and "
            "decelerating.  With the a value of 20%, the brick quickly accelerates for 10% of the time at "
            "the start of the orbit, moves at a constant speed 80% of the time, and decelerates the "
            "remaining 10% of the time at the end of the orbit.  A setting of 0% causes a jerky motion and "
            "the end points and a setting of 100% causes the brick to be always either accelerating or "
            "decelerating.");
}

CBrickPlugInOrbit::CBrickPlugInOrbit() { InitProperties(); }
CBrickPlugInOrbit::~CBrickPlugInOrbit() { FreeProperties(); }

void CBrickPlugInOrbit::ResetToDefault()
{
    CBrickPlugIn::ResetToDefault();
    // The plug-in owns its centre, so the old one is deleted before the pointer is replaced;
    // deleting null is harmless.
    delete m_pCenter;
    m_pCenter = new CScriptPositionPointRelativeToBrickStartingPosition(50.0f, 0.0f);
}

void CBrickPlugInOrbit::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    const CJString key(name ? name : "");
    // The old value is "x,y": "30,-20" gives x 30 and y -20. Without a comma directly after the
    // first number, y stays 0.
    if (key.CompareNoCase("Center Point") == 0) {
        char* end = nullptr;
        const float x = TextToFloat(value, &end);
        float y = 0.0f;
        if (end && *end == ',')
            y = TextToFloat(end + 1, nullptr);
        delete m_pCenter;
        m_pCenter = new CScriptPositionPointRelativeToBrickStartingPosition(x, y);
        return;
    }
    if (key.CompareNoCase("Seconds Per Rotation") == 0) {
        auto* speed = new CSecondsPerRotationOrbitSpeed;
        speed->ResetToDefault();
        // A negative number is stored as read; PostReadCleanUp later makes it positive and
        // switches the direction.
        speed->m_Speed = TextToFloat(value, nullptr);
        delete m_pSpeed;
        m_pSpeed = speed;
        return;
    }
    CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
}

void CBrickPlugInOrbit::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CBrickPlugIn::PostReadCleanUp(holder);
    // Must come before the FixNegative call, which uses the pointer unchecked.
    if (!m_pSpeed) {
        m_pSpeed = new CSecondsPerRotationOrbitSpeed;
        m_pSpeed->ResetToDefault();
    }
    if (m_pSpeed->FixNegative())
        SwitchDirection();
}

void CBrickPlugInOrbit::RestartFromBegining(CRestartParams*)
{
    if (!m_pCenter)
        return;
    // Catches a speed that became negative after reading. For example, -5 seconds clockwise
    // becomes 5 seconds counterclockwise.
    if (m_pSpeed && m_pSpeed->FixNegative())
        SwitchDirection();
    m_RotationsTravelled = 0.0f;
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    if (!sprite)
        return;
    // The vector runs from centre to brick, so rotating (radius, 0) by its angle leads back to the
    // brick. A brick 50 pixels left of its centre gets radius 50 and an angle of half a turn.
    const CFPoint v = sprite->m_Position - m_pCenter->GetPosition(m_pBrick);
    m_StartAngle = v.GetAngle0To2PI();
    // The angle is taken anew at each restart that finds the sprite, but a radius once known is
    // kept, so a restart does not resize the orbit.
    if (!m_RadiusKnown)
        m_Radius = v.GetLength();
    m_RadiusKnown = true;
}

void CBrickPlugInOrbit::Update(CUpdateParams* params)
{
    // A stop of zero or less never ends the orbit.
    if (m_Stop > 0.0f && m_RotationsTravelled > m_Stop) {
        params->m_Done = true;
        return;
    }
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns() || !m_pCenter)
        return;
    float seconds = m_pSpeed ? m_pSpeed->GetSecondsPerRotation(this) : 1.0f;
    if (seconds == 0.0f)
        seconds = kZeroSecondsReplacement;
    float r = 1.0f / seconds;
    if (m_Direction == eCounterclockwise)
        r = -r;
    // A step assumes 60 updates a second: 5 seconds per rotation gives 0.2 rotations a second, or
    // about 0.0033 per update.
    r /= 60.0f;
    if (m_Stop > 0.0f && m_RotationsTravelled + std::fabs(r) > m_Stop) {
        params->m_Done = true;
        // The last step is cut to what is left, so the orbit ends at the stop instead of
        // overshooting. With stop 1 and 0.999 travelled, only 0.001 is added. Done is set, yet the
        // brick is still moved to its end position below.
        const float left = m_Stop - m_RotationsTravelled;
        r = r > left ? left : (r < -left ? -left : r);
    }
    // The count grows in either direction; the direction enters the angle only through the sign
    // below.
    m_RotationsTravelled += std::fabs(r);
    const float sign = m_Direction == eClockwise ? 1.0f : -1.0f;
    float angle = m_RotationsTravelled * kTurn * sign + m_StartAngle;
    // Easing needs an end, so it applies only with a stop. The travelled share of the stop is
    // eased, then scaled back to rotations. The percentage is split between both ends: 20 becomes
    // 0.1 for each.
    if (m_EaseInOut > 0.0f && m_Stop > 0.0f)
        angle = EaseInOut(m_RotationsTravelled / m_Stop, m_EaseInOut / 200.0f) * m_Stop * kTurn * sign + m_StartAngle;
    CFPoint offset(m_Radius, 0.0f);
    RotateAccurate(&offset, angle);
    bool moved = false;
    // The centre is asked for at every update, so the orbit follows it if its position changes.
    m_pBrick->MoveToPosition(m_pCenter->GetPosition(m_pBrick) + offset, false, false, &moved, false);
}

void CBrickPlugInOrbit::EditorDraw(CEditorDrawParams* params)
{
    CBrickBaseEditorDrawParams* brickParams = params ? params->m_pBrickParams : nullptr;
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    if (!brickParams || !brickParams->m_pFrame || !m_pCenter || !sprite)
        return;
    const float f = brickParams->m_HighlightOpacity;
    // The highlight fades by darkening the colour while alpha stays 255: at opacity 0.5 it is (50,
    // 128, 50).
    const CColor green((unsigned char)std::lround(100.0f * f), (unsigned char)std::lround(255.0f * f),
                       (unsigned char)std::lround(100.0f * f), 255);
    const CFPoint centre = m_pCenter->GetPosition(m_pBrick);
    const CFPoint v = sprite->m_Position - centre;
    DrawCircle(brickParams->m_pFrame, centre, 2.0f, green);
    // The radius comes from the sprite's current position instead of the stored one, so the circle
    // passes through the brick even before a restart has measured it.
    DrawCircle(brickParams->m_pFrame, centre, MMSqrt(v.x * v.x + v.y * v.y), green);
}
