// Score, lives and the end of a round: extra lives, own scores, the cheat penalty, the
// celebration and its bonus steps, the end of a level set and of a game.
#include "PlayfieldTestSupport.h"
#include "TestBrick.h"

#include <cmath>

#include "game/progress/Achievements.h"
#include "game/core/ExperiencePoints.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "layout/FrameOverlayOptions.h"
#include "runtime/Command.h"

namespace {

// A bonus brick of the kind the end of a round clears for points.
class CBonusBrick : public CTestBrick {
public:
    CJString GetFriendlyName() override { return CJString("Bonus"); }
    // Doesn't hold the round open, so such a brick can still be there when the round is won.
    bool NeedToDestroyToWin() override { return false; }
    bool IsBonusBrick() override { return true; }
};

class PlayfieldScoreTest : public PlayfieldTest {
protected:
    // Writes the score directly. Going through AddToScore could also add a life, play a sound or
    // put a line on the board, which would disturb what the tests count.
    void SetScore(int score) { Game()->m_PointsScored = unsigned(score); }
    // A laid round that was just won, its celebration and first bonus step still to come.
    void WinRound(unsigned int difficulty, unsigned int round = 0)
    {
        StartLaidGame(difficulty, round);
        // Called directly, so no test has to step through the 3 seconds first. It leaves the 45
        // steps to the celebration to run.
        m_Playfield.RoundComplete();
    }
    // The bonus steps from now on, as the step would run them, until the countdown stops; the
    // player closes the rank screen as soon as the experience display opens it.
    void RunBonusStepsToTheEnd(unsigned int limit = 5000)
    {
        // Either countdown being above 0 means there is more to come, so the loop must look at
        // both: the first bonus step is only set up once the celebration has run. The limit ends a
        // countdown that never stops.
        for (unsigned int i = 0; i < limit && (m_Playfield.m_StepsToNextBonusStep || m_Playfield.m_StepsToCelebration);
             ++i) {
            Step();
            // An open rank screen holds the round, so without this the loop would run up to its
            // limit.
            CloseTheRankScreenOnceOpen();
        }
    }
    void CloseTheRankScreenOnceOpen()
    {
        // There may be no experience on display, and one on display may not have opened its window
        // yet, so both are checked.
        if (m_Playfield.m_pExperienceOnDisplay && m_Playfield.m_pExperienceOnDisplay->m_pDisplayWindow)
            m_Playfield.CloseRankScreen();
    }
};

}  // namespace

TEST_F(PlayfieldScoreTest, ExtraLivesComeAtThirtyThousandAndEveryFiftyThousandAfter)
{
    // The next threshold is strictly above the score: at exactly 30000 the answer is already
    // 80000.
    const struct {
        int score;
        int threshold;
    } thresholds[] = {{0, 30000}, {29999, 30000}, {30000, 80000}, {79999, 80000}, {80000, 130000}, {129999, 130000}};
    for (const auto& row : thresholds)
        EXPECT_EQ(CPlayfield::CalculateNextExtraLifeThreshold(row.score), row.threshold) << row.score;

    StartLaidGame(kNormal);
    // The last row jumps from 0 to 100000, past both 30000 and 80000, and still gives a single
    // life: one call of AddToScore gives at most one here.
    const struct {
        int before;
        int points;
        unsigned int extraLives;
    } gains[] = {{29999, 1, 1}, {29998, 1, 0}, {79999, 1, 1}, {79998, 1, 0}, {0, 100000, 1}};
    for (const auto& row : gains) {
        SetScore(row.before);
        // Lives and sounds start afresh in each row, so that a row's expected count stands alone.
        m_Playfield.m_NumLivesLeft = 2;
        m_Services.m_Sounds.clear();
        m_Playfield.AddToScore(CPlayfield::kNoPlayer, row.points);
        EXPECT_EQ(m_Playfield.GetScore(), row.before + row.points);
        EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 2 + row.extraLives) << row.before << " + " << row.points;
        EXPECT_EQ(m_Services.CountSound("Rings Earn Ball.ogg"), row.extraLives);
    }
}

