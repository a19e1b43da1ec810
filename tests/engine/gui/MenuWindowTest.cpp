// Menu pages replacing one another, their keys; message boxes.
#include "GuiTestSupport.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"

namespace {

// The tests create pages and boxes with new and mostly leave their deletion to the window code, so
// after a Close a raw pointer must not be read again. A CJWindowPointer is used where a test has
// to see that a window is gone.
class CMenuWindowTest : public CGuiTest {
protected:
    // The fixed width of 120 is what the centring check relies on: on a screen 400 wide, a centred
    // page has its left edge at 140.
    CMenuWindow* Page(const char* title)
    {
        CMenuWindow* page = new CMenuWindow(Screen(), title);
        page->SetSize(120, 90);
        return page;
    }
    // A button with a counting command on the page, below the previous control.
    CJButton* Button(CJWindow* page, const char* title, int* runs)
    {
        CJButton* button = new CJButton(page, title, nullptr);
        // The command counts through the caller's int, so that int must live as long as the button
        // can still be pressed. A null runs gives a button without a command.
        if (runs)
            button->SetCommand(new CCountingCommand(runs));
        page->AddChild(button, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        return button;
    }
};

}  // namespace

TEST_F(CMenuWindowTest, ClosingAPageOpenedInPlaceOfAnotherShowsItAgain)
{
    CMenuWindow* a = Page("A");
    Screen()->OpenWindow(a, eWinPosKeep);
    // 30 is well away from the centred 140, so the last check can tell a restored position from a
    // page that was centred again.
    a->SetXYPos(30, 40);
    CMenuWindow* b = Page("B");
    a->HideThisAndOpen(b, true);
    EXPECT_EQ(Screen()->GetFirstChild(), b);
    EXPECT_EQ(a->GetParent(), nullptr) << "held outside the tree";
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(b->GetPos().left, (400 - 120) / 2) << "centred";

    // The checks follow without a Step, so the hidden page must be back in the tree by the time
    // Close returns.
    b->Close();
    EXPECT_EQ(Screen()->GetFirstChild(), a);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetPos().left, 30) << "at its old place";
}

TEST_F(CMenuWindowTest, AChainHandsOverAndCanBeGivenUp)
{
    CMenuWindow* a = Page("A");
    Screen()->OpenWindow(a, eWinPosKeep);
    CMenuWindow* b = Page("B");
    a->HideThisAndOpen(b, false);
    CMenuWindow* c = Page("C");
    // b closes while it holds a, and hands a on to c. Closing c therefore goes back to a, not to
    // b.
    b->CloseThisAndOpen(c, false);
    EXPECT_EQ(Screen()->GetFirstChild(), c);
    EXPECT_EQ(c->GetHiddenWindow(), a);
    c->Close();
    EXPECT_EQ(Screen()->GetFirstChild(), a);

    CMenuWindow* d = Page("D");
    a->HideThisAndOpen(d, false);
    CMenuWindow* e = Page("E");
    d->HideThisAndOpen(e, false);
    // a is now two links deep: e holds d, and d holds a. Watching a shows that the give-up reaches
    // past the page that e holds directly.
    CJWindowPointer watchA;
    watchA.AcquireTarget(a);
    e->DoNotShowThePreviusWindowWhenThisOneCloses();
    EXPECT_EQ(watchA.Get(), nullptr) << "the whole chain is given up";
    // With nothing left to show again, closing e leaves the screen without a child.
    e->Close();
    EXPECT_FALSE(Screen()->HasChild());

    CMenuWindow* held = Page("H");
    Screen()->OpenWindow(held, eWinPosKeep);
    CMenuWindow* orphan = Page("O");
    held->HideThisAndOpen(orphan, false);
    // RemoveChild takes the page out of the tree but does not delete it, so the test can delete a
    // page that has no parent.
    Screen()->RemoveChild(orphan);  // its parent is gone
    CJWindowPointer watchHeld;
    watchHeld.AcquireTarget(held);
    delete orphan;
    EXPECT_EQ(watchHeld.Get(), nullptr) << "a page without parent deletes what it holds";
}

