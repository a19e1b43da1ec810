// Suspending a game into the player's statistics and resuming it.
#include "PlayfieldTestSupport.h"

namespace {

class PlayfieldSuspendTest : public PlayfieldTest {
protected:
    CPlayerStatsForRoundSet* Record() { return CStats::Instance()->GetCurrentPlayerStats(); }
    // Plays rounds 0 to round - 1 through (scoring 1000 each) and starts round.
    void PlayUpToRound(unsigned int round)
    {
        StartLaidGame(kNormal, 0);
        for (unsigned int r = 1; r <= round; ++r) {
            m_Playfield.AddToScore(CPlayfield::kNoPlayer, 1000);
            m_Playfield.StartNewRound(r, false);
            Step();
        }
    }
};

}  // namespace

TEST_F(PlayfieldSuspendTest, ARoundSuspendedHalfWayResumesFromItsStartWithItsScoreAndNoMoreLives)
{
    PlayUpToRound(4);
    m_Playfield.m_NumLivesLeft = 3;
    m_Playfield.UpdateStatsAtLevelStart();  // round 5 began with 3 lives and 4000 points
    m_Playfield.AddToScore(CPlayfield::kNoPlayer, 700);
    m_Playfield.m_NumLivesLeft = 1;  // two lost since
    Game()->m_GoldRingsCollectedThisLevelThisTime = 2;
    m_Playfield.SaveGameStateToSuspendStructure(false);

    CSuspendedGameStats* suspended = Record()->m_pSuspendedGame;
    ASSERT_NE(suspended, nullptr);
    EXPECT_EQ(suspended->m_EndingRoundNumber, 4u);
    EXPECT_EQ(suspended->m_PointsScored, 4000u);
    EXPECT_EQ(suspended->m_BallsLeft, 1u);
    EXPECT_EQ(suspended->m_GoldRingsCollectedThisLevelThisTime, 2u);
    EXPECT_NE(suspended->m_EndTime, 0);
    // The store wrote the file: no failure is told.
    const std::vector<std::string> lines = BoardLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "The suspended game could not be saved."), 0);

    // A later game, then the resume.
    StartLaidGame(kEasy, 1);
    m_Playfield.LoadGameStateFromSuspendStructure();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 4u);
    EXPECT_EQ(m_Playfield.GetScore(), 4000);
    EXPECT_EQ(m_Playfield.m_ScoreAtRoundStart, 4000);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 1u);
    EXPECT_EQ(Game()->m_StartingRoundNumber, 0u);  // the suspended game's own, not a new game's
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStatsAtLevelStart()->m_BallsLeft, 1u);
    // A resume deletes the record: a second one finds none and changes nothing.
    EXPECT_EQ(Record()->m_pSuspendedGame, nullptr);
    m_Playfield.AddToScore(CPlayfield::kNoPlayer, 100);
    m_Playfield.LoadGameStateFromSuspendStructure();
    EXPECT_EQ(m_Playfield.GetScore(), 4100);
}

TEST_F(PlayfieldSuspendTest, SuspendingAfterAWinResumesAtTheNextRoundExceptAfterTheLast)
{
    PlayUpToRound(2);
    m_Playfield.SaveGameStateToSuspendStructure(true);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 3u);
    EXPECT_EQ(Record()->m_pSuspendedGame->m_EndingRoundNumber, 3u);

    m_Playfield.StartNewRound(4, false);
    m_Playfield.SaveGameStateToSuspendStructure(true);
    EXPECT_EQ(m_Playfield.m_RoundIndex, 4u);
    EXPECT_EQ(Record()->m_pSuspendedGame->m_EndingRoundNumber, 4u);
}

TEST_F(PlayfieldSuspendTest, AResumeIntoASetThatShrankPlaysItsLastLevelAndAQuestKeepsItsSpareLives)
{
    PlayUpToRound(4);
    m_Playfield.SaveGameStateToSuspendStructure(false);
    m_Services.m_Rounds.resize(2);
    m_Services.m_TrophySet = true;
    CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = 6;
    m_Playfield.LoadGameStateFromSuspendStructure();
    EXPECT_EQ(m_Playfield.m_RoundIndex, 1u);
    EXPECT_EQ(m_Playfield.GetBrickLayout(), m_Services.m_Rounds[1].get());
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 6u);
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft, 0u);
}
