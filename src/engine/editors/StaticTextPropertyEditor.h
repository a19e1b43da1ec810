// CStaticTextPropertyEditor: the row of an information property, its text beside the label.
// The row has no value: it never changes, is never disabled and takes no notification.
#pragma once

#include "editors/PropertyEditor.h"

class CEditorInfoProperty;
class CJStatic;

class CStaticTextPropertyEditor : public CPropertyEditor {
public:
    CStaticTextPropertyEditor(const CEditorInfoProperty* property, const CProperty* top, CObjectEditor* editor,
                              CInstanceData* instance);
    ~CStaticTextPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow*, unsigned int) override { return false; }
    void SetEnabled(bool) override {}
    void Refresh() override {}

    CJStatic* GetText() const { return m_pText; }

private:
    const CEditorInfoProperty* m_pInfoProperty;
    CJStatic* m_pText = nullptr;
};
