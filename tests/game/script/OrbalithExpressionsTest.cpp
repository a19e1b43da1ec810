// Game-state expressions on a playfield: ball speed and angle, the round clock's text, counts of
// balls, ships and bricks with their filters, bricks near a point, positions by name, the fire
// button of either player, empty operands, and the text forms with the old class names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "game/bricks/BrickKinds.h"
#include "game/script/OrbalithExpressions.h"
#include "game/script/ScriptPosition.h"
#include "object/ClassInfoList.h"

namespace {

// The base fixture's SetUp runs before StartLaidGame, and both run for each test here. Since a
// laid game may already hold balls or ships, a test that counts them empties the list first.
class GameStateTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
    }
    // The object becomes the context's object, which operands named "this" resolve to. It may stay
    // null for expressions that read only the playfield. The value is new for each call, so a type
    // or number left by an earlier evaluation can't pass for a result.
    CVariant Evaluate(CExpression& expression, CObject* object = nullptr)
    {
        CScriptingContext context(object);
        CVariant value;
        expression.Evaluate(context, &value);
        return value;
    }
    // The name is set before the brick joins the playfield, and the name cache is flushed
    // afterwards so that lookups by name see the new brick. Without the flush, a name looked up
    // earlier could still give its old answer. The test keeps the returned pointer but doesn't
    // delete it.
    template <class T = CTestBoxBrick>
    T* Brick(const char* name, const CFPoint& position)
    {
        auto* brick = new T;
        brick->m_ScriptingName = CJString(name);
        AddBrick(brick, position);
        BrickNameCache.Flush();
        return brick;
    }
    // The velocity belongs to what AddBall returns, not to the CFakeBall, so it has to be set
    // here, while that result is at hand.
    CFakeBall* Ball(const CFPoint& position, const CFPoint& velocity)
    {
        auto* ball = new CFakeBall;
        AddBall(Data()->m_BallListA, ball, position)->m_Velocity = velocity;
        return ball;
    }
};

}  // namespace

TEST_F(GameStateTest, BallSpeedAngleAndCountsReadTheBallList)
{
    // The value is a whole percentage of 408 pixels per second: 612 / 408 gives 150. The fraction
    // is cut, not rounded, as 407.9 comes to about 99.98 and must read 99.
    struct CSpeed {
        float m_PixelsPerSecond;
        long m_Value;
    } speeds[] = {{408.0f, 100}, {612.0f, 150}, {407.9f, 99}, {0.0f, 0}};
    CExpressionBallSpeed speed;
    for (const CSpeed& s : speeds) {
        m_Playfield.m_LastBallSpeed = s.m_PixelsPerSecond;
        const CVariant value = Evaluate(speed);
        EXPECT_EQ(value.GetType(), CVariant::eInteger);
        EXPECT_EQ(value.GetInteger(), s.m_Value) << s.m_PixelsPerSecond;
    }

    CExpressionBallAngle angle;
    CExpressionNumberOfMovingBallsInPlay moving;
    CExpressionNumberOfBallsInPlay balls;
    // With no ball there is no angle to give, so the result is an empty string and not 0, which
    // would mean a ball flying right. The two counts do give a plain 0.
    Data()->m_BallListA.Destroy();
    EXPECT_EQ(Evaluate(angle).GetType(), CVariant::eString);
    EXPECT_STREQ(Evaluate(angle).GetString().GetCharPtr(), "");
    EXPECT_EQ(Evaluate(moving).GetInteger(), 0);
    EXPECT_EQ(Evaluate(balls).GetInteger(), 0);

    Ball(CFPoint(100.0f, 100.0f), CFPoint(5.0f, 0.0f));
    EXPECT_EQ(Evaluate(angle).GetFloat(), 0.0f);
    // The list is emptied so that the angle can come only from the new ball. Straight along
    // positive y is a quarter turn, given in radians: pi / 2, about 1.5707964.
    Data()->m_BallListA.Destroy();
    Ball(CFPoint(100.0f, 100.0f), CFPoint(0.0f, 5.0f));
    EXPECT_FLOAT_EQ(Evaluate(angle).GetFloat(), 1.5707964f);
    // 1/60 pixel per step is one pixel a second: not moving; a little more is.
    Ball(CFPoint(100.0f, 100.0f), CFPoint(1.0f / 60.0f, 0.0f));
    Ball(CFPoint(100.0f, 100.0f), CFPoint(0.02f, 0.0f));
    // The three balls are the one at 5 pixels per step and the two slow ones. At 60 steps a
    // second, 0.02 is 1.2 pixels a second and counts as moving, while 1/60 sits exactly on the
    // limit and doesn't, which leaves two.
    EXPECT_EQ(Evaluate(balls).GetInteger(), 3);
    EXPECT_EQ(Evaluate(moving).GetInteger(), 2);
}

