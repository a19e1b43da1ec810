// The control configuration dialog, driven through the window tree: its texts, one page per
// action group and one capture button per action, capture with a key, Escape, Delete and the
// refused F1 and F10, Backspace on a button, the joystick pop-up, Reset, OK writing only
// changed bindings, and CANCEL after changes asking first.
#include <memory>
#include <string>

#include "FakeJoysticks.h"
#include "GuiTestSupport.h"
#include "TestGame.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "gui/ConfigControlUI.h"
#include "gui/JComboBox.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"

namespace {

// The key codes go to the keyboard and to the configuration alike. Expected texts come from
// KeyName with these codes, so the tests do not spell out any key's name.
constexpr unsigned int kA = 30, kX = 45, kSpace = 57, kLeftArrow = 331;

// Owns the configuration that the dialog edits. A dialog is given just the raw pointer, so the
// configuration has to outlive each window opened by a test.
class CConfigControlUITest : public CSettingsGuiTest {
protected:
    // The base comes up first, then the actions are defined, bound and stored as defaults, in that
    // order: an action needs its definition before it can be given a key.
    void SetUp() override
    {
        CSettingsGuiTest::SetUp();
        m_pControls = std::make_unique<CControlConfiguration>(true, 0, CControlConfiguration::kNone, 4);
        // The two arrays are read in parallel by action number. Action 3 returns to "Ship" after
        // "Game" has begun, so a dialog that merely started a new page at each change of group
        // would make three pages instead of two.
        const char* groups[] = {"Ship", "Ship", "Game", "Ship"};
        const char* names[] = {"Move Left", "Fire", "Pause", "Launch"};
        for (unsigned int i = 0; i < 4; ++i)
            m_pControls->DefineAction(i, CJString(groups[i]), CJString(names[i]), eActionOncePerPress, 0, 0, false);
        // Actions 0 to 2 get a key and action 3 (Launch) stays unbound. The tests use it for an
        // empty label, for a fresh capture and for checking that a binding is gone again.
        m_pControls->SetActionConfig(0, kLeftArrow, 0, 0, 0);
        m_pControls->SetActionConfig(1, kSpace, 0, 0, 0);
        m_pControls->SetActionConfig(2, 25, 0, 0, 0);
        // Has to follow the bindings above: the defaults are a snapshot, and the Reset test
        // expects the left arrow back on action 0.
        m_pControls->SaveCurrentConfigurationAsDefault();
    }
    // The configuration is released last, because a test may end with its dialog still open, as
    // the capture test does, and that dialog was made with the raw pointer.
    void TearDown() override
    {
        // The keyboard is a single shared instance, so a key left down would still be down in the
        // next test. A new key used with TapKey belongs in this list too.
        for (unsigned int key : {kA, kX, kSpace, CControlConfiguration::kKeyEscape, CControlConfiguration::kKeyDelete,
                                 CControlConfiguration::kKeyF1, CControlConfiguration::kKeyF10})
            CKeyboard::Instance().SetKeyUp(key);
        CSettingsGuiTest::TearDown();
        m_pControls.reset();
    }

    // Opens an editable dialog in the middle of the screen. The caller gets a plain pointer for
    // looking and clicking; it must not be used once the dialog has been closed and a Step has
    // run.
    CConfigControlWindow* Open()
    {
        CJWindow* made = CConfigControlWindow::Create(Screen(), m_pControls.get(), true);
        auto* dialog = static_cast<CConfigControlWindow*>(made);
        Screen()->OpenWindow(dialog, eWinPosCentred);
        return dialog;
    }
    void ClickOn(CJWindow* control)
    {
        // Three pixels inside the top left corner, in screen coordinates: a control at (100, 50)
        // is clicked at (103, 53). The control must be showing, which is why the tests click
        // buttons of the first page and not button 2 on "Game".
        const CRect& at = control->GetScreenRect();
        Click(at.left + 3, at.top + 3);
    }
    // One frame: the tree's update, then the drawing (which feeds a capture).
    void Frame()
    {
        Step();
        Draw();
    }
    // A key pressed and let go while a capture runs.
    void TapKey(unsigned int key)
    {
        // A full frame has to run while the key is down, since a capture is fed by the drawing.
        // The second frame shows it the release, so that the next tap starts from a key that is
        // up.
        CKeyboard::Instance().SetKeyDown(key);
        Frame();
        CKeyboard::Instance().SetKeyUp(key);
        Frame();
    }
    // The label beside the button, which holds the binding. Title() on the same button gives the
    // action's name instead.
    static std::string Text(CConfigControlButton* button) { return button->GetStatic()->GetTitleASCII(); }
    std::string KeyName(unsigned int key) { return CKeyboard::Instance().GetKeyName(key); }
    static std::string Title(CJWindow* window) { return window->GetTitleASCII(); }

