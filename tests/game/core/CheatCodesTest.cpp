// The debug and cheat codes: the access words (their lengths, none inside another, typed in
// either case), and the procedures that act on the game: the crazy score and back, the killed
// ball (never the held one), the sideways ball, the rank raised once, the profiler switch (no
// sound, nothing shown) and the guarded spaceship.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "PlayfieldTestSupport.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Orbalith.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/PlayerAI.h"
#include "game/progress/Stats.h"
#include "runtime/Cheat.h"
#include "runtime/Performance.h"

namespace {

class CheatCodesTest : public PlayfieldTest {
protected:
    // The base fixture is set up first and torn down last, so the codes are registered and the
    // globals restored while its playfield exists.
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        RegisterDebugAndCheatCodes();
        PointsDisplayMultiplier = 1;
    }
    void TearDown() override
    {
        // The multiplier and the profiler's two request flags are globals that the tests change.
        // They would carry over into the next test if they were not put back here.
        PointsDisplayMultiplier = 1;
        CPerformanceMonitor::s_ChangeEnableAfterNextReset = false;
        CPerformanceMonitor::s_NewEnableAfterNextReset = false;
        PlayfieldTest::TearDown();
    }
    // The access word of the procedure (its first one).
    static std::string CodeOf(void (*procedure)())
    {
        for (const CCheatCodeEntry& entry : DebugAndCheatCodes())
            if (entry.m_Procedure == procedure)
                return entry.m_Code;
        // ADD_FAILURE records the failure without leaving the function, which the ASSERT macros
        // could not do here because they return no value. The caller carries on, but the test is
        // reported as failed.
        ADD_FAILURE() << "no code runs the procedure";
        return std::string();
    }
    // Typed as the keyboard hands characters to the cheat manager.
    static void Type(const std::string& text)
    {
        // The cast keeps a character above 127 from turning into a negative number where char is
        // signed.
        for (char c : text)
            CCheatManager::Instance()->CharPressed(static_cast<unsigned char>(c));
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // Each comparison adds 0 or 1, so the result is how often the score sound was played since the
    // recorded list was last empty.
    unsigned int CheatSounds() const
    {
        unsigned int count = 0;
        for (const std::string& name : m_Services.m_Audio)
            count += name == "Score.wav";
        return count;
    }
    // Returns null both when there is no ship and when the first one is driven by another kind of
    // AI, so callers assert on it before use.
    CPlayerAI* FirstShip()
    {
        CSprite* ship = Data()->m_PlayerShips.GetFirst();
        return ship ? dynamic_cast<CPlayerAI*>(ship->GetAI()) : nullptr;
    }
};

}  // namespace

TEST_F(CheatCodesTest, TwentyNineWordsOfTheirLengthsNoneInsideAnotherTheFirstFifteenBeforeEnabling)
{
    const std::vector<CCheatCodeEntry>& codes = DebugAndCheatCodes();
    // The keys each code takes, a special-key token counting as one.
    const size_t lengths[] = {12, 10, 9,  9, 7, 5,  10, 12, 12, 9, 14, 7,  8,  10, 9,
                              18, 14, 14, 9, 6, 15, 6,  13, 14, 9, 4,  19, 16, 22};
    // This has to be an assertion: the loop below reads lengths[i] for every code, and a longer
    // code list would run past the table.
    ASSERT_EQ(codes.size(), std::size(lengths));
    std::vector<std::string> typed;
    for (size_t i = 0; i < codes.size(); ++i) {
        // The four characters of "[UP]" become the single character 6. The word at index 18, for
        // example, is stored with 12 characters and counts as 9 keys: 8 letters and the arrow.
        std::string code = codes[i].m_Code;
        const size_t token = code.find("[UP]");
        if (token != std::string::npos)
            code = code.substr(0, token) + char(6) + code.substr(token + 4);
        EXPECT_EQ(code.size(), lengths[i]) << codes[i].m_Code;
        typed.push_back(code);
    }
    EXPECT_EQ(typed[18].back(), char(6)) << "the asset loader's word ends with the up-arrow key";
    for (size_t i = 0; i < typed.size(); ++i)
        for (size_t j = 0; j < typed.size(); ++j) {
            // Only the comparison of a word with itself is skipped. Both orders of each pair are
            // tried, so two equal words would fail as well.
            if (i == j)
                continue;
            EXPECT_EQ(typed[j].find(typed[i]), std::string::npos) << typed[i] << " inside " << typed[j];
        }
    // One procedure for two words (the set's checkpoints); every other procedure has its own.
    std::set<void (*)()> procedures;
    // The set drops repeated procedures, so 29 codes with one shared procedure leave 28 entries.
    for (const CCheatCodeEntry& entry : codes)
        procedures.insert(entry.m_Procedure);
    EXPECT_EQ(procedures.size(), codes.size() - 1);
    EXPECT_EQ(codes[17].m_Procedure, &AllCheckpointsCheatProc);
    EXPECT_EQ(codes[19].m_Procedure, &AllCheckpointsCheatProc);
    EXPECT_EQ(kCodesBeforeEnabling, 15u);
    EXPECT_TRUE(CCheatManager::Instance()->GetCheatsEnabled());
}

