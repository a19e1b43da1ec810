// The image browser over a small tree of pictures in a temporary data folder: folder cells
// ("Parent Folder" below the root only), Control appending and Alt flattening, the keys, double
// clicks on folders and items, cell sizes, the pacing of background loads and files that fail
// to load, dragging an item out, the split bar's limits and the window INI keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "FatalCatcher.h"
#include "PngWriter.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "gui/JMenu.h"
#include "image/FrameList.h"
#include "image/StandAloneFrame.h"
#include "object/DirectoryTree.h"
#include "runtime/Config.h"
#include "text/FontList.h"

namespace {

// A picture of one colour.
std::string SolidPng(unsigned int width, unsigned int height, uint8_t r, uint8_t g, uint8_t b)
{
    // Each pixel is four bytes, red, green, blue and an opaque alpha, which is what PNG colour
    // type 6 at 8 bits per channel expects. A 40 by 20 picture therefore gives 3200 bytes, with
    // nothing between the rows.
    std::string rows;
    for (unsigned int i = 0; i < width * height; ++i)
        rows += std::string{char(r), char(g), char(b), char(255)};
    return MakePngFile(width, height, 6, 8, rows);
}

// The folder below node whose text is the name, or null.
void* FolderNode(CVirtualTree* tree, void* node, const char* name)
{
    // Looks only at the direct children, so a deeper folder needs one call per level. A child
    // counts as a folder only if it has children itself, which keeps the picture "Large Folder" or
    // an empty folder from matching.
    for (unsigned int k = 0; k < tree->GetNumChildren(node); ++k) {
        void* child = tree->GetChild(node, k);
        if (tree->GetNumChildren(child) > 0 && tree->GetNodeText(child).CompareNoCase(name) == 0)
            return child;
    }
    return nullptr;
}

// The folder list's selection and a cell's m_Node hold a node as a number, so node pointers go
// through the same conversion before they are compared or selected.
unsigned long NodeOf(void* node) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(node)); }

// A list whose loads take the time the test sets (on the fake clock) and may fail.
class CPacedTestList : public CSimpleVirtualArray {
public:
    // The names are in place before the body runs, because the tree is rebuilt over this list
    // there. The three per-item vectors get one entry per name, so a test that assigns a whole
    // vector has to keep that length.
    explicit CPacedTestList(std::vector<std::string> names) : m_Names(std::move(names))
    {
        m_Loaded.assign(m_Names.size(), false);
        m_LoadMillis.assign(m_Names.size(), 0);
        m_Fails.assign(m_Names.size(), false);
        m_Tree.ReBuild(this);
        // One picture serves every item, so the bridges and GetCObject all point at memory this
        // list owns. The list must outlive what the browser still shows of it.
        m_Picture.Initialize(40, 20, 32);
    }
    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override { return i < m_Names.size() ? m_Names[i].c_str() : ""; }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return unsigned(m_Names.size()); }
    bool ContainsCObjects() override { return true; }
    bool ObjectIsLoaded(unsigned int i) override { return i < m_Loaded.size() && m_Loaded[i]; }
    // Stands in for a slow load: it moves the fake clock on by the item's time, notes the attempt,
    // then fails or returns the shared picture. An index past the end returns null without
    // touching the clock or the log.
    CObject* GetCObject(unsigned int i) override
    {
        if (i >= m_Names.size())
            return nullptr;
        // The time passes inside the call, so a caller that reads the clock before and after sees
        // exactly m_LoadMillis[i], for example 3000 for an item set to 3000.
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + m_LoadMillis[i]);
        // Noted before the failure check, so m_Loads lists failed attempts too, in the order they
        // were made.
        m_Loads.push_back(i);
        if (m_Fails[i])
            return nullptr;
        // Reached only on success. An item set to fail keeps reporting itself as not loaded,
        // however often it is asked for.
        m_Loaded[i] = true;
        return &m_Picture;
    }
    CVirtualTree* GetVirtualTree() override { return &m_Tree; }

    // Has to be static because the browser takes a plain function pointer, so the list is found
    // again through the tree. The cast holds only for a tree built over a CPacedTestList. It hands
    // over the picture without calling GetCObject, so making a cell neither costs time nor counts
    // as a load.
    static CImageBrowserItemBridge* Factory(CVirtualTree* tree, unsigned int index)
    {
        auto* list = static_cast<CPacedTestList*>(tree->GetVirtualArray());
        return new CFrameImageBrowserItemBridge(tree, index, &list->m_Picture);
    }

    std::vector<std::string> m_Names;
    std::vector<bool> m_Loaded;
    // Milliseconds on the fake clock, indexed without a check in GetCObject.
    std::vector<uint32_t> m_LoadMillis;
    std::vector<bool> m_Fails;
    std::vector<unsigned int> m_Loads;
    CFrame m_Picture;
    CDirectoryTree m_Tree{nullptr};
};

// A window that records the dropped items that reach it.
class CDropTarget : public CJWindow {
public:
    explicit CDropTarget(const CJWindow* parent) : CJWindow(parent) {}
    // Keeps a copy of each drop message, so a test can read it after the message itself is gone,
    // and then passes every message on to the base class so that normal mouse handling is
    // unchanged.
    bool HandleMouseMessage(CPoint* point, CMessage* message) override
    {
        // The type ID is compared first, since the static_cast below is valid only for a drop
        // message.
        if (message && message->GetTypeID() == CBrowserItemDroppedMessage::GetMessageID())
            m_Drops.push_back(*static_cast<CBrowserItemDroppedMessage*>(message));
        return CJWindow::HandleMouseMessage(point, message);
    }
    std::vector<CBrowserItemDroppedMessage> m_Drops;
};

