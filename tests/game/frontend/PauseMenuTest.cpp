// The pause menu with its confirmation boxes and rate box, the options menu and the help pages.
#include <cstdlib>
#include <filesystem>

#include "FailingSaves.h"
#include "FakeCatalogWindows.h"
#include "WindowTestSupport.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/frontend/HelpMenu.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/progress/Ratings.h"
#include "layout/TextSubstitution.h"
#include "runtime/Hal.h"

namespace {

// Puts the player in the second level of a five-level set that belongs to no planet, with a real
// main menu opening whenever the game asks for one. Tests set scores, completion or the game-over
// flag first, then open the menu and click through it. The outcome is read from the open windows,
// the recorded service calls, the player's record and the board.
class PauseMenu : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        // Without this, asking for the main menu would only be recorded, and the tests that look
        // for what replaces it would find no menu.
        m_Services->m_OnMainMenu = [this] { m_pScreen->OpenWindow(COrbalithMainMenu::Create(), eWinPosKeep); };
        // A level set of the player's own (not a planet of the quest), five levels long.
        m_CustomSet = AddUnloadableSet("Rounds/Custom Set.Rounds", 5);
        CInfo::SetSelectedRoundsetIndex(m_CustomSet);
        // Index 1 is the second level, so the stored games below are expected to carry round
        // number 1.
        Playfield()->m_RoundIndex = 1;
        Playfield()->m_GameOverPending = false;
    }
    // The flag sits on the playfield shared by all tests, and several tests leave it set.
    void TearDown() override
    {
        Playfield()->m_GameOverPending = false;
        CFrontEndWindowTest::TearDown();
    }

    static CPlayfield* Playfield() { return CPlayfield::Instance(); }
    static CGameStats* Game() { return CStats::Instance()->GetCurrentGameStats(); }
    // Looked up on each call for the selected level set. After a test selects another set, the
    // same call gives that set's record.
    static CPlayerStatsForRoundSet* Record() { return CStats::Instance()->GetCurrentPlayerStats(); }
    // The score now and when the current level began.
    static void SetScores(unsigned int now, unsigned int atLevelStart)
    {
        // The difference between the two scores is what the current level has earned, and so what
        // leaving it could lose.
        Game()->m_PointsScored = now;
        CStats::Instance()->GetCurrentGameStatsAtLevelStart()->m_PointsScored = atLevelStart;
    }
    COrbalithPauseMenu* OpenPauseMenu()
    {
        // Create returns a more general window type, hence the cast to reach the buttons.
        auto* menu = static_cast<COrbalithPauseMenu*>(COrbalithPauseMenu::Create(m_pScreen));
        m_pScreen->OpenWindow(menu, eWinPosKeep);
        Step();
        return menu;
    }
    void CloseEverything()
    {
        m_pScreen->CloseAllChildren();
        Step();
        // Cleared after the step, so that calls made while the windows close do not count for the
        // next case.
        m_Services->m_Calls.clear();
    }
    static std::vector<std::string> BoardLines()
    {
        // Copies the texts out, so that a whole board can be compared with a plain list of
        // strings.
        std::vector<std::string> lines;
        for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
            lines.push_back(line.m_Text);
        return lines;
    }

    unsigned int m_CustomSet = 0;
    // Leaving that set opens the catalog or asks for a rating: the windows asked of the catalog.
    CFakeCatalogWindows m_Catalog;
};

TEST_F(PauseMenu, TheMenuSaysTimeoutOnTheBoardAndOffersEveryEndingWhileTheGameRuns)
{
    COrbalithPauseMenu* menu = OpenPauseMenu();
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"Timeout"});
    ASSERT_NE(menu->GetRestartButton(), nullptr);
    ASSERT_NE(menu->GetSaveButton(), nullptr);
    EXPECT_EQ(menu->GetOptionsButton()->GetWidth(), menu->GetSaveButton()->GetWidth()) << "stretched to the widest";
    EXPECT_EQ(menu->GetDefaultButton(), menu->GetContinueButton());
    EXPECT_EQ(menu->GetCancelButton(), menu->GetContinueButton());
    // 615 is the width of the playfield, not of the screen: a menu 215 wide starts at 200.
    EXPECT_EQ(menu->GetPos().left, (615 - menu->GetWidth()) / 2) << "centred over the playfield";
    EXPECT_EQ(menu->GetPos().top, (600 - menu->GetHeight()) / 2);
    ExpectScreenMatches("pause-menu");

    // Esc presses the cancel button, which is "continue" here.
    Press(kCharEscape);
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr) << "Esc continues";
    EXPECT_TRUE(BoardLines().empty()) << "the board is cleared";
    EXPECT_EQ(m_Services->m_Calls.size(), 0u);
}

