// The level list editor in the running game over the shipped data: a set of the player's own with
// the three starter levels (in "Rounds/" of the user data folder) edited at its second level. The
// list's rows and warnings, deleting, moving, inserting, copying and pasting levels with the
// editor following the level it edits, the set written when the list closes, a clipboard that
// does not hold levels refused, and the list over a starter set on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/ProgramStartup.h"
#include "FailingSaves.h"
#include "GuiTestSupport.h"
#include "HeldKeys.h"
#include "app/GameBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/RoundSetEditor.h"
#include "game/frontend/TutorialWindow.h"
#include "game/progress/Stats.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "object/ObjectClipboard.h"
#include "object/SaveHack.h"
#include "runtime/Clipboard.h"

namespace {

constexpr const char* kSetName = "Level List";
const std::vector<std::string> kStarterNames = {"Shallow Start", "Ring Reef", "Tide Gate"};

// For its lifetime the active set's file counts as read-only (as a shipped set's is for a player).
class CReadOnlyActiveSet {
public:
    CReadOnlyActiveSet() { GetIsWritableFuncList().Add(&IsWritable); }
    ~CReadOnlyActiveSet() { GetIsWritableFuncList().RemoveByValue(&IsWritable); }
    CReadOnlyActiveSet(const CReadOnlyActiveSet&) = delete;
    CReadOnlyActiveSet& operator=(const CReadOnlyActiveSet&) = delete;

private:
    static bool IsWritable(CObject* object, bool& writable)
    {
        writable = false;
        return object == CRoundSet::Active();
    }
};

class LevelList : public CShippedProgramStartupTest {
protected:
    void SetUp() override
    {
        CShippedProgramStartupTest::SetUp();
        // The starter levels in a set of the player's own, which keeps its levels in its file.
        std::string text = "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n";
        for (int i = 1; i <= 3; ++i)
            text += "\t\tRound=" +
                    ReadWholeFile(std::string(ORB_DATA_DIR) + "/Resources/Rounds/Vessa Shallows/Level " +
                                  std::to_string(i) + ".Orbalith") +
                    "\n";
        text += "\t}\n}\n";
        m_Folder->Write("user/Rounds/" + std::string(kSetName) + ".OrbalithQ", text);
        // Written as plain text, so that the test reads what was written; the clipboard is the
        // process's and starts empty.
        DecideShouldUserMadeSetsBeCompressed(false);
        EmptyClipboard();
        // The program starts afresh (an earlier test's game ended with its shut-down).
        CGameBase::s_GameIsShuttingDown = false;
    }
    void TearDown() override
    {
        EmptyClipboard();
        ResetShouldUserMadeSetsBeCompressed();
        m_Clocks.reset();
        CShippedProgramStartupTest::TearDown();
    }

