// The property window: pages and rows, the current row, history and Back, closing and saving,
// and the objects it holds going away while it is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorTestSupport.h"
#include "FailingSaves.h"
#include "gui/JMenu.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PropertyDeclaration.h"
#include "gui/JScrollBar.h"
#include "object/PObjectProperty.h"

namespace {

std::string PageTitle(CJWindow* page) { return page ? page->GetTitleASCII() : "<none>"; }

}  // namespace

TEST_F(CObjectEditorTest, AClassWithNothingEditableGetsAMenuBarAndAnEmptyTabControl)
{
    // With no editable property the window must still build: the tab control exists but has no
    // pages, and there is no current row. The closing Step and Draw run the update and paint paths
    // in that empty state.
    CEditorTestNothing nothing;
    CObjectEditor* window = Open(&nothing);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->GetMenuBar(), nullptr);
    ASSERT_NE(window->GetTabControl(), nullptr);
    EXPECT_EQ(window->GetTabControl()->GetNumPages(), 0u);
    EXPECT_EQ(window->GetPropertyEditors().GetCount(), 0u);
    EXPECT_EQ(window->GetCurPropertyEditor(), nullptr);
    EXPECT_EQ(window->GetBackButton(), nullptr);
    Step();
    Draw();
}

TEST_F(CObjectEditorTest, CategoriesMakePagesNamedByTheFirstAndEmptyOnesLandOnGeneral)
{
    Open(&m_All);
    CJTabControl* tabs = Window()->GetTabControl();
    ASSERT_EQ(tabs->GetNumPages(), 2u);
    EXPECT_EQ(PageTitle(tabs->GetPage(0)), "General");
    EXPECT_EQ(PageTitle(tabs->GetPage(1)), "Art");
    ASSERT_NE(Row("Tint"), nullptr);
    ASSERT_NE(Row("Shade"), nullptr);
    // Labels are direct children of their page, so comparing a label's parent with a page tells
    // which page the row landed on. Tint and Shade must share page 1.
    EXPECT_EQ(Row("Tint")->GetLabel()->GetParent(), tabs->GetPage(1));
    EXPECT_EQ(Row("Shade")->GetLabel()->GetParent(), tabs->GetPage(1));
    ASSERT_NE(Row("Plain"), nullptr);
    EXPECT_EQ(Row("Plain")->GetLabel()->GetParent(), tabs->GetPage(0));
    // Flag 0 gives no row, flag 3 a row whose controls are disabled.
    EXPECT_EQ(Row("Hidden"), nullptr);
    ASSERT_NE(Row("Fixed"), nullptr);
    // The label's enabled state stands for the whole row here; Count is the contrasting row that
    // stays editable.
    EXPECT_FALSE(Row("Fixed")->GetLabel()->IsEnabled());
    EXPECT_TRUE(Row("Count")->GetLabel()->IsEnabled());
    EXPECT_EQ(std::string(Window()->GetTitleASCII()), " : CEditorTestAll");
}

TEST_F(CObjectEditorTest, LongLabelsAreCutAndEveryLabelOfAPageTakesTheWidestWidth)
{
    Open(&m_All);
    // The cap is the pixel width of a sample text in the window's font, so the test follows the
    // font and not a fixed number.
    const int widest = int(m_pFont->GetWidth(CObjectEditor::kMaxLabelSample));
    CJWindow* longLabel = Row("A Name Much Longer Than Any Label May Be")->GetLabel();
    EXPECT_EQ(longLabel->GetWidth(), widest);
    // Only page 0 is measured. Editors without a label are skipped, and those on other pages are
    // left out because each page aligns its labels on its own.
    for (CPropertyEditor* editor : Window()->GetPropertyEditors())
        if (editor->GetLabel() && editor->GetLabel()->GetParent() == Page(0)) {
            EXPECT_EQ(editor->GetLabel()->GetWidth(), widest) << editor->GetLabel()->GetTitleASCII();
        }
    // The short page's labels are as wide as its own widest.
    EXPECT_EQ(Row("Tint")->GetLabel()->GetWidth(), Row("Shade")->GetLabel()->GetWidth());
    // No label on this page reaches the cap, so its common width must stay below it; a width
    // shared by the whole window would fail here.
    EXPECT_LT(Row("Tint")->GetLabel()->GetWidth(), widest);
}

