/*
 * Builds and runs the rows that show and resize an array property, for arrays of objects and for
 * arrays of one element property. The two functions at the end lay out count row, element rows and
 * append row, while the small overloads at the top hide from the shared templates how the two
 * array kinds differ. The count row follows the object editor's current row to learn which element
 * its buttons act on. A change runs in a fixed order: alter the array, notify the object, rebuild
 * the dialog, then look up the row to focus afresh, since the old rows may be gone.
 */
#include "editors/ArrayPropertyEditors.h"

#include "editors/ObjectEditor.h"
#include "gui/JWindowControls.h"
#include "runtime/LocalizedText.h"
#include "runtime/VirtualArray.h"

namespace {

CTranslatedEditorJString DeleteSlotTitle("&Del&ete Slot");
CTranslatedEditorJString InsertSlotTitle("&Ins& Slot Before");

constexpr unsigned int kHotKeyDelete = 17;
constexpr unsigned int kHotKeyInsert = 16;

// What the two array kinds answer differently.
CInstanceData* ElementData(const CObjectArrayProperty* property, const CInstanceData* instance, unsigned int i)
{
    // An empty slot has no object and gives null, so callers must be ready for an element without
    // instance data.
    CObject* element = property->GetElement(instance, i);
    return element ? AsInstanceData(element) : nullptr;
}

CInstanceData* ElementData(const CPropertyArrayProperty* property, const CInstanceData* instance, unsigned int i)
{
    return property->GetElement(instance, i);
}

const CProperty* DefaultFocus(const CObjectArrayProperty* property)
{
    // Without an element class there is no default focus. Otherwise it is the property at index 1,
    // until the user visits another row and ParentNotify replaces it.
    return property->GetElementClass() ? property->GetElementClass()->GetProperty(1) : nullptr;
}

const CProperty* DefaultFocus(const CPropertyArrayProperty* property) { return property->GetElementProperty(); }

void AppendElement(const CObjectArrayProperty* property, CInstanceData* instance)
{
    // The object array wants the position of the new item: with 3 elements it is added at index 3,
    // just past the last one.
    property->AddItem(instance, property->GetCount(instance));
}

void AppendElement(const CPropertyArrayProperty* property, CInstanceData* instance) { property->AddItem(instance); }

const char* ElementName(const CObjectArrayProperty* property)
{
    return property->GetElementClass() ? property->GetElementClass()->GetClassName() : "";
}

const char* ElementName(const CPropertyArrayProperty* property) { return property->GetElementProperty()->GetName(); }

}  // namespace

// ---- Count row ----

template <class TArray>
CTopArrayPropertyEditor<TArray>::CTopArrayPropertyEditor(const TArray* property, const CProperty* top,
                                                         CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property),
      m_pFocusProperty(DefaultFocus(property))
{
}

template <class TArray>
CTopArrayPropertyEditor<TArray>::~CTopArrayPropertyEditor() = default;

template <class TArray>
void CTopArrayPropertyEditor<TArray>::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    CJString count;
    count.Format("%u", m_pTypedProperty->GetCount(m_pInstance));
    m_pCountLabel = new CJStatic(page, count);
    AddControl(m_pCountLabel, eWinPosRightOfPrevious);
    m_pDeleteButton = new CJButton(page, DeleteSlotTitle, nullptr);
    m_pDeleteButton->SetHotKey(int(kHotKeyDelete));
    AddControl(m_pDeleteButton, eWinPosRightOfPrevious);
    m_pInsertButton = new CJButton(page, InsertSlotTitle, nullptr);
    m_pInsertButton->SetHotKey(int(kHotKeyInsert));
    AddControl(m_pInsertButton, eWinPosRightOfPrevious);
    // This comes last because it works on the controls made above. The selected index starts at
    // -1, so both buttons begin disabled even when the row is enabled.
    SetEnabled(enabled);
}

template <class TArray>
void CTopArrayPropertyEditor<TArray>::SetEnabled(bool enabled)
{
    // The caller's wish is kept apart from the button state, so that ParentNotify can apply it
    // again whenever the selected element changes.
    m_bEnabled = enabled;
    if (m_pCountLabel)
        m_pCountLabel->SetEnabled(enabled);
    const bool acts = enabled && m_SelectedIndex != -1;
    if (m_pDeleteButton)
        m_pDeleteButton->SetEnabled(acts);
    if (m_pInsertButton)
        m_pInsertButton->SetEnabled(acts);
}

template <class TArray>
void CTopArrayPropertyEditor<TArray>::Refresh()
{
    if (!m_pCountLabel)
        return;
    CJString count;
    count.Format("%u", m_pTypedProperty->GetCount(m_pInstance));
    m_pCountLabel->SetTitle(count);
}

// Matches by the address of the instance data, so each row of one object element leads to the same
// index. The first match wins: an object held in slots 1 and 3 gives 1.
template <class TArray>
int CTopArrayPropertyEditor<TArray>::FindElement(const CInstanceData* data) const
{
    const unsigned int count = m_pTypedProperty->GetCount(m_pInstance);
    for (unsigned int i = 0; i < count; ++i)
        if (ElementData(m_pTypedProperty, m_pInstance, i) == data)
            return int(i);
    return -1;
}

