// How a list box draws: dimmed lists and lines, the selection bar, the type-ahead highlight and
// the caret, cells under a header, tree connectors, and the tool tip of a cut-off cell.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "GuiTestSupport.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitTrans.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "object/DirectoryTree.h"
#include "runtime/VirtualArray.h"

namespace {

// Records the cells and connectors the drawing asks for.
class CRecordingList : public CJListBox {
public:
    using CJListBox::CJListBox;
    // The call is recorded and then passed on, so tests can check both the list of cells and the
    // pixels. The three connector overrides only record, and no connector lines reach the target.
    void DrawCell(COffsetClippedProxyFrame* frame, int x, int y, int line, int column, const CJString& text,
                  CFont* font) override
    {
        m_Cells.emplace_back(column, text.GetCharPtr());
        CJListBox::DrawCell(frame, x, y, line, column, text, font);
    }
    void DrawEndConnector(COffsetClippedProxyFrame*, unsigned int, unsigned int y, unsigned int level, bool) override
    {
        m_Connectors.emplace_back(y, 'E', level);
    }
    void DrawMiddleConnector(COffsetClippedProxyFrame*, unsigned int, unsigned int y, unsigned int level, bool) override
    {
        m_Connectors.emplace_back(y, 'M', level);
    }
    void DrawLineConnector(COffsetClippedProxyFrame*, unsigned int, unsigned int y, unsigned int level, bool) override
    {
        m_Connectors.emplace_back(y, 'L', level);
    }
    std::vector<std::pair<int, std::string>> m_Cells;
    // Each entry holds y, the kind of connector and the tree level, in the order of the calls.
    // Like m_Cells it grows with each draw until a test clears it.
    std::vector<std::tuple<unsigned int, char, unsigned int>> m_Connectors;
};

class CJListBoxDrawTest : public CGuiTest {
protected:
    void Fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_Items.Add(name);
    }
    // A template lets the same setup serve a plain item list and a directory tree. The list is
    // made with eSort, so a line number need not equal an item number.
    template <class TSource>
    CRecordingList* MakeList(TSource* source, unsigned int lines)
    {
        m_pParent = Add(Screen(), 10, 10, 390, 290);
        CRecordingList* list =
            PlaceFocused(m_pParent, new CRecordingList(m_pParent, source, nullptr, 999999, CJListBox::eSort));
        list->SetHeightInItems(lines);
        return list;
    }
    // The brightest red in a rectangle of the target.
    unsigned int MaxRed(int left, int top, int right, int bottom) const
    {
        // Right and bottom are exclusive, and an empty rectangle gives 0. Taking the maximum saves
        // the tests from knowing which pixels of a glyph are lit.
        unsigned int most = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                CColor colour;
                m_Target.PPoint(x, y, &colour);
                most = std::max(most, colour.GetRed());
            }
        return most;
    }
    // The brightest glyph pixel of a line's first character.
    unsigned int LineBrightness(const CJListBox* list, uint32_t line) const
    {
        const int left = list->GetScreenRect().left + 3;
        const int top = list->GetScreenRect().top + 3 + 2 + 14 * int(line);
        return MaxRed(left, top, left + 6, top + 10);
    }
    CColor Pixel(int x, int y) const
    {
        CColor colour;
        m_Target.PPoint(x, y, &colour);
        return colour;
    }
    static bool Same(const CColor& a, const CColor& b)
    {
        // Alpha is left out of the comparison, so only the visible colour counts.
        return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
    }

    CDynamicList m_Items;
    CProbeWindow* m_pParent = nullptr;
};

}  // namespace

TEST_F(CJListBoxDrawTest, UnselectableLinesAreHalfBrightAndDisabledListsDimmed)
{
    Fill({"A", "B", "C"});
    m_Items.SetIsSelectable(1, false);
    CJListBox* list = MakeList(&m_Items, 5);
    Draw();
    EXPECT_EQ(LineBrightness(list, 0), 255u);
    // Half of 255 is 127.5, and the tolerance of 5 leaves room for rounding in the blending.
    EXPECT_NEAR(int(LineBrightness(list, 1)), 128, 5);
    EXPECT_EQ(LineBrightness(list, 2), 255u) << "the next line is at full opacity again";

    list->SetEnabled(false);
    // Brightness is measured as a maximum, so full-bright glyphs left from the first draw could
    // hide the dimming.
    m_Target.Fill(CColor(0, 0, 0, 255));
    Draw();
    EXPECT_NEAR(int(LineBrightness(list, 0)), 102, 5);
    EXPECT_NEAR(int(LineBrightness(list, 2)), 102, 5) << "a faded line gives back the dimmed opacity";
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
    EXPECT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
}

