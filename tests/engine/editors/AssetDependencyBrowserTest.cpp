// The asset dependency browser over a small data tree (DependencyTestTree.h): who refers to an
// asset and what it refers to, following a row, the chooser remembered, Enter and Escape, the
// property window's way in, and a quit that arrives while the search pumps the events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DependencyTestTree.h"
#include "EditorTestSupport.h"
#include "SdlEvents.h"
#include "editors/AssetDependencyBrowser.h"
#include "gui/Header.h"
#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "platform/WindowSDL.h"

namespace {

// The objects the property window was asked to edit.
std::vector<CObject*>& EditedObjects()
{
    // A function-local static, because the hook that fills it captures nothing and can reach only
    // static storage. It outlives each test, so SetUp() has to clear it.
    static std::vector<CObject*> s_Objects;
    return s_Objects;
}

// Builds the data tree in a temporary folder and diverts requests to edit an object into
// EditedObjects(), so a test can count the requests and compare their objects. The static helpers
// turn finders and tables into plain strings that can be compared whole.
class CAssetDependencyTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // The optional lets the folder be made after the base set-up and removed at a chosen point
        // of TearDown(), not whenever the fixture is destroyed.
        m_Folder.emplace();
        ASSERT_TRUE(m_Folder->IsValid());
        EditedObjects().clear();
        // Only the first argument, the object to edit, is recorded. Each call adds an entry, so
        // the same object asked for twice appears twice.
        CObjectEditor::SetHooks([](CObject* object, CObject*, CObject*) { EditedObjects().push_back(object); },
                                nullptr);
        // A fatal failure here skips the test body, but TearDown() still runs.
        ASSERT_TRUE(BuildDependencyTestTree(*m_Folder));
    }
    void TearDown() override
    {
        // The base tears down first, while the hook, the assets and the folder still exist. The
        // assets are then unloaded before their folder goes.
        CGuiTest::TearDown();
        CObjectEditor::SetHooks(nullptr, nullptr);
        DependencyAssets().UnloadAllItems();
        m_Folder.reset();
    }

    static unsigned int Asset(const char* name) { return DependencyTestAsset(name); }
    // The chooser numbers its rows as CFileListList numbers its lists, so the tests compare these
    // indices directly with the chooser's selection.
    static unsigned int AssetsIndex() { return CFileListList::Instance()->GetListIndex(&DependencyAssets()); }
    static unsigned int TunesIndex() { return CFileListList::Instance()->GetListIndex(&DependencyTunes()); }

    // Every row of a finder's table, in the order found.
    template <class TFinder>
    static std::vector<std::string> Rows(TFinder& finder)
    {
        // Each string is one whole row with tabs between its four columns, the form that Row()
        // builds for the expected values.
        std::vector<std::string> rows;
        for (unsigned int i = 0; i < finder.GetRows()->GetNumItems(); ++i)
            rows.push_back(finder.GetRows()->GetString(i));
        return rows;
    }
    // The lines a table shows, as sorted on screen.
    static std::vector<std::string> Lines(CJListBox* table)
    {
        std::vector<std::string> lines;
        for (uint32_t line = 0; line < table->GetNumLines(); ++line)
            lines.push_back(table->GetItemText(line).GetCharPtr());
        return lines;
    }
    // The screen point in the middle of a table's line.
    static CPoint LinePoint(CJListBox* table, uint32_t line)
    {
        // GetItemPos() gives a place inside the table, so the table's screen corner is added. With
        // the table at (100, 200), an item at (0, 32) and a height of 16, the result is (120,
        // 240).
        CPoint at;
        table->GetItemPos(line, &at);
        const CRect& place = table->GetScreenRect();
        return CPoint(place.left + at.x + 20, place.top + at.y + table->GetItemHeight() / 2);
    }

    CAssetDependencyBrowserWindow* Open(CObjectFileArray* list, unsigned int index)
    {
        // A null list names no asset to start from; the browser then falls back on the remembered
        // list, or on the first one.
        return OpenAssetDependencyBrowser(Screen(), list, index);
    }

    std::optional<CTempDataFolder> m_Folder;
};

std::string Row(const char* type, const char* name, const char* property, const char* path)
{
    // The first part must be a std::string, since two character pointers cannot be added.
    return std::string(type) + "\t" + name + "\t" + property + "\t" + path;
}

}  // namespace