// Fixture with eight pictures: three in the root, two in Pictures, two in Pictures/Small and one
// in Icons. The expected cell names and counts in the tests follow from this tree, so a picture
// added here changes them.
class CImageBrowserTest : public CObjectEditorTest {
protected:
    void SetUp() override
    {
        // Comes first because the temporary folder behind m_Folder is used just below.
        CObjectEditorTest::SetUp();
        CJWindow::INIFileName = "Windows.INI";
        // The sizes matter as well as the names: Red is 40 pixels wide, and the cell width and
        // dragging tests work with that number. "Parent Folder" is the picture the way-up cell is
        // expected to show.
        const std::vector<std::pair<std::string, std::string>> pictures = {
            {"Resources/Backdrop.PNG", SolidPng(90, 40, 20, 90, 110)},
            {"Resources/Large Folder.PNG", SolidPng(30, 24, 200, 160, 40)},
            {"Resources/Parent Folder.PNG", SolidPng(30, 24, 40, 160, 200)},
            {"Resources/Pictures/Red.PNG", SolidPng(40, 20, 220, 30, 30)},
            {"Resources/Pictures/Wide Blue.PNG", SolidPng(120, 30, 30, 60, 220)},
            {"Resources/Pictures/Small/Dot.PNG", SolidPng(10, 10, 240, 240, 240)},
            {"Resources/Pictures/Small/Spot.PNG", SolidPng(12, 12, 90, 240, 90)},
            {"Resources/Icons/Star.PNG", SolidPng(16, 16, 250, 220, 60)},
        };
        // The files are written before the lists are rebuilt, as a rebuilt list takes its items
        // from what is in the folder at that moment.
        for (const auto& [name, bytes] : pictures)
            WriteWholeFile(m_Folder->Data(name), bytes);
        RebuildList(&DefaultFrameList, "Frames", "Resources");
        BuildFontLists();
        // Lists other tests of the binary filled list this folder now (the dependency browser
        // searches every registered list).
        RebuildList(&DefaultSequenceList, "Sequences", "Resources");
        RebuildList(&TestUiTextures(), "User Interface Textures", "Interface/Textures");
        RebuildList(CSkinThemeList::Instance(), "Skin Themes", "Resources");
        // Fetched after the rebuild. A test that rebuilds the frame list again has to fetch it
        // again too.
        m_pTree = DefaultFrameList.GetVirtualTree();
    }
    void TearDown() override
    {
        CObjectEditorTest::TearDown();
        DefaultFrameList.UnloadAllItems();
        FontList.UnloadAllItems();
        // The double-click test installs a hook that writes to a variable of its own. Clearing it
        // here keeps later tests from calling it.
        CObjectEditor::SetHooks(nullptr, nullptr);
    }

    // The browser over the frame list, opened on the screen and made small enough to fit it.
    CImageBrowserFrameWindow* OpenBrowser(CCommand* selectCommand = nullptr, const char* title = "Frames Browser")
    {
        // The select button gets a title only together with a command; without one both are null.
        // The title also names the INI section in which the window keeps its settings, so
        // reopening with the same title reads back what was stored.
        auto* window =
            new CImageBrowserFrameWindow(Screen(), CJString(title), eBrowsOneList, selectCommand ? "Select" : nullptr,
                                         selectCommand, &DefaultFrameList);
        Screen()->OpenWindow(window, eWinPosKeep);
        window->SetPosAndSize(0, 0, 380, 280);
        return window;
    }
    // Selects a folder the way a user would, with the given keys held. The keys are down only
    // during the selection, because that is when Control or Alt decides between appending,
    // flattening and replacing.
    void OpenFolder(CImageBrowserFrameWindow* window, void* folder, std::initializer_list<unsigned int> keys = {})
    {
        for (unsigned int key : keys)
            CKeyboard::Instance().SetKeyDown(key);
        // Opens the branch first, so that a nested folder such as Pictures/Small is showing when
        // it is selected.
        window->GetFolderList()->ExpandToShowNode(NodeOf(folder));
        // The notification makes the window fill the browser with the folder's cells; the tests
        // read the cells straight afterwards, without a Step.
        window->GetFolderList()->SetCurSel(NodeOf(folder), eNotifyParent);
        // Released at once, otherwise the next folder opened would be appended or flattened as
        // well.
        for (unsigned int key : keys)
            CKeyboard::Instance().SetKeyUp(key);
    }
    // The names the cells show, folder cells as "[name]".
    static std::vector<std::string> Cells(CImageBrowser* browser)
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < browser->GetNumItems(); ++i) {
            const CImageBrowserItem* cell = browser->GetItem(i);
            const std::string name = cell->m_Name.GetCharPtr();
            names.push_back(cell->m_bFixed ? "[" + name + "]" : name);
        }
        return names;
    }
    // The centre of a cell on the screen.
    static CPoint CellCentre(CImageBrowser* browser, unsigned int index)
    {
        // Cell rectangles are current only after a layout, and tests resize the window between
        // calls. They are relative to the scrolled content: a cell from 0 to 84 in a browser at
        // screen x 100, scrolled by 10, has its centre at 100 + 42 - 10 = 132. The index must be
        // that of an existing cell.
        browser->CalculateLayout();
        const CRect& place = browser->GetItem(index)->m_Rect;
        const CPoint& scroll = browser->GetScrollOffset();
        return CPoint(browser->GetScreenRect().left + (place.left + place.right) / 2 - scroll.x,
                      browser->GetScreenRect().top + (place.top + place.bottom) / 2 - scroll.y);
    }
    // Takes the first match, ignoring case. Folder cells are found by their bare name, without the
    // brackets that Cells adds, and since they come first they win over an item of the same name.
    static unsigned int CellNamed(CImageBrowser* browser, const char* name)
    {
        for (unsigned int i = 0; i < browser->GetNumItems(); ++i)
            if (browser->GetItem(i)->m_Name.CompareNoCase(name) == 0)
                return i;
        return CImageBrowser::kNoCell;
    }
    static int StoredInt(const char* section, const char* key)
    {
        // The odd default shows up in a failed comparison when the key was never written, as no
        // test expects that value.
        return ReadINIInt(CJWindow::INIFileName.GetCharPtr(), section, key, -12345);
    }

    CVirtualTree* m_pTree = nullptr;
};

}  // namespace

