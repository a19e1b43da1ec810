// The level-editor window's commands that only its palette's menu runs: the paste-special
// transfers from the clipboard to the selected bricks, emptying scripts and automatic starfish,
// the polygon and shape tools as the palette's check boxes see them, and the features the game
// grants the editor.
#include "game/editor/BrickLayoutEditor.h"

#include <memory>

#include "app/GameBase.h"
#include "game/editor/BrickPolygonEditor.h"
#include "game/editor/DecorationShapeEditor.h"
#include "game/editor/SelectedObjects.h"
#include "object/Object.h"
#include "runtime/Clipboard.h"

namespace {

// The object on the clipboard as the paste rules read it (outside data: null when it does not
// read), owned by the caller.
std::unique_ptr<CObject> ClipboardObject() { return std::unique_ptr<CObject>(GetEditorObjectFromClipboard()); }

}  // namespace

bool CBrickLayoutEditorWindow::CanDoPasteBrickName()
{
    CJString text;
    const bool hasText = CClipboard::Instance()->GetText(&text);
    const std::unique_ptr<CObject> copy = hasText ? nullptr : ClipboardObject();
    return ::CanDoPasteBrickName(IsLevelWritable(), hasText, copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteBrickName() { ::DoPasteBrickName(this); }

bool CBrickLayoutEditorWindow::CanDoPasteBrickRotationScaleOrColor()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    return ::CanDoPasteBrickRotationScaleOrColor(IsLevelWritable(), copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteBrickRotation()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (!::CanDoPasteBrickRotationScaleOrColor(IsLevelWritable(), copy.get(), &m_Selection))
        return;
    PasteBrickRotation(copy.get(), &m_Selection);
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::DoPasteBrickScale()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (!::CanDoPasteBrickRotationScaleOrColor(IsLevelWritable(), copy.get(), &m_Selection))
        return;
    PasteBrickScale(copy.get(), &m_Selection);
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::DoPasteColor()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (!::CanDoPasteBrickRotationScaleOrColor(IsLevelWritable(), copy.get(), &m_Selection))
        return;
    PasteColor(copy.get(), &m_Selection);
    Refresh(CRefreshOptions{1});
}

bool CBrickLayoutEditorWindow::CanDoPasteReplaceChangeToStyle()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    return ::CanDoPasteReplaceChangeToStyle(IsLevelWritable(), copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteReplaceChangeToStyle()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (::CanDoPasteReplaceChangeToStyle(IsLevelWritable(), copy.get(), &m_Selection))
        PasteReplaceChangeToStyle(copy.get(), &m_Selection);
}

bool CBrickLayoutEditorWindow::CanDoPasteReplacePlugIn()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    return ::CanDoPasteReplacePlugIn(IsLevelWritable(), copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteReplacePlugIn()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (::CanDoPasteReplacePlugIn(IsLevelWritable(), copy.get(), &m_Selection))
        PasteReplacePlugIn(copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteAppendPlugIns()
{
    const std::unique_ptr<CObject> copy = ClipboardObject();
    if (::CanDoPasteReplacePlugIn(IsLevelWritable(), copy.get(), &m_Selection))
        PasteAppendPlugIns(copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DeleteAllPlugInFromSelectedBricks()
{
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    ::DeleteAllPlugInFromSelectedBricks(&m_Selection);
}

void CBrickLayoutEditorWindow::AutoselectStarfishType()
{
    // The level would keep the change only until it failed to save.
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    ::AutoselectStarfishType(&m_Selection);
}

// The polygon and shape tools the palette's boxes show; null while the window is not open.
CEditorTool* CBrickLayoutEditorWindow::GetPolygonTool() const { return m_pPolygonTool; }
CEditorTool* CBrickLayoutEditorWindow::GetShapeTool() const { return m_pShapeTool; }

bool CBrickLayoutEditorWindow::GetIsEditorFeatureAccessible(const char* feature) const
{
    return !pTheGame || pTheGame->GetIsEditorFeatureAccessible(feature);
}
