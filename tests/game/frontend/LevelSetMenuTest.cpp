// The level-set menu: its rows and their counts, choosing a set, and the player's own sets made,
// renamed and deleted in the player's level-set folder, with every refusal leaving the files as
// they were.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FailingSaves.h"
#include "WindowTestSupport.h"
#include "game/frontend/SelectRoundSetMenu.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"

namespace {

// The tests drive the real menu and dialogs, then compare the four places a set lives in: its
// file, its entry in the shared list, the player's record and the menu's row. The index in the
// shared list ties them together, as it is the data of a row and the key to the record. MakeSet
// goes through the new-set dialog, so a set made for a test is also selected and unlocked as a
// player's would be.
class LevelSetMenu : public CFrontEndWindowTest {
protected:
    CSelectRoundSetMenu* OpenMenu()
    {
        // The second argument is true for the editor's menu; with false the New and Rename buttons
        // are not made, as the last test shows.
        auto* menu = new CSelectRoundSetMenu(nullptr, true);
        menu->SetRoundChangedCommand(new CCountingCommand(&m_Runs));
        m_pScreen->OpenModalWindow(menu, eWinPosCentred);
        return menu;
    }
    // A set of the player's own made through the new-set dialog (which closes); its index.
    unsigned int MakeSet(const char* name)
    {
        int runs = 0;
        // The dialog gets a counter of its own, so making a set leaves m_Runs to count the menu's
        // command alone.
        auto* dialog = new CNewRoundSetDialog(nullptr, new CCountingCommand(&runs));
        m_pScreen->OpenModalWindow(dialog, eWinPosCentred);
        dialog->GetNameField()->SetTitle(CJString(name));
        EXPECT_TRUE(dialog->DoSave()) << name;
        EXPECT_EQ(runs, 1);
        Step();
        // The new set is the selected one.
        const unsigned int index = CStats::Instance()->GetRoundSetSelected();
        EXPECT_STREQ(CRoundSetList::Instance()->GetJString(index).GetCharPtr(), UserSet(name).c_str());
        return index;
    }
    // A player's set is listed under its full path without the extension, a shipped one under
    // "Round Sets/" and its name. Only the file on disk carries the extension.
    std::string UserSet(const std::string& name) const { return m_Folder->User("Rounds/" + name); }
    std::string UserFile(const std::string& name) const { return UserSet(name) + ".OrbalithQ"; }
    static unsigned int Index(const std::string& entry) { return CRoundSetList::Instance()->Find(entry.c_str()); }
    static unsigned int Shipped(const char* name) { return Index(std::string("Round Sets/") + name); }
    // Selects the set's row, as a click on it does.
    static void SelectRow(CSelectRoundSetMenu* menu, unsigned int set)
    {
        // The row is found by the set index stored as its data, so the tests do not depend on the
        // order of the rows.
        const unsigned int row = menu->GetRows().FindData(set);
        // A fatal assertion in a helper leaves only the helper; the calling test runs on with the
        // selection unchanged.
        ASSERT_NE(row, CVirtualArray::NotFound);
        // The parent is not notified, so the menu has to take the selection from the list box when
        // it acts.
        menu->GetListBox()->SetCurSel(row, eDoNotNotifyParent);
    }
    static bool HasRow(CSelectRoundSetMenu* menu, unsigned int set)
    {
        return menu->GetRows().FindData(set) != CVirtualArray::NotFound;
    }
    // The row's "Levels" and "Completed" fields.
    static std::string CountsOf(CSelectRoundSetMenu* menu, unsigned int set)
    {
        // The set must have a row, since the result of the search is used without a check. Column
        // 0 is the name; a set of ten levels with two completed gives "10 2".
        const CJString row = menu->GetRows().GetJString(menu->GetRows().FindData(set));
        CJString levels, completed;
        ListItemExtractColumnText(row, &levels, 1);
        ListItemExtractColumnText(row, &completed, 2);
        return std::string(levels.GetCharPtr()) + " " + completed.GetCharPtr();
    }
    std::vector<std::string> FilesInUserFolder() const
    {
        std::vector<std::string> files;
        std::error_code ignored;
        // With an error code the iterator does not throw for a folder that does not exist; the
        // loop then runs zero times and the result is an empty list.
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder->User("Rounds"), ignored))
            files.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to let two listings be compared.
        std::sort(files.begin(), files.end());
        return files;
    }
    // The text with every run of blanks as one blank (wrapped lines lose the blanks they end with).
    static std::string Squeezed(const std::string& text)
    {
        std::string out;
        // A blank is kept only if the last character kept is not one, so "a   b" becomes "a b".
        // The test for empty output comes first because back() on an empty string is undefined.
        for (char c : text)
            if (c != ' ' || out.empty() || out.back() != ' ')
                out += c;
        return out;
    }
    // The open box's title and text; the box is closed.
    std::string TakeMessage()
    {
        CJMessageBox* box = OpenMessageBox();
        // A missing box gives a text that matches no expected message, so the caller's comparison
        // fails and shows it.
        if (!box)
            return "<none>";
        // The text is copied before the box closes, and closing it keeps the next call from
        // reading the same message again.
        const std::string text = std::string(box->GetTitleJ().GetCharPtr()) + ": " + MessageText(box);
        box->Close();
        return text;
    }

    int m_Runs = 0;
};

}  // namespace

