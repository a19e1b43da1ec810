// While no editor window is open: nothing answers that the editor is active, its hooks do nothing
// and its options hold their defaults.
#include <gtest/gtest.h>

#include "game/editor/BrickLayoutEditor.h"

TEST(EditorStandIns, WithNoEditorOpenTheHooksDoNothing)
{
    EXPECT_FALSE(IsLevelEditorActive());
    EXPECT_EQ(pBrickLayoutEditorWindow, nullptr);
    CBrickLayoutEditorWindow::SRefresh(CRefreshOptions{1});
    CBrickLayoutEditorWindow::LevelEditorDrawSpriteUnderlay(nullptr, nullptr);
    EXPECT_FALSE(CLevelEditorOptions::Instance().m_ShowGridPolygons);
    EXPECT_FALSE(CLevelEditorOptions::Instance().m_ShowCollisionsPolygons);
    EXPECT_EQ(CLevelEditorOptions::Instance().m_ShowMovementOption, 0u);
}
