// The game-state expressions.
#include "game/script/OrbalithExpressions.h"

#include <cmath>

#include "app/ConfigControl.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/bricks/BrickSwitch.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/progress/Stats.h"
#include "game/script/ScriptPosition.h"
#include "object/PropertyDeclaration.h"

// Lets level scripts ask about the running game: stats, balls, ships, bricks and distances. An
// Evaluate looks up the current playfield or its simulation data when it is called and puts its
// answer in the result variant; nothing is remembered between calls. When there is no playfield,
// stats and counts give 0 and yes-or-no questions give false, while lookups of a brick's position
// give an empty string. AddProperties registers a class's editor group and editable fields, and
// the helpers in the unnamed namespace hold the null checks and brick filters that several
// expressions share.
IMPLEMENT_PERSISTENT_CLASS(CExpressionPlayerName, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionRingsCollectedOnThisLevel, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionTimesBallBouncedOffShip, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionScore, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionLivesLeft, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionSecondsSinceLevelStarted, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionFormatedTimeSinceLevelStarted, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBallSpeed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBallAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfBallsInPlay, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfMovingBallsInPlay, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionThisBricksName, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionFireButtonPressed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionRecallButtonPressed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfPlayerShips, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfBricksOfStyle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfRequiredBricksLeft, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumberOfBricksWithName, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBrickWithNameExists, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBrickXPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBrickYPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBrickStartingXPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBrickStartingYPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionDistanceBetweenPoints, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBricksNearPosition, 1.0f)

namespace {

// Null when there is no playfield, so callers test this one pointer instead of checking the
// playfield and its data separately.
CPlayfieldSimulationData* Simulation()
{
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->GetSimulationData() : nullptr;
}

// Can be null, when the script's object is not a brick. The name expression tests for that; the
// position lookups pass the pointer on as it is.
CBrickBase* ContextBrick(const CScriptingContext& context) { return TemplateSafeCast<CBrickBase>(context.GetObject()); }

// An empty string stands for "no answer". A 0 would not do, because it is also a real coordinate,
// angle or count.
void SetEmpty(CVariant* result) { result->SetString(CJString()); }

// A count of whole units from a float that levels and rounds can make as large as they like.
long Truncated(float value)
{
    // Just under 2147483647, the largest value of a 32-bit long. Converting a float beyond the
    // range of the integer type is undefined, so the value is clamped before the cast.
    const float kLimit = 2.0e9f;
    // Only NaN differs from itself. Both comparisons of the clamp below are false for NaN, so
    // without this line it would reach the cast.
    if (!(value == value))
        return 0;
    return long(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

// The filter of the two brick counts: live, visible (unless asked) and on screen (unless asked).
template <class TTest>
long CountBricks(bool includeInvisible, bool includeOffScreen, TTest test)
{
    CPlayfieldSimulationData* data = Simulation();
    if (!data)
        return 0;
    // A brick has to pass the deletion, visibility, kind and screen checks, in that order, before
    // the caller's test sees it.
    long count = 0;
    CSpriteList& bricks = data->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        // A sprite marked for deletion is still in the list; without this check a brick on its way
        // out would go on being counted until it is removed.
        if (!sprite || sprite->IsMarkedForDeletion())
            continue;
        if (!sprite->IsVisible() && !includeInvisible)
            continue;
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->GetAI());
        // The null check comes first because the right-hand side calls into the brick. IsOnScreen
        // is asked only when off-screen bricks are to be left out.
        if (!brick || (!includeOffScreen && !brick->IsOnScreen()))
            continue;
        // The brick is never null here, so the tests passed in can use it without checking.
        if (test(brick))
            ++count;
    }
    return count;
}

// Whether a player steering a ship holds the control action now or held it in the last update.
bool AnyShipHolds(unsigned int action)
{
    CPlayfieldSimulationData* data = Simulation();
    if (!data)
        return false;
    // With several ships, one player holding the control is enough; the loop stops at the first.
    CSpriteList& ships = data->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        CSprite* sprite = ships.GetSprite(i);
        // A ship's sprite may be driven by something other than a player, or by nothing.
        // dynamic_cast gives null in both cases, and the ship is passed over.
        auto* player = sprite ? dynamic_cast<CPlayerAI*>(sprite->GetAI()) : nullptr;
        CControlConfiguration* controls = player ? player->GetControls() : nullptr;
        if (controls && controls->IsStillHeld(action))
            return true;
    }
    return false;
}

