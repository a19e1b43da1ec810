// Push buttons, check boxes, radio buttons and proxy-drawn buttons.
#include "GuiTestSupport.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitTrans.h"
#include "gui/JButtonProxyDraw.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/LevelEditorState.h"

namespace {

// Drives buttons, check boxes, radio buttons and proxy-drawn buttons with simulated mouse, keys
// and time, and counts what they trigger. MakeButton places one button on a probe page, and the
// page records the notice codes sent to it as the parent. Commands that count their runs show
// whether an action went to the command or to the page. Input set with MoveMouse, HoldButtons or
// Type is handled at the next Step, whose first argument is milliseconds and whose second is the
// frame time in seconds.
class CJButtonTest : public CGuiTest {
protected:
    // A button titled "OK" at (100, 100) on a page that records its notices.
    template <class TButton = CJButton>
    TButton* MakeButton(const char* title = "OK")
    {
        m_pPage = Add(Screen(), 0, 0, 400, 300);
        m_pPage->m_TakeInput = false;
        TButton* button = new TButton(m_pPage, CJString(title), nullptr);
        m_pPage->AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        button->SetXYPos(100, 100);
        return button;
    }
    // Counts since MakeButton, because the record is not cleared in between; a test that expects 1
    // also says that its earlier actions sent none.
    int NoticesOf(int code) const
    {
        int n = 0;
        for (int notice : m_pPage->m_Notices)
            n += notice == code;
        return n;
    }

    CProbeWindow* m_pPage = nullptr;
};

}  // namespace

TEST_F(CJButtonTest, AReleaseInsideRunsTheCommandOnceAndOneOutsideRunsNothing)
{
    CJButton* button = MakeButton();
    int runs = 0;
    button->SetCommand(new CCountingCommand(&runs));
    Click(105, 105);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_Sounds.m_Names.back(), "UI/Button Action.wav");

    MoveMouse(105, 105);
    HoldButtons(1);
    Step();
    MoveMouse(300, 250);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_EQ(runs, 1) << "released outside: cancelled";

    // Without a command the press goes to the parent. The single notice expected below covers the
    // first click too, so a button with a command does not send eNotifyActivated.
    button->SetCommand(nullptr);
    Click(105, 105);
    EXPECT_EQ(NoticesOf(eNotifyActivated), 1) << "no command: code 0 to the parent";
    // Reading the flag clears it, so a press is reported once.
    EXPECT_TRUE(button->WasPressed());
    EXPECT_FALSE(button->WasPressed());
}

