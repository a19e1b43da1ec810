// The level editor's scrap book and clipboard view: scraps listed newest first with their
// comments, kept in the user data folder between openings, copied back and deleted; the window's
// layout as it is resized; a file that cannot be read left as it is, a write that fails reported
// with nothing lost; what the clipboard view shows; and how the scrap book looks in the editor's
// theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailingSaves.h"
#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "game/core/LevelEditorOptions.h"
#include "game/editor/ScrapBook.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "object/JStringProperty.h"
#include "object/ObjectClipboard.h"
#include "object/PropertyDeclaration.h"
#include "runtime/SaveAtQuit.h"

namespace {

// The "Comment" a designer gives an object in the property window, usable on the editor's
// options (the object scraps of these tests).
const CJStringProperty* CommentProperty()
{
    static CProperty* const s_pComment = [] {
        CProperty* property = CStringElement("Comment").Make();
        CLevelEditorOptions::SGetClassInfo()->RegisterDynamicProperty(property,
                                                                      CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return static_cast<const CJStringProperty*>(s_pComment);
}

// Options that differ from the defaults, with a comment when one is given.
CLevelEditorOptions* NewOptions(unsigned int snapDistance, const char* comment = nullptr)
{
    auto* options = new CLevelEditorOptions;
    options->ResetToDefault();
    options->m_SnapDistance = snapDistance;
    if (comment)
        CommentProperty()->SetInternalValue(options->AddWithDefaultValue(CommentProperty()), CJString(comment));
    return options;
}

std::string DescriptionOf(CObject* object)
{
    CJString description;
    object->GetDescription(description, nullptr);
    return description.GetCharPtr();
}

template <class TBase>
class CScrapBookTestBase : public TBase {
protected:
    void SetUp() override
    {
        TBase::SetUp();
        CommentProperty();
        ClearClipboard();
    }
    void TearDown() override
    {
        ClearClipboard();
        TBase::TearDown();
        CScrapBookWindow::DiscardScrapsKeptInMemory();
    }

    // Neither text nor an object on the clipboard.
    static void ClearClipboard()
    {
        CClipboard::Instance()->SetText(CJString());
        CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, nullptr, 0);
    }
    // Only the text on the clipboard.
    static void ClipText(const char* text)
    {
        ClearClipboard();
        CGuiTest::SetClipboardText(text);
    }
    // Only the object on the clipboard (the object is deleted).
    static void ClipObject(CObject* object)
    {
        ClearClipboard();
        CObjectClipboard::Instance()->CopyToClipboard(object);
        delete object;
    }

    CScrapBookWindow* OpenScrapBook()
    {
        auto* window = new CScrapBookWindow(this->Screen());
        this->Screen()->OpenWindow(window, eWinPosKeep);
        return window;
    }
    // The rows as the list shows them, top to bottom.
    static std::vector<std::string> Rows(CScrapBookWindow* window)
    {
        std::vector<std::string> rows;
        CJListBox* list = window->GetListBox();
        for (uint32_t line = 0; line < list->GetNumLines(); ++line)
            rows.push_back(list->GetItemText(line).GetCharPtr());
        return rows;
    }
    static void SelectLine(CScrapBookWindow* window, uint32_t line)
    {
        window->GetListBox()->SetCurSelBySortedItemNumber(line, eDoNotNotifyParent);
    }
    std::string BookFile() const { return this->m_Folder->User(CScrapBookData::kFileName); }
};

using ScrapBookTest = CScrapBookTestBase<CSettingsGuiTest>;

}  // namespace

TEST_F(ScrapBookTest, AddedScrapsAreListedNewestFirstWithTheirComments)
{
    CScrapBookWindow* window = OpenScrapBook();
    EXPECT_TRUE(CScrapBookWindow::IsOpen());
    EXPECT_TRUE(Rows(window).empty());
    EXPECT_FALSE(window->GetReadFailed());
    ASSERT_EQ(window->GetHeader()->GetNumColumns(), 3u);
    EXPECT_STREQ(window->GetHeader()->GetColumn(0)->m_Name.GetCharPtr(), "#");
    EXPECT_STREQ(window->GetHeader()->GetColumn(1)->m_Name.GetCharPtr(), "Contents");
    EXPECT_STREQ(window->GetHeader()->GetColumn(2)->m_Name.GetCharPtr(), "Comment");

    // Nothing on the clipboard: nothing is added.
    window->DoAdd();
    EXPECT_TRUE(Rows(window).empty());

    ClipText("Brick#12");
    window->DoAdd();
    ClipText("two\tcolumns\r\nand a line");
    window->DoAdd();
    CLevelEditorOptions* options = NewOptions(9, "Snap for the caves");
    const std::string description = DescriptionOf(options);
    ClipObject(options);
    window->DoAdd();

    // Tabs and line breaks of a scrap stay inside its cell.
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\t" + description + "\tSnap for the caves",
                                                      "2\ttwo columns  and a line\t", "3\tBrick#12\t"}));
    EXPECT_EQ(window->GetListBox()->GetCurSelLine(), 0u);
    ASSERT_EQ(window->GetData()->GetNumScraps(), 3u);
    EXPECT_EQ(static_cast<CLevelEditorOptions*>(window->GetData()->GetScrap(0))->m_SnapDistance, 9u);
    // The comment is the row's tool tip too; rows without one have none.
    EXPECT_STREQ(window->GetListContents()->GetToolTip(0).GetCharPtr(), "Snap for the caves");
    EXPECT_TRUE(window->GetListContents()->GetToolTip(1).IsEmpty());

    // Ten and more scraps keep their numeric order.
    for (int i = 0; i < 8; ++i) {
        ClipText(("more " + std::to_string(i)).c_str());
        window->DoAdd();
    }
    const std::vector<std::string> rows = Rows(window);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[9], "10\ttwo columns  and a line\t");
    EXPECT_EQ(rows[10], "11\tBrick#12\t");
    delete window;
    EXPECT_FALSE(CScrapBookWindow::IsOpen());
}