    std::unique_ptr<CControlConfiguration> m_pControls;
};

}  // namespace

TEST_F(CConfigControlUITest, OnePagePerGroupAndOneButtonPerActionWithTheTextsOfTheDialog)
{
    CConfigControlWindow* dialog = Open();
    EXPECT_EQ(Title(dialog), "Controls Configuration");
    CJTabControl* tabs = dialog->GetTabControl();
    // Stops the test on a wrong count, because both pages are fetched by index right after.
    ASSERT_EQ(tabs->GetNumPages(), 2u);
    EXPECT_EQ(Title(tabs->GetPage(0)), "Ship") << "pages in the order of each group's first action";
    EXPECT_EQ(Title(tabs->GetPage(1)), "Game");
    ASSERT_EQ(dialog->GetNumButtons(), 4u);
    const char* names[] = {"Move Left", "Fire", "Pause", "Launch"};
    for (unsigned int i = 0; i < 4; ++i) {
        CConfigControlButton* button = dialog->GetButton(i);
        EXPECT_EQ(Title(button), names[i]);
        // Action 2 is the one "Game" action, so buttons 0, 1 and 3 must hang on page 0 and button
        // 2 on page 1.
        EXPECT_EQ(button->GetParent(), tabs->GetPage(i == 2 ? 1 : 0));
        EXPECT_EQ(button->GetStatic()->GetParent(), button->GetParent());
        // Subtracting one lets the two touch: with the button's right edge at 80, a label starting
        // at 80 passes and one at 79 fails. The vertical check of buttons 0 and 1 below works the
        // same way.
        EXPECT_GT(button->GetStatic()->GetPos().left, button->GetPos().right - 1) << "the binding beside it";
        EXPECT_EQ(button->GetStatic()->GetPos().top, button->GetPos().top);
    }
    EXPECT_EQ(Text(dialog->GetButton(1)), KeyName(kSpace));
    EXPECT_EQ(Text(dialog->GetButton(3)), "");
    // Buttons of a page are as wide as the widest, one below the other.
    EXPECT_EQ(dialog->GetButton(0)->GetWidth(), dialog->GetButton(1)->GetWidth());
    EXPECT_GT(dialog->GetButton(1)->GetPos().top, dialog->GetButton(0)->GetPos().bottom - 1);

    EXPECT_EQ(Title(dialog->GetResetButton()), "Reset To Default Controls");
    // The padding spaces belong to the title and are compared exactly.
    EXPECT_EQ(Title(dialog->GetOkButton()), "    OK    ");
    EXPECT_EQ(Title(dialog->GetCancelButtonControl()), " CANCEL ");
    EXPECT_EQ(dialog->GetDefaultButton(), dialog->GetOkButton());
    // GetCancelButton is the window's cancel role, GetCancelButtonControl the dialog's own CANCEL
    // button; they have to be the same window for Escape to act as CANCEL.
    EXPECT_EQ(dialog->GetCancelButton(), dialog->GetCancelButtonControl());
    EXPECT_NE(dialog->FindChildNamed(CJString("Controller:")), nullptr);
    // OK and CANCEL stand side by side below Reset.
    EXPECT_EQ(dialog->GetOkButton()->GetPos().top, dialog->GetCancelButtonControl()->GetPos().top);
    EXPECT_GT(dialog->GetOkButton()->GetPos().top, dialog->GetResetButton()->GetPos().bottom);
    EXPECT_LT(dialog->GetOkButton()->GetPos().right, dialog->GetCancelButtonControl()->GetPos().left);

    // No joystick attached: the pop-up offers the mouse only.
    ASSERT_EQ(dialog->GetJoystickList()->GetNumItems(), 1u);
    EXPECT_STREQ(dialog->GetJoystickList()->GetString(0), "Mouse");
    EXPECT_STREQ(dialog->GetJoystickPopUp()->GetCurSelString().GetCharPtr(), "Mouse");
    EXPECT_LE(dialog->GetJoystickPopUp()->GetPos().right, dialog->GetTabControl()->GetPos().right);
}

