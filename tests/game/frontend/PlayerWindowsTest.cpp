// The player select and player edit dialogs: the list's order, choosing, creating, renaming and
// deleting profiles, the refusals, and a new profile whose save fails.
#include "FailingSaves.h"
#include "WindowTestSupport.h"
#include "game/frontend/PlayerWindows.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"

namespace {

// The dialogs work on the shared player list in CStats, so a test sets up profiles there, drives a
// window as a player would, and then checks the list, the current player and the message boxes.
// Both windows get a command that counts into m_DoneRuns, which tells a completed choice or save
// from a refusal or a cancel. The edit window is opened either directly or through the select
// window's new-player row.
class PlayerWindows : public CFrontEndWindowTest {
protected:
    // Two profiles: the first one renamed "bob", then "Alice" (added, so current).
    void TwoProfiles()
    {
        CStats* stats = CStats::Instance();
        stats->GetPlayerStats(0)->m_Name = CJString("bob");
        CPlayerStats* alice = CPlayerStats::CreateDefaultProfile();
        alice->m_Name = CJString("Alice");
        // Adding puts Alice before the last profile, so afterwards she is profile 0 and bob, who
        // was 0, is profile 1. Tests that fetch profiles by number rely on this.
        stats->AddPlayer(alice);
    }
    CPlayerSelectWindow* OpenSelect()
    {
        auto* select = new CPlayerSelectWindow(nullptr, new CCountingCommand(&m_DoneRuns));
        m_pScreen->OpenModalWindow(select, eWinPosCentred);
        return select;
    }
    CPlayerEditWindow* OpenEdit(CPlayerStats* profile)
    {
        const CJString title("New Player");
        // A null profile makes the window create a new one of its own; otherwise the given profile
        // is edited in place.
        auto* edit = new CPlayerEditWindow(nullptr, &title, profile, new CCountingCommand(&m_DoneRuns));
        m_pScreen->OpenModalWindow(edit, eWinPosCentred);
        return edit;
    }
    // The text is set directly, without key presses. The test of the length limit types its text
    // instead.
    static void SetName(CPlayerEditWindow* edit, const char* name) { edit->GetNameBox()->SetTitle(CJString(name)); }

    int m_DoneRuns = 0;
};

}  // namespace

TEST_F(PlayerWindows, ProfilesAreListedAfterTheNewPlayerRowWithoutRegardToCase)
{
    TwoProfiles();
    CPlayerSelectWindow* select = OpenSelect();
    CJListBox* list = select->GetListBox();
    ASSERT_EQ(list->GetNumLines(), 3u);
    EXPECT_STREQ(list->GetItemText(0).GetCharPtr(), "(New Player)");
    EXPECT_STREQ(list->GetItemText(1).GetCharPtr(), "Alice");
    EXPECT_STREQ(list->GetItemText(2).GetCharPtr(), "bob");
    // A name's row carries its profile number. With two profiles those are 0 and 1, so the count,
    // 2, can never be mistaken for one of them.
    EXPECT_EQ(select->GetNames().GetData(0), 2u) << "the new-player row carries the profile count";
    // Alice, the current player (profile 0: she was placed before the last), is selected.
    EXPECT_EQ(CStats::Instance()->m_CurrentPlayer, 0u);
    EXPECT_EQ(list->GetCurSelLine(), 1u);

    // Choosing bob makes him current, closes the window and runs the done command once.
    list->SetCurSelBySortedItemNumber(2, eDoNotNotifyParent);
    // The line was changed without telling the window, so bob is chosen by this click and not
    // before.
    ClickOn(select->GetSelectButton());
    EXPECT_STREQ(Player()->m_Name.GetCharPtr(), "bob");
    EXPECT_EQ(m_DoneRuns, 1);
    EXPECT_EQ(Open<CPlayerSelectWindow>(), nullptr);
}

// Names are compared without regard to case, and a profile is not compared with itself. "ALICE" is
// therefore refused for a new player but accepted as Alice's own new spelling.
TEST_F(PlayerWindows, ANameUsedByAnotherProfileIsRefusedButAProfileMayChangeTheCaseOfItsOwn)
{
    TwoProfiles();
    CPlayerEditWindow* edit = OpenEdit(nullptr);
    SetName(edit, "ALICE");
    ClickOn(edit->GetSaveButton());
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Name Already Used");
    EXPECT_EQ(MessageText(box), "You must enter a name that has not already been used.");
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 2u);
    EXPECT_EQ(m_DoneRuns, 0);
    // The profile still belongs to the window, as it was not handed to the player list, and a
    // corrected name could be saved from here.
    EXPECT_TRUE(edit->OwnsProfile()) << "the window stays open with what was typed";
    EXPECT_STREQ(edit->GetNameBox()->GetTitleJ().GetCharPtr(), "ALICE");
    box->Close();
    edit->Close();

    CPlayerStats* alice = CStats::Instance()->GetPlayerStats(0);
    CPlayerEditWindow* rename = OpenEdit(alice);
    SetName(rename, "ALICE");
    ClickOn(rename->GetSaveButton());
    EXPECT_EQ(OpenMessageBox(), nullptr);
    EXPECT_STREQ(alice->m_Name.GetCharPtr(), "ALICE");
    // One run in all: the refused save and the closing of the first window added none.
    EXPECT_EQ(m_DoneRuns, 1);
}

