// The column header: column hit tests, divider drags with their limits, title clicks that pick
// the sort column or reverse it, the drawing without columns and the saved widths.
#include <optional>

#include "GuiTestSupport.h"
#include "TempDataFolder.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "runtime/VirtualArray.h"
#include "runtime/Config.h"

namespace {

// Simulates a mouse over a column header and checks how widths, sort state, notices and saved
// widths answer. MakeHeader puts a header under a probe parent and stores that parent in
// m_pParent, so a test must call it before it reads m_pParent's notices. Mouse input is set first
// and takes effect with the next Step, which is why presses, moves and releases are stepped one by
// one. Ini files are read and written while the temporary data folder exists, from SetUp until the
// windows are gone in TearDown.
class CJHeaderTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
    }
    // The windows go (and write their places) before the data folder does.
    void TearDown() override
    {
        CGuiTest::TearDown();
        // The file name is static in CJWindow and outlives the windows. It is reset after the base
        // TearDown, because the windows still write their places while they are destroyed, and
        // before the next test could inherit it.
        CJWindow::INIFileName = "";
        m_Folder.reset();
    }
    // A header at the top left of the screen under a probe parent, with the given widths.
    CJHeader* MakeHeader(std::initializer_list<unsigned int> widths, unsigned int parentWidth = 400)
    {
        m_pParent = Add(Screen(), 0, 0, int(parentWidth), 100);
        CJHeader* header = new CJHeader(m_pParent);
        int i = 0;
        for (unsigned int width : widths) {
            // i goes up here, so the last argument of AddColumn below is one more than the number
            // in the name: "Column 0" is added with 1, "Column 1" with 2.
            const CJString name(("Column " + std::to_string(i++)).c_str());
            header->AddColumn(&name, width, nullptr, eJustifyLeft, eColumnText, eSortAscending, unsigned(i));
        }
        m_pParent->AddChild(header, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        header->SetWidth(int(parentWidth));
        return header;
    }
    // Presses at fromX, moves with the button held and releases at toX. Each state gets its own
    // Step, since the header has to see the press before the move. The height of 5 lies inside the
    // header's single title row.
    void Drag(int fromX, int toX)
    {
        MoveMouse(fromX, 5);
        HoldButtons(1);
        Step();
        MoveMouse(toX, 5);
        Step();
        HoldButtons(0);
        Step();
    }

    CProbeWindow* m_pParent = nullptr;
    std::optional<CTempDataFolder> m_Folder;
};

}  // namespace

TEST_F(CJHeaderTest, ColumnsAreFoundByTheirRightEdgesAndDividersWithinThreePixels)
{
    CJHeader* header = MakeHeader({100, 50});
    // The extra pixel is the line along the bottom, which a header draws even without columns.
    EXPECT_EQ(header->GetHeight(), m_pFont->GetHeight() + 1);
    EXPECT_EQ(header->GetColumnLeft(0), 0);
    EXPECT_EQ(header->GetColumnLeft(1), 100);
    // The widths 100 and 50 put the right edges at 100 and 150, and an edge still belongs to the
    // column on its left: 100 is column 0, 101 is column 1, 151 is none. The divider is centred
    // one pixel before the edge, so the first reacts from 99 - 3 = 96 to 99 + 3 = 102. A point
    // left of the header counts as column 0.
    const struct {
        int x;
        int under;
        int near;
    } cases[] = {{-5, 0, -1}, {0, 0, -1},  {95, 0, -1},  {96, 0, 0},  {99, 0, 0},   {100, 0, 0},
                 {101, 1, 0}, {102, 1, 0}, {103, 1, -1}, {150, 1, 1}, {151, -1, 1}, {153, -1, -1}};
    for (const auto& c : cases) {
        const CPoint local(c.x, 3);
        EXPECT_EQ(header->GetColumnUnderMouse(&local), c.under) << c.x;
        EXPECT_EQ(header->GetColumnNearMouse(&local), c.near) << c.x;
    }
    header->SetColumnVisibleDivider(0, false);
    const CPoint onDivider(99, 3);
    EXPECT_EQ(header->GetColumnNearMouse(&onDivider), -1) << "a hidden divider does not react";

    // Out-of-range questions answer the defaults.
    EXPECT_EQ(header->GetColumnWidth(7), 0);
    // An unknown column has an ID of all ones, while its width and sort order read 0, so those two
    // cannot tell a missing column from an empty one.
    EXPECT_EQ(header->GetColumnID(7), 0xFFFFFFFFu);
    EXPECT_EQ(header->GetColumnSortOrder(7), 0u);
    EXPECT_FALSE(header->GetColumnIsNumeric(7));
    header->SetColumnSortOrder(7, eSortDescending);  // ignored
}

