// Golden images of the control families over the shipped interface art (window textures and the
// tree icons), in the classic theme: a folder tree and a multi-column list under its header, an
// open combo box, a context menu with a sub-menu, and a tab page holding a text field, a spin
// control and a slider.
#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "gui/Header.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"
#include "gui/JMenu.h"
#include "gui/JSlider.h"
#include "gui/JSpin.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "object/DirectoryTree.h"
#include "runtime/VirtualArray.h"

namespace {

// Each test builds its controls on a Panel with Place and ends in Expect, which draws the tree and
// compares a part of the target with a stored image.
class CGoldenControlsTest : public CShippedGuiTest {
protected:
    void SetUp() override
    {
        CShippedGuiTest::SetUp();
        CFakeClocks::SetTicks(0x1100);  // carets and cursors in their visible half
        // Gives the pixels that no window covers a fixed colour, since the compared parts reach
        // beyond the panels.
        m_Target.Fill(CColor(8, 12, 24, 255));
    }
    // A panel that the controls stand on.
    CJWindow* Panel(int left, int top, int right, int bottom)
    {
        CJFrameWindow* panel = new CJFrameWindow(Screen(), CJString("Controls"));
        CRect place(left, top, right, bottom);
        // The position is set before the panel is added, because eWinPosKeep leaves it where it
        // is.
        panel->SetPos(&place);
        Screen()->AddChild(panel, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        return panel;
    }
    // Adds the control at a pixel offset from the parent's top left and returns it with its own
    // type, so a test can go on configuring it. The parent passed here is the one the control was
    // constructed with.
    template <class TControl>
    TControl* Place(CJWindow* parent, TControl* control, int x, int y)
    {
        parent->AddChild(control, eWinPosTopLeft, nullptr, x, y, eWinStyleNoGrowParent | eWinStylePixels);
        return control;
    }
    // The drawn part of the target, opaque.
    void Expect(const CRect& part, const char* name)
    {
        // Parks the pointer in a corner outside each compared part, so neither it nor a hover
        // there gets into the image.
        MoveMouse(399, 299);
        Step();
        Draw();
        CFrame out;
        CRect shown = part;
        out.Initialize(&m_Target, &shown);
        for (unsigned int y = 0; y < out.GetHeight(); ++y)
            for (unsigned int x = 0; x < out.GetWidth(); ++x)
                out.GetBuffer()[(size_t(y) * out.GetScanWidth() + x) * 4 + 3] = 255;
        golden::ExpectMatches(out, name);
    }

    // A member rather than a local, so the items outlive the test body, as the combo box built on
    // them does.
    CDynamicList m_Items;
};

}  // namespace

TEST_F(CGoldenControlsTest, ATreeAndAColumnList)
{
    // The slashes make the folders: "Levels" holds "Forest" and "Ice" with two entries each, while
    // "Readme" stands at the top level.
    for (const char* name : {"Levels/Forest/Clearing", "Levels/Forest/Old Oak", "Levels/Ice/Glacier",
                             "Levels/Ice/Snow Field", "Sounds/Bounce", "Sounds/Break", "Readme"})
        m_Items.Add(name);
    CDirectoryTree tree(&m_Items);
    CJWindow* panel = Panel(4, 4, 396, 200);
    CJListBox* list = Place(panel, new CJListBox(panel, &tree, nullptr, 999999, CJListBox::eSort), 8, 8);
    list->SetHeightInItems(8);
    list->SetWidth(180);
    list->SetCurSel(1, eDoNotNotifyParent);

    // Static so that it outlives the test body along with the list box that is given its address,
    // and emptied first in case the test runs again in the same process.
    static CDynamicList scores;
    scores.RemoveAll();
    for (const char* row : {"Ada\t1200\tDone", "Bo\t-40\tLost", "Cy\t98765\tDone", "Dee\t7\tPlaying"})
        scores.Add(row);
    CJHeader* header = Place(panel, new CJHeader(panel), 200, 8);
    const CJString name("Player"), score("Score"), state("State");
    header->AddColumn(&name, 60, nullptr, eJustifyLeft, eColumnText, eSortAscending, 0);
    // The tabs in the rows split them into these columns. Numeric matters for the score: as
    // numbers the order is -40, 7, 1200, 98765, as text 1200 would come before 7.
    header->AddColumn(&score, 60, nullptr, eJustifyRight, eColumnNumeric, eSortDescending, 1);
    header->AddColumn(&state, 60, nullptr, eJustifyCenter, eColumnText, eSortAscending, 2);
    header->SetWidth(180);
    header->SetFillWidth(180);
    CJListBox* columns =
        Place(panel, new CJListBox(panel, &scores, nullptr, 999999, CJListBox::eSort), 200, 8 + header->GetHeight());
    columns->SetHeader(header);
    // The sort column is chosen before the sort is asked for, and the row is selected after it.
    header->SetSortColumn(1);
    columns->SortByClickingHeader();
    columns->SetHeightInItems(4);
    columns->SetWidth(180);
    columns->SetCurSel(2, eDoNotNotifyParent);
    Expect(CRect(0, 0, 400, 204), "gui/controls-lists");
    // Parts the list from its header before the windows are torn down, so the order in which the
    // two go does not matter.
    columns->SetHeader(nullptr);
}

TEST_F(CGoldenControlsTest, AnOpenComboBox)
{
    for (const char* name : {"Easy", "Normal", "Hard", "Insane", "Custom"})
        m_Items.Add(name);
    CJWindow* panel = Panel(4, 4, 200, 60);
    CJComboBox* combo = Place(panel, new CJComboBox(panel, &m_Items, 50, nullptr), 8, 8);
    combo->SetCurSel(0, eDoNotNotifyParent);
    panel->ActivateChild(combo);
    combo->PopUp();
    // The key goes straight to the pop-up, which exists only after PopUp(). The compared part is
    // 160 high although the panel ends at 60, to take in the open list.
    combo->GetPopUp()->KeyDown(kCharDown);
    Expect(CRect(0, 0, 200, 160), "gui/controls-combo");
}

TEST_F(CGoldenControlsTest, AContextMenuWithASubMenu)
{
    CJPullDownMenu* menu = new CJPullDownMenu(Screen());
    menu->AddItem(new CJTextMenuItem(menu, "&Open", nullptr, 0));
    CJTextMenuItem* recent = new CJTextMenuItem(menu, "Recent", nullptr, 0);
    menu->AddItem(recent);
    menu->AddSeparator();
    CJTextMenuItem* disabled = new CJTextMenuItem(menu, "Paste", nullptr, 0);
    menu->AddItem(disabled);
    disabled->SetEnabled(false);
    menu->AddItem(new CJTextMenuItem(menu, "Quit", nullptr, 'Q'));
    // The sub-menu has the menu as its parent, and its items have the sub-menu as theirs.
    CJPullDownMenu* sub = new CJPullDownMenu(menu);
    sub->AddItem(new CJTextMenuItem(sub, "Level One", nullptr, 0));
    sub->AddItem(new CJTextMenuItem(sub, "Level Two", nullptr, 0));
    recent->SetSubMenu(sub, true);
    // The pointer moves first because the menu opens where it stands. The rectangle of "Recent" is
    // read after that, when the menu has its place.
    MoveMouse(20, 20);
    Screen()->OpenWindow(menu, eWinPosAtPointer);
    MoveMouse(recent->GetScreenRect().left + 4, recent->GetScreenRect().top + 4);
    // Press and release each get their own Step, so the tree sees a click that opens the sub-menu.
    HoldButtons(1);
    Step();
    HoldButtons(0);
    Step();
    CJWindow* second = sub->GetFirstChild()->GetNext();
    MoveMouse(second->GetScreenRect().left + 4, second->GetScreenRect().top + 4);
    Step();
    Expect(CRect(0, 0, 200, 120), "gui/controls-menu");
}

TEST_F(CGoldenControlsTest, ATabPageWithAFieldASpinAndASlider)
{
    CJWindow* panel = Panel(4, 4, 300, 160);
    CJTabControl* tabs = Place(panel, new CJTabControl(panel), 8, 8);
    CJWindow* first = nullptr;
    for (const char* title : {"Video options", "Sound options", "Controls"}) {
        CJWindow* page = new CJWindow(tabs, title);
        page->SetSize(60, 60);
        tabs->AddPage(page);
        // The controls all go on the first page, the one that is activated below; the other two
        // just add their tabs.
        if (!first)
            first = page;
    }
    tabs->SetSize(220, 110);
    tabs->ActivatePage(0);
    CJEdit* field = Place(first, new CJEdit(first, CJString("Player One")), 6, 6);
    CJSpin* spin = Place(first, new CJSpin(first, "42", "19999"), 6, 32);
    CJSlider* slider = Place(first, new CJSlider(first, 10, 0), 6, 62);
    slider->SetValue(7, eDoNotNotifyParent);
    // Stands beside the live slider with the same range but another value, so the image shows both
    // looks.
    CJSlider* greyed = Place(first, new CJSlider(first, 10, 0), 100, 62);
    greyed->SetValue(3, eDoNotNotifyParent);
    greyed->SetLooksDisabled(true);
    (void)spin;
    first->ActivateChild(field);
    panel->ActivateChild(tabs);
    // Sets the cursor at 3 and then extends to 6, which selects "yer" in "Player One". The field
    // and the tabs are activated beforehand, so the selection is drawn with the focus.
    field->SetCursorPos(3, CJEdit::eCollapseSelection);
    field->SetCursorPos(6, CJEdit::eExtendSelection);
    Expect(CRect(0, 0, 300, 164), "gui/controls-tabs");
}