// Spaces alone do not make a name, but a name that has other characters is stored without
// trimming.
TEST_F(PlayerWindows, ANameOfSpacesIsIncompleteAndSpacesAroundANameAreKept)
{
    CPlayerEditWindow* edit = OpenEdit(nullptr);
    SetName(edit, "   ");
    ClickOn(edit->GetSaveButton());
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Incomplete Player");
    EXPECT_EQ(MessageText(box), "You must enter a name for the new player.");
    box->Close();

    // The refusal left the edit window open, so the second attempt is made in the same one.
    SetName(edit, " Zed ");
    // Buttons are numbered from 0 like the difficulties, so this is the fifth and last, and 4 is
    // what the profile must hold.
    edit->GetDifficultyButtons().GetButton(4)->Pressed();
    ClickOn(edit->GetSaveButton());
    ASSERT_EQ(CStats::Instance()->GetNumPlayers(), 2u);
    EXPECT_STREQ(Player()->m_Name.GetCharPtr(), " Zed ") << "the new profile is current, named as typed";
    EXPECT_EQ(Player()->m_Difficulty, 4u);
    EXPECT_EQ(m_DoneRuns, 1);
}

TEST_F(PlayerWindows, TheNameBoxTakesThirteenCharactersAndTheProfilesDifficultyStartsChecked)
{
    Player()->m_Difficulty = 3;
    CPlayerEditWindow* edit = OpenEdit(Player());
    EXPECT_EQ(edit->GetDifficultyButtons().GetDifficulty(), 3u);
    // Fourteen letters are typed without clicking first, so the box must accept keys as soon as
    // the window opens. M is the thirteenth and is kept; N is dropped.
    TypeText("ABCDEFGHIJKLMN");
    EXPECT_STREQ(edit->GetNameBox()->GetTitleJ().GetCharPtr(), "ABCDEFGHIJKLM");

    // A difficulty outside 0 to 4 checks no button; saving then stores Medium.
    edit->Close();
    // The value is set before the window opens, as the buttons take their state from the profile
    // at that point.
    Player()->m_Difficulty = 9;
    CPlayerEditWindow* other = OpenEdit(Player());
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(other->GetDifficultyButtons().GetButton(i)->GetValue(), 0u);
    SetName(other, "Nine");
    ClickOn(other->GetSaveButton());
    // The 9 does not survive the save: with no button checked, 2 is stored in its place.
    EXPECT_EQ(Player()->m_Difficulty, 2u);
}

// The refusal for the last profile comes before any question, so the list can never become empty
// this way. With two profiles the question is asked twice, first cancelled and then confirmed.
TEST_F(PlayerWindows, TheOnlyProfileCannotBeDeletedAndAnotherIsDeletedAfterConfirming)
{
    Player()->m_Name = CJString("Solo");
    CPlayerSelectWindow* select = OpenSelect();
    select->GetListBox()->SetCurSelBySortedItemNumber(1, eDoNotNotifyParent);
    ClickOn(select->GetDeleteButton());
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "");
    EXPECT_EQ(MessageText(box), "You must add a new player before deleting this one.");
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 1u);
    box->Close();
    select->Close();

    // The helper renames the existing profile, so Solo becomes bob and there are two profiles, not
    // three.
    TwoProfiles();
    select = OpenSelect();
    select->GetListBox()->SetCurSelBySortedItemNumber(2, eDoNotNotifyParent);  // bob
    ClickOn(select->GetDeleteButton());
    box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Delete Player");
    EXPECT_EQ(MessageText(box),
              "Are you sure you want to permanently delete bob?  All high scores for bob will be "
              "deleted and bob will have to restart from level 1.");
    box->GetFirstButton()->ActivatedByShortcutMessage();  // "Cancel"
    // The step lets the window act on the button before the count is read.
    Step();
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 2u);
    ClickOn(select->GetDeleteButton());
    box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    CJWindow* deleteButton = nullptr;
    // The box hands out only its first button here, so the other is found among its children by
    // its title, ignoring case.
    for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNext())
        if (child->GetTitleJ().CompareNoCase("Delete") == 0)
            deleteButton = child;
    ASSERT_NE(deleteButton, nullptr);
    deleteButton->ActivatedByShortcutMessage();
    Step();
    ASSERT_EQ(CStats::Instance()->GetNumPlayers(), 1u);
    // Checking the name as well as the count makes sure the selected profile went and not the
    // other one.
    EXPECT_STREQ(CStats::Instance()->GetPlayerStats(0)->m_Name.GetCharPtr(), "Alice");
    // The new-player row and Alice remain.
    EXPECT_EQ(select->GetListBox()->GetNumLines(), 2u) << "the list is filled again";
}

