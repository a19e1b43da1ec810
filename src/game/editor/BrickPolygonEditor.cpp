// The brick polygon tool: which brick it edits, where its points are, and saving the style sheet.
#include "game/editor/BrickPolygonEditor.h"

#include <cerrno>
#include <string>

#include "game/bricks/BrickPathPolygon.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/LayeredSprite.h"
#include "game/editor/BrickLayoutEditor.h"
#include "object/SaveHack.h"
#include "runtime/File.h"
#include "runtime/SaveFailures.h"

namespace {

bool IsPathPolygon(CBrickBase* brick) { return TemplateSafeCast<CBrickPathPolygon>(brick) != nullptr; }

bool IsBrickOfLevel(CBrickLayout* level, const CBrickBase* brick)
{
    if (!level || !brick)
        return false;
    for (unsigned int i = 0; i < level->GetNumBricks(); ++i)
        if (level->GetBrick(i) == brick)
            return true;
    return false;
}

// Writes the style sheet to its file (atomically, as every object file is written). A sheet that
// could not be written is told to the player, whatever refused it.
void SaveStyleSheet(CBrickStyleSheet* sheet)
{
    if (SaveObjectProperties(sheet))
        return;
    CJString path;
    if (!GetObjectPathName(sheet, &path))
        return;
    const std::string host =
        CFile::MakeBasePathName(path.GetCharPtr(), CFile::GetAdditionalFlagsFromPathName(path.GetCharPtr(), 0))
            .GetCharPtr();
    NoteSaveOutcome(host.c_str(), false, CFile::IsWritable(path.GetCharPtr(), 0) ? 0 : EACCES);
}

}  // namespace

// ======================================================================================
// The holder
// ======================================================================================

const CPolygon2D* CBrickPolygonHolder::GetpPolygon() const
{
    return m_pBrick ? m_pBrick->GetCollisionPolygon(m_pBrick->GetOwnerSprite()) : nullptr;
}

void CBrickPolygonHolder::SetPolygon(const CPolygon2D* polygon)
{
    if (!m_pBrick || !polygon || !m_pEditor || !IsBrickOfLevel(m_pEditor->GetBrickLayout(), m_pBrick))
        return;
    m_pBrick->SetCollisionPolygon(polygon);
}

// ======================================================================================
// The tool
// ======================================================================================

CBrickPolygonEditor::CBrickPolygonEditor(CBrickLayoutEditorWindow* editor) : CPolygonEditor(editor), m_pEditor(editor)
{
    m_Holder.m_pEditor = editor;
    SetPosAndSize(0, 0, 9999, 9999);
}

CBrickPolygonEditor::~CBrickPolygonEditor() { SelectPolygon(nullptr); }

bool CBrickPolygonEditor::CanEditBrick(CBrickBase* brick) const
{
    if (!brick)
        return false;
    // A path belongs to the level, which must be changeable; a style sheet's polygon is never
    // edited when its file cannot be written.
    if (IsPathPolygon(brick))
        return m_pEditor && m_pEditor->IsLevelWritable();
    CBrickStyleSheet* sheet = brick->GetBaseStyleSheet();
    return sheet && IsObjectPropertiesWritable(sheet);
}

void CBrickPolygonEditor::AutoSetEnabled() { SetEnabled(m_pEditor && CanEditBrick(m_pEditor->GetSelectedBrick())); }

void CBrickPolygonEditor::ActiveMessage(unsigned int active)
{
    CPolygonEditor::ActiveMessage(active);
    if (active) {
        CBrickBase* brick = m_pEditor ? m_pEditor->GetSelectedBrick() : nullptr;
        if (!CanEditBrick(brick)) {
            if (m_pEditor)
                m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
            return;
        }
        m_pEditedBrick = brick;
        m_pStyleSheetBrick = IsPathPolygon(brick) ? nullptr : brick;
        m_pEditedStyleSheet = m_pStyleSheetBrick ? m_pStyleSheetBrick->GetBaseStyleSheet() : nullptr;
        m_Holder.m_pBrick = brick;
        SelectPolygon(&m_Holder);
        m_pEditedPolygon = m_Holder.GetpPolygon();
        return;
    }
    if (!m_pEditedBrick)
        return;
    ExitingEditPolygonMode();
    // Written whether or not the polygon changed; an unchanged file is left as it is.
    if (m_pEditedStyleSheet)
        SaveStyleSheet(m_pEditedStyleSheet);
    SelectPolygon(nullptr);
    m_Holder.m_pBrick = nullptr;
    m_pEditedBrick = nullptr;
    m_pStyleSheetBrick = nullptr;
    m_pEditedStyleSheet = nullptr;
    m_pEditedPolygon = nullptr;
}

void CBrickPolygonEditor::SelectionChangedMessage()
{
    if (!m_pEditor)
        return;
    CBrickBase* selected = m_pEditor->GetSelectedBrick();
    const bool keep = selected && selected == m_pEditedBrick && GetHolder() == &m_Holder &&
                      m_Holder.GetpPolygon() == m_pEditedPolygon;
    if (!keep)
        m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
}

void CBrickPolygonEditor::GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint)
{
    if (!result || !screenPoint)
        return;
    *result = CFPoint(float(screenPoint->x), float(screenPoint->y));
    CLayeredSprite* sprite = m_pEditedBrick ? m_pEditedBrick->GetOwnerSprite() : nullptr;
    if (sprite)
        *result -= sprite->m_Position;
}