TEST_F(GameStateTest, TheRoundClockAndTheStats)
{
    CExpressionFormatedTimeSinceLevelStarted formatted;
    // The text is minutes, seconds and hundredths: 75.5 seconds is 1 minute, 15 seconds and 50
    // hundredths. Minutes have no leading zero and don't roll over into hours, so 3600.25 reads
    // 60:00:25. At 59.99 the hundredths must not round up and carry into a new minute.
    struct CCase {
        float m_Seconds;
        const char* m_Text;
    } cases[] = {{75.5f, "1:15:50"}, {0.0f, "0:00:00"}, {59.99f, "0:59:99"}, {3600.25f, "60:00:25"}};
    for (const CCase& c : cases) {
        m_Playfield.m_RoundTime = c.m_Seconds;
        EXPECT_STREQ(Evaluate(formatted).GetString().GetCharPtr(), c.m_Text);
    }
    // 12.25 is exact in a float, so the plain equality check below is sound.
    m_Playfield.m_RoundTime = 12.25f;
    CExpressionSecondsSinceLevelStarted seconds;
    EXPECT_EQ(Evaluate(seconds).GetFloat(), 12.25f);

    m_Playfield.SetNumLivesLeft(3);
    m_Playfield.m_TimesBallBouncedOffShip = 17;
    CExpressionLivesLeft lives;
    CExpressionTimesBallBouncedOffShip bounces;
    CExpressionScore score;
    EXPECT_EQ(Evaluate(lives).GetInteger(), 3);
    EXPECT_EQ(Evaluate(bounces).GetInteger(), 17);
    // The score is compared with the playfield's own figure, so the check holds whatever score the
    // laid game starts with.
    EXPECT_EQ(Evaluate(score).GetInteger(), m_Playfield.GetScore());
}

TEST_F(GameStateTest, BrickCountsFilterInvisibleAndOffScreenBricks)
{
    Brick("A", CFPoint(100.0f, 100.0f));
    CTestBoxBrick* hidden = Brick("B", CFPoint(150.0f, 100.0f));
    hidden->GetOwnerSprite()->SetVisible(false);
    Brick("C", CFPoint(-300.0f, 100.0f));  // off screen
    CTestBoxBrick* dying = Brick("D", CFPoint(200.0f, 100.0f));
    dying->GetOwnerSprite()->MarkForDeletion();
    auto* optional = new CBrickOptional;
    AddBrick(optional, CFPoint(250.0f, 100.0f));

    // Only A, B and C can count here: D is marked for deletion and the last brick is optional, so
    // neither shows up under any flags. A always counts, the first flag lets in the invisible B
    // and the second the off-screen C. Thus {false, true} gives A and C, and {true, true} gives
    // all three.
    struct CCase {
        bool m_Invisible;
        bool m_OffScreen;
        long m_Required;
    } cases[] = {{false, true, 2}, {true, true, 3}, {false, false, 1}, {true, false, 2}};
    for (const CCase& c : cases) {
        CExpressionNumberOfRequiredBricksLeft required;
        required.m_IncludeInvisibleBricks = c.m_Invisible;
        required.m_IncludeOffScreenBricks = c.m_OffScreen;
        EXPECT_EQ(Evaluate(required).GetInteger(), c.m_Required) << c.m_Invisible << c.m_OffScreen;
    }
    CExpressionNumberOfRequiredBricksLeft defaults;
    defaults.ResetToDefault();
    // In the table 2 comes only from the rows with one flag set, so the defaults let in just one
    // of B and C.
    EXPECT_EQ(Evaluate(defaults).GetInteger(), 2);

    CExpressionNumberOfBricksOfStyle style;
    style.ResetToDefault();
    style.m_BrickStyle = 0;  // every test brick has style index 0
    EXPECT_EQ(Evaluate(style).GetInteger(), 3);
    style.m_BrickStyle = 1;
    EXPECT_EQ(Evaluate(style).GetInteger(), 0);
}

