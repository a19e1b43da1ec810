// The options' "Edit Level" reached through the pause menu in a level of "Vessa Shallows", from
// each state the pause menu can be in: a game without points opens the editor at once; a game
// with points asks once ("End Game Confirmation", one box on the screen) and "Edit" opens the
// editor, "Continue Playing" plays on. The same after the full screen was switched by the display
// options' box or Alt+Return, after the user manual was handed to the desktop, after each of the
// options' pages and the pause menu's own pages and boxes were visited, and with F7, the key the
// button names. A test play from the editor goes back without asking. A window still open when
// the switch comes keeps the editor shut and says so in a box. Every walk over the screen's
// windows is bounded, so that a window linked twice fails the run instead of hanging it.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/frontend/Credits.h"
#include "game/frontend/HelpMenu.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/Trophies.h"
#include "gui/ConfigControlUI.h"
#include "gui/JWindowControls.h"
#include "gui/SoundOptionsDialog.h"
#include "platform/ScreenFrame.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/JString.h"

namespace {

std::vector<std::string>& OpenedDocuments()
{
    static std::vector<std::string> s_Opened;
    return s_Opened;
}

bool RecordDocument(const char* path)
{
    OpenedDocuments().push_back(path);
    return true;
}

// The display options' check box art, loaded when the page first opens.
constexpr std::array<const char*, 4> kCheckBoxArt = {"Resources/CheckBoxUnchecked.txt",
                                                     "Resources/CheckBoxUnchecked.TGA", "Resources/CheckBoxChecked.txt",
                                                     "Resources/CheckBoxChecked.TGA"};

class PauseMenuEditLevelRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static unsigned int Score() { return unsigned(Playfield()->GetScore()); }