TEST_F(LevelSetMenu, ANewSetIsTenTemplateLevelsInThePlayersFolderSelectedAndFullyUnlocked)
{
    CSelectRoundSetMenu* menu = OpenMenu();
    ASSERT_NE(menu->GetNewButton(), nullptr);
    // The dialog is opened by the menu's own button and not by MakeSet, because the menu's command
    // must run when the set is saved.
    ClickOn(menu->GetNewButton());
    auto* dialog = Open<CNewRoundSetDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetNameField()->GetTitleJ().GetCharPtr(), "") << "the field starts empty";
    dialog->GetNameField()->SetTitle(CJString("My Levels"));
    ClickOn(dialog->GetSaveButton());

    ASSERT_TRUE(PathExists(UserFile("My Levels")));
    const unsigned int index = Index(UserSet("My Levels"));
    ASSERT_NE(index, CVirtualArray::NotFound);
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), index);
    // The count is far above the ten levels on purpose: it leaves every level of the player's own
    // set open.
    EXPECT_GE(Player()->GetStatsForRoundSet(index)->m_NumberOfRoundsCompleted, 1000u);
    EXPECT_TRUE(CSelectRoundSetMenu::IsUserMadeRoundSet(index));
    EXPECT_EQ(m_Runs, 1) << "the editor's command runs once";
    Step();
    EXPECT_EQ(Open<CSelectRoundSetMenu>(), nullptr);
    EXPECT_EQ(Open<CNewRoundSetDialog>(), nullptr);

    // The file itself holds the ten levels.
    CRoundSetList::Instance()->UnloadItem(index);
    // With the loaded copy dropped, the set has to come from the file again, so the checks below
    // test what was written and not what was in memory.
    CRoundSet* set = CRoundSetList::Instance()->GetObject(index);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetNumItems(), 10u);
    EXPECT_NE(dynamic_cast<CRoundSetUserMade*>(set), nullptr);
}

TEST_F(LevelSetMenu, ANewSetNameThatIsTakenEmptyOrUnsafeIsRefusedAndNothingIsWritten)
{
    MakeSet("My Levels");
    // A file the list does not know yet still takes its name.
    WriteWholeFile(UserFile("Stray"), "not even a level set");
    // Taken after the stray file is written, so the listing to compare with holds both files.
    const std::vector<std::string> before = FilesInUserFolder();
    const unsigned int sets = CRoundSetList::Instance()->GetNumItems();

    const std::string exists = "Error: Can not create file.  File with same name already exists.";
    const std::string empty = "Error: You must specify a file name.";
    const std::string unsafe =
        "Error: A level set's name can not begin with \".\" or hold \"/\", \"\\\" or control "
        "characters, and has at most 100 characters.";
    struct Case {
        const char* name;
        const std::string& message;
    };
    // Names are compared without outer blanks and without regard to case, so "  My Levels  " and
    // "my levels" both clash with "My Levels", and "STRAY" clashes with a file found only on disk.
    const Case cases[] = {
        {"My Levels", exists},
        {"  My Levels  ", exists},
        {"my levels", exists},
        {"STRAY", exists},
        {"Vessa Shallows", exists},  // a shipped set's records would be shared
        {"", empty},
        {"   ", empty},
        {".hidden", unsafe},
        {"..", unsafe},
        {"tab\there", unsafe},
    };
    int runs = 0;
    // One dialog serves all the cases, as a refused save must leave it open and usable.
    auto* dialog = new CNewRoundSetDialog(nullptr, new CCountingCommand(&runs));
    m_pScreen->OpenModalWindow(dialog, eWinPosCentred);
    for (const Case& c : cases) {
        dialog->GetNameField()->SetTitle(CJString(c.name));
        EXPECT_FALSE(dialog->DoSave()) << c.name;
        // Taking the message also closes its box, so each case reads its own.
        EXPECT_EQ(TakeMessage(), c.message) << c.name;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Open<CNewRoundSetDialog>(), dialog) << "the dialog stays for another name";
    EXPECT_EQ(FilesInUserFolder(), before);
    EXPECT_EQ(CRoundSetList::Instance()->GetNumItems(), sets);
}

