// The level-set menu and its new-set and rename dialogs.
#include "game/frontend/SelectRoundSetMenu.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CatalogWindows.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Stats.h"
#include "game/progress/UserDataFiles.h"
#include "gui/Header.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"
#include "runtime/SaveFailures.h"

namespace {

// Lists the level sets with their level and completed counts, and lets the player choose, make,
// rename or delete one. FillList makes rows whose data is the set's index, and GetSelectedRoundSet
// leads from the chosen row back to that index, on which selecting, renaming and deleting work.
// The dialogs change the file first, then the set list and the statistics, and run the menu's
// command last: a new set closes the menu just as a choice does, a renamed one refills the rows. A
// deleted set keeps its place in the set list, and IsGone keeps it out of the rows and the name
// check.
CTranslatedJString s_MenuTitle("Select Level Set");
CTranslatedJString s_SelectLabel("Select");
CTranslatedJString s_NewLabel("New");
CTranslatedJString s_NewToolTip("Create your own set of rounds");
CTranslatedJString s_RenameLabel("Rename");
CTranslatedJString s_RenameToolTip("Rename an existing set of rounds");
CTranslatedJString s_DownloadLabel("Download");
CTranslatedJString s_CancelLabel("Cancel");
CTranslatedJString s_DeleteLabel("Delete");
CTranslatedJString s_DeleteConfirmationTitle("Delete Confirmation");
CTranslatedJString s_DeleteConfirmationText(
    "Are you sure you want to permanently delete the \"%s[FileName]\" round set?  There is no way to undo this "
    "operation. All the rounds in %s[FileName] will be erased.");
CTranslatedJString s_CannotDeleteText("The %s[FileName] round set cannot be deleted.");
CTranslatedJString s_CannotRenameText("The %s[FileName] round set cannot be renamed.");
CTranslatedJString s_NameColumn("Name");
CTranslatedJString s_LevelsColumn("Levels");
CTranslatedJString s_CompletedColumn("Completed");
CTranslatedJString s_LoadErrorTitle("Error Loading Level Set");
CTranslatedJString
    s_LoadErrorText("There was an error loading the selected level set. \n\nThe error was: %s[ErrorCode]");
CTranslatedJString s_NewRoundSetTitle("New Round Set");
CTranslatedJString s_ErrorTitle("Error");
CTranslatedJString s_NewExistsText("Can not create file.  File with same name already exists.");
CTranslatedJString s_NoNameText("You must specify a file name.");
CTranslatedJString s_RenameTitle("Rename Level Set");
CTranslatedJString s_RenameExistsText("Could not rename file.  A file with the same name already exists.");
CTranslatedJString s_NoNewNameText("You must enter a new name for the file.");
CTranslatedJString s_UnsafeNameText(
    "A level set's name can not begin with \".\" or hold \"/\", \"\\\" or control characters, and has at most 100 "
    "characters.");

// The dialogs' own labels are not translated.
const char* const kNameLabel = "Name:";
const char* const kSaveLabel = "Save";
const char* const kRenameLabel = "Rename";
const char* const kCancelLabel = "Cancel";

// The name field's width comes from this sample.
const char* const kNameFieldSample = "123456789012345678901234567890";
// The field is told to refuse these while the name is typed. DoSave and DoRename still test the
// whole name, since rules such as the one on a leading "." depend on more than single characters.
const char* const kNameRefused = "/\\:;*?\"><|";
constexpr int kHeaderWidth = 500;
// Room for the list's scroll bar beside the columns.
constexpr int kScrollBarRoom = 18;
constexpr int kListHeight = 200;
constexpr unsigned int kMessageWrapWidth = 500;
// The completed count that unlocks every level of a set the player made.
constexpr unsigned int kLastLevelOfOwnSet = 999;

CRoundSetList* SetList() { return CRoundSetList::Instance(); }

// Entries are paths without an extension, so "sets/Caves" gives "Caves". This is the name that the
// messages show, the name check compares and the records go by.
CJString FileNamePartOfEntry(unsigned int index)
{
    const CJString entry = SetList()->GetJString(index);
    return CJString(GetFileNameFromPathName(entry.GetCharPtr()));
}

CJString WithFileName(const CTranslatedJString& text, const CJString& fileName)
{
    // Works on a copy, so the translated text keeps its placeholder for the next use. The delete
    // question holds the placeholder twice, hence the replacement of all of them.
    CJString out(text);
    out.ReplaceAllStrings(CJString("%s[FileName]"), fileName, 0);
    return out;
}

// The set when it is loaded, without loading it.
CRoundSet* LoadedSet(unsigned int index)
{
    CRoundSetList* list = SetList();
    return index < list->GetNumItems() && list->ObjectIsLoaded(index) ? list->GetObject(index) : nullptr;
}

// The set loaded (or loaded before); null when it cannot be, the list's load error saying why.
CRoundSet* LoadSet(unsigned int index)
{
    CRoundSetList* list = SetList();
    // The flag is off for this one load only, so that a failure comes back as null for the caller
    // to report, and is then put back to what it was.
    const bool die = list->GetDieWithMessageOnLoadError();
    list->SetDieWithMessageOnLoadError(false);
    CRoundSet* set = list->GetObject(index);
    list->SetDieWithMessageOnLoadError(die);
    return set;
}

// A set of the player's folder whose file is gone (deleted here, or behind the game's back).
bool IsGone(unsigned int index)
{
    CRoundSet* set = LoadedSet(index);
    if (set && set->GetIsDeleted())
        return true;
    // Only sets that are user items are looked up on the disk; the others count as present unless
    // a loaded one carries the deleted mark.
    CJString path;
    return SetList()->IsUserItem(index) && SetList()->GetPropertyFilePathNameForItem(index, &path) &&
           !FileExists(path.GetCharPtr());
}

// The host path of the player's level-set folder, ending in "/", in the letters the folder has
// on the host; made when missing. Empty when it could not be made.
std::string PlayerSetFolder()
{
    CJString folder;
    CFile::MakeBasePathName(&folder, SetList()->GetAdditionalNonDataPathLocationToFindFiles(), FILE_BASE_USER);
    std::string host(folder.GetCharPtr());
    std::replace(host.begin(), host.end(), '\\', '/');
    // Trailing slashes go, so that exactly one can be added at the end: "sets//" becomes "sets".
    // The size test keeps a lone "/" from being emptied.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    if (host.empty() || !CreateDirectoryRecursive(host.c_str()))
        return std::string();
    // The look-up writes the host's own letters into the string's buffer, so the result is read
    // again through c_str().
    findFileCase(host.data());
    return std::string(host.c_str()) + "/";
}

// The folder must already end in "/", as PlayerSetFolder returns it: "/u/sets/" and "Caves" give
// "/u/sets/Caves", then "." and the save extension.
std::string SetFilePath(const std::string& folder, const CJString& name)
{
    std::string path = folder + name.GetCharPtr();
    path += ".";
    path += CRoundSetExtension::GetSaveExtension();
    return path;
}

// Whether a set of that name is there already, without regard to case: a file in the folder
// (other than itself, the file being renamed) or a set of the list (other than except) with that
// file name, whose records in the statistics the new set would share.
bool IsNameTaken(const CJString& name, const std::string& path, const std::string& itself, unsigned int except)
{
    // A copy, because the look-up replaces its letters by those on the disk. When "caves" is
    // renamed to "Caves", the probe turns into the path of the old file, equals itself and does
    // not count as taken.
    std::string probe = path;
    if (findFileCaseAndKind(probe.data()) != kHostEntryMissing && std::string(probe.c_str()) != itself)
        return true;
    // The list also holds sets from outside the player's folder, which the file test can not see.
    // Gone sets are passed over, so the name of a deleted set can be used again.
    CRoundSetList* list = SetList();
    for (unsigned int i = 0; i < list->GetNumItems(); ++i)
        if (i != except && !IsGone(i) && FileNamePartOfEntry(i).CompareNoCase(name) == 0)
            return true;
    return false;
}

// Every profile's record of the renamed set follows it (the records go by file name), so that the
// player's progress, and the unlocked levels of a set of their own, stay with the set.
void RenameRecordsOfSet(const CJString& oldName, const CJString& newName)
{
    CStats* stats = CStats::Instance();
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        CPlayerStatsForRoundSet* record = player ? player->GetStatsForRoundSetNamed(oldName.GetCharPtr()) : nullptr;
        const CPlayerStatsForRoundSet* taken =
            player ? player->GetStatsForRoundSetNamed(newName.GetCharPtr()) : nullptr;
        // A profile that already has another record under the new name is left alone, since two
        // records of one name could not be told apart. When only the letter case changes, the
        // look-up may find the same record twice, and that one is renamed.
        if (!record || (taken && taken != record))
            continue;
        record->m_RoundSetName = newName;
        // The records stay in name order for their look-ups.
        std::stable_sort(player->m_LevelSets, player->m_LevelSets + player->m_NumLevelSets,
                         [](const CPlayerStatsForRoundSet* a, const CPlayerStatsForRoundSet* b) {
                             return a->m_RoundSetName.CompareNoCase(b->m_RoundSetName) < 0;
                         });
    }
    // Saved once, after all profiles were gone through.
    stats->Save();
}