TEST_F(CImageBrowserTest, FolderCellsComeFirstWithParentFolderOnlyBelowTheRoot)
{
    CImageBrowserFrameWindow* window = OpenBrowser();
    CImageBrowser* browser = window->GetBrowser();
    void* root = m_pTree->GetRootNode();
    void* pictures = FolderNode(m_pTree, root, "Pictures");
    void* small = FolderNode(m_pTree, pictures, "Small");
    ASSERT_NE(small, nullptr);

    // The root: its sub-folders, then its own items; the folder list shows folders only.
    EXPECT_EQ(Cells(browser),
              (std::vector<std::string>{"[Icons]", "[Pictures]", "Backdrop", "Large Folder", "Parent Folder"}));
    // The root has five children in the full tree, two folders and three pictures, but the pruned
    // tree keeps only the folders. Index 2 is therefore already past the end and gives null.
    EXPECT_EQ(window->GetPrunedTree()->GetNumChildren(root), 2u);
    EXPECT_EQ(window->GetPrunedTree()->GetChild(root, 2), nullptr);
    EXPECT_TRUE(browser->GetFolderText().IsEmpty());

    // Below the root the way up comes first, showing the "Parent Folder" picture.
    OpenFolder(window, pictures);
    // The way-up cell carries the name of the node it leads to. For a folder just below the root
    // that is the root's own text, the list name "Frames".
    EXPECT_EQ(Cells(browser), (std::vector<std::string>{"[Frames]", "[Small]", "Red", "Wide Blue"}));
    EXPECT_EQ(browser->GetItem(0)->m_Node, NodeOf(root));
    auto* up = dynamic_cast<CFrameImageBrowserItemBridge*>(browser->GetItem(0)->m_pBridge);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetImage(), DefaultFrameList.GetObject("Parent Folder"));
    EXPECT_STREQ(browser->GetFolderText().GetCharPtr(), "Pictures");

    // A folder without sub-folders: the way up and its items.
    OpenFolder(window, small);
    EXPECT_EQ(Cells(browser), (std::vector<std::string>{"[Pictures]", "Dot", "Spot"}));
    EXPECT_STREQ(browser->GetFolderText().GetCharPtr(), "Pictures/Small");
}

TEST_F(CImageBrowserTest, ControlAppendsTheNewFolderAndAltShowsEveryItemBelowWithoutFolders)
{
    CImageBrowserFrameWindow* window = OpenBrowser();
    CImageBrowser* browser = window->GetBrowser();
    void* root = m_pTree->GetRootNode();
    void* pictures = FolderNode(m_pTree, root, "Pictures");
    OpenFolder(window, FolderNode(m_pTree, root, "Icons"));
    EXPECT_EQ(Cells(browser), (std::vector<std::string>{"[Frames]", "Star"}));

    // The cells of Icons stay, and Small adds its own way-up cell "[Pictures]" after them, so one
    // view can hold several ways up.
    OpenFolder(window, FolderNode(m_pTree, pictures, "Small"), {kKeyRightCtrl});
    EXPECT_EQ(Cells(browser), (std::vector<std::string>{"[Frames]", "Star", "[Pictures]", "Dot", "Spot"}));

    for (unsigned int alt : {kKeyLeftAlt, kKeyRightAlt}) {
        OpenFolder(window, pictures, {alt});
        // Alt replaces the cells instead of appending. The folder's own pictures come before those
        // of its sub-folder.
        EXPECT_EQ(Cells(browser), (std::vector<std::string>{"Red", "Wide Blue", "Dot", "Spot"})) << alt;
        OpenFolder(window, root, {alt});
        // All eight pictures written by SetUp, with no folder cells among them.
        EXPECT_EQ(Cells(browser).size(), 8u) << alt;
    }
}