TEST_F(LevelSetMenu, ANewSetThatCannotBeWrittenIsReportedAndLeavesNeitherFileNorEntry)
{
    const unsigned int sets = CRoundSetList::Instance()->GetNumItems();
    const unsigned int selected = CStats::Instance()->GetRoundSetSelected();
    int runs = 0;
    auto* dialog = new CNewRoundSetDialog(nullptr, new CCountingCommand(&runs));
    m_pScreen->OpenModalWindow(dialog, eWinPosCentred);
    dialog->GetNameField()->SetTitle(CJString("Full Disk"));
    {
        // The failure lasts only to the end of this block, which lets the same dialog save the
        // same name further down.
        CDiskFullAfter full(16);
        EXPECT_FALSE(dialog->DoSave());
    }
    const std::string message = TakeMessage();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(message.rfind("Could Not Save: ", 0), 0u) << message;
    EXPECT_NE(message.find("Full Disk.OrbalithQ"), std::string::npos) << message;
    EXPECT_FALSE(PathExists(UserFile("Full Disk")));
    // The whole folder is compared, so a partly written file under some other name would be
    // noticed too.
    EXPECT_EQ(FilesInUserFolder(), std::vector<std::string>());
    EXPECT_EQ(CRoundSetList::Instance()->GetNumItems(), sets);
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), selected);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Open<CNewRoundSetDialog>(), dialog) << "the dialog stays to try again";

    // With room on the disk the same name is made.
    EXPECT_TRUE(dialog->DoSave());
    EXPECT_TRUE(PathExists(UserFile("Full Disk")));
    EXPECT_EQ(runs, 1);
}

TEST_F(LevelSetMenu, RenamingOntoAnotherSetIsRefusedWithBothFilesIntactAndAFreeNameRenamesFileAndRow)
{
    // The index is kept because the set keeps it through the rename; the later checks use it to
    // find the entry, row and record under the new name.
    const unsigned int first = MakeSet("First");
    MakeSet("Second");
    const std::string firstBytes = ReadWholeFile(UserFile("First"));
    const std::string secondBytes = ReadWholeFile(UserFile("Second"));

    CSelectRoundSetMenu* menu = OpenMenu();
    // Second was made last and is the selected set, so First's row has to be chosen before the
    // rename.
    SelectRow(menu, first);
    menu->ConfirmRenameRoundSet();
    auto* dialog = Open<CRenameRoundSetDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetNameField()->GetTitleJ().GetCharPtr(), "First");

    // " second " checks that blanks and case are ignored here as well, and "Korrin Deep" that a
    // shipped set's name counts as taken.
    for (const char* taken : {"Second", " second ", "Korrin Deep"}) {
        dialog->GetNameField()->SetTitle(CJString(taken));
        EXPECT_FALSE(dialog->DoRename()) << taken;
        EXPECT_EQ(TakeMessage(), "Error: Could not rename file.  A file with the same name already exists.") << taken;
    }
    dialog->GetNameField()->SetTitle(CJString("  "));
    EXPECT_FALSE(dialog->DoRename());
    EXPECT_EQ(TakeMessage(), "Error: You must enter a new name for the file.");
    // This name would lead out of the player's folder; it both begins with "." and holds "/".
    dialog->GetNameField()->SetTitle(CJString("../Escaped"));
    EXPECT_FALSE(dialog->DoRename());
    EXPECT_NE(TakeMessage().find("can not begin with"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(UserFile("First")), firstBytes);
    EXPECT_EQ(ReadWholeFile(UserFile("Second")), secondBytes);

    // The outer blanks are dropped, so the file, entry and record are all named "Renamed".
    dialog->GetNameField()->SetTitle(CJString(" Renamed "));
    EXPECT_TRUE(dialog->DoRename());
    // The player's record of the set (every level of their own set open) goes with it.
    EXPECT_EQ(Player()->GetStatsForRoundSetNamed("First"), nullptr);
    ASSERT_NE(Player()->GetStatsForRoundSetNamed("Renamed"), nullptr);
    EXPECT_GE(Player()->GetStatsForRoundSet(first)->m_NumberOfRoundsCompleted, 1000u);
    Step();
    EXPECT_FALSE(PathExists(UserFile("First")));
    EXPECT_EQ(ReadWholeFile(UserFile("Renamed")), firstBytes);
    EXPECT_EQ(ReadWholeFile(UserFile("Second")), secondBytes);
    EXPECT_STREQ(CRoundSetList::Instance()->GetJString(first).GetCharPtr(), UserSet("Renamed").c_str());
    ASSERT_TRUE(HasRow(menu, first));
    const CJString row = menu->GetRows().GetJString(menu->GetRows().FindData(first));
    // Columns are separated by tabs, so including the tab checks the whole name and not just its
    // beginning.
    EXPECT_EQ(std::string(row.GetCharPtr()).rfind("Renamed\t", 0), 0u) << row.GetCharPtr();
    EXPECT_EQ(Open<CRenameRoundSetDialog>(), nullptr);
    EXPECT_EQ(m_Runs, 0) << "renaming chooses nothing";
}