    // The program on the main menu, the set chosen (by its item's name ending), then the editor
    // opened on level `edited`.
    void StartEditing(const std::string& setName, unsigned int edited)
    {
        // The level-set list lives as long as the process: it reads this test's folders afresh.
        CRoundSetList::Instance()->BuildObjectList(nullptr, "Resources", 0);
        ASSERT_EQ(Start(), 0);
        RunUntilFadedIn();
        m_Clocks.emplace(2000, 10000000);
        CRoundSetList* sets = CRoundSetList::Instance();
        unsigned int found = CVirtualArray::NotFound;
        for (unsigned int i = 0; i < sets->GetNumItems(); ++i) {
            const std::string item = sets->GetJString(i).GetCharPtr();
            if (item.size() >= setName.size() &&
                item.compare(item.size() - setName.size(), setName.size(), setName) == 0)
                found = i;
        }
        ASSERT_NE(found, CVirtualArray::NotFound) << setName;
        CStats::Instance()->SetRoundSetSelected(found);
        ASSERT_NE(Set(), nullptr);
        pOrbalithTheGame->DoConfirmSwitchToEditMode();
        CloseTutorials();
        ASSERT_NE(pBrickLayoutEditorWindow, nullptr);
        for (unsigned int i = 0; i < Set()->GetNumItems(); ++i)
            m_Originals.emplace_back(static_cast<CBrickLayout*>(Set()->GetRound(i)->CloneObject(__FILE__, __LINE__)));
        CBrickLayoutEditorWindow::EditRound(edited);
        CloseTutorials();
        ASSERT_EQ(Edited(), edited);
    }
    // The editor closed, the set holding the starter levels again, the editor open on `edited`.
    void Reset(unsigned int edited)
    {
        ASSERT_TRUE(CBrickLayoutEditorWindow::Deactivate());
        CRoundSet* set = Set();
        while (set->GetNumItems() > 0)
            set->Delete(0);
        for (const auto& level : m_Originals)
            set->Insert(set->GetNumItems(), static_cast<CBrickLayout*>(level->CloneObject(__FILE__, __LINE__)));
        CPlayfield::Instance()->EditorSetMasterRoundNumber(edited, false);
        CBrickLayoutEditorWindow::Activate();
        CloseTutorials();
    }
    static void CloseTutorials()
    {
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child;) {
            CJWindow* next = child->GetNext();
            if (dynamic_cast<CTutorialWindow*>(child))
                child->Close();
            child = next;
        }
    }

    // The list as the palette's level-number button opens it.
    static CRoundSetEditorWindow* OpenList()
    {
        CJBrickToolPalette* palette = pBrickLayoutEditorWindow->GetToolPalette();
        if (!palette || !palette->GetLevelNumberButton())
            return nullptr;
        Press(palette->GetLevelNumberButton());
        return List();
    }
    // The list open over the editor: its first child.
    static CRoundSetEditorWindow* List()
    {
        return pBrickLayoutEditorWindow
                   ? dynamic_cast<CRoundSetEditorWindow*>(pBrickLayoutEditorWindow->GetFirstChild())
                   : nullptr;
    }
    static void Press(CJButton* button)
    {
        ASSERT_NE(button, nullptr);
        CJWindowDispatchScope scope;
        button->Pressed();
    }
    static void Key(CJWindow* window, unsigned int character)
    {
        CJWindowDispatchScope scope;
        window->KeyDown(character);
    }

    static void EmptyClipboard()
    {
        for (const char* format : {CObjectClipboard::s_ObjectFormat, CObjectClipboard::s_DirtyObjectFormat,
                                   CObjectClipboard::s_OldObjectFormat, "Text", "UnicodeText"})
            CClipboard::Instance()->Set(format, nullptr, 0);
    }

    static CRoundSet* Set() { return CRoundSet::Active(); }
    static unsigned int Edited() { return CPlayfield::Instance()->m_RoundIndex; }
    static std::string EditedName()
    {
        CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();
        return level ? level->GetDisplayName().GetCharPtr() : "(none)";
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < Set()->GetNumItems(); ++i)
            names.push_back(Set()->GetRound(i)->GetDisplayName().GetCharPtr());
        return names;
    }
    static std::vector<std::string> Rows(CRoundSetEditorWindow* list)
    {
        std::vector<std::string> rows;
        for (unsigned int i = 0; i < list->GetRows().GetNumItems(); ++i)
            rows.push_back(list->GetRows().GetJString(i).GetCharPtr());
        return rows;
    }
    std::string SetFile() const { return m_Folder->User("Rounds/" + std::string(kSetName) + ".OrbalithQ"); }

    std::optional<CFakeClocks> m_Clocks;
    std::vector<std::unique_ptr<CBrickLayout>> m_Originals;
};

}  // namespace