TEST_F(CImageBrowserTest, ArrowKeysWithoutSelectionTakeAnEndAndStopAtTheEnds)
{
    CImageBrowserFrameWindow* window = OpenBrowser();
    CImageBrowser* browser = window->GetBrowser();
    const unsigned int last = browser->GetNumItems() - 1;
    struct CCase {
        unsigned int m_Start;
        unsigned int m_Key;
        unsigned int m_Expected;
    };
    const unsigned int none = CImageBrowser::kNoCell;
    // The root shows five cells, so last is 4. From no selection, down and right take 4 while up
    // and left take 0; at an end the selection stays put rather than wrapping round.
    for (const CCase& c : {CCase{none, kCharDown, last}, CCase{none, kCharRight, last}, CCase{none, kCharUp, 0},
                           CCase{none, kCharLeft, 0}, CCase{last, kCharDown, last}, CCase{0, kCharUp, 0},
                           CCase{1, kCharRight, 2}, CCase{2, kCharLeft, 1}}) {
        // Sets the start afresh for each case, so no case depends on the one before. kNoCell
        // clears the selection.
        browser->SelectItemByListPosition(c.m_Start);
        Type(c.m_Key);
        Step();
        EXPECT_EQ(browser->GetSelection(), c.m_Expected) << c.m_Start << " key " << c.m_Key;
    }
}

TEST_F(CImageBrowserTest, DoubleClickOpensAFolderRunsTheSelectCommandOrEditsTheAsset)
{
    void* pictures = FolderNode(m_pTree, m_pTree->GetRootNode(), "Pictures");
    {
        CImageBrowserFrameWindow* window = OpenBrowser();
        CImageBrowser* browser = window->GetBrowser();
        const CPoint folder = CellCentre(browser, CellNamed(browser, "Pictures"));
        DoubleClick(folder.x, folder.y);
        EXPECT_EQ(window->GetFolderList()->GetCurSel(), NodeOf(pictures));
        // Cells 0 and 1 are "[Frames]" and "[Small]", so the first picture of the opened folder is
        // cell 2.
        EXPECT_EQ(Cells(browser)[2], "Red");

        // Without a command the asset opens in the property window.
        static CObject* s_pEdited = nullptr;
        // The variable is static because the hook is a lambda without captures. It is reset here
        // since its value would outlive a repeated run of the test.
        s_pEdited = nullptr;
        CObjectEditor::SetHooks([](CObject* object, CObject*, CObject*) { s_pEdited = object; }, nullptr);
        const CPoint red = CellCentre(browser, CellNamed(browser, "Red"));
        DoubleClick(red.x, red.y);
        EXPECT_EQ(s_pEdited, DefaultFrameList.GetObject("Pictures/Red"));
        window->Close();
        Step();
    }
    int runs = 0;
    CImageBrowserFrameWindow* window = OpenBrowser(new CCountingCommand(&runs));
    // Follows the window without keeping it alive. The double click is expected to run the command
    // and close the window, after which the raw window and browser pointers may not be used, only
    // this one.
    CJWindowPointer alive;
    alive.AcquireTarget(window);
    // Takes an index of the list, not of a cell, and brings the browser to the folder that holds
    // the item. That is why the cell "Red" can be looked up below without opening Pictures first.
    window->SetCurSel(DefaultFrameList.Find("Pictures/Red"));
    CImageBrowser* browser = window->GetBrowser();
    EXPECT_STREQ(window->GetSelectionName()->GetTitleASCII(), "Red");
    EXPECT_TRUE(window->GetSelectButton()->IsEnabled());
    const CPoint red = CellCentre(browser, CellNamed(browser, "Red"));
    DoubleClick(red.x, red.y);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(alive.Get(), nullptr);
}

TEST_F(CImageBrowserTest, ACellIsAtLeastEightyPixelsOfPictureWithATwoPixelBorder)
{
    struct CCase {
        int m_Left;
        int m_Right;
        unsigned int m_Width;
        int m_OffsetX;
    };
    // The padding on each side is half of what is missing to 80, rounded down, plus the border of
    // 2. Width 40 gives 20 a side: 40 + 40 + 4 = 84 and offset 22. Width 41 gives 19 a side: 41 +
    // 38 + 4 = 83 and offset 21. For -10 to 110 the width 120 needs no padding, and the offset 2 +
    // 10 = 12 makes up for the negative left edge.
    for (const CCase& c : {CCase{0, 40, 84, 22}, CCase{0, 41, 83, 21}, CCase{-10, 110, 124, 12}, CCase{5, 5, 84, 42},
                           CCase{0, 1000, 1004, 2}}) {
        // Declared before the cell, so it is destroyed after it; the bridge holds its address.
        CFrame picture;
        picture.Initialize(unsigned(std::max(1, c.m_Right - c.m_Left)), 20, 32);
        picture.SetUpperLeftOffset(c.m_Left, 0);
        // The case 5 to 5 has no width and uses a null picture, which is laid out as width 0: 40 a
        // side, so 84 wide with offset 42.
        CImageBrowserItemBridge* bridge =
            c.m_Right > c.m_Left
                ? static_cast<CImageBrowserItemBridge*>(new CFrameImageBrowserItemBridge(m_pTree, 0, &picture))
                : new CFrameImageBrowserItemBridge(m_pTree, 0, nullptr);
        CImageBrowserItem cell(bridge, m_pTree, 0, m_pFont.get(), false);
        EXPECT_EQ(cell.m_Width, c.m_Width) << c.m_Left << ".." << c.m_Right;
        EXPECT_EQ(cell.m_OffsetX, c.m_OffsetX) << c.m_Left << ".." << c.m_Right;
    }

    // The loaded 40-pixel picture of the tree.
    CImageBrowserFrameWindow* window = OpenBrowser();
    window->SetCurSel(DefaultFrameList.Find("Pictures/Red"));
    const CImageBrowserItem* red = window->GetBrowser()->GetItem(window->GetBrowser()->GetSelection());
    // No Step follows SetCurSel, so the picture has to be loaded by the time that call returns
    // rather than by a background load.
    EXPECT_FALSE(red->m_bNotLoaded);
    EXPECT_EQ(red->m_Width, 84u);
}