bool PositionOfName(const CScriptReferenceToTarget& reference, const CScriptingContext& context, CFPoint* position)
{
    // The context brick goes along with the reference, so the lookup can take into account which
    // brick is asking. Read *position only after a true result.
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield &&
           playfield->GetPositionOfBrickByScriptingName(reference, position, ContextBrick(context), nullptr);
}

CBrickBase* BrickNamed(const CScriptReferenceToTarget& reference)
{
    // Looks the reference up without a context brick, unlike PositionOfName. Null means no such
    // brick or no playfield.
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->FindBrickByScriptingName(reference) : nullptr;
}

}  // namespace

// ======================================================================================
// Stats
// ======================================================================================

#define ORB_STATS_EXPRESSION(C, Group)               \
    void C::AddProperties()                          \
    {                                                \
        SGetClassInfo()->SetGroupToPutThisIn(Group); \
        Declare<C>();                                \
    }                                                \
    C::C() { InitProperties(); }                     \
    C::~C() { FreeProperties(); }

// These classes have no editable fields, so the macro supplies their whole set-up and only
// Evaluate is written out by hand. The second argument is the editor group. A class that needs a
// property or a legacy name cannot use it and spells out its AddProperties, as the next one does.
ORB_STATS_EXPRESSION(CExpressionPlayerName, "Stats")
ORB_STATS_EXPRESSION(CExpressionRingsCollectedOnThisLevel, "Stats")
ORB_STATS_EXPRESSION(CExpressionScore, "Stats")
ORB_STATS_EXPRESSION(CExpressionLivesLeft, "Stats")
ORB_STATS_EXPRESSION(CExpressionSecondsSinceLevelStarted, "Stats")
ORB_STATS_EXPRESSION(CExpressionFormatedTimeSinceLevelStarted, "Stats")
ORB_STATS_EXPRESSION(CExpressionBallSpeed, "Playfield State")
ORB_STATS_EXPRESSION(CExpressionBallAngle, "Playfield State")
ORB_STATS_EXPRESSION(CExpressionNumberOfBallsInPlay, "Playfield State")
ORB_STATS_EXPRESSION(CExpressionNumberOfMovingBallsInPlay, "Playfield State")

void CExpressionTimesBallBouncedOffShip::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Stats");
    // A second name registered for the class. Keep it letter for letter, odd spelling included: it
    // can only match text that is written the same way.
    SGetClassInfo()->SetClassLegacyName("CExpressionTimmedBallBouncedOffShip");
    Declare<CExpressionTimesBallBouncedOffShip>();
}
CExpressionTimesBallBouncedOffShip::CExpressionTimesBallBouncedOffShip() { InitProperties(); }
CExpressionTimesBallBouncedOffShip::~CExpressionTimesBallBouncedOffShip() { FreeProperties(); }

// No group is set here, nor for the two button expressions below, so these three keep whatever
// group the class info starts with.
void CExpressionThisBricksName::AddProperties() { Declare<CExpressionThisBricksName>(); }
CExpressionThisBricksName::CExpressionThisBricksName() { InitProperties(); }
CExpressionThisBricksName::~CExpressionThisBricksName() { FreeProperties(); }

void CExpressionFireButtonPressed::AddProperties() { Declare<CExpressionFireButtonPressed>(); }
CExpressionFireButtonPressed::CExpressionFireButtonPressed() { InitProperties(); }
CExpressionFireButtonPressed::~CExpressionFireButtonPressed() { FreeProperties(); }

void CExpressionRecallButtonPressed::AddProperties()
{
    // Registered in addition to the class's present name; as with the other legacy name, its exact
    // spelling is what counts.
    SGetClassInfo()->SetClassLegacyName("CExpressionPlayerIsRecalling");
    Declare<CExpressionRecallButtonPressed>();
}
CExpressionRecallButtonPressed::CExpressionRecallButtonPressed() { InitProperties(); }
CExpressionRecallButtonPressed::~CExpressionRecallButtonPressed() { FreeProperties(); }

