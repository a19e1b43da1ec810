// The player select and player edit dialogs.
#include "game/frontend/PlayerWindows.h"

#include "game/frontend/MenuHelpers.h"

#include <strings.h>

#include "game/progress/Stats.h"
#include "gui/JEdit.h"
#include "gui/JListBox.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

// Lets the user choose, add, edit and delete player profiles through two dialogs. The select
// window lists the profiles held by CStats behind a first entry for a new player, and opens the
// edit window with a command to run once the edit is saved: refilling the list for an existing
// player, closing the select window as well for a new one. The edit window checks the name, writes
// into the profile and saves the statistics. Cancelling closes it without running that command.
CTranslatedJString s_ChangePlayer("Change Player");
CTranslatedJString s_NewPlayer("New Player");
CTranslatedJString s_EditPlayer("Edit Player");
CTranslatedJString s_Select("Select");
CTranslatedJString s_Edit("Edit");
CTranslatedJString s_Delete("Delete");
CTranslatedJString s_DeletePlayer("Delete Player");
CTranslatedJString s_ConfirmDelete(
    "Are you sure you want to permanently delete %s[PlayerName]?  All high scores for %s[PlayerName] will be deleted "
    "and %s[PlayerName] will have to restart from level 1.");
CTranslatedJString s_OnlyPlayer("You must add a new player before deleting this one.");
CTranslatedJString s_Cancel("Cancel");
CTranslatedJString s_Save("Save");
CTranslatedJString s_PlayerName("Player Name:");
CTranslatedJString s_Difficulty("&Difficulty:");
CTranslatedJString s_IncompleteTitle("Incomplete Player");
CTranslatedJString s_IncompleteText("You must enter a name for the new player.");
CTranslatedJString s_NameUsedTitle("Name Already Used");
CTranslatedJString s_NameUsedText("You must enter a name that has not already been used.");

constexpr unsigned int kNameLength = 13;

}  // namespace

// Orders the list without regard to case, so "anna" and "Anna" compare equal. A null node sorts
// before any other and a null text counts as empty, which keeps null away from strcasecmp.
int ComparePlayerNames(unsigned int, const char* textA, const char* textB, CVirtualTree*, void* nodeA, void* nodeB)
{
    if (nodeA == nodeB)
        return 0;
    if (!nodeA)
        return -1;
    if (!nodeB)
        return 1;
    return strcasecmp(textA ? textA : "", textB ? textB : "");
}

// ======== Player select ========

