// Achievements as the game earns them: an award recorded and announced once, trophies recorded
// silently, the counting rules and their thresholds, the fast-ball run and the juggling time, and
// the streaks that the game core's lost balls, finished levels and test plays keep or break.
#include "PlayfieldTestSupport.h"

#include <functional>

#include "game/progress/Achievements.h"

namespace {

namespace N = AchievementNames;

class AchievementsTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the playfield and its services exist
        // whenever the achievement state is touched.
        PlayfieldTest::SetUp();
        Forget();
        // The two streaks of the level set live in the player's statistics, which Forget does not
        // touch, so they are cleared separately.
        CStats::Instance()->GetCurrentPlayerStats()->m_ConsecutiveNonEasyLevelsBeat = 0;
        CStats::Instance()->GetCurrentPlayerStats()->m_ConsecutiveInsaneLevelsBeat = 0;
    }
    void TearDown() override
    {
        Forget();
        CAchievementDisplayOptions& options = CAchievementDisplayOptions::Instance();
        // The display options are a singleton that outlives the test. A sound or text left behind
        // would turn up in the announcements of later tests.
        options.m_JustEarnedSound = 0;
        SetText(&options.m_JustEarnedText, "");
        PlayfieldTest::TearDown();
    }
    // The current player earned nothing and counts from zero.
    static void Forget()
    {
        // History and counters must be cleared together. With the history kept, a rule that
        // reaches its count again would find its award already recorded.
        CAchievementHistory::Reset();
        CAchievementWorkVariables::ResetWorkVariables();
    }
    static void SetText(CLocalizedStringProperty* text, const char* english)
    {
        // GetEnglishString gives a reference that is written directly, so the property does not
        // notice the change. The call after it brings the local text into line.
        text->GetEnglishString() = english;
        text->EnglishChanged_FixLocal();
    }
    // The helpers ask for the singleton on each call instead of keeping a reference across Forget.
    static CAchievementWorkVariables& Counters() { return CAchievementWorkVariables::Instance(); }
    static CPlayerStatsForRoundSet* Set() { return CStats::Instance()->GetCurrentPlayerStats(); }
    static bool Earned(const char* name) { return CAchievementHistory::GetHasBeenEarnedByFileName(name); }
    static unsigned int Index(const char* name) { return CAchievementArray::Instance()->Find(name); }
    static unsigned int NumEarned() { return CAchievementHistory::Instance()->m_NumAchievementIndexesHaveBeenEarned; }

    // A ball going at that many pixels per step bounced off the paddle.
    static void HitPaddle(float pixelsPerStep) { Counters().BallHitPaddle(pixelsPerStep); }
    // Advances the counters alone, in the playfield's fixed step of a sixtieth of a second: 60
    // steps are one second, 474 steps 7.9 seconds. The playfield itself does not move.
    static void Update(unsigned int steps = 1)
    {
        for (unsigned int i = 0; i < steps; ++i)
            Counters().Update(CPlayfield::kStep);
    }
};

// 200 % is 408 x 2 pixels per second, in steps of a sixtieth.
constexpr float kSpeed200 = 13.6f;
constexpr float kSpeed199_9 = 199.9f * 408.0f / 100.0f / 60.0f;

}  // namespace