    // The screen's windows in order, at most 64: a list closed into a ring fails the test here.
    static std::vector<CJWindow*> ScreenWindows()
    {
        std::vector<CJWindow*> windows;
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext()) {
            windows.push_back(child);
            if (windows.size() > 64) {
                ADD_FAILURE() << "the screen's window list never ends";
                break;
            }
        }
        return windows;
    }
    template <class TWindow>
    static unsigned int CountOnScreen()
    {
        unsigned int count = 0;
        for (CJWindow* window : ScreenWindows())
            count += dynamic_cast<TWindow*>(window) != nullptr;
        return count;
    }
    // The window's child of that class whose title, without its hot-key marks, is the text.
    template <class TWindow>
    static TWindow* ChildTitled(CJWindow* window, const char* text)
    {
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            std::string title = child->GetTitleJ().GetCharPtr();
            std::erase(title, '&');
            if (auto* found = dynamic_cast<TWindow*>(child); found && title == text)
                return found;
        }
        return nullptr;
    }

    // A key as the player types it, then a few passes for the game to take it.
    void Type(SDLKey key, unsigned int character, unsigned int modifiers = KMOD_NONE)
    {
        PushKeyDown(key, character, modifiers);
        PushKeyUp(key);
        for (int i = 0; i < 3; ++i)
            Pass();
    }
    COrbalithPauseMenu* PressEsc()
    {
        Type(SDLK_ESCAPE, 27);
        COrbalithPauseMenu* menu = nullptr;
        RunUntil(
            [&menu] {
                menu = Open<COrbalithPauseMenu>();
                return menu != nullptr;
            },
            20);
        return menu;
    }
    // Level 1 of the first planet, played on until it brought points when asked to.
    void IntoTheLevel(bool withPoints)
    {
        PlayFromMainMenu(0);
        ASSERT_FALSE(HasFatalFailure());
        if (withPoints) {
            ASSERT_TRUE(RunUntil([] { return InLevel() && Score() > 0; }, 6000)) << "no points scored in the level";
        }
        ASSERT_TRUE(RunUntil([] { return InLevel(); }, 200));
    }
    // The page opened by the button, then its button that goes back (Done): the menu under it
    // shows again.
    template <class TPage>
    void Visit(CJButton* button, const char* what, CJButton* (TPage::*back)() const = &TPage::GetDoneButton)
    {
        SCOPED_TRACE(what);
        CJWindow* before = ScreenWindows().front();
        Press(button);
        TPage* page = nullptr;
        ASSERT_TRUE(RunUntil(
            [&page] {
                page = Open<TPage>();
                return page != nullptr;
            },
            60))
            << "the page never opened";
        Press((page->*back)());
        ASSERT_TRUE(RunUntil([before] { return !Open<TPage>() && ScreenWindows().front() == before; }, 60))
            << "the page never went back";
        ASSERT_TRUE(before->IsVisible());
    }
    // "Edit Level" (or F7, the key it names) on the options menu: one confirmation box when the
    // game has points, whose "Edit" is pressed; then the editor is open with nothing else on the
    // screen. Esc leaves it for the main menu.
    void EditLevelOpensTheEditor(COrbalithOptionsMenu* options, bool withPoints, bool byKey = false)
    {
        ASSERT_NE(options, nullptr);
        if (byKey)
            Type(SDLK_F7, 21);
        else
            Press(options->GetEditLevelButton());
        Pass();
        if (withPoints) {
            ASSERT_EQ(CountOnScreen<CJMessageBox>(), 1u) << "one confirmation";
            auto* box = Open<CJMessageBox>();
            ASSERT_STREQ(box->GetTitleASCII(), "End Game Confirmation");
            EXPECT_EQ(ScreenWindows().front(), box) << "the box is the active window";
            EXPECT_EQ(Editor(), nullptr) << "asked first";
            Press(ChildTitled<CJButton>(box, "Edit"));
        }
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 400))
            << "Edit Level opened no editor";
        for (int i = 0; i < 10; ++i)
            Pass();
        const std::vector<CJWindow*> windows = ScreenWindows();
        EXPECT_EQ(windows.size(), 1u) << "windows besides the editor";
        EXPECT_EQ(Open<CBrickLayoutEditorWindow>(), Editor());
        Type(SDLK_ESCAPE, 27);
        ASSERT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 200))
            << "Esc did not leave the editor for the main menu";
    }
    // Where the manual is copied for the desktop's opener: the user data folder below
    // XDG_DATA_HOME (the test process's own home).
    static std::string UserManualCopy()
    {
        CJString folder;
        GetUsersGameDataDirectory(folder);
        folder.AppendFileToFolder("readme.htm");
        return folder.GetCharPtr();
    }
    COrbalithOptionsMenu* OpenOptions(COrbalithPauseMenu* pause)
    {
        if (!pause)
            return nullptr;
        Press(pause->GetOptionsButton());
        return Open<COrbalithOptionsMenu>();
    }
};

}  // namespace

TEST_F(PauseMenuEditLevelRun, WithAndWithoutPointsAndWithF7TheEditorOpensAndContinuePlayingPlaysOn)
{
    StartProgram();
    IntoTheLevel(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Score(), 0u);
    EditLevelOpensTheEditor(OpenOptions(PressEsc()), false);
    ASSERT_FALSE(HasFatalFailure());

    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    EditLevelOpensTheEditor(OpenOptions(PressEsc()), true);
    ASSERT_FALSE(HasFatalFailure());

    // The button names F7, and F7 presses it.
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    COrbalithOptionsMenu* options = OpenOptions(PressEsc());
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->GetEditLevelButton()->GetTitleASCII(), "Edit Level (F7)");
    EditLevelOpensTheEditor(options, true, true);
    ASSERT_FALSE(HasFatalFailure());

    // "Continue Playing": the box goes, the game plays on with its points, no editor.
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    Press(OpenOptions(PressEsc())->GetEditLevelButton());
    Pass();
    ASSERT_EQ(CountOnScreen<CJMessageBox>(), 1u);
    const unsigned int points = Score();
    Press(ChildTitled<CJButton>(Open<CJMessageBox>(), "Continue Playing"));
    ASSERT_TRUE(RunUntil([] { return InLevel(); }, 60)) << "the game did not go on";
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_GE(Score(), points);
    EXPECT_TRUE(ScreenWindows().empty());
    // F7 during play asks the same, once.
    Type(SDLK_F7, 21);
    ASSERT_EQ(CountOnScreen<CJMessageBox>(), 1u);
    Press(ChildTitled<CJButton>(Open<CJMessageBox>(), "Edit"));
    EXPECT_TRUE(RunUntil([] { return Editor() != nullptr; }, 400)) << "F7 opened no editor";
    EndProgram();
}

