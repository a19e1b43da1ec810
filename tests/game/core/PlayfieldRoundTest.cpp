// The playfield instance; games, rounds and the fixed step: starting a game, laying bricks, the
// first ball, round time and completion, fast-forward, the pause freeze and lost balls.
#include "game/progress/UILayout.h"
#include "PlayfieldTestSupport.h"

#include <algorithm>

#include "CountingCommand.h"
#include "FakeClocks.h"
#include "TestBrick.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "game/core/BrickPlugIns.h"

namespace {

// A script element that counts the brick's ticks.
class CTickCounter : public CBrickPlugIn {
public:
    // The counter is borrowed, so the int must outlive the last Update of the brick that holds
    // this plug-in.
    explicit CTickCounter(int* ticks) : m_pTicks(ticks) {}
    void Update(CUpdateParams*) override { ++*m_pTicks; }
    int* m_pTicks;
};

// How many steps of 1/60 s the round time needs to pass 3.0 seconds, added up as the step does.
unsigned int StepsToPassThreeSeconds()
{
    // Exactly 180 steps make 3.0 seconds on paper, and passing it would take 181. Adding a rounded
    // 1/60 again and again can land on either side of 3.0, so the count is found with the same
    // float additions instead of being written down.
    float time = 0.0f;
    unsigned int steps = 0;
    while (!(time > 3.0f)) {
        time += CPlayfield::kStep;
        ++steps;
    }
    return steps;
}

}  // namespace

// While no playfield exists a fallback answers; one made after the fallback was handed out is
// the instance until it goes, so the game object's playfield is the instance however early
// something asked for one.
TEST(PlayfieldInstance, APlayfieldMadeAfterTheFallbackWasHandedOutIsTheInstanceUntilItGoes)
{
    // Asked for before any playfield is made, so that the fallback has already been handed out
    // when the real one appears.
    CPlayfield* fallback = CPlayfield::Instance();
    ASSERT_NE(fallback, nullptr);
    {
        // Both playfields go at the end of this block in reverse order, second before playfield.
        // The instance is therefore the last to go, and after it the fallback must answer again.
        CPlayfield playfield;
        EXPECT_EQ(CPlayfield::Instance(), &playfield);
        CPlayfield second;
        EXPECT_EQ(CPlayfield::Instance(), &playfield) << "the first made stays the instance";
    }
    EXPECT_EQ(CPlayfield::Instance(), fallback);
}

TEST_F(PlayfieldTest, ANewGameHasTheDifficultysLivesOneShipAtItsStartAndLaysTheFirstRound)
{
    // Indexed by the difficulty's own value, so kKids must be 0 and the five values must follow
    // each other without gaps.
    const unsigned int expected[] = {4, 4, 2, 2, 2};
    for (unsigned int difficulty = kKids; difficulty <= kInsane; ++difficulty) {
        StartGame(difficulty, 2);
        EXPECT_EQ(m_Playfield.GetNumLivesLeft(), expected[difficulty]) << "difficulty " << difficulty;
    }
    // The loop has started five games on one playfield. The checks from here on see the last of
    // them, Insane on round index 2, while the sound count of 5 covers them all.
    EXPECT_EQ(Game()->m_LevelOfDifficulty, kInsane);
    EXPECT_EQ(Game()->m_StartingRoundNumber, 2u);
    EXPECT_EQ(Game()->m_GameType, m_QuestType);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 2u);
    EXPECT_EQ(m_Playfield.GetBrickLayout(), m_Services.m_Rounds[2].get());
    ASSERT_EQ(Data()->m_PlayerShips.GetCount(), 1u);
    EXPECT_EQ(Data()->m_PlayerShips.GetSprite(0)->m_Position, CFPoint(320.0f, 560.0f));
    EXPECT_EQ(m_Layer.m_pLevel, m_Services.m_Rounds[2].get());
    EXPECT_TRUE(m_Layer.m_ApplyMusic);
    EXPECT_EQ(m_Services.CountSound("Start Round.wav"), 5u);
    // The board names the round at once, without a time limit.
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Level 3 of 5", "Level 3"}));
    // A remaining time of 0 goes with a line shown without a limit; one step later the board has
    // 4.0 seconds left to run.
    EXPECT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), 0.0f);

    // Laid: the ship holds the first ball and the level's name is shown for the layout's time.
    Step();
    ASSERT_EQ(Data()->m_BallListA.GetCount(), 1u);
    // The cast gives null when the sprite has another behaviour or none, and the assertion stops
    // the test before the pointer is used.
    auto* ship = dynamic_cast<CPlayerAI*>(Data()->m_PlayerShips.GetSprite(0)->GetAI());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->m_pHeldBall, Data()->m_BallListA.GetSprite(0));
    EXPECT_EQ(m_Services.CountSound("Ball In Play.wav"), 1u);
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Level 3 of 5", "Level 3", "Begin"}));
    EXPECT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), 4.0f);
    EXPECT_STREQ(COverlayText::Instance()->GetText().GetCharPtr(), "Level 3");
    EXPECT_EQ(COverlayText::Instance()->GetSecondsLeft(), CUILayout::Instance().m_OverlayTextLayout.m_DisplayTime);
    // On Insane the ball is small.
    auto* ball = dynamic_cast<CBallAI*>(Data()->m_BallListA.GetSprite(0)->GetAI());
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->m_SmallMode);
}