TEST_F(CJListBoxDrawTest, AOneLineListShowsASelectionBarOnlyWhenItHasOneLine)
{
    Fill({"A", "B"});
    CJListBox* list = MakeList(&m_Items, 1);
    list->SetWidth(60);
    list->SetCurSelBySortedItemNumber(1, eDoNotNotifyParent);
    Draw();
    // A one-letter text ends about 9 pixels in, so a point at 50 of the 60 pixels shows either the
    // bar or the background, not a glyph.
    const int barX = list->GetScreenRect().left + 50;
    const int barY = list->GetScreenRect().top + 6;
    EXPECT_FALSE(Same(Pixel(barX, barY), list->GetSelectColor())) << "a closed combo box with several lines";

    m_Items.Remove(0);
    // Removing item 0 makes "B" the new item 0. The list is refreshed before the selection is set
    // again, so that the number refers to the shortened list.
    list->Refresh();
    list->SetCurSel(0, eDoNotNotifyParent);
    Draw();
    EXPECT_TRUE(Same(Pixel(barX, barY), list->GetSelectColor()));
}

TEST_F(CJListBoxDrawTest, TheComboCaretBlinksEvery256Milliseconds)
{
    Fill({"Alpha", "Beta"});
    CJListBox* list = MakeList(&m_Items, 1);
    list->SetComboDisplay(true);
    list->SetSelectionOnly(true);
    list->SetCurSelBySortedItemNumber(0, eDoNotNotifyParent);
    ASSERT_TRUE(list->IsActive());
    // Nothing has been typed, so the caret stands at the left margin, in front of the first
    // character of the selected line.
    const int caretX = list->GetScreenRect().left + 3;
    const int caretY = list->GetScreenRect().top + 2;
    // Bit 256 of the clock decides: 1280 and 1792 have it set, while 1024, 1536 and 1791 do not.
    // The last two values test both sides of a switch.
    for (uint32_t ticks : {1280u, 1024u, 1536u, 1791u, 1792u}) {
        CFakeClocks::SetTicks(ticks);
        m_Target.Fill(CColor(0, 0, 0, 255));
        Draw();
        EXPECT_EQ(Same(Pixel(caretX, caretY), list->GetHighlightColor()), (ticks & 256u) != 0) << ticks;
    }
}

TEST_F(CJListBoxDrawTest, AnOldTypeAheadHighlightIsClearedByTheNextDraw)
{
    Fill({"apple", "banana"});
    CJListBox* list = MakeList(&m_Items, 5);
    list->KeyDown('b');
    Draw();
    const int x = list->GetScreenRect().left + 3 + 1;
    const int y = list->GetScreenRect().top + 3 + 14 + 12;
    EXPECT_TRUE(Same(Pixel(x, y), list->GetHighlightColor()));
    Step(2001);
    m_Target.Fill(CColor(0, 0, 0, 255));
    Draw();
    // The typed text itself must be gone too, not just its mark, or the next key would be added to
    // the old search.
    EXPECT_TRUE(list->GetTypedText().IsEmpty());
    EXPECT_FALSE(Same(Pixel(x, y), list->GetHighlightColor()));
}