TEST_F(CObjectEditorTest, OnlyAPageTallerThanTheScreenLess140GetsAVerticalBar)
{
    Open(&m_All);
    // The limit is written out as 300 less 140, which gives the 160 used in the checks below.
    EXPECT_EQ(Window()->GetGreatestPageHeight(), 300 - 140);
    CJWindow* general = Page(0);
    ASSERT_NE(general->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(general->GetHeight(), 160);
    // The visible height is cut to 160 while the virtual height keeps the full content; the
    // difference is what the bar scrolls.
    EXPECT_GT(general->GetVirtualHeight(), 160);
    CJWindow* art = Page(1);
    EXPECT_EQ(art->GetVerticalScrollBar(), nullptr);
    // A page of exactly 160 still fits, hence "less or equal" together with no bar.
    EXPECT_LE(art->GetHeight(), 160);
}

TEST_F(CObjectEditorTest, APressAnywhereInARowsBandMakesItTheCurrentRow)
{
    Open(&m_All);
    Step();
    CPropertyEditor* count = Row("Count");
    CPropertyEditor* glows = Row("Glows");
    EXPECT_EQ(Window()->GetCurPropertyEditor(), count);

    CRect band;
    Window()->GetPropetyEditorRect(glows, &band);
    EXPECT_EQ(band.left, 0);
    // The right edge is a number far beyond the pane, so in effect only the height of a press
    // chooses the row.
    EXPECT_EQ(band.right, 99999);
    CJWindow* pane = Page(0);
    // The press is given in screen coordinates: the pane's origin plus an offset. It lies 5000 to
    // the right, past the controls, and halfway down the band; a band from 40 to 60 would be hit
    // at 50.
    CPoint far(pane->GetScreenRect().left + 5000, pane->GetScreenRect().top + (band.top + band.bottom) / 2);
    EXPECT_TRUE(pane->MouseDown(eLeftButton, &far));
    EXPECT_EQ(Window()->GetCurPropertyEditor(), glows);

    // From any control of a row the walk meets that row's own label first.
    CJWindow* ySpin = Row("Where")->GetLabel()->GetNext()->GetNext()->GetNext()->GetNext();
    // No press is sent here: activating a control deep in the row, the fourth sibling after the
    // label, is enough to make its row current.
    pane->ActivateChild(ySpin);
    EXPECT_EQ(Window()->GetCurPropertyEditor(), Row("Where"));
}

TEST_F(CObjectEditorTest, BackReopensThePreviousObjectOnItsPageAndScroll)
{
    Open(&m_All);
    EXPECT_EQ(Window()->GetBackButton(), nullptr);
    Window()->GetTabControl()->ActivatePage(0);
    // Page and scroll are set before the second Open, because they must be remembered for this
    // object when its window is replaced.
    Page(0)->SetYScrollOffset(24);

    // B is opened from inside A's window.
    Open(&m_Other, nullptr, true);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 2u);
    ASSERT_NE(Window()->GetBackButton(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_Other);
    // B is left on the other page, so finding page 0 after Back proves that it came from A's
    // remembered state and was not carried over from B.
    Window()->GetTabControl()->ActivatePage(1);

    ClickOn(Window()->GetBackButton());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_All);
    // The history counts the open object too. Back drops B's entry and adds none for A, so the
    // count goes from 2 to 1 and the button disappears.
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
    EXPECT_EQ(Window()->GetBackButton(), nullptr);
    EXPECT_EQ(Window()->GetTabControl()->GetCurPage(), 0u);
    EXPECT_EQ(Page(0)->GetScrollOffset().y, 24);
}

TEST_F(CObjectEditorTest, ARebuildPushesNothingKeepsPageAndScrollAndSavesWithoutDoneEditing)
{
    const std::string file = GiveFile(&m_All, "All.txt");
    Open(&m_All);
    Window()->GetTabControl()->ActivatePage(1);
    // The rebuild may put another window in place, so Window() is asked again after the Step and
    // no pointer is held across it.
    Window()->RebuildDialog();
    Step();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
    EXPECT_EQ(Window()->GetTabControl()->GetCurPage(), 1u);
    // A rebuild saves but does not end the editing, so the counter stays at 0; closing with Esc in
    // the next test brings it to 1.
    EXPECT_EQ(m_All.m_DoneEditing, 0);
    EXPECT_TRUE(PathExists(file));
    EXPECT_NE(ReadWholeFile(file).find("CEditorTestAll"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(file).find("PointerToBeNulledArray"), std::string::npos);
}

TEST_F(CObjectEditorTest, EscClosesTheWindowAndSavesTheFileObject)
{
    const std::string file = GiveFile(&m_All, "All.txt");
    // The value is changed before the window opens, so "Count=7" in the file shows that closing
    // wrote the object's present state.
    m_All.m_Count = 7;
    Open(&m_All);
    Step();
    Type(kCharEscape);
    Step();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(m_All.m_DoneEditing, 1);
    EXPECT_NE(ReadWholeFile(file).find("Count=7"), std::string::npos) << ReadWholeFile(file);
}

TEST_F(CObjectEditorTest, DeletingAnObjectAnywhereInTheHistoryClearsIt)
{
    Open(&m_All);
    Open(&m_Other, nullptr, true);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 2u);
    // Only the notice is sent; m_All itself lives on. It is the earlier entry and not the object
    // being edited, yet the whole history goes, from 2 entries to 0.
    TellObjectEditorSomethingWasDeleted(&m_All);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 0u);
    // The same call gave a second history entry above; with the history cleared there is nothing
    // to go back to.
    Open(&m_Other, nullptr, true);
    EXPECT_EQ(Window()->GetBackButton(), nullptr);
}

