// The level select and the resume menu: locked and completed levels, the grid and its keys, the
// badges, starting and resuming, and throwing a suspended game away.
#include "WindowTestSupport.h"
#include "game/core/GameType.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/StartGameWindow.h"
#include "image/SequenceList.h"
#include "layout/TextSubstitution.h"

namespace {

// Opens the level select and the resume menu on a test screen, works them with clicks and keys,
// and checks what the player would see and what the game was asked to do. Requests to the game are
// read as counted text records, such as "StartNewGame 2 3 0" for difficulty 2 and level index 3.
// The fixture prepares a named player, a selected round set and twelve rounds; progress is then
// written through CInfo before a menu opens, so that the new menu shows it. Level indexes start at
// 0, while the numbers on the buttons start at 1.
class StartGameWindow : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        Player()->m_Name = CJString("Ada");
        m_Set = SetOf(0);
        // Progress written through CInfo names no set, so the set under test has to be the
        // selected one before a test records rounds or rings.
        CInfo::SetSelectedRoundsetIndex(m_Set);
        m_Playfield->AddRounds(12);
    }
    CNewGameMenu* OpenLevels()
    {
        auto* menu = new CNewGameMenu(nullptr);
        // Tests hold the menu only as a plain pointer. After Close, or after a game starts, they
        // open or look up a window again instead of using the old pointer.
        m_pScreen->OpenWindow(menu, eWinPosCentred);
        return menu;
    }
    // The badges on a level button: sequence, opacity and whether it holds its first frame.
    struct CBadge {
        unsigned int m_Sequence;
        float m_Opacity;
        bool m_Paused;
    };
    static std::vector<CBadge> Badges(CJWindow* button)
    {
        std::vector<CBadge> badges;
        // Only direct children that are browsable images count as badges; other children of the
        // button are skipped.
        for (CJWindow* child = button->GetFirstChild(); child; child = child->GetNext())
            if (dynamic_cast<CWindowedBrowsableImage*>(child))
                badges.push_back({GetPictureSequence(child), child->GetOpacity(), IsPicturePaused(child)});
        return badges;
    }
    static bool HasBadge(CJWindow* button, const char* sequence)
    {
        for (const CBadge& badge : Badges(button))
            if (badge.m_Sequence == DefaultSequenceList.Find(sequence))
                return true;
        return false;
    }
    static std::string Substituted(CNewGameMenu* menu, const char* text)
    {
        CTextSubstitutionList substitutions;
        // The values describe the level selected at this moment, so a test calls DoSelectLevel
        // first when it wants another one. With index 1 selected, "%s[LevelNumber]" becomes "2".
        menu->FillTextSubstitutions(&substitutions);
        return substitutions.ApplyToString(CJString(text)).GetCharPtr();
    }
    unsigned int m_Set = 0;
};

}  // namespace

TEST_F(StartGameWindow, ANewPlayerSeesTheFirstLevelOpenAndCompletingItOpensTheSecondOnly)
{
    CNewGameMenu* menu = OpenLevels();
    EXPECT_EQ(m_Services->Count("FullScreen 1"), 1u);
    const std::vector<CJButton*>& buttons = menu->GetLevelButtons();
    ASSERT_EQ(buttons.size(), 12u);
    EXPECT_STREQ(buttons[0]->GetTitleJ().GetCharPtr(), "1");
    EXPECT_STREQ(buttons[11]->GetTitleJ().GetCharPtr(), "12");
    EXPECT_FALSE(HasBadge(buttons[0], "Locked Checkpoint"));
    for (unsigned int i = 1; i < 12; ++i)
        EXPECT_TRUE(HasBadge(buttons[i], "Locked Checkpoint")) << i;
    EXPECT_EQ(Substituted(menu, "%s[LevelNumber] %s[Status]"), "1 Not Completed");
    // Selecting only moves the selection, even onto a locked level; it starts nothing and raises
    // no message box.
    menu->DoSelectLevel(1);
    EXPECT_EQ(Substituted(menu, "%s[LevelNumber] %s[LevelName] %s[Status]"), "2 Level 2 Locked");
    menu->Close();
    EXPECT_EQ(m_Services->Count("FullScreen 0"), 1u);

    CInfo::SetRoundWasCompleted(0);
    // Completing index 0 opens index 1 and no more: index 2 keeps its lock.
    menu = OpenLevels();
    EXPECT_TRUE(HasBadge(menu->GetLevelButtons()[0], "Planet Complete"));
    EXPECT_FALSE(HasBadge(menu->GetLevelButtons()[1], "Locked Checkpoint"));
    EXPECT_TRUE(HasBadge(menu->GetLevelButtons()[2], "Locked Checkpoint"));
    EXPECT_EQ(Substituted(menu, "%s[Status]"), "Completed");
}

