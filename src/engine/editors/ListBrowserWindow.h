// CListBrowserWindow ("List Browser"): a frame window listing the items of any registered asset
// list, with "Edit" (the item in the property window), "New" and "Duplicate" (through the list's
// new-file options and their dialog).
#pragma once

#include "gui/JFrameWindow.h"

class CJButton;
class CJComboBox;
class CJListBox;
class CNewFileOptions;
class CObject;
class CObjectFileArray;

class CListBrowserWindow : public CJFrameWindow {
public:
    // The caller adds the window to a parent.
    explicit CListBrowserWindow(const CJWindow* parent);
    ~CListBrowserWindow() override;

    // Enter edits the selected item, Esc closes.
    bool KeyDown(unsigned int character) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // Keeps the item list filling the window (never narrower than 11 or lower than 30 pixels).
    void SetPos(CRect* rect) override;

    // Shows the list the chooser names and takes its new-file options.
    void SetDataSource();
    // Opens the selected item in the property window.
    void Edit();
    // Opens the new-file dialog in the selected folder (or the selected item's), copying the
    // prototype when one is given ("Duplicate"); the window owns nothing of it.
    void DoOpenNewItemOptionsDialog(CObject* prototype);
    // The dialog's save: the list adds the item, which becomes the selection.
    void DoCreateNewFromOptions();

    CJComboBox* GetListChooser() const { return m_pListChooser; }
    CJListBox* GetItemList() const { return m_pItemList; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    CJButton* GetNewButton() const { return m_pNewButton; }
    CJButton* GetDuplicateButton() const { return m_pDuplicateButton; }
    CNewFileOptions* GetNewFileOptions() const { return m_pNewFileOptions; }
    CObjectFileArray* GetList() const { return m_pList; }

private:
    // The chosen list's items in the item list (its tree when it has one).
    void ShowList();
    // The list's index of the selected item, or NotFound (nothing or a folder selected).
    unsigned int GetSelectedItemIndex() const;

    CJComboBox* m_pListChooser = nullptr;
    CJListBox* m_pItemList = nullptr;
    CJButton* m_pEditButton = nullptr;
    CJButton* m_pNewButton = nullptr;
    CJButton* m_pDuplicateButton = nullptr;
    int m_SpaceBelowList = 0;                      // window height less the item list's bottom
    int m_SpaceBelowEditButton = 0;                // window height less the edit button's top; 0 while building
    CNewFileOptions* m_pNewFileOptions = nullptr;  // owned
    CObjectFileArray* m_pList = nullptr;
};
