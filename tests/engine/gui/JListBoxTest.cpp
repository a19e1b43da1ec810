// The list box's model and behaviour: binding flat lists and folder trees, filters, sorting by
// text and by numeric columns, selection, movement and tree keys, type-ahead, the mouse, smooth
// scrolling and the scroll bar it builds for itself.
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JScrollBar.h"
#include "object/DirectoryTree.h"
#include "object/ListFilter.h"
#include "runtime/VirtualArray.h"

namespace {

// Hides every item, so a line that still appears under it was let through by a rule of the list
// box itself.
class CRejectAll : public CListFilter {
public:
    bool ShouldItemBeIncluded(CVirtualArray*, unsigned int) const override { return false; }
};

// Shows only items whose index is in the set.
class CIndexFilter : public CListFilter {
public:
    // Takes the numbers by value and moves them in, so the filter owns its set and callers can
    // pass a braced list.
    explicit CIndexFilter(std::vector<unsigned int> shown) : m_Shown(std::move(shown)) {}
    bool ShouldItemBeIncluded(CVirtualArray*, unsigned int index) const override
    {
        // A linear search is enough for the few numbers a test passes. An empty set hides
        // everything.
        for (unsigned int i : m_Shown)
            if (i == index)
                return true;
        return false;
    }

private:
    std::vector<unsigned int> m_Shown;
};

// Keeps the items and the probe parent that the tests share. A test fills m_Items, binds a list to
// it directly or through a CDirectoryTree, and then reads lines, selection and the notices counted
// in m_pParent.
class CJListBoxTest : public CGuiTest {
protected:
    void Fill(std::initializer_list<const char*> names)
    {
        // Clearing first makes item numbers start at 0 again on a second call, so an item's number
        // is its place in the braces. Tests that refill the items under a live list bind the list
        // again before reading it.
        m_Items.RemoveAll();
        for (const char* name : names)
            m_Items.Add(name);
    }
    // Items "<folder>/<item><n>": count of them spread over the folders in turn.
    void FillFolders(unsigned int count, std::initializer_list<const char*> folders)
    {
        m_Items.RemoveAll();
        // An initializer_list has no index operator, hence the copy. At least one folder must be
        // given, since its size is the divisor below. With Alpha, Beta and Gamma, item 7 goes to 7
        // % 3 = 1, which is Beta.
        const std::vector<const char*> list(folders);
        for (unsigned int i = 0; i < count; ++i)
            m_Items.Add((std::string(list[i % list.size()]) + "/item" + std::to_string(i)).c_str());
    }
    // A list of the given height in the top left of a probe window on the screen.
    template <class TSource>
    CJListBox* MakeList(TSource* source, unsigned int lines = 5, const CListFilter* filter = nullptr)
    {
        // Overwrites m_pParent, so the notices a test reads belong to the list made last. The
        // source type is a template parameter because the list takes flat arrays and trees through
        // different overloads.
        m_pParent = Add(Screen(), 10, 10, 390, 290);
        // The width limit of 999999 is far above any text used here, so the content decides the
        // width. The list takes the focus so that typed keys reach it.
        CJListBox* list = PlaceFocused(m_pParent, new CJListBox(m_pParent, source, filter, 999999, CJListBox::eSort));
        // Construction leaves the box one line high, so the height in lines is set as a second
        // step.
        list->SetHeightInItems(lines);
        return list;
    }
    // Gives the texts in display order, after filtering, sorting and folding. Under a tree a
    // line's text is just its last path part, "item7" and not "Beta/item7".
    std::vector<std::string> Texts(const CJListBox* list) const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < list->GetNumLines(); ++i)
            texts.push_back(list->GetItemText(i).GetCharPtr());
        return texts;
    }
    // Gives an empty string when nothing is selected.
    std::string Selected(const CJListBox* list) const { return list->GetCurSelString().GetCharPtr(); }
    // The screen point of a line's middle.
    CPoint LinePoint(const CJListBox* list, uint32_t line) const
    {
        // GetItemPos answers relative to the list, so the list's screen corner is added. Five
        // pixels down is well inside a line of 14, and 20 across keeps clear of the frame.
        CPoint at;
        list->GetItemPos(line, &at);
        return CPoint(list->GetScreenRect().left + 20, list->GetScreenRect().top + at.y + 5);
    }

    // The data source itself. Item numbers passed to SetCurSel index this list, while line numbers
    // count what the box shows.
    CDynamicList m_Items;
    // Null until MakeList runs, so tests that build a bare list on the stack have no notices to
    // read.
    CProbeWindow* m_pParent = nullptr;
};

constexpr int kLineHeight = 14;  // the test font: 10 + 2 x (10 / 5)

}  // namespace

