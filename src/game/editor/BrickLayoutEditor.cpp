// The level editor's stand-in: it never opens.
#include "game/editor/BrickLayoutEditor.h"

CBrickLayoutEditorWindow* pBrickLayoutEditorWindow = nullptr;

void CBrickLayoutEditorWindow::Activate() {}
void CBrickLayoutEditorWindow::Deactivate() {}
bool CBrickLayoutEditorWindow::GetIsEditingLayerVisable(unsigned int) const { return true; }
void CBrickLayoutEditorWindow::EditorDrawBackgroundSprites(CFrameInterface*, unsigned int) {}
void CBrickLayoutEditorWindow::LevelEditorDrawUnderlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawOverlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteOverlay(CFrameInterface*, CSprite*) {}
void CBrickLayoutEditorWindow::SRefresh(CRefreshOptions) {}
CJWindow* CBrickLayoutEditorWindow::GetWindow() { return nullptr; }
void CBrickLayoutEditorWindow::EnterSelectMode(CJWindow*) {}
void CBrickLayoutEditorWindow::ExitSelectMode() {}
void CBrickLayoutEditorWindow::SelectAllFromArray(const CArrayPOD<CBrickBase*>&, unsigned int) {}
void CBrickLayoutEditorWindow::GetSelectedBricks(CArrayPOD<CBrickBase*>*) {}
void CBrickLayoutEditorWindow::GenerateUniqueBrickName(CBrickBase*) {}
void CBrickLayoutEditorWindow::CloseObjectPropertyEditor() {}

CLevelDebugger& CLevelDebugger::Instance()
{
    static CLevelDebugger s_Debugger;
    return s_Debugger;
}

void CLevelDebugger::Enable() {}
void CLevelDebugger::Disable() {}
void CLevelDebugger::Update(float) {}
void CLevelDebugger::Draw(CFrameInterface*) {}

CLevelEditorOptions& CLevelEditorOptions::Instance()
{
    static CLevelEditorOptions s_Options;
    return s_Options;
}

void ObjectEditorSaysToSelectObect(CObject*, CObject*, CObject*) {}