TEST_F(CheatCodesTest, UpperAndLowerCaseAlikeAndTheCrazyScoreTypedTwiceShowsTheNormalScore)
{
    // The word is looked up by its procedure, so the test does not depend on its spelling.
    const std::string code = CodeOf(&CrazyScoreCheatProc);
    Type(Upper(code));
    EXPECT_EQ(PointsDisplayMultiplier, 57u);
    EXPECT_TRUE(BoardHas("Crazy points display"));
    Type(code);
    EXPECT_EQ(PointsDisplayMultiplier, 1u);
    EXPECT_TRUE(BoardHas("Normal points display"));
    // Mixed case, broken off and typed again.
    Type(code.substr(0, 4));
    // The stray character interrupts the word after its fourth letter. The full word typed next
    // must still be recognised from its own first letter.
    Type("q");
    std::string mixed = code;
    // Every second letter is raised, starting with the first, so one word mixes both cases.
    for (size_t i = 0; i < mixed.size(); i += 2)
        mixed[i] = char(std::toupper(static_cast<unsigned char>(mixed[i])));
    Type(mixed);
    EXPECT_EQ(PointsDisplayMultiplier, 57u);
    // Three completed words give three sounds: upper case, lower case and mixed. The broken-off
    // start adds none.
    EXPECT_EQ(CheatSounds(), 3u);
}

TEST_F(CheatCodesTest, TheKilledBallIsNeverTheHeldOneAndWithNoBallNothingHappens)
{
    // No ball at all.
    KillBallCheatProc();
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 0u);

    StartLaidGame();
    CSprite* ball = Data()->m_BallListA.GetFirst();
    ASSERT_NE(ball, nullptr);
    CPlayerAI* ship = FirstShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->m_pHeldBall, ball) << "a new round's ball waits on the ship";
    const CFPoint held = ball->m_Position;
    const unsigned int lives = m_Playfield.GetNumLivesLeft();
    Type(CodeOf(&KillBallCheatProc));
    // The steps give a wrongly killed ball time to move or to cost a life before the checks.
    Step(3);
    EXPECT_EQ(Data()->m_BallListA.GetFirst(), ball);
    EXPECT_EQ(ball->m_Position.y, held.y);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), lives);

    // Let go, it is sent below the playfield and lost, falling even when it was rising.
    ship->m_pHeldBall = nullptr;
    // Screen y grows downwards, so -4 means the ball is rising. The procedure has to turn it to
    // +4, or the ball would fly back up into the playfield.
    ball->m_Velocity = CFPoint(1.0f, -4.0f);
    KillBallCheatProc();
    EXPECT_EQ(ball->m_Position.x, 320.0f);
    EXPECT_EQ(ball->m_Position.y, 600.0f);
    EXPECT_EQ(ball->m_Velocity.y, 4.0f);
    // The loop stops as soon as a life is lost and gives up after 60 steps, so a ball that never
    // gets lost fails the next check and does not hang the test.
    for (int i = 0; i < 60 && m_Playfield.GetNumLivesLeft() == lives; ++i)
        Step();
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), lives - 1);
}