TEST_F(GameStateTest, BricksNearAPointCountTheRectangleEdgesButNotMarkersOrSpaceships)
{
    // Distances are taken per axis from this brick, with a limit of 20 pixels that still counts.
    // Corner lies 20 away on both axes, about 28.3 in a straight line, so a circular test would
    // lose it. Far fails on x alone, by half a pixel.
    CTestBoxBrick* centre = Brick("Centre", CFPoint(300.0f, 200.0f));
    Brick("Right", CFPoint(320.0f, 200.0f));   // 20 px: near
    Brick("Far", CFPoint(320.5f, 180.0f));     // 20.5 px: not
    Brick("Corner", CFPoint(280.0f, 220.0f));  // both edges
    auto* marker = Brick<CBrickPositionMarker>("Marker", CFPoint(300.0f, 200.0f));
    Brick<CBrickPoisonousSpaceship>("Ship", CFPoint(305.0f, 200.0f));
    (void)marker;

    CExpressionBricksNearPosition near;
    near.ResetToDefault();
    // ResetToDefault may have filled the operand, so the old one is deleted before the pointer is
    // replaced. "this" then resolves to the centre brick passed to Evaluate.
    delete near.m_pPosition;
    near.m_pPosition = Named("this");
    // The three are Centre, Right and Corner. The marker and the ship are in range too, and each
    // adds one when its flag is switched below.
    EXPECT_EQ(Evaluate(near, centre).GetInteger(), 3);
    near.m_IgnorePositionMarkers = false;
    EXPECT_EQ(Evaluate(near, centre).GetInteger(), 4);
    near.m_CountPoisonousSpaceships = true;
    EXPECT_EQ(Evaluate(near, centre).GetInteger(), 5);
    // With no range only an exact match of position counts, so the ship, 5 pixels away, drops out
    // although its flag is still on.
    near.m_Range = CFPoint(0.0f, 0.0f);
    EXPECT_EQ(Evaluate(near, centre).GetInteger(), 2);  // the centre and the marker on it

    // Empty operands from a level file give the empty value.
    delete near.m_pPosition;
    // The pointer is cleared after the delete so that the expression never holds a dangling
    // operand. The empty value reads as "" and also as the integer 0.
    near.m_pPosition = nullptr;
    EXPECT_STREQ(Evaluate(near, centre).GetString().GetCharPtr(), "");
    EXPECT_EQ(Evaluate(near, centre).GetInteger(), 0);
    CExpressionDistanceBetweenPoints distance;
    distance.ResetToDefault();
    delete distance.m_pPoint1;
    distance.m_pPoint1 = Named("Centre");
    delete distance.m_pPoint2;
    distance.m_pPoint2 = Named("Far");
    // Centre to Far is 20.5 across and 20 up, so the distance is the root of 820.25, about 28.64.
    // Unlike the range test above, this is a straight line.
    EXPECT_FLOAT_EQ(Evaluate(distance, centre).GetFloat(), std::sqrt(20.5f * 20.5f + 20.0f * 20.0f));
    delete distance.m_pPoint2;
    distance.m_pPoint2 = nullptr;
    EXPECT_STREQ(Evaluate(distance, centre).GetString().GetCharPtr(), "");
}