TEST_F(PauseMenuEditLevelRun, AfterTheFullScreenWasSwitchedOrTheManualOpenedTheEditorOpens)
{
    m_ReadOverThePausedGame = {kCheckBoxArt.begin(), kCheckBoxArt.end()};
    m_ReadOverThePausedGame.push_back("Sounds/UI/Button Switch.wav");
    StartProgram();
    // The display options' box, on and off, then Done.
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    COrbalithOptionsMenu* options = OpenOptions(PressEsc());
    ASSERT_NE(options, nullptr);
    Press(options->GetDisplayButton());
    auto* display = Open<CVideoOptionsOrbalith>();
    ASSERT_NE(display, nullptr);
    for (const bool full : {true, false}) {
        Press(display->GetFullScreenCheckBox());
        EXPECT_EQ(CScreenFrame::Instance().GetFullScreen(), full);
    }
    Press(display->GetDoneButton());
    ASSERT_TRUE(RunUntil([options] { return !Open<CVideoOptionsOrbalith>() && options->IsVisible(); }, 60));
    EditLevelOpensTheEditor(options, true);
    ASSERT_FALSE(HasFatalFailure());

    // Alt+Return twice, in the pause menu and in the options menu.
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    COrbalithPauseMenu* pause = PressEsc();
    ASSERT_NE(pause, nullptr);
    Type(SDLK_RETURN, 13, KMOD_LALT);
    EXPECT_TRUE(CScreenFrame::Instance().GetFullScreen());
    options = OpenOptions(pause);
    Type(SDLK_RETURN, 13, KMOD_LALT);
    EXPECT_FALSE(CScreenFrame::Instance().GetFullScreen());
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), options) << "Alt+Return presses nothing";
    EditLevelOpensTheEditor(options, true);
    ASSERT_FALSE(HasFatalFailure());

    // The user manual, in full screen: the desktop's opener is handed the copy in the user
    // folder, the window comes back from full screen for it, and the menu stays.
    std::filesystem::copy_file(m_Folder->Data("readme.htm"), m_Folder->Root() + "/readme.htm");
    std::filesystem::remove(UserManualCopy());
    OpenedDocuments().clear();
    const HalDocumentOpener previous = HalSetDocumentOpener(&RecordDocument);
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    Type(SDLK_RETURN, 13, KMOD_LALT);
    ASSERT_TRUE(CScreenFrame::Instance().GetFullScreen());
    options = OpenOptions(PressEsc());
    ASSERT_NE(options, nullptr);
    Press(options->GetUserManualButton());
    HalSetDocumentOpener(previous);
    ASSERT_EQ(OpenedDocuments().size(), 1u);
    EXPECT_EQ(OpenedDocuments()[0], UserManualCopy());
    EXPECT_TRUE(std::filesystem::exists(UserManualCopy()));
    EXPECT_FALSE(CScreenFrame::Instance().GetFullScreen());
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), options);
    EditLevelOpensTheEditor(options, true);
    EndProgram();
}