TEST_F(ScrapBookTest, ScrapsOutliveTheWindowAndCopyAndDeleteWorkOnTheSelectedRow)
{
    CScrapBookWindow* window = OpenScrapBook();
    for (const char* text : {"first", "second", "third"}) {
        ClipText(text);
        window->DoAdd();
    }
    delete window;
    ASSERT_TRUE(PathExists(BookFile()));

    window = OpenScrapBook();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tthird\t", "2\tsecond\t", "3\tfirst\t"}));

    // Without a selected row Copy and Delete do nothing.
    ClipText("unchanged");
    window->GetListBox()->SetCurSel(CJListBox::kNone, eDoNotNotifyParent);
    window->DoCopy();
    window->DoDelete();
    EXPECT_EQ(ClipboardText(), "unchanged");
    EXPECT_EQ(Rows(window).size(), 3u);

    // Copy (the button, Enter, or a double click on the row) puts the scrap back on the
    // clipboard and keeps it; a wrapped string goes back as text.
    SelectLine(window, 2);
    window->DoCopy();
    EXPECT_EQ(ClipboardText(), "first");
    EXPECT_EQ(window->GetCopyButton()->GetHotKey(), unsigned(kCharEnter));
    SelectLine(window, 1);
    window->ParentNotify(window->GetListBox(), eNotifyActivated);
    EXPECT_EQ(ClipboardText(), "second");
    EXPECT_EQ(Rows(window).size(), 3u);

    // Deleting row 2 renumbers the row below it.
    window->DoDelete();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tthird\t", "2\tfirst\t"}));
    delete window;

    // An object scrap comes back as the object, comment and all.
    window = OpenScrapBook();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tthird\t", "2\tfirst\t"}));
    ClipObject(NewOptions(4, "Coarse"));
    window->DoAdd();
    delete window;
    window = OpenScrapBook();
    ClearClipboard();
    SelectLine(window, 0);
    window->DoCopy();
    CObject* copied = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(dynamic_cast<CLevelEditorOptions*>(copied), nullptr);
    EXPECT_EQ(static_cast<CLevelEditorOptions*>(copied)->m_SnapDistance, 4u);
    delete copied;
    EXPECT_EQ(Rows(window).front().substr(Rows(window).front().rfind('\t')), "\tCoarse");
    delete window;
}