TEST_F(CJListBoxTest, AnEmptySourceShowsNothingAndSelectsNothing)
{
    CJListBox* list = MakeList(&m_Items);
    EXPECT_EQ(list->GetNumLines(), 0u);
    // The selection is unsigned and "none" is its highest value, so the cast to long turns it into
    // -1 for the comparison.
    EXPECT_EQ(long(list->GetCurSel()), -1);
    EXPECT_EQ(Selected(list), "");
    EXPECT_EQ(list->GetScrollBar(), nullptr);
    list->SetCurSel(0, eNotifyParent);
    list->SetCurSelBySortedItemNumber(0, eNotifyParent);
    EXPECT_EQ(long(list->GetCurSel()), -1);
    // Both setters asked for a notice, but a request that selects nothing must not report a
    // change.
    EXPECT_TRUE(m_pParent->m_Notices.empty());
    // On an empty list the keys are still consumed, so they don't travel on to another window.
    for (unsigned int key : {5u, 6u, 7u, 10u, 14u, 15u})
        EXPECT_TRUE(list->KeyDown(key));
    EXPECT_EQ(long(list->GetCurSel()), -1);

    // Without any source the list is just as empty.
    list->SetDataSource(static_cast<CVirtualArray*>(nullptr), nullptr);
    // The null above is cast because a bare one would fit both the array and the tree overload of
    // SetDataSource.
    EXPECT_EQ(list->GetNumLines(), 0u);
    EXPECT_EQ(list->GetMaxItemWidth(), 0u);
}

TEST_F(CJListBoxTest, ConstructionSizesTheBoxToItsWidestLineAndOneLine)
{
    Fill({"Pear", "Watermelon", "Fig"});
    // A list without a parent can be measured at once, because the constructor already binds,
    // sorts and sizes.
    CJListBox list(nullptr, &m_Items, nullptr, 999999, CJListBox::eSort);
    EXPECT_EQ(list.GetTitleJ().Compare("~CJListBox"), 0);
    // "Watermelon" has 10 characters of 6 pixels in the test font, which gives 60.
    EXPECT_EQ(list.GetMaxItemWidth(), 60u);
    EXPECT_EQ(list.GetWidth(), 60 + 4 + 3);
    EXPECT_EQ(list.GetHeight(), kLineHeight + 4 + 2);
    EXPECT_EQ(list.GetNumVisibleLines(), 1u);
    EXPECT_TRUE(list.IsTargetable());
    EXPECT_TRUE(list.IsFramed());
    EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Fig", "Pear", "Watermelon"}));

    CJListBox narrow(nullptr, &m_Items, nullptr, 10, CJListBox::eDoNotSort);
    // The limit of 10 units becomes 20 pixels, and with the 7 for frame and margin the box is 27
    // wide, although the widest text needs 60.
    EXPECT_EQ(narrow.GetWidth(), 2 * 10 + 4 + 3) << "the width limit is in layout units";
    EXPECT_EQ(Texts(&narrow), (std::vector<std::string>{"Pear", "Watermelon", "Fig"})) << "the source's order";
}

TEST_F(CJListBoxTest, ATreeOverFourteenItemsOpensEveryFolderOverFifteenOnlyTheTop)
{
    // Fourteen is the highest count that still opens every folder, and fifteen below is the first
    // that doesn't. Both sides of the limit are tested because a shift by one would show nowhere
    // else.
    FillFolders(14, {"Alpha", "Beta", "Gamma"});
    CDirectoryTree small(&m_Items);
    CJListBox* list = MakeList(&small);
    EXPECT_TRUE(list->GetHasFolders());
    // Three folder lines and 14 items make 17 lines, so all folders are open.
    EXPECT_EQ(list->GetNumLines(), 3u + 14u);
    EXPECT_EQ(list->GetItemText(0).Compare("Alpha"), 0);
    // Top folders have depth 0 and their children depth 1.
    EXPECT_EQ(list->GetLine(1).m_Depth, 1u);

    FillFolders(15, {"Alpha", "Beta", "Gamma"});
    // A tree is built from the items as they are at that moment, so the refilled list gets a tree
    // of its own, and binding it applies the count rule afresh.
    CDirectoryTree large(&m_Items);
    list->SetDataSource(&large, nullptr, false);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Folders make the automatic width half as wide again.
    EXPECT_EQ(list->GetMaxItemWidth(), (30u + 4u * 8u) * 3u / 2u);
}