void ShowError(CJWindow* over, const CJString& text) { ShowFrontEndMessage(over, s_ErrorTitle, text); }

// Hands the command out of its holder and runs it once; the window that held it may be gone
// afterwards.
void RunOnce(CCommand*& command)
{
    // The holder is cleared before the command runs. If running it destroys the window, the
    // destructor finds null and does not delete the command a second time; from here on only the
    // local pointer is used.
    CCommand* taken = command;
    command = nullptr;
    if (taken) {
        taken->Execute();
        delete taken;
    }
}

// The name dialogs' shared body: "Name:" and the field on one line, two buttons below.
void BuildNameDialog(CJFrameWindow* dialog, const CJString& name, CJStatic** label, CJEdit** field, CJButton** action,
                     CJButton** cancel, const char* actionLabel)
{
    dialog->AddCloseButton();
    *label = new CJStatic(dialog, CJString(kNameLabel));
    dialog->AddChild(*label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    *field = new CJEdit(dialog, CJString(kNameFieldSample));
    (*field)->SetTitle(name);
    (*field)->SetNotAllowedCharacters(kNameRefused);
    (*field)->SetMaxLength(MaxLevelSetNameLength);
    dialog->AddChild(*field, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    const CJString actionTitle(actionLabel);
    const CJString cancelTitle(kCancelLabel);
    // The buttons come back in the order of the titles, so the action is first and Cancel second.
    const std::vector<CJButton*> buttons = AddDialogButtonRow(dialog, {&actionTitle, &cancelTitle});
    *action = buttons[0];
    *cancel = buttons[1];
    dialog->ActivateChild(*field);
}

}  // namespace

// ======================================================================================
// The menu
// ======================================================================================

CSelectRoundSetMenu::CSelectRoundSetMenu(const CJWindow* parent, bool editor)
    : CMenuWindow(parent, static_cast<const CJString&>(s_MenuTitle)), m_bEditor(editor)
{
    // Reading the sets' summaries may load set files.
    CFrontEndServices* services = CFrontEndServices::Get();
    services->ShowLoadingScreen();
    AddCloseButton();
    SetCancelButton(GetCloseButton());

    m_pHeader = new CJHeader(this);
    m_pHeader->SetSize(kHeaderWidth, m_pHeader->GetHeight());
    // The columns must stand in the order of the tab-separated fields that FillList writes: name,
    // levels, completed.
    m_pHeader->AddColumn(&s_NameColumn, 300, nullptr, eJustifyLeft, eColumnText, eSortAscending, 0);
    m_pHeader->AddColumn(&s_LevelsColumn, 80, nullptr, eJustifyRight, eColumnNumeric, eSortDescending, 1);
    m_pHeader->AddColumn(&s_CompletedColumn, 100, nullptr, eJustifyRight, eColumnNumeric, eSortDescending, 2);
    // The widths 300 + 80 + 100 make 480, which fits in the 500 - 18 = 482 left beside the scroll
    // bar.
    m_pHeader->SetFillWidth(m_pHeader->GetWidth() - kScrollBarRoom);
    m_pHeader->RecalculateColumns();
    m_pHeader->SetColumnVisibleDivider(2, false);
    AddChild(m_pHeader, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // The box must exist before FillList, which hands it the rows, and the rows must be there
    // before the selected set's row can be looked up.
    m_pListBox = new CJListBox(this, &m_Rows, nullptr, 999999, CJListBox::eSort);
    m_pListBox->SetHeader(m_pHeader);
    FillList();
    m_pListBox->SetSize(kHeaderWidth, kListHeight);
    SelectRowOfSelectedSet();
    AddChild(m_pListBox, eWinPosBelowPrevious, nullptr, 0, 1, 0);

    // Each button is placed relative to the child added before it, so the order of these calls is
    // the order on screen. The first starts a new line below the list.
    auto addButton = [this](const CTranslatedJString& title, void (CSelectRoundSetMenu::*action)(), bool first) {
        auto* button = new CJButton(this, static_cast<const CJString&>(title), nullptr);
        button->SetCommand(new CObjectFunctionCommand<CSelectRoundSetMenu>(this, action));
        AddChild(button, first ? eWinPosBelowPrevious : eWinPosRightOfPrevious, nullptr, kDefaultSpacing,
                 kDefaultSpacing, 0);
        return button;
    };
    m_pSelectButton = addButton(s_SelectLabel, &CSelectRoundSetMenu::SelectionMade, true);
    if (m_bEditor) {
        m_pNewButton = addButton(s_NewLabel, &CSelectRoundSetMenu::DoShowNewRoundSetOptions, false);
        m_pNewButton->SetToolTip(&s_NewToolTip, 0);
        m_pRenameButton = addButton(s_RenameLabel, &CSelectRoundSetMenu::ConfirmRenameRoundSet, false);
        m_pRenameButton->SetToolTip(&s_RenameToolTip, 0);
    }
    m_pDeleteButton = addButton(s_DeleteLabel, &CSelectRoundSetMenu::ConfirmDeleteRoundSet, false);
    m_pDownloadButton = addButton(s_DownloadLabel, &CSelectRoundSetMenu::DoGoOnLine, false);
    // Given the first and the last button of the row; a button added after Download would have to
    // take its place here.
    ArrangeDialogButtons(m_pSelectButton, m_pDownloadButton, 0, false, true, -999, true);
    SetDefaultButton(m_pSelectButton);
    ActivateChild(m_pListBox);
    services->HideLoadingScreen();
}

CSelectRoundSetMenu::~CSelectRoundSetMenu()
{
    // The menu owns the command. It is still here only when no choice ran it, as RunOnce clears
    // the member, and deleting null does nothing.
    delete m_pRoundChanged;
    m_pRoundChanged = nullptr;
    m_Rows.RemoveAll();
}

void CSelectRoundSetMenu::SetRoundChangedCommand(CCommand* command)
{
    // Setting the command that is already held must not delete it, or the member would point at
    // freed memory.
    if (command != m_pRoundChanged)
        delete m_pRoundChanged;
    m_pRoundChanged = command;
}

// Renaming and deleting both depend on this test, in the menu and again where the work is done.
bool CSelectRoundSetMenu::IsUserMadeRoundSet(unsigned int index) { return SetList()->IsInUserFolder(index); }

void CSelectRoundSetMenu::FillList()
{
    m_Rows.RemoveAll();
    CRoundSetList* list = SetList();
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    for (unsigned int i = 0; i < list->GetNumItems(); ++i) {
        if (IsGone(i))
            continue;
        // The counts come from the summary cache. The completed number is kept between 1 and the
        // number of levels: in a set of 20 levels a record of 0 shows 1 and one of 999 shows 20. A
        // set without levels shows 0 and must skip the clamp, whose lower bound would lie above
        // its upper one.
        const unsigned int levels = CRoundSetInfoCache::Instance()->GetInfoForRoundSet(i)->m_TotalRoundsInSet;
        unsigned int completed = 0;
        if (levels > 0)
            completed = std::clamp(player->GetStatsForRoundSet(i)->m_NumberOfRoundsCompleted, 1u, levels);
        // A row reads "Caves", 20 and 1 with tabs between. The set's index goes along as data
        // because gone sets are left out and the list sorts, so a row's number says nothing about
        // the set.
        CJString row = CRoundSet::GetName(i);
        row.AppendFormat("\t%u\t%u", levels, completed);
        m_Rows.Add(row, i);
    }
    m_pListBox->SetDataSource(&m_Rows, nullptr);
}

void CSelectRoundSetMenu::SelectRowOfSelectedSet()
{
    // Leads from the set's index back to its row. A selected set that is gone has no row, and the
    // list's selection is then left alone.
    const unsigned int row = m_Rows.FindData(CStats::Instance()->GetRoundSetSelected());
    if (row != CVirtualArray::NotFound)
        m_pListBox->SetCurSel(row, eDoNotNotifyParent);
}

unsigned int CSelectRoundSetMenu::GetSelectedRoundSet() const
{
    const unsigned long row = m_pListBox->GetCurSel();
    // No chosen row and a row number past the rows both become NotFound, the one value that
    // callers have to test.
    if (row == CJListBox::kNone || row >= const_cast<CTypedDynamicList<unsigned int>&>(m_Rows).GetNumItems())
        return CVirtualArray::NotFound;
    return m_Rows.GetData(unsigned(row));
}

void CSelectRoundSetMenu::CloseAndRunCommand()
{
    // The menu is marked before the command runs, because the command may open other windows or
    // end this one. Nothing of the menu may be used after RunOnce.
    MarkForClose();
    RunOnce(m_pRoundChanged);
}

void CSelectRoundSetMenu::SelectionMade()
{
    const unsigned int index = GetSelectedRoundSet();
    if (index == CVirtualArray::NotFound || index >= SetList()->GetNumItems())
        return;
    // The set is loaded while the menu is still open, so that a broken file is reported here and
    // the player can choose another. The statistics take the index only after the load succeeded.
    CRoundSet* set = LoadSet(index);
    if (!set || set->GetIsDeleted()) {
        CJString text(s_LoadErrorText);
        text.ReplaceAllStrings(CJString("%s[ErrorCode]"), SetList()->GetLastLoadError(), 0);
        ShowFrontEndMessage(this, s_LoadErrorTitle, text);
        return;
    }
    CStats::Instance()->SetRoundSetSelected(index);
    CloseAndRunCommand();
}

void CSelectRoundSetMenu::DoShowNewRoundSetOptions()
{
    auto* dialog = new CNewRoundSetDialog(
        this, new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::RoundSetWasAdded));
    OpenModalWindow(dialog, eWinPosCentred);
}

// The new set is the selected one already.
void CSelectRoundSetMenu::RoundSetWasAdded() { CloseAndRunCommand(); }

void CSelectRoundSetMenu::ConfirmRenameRoundSet()
{
    const unsigned int index = GetSelectedRoundSet();
    if (index == CVirtualArray::NotFound)
        return;
    // Sets from outside the player's folder get a message instead of the dialog.
    if (!IsUserMadeRoundSet(index)) {
        ShowFrontEndMessage(this, s_RenameLabel, WithFileName(s_CannotRenameText, FileNamePartOfEntry(index)));
        return;
    }
    auto* dialog = new CRenameRoundSetDialog(
        this, new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::RoundSetWasRenamed), index);
    OpenModalWindow(dialog, eWinPosCentred);
}