TEST_F(AchievementsTest, AnAwardIsRecordedAndAnnouncedOnceAndTrophiesSilently)
{
    CAchievementDisplayOptions& options = CAchievementDisplayOptions::Instance();
    // The number comes back as "#6" in the recorded audio below, which proves that the sound is
    // taken from the options.
    options.m_JustEarnedSound = 6;
    SetText(&options.m_JustEarnedText, "Trophy earned!");
    CAchievement* rush = CAchievementArray::Instance()->GetObject(Index(N::kPowerRush));
    SetText(&rush->m_DisplayName, "Power Rush");

    CAchievementHistory::SetHasBeenEarnedByFileName(N::kPowerRush);
    // Put back straight after the award, before a fatal check could leave the test, because the
    // achievement array is shared. The board still shows "Power Rush" below, so it keeps its own
    // text.
    SetText(&rush->m_DisplayName, "");
    EXPECT_TRUE(Earned(N::kPowerRush));
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Trophy earned!", "Power Rush"}));
    ASSERT_EQ(CRivOZodeze::Instance()->GetLines().size(), 2u);
    EXPECT_EQ(CRivOZodeze::Instance()->GetLines()[0].m_Size, CRivOZodeze::eMedium);
    EXPECT_EQ(CRivOZodeze::Instance()->GetLines()[1].m_Size, CRivOZodeze::eLarge);
    // No time has passed since the award, so the full four seconds are still there and an exact
    // comparison holds.
    EXPECT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), 4.0f);
    EXPECT_FALSE(CRivOZodeze::Instance()->GetBlink());
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"#6"});
    ASSERT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 1u);
    // The round's list holds indexes into the achievement array, not names.
    EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound[0], Index(N::kPowerRush));

    // Again: nothing recorded, shown, played or listed twice.
    CRivOZodeze::Instance()->Clear();
    // Board and audio are emptied first, so whatever turns up after the second award could only
    // have come from it.
    m_Services.m_Audio.clear();
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kPowerRush);
    EXPECT_EQ(NumEarned(), 1u);
    EXPECT_TRUE(BoardLines().empty());
    EXPECT_TRUE(m_Services.m_Audio.empty());
    EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 1u);

    // The trophies wait for the trophy room: recorded, never announced nor listed for the round.
    for (const char* trophy : N::kTrophies) {
        SCOPED_TRACE(trophy);
        // Checked before the award, so that the check after it shows a change and not a leftover.
        EXPECT_FALSE(Earned(trophy));
        CAchievementHistory::SetHasBeenEarnedByFileName(trophy);
        EXPECT_TRUE(Earned(trophy));
        EXPECT_TRUE(BoardLines().empty());
        EXPECT_TRUE(m_Services.m_Audio.empty());
        EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 1u);
    }
    // Power Rush and the three trophies.
    EXPECT_EQ(NumEarned(), 4u);
    // The earned array keeps the order of the awards.
    EXPECT_EQ(CAchievementHistory::Instance()->m_AchievementIndexesHaveBeenEarned[1], Index(N::kWorldCup));
}

TEST_F(AchievementsTest, EachCountingRuleAwardsOnItsCountAndNotOneBefore)
{
    const struct {
        const char* achievement;
        unsigned int count;  // the call that earns it
        // Sets up the game the rule needs. It is null where a fresh CGameStats will do.
        std::function<void()> prepare;
        std::function<void()> call;
    } rules[] = {
        {N::kBrickShooter, 100, nullptr, [] { Counters().BrickShot(); }},
        {N::kPowerRush, 25, nullptr, [] { Counters().PowerUpCaught(); }},
        {N::kSolarTraveler, 20, nullptr, [] { Counters().RoundSetCompleteCheckSolarTraveler(); }},
        {N::kHoardOfTheRings, 15, nullptr,
         [this] {
             // One call plays a whole level with all five rings. RoundComplete keeps the ring
             // streak because the level's flag is set, and StartNewRound clears that flag for the
             // next call.
             Game()->m_GoldRingsCollectedThisLevelThisTime = 5;
             Counters().AllCoinsOnLevelCollected();
             Counters().RoundComplete();
             Counters().StartNewRound();
         }},
        {N::kLongevity, 8, [this] { Game()->m_LevelOfDifficulty = kNormal; }, [] { Counters().RoundComplete(); }},
        {N::kAmazingBreathOfLife, 30, [this] { Game()->m_LevelOfDifficulty = kHard; },
         [] {
             // The level set's own streak ends with each set; the total goes on.
             Counters().RoundComplete();
             // Sets the level set's own streak back to 0 after each level, so it never gets past
             // 1. The award on the 30th call can therefore come only from the total.
             Counters().RoundSetComplete();
         }},
        {N::kStraightJacket, 10, [this] { Game()->m_LevelOfDifficulty = kInsane; }, [] { Counters().RoundComplete(); }},
        {N::kHelpingHand, 20,
         [this] {
             // This rule needs both the kids difficulty and a competitive game type.
             Game()->m_LevelOfDifficulty = kKids;
             Game()->m_GameType = m_CompetitiveType;
         },
         [] { Counters().RoundComplete(); }},
        {N::kPowerUpZenMaster, 10, nullptr,
         [] {
             // No power-up is caught between the calls, so each finished level adds one to the
             // streak without them.
             Counters().RoundComplete();
             Counters().StartNewRound();
         }},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.achievement);
        Forget();
        // Leftover streaks from the rule before would make this one award too early.
        Set()->m_ConsecutiveNonEasyLevelsBeat = 0;
        Set()->m_ConsecutiveInsaneLevelsBeat = 0;
        *Game() = CGameStats();
        // Must follow the fresh CGameStats, which would otherwise wipe the difficulty and game
        // type set here.
        if (rule.prepare)
            rule.prepare();
        // Starts at 1 and so makes one call fewer than the count: for 100 bricks, 99 calls without
        // the award, and then the 100th earns it.
        for (unsigned int i = 1; i < rule.count; ++i)
            rule.call();
        EXPECT_FALSE(Earned(rule.achievement));
        rule.call();
        EXPECT_TRUE(Earned(rule.achievement));
    }
}