TEST_F(CJListBoxTest, OneOrTwoAddedChildLinesOpenTheLastOfThemThreeDoNot)
{
    Fill({"Alpha/One/a", "Alpha/Two/b", "Beta/Three/c", "Beta/Four/d", "Beta/Five/e"});
    // Ten more items bring the total to 15, which is what makes the tree start with its folders
    // closed.
    for (int i = 0; i < 10; ++i)
        m_Items.Add(("Gamma/g" + std::to_string(i)).c_str());
    CDirectoryTree tree(&m_Items);
    CJListBox* list = MakeList(&tree);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Opening Alpha adds two lines, One and Two, and so Two opens as well and brings in "b". One
    // stays closed.
    list->Expand(0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "One", "Two", "b", "Beta", "Gamma"}));
    EXPECT_TRUE(list->GetLine(2).m_bExpanded);
    EXPECT_FALSE(list->GetLine(1).m_bExpanded);
    // The last child of each group carries its depth's bit.
    EXPECT_EQ(list->GetLine(1).m_LastChildLevels & 2u, 0u);
    EXPECT_EQ(list->GetLine(2).m_LastChildLevels & 2u, 2u);
    // Depth 1 uses the bit of value 2 and depth 2 the bit of value 4. "b" is the last child of
    // Two, and Two the last child of Alpha, so both bits are set: 2 + 4 = 6.
    EXPECT_EQ(list->GetLine(3).m_LastChildLevels & 6u, 6u);

    list->Expand(4);
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"Alpha", "One", "Two", "b", "Beta", "Five", "Four", "Three", "Gamma"}));
    // Closing Alpha takes its grandchild "b" away too and leaves Beta's open state alone.
    list->Collapse(0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "Beta", "Five", "Four", "Three", "Gamma"}));
    list->ExpandAll();
    // Three top folders, five folders inside them and 15 items: 23 lines.
    EXPECT_EQ(list->GetNumLines(), 3u + 5u + 15u);
    list->CollapseAll();
    EXPECT_EQ(list->GetNumLines(), 3u);
}

TEST_F(CJListBoxTest, ItemZeroNamedNoneShowsWhateverTheFilterSays)
{
    const CRejectAll reject;
    // The three spellings show that case, a bracket in front and further text behind don't matter
    // for the rule.
    for (const char* none : {"(None)", "NONE at all", "nonesuch"}) {
        Fill({none, "apple", "banana"});
        CJListBox list(nullptr, &m_Items, &reject, 999999, CJListBox::eSort);
        EXPECT_EQ(Texts(&list), std::vector<std::string>{none});
    }
    // The same name as item 1 is rejected like its neighbours, although sorting would put it on
    // the first line.
    Fill({"apple", "(None)", "banana"});
    CJListBox list(nullptr, &m_Items, &reject, 999999, CJListBox::eSort);
    EXPECT_EQ(list.GetNumLines(), 0u) << "only item 0 is let through";
}

TEST_F(CJListBoxTest, AFilterHidingTheAskedItemSelectsNothing)
{
    Fill({"a", "b", "c", "d"});
    const CIndexFilter filter({0, 2});
    CJListBox* list = MakeList(&m_Items, 5, &filter);
    // SetCurSel takes an item number of the source, unlike SetCurSelBySortedItemNumber, which
    // takes a line.
    list->SetCurSel(2, eNotifyParent);
    EXPECT_EQ(list->GetCurSel(), 2ul);
    // A hidden item has no line to select. The old selection is dropped, not kept, so the caller
    // doesn't go on with item 2 after asking for 3.
    list->SetCurSel(3, eNotifyParent);
    EXPECT_EQ(long(list->GetCurSel()), -1);
    list->SetCurSel(99, eNotifyParent);
    EXPECT_EQ(long(list->GetCurSel()), -1);

    // In a tree, a number past the items would be a folder's address: it selects nothing.
    FillFolders(20, {"Alpha", "Beta", "Gamma"});
    CDirectoryTree tree(&m_Items);
    list->SetDataSource(&tree, nullptr, false);
    // Nodes of a tree are either item numbers or folder addresses. 5000 is past the 20 items, so
    // it must be turned away before anything treats it as an address.
    list->SetCurSel(5000, eNotifyParent);
    EXPECT_EQ(long(list->GetCurSel()), -1);
    // Twenty items leave the folders closed. Item 7 is in Beta (7 % 3 = 1), so Beta has to open
    // before the item has a line.
    list->SetCurSel(7, eNotifyParent);
    EXPECT_EQ(list->GetCurSel(), 7ul) << "a hidden item opens its folder";
    EXPECT_EQ(Selected(list), "item7");
}

