// The move-along-path plug-in: a brick carried along the path of a path polygon brick.
#include <cmath>

#include "game/bricks/BrickPathPolygon.h"
#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/script/BrickPlugInKinds.h"
#include "image/PixelTypes.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"

// Advances a progress value between 0 and 1 and places the brick at the matching point of another
// brick's polygon. The restart picks direction and progress from the loop type and the point
// nearest the brick; each update steps the progress, wraps or reverses it at the ends, eases it if
// wanted and asks the path brick for the position. m_LoopsTravelled counts towards the "Stop"
// value and doubles as the finished mark at -1. The path is looked up by name each time, so no
// pointer to it is kept between updates.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMoveAlongPath, 1.0f)

namespace {

// The closing row has the same code 0 as eConstantSpeed, so only its null name tells it apart.
const CCodeStringTable PathSpeedStrings[] = {
    {CBrickPlugInMoveAlongPath::eConstantSpeed, "Constant Speed", nullptr},
    {CBrickPlugInMoveAlongPath::eVariableSpeed, "Variable Speed", nullptr},
    {0, nullptr, nullptr},
};

const CCodeStringTable LoopTypeTable[] = {
    {CBrickPlugInMoveAlongPath::eLoopForward, "Loop Forward", nullptr},
    {CBrickPlugInMoveAlongPath::eLoopBackwards, "Loop Backwards", nullptr},
    {CBrickPlugInMoveAlongPath::eBackAndForth, "Back And Forth", nullptr},
    {CBrickPlugInMoveAlongPath::eForthAndBack, "Forth And Back", nullptr},
    {0, nullptr, nullptr},
};

// A stored time of exactly 0 runs as this; the stored value stays, so a level saved after test
// play is unchanged.
constexpr float kZeroLoopTimeReplacement = 0.1f;

// The summed length of the first k sides (none for k = 0, where the polygon would count all).
float LengthOfFirstSides(const CPolygon2D& polygon, uint32_t k) { return k == 0 ? 0.0f : polygon.GetCircumference(k); }

// Null when there is no playfield or no such brick; the callers check for both with one test.
CBrickBase* FindBrick(const CScriptReferenceToTarget& reference)
{
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->FindBrickByScriptingName(reference) : nullptr;
}

}  // namespace

CCodeTableList PathSpeedTable(PathSpeedStrings);
CCodeTableList LoopTypeArray(LoopTypeTable);

void CBrickPlugInMoveAlongPath::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMoveAlongPath;
    auto d = Declare<C>();
    d.Object("Path", &C::m_Path);
    d.Float("Time To Complete One Loop", &C::m_TimeToCompleteOneLoop)
        .Units("Seconds")
        .Default(5.0f)
        .Range(0.0f, 1000000.0f)
        .LegacyName("Time To Compleat One Loop");
    d.List<CFirstItemWhenMissingListProperty>("Path Speed Type", &C::m_PathSpeedType, &PathSpeedTable)
        .Description(
            "Variable Speed will cause the brick to move fast on long segments and slow on short segments. "
            "There brick will take the same amount of time to compleate each segment no matter how long it "
            "is.");
    // The two special values are negative and so outside the range, which lets the update tell a
    // real loop count by m_Stop > 0.
    d.Float("Stop", &C::m_Stop)
        .Units("After Loop")
        .Default(kStopNever)
        .Range(0.0f, 1000000.0f)
        .Step(0.25f)
        .SpecialValue(kStopAtEnd, "At End")
        .SpecialValue(kStopNever, "Never")
        .OmitFromTextIfDefault();
    d.List<CFirstItemWhenMissingListProperty>("Loop Type", &C::m_LoopType, &LoopTypeArray).OmitFromTextIfDefault();
    d.Float("Ease InOut", &C::m_EaseInOut)
        .Units("%")
        .Default(20.0f)
        .Range(0.0f, 100.0f)
        .Step(1.0f)
        .OmitFromTextIfDefault()
        .Description(
            "Ignored when looping. Only used for Back and Forth settings.\n\n"
            "The Ease In/Out % defines what percent of the time the brick is accelerating and "
            "decelerating.  With the default value of 20%, the brick quickly accelerates for 10% of the "
            "time at the start of the path, moves at a constant speed 80% of the time, and decelerates the "
            "remaining 10% of the time at the end of the path.  A setting of 0% causes a jerky motion and "
            "the end points and a setting of 100% causes the brick to be always either accelerating or "
            "decelerating.");
}

CBrickPlugInMoveAlongPath::CBrickPlugInMoveAlongPath() { InitProperties(); }
CBrickPlugInMoveAlongPath::~CBrickPlugInMoveAlongPath() { FreeProperties(); }

// Keeps levels with the older key loading: the name is compared without regard to case, a null
// value gives an empty path name, and other keys go on to the base class.
void CBrickPlugInMoveAlongPath::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    if (name && CJString(name).CompareNoCase("Path Name") == 0) {
        m_Path.m_Name = CJString(value ? value : "");
        return;
    }
    CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
}

