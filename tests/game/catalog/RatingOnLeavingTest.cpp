// Leaving a level set of the player's own from the pause menu with its rating asked for: the
// rate-set window comes first, and closing it goes to the main menu with the catalog over it.
#include "../frontend/WindowTestSupport.h"

#include "game/catalog/CatalogWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/core/Playfield.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"

namespace {

class RatingOnLeaving : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        m_Services->m_OnMainMenu = [this] { m_pScreen->OpenWindow(COrbalithMainMenu::Create(), eWinPosKeep); };
        // A level set of the player's own (not a planet of the quest), five levels long.
        m_CustomSet = AddUnloadableSet("Rounds/Custom Set.Rounds", 5);
        CInfo::SetSelectedRoundsetIndex(m_CustomSet);
        CPlayfield::Instance()->m_RoundIndex = 1;
        CPlayfield::Instance()->m_GameOverPending = false;
        // The catalog that opens at the end asks nothing once the player declined.
        g_HasDeclinedConnecting = true;
    }
    void TearDown() override
    {
        CPlayfield::Instance()->m_GameOverPending = false;
        CFrontEndWindowTest::TearDown();
        g_HasDeclinedConnecting = false;
    }

    unsigned int m_CustomSet = 0;
};

TEST_F(RatingOnLeaving, TheRatingComesFirstThenTheMainMenuAndTheSavedGameStaysWithItsSet)
{
    CStats* stats = CStats::Instance();
    stats->GetCurrentPlayerStats()->SetRoundWasCompleted(0);
    stats->GetCurrentGameStats()->m_PointsScored = 500;
    stats->GetCurrentGameStatsAtLevelStart()->m_PointsScored = 100;
    auto* menu = static_cast<COrbalithPauseMenu*>(COrbalithPauseMenu::Create(m_pScreen));
    m_pScreen->OpenWindow(menu, eWinPosKeep);
    Step();
    ClickOn(menu->GetAbortButton());
    ASSERT_TRUE(menu->GetRateOnExit());
    ClickOn(ButtonTitled(OpenMessageBox(), "Save and Exit"));
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    CRateSetWindow* rating = Open<CRateSetWindow>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 0u) << "the rating comes first";
    ClickOn(rating->GetContinueButton());
    Step();
    EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u);
    EXPECT_EQ(Open<CPlanetSelectWindow>(), nullptr);
    // The rating looked for the selected set, which cannot load here: the selection fell back to
    // the default set, so the saved game is looked for by its own set.
    EXPECT_NE(stats->GetCurrentPlayer()->GetStatsForRoundSet(m_CustomSet)->m_pSuspendedGame, nullptr);
}

}  // namespace