TEST_F(PlayfieldScoreTest, GainsAbove99AreShownOnTheBoardAndOwnScoresGoToTheirPlayer)
{
    StartLaidGame(kNormal);
    // Starting the round leaves lines on the board that would hide whether the 99 points added
    // one.
    CRivOZodeze::Instance()->Clear();
    m_Playfield.AddToScore(0, 99);
    EXPECT_TRUE(BoardLines().empty());
    m_Playfield.AddToScore(0, 1250);
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"1,250 Points"});
    EXPECT_EQ(m_Playfield.GetScore(), 1349);

    // From here on points go to the player named. The 40 and the 2 name none and join the common
    // score: 1349 + 42 = 1391.
    Game()->m_GameType = m_CompetitiveType;
    m_Playfield.AddToScore(1, 500);
    m_Playfield.AddToScore(CPlayfield::kNoParticularPlayer, 40);
    m_Playfield.AddToScore(CPlayfield::kNoPlayer, 2);
    EXPECT_EQ(m_Playfield.GetScoreForMultiPlayer(1), 500);
    EXPECT_EQ(m_Playfield.GetScoreForMultiPlayer(0), 0);
    EXPECT_EQ(m_Playfield.GetScore(), 1391);
    // Credited through a behaviour: the ball's player.
    auto* ball = new CFakeBall(1);
    CLayeredSprite* sprite = AddBall(Data()->m_BallListB, ball, CFPoint(10.0f, 10.0f));
    m_Playfield.AddToScoreBySprite(sprite, 7);
    // Without a sprite there is no player to credit, so the 3 points go to the common score, 1391
    // to 1394.
    m_Playfield.AddToScoreBySprite(nullptr, 3);
    EXPECT_EQ(m_Playfield.GetScoreForMultiPlayer(1), 507);
    EXPECT_EQ(m_Playfield.GetScore(), 1394);
    // A competitive game never runs out of lives.
    m_Playfield.SetNumLivesLeft(0);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 1u);
}

TEST_F(PlayfieldScoreTest, ACheatShowsItsPenaltyLikeAGainAndSetsTheScoreToZero)
{
    StartLaidGame(kNormal);
    SetScore(5000);
    CRivOZodeze::Instance()->Clear();
    m_Playfield.CheatUsed(false);
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"-5,000 Points"});
    EXPECT_EQ(m_Playfield.GetScore(), 0);
    // The round's starting score falls with the score, because the difficulty bonus is worked out
    // from the difference between the two.
    EXPECT_EQ(m_Playfield.m_ScoreAtRoundStart, 0);
    EXPECT_TRUE(Game()->m_UsedCheat);
    // With true the board shows the warning instead of a penalty.
    m_Playfield.CheatUsed(true);
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"You are cheating"});

    // Outside a game nothing is taken.
    m_Services.m_GameMode = false;
    SetScore(700);
    m_Playfield.CheatUsed(false);
    EXPECT_EQ(m_Playfield.GetScore(), 700);
}