TEST_F(CJHeaderTest, DraggingADividerResizesWithinItsLimits)
{
    CJHeader* header = MakeHeader({100, 50});
    Drag(99, 60);
    // The pointer moved 39 pixels to the left, and 100 - 39 = 61. The divider is then at 61 - 1 =
    // 60, which is where the next drag has to grab it.
    EXPECT_EQ(header->GetColumnWidth(0), 61);
    EXPECT_EQ(header->GetColumnLeft(1), 61);
    EXPECT_EQ(header->GetPressedColumn(), -1) << "a press on a divider resizes instead of pressing the title";
    EXPECT_FALSE(m_pParent->m_Notices.empty());
    // The number of notices is left open, but none may be eNotifyActivated, which a title click
    // sends.
    for (int notice : m_pParent->m_Notices)
        EXPECT_EQ(notice, eNotifyValueChanged);

    Drag(60, 0);
    // The pointer alone would give 61 - 60 = 1, so the lower limit decides.
    EXPECT_EQ(header->GetColumnWidth(0), 4) << "never narrower than 4 pixels";
    EXPECT_EQ(header->GetResizingColumn(), -1) << "the resize ends with the release";
}

TEST_F(CJHeaderTest, WithAFillWidthTheLastColumnKeepsFourPixels)
{
    CJHeader* header = MakeHeader({100, 100, 100});
    header->SetFillWidth(300);
    header->SetColumnWidth(0, 200, true);
    // Column 1 takes 100 of the 300 and the last column must keep 4, so 300 - 100 - 4 = 196 is the
    // most column 0 can get of the 200 asked for.
    EXPECT_EQ(header->GetColumnWidth(0), 196);
    EXPECT_EQ(header->GetColumnWidth(2), 4);
    header->SetColumnWidth(0, 50, true);
    EXPECT_EQ(header->GetColumnWidth(2), 150) << "the last column takes the rest";
    header->SetColumnWidth(0, 500, false);
    EXPECT_EQ(header->GetColumnWidth(0), 500) << "without clamp the width is taken as it is";
    // The others already fill more than the fill width: the minimum still holds.
    header->SetColumnWidth(1, 7100, false);
    // Here 300 - 7100 - 4 is far below zero. The minimum of 4 has to win over the upper limit, or
    // the width would turn negative.
    header->SetColumnWidth(0, 130, true);
    EXPECT_EQ(header->GetColumnWidth(0), 4);
}

TEST_F(CJHeaderTest, ATitleClickPicksTheSortColumnAndASecondOneReversesIt)
{
    CJHeader* header = MakeHeader({100, 100, 100});
    // Stored before any click, so that the later click on this column shows its own order being
    // used, not a default and not a flipped one.
    header->SetColumnSortOrder(2, eSortDescending);
    int runs = 0;
    header->SetCommandToExecuteWhenColumnPressed(new CCountingCommand(&runs));

    Click(50, 5);  // the sort column already: its order flips
    EXPECT_EQ(header->GetSortColumn(), 0u);
    EXPECT_EQ(header->GetColumnSortOrder(0), unsigned(eSortDescending));
    EXPECT_EQ(runs, 1);
    // The parent gets its notice although a command is set; the command does not replace it.
    EXPECT_EQ(m_pParent->m_Notices.back(), eNotifyActivated);
    Click(50, 5);
    EXPECT_EQ(header->GetColumnSortOrder(0), unsigned(eSortAscending));
    EXPECT_EQ(runs, 2);

    Click(250, 5);  // another column: it sorts in its stored order
    EXPECT_EQ(header->GetSortColumn(), 2u);
    EXPECT_EQ(header->GetColumnSortOrder(2), unsigned(eSortDescending));
    EXPECT_EQ(runs, 3);

    // Pressed on one column, released over another: nothing.
    MoveMouse(150, 5);
    HoldButtons(1);
    Step();
    MoveMouse(250, 5);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_EQ(header->GetSortColumn(), 2u);
    EXPECT_EQ(header->GetColumnSortOrder(1), unsigned(eSortAscending));
    // The release was over column 2, the sort column already, so GetSortColumn could not show a
    // click counted there. The run count does.
    EXPECT_EQ(runs, 3);
}