// Handles two kinds of message: the object editor reporting a new current row, which only moves
// the selection, and a press of one of the two buttons, which changes the array.
template <class TArray>
bool CTopArrayPropertyEditor<TArray>::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!child)
        return false;
    if (code == eNotifyValueChanged && child == CObjectEditor::m_pGlobalObjectEditor) {
        // When the count row itself becomes current, the selection is left alone. Otherwise, going
        // to its buttons would forget the element they are meant to act on.
        CPropertyEditor* current = CObjectEditor::m_pGlobalObjectEditor->GetCurPropertyEditor();
        if (!current || current == this)
            return false;
        // A row that belongs to no element gives -1, and the SetEnabled call below then turns the
        // buttons off. The row's property is remembered too, so that after a rebuild the focus
        // returns to the same property.
        m_SelectedIndex = FindElement(current->GetInstanceData());
        m_pFocusProperty = current->GetProperty();
        SetEnabled(m_bEnabled);
        return true;
    }
    if (code != eNotifyActivated || m_SelectedIndex == -1)
        return false;
    // Local copies serve the rest of the method, because this editor may no longer exist once the
    // dialog is rebuilt.
    const TArray* property = m_pTypedProperty;
    CInstanceData* instance = m_pInstance;
    const unsigned int count = property->GetCount(instance);
    int selected = m_SelectedIndex;
    if (m_pDeleteButton && child == m_pDeleteButton) {
        property->SetCount(instance, count - 1, unsigned(selected));
        // The count is read back and the selection fitted to it. Deleting index 2 of 3 leaves 2
        // elements, so the selection drops to 1; deleting index 0 of 3 keeps 0; an emptied array
        // gives -1.
        const unsigned int now = property->GetCount(instance);
        if (now == 0)
            selected = -1;
        else if (unsigned(selected) >= now)
            selected = int(now - 1);
    } else if (m_pInsertButton && child == m_pInsertButton) {
        // The selection keeps its number, so the focus goes to whatever stands at that position
        // after the insertion.
        property->SetCount(instance, count + 1, unsigned(selected));
    } else {
        return false;
    }
    // Members are written before the rebuild; after it, nothing of this object may be touched.
    m_SelectedIndex = selected;
    NotifyObjectThatEditorChangedPropertyValue();
    SetupForEditorDialogRebuild(this, property, instance, nullptr, selected);
    return true;
}

template <class TArray>
void CTopArrayPropertyEditor<TArray>::SetupForEditorDialogRebuild(CTopArrayPropertyEditor* topEditor,
                                                                  const TArray* property, CInstanceData* instance,
                                                                  const CProperty* focusProperty, int index)
{
    // The fallback must be read before the rebuild, while the top editor still exists.
    const CProperty* focus = focusProperty ? focusProperty : topEditor->m_pFocusProperty;
    topEditor->RebuildPropertyEditorDialog();
    // The window is fetched again after the rebuild, and there may be none left to focus.
    CObjectEditor* window = CObjectEditor::m_pGlobalObjectEditor;
    if (!window)
        return;
    CPropertyEditor* target = nullptr;
    if (index != -1) {
        // An empty object slot has no rows, so no target is set and the current row is left as the
        // rebuild made it.
        if (CInstanceData* element = ElementData(property, instance, unsigned(index)))
            target = CObjectEditor::FindEditor(element, focus, 0);
    } else {
        // The count row and the append row share this instance and property. The count row is
        // added first, so occurrence 1, counting from 0, is the append row.
        target = CObjectEditor::FindEditor(instance, property, 1);
    }
    if (target)
        window->SetCurPropertyEditor(target);
}

// The template bodies live in this source file, so other files can link only against the two kinds
// instantiated here. A new array kind needs its own line and its own set of the overloads at the
// top.
template class CTopArrayPropertyEditor<CObjectArrayProperty>;
template class CTopArrayPropertyEditor<CPropertyArrayProperty>;

// ---- Append row ----

template <class TArray>
CAddNewElementPropertyEditor<TArray>::CAddNewElementPropertyEditor(const TArray* property, const CProperty* top,
                                                                   CObjectEditor* editor, CInstanceData* instance,
                                                                   CTopArrayPropertyEditor<TArray>* topEditor)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property), m_pTopEditor(topEditor)
{
}

template <class TArray>
CAddNewElementPropertyEditor<TArray>::~CAddNewElementPropertyEditor() = default;

template <class TArray>
void CAddNewElementPropertyEditor<TArray>::AddControls(bool enabled)
{
    CJString title;
    title.Format("<new %s slot>", ElementName(m_pTypedProperty));
    // Lowering the finished text also lowers the class or property name: an element named "Door"
    // reads "<new door slot>".
    title.ToLower();
    m_pButton = new CJButton(GetWindow(), title, nullptr);
    m_pButton->SetEnabled(enabled);
    AddControl(m_pButton, eWinPosRightOfPrevious);
}

