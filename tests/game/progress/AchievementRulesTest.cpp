// The award rules over a fake of the play they watch: the running level's difficulty, the players
// and the balls in play come from the registered service, an award that is not a trophy reaches
// its announcer once, and without a service awards are recorded unannounced.
#include <string>
#include <vector>

#include "FrontEndRecords.h"
#include "StatsTestSupport.h"
#include "game/progress/Achievements.h"

namespace {

namespace N = AchievementNames;

class CFakePlay : public CAchievementPlay {
public:
    unsigned int GetDifficultyType() override { return m_Difficulty; }
    bool IsMultiPlayerMode() override { return m_TwoPlayers; }
    unsigned int GetNumBallsWhileShipShown() override { return m_Balls; }
    void Announce(unsigned int index, CAchievement*) override
    {
        m_Announced.push_back(CAchievementArray::Instance()->GetJString(index).GetCharPtr());
    }

    unsigned int m_Difficulty = 0;
    bool m_TwoPlayers = false;
    unsigned int m_Balls = 0;
    std::vector<std::string> m_Announced;
};

class AchievementRules : public CStatsTest {
protected:
    void SetUp() override
    {
        CStatsTest::SetUp();
        AddAwardedAchievements();
        AddSet("Round Sets/Vessa Shallows", 10);
        m_pPreviousPlay = CAchievementPlay::Get();
        CAchievementPlay::Register(&m_Play);
        CAchievementHistory::Reset();
        CAchievementWorkVariables::ResetWorkVariables();
    }
    void TearDown() override
    {
        CAchievementPlay::Register(m_pPreviousPlay);
        CStatsTest::TearDown();
    }

    static CAchievementWorkVariables& Counters() { return CAchievementWorkVariables::Instance(); }
    static bool Earned(const char* name) { return CAchievementHistory::GetHasBeenEarnedByFileName(name); }
    static void CompleteLevels(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i) {
            Counters().StartNewRound();
            Counters().RoundComplete();
        }
    }

    CFakePlay m_Play;

private:
    CAchievementPlay* m_pPreviousPlay = nullptr;
};

}  // namespace

TEST_F(AchievementRules, CompletedLevelsAwardByThePlaysDifficultyAndPlayers)
{
    // Ten levels without a power-up earn "Power-Up Zen Master" in every case.
    struct CCase {
        const char* m_Name;
        unsigned int m_Difficulty;
        bool m_TwoPlayers;
        unsigned int m_Levels;
        std::vector<std::string> m_Announced;  // in the order earned
    };
    const CCase cases[] = {
        {"no level running", 0, false, 10, {N::kPowerUpZenMaster}},
        {"easy", 1, false, 10, {N::kPowerUpZenMaster}},
        {"insane", 4, false, 10, {N::kLongevity, N::kStraightJacket, N::kPowerUpZenMaster}},
        {"insane, one short", 4, false, 9, {N::kLongevity}},
        {"two players", 2, true, 20, {N::kLongevity, N::kPowerUpZenMaster, N::kHelpingHand}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CAchievementHistory::Reset();
        CAchievementWorkVariables::ResetWorkVariables();
        Counters().StartNewGameFromNewGameMenu();
        m_Play = CFakePlay();
        m_Play.m_Difficulty = c.m_Difficulty;
        m_Play.m_TwoPlayers = c.m_TwoPlayers;
        CompleteLevels(c.m_Levels);
        EXPECT_EQ(m_Play.m_Announced, c.m_Announced);
        for (const std::string& name : c.m_Announced)
            EXPECT_TRUE(Earned(name.c_str())) << name;
    }
}

TEST_F(AchievementRules, JugglingCountsOnlyTheBallsInPlayWhileTheShipIsShown)
{
    m_Play.m_Balls = 2;  // two balls, or a hidden ship with more: not juggling
    for (int step = 0; step < 40; ++step)
        Counters().Update(0.5f);
    EXPECT_FALSE(Earned(N::kFranticJuggler));

    m_Play.m_Balls = 3;
    for (int step = 0; step < 15; ++step)
        Counters().Update(0.5f);
    EXPECT_FALSE(Earned(N::kFranticJuggler));
    m_Play.m_Balls = 2;  // the run breaks one step short of 8 seconds
    Counters().Update(0.5f);
    m_Play.m_Balls = 3;
    for (int step = 0; step < 15; ++step)
        Counters().Update(0.5f);
    EXPECT_FALSE(Earned(N::kFranticJuggler));
    Counters().Update(0.5f);
    EXPECT_TRUE(Earned(N::kFranticJuggler));
    Counters().Update(0.5f);  // still juggling: announced once
    EXPECT_EQ(m_Play.m_Announced, std::vector<std::string>{N::kFranticJuggler});
}

TEST_F(AchievementRules, TrophiesAndAwardsWithoutAPlayAreRecordedUnannounced)
{
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kWorldCup);
    EXPECT_TRUE(Earned(N::kWorldCup));
    EXPECT_TRUE(m_Play.m_Announced.empty());

    CAchievementPlay::Register(nullptr);
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kPowerRush);
    CompleteLevels(10);
    CAchievementPlay::Register(&m_Play);
    EXPECT_TRUE(Earned(N::kPowerRush));
    EXPECT_TRUE(Earned(N::kPowerUpZenMaster));
    EXPECT_FALSE(Earned(N::kLongevity));  // no level: no difficulty
    EXPECT_TRUE(m_Play.m_Announced.empty());
}
