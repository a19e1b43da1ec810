// The new-asset dialogs and the options records whose dialogs they are.
#include "editors/NewFileDialog.h"

#include <algorithm>

#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "gui/JWindowFunctionCommand.h"
#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString LocationLabel("Location:");
CTranslatedEditorJString NameLabel("Name:");
CTranslatedEditorJString ExtensionLabel("Extension:");
CTranslatedEditorJString ClassLabel("Class:");
CTranslatedEditorJString SaveButtonLabel("Save");
CTranslatedEditorJString CancelButtonLabel("Cancel");
CTranslatedEditorJString CreateFolderButtonLabel("Create Folder");
CTranslatedEditorJString ErrorTitle("Error");
CTranslatedEditorJString NoNameText("You must specify a file name.");
CTranslatedEditorJString FileExistsText("Cannot create file.  File with same name already exists.");
// Has no closing question mark because DoSave appends the location in quotes, as in: named
// "UI/Icons".
CTranslatedEditorJString FolderMissingText("Folder does not exist.  Would you like to create a new folder named");
CTranslatedEditorJString FolderFailedText("Could not create folder");
CTranslatedEditorJString BadLocationText("Cannot create file.  The location must stay inside the list's folder.");
CTranslatedEditorJString BadNameText("Cannot create file.  \".\" and \"..\" are not file names.");

// The fields' widths come from these samples.
const char* const kWideFieldSample = "123456789012345678901234567890";
const char* const kExtensionFieldSample = "1234567890";
// Characters no file or folder name may hold; the location may still use "/" between folders.
const char* const kLocationRefused = "\\:;*?\"><|";
const char* const kNameRefused = "/\\:;*?\"><|";
// Messages wider than this wrap.
constexpr unsigned int kMessageWrapWidth = 500;

// Both kinds count although the location field refuses a backslash, since the starting location
// comes from the options and not from typing.
bool IsSeparator(uint32_t c) { return c == '/' || c == '\\'; }

// "." and "..": the folder itself and its parent, never a file or folder made here.
bool IsDotName(const CJString& text) { return !text.Compare(".") || !text.Compare(".."); }

// The folder below the root folder, the root itself for an empty location.
CJString FolderBelowRoot(const CNewFileOptions& options)
{
    // The result is empty only when there is no root folder to start from; DoSave then treats the
    // folder as present, while DoCreateFolder reports a failure.
    if (options.m_Location.IsEmpty())
        return options.m_RootFolder;
    CJString folder;
    folder.MakePathName(options.m_RootFolder, options.m_Location);
    return folder;
}

}  // namespace

// ---- The options records ----

CJWindow* CNewFileDialogOptions::CreateNewFileDialog(CJWindow* parent) { return new CNewFileDialog(parent, *this); }

CJWindow* CNewFileDialogOptionsCObject::CreateNewFileDialog(CJWindow* parent)
{
    // The dialog keeps a reference to this record, so the record has to outlive it.
    return new CNewFileDialogCObject(parent, *this);
}

void InstallNewFileDialogs() { CNewFileOptionsCObject::SetMaker(&CNewFileDialogOptionsCObject::Make); }

// ---- CNewFileDialog ----