TEST_F(CJListBoxTest, ARebindReselectsOnlyANodeTheNewSourceStillHolds)
{
    FillFolders(20, {"Alpha", "Beta", "Gamma"});
    CDirectoryTree tree(&m_Items);
    CJListBox* list = MakeList(&tree);
    // Item 12 lies in Alpha, since 12 % 3 = 0.
    list->SetCurSel(12, eNotifyParent);
    ASSERT_EQ(list->GetCurSel(), 12ul);
    // The list shrinks to 13 lines: item 12 is gone, and its number, though below the line
    // count, would now be taken for a folder's address.
    FillFolders(10, {"Alpha", "Beta", "Gamma"});
    // The tree was built from the old 20 items, so it is rebuilt before the list is bound to it
    // again. The 10 items left open every folder: 3 + 10 = 13 lines.
    tree.ReBuild(&m_Items);
    list->SetDataSource(&tree, nullptr, false);
    EXPECT_EQ(long(list->GetCurSel()), -1);

    // A folder node survives a rebind while a line still shows it.
    list->SetCurSelBySortedItemNumber(1, eNotifyParent);
    const unsigned long folder = list->GetCurSel();
    list->Refresh();
    EXPECT_EQ(list->GetCurSel(), folder);

    // A flat list keeps its item, silently, and the scroll position only under the hack.
    Fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    list->SetDataSource(&m_Items, nullptr);
    list->SetCurSel(8, eNotifyParent);
    // 28 pixels are two lines of 14, an offset a reset to the top can't be mistaken for.
    list->SetVScrollOffsetPixels(28);
    // The count is taken after SetCurSel, which does notify, so that any later growth could come
    // from the rebinds alone.
    const size_t notices = m_pParent->m_Notices.size();
    g_CJListBox_HackToDisableScroll = true;
    list->SetDataSource(&m_Items, nullptr);
    // The flag is global and would change scrolling in later tests if it stayed set.
    g_CJListBox_HackToDisableScroll = false;
    EXPECT_EQ(list->GetCurSel(), 8ul);
    EXPECT_EQ(list->GetVScrollOffset(), 28u);
    // With the flag off, the same rebind goes back to the top.
    list->Refresh();
    EXPECT_EQ(list->GetVScrollOffset(), 0u);
    EXPECT_EQ(m_pParent->m_Notices.size(), notices) << "rebinding never notifies";
}

TEST_F(CJListBoxTest, TheSelectionStaysOnItsLineWhenFoldersAboveItOpenAndClose)
{
    Fill({"Alpha/One/a", "Alpha/Two/b", "Beta/Three/c", "Beta/Four/d", "Beta/Five/e"});
    for (int i = 0; i < 10; ++i)
        m_Items.Add(("Gamma/g" + std::to_string(i)).c_str());
    CDirectoryTree tree(&m_Items);
    CJListBox* list = MakeList(&tree);
    list->SetCurSelBySortedItemNumber(2, eDoNotNotifyParent);  // Gamma
    list->ExpandAll();
    EXPECT_EQ(Selected(list), "Gamma");
    list->SetCurSel(1, eDoNotNotifyParent);  // "b", inside Alpha/Two
    // Two and Alpha both close, so the selection climbs past Two to Alpha, the nearest folder that
    // still has a line.
    list->CollapseAll();
    EXPECT_EQ(Selected(list), "Alpha") << "a removed selection moves to the folder that closed";
    // A stale line number would point past the three lines left.
    EXPECT_LT(list->GetCurSelLine(), list->GetNumLines());
}

