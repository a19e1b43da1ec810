// The main menu: its button column, the background toys (ball launch, hover animation), the
// play flow and the exit.
#include "WindowTestSupport.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickTeleporter.h"
#include "game/core/ActivePlayers.h"
#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/SpriteList.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "gui/JEdit.h"
#include "runtime/Hal.h"

namespace {

// Opens the real menu on the base fixture's screen, moves time on in fixed steps and reads what
// the menu did from two places: the calls recorded by m_Services and the playfield's ball list.
// Recorded calls add up over a whole test, so a second hover is expected to bring a count from 1
// to 2, not back to 1.
class MainMenu : public CFrontEndWindowTest {
protected:
    COrbalithMainMenu* OpenMenu()
    {
        COrbalithMainMenu* menu = COrbalithMainMenu::Create();
        m_pScreen->OpenWindow(menu, eWinPosKeep);
        return menu;
    }
    // Updates for that many seconds in steps of a sixtieth.
    void Run(float seconds)
    {
        // Adding 0.5 before the cut to int rounds to the nearest step: 0.05 s gives 3 steps and
        // 0.2 s gives 12. Without it, a float product just below a whole number would lose a step.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
            Step();
    }
    unsigned int Animations(const char* name) { return m_Services->Count(std::string("Animation ") + name); }
    static CSpriteList* Balls() { return CPlayfield::Instance()->GetSpriteByNumber(CPlayfield::kBallListA); }
};

// Starts at an address that is neither null nor a real menu and is never dereferenced. A null
// found after the exit therefore proves that the hook ran; with a null start, a hook that was
// never called would pass too.
COrbalithMainMenu* s_MenuAtQuit = reinterpret_cast<COrbalithMainMenu*>(1);
void RememberTheMenuAtQuit() { s_MenuAtQuit = COrbalithMainMenu::sm_pInstance; }

}  // namespace

TEST_F(MainMenu, TheButtonsFormAColumnCentredOnTheFirstButtonPosition)
{
    CMainMenuOptions* options = CMainMenuOptions::Instance();
    // The option is set before each opening, so each pass builds its menu under the value it
    // checks.
    for (bool stretch : {false, true}) {
        options->m_StretchAllButtonsToWidestWidth = stretch;
        COrbalithMainMenu* menu = OpenMenu();
        EXPECT_EQ(COrbalithMainMenu::sm_pInstance, menu);
        CJButton* buttons[] = {menu->GetPlayButton(), menu->GetPartyButton(), menu->GetOptionsButton(),
                               menu->GetExitButton()};
        // Starting at -1 lets a first button at the very top of the screen, at 0, still pass the
        // "below" check.
        int top = -1;
        for (CJButton* button : buttons) {
            // Half the width is an integer division: a button 101 wide starts 50 left of the
            // column's x.
            EXPECT_EQ(button->GetPos().left, options->m_FirstButtonPosition.x - button->GetWidth() / 2)
                << button->GetTitleJ().GetCharPtr();
            EXPECT_GT(button->GetPos().top, top) << "each below the one before";
            top = button->GetPos().top;
            if (stretch) {
                EXPECT_EQ(button->GetWidth(), buttons[0]->GetWidth());
            }
        }
        EXPECT_EQ(buttons[0]->GetPos().top, options->m_FirstButtonPosition.y);
        if (!stretch) {
            EXPECT_NE(buttons[1]->GetWidth(), buttons[3]->GetWidth()) << "the titles' own widths";
        }
        EXPECT_STREQ(buttons[0]->GetTitleJ().GetCharPtr(), "Play Game");
        EXPECT_EQ(buttons[0]->GetHotKey(), unsigned('P')) << "the title's own letter marked";
        EXPECT_EQ(menu->GetDefaultButton(), buttons[0]);
        EXPECT_EQ(menu->GetCancelButton(), nullptr) << "Esc does nothing here";
        EXPECT_EQ(menu->GetBottomLeftHotSpot()->GetPos(), CRect(37, 544, 113, 570));
        EXPECT_FALSE(menu->GetBottomLeftHotSpot()->IsTargetable());
        EXPECT_TRUE(menu->GetPartyButton()->IsEnabled()) << "it opens the party menu";
        EXPECT_TRUE(menu->GetOptionsButton()->IsEnabled()) << "it opens the options menu";
        // Closing inside the loop makes the next pass open a fresh menu, and shows that the
        // instance pointer is cleared on closing.
        menu->Close();
        EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    }
}