TEST_F(CConfigControlUITest, ACaptureTakesAKeyAndEscapeOrTheRefusedKeysChangeNothing)
{
    CConfigControlWindow* dialog = Open();
    CConfigControlButton* launch = dialog->GetButton(3);
    ClickOn(launch);
    ASSERT_TRUE(launch->IsCapturing());
    EXPECT_FALSE(Screen()->GetUpdatesEnabled()) << "every key goes to the capture";
    // The prompt is read after a frame, not straight after the click.
    Frame();
    EXPECT_EQ(Text(launch), "Press key or button for this action.");

    // F1 and F10 are refused with the error sound; the capture goes on.
    TapKey(CControlConfiguration::kKeyF1);
    TapKey(CControlConfiguration::kKeyF10);
    EXPECT_TRUE(launch->IsCapturing());

    // The button blinks, pressed and released by the tick.
    CFakeClocks::SetTicks(0x200);
    Draw();
    EXPECT_EQ(launch->GetValue(), 1u);
    CFakeClocks::SetTicks(0x400);
    Draw();
    EXPECT_EQ(launch->GetValue(), 0u);

    TapKey(kA);
    EXPECT_FALSE(launch->IsCapturing());
    EXPECT_TRUE(Screen()->GetUpdatesEnabled());
    EXPECT_EQ(launch->GetValue(), 0u);
    EXPECT_EQ(Text(launch), KeyName(kA));
    // The new key is in the configuration at once, before OK. The difference from the backup is
    // what tells an edited configuration from an untouched one.
    EXPECT_EQ(m_pControls->GetActionConfig(3)->m_Key, kA);
    EXPECT_TRUE(m_pControls->IsCurrentDifferentThanBackup());

    // Escape ends a capture with the old binding back.
    ClickOn(launch);
    ASSERT_TRUE(launch->IsCapturing());
    TapKey(CControlConfiguration::kKeyEscape);
    EXPECT_FALSE(launch->IsCapturing());
    EXPECT_EQ(launch->GetValue(), 0u) << "no longer blinking";
    EXPECT_EQ(Text(launch), KeyName(kA)) << "the old text returns";

    // Binding Space (Fire's key) to Launch takes it from Fire: the page is refreshed.
    ClickOn(launch);
    TapKey(kSpace);
    EXPECT_EQ(Text(launch), KeyName(kSpace));
    EXPECT_EQ(Text(dialog->GetButton(1)), "") << "Fire lost Space";

    // Delete during a capture clears the binding.
    ClickOn(launch);
    TapKey(CControlConfiguration::kKeyDelete);
    EXPECT_EQ(Text(launch), "");
    EXPECT_FALSE(m_pControls->GetActionConfig(3)->HasInput());
}

TEST_F(CConfigControlUITest, BackspaceOnAFocusedButtonClearsItsBinding)
{
    CConfigControlWindow* dialog = Open();
    CConfigControlButton* fire = dialog->GetButton(1);
    // Focus is set on both levels: the button within its page, then the tab control within the
    // dialog. Without either one the typed character would not find its way down to the button.
    fire->GetParent()->ActivateChild(fire);
    dialog->ActivateChild(dialog->GetTabControl());
    // Character 8 is Backspace. It is typed into the windows rather than tapped as a key, since no
    // capture is running.
    Type(8);
    Step();
    EXPECT_FALSE(m_pControls->GetActionConfig(1)->HasInput());
    EXPECT_EQ(Text(fire), "");
    EXPECT_FALSE(fire->IsCapturing());
}

