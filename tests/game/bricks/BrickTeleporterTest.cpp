// Teleporters: an entrance without an exit swallows nothing; exits of the group chosen evenly by
// the gameplay generator (a replayed seed repeats them), other groups never, group names matched
// without case; an exit hit does nothing; the hitter keeps its offset and velocity, or with a
// forced angle (the exit's winning) lands on the exit's centre turned to it; never destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "game/bricks/BrickTeleporter.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

// Fixture with an entrance and an exit that form a pair, an exit of another group and an entrance
// with no partner. "Blue" and "blue" differ in case on purpose, so every test that uses this pair
// also relies on group names matching without case.
class BrickTeleporterTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteResource("Test/Zap.Audio.txt", "CRecordingAudio\n{\n}\n");
        const struct {
            const char* name;
            const char* type;
            const char* group;
        } sheets[] = {{"Test/Blue In", "Entrance", "Blue"},
                      {"Test/Blue Out", "Exit", "blue"},
                      {"Test/Red Out", "Exit", "Red"},
                      {"Test/Green In", "Entrance", "Green"}};
        // All four sheets share their sequences and sound, so the count of "Test/Zap" covers a
        // teleport through whichever of them is used.
        for (const auto& s : sheets)
            WriteStyleSheet(s.name, std::string("CBrickStyleSheetTeleporter\n{\n\tType=") + s.type +
                                        "\n\tTeleporter Group Name=" + s.group +
                                        "\n\tPrimary Sequence=Bricks/Normal/Red\n"
                                        "\tActivated Sequence=Bricks/Switch Flip\n\tTeleport Sound=Test/Zap\n}\n");
        RebuildLists();
        CRecordingAudio::s_Played.clear();
    }
    static unsigned int Shown(CSprite* sprite)
    {
        // A sprite that is not layered, or has no first layer, gives NotFound instead of a crash.
        auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
        CSpriteLayer* layer = layered ? layered->GetLayer(0) : nullptr;
        return layer ? DefaultSequenceList.GetObjectIndexForPObject(layer->GetSequence()) : CVirtualArray::NotFound;
    }
};

}  // namespace

TEST_F(BrickTeleporterTest, AnEntranceWithoutAnExitOfItsGroupSwallowsNothing)
{
    // An exit does exist, but of group Red, so the Green entrance must find nothing rather than
    // fall back on it.
    Place("Test/Red Out", 100.0f, 100.0f);
    CLayeredSprite* entrance = Place("Test/Green In", 300.0f, 300.0f);
    CTestHitter ball;
    ball.m_Sprite.SetPosition(295.0f, 300.0f);
    ball.m_Sprite.m_Velocity = CFPoint(2.0f, -1.0f);
    // Position, velocity and sound log all have to stay as they were; a hitter moved or stopped
    // without an exit would be lost to the game.
    EXPECT_FALSE(BrickOf(entrance)->WasHit(&ball, CFPoint()));
    EXPECT_EQ(ball.m_Sprite.m_Position, CFPoint(295.0f, 300.0f));
    EXPECT_EQ(ball.m_Sprite.m_Velocity, CFPoint(2.0f, -1.0f));
    EXPECT_EQ(Plays("Test/Zap"), 0);
    EXPECT_TRUE(BrickOf(entrance)->HitterShouldPass(&ball));
}

TEST_F(BrickTeleporterTest, TheHitterKeepsItsOffsetAndVelocityAndTheExitAnimatesOnce)
{
    CLayeredSprite* entrance = Place("Test/Blue In", 300.0f, 300.0f);
    CLayeredSprite* exit = Place("Test/Blue Out", 100.0f, 150.0f);
    CTestHitter ball;
    ball.m_Sprite.SetPosition(295.0f, 300.0f);
    ball.m_Sprite.m_Velocity = CFPoint(2.0f, -1.0f);
    EXPECT_FALSE(BrickOf(entrance)->WasHit(&ball, CFPoint())) << "no damage";
    // The ball was 5 left of the entrance's centre (295 - 300 = -5, 0), and the same offset from
    // the exit at (100, 150) gives (95, 150).
    EXPECT_EQ(ball.m_Sprite.m_Position, CFPoint(95.0f, 150.0f));
    EXPECT_EQ(ball.m_Sprite.m_Velocity, CFPoint(2.0f, -1.0f));
    EXPECT_EQ(Plays("Test/Zap"), 1);
    auto* exitBrick = KindOf<CBrickTeleporter>(exit);
    EXPECT_TRUE(exitBrick->m_Activated);
    EXPECT_EQ(Shown(exit), DefaultSequenceList.Find("Bricks/Switch Flip"));
    int steps = 0;
    while (exitBrick->m_Activated && steps < 1000) {
        exitBrick->UpdateBrick();
        ++steps;
    }
    // More than one step shows that the activated sequence really ran for a while and was not
    // dropped at the first update.
    EXPECT_GT(steps, 1);
    EXPECT_EQ(Shown(exit), DefaultSequenceList.Find("Bricks/Normal/Red"));

    // Hitting an exit does nothing.
    EXPECT_FALSE(exitBrick->WasHit(&ball, CFPoint()));
    EXPECT_EQ(ball.m_Sprite.m_Position, CFPoint(95.0f, 150.0f));
    EXPECT_EQ(Plays("Test/Zap"), 1);
    // The flag is still off, so a hit on the exit does not set off its animation either.
    EXPECT_FALSE(exitBrick->m_Activated);

    // Nothing destroys a teleporter.
    CBrickBase::CDestroyParams destroy;
    EXPECT_FALSE(exitBrick->Destroy(&destroy));
    CBrickBase::ExplodeNeighbors(entrance, 500.0f, 500.0f, 0.0f, false, 0.0f, nullptr);
    EXPECT_FALSE(exit->IsMarkedForDeletion());
    EXPECT_FALSE(exitBrick->NeedToDestroyToWin());
}

