// The level editor's tool palette in the running game: opened with the editor at the top right of
// the screen when F7 on the main menu opens the editor on the first level of the active set, offering the style sheets
// the level's background allows, and moving the editor to the next and back to the previous level with its arrows (each
// one closes the editor and opens it again on the other level).
#include <string>

#include "EndToEnd.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "gui/JWindowControls.h"

namespace {

class LevelEditorPaletteRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static CJBrickToolPalette* Palette() { return Editor() ? Editor()->GetToolPalette() : nullptr; }
    // F7 on the main menu, then passes until the editor is open and its welcome page read and
    // closed.
    void OpenEditor()
    {
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
        PushKeyDown(SDLK_F7, 21, KMOD_NONE);
        PushKeyUp(SDLK_F7);
        ASSERT_TRUE(RunUntil([] { return Palette() != nullptr && !Open<CTutorialWindow>(); }, 200))
            << "the editor did not open with its palette";
    }
    // A level arrow pressed, then passes until the editor is open again on the level.
    void PressArrow(CJButton* arrow, unsigned int level)
    {
        Press(arrow);
        ASSERT_TRUE(RunUntil(
            [level] { return Palette() != nullptr && Playfield()->m_RoundIndex == level && !Open<CTutorialWindow>(); },
            200))
            << "the editor did not open again on level " << level;
    }
};

}  // namespace

TEST_F(LevelEditorPaletteRun, ThePaletteOffersTheLevelsStyleSheetsAndItsArrowsMoveTheEditorBetweenLevels)
{
    StartProgram();
    OpenEditor();
    ASSERT_FALSE(HasFatalFailure());
    CJBrickToolPalette* palette = Palette();
    EXPECT_EQ(palette->GetParent(), Editor());
    EXPECT_EQ(palette->GetPos().right, 800);
    EXPECT_EQ(palette->GetPos().top, 0);
    ASSERT_GE(Playfield()->GetTotalNumberOfRounds(), 2u);
    EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
    EXPECT_STREQ(palette->GetLevelNumberButton()->GetTitleASCII(), "1");
    EXPECT_FALSE(palette->GetPreviousLevelButton()->IsEnabled());
    EXPECT_TRUE(palette->GetNextLevelButton()->IsEnabled());
    CBrickLayout* first = Playfield()->GetBrickLayout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(palette->GetLevelNameLabel()->GetTitleJ().Compare(first->GetDisplayName()), 0);

    // The gold power-up brick of "Common" is offered with every background, and is current.
    const unsigned int gold = CBrickStyleSheetArray::Instance()->Find("PowerUpYellow");
    ASSERT_NE(gold, CVirtualArray::NotFound);
    bool offered = false;
    for (unsigned int i = 0; i < palette->GetNumPaletteStyleSheets(); ++i)
        offered = offered || palette->GetPaletteStyleSheet(i) == gold;
    EXPECT_TRUE(offered);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), palette->GetPaletteStyleSheet(0));
    EXPECT_NE(palette->GetCurrentStyleSheet(), 0u);

    // The right arrow: the editor opens again on the second level, its palette with it.
    PressArrow(palette->GetNextLevelButton(), 1);
    ASSERT_FALSE(HasFatalFailure());
    palette = Palette();
    EXPECT_STREQ(palette->GetLevelNumberButton()->GetTitleASCII(), "2");
    EXPECT_TRUE(palette->GetPreviousLevelButton()->IsEnabled());
    EXPECT_NE(Playfield()->GetBrickLayout(), first);

    // And the left arrow back to the first.
    PressArrow(palette->GetPreviousLevelButton(), 0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(Palette()->GetLevelNumberButton()->GetTitleASCII(), "1");
    EXPECT_FALSE(Palette()->GetPreviousLevelButton()->IsEnabled());
    Editor()->DoExit();
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    Quit();
}