TEST_F(PauseMenu, AfterGameOverThereIsNoRestartOrSaveAndAbortEndsAtOnce)
{
    // Set before opening, since the menu decides while it is built which buttons it offers.
    Playfield()->m_GameOverPending = true;
    // In a running game these scores would bring up the abort box, so its absence below is due to
    // the game being over.
    SetScores(500, 200);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    EXPECT_FALSE(GetIsSuspendAllowedNow());
    EXPECT_EQ(menu->GetRestartButton(), nullptr);
    EXPECT_EQ(menu->GetSaveButton(), nullptr);
    ClickOn(menu->GetAbortButton());
    EXPECT_EQ(OpenMessageBox(), nullptr) << "no box";
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u) << "straight to the main menu";
}

TEST_F(PauseMenu, EachEndingAsksOnlyWhenPointsWouldBeLost)
{
    // Each row fills either box or call and leaves the other null; the loop picks its checks by
    // that.
    struct Case {
        const char* button;
        unsigned int score, atLevelStart;
        const char* box;   // the confirmation box's title, or null when the ending acts at once
        const char* call;  // what acting at once asks of the game
    };
    // Restart and abort ask as soon as there is any score, even if none of it comes from this
    // level (50 and 50). Saving keeps the score from the level's start, so 300 and 300 loses
    // nothing and leaves at once, while 400 and 300 would lose 100 and asks.
    const Case cases[] = {
        {"Restart Level", 0, 0, nullptr, "ResumeGameForCurrentUser"},
        {"Restart Level", 50, 50, "Restart Level Confirmation", nullptr},
        {"Abort Game", 0, 0, nullptr, "ActivatMainMenu"},
        {"Abort Game", 50, 50, "End Game Confirmation", nullptr},
        {"Save and Exit", 0, 0, nullptr, "ActivatMainMenu"},
        {"Save and Exit", 300, 300, nullptr, "ActivatMainMenu"},
        {"Save and Exit", 400, 300, "Save Game Confirmation", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.score));
        SetScores(c.score, c.atLevelStart);
        COrbalithPauseMenu* menu = OpenPauseMenu();
        // Found by its title, so that one loop can serve all three endings.
        ClickOn(ButtonTitled(menu, c.button));
        CJMessageBox* box = OpenMessageBox();
        if (c.box) {
            ASSERT_NE(box, nullptr);
            EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), c.box);
            EXPECT_NE(Open<COrbalithPauseMenu>(), nullptr) << "the box sits over the menu";
            // Nothing is asked of the game until the box has been answered.
            EXPECT_TRUE(m_Services->m_Calls.empty());
        } else {
            EXPECT_EQ(box, nullptr);
            EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
            EXPECT_EQ(m_Services->Count(c.call), 1u);
        }
        CloseEverything();
    }
}