TEST_F(MainMenu, ARightClickLaunchesNothingAndTheNinthBallTakesTheOldestsPlace)
{
    COrbalithMainMenu* menu = OpenMenu();
    // Emptied after the menu has opened, so the counts below take in this test's launches alone.
    Balls()->Destroy();
    CPoint empty(700, 100);
    EXPECT_FALSE(menu->MouseDown(eRightButton, &empty));
    EXPECT_TRUE(menu->MouseDown(eLeftButton, &empty)) << "taken even without an exit teleporter";
    EXPECT_EQ(Balls()->GetCount(), 0u) << "the menu level has no exit teleporter";

    // Gives the teleporter a place on the playfield: (400, 500) is where the launched balls must
    // start.
    CLayeredSprite sprite;
    sprite.SetPosition(400.0f, 500.0f);
    CBrickTeleporter exit;
    exit.m_pOwnerSprite = &sprite;
    for (int i = 0; i < 8; ++i)
        menu->LaunchBallFrom(&exit, CPoint(400, 100));
    ASSERT_EQ(Balls()->GetCount(), 8u);
    EXPECT_FALSE(Balls()->GetFirst()->IsMarkedForDeletion());
    // The limit is tested before the new ball is added. The eighth launch finds seven balls and
    // spares them; the ninth finds eight and marks the first.
    menu->LaunchBallFrom(&exit, CPoint(700, 500));
    // Nine rather than eight, because marking a ball does not take it out of the list.
    ASSERT_EQ(Balls()->GetCount(), 9u);
    EXPECT_TRUE(Balls()->GetFirst()->IsMarkedForDeletion()) << "more than seven: the oldest goes";
    CSprite* ball = Balls()->GetSprite(8);
    EXPECT_EQ(ball->m_Position, CFPoint(400.0f, 500.0f));
    // Velocity counts pixels per sixtieth of a second: 325 / 60 = 5.41667. The target (700, 500)
    // is level with the start, so the y part is zero.
    EXPECT_FLOAT_EQ(ball->m_Velocity.x, 5.4166665f) << "straight at the point, 325 pixels a second";
    EXPECT_FLOAT_EQ(ball->m_Velocity.y, 0.0f);
    Balls()->Destroy();
    // The brick is declared last and so destroyed first. With the link cleared, its destruction
    // has no stack sprite to reach.
    exit.m_pOwnerSprite = nullptr;
}

TEST_F(MainMenu, HoveringAButtonForATenthOfASecondChangesTheAnimationOnce)
{
    COrbalithMainMenu* menu = OpenMenu();
    // Starts the pointer on empty space, because a pointer already resting on a button at opening
    // triggers nothing.
    MoveMouse(700, 100);
    Run(0.5f);
    ASSERT_TRUE(menu->IsActive());
    DrawScreen();
    const CPoint play = CentreOf(menu->GetPlayButton());
    MoveMouse(play.x, play.y);
    // Three steps stay below the tenth of a second; the six that follow bring the visit to 0.15 s
    // and past it.
    Run(0.05f);
    EXPECT_EQ(Animations("Start"), 0u);
    Run(0.1f);
    EXPECT_EQ(Animations("Start"), 1u);
    Run(1.0f);
    EXPECT_EQ(Animations("Start"), 1u) << "once per visit";

    // Leaving for empty space and coming back starts the count again.
    MoveMouse(700, 100);
    // Gives the menu an update with the pointer away from the button, so that the return counts as
    // a new visit.
    Step();
    MoveMouse(play.x, play.y);
    Run(0.2f);
    EXPECT_EQ(Animations("Start"), 2u);
    const CPoint exitButton = CentreOf(menu->GetExitButton());
    MoveMouse(exitButton.x, exitButton.y);
    Run(0.2f);
    // The hot spot is not targetable, yet resting on it still has to start its animation.
    const CPoint maker = CentreOf(menu->GetBottomLeftHotSpot());
    MoveMouse(maker.x, maker.y);
    Run(0.2f);
    EXPECT_EQ(Animations("Exit"), 1u);
    EXPECT_EQ(Animations("Kestrovar"), 1u);
}

TEST_F(MainMenu, APointerAlreadyRestingOnAButtonWhenTheMenuOpensTriggersNothing)
{
    // This first menu only tells where the play button lies. It closes before the pointer moves,
    // so the second menu opens under a pointer that is already there.
    COrbalithMainMenu* probe = OpenMenu();
    DrawScreen();
    const CPoint play = CentreOf(probe->GetPlayButton());
    probe->Close();
    MoveMouse(play.x, play.y);
    COrbalithMainMenu* menu = OpenMenu();
    Run(2.0f);
    EXPECT_EQ(Animations("Start"), 0u);
    // The menu does know which button is under the pointer; only the animation is held back until
    // the pointer has left and returned.
    EXPECT_EQ(menu->GetHoveredChild(), menu->GetPlayButton());
    MoveMouse(700, 100);
    Step();
    MoveMouse(play.x, play.y);
    Run(0.2f);
    EXPECT_EQ(Animations("Start"), 1u);
}

