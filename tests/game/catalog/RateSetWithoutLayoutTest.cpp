// The rate-set window without its layout (none is loaded here) continues at once.
#include <gtest/gtest.h>

#include "CountingCommand.h"

#include "game/catalog/RateSetWindow.h"

TEST(RateSetWindowWithoutLayout, NoRateWindowOpensAndTheRatingContinuesAtOnce)
{
    int runs = 0;
    EXPECT_EQ(CRateSetWindow::Create(nullptr, false, new CCountingCommand(&runs)), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CRateSetWindow::Create(nullptr, true, nullptr), nullptr);
}