TEST_F(AchievementsTest, AFastBallRunEarnsOnAFastHitAfterTenSecondsOnceThreeHitsAreCounted)
{
    // The percentage is pixels per step x 60 / 408 x 100: 13.6 is 200 % exactly.
    HitPaddle(kSpeed200);
    EXPECT_EQ(Counters().m_BallSpeedOver200PaddleHits, 1u);
    Update(60);
    // A loose bound, because sixty added float steps need not sum to exactly 1.
    EXPECT_GT(Counters().m_BallSpeedOver200Duration, 0.9f);
    // A hit at 199.9 % ends the run; the time no longer runs.
    HitPaddle(kSpeed199_9);
    // A slow hit is not just left uncounted. It sets both the hits and the time back to zero.
    EXPECT_EQ(Counters().m_BallSpeedOver200PaddleHits, 0u);
    EXPECT_EQ(Counters().m_BallSpeedOver200Duration, 0.0f);
    Update(60);
    // The clock runs only during a run, so a second without a fast hit before it adds nothing.
    EXPECT_EQ(Counters().m_BallSpeedOver200Duration, 0.0f);

    // First hit at 0 s, the second at 5 s, the third just before 10 s: not yet.
    HitPaddle(kSpeed200);
    Update(300);
    HitPaddle(kSpeed200);
    // Stops when one more step would reach 10 seconds. Testing the counter itself instead of a
    // fixed number of steps keeps float rounding from pushing the third hit over the limit.
    for (int step = 0; step < 600 && Counters().m_BallSpeedOver200Duration + CPlayfield::kStep < 10.0f; ++step)
        Update();
    ASSERT_GT(Counters().m_BallSpeedOver200Duration, 9.9f);
    HitPaddle(kSpeed200);
    // Three hits are counted but the time is short. Nothing is earned until a further fast hit
    // lands after the limit.
    EXPECT_FALSE(Earned(N::kFastBallSpecial));
    // This step takes the time to 10 seconds, yet it earns nothing by itself: the rule is checked
    // when the ball hits the paddle.
    Update();
    ASSERT_GE(Counters().m_BallSpeedOver200Duration, 10.0f);
    HitPaddle(kSpeed200);
    EXPECT_TRUE(Earned(N::kFastBallSpecial));

    // Ten seconds with only two hits counted: the third fast hit earns.
    Forget();
    HitPaddle(kSpeed200);
    // 600 steps are nominally 10 seconds; the extra one makes up for rounding in the sum.
    Update(601);
    HitPaddle(kSpeed200);
    // The time is long enough, but this is only the second hit.
    EXPECT_FALSE(Earned(N::kFastBallSpecial));
    HitPaddle(kSpeed200);
    EXPECT_TRUE(Earned(N::kFastBallSpecial));
    // A new level starts a new run.
    Counters().StartNewRound();
    EXPECT_EQ(Counters().m_BallSpeedOver200PaddleHits, 0u);
    EXPECT_EQ(Counters().m_BallSpeedOver200Duration, 0.0f);
}

