// What the game core asks of the level editor above it: its hooks installed at start-up, whether
// it is open, opening and closing it, its drawing over the playfield and the sprites, and the
// level debugger (the overlay of the bricks still needed to finish a level). The editor registers
// it while the program's objects are built (editor/LevelEditorHooks.cpp); the game areas above
// the player's records are one link unit, so every program and test binary that links the core
// has it.
#pragma once

#include "game/progress/RegisteredService.h"

class CFrameInterface;
class CSprite;

class CLevelEditorHooks : public CRegisteredService<CLevelEditorHooks> {
public:
    // The registered hooks; a program without them ends with a fatal error.
    static CLevelEditorHooks& Instance();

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
};