TEST_F(LevelList, ListsEveryLevelWithItsBackgroundAndWarningsOverTheEditedRow)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr) << "the list opens as the editor's first child";
    EXPECT_TRUE(list->GetModalFlag());
    EXPECT_TRUE(list->GetWritable());
    EXPECT_STREQ(list->GetTitleASCII(), "Levels");

    // The starter levels hold their five rings each: nothing to warn of.
    EXPECT_EQ(Rows(list),
              (std::vector<std::string>{"1\tShallow Start\tCanvas\tnone", "2\tRing Reef\tVessa Shallows\tnone",
                                        "3\tTide Gate\tVessa Shallows\tnone"}));
    EXPECT_EQ(list->GetSelectedIndex(), 1u) << "the edited level's row is current";

    CJHeader* header = list->GetHeader();
    ASSERT_EQ(header->GetNumColumns(), 4u);
    const char* titles[] = {"#", "Name", "Environment", "Warnings"};
    const int widths[] = {30, 225, 75, 125};
    for (unsigned int c = 0; c < 4; ++c) {
        EXPECT_STREQ(header->GetColumn(c)->m_Name.GetCharPtr(), titles[c]);
        EXPECT_EQ(header->GetColumnWidth(c), widths[c]);
    }
    EXPECT_TRUE(header->GetColumnIsNumeric(0));
    EXPECT_EQ(header->GetColumnJustification(0), eJustifyRight);

    // The arrow tokens become triangles in the titles and tool tips; all buttons are as wide.
    const CJString up = list->GetUpButton()->GetTitleJ();
    EXPECT_EQ(up.GetCharacter(0), 0x25B2u);
    EXPECT_EQ(up.GetCharacter(up.GetLen() - 1), 0x25B2u);
    EXPECT_EQ(list->GetDownButton()->GetTitleJ().GetCharacter(0), 0x25BCu);
    const CJString tip = list->GetDownButton()->GetToolTipText();
    EXPECT_EQ(tip.GetCharacter(tip.GetLen() - 1), 0x25BCu);
    EXPECT_EQ(tip.FindString("Keyboard Shortcut is SHIFT + "), 0);
    for (CJButton* button :
         {list->GetUpButton(), list->GetDownButton(), list->GetInsertButton(), list->GetDeleteButton(),
          list->GetCopyButton(), list->GetCopyAllButton(), list->GetPasteButton()}) {
        EXPECT_EQ(button->GetWidth(), list->GetEditButton()->GetWidth());
        EXPECT_EQ(button->GetPos().left, list->GetEditButton()->GetPos().left);
    }
    EXPECT_GT(list->GetEditButton()->GetPos().left, list->GetList()->GetPos().right - 1);

    // A tab in a name would push the columns after it along.
    Set()->GetRound(0)->SetDisplayName(CJString("Tab\tName"));
    list->FillList();
    EXPECT_EQ(Rows(list)[0], "1\tTab Name\tCanvas\tnone");

    // Ten levels stay in level order (numbers, not text: 10 after 9).
    for (int i = 0; i < 7; ++i)
        Set()->Insert(Set()->GetNumItems(),
                      static_cast<CBrickLayout*>(m_Originals[0]->CloneObject(__FILE__, __LINE__)));
    list->FillList();
    ASSERT_EQ(list->GetList()->GetNumLines(), 10u);
    for (uint32_t line = 0; line < 10; ++line)
        EXPECT_EQ(list->GetList()->GetItemsOriginalItemNumber(line), line);
}