TEST_F(StartGameWindow, ALockedLevelIsRefusedUnlessTheGameTypeAllowsIt)
{
    CNewGameMenu* menu = OpenLevels();
    ClickOn(menu->GetLevelButtons()[3]);
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Level Not Enabled Yet");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the message and leaves the rest of its wording free.
    EXPECT_EQ(MessageText(box).rfind("You cannot start from that level", 0), 0u);
    EXPECT_EQ(m_Services->Count("StartNewGame 2 3 0"), 0u);
    box->Close();
    menu->Close();

    CGameTypeArray* types = CGameTypeArray::Instance();
    // The game type is stored on the player as an index into the type list, and is set while no
    // level select is open so that the next one is built with it.
    Player()->m_LastSelectedGameType = types->Find("Competitive");
    types->GetObject(Player()->m_LastSelectedGameType)->m_AllowedToPlayLockedLevelsAndEarlyPlanets = true;
    menu = OpenLevels();
    EXPECT_FALSE(HasBadge(menu->GetLevelButtons()[3], "Locked Checkpoint"));
    menu->DoSelectLevel(3);
    // The outer brackets make an empty status visible: a locked level that may be played reads
    // neither "Locked" nor "Completed".
    EXPECT_EQ(Substituted(menu, "[%s[Status]]"), "[]");
    ClickOn(menu->GetLevelButtons()[3]);
    EXPECT_EQ(OpenMessageBox(), nullptr);
    EXPECT_EQ(m_Services->Count("StartNewGame 2 3 0"), 1u);
}

TEST_F(StartGameWindow, TheGridHasFiveButtonsARowAndTheArrowsMoveByLevelAndByRow)
{
    CNewGameMenu* menu = OpenLevels();
    const std::vector<CJButton*>& buttons = menu->GetLevelButtons();
    // Index 5 wraps to the start of the second row, below index 0. Twelve levels thus fill rows
    // starting at 0, 5 and 10.
    EXPECT_EQ(buttons[5]->GetPos().left, buttons[0]->GetPos().left);
    EXPECT_GT(buttons[5]->GetPos().top, buttons[0]->GetPos().top);
    EXPECT_GT(buttons[4]->GetPos().left, buttons[3]->GetPos().left);
    EXPECT_EQ(buttons[4]->GetPos().top, buttons[0]->GetPos().top);
    EXPECT_EQ(menu->GetLevelHolder()->GetHeight(), 312);
    // Index 10 starts the last row, so its bottom edge plus 2 is the full height to scroll.
    EXPECT_EQ(menu->GetLevelHolder()->GetVirtualHeight(), buttons[10]->GetPos().bottom + 2)
        << "the scrollable height holds every row";

    struct Step {
        unsigned int m_Key;
        unsigned int m_Level;
    } steps[] = {{kCharRight, 1}, {kCharDown, 6}, {kCharRight, 7}, {kCharUp, 2}, {kCharLeft, 1}, {kCharLeft, 0}};
    // Left and right move by 1, up and down by a row of 5, so the path is 0, 1, 6, 7, 2, 1, 0. The
    // focused button also becomes the holder's first child, which is how the focus is read here.
    for (const Step& step : steps) {
        EXPECT_TRUE(menu->KeyDown(step.m_Key));
        EXPECT_EQ(menu->GetSelectedLevel(), step.m_Level);
        EXPECT_EQ(menu->GetLevelHolder()->GetFirstChild(), buttons[step.m_Level]);
    }
    // Enter presses the focused level: level 1 starts on the player's difficulty.
    CInfo::SetLevelOfDifficulty(3);
    menu->Close();
    // The difficulty changed after the first menu was built, so a new menu is opened to pick up 3.
    menu = OpenLevels();
    EXPECT_EQ(menu->GetDifficultyButtons().GetDifficulty(), 3u);
    EXPECT_TRUE(menu->KeyDown(kCharEnter));
    Step();
    EXPECT_EQ(m_Services->Count("StartNewGame 3 0 0"), 1u);
}

