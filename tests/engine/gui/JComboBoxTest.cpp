// The combo box and its pop-up: the pop-up's size and place, keys and presses that open, move,
// confirm and cancel the choice, folders inside the pop-up, the pop-up menu.
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "gui/JComboBox.h"
#include "gui/JScrollBar.h"
#include "gui/JWindowControls.h"
#include "object/DirectoryTree.h"
#include "runtime/VirtualArray.h"

namespace {

// Opens, moves through, confirms and cancels the pop-up of a combo box, and checks the choice and
// the notices each step leaves. MakeCombo puts a focused box into a new probe window, and
// m_pParent then means the latest of these windows. The items live in m_Items, which the boxes
// read, so an existing box needs Refresh after the list is filled again. A closed pop-up is
// dropped by its box at once but leaves the screen at the next Step.
class CJComboBoxTest : public CGuiTest {
protected:
    void FillNumbered(int count)
    {
        m_Items.RemoveAll();
        // Starting at 100 gives the names used here equal length, so their order as text is their
        // order as numbers; "choice10" would sort before "choice2".
        for (int i = 0; i < count; ++i)
            m_Items.Add(("choice" + std::to_string(100 + i)).c_str());
    }
    // A combo box 40 units wide in a probe window at (x, y) of the screen, focused.
    template <class TCombo = CJComboBox, class TSource>
    TCombo* MakeCombo(TSource* source, int x = 10, int y = 10)
    {
        m_pParent = Add(Screen(), x, y, x + 200, y + 60);
        return PlaceFocused(m_pParent, new TCombo(m_pParent, source, 40, nullptr));
    }
    // A typed key is handled by the Step that follows it, so the result can be checked right after
    // this call.
    void Press(unsigned int key)
    {
        Type(key);
        Step();
    }
    std::string Choice(const CJComboBox* combo) const { return combo->GetCurSelString().GetCharPtr(); }

    CDynamicList m_Items;
    CProbeWindow* m_pParent = nullptr;
};

}  // namespace

TEST_F(CJComboBoxTest, TheBoxIsAOneLineListBesideItsButton)
{
    FillNumbered(5);
    CJComboBox* combo = MakeCombo(&m_Items);
    CJListBox* list = combo->GetListBox();
    CJButton* button = combo->GetDownButton();
    EXPECT_TRUE(combo->IsTargetable());
    // The focus belongs to the combo box as a whole. Its list cannot be targeted by itself, yet it
    // is active, as the last check shows.
    EXPECT_FALSE(list->IsTargetable());
    EXPECT_FALSE(list->IsFramed());
    EXPECT_TRUE(list->GetComboDisplay());
    EXPECT_TRUE(list->GetSelectionOnly());
    // The button's title is the Unicode character for a triangle pointing down.
    EXPECT_EQ(button->GetTitleJ().GetCharacter(0), 0x25BC);
    EXPECT_EQ(list->GetNumVisibleLines(), 1u);
    EXPECT_EQ(button->GetPos().left, list->GetPos().right - 1) << "the list overlaps the button by a pixel";
    EXPECT_EQ(button->GetPos().top, 0);
    EXPECT_EQ(button->GetHeight(), combo->GetHeight());
    EXPECT_EQ(combo->GetWidth(), button->GetPos().right);

    // A wider box: the button keeps to the right edge and the list fills the rest.
    combo->SetWidth(150);
    EXPECT_EQ(button->GetPos().right, 150);
    // The extra pixel is the one by which the list overlaps the button.
    EXPECT_EQ(list->GetWidth(), 150 - button->GetWidth() + 1);
    EXPECT_TRUE(list->IsActive());
}

TEST_F(CJComboBoxTest, ThePopUpHoldsUpToTwentyLines)
{
    FillNumbered(5);
    CJComboBox* combo = MakeCombo(&m_Items);
    combo->PopUp();
    CJPopUpListBox* popUp = combo->GetPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->GetNumVisibleLines(), 5u);
    // Five items fit without scrolling, so no scroll bar is made.
    EXPECT_EQ(popUp->GetScrollBar(), nullptr);
    EXPECT_EQ(popUp->GetParent(), Screen()) << "on the topmost window";
    EXPECT_EQ(Screen()->GetFirstChild(), popUp);
    EXPECT_TRUE(popUp->GetModalFlag());
    EXPECT_EQ(popUp->GetScreenRect().left, combo->GetScreenRect().left);
    EXPECT_EQ(popUp->GetScreenRect().top, combo->GetScreenRect().bottom);
    combo->ClosePopUp(true);
    // Lets the closed pop-up leave the screen before the next one opens.
    Step();

    FillNumbered(50);
    // The box has to take over the new items first, or the pop-up would be measured with the old
    // ones.
    combo->Refresh();
    combo->PopUp();
    EXPECT_EQ(combo->GetPopUp()->GetNumVisibleLines(), 20u);
    EXPECT_NE(combo->GetPopUp()->GetScrollBar(), nullptr);
    combo->ClosePopUp(true);
    Step();

    // A tree with folders over more than 14 items: the top lines and 30 more, at most 20.
    m_Items.RemoveAll();
    // Twenty items go into the two folders "Even" and "Odd". The pop-up would have 2 + 30 = 32
    // lines, and the limit cuts that to 20.
    for (int i = 0; i < 20; ++i)
        m_Items.Add((std::string(i % 2 ? "Odd" : "Even") + "/n" + std::to_string(i)).c_str());
    CDirectoryTree tree(&m_Items);
    CJComboBox* treeCombo = MakeCombo(&tree, 220, 10);
    treeCombo->PopUp();
    EXPECT_EQ(treeCombo->GetPopUp()->GetHeightInItems(), 20u);
}

