// The level editor's stand-in: it never opens. The property window's callbacks are live.
#include "game/editor/BrickLayoutEditor.h"

#include "editors/EditorTool.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditorMakers.h"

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

namespace {

// The open level-editor window, or null; also what the editing tools belong to.
CJWindow* OpenLevelEditorWindow() { return pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetWindow() : nullptr; }

// Where a new property window goes: the level-editor window, or while there is none the window
// that holds the open property window (null when none is open).
CJWindow* PropertyWindowHost()
{
    if (CJWindow* editor = OpenLevelEditorWindow())
        return editor;
    CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor;
    return open ? open->GetParent() : nullptr;
}

void CloseObjectEditor()
{
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor)
        open->Close(true);
}

}  // namespace

void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject, CObject*)
{
    CJWindow* host = PropertyWindowHost();
    CloseObjectEditor();
    if (object && host)
        CObjectEditor::Open(host, object, fileObject, true);
}

// Selecting closes the open window first, which is all a refresh asks before it.
void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject)
{
    ObjectEditorSaysToSelectObect(object, fileObject, object);
}

void InstallObjectEditorHooks()
{
    InstallPropertyEditorMakers();
    CObjectEditor::SetHooks(&ObjectEditorSaysToSelectObect, &ObjectEditorSaysToRefreshObjectEditorDialog);
    CEditorTool::SetLevelEditorWindowHook(&OpenLevelEditorWindow);
}
