// What the game core and the bricks use of the level editor: whether it is open, its drawing
// hooks over the live playfield, its refresh, the level debugger, the editor options and where
// the property window goes.
//
// Stand-in until the level editor is built (see the stand-in table in docs/architecture.md): the
// editor never opens, so IsLevelEditorActive() answers false (the editor will install its answer
// with SetLevelEditorActiveHook), pBrickLayoutEditorWindow stays null, every drawing hook and
// refresh does nothing, the level debugger does nothing and the options hold their defaults (no
// grid or collision polygons shown, movement option 0). The select mode that the brick-name pick
// window drives is declared with the editor's own names and virtual, so that tests put an editor
// of their own in pBrickLayoutEditorWindow; the stand-in's answers select and name nothing. The
// property window's callbacks are live: they place the window in the editor's window when one
// exists (a test's), else where the window was.
#pragma once

// IsLevelEditorActive(): true while the level-editor window exists.
#include "runtime/LevelEditorState.h"

#include "runtime/List.h"

class CBrickBase;
class CFrameInterface;
class CJWindow;
class CObject;
class CSprite;

// How the editor window refreshes itself (bricks pass option 1 after a property edit).
struct CRefreshOptions {
    unsigned int m_Options = 0;
};

class CBrickLayoutEditorWindow {
public:
    virtual ~CBrickLayoutEditorWindow() = default;

    // ---- On the open window ----
    // Returns to the editor after a test play.
    void Activate();
    void Deactivate();
    bool GetIsEditingLayerVisable(unsigned int layer) const;
    void EditorDrawBackgroundSprites(CFrameInterface* frame, unsigned int pass);

    // ---- Hooks that do nothing while no editor window exists ----
    static void LevelEditorDrawUnderlay(CFrameInterface* frame);
    static void LevelEditorDrawOverlay(CFrameInterface* frame);
    // Drawn under and over each sprite while the editor is active.
    static void LevelEditorDrawSpriteUnderlay(CFrameInterface* target, CSprite* sprite);
    static void LevelEditorDrawSpriteOverlay(CFrameInterface* target, CSprite* sprite);
    // Refreshes the editor window when it exists.
    static void SRefresh(CRefreshOptions options);

    // ---- Picking bricks for another window ----
    // The editor's window: the parent of pick windows and the sender of what select mode
    // reports to the picker (ParentNotify code 1 at each selection change, code 0 at a double
    // click that leaves a current brick).
    virtual CJWindow* GetWindow();
    // Select mode with the picker as the one window told of the selection, until ExitSelectMode.
    virtual void EnterSelectMode(CJWindow* picker);
    virtual void ExitSelectMode();
    // Replaces the selection with the bricks (those not hidden in the editor), in array order,
    // and reports the change.
    virtual void SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer);
    // The selected bricks in selection order (appended to the array; not owned).
    virtual void GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks);
    // Gives the brick a "Name" unique in the edited level.
    virtual void GenerateUniqueBrickName(CBrickBase* brick);
    // Closes the global object property window when one is open.
    virtual void CloseObjectPropertyEditor();
};

// The open level-editor window, or null.
extern CBrickLayoutEditorWindow* pBrickLayoutEditorWindow;

// The overlay that lists the bricks still needed to finish a round.
class CLevelDebugger {
public:
    static CLevelDebugger& Instance();
    void Enable();
    void Disable();
    void Update(float seconds);
    void Draw(CFrameInterface* frame);
    bool IsEnabled() const { return m_Enabled; }

private:
    CLevelDebugger() = default;
    bool m_Enabled = false;
};

// The level-editor options the bricks read.
class CLevelEditorOptions {
public:
    static CLevelEditorOptions& Instance();

    bool m_ShowGridPolygons = false;        // "Show Grid Polygons"
    bool m_ShowCollisionsPolygons = false;  // "Show Collisions Polygons"
    unsigned int m_ShowMovementOption = 0;  // "Show Movement Option": 1 shows selected bricks' only
    bool m_ShowPathPolygons = false;        // "Show Path Polygons"
    bool m_AddRotateAndScaleHandlesToSelectedObjects = true;  // "Add Rotate And Scale Handles To Selected Objects"

private:
    CLevelEditorOptions() = default;
};

// The property window's callbacks (CObjectEditor::SetHooks). Select closes the open property
// window (saving it) and, for an object, opens a new one on it and its file object, keeping the
// history, as the first child of the level-editor window; while no level-editor window exists
// the new window goes where the closed one was, and with nothing open no window opens. The third
// argument is not used. Refresh closes the window and selects the same object again.
void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject, CObject* current);
void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject);
// Installs the callbacks above and the property rows of the engine's types; the game's start-up
// runs it.
void InstallObjectEditorHooks();