TEST_F(AchievementsTest, JugglingThreeBallsForEightSecondsEarnsAndTwoBallsRestartTheTime)
{
    CFakeShip* ship = nullptr;
    // The juggling time runs only while a ship is visible, so the test has to add one.
    CLayeredSprite* shipSprite = AddShip(&ship, 0, CFPoint(320.0f, 560.0f));
    CLayeredSprite* balls[3];
    for (unsigned int i = 0; i < 3; ++i)
        balls[i] = AddBall(Data()->m_BallListA, new CFakeBall, CFPoint(100.0f + 40.0f * float(i), 300.0f));

    Update(474);  // 7.9 s
    EXPECT_FALSE(Earned(N::kFranticJuggler));
    // Remove takes the ball off the list without destroying it; the same pointer goes back on the
    // list below.
    Data()->m_BallListA.Remove(balls[2]);
    Update();
    // One step with two balls discards the whole 7.9 seconds; the time is not merely paused.
    EXPECT_EQ(Counters().m_ThreeOrMoreBallsDuration, 0.0f);
    EXPECT_FALSE(Earned(N::kFranticJuggler));

    // Three again: the hidden ship (between lives) counts nothing.
    Data()->m_BallListA.AddToEnd(balls[2]);
    shipSprite->SetVisible(false);
    // Ten seconds, more than the eight needed, so an award would have come if the hidden ship were
    // ignored.
    Update(600);
    EXPECT_EQ(Counters().m_ThreeOrMoreBallsDuration, 0.0f);
    shipSprite->SetVisible(true);
    // Counting starts again from zero, so 7.9 seconds are once more not enough.
    Update(474);
    EXPECT_FALSE(Earned(N::kFranticJuggler));
    for (int i = 0; i < 10; ++i) {
        Update();
        // Compares the award with the counter on each step. Whether rounding puts the crossing on
        // step 480 or 481, the award must come on that very step, and ten steps are enough to pass
        // it.
        EXPECT_EQ(Earned(N::kFranticJuggler), Counters().m_ThreeOrMoreBallsDuration >= 8.0f);
    }
    EXPECT_TRUE(Earned(N::kFranticJuggler));
}

TEST_F(AchievementsTest, AFinishedLevelCountsTheStreaksOfItsDifficultyAndATestPlayNothing)
{
    const struct {
        unsigned int difficulty;
        // Added to the starting value, not an absolute count: one number serves the set's streak
        // and the total, since both rise together.
        unsigned int nonEasy;  // the set's and the total's
        unsigned int insane;
    } rows[] = {{kKids, 0, 0}, {kEasy, 0, 0}, {kNormal, 1, 0}, {kHard, 1, 0}, {kInsane, 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.difficulty);
        Forget();
        // Starting from 2 tells apart three outcomes: 2 is left alone, 3 is counted, 0 would be
        // broken. An easy level must leave the streak at 2, not end it.
        Set()->m_ConsecutiveNonEasyLevelsBeat = 2;
        Set()->m_ConsecutiveInsaneLevelsBeat = 2;
        Counters().m_ConsecutiveNonEasyLevelsBeatTotal = 2;
        StartLaidGame(row.difficulty);
        // Goes through the playfield rather than the counters, so the call from the game core is
        // tested as well.
        m_Playfield.RoundComplete();
        EXPECT_EQ(Set()->m_ConsecutiveNonEasyLevelsBeat, 2 + row.nonEasy);
        EXPECT_EQ(Counters().m_ConsecutiveNonEasyLevelsBeatTotal, 2 + row.nonEasy);
        EXPECT_EQ(Set()->m_ConsecutiveInsaneLevelsBeat, 2 + row.insane);
        // Counted at each of the five difficulties, unlike the streaks above.
        EXPECT_EQ(Counters().m_ConsecutiveLevelsWithoutPowerUps, 1u);
    }

    // A test play from the level editor: no streak moves.
    Forget();
    StartLaidGame(kInsane);
    // Insane would move both streaks in a normal game, so it is this flag that has to hold them
    // still.
    m_Playfield.m_TestPlayFromEditor = true;
    // A normal finish without the five rings would set this streak and the level's ring count to
    // 0. That they stay at 3 and 2 shows the ring rule is skipped too.
    Counters().m_LevelsCollectedAllRings = 3;
    Game()->m_GoldRingsCollectedThisLevelThisTime = 2;
    // Forget leaves the set's streaks as the last row left them, so they are remembered here and
    // not assumed to be zero.
    const unsigned int nonEasy = Set()->m_ConsecutiveNonEasyLevelsBeat;
    const unsigned int insane = Set()->m_ConsecutiveInsaneLevelsBeat;
    m_Playfield.RoundComplete();
    EXPECT_EQ(Set()->m_ConsecutiveNonEasyLevelsBeat, nonEasy);
    EXPECT_EQ(Set()->m_ConsecutiveInsaneLevelsBeat, insane);
    EXPECT_EQ(Counters().m_ConsecutiveNonEasyLevelsBeatTotal, 0u);
    EXPECT_EQ(Counters().m_ConsecutiveLevelsWithoutPowerUps, 0u);
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 3u);
    EXPECT_EQ(Game()->m_GoldRingsCollectedThisLevelThisTime, 2u);
}