TEST_F(PlayfieldTest, AQuestSetHandsOnTheLivesKeptFromThePreviousPlanet)
{
    // With this flag set, a new game looks at the lives kept in the quest statistics. The larger
    // number wins: 7 kept against the 2 of Normal gives 7.
    m_Services.m_TrophySet = true;
    CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = 7;
    StartGame(kNormal);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 7u);
    // Taking the lives over empties the store, so a second new game can't hand them out again.
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft, 0u);
    // Fewer kept lives than the difficulty gives: the difficulty's.
    CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = 1;
    StartGame(kEasy);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 4u);
}

TEST_F(PlayfieldTest, ARoundIndexPastTheSetsEndPlaysItsLastLevel)
{
    // The set has five rounds, index 0 to 4. An index of 9 is lowered to 4 both for the round
    // played and for the starting round that is recorded.
    StartGame(kNormal, 9);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 4u);
    EXPECT_EQ(Game()->m_StartingRoundNumber, 4u);
    // 5 is the first index past the end, and StartNewRound lowers it just as StartNewGame does.
    m_Playfield.StartNewRound(5, false);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 4u);
    EXPECT_EQ(m_Playfield.GetBrickLayout(), m_Services.m_Rounds[4].get());
}

TEST_F(PlayfieldTest, ARoundWithoutRequiredBricksCompletesOnTheFirstStepAfterThreeSeconds)
{
    StartLaidGame();
    EXPECT_EQ(m_Playfield.m_RoundTime, 0.0f);
    const unsigned int steps = StepsToPassThreeSeconds();
    // Stops one step short of passing 3.0 seconds. The round time may be exactly 3.0 here, which
    // is not yet enough.
    Step(steps - 1);
    EXPECT_FALSE(m_Playfield.m_RoundIsOver);
    EXPECT_LE(m_Playfield.m_RoundTime, 3.0f);
    // Frames count from the step that ended the laying.
    EXPECT_EQ(CStats::Instance()->m_FramesPlayed, steps);
    Step();
    EXPECT_TRUE(m_Playfield.m_RoundIsOver);
    EXPECT_GT(m_Playfield.m_RoundTime, 3.0f);
    // The step that completes the round only sets the countdown; all 45 steps to the celebration
    // are still to come.
    EXPECT_EQ(m_Playfield.m_StepsToCelebration, 45u);
    // The two agree because this is the game's first round.
    EXPECT_EQ(Game()->m_SecondsPlayed, m_Playfield.m_RoundTime);

    // A required brick holds the round open.
    StartLaidGame();
    auto* brick = new CTestBrick;
    AddBrick(brick, CFPoint(100.0f, 100.0f));
    // Goes half a second beyond the moment at which the round without bricks was complete.
    Step(steps + 30);
    EXPECT_FALSE(m_Playfield.m_RoundIsOver);
}

TEST_F(PlayfieldTest, ARoundWithARequiredBrickLeftNeverCompletesWhateverTheScoreOrTimePlayed)
{
    struct SCase {
        int points;
        float roundTime;  // seconds already played when the steps begin
    };
    // The rows combine a low and a high score with a short and a long time, so neither alone nor
    // both together may end the round. Both times are above 3.0 seconds, so that the brick is the
    // only thing holding it open.
    const SCase cases[] = {{0, 3.5f}, {250000, 3.5f}, {0, 3600.0f}, {250000, 3600.0f}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.points << " points, " << row.roundTime << " s");
        // These statistics outlast the game started for each row. Without the reset, the
        // completion at the end of one row would still be counted when the next row expects none.
        CStats::Instance()->GetCurrentPlayerStats()->m_NumberOfRoundsCompleted = 0;
        StartLaidGame();
        CLayeredSprite* sprite = AddBrick(new CTestBrick, CFPoint(100.0f, 100.0f));
        m_Playfield.AddToScore(0, row.points);
        // Set directly, so that an hour of play needn't be stepped through.
        m_Playfield.m_RoundTime = row.roundTime;
        Step(120);
        EXPECT_EQ(m_Playfield.GetScore(), row.points);
        EXPECT_FALSE(m_Playfield.m_RoundIsOver);
        EXPECT_FALSE(CInfo::GetWasRoundCompleted(0));
        // The same round without its brick completes at the next step.
        sprite->MarkForDeletion();
        Step();
        EXPECT_TRUE(m_Playfield.m_RoundIsOver);
        EXPECT_TRUE(CInfo::GetWasRoundCompleted(0));
    }
}

