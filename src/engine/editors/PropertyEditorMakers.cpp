/*
 * Picks the row editor for a property by its run-time type and adds it to the property window, and
 * registers that choice and the other editor hooks with the classes that call them.
 * MakePropertyEditor hands arrays, object pointers and lists to creators of their own, then tries
 * the plain value types through MakeRow until one matches. InstallPropertyEditorMakers passes
 * function pointers downwards, so it has to run before a window asks for its rows.
 */
#include "editors/PropertyEditorMakers.h"

#include "editors/ArrayPropertyEditors.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/AudioPlayButton.h"
#include "editors/ColorPickerWindow.h"
#include "editors/FontEditor.h"
#include "editors/FrameEditor.h"
#include "editors/ListPropertyEditor.h"
#include "editors/NewFileDialog.h"
#include "editors/ObjectEditor.h"
#include "editors/PObjectPropertyEditor.h"
#include "editors/Polygon2DPropertyEditor.h"
#include "editors/SequenceEditor.h"
#include "editors/Shape2DPropertyEditor.h"
#include "editors/StaticTextPropertyEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "geometry/Polygon2DProperty.h"
#include "image/Frame.h"
#include "layout/FrameOverlayBrowserItem.h"
#include "layout/FrameOverlayOptions.h"
#include "object/EditorInfoProperty.h"

namespace {

// The cast is also the type test: false means no match and lets the caller try the next type. It
// accepts classes derived from TProperty too, so a derived property type with a row of its own
// must be tried before its base.
template <class TEditor, class TProperty>
bool MakeRow(const CProperty* property, CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
             const char* label)
{
    const TProperty* typed = dynamic_cast<const TProperty*>(property);
    if (!typed)
        return false;
    editor->AddPropertyEditor(new TEditor(typed, top, editor, instance), label);
    return true;
}

void AddFrameEditor(CFrame*, CObjectEditor* editor) { editor->AddCustomEditor(new CFrameEditor); }

}  // namespace

// A null top is let through, because CPropertyEditor then uses the property itself as its top.
void MakePropertyEditor(const CProperty* property, CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                        const char* label)
{
    if (!property || !editor || !instance)
        return;
    // Each of these four branches returns after its creator, so such a property never reaches the
    // chain of value types below.
    if (const auto* array = dynamic_cast<const CObjectArrayProperty*>(property)) {
        CreateObjectArrayEditors(array, editor, instance, top, label);
        return;
    }
    if (const auto* array = dynamic_cast<const CPropertyArrayProperty*>(property)) {
        CreatePropertyArrayEditors(array, editor, instance, top, label);
        return;
    }
    if (const auto* pointer = dynamic_cast<const CPObjectProperty*>(property)) {
        CreatePObjectPropertyEditors(pointer, editor, instance, top, label);
        return;
    }
    if (const auto* list = dynamic_cast<const CListPropertyABC*>(property)) {
        CreateListPropertyEditor(list, editor, instance, top, label);
        return;
    }
    // The || operators stop at the first MakeRow that returns true, so a property gets at most one
    // row here. If only the fourth entry matches, three casts fail, the fourth adds the row and
    // the other ten are not tried. With no match nothing is added.
    MakeRow<CNumberSpinPropertyEditor<CIntProperty>, CIntProperty>(property, editor, instance, top, label) ||
        MakeRow<CNumberSpinPropertyEditor<CUintProperty>, CUintProperty>(property, editor, instance, top, label) ||
        MakeRow<CNumberSpinPropertyEditor<CLongProperty>, CLongProperty>(property, editor, instance, top, label) ||
        MakeRow<CNumberSpinPropertyEditor<CFloatProperty>, CFloatProperty>(property, editor, instance, top, label) ||
        MakeRow<CNumberSpinPropertyEditor<CLongLongProperty>, CLongLongProperty>(property, editor, instance, top,
                                                                                 label) ||
        MakeRow<CCheckBoxPropertyEditor<CBoolProperty>, CBoolProperty>(property, editor, instance, top, label) ||
        MakeRow<CCheckBoxPropertyEditor<CBitProperty>, CBitProperty>(property, editor, instance, top, label) ||
        MakeRow<CTextPropertyEditor<CJStringProperty>, CJStringProperty>(property, editor, instance, top, label) ||
        MakeRow<CPointPropertyEditor, CPointProperty>(property, editor, instance, top, label) ||
        MakeRow<CFPointPropertyEditor, CFPointProperty>(property, editor, instance, top, label) ||
        MakeRow<CColorPropertyEditor, CColorProperty>(property, editor, instance, top, label) ||
        MakeRow<CStaticTextPropertyEditor, CEditorInfoProperty>(property, editor, instance, top, label) ||
        MakeRow<CPolygon2DPropertyEditor, CPolygon2DProperty>(property, editor, instance, top, label) ||
        MakeRow<CShape2DPropertyEditor, CShape2DProperty>(property, editor, instance, top, label);
}

void InstallPropertyEditorMakers()
{
    // The initialiser of a local static runs on the first call only, which keeps the hooks from
    // being installed twice; the returned true merely gives the static a value.
    static const bool s_Installed = [] {
        CProperty::SetEditorMaker(&MakePropertyEditor);
        CColorPropertyEditor::SetPickerOpener(&OpenColorPickerForRow);
        CFrame::SetFrameEditorFactory(&AddFrameEditor);
        CFontEditor::Install();
        CSequenceEditor::Install();
        InstallAudioPlayButton();
        InstallNewFileDialogs();
        FrameOverlayOptionsList.SetImageBrowserBridgeFactory(&FrameOverlayToImageBrowserBridgeFactory);
        InstallAssetDependencyBrowserOpener();
        return true;
    }();
    (void)s_Installed;
}
