// Input routing: presses, releases and moves down the tree, modal windows, drags with a
// threshold, Tab focus, hot keys.
#include "GuiTestSupport.h"
#include "gui/JWindowControls.h"

using CJWindowInputTest = CGuiTest;

// The modal dialog covers 100 to 200 both ways and the press lands at (20, 20), inside the window
// behind. Without the modal flag the press would belong to that window.
TEST_F(CJWindowInputTest, APressOutsideAModalFirstChildStillReachesItAndNothingBehind)
{
    CProbeWindow* behind = Add(Screen(), 0, 0, 400, 300);
    CProbeWindow* dialog = new CProbeWindow(nullptr);
    CRect rect(100, 100, 200, 200);
    dialog->SetPos(&rect);
    dialog->SetModalFlag(true);
    Screen()->OpenWindow(dialog, eWinPosKeep);
    Click(20, 20);
    EXPECT_EQ(dialog->m_Downs, 1);
    EXPECT_EQ(behind->m_Downs, 0);
}

TEST_F(CJWindowInputTest, APressActivatesTheSiblingUnderThePointerOnce)
{
    CProbeWindow* front = Add(Screen(), 0, 0, 100, 100);
    CProbeWindow* back = Add(Screen(), 150, 0, 250, 100);
    CProbeWindow* under = Add(Screen(), 150, 0, 250, 100);
    // A probe that does not take input lets the press go on to the next window under the pointer.
    // Both windows share one rectangle, so the press reaches the second as well, and that one must
    // not be activated in its turn.
    back->m_TakeInput = false;
    under->m_TakeInput = false;
    Click(200, 50);
    EXPECT_EQ(Screen()->GetFirstChild(), back) << "activated before it handled the press";
    EXPECT_EQ(back->m_Downs, 1);
    EXPECT_EQ(under->m_Downs, 1) << "offered the press, not activated";
    EXPECT_FALSE(under->IsActive());
    EXPECT_FALSE(front->IsActive());
}

// The press makes the control the receiver of the matching release, wherever the pointer is by
// then: (300, 200) is far outside its rectangle. Each change of the buttons gets its own Step, so
// that the update sees a press first and a release later.
TEST_F(CJWindowInputTest, AReleaseAfterThePointerLeftStillReachesTheControl)
{
    CProbeWindow* control = Add(Screen(), 10, 10, 50, 30);
    MoveMouse(20, 20);
    HoldButtons(1);
    Step();
    MoveMouse(300, 200);
    HoldButtons(0);
    Step();
    EXPECT_EQ(control->m_Downs, 1);
    EXPECT_EQ(control->m_Ups, 1);
}

TEST_F(CJWindowInputTest, TabWrapsSkipsHiddenChildrenAndShiftGoesBack)
{
    CProbeWindow* dialog = Add(Screen(), 0, 0, 300, 200);
    dialog->m_TakeInput = false;
    CProbeWindow* fields[4];
    for (int i = 0; i < 4; ++i) {
        fields[i] = Add(dialog, 10, 10 + 30 * i, 100, 30 + 30 * i);
        fields[i]->SetTargetable(true);
        fields[i]->m_TakeInput = false;
        // The letters a to d serve to name the field in a failure message.
        fields[i]->SetTitleFromSingleChar('a' + unsigned(i));
    }
    // The third field is hidden without a change of focus, so the first one is still first when
    // the Tabs begin.
    fields[2]->ShowWindow(0, eLeaveFocus);
    EXPECT_EQ(dialog->GetFirstChild(), fields[0]);
    // From a, Tab goes to b, skips the hidden c to reach d, wraps round to a and goes on to b.
    CJWindow* expected[] = {fields[1], fields[3], fields[0], fields[1]};
    for (CJWindow* next : expected) {
        Type(kCharTab);
        Step();
        EXPECT_EQ(dialog->GetFirstChild(), next) << next->GetTitleASCII();
    }
    EXPECT_TRUE(CJWindow::ShowFocusRect);
    // Shift has to be down while the Step handles the Tab, since the direction is read from the
    // keyboard's state. The focus goes back from b to a.
    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    Type(kCharTab);
    Step();
    EXPECT_EQ(dialog->GetFirstChild(), fields[0]);
    // The keyboard is a single shared object, so a key left down would change the tests that
    // follow.
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);

    CJWindow lone(nullptr);
    // This window has no parent to activate it, so it is sent the activation by hand.
    lone.ActiveMessage(1);
    CProbeWindow* only = Add(&lone, 0, 0, 10, 10);
    only->SetTargetable(true);
    EXPECT_FALSE(lone.KeyDown(kCharTab)) << "Tab with one child changes nothing";
    // The flag is static, shared by all windows, so a press on the screen clears it although the
    // window above is not part of that tree.
    Click(5, 5);
    EXPECT_FALSE(CJWindow::ShowFocusRect) << "a mouse press hides the focus rectangles";
}

