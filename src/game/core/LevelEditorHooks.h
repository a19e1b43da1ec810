// What the game core, the bricks and the script ask of the level editor above them: its hooks
// installed at start-up, whether it is open, opening and closing it, its drawing over the
// playfield and the sprites, the level debugger (the overlay of the bricks still needed to finish
// a level), its refresh after a brick's property changed, the property window it places, and
// picking bricks in its window for a brick reference. The editor registers
// it while the program's objects are built (editor/LevelEditorHooks.cpp); the game areas above
// the player's records are one link unit, so every program and test binary that links the core
// has it.
#pragma once

#include "game/progress/RegisteredService.h"
#include "runtime/List.h"

class CBrickBase;
class CFrameInterface;
class CJWindow;
class CObject;
class CSprite;

class CLevelEditorHooks : public CRegisteredService<CLevelEditorHooks> {
public:
    // The registered hooks; a program without them ends with a fatal error.
    static CLevelEditorHooks& Instance()
    {
        return Required("Missing level editor", "No level editor registered its hooks.");
    }

    // At start-up: the property window's rows of the engine's types, the editor as the one who
    // places the property window, and the editor's answer to IsLevelEditorActive.
    virtual void InstallObjectEditorHooks() = 0;

    // The editor window is open.
    virtual bool IsOpen() = 0;
    // Opens the editor behind the loading screen.
    virtual void Activate() = 0;
    // Closes the editor when it is open, saving the level first.
    virtual void Deactivate() = 0;

    // While the editor is open: the layer list's visible flag of that editing layer, and the
    // editor's drawing at each place of the playfield's draw.
    virtual bool IsEditingLayerVisible(unsigned int layer) = 0;
    // The level's background definition draws its sprite generators of that layer.
    virtual void DrawBackgroundSprites(CFrameInterface* frame, unsigned int layer) = 0;
    virtual void DrawUnderlay(CFrameInterface* frame) = 0;
    virtual void DrawOverlay(CFrameInterface* frame) = 0;
    virtual void DrawSpriteUnderlay(CFrameInterface* target, CSprite* sprite) = 0;
    // A brick's editor drawing (selected mark, highlight), or a plain sprite's collision polygon.
    virtual void DrawSpriteOverlay(CFrameInterface* target, CSprite* sprite) = 0;

    // The level debugger: switched by a debug code, updated and drawn by the playfield.
    virtual void EnableLevelDebugger(bool enable) = 0;
    virtual void UpdateLevelDebugger(float seconds) = 0;
    virtual void DrawLevelDebugger(CFrameInterface* frame) = 0;

    // A brick's property changed in the property window: the open editor spawns the level's
    // bricks again and keeps its selection. Nothing while the editor is closed.
    virtual void RefreshKeepingSelection() = 0;
    // Closes the open property window (saving it) and, for an object, opens a new one on it and
    // the object whose file holds it, where the editor places property windows (null: only
    // closes).
    virtual void SelectInObjectEditor(CObject* object, CObject* fileObject) = 0;

    // Picking bricks for a brick reference, in the open editor window; each does nothing (or
    // answers null) while the editor is closed. The window the pick window opens in, which also
    // reports the designer's picks to it:
    virtual CJWindow* GetEditorWindow() = 0;
    // While the pick window is open, the editor's clicks select for it.
    virtual void EnterSelectMode(CJWindow* picker) = 0;
    virtual void ExitSelectMode() = 0;
    // Closes the property window the open editor keeps, saving it.
    virtual void CloseObjectPropertyEditor() = 0;
    // Replaces the editor's selection with these bricks of that editing layer.
    virtual void SelectBricks(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer) = 0;
    // Adds the editor's selected bricks.
    virtual void GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks) = 0;
    // Gives the unnamed brick a name no other brick of the level has.
    virtual void GenerateUniqueBrickName(CBrickBase* brick) = 0;
};
