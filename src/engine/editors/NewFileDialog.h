// The new-asset dialogs: CNewFileDialog collects the folder and name of a new file below an asset
// list's root folder (offering to create a missing folder) and runs its opener's save command;
// CNewFileDialogCObject adds a class chooser for lists of objects. The options records the asset
// lists hand out come from here once InstallNewFileDialogs has run.
#pragma once

#include "gui/JFrameWindow.h"
#include "object/NewFileOptions.h"
#include "runtime/VirtualArray.h"

class CClassInfo;
class CJButton;
class CJComboBox;
class CJEdit;
class CJStatic;

// The options of lists whose items are not made from a class: their dialog is CNewFileDialog.
class CNewFileDialogOptions : public CNewFileOptions {
public:
    CJWindow* CreateNewFileDialog(CJWindow* parent) override;
};

// The options of lists of objects: their dialog is CNewFileDialogCObject.
class CNewFileDialogOptionsCObject : public CNewFileOptionsCObject {
public:
    CJWindow* CreateNewFileDialog(CJWindow* parent) override;
    static CNewFileOptionsCObject* Make() { return new CNewFileDialogOptionsCObject; }
};

// Makes the asset lists offer options whose dialogs are the ones below.
void InstallNewFileDialogs();

// Enter or "Save" saves, Esc or "Cancel" closes.
class CNewFileDialog : public CJActionDialog {
public:
    CNewFileDialog(const CJWindow* parent, CNewFileOptions& options);
    ~CNewFileDialog() override;

    // Copies the fields into the options: location and name trimmed, the extension as shown.
    virtual void GetControlValues();
    // Checks the name and the place; when the file may be made, runs the options' save command
    // and closes the dialog. Every refusal is told in a message box and leaves the dialog open.
    virtual bool DoSave();
    // Creates the missing folders of the location below the root folder, then saves again.
    virtual void DoCreateFolder();

    CNewFileOptions& GetOptions() const { return m_Options; }
    CJEdit* GetLocationField() const { return m_pLocationField; }
    CJEdit* GetNameField() const { return m_pNameField; }
    CJEdit* GetExtensionField() const { return m_pExtensionField; }
    CJButton* GetSaveButton() const { return m_pSaveButton; }
    CJButton* GetActionButton() const override { return m_pSaveButton; }
    CJButton* GetCancelButton() const override { return m_pCancelButton; }

    // Whether a location typed into the dialog stays below the root folder: a relative path
    // with no "." or ".." component.
    static bool IsAcceptableLocation(const CJString& location);
    // Whether a name typed into the dialog names a file in the location: not "." or "..".
    static bool IsAcceptableName(const CJString& name);

protected:
    void RunAction() override { DoSave(); }
    // A modal box titled "Error" over the dialog.
    void ShowError(const CJString& text);

    CNewFileOptions& m_Options;  // not owned
    CJStatic* m_pLocationLabel = nullptr;
    CJEdit* m_pLocationField = nullptr;
    CJStatic* m_pNameLabel = nullptr;
    CJEdit* m_pNameField = nullptr;
    CJStatic* m_pExtensionLabel = nullptr;
    CJEdit* m_pExtensionField = nullptr;
    CJButton* m_pSaveButton = nullptr;
    CJButton* m_pCancelButton = nullptr;
    CJStatic* m_pLastLabel = nullptr;  // further labels line up below it
};

class CNewFileDialogCObject : public CNewFileDialog {
public:
    CNewFileDialogCObject(const CJWindow* parent, CNewFileOptionsCObject& options);
    ~CNewFileDialogCObject() override;

    // Choosing a class in the chooser makes it the class to create.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    CJStatic* GetClassLabel() const { return m_pClassLabel; }
    CJComboBox* GetClassChooser() const { return m_pClassChooser; }
    CTypedDynamicList<CClassInfo*>& GetClassList() { return m_ClassList; }

private:
    CJStatic* m_pClassLabel = nullptr;           // null without a chooser
    CJComboBox* m_pClassChooser = nullptr;       // null with fewer than two classes or a prototype
    CTypedDynamicList<CClassInfo*> m_ClassList;  // the creatable classes, by name without "C"
    CNewFileOptionsCObject& m_ObjectOptions;     // not owned
};