TEST_F(LevelList, DeletingARowLeavesTheEditorOnTheLevelItEditedOrTheNextOne)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        unsigned int edited;
        unsigned int row;  // the level index deleted
        unsigned int editedAfter;
        const char* editedNameAfter;
    };
    const Case cases[] = {
        {1, 1, 1, "Tide Gate"},  // the edited level: the former third level, now second
        {1, 2, 1, "Ring Reef"},  // after it: the edited level keeps its index
        {1, 0, 0, "Ring Reef"},  // before it: the edited level moves up
        {2, 2, 1, "Ring Reef"},  // the last one while edited: the one before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("edited " + std::to_string(c.edited) + ", deleting " + std::to_string(c.row));
        Reset(c.edited);
        CRoundSetEditorWindow* list = OpenList();
        ASSERT_NE(list, nullptr);
        list->SelectRow(c.row);
        Press(list->GetDeleteButton());
        // The question comes first, over the screen; the level goes only with its answer.
        auto* box = dynamic_cast<CJMessageBox*>(pTheGame->GetRootJWindow()->GetFirstChild());
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->GetTitleASCII(), "Delete Round");
        EXPECT_EQ(Set()->GetNumItems(), 3u);
        auto* answer = dynamic_cast<CJButton*>(box->GetDefaultButton() ? box->GetDefaultButton()->GetNext() : nullptr);
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer->GetTitleASCII(), "Delete Permanently");
        Press(answer);
        CloseTutorials();

        std::vector<std::string> left = kStarterNames;
        left.erase(left.begin() + c.row);
        EXPECT_EQ(Names(), left);
        EXPECT_EQ(Edited(), c.editedAfter);
        EXPECT_EQ(EditedName(), c.editedNameAfter);
        ASSERT_EQ(List(), list) << "the list stays open over the editor";
        EXPECT_EQ(list->GetRows().GetNumItems(), 2u);
        EXPECT_EQ(CPlayfield::Instance()->GetSimulationData()->m_Bricks.GetCount(),
                  CPlayfield::Instance()->GetBrickLayout()->GetNumBricks())
            << "the editor shows the level it edits";
    }

    // The list closes with Esc and writes the set.
    CRoundSetEditorWindow* list = List();
    ASSERT_NE(list, nullptr);
    Key(list, kCharEscape);
    EXPECT_EQ(List(), nullptr);
    const std::string written = ReadWholeFile(SetFile());
    EXPECT_EQ(written.find("Tide Gate"), std::string::npos) << "the deleted level is gone from the file";
    EXPECT_NE(written.find("Shallow Start"), std::string::npos);
}

TEST_F(LevelList, TheOnlyLevelIsNeverDeleted)
{
    StartEditing(kSetName, 0);
    ASSERT_FALSE(HasFatalFailure());
    Set()->Delete(2);
    Set()->Delete(1);
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectRow(0);
    Press(list->GetDeleteButton());
    auto* box = dynamic_cast<CJMessageBox*>(pBrickLayoutEditorWindow->GetFirstChild());
    ASSERT_NE(box, nullptr) << "the refusal opens over the list";
    EXPECT_STREQ(box->GetTitleASCII(), "Cannot Delete");
    list->DoDelete();
    EXPECT_EQ(Set()->GetNumItems(), 1u);
}

TEST_F(LevelList, ShiftWithAnArrowMovesTheLevelAndTheEditorFollowsItPlainArrowsOnlyMoveTheCursor)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSelectedIndex(), 1u);

    Key(list, kCharDown);
    EXPECT_EQ(Names(), kStarterNames) << "a plain arrow moves no level";
    EXPECT_EQ(list->GetSelectedIndex(), 2u);
    Key(list, kCharUp);
    EXPECT_EQ(list->GetSelectedIndex(), 1u);

    {
        CHeldKeys shift({kKeyLeftShift});
        Key(list, kCharDown);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Shallow Start", "Tide Gate", "Ring Reef"}));
    EXPECT_EQ(list->GetSelectedIndex(), 2u) << "the moved level stays selected";
    EXPECT_EQ(Edited(), 2u) << "the editor follows the level it edits";
    EXPECT_EQ(EditedName(), "Ring Reef");
    EXPECT_EQ(Rows(list)[2].rfind("3\tRing Reef\t", 0), 0u);

    {
        CHeldKeys shift({kKeyRightShift});
        Key(list, kCharDown);  // already last: nothing
        Key(list, kCharUp);
        Key(list, kCharUp);
        Key(list, kCharUp);  // already first: nothing
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ring Reef", "Shallow Start", "Tide Gate"}));
    EXPECT_EQ(Edited(), 0u);
    EXPECT_EQ(EditedName(), "Ring Reef");
    // Moving another level past the edited one moves the edited one the other way.
    list->SelectRow(1);
    Press(list->GetUpButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Shallow Start", "Ring Reef", "Tide Gate"}));
    EXPECT_EQ(Edited(), 1u);
    EXPECT_EQ(EditedName(), "Ring Reef");
}

TEST_F(LevelList, EnterEditsTheSelectedLevelAndClosesTheList)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectRow(2);
    Key(list, kCharEnter);
    CloseTutorials();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Edited(), 2u);
    EXPECT_EQ(EditedName(), "Tide Gate");
    // A confirmed row does the same; the edited level's own row only closes the list.
    list = OpenList();
    ASSERT_NE(list, nullptr);
    list->ParentNotify(list->GetList(), eNotifyActivated);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Edited(), 2u);
}