TEST_F(CJListBoxTest, MovementKeysSelectWithNoticeAndStopAtTheEnds)
{
    // The names sort in the order given, so line and item numbers agree and the table below can
    // use either.
    Fill({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
    CJListBox* list = MakeList(&m_Items, 4);
    ASSERT_EQ(list->GetNumVisibleLines(), 4u);
    // Each row gives a key, the line it starts from (-1 for no selection) and the line it must
    // reach. With four visible lines, key 15 goes from 2 to 6, and from 7 it would reach 11 and
    // stops at 9. Key 7 goes back the same way, while 5 and 14 jump to the ends.
    const struct {
        unsigned int key;
        int from;
        int to;
    } cases[] = {
        {kCharDown, -1, 0}, {kCharUp, -1, 0}, {kCharUp, 0, 0}, {kCharDown, 9, 9}, {kCharDown, 3, 4},
        {kCharUp, 3, 2},    {5, 6, 0},        {14, 2, 9},      {7, -1, 0},        {7, 3, 0},
        {7, 6, 2},          {15, -1, 0},      {15, 2, 6},      {15, 6, 9},        {15, 7, 9},
    };
    for (const auto& c : cases) {
        // The start is set silently and the notices are cleared, so the count below belongs to the
        // key alone.
        list->SetCurSelBySortedItemNumber(c.from < 0 ? CJListBox::kNoLine : uint32_t(c.from), eDoNotNotifyParent);
        m_pParent->m_Notices.clear();
        EXPECT_TRUE(list->KeyDown(c.key));
        EXPECT_EQ(list->GetCurSelLine(), uint32_t(c.to)) << c.key << " from " << c.from;
        // A key that ends on the line it started from must not report a change.
        EXPECT_EQ(m_pParent->m_Notices.size(), c.from == c.to ? 0u : 1u) << c.key << " from " << c.from;
    }

    // Unselectable lines are stepped over; none left in the direction clears the selection.
    m_Items.SetIsSelectable(5, false);
    m_Items.SetIsSelectable(8, false);
    m_Items.SetIsSelectable(9, false);
    list->SetCurSelBySortedItemNumber(4, eDoNotNotifyParent);
    list->KeyDown(kCharDown);
    EXPECT_EQ(list->GetCurSelLine(), 6u);
    // Four lines down from 6 is past the end, and 9 and 8 can't be selected, so the search turns
    // back to 7.
    list->KeyDown(15);
    EXPECT_EQ(list->GetCurSelLine(), 7u) << "Page Down near the end: the last selectable line";
    list->KeyDown(kCharDown);
    EXPECT_EQ(long(list->GetCurSel()), -1) << "only unselectable lines below";
    // A direct request doesn't look for a neighbour the way the movement keys do.
    list->SetCurSelBySortedItemNumber(8, eDoNotNotifyParent);
    EXPECT_EQ(long(list->GetCurSel()), -1) << "the source refuses the line: nothing changes";
}

TEST_F(CJListBoxTest, TreeKeysOpenCloseAndClimb)
{
    FillFolders(15, {"Alpha", "Beta", "Gamma"});
    CDirectoryTree tree(&m_Items);
    CJListBox* list = MakeList(&tree);
    list->SetCurSelBySortedItemNumber(0, eDoNotNotifyParent);
    // Alpha holds 5 of the 15 items, so opening it makes 8 lines.
    EXPECT_TRUE(list->KeyDown(kCharRight));
    EXPECT_EQ(list->GetNumLines(), 3u + 5u);
    list->KeyDown(kCharDown);
    EXPECT_EQ(Selected(list), "item0");
    // What Left does depends on the state: "item0" has nothing to close, so the first press climbs
    // to Alpha, and the next closes Alpha because it is open.
    EXPECT_TRUE(list->KeyDown(kCharLeft));
    EXPECT_EQ(Selected(list), "Alpha") << "Left on a closed line selects its parent";
    EXPECT_TRUE(list->KeyDown(kCharLeft));
    EXPECT_EQ(list->GetNumLines(), 3u) << "Left on an open line closes it";
    EXPECT_TRUE(list->KeyDown('*'));
    EXPECT_EQ(list->GetNumLines(), 18u);
    // With folders on show the slash closes everything. In a flat list with typed text the same
    // key completes a path.
    EXPECT_TRUE(list->KeyDown('/'));
    EXPECT_EQ(list->GetNumLines(), 3u);
    // Plus opens the selected Alpha and minus closes it again, which leaves the three top lines.
    EXPECT_TRUE(list->KeyDown('+'));
    EXPECT_TRUE(list->KeyDown('-'));
    EXPECT_EQ(list->GetNumLines(), 3u);
}

TEST_F(CJListBoxTest, TypeAheadRefinesWithinTwoSecondsAndRefusesASecondMiss)
{
    Fill({"baby", "absent", "aardvark", "cabin"});
    CJListBox* list = MakeList(&m_Items);
    list->KeyDown('a');
    EXPECT_EQ(Selected(list), "aardvark");
    Step(1500);
    // The text is now "ab". "baby" and "cabin" also contain it, but "absent" begins with it, and a
    // match at the start wins.
    list->KeyDown('b');
    EXPECT_EQ(Selected(list), "absent") << "\"ab\" within 2000 ms";
    EXPECT_EQ(m_pParent->m_Notices, (std::vector<int>{eNotifyValueChanged, eNotifyValueChanged}));

    // "abq" matches nothing, so the text goes back to "ab", the error sound plays and the
    // selection stays.
    list->KeyDown('q');
    EXPECT_EQ(list->GetTypedText().Compare("ab"), 0) << "a second key that matches nothing is taken back";
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"Player Error.wav"});
    EXPECT_EQ(Selected(list), "absent");

    // One millisecond over the limit is enough to drop "ab" and start a new text.
    Step(2001);
    list->KeyDown('b');
    EXPECT_EQ(Selected(list), "baby") << "after 2000 ms \"b\" is searched alone";

    list->KeyDown(kCharDown);
    EXPECT_TRUE(list->GetTypedText().IsEmpty()) << "movement clears the typed text";
    list->KeyDown('b');
    list->KeyDown(kCharUp);  // at the top already: nothing moves, the text still goes
    EXPECT_TRUE(list->GetTypedText().IsEmpty());

    Step(2500);
    // The sound of the refused "q" is still recorded and would hide whether "z" is silent.
    m_Sounds.m_Names.clear();
    EXPECT_TRUE(list->KeyDown('z'));
    EXPECT_EQ(list->GetTypedText().Compare("z"), 0) << "a first key that matches nothing is kept silently";
    EXPECT_TRUE(m_Sounds.m_Names.empty());

    // A match inside the text selects too and remembers where it was found.
    Step(2500);
    list->KeyDown('b');
    // No item begins with "bi", so the search falls back to matches inside the text. In "cabin" it
    // stands at position 2, counted from 0.
    list->KeyDown('i');
    EXPECT_EQ(Selected(list), "cabin");
    EXPECT_EQ(list->GetTypedMatchPos(), 2u);
    // Key 8 takes back the last character and keeps the rest.
    EXPECT_TRUE(list->KeyDown(8));
    EXPECT_EQ(list->GetTypedText().Compare("b"), 0);
    EXPECT_FALSE(list->KeyDown(200)) << "keys outside 32 .. 126 are not typed";
    EXPECT_TRUE(list->GetTypedText().IsEmpty());
}

