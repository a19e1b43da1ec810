// The rows of array properties: the count row with its delete and insert buttons (acting on
// the element that holds the current row) and the append row after the elements.
#pragma once

#include "editors/PropertyEditor.h"
#include "object/ObjectArrayProperty.h"
#include "object/PropertyArrayProperty.h"

class CJButton;
class CJStatic;

template <class TArray>
class CTopArrayPropertyEditor : public CPropertyEditor {
public:
    CTopArrayPropertyEditor(const TArray* property, const CProperty* top, CObjectEditor* editor,
                            CInstanceData* instance);
    ~CTopArrayPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    virtual void ValueChanged() {}

    // Rebuilds the window, then gives the focus to the row of the focus property (the top
    // editor's own when none is given) of the element at index, or to the append row for -1.
    // Nothing of the top editor is used after the rebuild: it may be gone.
    static void SetupForEditorDialogRebuild(CTopArrayPropertyEditor* topEditor, const TArray* property,
                                            CInstanceData* instance, const CProperty* focusProperty, int index);

    int GetSelectedIndex() const { return m_SelectedIndex; }
    const CProperty* GetFocusProperty() const { return m_pFocusProperty; }
    CJStatic* GetCountLabel() const { return m_pCountLabel; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }
    CJButton* GetInsertButton() const { return m_pInsertButton; }

private:
    // The element whose instance the row edits, or -1.
    int FindElement(const CInstanceData* data) const;

    const TArray* m_pTypedProperty;
    const CProperty* m_pFocusProperty = nullptr;
    CJStatic* m_pCountLabel = nullptr;
    CJButton* m_pDeleteButton = nullptr;
    CJButton* m_pInsertButton = nullptr;
    bool m_bEnabled = true;
    int m_SelectedIndex = -1;
};

template <class TArray>
class CAddNewElementPropertyEditor : public CPropertyEditor {
public:
    CAddNewElementPropertyEditor(const TArray* property, const CProperty* top, CObjectEditor* editor,
                                 CInstanceData* instance, CTopArrayPropertyEditor<TArray>* topEditor);
    ~CAddNewElementPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override {}
    virtual void ValueChanged() {}
    CJButton* GetButton() const { return m_pButton; }

private:
    const TArray* m_pTypedProperty;
    CJButton* m_pButton = nullptr;
    CTopArrayPropertyEditor<TArray>* m_pTopEditor;
};

// The whole sequence of rows of an array: count row, each element's rows, append row.
void CreateObjectArrayEditors(const CObjectArrayProperty* property, CObjectEditor* editor, CInstanceData* instance,
                              const CProperty* top, const char* label);
void CreatePropertyArrayEditors(const CPropertyArrayProperty* property, CObjectEditor* editor, CInstanceData* instance,
                                const CProperty* top, const char* label);