TEST_F(BrickTeleporterTest, ExitsOfTheGroupAreChosenEvenlyAndRepeatablyAndOtherGroupsNever)
{
    CLayeredSprite* entrance = Place("Test/Blue In", 300.0f, 300.0f);
    CLayeredSprite* red = Place("Test/Red Out", 500.0f, 100.0f);
    CLayeredSprite* first = Place("Test/Blue Out", 100.0f, 100.0f);
    CLayeredSprite* second = Place("Test/Blue Out", 100.0f, 500.0f);
    auto* brick = KindOf<CBrickTeleporter>(entrance);
    // Seeds the gameplay generator and then draws 400 exits, so equal seeds must give equal lists
    // as long as the placed exits stay the same.
    auto choices = [&](uint32_t seed) {
        NetRand.Seed(seed);
        std::vector<CSprite*> chosen;
        for (int i = 0; i < 400; ++i)
            chosen.push_back(brick->FindMatchingExit());
        return chosen;
    };
    const std::vector<CSprite*> run = choices(77);
    int firsts = 0, seconds = 0;
    for (CSprite* exit : run) {
        EXPECT_NE(exit, red);
        firsts += exit == first;
        seconds += exit == second;
    }
    // The sum has to be 400, which also rules out a null among the choices.
    EXPECT_EQ(firsts + seconds, 400);
    // An even choice expects 200 each with a standard deviation of 10 (the root of 400 x 0.5 x
    // 0.5), so 150 lies five deviations off. The fixed seed makes the outcome the same on each
    // run.
    EXPECT_GT(firsts, 150);
    EXPECT_GT(seconds, 150);
    EXPECT_EQ(choices(77), run) << "a replayed seed repeats the choices";

    // The main menu's launcher takes an exit of any group.
    NetRand.Seed(5);
    bool sawRed = false;
    // One red exit among the 100 draws is enough, since this only shows that the group is ignored,
    // not that the choice is even.
    for (int i = 0; i < 100; ++i)
        sawRed |= CBrickTeleporter::FindAnyExit() == BrickOf(red);
    EXPECT_TRUE(sawRed);
}

TEST_F(BrickTeleporterTest, AForcedAngleLandsTheHitterOnTheExitTurnedAndTheExitsAngleWins)
{
    CLayeredSprite* entrance = Place("Test/Blue In", 300.0f, 300.0f);
    CLayeredSprite* exit = Place("Test/Blue Out", 100.0f, 150.0f);
    // Set on the entrance for both cases; the second case checks that the exit's own angle
    // overrides it.
    KindOf<CBrickTeleporter>(entrance)->m_ForceLaunchAngle = 180.0f;
    struct {
        float exitAngle;
        CFPoint direction;
    } cases[] = {{CBrickTeleporter::kNoForcedAngle, CFPoint(-1.0f, 0.0f)}, {90.0f, CFPoint(0.0f, 1.0f)}};
    // In the first case the exit has no angle, so the entrance's 180 turns the ball to (-1, 0). In
    // the second the exit's 90 wins and turns it to (0, 1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitAngle);
        KindOf<CBrickTeleporter>(exit)->m_ForceLaunchAngle = c.exitAngle;
        CTestHitter ball;
        ball.m_Sprite.SetPosition(295.0f, 303.0f);
        // The speed is the root of 9 + 16, which is 5, and it is kept while the direction changes:
        // the results are (-5, 0) and (0, 5).
        ball.m_Sprite.m_Velocity = CFPoint(3.0f, 4.0f);
        BrickOf(entrance)->WasHit(&ball, CFPoint());
        // The offset of (-5, 3) from the entrance is dropped, unlike in a teleport without a
        // forced angle.
        EXPECT_EQ(ball.m_Sprite.m_Position, CFPoint(100.0f, 150.0f));
        // A tolerance is needed because a direction worked out from an angle in floating point
        // seldom gives an exact 0.
        EXPECT_NEAR(ball.m_Sprite.m_Velocity.x, 5.0f * c.direction.x, 1e-3f);
        EXPECT_NEAR(ball.m_Sprite.m_Velocity.y, 5.0f * c.direction.y, 1e-3f);
    }
}