TEST_F(CObjectEditorTest, DeletingTheEditedObjectClosesTheWindowWithoutSaving)
{
    auto* doomed = new CEditorTestAll;
    doomed->ResetToDefault();
    const std::string file = GiveFile(doomed, "Doomed.txt");
    Open(doomed);
    Open(&m_Other, nullptr, true);
    // The doomed object is now in play twice, as the first object opened and as the one being
    // edited, with m_Other between.
    Open(doomed, nullptr, true);
    Step();
    // The windows that were replaced saved it; the one open when it goes does not.
    std::filesystem::remove(file);
    // The file was removed just before this, so if it exists at the end, it can only have been
    // written during or after the deletion.
    delete doomed;
    // The map is keyed by address, so a stale entry could hand this file to a later object
    // allocated at the same place.
    TestObjectFiles().erase(doomed);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 0u);
    Step();
    Draw();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(PathExists(file));
}

TEST_F(CObjectEditorTest, DeletingTheFileObjectAlsoClosesTheWindowWithoutSaving)
{
    auto* level = new CEditorTestAll;
    const std::string file = GiveFile(level, "Level.txt");
    // The second argument is the object that owns the file, apart from the one whose rows are
    // shown. Here the edited object survives and only the file's owner is deleted.
    Open(&m_All, level);
    delete level;
    TestObjectFiles().erase(level);
    Step();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(PathExists(file));
    EXPECT_EQ(m_All.m_DoneEditing, 0);
}

TEST_F(CObjectEditorTest, ShiftMakesAReadOnlyFilesRowsEditableExceptFlag3AndClearsTheMarkInTheDataFolder)
{
    // A process with override rights, such as root, can write to a file whatever its permission
    // bits say, which would make the read-only file below meaningless.
    CWithoutPermissionOverride lowered;
    const std::string file = GiveFile(&m_All, "Locked.txt");
    WriteWholeFile(file, "old");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    // The file's mode and this set are separate marks: one is on disk, the other is kept per
    // object.
    ReadOnlyTestObjects().insert(&m_All);

    Open(&m_All);
    EXPECT_FALSE(Window()->GetEditable());
    EXPECT_FALSE(Row("Count")->GetLabel()->IsEnabled());
    Window()->Close(false);
    Step();

    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    Open(&m_All);
    // Shift is released as soon as Open returns, and the window stays editable, so the key counts
    // only while the window is being opened.
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
    EXPECT_TRUE(Window()->GetEditable());
    EXPECT_TRUE(Row("Count")->GetLabel()->IsEnabled());
    EXPECT_FALSE(Row("Fixed")->GetLabel()->IsEnabled());
    Window()->Close(true);
    Step();
    // The text "old" has been replaced by a saved object, so the write got through although the
    // file began as read-only.
    EXPECT_NE(ReadWholeFile(file).find("CEditorTestAll"), std::string::npos);
}

TEST_F(CObjectEditorTest, AReadOnlyFileOutsideTheGamesFoldersKeepsItsMarkAndTheFailedSaveIsReported)
{
    CWithoutPermissionOverride lowered;
    CRecordedSaveFailures failures;
    CTempFolder elsewhere("orbelsewhere");
    const std::string file = elsewhere / "Outside.txt";
    WriteWholeFile(file, "old");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    // The full path is entered directly, which puts the object's file in the separate temporary
    // folder.
    TestObjectFiles()[&m_All] = file;
    ReadOnlyTestObjects().insert(&m_All);
    Step();

    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    Open(&m_All);
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
    // Shift still makes the rows editable here; the difference from a file in the data folder
    // shows only when saving.
    EXPECT_TRUE(Window()->GetEditable());
    Window()->Close(true);
    Step();
    EXPECT_EQ(ReadWholeFile(file), "old");
    const auto mode = std::filesystem::status(file).permissions();
    // Masking with owner_write leaves none only if that bit is still clear, so the failed save did
    // not change the mode.
    EXPECT_EQ(mode & std::filesystem::perms::owner_write, std::filesystem::perms::none);
    ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
    EXPECT_NE(CRecordedSaveFailures::Reports()[0].find("Outside.txt"), std::string::npos);
}