void CExpressionPlayerName::Evaluate(CScriptingContext&, CVariant* result)
{
    // The one stat that does not come from the playfield, so it has an answer even when no level
    // is running.
    result->SetString(CInfo::GetPlayerName());
}

void CExpressionRingsCollectedOnThisLevel::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    result->SetInteger(playfield ? long(playfield->GetCoinsCollectedOnThisRound()) : 0);
}

void CExpressionTimesBallBouncedOffShip::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    result->SetInteger(playfield ? long(playfield->m_TimesBallBouncedOffShip) : 0);
}

void CExpressionScore::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    result->SetInteger(playfield ? playfield->GetScore() : 0);
}

void CExpressionLivesLeft::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    result->SetInteger(playfield ? long(playfield->GetNumLivesLeft()) : 0);
}

void CExpressionSecondsSinceLevelStarted::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // The same clock that the formatted version below turns into text. Use this one for arithmetic
    // and comparisons, as it keeps the fraction of a second.
    result->SetFloat(playfield ? playfield->m_RoundTime : 0.0f);
}

void CExpressionFormatedTimeSinceLevelStarted::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    float seconds = playfield ? playfield->m_RoundTime : 0.0f;
    // A clock past the integer range would not convert; no round lasts that long.
    const float kLongest = 1.0e9f;
    // NaN fails the self-comparison and becomes 0, as does a negative clock, so the formatter gets
    // a plain non-negative number.
    if (!(seconds == seconds) || seconds < 0.0f)
        seconds = 0.0f;
    if (seconds > kLongest)
        seconds = kLongest;
    CJString text;
    // The first field is unpadded and the other two are filled with zeros to two digits, so the
    // numbers 1, 2 and 5 print as 1:02:05.
    text.FormatTime("%d:%02d:%02d", seconds);
    result->SetString(text);
}

// ======================================================================================
// Balls and ships
// ======================================================================================

void CExpressionBallSpeed::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    const float speed = playfield ? playfield->m_LastBallSpeed : 0.0f;
    // The speed as a whole percentage of 408: 204 gives 50, 408 gives 100 and 612 gives 150. The
    // fraction is cut off, not rounded, so 407 (99.75) gives 99.
    result->SetInteger(Truncated(speed / 408.0f * 100.0f));
}

void CExpressionBallAngle::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfieldSimulationData* data = Simulation();
    // Only the first ball in the list is looked at; with several in play the others have no
    // influence. The count is checked before entry 0 is fetched.
    CSprite* ball = data && data->m_BallListA.GetCount() ? data->m_BallListA.GetSprite(0) : nullptr;
    if (!ball) {
        SetEmpty(result);
        return;
    }
    // An angle in radians, so a quarter turn is about 1.57. CExpressionAsOffsetAngle0to360 works
    // in degrees and needs a converted value.
    result->SetFloat(ball->m_Velocity.GetAngle0To2PI());
}

void CExpressionNumberOfBallsInPlay::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfieldSimulationData* data = Simulation();
    // The plain length of the list, whether or not the balls are moving; the next expression
    // filters by speed.
    result->SetInteger(data ? long(data->m_BallListA.GetCount()) : 0);
}

void CExpressionNumberOfMovingBallsInPlay::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfieldSimulationData* data = Simulation();
    long moving = 0;
    // The data pointer is tested in the loop condition, so without a simulation the loop never
    // runs and the answer is 0.
    for (unsigned int i = 0; data && i < data->m_BallListA.GetCount(); ++i) {
        CSprite* ball = data->m_BallListA.GetSprite(i);
        // A ball counts as moving when its velocity is longer than 1/60, about 0.0167. A length of
        // 0.01 gives 0.6 and is taken as at rest, 0.02 gives 1.2 and is counted. The margin keeps
        // a tiny leftover velocity from passing for movement.
        if (ball && ball->m_Velocity.GetLength() * 60.0f > 1.0f)
            ++moving;
    }
    result->SetInteger(moving);
}

void CExpressionNumberOfPlayerShips::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Playfield State");
    auto d = Declare<CExpressionNumberOfPlayerShips>();
    // On by default, so the plain count is that of the ships in the list, visible or not.
    d.Bool("Include Destroyed Ships In Count", &CExpressionNumberOfPlayerShips::m_IncludeDestroyedShipsInCount)
        .Default(true);
}
CExpressionNumberOfPlayerShips::CExpressionNumberOfPlayerShips() { InitProperties(); }
CExpressionNumberOfPlayerShips::~CExpressionNumberOfPlayerShips() { FreeProperties(); }

