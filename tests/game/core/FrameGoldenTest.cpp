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
    small.Initialize(400, 300, 32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            unsigned int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    CColor c;
                    buffer->PPoint(2 * x + dx, 2 * y + dy, &c);
                    sum[0] += c.GetRed();
                    sum[1] += c.GetGreen();
                    sum[2] += c.GetBlue();
                }
            small.PSet(x, y, CColor(uint8_t(sum[0] / 4), uint8_t(sum[1] / 4), uint8_t(sum[2] / 4), 255));
        }
    golden::ExpectMatches(small, "core/round_frame");
}