TEST_F(CJComboBoxTest, ArrowsOpenAndMoveEscRestoresEnterConfirms)
{
    FillNumbered(6);
    CJComboBox* combo = MakeCombo(&m_Items);
    // Set without a notice, so that the parent's record starts empty and the lists of notices
    // below are exact.
    combo->SetCurSel(3, eDoNotNotifyParent);
    Press(kCharUp);
    ASSERT_NE(combo->GetPopUp(), nullptr) << "Up on a closed box opens it";
    EXPECT_EQ(Choice(combo), "choice102") << "and already moves the choice";
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});
    Press(kCharUp);
    EXPECT_EQ(Choice(combo), "choice101");

    Press(kCharEscape);
    // The key press has closed the pop-up already; this further update surely has it off the
    // screen for the check of the first child.
    Step();
    EXPECT_EQ(combo->GetPopUp(), nullptr);
    EXPECT_EQ(Choice(combo), "choice103") << "Esc puts the earlier choice back";
    EXPECT_EQ(m_pParent->m_Notices.back(), eNotifyValueChanged);
    EXPECT_EQ(Screen()->GetFirstChild(), m_pParent) << "the pop-up is gone from the screen";
    EXPECT_TRUE(combo->IsActive());

    m_pParent->m_Notices.clear();
    // The first Down opens the pop-up and moves from 103 to 104, the second moves to 105.
    Press(kCharDown);
    Press(kCharDown);
    Press(kCharEnter);
    Step();
    EXPECT_EQ(combo->GetPopUp(), nullptr);
    EXPECT_EQ(Choice(combo), "choice105");
    // Each move sends its own change. Enter adds only the activation, because the choice was
    // already made.
    EXPECT_EQ(m_pParent->m_Notices, (std::vector<int>{eNotifyValueChanged, eNotifyValueChanged, eNotifyActivated}));

    // F4 opens and, with a choice, confirms.
    Press(20);
    ASSERT_NE(combo->GetPopUp(), nullptr);
    Press(20);
    EXPECT_EQ(combo->GetPopUp(), nullptr);
}

TEST_F(CJComboBoxTest, APressOutsideCancelsAndAClickOnALineConfirms)
{
    FillNumbered(6);
    CJComboBox* combo = MakeCombo(&m_Items);
    combo->SetCurSel(0, eDoNotNotifyParent);
    const CRect& button = combo->GetDownButton()->GetScreenRect();
    Click(button.left + 2, button.top + 2);
    CJPopUpListBox* popUp = combo->GetPopUp();
    ASSERT_NE(popUp, nullptr) << "the button opens the pop-up";
    Press(kCharDown);
    EXPECT_EQ(Choice(combo), "choice101");
    // This point is on the screen but outside both the pop-up and the probe window, which ends at
    // (210, 70).
    Click(390, 290);
    EXPECT_EQ(combo->GetPopUp(), nullptr);
    EXPECT_EQ(Choice(combo), "choice100") << "a press outside cancels like Esc";

    combo->PopUp();
    popUp = combo->GetPopUp();
    ASSERT_NE(popUp, nullptr);
    m_pParent->m_Notices.clear();
    CPoint line;
    popUp->GetItemPos(4, &line);
    // GetItemPos answers relative to the pop-up, so its screen position is added. The 4 pixels put
    // the click inside the line instead of on its upper edge.
    Click(popUp->GetScreenRect().left + 10, popUp->GetScreenRect().top + line.y + 4);
    EXPECT_EQ(combo->GetPopUp(), nullptr);
    EXPECT_EQ(Choice(combo), "choice104");
    // Unlike a cancel, the click ends with an activation, after one change from 100 to 104.
    EXPECT_EQ(m_pParent->m_Notices, (std::vector<int>{eNotifyValueChanged, eNotifyActivated}));
}

TEST_F(CJComboBoxTest, LosingTheFocusClosesKeepingTheChoice)
{
    FillNumbered(6);
    CJComboBox* combo = MakeCombo(&m_Items);
    CProbeWindow* other = Add(Screen(), 250, 200, 300, 250);
    combo->PopUp();
    Press(kCharDown);
    Screen()->ActivateChild(other);
    EXPECT_EQ(combo->GetPopUp(), nullptr);
    Step();
    // Nothing was chosen before, so Down went to the first line. Losing the focus keeps that
    // choice, where Esc would have taken it back.
    EXPECT_EQ(Choice(combo), "choice100");
    // The two left are the box's parent and the other window.
    EXPECT_EQ(Screen()->GetNumChildren(), 2u) << "the closed pop-up went at the next update";
}

