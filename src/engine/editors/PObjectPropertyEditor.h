// The row of a field that owns an object of a base class or of any class derived from it: a
// class chooser while the field is empty (or while the object's own rows are shown in place
// below it), otherwise a button showing the object (pressing it edits the object), "Delete" and
// a "Convert to..." menu of the registered converters that apply.
#pragma once

#include "editors/PropertyEditor.h"
#include "object/PObjectProperty.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CDirectoryTree;
class CJButton;
class CJComboBox;
class CJPopUpMenu;
class CJStatic;
class CTranslator;

template <class TProperty>
class CPObjectPropertyEditor : public CPropertyEditor {
public:
    // showDelete false: the "Type" row above the object's rows shown in place, which offers no
    // "Delete" and no "(none)".
    CPObjectPropertyEditor(const TProperty* property, const CProperty* top, CObjectEditor* editor,
                           CInstanceData* instance, bool showDelete);
    ~CPObjectPropertyEditor() override;

    // One line taller when the object carries a comment.
    int GetHeight() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    bool Cut(bool testOnly) override;
    bool Copy(bool testOnly) override;
    bool Paste(bool testOnly) override;
    bool Delete(bool testOnly) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    // The offered classes: their registered names and the texts the chooser shows, grouped.
    virtual void FillList();

    CJComboBox* GetChooser() const { return m_pChooser; }
    CJButton* GetObjectButton() const { return m_pObjectButton; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }
    CJPopUpMenu* GetConversionPopUp() const { return m_pConversionPopUp; }
    CJStatic* GetCommentText() const { return m_pCommentText; }
    CDynamicList& GetClassNameList() { return m_ClassNames; }
    CDynamicList& GetDisplayList() { return m_DisplayNames; }
    CDynamicList& GetConversionList() { return m_ConversionNames; }
    int GetSelectedIndex() const { return m_SelectedIndex; }

    // The chooser's texts leave out this part of the base class's name ("CBrickBase": "Brick").
    static CJString GetClassNameSuffix(const CClassInfo* base);

private:
    CObject* GetObject() const { return m_pTypedProperty->GetObject(m_pInstance); }
    bool IsShownInPlace() const { return m_pTypedProperty->GetShouldInlineEditorForCurrentValue(m_pInstance); }
    // Every control of the row is destroyed and made again for the current value.
    void FixControls(bool activate);
    void DestroyControls();
    // The chooser's row of the current object's class, or -1.
    int FindSelectedIndex();
    void ChooseClass();
    void DeleteObject();
    void Convert(unsigned long row);
    // Stores through the property's own setter and tells the edited object.
    void SetValue(CObject* object);
    // The controls are made again, or the whole window when the object's rows in place came
    // or went (nothing of this row is used after that: it may be gone).
    void ValueChanged(bool wasInPlace);

    const TProperty* m_pTypedProperty;
    CDynamicList m_ClassNames;
    CDynamicList m_DisplayNames;
    CDirectoryTree* m_pDisplayTree = nullptr;
    CDynamicList m_ConversionNames;
    bool m_bEnabled = true;
    CClassInfo* m_pBaseClass;
    CJComboBox* m_pChooser = nullptr;
    CJButton* m_pObjectButton = nullptr;
    CJButton* m_pDeleteButton = nullptr;
    CJStatic* m_pCommentText = nullptr;
    CJPopUpMenu* m_pConversionPopUp = nullptr;
    int m_SelectedIndex = -1;
    bool m_bShowDelete;
    bool m_bDeleteResetsToDefault;
    bool m_bAllowClassChange;
    CArrayPOD<CTranslator*> m_Translators;
};

// The rows of an object-pointer field: one row, or, when the object is shown in place, a
// "<label> Type" row and then the rows of the object's own editable properties.
void CreatePObjectPropertyEditors(const CPObjectProperty* property, CObjectEditor* editor, CInstanceData* instance,
                                  const CProperty* top, const char* label);
