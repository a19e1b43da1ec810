// The options menu.
#include "game/frontend/OptionsMenu.h"

#include "app/GameBase.h"
#include "game/core/CommandQueue.h"
#include "game/core/Orbalith.h"
#include "game/core/RivOZodeze.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/frontend/Credits.h"
#include "game/frontend/HelpMenu.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/Trophies.h"
#include "gui/ConfigControlUI.h"
#include "gui/JWindowControls.h"
#include "gui/SoundOptionsDialog.h"
#include "runtime/Command.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"

// Builds a column of eight buttons with a centred Close button below it, and turns each press into
// an action. The constructor creates the buttons and keeps their pointers, and ParentNotify finds
// the pressed one by comparing the sender with those pointers. Sound, display, controls, trophies,
// help and credits open in place of the menu, while the manual goes to the platform's document
// opener. The editor choice closes the menus first and leaves the switch itself to a queued call
// of SwitchToEditMode.
const char* const kUserManualFileName = "readme.htm";

namespace {

CTranslatedJString s_OptionsTitle("Options");
CTranslatedJString s_ControlOptionsString("&Control Options");
CTranslatedJString s_SoundOptionsString("&Sound Options");
CTranslatedJString s_DisplayOptionsString("&Display Options");
CTranslatedJString s_TrophyRoomString("&Trophy Room");
CTranslatedJString s_HelpString("&Help And Information");
CTranslatedJString s_UserManualString("&User Manual");
CTranslatedJString s_CreditsString("C&redits");
// F7 is the key that switches to the editor during a game and in the main menu.
constexpr unsigned int kCharF7 = 21;
CTranslatedJString s_EditLevelString("Edit Level (&F7&)");
CTranslatedJString s_CloseString("Clos&e");
CTranslatedJString s_NoDocumentOpenerString("The user manual could not be opened.");
CTranslatedJString s_EditorRefusedTitle("Level Editor");
CTranslatedJString s_EditorRefusedText(
    "The level editor cannot open while another window is open. Close that window and choose Edit Level again.");

// The switch asks that no window but the main menu is open: it runs on the next update, once
// the menus closed here are gone. A window still open then keeps the editor shut; the player is
// told so, rather than left with the menus gone and nothing in their place.
void SwitchToEditMode()
{
    COrbalith* game = pOrbalithTheGame;
    // The queued command carries no object, so the game is looked up when it runs; without one
    // nothing happens.
    if (!game)
        return;
    if (game->GetWindowInTheWayOfEditMode()) {
        ShowFrontEndMessage(game->GetRootJWindow(), s_EditorRefusedTitle, s_EditorRefusedText);
        return;
    }
    game->DoConfirmSwitchToEditMode();
}

}  // namespace

CJWindow* COrbalithOptionsMenu::Create(CJWindow* parent) { return new COrbalithOptionsMenu(parent, true); }

COrbalithOptionsMenu::COrbalithOptionsMenu(const CJWindow* parent, bool)
    : CMenuWindow(parent, static_cast<const CJString&>(s_OptionsTitle))
{
    // The two arrays run in parallel: entry i of the titles names the button stored through entry
    // i here. A new button needs the same position in both, and that position is also its place in
    // the column from the top.
    CJButton** buttons[] = {&m_pSound, &m_pDisplay,    &m_pControl,   &m_pTrophyRoom,
                            &m_pHelp,  &m_pUserManual, &m_pEditLevel, &m_pCredits};
    const CJString* titles[] = {&s_SoundOptionsString, &s_DisplayOptionsString, &s_ControlOptionsString,
                                &s_TrophyRoomString,   &s_HelpString,           &s_UserManualString,
                                &s_EditLevelString,    &s_CreditsString};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        *buttons[i] = new CJButton(this, titles[i], nullptr);
        AddChild(*buttons[i], i == 0 ? eWinPosTopLeft : eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing,
                 0);
    }
    // Runs after the loop because both ends of the column must exist. A different first or last
    // button means changing the pair named here.
    m_pSound->StretchAllToWidestWidth(m_pCredits, eJustifyLeft);
    // The key the button names presses it here too (the title's marks show "F7" as a key label).
    m_pEditLevel->SetHotKey(int(kCharF7));

    // Created after the stretching, so Close keeps its own width. It is the active, the default
    // and the cancel button at once.
    m_pClose = new CJButton(this, s_CloseString, nullptr);
    AddChild(m_pClose, eWinPosBelowPreviousCentredInParent, nullptr, 0, GetSpacingY() + 8, eWinStylePixels);
    ActivateChild(m_pClose);
    SetDefaultButton(m_pClose);
    SetCancelButton(m_pClose);
}

COrbalithOptionsMenu::~COrbalithOptionsMenu() = default;

bool COrbalithOptionsMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code != eNotifyActivated || !sender)
        return CMenuWindow::ParentNotify(sender, code);
    if (sender == m_pHelp) {
        OpenInPlace(new COrbalithHelpMenu(this));
        return true;
    }
    if (sender == m_pSound) {
        OpenInPlace(new CSoundOptions(this));
        return true;
    }
    if (sender == m_pControl) {
        // The controls edited are those of player 0; without a game a null set is passed.
        OpenInPlace(CConfigControlWindow::Create(this, pTheGame ? pTheGame->GetPlayerControls(0) : nullptr, true));
        return true;
    }
    if (sender == m_pCredits) {
        OpenInPlace(CCreditsWindow::Create(this));
        return true;
    }
    if (sender == m_pTrophyRoom) {
        OpenInPlace(CTrophyWindow::Create(this));
        return true;
    }
    if (sender == m_pDisplay) {
        OpenInPlace(new CVideoOptionsOrbalith(this));
        return true;
    }
    if (sender == m_pUserManual) {
        // The menu stays open either way; only a failure shows a message.
        if (!HalOpenDocument(kUserManualFileName))
            CRivOZodeze::Instance()->Set(&s_NoDocumentOpenerString, CRivOZodeze::eSmall, 6.0f, false);
        return true;
    }
    if (sender == m_pEditLevel) {
        // Must come before Close, or closing would bring back the window this menu was opened
        // from. The main menu is closed as well, since nothing else may be open when the editor
        // starts.
        DoNotShowThePreviusWindowWhenThisOneCloses();
        COrbalithMainMenu::CloseIfOpen();
        Close();
        // Queued rather than called, because this code still runs inside the menu that is being
        // closed.
        CCommandQueue::Instance()->Add(new CFunctionCommand(&SwitchToEditMode), 0.0f, 1);
        return true;
    }
    if (sender == m_pClose) {
        Close();
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}