TEST_F(LevelList, InsertAddsATemplateLevelBeforeTheSelectedRowAndOpensTheEditorOnIt)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectRow(1);
    Press(list->GetInsertButton());
    CloseTutorials();
    const std::string added = CRoundList::Instance()->GetObject("Template")->GetDisplayName().GetCharPtr();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Shallow Start", added, "Ring Reef", "Tide Gate"}));
    EXPECT_EQ(Edited(), 1u);
    EXPECT_NE(CPlayfield::Instance()->GetBrickLayout(), CRoundList::Instance()->GetObject("Template"));
    EXPECT_TRUE(pBrickLayoutEditorWindow->IsLevelWritable()) << "the new level is the set's, editable";
    ASSERT_EQ(List(), list);
    EXPECT_EQ(list->GetRows().GetNumItems(), 4u);

    // Without a selection the level goes to the end.
    list->GetList()->SetCurSel(CJListBox::kNone, eDoNotNotifyParent);
    Press(list->GetInsertButton());
    CloseTutorials();
    ASSERT_EQ(Set()->GetNumItems(), 5u);
    EXPECT_EQ(Edited(), 4u);
}

TEST_F(LevelList, PastingACopiedSetOfFourAtRowTwoFillsRowsTwoToFiveAndOpensTheFirst)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    // Four levels of another set on the clipboard, as "Copy All" puts them there.
    CRoundSetUserMade other;
    other.ResetToDefault();
    for (const char* name : {"W", "X", "Y", "Z"}) {
        auto* level = static_cast<CBrickLayout*>(m_Originals[1]->CloneObject(__FILE__, __LINE__));
        level->SetDisplayName(CJString(name));
        other.Insert(other.GetNumItems(), level);
    }
    CObjectClipboard::Instance()->CopyToClipboard(&other);

    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectRow(1);
    Press(list->GetPasteButton());
    CloseTutorials();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Shallow Start", "W", "X", "Y", "Z", "Ring Reef", "Tide Gate"}));
    EXPECT_EQ(Edited(), 1u);
    EXPECT_EQ(EditedName(), "W");
    EXPECT_TRUE(pBrickLayoutEditorWindow->IsLevelWritable());
    ASSERT_EQ(List(), list);
    EXPECT_EQ(list->GetRows().GetNumItems(), 7u);

    // "Copy" then "Paste" without a selection: a copy of one level at the end.
    list->SelectRow(5);
    Press(list->GetCopyButton());
    list->GetList()->SetCurSel(CJListBox::kNone, eDoNotNotifyParent);
    Press(list->GetPasteButton());
    CloseTutorials();
    ASSERT_EQ(Set()->GetNumItems(), 8u);
    EXPECT_EQ(Names().back(), "Ring Reef");
    EXPECT_NE(Set()->GetRound(7), Set()->GetRound(5));
    EXPECT_EQ(Edited(), 7u);

    // "Copy All" of this set and paste: every level again, in order.
    Press(list->GetCopyAllButton());
    list->SelectRow(0);
    Press(list->GetPasteButton());
    CloseTutorials();
    ASSERT_EQ(Set()->GetNumItems(), 16u);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
              std::vector<std::string>(names.begin() + 8, names.end()));
    EXPECT_EQ(names[1], "W");
    EXPECT_EQ(Edited(), 0u);
    EXPECT_NE(CPlayfield::Instance()->GetBrickLayout(), Set()->GetRound(8)) << "the first of the copies is edited";
}