TEST_F(StartGameWindow, TheLastSelectedLevelHasTheFocusWhenTheMenuOpens)
{
    // Completing indexes 0 to 7 makes sure that the remembered level 7 is not a locked one.
    for (unsigned int i = 0; i < 8; ++i)
        CInfo::SetRoundWasCompleted(i);
    CInfo::SetLastSelectedLevelIndex(7);
    CNewGameMenu* menu = OpenLevels();
    EXPECT_EQ(menu->GetSelectedLevel(), 7u);
    EXPECT_EQ(menu->GetLevelHolder()->GetFirstChild(), menu->GetLevelButtons()[7]);
    EXPECT_EQ(Substituted(menu, "%s[LevelNumber]"), "8");
}

TEST_F(StartGameWindow, RingBadgesForNoneSomeAndAllRings)
{
    // Rings are numbered from 1, and five make a full level. Level 1 gets three, level 2 all five
    // and level 0 none, which covers the three badge states.
    for (unsigned int ring = 1; ring <= 3; ++ring)
        CInfo::SetWasCoinFound(1, ring, true, 0);
    for (unsigned int ring = 1; ring <= 5; ++ring)
        CInfo::SetWasCoinFound(2, ring, true, 0);
    CNewGameMenu* menu = OpenLevels();
    const unsigned int coin = DefaultSequenceList.Find("Coin");
    // Returns each coin badge of a level, not just whether there is one, so the checks below also
    // catch a doubled coin.
    auto coins = [&](unsigned int level) {
        std::vector<CBadge> found;
        for (const CBadge& badge : Badges(menu->GetLevelButtons()[level]))
            if (badge.m_Sequence == coin)
                found.push_back(badge);
        return found;
    };
    EXPECT_TRUE(coins(0).empty());
    ASSERT_EQ(coins(1).size(), 1u);
    EXPECT_FLOAT_EQ(coins(1)[0].m_Opacity, 0.3f);
    EXPECT_TRUE(coins(1)[0].m_Paused) << "a faint still coin";
    ASSERT_EQ(coins(2).size(), 1u);
    EXPECT_FLOAT_EQ(coins(2)[0].m_Opacity, 1.0f);
    EXPECT_FALSE(coins(2)[0].m_Paused) << "the animated coin";
    menu->DoSelectLevel(1);
    EXPECT_EQ(Substituted(menu, "%s[RingsFound]"), "3");
}

TEST_F(StartGameWindow, StartingAGameClosesTheMainMenuAndTheChainOfPagesBehind)
{
    COrbalithMainMenu* main = COrbalithMainMenu::Create();
    m_pScreen->OpenWindow(main, eWinPosKeep);
    auto* menu = new CNewGameMenu(nullptr);
    // The qualified name calls CMenuWindow's own version directly. The main menu is hidden, not
    // closed, so a page is still waiting behind the level select when the game starts.
    main->CMenuWindow::HideThisAndOpen(menu, true);
    // Pressing button 4 picks difficulty 4, which must reach both the start request and the stored
    // setting.
    menu->GetDifficultyButtons().GetButton(4)->Pressed();
    ClickOn(menu->GetLevelButtons()[0]);
    EXPECT_EQ(m_Services->Count("StartNewGame 4 0 0"), 1u);
    EXPECT_EQ(CInfo::GetLevelOfDifficulty(), 4u);
    EXPECT_EQ(CInfo::GetLastSelectedLevelIndex(), 0u);
    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    EXPECT_EQ(m_pScreen->GetFirstChild(), nullptr) << "every page is gone";
}