void CSelectRoundSetMenu::RoundSetWasRenamed()
{
    // The rows hold the names as they were when the list was filled, so they are built again. The
    // menu stays open, unlike after a new set.
    FillList();
    SelectRowOfSelectedSet();
}

void CSelectRoundSetMenu::ConfirmDeleteRoundSet()
{
    const unsigned int index = GetSelectedRoundSet();
    if (index == CVirtualArray::NotFound)
        return;
    const CJString fileName = FileNamePartOfEntry(index);
    if (!IsUserMadeRoundSet(index)) {
        ShowFrontEndMessage(this, s_DeleteLabel, WithFileName(s_CannotDeleteText, fileName));
        return;
    }
    const CJString text = WithFileName(s_DeleteConfirmationText, fileName);
    // Nothing is deleted yet: DeleteRoundSet runs only from the box's Delete button.
    auto* box = new CJMessageBox(this, &s_DeleteConfirmationTitle, &text, nullptr, &s_CancelLabel, nullptr, false,
                                 kMessageWrapWidth);
    box->SetDraggable(false);
    box->AddButton(&s_DeleteLabel,
                   new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::DeleteRoundSet));
    OpenModalWindow(box, eWinPosCentred);
}

void CSelectRoundSetMenu::DeleteRoundSet()
{
    // The box's command carries no index, so the chosen row is read again and both tests are
    // repeated before a file is touched.
    const unsigned int index = GetSelectedRoundSet();
    // Only the player's own files are ever deleted.
    if (index == CVirtualArray::NotFound || !IsUserMadeRoundSet(index))
        return;
    CJString path;
    SetList()->GetPropertyFilePathNameForItem(index, &path);
    // Loaded so that there is an object to carry the deleted mark. A set that can not be loaded is
    // deleted all the same; its missing file is then what makes IsGone true.
    CRoundSet* set = LoadSet(index);
    if (set)
        set->SetIsDeleted(true);
    if (DoesFileHaveReadOnlyAttribute(path.GetCharPtr()))
        SetFileReadOnlyAttribute(path.GetCharPtr(), false);
    // A failed delete counts only while the file is still there; one that had already vanished is
    // as good as deleted. On a real failure the mark is taken back, or the set would drop out of
    // the list with its file still present.
    if (!CFile::Delete(path.GetCharPtr(), 0) && FileExists(path.GetCharPtr())) {
        if (set)
            set->SetIsDeleted(false);
        ShowFrontEndMessage(this, s_DeleteLabel, WithFileName(s_CannotDeleteText, FileNamePartOfEntry(index)));
        return;
    }
    // The statistics must not go on naming a deleted set, so the default is selected before the
    // rows are filled and the selected one is looked up.
    CStats* stats = CStats::Instance();
    if (stats->GetRoundSetSelected() == index)
        stats->SetRoundSetSelectedToDefault();
    FillList();
    SelectRowOfSelectedSet();
}