TEST_F(LevelList, AClipboardWithoutLevelsOrABrokenOneIsRefusedWithTheErrorSound)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    CSoundRequests sounds;

    // A set far too long for the list.
    std::string huge = "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n";
    for (unsigned int i = 0; i < CRoundSetEditorWindow::kMaxLevelsInSet; ++i)
        huge += "\t\tRound=CBrickLayout\n\t\t{\n\t\t}\n";
    huge += "\t}\n}\n";
    const std::string clipboards[] = {
        // Text, not an object.
        "",
        // A set whose level count runs past the block.
        "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n\t\tItem Count=2000000000\n\t\tRound=CBrickLayout\n",
        // A level cut short.
        "CBrickLayout\n{\n\tBricks=Array\n\t{\n\t\tItem Count=5\n\t\tBrick=CBrickNormal\n\t\t{\n",
        // Not a level at all.
        "CStringWrappedInAnObject\n{\n\tString=Level\n}\n",
        huge,
    };
    for (const std::string& block : clipboards) {
        SCOPED_TRACE(block.substr(0, 40));
        EmptyClipboard();
        if (block.empty())
            CClipboard::Instance()->SetText(CJString("Level 1"));
        else
            CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat,
                                        reinterpret_cast<const unsigned char*>(block.data()), block.size());
        sounds.m_Names.clear();
        Press(list->GetPasteButton());
        EXPECT_EQ(Names(), kStarterNames);
        EXPECT_EQ(Edited(), 1u);
        EXPECT_EQ(List(), list);
        EXPECT_EQ(std::count(sounds.m_Names.begin(), sounds.m_Names.end(), kSoundPlayerError), 1);
    }
}

TEST_F(LevelList, AReadOnlySetIsListedAndCopiedButNeverChanged)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CReadOnlyActiveSet readOnly;
    const std::string before = ReadWholeFile(SetFile());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->GetWritable());
    EXPECT_EQ(list->GetRows().GetNumItems(), 3u);

    list->SelectRow(1);
    Press(list->GetCopyButton());
    for (CJButton* button : {list->GetUpButton(), list->GetDownButton(), list->GetInsertButton(),
                             list->GetDeleteButton(), list->GetPasteButton()})
        Press(button);
    list->DoDelete();
    {
        CHeldKeys shift({kKeyLeftShift});
        Key(list, kCharDown);
    }
    EXPECT_EQ(Names(), kStarterNames);
    EXPECT_EQ(Edited(), 1u);
    EXPECT_EQ(List(), list);
    EXPECT_TRUE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CBrickLayout::SGetClassInfo()));
    Key(list, kCharEscape);
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(ReadWholeFile(SetFile()) == before) << "nothing was written";
}

TEST_F(LevelList, ASetThatCannotBeWrittenWhenTheListClosesIsReported)
{
    StartEditing(kSetName, 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectRow(0);
    {
        CHeldKeys shift({kKeyLeftShift});
        Key(list, kCharDown);
    }
    const std::string before = ReadWholeFile(SetFile());
    CRecordedSaveFailures failures;
    {
        CDiskFullAfter full(10);
        Key(list, kCharEscape);
    }
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(failures.Reports().size(), 1u);
    EXPECT_TRUE(ReadWholeFile(SetFile()) == before) << "a failed write leaves the file as it was";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ring Reef", "Shallow Start", "Tide Gate"}))
        << "the set keeps the change in memory";
}

TEST_F(LevelList, TheListOverAStarterSetMatchesItsGoldenImage)
{
    StartEditing("Vessa Shallows", 1);
    ASSERT_FALSE(HasFatalFailure());
    CRoundSetEditorWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    ExpectWindowMatchesGolden(list, "editor/level-list");
}