TEST_F(PlayfieldTest, WhileBricksAreLaidNoTimePassesNothingCollidesAndShootEndsTheLaying)
{
    CControlConfiguration controls(false, 0, CControlConfiguration::kNone, 1);
    controls.DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
    // Binds Shoot to key code 57, the code pressed on the keyboard further down.
    controls.SetActionConfig(0, 57, 0, 0, 0);
    m_Services.m_pControls[0] = &controls;
    // The layer now keeps laying until it is cancelled, instead of finishing at its next update.
    m_Layer.m_FinishAtNextUpdate = false;
    StartGame();
    // The pointer keeps the ship at x 320 (round(567 x 402 / 800) + 35), where a capsule lies all
    // the time.
    CMouse::Instance().SystemReportCurrentXY(402, 300);
    struct CCountingCapsule : public CPowerUpBase {
        // Overridden to count the touch and do nothing else, so the capsule stays on the ship and
        // would be counted again on a later step.
        void HitPaddle(CLayeredSprite*) override { ++m_Hits; }
        int m_Hits = 0;
    };
    static_cast<CLayeredSprite*>(Data()->m_PlayerShips.GetSprite(0))->AddLayer(m_Art.get());
    auto* capsule = new CCountingCapsule;
    AddSprite(Data()->m_PowerUps, capsule, CFPoint(320.0f, 560.0f));

    Step(100);
    EXPECT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_EQ(m_Playfield.m_RoundTime, 0.0f);
    EXPECT_EQ(Game()->m_SecondsPlayed, 0.0f);
    EXPECT_EQ(CStats::Instance()->m_FramesPlayed, 0u);
    EXPECT_EQ(capsule->m_Hits, 0);
    // An empty list A is what the step takes for a lost ball, so this also shows that the check is
    // not made during the laying.
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 0u);  // no ball yet, and none lost

    CKeyboard::Instance().SetKeyDown(57);
    // The controls take over the key's state here, so the key has to be down before this call and
    // the call has to come before the step.
    controls.Update(false, false);
    Step();
    CKeyboard::Instance().SetKeyUp(57);
    EXPECT_EQ(m_Layer.m_Cancels, 1);
    EXPECT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    // The step that ended the laying made the ball; the collision with the capsule and the round
    // time are checked after one more step.
    Step();
    EXPECT_EQ(capsule->m_Hits, 1);
    EXPECT_GT(m_Playfield.m_RoundTime, 0.0f);
}

TEST_F(PlayfieldTest, EnterOrSpaceEndsTheLayingAndTheLevelsSkipFlagNeverLetsItStart)
{
    m_Layer.m_FinishAtNextUpdate = false;
    StartGame();
    // The result tells whether the key was used. 'A' is not, 13 (Enter) cancels the laying, and 32
    // (Space) is only used while there is laying to cancel.
    EXPECT_FALSE(m_Playfield.CharTyped('A'));
    EXPECT_TRUE(m_Playfield.CharTyped(13));
    EXPECT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_FALSE(m_Playfield.CharTyped(32));  // nothing left to cancel

    // Set before the round starts. The round still begins in the laying state, and it is the first
    // step that cancels it.
    m_Services.m_Rounds[1]->m_SkipBrickLayer = true;
    m_Playfield.StartNewRound(1, false);
    ASSERT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    Step();
    EXPECT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    // The layer's count runs on over both rounds: one cancel by Enter and one by the flag.
    EXPECT_EQ(m_Layer.m_Cancels, 2);
}