TEST_F(CJWindowInputTest, DragsReportNothingUntilTheThresholdThenTheWholeOffset)
{
    CProbeWindow* window = Add(Screen(), 0, 0, 200, 200);
    window->m_TakeInput = false;
    window->m_Draggable = true;
    // The threshold is met at an offset of 4 pixels: 4 * 4 = 16, while at 3 pixels 3 * 3 = 9 is
    // still short of it.
    window->m_Threshold = 16;
    MoveMouse(50, 50);
    Step();
    HoldButtons(1);
    Step();
    EXPECT_EQ(window->GetDragButtons(), 1u);
    // Every move has its own Step, because several moves before one Step would reach the window as
    // a single jump.
    for (int x : {51, 52, 53})
        MoveMouse(x, 50), Step();
    EXPECT_TRUE(window->m_DragDeltas.empty());
    MoveMouse(54, 50);
    Step();
    ASSERT_EQ(window->m_DragDeltas.size(), 1u);
    // The first report holds all the movement since the press, 54 - 50 = 4, so nothing is lost by
    // the wait for the threshold.
    EXPECT_EQ(window->m_DragDeltas[0], CPoint(4, 0));
    MoveMouse(56, 51);
    Step();
    ASSERT_EQ(window->m_DragDeltas.size(), 2u);
    EXPECT_EQ(window->m_DragDeltas[1], CPoint(2, 1)) << "later moves report their own delta";
    HoldButtons(0);
    Step();
    EXPECT_EQ(window->GetDragButtons(), 0u);
}

TEST_F(CJWindowInputTest, EscCancelsADragAndPutsThePointerBack)
{
    CProbeWindow* window = Add(Screen(), 0, 0, 200, 200);
    window->m_TakeInput = false;
    window->m_Draggable = true;
    MoveMouse(50, 50);
    HoldButtons(1);
    Step();
    MoveMouse(90, 70);
    Step();
    // The key is handed straight to the window here and not typed, so the window is made active
    // first.
    window->ActiveMessage(1);
    EXPECT_TRUE(window->KeyDown(kCharEscape));
    EXPECT_EQ(window->GetDragButtons(), 0u);
    CPoint at;
    // The pointer had gone on to (90, 70); reading the mouse again shows that it was moved back to
    // where the button went down.
    CMouse::Instance().Read(&at);
    EXPECT_EQ(at, CPoint(50, 50));
}

TEST_F(CJWindowInputTest, HotKeysPressTheirControlAndADisabledOnePlaysTheErrorSound)
{
    CProbeWindow* page = Add(Screen(), 0, 0, 300, 200);
    // The page refuses characters, which is what lets the last part of the test, typed without
    // Alt, get as far as the hot keys.
    page->m_TakeInput = false;
    int plays = 0;
    CJButton* play = new CJButton(page, "&Play", nullptr);
    play->SetCommand(new CCountingCommand(&plays));
    page->AddChild(play, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    CJButton* quit = new CJButton(page, "&Quit", nullptr);
    page->AddChild(quit, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The button keeps its hot key while disabled; the key is still recognised and answered with a
    // sound instead of a press.
    quit->SetEnabled(false);

    CKeyboard::Instance().SetKeyDown(kKeyLeftAlt);
    Type('p');
    Step();
    EXPECT_EQ(plays, 1);
    Type('q');
    Step();
    EXPECT_EQ(m_Sounds.m_Names.back(), "Player Error.wav");
    CKeyboard::Instance().SetKeyUp(kKeyLeftAlt);
    Type('p');
    Step();
    EXPECT_EQ(plays, 2) << "characters no window takes are tried as hot keys too";
}

TEST_F(CJWindowInputTest, AHotKeyLabelFocusesTheFieldAfterIt)
{
    CProbeWindow* page = Add(Screen(), 0, 0, 300, 200);
    CJStatic* label = new CJStatic(page, "&Name");
    page->AddChild(label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    CProbeWindow* field = Add(page, 10, 40, 100, 60);
    field->SetTargetable(true);
    CProbeWindow* other = Add(page, 10, 70, 100, 90);
    other->SetTargetable(true);
    // This turns the list into other, label, field, so the field is neither first nor next to be
    // first by chance; it can come to the front only through the label's hot key.
    page->ActivateChild(other);
    EXPECT_TRUE(page->ShortcutKeyDown('n'));
    EXPECT_EQ(page->GetFirstChild(), field);
}

TEST_F(CJWindowInputTest, AutoAssignedHotKeysDiffer)
{
    CJWindow page(nullptr);
    CJButton* save = new CJButton(&page, "Save", nullptr);
    CJButton* send = new CJButton(&page, "Send", nullptr);
    CJButton* ss = new CJButton(&page, "SE", nullptr);
    for (CJButton* b : {save, send, ss})
        page.AddChild(b, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // The keys are given out in child order, each window taking the first letter of its title that
    // is still free. Save takes S, Send finds S gone and takes E at index 1, and for SE both
    // letters are used up.
    page.AutoAssignHotKeys();
    EXPECT_EQ(save->GetHotKey(), unsigned('S'));
    EXPECT_EQ(send->GetHotKey(), unsigned('E'));
    EXPECT_EQ(ss->GetHotKey(), 0u) << "every character taken";
    EXPECT_EQ(send->GetHotKeyIndex(), 1u);
}