TEST_F(CImageBrowserTest, LoadsWaitTwiceTheirTimeAtMostTenSecondsHoveredFirst)
{
    CPacedTestList list({"A", "B", "C", "D"});
    // Doubled, these times give 6000, 14000, 40000 and 0 ms. The limit of ten seconds cuts the
    // middle two to 10000.
    list.m_LoadMillis = {3000, 7000, 20000, 0};
    auto* browser = Add<CImageBrowser>(Screen(), 0, 0, 400, 300);
    browser->SetBridgeFactory(&CPacedTestList::Factory);
    browser->SetDataSource(list.GetVirtualTree());
    browser->AddAllItemsInTreeNode(&CPacedTestList::Factory, &list.m_Tree, list.m_Tree.GetRootNode(), false);
    ASSERT_EQ(browser->GetNumItems(), 4u);
    EXPECT_TRUE(browser->GetItem(0)->m_bNotLoaded);
    EXPECT_EQ(browser->GetNextLoadTime(), CFakeClocks::GetTicks() + CImageBrowser::kFirstLoadDelay);

    // Nothing is loaded before the first wait is over.
    Step(CImageBrowser::kFirstLoadDelay - 20);
    EXPECT_TRUE(list.m_Loads.empty());

    // The cell under the pointer goes first.
    Draw();
    const CPoint over = CellCentre(browser, 3);
    MoveMouse(over.x, over.y);
    Draw();
    EXPECT_EQ(browser->GetHoveredCell(), 3u);
    Step(20);
    // D is last in the list, yet it loads before A, B and C because the pointer is over it.
    EXPECT_EQ(list.m_Loads, std::vector<unsigned int>{3});
    // D took no time, so twice its time is zero and the next load is due at once.
    EXPECT_EQ(browser->GetNextLoadTime(), CFakeClocks::GetTicks());
    // Away from the cells, so that the remaining loads follow the list order.
    MoveMouse(399, 299);
    Draw();

    struct CCase {
        unsigned int m_Item;
        uint32_t m_Wait;
    };
    // Each pass starts 1 ms before a load is due or with one already due. Step(1) lets it happen,
    // and the load itself moves the clock, so the wait counts from its end: A takes 3000 ms and
    // the next load comes 6000 ms after that. Step(c.m_Wait - 1) then stops just short, to show
    // that nothing loads early.
    for (const CCase& c : {CCase{0, 6000}, CCase{1, 10000}, CCase{2, 10000}}) {
        Step(1);
        ASSERT_EQ(list.m_Loads.back(), c.m_Item);
        EXPECT_FALSE(browser->GetItem(c.m_Item)->m_bNotLoaded);
        EXPECT_EQ(browser->GetNextLoadTime(), CFakeClocks::GetTicks() + c.m_Wait) << c.m_Item;
        Step(c.m_Wait - 1);
        EXPECT_EQ(list.m_Loads.back(), c.m_Item) << "loaded early after " << c.m_Item;
    }
    EXPECT_FALSE(browser->SomeItemsNotLoaded());
}

TEST_F(CImageBrowserTest, AnItemThatFailsToLoadShowsAsNotLoadableAndTheProgramGoesOn)
{
    // A list of the test's own, and the frame list with a broken picture (its load errors are
    // otherwise fatal).
    CPacedTestList list({"A", "B"});
    list.m_Fails = {false, true};
    auto* browser = Add<CImageBrowser>(Screen(), 0, 0, 400, 300);
    browser->SetBridgeFactory(&CPacedTestList::Factory);
    browser->SetDataSource(list.GetVirtualTree());
    browser->AddAllItemsInTreeNode(&CPacedTestList::Factory, &list.m_Tree, list.m_Tree.GetRootNode(), false);
    browser->ForceLoadAllNow();
    // The failed cell has had its picture bridge replaced by a text bridge, hence the cast to
    // check the kind.
    auto* text = dynamic_cast<CTextImageBrowserItemBridge*>(browser->GetItem(1)->m_pBridge);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText().GetCharPtr(), CImageBrowser::kNotLoadableText);
    // A failed item no longer counts as waiting, although the list still reports it as not loaded.
    EXPECT_FALSE(browser->SomeItemsNotLoaded());

    // The first eight bytes are the genuine PNG signature and the rest is no valid chunk, so the
    // file passes for a PNG but cannot be decoded.
    WriteWholeFile(m_Folder->Data("Resources/Pictures/Broken.PNG"), "\x89PNG\r\n\x1a\n-not a picture-");
    RebuildList(&DefaultFrameList, "Frames", "Resources");
    m_pTree = DefaultFrameList.GetVirtualTree();
    // With this flag set, a load error ends the program. It is checked here and again at the end,
    // so the browser has to get past the broken picture and still leave the flag as it found it.
    ASSERT_TRUE(DefaultFrameList.GetDieWithMessageOnLoadError());
    CImageBrowserFrameWindow* window = OpenBrowser();
    OpenFolder(window, FolderNode(m_pTree, m_pTree->GetRootNode(), "Pictures"));
    // Catches a fatal exit, so a regression fails this test with its output instead of ending the
    // whole run. The cells are examined afterwards in the same process.
    const FatalResult result = CatchFatal([&] {
        window->GetBrowser()->ForceLoadAllNow();
        Draw();
    });
    EXPECT_FALSE(result.exited) << result.output;
    const unsigned int broken = CellNamed(window->GetBrowser(), "Broken");
    ASSERT_NE(broken, CImageBrowser::kNoCell);
    text = dynamic_cast<CTextImageBrowserItemBridge*>(window->GetBrowser()->GetItem(broken)->m_pBridge);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText().GetCharPtr(), CImageBrowser::kNotLoadableText);
    EXPECT_TRUE(DefaultFrameList.GetDieWithMessageOnLoadError());
}

