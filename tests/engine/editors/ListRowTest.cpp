// The row of a list property: the combo stores a new choice inside one undo checkpoint and
// nothing for the chosen item, a rebuild flag rebuilds on a change and on Enter, and "Browse"
// is offered only for an unfiltered list the thumbnail browser can show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editors/ImageBrowser.h"
#include "editors/ListPropertyEditor.h"
#include "gui/JComboBox.h"
#include "image/FrameList.h"
#include "object/ListFilter.h"
#include "object/NewFileOptions.h"
#include "object/PropertyDeclaration.h"
#include "object/Undo.h"
#include "PngWriter.h"

namespace {

// Shows every item: what matters is that the property has a filter.
class CEveryItemFilter : public CListFilter {
public:
    bool ShouldItemBeIncluded(CVirtualArray*, unsigned int) const override { return true; }
};

CEveryItemFilter s_EveryItem;

// The new-item options of the part list: its dialog is a plain window titled "Dialog".
class CPartTestOptions : public CNewFileOptions {
public:
    CJWindow* CreateNewFileDialog(CJWindow* parent) override
    {
        s_pOpened = this;
        return new CProbeWindow(parent, "Dialog");
    }
    // The options whose dialog opened last.
    static inline CPartTestOptions* s_pOpened = nullptr;
};

// A list of parts that can be previewed and grows by blank items or through new-item options,
// recording what it was asked.
class CPartTestList : public CSimpleVirtualArray {
public:
    static constexpr unsigned int kStartCount = 3;

    CPartTestList() { Reset(); }
    // Back to its first two parts, nothing recorded, adding allowed.
    void Reset()
    {
        m_Parts.clear();
        m_Names.clear();
        for (const char* name : {"First", "Second", "Deep/Third"})
            AddPart(name);
        m_Previewed.clear();
        m_PreviewValues.clear();
        m_AddAllowed = true;
        m_OffersOptions = false;
        m_AddedFrom.clear();
        m_CopiedSize = -1;
    }
    const char* GetString(unsigned int i) override { return i < m_Names.size() ? m_Names[i].c_str() : ""; }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return unsigned(m_Parts.size()); }
    bool ContainsCObjects() override { return true; }
    CObject* GetCObject(unsigned int i) override { return i < m_Parts.size() ? m_Parts[i].get() : nullptr; }
    CObject* GetRootParentCObject(unsigned int i) override { return GetCObject(i); }
    bool CanPreview() override { return true; }
    CJString GetPreviewButtonName() override { return CJString("Hear"); }
    void Preview(unsigned int i) override { m_Previewed.push_back(i); }
    void NotifyPreviewValueChanged(unsigned int i) override { m_PreviewValues.push_back(i); }
    bool CanAddBlank(bool* allowedNow) override
    {
        *allowedNow = m_AddAllowed;
        return true;
    }
    unsigned int Add(const char*) override { return AddPart("Blank"); }
    CNewFileOptions* AlocateAndSetNewFileOptions() override
    {
        if (!m_OffersOptions)
            return nullptr;
        CNewFileOptions* options = new CPartTestOptions;
        options->m_TypeName = "Part";
        return options;
    }
    unsigned int AddUsingNewFileOptions(CNewFileOptions* options) override
    {
        m_AddedFrom.push_back(std::string(options->m_Title.GetCharPtr()) + " in '" + options->m_Location.GetCharPtr() +
                              "'");
        const auto* copied = dynamic_cast<const CEditorTestPart*>(options->GetPrototypeToCopy());
        m_CopiedSize = copied ? copied->m_Size : -1;
        return AddPart("Deep/Made");
    }

    std::vector<unsigned int> m_Previewed;
    std::vector<unsigned int> m_PreviewValues;
    bool m_AddAllowed = true;
    bool m_OffersOptions = false;
    // Per item made from options: its title and location.
    std::vector<std::string> m_AddedFrom;
    int m_CopiedSize = -1;  // the size of the copied prototype (-1: none)

private:
    unsigned int AddPart(const char* name)
    {
        m_Parts.push_back(std::make_unique<CEditorTestPart>());
        m_Names.push_back(name);
        return unsigned(m_Parts.size() - 1);
    }