void CExpressionNumberOfPlayerShips::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfieldSimulationData* data = Simulation();
    long ships = 0;
    for (unsigned int i = 0; data && i < data->m_PlayerShips.GetCount(); ++i) {
        CSprite* ship = data->m_PlayerShips.GetSprite(i);
        // Visibility is the only sign of destruction used here. With the option off, a ship hidden
        // for any other reason drops out of the count as well.
        if (ship && (m_IncludeDestroyedShipsInCount || ship->IsVisible()))
            ++ships;
    }
    result->SetInteger(ships);
}

// Action 0 is the fire control and action 1, used below, the recall control. The numbers have to
// agree with the order of actions in the control configuration. Because the helper also accepts
// the previous update, the answer stays true for one update after release.
void CExpressionFireButtonPressed::Evaluate(CScriptingContext&, CVariant* result) { result->SetBool(AnyShipHolds(0)); }

void CExpressionRecallButtonPressed::Evaluate(CScriptingContext&, CVariant* result)
{
    result->SetBool(AnyShipHolds(1));
}

// ======================================================================================
// Bricks
// ======================================================================================

void CExpressionNumberOfBricksOfStyle::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Playfield State");
    // This text for the designer fits the case where invisible bricks are left out and off-screen
    // ones included; changing either option below changes what is counted.
    SGetClassInfo()->SetClassDescription(
        "Has a value equal to the number of bricks left in the level that use the specific brick style. Does not "
        "count inviable bricks. Does count off screen bricks.");
    auto d = Declare<CExpressionNumberOfBricksOfStyle>();
    // The designer picks from the style sheet array, and Evaluate compares the stored number with
    // a brick's style sheet index, so both must number the styles alike.
    d.List<CFirstItemWhenMissingListProperty>("Brick Style", &CExpressionNumberOfBricksOfStyle::m_BrickStyle,
                                              CBrickStyleSheetArray::Instance());
    d.Bool("Include Invisible Bricks", &CExpressionNumberOfBricksOfStyle::m_IncludeInvisibleBricks);
    d.Bool("Include Off Screen Bricks", &CExpressionNumberOfBricksOfStyle::m_IncludeOffScreenBricks).Default(true);
}
CExpressionNumberOfBricksOfStyle::CExpressionNumberOfBricksOfStyle() { InitProperties(); }
CExpressionNumberOfBricksOfStyle::~CExpressionNumberOfBricksOfStyle() { FreeProperties(); }

void CExpressionNumberOfBricksOfStyle::Evaluate(CScriptingContext&, CVariant* result)
{
    // Copied to a local so that the lambda captures a plain number and does not need the
    // expression object.
    const unsigned int style = m_BrickStyle;
    result->SetInteger(CountBricks(m_IncludeInvisibleBricks, m_IncludeOffScreenBricks,
                                   [style](CBrickBase* brick) { return brick->GetStyleSheetIndex() == style; }));
}

void CExpressionNumberOfRequiredBricksLeft::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Playfield State");
    // As with the style count, the wording matches invisible bricks left out and off-screen ones
    // included.
    SGetClassInfo()->SetClassDescription(
        "Has a value equal to the number of destructible bricks left in the level. Does not count inviable bricks. "
        "Does count off screen bricks.");
    auto d = Declare<CExpressionNumberOfRequiredBricksLeft>();
    d.Bool("Include Invisible Bricks", &CExpressionNumberOfRequiredBricksLeft::m_IncludeInvisibleBricks);
    d.Bool("Include Off Screen Bricks", &CExpressionNumberOfRequiredBricksLeft::m_IncludeOffScreenBricks).Default(true);
}
CExpressionNumberOfRequiredBricksLeft::CExpressionNumberOfRequiredBricksLeft() { InitProperties(); }
CExpressionNumberOfRequiredBricksLeft::~CExpressionNumberOfRequiredBricksLeft() { FreeProperties(); }