TEST_F(CConfigControlUITest, CancelAfterChangesAsksAndOkWritesOnlyChangedBindings)
{
    // OK without changes writes nothing.
    const std::string before = ConfigText();
    CConfigControlWindow* dialog = Open();
    ClickOn(dialog->GetOkButton());
    // Closing is completed by the update, so the screen is checked for children after a Step.
    Step();
    EXPECT_FALSE(Screen()->HasChild());
    EXPECT_EQ(ConfigText(), before);

    // CANCEL without changes closes at once.
    dialog = Open();
    ClickOn(dialog->GetCancelButtonControl());
    Step();
    EXPECT_FALSE(Screen()->HasChild());

    // After a change CANCEL asks; No keeps the dialog and the new binding.
    dialog = Open();
    ClickOn(dialog->GetButton(3));
    TapKey(kX);
    ClickOn(dialog->GetCancelButtonControl());
    // The question must be the screen's first child, in front of the dialog. If the dialog is
    // still first, the cast gives null and the test stops at the ASSERT.
    auto* question = dynamic_cast<CConfirmCancelWindow*>(Screen()->GetFirstChild());
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->GetModalFlag());
    EXPECT_NE(question->FindChildNamed(CJString("Do you really want to lose your changes?")), nullptr);
    EXPECT_EQ(Title(question->GetYesButton()), " Yes ");
    EXPECT_EQ(Title(question->GetNoButton()), " No ");
    // No is both default and cancel button, so neither Enter nor Escape can throw the changes
    // away.
    EXPECT_EQ(question->GetDefaultButton(), question->GetNoButton());
    EXPECT_EQ(question->GetCancelButton(), question->GetNoButton());
    EXPECT_EQ(question->GetFirstChild(), question->GetNoButton()) << "No has the focus";
    ClickOn(question->GetNoButton());
    Step();
    EXPECT_EQ(Screen()->GetFirstChild(), dialog);
    EXPECT_EQ(m_pControls->GetActionConfig(3)->m_Key, kX);

    // Escape asks too (CANCEL is the cancel button); Yes restores the old bindings and closes.
    Type(kCharEscape);
    Step();
    // A second question window has been made; the pointer from the first round is stale by now.
    question = dynamic_cast<CConfirmCancelWindow*>(Screen()->GetFirstChild());
    ASSERT_NE(question, nullptr);
    ClickOn(question->GetYesButton());
    Step();
    EXPECT_FALSE(Screen()->HasChild());
    // Launch had no binding when this dialog was opened, so going back means no input at all, not
    // some earlier key.
    EXPECT_FALSE(m_pControls->GetActionConfig(3)->HasInput());
    EXPECT_EQ(ConfigText(), before);

    // OK after a change saves the bindings.
    dialog = Open();
    ClickOn(dialog->GetButton(3));
    TapKey(kX);
    ClickOn(dialog->GetOkButton());
    Step();
    EXPECT_FALSE(Screen()->HasChild());
    EXPECT_NE(ConfigText(), before);
    // The search text starts in the middle of the section name, so whatever precedes it in the
    // header does not matter.
    EXPECT_NE(ConfigText().find("Control Configuration]"), std::string::npos) << ConfigText();
}

TEST_F(CConfigControlUITest, ResetGivesTheDefaultsBack)
{
    CConfigControlWindow* dialog = Open();
    ClickOn(dialog->GetButton(0));
    TapKey(kA);
    EXPECT_EQ(Text(dialog->GetButton(0)), KeyName(kA));
    // The configuration and the label are checked straight after the click, with no Frame between,
    // and the dialog has to stay open.
    ClickOn(dialog->GetResetButton());
    EXPECT_EQ(m_pControls->GetActionConfig(0)->m_Key, kLeftArrow);
    EXPECT_EQ(Text(dialog->GetButton(0)), KeyName(kLeftArrow));
    EXPECT_TRUE(Screen()->HasChild());
}