TEST_F(CMenuWindowTest, ArrowsMoveFocusEnterPressesAndEscCancels)
{
    CMenuWindow* page = Page("Main");
    Screen()->OpenWindow(page, eWinPosKeep);
    int plays = 0;
    int backs = 0;
    int disabledRuns = 0;
    CJButton* play = Button(page, "Play", &plays);
    CJButton* back = Button(page, "Back", &backs);
    CJButton* off = Button(page, "Off", &disabledRuns);
    off->SetEnabled(false);
    page->SetDefaultButton(play);

    // Type queues the key and Step delivers it. The focused control is the page's first child, so
    // GetFirstChild tells where the arrow moved the focus.
    Type(kCharDown);
    Step();
    EXPECT_EQ(page->GetFirstChild(), back);
    Type(kCharEnter);
    Step();
    EXPECT_EQ(backs, 1) << "the focused button";
    // Focus can be put on a disabled button. Its own counter must stay at 0 while the default
    // button's counter goes up.
    page->ActivateChild(off);
    Type(kCharEnter);
    Step();
    EXPECT_EQ(disabledRuns, 0);
    EXPECT_EQ(plays, 1) << "a disabled focused button hands Enter to the default button";
    // KeyDown is called directly here because its return value tells whether the page consumed the
    // key, which Type would not show.
    EXPECT_FALSE(page->KeyDown(kCharEscape)) << "no cancel button: not consumed";
    page->SetCancelButton(back);
    EXPECT_TRUE(page->KeyDown(kCharEscape));
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(page->KeyDown(kCharDefaultAction));
    EXPECT_EQ(plays, 2);
}

// ---- Message boxes ----

using CJMessageBoxTest = CMenuWindowTest;

TEST_F(CJMessageBoxTest, LongTextsWrapAtTheWrapWidth)
{
    // At 6 pixels a glyph, the 101 characters need 606 pixels. A break at the space leaves 50
    // letters, or 300 pixels, on either side, hence two lines.
    const CJString wide(std::string(100, 'a').insert(50, " ").c_str());  // 606 pixels
    // Without a title the text control is the first child, which the casts below rely on. The
    // boxes have no parent, so they can live on the stack.
    CJMessageBox box(nullptr, nullptr, &wide, nullptr, nullptr, nullptr, false, 500);
    const CJStatic* text = static_cast<const CJStatic*>(box.GetFirstChild());
    EXPECT_TRUE(text->IsMultiLine());
    const std::string lines = box.GetFirstChild()->GetTitleASCII();
    size_t start = 0;
    int count = 0;
    // The last line has no newline, so find gives npos and min cuts it to the text's length. start
    // then becomes size + 1, which ends the loop.
    for (size_t end; start <= lines.size(); start = end + 1, ++count) {
        end = std::min(lines.find('\n', start), lines.size());
        EXPECT_LE(m_pFont->GetWidth(lines.substr(start, end - start).c_str()), 500u)
            << lines.substr(start, end - start);
    }
    EXPECT_EQ(count, 2);
    const CJString narrow(std::string(66, 'a').c_str());  // 396 pixels
    CJMessageBox fits(nullptr, nullptr, &narrow, nullptr, nullptr, nullptr, false, 500);
    EXPECT_FALSE(static_cast<const CJStatic*>(fits.GetFirstChild())->IsMultiLine());
}

TEST_F(CJMessageBoxTest, EnterAndEscPressTheOkButtonEvenWithAnotherFocused)
{
    for (unsigned int key : {unsigned(kCharEnter), unsigned(kCharEscape)}) {
        SCOPED_TRACE(key);
        int oks = 0;
        int others = 0;
        const CJString title("Question"), text("Go on?"), label("Yes");
        CJMessageBox* box =
            new CJMessageBox(Screen(), &title, &text, Screen(), &label, new CCountingCommand(&oks), true, 500);
        const CJString no("No");
        CJButton* other = box->AddButton(&no, new CCountingCommand(&others));
        // On a menu page Enter goes to the focused button. In a message box it goes to the default
        // button, so the focus is put on the other one to tell the two apart.
        box->ActivateChild(other);
        CJWindowPointer watch;
        watch.AcquireTarget(box);
        Type(key);
        // The first Step runs the command and the second one closes the box, so the counters are
        // read between the two.
        Step();
        EXPECT_EQ(oks, 1);
        EXPECT_EQ(others, 0);
        Step();
        EXPECT_EQ(watch.Get(), nullptr) << "closed at the next update";
    }
}

TEST_F(CJMessageBoxTest, EnterAndEscPressTheButtonMadeTheDefault)
{
    for (unsigned int key : {unsigned(kCharEnter), unsigned(kCharEscape)}) {
        SCOPED_TRACE(key);
        int firsts = 0;
        int defaults = 0;
        const CJString title("Question"), text("Again?"), label("Again");
        CJMessageBox* box =
            new CJMessageBox(Screen(), &title, &text, Screen(), &label, new CCountingCommand(&firsts), true, 500);
        const CJString more("More");
        CJButton* other = box->AddButton(&more, new CCountingCommand(&defaults));
        // Making another button the default also moves the Enter hot key to it, away from the
        // box's first button. Esc follows the default as well.
        box->SetDefaultButton(other);
        EXPECT_EQ(box->GetDefaultButton(), other);
        EXPECT_EQ(other->GetHotKey(), unsigned(kCharEnter));
        EXPECT_NE(box->GetFirstButton()->GetHotKey(), unsigned(kCharEnter));
        box->ActivateChild(box->GetFirstButton());
        Type(key);
        Step();
        EXPECT_EQ(firsts, 0);
        EXPECT_EQ(defaults, 1);
        // This lets the box close before the next round opens its own, so that the second key
        // cannot reach the old one.
        Step();
    }
}