TEST_F(CJListBoxTest, TabFindsTheNextMatchAndSlashCompletesAFolder)
{
    Fill({"maps/forest/a", "cat", "maps/ice/c", "concat", "maps/forest/b"});
    CJListBox* list = MakeList(&m_Items);
    // "cat" and "concat" both begin with "c", and the first in sorted order is selected.
    list->KeyDown('c');
    list->KeyDown('a');
    list->KeyDown('t');
    EXPECT_EQ(Selected(list), "cat");
    // Tab keeps the typed text and searches on from the line after the selection. That is why a
    // second Tab can go on to the next match.
    EXPECT_TRUE(list->KeyDown(kCharTab));
    EXPECT_EQ(Selected(list), "concat") << "the next item of the list holding the text";
    EXPECT_EQ(list->GetTypedMatchPos(), 3u);
    EXPECT_TRUE(list->KeyDown(kCharTab));
    EXPECT_EQ(Selected(list), "cat") << "the search wraps";

    Step(2500);
    list->KeyDown('m');
    EXPECT_EQ(Selected(list), "maps/forest/a");
    // The slash completes the text from the selected item up to its next slash: "m" becomes
    // "maps/", and then "maps/" becomes "maps/forest/". The selected item already matches, so it
    // doesn't change.
    list->KeyDown('/');
    EXPECT_EQ(list->GetTypedText().Compare("maps/"), 0);
    list->KeyDown('/');
    EXPECT_EQ(list->GetTypedText().Compare("maps/forest/"), 0);
    EXPECT_EQ(Selected(list), "maps/forest/a");

    list->KeyDown(kCharDown);
    // False means that the key was not used, so the window system can act on it.
    EXPECT_FALSE(list->KeyDown(kCharTab)) << "without typed text Tab moves the focus";
}

TEST_F(CJListBoxTest, NumericColumnsSortByValueThreeWaysWithTheirSign)
{
    Fill({"10", "9", "100", "-5", "3", "1.5", "1", "99999999999", "x"});
    CJListBox* list = MakeList(&m_Items);
    // As text "10" and "100" come before "3", because characters are compared from the left.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"-5", "1", "1.5", "10", "100", "3", "9", "99999999999", "x"}))
        << "without a header: by text";
    CJHeader header(nullptr);
    const CJString name("Score");
    header.AddColumn(&name, 80, nullptr, eJustifyRight, eColumnNumeric, eSortAscending, 0);
    list->SetHeader(&header);
    // Giving the list a header does not by itself put the lines in numeric order here, so the sort
    // is started explicitly.
    list->SortByClickingHeader();
    const std::vector<std::string> sorted = Texts(list);
    ASSERT_EQ(sorted.size(), 9u);
    EXPECT_EQ(sorted[0], "-5");
    EXPECT_EQ(sorted[1], "x") << "no digits: the value 0";
    // The order of lines that compare equal is not fixed, so either is accepted.
    EXPECT_TRUE((sorted[2] == "1" && sorted[3] == "1.5") || (sorted[2] == "1.5" && sorted[3] == "1"))
        << "1.5 and 1 compare equal";
    // 99999999999 is beyond the range of a 32-bit integer and must still come last.
    EXPECT_EQ(std::vector<std::string>(sorted.begin() + 4, sorted.end()),
              (std::vector<std::string>{"3", "9", "10", "100", "99999999999"}));

    header.SetColumnSortOrder(0, eSortDescending);
    list->SortByClickingHeader();
    EXPECT_EQ(Texts(list).front(), "99999999999");
    EXPECT_EQ(Texts(list).back(), "-5");

    // A header click re-sorts through the command the list gave it.
    list->SetHeader(nullptr);
    // The header is a local and goes before the list does, so the two are separated first. The
    // list lets go of the header, and the header of the command it was given.
    header.SetCommandToExecuteWhenColumnPressed(nullptr);
}