TEST_F(PlayfieldScoreTest, TheCelebrationComes45StepsAfterTheWinAndTheFirstBonusStep120Later)
{
    WinRound(kNormal);
    EXPECT_EQ(m_Services.CountSound("Level Ending Tune.WAV"), 0u);
    // One step short of the celebration, so the tune must not have played yet.
    Step(44);
    EXPECT_EQ(m_Services.CountSound("Level Ending Tune.WAV"), 0u);
    // Taken just before the celebration step, so the difference is the round bonus of 1000 alone.
    const int before = m_Playfield.GetScore();
    Step();
    EXPECT_EQ(m_Services.CountSound("Level Ending Tune.WAV"), 1u);
    EXPECT_EQ(m_Playfield.GetScore(), before + 1000);
    EXPECT_EQ(BoardLines().front(), "Level Complete");
    auto* ball = dynamic_cast<CBallAI*>(Data()->m_BallListA.GetSprite(0)->GetAI());
    ASSERT_NE(ball, nullptr);
    // The ball is stopped but stays on the playfield; it is cleared and paid for by a later bonus
    // step.
    EXPECT_TRUE(ball->m_Stopped);
    EXPECT_TRUE(m_Playfield.m_AnnounceBonusPoints);

    Step(119);
    EXPECT_FALSE(BoardHas("Bonus Points"));
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    // The 120th step does two things at once: it announces the bonus points and clears the first
    // ball for 500.
    Step();
    EXPECT_TRUE(BoardHas("Bonus Points"));
    EXPECT_EQ(m_Playfield.GetScore(), before + 1000 + 500);
    EXPECT_EQ(m_Services.CountSound("Score.WAV"), 1u);
    EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 60u);  // the only ball
    // After the bonus steps the next round starts.
    RunBonusStepsToTheEnd();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 1u);
    EXPECT_FALSE(m_Playfield.m_RoundIsOver);
}

TEST_F(PlayfieldScoreTest, OfTwentyFiveBallsNineteenGoOneByOneFasterEachTimeAndSixTogether)
{
    StartLaidGame(kNormal);
    // Removes the ball made at the start of the round, so that exactly the 25 known ones are left.
    Data()->m_BallListA.Destroy();
    std::vector<CFakeBall*> balls;
    for (int i = 0; i < 25; ++i) {
        balls.push_back(new CFakeBall);
        AddBall(Data()->m_BallListA, balls.back(), CFPoint(100.0f + float(i), 300.0f));
    }
    // Two special attributes are worth 500 points each on top of the ball's own 500, so the whole
    // lot pays 25 x 500 + 2 x 500 = 13500.
    balls[0]->m_SpecialAttributes = 2;
    const int before = m_Playfield.GetScore();
    std::vector<unsigned int> waits;
    for (int call = 0; call < 20; ++call) {
        // Called directly instead of through the step, so the waits can be read without letting
        // them pass.
        m_Playfield.EndRoundDeleteABall();
        waits.push_back(m_Playfield.m_StepsToNextBonusStep);
    }
    std::vector<unsigned int> expected;
    // The first nineteen calls clear one ball each and shorten the wait from 19 to 1. The
    // twentieth clears the remaining six and sets the longer wait of 60.
    for (unsigned int wait = 19; wait >= 1; --wait)
        expected.push_back(wait);
    expected.push_back(60);
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(m_Playfield.m_BallsScoredAtEnd, 25u);
    EXPECT_EQ(m_Services.CountSound("Score.WAV"), 20u);  // the last six share one sound
    // The shared sound is played at the last ball's sprite.
    EXPECT_EQ(m_Services.m_SoundSprites.back(), balls[24]->GetOwnerSprite());
    EXPECT_EQ(m_Playfield.GetScore(), before + 25 * 500 + 2 * 500);
    for (CFakeBall* ball : balls)
        EXPECT_TRUE(ball->GetOwnerSprite()->IsMarkedForDeletion());
}

TEST_F(PlayfieldScoreTest, OnKidsOnlyBonusBricksPayAndTheDifficultyBonusIsNeverGiven)
{
    WinRound(kKids);
    auto* bonus = new CBonusBrick;
    CLayeredSprite* bonusSprite = AddBrick(bonus, CFPoint(50.0f, 50.0f));
    // 3000 points made in this round, so a difficulty bonus would show in the score if Kids gave
    // one.
    SetScore(4000);
    m_Playfield.m_ScoreAtRoundStart = 1000;
    Step(45);
    EXPECT_EQ(m_Playfield.GetScore(), 4000);  // no round bonus
    Step(120);
    EXPECT_EQ(m_Playfield.GetScore(), 4500);  // the bonus brick
    EXPECT_EQ(m_Services.m_SoundSprites.back(), bonusSprite);
    // The ball is still to be cleared, so the short wait follows. The 60 comes once the ball, the
    // last thing left, has gone.
    EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 19u);
    Step(19);
    EXPECT_EQ(m_Playfield.GetScore(), 4500);  // the ball pays nothing
    EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 60u);
    RunBonusStepsToTheEnd();
    EXPECT_EQ(m_Playfield.GetScore(), 4500);
    EXPECT_EQ(m_Services.CountSound("Difficulty Bonus.ogg"), 0u);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 1u);
}

