// The front door end to end: the program started over the shipped data opens its main menu;
// Play asks the new player's name, then the quest, planet and level select lead into the first
// level of the first planet, as a player clicks through them.
#include <gtest/gtest.h>

#include "../core/ProgramStartup.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "game/progress/Stats.h"
#include "gui/JEdit.h"

namespace {

class Campaign : public CShippedProgramStartupTest {
protected:
    // The first window of that class open on the root, or null.
    template <class TWindow>
    static TWindow* Open()
    {
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<TWindow*>(child))
                return window;
        return nullptr;
    }
    // Presses the button as a click or its key does, then lets the game run a pass.
    static void Press(CJWindow* button)
    {
        ASSERT_NE(button, nullptr);
        button->ActivatedByShortcutMessage();
        CFakeClocks::AdvanceMicros(20000);
        MainLoopPass();
    }
};

}  // namespace

TEST_F(Campaign, PlayLeadsThroughTheNameQuestPlanetAndLevelSelectIntoTheFirstLevel)
{
    ASSERT_EQ(Start(), 0);
    RunUntilFadedIn();
    CFakeClocks clocks(2000, 10000000);
    ASSERT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
    COrbalithMainMenu* menu = COrbalithMainMenu::sm_pInstance;
    ASSERT_NE(menu, nullptr);

    Press(menu->GetPlayButton());
    CPlayerEditWindow* name = Open<CPlayerEditWindow>();
    ASSERT_NE(name, nullptr) << "a new player is asked for a name first";
    name->GetNameBox()->SetTitle(CJString("Ada"));
    Press(name->GetSaveButton());
    EXPECT_STREQ(CInfo::GetPlayerName().GetCharPtr(), "Ada");

    CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
    ASSERT_NE(quests, nullptr) << "the shipped quests' sets: the quest select";
    ASSERT_FALSE(quests->GetQuestButtons().empty());
    Press(quests->GetQuestButtons()[0]);
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_NE(planets, nullptr);
    ASSERT_EQ(planets->GetPlanetButtons().size(), 12u);
    Press(planets->GetPlanetButtons()[0]);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    ASSERT_FALSE(levels->GetLevelButtons().empty());
    Press(levels->GetLevelButtons()[0]);

    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    EXPECT_EQ(pTheGame->GetRootJWindow()->GetFirstChild(), nullptr) << "every page is gone";
    for (int i = 0; i < 10; ++i) {
        CFakeClocks::AdvanceMicros(20000);
        MainLoopPass();
    }
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeGame));
    CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
    EXPECT_EQ(playfield->m_RoundIndex, 0u);
    ASSERT_NE(CRoundSet::Active(), nullptr);
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Vessa Shallows");
    ASSERT_NE(playfield->GetBrickLayout(), nullptr);
    EXPECT_EQ(playfield->GetBrickLayout(), CRoundSet::Active()->GetRound(0)) << "the first level plays";
}