TEST_F(PauseMenu, TheAbortBoxPreChecksTheRateBoxOnlyForAStartedUnfinishedUnratedSetAndTheSaveBoxNever)
{
    // 400 points earned in this level make both the abort and the save button open a box.
    SetScores(500, 100);
    struct Case {
        const char* what;
        void (*prepare)(CPlayerStatsForRoundSet*);
        bool preChecked;
    };
    // Level indices count from zero: 0 is the first level and 4 the last of the five.
    const Case cases[] = {
        {"level 1 not completed", [](CPlayerStatsForRoundSet*) {}, false},
        {"started", [](CPlayerStatsForRoundSet* r) { r->SetRoundWasCompleted(0); }, true},
        {"finished", [](CPlayerStatsForRoundSet* r) { r->SetRoundWasCompleted(4); }, false},
        {"rated",
         [](CPlayerStatsForRoundSet* r) {
             r->SetRoundWasCompleted(0);
             CRatingData::OfSet(r)->m_FunRating = 3;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one record, so completion and rating go back to nothing before each row
        // prepares its own state.
        Record()->m_NumberOfRoundsCompleted = 0;
        delete Record()->m_pRatingData;
        // The pointer has to be cleared along with the delete, or the "rated" row would write its
        // rating into freed memory.
        Record()->m_pRatingData = nullptr;
        c.prepare(Record());
        COrbalithPauseMenu* menu = OpenPauseMenu();
        ClickOn(menu->GetAbortButton());
        ASSERT_NE(menu->GetRateCheckBox(), nullptr);
        EXPECT_EQ(menu->GetRateCheckBox()->GetValue(), c.preChecked ? 1u : 0u);
        EXPECT_EQ(menu->GetRateOnExit(), c.preChecked);
        // Only the "started" row gets here, so the picture is compared once.
        if (c.preChecked)
            ExpectScreenMatches("pause-menu-abort-box");
        // Esc closes the box but not the menu, so the save button can be tried on the same menu.
        Press(kCharEscape);  // Keep Playing
        EXPECT_EQ(OpenMessageBox(), nullptr);
        ClickOn(menu->GetSaveButton());
        ASSERT_NE(menu->GetRateCheckBox(), nullptr);
        EXPECT_EQ(menu->GetRateCheckBox()->GetValue(), 0u) << "the save box starts unchecked";
        // In the "started" row the abort box had set this flag; opening the save box must take it
        // back.
        EXPECT_FALSE(menu->GetRateOnExit());
        CloseEverything();
    }
}

TEST_F(PauseMenu, TheRateBoxUnchecksItselfUntilTheFirstLevelIsCompleted)
{
    SetScores(500, 100);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    ClickOn(menu->GetSaveButton());
    CJImageCheckBox* rate = menu->GetRateCheckBox();
    ASSERT_NE(rate, nullptr);
    // No level is completed yet, so the click is undone and explained in a notice on top of the
    // save box.
    ClickOn(rate);
    EXPECT_EQ(rate->GetValue(), 0u);
    EXPECT_FALSE(menu->GetRateOnExit());
    CJMessageBox* notice = OpenMessageBox();
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->GetTitleJ().GetCharPtr(), "Rating Not Allowed");
    EXPECT_EQ(MessageText(notice), "You must finish the first level of a level set in order to rate it.");
    // Closes the notice; until then it would stand in the way of the next click on the box.
    Press(kCharEnter);

    // The menu stays open while the record changes, so the rule must be tested at each click and
    // not once at opening.
    Record()->SetRoundWasCompleted(0);
    ClickOn(rate);
    EXPECT_EQ(rate->GetValue(), 1u);
    EXPECT_TRUE(menu->GetRateOnExit());
    ClickOn(rate);
    EXPECT_FALSE(menu->GetRateOnExit()) << "the flag follows the box";
}

TEST_F(PauseMenu, InATrophySetNoRateBoxIsShownAndLeavingGoesToThePlanetSelect)
{
    CInfo::SetSelectedQuestIndex(CQuestArray::Instance().Find("Orbalith Quenzara"));
    CInfo::SetSelectedRoundsetIndex(SetOf(0));
    // Everything below rests on this, so the test stops here if the chosen quest and set do not
    // count as a trophy set.
    ASSERT_TRUE(CRoundSet::IsTrophySetActive());
    // With the first level done, a set of the player's own would show the rate box. Its absence is
    // then due to the trophy set alone.
    Record()->SetRoundWasCompleted(0);
    SetScores(500, 100);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    ClickOn(menu->GetAbortButton());
    EXPECT_EQ(menu->GetRateCheckBox(), nullptr);
    // The box's button has the same title as one in the menu behind it, so it is searched for
    // inside the box.
    ClickOn(ButtonTitled(OpenMessageBox(), "Save and Exit"));
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u);
    EXPECT_NE(Open<CPlanetSelectWindow>(), nullptr) << "the planet select replaces the new main menu";
    CSuspendedGameStats* suspended = Record()->m_pSuspendedGame;
    ASSERT_NE(suspended, nullptr);
    // Unlike stopping on the rank screen, leaving in the middle of a level stores that same level,
    // not the next one.
    EXPECT_EQ(suspended->m_EndingRoundNumber, 1u) << "saved at the start of the current level";
    // The score from the level's start; the 400 points earned since then are not kept.
    EXPECT_EQ(suspended->m_PointsScored, 100u);
}

