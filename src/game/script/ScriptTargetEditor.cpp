// The brick reference's property row and its pick window: counting the bricks of a name, and
// the round trip between the pick window's field and the level editor's selection.
#include "game/script/ScriptTargetEditor.h"

#include "editors/ObjectEditor.h"
#include "game/core/BrickBase.h"
#include "game/core/Expressions.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Playfield.h"
#include "gui/JEdit.h"
#include "gui/JWindowControls.h"

// Lets the level editor's user fill in a brick reference by typing names or by selecting bricks.
// The property row recounts the matching bricks whenever its field changes, and its pick button
// opens a window that hides the property editor and puts the level editor in select mode. While
// that window is open, its own field and the editor's selection follow each other, with m_bBusy
// stopping one update from setting off the other. Confirming copies the text to the row's field
// and notifies the field's parent; closing by any route leaves select mode and shows the hidden
// window again.
CTranslatedEditorJString PickButtonTitle("Pick");
CTranslatedEditorJString QuantityFormat("(Qty %d)", "Quantity");
CTranslatedEditorJString SelectBrickTitle("Select Brick");

namespace {

// The level editor selects bricks on its brick layer.
constexpr unsigned int kBrickLayer = 1;

// Sizes the pick window's field; the constructor replaces the text at once, so its wording does
// not show.
constexpr const char* kPickFieldWidthSample = "Long long long long long long long long long string";

// The playfield's bricks whose name is the text, without regard to case; blanks count.
void FindBricksNamed(const CJString& name, CArrayPOD<CBrickBase*>* found)
{
    // Without a playfield the array is left alone; callers pass a fresh one, so the count is then
    // 0.
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->FindBricksByScriptingName(name, found, false);
}

// "(Qty n)" for the number of bricks carrying the name; the button is enabled only when it is
// not 0.
CJString QuantityString(const CJString& name, CJWindow* button)
{
    CArrayPOD<CBrickBase*> found;
    FindBricksNamed(name, &found);
    // Works on a copy, so the shared format keeps its %d for the next call. Three matching bricks
    // give "(Qty 3)".
    CJString text = QuantityFormat;
    text.ReplaceDecimal(int32_t(found.GetCount()));
    if (button)
        button->SetEnabled(found.GetCount() != 0);
    return text;
}

}  // namespace

// ======================================================================================
// The brick reference's row
// ======================================================================================

void CScriptTargetProperty::CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                                         const char* label) const
{
    if (editor && instance)
        editor->AddPropertyEditor(new CScriptTargetPropertyEditor(this, top, editor, instance), label);
}

CScriptTargetPropertyEditor::CScriptTargetPropertyEditor(const CScriptTargetProperty* property, const CProperty* top,
                                                         CObjectEditor* editor, CInstanceData* instance)
    : CTextPropertyEditor<CJStringProperty>(property, top, editor, instance)
{
}

void CScriptTargetPropertyEditor::AddControls(bool enabled)
{
    // The base goes first: the count below reads its field, and the buttons are placed to the
    // right of what was added before.
    CTextPropertyEditor<CJStringProperty>::AddControls(enabled);
    CJWindow* page = GetWindow();
    m_pPickButton = new CJButton(page, PickButtonTitle, nullptr);
    AddControl(m_pPickButton, eWinPosRightOfPrevious);
    m_pQuantityButton = new CJButton(page, QuantityFormat, nullptr);
    AddControl(m_pQuantityButton, eWinPosRightOfPrevious);
    // The button has to exist by now, because counting also enables or disables it. FixSize
    // follows the title so that the size fits the real count and not the format.
    m_pQuantityButton->SetTitle(GetNewQuantityString());
    m_pQuantityButton->FixSize();
}

CJString CScriptTargetPropertyEditor::GetNewQuantityString()
{
    m_QuantityText = QuantityString(GetEdit() ? GetEdit()->GetTitleJ() : CJString(), m_pQuantityButton);
    return m_QuantityText;
}

bool CScriptTargetPropertyEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    CLevelEditorHooks& editor = CLevelEditorHooks::Instance();
    if (code == eNotifyActivated && child && child == m_pPickButton) {
        // Picking happens in the level editor: without it there is nothing to pick from.
        CJWindow* editorWindow = editor.GetEditorWindow();
        if (editorWindow) {
            CObject* edited = m_pObjectEditor ? m_pObjectEditor->GetObject() : nullptr;
            auto* picker = new CJPickLayerPartWindow(editorWindow, m_pObjectEditor, GetEdit(), edited);
            editorWindow->AddChildAsFirst(picker, eWinPosKeep, nullptr, 0, 0, 0);
        }
        return true;
    }
    if (code == eNotifyActivated && child && child == m_pQuantityButton) {
        // Gathered into a local array before the close below, since the field that holds the names
        // goes away with the row.
        CArrayPOD<CBrickBase*> found;
        FindBricksNamed(GetEdit()->GetTitleJ(), &found);
        // Closing the property window ends this row: nothing of it is used after.
        if (editor.IsOpen()) {
            editor.CloseObjectPropertyEditor();
            editor.SelectBricks(found, kBrickLayer);
        }
        return true;
    }
    // The base handles the change first, and only a change it accepted is recounted. The pick
    // window's DoOk sends this same notification. The button is tested because a change may come
    // before AddControls has made it.
    const bool handled = CTextPropertyEditor<CJStringProperty>::ParentNotify(child, code);
    if (handled && code == eNotifyValueChanged && child == GetEdit() && m_pQuantityButton) {
        m_pQuantityButton->SetTitle(GetNewQuantityString());
        m_pQuantityButton->FixSize();
    }
    return handled;
}