TEST_F(ScrapBookTest, TheListFillsTheWindowButKeepsItsHeightWhenSqueezedToTenPixels)
{
    CScrapBookWindow* window = OpenScrapBook();
    CJButton* copy = window->GetCopyButton();
    CJButton* remove = window->GetDeleteButton();
    CJListBox* list = window->GetListBox();
    const int margin = window->GetEdgeMargin();
    EXPECT_EQ(margin, 2 * window->GetUnit());
    EXPECT_GT(copy->GetPos().left, remove->GetPos().right);

    // "Delete" and "Copy" on the bottom row, the list down to them and as wide as the window, the
    // header as wide as the list.
    auto expectLaidOut = [&](const char* what) {
        SCOPED_TRACE(what);
        const int bottom = window->GetHeight() - margin;
        EXPECT_EQ(copy->GetPos().bottom, bottom);
        EXPECT_EQ(remove->GetPos().top, copy->GetPos().top);
        EXPECT_EQ(list->GetPos().right, window->GetWidth() - margin);
        EXPECT_EQ(window->GetHeader()->GetWidth(), list->GetWidth());
        EXPECT_EQ(window->GetHeader()->GetFillWidth(), list->GetWidth());
    };
    expectLaidOut("as built");
    const int listTop = list->GetPos().top;

    CRect rect(window->GetPos().left, window->GetPos().top, window->GetPos().left + 300,
               window->GetPos().top + listTop + 150);
    window->SetPos(&rect);
    expectLaidOut("made larger");
    const int tall = list->GetHeight();
    EXPECT_EQ(tall, copy->GetPos().top - window->GetSpacingY() - listTop);

    // Squeezed until the list would be exactly 10 pixels high: the list keeps its height, the
    // buttons still go to the bottom.
    const int squeezed = listTop + 10 + window->GetSpacingY() + copy->GetHeight() + margin;
    rect.bottom = rect.top + squeezed;
    window->SetPos(&rect);
    expectLaidOut("squeezed");
    EXPECT_EQ(list->GetHeight(), tall);
    // One pixel more and the list follows again.
    rect.bottom += 1;
    window->SetPos(&rect);
    EXPECT_EQ(list->GetHeight(), 11);
    delete window;
}

TEST_F(ScrapBookTest, AFileThatCannotBeReadInFullIsLeftAsItIsAndItsGoodScrapsShown)
{
    // A good scrap, then one of a class the game lacks.
    const std::string damaged =
        "CScrapBookData\r\n{\r\n\tScraps=Array\r\n\t{\r\n\t\tScrap=CStringWrappedInAnObject\r\n\t\t{\r\n"
        "\t\t\tString=kept\r\n\t\t}\r\n\t\tScrap=CNoSuchScrap\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n";
    WriteWholeFile(BookFile(), damaged);

    CScrapBookWindow* window = OpenScrapBook();
    EXPECT_TRUE(window->GetReadFailed());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tkept\t"}));
    // The designer is told when the window first shows.
    Step();
    Draw();
    auto* box = dynamic_cast<CJMessageBox*>(Screen()->GetFirstChild());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleASCII(), "Scrap Book");
    bool told = false;
    for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNext()) {
        CJString text = child->GetTitleJ();
        text.ReplaceChar('\n', ' ');  // wrapped to the box's width
        told |= dynamic_cast<CJStatic*>(child) && text.FindString("could not be read in full") >= 0;
    }
    EXPECT_TRUE(told);
    delete box;

    ClipText("added");
    window->DoAdd();
    delete window;
    EXPECT_EQ(ReadWholeFile(BookFile()), damaged);

    // Reopened in the same run, the book holds what it held.
    window = OpenScrapBook();
    EXPECT_TRUE(window->GetReadFailed());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tadded\t", "2\tkept\t"}));
    delete window;
    EXPECT_EQ(ReadWholeFile(BookFile()), damaged);

    // A file far too large is not read at all.
    CScrapBookWindow::DiscardScrapsKeptInMemory();
    WriteWholeFile(BookFile(), std::string(size_t(CScrapBookData::kMaxFileBytes) + 1, ' '));
    CScrapBookData data;
    CJString why;
    EXPECT_EQ(data.Load(&why), CScrapBookData::eNotReadWhole);
    EXPECT_STREQ(why.GetCharPtr(), "the file is too large");
    // Nor is a file of another class, and either says why.
    WriteWholeFile(BookFile(), "CLevelEditorOptions\r\n{\r\n}\r\n");
    EXPECT_EQ(data.Load(&why), CScrapBookData::eNotReadWhole);
    EXPECT_FALSE(why.IsEmpty());
    // No file is no scrap book yet.
    std::filesystem::remove(BookFile());
    EXPECT_EQ(data.Load(&why), CScrapBookData::eNoFile);
    EXPECT_EQ(data.GetNumScraps(), 0u);
}

TEST_F(ScrapBookTest, AFailedWriteIsReportedAndTheScrapsWaitInMemoryForTheNextWrite)
{
    CScrapBookWindow* window = OpenScrapBook();
    ClipText("precious");
    window->DoAdd();
    {
        CRecordedSaveFailures failures;
        CDiskFullAfter full(0);
        delete window;
        ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
        EXPECT_NE(CRecordedSaveFailures::Reports()[0].find(CScrapBookData::kFileName), std::string::npos);
    }
    EXPECT_FALSE(PathExists(BookFile()));

    window = OpenScrapBook();
    EXPECT_FALSE(window->GetReadFailed());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1\tprecious\t"}));
    delete window;
    CScrapBookData data;
    ASSERT_EQ(data.Load(), CScrapBookData::eLoaded);
    ASSERT_EQ(data.GetNumScraps(), 1u);
    EXPECT_EQ(DescriptionOf(data.GetScrap(0)), "precious");
}