TEST_F(PlayfieldScoreTest, TheDifficultyBonusIsATenthAFifthOrThreeTenthsOfTheRoundsPointsRounded)
{
    // The round makes 1235 points. A tenth is 123.5 and is rounded to 124, a fifth is 247, three
    // tenths are 370.5 and become 371. Easy gives nothing, and its null line skips the checks of
    // the board and sound.
    const struct {
        unsigned int difficulty;
        int points;
        const char* line;
    } rows[] = {{kNormal, 124, "10% Medium Difficulty Bonus"},
                {kHard, 247, "20% Hard Difficulty Bonus"},
                {kInsane, 371, "30% Insane Difficulty Bonus"},
                {kEasy, 0, nullptr}};
    for (const auto& row : rows) {
        WinRound(row.difficulty);
        // With no balls left and the announcement switched off, the call below has nothing to do
        // before the difficulty bonus.
        Data()->m_BallListA.Destroy();
        m_Playfield.m_AnnounceBonusPoints = false;
        m_Playfield.m_ScoreAtRoundStart = 1000;
        // 1000 points from before the round and 1235 made in it; only the latter count for the
        // bonus.
        SetScore(1000 + 1235);
        m_Services.m_Sounds.clear();
        CRivOZodeze::Instance()->Clear();
        m_Playfield.EndRoundDeleteABall();
        EXPECT_EQ(m_Playfield.GetScore(), 2235 + row.points) << row.difficulty;
        if (row.line) {
            EXPECT_EQ(BoardLines(), (std::vector<std::string>{row.line, std::to_string(row.points) + " Points"}));
            EXPECT_EQ(m_Services.CountSound("Difficulty Bonus.ogg"), 1u);
            EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 120u);
            // Once per round.
            const int after = m_Playfield.GetScore();
            // With the flag set, another call must leave the score as it is.
            m_Playfield.m_DifficultyBonusGiven = true;
            m_Playfield.EndRoundDeleteABall();
            EXPECT_EQ(m_Playfield.GetScore(), after);
        }
    }
    // A score below the round's start pays nothing.
    WinRound(kInsane);
    Data()->m_BallListA.Destroy();
    // The difference is 2000 - 3000 = -1000. It must neither be taken from the score nor mark the
    // bonus as given.
    m_Playfield.m_ScoreAtRoundStart = 3000;
    SetScore(2000);
    m_Playfield.EndRoundDeleteABall();
    EXPECT_EQ(m_Playfield.GetScore(), 2000);
    EXPECT_FALSE(m_Playfield.m_DifficultyBonusGiven);
}

