/*
 * Runs the property row of a field that holds an object: it offers the classes that fit, shows the
 * present object, and replaces, deletes, converts, copies or pastes it. AddControls fills the
 * class lists and FixControls builds the controls for the current value; ParentNotify then turns a
 * control's activation into an action. An action that changes the field stores the value, tells
 * the edited object and ends in ValueChanged, which remakes the row's controls or rebuilds the
 * whole window. Rows of the chooser and of the conversion menu are plain indexes into parallel
 * lists, so those lists must grow and shrink together. CreatePObjectPropertyEditors decides
 * whether a field gets one row or a "Type" row followed by the object's own properties.
 */
#include "editors/PObjectPropertyEditor.h"

#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "object/ClassInfoList.h"
#include "object/DirectoryTree.h"
#include "object/DynamicPropertyManager.h"
#include "object/JStringProperty.h"
#include "object/ObjectClipboard.h"
#include "object/ObjectComment.h"
#include "object/Translator.h"
#include "text/Font.h"

namespace {

constexpr const char* kObjectButtonWidthSample = "Max Button Width Example Text. Testing, testing, 123";
constexpr const char* kCommentWidthSample = "Max Button Width Example Text";
// Goes into both lists, so it also stands where a class name is expected; when the lookup in
// ChooseClass finds no record for it, the field is left alone.
constexpr const char* kNoObject = "(none)";
constexpr const char* kConvertTitle = ".Convert to...";
// In layout units (fifths of the font's height).
constexpr unsigned int kChooserWidth = 100;

// Null is accepted because a row has either the chooser or the object button, so at least one
// pointer handed in by DestroyControls is null.
void DestroyControl(CJWindow* control)
{
    if (!control)
        return;
    control->ShowWindow(0, eLeaveFocus);
    control->Destroy();
}

}  // namespace

// The property's options are read once here. "Delete" resets to the default only when the property
// has a default object inline and also leaves the choice of showing in place to the object. Lists
// and controls wait for AddControls: FillList is virtual, and a call from a constructor would not
// reach an override.
template <class TProperty>
CPObjectPropertyEditor<TProperty>::CPObjectPropertyEditor(const TProperty* property, const CProperty* top,
                                                          CObjectEditor* editor, CInstanceData* instance,
                                                          bool showDelete)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property),
      m_pBaseClass(property->GetBaseClass()), m_bShowDelete(showDelete),
      m_bDeleteResetsToDefault(property->GetDefaultObjectInline() &&
                               property->GetShowEditorInlineOption() == CPObjectProperty::eInlineWhenObjectAsks),
      m_bAllowClassChange(property->GetAllowClassChange())
{
}

template <class TProperty>
CPObjectPropertyEditor<TProperty>::~CPObjectPropertyEditor()
{
    // The controls belong to the page, which goes after its rows; none of them reads the tree
    // or the lists while it is destroyed.
    delete m_pDisplayTree;
}

// "ABC" is stripped before "Base", so "BrickBaseABC" becomes "BrickBase" and then "Brick", while
// "BrickABCBase" would stop at "BrickABC". A null base gives an empty suffix.
template <class TProperty>
CJString CPObjectPropertyEditor<TProperty>::GetClassNameSuffix(const CClassInfo* base)
{
    CJString suffix = base ? base->GetNameNoC() : CJString();
    suffix.StripSufixIfPresent("ABC");
    suffix.StripSufixIfPresent("Base");
    return suffix;
}