void CExpressionNumberOfRequiredBricksLeft::Evaluate(CScriptingContext&, CVariant* result)
{
    // The brick itself says whether it is required, and it is asked again at each evaluation, so a
    // brick whose answer changes during play enters or leaves the count.
    result->SetInteger(CountBricks(m_IncludeInvisibleBricks, m_IncludeOffScreenBricks,
                                   [](CBrickBase* brick) { return brick->NeedToDestroyToWin(); }));
}

// For expressions whose one property is the brick reference "Brick"; the class must have an
// m_Brick member. Passing nullptr as Description leaves the class without a description, which is
// why it is tested before use.
#define ORB_NAMED_BRICK_EXPRESSION(C, Description)               \
    void C::AddProperties()                                      \
    {                                                            \
        SGetClassInfo()->SetGroupToPutThisIn("Playfield State"); \
        if (Description)                                         \
            SGetClassInfo()->SetClassDescription(Description);   \
        auto d = Declare<C>();                                   \
        d.Object("Brick", &C::m_Brick);                          \
    }                                                            \
    C::C() { InitProperties(); }                                 \
    C::~C() { FreeProperties(); }

ORB_NAMED_BRICK_EXPRESSION(CExpressionNumberOfBricksWithName,
                           "Has a value equal to the number of bricks that exist with the specified name.")
ORB_NAMED_BRICK_EXPRESSION(CExpressionBrickWithNameExists,
                           "Has a value of true (1) or 1 or more bricks the the name exists other has a value of "
                           "false (0).")
ORB_NAMED_BRICK_EXPRESSION(CExpressionBrickXPosition, nullptr)
ORB_NAMED_BRICK_EXPRESSION(CExpressionBrickYPosition, nullptr)
ORB_NAMED_BRICK_EXPRESSION(CExpressionBrickStartingXPosition, nullptr)
ORB_NAMED_BRICK_EXPRESSION(CExpressionBrickStartingYPosition, nullptr)

void CExpressionNumberOfBricksWithName::Evaluate(CScriptingContext&, CVariant* result)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // The single lookup settles the case of an unknown name, so the array is built only when there
    // is something to put in it.
    if (!playfield || !playfield->FindBrickByScriptingName(m_Brick)) {
        result->SetInteger(0);
        return;
    }
    CArrayPOD<CBrickBase*> found;
    // The array collects pointers just for their number and goes away at the end of the call; the
    // bricks are not touched. The visibility and screen options of CountBricks play no part in
    // this count.
    playfield->FindBricksByScriptingName(m_Brick, &found, false);
    result->SetInteger(long(found.GetCount()));
}

void CExpressionBrickWithNameExists::Evaluate(CScriptingContext&, CVariant* result)
{
    // False both for a name that no brick has and when there is no playfield.
    result->SetBool(BrickNamed(m_Brick) != nullptr);
}

void CExpressionBrickXPosition::Evaluate(CScriptingContext& context, CVariant* result)
{
    CFPoint position;
    // Where the brick is now, as opposed to the starting position further down. The variable is
    // read only on success, so a failed lookup gives an empty result and not a stale coordinate.
    if (PositionOfName(m_Brick, context, &position))
        result->SetFloat(position.x);
    else
        SetEmpty(result);
}

void CExpressionBrickYPosition::Evaluate(CScriptingContext& context, CVariant* result)
{
    CFPoint position;
    if (PositionOfName(m_Brick, context, &position))
        result->SetFloat(position.y);
    else
        SetEmpty(result);
}

void CExpressionBrickStartingXPosition::Evaluate(CScriptingContext&, CVariant* result)
{
    // The reference alone decides which brick is meant; the brick running the script is not passed
    // on, as it is for the current position. The value is the start position in screen space, so
    // movement since then is not simply read from the sprite.
    if (CBrickBase* brick = BrickNamed(m_Brick))
        result->SetFloat(brick->GetStartPositionInScreenSpace().x);
    else
        SetEmpty(result);
}

void CExpressionBrickStartingYPosition::Evaluate(CScriptingContext&, CVariant* result)
{
    if (CBrickBase* brick = BrickNamed(m_Brick))
        result->SetFloat(brick->GetStartPositionInScreenSpace().y);
    else
        SetEmpty(result);
}