TEST_F(CConfigControlUITest, TheJoystickListSkipsDevicesThatCannotConnectAndPicksOne)
{
    // The devices must be in place before Open, because the list is read right after it. This
    // object ends with the test body, before TearDown, so the dialog is closed at the end of the
    // test.
    CFakeJoysticks joysticks;
    joysticks.Add("Gravis Pad");
    joysticks.Add("Broken Stick").m_CanOpen = false;
    joysticks.Add("   ");
    CConfigControlWindow* dialog = Open();
    CDynamicList* list = dialog->GetJoystickList();
    ASSERT_EQ(list->GetNumItems(), 3u);
    EXPECT_STREQ(list->GetString(0), "Mouse");
    EXPECT_STREQ(list->GetString(1), "1: Gravis Pad");
    EXPECT_STREQ(list->GetString(2), "Joystick #3") << "a name without visible characters; numbers go on";
    // Rows and devices drift apart once a device is skipped: row 1 is device 0 and row 2 is device
    // 2. The number in the text is the device index plus one, hence #3 in row 2.
    EXPECT_EQ(dialog->GetJoystickDevice(2), 2u);

    // The parent must be notified, as that is how the choice reaches the configuration. Row 1
    // stores device 0, and row 0, the mouse, stores kNone.
    dialog->GetJoystickPopUp()->SetCurSel(1, eNotifyParent);
    EXPECT_EQ(m_pControls->GetJoystickNumber(), 0u);
    // Rebuilding the list has to find the selected row again from the stored joystick number.
    dialog->BuildJoyList();
    EXPECT_STREQ(dialog->GetJoystickPopUp()->GetCurSelString().GetCharPtr(), "1: Gravis Pad");
    dialog->GetJoystickPopUp()->SetCurSel(0, eNotifyParent);
    EXPECT_EQ(m_pControls->GetJoystickNumber(), CControlConfiguration::kNone);
    dialog->DestroyWithoutAsking();
    Step();
}

namespace {

// A game that offers the dialog a panel of its own.
class CPlugInGame : public CTestGame {
public:
    // Answers the dialog's request by making a child window of the asking dialog and handing it
    // back in the message. Other messages, and null, go on to the base class.
    bool HandleMessage(CMessage* message) override
    {
        if (message && message->GetTypeID() == CGetConfigControlWindowPluginMessage::GetMessageID()) {
            auto* ask = static_cast<CGetConfigControlWindowPluginMessage*>(message);
            m_pAskedBy = ask->m_pDialog;
            ask->m_pPlugInWindow = new CJStatic(ask->m_pDialog, "Sensitivity panel");
            return true;
        }
        return CTestGame::HandleMessage(message);
    }
    CConfigControlWindow* m_pAskedBy = nullptr;
};

}  // namespace

TEST_F(CConfigControlUITest, TheGamesPanelIsAddedBelowThePagesAndAShownDialogCapturesNothing)
{
    // Has to exist before Open, during which the panel is asked for, and is deleted after the
    // dialog has gone.
    CPlugInGame* game = new CPlugInGame;
    CConfigControlWindow* dialog = Open();
    EXPECT_EQ(game->m_pAskedBy, dialog);
    CJWindow* panel = dialog->FindChildNamed(CJString("Sensitivity panel"));
    ASSERT_NE(panel, nullptr);
    // Both checks allow touching: with the pages ending at 200 and "Controller:" starting at 240,
    // a panel from 200 to 240 passes.
    EXPECT_GT(panel->GetPos().top, dialog->GetTabControl()->GetPos().bottom - 1);
    EXPECT_LT(panel->GetPos().bottom, dialog->FindChildNamed(CJString("Controller:"))->GetPos().top + 1);
    dialog->DestroyWithoutAsking();
    Step();
    DeleteTestGame(game);

    CConfigControlWindow* shown =
        static_cast<CConfigControlWindow*>(CConfigControlWindow::Create(Screen(), m_pControls.get(), false));
    Screen()->OpenWindow(shown, eWinPosCentred);
    EXPECT_FALSE(shown->IsEditable());
    ClickOn(shown->GetButton(1));
    EXPECT_FALSE(shown->GetButton(1)->IsCapturing());
    EXPECT_TRUE(Screen()->GetUpdatesEnabled());
    // The same focus path as in the Backspace test, so the key staying bound is due to the dialog
    // being read-only and not to a character that never arrived.
    shown->GetButton(1)->GetParent()->ActivateChild(shown->GetButton(1));
    Type(8);
    Step();
    EXPECT_EQ(m_pControls->GetActionConfig(1)->m_Key, kSpace) << "Backspace clears nothing either";
    // Without a configuration no window is made, so callers of Create have to expect null.
    EXPECT_EQ(CConfigControlWindow::Create(Screen(), nullptr, true), nullptr);
}
