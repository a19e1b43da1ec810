// Test double of the level editor window without a game around it: its level is one the test
// (or benchmark) builds, its refresh spawns that level's bricks for editing, and the style sheet
// it inserts and paints and whether the level may be changed are set by the caller. Everything
// else (selection, hit tests, the mouse through the window toolkit) is the real window's.
#pragma once

#include "game/core/BrickLayout.h"
#include "game/editor/BrickLayoutEditor.h"

class CLevelEditorOverLevel : public CBrickLayoutEditorWindow {
public:
    explicit CLevelEditorOverLevel(CBrickLayout* level)
        : CBrickLayoutEditorWindow(static_cast<const CJWindow*>(nullptr)), m_pLevel(level)
    {
    }

    CBrickLayout* GetBrickLayout() override { return m_pLevel; }
    bool IsLevelWritable() override { return m_Writable; }
    unsigned int GetPaletteStyleSheet() override { return m_PaletteStyle; }
    void Refresh(CRefreshOptions options) override
    {
        if (options.m_Options == 0)
            SelectBrick(nullptr, eSelectReplace);
        m_pLevel->SpawnAllBricksForEditing();
    }
    using CBrickLayoutEditorWindow::Refresh;

    CBrickLayout* m_pLevel;
    bool m_Writable = true;
    unsigned int m_PaletteStyle = 0;
};
