// The catalog's stand-ins: no window opens; the rate-set window continues at once.
#include <gtest/gtest.h>

#include "CountingCommand.h"

#include "game/catalog/CatalogServices.h"

TEST(CatalogStandIns, NoWindowOpensAndTheRatingContinuesAtOnce)
{
    EXPECT_EQ(CCatalogWindow::Create(nullptr), nullptr);
    int runs = 0;
    EXPECT_EQ(CRateSetWindow::Create(nullptr, false, new CCountingCommand(&runs)), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CRateSetWindow::Create(nullptr, true, nullptr), nullptr);
    AddTextSubstitutionForAllProperties(nullptr, nullptr);
}