template <class TArray>
bool CAddNewElementPropertyEditor<TArray>::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!m_pButton || child != m_pButton || code != eNotifyActivated)
        return false;
    const TArray* property = m_pTypedProperty;
    CInstanceData* instance = m_pInstance;
    AppendElement(property, instance);
    NotifyObjectThatEditorChangedPropertyValue();
    // Taken after the append, so it is the index of the new element: 3 elements become 4 and the
    // index is 3.
    const int last = int(property->GetCount(instance)) - 1;
    // With a top editor the focus moves to the new element's row; without one the dialog is only
    // rebuilt. Either way, no member is used afterwards.
    if (m_pTopEditor)
        CTopArrayPropertyEditor<TArray>::SetupForEditorDialogRebuild(m_pTopEditor, property, instance, nullptr, last);
    else
        RebuildPropertyEditorDialog();
    return true;
}

template <class TArray>
void CAddNewElementPropertyEditor<TArray>::SetEnabled(bool enabled)
{
    if (m_pButton)
        m_pButton->SetEnabled(enabled);
}

template class CAddNewElementPropertyEditor<CObjectArrayProperty>;
template class CAddNewElementPropertyEditor<CPropertyArrayProperty>;

// ---- The rows of an array ----

void CreateObjectArrayEditors(const CObjectArrayProperty* property, CObjectEditor* editor, CInstanceData* instance,
                              const CProperty* top, const char* label)
{
    CTopArrayPropertyEditor<CObjectArrayProperty>* topEditor = nullptr;
    // A count that may not be edited gets neither this row nor the append row, and topEditor stays
    // null to mark that for the end of the function.
    if (property->GetEditableCount()) {
        topEditor = new CTopArrayPropertyEditor<CObjectArrayProperty>(property, top, editor, instance);
        CJString countLabel;
        countLabel.Format("%s Count", label ? label : "");
        editor->AddPropertyEditor(topEditor, countLabel.GetCharPtr());
    }
    CVirtualArray* names = property->GetItemNameList();
    const unsigned int count = property->GetCount(instance);
    for (unsigned int i = 0; i < count; ++i) {
        CObject* element = property->GetElement(instance, i);
        // An empty slot gets no rows but still uses up its number: with slot 1 empty, the unnamed
        // labels run 1, 3.
        if (!element)
            continue;
        CClassInfo* record = element->GetClassInfo();
        for (uint32_t p = 0; p < record->GetPropertyCount(); ++p) {
            const CProperty* elementProperty = record->GetProperty(p);
            if (elementProperty->GetEditableFlag() == 0)
                continue;
            CJString rowLabel;
            // The name list may be shorter than the array. With 2 names and 3 elements, the third
            // falls back to its number, as in "Speed 3".
            if (names && i < names->GetNumItems())
                rowLabel.Format("%s %s", names->GetString(i), elementProperty->GetName());
            else
                rowLabel.Format("%s %d", elementProperty->GetName(), int(i + 1));
            elementProperty->CreateEditor(editor, AsInstanceData(element), top, rowLabel.GetCharPtr());
        }
    }
    // Added after the count row and the elements; SetupForEditorDialogRebuild relies on it being
    // the second row for this instance and property.
    if (topEditor)
        editor->AddPropertyEditor(
            new CAddNewElementPropertyEditor<CObjectArrayProperty>(property, top, editor, instance, topEditor), "");
}

void CreatePropertyArrayEditors(const CPropertyArrayProperty* property, CObjectEditor* editor, CInstanceData* instance,
                                const CProperty* top, const char* label)
{
    CTopArrayPropertyEditor<CPropertyArrayProperty>* topEditor = nullptr;
    if (property->GetEditableCount()) {
        topEditor = new CTopArrayPropertyEditor<CPropertyArrayProperty>(property, top, editor, instance);
        CJString countLabel;
        countLabel.Format("%s Count", label ? label : "");
        editor->AddPropertyEditor(topEditor, countLabel.GetCharPtr());
    }
    const CProperty* element = property->GetElementProperty();
    CVirtualArray* names = property->GetItemNameList();
    // An element property that is not editable drops the element rows only; the count and append
    // rows still depend on the editable count.
    if (element && element->GetEditableFlag() != 0) {
        const unsigned int count = property->GetCount(instance);
        for (unsigned int i = 0; i < count; ++i) {
            CJString rowLabel;
            if (names && i < names->GetNumItems())
                rowLabel.Format("%s %s", element->GetName(), names->GetString(i));
            else
                rowLabel.Format("%s %d", element->GetName(), int(i + 1));
            // Each element is edited through its own instance data, and that address is what
            // FindElement later compares with.
            element->CreateEditor(editor, property->GetElement(instance, i), top, rowLabel.GetCharPtr());
        }
    }
    if (topEditor)
        editor->AddPropertyEditor(
            new CAddNewElementPropertyEditor<CPropertyArrayProperty>(property, top, editor, instance, topEditor), "");
}