TEST_F(MainMenu, APlayerWithoutANameIsAskedForOneAndThePlayGoesOnAfterSaving)
{
    ASSERT_TRUE(Player()->m_Name.IsEmpty());
    COrbalithMainMenu* menu = OpenMenu();
    ClickOn(menu->GetPlayButton());
    CPlayerEditWindow* edit = Open<CPlayerEditWindow>();
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetTitleJ().GetCharPtr(), "New Player");
    EXPECT_EQ(edit->GetProfile(), Player()) << "the current profile, not a new one";
    EXPECT_EQ(CActivePlayerList::Instance().GetNumberOfActivePlayers(), 1u);

    // Cancelling leaves the main menu as it was.
    Press(kCharEscape);
    EXPECT_EQ(Open<CPlayerEditWindow>(), nullptr);
    EXPECT_EQ(Open<COrbalithMainMenu>(), menu);
    EXPECT_EQ(Open<CNewGameMenu>(), nullptr);

    ClickOn(menu->GetPlayButton());
    edit = Open<CPlayerEditWindow>();
    ASSERT_NE(edit, nullptr);
    edit->GetNameBox()->SetTitle(CJString("Ada"));
    ClickOn(edit->GetSaveButton());
    EXPECT_STREQ(Player()->m_Name.GetCharPtr(), "Ada");
    // Still one player: saving filled in the existing profile instead of adding another.
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 1u);
    EXPECT_NE(Open<CQuestSelectWindow>(), nullptr) << "the shipped quests' sets: the quest select";
}

TEST_F(MainMenu, OneLevelSetGoesToTheLevelSelectOrTheResumeMenuAndTwoToTheQuestSelect)
{
    Player()->m_Name = CJString("Ada");
    // The name is copied before the set is dropped from the list, since it is needed further down
    // to put a second entry back.
    const CJString second = CRoundSetList::Instance()->GetJString(SetOf(1));
    KeepOnlyTheFirstSet();
    COrbalithMainMenu* menu = OpenMenu();
    ClickOn(menu->GetPlayButton());
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    levels->Close();
    EXPECT_EQ(Open<COrbalithMainMenu>(), menu) << "the main menu comes back";

    // An empty suspended game is enough, as its mere presence turns the level select into the
    // resume menu.
    CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame = new CSuspendedGameStats;
    ClickOn(menu->GetPlayButton());
    CResumeGameMenu* resume = Open<CResumeGameMenu>();
    ASSERT_NE(resume, nullptr);
    EXPECT_NE(MessageText(resume).find("The selected player has"), std::string::npos);
    resume->Close();

    // An entry with a name and no loaded set still counts as a second level set, which is what
    // leads to the quest select.
    CRoundSetList::Instance()->AddObjectToList(nullptr, second);
    ClickOn(menu->GetPlayButton());
    EXPECT_NE(Open<CQuestSelectWindow>(), nullptr);
    EXPECT_EQ(Open<COrbalithMainMenu>(), menu) << "the quest select opens over the menu";
    EXPECT_EQ(Player()->m_LastSelectedGameType, CGameTypeArray::Instance()->Find("Quest"));
}

TEST_F(MainMenu, ExitClosesTheMenuBeforeTheQuit)
{
    const HalQuitHook previous = HalSetQuitHook(&RememberTheMenuAtQuit);
    COrbalithMainMenu* menu = OpenMenu();
    ClickOn(menu->GetExitButton());
    // The earlier hook goes back before the checks, so later tests do not quit through this one.
    HalSetQuitHook(previous);
    EXPECT_EQ(s_MenuAtQuit, nullptr);
    EXPECT_EQ(Open<COrbalithMainMenu>(), nullptr);
}

TEST_F(MainMenu, GoldenImageWithThePlayersName)
{
    Player()->m_Name = CJString("Ada");
    OpenMenu();
    ExpectScreenMatches("main-menu");
}

TEST_F(MainMenu, PlayGoesThroughQuestPlanetAndLevelSelectIntoANewGame)
{
    Player()->m_Name = CJString("Ada");
    // Gives the playfield levels, so that the level select has a button to click.
    m_Playfield->AddRounds(3);
    COrbalithMainMenu* menu = OpenMenu();
    ClickOn(menu->GetPlayButton());
    CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
    ASSERT_NE(quests, nullptr);
    ClickOn(quests->GetQuestButtons()[0]);
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_NE(planets, nullptr);
    // Asserted before the click, because a button outside the page could not be hit and the later
    // failures would mislead.
    ASSERT_GE(planets->GetPlanetButtons()[0]->GetPos().left, 0) << "the first planet lies inside the page";
    ClickOn(planets->GetPlanetButtons()[0]);
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    ClickOn(levels->GetLevelButtons()[0]);
    EXPECT_EQ(m_Services->Count("StartNewGame 2 0 0"), 1u);
    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    EXPECT_EQ(m_pScreen->GetFirstChild(), nullptr) << "the main menu and every page behind are gone";
}