TEST_F(CObjectEditorTest, TheWindowPositionIsKeptUnderPropertyWindow)
{
    Open(&m_All);
    EXPECT_EQ(std::string(Window()->GetPositionSection().GetCharPtr()), "Property Window");
}

TEST_F(CObjectEditorTest, TheWindowsClipboardGoesToTheCurrentRowWhenNoControlTakesIt)
{
    m_All.m_Where = CPoint(5, 6);
    Open(&m_All);
    CPropertyEditor* where = Row("Where");
    // Activating the label makes Where the current row without giving the focus to a control that
    // would take the copy itself.
    Page(0)->ActivateChild(where->GetLabel());
    ASSERT_EQ(Window()->GetCurPropertyEditor(), where);
    // The clipboard is emptied first, so the check after the query can tell a mere answer of "yes"
    // from a real copy.
    SetClipboardText("");
    EXPECT_TRUE(Window()->Copy(CJWindow::eQueryOnly));
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_TRUE(Window()->Copy(CJWindow::ePerform));
    EXPECT_EQ(ClipboardText(), "5,6");
}

TEST_F(CObjectEditorTest, TheInsertMenuOffersTheClassesDynamicPropertiesAndAddsTheChosenOneAsARow)
{
    // The properties are registered on the class and not on one object. The static initializer
    // runs once per process, so repeating the test does not register them twice, and it runs
    // before the window builds its menu.
    static CProperty* const s_pExtra = [] {
        CProperty* property = CIntElement("Extra Depth").Default(4).Make();
        CEditorTestAll::SGetClassInfo()->RegisterDynamicProperty(property, CDynamicPropertyRegistry::eOfferedByEditor);
        CProperty* locked = CIntElement("Extra Locked").Make();
        CEditorTestAll::SGetClassInfo()->RegisterDynamicProperty(locked,
                                                                 CDynamicPropertyRegistry::eOfferedByEditorDisabled);
        return property;
    }();
    Open(&m_All);
    auto* edit = dynamic_cast<CJMenuItem*>(Window()->GetMenuBar()->GetFirstChild());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->GetTitleASCII()), "Edit");
    CJWindow* insert = FindByTitle(edit->GetSubMenu(), "Insert Property   ");
    ASSERT_NE(insert, nullptr);
    CJMenu* offered = static_cast<CJMenuItem*>(insert)->GetSubMenu();
    ASSERT_NE(offered, nullptr);
    CJWindow* depth = FindByTitle(offered, "Extra Depth");
    CJWindow* locked = FindByTitle(offered, "Extra Locked");
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(depth->IsEnabled());
    EXPECT_FALSE(locked->IsEnabled());
    // Not an item of any asset list: nothing to browse.
    auto* browse = static_cast<CJMenuItem*>(FindByTitle(edit->GetSubMenu(), "Brows Asset Dependencies"));
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->GetCommand()->GetCanExecute());

    {
        // The command is executed directly and not through a click, so the dispatch scope is
        // opened by hand; it closes before the Step that brings the rebuilt window.
        CJWindowDispatchScope dispatch;
        static_cast<CJMenuItem*>(depth)->GetCommand()->Execute();
    }
    Step();
    EXPECT_TRUE(m_All.HasA(s_pExtra));
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Row("Extra Depth"), nullptr);
    EXPECT_EQ(Row("Extra Depth")->GetLabel()->GetParent(), Page(0));
    // Once on the object it is no longer offered.
    edit = dynamic_cast<CJMenuItem*>(Window()->GetMenuBar()->GetFirstChild());
    // The menu is looked up afresh, since the earlier pointers belong to the menu from before the
    // property was added.
    insert = FindByTitle(edit->GetSubMenu(), "Insert Property   ");
    EXPECT_EQ(FindByTitle(static_cast<CJMenuItem*>(insert)->GetSubMenu(), "Extra Depth"), nullptr);
    m_All.RemoveAllDynamicProperties();
    Window()->Close(false);
}

TEST_F(CObjectEditorTest, TheCurrentRowIsHighlightedAndEveryRowDraws)
{
    Open(&m_All);
    Step();
    Draw();
    Window()->SetCurPropertyEditor(Row("Name"));
    Step();
    // The row set by code must still be current after an update, otherwise the Draw below would
    // not paint the highlight on it.
    ASSERT_EQ(Window()->GetCurPropertyEditor(), Row("Name"));
    Draw();
    Window()->GetTabControl()->ActivatePage(1);
    Step();
    Draw();
}
