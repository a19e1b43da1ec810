// The level editor's palette in the running game: the menu's keys typed as the player types them
// run the open editor's commands, the tool boxes stay greyed without their tools, and the
// one-line report is there from the editor's first refresh and follows each refresh at once.
#include <string>

#include "EndToEnd.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/PowerupWeightEditor.h"
#include "game/progress/Tutorials.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "runtime/LevelEditorState.h"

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
    // The window of that class open over the editor, or null.
    template <class TWindow>
    static TWindow* OverTheEditor()
    {
        for (CJWindow* child = Editor()->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<TWindow*>(child))
                return window;
        return nullptr;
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

TEST_F(LevelEditorMenuRun, AModalWindowOverTheEditorTakesTheKeysAndEscClosesOnlyIt)
{
    StartProgram();
    Type(SDLK_F7, 21);
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
        << "F7 on the main menu opened no editor";
    Type(SDLK_a, 'a');
    ASSERT_GT(Editor()->GetNumberOfSelectedObjects(), 0u);
    const CFPoint where = Level()->GetBrick(0)->m_StartPosition;

    // The weight display of the shipped power-ups lies wholly on the screen, title bar and all.
    Editor()->GetToolPalette()->DoOpenPowerupsWindow();
    Pass();
    CPowerupWeightEditor* weights = OverTheEditor<CPowerupWeightEditor>();
    ASSERT_NE(weights, nullptr);
    const CRect& place = weights->GetPos();
    EXPECT_GE(place.top, 0);
    EXPECT_GE(place.left, 0);
    EXPECT_LE(place.bottom, Editor()->GetScreenWindow()->GetHeight());
    EXPECT_LE(place.right, Editor()->GetScreenWindow()->GetWidth());

    // The editor's keys do not act behind it: no brick moves or hides.
    Type(SDLK_RIGHT, 0);
    Type(SDLK_h, 'h');
    EXPECT_EQ(Level()->GetBrick(0)->m_StartPosition, where);
    EXPECT_FALSE(Level()->GetBrick(0)->m_HiddenInEditor);

    // Esc closes the window and only the window: the editor stays, and the next Esc leaves it.
    Type(SDLK_ESCAPE, 27);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(OverTheEditor<CPowerupWeightEditor>(), nullptr);
    EXPECT_TRUE(IsLevelEditorActive());
    Type(SDLK_ESCAPE, 27);
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    EndProgram();
}
