// The list browser: the chosen list and the buttons it offers, remembered between openings;
// "Edit" only on an item; "New" and "Duplicate" proposing the selected folder and making the
// item through the new-file dialog; the item list following the window's size within its
// limits. And what installing the editors makes live: new files and the layout list's items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetTreeTestSupport.h"
#include "editors/ListBrowserWindow.h"
#include "editors/PropertyEditorMakers.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"
#include "layout/FrameOverlayBrowserItem.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "runtime/Config.h"

namespace {

// What the property window was asked to edit.
struct CEdited {
    CObject* m_pObject = nullptr;
    CObject* m_pFileObject = nullptr;
    CObject* m_pCurrent = nullptr;
    int m_Count = 0;
};
CEdited s_Edited;

}  // namespace

class CListBrowserTest : public CAssetTreeTest {
protected:
    void SetUp() override
    {
        CAssetTreeTest::SetUp();
        s_Edited = CEdited();
        CObjectEditor::SetHooks(
            [](CObject* object, CObject* fileObject, CObject* current) {
                s_Edited = {object, fileObject, current, s_Edited.m_Count + 1};
            },
            nullptr);
    }

    CListBrowserWindow* OpenBrowser()
    {
        auto* browser = new CListBrowserWindow(Screen());
        Screen()->AddChild(browser, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent);
        return browser;
    }
    static void ChooseList(CListBrowserWindow* browser, const char* name)
    {
        const unsigned int index = CFileListList::Instance()->Find(name);
        ASSERT_NE(index, CVirtualArray::NotFound) << name;
        CJWindowDispatchScope dispatch;
        browser->GetListChooser()->SetCurSel(index, eNotifyParent);
    }
    CListBrowserWindow* OpenOnGadgets()
    {
        CListBrowserWindow* browser = OpenBrowser();
        ChooseList(browser, "Gadgets");
        return browser;
    }
    // Selects the item of that index, or with a null name the folder line "Lamps".
    static void Select(CListBrowserWindow* browser, const char* item)
    {
        CJListBox* list = browser->GetItemList();
        CJWindowDispatchScope dispatch;
        if (!item) {
            uint32_t line = 0;
            while (line < list->GetNumLines() && list->GetItemText(line).Compare("Lamps"))
                ++line;
            ASSERT_LT(line, list->GetNumLines());
            list->SetCurSel(list->GetItemsOriginalItemNumber(line), eNotifyParent);
            ASSERT_GE(list->GetCurSel(), GadgetList().GetNumItems());
            return;
        }
        const unsigned int index = Gadget(item);
        ASSERT_NE(index, CVirtualArray::NotFound) << item;
        list->ExpandToShowNode(index);
        list->SetCurSel(index, eNotifyParent);
        ASSERT_EQ(list->GetCurSel(), index) << item;
    }
    static std::vector<std::string> Lines(CListBrowserWindow* browser)
    {
        std::vector<std::string> lines;
        CJListBox* list = browser->GetItemList();
        for (uint32_t line = 0; line < list->GetNumLines(); ++line)
            lines.push_back(list->GetItemText(line).GetCharPtr());
        return lines;
    }
    // The file of a gadget below the data folder, as written.
    std::string GadgetFile(const std::string& name) const { return ReadWholeFile(m_Folder->Data("Gadgets/" + name)); }
};

TEST_F(CListBrowserTest, TheChosenListShowsWithWhatItOffersAndIsRemembered)
{
    CJWindow::INIFileName = "./Windows.INI";
    CListBrowserWindow* browser = OpenBrowser();
    EXPECT_STREQ(browser->GetTitleASCII(), "List Browser");
    ChooseList(browser, "Gadgets");
    EXPECT_EQ(browser->GetList(), &GadgetList());
    // The list's folders and items, as its tree holds them.
    EXPECT_EQ(Lines(browser), (std::vector<std::string>{"Lamps", "Desk", "Plain"}));
    EXPECT_TRUE(browser->GetEditButton()->IsEnabled());
    EXPECT_TRUE(browser->GetNewButton()->IsEnabled());
    EXPECT_TRUE(browser->GetDuplicateButton()->IsEnabled());
    ASSERT_NE(browser->GetNewFileOptions(), nullptr);

    // A list without a save extension makes no new files; its items can still be edited.
    ChooseList(browser, "Gadget Notes");
    EXPECT_EQ(Lines(browser), (std::vector<std::string>{"First"}));
    EXPECT_TRUE(browser->GetEditButton()->IsEnabled());
    EXPECT_FALSE(browser->GetNewButton()->IsEnabled());
    EXPECT_FALSE(browser->GetDuplicateButton()->IsEnabled());
    EXPECT_EQ(browser->GetNewFileOptions(), nullptr);

    // The next browser opens on the list chosen last; a name no list has gives the first list.
    CJString stored;
    ASSERT_TRUE(ReadValueStringFromIniFile(CJWindow::INIFileName.GetCharPtr(), "List Browser", "Selected List",
                                           eINILocationUserData, stored));
    EXPECT_STREQ(stored.GetCharPtr(), "Gadget Notes");
    browser->Close();
    browser = OpenBrowser();
    EXPECT_EQ(browser->GetList(), &GadgetNoteList());
    browser->Close();
    WriteINIString(CJWindow::INIFileName.GetCharPtr(), "List Browser", "Selected List", "Nowhere");
    browser = OpenBrowser();
    EXPECT_EQ(browser->GetListChooser()->GetCurSel(), 0u);
    EXPECT_EQ(browser->GetList(), CFileListList::Instance()->GetListInfoByIndex(0)->m_pList);
}