TEST_F(AchievementsTest, ALostBallBreaksBothNonEasyStreaksButTheInsaneOneOnlyEndsWithTheGame)
{
    StartLaidGame(kInsane);
    // Sets each streak to 4, so that below a 4 means kept and a 0 means broken. It is called again
    // before each case because the case before may have cleared some.
    auto streaks = [] {
        Set()->m_ConsecutiveNonEasyLevelsBeat = 4;
        Set()->m_ConsecutiveInsaneLevelsBeat = 4;
        Counters().m_ConsecutiveNonEasyLevelsBeatTotal = 4;
        Counters().m_LevelsCollectedAllRings = 4;
    };
    streaks();
    // Emptying the ball list is what makes CheckForLostBalls see a lost life.
    Data()->m_BallListA.Destroy();
    m_Playfield.CheckForLostBalls();
    EXPECT_EQ(Set()->m_ConsecutiveNonEasyLevelsBeat, 0u);
    EXPECT_EQ(Counters().m_ConsecutiveNonEasyLevelsBeatTotal, 0u);
    // A lost life that does not end the game leaves the insane streak and the ring streak alone.
    EXPECT_EQ(Set()->m_ConsecutiveInsaneLevelsBeat, 4u);
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 4u);

    // The last life: every streak of the game ends.
    streaks();
    m_Playfield.m_NumLivesLeft = 0;
    Data()->m_BallListA.Destroy();
    m_Playfield.CheckForLostBalls();
    // Fatal, because without a game over the checks below would be testing the wrong case.
    ASSERT_TRUE(m_Playfield.m_GameOverPending);
    EXPECT_EQ(Set()->m_ConsecutiveNonEasyLevelsBeat, 0u);
    EXPECT_EQ(Counters().m_ConsecutiveNonEasyLevelsBeatTotal, 0u);
    EXPECT_EQ(Set()->m_ConsecutiveInsaneLevelsBeat, 0u);
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 0u);

    // Kids with no life left goes on, and so do the streaks.
    StartLaidGame(kKids);
    // Set after StartLaidGame, so the start of the new game cannot disturb the values.
    streaks();
    m_Playfield.m_NumLivesLeft = 0;
    Data()->m_BallListA.Destroy();
    m_Playfield.CheckForLostBalls();
    EXPECT_EQ(Set()->m_ConsecutiveNonEasyLevelsBeat, 4u);
    EXPECT_EQ(Counters().m_ConsecutiveNonEasyLevelsBeatTotal, 4u);
}

TEST_F(AchievementsTest, OnlyAllFiveRingsInOneAttemptCountAndALevelWithoutThemEndsTheRingStreak)
{
    // The last ring found while the rings of an earlier attempt are already counted for the
    // level: this attempt's count is not five, so nothing counts.
    Counters().m_LevelsCollectedAllRings = 6;
    Game()->m_GoldRingsCollectedThisLevelThisTime = 3;
    Counters().AllCoinsOnLevelCollected();
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 6u);
    EXPECT_FALSE(Counters().m_HasCollectedAllRingsThisRound);
    // The flag was not set, so finishing the level ends the streak of 6 and also clears the
    // level's ring count for the next attempt.
    Counters().RoundComplete();
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 0u);
    EXPECT_EQ(Game()->m_GoldRingsCollectedThisLevelThisTime, 0u);

    // All five in one attempt: counted, and kept by the finished level until the next starts.
    Game()->m_GoldRingsCollectedThisLevelThisTime = 5;
    Counters().AllCoinsOnLevelCollected();
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 1u);
    EXPECT_TRUE(Counters().m_HasCollectedAllRingsThisRound);
    Counters().RoundComplete();
    // The flag protects the streak here. It must survive RoundComplete and may be cleared only
    // when the next level starts.
    EXPECT_EQ(Counters().m_LevelsCollectedAllRings, 1u);
    Counters().StartNewRound();
    EXPECT_FALSE(Counters().m_HasCollectedAllRingsThisRound);
}