TEST_F(ScrapBookTest, TheQuitPathWritesTheOpenBookAndOneAFailedWriteKept)
{
    // Quitting ends the process without destroying the window: the registered saves write it.
    CScrapBookWindow* window = OpenScrapBook();
    ClipText("open at quit");
    window->DoAdd();
    RunSavesAtQuit();
    {
        CScrapBookData data;
        ASSERT_EQ(data.Load(), CScrapBookData::eLoaded);
        ASSERT_EQ(data.GetNumScraps(), 1u);
        EXPECT_EQ(DescriptionOf(data.GetScrap(0)), "open at quit");
    }

    // A book whose write failed waits in memory; the quit path tries again.
    ClipText("written late");
    window->DoAdd();
    {
        CRecordedSaveFailures failures;
        CDiskFullAfter full(0);
        delete window;
    }
    RunSavesAtQuit();
    {
        CScrapBookData data;
        ASSERT_EQ(data.Load(), CScrapBookData::eLoaded);
        ASSERT_EQ(data.GetNumScraps(), 2u);
        EXPECT_EQ(DescriptionOf(data.GetScrap(0)), "written late");
    }

    // A file that could not be read in full is not written over at quit either.
    CScrapBookWindow::DiscardScrapsKeptInMemory();
    const std::string damaged = "CScrapBookData\r\n{\r\n\tScraps=Array\r\n\t{\r\n\t\tScrap=CNoSuchScrap\r\n";
    WriteWholeFile(BookFile(), damaged);
    window = OpenScrapBook();
    ASSERT_TRUE(window->GetReadFailed());
    ClipText("not over the file");
    window->DoAdd();
    RunSavesAtQuit();
    EXPECT_EQ(ReadWholeFile(BookFile()), damaged);
    delete window;
    RunSavesAtQuit();
    EXPECT_EQ(ReadWholeFile(BookFile()), damaged);
}

TEST_F(ScrapBookTest, TheClipboardViewShowsTheTextBeforeTheObject)
{
    struct CCase {
        const char* m_pWhat;
        const char* m_pText;
        bool m_Object;
        bool m_TextIsShown;
    };
    const CCase cases[] = {
        {"text and an object: the text", "Brick#7", true, true},
        {"text only", "plain", false, true},
        {"an object only: its description", nullptr, true, false},
        {"nothing", nullptr, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        ClearClipboard();
        CLevelEditorOptions* options = NewOptions(3);
        const std::string description = DescriptionOf(options);
        if (c.m_Object)
            CObjectClipboard::Instance()->CopyToClipboard(options);
        delete options;
        if (c.m_pText)
            SetClipboardText(c.m_pText);
        const std::string expected = c.m_TextIsShown ? c.m_pText : c.m_Object ? description : "";
        EXPECT_EQ(CClipboardViewWindow::GetText().GetCharPtr(), expected);
    }

    EXPECT_FALSE(CClipboardViewWindow::IsOpen());
    auto* view = new CClipboardViewWindow(Screen());
    Screen()->OpenWindow(view, eWinPosKeep);
    EXPECT_TRUE(CClipboardViewWindow::IsOpen());
    EXPECT_STREQ(view->GetTitleASCII(), "Clipboard");
    EXPECT_EQ(view->GetEdgeMargin(), 2 * view->GetUnit());
    Step();
    Draw();
    delete view;
    EXPECT_FALSE(CClipboardViewWindow::IsOpen());
}

namespace {

// The scrap book as the editor shows it: the shipped theme "Orbalith" and the editor's default font.
class GoldenScrapBookTest : public CScrapBookTestBase<CShippedGuiTest> {
protected:
    void SetUp() override
    {
        CScrapBookTestBase<CShippedGuiTest>::SetUp();
        m_Target.Initialize(640, 480, 32);
        m_Target.Fill(CColor(0, 0, 0, 255));
    }
};

}  // namespace

TEST_F(GoldenScrapBookTest, TheScrapBookInTheOrbalithTheme)
{
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    CFont* font = FontList.GetObject("Plain White 12");
    ASSERT_NE(font, nullptr);
    CJWindow::pGlobalSystemFont = font;
    Screen()->SetSkinTheme(theme);

    CScrapBookWindow* window = OpenScrapBook();
    ClipText("Brick#12");
    window->DoAdd();
    ClipObject(NewOptions(9, "Snap for the caves"));
    window->DoAdd();
    ClipText("Gate");
    window->DoAdd();
    CRect rect(40, 40, 360, 230);
    window->SetPos(&rect);
    Step();
    Draw();

    const CRect part(rect.left - 8, rect.top - 8, rect.right + 8, rect.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editor/scrap-book");
    delete window;
}