template <class TProperty>
int CPObjectPropertyEditor<TProperty>::GetHeight()
{
    CJWindow* page = GetWindow();
    if (!page || GetObjectComment(GetObject()).IsEmpty())
        return 0;
    // A temporary text on the page is measured and goes again on return. With a text 20 high and a
    // font 15 high the result is 35.
    CJStatic measure(page, "Wg");
    CFont* font = page->GetFont();
    return measure.GetHeight() + (font ? font->GetHeight() : 0);
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::AddControls(bool enabled)
{
    // FixControls reads this flag and the tree built by FillList, so both must be in place before
    // it runs.
    m_bEnabled = enabled;
    FillList();
    FixControls(false);
}

// Each path that adds to m_DisplayNames also adds one entry to m_ClassNames, which keeps a chooser
// row valid as an index into both. An override has to keep that pairing, since ChooseClass turns
// the row straight into a class name.
template <class TProperty>
void CPObjectPropertyEditor<TProperty>::FillList()
{
    m_SelectedIndex = -1;
    m_ClassNames.RemoveAll();
    m_DisplayNames.RemoveAll();
    // Takes row 0 when present, so the first class then sits in row 1 instead of row 0.
    if (m_bShowDelete) {
        m_ClassNames.Add(kNoObject);
        m_DisplayNames.Add(kNoObject);
    }
    const CJString suffix = GetClassNameSuffix(m_pBaseClass);
    const CObject* object = GetObject();
    const CClassInfo* current = object ? object->GetClassInfo() : nullptr;
    const CJString separator("/");
    CClassInfoList* classes = GetClassInfoList();
    for (unsigned int i = 0; i < classes->GetTotalNumClasses(); ++i) {
        CClassInfo* record = classes->GetClassInfo3(i);
        // Abstract classes cannot be created by ChooseClass, and classes outside the base would
        // not be accepted by the field.
        if (!record || record->IsAbstract() || !record->IsA(m_pBaseClass))
            continue;
        CJString name;
        record->GetFriendlyName(name, suffix.GetCharPtr());
        // A friendly name that ends in the suffix ("Fire Brick") leaves the blank before it.
        name.RTrim();
        // A class "Fire" in group "Bricks" is shown as "Bricks/Fire".
        CJString shown = record->GetGroupToPutThisIn();
        shown.AppendStringWithSeparatorIfNeeded(separator, name);
        const unsigned int row = m_DisplayNames.Add(shown);
        if (record == current)
            m_SelectedIndex = int(row);
        if (!record->GetClassDescription().IsEmpty()) {
            CJString tip = record->GetNameNoC();
            tip += ": ";
            tip += record->GetClassDescription();
            m_DisplayNames.SetToolTip(row, tip);
        }
        m_ClassNames.Add(record->GetClassName());
    }
    // An existing tree is refilled in place: a chooser from an earlier AddControls was built on
    // this very tree and is destroyed only later, in FixControls.
    if (m_pDisplayTree)
        m_pDisplayTree->ReBuild(&m_DisplayNames);
    else
        m_pDisplayTree = new CDirectoryTree(&m_DisplayNames);
}

// Compares registered class names, not the shown texts. The result is -1 for an empty field and
// for a class the list does not offer.
template <class TProperty>
int CPObjectPropertyEditor<TProperty>::FindSelectedIndex()
{
    const CObject* object = GetObject();
    if (!object)
        return -1;
    const unsigned int row = m_ClassNames.Find(object->GetClassInfo()->GetClassName());
    return row == CVirtualArray::NotFound ? -1 : int(row);
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::DestroyControls()
{
    // The pop-up was built on m_ConversionNames, so it goes before that list is emptied. Clearing
    // the pointers keeps ParentNotify from matching a control that is gone, and the translators
    // are dropped together with their names.
    DestroyControl(m_pChooser);
    DestroyControl(m_pObjectButton);
    DestroyControl(m_pDeleteButton);
    DestroyControl(m_pCommentText);
    DestroyControl(m_pConversionPopUp);
    m_pChooser = nullptr;
    m_pObjectButton = nullptr;
    m_pDeleteButton = nullptr;
    m_pCommentText = nullptr;
    m_pConversionPopUp = nullptr;
    m_Translators = CArrayPOD<CTranslator*>();
    m_ConversionNames.RemoveAll();
}

// Makes one of two sets: an object that is not shown in place gets the button, "Delete", comment
// and conversion menu; an empty field or an object shown in place gets the chooser. With activate
// set, the main control of that set takes the focus.
template <class TProperty>
void CPObjectPropertyEditor<TProperty>::FixControls(bool activate)
{
    DestroyControls();
    CJWindow* page = GetWindow();
    if (!page)
        return;
    // The row's first control goes to the right of its label: the label becomes the page's
    // newest child again.
    if (m_pLabel && m_pLabel->GetParent() == page) {
        page->RemoveChild(m_pLabel);
        page->AddChild(m_pLabel, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }

    CObject* object = GetObject();
    if (object && !IsShownInPlace()) {
        const CJString suffix = GetClassNameSuffix(m_pBaseClass);
        CJString description;
        object->GetDescription(description, suffix.GetCharPtr());
        m_pObjectButton = new CJButton(page, description, nullptr);
        m_pObjectButton->PinWidth(kObjectButtonWidthSample);
        AddControl(m_pObjectButton, eWinPosRightOfPrevious);
        if (m_bShowDelete && m_bAllowClassChange) {
            m_pDeleteButton = new CJButton(page, "Delete", nullptr);
            m_pDeleteButton->SetEnabled(m_bEnabled);
            AddControl(m_pDeleteButton, eWinPosRightOfPrevious);
        }
        const CJString comment = GetObjectComment(object);
        if (!comment.IsEmpty()) {
            m_pCommentText = new CJStatic(page, comment);
            m_pCommentText->PinWidth(kCommentWidthSample);
            AddControl(m_pCommentText, eWinPosRightOfPrevious);
        }
        for (CTranslator* translator = CTranslator::GetpFirstTranslator(); translator;
             translator = translator->GetpNextTranslator()) {
            // The converter names its target class through the second argument; one whose result
            // the field could not hold is passed over.
            CClassInfo* target = nullptr;
            const char* label = translator->CanTranslate(object, &target);
            if (!label || !target || !target->IsA(m_pBaseClass))
                continue;
            // The first match puts the title in row 0 with a null translator beside it. Two
            // matching converters then occupy rows 1 and 2 in both lists, and without any match no
            // menu is made.
            if (m_Translators.GetCount() == 0) {
                m_ConversionNames.Add(kConvertTitle);
                m_Translators.Add(nullptr);
            }
            m_ConversionNames.Add(label);
            m_Translators.Add(translator);
        }
        if (m_Translators.GetCount() > 0) {
            m_pConversionPopUp = new CJPopUpMenu(page, &m_ConversionNames, kChooserWidth, nullptr);
            // Sorting would break the link between a row and its entry in m_Translators.
            m_pConversionPopUp->SetSortOption(CJListBox::eDoNotSort);
            m_pConversionPopUp->Refresh();
            // Selecting the title quietly keeps the setup from arriving in ParentNotify as a
            // user's choice.
            m_pConversionPopUp->SetCurSel(0, eDoNotNotifyParent);
            m_pConversionPopUp->SetEnabled(m_bEnabled);
            AddControl(m_pConversionPopUp, eWinPosRightOfPrevious);
        }
        if (activate)
            page->ActivateChild(m_pObjectButton);
        return;
    }

    // Worked out afresh, since SetValue left it at -1. If it stays -1, no row is selected in the
    // new chooser.
    m_SelectedIndex = FindSelectedIndex();
    m_pChooser = new CJComboBox(page, m_pDisplayTree, kChooserWidth, nullptr);
    if (m_SelectedIndex >= 0)
        m_pChooser->SetCurSel(static_cast<unsigned long>(m_SelectedIndex), eDoNotNotifyParent);
    m_pChooser->SetEnabled(m_bEnabled && m_bAllowClassChange);
    AddControl(m_pChooser, eWinPosRightOfPrevious);
    if (activate)
        page->ActivateChild(m_pChooser);
}

template <class TProperty>
bool CPObjectPropertyEditor<TProperty>::ParentNotify(CJWindow* child, unsigned int code)
{
    // Controls that were not made are null pointers, so a null child would match one of them.
    if (!child)
        return false;
    if (child == m_pChooser) {
        // The actions below may destroy the control that sent the message, or the row itself, so
        // nothing but the return follows them. Other codes from the row's own controls count as
        // handled too.
        if (code == eNotifyActivated)
            ChooseClass();
        return true;
    }
    if (child == m_pObjectButton) {
        if (code == eNotifyActivated && m_pObjectEditor)
            m_pObjectEditor->SelectObject(GetObject());
        return true;
    }
    if (child == m_pDeleteButton) {
        if (code == eNotifyActivated)
            DeleteObject();
        return true;
    }
    if (child == m_pConversionPopUp) {
        if (code == eNotifyActivated)
            Convert(m_pConversionPopUp->GetCurSel());
        return true;
    }
    return false;
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::ChooseClass()
{
    const unsigned long row = m_pChooser->GetCurSel();
    if (row >= m_ClassNames.GetNumItems())
        return;
    CClassInfo* record = GetClassInfoList()->Find(m_ClassNames.GetString(unsigned(row)), nullptr);
    CObject* old = GetObject();
    // Choosing the class the object already has keeps the object and its values.
    if (old && old->GetClassInfo() == record)
        return;
    if (!record || record->IsAbstract() || !record->IsA(m_pBaseClass))
        return;
    // Must be read before the field changes, because the answer depends on the current value;
    // ValueChanged compares it with the state afterwards.
    const bool wasInPlace = IsShownInPlace();
    CObject* object = record->New(__FILE__, __LINE__);
    if (!object)
        return;
    // Defaults come first and the old object is copied over them; in the reverse order the reset
    // would undo the copy.
    object->ResetToDefault();
    if (old)
        object->Copy(old);
    SetValue(object);
    ValueChanged(wasInPlace);
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::DeleteObject()
{
    if (!GetObject())
        return;
    const bool wasInPlace = IsShownInPlace();
    // This path does not go through SetValue, so it clears the index and notifies the object
    // itself.
    if (m_bDeleteResetsToDefault) {
        m_SelectedIndex = -1;
        m_pTypedProperty->ResetToDefault(m_pInstance);
        NotifyObjectThatEditorChangedPropertyValue();
    } else {
        SetValue(nullptr);
    }
    ValueChanged(wasInPlace);
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::Convert(unsigned long row)
{
    // Row 0 is the menu's title and has no translator.
    if (row == 0 || row >= m_Translators.GetCount() || !m_Translators[uint32_t(row)])
        return;
    CTranslator* translator = m_Translators[uint32_t(row)];
    const bool wasInPlace = IsShownInPlace();
    // Taken out of the field before the conversion, so that the field does not point to an object
    // the converter deletes.
    CObject* old = m_pTypedProperty->DetachInternalValue(m_pInstance);
    if (!old)
        return;
    // The converter deletes the old object: the window forgets it first.
    TellObjectEditorSomethingWasDeleted(old);
    CObject* converted = translator->DoTranslate(old);
    // A converter that could make nothing left the old object as it was: it goes back.
    SetValue(converted ? converted : old);
    ValueChanged(wasInPlace);
}

// The index is only marked as unknown here; FixControls finds it again when it makes a chooser.
template <class TProperty>
void CPObjectPropertyEditor<TProperty>::SetValue(CObject* object)
{
    m_SelectedIndex = -1;
    m_pTypedProperty->SetInternalValue(m_pInstance, object);
    NotifyObjectThatEditorChangedPropertyValue();
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::ValueChanged(bool wasInPlace)
{
    // Rows shown in place belong to the window, not to this row. Filling an empty field with an
    // object shown in place gives false before and true after, which needs the rebuild just as the
    // opposite change does.
    if (wasInPlace || IsShownInPlace()) {
        RebuildPropertyEditorDialog();
        return;
    }
    FixControls(true);
}

template <class TProperty>
bool CPObjectPropertyEditor<TProperty>::Copy(bool testOnly)
{
    CObject* object = GetObject();
    if (!object)
        return false;
    if (!testOnly)
        CObjectClipboard::Instance()->CopyToClipboard(object);
    return true;
}

template <class TProperty>
bool CPObjectPropertyEditor<TProperty>::Cut(bool testOnly)
{
    if (!Copy(testOnly))
        return false;
    // Copying has to come first, as deleting takes the object out of the field.
    Delete(testOnly);
    return true;
}

template <class TProperty>
bool CPObjectPropertyEditor<TProperty>::Delete(bool testOnly)
{
    // The "Type" row was made without "Delete" and refuses here as well.
    if (!GetObject() || !m_bShowDelete)
        return false;
    if (!testOnly) {
        const bool wasInPlace = IsShownInPlace();
        SetValue(nullptr);
        ValueChanged(wasInPlace);
    }
    return true;
}

template <class TProperty>
bool CPObjectPropertyEditor<TProperty>::Paste(bool testOnly)
{
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    if (!clipboard->ObjectOnClipboardIsA(m_pBaseClass))
        return false;
    if (testOnly)
        return true;
    CObject* object = clipboard->GetObjectFromClipboard(false);
    // The command counts as handled although nothing could be read, and the field keeps its
    // object.
    if (!object)
        return true;
    // What was read must still be of the accepted class, whatever the clipboard's header said.
    if (!object->IsA(m_pBaseClass)) {
        // The field has not taken the object yet, so it is deleted here.
        delete object;
        return true;
    }
    const bool wasInPlace = IsShownInPlace();
    SetValue(object);
    ValueChanged(wasInPlace);
    return true;
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // The controls are made again rather than switched, and enabling also moves the focus to the
    // row.
    FixControls(enabled);
}

template <class TProperty>
void CPObjectPropertyEditor<TProperty>::Refresh()
{
    FixControls(true);
}

// The member bodies are in this source file, so other files can link only against the
// instantiation made here; another property type needs its own line.
template class CPObjectPropertyEditor<CPObjectProperty>;

void CreatePObjectPropertyEditors(const CPObjectProperty* property, CObjectEditor* editor, CInstanceData* instance,
                                  const CProperty* top, const char* label)
{
    if (!property->GetShouldInlineEditorForCurrentValue(instance)) {
        editor->AddPropertyEditor(new CPObjectPropertyEditor<CPObjectProperty>(property, top, editor, instance, true),
                                  label);
        return;
    }
    // A null label is treated as empty text.
    CJString typeLabel(label ? label : "");
    typeLabel += " Type";
    editor->AddPropertyEditor(new CPObjectPropertyEditor<CPObjectProperty>(property, top, editor, instance, false),
                              typeLabel.GetCharPtr());
    CObject* object = property->GetObject(instance);
    if (!object)
        return;
    CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* inner = record->GetProperty(i);
        if (inner->GetEditableFlag() == 0)
            continue;
        CJString rowLabel(label ? label : "");
        // Avoids doubled names: label "Shape" with property "Shape" stays "Shape", while property
        // "Radius" gives "Shape Radius".
        if (rowLabel.CompareNoCase(inner->GetName()) != 0) {
            rowLabel += " ";
            rowLabel += inner->GetName();
        }
        // The inner rows work on the owned object as their instance but keep the outer field's top
        // property.
        inner->CreateEditor(editor, AsInstanceData(object), top, rowLabel.GetCharPtr());
    }
}