TEST_F(CImageBrowserTest, ADragDropsOnlyWhenLongEnoughAndReleasedOutsideTheFrame)
{
    // Added before the browser window, so it lies beneath it and gets the mouse only where the
    // browser does not cover it.
    auto* target = Add<CDropTarget>(Screen(), 0, 0, 400, 300);
    CImageBrowserFrameWindow* window = OpenBrowser();
    CImageBrowser* browser = window->GetBrowser();
    browser->SetDragEnabled(true);
    browser->ForceLoadAllNow();
    const unsigned int backdrop = CellNamed(browser, "Backdrop");
    const CPoint from = CellCentre(browser, backdrop);

    // Released inside the frame window: nothing is dropped, the cell is selected.
    Drag(from, CPoint(from.x + 40, from.y + 30));
    EXPECT_TRUE(target->m_Drops.empty());
    EXPECT_EQ(browser->GetSelection(), backdrop);

    // Out of the frame: the window there hears of it, with the point the picture was drawn at.
    window->SetPosAndSize(0, 0, 300, 220);
    const CPoint start = CellCentre(browser, backdrop);
    const CPoint to(360, 260);
    const CImageBrowserItem* cell = browser->GetItem(backdrop);
    // The picture keeps its distance from the pointer: its place in the cell, plus the way the
    // pointer went. m_RowExtra is turned into an int so that the sum is not done in unsigned
    // arithmetic.
    const CPoint drawn(browser->GetScreenRect().left + cell->m_Rect.left + cell->m_OffsetX + (to.x - start.x),
                       browser->GetScreenRect().top + cell->m_Rect.top + cell->m_OffsetY + int(cell->m_RowExtra) +
                           (to.y - start.y));
    Drag(start, to);
    ASSERT_EQ(target->m_Drops.size(), 1u);
    EXPECT_EQ(target->m_Drops[0].m_pFrameWindow, window);
    EXPECT_EQ(target->m_Drops[0].m_X, drawn.x);
    EXPECT_EQ(target->m_Drops[0].m_Y, drawn.y);

    // A folder cell cannot be dragged.
    Drag(CellCentre(browser, CellNamed(browser, "Icons")), to);
    // Still the one drop from before, as m_Drops is never cleared.
    EXPECT_EQ(target->m_Drops.size(), 1u);
}

TEST_F(CImageBrowserTest, ADragShorterThanFourPixelsDropsNothingEvenOutsideTheFrame)
{
    // A frame narrower than its cell, so that a short move leaves it.
    auto* target = Add<CDropTarget>(Screen(), 0, 0, 400, 300);
    // The right edge is at x 160, while the cell of the 40-pixel picture is 84 wide and is cut off
    // there.
    auto* frame = Add<CProbeWindow>(Screen(), 100, 100, 160, 200);
    auto* browser = Add<CImageBrowser>(frame, 0, 0, 60, 100);
    browser->SetDragEnabled(true);
    browser->SetBridgeFactory(&FrameToImageBrowserBridgeFactory);
    browser->SetDataSource(m_pTree);
    browser->AddItem(&FrameToImageBrowserBridgeFactory, DefaultFrameList.Find("Pictures/Red"));
    browser->ForceLoadAllNow();
    browser->CalculateLayout();
    const int y = CellCentre(browser, 0).y;
    struct CCase {
        int m_Move;
        size_t m_Drops;
    };
    // Starting at 158, a move of 3 ends at 161, already outside the frame, yet drops nothing, so
    // only the length can be the reason. Moves of 4 and 6 drop. The counts add up over the cases:
    // 0, 1, 2.
    for (const CCase& c : {CCase{3, 0}, CCase{4, 1}, CCase{6, 2}}) {
        Drag(CPoint(158, y), CPoint(158 + c.m_Move, y));
        EXPECT_EQ(target->m_Drops.size(), c.m_Drops) << c.m_Move;
    }
    ASSERT_FALSE(target->m_Drops.empty());
    EXPECT_EQ(target->m_Drops[0].m_pFrameWindow, frame);
}