// The edit window can be reached in two ways from the same row: by selecting it with notification,
// or by pressing "Select" while it is the current line.
TEST_F(PlayerWindows, TheNewPlayerRowOpensTheEditWindowWhoseCancelAddsNothingAndRunsNothing)
{
    Player()->m_Name = CJString("Solo");
    CPlayerSelectWindow* select = OpenSelect();
    // Here the parent is told of the change, and for this row that alone opens the edit window.
    select->GetListBox()->SetCurSelBySortedItemNumber(0, eNotifyParent);
    CPlayerEditWindow* edit = Open<CPlayerEditWindow>();
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetTitleJ().GetCharPtr(), "New Player");
    EXPECT_FALSE(select->IsVisible()) << "the select window is hidden while the edit window is open";
    // The new profile starts without a name, so saving it unchanged would be refused.
    EXPECT_STREQ(edit->GetProfile()->m_Name.GetCharPtr(), "");
    Press(kCharEscape);
    EXPECT_EQ(Open<CPlayerEditWindow>(), nullptr);
    // Cancelling brings back the very same select window, not a new one, so the pointer can be
    // used again below.
    EXPECT_EQ(Open<CPlayerSelectWindow>(), select);
    EXPECT_TRUE(select->IsVisible());
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 1u);
    EXPECT_EQ(m_DoneRuns, 0);

    // "Select" on the new-player row opens it as well; saving a new profile also chooses it:
    // the select window closes and its command runs.
    EXPECT_EQ(select->GetListBox()->GetCurSelLine(), 0u);
    ClickOn(select->GetSelectButton());
    edit = Open<CPlayerEditWindow>();
    ASSERT_NE(edit, nullptr);
    SetName(edit, "Newcomer");
    ClickOn(edit->GetSaveButton());
    EXPECT_EQ(Open<CPlayerSelectWindow>(), nullptr);
    // The cancelled attempt ran nothing, and saving runs the command once although two windows
    // close.
    EXPECT_EQ(m_DoneRuns, 1);
    EXPECT_STREQ(Player()->m_Name.GetCharPtr(), "Newcomer");
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 2u);
}

TEST_F(PlayerWindows, GoldenImages)
{
    TwoProfiles();
    OpenSelect();
    MoveMouse(10, 10);
    Step();
    ExpectScreenMatches("player-select");
    // The select window is closed first, so that the second picture shows the edit window without
    // it.
    Open<CPlayerSelectWindow>()->Close();
    CPlayerEditWindow* edit = OpenEdit(nullptr);
    SetName(edit, "Zed");
    Step();
    ExpectScreenMatches("player-edit");
}

// A player added while the disk is full is kept for the rest of the run, and the player is told
// at once that "Stats.dat" could not be saved and why.
TEST_F(PlayerWindows, ANewPlayerWhoseSaveFailsIsKeptAndTheFailureShownInAMessageBox)
{
    // The reporter is shared by the whole program, so the one in place is remembered and put back
    // after the click.
    const CSaveFailureReporter previous = SetSaveFailureReporter(&ShowSaveFailureInAMessageBox);
    Player()->m_Name = CJString("Solo");
    CPlayerSelectWindow* select = OpenSelect();
    select->GetListBox()->SetCurSelBySortedItemNumber(0, eNotifyParent);
    CPlayerEditWindow* edit = Open<CPlayerEditWindow>();
    ASSERT_NE(edit, nullptr);
    SetName(edit, "Newcomer");
    {
        // The block limits the full disk to the save made by this click; when it ends, files can
        // be written again, which the last line of the test needs.
        CDiskFullAfter disk(40);
        ClickOn(edit->GetSaveButton());
    }
    // This comes before the assertions, because a failed ASSERT leaves the test at once and would
    // keep the reporter in place for later tests.
    SetSaveFailureReporter(previous);
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Could Not Save");
    const std::string text = MessageText(box);
    EXPECT_NE(text.find(m_Folder->User("Stats.dat") + "\" could not be saved: disk full."), std::string::npos) << text;
    EXPECT_STREQ(Player()->m_Name.GetCharPtr(), "Newcomer");
    EXPECT_EQ(CStats::Instance()->GetNumPlayers(), 2u);
    // The failed save must leave no part of a file behind, since a cut-off one could be read on
    // the next start.
    EXPECT_FALSE(std::filesystem::exists(m_Folder->User("Stats.dat"))) << "nothing half written";
    Press(kCharEnter);
    EXPECT_EQ(OpenMessageBox(), nullptr);
    // The player was kept in memory, so an ordinary save is enough once the disk has room again.
    EXPECT_TRUE(CStats::Instance()->Save()) << "the next save writes the new player";
}