void CSelectRoundSetMenu::DoGoOnLine()
{
    CJWindow* catalog = CCatalogWindows::Instance().CreateCatalogWindow(this);
    if (!catalog)
        return;
    // Only a menu window can take this menu's place. Any other kind is deleted here, as nothing
    // else has taken it over.
    if (catalog->IsMenuWindowHack())
        CloseThisAndOpen(static_cast<CMenuWindow*>(catalog), true);
    else
        delete catalog;
}

bool CSelectRoundSetMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // Activating a row does the same as the Select button, with the same load check.
    if (sender == m_pListBox && code == eNotifyActivated) {
        SelectionMade();
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}

// ======================================================================================
// The new-set dialog
// ======================================================================================

CNewRoundSetDialog::CNewRoundSetDialog(const CJWindow* parent, CCommand* done)
    : CJActionDialog(parent, static_cast<const CJString&>(s_NewRoundSetTitle)), m_pDone(done)
{
    BuildNameDialog(this, CJString(), &m_pNameLabel, &m_pNameField, &m_pSaveButton, &m_pCancelButton, kSaveLabel);
}

CNewRoundSetDialog::~CNewRoundSetDialog()
{
    // Deletes the command only when the dialog ends without a save, since a successful save has
    // run it and cleared the member.
    delete m_pDone;
    m_pDone = nullptr;
}

