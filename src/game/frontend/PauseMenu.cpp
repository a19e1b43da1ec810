// The pause menu and its confirmation boxes.
#include "game/frontend/PauseMenu.h"

#include "game/core/CatalogWindows.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/HelpMenu.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/Trophies.h"
#include "game/progress/Achievements.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "gui/JWindowFunctionCommand.h"
#include "image/FrameList.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

// Runs the pause menu and carries out the ways of leaving it. ParentNotify either acts at once or,
// when points would be lost, opens a confirmation box whose buttons call DoRestartRound,
// DoSuspendGame or DoAbortGame back on this menu. The abort and save boxes also carry a rating
// check box, whose state is kept in m_RateOnExit and read by the two endings that leave the game.
// Those endings copy what they need before closing the menu, then go to the rating window, the
// game-over path or LeaveGameForMainMenu.
CTranslatedJString s_TimeoutString("Timeout");
CTranslatedJString s_PauseTitle("Pause");
CTranslatedJString s_TrophyRoomString("&Trophy Room");
CTranslatedJString s_HelpString("&Help And Information");
CTranslatedJString s_OptionsString("&Options");
CTranslatedJString s_AbortString("&Abort Game");
CTranslatedJString s_RestartString("&Restart Level");
CTranslatedJString s_SaveString("&Save and Exit");
CTranslatedJString s_ContinueString("&Continue");
CTranslatedJString s_RateString("Rate This Level Set On Exit");
CTranslatedJString s_EndGameTitle("End Game Confirmation");
CTranslatedJString s_EndGameSaveQuestion("Would you like to save this game so it can be continued later?");
CTranslatedJString s_EndGameQuestion("Do you really want to end the game in progress?");
CTranslatedJString s_EndGameString("&End Game");
CTranslatedJString s_KeepPlayingString("Keep &Playing");
CTranslatedJString s_SaveTitle("Save Game Confirmation");
CTranslatedJString s_SaveQuestion(
    "This option will reset the current level back to its initial state and allow you to continue playing it at a "
    "later time.  Are you sure you want to save at the beginning of this level and lose all the points and ion "
    "spheres you have earned so far?");
CTranslatedJString s_RestartTitle("Restart Level Confirmation");
CTranslatedJString s_RestartQuestion(
    "This option will reset the current level back to its initial state.  Are you sure you want to re-start from "
    "the beginning of this level and lose all the points and ion spheres you have earned so far?");
CTranslatedJString s_RatingNotAllowedTitle("Rating Not Allowed");
CTranslatedJString s_RatingNotAllowedText("You must finish the first level of a level set in order to rate it.");

// The playfield area the menu is centred over, in pixels from the screen's left edge.
constexpr int kPlayfieldAreaWidth = 615;
// The confirmation boxes wrap their text at this width.
constexpr unsigned int kBoxWrapWidth = 500;

// A name that is not in the list gives null, so NotFound is never used as an index.
CFrame* FrameNamed(const char* name)
{
    const unsigned int index = DefaultFrameList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : DefaultFrameList.GetObject(index);
}

// The player has never rated the set: no rating record, or nothing in it above 0.
bool IsUnrated(CPlayerStatsForRoundSet* record)
{
    // One positive value among the three is enough to count as rated: fun 0, graphics 0 and
    // overall 3 make this false, while three zeros make it true.
    const CRatingData* rating = TemplateSafeCast<CRatingData>(record->m_pRatingData);
    return !rating ||
           (rating->GetFunRating() <= 0 && rating->GetGraphicsRating() <= 0 && rating->GetOverallRating() <= 0);
}

}  // namespace

bool GetIsSuspendAllowedNow()
{
    // Without a playfield the answer is false too, so callers need no check of their own before
    // asking.
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && !playfield->m_GameOverPending;
}

void LeaveGameForMainMenu(bool trophySet)
{
    // The main menu has to be active first, because HideThisAndOpen then hides it behind the
    // window opened here.
    CFrontEndServices::Get()->ActivatMainMenu();
    if (trophySet)
        COrbalithMainMenu::HideThisAndOpen(new CPlanetSelectWindow(nullptr), true);
    else
        COrbalithMainMenu::HideThisAndOpen(CCatalogWindows::Instance().CreateCatalogWindow(nullptr), true);
}