TEST_F(PauseMenu, OutsideTrophySetsLeavingAsksForARatingThatGoesBackThroughTheCatalog)
{
    // One completed level out of five is what makes the abort box start with the rate box checked.
    Record()->SetRoundWasCompleted(0);
    SetScores(500, 100);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    ClickOn(menu->GetAbortButton());
    ASSERT_TRUE(menu->GetRateOnExit());
    ClickOn(ButtonTitled(OpenMessageBox(), "Save and Exit"));
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    // The rating goes to the main menu and the catalog itself when it closes.
    EXPECT_EQ(m_Catalog.m_Calls, std::vector<std::string>{"RateSet 1"});
    ASSERT_NE(m_Catalog.RateSetWindow(), nullptr);
    EXPECT_EQ(Open<CMenuWindow>(), m_Catalog.RateSetWindow());
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 0u) << "the rating comes first";
    EXPECT_EQ(Open<CPlanetSelectWindow>(), nullptr);
    // The set is named by its index here, so the check does not depend on which set is selected
    // after leaving. The game is already stored although the rating is still open.
    EXPECT_NE(CStats::Instance()->GetCurrentPlayer()->GetStatsForRoundSet(m_CustomSet)->m_pSuspendedGame, nullptr);
}

TEST_F(PauseMenu, EndingARunningGameGoesThroughGameOverWithoutLeaving)
{
    SetScores(500, 100);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    ClickOn(menu->GetAbortButton());
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageText(box), "Would you like to save this game so it can be continued later?");
    ClickOn(ButtonTitled(box, "End Game"));
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    EXPECT_EQ(OpenMessageBox(), nullptr);
    // "End Game" only raises the flag. Going to the main menu is left to what follows a game over,
    // so no call is recorded yet and no game is stored.
    EXPECT_TRUE(Playfield()->m_GameOverPending) << "the ordinary game-over path ends it";
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 0u);
    EXPECT_EQ(Record()->m_pSuspendedGame, nullptr);
}

TEST_F(PauseMenu, RestartingResetsTheLevelsRingsAndReplaysItFromItsStoredStart)
{
    SetScores(500, 200);
    // Rings picked up in this try must not survive the restart, or replaying the level would count
    // them twice.
    Game()->m_GoldRingsCollectedThisLevelThisTime = 3;
    COrbalithPauseMenu* menu = OpenPauseMenu();
    ClickOn(menu->GetRestartButton());
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Restart Level Confirmation");
    // Again the same title as the menu's own button, so it is looked up in the box.
    ClickOn(ButtonTitled(box, "Restart Level"));
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    EXPECT_EQ(m_Services->Count("ResumeGameForCurrentUser"), 1u);
    CSuspendedGameStats* suspended = Record()->m_pSuspendedGame;
    // Restarting is a save followed by a resume: the level's stored start becomes the suspended
    // game, and the resume call plays from it.
    ASSERT_NE(suspended, nullptr) << "what the resume replays";
    EXPECT_EQ(suspended->m_EndingRoundNumber, 1u);
    // 200 is the score at the start of the level; the 300 points made since are gone.
    EXPECT_EQ(suspended->m_PointsScored, 200u);
    EXPECT_EQ(suspended->m_GoldRingsCollectedThisLevelThisTime, 0u);
}