TEST_F(CImageBrowserTest, TheDraggedPictureIsDrawnOverTheScreenAtTheDragPoint)
{
    auto* browser = Add<CImageBrowser>(Screen(), 0, 0, 200, 150);
    browser->SetDragEnabled(true);
    browser->SetBridgeFactory(&FrameToImageBrowserBridgeFactory);
    browser->SetDataSource(m_pTree);
    browser->AddItem(&FrameToImageBrowserBridgeFactory, DefaultFrameList.Find("Pictures/Red"));
    browser->ForceLoadAllNow();
    const CPoint from = CellCentre(browser, 0);
    const CImageBrowserItem* cell = browser->GetItem(0);
    // Where the picture lies before the drag. Since it moves with the pointer, it should later be
    // found at this point plus (150, 100).
    const CPoint picture(cell->m_Rect.left + cell->m_OffsetX,
                         cell->m_Rect.top + cell->m_OffsetY + int(cell->m_RowExtra));
    MoveMouse(from.x, from.y);
    Step();
    HoldButtons(1);
    Step();
    // The thresholds are loose because the dragged picture is blended with what lies below, so its
    // 220, 30, 30 does not arrive unchanged.
    auto redAt = [this](int x, int y) {
        CColor c;
        m_Target.PPoint(x, y, &c);
        return c.GetRed() > 100 && c.GetGreen() < 60;
    };
    // The picture follows the pointer, faded, drawn over the screen; it goes with the release.
    MoveMouse(from.x + 150, from.y + 100);
    Step();
    MoveMouse(from.x + 150, from.y + 100);
    Draw();
    // Five pixels in from the corner lands well inside the 40 by 20 picture.
    EXPECT_TRUE(redAt(picture.x + 150 + 5, picture.y + 100 + 5));
    HoldButtons(0);
    Step();
    // Wipes the last image, so that red left over from the previous Draw cannot be taken for a
    // picture still being drawn.
    m_Target.Fill(CColor(0, 0, 0, 255));
    Draw();
    EXPECT_FALSE(redAt(picture.x + 150 + 5, picture.y + 100 + 5));
}

