/*
 * Puts an information property's text into a static control on the row's page; AddControls reads
 * the text once, as it builds the row, and takes no account of the enabled flag.
 */
#include "editors/StaticTextPropertyEditor.h"

#include "gui/JWindowControls.h"
#include "object/EditorInfoProperty.h"

CStaticTextPropertyEditor::CStaticTextPropertyEditor(const CEditorInfoProperty* property, const CProperty* top,
                                                     CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pInfoProperty(property)
{
}

CStaticTextPropertyEditor::~CStaticTextPropertyEditor() = default;

void CStaticTextPropertyEditor::AddControls(bool)
{
    m_pText = new CJStatic(GetWindow(), m_pInfoProperty->GetInfo());
    AddControl(m_pText, eWinPosRightOfPreviousCentred);
}