TEST_F(CJComboBoxTest, APopUpWithoutRoomBelowOpensAboveOrIsPinnedToTheBottom)
{
    FillNumbered(5);
    CJComboBox* low = MakeCombo(&m_Items, 10, 240);
    low->PopUp();
    CJPopUpListBox* popUp = low->GetPopUp();
    ASSERT_NE(popUp, nullptr);
    // The box is at height 240 of 300. Five lines do not fit below it but do fit above, so the
    // pop-up ends where the box begins.
    EXPECT_EQ(popUp->GetScreenRect().bottom, low->GetScreenRect().top);
    low->ClosePopUp(true);
    Step();

    FillNumbered(50);
    CJComboBox* middle = MakeCombo(&m_Items, 220, 150);
    middle->PopUp();
    popUp = middle->GetPopUp();
    ASSERT_NE(popUp, nullptr);
    // Makes sure the case is the intended one: with the box at 150, a pop-up taller than that has
    // no room above either.
    ASSERT_GT(popUp->GetHeight(), 150);
    EXPECT_EQ(popUp->GetScreenRect().bottom, 300) << "too tall for above: pinned to the bottom";
}

TEST_F(CJComboBoxTest, AFolderClickedInThePopUpOpensItAndWidensThePopUp)
{
    m_Items.Add("Short/a");
    m_Items.Add("Short/b");
    m_Items.Add("Tools/an item with quite a long name");
    m_Items.Add("Other/c");
    for (int i = 0; i < 12; ++i)
        m_Items.Add(("More/m" + std::to_string(i)).c_str());
    CDirectoryTree tree(&m_Items);
    CJComboBox* combo = MakeCombo(&tree, 300, 10);
    combo->PopUp();
    CJPopUpListBox* popUp = combo->GetPopUp();
    ASSERT_NE(popUp, nullptr);
    // The four folders are closed at first, so their sixteen items do not show.
    ASSERT_EQ(popUp->GetNumLines(), 4u);
    const int width = popUp->GetWidth();
    uint32_t tools = popUp->GetOriginalItemsSortedPosition(popUp->GetItemsOriginalItemNumber(3));
    ASSERT_EQ(popUp->GetItemText(tools).Compare("Tools"), 0);
    CPoint line;
    popUp->GetItemPos(tools, &line);
    Click(popUp->GetScreenRect().left + 10, popUp->GetScreenRect().top + line.y + 4);
    ASSERT_EQ(combo->GetPopUp(), popUp) << "a folder keeps the pop-up open";
    // "Tools" holds a single item, so opening it adds one line.
    EXPECT_EQ(popUp->GetNumLines(), 5u);
    EXPECT_GT(popUp->GetWidth(), width);
    EXPECT_LE(popUp->GetScreenRect().right, 400) << "moved left to stay on the screen";
    // The box starts at 300, which leaves 100 pixels to the right edge. The long name needs more,
    // so the pop-up shifts left until it ends exactly at the edge.
    EXPECT_EQ(popUp->GetScreenRect().right, 400);
    // The left edge is read again because the pop-up has moved. The line's height still holds, as
    // the new item was added below the folder.
    Click(popUp->GetScreenRect().left + 10, popUp->GetScreenRect().top + line.y + 4);
    EXPECT_EQ(popUp->GetNumLines(), 4u) << "a second click closes the folder";
}

TEST_F(CJComboBoxTest, APopUpMenuOpensOnAPressAnywhereAComboBoxOnlyByItsButton)
{
    FillNumbered(5);
    CJPopUpMenu* menu = MakeCombo<CJPopUpMenu>(&m_Items);
    EXPECT_TRUE(menu->IsPopUpMenu());
    EXPECT_FALSE(menu->GetListBox()->GetComboDisplay());
    EXPECT_TRUE(menu->GetListBox()->GetSelectionOnly());
    const CRect& display = menu->GetListBox()->GetScreenRect();
    Click(display.left + 5, display.top + 5);
    EXPECT_NE(menu->GetPopUp(), nullptr);
    // The menu's pop-up is modal, so it is closed before the next box is clicked.
    Press(kCharEscape);
    Step();

    CJComboBox* combo = MakeCombo(&m_Items, 220, 10);
    const CRect& list = combo->GetListBox()->GetScreenRect();
    Click(list.left + 5, list.top + 5);
    EXPECT_EQ(combo->GetPopUp(), nullptr);
}

TEST_F(CJComboBoxTest, AComboBoxDeletedWithItsPopUpOpenTakesItAlong)
{
    FillNumbered(5);
    CJComboBox* combo = MakeCombo(&m_Items);
    combo->PopUp();
    // The pop-up is a child of the screen beside the probe window, so deleting that window does
    // not remove it by itself; the combo box has to do so when it is destroyed.
    ASSERT_EQ(Screen()->GetNumChildren(), 2u);
    delete m_pParent;
    EXPECT_EQ(Screen()->GetNumChildren(), 0u);
    // One more update, to show that the screen holds on to nothing of the deleted windows.
    Step();
}
