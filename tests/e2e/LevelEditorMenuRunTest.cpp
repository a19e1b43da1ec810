// The level editor's palette in the running game: the menu's keys typed as the player types them
// run the open editor's commands, the tool boxes stay greyed without their tools, and the
// one-line report is there from the editor's first refresh and follows each refresh at once.
#include <string>

#include "EndToEnd.h"
#include "game/bricks/BrickLayout.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/frontend/Tutorials.h"
#include "gui/JWindowControls.h"

namespace {

class LevelEditorMenuRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static CBrickLayout* Level() { return Playfield()->GetBrickLayout(); }

    // A key as the player types it, then a few passes for the game to take it.
    void Type(SDLKey key, unsigned int character)
    {
        PushKeyDown(key, character, KMOD_NONE);
        PushKeyUp(key);
        for (int i = 0; i < 3; ++i)
            Pass();
    }
    static std::string Report() { return Editor()->GetToolPalette()->GetValidationReportLabel()->GetTitleASCII(); }
};

}  // namespace

TEST_F(LevelEditorMenuRun, MenuKeysRunTheEditorsCommandsAndTheReportFollowsEachRefresh)
{
    StartProgram();
    ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
    Type(SDLK_F7, 21);
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
        << "F7 on the main menu opened no editor";
    CJBrickToolPalette* palette = Editor()->GetToolPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->GetMenuBar(), nullptr);
    ASSERT_GT(Level()->GetNumBricks(), 0u);
    EXPECT_EQ(Report().rfind("Rings:", 0), 0u) << Report();
    // The polygon and shape tools are not there: their boxes stay greyed.
    EXPECT_FALSE(palette->GetPolygonToolCheckBox()->IsEnabled());
    EXPECT_FALSE(palette->GetShapeToolCheckBox()->IsEnabled());

    // "All" (A) selects every brick; "Hide Selected Bricks and Decorations" (H) hides them all.
    Type(SDLK_a, 'a');
    EXPECT_EQ(Editor()->GetNumberOfSelectedObjects(), Level()->GetNumBricks());
    Type(SDLK_h, 'h');
    EXPECT_EQ(Editor()->GetNumberOfSelectedObjects(), 0u);
    for (unsigned int i = 0; i < Level()->GetNumBricks(); ++i)
        EXPECT_TRUE(Level()->GetBrick(i)->m_HiddenInEditor) << i;
    // "Show All Hidden Bricks and Decorations" (W) brings them back, selected.
    Type(SDLK_w, 'w');
    EXPECT_EQ(Editor()->GetNumberOfSelectedObjects(), Level()->GetNumBricks());

    // The deletion's refresh rebuilds the report at once, without waiting for the palette's
    // second: the rings of a level emptied of its bricks are missing.
    ASSERT_TRUE(Editor()->IsLevelWritable());
    Editor()->Delete();
    ASSERT_EQ(Level()->GetNumBricks(), 0u);
    EXPECT_EQ(Report(), "Rings:0  Warnings:Missing Rings");
    EndProgram();
}
