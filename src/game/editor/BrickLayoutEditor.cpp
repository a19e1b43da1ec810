// The level-editor window: its life cycle, update, drawing, input dispatch and commands.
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

unsigned int EditorDrawFrameNumber = 0;

CBrickLayoutEditorWindow::CBrickLayoutEditorWindow() : CJWindow(nullptr, "Editor") {}
CBrickLayoutEditorWindow::CBrickLayoutEditorWindow(const CJWindow* parent) : CJWindow(parent, "Editor"), m_Bare(true)
{
    pBrickLayoutEditorWindow = this;
}
CBrickLayoutEditorWindow::~CBrickLayoutEditorWindow()
{
    m_Selection.RemoveAll();
    if (pBrickLayoutEditorWindow == this)
        pBrickLayoutEditorWindow = nullptr;
}
void CBrickLayoutEditorWindow::Activate() {}
void CBrickLayoutEditorWindow::Deactivate() {}
void CBrickLayoutEditorWindow::EditRound(unsigned int) {}
void CBrickLayoutEditorWindow::SRefresh(CRefreshOptions) {}
void CBrickLayoutEditorWindow::CloseObjectPropertyEditor() {}
void CBrickLayoutEditorWindow::CloseGlobalObjectPropertyEditor() {}
void CBrickLayoutEditorWindow::DoEditRoundSetProperties() {}
void CBrickLayoutEditorWindow::LevelEditorDrawUnderlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawOverlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteOverlay(CFrameInterface*, CSprite*) {}
void CBrickLayoutEditorWindow::EditorDrawBackgroundSprites(CFrameInterface*, unsigned int) {}
bool CBrickLayoutEditorWindow::GetIsEditingLayerVisable(unsigned int) { return true; }
bool CBrickLayoutEditorWindow::GetIsEditingLayer(unsigned int) { return true; }
int CBrickLayoutEditorWindow::GetFirstEditableDecorationLayer() { return -1; }
bool CBrickLayoutEditorWindow::CanDoUndo() { return false; }
bool CBrickLayoutEditorWindow::CanDoRedo() { return false; }
void CBrickLayoutEditorWindow::DoUndo() {}
void CBrickLayoutEditorWindow::DoRedo() {}
void CBrickLayoutEditorWindow::SelectCustomTool(CEditorTool*) {}
void CBrickLayoutEditorWindow::SwitchFromSpecialToolModeToStandDefaultTool() {}
void CBrickLayoutEditorWindow::Refresh(CRefreshOptions) {}
void CBrickLayoutEditorWindow::TestPlayCurrentRound(bool) {}
void CBrickLayoutEditorWindow::DoExit() {}
void CBrickLayoutEditorWindow::DoEditRoundSet() {}
void CBrickLayoutEditorWindow::DoSelectRoundSet() {}
void CBrickLayoutEditorWindow::DoSubmitLevelSet() {}
void CBrickLayoutEditorWindow::DoLevelEditorQuickStart() {}
void CBrickLayoutEditorWindow::DoLevelEditorDocumentation() {}
void CBrickLayoutEditorWindow::DoGameDocumentation() {}
void CBrickLayoutEditorWindow::EditSelectedObjectProperties() {}
bool CBrickLayoutEditorWindow::SaveCurrentLevel() { return true; }
void CBrickLayoutEditorWindow::EnterSelectMode(CJWindow*) {}
void CBrickLayoutEditorWindow::ExitSelectMode() {}
void CBrickLayoutEditorWindow::RefuseModification() { m_ModificationRefused = true; }
float CBrickLayoutEditorWindow::GetHighlightOpacity() const { return 1.0f; }
void CBrickLayoutEditorWindow::Update(float dt) { CJWindow::Update(dt); }
void CBrickLayoutEditorWindow::Draw(COffsetClippedProxyFrame* frame) { CJWindow::Draw(frame); }
bool CBrickLayoutEditorWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    return CJWindow::MouseDoubleClick(button, point, handled);
}
bool CBrickLayoutEditorWindow::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    return CJWindow::MouseDown(button, point);
}
bool CBrickLayoutEditorWindow::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    return CJWindow::MouseUp(button, point);
}
bool CBrickLayoutEditorWindow::MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor)
{
    return CJWindow::MouseMoved(point, delta, cursor);
}
bool CBrickLayoutEditorWindow::MouseDragged(CPoint*, CPoint*, unsigned int, CSequence**) { return false; }
void CBrickLayoutEditorWindow::MouseDoneDragging(CPoint*, unsigned int) {}
bool CBrickLayoutEditorWindow::MouseWheelMoved(int delta, CPoint* point)
{
    return CJWindow::MouseWheelMoved(delta, point);
}
bool CBrickLayoutEditorWindow::KeyDown(unsigned int character) { return CJWindow::KeyDown(character); }
bool CBrickLayoutEditorWindow::ShortcutKeyDown(unsigned int character) { return CJWindow::ShortcutKeyDown(character); }
bool CBrickLayoutEditorWindow::Cut(CClipboardQueryType query) { return CJWindow::Cut(query); }
bool CBrickLayoutEditorWindow::Copy(CClipboardQueryType query) { return CJWindow::Copy(query); }
bool CBrickLayoutEditorWindow::Paste(CClipboardQueryType query) { return CJWindow::Paste(query); }
bool CBrickLayoutEditorWindow::Delete(CClipboardQueryType query) { return CJWindow::Delete(query); }
CSequence* CBrickLayoutEditorWindow::GetMouseCursor(const CPoint* point) { return CJWindow::GetMouseCursor(point); }
CBrickLayout* CBrickLayoutEditorWindow::GetBrickLayout() { return nullptr; }
unsigned int CBrickLayoutEditorWindow::CountBricksByScriptingName(const CJString&, bool) { return 0; }
bool CBrickLayoutEditorWindow::GetFirstEditableDecorationLayer(unsigned int*) { return false; }
bool CBrickLayoutEditorWindow::GetShouldSnap() { return false; }
bool CBrickLayoutEditorWindow::GetAutoAdjustNames() { return false; }
void CBrickLayoutEditorWindow::ShowMessage(const char*, const char*) {}
void CBrickLayoutEditorWindow::GetSelectedObjects(CArrayPOD<CObject*>*) {}
CObject* CBrickLayoutEditorWindow::GetCurrentLevelState() { return nullptr; }
void CBrickLayoutEditorWindow::DrawGrid(CFrameInterface*) {}

bool EditingGameInProgress() { return false; }
CUndo* GetUndoInstance() { return nullptr; }
CBrickLayout* GetCurrentBrickLayout() { return nullptr; }
void OpenPropertiesForBrickStyleSheet(unsigned int) {}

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