TEST_F(CJMessageBoxTest, ABoxThatIgnoresEscWaitsForAButtonAndStillTakesEnter)
{
    int oks = 0;
    const CJString title("Offline"), text("Try again?"), label("Cancel");
    CJMessageBox* box =
        new CJMessageBox(Screen(), &title, &text, Screen(), &label, new CCountingCommand(&oks), true, 500);
    box->SetEscapeIgnored(true);
    CJWindowPointer watch;
    watch.AcquireTarget(box);
    Type(kCharEscape);
    // A box closes one update after its button was pressed, so a single Step would miss an Esc
    // that had been taken after all.
    Step();
    Step();
    EXPECT_EQ(oks, 0);
    ASSERT_EQ(watch.Get(), box) << "Esc closed the box";
    Type(kCharEnter);
    Step();
    Step();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(CJMessageBoxTest, AddedButtonsShareOneCentredRow)
{
    const CJString title("Choose"), text("Pick one of the three answers below");
    CJMessageBox* box = new CJMessageBox(Screen(), &title, &text, Screen(), nullptr, nullptr, false, 500);
    const CJString b2("Second"), b3("Third");
    CJButton* second = box->AddButton(&b2, nullptr);
    CJButton* third = box->AddButton(&b3, nullptr);
    CJWindow* ok = box->GetFirstButton();
    // The labels differ in length, yet the buttons of a row share one width.
    EXPECT_EQ(ok->GetWidth(), second->GetWidth());
    EXPECT_EQ(third->GetWidth(), second->GetWidth());
    EXPECT_EQ(ok->GetPos().top, third->GetPos().top);
    const int left = ok->GetPos().left;
    const int right = box->GetWidth() - third->GetPos().right;
    // An odd number of spare pixels cannot be split evenly, so the two margins may differ by one.
    EXPECT_LE(std::abs(left - right), 1) << "centred";

    CJWindowPointer watch;
    watch.AcquireTarget(box);
    const CRect& at = ok->GetScreenRect();
    // The button goes away with its box during this click, so its rectangle must not be read
    // afterwards.
    Click(at.left + 2, at.top + 2);
    EXPECT_EQ(watch.Get(), nullptr) << "OK without command closes the box at once";
}

TEST_F(CJMessageBoxTest, AnAddedButtonRunsItsCommandThenClosesAndARowTooWideWidensTheBox)
{
    const CJString title("Choose"), text("Short");
    CJMessageBox* box = new CJMessageBox(Screen(), &title, &text, Screen(), nullptr, nullptr, false, 500);
    // The width is taken before the long answers are added, so the growth can only come from the
    // row of buttons.
    const int narrow = box->GetWidth();
    int runs = 0;
    const CJString long1("A rather long first answer"), long2("And an even longer second one");
    CJButton* first = box->AddButton(&long1, new CCountingCommand(&runs));
    CJButton* second = box->AddButton(&long2, nullptr);
    EXPECT_GT(box->GetWidth(), narrow);
    EXPECT_GE(first->GetPos().left, box->GetFirstButton()->GetPos().right) << "one row, no overlap";
    EXPECT_GE(second->GetPos().left, first->GetPos().right);
    EXPECT_LE(second->GetPos().right, box->GetWidth()) << "the row fits the widened box";
    EXPECT_EQ(first->GetPos().top, second->GetPos().top);

    CJWindowPointer watch;
    watch.AcquireTarget(box);
    const CRect& at = first->GetScreenRect();
    Click(at.left + 2, at.top + 2);
    EXPECT_EQ(runs, 1);
    // A button with a command closes its box at the next update, unlike one without a command,
    // which closes it within the click.
    Step();
    EXPECT_EQ(watch.Get(), nullptr) << "closed by the next update";
}

TEST_F(CJMessageBoxTest, AMessageBoxOnTheScreenOpensAsItsFirstChild)
{
    CProbeWindow* page = Add(Screen(), 0, 0, 100, 100);
    Screen()->MessageBox(CJString("Note"), CJString("Saved."));
    CJWindow* box = Screen()->GetFirstChild();
    ASSERT_NE(box, page);
    EXPECT_TRUE(box->GetModalFlag());
    // The point lies on the page, so without the modal box the page would have counted this press.
    Click(5, 5);
    EXPECT_EQ(page->m_Downs, 0) << "modal";
}