TEST_F(CListBrowserTest, EditOpensOnlyASelectedItemAndEscCloses)
{
    CListBrowserWindow* browser = OpenOnGadgets();
    // Nothing selected, then a folder: nothing opens.
    Press(browser->GetEditButton());
    Select(browser, nullptr);
    Press(browser->GetEditButton());
    EXPECT_EQ(s_Edited.m_Count, 0);

    // An item opens as its own file, from the button, Enter and a double click alike.
    Select(browser, "Plain");
    Press(browser->GetEditButton());
    EXPECT_EQ(s_Edited.m_Count, 1);
    EXPECT_EQ(s_Edited.m_pObject, GadgetList().GetObject("Plain"));
    EXPECT_EQ(s_Edited.m_pFileObject, s_Edited.m_pObject);
    EXPECT_EQ(s_Edited.m_pCurrent, nullptr);
    Key(browser, kCharEnter);
    EXPECT_EQ(s_Edited.m_Count, 2);
    {
        CJWindowDispatchScope dispatch;
        browser->ParentNotify(browser->GetItemList(), eNotifyActivated);
    }
    EXPECT_EQ(s_Edited.m_Count, 3);

    CJWindowPointer alive(browser);
    Key(browser, kCharEscape);
    EXPECT_EQ(alive.Get(), nullptr);
}

TEST_F(CListBrowserTest, NewProposesTheSelectedFolderAndDuplicateNeedsASelectedItem)
{
    CListBrowserWindow* browser = OpenOnGadgets();
    // "Duplicate" with nothing selected opens nothing.
    Press(browser->GetDuplicateButton());
    EXPECT_EQ(Dialog(), nullptr);

    struct CCase {
        const char* m_Selected;  // null: the folder "Lamps"
        const char* m_Location;
    };
    for (const CCase& c : {CCase{nullptr, "Lamps"}, CCase{"Lamps/Desk", "Lamps"}, CCase{"Plain", ""}}) {
        SCOPED_TRACE(c.m_Selected ? c.m_Selected : "the folder");
        Select(browser, c.m_Selected);
        Press(browser->GetNewButton());
        CNewFileDialog* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->GetModalFlag());
        EXPECT_STREQ(dialog->GetLocationField()->GetTitleASCII(), c.m_Location);
        EXPECT_EQ(browser->GetNewFileOptions()->GetPrototypeToCopy(), nullptr);
        Press(dialog->GetCancelButton());
        EXPECT_EQ(Dialog(), nullptr);
    }
}