TEST_F(LevelSetMenu, ShippedSetsCanNeitherBeRenamedNorDeleted)
{
    CSelectRoundSetMenu* menu = OpenMenu();
    const unsigned int korrin = Shipped("Korrin Deep");
    ASSERT_NE(korrin, CVirtualArray::NotFound);
    EXPECT_FALSE(CSelectRoundSetMenu::IsUserMadeRoundSet(korrin));
    SelectRow(menu, korrin);
    menu->ConfirmRenameRoundSet();
    EXPECT_EQ(Open<CRenameRoundSetDialog>(), nullptr);
    EXPECT_EQ(TakeMessage(), "Rename: The Korrin Deep round set cannot be renamed.");
    menu->ConfirmDeleteRoundSet();
    EXPECT_EQ(TakeMessage(), "Delete: The Korrin Deep round set cannot be deleted.");
    // Called directly, without the confirmation, so the refusal has to be in the deletion itself
    // and not only in the question before it.
    menu->DeleteRoundSet();
    EXPECT_TRUE(PathExists(m_Folder->Data("Resources/Round Sets/Korrin Deep.OrbalithQ")));
    EXPECT_TRUE(HasRow(menu, korrin));
}

TEST_F(LevelSetMenu, DeletingTheSelectedSetSelectsTheDefaultSetAndItsRowGoesAtOnce)
{
    const unsigned int doomed = MakeSet("Doomed");
    ASSERT_EQ(CStats::Instance()->GetRoundSetSelected(), doomed);
    // A read-only mark on the player's own file does not keep it.
    ASSERT_EQ(chmod(UserFile("Doomed").c_str(), 0444), 0);

    CSelectRoundSetMenu* menu = OpenMenu();
    EXPECT_EQ(menu->GetSelectedRoundSet(), doomed) << "the selected set's row is selected";
    menu->ConfirmDeleteRoundSet();
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Delete Confirmation");
    // The message is wrapped to fit its box, so runs of blanks are evened out before the texts are
    // compared.
    EXPECT_EQ(Squeezed(MessageText(box)),
              "Are you sure you want to permanently delete the \"Doomed\" round set? There "
              "is no way to undo this operation. All the rounds in Doomed will be erased.");
    EXPECT_TRUE(PathExists(UserFile("Doomed"))) << "nothing goes before the player confirms";
    // The box is closed without an answer, and the deletion is then run by a direct call.
    box->Close();

    menu->DeleteRoundSet();
    EXPECT_FALSE(PathExists(UserFile("Doomed")));
    const unsigned int fallback = Shipped("Vessa Shallows");
    // The deleted set was the selected one, so the selection must move to a set that still exists.
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), fallback);
    EXPECT_FALSE(HasRow(menu, doomed));
    EXPECT_EQ(menu->GetSelectedRoundSet(), fallback);
    EXPECT_EQ(OpenMessageBox(), nullptr);

    // A menu opened afterwards does not list it either, and the name is free again.
    menu->Close();
    CSelectRoundSetMenu* again = OpenMenu();
    EXPECT_FALSE(HasRow(again, doomed));
    again->Close();
    const unsigned int reborn = MakeSet("Doomed");
    // The name is the same but the index is new, so an index kept from before the deletion does
    // not stand for the new set.
    EXPECT_NE(reborn, doomed);
    EXPECT_TRUE(PathExists(UserFile("Doomed")));
}

