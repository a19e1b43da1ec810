// One frame of a round on screen, as the game object draws it at 800 x 600 over the shipped
// data: the starter background, bricks, the ship holding its ball, the score board, its title
// and the board's text. Stored at half size (2 x 2 averages), checked by eye.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "ProgramStartup.h"
#include "StarterScene.h"
#include "game/core/Mascot.h"
#include "image/DirtyRectFrame.h"

namespace {
using RoundFrameTest = CShippedProgramStartupTest;
}  // namespace

TEST_F(RoundFrameTest, ARoundOnScreenMatchesItsGoldenFrame)
{
    ASSERT_EQ(Start(), 0);
    // The ambient animations and the board's fades read the clock: it stands still.
    CFakeClocks clocks(100000, 200000000);
    BuildStarterScene();
    for (int i = 0; i < 3; ++i)
        pTheGame->Draw();
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    ASSERT_EQ(buffer->GetWidth(), 800u);
    ASSERT_EQ(buffer->GetHeight(), 600u);
    CFrame small;
    golden::HalfSize(buffer, small);
    golden::ExpectMatches(small, "core/round_frame");
}

// The score board's top with the mascot in its well, watching the scene's ball (low on the
// left of the playfield): full size, the panel from x 630 and the top 190 rows.
TEST_F(RoundFrameTest, TheMascotWatchesTheBallFromTheScoreBoard)
{
    ASSERT_EQ(Start(), 0);
    CFakeClocks clocks(100000, 200000000);
    BuildStarterScene();
    CMascot* mascot = CMascot::Instance();
    ASSERT_TRUE(mascot->IsOn());
    mascot->PurgeAnimtionQueue();
    mascot->AddAnimtionToQueue("Track Ball", false);
    for (int i = 0; i < 30; ++i)
        mascot->Update(CPlayfield::kStep);
    for (int i = 0; i < 3; ++i)
        pTheGame->Draw();
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    CFrame board;
    board.Initialize(170, 190, 32);
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < 170; ++x) {
            CColor c;
            buffer->PPoint(630 + x, y, &c);
            board.PSet(x, y, CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), 255));
        }
    golden::ExpectMatches(board, "core/score_board_mascot");
}