TEST_F(CJListBoxTest, ColumnsSortByTheirFieldAndComparisonHooksTakePrecedence)
{
    Fill({"b\t3", "a\t2", "c\t1"});
    CJListBox* list = MakeList(&m_Items);
    CJHeader header(nullptr);
    const CJString first("Name"), second("Rank");
    header.AddColumn(&first, 60, nullptr, eJustifyLeft, eColumnText, eSortAscending, 0);
    header.AddColumn(&second, 60, nullptr, eJustifyLeft, eColumnNumeric, eSortAscending, 1);
    list->SetHeader(&header);
    // Sorting by the first column would give a, b, c. The ranks 1, 2, 3 give c, a, b, so the
    // result shows which column was used.
    header.SetSortColumn(1);
    list->SortByClickingHeader();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"c\t1", "a\t2", "b\t3"}));

    // The hook receives nodes, not texts. In a flat list a node stands for an item number, so the
    // difference restores the source's order: b is 0, a is 1, c is 2. The numbers are small, so
    // the subtraction can't overflow.
    list->SetCompareNodesFunc([](unsigned int, CVirtualTree*, void* a, void* b) {
        return int(CVirtualTree::NodeToIndex(a)) - int(CVirtualTree::NodeToIndex(b));
    });
    list->SortByClickingHeader();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b\t3", "a\t2", "c\t1"})) << "by node";
    // The hook pointer is static and so shared by all lists. One left behind would steer the next
    // list's sort.
    EXPECT_EQ(CJListBox::s_pSortCompareNodes, nullptr) << "the hooks of a sort are put back after it";

    CJString out;
    ListItemExtractColumnText("one\ttwo\tthree", &out, 2);
    EXPECT_EQ(out.Compare("three"), 0);
    // Fields count from 0. "out" still holds "three" from the call above, so this also shows that
    // a missing field clears the string.
    ListItemExtractColumnText("one\ttwo", &out, 3);
    EXPECT_TRUE(out.IsEmpty());
    list->SetHeader(nullptr);
    header.SetCommandToExecuteWhenColumnPressed(nullptr);
}

TEST_F(CJListBoxTest, ALongSmoothScrollLandsOneLineShortThenGlides)
{
    for (int i = 0; i < 30; ++i)
        m_Items.Add(("line" + std::to_string(100 + i)).c_str());
    CJListBox* list = MakeList(&m_Items, 5);
    // Thirty lines, five in view: 25 can be hidden, which makes 350 pixels. The numbers in the
    // names start at 100 so that text order equals number order.
    EXPECT_EQ(list->GetMaxVScrollOffset(), 25u * kLineHeight);
    list->SetDesiredVScrollOffsetPixels(140);
    std::vector<uint32_t> offsets;
    for (int i = 0; i < 6; ++i) {
        list->Update();
        offsets.push_back(list->GetVScrollOffset());
    }
    // The target is ten lines away. The first update jumps to 140 - 14 = 126, the next ones add 4
    // pixels each, and the last is cut to 2 so that it doesn't overshoot. After that the offset
    // rests.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{126, 130, 134, 138, 140, 140}));
    EXPECT_EQ(list->GetScrollBar()->GetValue(), 140.0f) << "the bar follows silently";

    list->SetDesiredVScrollOffsetPixels(-50);
    // Targets are held between 0 and the highest offset, 350, whatever the caller asks for.
    EXPECT_EQ(list->GetDesiredVScrollOffset(), 0u);
    list->SetDesiredVScrollOffsetPixels(100000);
    EXPECT_EQ(list->GetDesiredVScrollOffset(), 350u);

    // Selecting a line below the view brings it in with the least scrolling.
    list->SetVScrollOffsetPixels(0);
    list->SetCurSelBySortedItemNumber(7, eDoNotNotifyParent);
    EXPECT_EQ(list->GetDesiredVScrollOffset(), uint32_t(8 * kLineHeight - list->GetNonBoarderHeight()));
    list->SetVScrollOffsetPixels(200);
    list->SetCurSelBySortedItemNumber(3, eDoNotNotifyParent);
    EXPECT_EQ(list->GetDesiredVScrollOffset(), 3u * kLineHeight);

    // The wheel moves the target by lines; the bar's own moves set the offset at once.
    list->SetVScrollOffsetPixels(0);
    CPoint inside(20, 20);
    // A negative count scrolls down, here by two lines or 28 pixels.
    EXPECT_TRUE(list->MouseWheelMoved(-2, &inside));
    EXPECT_EQ(list->GetDesiredVScrollOffset(), 2u * kLineHeight);
    list->GetScrollBar()->SetValue(70.0f, eNotifyParent);
    EXPECT_EQ(list->GetVScrollOffset(), 70u);
    // The target must move along with the offset, or the next update would glide back to the old
    // one.
    EXPECT_EQ(list->GetDesiredVScrollOffset(), 70u);

    list->CenterSelection();
    EXPECT_EQ(list->GetVScrollOffset(), uint32_t((3 - 2) * kLineHeight));
}