// Every failure returns before MarkForClose, so the dialog stays open with the typed name for
// another try. The command runs only once the file, the list entry and the statistics are in
// place.
bool CNewRoundSetDialog::DoSave()
{
    // Blanks at the ends do not belong to the name, and a name of blanks alone counts as none.
    const CJString name = m_pNameField->GetTitleJ().Trimmed();
    if (name.IsEmpty()) {
        ShowError(this, s_NoNameText);
        return false;
    }
    if (!IsSafeLevelSetFileName(name)) {
        ShowError(this, s_UnsafeNameText);
        return false;
    }
    const std::string folder = PlayerSetFolder();
    if (folder.empty()) {
        ShowSaveFailureInAMessageBox(SetFilePath(std::string(), name).c_str(),
                                     "the level-set folder could not be made");
        return false;
    }
    const std::string path = SetFilePath(folder, name);
    // Nothing is exempt here: a new set has no file of its own and no entry in the list, unlike a
    // set being renamed.
    if (IsNameTaken(name, path, std::string(), CVirtualArray::NotFound)) {
        ShowError(this, s_NewExistsText);
        return false;
    }
    if (!DoSave(CJString(path.c_str())))
        return false;
    MarkForClose();
    RunOnce(m_pDone);
    return true;
}

bool CNewRoundSetDialog::DoSave(CJString path)
{
    // The pointer frees the set on a failed write. After a good one, release() hands it to the set
    // list, which must not happen earlier.
    auto set = std::make_unique<CRoundSetUserMade>();
    set->ResetToDefault();
    set->CreateStartingTemplate();

    // Written whole before the list knows it: a failed write leaves neither a file nor an entry.
    int error = 0;
    // Only the compressed way reports an error number. After a failed plain write it is still 0,
    // and the message falls back to a general text.
    const bool written = GetShouldUserMadeSetsBeCompressed()
                             ? WriteObjectCompressedAtomically(set.get(), path.GetCharPtr(), 6, true, true, &error)
                             : set->WriteAscii(path.GetCharPtr(), FILE_MAKE_FOLDERS);
    if (!written) {
        ShowSaveFailureInAMessageBox(path.GetCharPtr(),
                                     error ? DescribeSaveError(error) : "the file could not be written");
        return false;
    }
    // List entries carry no extension, so it is cut off without regard to case: a path of 20
    // characters with an extension of 5, dot included, keeps its first 15. The length test keeps a
    // path that is nothing but the extension whole.
    CJString entry(path);
    CJString extension(".");
    extension += CRoundSetExtension::GetSaveExtension();
    if (entry.GetLen() > extension.GetLen() && entry.Right(extension.GetLen()).CompareNoCase(extension) == 0)
        entry = entry.Mid(0, entry.GetLen() - extension.GetLen());
    const unsigned int index = SetList()->AddObjectToList(set.release(), entry);

    // Every level of the player's own set is open to them from the start.
    CStats* stats = CStats::Instance();
    // The record is reached by the index, so the set must be in the list first. The count lies far
    // above a new set's number of levels, and FillList cuts it down for display.
    stats->GetCurrentPlayer()->GetStatsForRoundSet(index)->SetRoundWasCompleted(kLastLevelOfOwnSet);
    stats->SetRoundSetSelected(index);
    stats->Save();
    return true;
}

