// CEditorTool: one tool of the level editor (rotate and scale, the polygon and shape tools). The
// editor window makes one tool current at a time and hands it mouse input, keys, drawing and,
// when the tool asks for them, the clipboard commands before handling them itself.
//
// The engine does not know the level editor: the game installs a hook that answers the open
// level-editor window (SetLevelEditorWindowHook). Without it, or while no editor is open, a tool
// runs on its own (the property window's polygon and shape frames) and GetEditorWindow() is null.
#pragma once

#include "gui/JWindow.h"

class CEditorTool : public CJWindow {
public:
    typedef CJWindow* (*CLevelEditorWindowHook)();

    // Takes the editor window that is open now, if any.
    explicit CEditorTool(const CJWindow* parent);
    ~CEditorTool() override = default;

    // Told by the editor window after its selection changed.
    virtual void SelectionChangedMessage() {}
    // Whether the editor window hands cut, copy, paste and delete to the tool.
    virtual bool WantClipboardMessages() { return false; }

    // The level-editor window the tool belongs to, or null when it runs without one.
    CJWindow* GetEditorWindow() const { return m_pEditorWindow; }

    // The open level-editor window, or null (no hook, or no editor open).
    static CJWindow* GetLevelEditorWindow();
    static void SetLevelEditorWindowHook(CLevelEditorWindowHook hook);

protected:
    CJWindow* m_pEditorWindow;
};