TEST_F(CheatCodesTest, TheSidewaysCodesKeepTheBallsSpeedAndMarkTheGameCheated)
{
    StartLaidGame();
    CSprite* ball = Data()->m_BallListA.GetFirst();
    ASSERT_NE(ball, nullptr);
    // The points give the cheat something to take away; without them the score check below would
    // pass even if nothing were reset.
    m_Playfield.AddToScore(0, 500);
    // A 3-4-5 triangle: the speed is sqrt(9 + 16) = 5, which the code then puts entirely into x,
    // leaving a slight downward 0.02.
    ball->m_Velocity = CFPoint(3.0f, -4.0f);
    RightCheatProc();
    EXPECT_EQ(ball->m_Velocity.x, 5.0f);
    EXPECT_EQ(ball->m_Velocity.y, 0.02f);
    EXPECT_TRUE(Game()->m_UsedCheat);
    EXPECT_EQ(m_Playfield.GetScore(), 0);
    LeftCheatProc();
    // The second code starts from (5, 0.02), whose length is about 5.00004, so x is compared with
    // a tolerance.
    EXPECT_NEAR(ball->m_Velocity.x, -5.0f, 1e-3f);
    EXPECT_EQ(ball->m_Velocity.y, 0.02f);
}

TEST_F(CheatCodesTest, TheTopRankRaisesExperienceTo1100OnceAndNeverLowersIt)
{
    // Experience is static and may hold points from earlier code. Adding its own negative brings
    // it to 0, and the next line makes it a known 300.
    CInfo::AddToExperiencePoints(-int(CInfo::GetExperiencePoints()));
    CInfo::AddToExperiencePoints(300);
    MaxRankCheatProc();
    EXPECT_EQ(CInfo::GetExperiencePoints(), 1100u);
    EXPECT_TRUE(BoardHas("Rank Increased"));
    EXPECT_GT(CRivOZodeze::Instance()->GetRemainingTime(), 0.0f) << "the line is shown";
    CRivOZodeze::Instance()->Clear();
    MaxRankCheatProc();
    EXPECT_EQ(CInfo::GetExperiencePoints(), 1100u);
    EXPECT_TRUE(BoardHas("Rank Already High"));
    // 1100 + 400 = 1500 lies above the top rank's value, so the cheat must leave it as it is.
    CInfo::AddToExperiencePoints(400);
    MaxRankCheatProc();
    EXPECT_EQ(CInfo::GetExperiencePoints(), 1500u);
    MinRankCheatProc();
    EXPECT_EQ(CInfo::GetExperiencePoints(), 0u);
    EXPECT_TRUE(BoardHas("Rank Minimized"));
}

TEST_F(CheatCodesTest, TheProfilerSwitchPlaysNoSoundAndShowsNothing)
{
    const std::vector<std::string> before = BoardLines();
    const float shownFor = CRivOZodeze::Instance()->GetRemainingTime();
    // The switch asks for the opposite of the current state, so the expectation of "on" below
    // holds only if profiling is off here.
    ASSERT_FALSE(CPerformanceMonitor::s_SomethingIsEnabled);
    Type(CodeOf(&TogglePrformaceCheatProc));
    EXPECT_TRUE(CPerformanceMonitor::s_ChangeEnableAfterNextReset);
    EXPECT_TRUE(CPerformanceMonitor::s_NewEnableAfterNextReset) << "on, as it was off";
    // The whole list is checked, not just the score sound, so a sound of any name would fail.
    EXPECT_TRUE(m_Services.m_Audio.empty());
    EXPECT_EQ(BoardLines(), before);
    EXPECT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), shownFor);
}

TEST_F(CheatCodesTest, TheSpaceshipCodeSpawnsNothingWithoutTheSpaceshipsStyleSheet)
{
    StartLaidGame();
    const unsigned int bricks = Data()->m_Bricks.GetCount();
    ASSERT_EQ(CBrickStyleSheetArray::Instance()->GetNumItems(), 5u) << "only the ship's five polygons here";
    Type(CodeOf(&SpawnSpaceship));
    // A step is taken before counting, so a brick that only appears during the next update would
    // be noticed too.
    Step();
    EXPECT_EQ(Data()->m_Bricks.GetCount(), bricks);
    // The sound shows that the word was recognised and its code ran; otherwise an unchanged brick
    // count could simply mean a mistyped word.
    EXPECT_EQ(CheatSounds(), 1u);
}