TEST_F(PlayfieldTest, AFastForwardSpeedOf600IsLoweredTo300AndRunsTheBricksThatOften)
{
    CBrickLayout* level = m_Services.m_Rounds[0].get();
    level->m_FastForwardSpeed = 600;
    // With no quiet time to wait for, the fast-forward depends only on the 3 seconds of round
    // time.
    level->m_SecondsOfNothingBeforeFF = 0.0f;
    StartLaidGame();
    // A required brick that is not on screen keeps the round going with nothing to watch.
    int ticks = 0;
    auto* brick = new CTestBrick;
    AddBrick(brick, CFPoint(-500.0f, -500.0f));
    brick->GetScriptRoot()->AddPlugIn(new CTickCounter(&ticks));
    const unsigned int steps = StepsToPassThreeSeconds();
    Step(steps - 1);
    // The speed is lowered when the fast-forward first runs, not when the level is loaded, so the
    // 600 is still there now.
    EXPECT_EQ(level->m_FastForwardSpeed, 600u);  // not before 3 seconds of round time
    // Cleared so that only the ticks of the one step below are counted: its ordinary tick and the
    // 300 of the fast-forward.
    ticks = 0;
    Step();
    EXPECT_EQ(level->m_FastForwardSpeed, 300u);
    EXPECT_EQ(ticks, 1 + 300);
}

TEST_F(PlayfieldTest, APauseShorterThan2Point1SecondsFreezesNothingALongerOneFreezesMovingBalls)
{
    // A clock set by hand makes the length of the pause exact to the millisecond.
    CFakeClocks clocks(10000);
    StartLaidGame();
    auto* ball = new CFakeBall;
    CLayeredSprite* sprite = AddBall(Data()->m_BallListA, ball, CFPoint(100.0f, 100.0f));
    sprite->m_Velocity = CFPoint(3.0f, 0.0f);
    auto* still = new CFakeBall;
    AddBall(Data()->m_BallListA, still, CFPoint(200.0f, 100.0f));
    // The pause is measured from the last step, so this one fixes its start.
    Step();  // the step at 10000 ms

    // One millisecond below the limit; 2100 further down is the limit itself and already counts as
    // a long pause.
    CFakeClocks::SetTicks(10000 + 2099);
    m_Playfield.StartCountdownToResume();
    EXPECT_EQ(m_Playfield.m_ResumeCountdown, 0.0f);
    EXPECT_EQ(ball->m_Boosts, 0);

    CFakeClocks::SetTicks(10000 + 2100);
    m_Playfield.StartCountdownToResume();
    EXPECT_EQ(m_Playfield.m_ResumeCountdown, 2.5f);
    EXPECT_EQ(ball->m_Boosts, 1);
    EXPECT_EQ(ball->m_BoostFactor, 0.01f);
    EXPECT_EQ(ball->m_BoostSteps, 75u);
    // Only the ball that was moving is boosted.
    EXPECT_EQ(still->m_Boosts, 0);
    // Asked again while it runs: no second boost.
    m_Playfield.StartCountdownToResume();
    EXPECT_EQ(ball->m_Boosts, 1);

    const CFPoint frozenAt = sprite->m_Position;
    const float roundTime = m_Playfield.m_RoundTime;
    unsigned int frozenSteps = 0;
    // The bound of 1000 steps makes a countdown that never ends fail the test instead of hanging
    // it.
    while (m_Playfield.m_ResumeCountdown > 0.0f && frozenSteps < 1000) {
        Step();
        ++frozenSteps;
        EXPECT_EQ(sprite->m_Position, frozenAt);
    }
    // 2.5 seconds are 150 steps on paper, but rounding may leave a tiny rest that costs one more.
    // The expected count therefore repeats the subtraction in float and stops at 0.
    float left = 2.5f;
    unsigned int expectedSteps = 0;
    while (left > 0.0f) {
        left = std::max(left - CPlayfield::kStep, 0.0f);
        ++expectedSteps;
    }
    EXPECT_EQ(frozenSteps, expectedSteps);
    // The frozen steps are not counted as playing time.
    EXPECT_EQ(m_Playfield.m_RoundTime, roundTime);
    Step();
    EXPECT_FALSE(sprite->m_Position == frozenAt);
}