TEST_F(CJListBoxDrawTest, CellsFollowTheHeadersColumnsAndJustification)
{
    Fill({"L\tR\tC"});
    CRecordingList* list = MakeList(&m_Items, 3);
    list->SetWidth(200);
    CJHeader header(nullptr);
    const CJString a("Left"), b("Right"), c("Centre");
    // Each column is 60 wide and they start after the margin of 3, so they cover 3 to 63, 63 to
    // 123 and 123 to 183. Tabs in the item text separate the cells.
    header.AddColumn(&a, 60, nullptr, eJustifyLeft, eColumnText, eSortAscending, 0);
    header.AddColumn(&b, 60, nullptr, eJustifyRight, eColumnText, eSortAscending, 1);
    header.AddColumn(&c, 60, nullptr, eJustifyCenter, eColumnText, eSortAscending, 2);
    list->SetHeader(&header);
    Draw();
    EXPECT_EQ(list->m_Cells, (std::vector<std::pair<int, std::string>>{{0, "L"}, {1, "R"}, {2, "C"}}));
    const int left = list->GetScreenRect().left;
    const int top = list->GetScreenRect().top + 5;
    // Gives the x positions, relative to the list, where some pixel in the ten text rows is at
    // full red. The first and last of them show where a letter begins and ends.
    auto litColumns = [&](int from, int to) {
        std::vector<int> xs;
        for (int x = from; x < to; ++x)
            if (MaxRed(x, top, x + 1, top + 10) == 255)
                xs.push_back(x - left);
        return xs;
    };
    // Margin 3, then the column's own text margin of 3.
    EXPECT_EQ(litColumns(left, left + 60).front(), 3 + 3);
    // The column ends at 123 and the text 3 pixels before it, at 120. The letter's cell covers 114
    // to 119, and its last lit pixel is at 118.
    EXPECT_EQ(litColumns(left + 60, left + 126).back(), 3 + 60 + 60 - 3 - 2) << "ends 3 pixels before the edge";
    // The middle of the third column is 123 + 30 = 153, and half of a 6-pixel letter to its left
    // gives 150.
    EXPECT_EQ(litColumns(left + 126, left + 200).front(), 3 + 120 + 30 - 3) << "centred on the column";

    // Three columns and one tab: two cells.
    list->m_Cells.clear();
    m_Items.RemoveAll();
    Fill({"first\tsecond"});
    list->Refresh();
    Draw();
    // The number of tabs in the text decides how many cells are drawn: the third column gets no
    // call, not even one with an empty text.
    EXPECT_EQ(list->m_Cells, (std::vector<std::pair<int, std::string>>{{0, "first"}, {1, "second"}}));
    // The header is a local object and the list outlives it, so the list has to let go of it
    // before the test returns.
    list->SetHeader(nullptr);
    header.SetCommandToExecuteWhenColumnPressed(nullptr);
}

TEST_F(CJListBoxDrawTest, TreeLinesDrawTheirConnectors)
{
    Fill({"Alpha/One/a", "Alpha/One/b", "Alpha/Two/c", "Beta/d", "Gamma/e"});
    CDirectoryTree tree(&m_Items);
    CRecordingList* list = MakeList(&tree, 12);
    // Three top folders, "One", "Two" and five leaves make ten lines. A height of 12 lines shows
    // them without scrolling, so connectors for the whole tree are recorded.
    ASSERT_EQ(list->GetNumLines(), 10u);
    Draw();
    // Lines: Alpha, One, a, b, Two, c, Beta, d, Gamma, e; line n's top is 3 + 14 n.
    auto at = [](int line) { return unsigned(3 + 14 * line); };
    // 'M' marks an entry with a later sibling, 'E' the last one, and 'L' a line passing down from
    // a parent that has a later sibling. So "a" gets 'L' and 'M', but "c" only 'E', because "Two"
    // is the last child of "Alpha". Top-level lines have none.
    const std::vector<std::tuple<unsigned int, char, unsigned int>> expected = {
        {at(1), 'M', 1}, {at(2), 'L', 1}, {at(2), 'M', 2}, {at(3), 'L', 1}, {at(3), 'E', 2},
        {at(4), 'E', 1}, {at(5), 'E', 2}, {at(7), 'E', 1}, {at(9), 'E', 1},
    };
    EXPECT_EQ(list->m_Connectors, expected);
}

TEST_F(CJListBoxDrawTest, ACutOffCellShowsItsTextTwoPixelsLowerAsToolTip)
{
    Fill({"Short", "A line much too long to fit"});
    CJListBox* list = MakeList(&m_Items, 5);
    list->SetWidth(60);
    Step();
    const CPoint shortLine(list->GetScreenRect().left + 20, list->GetScreenRect().top + 3 + 14 + 5);
    const CPoint longLine(list->GetScreenRect().left + 20, list->GetScreenRect().top + 3 + 5);
    MoveMouse(shortLine.x, shortLine.y);
    Step();
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty()) << "a text that fits shows none";
    MoveMouse(longLine.x, longLine.y);
    Step();
    EXPECT_EQ(Screen()->GetToolTipText().Compare("A line much too long to fit"), 0);
    EXPECT_EQ(Screen()->GetToolTipRect().left, list->GetScreenRect().left + 3);
    EXPECT_EQ(Screen()->GetToolTipRect().top, list->GetScreenRect().top + 3 + 2);

    // An item's own tool tip wins over the cut-off text.
    m_Items.SetToolTip(1, "Everything about it");
    MoveMouse(longLine.x, longLine.y + 1);
    Step();
    EXPECT_EQ(Screen()->GetToolTipText().Compare("Everything about it"), 0);
}
