// The level editor's stand-in: it never opens. The property window's callbacks are live.
#include "game/editor/BrickLayoutEditor.h"

#include "editors/EditorTool.h"
#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditorMakers.h"
#include "game/bricks/BrickLayout.h"
#include "game/bricks/RoundSet.h"
#include "image/Frame.h"
#include "object/VirtualTree.h"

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

// The asset browsers show a level as its thumbnail (the "Large Folder" picture while it has none).
CImageBrowserItemBridge* LevelToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    CVirtualArray* list = tree ? tree->GetVirtualArray() : nullptr;
    CBrickLayout* level =
        list && index < list->GetNumItems() ? TemplateSafeCast<CBrickLayout>(list->GetCObject(index)) : nullptr;
    return new CFrameImageBrowserItemBridge(tree, index, level ? level->GetThumbnail() : nullptr);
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
    InstallImageBrowserHooks();
    CImageBrowser::AddQuietLoader(&LoadAssetQuietly<CBrickLayout, CBrickLayoutExtension>);
    CImageBrowser::AddQuietLoader(&LoadAssetQuietly<CRoundSet, CRoundSetExtension>);
    CRoundList* levels = CRoundList::Instance();
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(levels))
        entry->m_pImageBrowserBridgeFactory = &LevelToImageBrowserBridgeFactory;
}