TEST_F(PlayfieldScoreTest, FallingCapsulesAndTheWindowsAndDisplaysOfTheRoundAreWaitedFor)
{
    WinRound(kNormal);
    Data()->m_BallListA.Destroy();
    m_Playfield.m_AnnounceBonusPoints = false;
    CLayeredSprite* capsule = AddSprite(Data()->m_PowerUps, new CPowerUpBase, CFPoint(100.0f, 100.0f));
    m_Playfield.EndRoundDeleteABall();
    // A capsule still falling makes the end of the round wait one step and look again.
    EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 1u);
    capsule->MarkForDeletion();

    // Trophies earned: their sound, and a window that, refused, counts as closed (the window
    // itself is the front end's: its tests show it one by one).
    m_Playfield.SetAchievementHasBeenEarnedThisRound(3);
    m_Playfield.SetAchievementHasBeenEarnedThisRound(3);
    EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 1u);
    CAchievementDisplayOptions::Instance().m_JustEarnedSound = 6;
    // Marked as given, so the next call goes past the bonus to the trophies.
    m_Playfield.m_DifficultyBonusGiven = true;
    m_Services.m_RefuseWindows = true;
    m_Playfield.EndRoundDeleteABall();
    m_Services.m_RefuseWindows = false;
    // The options are shared by the whole program, so the sound is put back to 0 for the tests
    // that follow.
    CAchievementDisplayOptions::Instance().m_JustEarnedSound = 0;
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"#6"});
    EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 0u);

    // The completed round's experience goes on display and is waited for.
    EXPECT_EQ(m_Playfield.m_StepsToNextBonusStep, 1u);
    ASSERT_NE(m_Playfield.m_pExperienceOnDisplay, nullptr);
    // The experience on display is the finished round's. m_pRoundExperience is already a separate
    // one for the round to come, and so not completed.
    EXPECT_TRUE(m_Playfield.m_pExperienceOnDisplay->m_RoundCompleted);
    EXPECT_FALSE(m_Playfield.m_pRoundExperience->m_RoundCompleted);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 0u);
    // The display opens its rank screen once its 0.05 s have passed; the round waits for it.
    for (int step = 0; step < 4 && !m_Playfield.m_pExperienceOnDisplay->m_pDisplayWindow; ++step)
        Step();
    CJWindow* rankScreen = m_Playfield.m_pExperienceOnDisplay->m_pDisplayWindow;
    ASSERT_NE(rankScreen, nullptr);
    EXPECT_EQ(m_Services.m_OpenedWindows.back().Get(), rankScreen);
    // However long the screen stays open, the round index must not move.
    Step(10);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 0u);
    // Closed by the player: the display ends with its window and the next round starts.
    m_Playfield.CloseRankScreen();
    // The entry in m_OpenedWindows becomes null when its window goes, so this shows that the
    // window is really gone and not just let go of by the display.
    EXPECT_EQ(m_Services.m_OpenedWindows.back().Get(), nullptr);
    Step();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 1u);
}

TEST_F(PlayfieldScoreTest, ACompetitiveRoundCountsItsWinnerBehindAFadeAndWaitsForTheCompetitiveWindow)
{
    // The window's layout, without items: it makes no buttons.
    FrameOverlayOptionsList.AddObjectToList(new CFrameOverlayOptions, CJString("End Of Level Competitive Display"));
    StartLaidGame(kNormal);
    // Changed after the round is laid but before it is won, because the end of the round depends
    // on the type of game.
    Game()->m_GameType = m_CompetitiveType;
    m_Playfield.RoundComplete();
    Data()->m_BallListA.Destroy();
    m_Playfield.m_AnnounceBonusPoints = false;
    // Player 0 has more points and so wins the round, 1 to 0.
    Game()->m_MultiPlayerPointsScored[0] = 300;
    Game()->m_MultiPlayerPointsScored[1] = 200;
    m_Playfield.EndRoundDeleteABall();
    EXPECT_EQ(m_Playfield.m_RoundsWon[0], 1u);
    EXPECT_EQ(m_Playfield.m_RoundsWon[1], 0u);
    EXPECT_TRUE(m_Services.Called("FadeDown 0.250000 5.000000 1"));
    EXPECT_TRUE(m_Services.Called("FadeUp 0.250000 0.000000 0"));
    ASSERT_EQ(m_Services.m_OpenedWindows.size(), 1u);
    auto* window = static_cast<CJWindow*>(m_Services.m_OpenedWindows[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_Playfield.m_pEndLevelWindow, window);

    // The round waits for the window, and goes on once it is closed (as its "Continue" closes it;
    // the window's own tests check the rest of what that button does).
    m_Playfield.EndRoundDeleteABall();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 0u);
    EXPECT_EQ(m_Playfield.m_RoundsWon[0], 1u) << "counted once";
    // The playfield lets go of the window first, and only then is the window itself closed.
    m_Playfield.CloseEndLevelCompetitiveWindow();
    window->Close();
    EXPECT_EQ(m_Playfield.m_pEndLevelWindow, nullptr);
    m_Playfield.EndRoundDeleteABall();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 1u);
    // A competitive round goes straight to the next one, without showing experience.
    EXPECT_EQ(m_Playfield.m_pExperienceOnDisplay, nullptr);
    // The list is global; the layout added above must not be left for other tests.
    FrameOverlayOptionsList.RemoveAll();
}