TEST_F(CListBrowserTest, NewAndDuplicateMakeTheItemSaveItAndSelectIt)
{
    CListBrowserWindow* browser = OpenOnGadgets();

    // "Duplicate" copies the selected lamp into its folder; no class is offered for a copy.
    Select(browser, "Lamps/Desk");
    Press(browser->GetDuplicateButton());
    auto* dialog = dynamic_cast<CNewFileDialogCObject*>(Dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetClassChooser(), nullptr);
    dialog->GetNameField()->SetTitle(CJString("Copy"));
    Press(dialog->GetSaveButton());
    EXPECT_EQ(Dialog(), nullptr);
    const unsigned int copy = Gadget("Lamps/Copy");
    ASSERT_NE(copy, CVirtualArray::NotFound);
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), copy);
    const std::string copied = GadgetFile("Lamps/Copy.Gadget.txt");
    EXPECT_EQ(copied.rfind("CGadgetLamp", 0), 0u) << copied;
    EXPECT_NE(copied.find("Power=7"), std::string::npos) << copied;
    EXPECT_NE(GadgetList().GetObject(copy), GadgetList().GetObject("Lamps/Desk"));

    // "New" offers both classes; the chosen one is made with its defaults.
    Select(browser, "Plain");
    Press(browser->GetNewButton());
    dialog = dynamic_cast<CNewFileDialogCObject*>(Dialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetClassChooser(), nullptr);
    {
        const unsigned int lamp = dialog->GetClassList().Find("GadgetLamp");
        ASSERT_NE(lamp, CVirtualArray::NotFound);
        CJWindowDispatchScope dispatch;
        dialog->GetClassChooser()->SetCurSel(lamp, eNotifyParent);
    }
    dialog->GetNameField()->SetTitle(CJString("Fresh"));
    Press(dialog->GetSaveButton());
    const unsigned int fresh = Gadget("Fresh");
    ASSERT_NE(fresh, CVirtualArray::NotFound);
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), fresh);
    EXPECT_EQ(GadgetList().GetObject(fresh)->GetClassInfo(), CGadgetLamp::SGetClassInfo());
    EXPECT_EQ(GadgetFile("Fresh.Gadget.txt").rfind("CGadgetLamp", 0), 0u);

    // The files were written whole: nothing else is left in the folders.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder->Data("Gadgets")))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), m_Folder->Data("Gadgets")).generic_string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Fresh.Gadget.txt", "Lamps/Copy.Gadget.txt", "Lamps/Desk.Gadget.txt",
                                               "Plain.Gadget.txt"}));
}

TEST_F(CListBrowserTest, TheItemListFollowsTheWindowsSizeWithinItsLimits)
{
    CListBrowserWindow* browser = OpenOnGadgets();
    CJListBox* list = browser->GetItemList();
    const int width = list->GetWidth();
    const int height = list->GetHeight();
    const int buttonGap = browser->GetHeight() - browser->GetEditButton()->GetPos().top;

    browser->SetSize(browser->GetWidth() + 40, browser->GetHeight() + 30);
    EXPECT_EQ(list->GetWidth(), width + 40);
    EXPECT_EQ(list->GetHeight(), height + 30);
    EXPECT_EQ(browser->GetListChooser()->GetWidth(), width + 40);
    EXPECT_EQ(browser->GetHeight() - browser->GetEditButton()->GetPos().top, buttonGap);
    EXPECT_EQ(browser->GetNewButton()->GetPos().top, browser->GetEditButton()->GetPos().top);

    // A height that would leave the list lower than 30 pixels keeps its size; 30 is taken.
    const int top = list->GetPos().top;
    const int below = browser->GetHeight() - list->GetPos().bottom;
    const int wide = browser->GetWidth();
    browser->SetSize(wide, top + below + 29);
    EXPECT_EQ(list->GetHeight(), height + 30);
    browser->SetSize(wide, top + below + 30);
    EXPECT_EQ(list->GetHeight(), 30);
    EXPECT_EQ(browser->GetHeight() - browser->GetEditButton()->GetPos().top, buttonGap);

    // The window is never narrower than its title, which leaves the list wider than 10 pixels;
    // the list follows it down to there.
    const int spacing = browser->GetSpacingX();
    browser->SetSize(1, top + below + 30);
    EXPECT_EQ(browser->GetWidth(), browser->GetMinimumWidth());
    ASSERT_GT(browser->GetMinimumWidth() - spacing - list->GetPos().left, 10);
    EXPECT_EQ(list->GetWidth(), browser->GetMinimumWidth() - spacing - list->GetPos().left);
    EXPECT_EQ(list->GetHeight(), 30);
}

TEST_F(CListBrowserTest, InstallingTheEditorsMakesNewFilesAndLayoutItemsLive)
{
    CNewFileOptionsCObject::SetMaker(nullptr);
    EXPECT_EQ(GadgetList().AlocateAndSetNewFileOptions(), nullptr);
    InstallNewFileDialogs();
    std::unique_ptr<CNewFileOptions> options(GadgetList().AlocateAndSetNewFileOptions());
    EXPECT_NE(dynamic_cast<CNewFileDialogOptionsCObject*>(options.get()), nullptr);

    InstallPropertyEditorMakers();
    EXPECT_EQ(FrameOverlayOptionsList.GetImageBrowserBridgeFactory(), &FrameOverlayToImageBrowserBridgeFactory);
    BuildFrameOverlayOptionsList();
    const CFileListListItem* entry = CFileListList::Instance()->GetListInfo(&FrameOverlayOptionsList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_pImageBrowserBridgeFactory, &FrameOverlayToImageBrowserBridgeFactory);
}
