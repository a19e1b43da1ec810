// One frame of a round on screen, as the game object draws it at 800 x 600 over the shipped
// data: the starter background, bricks, the ship holding its ball, the score board, its title
// and the board's text. Stored at half size (2 x 2 averages), checked by eye.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "ProgramStartup.h"
#include "StarterScene.h"
#include "game/core/Mascot.h"
#include "game/core/RivOZodeze.h"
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

// At 16 bits: the score board's lower box after "Out of bounds penalty" has faded out there, full
// size (the panel from x 630, rows 420 to 600). The box shows the score board frame's own
// colours rounded to 565; the shallows' picture beneath it, dithered to 16 bits, does not show
// through the frame's opaque pixels.
TEST_F(RoundFrameTest, AtSixteenBitsTheBoardsBoxShowsOnlyItsFrameAfterAFadedText)
{
    m_Folder->WriteConfig({"Full Screen=0", "Screen Bit Depth=16"});
    ASSERT_EQ(Start(), 0);
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    ASSERT_EQ(buffer->GetBitDepth(), 16u);
    CFakeClocks clocks(100000, 200000000);
    BuildStarterScene();
    CRivOZodeze* board = CRivOZodeze::Instance();
    const CJString penalty("Out of bounds penalty");
    board->Set(&penalty, CRivOZodeze::eMedium, 1.0f, false);
    for (int i = 0; i < 12; ++i) {
        pTheGame->Draw();
        board->Update(0.1f);
    }
    ASSERT_TRUE(board->GetLines().empty());
    for (int i = 0; i < 3; ++i)
        pTheGame->Draw();
    CFrame box;
    box.Initialize(170, 180, 32);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 170; ++x) {
            CColor c;
            buffer->PPoint(630 + x, 420 + y, &c);
            box.PSet(x, y, CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), 255));
        }
    golden::ExpectMatches(box, "core/score_board_box_16_bit");
}
