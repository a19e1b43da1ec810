/*
 * Declares the property rows that the editor tests open windows on; the two subclasses add no row
 * and only put their own text on the inherited one.
 */
#include "CustomEditorTestClasses.h"

#include "editors/FrameEditor.h"
#include "editors/ObjectEditor.h"
#include "object/EditorInfoProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CEditorTestPreviewed, 1.0f)

void CEditorTestPreviewed::AddProperties()
{
    auto d = Declare<CEditorTestPreviewed>();
    d.Int("Size", &CEditorTestPreviewed::m_Size).Range(0, 9);
}

// The object is no image, so the preview gets its label but shows no picture.
void CEditorTestPreviewed::NewCustomEditor(CObjectEditor* editor) { editor->AddCustomEditor(new CFrameEditor); }

IMPLEMENT_PERSISTENT_CLASS(CEditorTestInfoBase, 1.0f)

void CEditorTestInfoBase::AddProperties()
{
    auto d = Declare<CEditorTestInfoBase>();
    d.Add<CEditorInfoRow>("Operator").Info("undefined");
    d.Int("Value", &CEditorTestInfoBase::m_Value).Range(-100, 100);
}

namespace {

// The record needs its own copy of the row, or the base's "undefined" would change too.
void SetOperatorText(CClassInfo* record, const char* text)
{
    // A missing row, or one of another type, is skipped silently.
    if (auto* info = dynamic_cast<CEditorInfoProperty*>(record->FindProperty("Operator")))
        info->SetInfo(text);
}

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CEditorTestInfoLess, 1.0f)

void CEditorTestInfoLess::AddProperties() { SetOperatorText(SGetClassInfo(), "< Is Less Than"); }

IMPLEMENT_PERSISTENT_CLASS(CEditorTestInfoMore, 1.0f)

void CEditorTestInfoMore::AddProperties() { SetOperatorText(SGetClassInfo(), "> Is More Than"); }