TEST_F(GameStateTest, PositionsAndNamesOfBricks)
{
    CTestBoxBrick* self = Brick("Self", CFPoint(120.0f, 80.0f));
    Brick("Twin", CFPoint(200.0f, 80.0f));
    Brick("Twin", CFPoint(240.0f, 80.0f));
    // Both coordinates change, so a current position can't be mistaken for a starting one on
    // either axis.
    self->GetOwnerSprite()->SetPosition(CFPoint(125.0f, 90.0f));  // moved since its start

    CExpressionBrickXPosition x;
    CExpressionBrickYPosition y;
    x.m_Brick.m_Name = CJString("this");
    y.m_Brick.m_Name = CJString("this");
    EXPECT_EQ(Evaluate(x, self).GetFloat(), 125.0f);
    EXPECT_EQ(Evaluate(y, self).GetFloat(), 90.0f);
    // Two bricks share this name, and the one added first, at x 200, supplies the position.
    x.m_Brick.m_Name = CJString("Twin");
    EXPECT_EQ(Evaluate(x, self).GetFloat(), 200.0f);
    x.m_Brick.m_Name = CJString("Nobody");
    EXPECT_STREQ(Evaluate(x, self).GetString().GetCharPtr(), "");

    CExpressionBrickStartingXPosition startX;
    CExpressionBrickStartingYPosition startY;
    startX.m_Brick.m_Name = CJString("Self");
    startY.m_Brick.m_Name = CJString("Self");
    EXPECT_EQ(Evaluate(startX, self).GetFloat(), 120.0f);
    EXPECT_EQ(Evaluate(startY, self).GetFloat(), 80.0f);
    startX.m_Brick.m_Name = CJString("this");  // only a brick literally named so
    EXPECT_STREQ(Evaluate(startX, self).GetString().GetCharPtr(), "");

    CExpressionNumberOfBricksWithName count;
    CExpressionBrickWithNameExists exists;
    // Names match without regard to case, so "twin" finds both bricks, and an empty name finds
    // none.
    struct CCase {
        const char* m_Name;
        long m_Count;
    } cases[] = {{"Twin", 2}, {"twin", 2}, {"Self", 1}, {"Nobody", 0}, {"", 0}};
    for (const CCase& c : cases) {
        count.m_Brick.m_Name = CJString(c.m_Name);
        exists.m_Brick.m_Name = CJString(c.m_Name);
        EXPECT_EQ(Evaluate(count).GetInteger(), c.m_Count) << c.m_Name;
        // Existence is a yes or no: two bricks called Twin still give 1, not 2.
        EXPECT_EQ(Evaluate(exists).GetInteger(), c.m_Count ? 1 : 0) << c.m_Name;
    }

    CExpressionThisBricksName name;
    EXPECT_STREQ(Evaluate(name, self).GetString().GetCharPtr(), "Self");
    CScriptingContext none(nullptr);
    CVariant untouched;
    // With no object in the context, the expression must leave the caller's value alone. The 7 is
    // there to show that, and Evaluate is called directly because the helper would supply a value
    // of its own.
    untouched.SetInteger(7);
    name.Evaluate(none, &untouched);
    EXPECT_EQ(untouched.GetInteger(), 7);
}

TEST_F(GameStateTest, FireCountsForEitherPlayerAndShipsCountWithOrWithoutTheDestroyed)
{
    // Both players share the same action numbers, 0 to shoot and 1 to recall, but use different
    // keys. That way each key press below can be traced to one player and one action.
    CControlConfiguration first(false, 0, CControlConfiguration::kNone, 2);
    CControlConfiguration second(false, 1, CControlConfiguration::kNone, 2);
    for (CControlConfiguration* controls : {&first, &second}) {
        controls->DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
        controls->DefineAction(1, CJString("General"), CJString("Recall To Ship"), eActionContinuous, 0, 0, false);
    }
    first.SetActionConfig(0, 57, 0, 0, 0);
    second.SetActionConfig(0, 28, 0, 0, 0);
    second.SetActionConfig(1, 19, 0, 0, 0);
    // The laid game's ships go first, so that the two added here are the only ones counted and
    // asked for their controls.
    Data()->m_PlayerShips.Destroy();
    CLayeredSprite* one = AddSprite(Data()->m_PlayerShips, nullptr, CFPoint(200.0f, 560.0f));
    one->AttachAI(new CFakeShip(one, 0, &first));
    CLayeredSprite* two = AddSprite(Data()->m_PlayerShips, nullptr, CFPoint(400.0f, 560.0f));
    two->AttachAI(new CFakeShip(two, 1, &second));

    CExpressionFireButtonPressed fire;
    CExpressionRecallButtonPressed recall;
    // A key change reaches the expressions only through the control configurations, so both are
    // updated after each press or release.
    auto press = [&](unsigned int key, bool down) {
        if (down)
            CKeyboard::Instance().SetKeyDown(key);
        else
            CKeyboard::Instance().SetKeyUp(key);
        first.Update(false, false);
        second.Update(false, false);
    };
    EXPECT_EQ(Evaluate(fire).GetInteger(), 0);
    press(28, true);  // the second player
    EXPECT_EQ(Evaluate(fire).GetInteger(), 1);
    // Shooting must not read as recalling, though the same player holds both actions.
    EXPECT_EQ(Evaluate(recall).GetInteger(), 0);
    press(28, false);
    press(19, true);
    EXPECT_EQ(Evaluate(recall).GetInteger(), 1);
    press(19, false);
    press(57, true);  // the first player
    EXPECT_EQ(Evaluate(fire).GetInteger(), 1);
    press(57, false);
    first.Update(false, false);
    second.Update(false, false);
    EXPECT_EQ(Evaluate(fire).GetInteger(), 0);

    CExpressionNumberOfPlayerShips ships;
    ships.ResetToDefault();
    // Hiding a ship is enough to make it count as destroyed. It's included by default, giving 2,
    // and left out once the flag is off.
    two->SetVisible(false);
    EXPECT_EQ(Evaluate(ships).GetInteger(), 2);
    ships.m_IncludeDestroyedShipsInCount = false;
    EXPECT_EQ(Evaluate(ships).GetInteger(), 1);
    // The ships hold pointers to the two local configurations, so they are destroyed before those
    // go out of scope.
    Data()->m_PlayerShips.Destroy();
}

