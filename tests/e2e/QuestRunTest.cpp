// The quest played end to end from an empty user data folder: a new player plays the three
// levels of "Vessa Shallows", each through the count and "Continue", sees the completed-planet
// screen and finds "Korrin Deep" unlocked; the statistics file read afresh holds the finished
// planet and the closed game. A second start over the same folder plays "Korrin Deep" to the
// completed-game screen.
#include "EndToEnd.h"

namespace {

class QuestRun : public CEndToEndTest {
protected:
    // Plays every level of the selected planet from level 1.
    void PlayPlanet(unsigned int planet)
    {
        PlayFromMainMenu(planet);
        const unsigned int rounds = CRoundSet::Active()->GetNumRounds();
        for (unsigned int round = 0; round < rounds && !HasFatalFailure(); ++round) {
            ASSERT_EQ(Playfield()->m_RoundIndex, round);
            PlayLevelThroughTheCount();
        }
    }
    // Runs until the planet select is back with its marks and reveals done.
    CPlanetSelectWindow* BackAtPlanetSelect()
    {
        CPlanetSelectWindow* planets = nullptr;
        RunUntil(
            [&planets] {
                planets = Open<CPlanetSelectWindow>();
                return planets && planets->GetBackButton()->IsEnabled();
            },
            400);
        return planets;
    }
};

}  // namespace

TEST_F(QuestRun, TheFirstPlanetPlayedToItsEndUnlocksTheSecondAndTheSecondFinishesTheQuest)
{
    StartProgram();
    PlayPlanet(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Vessa Shallows");
    EXPECT_EQ(CRoundSet::Active()->GetNumRounds(), 3u);
    EXPECT_TRUE(SlideShown("Completed Planet"));
    EXPECT_FALSE(SlideShown("Completed Game"));
    CPlanetSelectWindow* planets = BackAtPlanetSelect();
    ASSERT_NE(planets, nullptr) << "the end of the planet leads back to the planet select";
    CQuest* quest = CQuest::Active();
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(quest->GetPlanet(0)->GetIsFinished());
    EXPECT_TRUE(quest->GetIsPlanetUnlocked(1, 1)) << "Korrin Deep";
    EXPECT_EQ(planets->GetRevealedPlanets(), std::vector<unsigned int>{1u});
    Quit();

    {
        std::unique_ptr<CStats> stats = ReadStatsFile();
        CPlayerStats* player = stats->GetPlayerStats(stats->m_CurrentPlayer);
        ASSERT_NE(player, nullptr);
        EXPECT_STREQ(player->m_Name.GetCharPtr(), "Ada");
        EXPECT_GT(player->m_ExperiencePoints, 0u);
        CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_NumberOfRoundsCompleted, 3u);
        EXPECT_TRUE(set->GetWasSetCompleated()) << "the planet is finished";
        const CGameStats& game = set->m_LastGamePlayed;
        EXPECT_GT(game.m_PointsScored, 0u);
        EXPECT_GT(game.m_BricksDestroyed, 0u);
        EXPECT_GT(game.m_NumLivesLeft, 0u);
        // The game's statistics were closed: counted as finished into the set's and
        // everybody's totals.
        EXPECT_EQ(set->m_CareerTotals.m_GamesFinished, 1u);
        EXPECT_EQ(set->m_CareerTotals.m_PointsScored, game.m_PointsScored);
        EXPECT_EQ(set->m_CareerTotals.m_EndingRoundNumber, 2u) << "the last level";
        EXPECT_EQ(stats->m_AllPlayersTotals.m_GamesFinished, 1u);
        EXPECT_EQ(set->m_pSuspendedGame, nullptr);
    }

    // The next start loads the statistics from the file, as a new process does.
    StartProgram();
    PlayPlanet(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Korrin Deep");
    EXPECT_TRUE(SlideShown("Completed Planet"));
    EXPECT_TRUE(SlideShown("Completed Game"));
    EXPECT_TRUE(CQuest::Active()->GetWasQuestCompleted());
    EXPECT_NE(BackAtPlanetSelect(), nullptr);
    // Every one of the six levels ended on the rank screen's "Continue".
    EXPECT_EQ(m_ContinuesPressed, 6u);
    Quit();
}