TEST_F(StartGameWindow, StartingANewGameFromTheResumeMenuDeletesTheSuspendedGameFirst)
{
    COrbalithMainMenu* main = COrbalithMainMenu::Create();
    m_pScreen->OpenWindow(main, eWinPosKeep);
    // The suspended game hangs on the current player's stats for the selected set, and must be
    // there before the click for its removal to prove anything.
    CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame = new CSuspendedGameStats;
    auto* resume = new CResumeGameMenu(nullptr, false);
    main->CMenuWindow::HideThisAndOpen(resume, true);
    EXPECT_EQ(resume->GetDefaultButton(), resume->GetResumeButton());
    // The qualified call asks the base window for the button it treats as Cancel, while the plain
    // one asks the resume menu for its own; both must be the same button.
    EXPECT_EQ(resume->CMenuWindow::GetCancelButton(), resume->GetCancelButton()) << "Escape presses Cancel";
    ClickOn(resume->GetStartNewButton());
    // The suspended game goes as soon as Start New is clicked, before a level is chosen. Backing
    // out of the level select does not bring it back, as the last check shows.
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame, nullptr);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    // The resume menu is closed, not hidden, so closing the level select leads straight back to
    // the main menu.
    EXPECT_EQ(Open<CResumeGameMenu>(), nullptr);
    levels->Close();
    EXPECT_EQ(Open<COrbalithMainMenu>(), main) << "the window that opened the resume menu comes back";
    EXPECT_TRUE(main->IsVisible());
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame, nullptr);
}

TEST_F(StartGameWindow, ResumingClosesEverythingAndResumesAndCancelGoesBack)
{
    COrbalithMainMenu* main = COrbalithMainMenu::Create();
    m_pScreen->OpenWindow(main, eWinPosKeep);
    auto* resume = new CResumeGameMenu(nullptr, true);
    main->CMenuWindow::HideThisAndOpen(resume, true);
    Press(kCharEscape);
    EXPECT_EQ(Open<COrbalithMainMenu>(), main);
    EXPECT_EQ(m_Services->Count("ResumeGameForCurrentUser"), 0u);

    // Escape closed the first resume menu, so Enter is tried on a new one.
    resume = new CResumeGameMenu(nullptr, true);
    main->CMenuWindow::HideThisAndOpen(resume, true);
    Press(kCharEnter);
    EXPECT_EQ(m_Services->Count("ResumeGameForCurrentUser"), 1u);
    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    // The hidden main menu has to go too, or it would still be the screen's first child.
    EXPECT_EQ(m_pScreen->GetFirstChild(), nullptr);
}

TEST_F(StartGameWindow, GoldenImages)
{
    m_Playfield.reset();  // the selected set's own levels, with their thumbnails
    // Levels 0 and 1 are complete and level 2 is open, with the later ones locked. All five rings
    // on level 0 and one on level 1 put both the full and the faint coin in the picture.
    CInfo::SetRoundWasCompleted(0);
    CInfo::SetRoundWasCompleted(1);
    for (unsigned int ring = 1; ring <= 5; ++ring)
        CInfo::SetWasCoinFound(0, ring, true, 0);
    CInfo::SetWasCoinFound(1, 1, true, 0);
    CNewGameMenu* menu = OpenLevels();
    // Parks the pointer at a fixed spot, so that the picture does not depend on where it was
    // before.
    MoveMouse(10, 10);
    Step();
    ExpectScreenMatches("level-select");
    menu->Close();
    m_pScreen->OpenWindow(new CResumeGameMenu(nullptr, true), eWinPosCentred);
    Step();
    ExpectScreenMatches("resume-menu");
}