// No playfield is set up here, as the classes are only created, written and read, never evaluated.
TEST(GameStateExpressions, EveryClassReadsItsTextBackAndOldNamesStillRead)
{
    const char* kinds[] = {"CExpressionPlayerName",
                           "CExpressionRingsCollectedOnThisLevel",
                           "CExpressionTimesBallBouncedOffShip",
                           "CExpressionScore",
                           "CExpressionLivesLeft",
                           "CExpressionSecondsSinceLevelStarted",
                           "CExpressionFormatedTimeSinceLevelStarted",
                           "CExpressionBallSpeed",
                           "CExpressionBallAngle",
                           "CExpressionNumberOfBallsInPlay",
                           "CExpressionNumberOfMovingBallsInPlay",
                           "CExpressionNumberOfPlayerShips",
                           "CExpressionNumberOfBricksOfStyle",
                           "CExpressionNumberOfRequiredBricksLeft",
                           "CExpressionNumberOfBricksWithName",
                           "CExpressionBrickWithNameExists",
                           "CExpressionBrickXPosition",
                           "CExpressionBrickYPosition",
                           "CExpressionBrickStartingXPosition",
                           "CExpressionBrickStartingYPosition",
                           "CExpressionDistanceBetweenPoints",
                           "CExpressionBricksNearPosition",
                           "CExpressionThisBricksName",
                           "CExpressionRecallButtonPressed",
                           "CExpressionFireButtonPressed"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        // Classes are found by name, as when reading text, so a class missing from the list fails
        // here before the record is used.
        CClassInfo* record = GetClassInfoList()->Find(kind, nullptr);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<CObject> object(record->New(__FILE__, __LINE__));
        object->ResetToDefault();
        const std::string text = WriteTextToMemory(*object);
        CMemFileBuf* buffer = new CMemFileBuf();
        buffer->Write(text.data(), uint32_t(text.size()));
        // Writing leaves the position at the end, so the buffer is rewound before loading.
        buffer->SeekAbsolute(0);
        CJString error;
        std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
        ASSERT_NE(read, nullptr) << error.GetCharPtr();
        // Comparing the two texts covers every field the text carries, without needing an equality
        // test for each class.
        EXPECT_EQ(WriteTextToMemory(*read), text);
    }
    // An old name must lead to the very same class record as the current one. The lookup goes by
    // this exact string, so its spelling has to stay as it is.
    EXPECT_EQ(GetClassInfoList()->Find("CExpressionTimmedBallBouncedOffShip", nullptr),
              CExpressionTimesBallBouncedOffShip::SGetClassInfo());
    EXPECT_EQ(GetClassInfoList()->Find("CExpressionPlayerIsRecalling", nullptr),
              CExpressionRecallButtonPressed::SGetClassInfo());
}