TEST_F(PauseMenu, ASaveThatCannotBeWrittenKeepsTheMenuOpenAndNoSuspendedGame)
{
    CRecordedSaveFailures recorded;
    // With no score, saving leaves without a confirmation box, so the click goes straight to the
    // write.
    SetScores(0, 0);
    COrbalithPauseMenu* menu = OpenPauseMenu();
    {
        // The failure lasts only for this block. The second click on the save button, after it,
        // can write again.
        CDiskFullAfter disk(40);
        ClickOn(menu->GetSaveButton());
    }
    Step();
    EXPECT_EQ(Open<COrbalithPauseMenu>(), menu) << "the game goes on";
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 0u);
    // A failed write must not leave a game in memory that the disk does not have.
    EXPECT_EQ(Record()->m_pSuspendedGame, nullptr);
    EXPECT_EQ(CRecordedSaveFailures::Reports().size(), 1u) << "the player is told";

    ClickOn(menu->GetSaveButton());
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u) << "once the disk has room it leaves";
}

// ======== Help pages ========

TEST_F(PauseMenu, ThreeHelpPagesStepWithNextAndPreviousEachDisabledAtItsEnd)
{
    COrbalithPauseMenu* pause = OpenPauseMenu();
    ClickOn(pause->GetHelpButton());
    auto* help = Open<COrbalithHelpMenu>();
    ASSERT_NE(help, nullptr);
    // Hidden, not closed: the same pause menu has to appear again once the help is done.
    EXPECT_FALSE(pause->IsVisible()) << "the help replaces the pause menu";
    ASSERT_EQ(help->GetNumPages(), 3u);
    ASSERT_NE(help->GetNextButton(), nullptr);
    ASSERT_NE(help->GetPrevButton(), nullptr);
    EXPECT_EQ(help->GetDefaultButton(), help->GetDoneButton());
    EXPECT_EQ(help->GetCancelButton(), help->GetDoneButton());

    const char* pictures[] = {"help-page-1", "help-page-2", "help-page-3"};
    // Goes through all three pages with the next button, which must be enabled on every page but
    // the last, or the clicks would not get on.
    for (unsigned int page = 0; page < 3; ++page) {
        EXPECT_EQ(help->GetPage(), page);
        EXPECT_EQ(help->GetPrevButton()->IsEnabled(), page > 0);
        EXPECT_EQ(help->GetNextButton()->IsEnabled(), page < 2);
        // A fresh list for each page, so nothing is left over from the page before. Page numbers
        // are shown from one: index 0 gives "1/3/1", where the last 1 says that the number is to
        // be shown.
        CTextSubstitutionList substitutions;
        help->AddPageSubstitutions(&substitutions);
        EXPECT_STREQ(
            substitutions.ApplyToString(CJString("%d[pagenumber]/%d[numpages]/%d[showpagenumbers]")).GetCharPtr(),
            (std::to_string(page + 1) + "/3/1").c_str());
        ExpectScreenMatches(pictures[page]);
        if (page < 2)
            ClickOn(help->GetNextButton());
    }
    // A disabled button cannot be clicked, so its notice is sent by hand. The menu has to refuse
    // the step itself and not rely on the button's state.
    help->ParentNotify(help->GetNextButton(), eNotifyActivated);
    EXPECT_EQ(help->GetPage(), 2u) << "nothing past the last page";
    ClickOn(help->GetPrevButton());
    ClickOn(help->GetPrevButton());
    EXPECT_EQ(help->GetPage(), 0u);
    EXPECT_FALSE(help->GetPrevButton()->IsEnabled());
    EXPECT_TRUE(help->GetNextButton()->IsEnabled());

    Press(kCharEscape);
    EXPECT_EQ(Open<COrbalithHelpMenu>(), nullptr);
    EXPECT_EQ(Open<COrbalithPauseMenu>(), pause) << "the pause menu comes back";
    EXPECT_TRUE(pause->IsVisible());
}