void CBrickPlugInMoveAlongPath::RestartFromBegining(CRestartParams*)
{
    m_LoopsTravelled = 0.0f;
    // The backward types start at the end of the path and count down. These values stay in force
    // when no nearest point can be found below.
    if (m_LoopType == eLoopBackwards || m_LoopType == eForthAndBack) {
        m_Progress = 1.0f;
        m_Direction = -1.0f;
    } else {
        m_Progress = 0.0f;
        m_Direction = 1.0f;
    }
    // Any named brick's polygon will do here; only the update insists on a path brick.
    CBrickBase* path = FindBrick(m_Path);
    CLayeredSprite* pathSprite = path ? path->GetOwnerSprite() : nullptr;
    CLayeredSprite* ownSprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    const CPolygon2D* polygon = pathSprite ? path->GetCollisionPolygon(pathSprite) : nullptr;
    if (!polygon || polygon->GetNumPoints() < 2 || !ownSprite)
        return;
    // A back-and-forth path leaves out the last side that a loop travels: five points give four
    // sides when looping and three when going back and forth.
    const uint32_t n = polygon->GetNumPoints();
    const uint32_t sides = IsBackAndForth() ? n - 2 : n - 1;
    // The polygon's points are relative to the path's sprite, so the brick's position is made
    // relative to it as well.
    const CFPoint r = ownSprite->m_Position - pathSprite->m_Position;
    float along = 0.0f;
    const uint32_t side = polygon->FindClosestLine(&r, 99999.0f, nullptr, sides, &along);
    if (side == CPolygon2D::kNone)
        return;  // a back-and-forth path of two points has no side to search: it starts at its end
    // Each side takes an equal share of the progress: halfway along side 2 of 4 gives (0.5 + 2) /
    // 4 = 0.625. A side without length counts as its beginning.
    if (m_PathSpeedType == eVariableSpeed) {
        const float length = polygon->GetSideLength(side);
        m_Progress = ((length > 0.0f ? along / length : 0.0f) + float(side)) / float(sides);
    } else {
        // Here progress is a share of the length: with sides of 100, 50 and 50, a point 25 into
        // side 1 gives (25 + 100) / 200 = 0.625.
        const float total = LengthOfFirstSides(*polygon, sides);
        m_Progress = total > 0.0f ? (along + LengthOfFirstSides(*polygon, side)) / total : 0.0f;
    }
}

// Steps by a fixed sixtieth of a second, not by the elapsed time in params. Without a path brick
// it neither moves nor finishes, but tries again on the next update.
void CBrickPlugInMoveAlongPath::Update(CUpdateParams* params)
{
    auto* path = TemplateSafeCast<CBrickPathPolygon>(FindBrick(m_Path));
    if (!path)
        return;
    // Answers done again if the plug-in is updated after finishing, without moving the brick any
    // more.
    if (m_LoopsTravelled == -1.0f || (m_Stop > 0.0f && m_LoopsTravelled >= m_Stop)) {
        params->m_Done = true;
        return;
    }
    // Returns before the counters change, so time spent unable to move does not count as travel.
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    if (path->m_Polygon.GetNumPoints() < 2)
        return;

    const float seconds = m_TimeToCompleteOneLoop == 0.0f ? kZeroLoopTimeReplacement : m_TimeToCompleteOneLoop;
    // The share of a loop covered in one update: 5 seconds give 1/300, so a loop takes 300
    // updates.
    const float d = (1.0f / seconds) / 60.0f;
    m_LoopsTravelled += d;
    // Only marks the plug-in as done; the brick still makes this update's move.
    if (m_Stop > 0.0f && m_LoopsTravelled >= m_Stop)
        params->m_Done = true;
    m_Progress += d * m_Direction;
    const bool backAndForth = IsBackAndForth();
    if (m_Progress <= 0.0f) {
        // "At End" means an end of the path, not a full loop, so a brick that starts midway
        // finishes after less than one.
        if (m_Stop == kStopAtEnd) {
            params->m_Done = true;
            m_LoopsTravelled = -1.0f;
        }
        if (backAndForth) {
            m_Progress = 0.0f;
            m_Direction = -m_Direction;
        } else {
            // A loop keeps the overshoot, so -0.002 becomes 0.998 and the speed stays even across
            // the seam. The back-and-forth case above drops it and turns exactly at the end.
            m_Progress += 1.0f;
        }
    }
    if (m_Progress >= 1.0f) {
        if (m_Stop == kStopAtEnd) {
            params->m_Done = true;
            m_LoopsTravelled = -1.0f;
        }
        if (backAndForth) {
            m_Progress = 1.0f;
            m_Direction = -m_Direction;
        } else {
            m_Progress -= 1.0f;
        }
    }
    // The percentage covers both ends together, so 20 becomes 0.1 for each. Loops skip easing,
    // which would slow them at the seam.
    const float t = backAndForth && m_EaseInOut > 0.0f ? EaseInOut(m_Progress, m_EaseInOut / 200.0f) : m_Progress;
    CFPoint position;
    // Must match the way the restart worked out the progress: equal time per side here, share of
    // the length below.
    if (m_PathSpeedType == eVariableSpeed)
        path->GetPointOnPolygon2(t, backAndForth, &position);
    else
        path->GetPointOnPolygon(t, backAndForth, &position, -1.0f);
    bool moved = false;
    m_pBrick->MoveToPosition(position, false, false, &moved, false);
}

void CBrickPlugInMoveAlongPath::EditorDraw(CEditorDrawParams* params)
{
    CBrickBaseEditorDrawParams* brickParams = params ? params->m_pBrickParams : nullptr;
    if (!brickParams || !brickParams->m_Selected || !brickParams->m_pFrame)
        return;
    auto* path = TemplateSafeCast<CBrickPathPolygon>(FindBrick(m_Path));
    if (!path)
        return;
    const float f = brickParams->m_HighlightOpacity;
    const CColor green((unsigned char)std::lround(100.0f * f), (unsigned char)std::lround(255.0f * f),
                       (unsigned char)std::lround(100.0f * f), 255);
    // Passes the back-and-forth flag so that the drawing can follow the same choice of sides as
    // the movement.
    path->DrawPath(brickParams->m_pFrame, IsBackAndForth(), green, true);
}