// ======================================================================================
// The rename dialog
// ======================================================================================

CRenameRoundSetDialog::CRenameRoundSetDialog(const CJWindow* parent, CCommand* done, unsigned int index)
    : CJActionDialog(parent, static_cast<const CJString&>(s_RenameTitle)), m_pDone(done), m_Index(index)
{
    // The field starts with the present name, so a small correction needs no retyping.
    BuildNameDialog(this, FileNamePartOfEntry(index), &m_pNameLabel, &m_pNameField, &m_pRenameButton, &m_pCancelButton,
                    kRenameLabel);
}

CRenameRoundSetDialog::~CRenameRoundSetDialog()
{
    delete m_pDone;
    m_pDone = nullptr;
}

bool CRenameRoundSetDialog::DoRename()
{
    CRoundSetList* list = SetList();
    CJString oldPath;
    // The test is repeated here because this is where the file is changed; it also fetches the old
    // path that the move needs.
    if (!CSelectRoundSetMenu::IsUserMadeRoundSet(m_Index) || !list->GetPropertyFilePathNameForItem(m_Index, &oldPath))
        return false;
    const CJString name = m_pNameField->GetTitleJ().Trimmed();
    if (name.IsEmpty()) {
        ShowError(this, s_NoNewNameText);
        return false;
    }
    if (!IsSafeLevelSetFileName(name)) {
        ShowError(this, s_UnsafeNameText);
        return false;
    }
    const std::string folder = PlayerSetFolder();
    if (folder.empty())
        return false;
    const std::string newPath = SetFilePath(folder, name);
    // The set's own file found under the new name is a change of letter case only.
    std::string itself(oldPath.GetCharPtr());
    // Brought to the host's letters because IsNameTaken compares the two paths exactly. Otherwise
    // a mere change of case could look like a clash with another file.
    findFileCase(itself.data());
    if (IsNameTaken(name, newPath, std::string(itself.c_str()), m_Index)) {
        ShowError(this, s_RenameExistsText);
        return false;
    }
    // Never over another file, even one made since the look.
    const CFolderStamp before = GetFolderStamp(newPath.c_str());
    // With RENAME_NOREPLACE the kernel tests for the target and moves the file in one step, and
    // fails with EEXIST if there is one. IsNameTaken alone leaves a gap between the look and the
    // move.
    if (renameat2(AT_FDCWD, itself.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            ShowError(this, s_RenameExistsText);
        return false;
    }
    NoteFolderEntryChange(before, itself.c_str(), newPath.c_str());
    // Must come before RenameUserItem: the old name is read from the list entry, which would by
    // then hold the new one, and no record would be found under the old name.
    RenameRecordsOfSet(FileNamePartOfEntry(m_Index), name);
    // The entry is the folder and the name without the extension, the same form that the new-set
    // dialog adds.
    list->RenameUserItem(m_Index, CJString((folder + name.GetCharPtr()).c_str()));
    MarkForClose();
    RunOnce(m_pDone);
    return true;
}