TEST_F(PauseMenu, OneHelpPageHasNoNextOrPreviousAndHidesThePageNumber)
{
    CHelpMenuOptions* options = CHelpMenuOptions::Instance();
    // The options are shared by all tests, so the real page count is kept and put back at the end.
    // The change comes before the menu is made, because the menu decides then whether it needs the
    // two buttons.
    const unsigned int pages = options->m_NumPageFrameOverlays;
    options->m_NumPageFrameOverlays = 1;
    auto* help = new COrbalithHelpMenu(nullptr);
    m_pScreen->OpenWindow(help, eWinPosKeep);
    EXPECT_EQ(help->GetNextButton(), nullptr);
    EXPECT_EQ(help->GetPrevButton(), nullptr);
    CTextSubstitutionList substitutions;
    help->AddPageSubstitutions(&substitutions);
    EXPECT_STREQ(substitutions.ApplyToString(CJString("%d[showpagenumbers]")).GetCharPtr(), "0");
    EXPECT_STREQ(substitutions.ApplyToString(CJString("%d[numpages]")).GetCharPtr(), "1");
    Press(kCharEnter);
    EXPECT_EQ(Open<COrbalithHelpMenu>(), nullptr) << "done closes it";
    options->m_NumPageFrameOverlays = pages;
}

// ======== Options ========

std::vector<std::string>& OpenedDocuments()
{
    // Made on the first call and kept across tests, so a test clears it before it records. The
    // opener is a plain function without a fixture, which is why the list has to be reachable like
    // this.
    static std::vector<std::string> s_Opened;
    return s_Opened;
}

// Answering true tells the caller that the document was opened. The path is copied, so the list
// does not depend on the caller's buffer.
bool RecordDocument(const char* path)
{
    OpenedDocuments().emplace_back(path);
    return true;
}

TEST_F(PauseMenu, TheOptionsMenuOpensEachPageInItsPlaceAndHandsTheManualToTheOpener)
{
    COrbalithPauseMenu* pause = OpenPauseMenu();
    ClickOn(pause->GetOptionsButton());
    auto* options = Open<COrbalithOptionsMenu>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetEditLevelButton()->IsEnabled());
    EXPECT_EQ(options->GetSoundButton()->GetWidth(), options->GetCreditsButton()->GetWidth());
    EXPECT_EQ(options->GetDefaultButton(), options->GetCloseButton());
    ExpectScreenMatches("options-menu");

    // Each page hides the options menu instead of closing it, so the same pointer can be used
    // again after Esc.
    ClickOn(options->GetDisplayButton());
    auto* display = Open<CVideoOptionsOrbalith>();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(options->IsVisible());
    ExpectScreenMatches("display-options");
    Press(kCharEscape);
    EXPECT_EQ(Open<CVideoOptionsOrbalith>(), nullptr);
    EXPECT_TRUE(options->IsVisible()) << "back to the options";

    // The manual: copied from the program folder into the user data folder and handed over,
    // never run through a shell; a missing opener is told on the board.
    std::filesystem::copy_file(m_Folder->Data("readme.htm"), m_Folder->Game("readme.htm"));
    // Only the path matters, as the program's folder is worked out from it; the manual was just
    // copied into that folder. The string has to live until the arguments are reset below.
    std::string program = m_Folder->Game("Orbalith");
    char* arguments[] = {program.data(), nullptr};
    HalSetProgramArguments(1, arguments);
    const std::string xdg = m_Folder->Root() + "/xdg";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may make the pointer from getenv invalid. Afterwards the
    // old pointer is only compared with null.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    OpenedDocuments().clear();
    HalDocumentOpener previous = HalSetDocumentOpener(&RecordDocument);
    ClickOn(options->GetUserManualButton());
    ASSERT_EQ(OpenedDocuments().size(), 1u);
    EXPECT_EQ(OpenedDocuments()[0], xdg + "/OrbalithQuenzara/readme.htm");
    EXPECT_TRUE(std::filesystem::exists(xdg + "/OrbalithQuenzara/readme.htm"));
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), options) << "the menu stays";
    // Stands for a system that cannot open the document: the menu must put the failure on the
    // board.
    HalSetDocumentOpener([](const char*) { return false; });
    ClickOn(options->GetUserManualButton());
    EXPECT_EQ(BoardLines(), std::vector<std::string>{"The user manual could not be opened."});
    HalSetDocumentOpener(previous);
    HalSetProgramArguments(0, nullptr);
    // A variable that was not set before is removed again, since an empty one is not the same as
    // none.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    ClickOn(options->GetCloseButton());
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), nullptr);
    EXPECT_EQ(Open<COrbalithPauseMenu>(), pause) << "the pause menu comes back";
}

}  // namespace