// ======================================================================================
// The pick window
// ======================================================================================

CJPickLayerPartWindow::CJPickLayerPartWindow(CJWindow* parent, CJWindow* windowToHide, CJEdit* targetEdit,
                                             CObject* object)
    : CJFrameWindow(parent, SelectBrickTitle), m_pHiddenWindow(windowToHide), m_pTargetEdit(targetEdit),
      m_pObject(object)
{
    // Set until the controls exist: a selection change sent by the editor in the meantime would
    // otherwise reach SetFromSelected, which writes to m_pEdit.
    m_bBusy = true;
    if (windowToHide)
        windowToHide->ShowWindow(0, eChangeFocus);
    CLevelEditorHooks::Instance().EnterSelectMode(this);
    AddCloseButton();
    AddTransparentToggleButton();
    m_pEdit = new CJEdit(this, CJString(kPickFieldWidthSample));
    m_pEdit->SetTitle(targetEdit ? targetEdit->GetTitleJ() : CJString());
    AddChild(m_pEdit, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pOkButton = new CJButton(this, "OK", nullptr);
    AddChild(m_pOkButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pQuantityLabel = new CJStatic(this, QuantityFormat);
    AddChild(m_pQuantityLabel, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pQuantityLabel->SetTitle(GetNewQuantityString());
    // A starting place, set before LoadPosition so that a loaded position can replace it.
    SetXYPos(50, 50);
    LoadPosition(nullptr, false);
    m_bBusy = false;
    // Comes after the flag is cleared because it sets and clears m_bBusy itself; called earlier,
    // it would end the constructor's guard too soon.
    SelectFromValue();
}

CJPickLayerPartWindow::~CJPickLayerPartWindow()
{
    CLevelEditorHooks::Instance().ExitSelectMode();
    // The property window may have gone while picking went on, so the pointer is asked again here.
    if (CJWindow* hidden = m_pHiddenWindow.Get())
        hidden->ShowWindow(1, eChangeFocus);
}

CJString CJPickLayerPartWindow::GetNewQuantityString()
{
    m_QuantityText = QuantityString(m_pEdit->GetTitleJ(), nullptr);
    return m_QuantityText;
}

void CJPickLayerPartWindow::SelectFromValue()
{
    // Selecting bricks can make the editor report a change, which would rewrite the field from the
    // selection. Half-typed text such as "Bri" that matches nothing would then be replaced by an
    // empty string.
    m_bBusy = true;
    CArrayPOD<CBrickBase*> found;
    FindBricksNamed(m_pEdit->GetTitleJ(), &found);
    CLevelEditorHooks::Instance().SelectBricks(found, kBrickLayer);
    m_bBusy = false;
}

void CJPickLayerPartWindow::SetFromSelected()
{
    CArrayPOD<CBrickBase*> selected;
    CLevelEditorHooks& editor = CLevelEditorHooks::Instance();
    editor.GetSelectedBricks(&selected);
    const CJString separator(", ");
    CJString names;
    for (unsigned int i = 0; i < selected.GetCount(); ++i) {
        CBrickBase* brick = selected[i];
        // Picking can alter the level: a brick without a name is given one here, as the reference
        // can only refer to it by name.
        if (brick->GetScriptingName().IsEmpty())
            editor.GenerateUniqueBrickName(brick);
        const CJString& name = brick->GetScriptingName();
        // Each name goes in once, without regard to case and in its first spelling: bricks named
        // Wall, wall and Door give "Wall, Door". An empty selection clears the field.
        bool earlier = false;
        for (unsigned int j = 0; j < i && !earlier; ++j)
            earlier = !selected[j]->GetScriptingName().CompareNoCase(name);
        if (!earlier)
            names.AppendStringWithSeparatorIfNeeded(separator, name);
    }
    m_pEdit->SetTitle(names);
}

void CJPickLayerPartWindow::DoOk()
{
    CJWindow* target = m_pTargetEdit.Get();
    if (!target)
        return;
    // The text goes in before the notification, because the row recounts from the field when it
    // hears of the change.
    target->SetTitle(m_pEdit->GetTitleJ());
    target->NotifyParent(eNotifyValueChanged);
}

bool CJPickLayerPartWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    CJWindow* editorWindow = CLevelEditorHooks::Instance().GetEditorWindow();
    const bool fromEditor = sender && sender == editorWindow;
    if (code == eNotifyActivated && sender && (fromEditor || sender == m_pOkButton)) {
        // DoOk reads this window's field, so it must run before Close; nothing of the window is
        // used afterwards.
        DoOk();
        Close();
        return true;
    }
    if (code == eNotifyValueChanged && fromEditor) {
        // Still reported as handled, so an echo of our own selecting goes no further.
        if (m_bBusy)
            return true;
        SetFromSelected();
        m_pQuantityLabel->SetTitle(GetNewQuantityString());
        // Selecting by the new text widens the selection to all bricks that share a picked name:
        // clicking one of three called Wall selects all three, in step with "(Qty 3)".
        SelectFromValue();
        return true;
    }
    // Typing moves the selection but leaves the field alone, so the text is not rewritten under
    // the user's hands.
    if (code == eNotifyValueChanged && sender && sender == m_pEdit) {
        m_pQuantityLabel->SetTitle(GetNewQuantityString());
        SelectFromValue();
        return true;
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

bool CJPickLayerPartWindow::KeyDown(unsigned int key)
{
    if (CJFrameWindow::KeyDown(key))
        return true;
    switch (key) {
    case kCharEnter:
        DoOk();
        Close();
        return true;
    // Closes without DoOk, so the row's field keeps the text it had.
    case kCharEscape: Close(); return true;
    default: return false;
    }
}