    std::vector<std::unique_ptr<CEditorTestPart>> m_Parts;
    std::vector<std::string> m_Names;
};

CPartTestList& PartList()
{
    static CPartTestList s_List;
    return s_List;
}

// What the window was asked to edit next.
struct CSelection {
    CObject* m_pObject = nullptr;
    CObject* m_pFileObject = nullptr;
    CObject* m_pCurrent = nullptr;
    int m_Count = 0;
};
CSelection s_Selection;

}  // namespace

// Colour rows over a fixed list, one rebuilding the window when it changes, and picture rows
// over the frame list, one filtered.
class CListRowTestObject : public CObject {
    DECLARE_PERSISTENT_CLASS(CListRowTestObject, CObject)
    CListRowTestObject() { InitProperties(); }
    ~CListRowTestObject() override { FreeProperties(); }

    unsigned int m_Colour = 0;
    unsigned int m_Shade = 0;
    unsigned int m_Picture = 0;
    unsigned int m_Filtered = 0;
    unsigned int m_Part = 0;
};

IMPLEMENT_PERSISTENT_CLASS(CListRowTestObject, 1.0f)

void CListRowTestObject::AddProperties()
{
    auto d = Declare<CListRowTestObject>();
    d.List("Colour", &CListRowTestObject::m_Colour, GetEditorTestColourList()).Default("Green");
    d.List("Shade", &CListRowTestObject::m_Shade, GetEditorTestColourList())
        .Default("Green")
        .RebuildDialogWhenValueChanges();
    d.List("Picture", &CListRowTestObject::m_Picture, &DefaultFrameList);
    d.List("Filtered Picture", &CListRowTestObject::m_Filtered, &DefaultFrameList).Filter(&s_EveryItem);
    d.List("Part", &CListRowTestObject::m_Part, &PartList());
}

class CListRowTest : public CObjectEditorTest {
protected:
    void SetUp() override
    {
        CObjectEditorTest::SetUp();
        m_Object.ResetToDefault();
        s_pDocument = &m_Object;
        s_pUndo = std::make_unique<CUndo>();
        CUndo::SetInstanceFunctionPointer([] { return &Undo(); });
        CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pDocument; });
        CUndo::ClearLastCheckpointReason();
    }
    void TearDown() override
    {
        CListPropertyEditor::SetBrowserOpener(nullptr);
        CObjectEditorTest::TearDown();
        PartList().Reset();
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pUndo.reset();
        s_pDocument = nullptr;
    }
    static CUndo& Undo() { return *s_pUndo; }
    static void Press(CJButton* button)
    {
        CJWindowDispatchScope dispatch;
        button->Pressed();
    }
    static unsigned int ColourIndex(const char* name) { return GetEditorTestColourList()->Find(name); }
    // A choice in the combo's list, reported as the list reports it.
    static void Choose(CListPropertyEditor* row, unsigned int index)
    {
        CJWindowDispatchScope dispatch;
        row->GetCombo()->SetCurSel(index, eNotifyParent);
    }

    // Each test records into an undo manager of its own.
    static inline std::unique_ptr<CUndo> s_pUndo;
    static inline CObject* s_pDocument = nullptr;
    CListRowTestObject m_Object;
};