CNewFileDialog::CNewFileDialog(const CJWindow* parent, CNewFileOptions& options)
    : CJActionDialog(parent, options.m_Title), m_Options(options)
{
    AddCloseButton();

    // Each control is placed relative to one added earlier, so the order of the AddChild calls is
    // part of the layout: labels line up below each other and each field sits to the right of its
    // label.
    m_pLocationLabel = new CJStatic(this, static_cast<const CJString&>(LocationLabel));
    AddChild(m_pLocationLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pLocationField = new CJEdit(this, CJString(kWideFieldSample));
    // Replaces the sample text, which was needed only to size the field.
    m_pLocationField->SetTitle(options.m_Location);
    m_pLocationField->SetNotAllowedCharacters(kLocationRefused);
    AddChild(m_pLocationField, eWinPosRightOf, m_pLocationLabel, kDefaultSpacing, kDefaultSpacing, 0);

    m_pNameLabel = new CJStatic(this, static_cast<const CJString&>(NameLabel));
    AddChild(m_pNameLabel, eWinPosBelowRightAligned, m_pLocationLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pNameField = new CJEdit(this, CJString(kWideFieldSample));
    m_pNameField->SetTitle(options.m_Name);
    m_pNameField->SetNotAllowedCharacters(kNameRefused);
    AddChild(m_pNameField, eWinPosRightOf, m_pNameLabel, kDefaultSpacing, kDefaultSpacing, 0);

    m_pExtensionLabel = new CJStatic(this, static_cast<const CJString&>(ExtensionLabel));
    AddChild(m_pExtensionLabel, eWinPosBelowRightAligned, m_pNameLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pExtensionField = new CJEdit(this, CJString(kExtensionFieldSample));
    m_pExtensionField->SetTitle(options.m_Extension);
    // Shown for information only, yet GetControlValues still reads it back into the options.
    m_pExtensionField->SetEnabled(false);
    AddChild(m_pExtensionField, eWinPosRightOf, m_pExtensionLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pLastLabel = m_pExtensionLabel;

    m_pSaveButton = new CJButton(this, static_cast<const CJString&>(SaveButtonLabel), nullptr);
    AddChild(m_pSaveButton, eWinPosRightOf, m_pNameField, kDefaultSpacing, kDefaultSpacing, 0);
    m_pCancelButton = new CJButton(this, static_cast<const CJString&>(CancelButtonLabel), nullptr);
    AddChild(m_pCancelButton, eWinPosBelow, m_pSaveButton, kDefaultSpacing, kDefaultSpacing, 0);
    // Both buttons take the larger width: 48 and 60 become 60 and 60.
    const int buttonWidth = std::max(m_pSaveButton->GetWidth(), m_pCancelButton->GetWidth());
    m_pSaveButton->SetWidth(buttonWidth);
    m_pCancelButton->SetWidth(buttonWidth);

    const int spacing = GetSpacingX();
    // The room from the location field's left edge to the right margin. In a dialog 400 wide with
    // spacing 8 and the field at 80, reach is 312, so a field 220 wide grows to 312. The field is
    // never shrunk. This comes after the buttons have their final widths.
    const int reach = GetWidth() - spacing - m_pLocationField->GetPos().left;
    if (reach > m_pLocationField->GetWidth())
        m_pLocationField->SetWidth(reach);
    ActivateChild(m_pNameField);
}

CNewFileDialog::~CNewFileDialog() = default;

void CNewFileDialog::GetControlValues()
{
    m_Options.m_Location = m_pLocationField->GetTitleJ().Trimmed();
    // A name made only of blanks becomes empty here and is then refused by DoSave.
    m_Options.m_Name = m_pNameField->GetTitleJ().Trimmed();
    m_Options.m_Extension = m_pExtensionField->GetTitleJ();
}

bool CNewFileDialog::IsAcceptableLocation(const CJString& location)
{
    // Folders are made and files written below the list's root folder only: nothing rooted,
    // no drive, no component that climbs out of it or names the folder itself.
    const uint32_t length = location.GetLen();
    // A leading separator would make the path rooted. An empty location passes, meaning the root
    // folder itself.
    if (length && IsSeparator(location.GetCharacter(0)))
        return false;
    uint32_t start = 0;
    // The loop runs one step past the last character so that the final component is checked too.
    // For "UI/..", i = 2 ends "UI" and moves start to 3, then i = 5 ends ".." and the location is
    // refused; stopping at i < length would let it through.
    for (uint32_t i = 0; i <= length; ++i) {
        if (i < length && location.GetCharacter(i) == ':')
            return false;
        if (i < length && !IsSeparator(location.GetCharacter(i)))
            continue;
        // Trimmed so that blanks around the dots do not hide them. An empty component, as in
        // "UI//Icons", is accepted.
        const CJString component = location.Mid(start, i - start).Trimmed();
        if (IsDotName(component))
            return false;
        start = i + 1;
    }
    return true;
}

bool CNewFileDialog::IsAcceptableName(const CJString& name)
{
    // An empty name passes this function; DoSave tests for that beforehand.
    if (IsDotName(name))
        return false;
    // A separator would let the name add folders of its own, past the check made on the location.
    for (uint32_t i = 0; i < name.GetLen(); ++i)
        if (IsSeparator(name.GetCharacter(i)) || name.GetCharacter(i) == ':')
            return false;
    return true;
}

void CNewFileDialog::ShowError(const CJString& text)
{
    const CJString title(ErrorTitle);
    CJMessageBox* box = new CJMessageBox(this, &title, &text, nullptr, nullptr, nullptr, false, kMessageWrapWidth);
    OpenModalWindow(box, eWinPosCentred);
}

bool CNewFileDialog::DoSave()
{
    GetControlValues();
    // Built before the checks, but the save command sees it only after all of them have passed.
    m_Options.m_RelativePath.MakePathName(m_Options.m_Location, m_Options.m_Name, m_Options.m_Extension);
    if (m_Options.m_Name.IsEmpty()) {
        ShowError(NoNameText);
        return false;
    }
    if (!IsAcceptableName(m_Options.m_Name)) {
        ShowError(BadNameText);
        return false;
    }
    if (!IsAcceptableLocation(m_Options.m_Location)) {
        ShowError(BadLocationText);
        return false;
    }
    CJString file;
    file.MakePathName(m_Options.m_RootFolder, m_Options.m_RelativePath);
    // The disk is first consulted here, once both the name and the location have been accepted.
    if (CFile::Exists(file.GetCharPtr(), 0)) {
        ShowError(FileExistsText);
        return false;
    }
    const CJString folder = FolderBelowRoot(m_Options);
    if (folder.IsEmpty() || CFile::FolderExists(folder.GetCharPtr(), 0)) {
        // The command runs before the dialog closes, while the fields and options still hold the
        // accepted values. The result true means that the checks passed and the dialog closed; it
        // does not tell whether the list managed to add the item.
        if (CCommand* save = m_Options.GetSaveCommand())
            save->Execute();
        Close();
        return true;
    }

    CJString question(FolderMissingText);
    question += " \"";
    question += m_Options.m_Location;
    question += "\"";
    const CJString title(ErrorTitle);
    const CJString cancel(CancelButtonLabel);
    const CJString create(CreateFolderButtonLabel);
    CJMessageBox* box = new CJMessageBox(this, &title, &question, nullptr, &cancel, nullptr, false, kMessageWrapWidth);
    // The answer comes later through this command, so DoSave returns false now and the dialog
    // stays open behind the question.
    box->AddButton(&create, new CJWindowFunctionCommand(this, &CNewFileDialog::DoCreateFolder));
    OpenModalWindow(box, eWinPosCentred);
    return false;
}

void CNewFileDialog::DoCreateFolder()
{
    // The location may have been changed since the question was asked: checked again.
    GetControlValues();
    const CJString folder = FolderBelowRoot(m_Options);
    // The order matters: folders are created only after the location has been accepted and the
    // path is known not to be empty.
    if (!IsAcceptableLocation(m_Options.m_Location) || folder.IsEmpty() ||
        !CFile::CreateFolderRecursive(folder.GetCharPtr(), 0)) {
        ShowError(FolderFailedText);
        return;
    }
    // Goes through all the checks again, since the name may have changed too. The folder now
    // exists, so the question is not asked a second time.
    DoSave();
}

// ---- CNewFileDialogCObject ----

CNewFileDialogCObject::CNewFileDialogCObject(const CJWindow* parent, CNewFileOptionsCObject& options)
    : CNewFileDialog(parent, options), m_ObjectOptions(options)
{
    CClassInfoList* classes = GetClassInfoList();
    if (options.m_pBaseClass && classes) {
        // Collects the classes that can be instantiated and derive from the list's base class;
        // abstract ones are left out because no object can be made from them.
        for (unsigned int i = 0; i < classes->GetTotalNumClasses(); ++i) {
            CClassInfo* record = classes->GetClassInfo3(i);
            if (record && !record->IsAbstract() && record->IsA(options.m_pBaseClass))
                m_ClassList.Add(record->GetNameNoC(), record);
        }
    }
    // With no candidates, the class to create stays as the opener set it.
    if (!m_ClassList.GetNumItems())
        return;
    // The first class is the default, set even when no chooser follows, so a list with a single
    // class needs no choice.
    options.m_pClassToCreate = m_ClassList.GetData(0);
    // A prototype also rules out the chooser, since the new item is then a copy of an existing
    // object.
    if (m_ClassList.GetNumItems() < 2 || options.GetPrototypeToCopy())
        return;
    m_pClassLabel = new CJStatic(this, static_cast<const CJString&>(ClassLabel));
    AddChild(m_pClassLabel, eWinPosBelowRightAligned, m_pLastLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pClassChooser = new CJComboBox(this, &m_ClassList, 0, nullptr);
    // Keeping the list's own order makes the first entry item 0, the class already set as the
    // default above. That is also why selecting it needs no report.
    m_pClassChooser->SetSortOption(CJListBox::eDoNotSort);
    m_pClassChooser->SetCurSel(0, eDoNotNotifyParent);
    AddChild(m_pClassChooser, eWinPosRightOf, m_pClassLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pLastLabel = m_pClassLabel;
}

CNewFileDialogCObject::~CNewFileDialogCObject()
{
    // The chooser shows the class list, which goes before the window's children do.
    delete m_pClassChooser;
    m_pClassChooser = nullptr;
}

bool CNewFileDialogCObject::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // The test for a null sender matters because the chooser itself is null when none was made,
    // and the two would otherwise compare equal.
    if (sender && sender == m_pClassChooser && code == eNotifyValueChanged) {
        const unsigned long chosen = m_pClassChooser->GetCurSel();
        // A selection outside the list leaves the previously chosen class in place.
        if (chosen < m_ClassList.GetNumItems())
            m_ObjectOptions.m_pClassToCreate = m_ClassList.GetData(unsigned(chosen));
        return true;
    }
    return CNewFileDialog::ParentNotify(sender, code);
}