TEST_F(PlayfieldScoreTest, TheLastRoundOfASetThatIsNoQuestAsksForARatingAndEndsWithoutTheGameOverWindow)
{
    // Index 4 is the last of the five rounds, so winning it ends the set.
    WinRound(kNormal, 4);
    SetScore(12345);
    // An experience that isn't completed doesn't go on display, so the set can end without waiting
    // for a rank screen.
    m_Playfield.m_pRoundExperience->m_RoundCompleted = false;
    RunBonusStepsToTheEnd();
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"Completed Planet"});
    EXPECT_TRUE(m_Playfield.m_GameOverPending);
    EXPECT_FALSE(m_Playfield.m_ShowGameOverWindow);
    // 12345, the round bonus and the ball, then a tenth of all that (the round began at 0).
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerStats()->m_LastGamePlayed.m_PointsScored,
              13845u + unsigned(std::lround(13845.0f * 0.1f)));
    // Ending the set only marks the game as over. The step after it closes the statistics and goes
    // to the main menu.
    Step();
    EXPECT_FALSE(m_Playfield.m_GameOverPending);
    EXPECT_EQ(Game()->m_GamesFinished, 1u);
    EXPECT_EQ(Game()->m_EndingRoundNumber, 4u);
    EXPECT_TRUE(m_Services.Called("SetModeLimbo"));
    EXPECT_TRUE(m_Services.Called("ActivateMainMenu"));
    EXPECT_TRUE(m_Services.m_OpenedWindows.empty());
}

TEST_F(PlayfieldScoreTest, AQuestSetKeepsSpareLivesForTheNextPlanet)
{
    m_Services.m_TrophySet = true;
    WinRound(kNormal, 4);
    // More than the 2 lives Normal starts with, so these can only be the lives left at the end of
    // the set.
    m_Playfield.m_NumLivesLeft = 5;
    m_Playfield.m_pRoundExperience->m_RoundCompleted = false;
    RunBonusStepsToTheEnd();
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft, 5u);
    // The finished planet's screen, with its tune.
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"Completed Planet"});
    EXPECT_TRUE(m_Services.Called("Slide Completed Planet"));
    EXPECT_TRUE(m_Playfield.m_GameOverPending);
}

TEST_F(PlayfieldScoreTest, TryingAgainStartsTheSameRoundAndContinuingGoesToTheMainMenu)
{
    // The round with index 3 becomes the last selected starting round when the player tries again.
    StartLaidGame(kHard, 3);
    CStats::Instance()->GetCurrentPlayer()->m_Difficulty = kHard;
    m_Playfield.TryAgainFromGameOverWindow();
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerStats()->m_LastSelectedStartingRound, 3u);
    EXPECT_TRUE(m_Services.Called("StartNewGame 3 3 0"));
    m_Playfield.ContinueFromGameOverWindow();
    EXPECT_TRUE(m_Services.Called("ActivateMainMenu"));

    // A game over from the pause menu without the window: the main menu, statistics kept open
    // when nothing was scored.
    m_Services.m_Calls.clear();
    m_Playfield.SetStateGameOver(false);
    Step();
    EXPECT_EQ(m_Services.m_Calls, std::vector<std::string>{"ActivateMainMenu"});
    EXPECT_EQ(Game()->m_GamesFinished, 0u);
}