CPlayerSelectWindow::CPlayerSelectWindow(const CJWindow* parent, CCommand* done)
    : CMenuWindow(parent, static_cast<const CJString&>(s_ChangePlayer)), m_pDone(done)
{
    // Each child is placed relative to the one added before it, so the order of the AddChild calls
    // is the layout. The list is filled last, because FillListBox needs the box to exist.
    m_pListBox = new CJListBox(this, &m_Names, nullptr, 400, CJListBox::eSort);
    m_pListBox->SetCompareTextFunc(&ComparePlayerNames);
    m_pListBox->SetSize(400, 300);
    AddChild(m_pListBox, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pSelectButton = new CJButton(this, static_cast<const CJString&>(s_Select), nullptr);
    m_pSelectButton->SetCommand(
        new CObjectFunctionCommand<CPlayerSelectWindow>(this, &CPlayerSelectWindow::SelectPlayer));
    AddChild(m_pSelectButton, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pEditButton = new CJButton(this, static_cast<const CJString&>(s_Edit), nullptr);
    m_pEditButton->SetCommand(new CObjectFunctionCommand<CPlayerSelectWindow>(this, &CPlayerSelectWindow::EditPlayer));
    AddChild(m_pEditButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pDeleteButton = new CJButton(this, static_cast<const CJString&>(s_Delete), nullptr);
    m_pDeleteButton->SetCommand(
        new CObjectFunctionCommand<CPlayerSelectWindow>(this, &CPlayerSelectWindow::ConfirmDeletePlayer));
    AddChild(m_pDeleteButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    ArrangeDialogButtons(m_pSelectButton, m_pDeleteButton, 0, false, true, -999, true);
    SetDefaultButton(m_pSelectButton);
    FillListBox();
    ActivateChild(m_pListBox);
}

CPlayerSelectWindow::~CPlayerSelectWindow()
{
    // The window owns the command it was given and frees it here if it is still held.
    delete m_pDone;
    m_pDone = nullptr;
}

void CPlayerSelectWindow::FillListBox()
{
    // While this is set, ParentNotify ignores value changes; otherwise a selection landing on row
    // 0 during the refill would open the new player dialog.
    m_bFilling = true;
    CStats* stats = CStats::Instance();
    m_Names.RemoveAll();
    CJString row("(");
    row += s_NewPlayer;
    row += ")";
    // Added first, so it is entry 0 and profile i follows as entry i + 1. Its data is the player
    // count, one past the last valid profile index. The leading "(" compares lower than letters
    // and digits.
    m_Names.Add(row, stats->GetNumPlayers());
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i)
        if (CPlayerStats* profile = stats->GetPlayerStats(i))
            m_Names.Add(profile->m_Name, i);
    m_pListBox->Refresh();
    stats->GetCurrentPlayer();
    // Skips the new player entry: current player 2 is row 3.
    m_pListBox->SetCurSel(stats->m_CurrentPlayer + 1, eDoNotNotifyParent);
    m_bFilling = false;
}

bool CPlayerSelectWindow::IsNewPlayerRowSelected() const { return m_pListBox->GetCurSel() == 0; }

// Turns the selected row into a profile index through the data stored with the entry. No
// selection, the new player row and a row past the list all give NotFound, which callers must test
// before using the result.
unsigned int CPlayerSelectWindow::GetSelectedProfile() const
{
    const unsigned long row = m_pListBox->GetCurSel();
    if (row == CJListBox::kNone || row == 0 || row >= const_cast<CDynamicList&>(m_Names).GetNumItems())
        return CVirtualArray::NotFound;
    return m_Names.GetData(unsigned(row));
}

void CPlayerSelectWindow::CloseAndRunDone() { CloseThenRun(this, m_pDone); }

void CPlayerSelectWindow::SelectPlayer()
{
    if (IsNewPlayerRowSelected()) {
        NewPlayer();
        return;
    }
    const unsigned int profile = GetSelectedProfile();
    if (profile == CVirtualArray::NotFound)
        return;
    // The player is switched before the window closes, so the command that runs afterwards already
    // finds the new one current.
    CStats::Instance()->SelectCurrentPlayer(profile);
    CloseAndRunDone();
}

void CPlayerSelectWindow::NewPlayer()
{
    // Passing no profile makes the edit window create one. Once that is saved, the command closes
    // this hidden window too and runs its own done command, so the user does not return to the
    // list.
    auto* edit = new CPlayerEditWindow(nullptr, &s_NewPlayer, nullptr,
                                       new CObjectFunctionCommand<CPlayerSelectWindow>(
                                           this, &CPlayerSelectWindow::CloseAfterReturnFromNewPlayerWindow));
    HideThisAndOpen(edit, true);
    edit->SetModalFlag(true);
}

void CPlayerSelectWindow::EditPlayer()
{
    const unsigned int profile = GetSelectedProfile();
    if (profile == CVirtualArray::NotFound)
        return;
    // The edit window works on the profile held by CStats, and the list is refilled after saving
    // because the name may have changed.
    auto* edit =
        new CPlayerEditWindow(this, &s_EditPlayer, CStats::Instance()->GetPlayerStats(profile),
                              new CObjectFunctionCommand<CPlayerSelectWindow>(this, &CPlayerSelectWindow::FillListBox));
    OpenModalWindow(edit, eWinPosCentred);
}

void CPlayerSelectWindow::ConfirmDeletePlayer()
{
    const unsigned int profile = GetSelectedProfile();
    if (profile == CVirtualArray::NotFound)
        return;
    CStats* stats = CStats::Instance();
    // At least one player must remain, so deleting the last is refused with a message.
    if (stats->GetNumPlayers() <= 1) {
        ShowFrontEndMessage(this, CJString(), s_OnlyPlayer);
        return;
    }
    // The name is put into a copy, leaving the translated text with its tokens for the next use.
    // All three tokens are replaced.
    CJString text(s_ConfirmDelete);
    text.ReplaceAllStrings(CJString("%s[PlayerName]"), stats->GetPlayerStats(profile)->m_Name, 0);
    auto* box = new CJMessageBox(this, &s_DeletePlayer, &text, nullptr, &s_Cancel, nullptr, false, 500);
    box->AddButton(&s_Delete,
                   new CObjectFunctionCommand<CPlayerSelectWindow>(this, &CPlayerSelectWindow::DeletePlayer));
    OpenModalWindow(box, eWinPosCentred);
}

void CPlayerSelectWindow::DeletePlayer()
{
    // The selection is read again here, not handed over by the message box, so it must not change
    // while the box is open.
    const unsigned int profile = GetSelectedProfile();
    if (profile == CVirtualArray::NotFound)
        return;
    CStats::Instance()->DeletePlayerStats(profile);
    FillListBox();
}

void CPlayerSelectWindow::CloseAfterReturnFromNewPlayerWindow() { CloseAndRunDone(); }

// Activating a row does the same as the Select button. Merely moving to the new player row opens
// the new player dialog at once, unless the list is being refilled. Everything else goes to the
// base class.
bool CPlayerSelectWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (sender == m_pListBox) {
        if (code == eNotifyActivated) {
            SelectPlayer();
            return true;
        }
        if (code == eNotifyValueChanged && !m_bFilling && IsNewPlayerRowSelected()) {
            NewPlayer();
            return true;
        }
    }
    return CMenuWindow::ParentNotify(sender, code);
}

// ======== Player edit ========

CPlayerEditWindow::CPlayerEditWindow(const CJWindow* parent, const CJString* title, CPlayerStats* profile,
                                     CCommand* done)
    : CMenuWindow(parent, title), m_pProfile(profile), m_pDone(done)
{
    // A new profile belongs to this window until Save hands it to CStats; one that was passed in
    // is never owned here.
    if (!m_pProfile) {
        m_pProfile = CPlayerStats::CreateDefaultProfile();
        m_bOwnsProfile = true;
    }
    auto* nameLabel = new CJStatic(this, static_cast<const CJString&>(s_PlayerName));
    AddChild(nameLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pNameBox = new CJEdit(this, m_pProfile->m_Name);
    m_pNameBox->SetMaxLength(kNameLength);
    m_pNameBox->SetWidth(200);
    AddChild(m_pNameBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    auto* difficultyLabel = new CJStatic(this, static_cast<const CJString&>(s_Difficulty));
    AddChild(difficultyLabel, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_Difficulty.Add(this, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, eWinPosBelowPrevious,
                     m_pProfile->m_Difficulty);
    const std::vector<CJButton*> buttons = AddDialogButtonRow(this, {&s_Save, &s_Cancel});
    // The indexes follow the order of the captions in the call above: Save, then Cancel.
    m_pSaveButton = buttons[0];
    m_pCancel = buttons[1];
    SetDefaultButton(m_pSaveButton);
    SetCancelButton(m_pCancel);
    ActivateChild(m_pNameBox);
}

CPlayerEditWindow::~CPlayerEditWindow()
{
    delete m_pDone;
    m_pDone = nullptr;
    // Still true only if a new profile was never saved, for example after Cancel. Deleting it in
    // any other case would free a profile that CStats uses.
    if (m_bOwnsProfile)
        delete m_pProfile;
    m_pProfile = nullptr;
}

void CPlayerEditWindow::Update(float dt) { CMenuWindow::Update(dt); }

bool CPlayerEditWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code != eNotifyActivated)
        return CMenuWindow::ParentNotify(sender, code);
    if (sender == m_pCancel) {
        Close();
        return true;
    }
    if (sender != m_pSaveButton)
        return CMenuWindow::ParentNotify(sender, code);
    // Saving goes ahead only with a name that has something besides white space and is not taken.
    // On a failed check the window stays open with the name box active.
    const CJString& typed = m_pNameBox->GetTitleJ();
    if (!typed.ContainsSomethingOtherThanWhiteSpace()) {
        ActivateChild(m_pNameBox);
        ShowFrontEndMessage(this, s_IncompleteTitle, s_IncompleteText);
        return true;
    }
    CStats* stats = CStats::Instance();
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* other = stats->GetPlayerStats(i);
        // Case is ignored, so "SAM" clashes with "Sam". Skipping the profile being edited lets a
        // player keep the name or change only its case.
        if (other && other != m_pProfile && other->m_Name.CompareNoCase(typed) == 0) {
            ActivateChild(m_pNameBox);
            ShowFrontEndMessage(this, s_NameUsedTitle, s_NameUsedText);
            return true;
        }
    }
    SendToServer();
    return true;
}

void CPlayerEditWindow::SendToServer()
{
    // Nothing is sent anywhere: the difficulty is taken, the profile saved and the window done.
    m_pProfile->m_Difficulty = m_Difficulty.GetDifficulty();
    // Saving comes before Done, because the done command may refill the player list from the
    // statistics.
    Save();
    Done();
}

void CPlayerEditWindow::Save()
{
    m_pProfile->m_Name = m_pNameBox->GetTitleJ();
    CStats* stats = CStats::Instance();
    // Ownership passes to CStats together with the profile, so the flag is cleared to keep the
    // destructor from deleting it. The statistics are saved last and thus include a new player.
    if (m_bOwnsProfile) {
        stats->AddPlayer(m_pProfile);
        m_bOwnsProfile = false;
    }
    stats->Save();
}

void CPlayerEditWindow::Done() { CloseThenRun(this, m_pDone); }
