// The editor's level-set command in the running game: the level is saved, the level-set menu
// opens modal over the editor, and choosing or making a set reopens the editor on that set's first
// level.
#include <string>

#include "EndToEnd.h"
#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/frontend/SelectRoundSetMenu.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"

namespace {

// Both tests take the same path: main menu, editor, level-set menu, then a check that the editor
// stands on level 0 of whichever set is now selected.
class LevelSetMenuRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }

    // A failed ASSERT here returns only from this helper, so each test checks HasFatalFailure()
    // before it touches the editor.
    void OpenEditorFromMainMenu()
    {
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
        PushKeyDown(SDLK_F7, 21, KMOD_NONE);
        PushKeyUp(SDLK_F7);
        // An open tutorial window also holds the wait back, so that the editor's own children are
        // what the tests look at next.
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
            << "F7 on the main menu opened no editor";
    }
    // The level-set menu the editor's command opened: its first child, modal.
    CSelectRoundSetMenu* OpenLevelSetMenu()
    {
        // GetFirstChild() is read straight after the command, with no pass between. This function
        // returns a value, so it can't use ASSERT; a wrong child gives null, which the caller must
        // check.
        Editor()->DoSelectRoundSet();
        auto* menu = dynamic_cast<CSelectRoundSetMenu*>(Editor()->GetFirstChild());
        EXPECT_NE(menu, nullptr);
        if (menu) {
            EXPECT_TRUE(menu->GetModalFlag());
            EXPECT_NE(menu->GetNewButton(), nullptr) << "the editor's menu offers new sets";
        }
        return menu;
    }
    // The editor is open on level 0 of the selected set.
    static void ExpectEditingFirstLevelOfSelectedSet()
    {
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
        CRoundSet* set = CRoundSet::Active();
        ASSERT_NE(set, nullptr);
        // Ties the active set to the index kept in the statistics; the two are held separately and
        // must agree.
        EXPECT_EQ(set->GetIndexInList(), CStats::Instance()->GetRoundSetSelected());
        EXPECT_EQ(Playfield()->GetBrickLayout(), set->GetRound(0));
    }
};

}  // namespace

TEST_F(LevelSetMenuRun, ChoosingAnotherSetReopensTheEditorOnItsFirstLevel)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int korrin = CRoundSetList::Instance()->Find("Round Sets/Korrin Deep");
    ASSERT_NE(korrin, CVirtualArray::NotFound);
    // If this set were already selected, the checks below could pass without any switch.
    ASSERT_NE(CStats::Instance()->GetRoundSetSelected(), korrin);

    CSelectRoundSetMenu* menu = OpenLevelSetMenu();
    ASSERT_NE(menu, nullptr);
    // The row is looked up by the set's index stored as its data, since row number and set index
    // need not match. The parent isn't notified; SelectionMade() makes the choice.
    menu->GetListBox()->SetCurSel(menu->GetRows().FindData(korrin), eDoNotNotifyParent);
    menu->SelectionMade();
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(CStats::Instance()->GetRoundSetSelected(), korrin);
    ExpectEditingFirstLevelOfSelectedSet();
    EXPECT_EQ(Open<CSelectRoundSetMenu>(), nullptr);
}

TEST_F(LevelSetMenuRun, ANewSetFromTheEditorIsEditedAtOnce)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    CSelectRoundSetMenu* menu = OpenLevelSetMenu();
    ASSERT_NE(menu, nullptr);
    menu->DoShowNewRoundSetOptions();
    // The dialog has now taken the first-child place that the menu held.
    auto* dialog = dynamic_cast<CNewRoundSetDialog*>(Editor()->GetFirstChild());
    ASSERT_NE(dialog, nullptr) << "the dialog opens beside the menu, in the editor";
    dialog->GetNameField()->SetTitle(CJString("Editor Made"));
    ASSERT_TRUE(dialog->DoSave());
    for (int i = 0; i < 5; ++i)
        Pass();
    ExpectEditingFirstLevelOfSelectedSet();
    // Asserted again because a failure inside the helper doesn't stop this test.
    CRoundSet* set = CRoundSet::Active();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetNumItems(), 10u);
    EXPECT_STREQ(set->GetName().GetCharPtr(), "Editor Made");
}