TEST_F(PauseMenuEditLevelRun, AfterEveryPageOfTheOptionsAndOfThePauseMenuTheEditorOpens)
{
    m_ReadOverThePausedGame = {kCheckBoxArt.begin(), kCheckBoxArt.end()};
    m_ReadOverThePausedGame.insert(
        m_ReadOverThePausedGame.end(),
        {"Resources/Help Menu Options.Object.txt", "Resources/Help Frame.FOO", "Resources/Help Page 1.FOO",
         "Resources/-MenuScreen_Button_Sound/Properties.txt", "Resources/-MenuScreen_Button_Sound/Speaker 0.TGA",
         "Resources/-MenuScreen_Button_Sound/Speaker 1.TGA", "Resources/-MenuScreen_Button_Sound/Speaker 2.TGA",
         "Cache/Resources/MenuScreen_Button_Sound.Sequence", "Credits.txt", "Resources/Credits Emblem.txt",
         "Resources/Credits Emblem.TGA"});
    StartProgram();
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    // The pause menu's own pages and its abort box first.
    COrbalithPauseMenu* pause = PressEsc();
    ASSERT_NE(pause, nullptr);
    Visit<COrbalithHelpMenu>(pause->GetHelpButton(), "help");
    Visit<CTrophyWindow>(pause->GetTrophyRoomButton(), "trophy room");
    ASSERT_FALSE(HasFatalFailure());
    Press(pause->GetAbortButton());
    ASSERT_EQ(CountOnScreen<CJMessageBox>(), 1u);
    CJMessageBox* abort = Open<CJMessageBox>();
    ASSERT_STREQ(abort->GetTitleASCII(), "End Game Confirmation");
    Press(ChildTitled<CJButton>(abort, "Keep Playing"));
    ASSERT_TRUE(RunUntil([] { return Open<CJMessageBox>() == nullptr; }, 20));

    // Then every page of the options.
    COrbalithOptionsMenu* options = OpenOptions(pause);
    ASSERT_NE(options, nullptr);
    Visit<CSoundOptions>(options->GetSoundButton(), "sound options");
    Visit<CConfigControlWindow>(options->GetControlButton(), "control options", &CConfigControlWindow::GetOkButton);
    Visit<CTrophyWindow>(options->GetTrophyRoomButton(), "trophy room");
    Visit<COrbalithHelpMenu>(options->GetHelpButton(), "help");
    Visit<CCreditsWindow>(options->GetCreditsButton(), "credits");
    Visit<CVideoOptionsOrbalith>(options->GetDisplayButton(), "display options");
    ASSERT_FALSE(HasFatalFailure());
    EditLevelOpensTheEditor(options, true);
    EndProgram();
}

TEST_F(PauseMenuEditLevelRun, ATestPlayGoesBackWithoutAskingAndAWindowInTheWayIsToldInABox)
{
    // The first button pressed in this run is pressed over the paused test play.
    m_ReadOverThePausedGame = {"Sounds/UI/Button Action.wav"};
    StartProgram();
    // A test play of the editor's level: points or not, Edit Level goes straight back.
    Type(SDLK_F7, 21);
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 400));
    Type(SDLK_F6, 28);
    ASSERT_TRUE(RunUntil([] { return Editor() == nullptr && InLevel() && Ship(); }, 400)) << "F6 played no level";
    ASSERT_TRUE(Playfield()->m_TestPlayFromEditor);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Score() > 0; }, 6000));
    Press(OpenOptions(PressEsc())->GetEditLevelButton());
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr; }, 400)) << "the test play did not go back";
    EXPECT_EQ(CountOnScreen<CJMessageBox>(), 0u);
    Type(SDLK_ESCAPE, 27);
    ASSERT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 200));

    // A window the menus did not close is still open when the switch comes: no editor, a box
    // says why, and once both are closed the game plays on.
    IntoTheLevel(true);
    ASSERT_FALSE(HasFatalFailure());
    COrbalithOptionsMenu* options = OpenOptions(PressEsc());
    ASSERT_NE(options, nullptr);
    auto* other = new CMenuWindow(pTheGame->GetRootJWindow(), "Other");
    pTheGame->GetRootJWindow()->AddChild(other, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    Press(options->GetEditLevelButton());
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(Editor(), nullptr);
    CJMessageBox* box = Open<CJMessageBox>();
    ASSERT_NE(box, nullptr) << "nothing told the player";
    EXPECT_EQ(CountOnScreen<CJMessageBox>(), 1u);
    EXPECT_STREQ(box->GetTitleASCII(), "Level Editor");
    Press(box->GetFirstButton());
    other->Close();
    ASSERT_TRUE(RunUntil([] { return InLevel(); }, 60)) << "the game did not go on";
    EXPECT_TRUE(pOrbalithTheGame->IsGameMode());
    EndProgram();
}