TEST_F(PlayfieldTest, ALostBallCostsALifeAndTheLastOneOnKidsNeverEndsTheGame)
{
    StartLaidGame(kKids);
    // Emptying list A is how these tests lose a ball: the next step finds no ball there, takes one
    // life of the 4 that Kids gives and makes a new ball.
    Data()->m_BallListA.Destroy();
    Step();
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 3u);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    EXPECT_EQ(m_Services.CountSound("Lost Ball.WAV"), 1u);
    EXPECT_EQ(Game()->m_BallsLost, 1u);
    // The loss is also recorded in the play log of the round's own layout, apart from the game's
    // count of lost balls.
    EXPECT_EQ(m_Services.m_Rounds[0]->GetPlayLogStats()->m_LivesLost, 1u);
    EXPECT_TRUE(BoardHas("Out of bounds penalty"));

    // The last ball on Kids: one life again, no ball until the next check finds it.
    m_Playfield.m_NumLivesLeft = 0;
    Data()->m_BallListA.Destroy();
    Step();
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 1u);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 0u);
    EXPECT_EQ(m_Services.CountSound("Lost Ball.WAV"), 1u);
    Step();
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 1u);  // 0 is kept as 1 on Kids
    for (int i = 0; i < 5; ++i) {
        Data()->m_BallListA.Destroy();
        // Two steps per loss leave room for both ways above, whether the ball comes back at once
        // or only at the next check.
        Step(2);
    }
    EXPECT_FALSE(m_Playfield.m_GameOverPending);
    EXPECT_EQ(m_Services.CountSound("Game Over.WAV"), 0u);
}

TEST_F(PlayfieldTest, TheLastBallEndsTheGameOnlyOnceTheCommandQueueIsEmpty)
{
    StartLaidGame(kNormal);
    // No spare life, so the next lost ball is the last one.
    m_Playfield.m_NumLivesLeft = 0;
    Data()->m_BallListA.Destroy();
    int runs = 0;
    // The command is still waiting after three steps and holds the game over back. ExecuteAllNow
    // runs it and leaves the queue empty, so the next step can end the game.
    CCommandQueue::Instance()->Add(new CCountingCommand(&runs), 10.0f, 1);
    Step(3);
    EXPECT_FALSE(m_Playfield.m_GameOverPending);
    CCommandQueue::Instance()->ExecuteAllNow();
    EXPECT_EQ(runs, 1);
    Step();
    EXPECT_TRUE(m_Playfield.m_GameOverPending);
    EXPECT_TRUE(m_Playfield.m_GameLost);
    EXPECT_TRUE(m_Playfield.m_ShowGameOverWindow);
    EXPECT_EQ(m_Services.CountSound("Game Over.WAV"), 1u);
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"Game Over"});
    EXPECT_TRUE(CRivOZodeze::Instance()->GetBlink());
    // The steps spent waiting for the queue must not add to this: the last ball is recorded as one
    // lost life.
    EXPECT_EQ(m_Services.m_Rounds[0]->GetPlayLogStats()->m_LivesLost, 1u);
}

TEST_F(PlayfieldTest, BallsOfListBNeverCountForLives)
{
    StartLaidGame(kNormal);
    Data()->m_BallListA.Destroy();
    // A ball in list B doesn't stand in for the missing one in list A. The step still takes a
    // life, 2 to 1, makes a new ball in A and leaves B alone.
    AddBall(Data()->m_BallListB, new CFakeBall, CFPoint(300.0f, 300.0f));
    Step();
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 1u);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    EXPECT_EQ(Data()->m_BallListB.GetCount(), 1u);
}

TEST_F(PlayfieldTest, AMenuRoundHidesTheShipLosesNoBallAndMovesTheMenuOnInsteadOfCompleting)
{
    m_Services.AddRound("Main Menu Start", true);
    // The last argument asks for the menu. The layout then comes from the master rounds, and
    // m_RoundIndex holds the largest unsigned value, which is no index of the set.
    m_Playfield.StartNewGame(0, kNormal, false, false, false, true);
    EXPECT_TRUE(m_Playfield.GetAMenuLevelIsPlaying());
    EXPECT_EQ(m_Playfield.m_MasterRoundIndex, 0u);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 0xFFFFFFFFu);
    EXPECT_EQ(m_Playfield.GetBrickLayout(), m_Services.m_MasterRounds[0].get());
    EXPECT_FALSE(m_Layer.m_ApplyMusic);
    EXPECT_FALSE(Data()->m_PlayerShips.GetSprite(0)->IsVisible());
    EXPECT_FALSE(m_Services.Called("ShowLoadingScreen"));
    EXPECT_EQ(m_Services.CountSound("Start Round.wav"), 0u);
    // One step more than a round without required bricks needs to complete, so the menu gets its
    // chance to move on.
    Step(StepsToPassThreeSeconds() + 1);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 0u);  // no first ball, and none lost
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 2u);
    EXPECT_FALSE(m_Playfield.m_RoundIsOver);
    EXPECT_TRUE(m_Services.Called("ChangeMenuAnimation"));
    // Time in the menu doesn't count as frames played.
    EXPECT_EQ(CStats::Instance()->m_FramesPlayed, 0u);
}