TEST_F(CListRowTest, OnlyANewChoiceIsStoredInACheckpointAndRebuildsWhenAsked)
{
    Open(&m_Object);
    CObjectEditor* window = Window();
    auto* colour = RowAs<CListPropertyEditor>("Colour");
    auto* shade = RowAs<CListPropertyEditor>("Shade");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(colour->GetCombo()->GetCurSel(), ColourIndex("Green"));

    // The chosen item again: no checkpoint, no rebuild, in either row.
    Choose(colour, ColourIndex("Green"));
    Choose(shade, ColourIndex("Green"));
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(m_Object.m_Colour, ColourIndex("Green"));

    // A new item is stored, undoably; a row without the flag keeps the window.
    Choose(colour, ColourIndex("Blue"));
    EXPECT_EQ(m_Object.m_Colour, ColourIndex("Blue"));
    EXPECT_TRUE(Undo().CanUndo());
    EXPECT_EQ(Window(), window);

    // With the flag the window is rebuilt over the same object, showing the stored value.
    Choose(shade, ColourIndex("Red"));
    EXPECT_EQ(m_Object.m_Shade, ColourIndex("Red"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_NE(Window(), window);
    EXPECT_EQ(Window()->GetObject(), &m_Object);
    EXPECT_EQ(RowAs<CListPropertyEditor>("Shade")->GetCombo()->GetCurSel(), ColourIndex("Red"));

    // Undo gives the value before the choice back.
    ASSERT_TRUE(Undo().Undo(&m_Object));
    EXPECT_EQ(m_Object.m_Shade, ColourIndex("Green"));
}

TEST_F(CListRowTest, EnterRebuildsTheWindowOnlyWithTheRebuildFlagAndChangesNothing)
{
    struct CCase {
        const char* m_Row;
        bool m_Rebuilds;
    };
    for (const CCase& c : {CCase{"Colour", false}, CCase{"Shade", true}}) {
        Open(&m_Object);
        CObjectEditor* window = Window();
        auto* row = RowAs<CListPropertyEditor>(c.m_Row);
        ASSERT_NE(row, nullptr) << c.m_Row;
        window->SetCurPropertyEditor(row);
        ASSERT_EQ(window->GetCurPropertyEditor(), row) << c.m_Row;
        Type(kCharEnter);
        Step();
        EXPECT_EQ(Window() != window, c.m_Rebuilds) << c.m_Row;
        EXPECT_EQ(m_Object.m_Colour, ColourIndex("Green")) << c.m_Row;
        EXPECT_EQ(m_Object.m_Shade, ColourIndex("Green")) << c.m_Row;
        EXPECT_FALSE(Undo().CanUndo()) << c.m_Row;
        ASSERT_NE(Window(), nullptr);
        Window()->Close(false);
        Step();
    }
}

TEST_F(CListRowTest, BrowseIsOfferedForAnUnfilteredListWithPicturesOnceABrowserExists)
{
    // The frame list is registered with its picture factory, over an empty data folder.
    RebuildList(&DefaultFrameList, "Frames", "Resources");

    // Without a browser no row offers it.
    Open(&m_Object);
    EXPECT_EQ(RowAs<CListPropertyEditor>("Picture")->GetBrowseButton(), nullptr);
    EXPECT_EQ(FindByTitle(Window(), "Browse"), nullptr);

    static CListPropertyEditor* s_pOpenedFor = nullptr;
    s_pOpenedFor = nullptr;
    CListPropertyEditor::SetBrowserOpener([](CListPropertyEditor* row) { s_pOpenedFor = row; });
    Open(&m_Object);
    auto* picture = RowAs<CListPropertyEditor>("Picture");
    auto* filtered = RowAs<CListPropertyEditor>("Filtered Picture");
    // Lists without pictures and filtered lists never offer it.
    EXPECT_EQ(RowAs<CListPropertyEditor>("Colour")->GetBrowseButton(), nullptr);
    EXPECT_EQ(filtered->GetBrowseButton(), nullptr);
    ASSERT_NE(picture->GetBrowseButton(), nullptr);
    EXPECT_STREQ(picture->GetBrowseButton()->GetTitleASCII(), "Browse");
    {
        CJWindowDispatchScope dispatch;
        picture->GetBrowseButton()->Pressed();
    }
    EXPECT_EQ(s_pOpenedFor, picture);
    DefaultFrameList.UnloadAllItems();
}

TEST_F(CListRowTest, BrowsePicksAValueAndTheRowShowsIt)
{
    for (const char* name : {"Resources/Bricks/Red.PNG", "Resources/Bricks/Blue.PNG", "Resources/Sky.PNG"})
        WriteWholeFile(m_Folder->Data(name), MakePngFile(4, 4, 0, 8, std::string(16, char(128))));
    RebuildList(&DefaultFrameList, "Frames", "Resources");
    CJWindow::INIFileName = "Windows.INI";
    InstallImageBrowserHooks();
    const unsigned int red = DefaultFrameList.Find("Bricks/Red");
    const unsigned int blue = DefaultFrameList.Find("Bricks/Blue");
    m_Object.m_Picture = red;
    Open(&m_Object);
    auto* row = RowAs<CListPropertyEditor>("Picture");
    ASSERT_NE(row->GetBrowseButton(), nullptr);
    ClickOn(row->GetBrowseButton());

    // The list's browser, modal, on the current value's folder with the value selected.
    auto* browser = dynamic_cast<CImageBrowserFrameWindow*>(FindByTitle(Screen(), "Frames Browser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->GetModalFlag());
    browser->SetPosAndSize(0, 0, 390, 290);
    EXPECT_EQ(browser->GetCurSel(), red);
    ASSERT_NE(browser->GetSelectButton(), nullptr);
    EXPECT_STREQ(browser->GetSelectButton()->GetTitleASCII(), "Select");

    // A folder cannot be picked; an item can.
    browser->GetBrowser()->SelectItemByListPosition(0);
    EXPECT_FALSE(browser->GetSelectButton()->IsEnabled());
    browser->SetCurSel(blue);
    EXPECT_TRUE(browser->GetSelectButton()->IsEnabled());
    EXPECT_STREQ(browser->GetSelectionName()->GetTitleASCII(), "Blue");
    ClickOn(browser->GetSelectButton());
    EXPECT_EQ(FindByTitle(Screen(), "Frames Browser"), nullptr);
    EXPECT_EQ(m_Object.m_Picture, blue);
    EXPECT_EQ(RowAs<CListPropertyEditor>("Picture")->GetCombo()->GetCurSel(), blue);
    EXPECT_TRUE(Undo().CanUndo());
    DefaultFrameList.UnloadAllItems();
}

TEST_F(CListRowTest, EditPreviewAndNewActOnTheListsItems)
{
    s_Selection = CSelection();
    CObjectEditor::SetHooks(
        [](CObject* object, CObject* fileObject, CObject* current) {
            s_Selection = {object, fileObject, current, s_Selection.m_Count + 1};
        },
        nullptr);
    m_Object.m_Part = 1;
    Open(&m_Object);
    auto* row = RowAs<CListPropertyEditor>("Part");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetEditButton(), nullptr);
    ASSERT_NE(row->GetPreviewButton(), nullptr);
    ASSERT_NE(row->GetBlankItemButton(), nullptr);
    EXPECT_STREQ(row->GetEditButton()->GetTitleASCII(), "Edit");
    EXPECT_STREQ(row->GetPreviewButton()->GetTitleASCII(), "Hear");
    EXPECT_STREQ(row->GetBlankItemButton()->GetTitleASCII(), "New");
    EXPECT_TRUE(row->GetBlankItemButton()->IsEnabled());
    // The list makes no new-file options: no "New" and "Duplicate" through them.
    EXPECT_EQ(row->GetNewButton(), nullptr);
    EXPECT_EQ(row->GetDuplicateButton(), nullptr);
    // A list of names has none of these buttons.
    auto* colour = RowAs<CListPropertyEditor>("Colour");
    EXPECT_EQ(colour->GetEditButton(), nullptr);
    EXPECT_EQ(colour->GetPreviewButton(), nullptr);
    EXPECT_EQ(colour->GetBlankItemButton(), nullptr);

    // "Edit" opens the current item as its own file, coming from the edited object.
    Press(row->GetEditButton());
    EXPECT_EQ(s_Selection.m_Count, 1);
    EXPECT_EQ(s_Selection.m_pObject, PartList().GetCObject(1));
    EXPECT_EQ(s_Selection.m_pFileObject, PartList().GetCObject(1));
    EXPECT_EQ(s_Selection.m_pCurrent, &m_Object);

    // The preview plays the current item; a new choice is told to the list.
    Press(row->GetPreviewButton());
    EXPECT_EQ(PartList().m_Previewed, std::vector<unsigned int>{1});
    Choose(row, 0);
    EXPECT_EQ(m_Object.m_Part, 0u);
    EXPECT_EQ(PartList().m_PreviewValues, std::vector<unsigned int>{0});

    // A blank item is added, chosen, told, and opened.
    Press(row->GetBlankItemButton());
    const unsigned int blank = CPartTestList::kStartCount;
    ASSERT_EQ(PartList().GetNumItems(), blank + 1);
    EXPECT_EQ(m_Object.m_Part, blank);
    EXPECT_EQ(row->GetCombo()->GetCurSel(), blank);
    EXPECT_EQ(PartList().m_PreviewValues, (std::vector<unsigned int>{0, blank}));
    EXPECT_EQ(s_Selection.m_Count, 2);
    EXPECT_EQ(s_Selection.m_pObject, PartList().GetCObject(blank));
    EXPECT_EQ(s_Selection.m_pCurrent, &m_Object);

    // While the list does not allow adding, its "New" is shown disabled.
    PartList().m_AddAllowed = false;
    Open(&m_Object);
    ASSERT_NE(RowAs<CListPropertyEditor>("Part")->GetBlankItemButton(), nullptr);
    EXPECT_FALSE(RowAs<CListPropertyEditor>("Part")->GetBlankItemButton()->IsEnabled());
}

TEST_F(CListRowTest, NewAndDuplicateOpenTheListsDialogAndTheRowTakesTheItemItMakes)
{
    s_Selection = CSelection();
    CObjectEditor::SetHooks(
        [](CObject* object, CObject* fileObject, CObject* current) {
            s_Selection = {object, fileObject, current, s_Selection.m_Count + 1};
        },
        nullptr);
    PartList().m_OffersOptions = true;
    static_cast<CEditorTestPart*>(PartList().GetCObject(2))->m_Size = 7;
    m_Object.m_Part = 2;
    Open(&m_Object);
    auto* row = RowAs<CListPropertyEditor>("Part");
    ASSERT_NE(row->GetNewButton(), nullptr);
    ASSERT_NE(row->GetDuplicateButton(), nullptr);
    EXPECT_STREQ(row->GetNewButton()->GetTitleASCII(), "New");
    EXPECT_STREQ(row->GetDuplicateButton()->GetTitleASCII(), "Duplicate");

    // "Duplicate" proposes the chosen item's folder and a copy of the item, in a modal dialog.
    CPartTestOptions::s_pOpened = nullptr;
    Press(row->GetDuplicateButton());
    ASSERT_NE(CPartTestOptions::s_pOpened, nullptr);
    CJWindow* dialog = FindByTitle(Screen(), "Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetModalFlag());
    EXPECT_NE(CPartTestOptions::s_pOpened->GetPrototypeToCopy(), PartList().GetCObject(2));

    // Its save adds the item; the row stores and shows it, and the item opens.
    CPartTestOptions::s_pOpened->GetSaveCommand()->Execute();
    ASSERT_EQ(PartList().m_AddedFrom, std::vector<std::string>{"Create new Part in 'Deep'"});
    EXPECT_EQ(PartList().m_CopiedSize, 7);
    EXPECT_EQ(m_Object.m_Part, 3u);
    EXPECT_EQ(row->GetCombo()->GetCurSel(), 3u);
    EXPECT_TRUE(Undo().CanUndo());
    EXPECT_EQ(s_Selection.m_pObject, PartList().GetCObject(3));
    EXPECT_EQ(s_Selection.m_pCurrent, &m_Object);

    // "New" copies nothing.
    Open(&m_Object);
    row = RowAs<CListPropertyEditor>("Part");
    CPartTestOptions::s_pOpened = nullptr;
    Press(row->GetNewButton());
    ASSERT_NE(CPartTestOptions::s_pOpened, nullptr);
    EXPECT_EQ(CPartTestOptions::s_pOpened->GetPrototypeToCopy(), nullptr);
}