TEST_F(LevelSetMenu, CompletedCountsRunFromOneToTheLevelCountAndZeroForASetWithoutLevels)
{
    const unsigned int korrin = Shipped("Korrin Deep");
    const unsigned int vessa = Shipped("Vessa Shallows");
    const unsigned int empty = AddUnloadableSet("Round Sets/Empty", 0);
    ASSERT_EQ(LevelsIn(korrin), 10u);
    // The count shown is held between 1 and the number of levels: 50 of 10 shows as 10, and a set
    // never played shows as 1. A set with no levels shows 0, as there is no first level to be on.
    Player()->GetStatsForRoundSet(vessa)->m_NumberOfRoundsCompleted = 50;

    CSelectRoundSetMenu* menu = OpenMenu();
    EXPECT_EQ(CountsOf(menu, korrin), "10 1") << "never played";
    EXPECT_EQ(CountsOf(menu, vessa), "10 10") << "more than it holds";
    EXPECT_EQ(CountsOf(menu, empty), "0 0");
    Player()->GetStatsForRoundSet(korrin)->m_NumberOfRoundsCompleted = 2;
    // A row is text made when the list is filled, so a change to the record shows only after
    // filling it again.
    menu->FillList();
    EXPECT_EQ(CountsOf(menu, korrin), "10 2");
}

TEST_F(LevelSetMenu, ChoosingASetSelectsItAndRunsTheCommandButOneThatCannotLoadIsReported)
{
    // The set is listed with four levels although its file cannot be loaded, so the error comes up
    // only when the player chooses it.
    const unsigned int broken = AddUnloadableSet("Round Sets/Broken", 4);
    const unsigned int korrin = Shipped("Korrin Deep");
    const unsigned int before = CStats::Instance()->GetRoundSetSelected();
    CSelectRoundSetMenu* menu = OpenMenu();

    SelectRow(menu, broken);
    ClickOn(menu->GetSelectButton());
    const std::string message = Squeezed(TakeMessage());
    EXPECT_EQ(
        message.rfind("Error Loading Level Set: There was an error loading the selected level set. The error was: "
                      "Error loading file",
                      0),
        0u)
        << message;
    // The selection must not change before the load has succeeded, or a failed choice would leave
    // the player on a set that cannot be played.
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), before);
    EXPECT_EQ(m_Runs, 0);
    EXPECT_EQ(Open<CSelectRoundSetMenu>(), menu);

    SelectRow(menu, korrin);
    ClickOn(menu->GetSelectButton());
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), korrin);
    // The count covers both clicks, so the failed choice added nothing and the good one ran the
    // command once.
    EXPECT_EQ(m_Runs, 1);
    Step();
    EXPECT_EQ(Open<CSelectRoundSetMenu>(), nullptr);
}

TEST_F(LevelSetMenu, OutsideTheEditorTheMenuOffersNoNewOrRename)
{
    auto* menu = new CSelectRoundSetMenu(nullptr, false);
    m_pScreen->OpenModalWindow(menu, eWinPosCentred);
    EXPECT_EQ(menu->GetNewButton(), nullptr);
    EXPECT_EQ(menu->GetRenameButton(), nullptr);
    ASSERT_NE(menu->GetDeleteButton(), nullptr);
    ASSERT_NE(menu->GetDownloadButton(), nullptr);
    // The default button is Select, so the default action of the menu is to choose the selected
    // set.
    EXPECT_EQ(menu->GetDefaultButton(), menu->GetSelectButton());
    EXPECT_EQ(menu->GetRows().GetNumItems(), CRoundSetList::Instance()->GetNumItems());
    // Equal counts mean that each showing of the loading screen was matched by a hiding, so it is
    // not left over the menu.
    EXPECT_EQ(m_Services->Count("ShowLoadingScreen"), m_Services->Count("HideLoadingScreen"));
    EXPECT_GE(m_Services->Count("ShowLoadingScreen"), 1u) << "the summaries are read behind the loading screen";
}