TEST_F(CAssetDependencyTest, BothFindersListEveryReferenceWithItsTypeNamePropertyAndPath)
{
    // Each case gives a target and the exact rows expected in both directions. Order and
    // duplicates count, because whole vectors are compared.
    const struct {
        // Selects the list in which the target's name is looked up: the tunes if true, the assets
        // if false.
        bool m_Tune;
        const char* m_pTarget;
        std::vector<std::string> m_Referrers;
        std::vector<std::string> m_References;
    } cases[] = {
        // Nothing refers to the brick; it refers to four assets, the wall twice through its parts.
        {false,
         "Blocks/Brick",
         {},
         {Row("Dep Assets", "Stone", "Look", "Blocks/Stone"), Row("Dep Tunes", "Drums", "Tune", "Tunes/Drums"),
          Row("Dep Assets", "Wall", "Skin", "Walls/Wall"), Row("Dep Assets", "Wall", "Skin", "Walls/Wall")}},
        // One property of two instances: two rows. Item 0 of the tunes is no "!" item: it counts.
        {false,
         "Walls/Wall",
         {Row("Dep Assets", "Brick", "Skin", "Blocks/Brick"), Row("Dep Assets", "Brick", "Skin", "Blocks/Brick")},
         {Row("Dep Assets", "Stone", "Look", "Blocks/Stone"), Row("Dep Tunes", "Drums", "Tune", "Tunes/Drums")}},
        {false,
         "Blocks/Stone",
         {Row("Dep Assets", "Brick", "Look", "Blocks/Brick"), Row("Dep Assets", "Wall", "Look", "Walls/Wall")},
         {Row("Dep Tunes", "Drums", "Tune", "Tunes/Drums"), Row("Dep Assets", "Lonely", "Skin", "Lonely")}},
        // References to "!None" are no forward dependencies, but every one of them is a referrer.
        {false,
         "!None",
         {Row("Dep Assets", "!None", "Look", "!None"), Row("Dep Assets", "!None", "Skin", "!None"),
          Row("Dep Assets", "!None", "Skin", "!None"), Row("Dep Assets", "Stone", "Look", "Blocks/Stone"),
          Row("Dep Assets", "Stone", "Skin", "Blocks/Stone"), Row("Dep Assets", "Lonely", "Look", "Lonely"),
          Row("Dep Assets", "Lonely", "Skin", "Lonely"), Row("Dep Assets", "Lonely", "Skin", "Lonely"),
          Row("Dep Assets", "Wall", "Skin", "Walls/Wall"), Row("Dep Assets", "Wall", "Skin", "Walls/Wall")},
         {Row("Dep Tunes", "Drums", "Tune", "Tunes/Drums")}},
        {false,
         "Lonely",
         {Row("Dep Assets", "Stone", "Skin", "Blocks/Stone")},
         {Row("Dep Tunes", "Harp", "Tune", "Tunes/Harp")}},
        // A list without objects has referrers, and no object to refer to anything.
        {true,
         "Tunes/Drums",
         {Row("Dep Assets", "!None", "Tune", "!None"), Row("Dep Assets", "Brick", "Tune", "Blocks/Brick"),
          Row("Dep Assets", "Stone", "Tune", "Blocks/Stone"), Row("Dep Assets", "Wall", "Tune", "Walls/Wall")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pTarget);
        // Casting one branch to the base pointer gives the conditional a common type, to which the
        // other branch converts.
        CObjectFileArray* list = c.m_Tune ? static_cast<CObjectFileArray*>(&DependencyTunes()) : &DependencyAssets();
        const unsigned int index = list->Find(c.m_pTarget);
        // A new finder for each case keeps the rows of one target from mixing with those of the
        // next.
        CAssetDependencyFinder backward;
        backward.FindAllReferencesTo(list, index);
        EXPECT_EQ(Rows(backward), c.m_Referrers);
        // Fatal on a mismatch, so that the loop below runs only over the expected number of rows.
        ASSERT_EQ(backward.GetCount(), c.m_Referrers.size());
        // The list stored with a row is the referrer's, not the target's. It is the asset list
        // even when the target is a tune, as tunes have no objects that could refer to anything.
        for (unsigned int i = 0; i < backward.GetCount(); ++i)
            EXPECT_EQ(backward.GetItem(i)->m_pList, &DependencyAssets());
        // The index one past the last row is answered with null.
        EXPECT_EQ(backward.GetItem(backward.GetCount()), nullptr);

        CAssetForwardDependencyFinder forward;
        forward.FindAllAssetReferencesIn(list->GetCObject(index));
        EXPECT_EQ(Rows(forward), c.m_References);
    }
}

namespace {

// The browser over a screen large enough to show it whole.
class CAssetDependencyWindowTest : public CAssetDependencyTest {
protected:
    void SetUp() override
    {
        CAssetDependencyTest::SetUp();
        // The table headers alone are 500 pixels wide, and the double-click tests need their lines
        // to lie on the screen.
        m_Target.Initialize(800, 600, 32);
    }
    static unsigned long Chosen(CAssetDependencyBrowserWindow* browser)
    {
        return browser->GetAssetListBox()->GetCurSel();
    }
    // The first line of the table that begins with the text.
    static uint32_t LineStarting(CJListBox* table, const std::string& start)
    {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test: "Dep Assets\tWall" finds "Dep Assets\tWall\tSkin\tWalls/Wall". Without a
        // match the result is kNoLine, which callers must check before using it as a line.
        const std::vector<std::string> lines = Lines(table);
        for (uint32_t line = 0; line < lines.size(); ++line)
            if (lines[line].rfind(start, 0) == 0)
                return line;
        return CJListBox::kNoLine;
    }
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    // The whole line must be equal, path included; LineStarting() is the looser search.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST_F(CAssetDependencyWindowTest, OpeningOnAnAssetShowsItsListAndBothTables)
{
    CAssetDependencyBrowserWindow* browser = Open(&DependencyAssets(), Asset("Blocks/Brick"));
    ASSERT_NE(browser, nullptr);
    Step();
    EXPECT_STREQ(browser->GetTitleASCII(), "Asset Dependency Browser");
    EXPECT_EQ(browser->GetListChooser()->GetCurSel(), AssetsIndex());
    EXPECT_EQ(browser->GetChosenList(), &DependencyAssets());
    EXPECT_EQ(Chosen(browser), Asset("Blocks/Brick"));
    EXPECT_TRUE(browser->GetEditButton()->IsEnabled());
    // The asset list shows the list's folders.
    EXPECT_EQ(browser->GetAssetListBox()->GetDataSource(), DependencyAssets().GetVirtualTree());
    // Nothing refers to the brick, so the upper table is empty. The lower one has four lines: the
    // stone, the drums, and the wall once for each of the two parts.
    EXPECT_TRUE(Lines(browser->GetReferrersListBox()).empty());
    EXPECT_EQ(Lines(browser->GetReferencesListBox()).size(), 4u);

    for (CJHeader* header : {browser->GetReferrersHeader(), browser->GetReferencesHeader()}) {
        ASSERT_EQ(header->GetNumColumns(), 4u);
        const char* titles[] = {"Type", "Name", "Property", "Path"};
        const int widths[] = {120, 120, 90, 190};
        // Stops before the last column, whose width is not fixed: the resize test expects it to
        // take whatever the header has left.
        for (unsigned int column = 0; column < 3; ++column) {
            EXPECT_STREQ(header->GetColumn(column)->m_Name.GetCharPtr(), titles[column]);
            EXPECT_EQ(header->GetColumnWidth(column), widths[column]);
        }
        EXPECT_STREQ(header->GetColumn(3)->m_Name.GetCharPtr(), titles[3]);
        EXPECT_FALSE(header->GetColumn(3)->m_bDividerVisible);
        EXPECT_EQ(header->GetWidth(), 500);
    }
    // Checks no result; it only takes the filled window through one drawing pass.
    Draw();
}

TEST_F(CAssetDependencyWindowTest, DoubleClickingARowMovesToItsAssetInEitherDirection)
{
    CAssetDependencyBrowserWindow* browser = Open(&DependencyAssets(), Asset("Blocks/Brick"));
    Step();
    // Down: the brick's look is the stone, whose referrers include the brick.
    CJListBox* references = browser->GetReferencesListBox();
    // The table is sorted on screen, so the line is looked up by its text and not taken from the
    // finder's order.
    const uint32_t stone = LineStarting(references, "Dep Assets\tStone\tLook");
    ASSERT_NE(stone, CJListBox::kNoLine);
    // The point is worked out before the click, because following the row refills this same table.
    const CPoint at = LinePoint(references, stone);
    DoubleClick(at.x, at.y);
    EXPECT_EQ(Chosen(browser), Asset("Blocks/Stone"));
    EXPECT_TRUE(Contains(Lines(browser->GetReferrersListBox()), Row("Dep Assets", "Brick", "Look", "Blocks/Brick")));
    EXPECT_TRUE(Contains(Lines(references), Row("Dep Assets", "Lonely", "Skin", "Lonely")));

    // Up: a referrer of the stone becomes the subject.
    CJListBox* referrers = browser->GetReferrersListBox();
    const uint32_t wall = LineStarting(referrers, "Dep Assets\tWall");
    ASSERT_NE(wall, CJListBox::kNoLine);
    const CPoint up = LinePoint(referrers, wall);
    DoubleClick(up.x, up.y);
    EXPECT_EQ(Chosen(browser), Asset("Walls/Wall"));
    // The wall is used by two parts of the brick, so two identical lines are right. The outer
    // parentheses keep the macro from splitting its arguments at the comma between them.
    EXPECT_EQ(Lines(referrers), (std::vector<std::string>{Row("Dep Assets", "Brick", "Skin", "Blocks/Brick"),
                                                          Row("Dep Assets", "Brick", "Skin", "Blocks/Brick")}));

    // Into a list without objects: "Edit" goes off and the lower table is empty.
    const uint32_t drums = LineStarting(references, "Dep Tunes\tDrums");
    ASSERT_NE(drums, CJListBox::kNoLine);
    const CPoint tune = LinePoint(references, drums);
    DoubleClick(tune.x, tune.y);
    EXPECT_EQ(browser->GetChosenList(), &DependencyTunes());
    EXPECT_EQ(browser->GetListChooser()->GetCurSel(), TunesIndex());
    // Index 0 is a real asset here, the drums, and does not mean that nothing is selected.
    EXPECT_EQ(Chosen(browser), 0u);
    EXPECT_FALSE(browser->GetEditButton()->IsEnabled());
    EXPECT_TRUE(Lines(references).empty());
    EXPECT_EQ(Lines(browser->GetReferrersListBox()).size(), 4u);
    // With "Edit" disabled, Enter must not reach the hook either. The record was cleared in
    // SetUp() and nothing earlier in this test adds to it.
    Type(kCharEnter);
    Step();
    EXPECT_TRUE(EditedObjects().empty());
}

TEST_F(CAssetDependencyWindowTest, EnterAndEditOpenThePropertyWindowOnTheAssetAndEscapeCloses)
{
    CAssetDependencyBrowserWindow* browser = Open(&DependencyAssets(), Asset("Lonely"));
    Step();
    CObject* lonely = DependencyAssets().GetCObject(Asset("Lonely"));
    Type(kCharEnter);
    Step();
    // The hook opens no property window, so the browser keeps the stage and its button can be
    // clicked next.
    EXPECT_EQ(EditedObjects(), std::vector<CObject*>{lonely});
    ClickOn(browser->GetEditButton());
    EXPECT_EQ(EditedObjects(), (std::vector<CObject*>{lonely, lonely}));

    // This pointer turns null when its window is gone. The plain browser pointer would not, and
    // must not be used after Escape.
    CJWindowPointer open(browser);
    Type(kCharEscape);
    Step();
    EXPECT_EQ(open.Get(), nullptr);
}

TEST_F(CAssetDependencyWindowTest, TheChosenListIsRememberedAndAFolderSelectionClearsTheTables)
{
    // The choice is saved under this name in the temporary user folder, where the test reads it
    // back below.
    CJWindow::INIFileName = "Windows.ini";
    {
        CAssetDependencyBrowserWindow* browser = Open(nullptr, 0);
        Step();
        EXPECT_EQ(browser->GetListChooser()->GetCurSel(), 0u);
        // The notification makes the browser react as it does to a user's choice: it switches its
        // list and refills the asset box.
        browser->GetListChooser()->SetCurSel(TunesIndex(), eNotifyParent);
        EXPECT_EQ(browser->GetChosenList(), &DependencyTunes());
        EXPECT_EQ(browser->GetAssetListBox()->GetNumLines(), 2u);
        browser->Close();
        Step();
    }
    // The list is saved by its name and not by its index in the chooser.
    EXPECT_NE(ReadWholeFile(m_Folder->User("Windows.ini")).find("Selected List=Dep Tunes"), std::string::npos);
    // Again no list is passed, so the tunes can be selected only because the first window's choice
    // was remembered.
    CAssetDependencyBrowserWindow* browser = Open(nullptr, 0);
    Step();
    EXPECT_EQ(browser->GetListChooser()->GetCurSel(), TunesIndex());
    EXPECT_EQ(browser->GetChosenList(), &DependencyTunes());
    EXPECT_FALSE(browser->GetEditButton()->IsEnabled());

    // A folder is no asset: both tables empty.
    browser->SelectedNewTargetAsset(&DependencyAssets(), Asset("Walls/Wall"));
    // Proves that the tables had rows before the folder is selected; otherwise finding them empty
    // afterwards would show nothing.
    ASSERT_EQ(Lines(browser->GetReferrersListBox()).size(), 2u);
    CJListBox* assets = browser->GetAssetListBox();
    const uint32_t folder = LineStarting(assets, "Walls");
    ASSERT_NE(folder, CJListBox::kNoLine);
    // LineStarting() returns a position on the screen, so the selection has to go by sorted line
    // and not by item index.
    assets->SetCurSelBySortedItemNumber(folder, eNotifyParent);
    EXPECT_TRUE(Lines(browser->GetReferrersListBox()).empty());
    EXPECT_TRUE(Lines(browser->GetReferencesListBox()).empty());
    Type(kCharEnter);
    Step();
    EXPECT_TRUE(EditedObjects().empty());
}

TEST_F(CAssetDependencyWindowTest, ResizingWidensTheListsAndLengthensTheLowerTable)
{
    CAssetDependencyBrowserWindow* browser = Open(&DependencyAssets(), Asset("Blocks/Brick"));
    Step();
    const CRect before = browser->GetPos();
    const int tableHeight = browser->GetReferencesListBox()->GetHeight();
    const int referrersHeight = browser->GetReferrersListBox()->GetHeight();
    CRect wider(before.left, before.top, before.right + 60, before.bottom + 40);
    browser->SetPos(&wider);
    // The controls share one left edge and end one margin short of the window's right side, so a
    // single width holds for all six.
    const int width = wider.GetWidth() - browser->GetEdgeMargin() - browser->GetAssetListBox()->GetPos().left;
    // The type is spelled out because the pointers are of different window classes, from which no
    // common element type can be deduced.
    for (CJWindow* control : std::initializer_list<CJWindow*>{
             browser->GetAssetListBox(), browser->GetReferrersHeader(), browser->GetReferencesHeader(),
             browser->GetReferrersListBox(), browser->GetReferencesListBox(), browser->GetListChooser()})
        EXPECT_EQ(control->GetWidth(), width);
    // All 40 added pixels go to the lower table; the upper one keeps its height.
    EXPECT_EQ(browser->GetReferencesListBox()->GetHeight(), tableHeight + 40);
    EXPECT_EQ(browser->GetReferrersListBox()->GetHeight(), referrersHeight);
    // The last column fills the wider header.
    CJHeader* header = browser->GetReferrersHeader();
    EXPECT_EQ(header->GetColumnLeft(3) + header->GetColumnWidth(3), width);
    // "Edit" stays at the bottom.
    EXPECT_EQ(browser->GetEditButton()->GetPos().bottom, wider.GetHeight() - browser->GetEdgeMargin());

    // Too low for the lower table to follow: it keeps its height.
    CRect low(before.left, before.top, before.right, before.top + 60);
    browser->SetPos(&low);
    // The height kept is the one from the previous resize, hence still 40 more than at the start.
    EXPECT_EQ(browser->GetReferencesListBox()->GetHeight(), tableHeight + 40);
}

TEST_F(CAssetDependencyWindowTest, ThePropertyWindowBrowsesTheDependenciesOfItsAsset)
{
    CObject* stone = DependencyAssets().GetCObject(Asset("Blocks/Stone"));
    CObjectEditor* editor = CObjectEditor::Open(Screen(), stone, stone, false);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->CanBrowsAssetDependencies());
    editor->DoBrowsAssetDependencies();
    Step();
    CAssetDependencyBrowserWindow* browser = nullptr;
    // The call above returns no window, so the browser is searched for among the screen's
    // children. The cast gives null for other kinds of window, and the loop ends at the first
    // match.
    for (CJWindow* child = Screen()->GetFirstChild(); child && !browser; child = child->GetNext())
        browser = dynamic_cast<CAssetDependencyBrowserWindow*>(child);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Chosen(browser), Asset("Blocks/Stone"));
    // The stone's two referrers are the brick and the wall.
    EXPECT_EQ(Lines(browser->GetReferrersListBox()).size(), 2u);
    editor->Close(false);
    Step();
}

TEST_F(CAssetDependencyTest, AQuitDuringTheSearchEndsTheProgramOnlyAfterTheSearchReturned)
{
    // In this style the child process runs the test again from the start, so it builds its own
    // fixture and does not continue a copy of the parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The quit is queued before the search, which must still return both rows and leave the quit
    // pending. ProcessSystemEvents() then ends the child with code 0. The "$" ties the match to
    // the end of the output, so a child that gets as far as printing "still running" fails.
    EXPECT_EXIT(
        {
            SDL_Init(SDL_INIT_VIDEO);
            SetMainLoopIsRunning(true);
            PushQuitEvent();
            CAssetDependencyFinder finder;
            finder.FindAllReferencesTo(&DependencyAssets(), Asset("Walls/Wall"));
            std::fprintf(stderr, "%u found;%s", finder.GetCount(), IsQuitPendingFromEventPump() ? "held;" : "lost;");
            ProcessSystemEvents();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "2 found;held;$");
}
