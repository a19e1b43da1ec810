// One frame of a round on screen, as the game object draws it at 800 x 600 over the shipped
// data: the starter background, bricks, the ship holding its ball, the score board, its title
// and the board's text. Stored at half size (2 x 2 averages), checked by eye.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "ProgramStartup.h"
#include "StarterScene.h"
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