TEST_F(CJButtonTest, ADoubleClickRunsThePressOnTheFirstReleaseAndTheDoubleClickCommand)
{
    CJButton* button = MakeButton();
    int presses = 0;
    int doubles = 0;
    button->SetCommand(new CCountingCommand(&presses));
    button->SetDoubleClickCommand(new CCountingCommand(&doubles));
    Click(105, 105);
    MoveMouse(105, 105);
    // Marks the coming press as the second of a double click, so it has to be set before the Step
    // that handles the press.
    CMouse::Instance().SetButtonDoubleClickFlag(1);
    HoldButtons(1);
    Step();
    HoldButtons(0);
    Step();
    // The second release adds no press: the first click ran the normal command, the second ran the
    // double-click command.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(CJButtonTest, AnAutoRepeatButtonPressesOncePerRepeatAndNotAgainOnRelease)
{
    CJButton* button = MakeButton();
    button->SetAutoRepeat(true);
    int runs = 0;
    button->SetCommand(new CCountingCommand(&runs));
    MoveMouse(105, 105);
    HoldButtons(1);
    Step();
    EXPECT_EQ(runs, 0);
    Step(600);  // past the 500 ms delay
    Step(40);   // one 30 ms interval later
    // One press for each of the two long steps. The first ran 100 ms past the delay, room for
    // three 30 ms intervals, but missed repeats are not made up for.
    EXPECT_EQ(runs, 2);
    HoldButtons(0);
    Step();
    EXPECT_EQ(runs, 2) << "not again on release";
    Click(105, 105);
    EXPECT_EQ(runs, 3) << "released before the first repeat: pressed once";
}

TEST_F(CJButtonTest, HeldRepeatsOffTheButtonKeepTheClockButPressNothing)
{
    CProbeWindow* repeater = Add(Screen(), 10, 10, 60, 40);
    repeater->m_TakeInput = true;
    MoveMouse(20, 20);
    HoldButtons(1);
    Step();
    // First repeat after 100 ms, then one every 50 ms.
    Screen()->RequestMouseAutoRepeats(repeater, 100, 50);
    MoveMouse(200, 200);
    Step(150);
    // The 150 ms are past the delay, so a repeat was due. It is marked as having happened, but the
    // window is not called while the pointer is elsewhere.
    EXPECT_EQ(repeater->m_Repeats, 0);
    EXPECT_TRUE(Screen()->ThisButtonHadAnAutoRepeat());
    MoveMouse(20, 20);
    Step(60);
    // 60 ms is enough for the 50 ms interval but not for a new 100 ms delay, which shows that the
    // clock was not restarted.
    EXPECT_EQ(repeater->m_Repeats, 1);
}

TEST_F(CJButtonTest, GroupsFormARingAndOneOnTurnsTheOthersOff)
{
    CJWindow page(nullptr);
    // The third argument names a member of the group to join. These buttons are not added to the
    // page as children, so the test deletes them itself.
    CJButton* a = new CJButton(&page, "A", nullptr);
    CJButton* b = new CJButton(&page, "B", a);
    EXPECT_EQ(a->GetNextInGroup(), b);
    EXPECT_EQ(b->GetNextInGroup(), a);
    CJButton* c = new CJButton(&page, "C", a);
    // A new member is linked in right after the one it names: a, b becomes a, c, b and back to a.
    EXPECT_EQ(a->GetNextInGroup(), c);
    EXPECT_EQ(c->GetNextInGroup(), b);
    EXPECT_EQ(b->GetNextInGroup(), a);
    EXPECT_FALSE(a->IsTargetable());

    b->SetValue(1u);
    c->SetValue(1u);
    EXPECT_EQ(b->GetValue(), 0u);
    // In a group the button that is on can take the focus, while a, which is off, could not above.
    EXPECT_TRUE(c->IsTargetable());
    c->SetValue(0u);
    EXPECT_EQ(b->GetValue(), 0u) << "turning one off leaves the others alone";

    // The destructor has to close the ring around the button, or a would still point at the
    // deleted c.
    delete c;  // leaves the ring
    EXPECT_EQ(a->GetNextInGroup(), b);
    delete a;
    delete b;
}

TEST_F(CJButtonTest, HoverCommandsRunOnlyWhileEnabledButTheFlagFollowsThePointer)
{
    CJButton* button = MakeButton();
    int enters = 0;
    int leaves = 0;
    button->SetOnHoverCommand(new CCountingCommand(&enters));
    button->SetOnExitHoverCommand(new CCountingCommand(&leaves));
    MoveMouse(105, 105);
    Step();
    MoveMouse(300, 300 - 10);
    Step();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
    button->SetEnabled(false);
    // Without this a disabled button would get no moves, and the flag checked below could not
    // change.
    button->SetMouseMovesWhenDisabled(true);  // moves reach it while disabled
    MoveMouse(105, 105);
    Step();
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(button->GetMouseInControl());
}

TEST_F(CJButtonTest, HoverGrowthReachesItsScaleAfterTheAdjustTimeAndShrinksBack)
{
    CJButton* button = MakeButton();
    button->SetHoverScaleMultiplier0to1(0.1f, 0.1f);
    MoveMouse(105, 105);
    // Six steps of 1/60 s add up to the adjust time of 0.1 s, so the growth arrives at 1 + 0.1 =
    // 1.1. The same six steps bring it back to 1.
    for (int i = 0; i < 6; ++i)
        Step(17, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(button->GetHoverGrowthFactor(), 1.1f);
    MoveMouse(350, 250);
    for (int i = 0; i < 6; ++i)
        Step(17, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(button->GetHoverGrowthFactor(), 1.0f);

    // No adjust time: fully grown at once, never a division by zero.
    button->SetHoverScaleMultiplier0to1(0.25f, 0.0f);
    MoveMouse(105, 105);
    Step();
    EXPECT_FLOAT_EQ(button->GetHoverGrowthFactor(), 1.25f);
    // Nothing is compared here; drawing the button while it is grown just has to run through.
    Draw();
}

TEST_F(CJButtonTest, SpacePressesAButtonOnlyWhileTheLevelEditorIsOpen)
{
    CJButton* button = MakeButton();
    int runs = 0;
    button->SetCommand(new CCountingCommand(&runs));
    // Gives the button the focus, so that the typed space reaches it.
    m_pPage->ActivateChild(button);
    Type(' ');
    Step();
    EXPECT_EQ(runs, 0);
    const CLevelEditorActiveHook previous = SetLevelEditorActiveHook([] { return true; });
    Type(' ');
    Step();
    // The hook is global. It has to be put back, or later tests would run as if the editor were
    // open.
    SetLevelEditorActiveHook(previous);
    EXPECT_EQ(runs, 1);
}

TEST_F(CJButtonTest, AnImageButtonShowsItsTitleAsToolTipWithTheHotKeyUnderlined)
{
    CJButton* button = MakeButton("&Help");
    CFrame image;
    image.Initialize(20, 16, 32);
    button->SetImage(&image, false, false);
    // The width comes from the image and the space on both sides; the title adds nothing, as it
    // has moved to the tool tip.
    EXPECT_EQ(button->GetWidth(), 20 + 2 * button->GetSpaceAroundText());
    // The "&" only marks the hot key and is not part of the text shown.
    EXPECT_STREQ(button->GetToolTipText().GetCharPtr(), "Help");
    MoveMouse(105, 105);
    Step();
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "Help");
}

TEST_F(CJButtonTest, CheckBoxesToggleAndRadioButtonsStayOn)
{
    CJCheckBox* box = MakeButton<CJCheckBox>("Music");
    EXPECT_EQ(box->GetWidth(), 5 * 6 + 12 + 1) << "title + indicator (cap height + 2) + 1";
    EXPECT_EQ(box->GetHeight(), 12);
    Click(105, 105);
    EXPECT_EQ(box->GetValue(), 1u);
    EXPECT_EQ(m_Sounds.m_Names.back(), "UI/Button Switch.wav");
    EXPECT_EQ(NoticesOf(eNotifyActivated), 1);
    Click(105, 105);
    EXPECT_EQ(box->GetValue(), 0u);

    CJWindow group(nullptr);
    CJRadioButton* r1 = new CJRadioButton(&group, "1", nullptr);
    CJRadioButton* r2 = new CJRadioButton(&group, "2", r1);
    CJRadioButton* r3 = new CJRadioButton(&group, "3", r1);
    for (CJButton* r : {static_cast<CJButton*>(r1), static_cast<CJButton*>(r2), static_cast<CJButton*>(r3)})
        group.AddChild(r, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    r1->SetValue(1u);
    // Cleared so that the count below covers just the two presses of r2.
    m_Sounds.m_Names.clear();
    r2->Pressed();
    // Weights of 1, 2 and 4 give each combination its own sum, so 2 means that r2 alone is on.
    EXPECT_EQ(r1->GetValue() + r2->GetValue() * 2 + r3->GetValue() * 4, 2u);
    r2->Pressed();
    EXPECT_EQ(r2->GetValue(), 1u) << "pressing it again changes nothing";
    EXPECT_EQ(m_Sounds.m_Names.size(), 1u) << "and plays nothing";
    EXPECT_FALSE(r2->ActivatedByShortcutMessage()) << "already on: ignores its hot key";
    r3->SetEnabled(false);
    // r3 is off, so here it is the disabled state that refuses the hot key.
    EXPECT_FALSE(r3->ActivatedByShortcutMessage());

    // A null group starts a new ring, so these two do not affect the radio buttons above.
    CJToggleRadioButton* t1 = new CJToggleRadioButton(&group, "T", nullptr);
    CJToggleRadioButton* t2 = new CJToggleRadioButton(&group, "U", t1);
    group.AddChild(t1, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    group.AddChild(t2, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    t1->Pressed();
    t1->Pressed();
    EXPECT_EQ(t1->GetValue() + t2->GetValue(), 0u) << "a toggle turns off, leaving none on";
}

TEST_F(CJButtonTest, ADisabledCheckBoxDrawsDimmedAndPutsTheOpacitiesBack)
{
    CJCheckBox* box = MakeButton<CJCheckBox>("Off");
    box->SetEnabled(false);
    // The blitters are shared by everything that draws. Known values before the drawing show
    // afterwards whether the dimming was undone.
    BlitTrans.SetOpacity(1.0f);
    BlackBiasBlit.SetOpacity(1.0f);
    Draw();
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
    const uint32_t glyph = m_Target.PPoint(100 + 12 + 1, 100 + 1 + 1) & 0xFF;  // the top of "O"
    // 255 * 0.4 = 102, with a little room for rounding in the blend.
    EXPECT_NEAR(int(glyph), 102, 3) << "white glyph pixels at 0.4";
}

TEST_F(CJButtonTest, AnImageCheckBoxTakesTheSizeOfItsLargestImages)
{
    CJImageCheckBox* box = MakeButton<CJImageCheckBox>("Go");
    CFrame normal, press, check;
    normal.Initialize(20, 20, 32);
    press.Initialize(22, 18, 32);
    check.Initialize(24, 24, 32);
    box->SetDefaultImage(&normal);
    box->SetPressImage(&press);
    box->SetCheckImage(&check);
    // The widest image is 24, the title has two letters of 6 pixels, and one pixel is added.
    EXPECT_EQ(box->GetWidth(), 24 + 12 + 1);
    EXPECT_EQ(box->GetHeight(), 24);
}

TEST_F(CJButtonTest, AnUnfinishedProxyDrawnButtonIgnoresClicksAndSwallowsEnter)
{
    m_pPage = Add(Screen(), 0, 0, 400, 300);
    m_pPage->m_TakeInput = false;
    auto* button = new CJButtonProxyDrawTemplate<CJButton>(m_pPage, CJString("Start"), nullptr);
    m_pPage->AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    CRect r(10, 20, 31, 40);
    button->SetPos(&r);
    // The width of 21 is odd and the centre is rounded down: (10 + 31) / 2 = 20.
    EXPECT_EQ(button->GetCenter(), CFPoint(20.0f, 30.0f));
    int runs = 0;
    button->SetCommand(new CCountingCommand(&runs));
    Click(15, 25);
    m_pPage->ActivateChild(button);
    // Enter is reported as handled although nothing runs, so it goes no further; other keys are
    // passed on.
    EXPECT_TRUE(button->KeyDown(kCharEnter));
    EXPECT_FALSE(button->KeyDown('x'));
    EXPECT_EQ(runs, 0);

    Draw();
    EXPECT_EQ(m_Target.PPoint(12, 22) & 0xFFFFFF, 0u) << "the tree does not draw it";
    COffsetClippedProxyFrame* proxy = Screen()->GetDrawProxy();
    const int offsetBefore = proxy->GetUpperLeftOffsetX();
    button->ProxyDraw(proxy);
    // The proxy belongs to the screen, so a button that shifts it for its own drawing must leave
    // the offset as it was.
    EXPECT_EQ(proxy->GetUpperLeftOffsetX(), offsetBefore);

    CJProxyDrawControlPointer weak;
    weak.AcquireTarget(button);
    button->SetIsFinishedAnimating(true);
    Click(15, 25);
    EXPECT_EQ(runs, 1);
    delete button;
    // Deleting the button clears the pointers that track it, so a holder finds null instead of a
    // deleted button.
    EXPECT_EQ(weak.Get(), nullptr);
}