TEST_F(CJHeaderTest, AHeaderWithoutColumnsDrawsOnlyItsBottomLine)
{
    CJHeader* header = MakeHeader({});
    Draw();
    const int bottom = header->GetHeight() - 1;
    int lit = 0;
    // Two rows below the header are scanned as well, to catch a line drawn too low.
    for (int y = 0; y < header->GetHeight() + 2; ++y)
        for (int x = 0; x < 400; ++x) {
            CColor colour;
            m_Target.PPoint(x, y, &colour);
            if (colour.GetRed() || colour.GetGreen() || colour.GetBlue()) {
                EXPECT_EQ(y, bottom) << x;
                EXPECT_EQ(colour.GetRed(), 175u);
                EXPECT_EQ(colour.GetGreen(), 146u);
                EXPECT_EQ(colour.GetBlue(), 54u);
                ++lit;
            }
        }
    // Every lit pixel was in the bottom row, so 400 of them means the line spans the full width
    // without a gap.
    EXPECT_EQ(lit, 400);
}

TEST_F(CJHeaderTest, WidthsAreKeptInTheSectionOfTheParentsPosition)
{
    CJWindow::INIFileName = "Orbalith Editor.ini";
    CJHeader* header = MakeHeader({100, 50});
    header->LoadColumnWidths();
    EXPECT_EQ(header->GetColumnWidth(0), 100) << "without a loaded position there is no section";

    // Loading the parent's position gives it the section name under which the header then looks
    // for its widths.
    m_pParent->LoadPosition("Scrap Book", false);
    header->LoadColumnWidths();
    EXPECT_EQ(header->GetColumnWidth(0), 100) << "no saved keys: the widths stay as added";
    EXPECT_EQ(header->GetColumnWidth(1), 50);

    header->SetColumnWidth(1, 77, false);
    header->SaveColumnWidths();
    // The key is the column's name followed by " Column Width". The default of -1 tells a missing
    // key from a saved width.
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Scrap Book", "Column 1 Column Width", -1), 77);

    // An edited file: a width no screen holds is limited, a negative one taken as none.
    WriteINIInt("Orbalith Editor.ini", "Scrap Book", "Column 0 Column Width", 2147483647);
    WriteINIInt("Orbalith Editor.ini", "Scrap Book", "Column 1 Column Width", -40);
    // Moves the width away from 77, so that the 0 below can only come from the file.
    header->SetColumnWidth(1, 50, false);
    header->LoadColumnWidths();
    // The limit also keeps the sums of widths in range: column 1 starts where column 0 ends, and
    // adding to 2147483647 would overflow an int.
    EXPECT_EQ(header->GetColumnWidth(0), 16384);
    EXPECT_EQ(header->GetColumnWidth(1), 0);
    EXPECT_EQ(header->GetColumnLeft(1), 16384);
}

TEST_F(CJHeaderTest, AClickReSortsItsListAndDoesNothingOnceTheListIsGone)
{
    CJHeader* header = MakeHeader({100, 50});
    CDynamicList items;
    items.Add("b");
    items.Add("a");
    CJListBox* list = new CJListBox(m_pParent, &items, nullptr, 999999, CJListBox::eSort);
    m_pParent->AddChild(list, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // Places the list below the header, so that clicks at height 5 reach the header.
    list->SetYPos(40);
    list->SetHeader(header);
    ASSERT_EQ(list->GetItemText(0).Compare("a"), 0);
    Click(50, 5);
    EXPECT_EQ(list->GetItemText(0).Compare("b"), 0) << "the second order of the sort column";
    // The list goes before its header here, so the header must not reach for it on the next click.
    delete list;
    Click(50, 5);
    EXPECT_EQ(header->GetColumnSortOrder(0), unsigned(eSortAscending)) << "the click itself still counts";
}
