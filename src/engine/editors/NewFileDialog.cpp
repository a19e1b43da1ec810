#include "editors/NewFileDialog.h"

#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JWindowControls.h"
#include "object/ClassInfo.h"

CJWindow* CNewFileDialogOptions::CreateNewFileDialog(CJWindow* parent) { return new CNewFileDialog(parent, *this); }

CJWindow* CNewFileDialogOptionsCObject::CreateNewFileDialog(CJWindow* parent)
{
    return new CNewFileDialogCObject(parent, *this);
}

void InstallNewFileDialogs() { CNewFileOptionsCObject::SetMaker(&CNewFileDialogOptionsCObject::Make); }

CNewFileDialog::CNewFileDialog(const CJWindow* parent, CNewFileOptions& options)
    : CJFrameWindow(parent, options.m_Title), m_Options(options)
{
}

CNewFileDialog::~CNewFileDialog() = default;

bool CNewFileDialog::KeyDown(unsigned int character) { return CJFrameWindow::KeyDown(character); }

bool CNewFileDialog::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    return CJFrameWindow::ParentNotify(sender, code);
}

void CNewFileDialog::GetControlValues() {}

bool CNewFileDialog::DoSave() { return false; }

void CNewFileDialog::DoCreateFolder() {}

bool CNewFileDialog::IsAcceptableLocation(const CJString&) { return false; }

bool CNewFileDialog::IsAcceptableName(const CJString&) { return false; }

void CNewFileDialog::ShowError(const CJString& text) { MessageBox(CJString("Error"), text); }

CNewFileDialogCObject::CNewFileDialogCObject(const CJWindow* parent, CNewFileOptionsCObject& options)
    : CNewFileDialog(parent, options), m_ObjectOptions(options)
{
}

CNewFileDialogCObject::~CNewFileDialogCObject() = default;

bool CNewFileDialogCObject::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    return CNewFileDialog::ParentNotify(sender, code);
}
