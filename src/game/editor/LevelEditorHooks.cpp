// What the level editor gives the game core below it (core/LevelEditorHooks.h). Registered while
// the program's objects are built.
#include "game/core/LevelEditorHooks.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/LevelDebugger.h"

namespace {

// Passes calls from the game core on to the editor window, the object editor's free functions or
// the level debugger, and keeps no state of its own. Hooks that use a static function of the
// window run whether or not the editor is open. Those that need the window object test
// pBrickLayoutEditorWindow first and, while it is null, do nothing or return null.
class CBrickLayoutEditorHooks : public CLevelEditorHooks {
public:
    // The leading :: picks the free function; without it the member would call itself without end.
    void InstallObjectEditorHooks() override { ::InstallObjectEditorHooks(); }
    bool IsOpen() override { return pBrickLayoutEditorWindow != nullptr; }
    void Activate() override { CBrickLayoutEditorWindow::Activate(); }
    // Activate goes through a static function, but deactivating needs the window object, so with
    // no editor open this does nothing.
    void Deactivate() override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->Deactivate();
    }
    bool IsEditingLayerVisible(unsigned int layer) override
    {
        return CBrickLayoutEditorWindow::GetIsEditingLayerVisable(layer);
    }
    void DrawBackgroundSprites(CFrameInterface* frame, unsigned int layer) override
    {
        CBrickLayoutEditorWindow::EditorDrawBackgroundSprites(frame, layer);
    }
    void DrawUnderlay(CFrameInterface* frame) override { CBrickLayoutEditorWindow::LevelEditorDrawUnderlay(frame); }
    void DrawOverlay(CFrameInterface* frame) override { CBrickLayoutEditorWindow::LevelEditorDrawOverlay(frame); }
    void DrawSpriteUnderlay(CFrameInterface* target, CSprite* sprite) override
    {
        CBrickLayoutEditorWindow::LevelEditorDrawSpriteUnderlay(target, sprite);
    }
    void DrawSpriteOverlay(CFrameInterface* target, CSprite* sprite) override
    {
        CBrickLayoutEditorWindow::LevelEditorDrawSpriteOverlay(target, sprite);
    }
    void EnableLevelDebugger(bool enable) override
    {
        // The debugger is a singleton apart from the editor window, so it can be switched on with
        // no editor open.
        if (enable)
            CLevelDebugger::Instance().Enable();
        else
            CLevelDebugger::Instance().Disable();
    }
    void UpdateLevelDebugger(float seconds) override { CLevelDebugger::Instance().Update(seconds); }
    void DrawLevelDebugger(CFrameInterface* frame) override { CLevelDebugger::Instance().Draw(frame); }

    void RefreshKeepingSelection() override
    {
        CRefreshOptions options;
        // The rotate and scale tool passes the same option when it refreshes after changing
        // bricks.
        options.m_Options = 1;
        CBrickLayoutEditorWindow::SRefresh(options);
    }
    void SelectInObjectEditor(CObject* object, CObject* fileObject) override
    {
        ObjectEditorSaysToSelectObect(object, fileObject, nullptr);
    }

    CJWindow* GetEditorWindow() override
    {
        // Null while no editor is open, so a caller must test the result before using it as a
        // window.
        return pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetWindow() : nullptr;
    }
    void EnterSelectMode(CJWindow* picker) override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->EnterSelectMode(picker);
    }
    void ExitSelectMode() override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->ExitSelectMode();
    }
    void CloseObjectPropertyEditor() override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->CloseObjectPropertyEditor();
    }
    void SelectBricks(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer) override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->SelectAllFromArray(bricks, layer);
    }
    // With no editor open the array is left just as the caller passed it; entries from an earlier
    // use would still be in it.
    void GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks) override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->GetSelectedBricks(bricks);
    }
    // The brick keeps the name it has when no editor is open.
    void GenerateUniqueBrickName(CBrickBase* brick) override
    {
        if (pBrickLayoutEditorWindow)
            pBrickLayoutEditorWindow->GenerateUniqueBrickName(brick);
    }
};

// Never destroyed: the game object closes the editor while the program's objects go.
const bool s_LevelEditorHooksRegistered = (CLevelEditorHooks::Register(new CBrickLayoutEditorHooks), true);

}  // namespace
