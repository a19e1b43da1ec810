// A losing run: the test player scores a little, then stops following the ball; every ball is
// lost, the "Game Over" box offers "Replay" (the level again from the start) and "More Options"
// (back to the planet select), and the lost balls are in the statistics file.
#include "EndToEnd.h"

namespace {

class LosingRun : public CEndToEndTest {
protected:
    // Plays until points are scored, then lets every ball fall; answers the "Game Over" box.
    CJMessageBox* LoseEveryBall()
    {
        m_Player.m_Follow = true;
        RunUntil([] { return Playfield()->GetScore() > 0; }, 3000);
        EXPECT_GT(Playfield()->GetScore(), 0);
        m_Player.m_Follow = false;
        CJMessageBox* box = nullptr;
        RunUntil(
            [&box] {
                box = Open<CJMessageBox>();
                return box != nullptr;
            },
            6000);
        EXPECT_EQ(Playfield()->m_NumLivesLeft, 0u);
        return box;
    }
};

}  // namespace

TEST_F(LosingRun, LosingEveryBallOffersReplayAndMoreOptionsAndRecordsTheLostBalls)
{
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int lives = Playfield()->m_NumLivesLeft;
    ASSERT_GT(lives, 0u);

    // A tap whose press and release both fall between two updates launches the held ball.
    m_Playing = false;
    ASSERT_TRUE(RunUntil([] { return Ship()->m_pHeldBall && !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    for (int i = 0; i < 40; ++i)
        Pass();
    ASSERT_NE(Ship()->m_pHeldBall, nullptr);
    PushMouseButton(true, SDL_BUTTON_LEFT, 400, 500);
    PushMouseButton(false, SDL_BUTTON_LEFT, 400, 500);
    Pass();
    EXPECT_EQ(Ship()->m_pHeldBall, nullptr) << "the tap was lost";
    m_Playing = true;

    CJMessageBox* box = LoseEveryBall();
    ASSERT_NE(box, nullptr) << "no game-over box";
    EXPECT_STREQ(box->GetTitleASCII(), "Game Over");
    Press(box->GetFirstButton());
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "Replay plays the level again";
    EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
    EXPECT_EQ(Playfield()->m_NumLivesLeft, lives) << "from its start";
    EXPECT_EQ(Playfield()->GetScore(), 0);

    box = LoseEveryBall();
    ASSERT_NE(box, nullptr);
    Press(box->GetDefaultButton());
    EXPECT_TRUE(RunUntil([] { return Open<CPlanetSelectWindow>() != nullptr; }, 400))
        << "More Options leads to the planet select";
    Quit();

    std::unique_ptr<CStats> stats = ReadStatsFile();
    CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_CareerTotals.m_GamesFinished, 2u);
    EXPECT_GE(set->m_CareerTotals.m_BallsLost, 2 * lives) << "every ball of both games";
    EXPECT_GE(stats->m_AllPlayersTotals.m_BallsLost, 2 * lives);
}