TEST_F(CImageBrowserTest, TheSplitBarStopsTwentyPixelsFromEitherSideAndIsRemembered)
{
    CImageBrowserFrameWindow* window = OpenBrowser();
    CSplitBarVertical* bar = window->GetSplitBar();
    EXPECT_EQ(bar->GetPos().left, CImageBrowserFrameWindow::kDefaultSplitBarPos);
    const CRect& place = bar->GetScreenRect();
    const CPoint grip((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    // Asks for x 1, beyond the limit, so the bar stops at the margin. The stored value and the
    // folder list's right edge have to agree with the bar.
    Drag(grip, CPoint(1, grip.y));
    EXPECT_EQ(bar->GetPos().left, CImageBrowserFrameWindow::kSplitBarMargin);
    EXPECT_EQ(StoredInt("Frames Browser", "Split Bar Pos"), CImageBrowserFrameWindow::kSplitBarMargin);
    EXPECT_EQ(window->GetFolderList()->GetPos().right, CImageBrowserFrameWindow::kSplitBarMargin);

    const CRect& moved = bar->GetScreenRect();
    Drag(CPoint(moved.left + 2, grip.y), CPoint(399, grip.y));
    EXPECT_EQ(bar->GetPos().right, window->GetWidth() - CImageBrowserFrameWindow::kSplitBarMargin);
    EXPECT_EQ(window->GetBrowser()->GetPos().left, bar->GetPos().right);
    // Read before the window closes, as the bar goes with it.
    const int stored = bar->GetPos().left;
    window->Close();
    Step();

    // Reopened with the stored place; a stored place outside the window is brought inside.
    window = OpenBrowser();
    // The window was 380 wide, so the stored value is below 360 and the smaller of the two is the
    // stored one.
    EXPECT_EQ(window->GetSplitBar()->GetPos().left, std::min(stored, 600 - 20 - 8));
    window->Close();
    Step();
    // Written only after the window has closed, so that the next one to open reads this value.
    WriteINIInt(CJWindow::INIFileName.GetCharPtr(), "Frames Browser", "Split Bar Pos", -400);
    window = OpenBrowser();
    EXPECT_EQ(window->GetSplitBar()->GetPos().left, CImageBrowserFrameWindow::kSplitBarMargin);
}

TEST_F(CImageBrowserTest, AutoLoadPopupTreeAndTheChosenListAreWrittenAndReadBack)
{
    CImageBrowserFrameWindow* window = OpenBrowser();
    EXPECT_EQ(window->GetAutoLoadBox()->GetValue(), 1u);
    EXPECT_TRUE(window->GetBrowser()->SomeItemsNotLoaded());
    Step();
    EXPECT_TRUE(window->GetLoadNowButton()->IsEnabled());
    ClickOn(window->GetAutoLoadBox());
    EXPECT_EQ(StoredInt("Frames Browser", "Auto Load"), 0);
    EXPECT_FALSE(window->GetBrowser()->GetAutoLoad());
    // Zero stands for no load planned, which is what switching automatic loading off leaves
    // behind.
    EXPECT_EQ(window->GetBrowser()->GetNextLoadTime(), 0u);
    // Twice the longest wait between two loads, so a load that was still planned would have
    // happened by now.
    Step(20000);
    EXPECT_TRUE(window->GetBrowser()->SomeItemsNotLoaded());
    // Loading by hand works although automatic loading is off, and the button greys itself out
    // after the next Step.
    ClickOn(window->GetLoadNowButton());
    EXPECT_FALSE(window->GetBrowser()->SomeItemsNotLoaded());
    Step();
    EXPECT_FALSE(window->GetLoadNowButton()->IsEnabled());

    ClickOn(window->GetPopupTreeButton());
    EXPECT_EQ(StoredInt("Frames Browser", "Popup Tree"), 1);
    EXPECT_TRUE(window->GetPopupTree());
    // U+25BC is a triangle pointing down and U+25C4, expected below, one pointing left. The title
    // thus shows which way the tree is displayed. While it is a popup, the split bar is hidden and
    // the folder list shrinks to the height of the button.
    EXPECT_EQ(window->GetPopupTreeButton()->GetTitleJ().GetCharacter(0), 0x25BCu);
    EXPECT_FALSE(window->GetSplitBar()->IsVisible());
    EXPECT_EQ(window->GetFolderList()->GetHeight(), window->GetPopupTreeButton()->GetHeight());
    window->Close();
    Step();

    window = OpenBrowser();
    EXPECT_TRUE(window->GetPopupTree());
    // Both settings come from the INI file: this is a new window, and automatic loading would
    // otherwise start switched on, as the first window showed.
    EXPECT_EQ(window->GetAutoLoadBox()->GetValue(), 0u);
    EXPECT_EQ(window->GetPopupTreeButton()->GetTitleJ().GetCharacter(0), 0x25BCu);
    ClickOn(window->GetPopupTreeButton());
    EXPECT_EQ(window->GetPopupTreeButton()->GetTitleJ().GetCharacter(0), 0x25C4u);
    EXPECT_TRUE(window->GetSplitBar()->IsVisible());
    window->Close();
    Step();

    // Every list: the chooser's choice is remembered under the window's name.
    CFrameList others(CStandAloneFrame::SGetClassInfo());
    others.BuildObjectList("Other Pictures", "Resources/Pictures", 0);
    CFileListList* registry = CFileListList::Instance();
    const unsigned int frames = registry->GetListIndex(&DefaultFrameList);
    const unsigned int other = registry->GetListIndex(&others);
    ASSERT_NE(frames, CVirtualArray::NotFound);
    ASSERT_NE(other, CVirtualArray::NotFound);
    auto openAll = [this] {
        // No list is passed in this mode, so the first one shown comes from the chooser or the
        // stored name. The different title gives the window its own INI section.
        auto* all = new CImageBrowserFrameWindow(Screen(), CJString("Image Browser"), eBrowsAllLists, nullptr, nullptr,
                                                 nullptr);
        Screen()->OpenWindow(all, eWinPosKeep);
        return all;
    };
    auto stored = [] {
        std::vector<char> text(256, '\0');
        ReadINIString(CJWindow::INIFileName.GetCharPtr(), "Image Browser", "Selected List", text.data(), 256);
        return std::string(text.data());
    };
    // Both lists take a turn as the remembered one, so a window that simply opened with a fixed
    // default would fail one of the two passes.
    for (unsigned int chosen : {other, frames}) {
        CImageBrowserFrameWindow* all = openAll();
        ASSERT_NE(all->GetListChooser(), nullptr);
        // Picks the other list first, so that choosing the wanted one is a real change even if the
        // window already opened with it.
        all->GetListChooser()->SetCurSel(chosen == other ? frames : other, eNotifyParent);
        all->GetListChooser()->SetCurSel(chosen, eNotifyParent);
        EXPECT_EQ(all->GetBrowser()->GetDataSource(), registry->GetListInfoByIndex(chosen)->m_pList);
        // The list is stored by name rather than by its index in the registry.
        EXPECT_EQ(stored(), registry->GetString(chosen));
        all->Close();
        Step();
        all = openAll();
        EXPECT_EQ(all->GetListChooser()->GetCurSel(), chosen);
        EXPECT_EQ(all->GetBrowser()->GetDataSource(), registry->GetListInfoByIndex(chosen)->m_pList);
        all->Close();
        Step();
    }
}

TEST_F(CImageBrowserTest, TheContextMenuOpensTheSelectedCellOrItsDependencies)
{
    int runs = 0;
    CImageBrowserFrameWindow* window = OpenBrowser(new CCountingCommand(&runs));
    CImageBrowser* browser = window->GetBrowser();
    const unsigned int picture = CellNamed(browser, "Large Folder");
    // Right-clicks the picture's cell and returns the menu entry with that title, or null if there
    // is none. The cell's place is computed on each call, so it may be used again after windows
    // have opened and closed.
    auto menuItem = [&](const char* title) {
        const CPoint at = CellCentre(browser, picture);
        MoveMouse(at.x, at.y);
        HoldButtons(2);
        Step();
        HoldButtons(0);
        Step();
        return dynamic_cast<CJMenuItem*>(FindByTitle(Screen(), title));
    };
    auto run = [this](CJMenuItem* item) {
        {
            // The scope covers only Execute and ends before the Step, so the entry runs as it
            // would while a message is being handled, and the Step then carries on from there.
            CJWindowDispatchScope dispatch;
            item->Execute();
        }
        Step();
    };

    // With nothing selected "Open" is offered but cannot run.
    browser->ShowContextMenu();
    auto* open = dynamic_cast<CJMenuItem*>(FindByTitle(Screen(), "Open"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->IsEnabled());
    open->GetMenu()->CloseAll();
    Step();

    CJMenuItem* dependencies = menuItem("Brows Asset Dependencies");
    ASSERT_NE(dependencies, nullptr);
    // The right click alone has selected the cell, and both menu entries act on that selection.
    EXPECT_EQ(browser->GetSelection(), picture);
    EXPECT_TRUE(dependencies->IsEnabled());
    run(dependencies);
    // The window opened last is the screen's first child.
    auto* opened = dynamic_cast<CAssetDependencyBrowserWindow*>(Screen()->GetFirstChild());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetChosenList(), &DefaultFrameList);
    EXPECT_EQ(opened->GetAssetListBox()->GetCurSel(), DefaultFrameList.Find("Large Folder"));
    // Closed so that the next right click reaches the browser and not this window.
    opened->Close();
    Step();

    open = menuItem("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsEnabled());
    run(open);
    // With a select command given, "Open" runs it just as a double click does. The window is not
    // used after this.
    EXPECT_EQ(runs, 1);
}