TEST_F(CJListBoxTest, TheScrollBarLiesInsideTheRightEdgeWhileLinesAreHidden)
{
    for (int i = 0; i < 30; ++i)
        m_Items.Add(("line" + std::to_string(100 + i)).c_str());
    CJListBox* list = MakeList(&m_Items, 1);
    EXPECT_EQ(list->GetScrollBar(), nullptr) << "a one-line list never gets a bar";
    const int width = list->GetWidth();
    // The same 30 lines now get a bar, because the box is more than one line high.
    list->SetHeightInItems(5);
    CJScrollBar* bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(list->GetWidth(), width) << "the list keeps its width";
    EXPECT_EQ(bar->GetPos().right, width);
    EXPECT_EQ(bar->GetPos().top, 0);
    EXPECT_EQ(bar->GetHeight(), list->GetHeight());
    // The bar counts in pixels, not lines: 25 hidden lines of 14 give 350.
    EXPECT_EQ(bar->GetMaximum(), 350.0f);
    EXPECT_EQ(bar->GetLineStep(), float(kLineHeight));
    EXPECT_EQ(bar->GetPageStep(), float(list->GetHeight()));

    // A new height sets the line count; enough room for every line drops the bar.
    CRect tall(0, 0, width, 30 * kLineHeight + 6);
    // 30 x 14 + 6 = 426 pixels is the exact height for 30 lines, where 6 is the frame and margin
    // also seen in a one-line box.
    list->SetPos(&tall);
    EXPECT_EQ(list->GetHeightInItems(), 30u);
    EXPECT_EQ(list->GetScrollBar(), nullptr);
    Step();  // the bar goes at the end of the dispatch it was dropped in, if any
}

TEST_F(CJListBoxTest, AOneLineListTakesTheWheelAsArrowKeys)
{
    Fill({"a", "b", "c"});
    CJListBox* list = MakeList(&m_Items, 1);
    CPoint inside(20, 20);
    // From no selection a step down lands on the first line, as the Down key does.
    EXPECT_TRUE(list->MouseWheelMoved(-1, &inside));
    EXPECT_EQ(Selected(list), "a");
    // A count of zero isn't positive, so it is taken as a step down.
    list->MouseWheelMoved(0, &inside);
    EXPECT_EQ(Selected(list), "b");
    list->MouseWheelMoved(3, &inside);
    EXPECT_EQ(Selected(list), "a");
}

TEST_F(CJListBoxTest, AClickSelectsAndADoubleClickTogglesAFolderAndActivates)
{
    FillFolders(15, {"Alpha", "Beta", "Gamma"});
    CDirectoryTree tree(&m_Items);
    CJListBox* list = MakeList(&tree);
    bool passedOn = false;
    const CPoint second = LinePoint(list, 1);
    EXPECT_TRUE(list->MouseDoubleClick(eLeftButton, &second, &passedOn));
    EXPECT_TRUE(m_pParent->m_Notices.empty()) << "nothing selected: nothing happens";

    Click(second.x, second.y);
    EXPECT_EQ(Selected(list), "Beta");
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});
    EXPECT_TRUE(list->MouseDoubleClick(eLeftButton, &second, &passedOn));
    EXPECT_FALSE(passedOn);
    EXPECT_EQ(list->GetNumLines(), 8u);
    EXPECT_EQ(m_pParent->m_Notices.back(), eNotifyActivated);
    // Beta's own line doesn't move when it opens, so the same point closes it again.
    list->MouseDoubleClick(eLeftButton, &second, &passedOn);
    EXPECT_EQ(list->GetNumLines(), 3u);
    EXPECT_FALSE(list->MouseDoubleClick(eRightButton, &second, &passedOn));

    // A press below the last line selects nothing new.
    const CPoint below = LinePoint(list, 4);
    Click(below.x, below.y);
    EXPECT_EQ(Selected(list), "Beta");
}

TEST_F(CJListBoxTest, RemoveTakesTheItemOutOfTheListAndRebinds)
{
    Fill({"a", "b", "c"});
    CJListBox* list = MakeList(&m_Items);
    // The source itself loses the item, not just the view, so anything else that reads m_Items
    // sees it gone as well.
    list->Remove(1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_Items.GetNumItems(), 2u);
}