TEST_F(PlayfieldScoreTest, TheGameOverBoxOffersAReplayWithMoreOptionsForEnterAndEscOverThePlayfield)
{
    StartLaidGame(kNormal, 2);
    CStats::Instance()->GetCurrentPlayer()->m_Difficulty = kNormal;
    // With no spare life, the first step finds the ball gone and marks the game as over. The box
    // is opened by the step after it.
    m_Playfield.m_NumLivesLeft = 0;
    Data()->m_BallListA.Destroy();
    Step();
    ASSERT_TRUE(m_Playfield.m_GameOverPending);
    Step();
    ASSERT_EQ(m_Services.m_OpenedWindows.size(), 1u);
    auto* box = dynamic_cast<CJMessageBox*>(m_Services.m_OpenedWindows[0].Get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(m_Services.m_OpenedModal[0]);
    EXPECT_STREQ(box->GetTitleASCII(), "Game Over");
    EXPECT_STREQ(box->GetFirstChild()->GetTitleASCII(),
                 "You have lost all of your ion spheres.\n\nDo you want to replay the same level again?");
    // Replay is the first button but not the default one, so the two have to be fetched in
    // different ways.
    auto* replay = dynamic_cast<CJButton*>(box->GetFirstButton());
    auto* more = dynamic_cast<CJButton*>(box->GetDefaultButton());
    ASSERT_NE(replay, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_STREQ(replay->GetTitleASCII(), "Replay");
    EXPECT_STREQ(more->GetTitleASCII(), "More Options");
    // Centred within a width of 615.
    EXPECT_EQ(box->GetPos().left, (615 - box->GetWidth()) / 2);
    EXPECT_FALSE(m_Services.Called("SetModeLimbo"));  // nothing scored: no statistics to close

    // Runs the button's command directly, without a click. The box is still there afterwards, so
    // the other button can be tried too.
    replay->GetCommand()->Execute();
    EXPECT_TRUE(m_Services.Called("StartNewGame 2 2 0"));
    more->GetCommand()->Execute();
    EXPECT_TRUE(m_Services.Called("ActivateMainMenu"));
}

TEST_F(PlayfieldScoreTest, EndOfLevelWindowsFindTheShipsHiddenAndEveryOtherSpriteGone)
{
    StartLaidGame(kNormal);
    ASSERT_EQ(Data()->m_BallListA.GetCount(), 1u);  // held by the ship
    // Sprites without a behaviour are enough here, as only the number left in each list is
    // checked.
    AddSprite(Data()->m_BallListB, nullptr, CFPoint(100.0f, 100.0f));
    AddSprite(Data()->m_PowerUps, nullptr, CFPoint(120.0f, 100.0f));
    AddSprite(Data()->m_PlayerShots, nullptr, CFPoint(140.0f, 100.0f));
    AddSprite(Data()->m_Bricks, nullptr, CFPoint(160.0f, 100.0f));
    for (CSpriteList& list : m_Playfield.m_EffectSpriteLists)
        AddSprite(list, nullptr, CFPoint(180.0f, 100.0f));
    // A flash in progress, which the reset must end as well; its alpha is checked to be 0 below.
    m_Playfield.m_NuclearBeamFlashTime = 0.5f;

    m_Playfield.ResetForEndOfLevelWindows();
    ASSERT_EQ(Data()->m_PlayerShips.GetCount(), 1u);
    CSprite* sprite = Data()->m_PlayerShips.GetSprite(0);
    EXPECT_FALSE(sprite->IsVisible());
    // The ball the ship held is destroyed with its list, so the ship must forget it, or later
    // steps would use a ball that no longer exists.
    EXPECT_EQ(dynamic_cast<CPlayerAI*>(sprite->GetAI())->m_pHeldBall, nullptr);
    for (const CSpriteList* list :
         {&Data()->m_BallListA, &Data()->m_BallListB, &Data()->m_PowerUps, &Data()->m_PlayerShots, &Data()->m_Bricks})
        EXPECT_EQ(list->GetCount(), 0u);
    for (const CSpriteList& list : m_Playfield.m_EffectSpriteLists)
        EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(m_Playfield.GetAlphaForNuclearBeamFlash(), 0u);
    // Steps after it move nothing that is gone.
    Step(3);
}