void CExpressionThisBricksName::Evaluate(CScriptingContext& context, CVariant* result)
{
    // There is no else branch: when the script's object is not a brick, the result keeps what the
    // caller had in it, not an empty string.
    if (CBrickBase* brick = ContextBrick(context))
        result->SetString(brick->GetScriptingName());
}

// ======================================================================================
// Points
// ======================================================================================

void CExpressionDistanceBetweenPoints::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Playfield State");
    auto d = Declare<CExpressionDistanceBetweenPoints>();
    // A new point starts out as a named-object position, edited in place. The editor offers no way
    // to delete it, yet Evaluate still checks for null, since the pointer may be missing all the
    // same.
    d.PObject("Point 1", &CExpressionDistanceBetweenPoints::m_pPoint1)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.PObject("Point 2", &CExpressionDistanceBetweenPoints::m_pPoint2)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}
CExpressionDistanceBetweenPoints::CExpressionDistanceBetweenPoints() { InitProperties(); }
CExpressionDistanceBetweenPoints::~CExpressionDistanceBetweenPoints() { FreeProperties(); }

void CExpressionDistanceBetweenPoints::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pPoint1 || !m_pPoint2) {
        SetEmpty(result);
        return;
    }
    // Both points are worked out for the same brick, so positions that depend on the asking brick
    // share one frame of reference.
    CBrickBase* brick = ContextBrick(context);
    const CFPoint a = m_pPoint1->GetPosition(brick);
    const CFPoint b = m_pPoint2->GetPosition(brick);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // The straight-line distance: offsets of 3 and 4 give 5. The order of the points does not
    // matter, since the differences are squared.
    result->SetFloat(std::sqrt(dx * dx + dy * dy));
}

void CExpressionBricksNearPosition::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Playfield State");
    auto d = Declare<CExpressionBricksNearPosition>();
    d.PObject("Position", &CExpressionBricksNearPosition::m_pPosition)
        .DefaultClass(CScriptPositionNamedObject::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    // Half-extents, not full sizes: 20, 20 covers a box 40 wide and 40 high, centred on the
    // position.
    d.FPoint("Range", &CExpressionBricksNearPosition::m_Range).Default(20.0f, 20.0f);
    d.Bool("Ignore Position Markers", &CExpressionBricksNearPosition::m_IgnorePositionMarkers).Default(true);
    d.Bool("Count Poisonous Spaceships", &CExpressionBricksNearPosition::m_CountPoisonousSpaceships);
}
CExpressionBricksNearPosition::CExpressionBricksNearPosition() { InitProperties(); }
CExpressionBricksNearPosition::~CExpressionBricksNearPosition() { FreeProperties(); }

void CExpressionBricksNearPosition::Evaluate(CScriptingContext& context, CVariant* result)
{
    CPlayfieldSimulationData* data = Simulation();
    // An empty result means the question could not be asked; 0 means that it was and nothing lay
    // in range.
    if (!m_pPosition || !data) {
        SetEmpty(result);
        return;
    }
    // Worked out once before the loop, so the bricks are measured against one fixed point.
    const CFPoint p = m_pPosition->GetPosition(ContextBrick(context));
    long near = 0;
    CSpriteList& bricks = data->m_Bricks;
    // Hidden and off-screen bricks count here, unlike in CountBricks with its options off. The
    // brick running the script gets no exception either: it is counted when its own sprite lies in
    // range. Distance is measured to the sprite's position, not to its edges, and a brick exactly
    // at the limit is included.
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        if (!sprite)
            continue;
        // The distance first: it rules out most bricks, and the kind tests cost far more.
        if (!(std::fabs(p.x - sprite->m_Position.x) <= m_Range.x && std::fabs(p.y - sprite->m_Position.y) <= m_Range.y))
            continue;
        // Needed only to tell the kinds apart. A null pointer fails both casts, so a sprite with
        // no AI is counted.
        CSpriteAI* brick = sprite->GetAI();
        if (m_IgnorePositionMarkers && dynamic_cast<CBrickPositionMarker*>(brick))
            continue;
        // Poisonous spaceships are kept in the brick list too, so they have to be left out
        // explicitly unless the designer asks for them.
        if (!m_CountPoisonousSpaceships && dynamic_cast<CBrickPoisonousSpaceship*>(brick))
            continue;
        ++near;
    }
    result->SetInteger(near);
}