TEST_F(AchievementsTest, NewGamesEndsOfSetsAndAbandonedGamesEndTheirStreaksAndLifetimeCountsStay)
{
    struct CCounts {
        // The order of the fields matters: the rows below and the snapshot in the loop fill the
        // struct by position.
        unsigned int nonEasy, insane, nonEasyTotal, rings, withoutPowerUps;
        bool allRingsThisRound;
        unsigned int gameRings;
        // The defaulted comparison covers each field, so one that is added later is compared as
        // well.
        bool operator==(const CCounts&) const = default;
    };
    const struct {
        const char* hook;
        // A pointer to a member function lets one loop drive the four hooks from the same starting
        // state.
        void (CAchievementWorkVariables::*call)();
        CCounts after;
    } rows[] = {
        {"StartNewGameFromNewGameMenu",
         &CAchievementWorkVariables::StartNewGameFromNewGameMenu,
         {0, 0, 3, 0, 3, false, 0}},
        {"RoundSetComplete", &CAchievementWorkVariables::RoundSetComplete, {0, 0, 3, 0, 3, false, 3}},
        {"DeletedSavedGame", &CAchievementWorkVariables::DeletedSavedGame, {3, 3, 0, 3, 0, true, 3}},
        {"LoadSuspendedGame", &CAchievementWorkVariables::LoadSuspendedGame, {3, 3, 3, 3, 3, true, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hook);
        CAchievementWorkVariables& counters = Counters();
        // Each streak starts at 3, so in a row a 3 means that the hook keeps it and a 0 that it
        // ends it. RoundSetComplete, for one, ends the set's streaks but keeps the total.
        Set()->m_ConsecutiveNonEasyLevelsBeat = 3;
        Set()->m_ConsecutiveInsaneLevelsBeat = 3;
        counters.m_ConsecutiveNonEasyLevelsBeatTotal = 3;
        counters.m_LevelsCollectedAllRings = 3;
        counters.m_ConsecutiveLevelsWithoutPowerUps = 3;
        counters.m_HasCollectedAllRingsThisRound = true;
        // Tells the first two hooks apart: a new game from the menu clears the level's ring count,
        // while the end of a level set leaves it at 3.
        Game()->m_GoldRingsCollectedThisLevelThisTime = 3;
        // These four must survive each of the hooks. They are checked as one sum, 4 x 7 = 28;
        // clearing a single one would give 21.
        counters.m_PowerupsCaught = 7;
        counters.m_BricksShotWithLaserOrMissile = 7;
        counters.m_TotalLevelSetsBeaten = 7;
        counters.m_ConsecutiveZimboFrolicLevelsBeatTotal = 7;
        (counters.*row.call)();
        const CCounts after{Set()->m_ConsecutiveNonEasyLevelsBeat,        Set()->m_ConsecutiveInsaneLevelsBeat,
                            counters.m_ConsecutiveNonEasyLevelsBeatTotal, counters.m_LevelsCollectedAllRings,
                            counters.m_ConsecutiveLevelsWithoutPowerUps,  counters.m_HasCollectedAllRingsThisRound,
                            Game()->m_GoldRingsCollectedThisLevelThisTime};
        EXPECT_TRUE(after == row.after);
        EXPECT_EQ(counters.m_PowerupsCaught + counters.m_BricksShotWithLaserOrMissile +
                      counters.m_TotalLevelSetsBeaten + counters.m_ConsecutiveZimboFrolicLevelsBeatTotal,
                  28u);
    }
}