CJWindow* COrbalithPauseMenu::Create(CJWindow* parent) { return new COrbalithPauseMenu(parent); }

COrbalithPauseMenu::COrbalithPauseMenu(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(s_PauseTitle))
{
    SetDraggable(true);
    // The destructor clears this text again, so it goes away with the menu however the menu is
    // closed.
    CRivOZodeze::Instance()->Set(&s_TimeoutString, CRivOZodeze::eMedium, 0.0f, true);

    // Asked once, so the set of buttons is fixed for the life of this menu. When saving is not
    // allowed, m_pRestart and m_pSave stay null and cannot match in ParentNotify, which has
    // already ruled out a null sender.
    const bool suspendAllowed = GetIsSuspendAllowedNow();
    m_pOptions = new CJButton(this, s_OptionsString, nullptr);
    AddChild(m_pOptions, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pTrophyRoom = new CJButton(this, s_TrophyRoomString, nullptr);
    AddChild(m_pTrophyRoom, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pHelp = new CJButton(this, s_HelpString, nullptr);
    AddChild(m_pHelp, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    if (suspendAllowed) {
        m_pRestart = new CJButton(this, s_RestartString, nullptr);
        AddChild(m_pRestart, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    }
    m_pAbort = new CJButton(this, s_AbortString, nullptr);
    AddChild(m_pAbort, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The end of the column depends on the state of the game: Save when it exists, otherwise
    // Abort. The stretching below needs the button that really is the last one.
    CJButton* last = m_pAbort;
    if (suspendAllowed) {
        m_pSave = new CJButton(this, s_SaveString, nullptr);
        // Widened before the column is stretched, so the extra 20 counts when the widest button is
        // sought.
        m_pSave->SetWidth(m_pSave->GetWidth() + 20);
        AddChild(m_pSave, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        last = m_pSave;
    }
    m_pOptions->StretchAllToWidestWidth(last, eJustifyLeft);

    // Made after the stretching and so not part of it. As both default and cancel button, it makes
    // going on with the game the outcome of dismissing the menu.
    m_pContinue = new CJButton(this, s_ContinueString, nullptr);
    AddChild(m_pContinue, eWinPosBelowPreviousCentredInParent, nullptr, 0, GetSpacingY() + 8, eWinStylePixels);
    ActivateChild(m_pContinue);
    SetDefaultButton(m_pContinue);
    SetCancelButton(m_pContinue);

    // Centred over the playfield area, and vertically on the screen.
    const int screenHeight = parent ? parent->GetHeight() : 600;
    // Worked out last, from the size the menu has with its buttons in. A menu 215 wide and 300
    // high on a screen 600 high lands at x = (615 - 215) / 2 = 200 and y = (600 - 300) / 2 = 150.
    // Without a parent the height is taken as 600.
    SetXYPos((kPlayfieldAreaWidth - GetWidth()) / 2, (screenHeight - GetHeight()) / 2);
}

COrbalithPauseMenu::~COrbalithPauseMenu() { CRivOZodeze::Instance()->Clear(); }

CJImageCheckBox* COrbalithPauseMenu::GetRateCheckBox() const
{
    // The cast holds because AddRateCheckBox is the only place that sets this pointer, and it
    // stores either a CJImageCheckBox or null.
    return static_cast<CJImageCheckBox*>(m_pRateCheckBox.Get());
}

bool COrbalithPauseMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code != eNotifyActivated || !sender)
        return CMenuWindow::ParentNotify(sender, code);
    CPlayfield* playfield = CPlayfield::Instance();
    if (sender == m_pOptions) {
        OpenInPlace(COrbalithOptionsMenu::Create(nullptr));
        return true;
    }
    if (sender == m_pHelp) {
        OpenInPlace(new COrbalithHelpMenu(this));
        return true;
    }
    if (sender == m_pTrophyRoom) {
        OpenInPlace(CTrophyWindow::Create(this));
        return true;
    }
    if (sender == m_pRestart) {
        // With a score of 0 there is nothing to lose, so the level restarts without a question.
        if (playfield->GetScore() == 0) {
            DoRestartRound();
        } else {
            auto* box = new CJMessageBox(this, &s_RestartTitle, &s_RestartQuestion, nullptr, &s_KeepPlayingString,
                                         nullptr, false, kBoxWrapWidth);
            box->AddButton(&s_RestartString, new CJWindowFunctionCommand(this, &COrbalithPauseMenu::DoRestartRound));
            OpenModalWindow(box, eWinPosCentred);
        }
        return true;
    }
    if (sender == m_pAbort) {
        // No question is asked when the score is 0 or the game is already over, as there is then
        // nothing worth saving.
        if (playfield->GetScore() == 0 || !GetIsSuspendAllowedNow())
            DoAbortGame();
        else
            CreateAbortConfirmationMessageBox();
        return true;
    }
    if (sender == m_pSave) {
        // Saving goes back to the start of the level, so only points earned since then are at
        // stake. With 12000 at the level start and 12000 now, the game is saved at once; with
        // 12500 the box asks first, because 500 points would be lost.
        const int atLevelStart = int(CStats::Instance()->GetCurrentGameStatsAtLevelStart()->m_PointsScored);
        if (playfield->GetScore() <= atLevelStart)
            DoSuspendGame();
        else
            CreateSuspendConfirmationMessageBox();
        return true;
    }
    if (sender == m_pContinue) {
        Close();
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}

void COrbalithPauseMenu::AddRateCheckBox(CJMessageBox* box)
{
    // Both are reset before the trophy set check, so a tick left from an earlier box does not
    // carry over into this one, even when no check box is added.
    m_RateOnExit = false;
    m_pRateCheckBox = nullptr;
    if (CRoundSet::IsTrophySetActive())
        return;
    auto* check = new CJImageCheckBox(box, s_RateString, nullptr);
    // The same frame serves as the default and the pressed image; only the checked state looks
    // different.
    CFrame* unchecked = FrameNamed("CheckBoxUnchecked");
    check->SetCheckImage(FrameNamed("CheckBoxChecked"));
    check->SetPressImage(unchecked);
    check->SetDefaultImage(unchecked);
    check->AdjustSize();
    // The command goes to this menu rather than to the box, since m_RateOnExit lives here and has
    // to outlast the box.
    check->SetCommand(
        new CObjectFunctionCommand<COrbalithPauseMenu>(this, &COrbalithPauseMenu::RateSetCheckboxClicked));
    box->AddChild(check, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pRateCheckBox = check;
}

void COrbalithPauseMenu::CreateAbortConfirmationMessageBox()
{
    // Decides both the question and the buttons: if saving is possible the box asks about saving
    // and offers Save next to End Game, otherwise it only asks whether to end the game.
    const bool suspendAllowed = GetIsSuspendAllowedNow();
    auto* box = new CJMessageBox(this, &s_EndGameTitle, suspendAllowed ? &s_EndGameSaveQuestion : &s_EndGameQuestion,
                                 nullptr, &s_KeepPlayingString, nullptr, false, kBoxWrapWidth);
    if (suspendAllowed)
        box->AddButton(&s_SaveString, new CJWindowFunctionCommand(this, &COrbalithPauseMenu::DoSuspendGame));
    box->AddButton(&s_EndGameString, new CJWindowFunctionCommand(this, &COrbalithPauseMenu::DoAbortGame));
    AddRateCheckBox(box);
    // A set the player has started (its first level completed), not finished and never rated
    // is offered for rating on the way out.
    if (CJImageCheckBox* check = GetRateCheckBox()) {
        // All four conditions must hold for the box to start ticked. A set with its first levels
        // done and no rating qualifies; a finished or already rated one starts unticked, though
        // the player can still tick it.
        CPlayerStatsForRoundSet* record = CStats::Instance()->GetCurrentPlayerStats();
        if (record && IsUnrated(record) && !record->GetWasSetCompleated() && record->GetWasRoundCompleted(0)) {
            check->SetValue(1);
            // Set together with the box, so that the flag agrees with what is shown even if the
            // player never clicks it.
            m_RateOnExit = true;
        }
    }
    OpenModalWindow(box, eWinPosCentred);
}

void COrbalithPauseMenu::CreateSuspendConfirmationMessageBox()
{
    auto* box = new CJMessageBox(this, &s_SaveTitle, &s_SaveQuestion, nullptr, &s_KeepPlayingString, nullptr, false,
                                 kBoxWrapWidth);
    box->AddButton(&s_SaveString, new CJWindowFunctionCommand(this, &COrbalithPauseMenu::DoSuspendGame));
    // Unlike in the abort box, the check box is not ticked in advance here: a rating follows only
    // if the player asks for it.
    AddRateCheckBox(box);
    OpenModalWindow(box, eWinPosCentred);
}

void COrbalithPauseMenu::RateSetCheckboxClicked()
{
    CJImageCheckBox* check = GetRateCheckBox();
    if (!check)
        return;
    CPlayerStatsForRoundSet* record = CStats::Instance()->GetCurrentPlayerStats();
    if (!record || !record->GetWasRoundCompleted(0)) {
        // The click has already changed the box by now, so a refusal has to undo the tick as well
        // as the flag. A missing record is refused in the same way as an uncompleted first level.
        check->SetValue(0);
        m_RateOnExit = false;
        // Opened over the confirmation box that holds the check box, not over the pause menu
        // beneath it.
        ShowFrontEndMessage(check->GetParent(), s_RatingNotAllowedTitle, s_RatingNotAllowedText);
        return;
    }
    m_RateOnExit = check->GetValue() != 0;
}

void COrbalithPauseMenu::DoSuspendGame()
{
    CStats* stats = CStats::Instance();
    // Saving comes before anything is closed, so a failure can still return to an unchanged menu.
    if (!CPlayfield::Instance()->SaveGameStateToSuspendStructure(false)) {
        // Not written: the game goes on, and no suspended game is kept that the file lacks. The
        // failure has been told to the player; the menu stays.
        CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
        // Freed and nulled together: the record outlives this call, and a pointer left behind
        // would pass for a game that can be resumed.
        delete record->m_pSuspendedGame;
        record->m_pSuspendedGame = nullptr;
        return;
    }
    // Copied to locals before Close, so that nothing after it reads a member of the closed menu.
    const bool trophySet = CRoundSet::IsTrophySetActive();
    const bool rate = m_RateOnExit && !trophySet;
    Close();
    if (rate) {
        // The rating window goes back to the catalog itself when it closes.
        if (CJWindow* window = CCatalogWindows::Instance().CreateRateSetWindow(nullptr, true, nullptr)) {
            CFrontEndServices::Get()->OpenWindow(window, false);
            return;
        }
    }
    // Reached when no rating is wanted, and also when one is wanted but no rating window could be
    // created.
    LeaveGameForMainMenu(trophySet);
}

void COrbalithPauseMenu::DoAbortGame()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const bool trophySet = CRoundSet::IsTrophySetActive();
    const bool rate = m_RateOnExit && !trophySet;
    // True only for a game with points that is not yet over, and worked out before the menu
    // closes. A score of 500 in play takes the game-over path below; a score of 0, or a game over
    // already pending, goes straight to LeaveGameForMainMenu.
    const bool running = playfield->GetScore() != 0 && GetIsSuspendAllowedNow();
    Close();
    // This branch returns without calling LeaveGameForMainMenu, because leaving is then up to the
    // game-over path; doing both would end the game twice.
    if (running) {
        CAchievementWorkVariables::Instance().DeletedSavedGame();
        if (rate)
            CFrontEndServices::Get()->OpenWindow(
                CCatalogWindows::Instance().CreateRateSetWindow(nullptr, false, nullptr), false);
        // The ordinary game-over path ends the game from here.
        playfield->SetStateGameOver(false);
        return;
    }
    LeaveGameForMainMenu(trophySet);
}

// A restart is a save followed at once by a resume: the level begins again from the suspended game
// instead of being reset in place.
void COrbalithPauseMenu::DoRestartRound()
{
    CStats* stats = CStats::Instance();
    // Cleared before the save and the resume, so that rings from the abandoned attempt are not
    // counted again in the new one.
    stats->GetCurrentGameStats()->m_GoldRingsCollectedThisLevelThisTime = 0;
    // Resuming reads the suspended game from memory, so a restart goes on even when the file
    // could not be written (that failure is told to the player).
    CPlayfield::Instance()->SaveGameStateToSuspendStructure(false);
    // The menu closes before the game is resumed, so it does not stay open over the restarted
    // level.
    Close();
    CFrontEndServices::Get()->ResumeGameForCurrentUser();
}
