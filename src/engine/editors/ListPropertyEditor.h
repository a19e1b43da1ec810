// CListPropertyEditor: the row of a list property (an index into a named list): a combo box with
// the chosen item, and the buttons that edit, preview, browse or create items of the list.
#pragma once

#include "editors/PropertyEditor.h"
#include "object/ListProperty.h"

class CJButton;
class CJComboBox;
class CNewFileOptions;

class CListPropertyEditor : public CPropertyEditor {
public:
    // What opens the thumbnail browser of a row's list (the asset browsers install it); until
    // then no row shows "Browse".
    typedef void (*CBrowserOpener)(CListPropertyEditor* editor);
    static CBrowserOpener SetBrowserOpener(CBrowserOpener opener);

    CListPropertyEditor(const CListPropertyABC* property, const CProperty* top, CObjectEditor* editor,
                        CInstanceData* instance);
    ~CListPropertyEditor() override;

    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    void SetRebuildDialogWhenValueChanges(bool on) { m_bRebuildDialogOnChange = on; }
    void SetOfferEdit(bool on) { m_bOfferEdit = on; }
    void SetOfferNew(bool on) { m_bOfferNew = on; }

    // The browser's "Select": its choice goes into the combo (and so into the object).
    void BrowserSelectedAndDone(unsigned int index);
    // The new-item dialog's save: the list adds the item, and the row takes it.
    void DoCreateNewFromOptions();

    // The list the row's instance indexes.
    CVirtualArray* GetList() const;
    const CListPropertyABC* GetListProperty() const { return m_pListProperty; }
    CJComboBox* GetCombo() const { return m_pCombo; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    CJButton* GetPreviewButton() const { return m_pPreviewButton; }
    CJButton* GetBlankItemButton() const { return m_pBlankItemButton; }
    CJButton* GetNewButton() const { return m_pNewButton; }
    CJButton* GetDuplicateButton() const { return m_pDuplicateButton; }
    CJButton* GetBrowseButton() const { return m_pBrowseButton; }

private:
    unsigned int GetCurrentValue() const;
    // Stores the index inside an undo checkpoint and tells the object and the list.
    void StoreValue(unsigned int index);
    // Opens the new-item dialog, with a copy of the current item for "Duplicate".
    void OpenNewItemDialog(bool duplicate);
    // Whether the thumbnail browser can show the list.
    bool CanBrowse() const;

    const CListPropertyABC* m_pListProperty;
    CJComboBox* m_pCombo = nullptr;
    CJButton* m_pEditButton = nullptr;
    CJButton* m_pPreviewButton = nullptr;
    CJButton* m_pBlankItemButton = nullptr;
    CJButton* m_pNewButton = nullptr;
    CJButton* m_pDuplicateButton = nullptr;
    CJButton* m_pBrowseButton = nullptr;
    bool m_bRebuildDialogOnChange = false;
    bool m_bOfferEdit = true;
    bool m_bOfferNew = true;
    CNewFileOptions* m_pNewFileOptions = nullptr;  // owned
};

// Makes the row of a list property with the property's flags and adds it to the window.
void CreateListPropertyEditor(const CListPropertyABC* property, CObjectEditor* editor, CInstanceData* instance,
                              const CProperty* top, const char* label);
