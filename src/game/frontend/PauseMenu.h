// The pause menu that Esc opens during play: go on, open the options, the trophy room or the
// help, restart the level, save and leave, or abandon the game, the last three guarded by
// confirmation boxes that can also ask for a rating of the level set on the way out.
#pragma once

#include "gui/MenuWindow.h"

class CJButton;
class CJImageCheckBox;
class CJMessageBox;

// Saving and restarting are offered only while the game is not over (no game over pending).
bool GetIsSuspendAllowedNow();

class COrbalithPauseMenu : public CMenuWindow {
public:
    explicit COrbalithPauseMenu(const CJWindow* parent);
    ~COrbalithPauseMenu() override;

    // A new pause menu over the parent; the opener adds it to the root without moving it.
    static CJWindow* Create(CJWindow* parent);

    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // The three endings. Each closes the menu; a suspended game that could not be written
    // leaves the menu open instead, the failure told to the player.
    void DoSuspendGame();
    void DoAbortGame();
    void DoRestartRound();
    void CreateSuspendConfirmationMessageBox();
    void CreateAbortConfirmationMessageBox();
    // The rate box's command: refused (unchecked again, with a notice) before the set's first
    // level is completed; otherwise the rate-on-exit flag follows the box.
    void RateSetCheckboxClicked();

    CJButton* GetOptionsButton() const { return m_pOptions; }
    CJButton* GetTrophyRoomButton() const { return m_pTrophyRoom; }
    CJButton* GetHelpButton() const { return m_pHelp; }
    CJButton* GetRestartButton() const { return m_pRestart; }
    CJButton* GetAbortButton() const { return m_pAbort; }
    CJButton* GetSaveButton() const { return m_pSave; }
    CJButton* GetContinueButton() const { return m_pContinue; }
    // The rate box of the latest confirmation box (null when none or in a trophy set).
    CJImageCheckBox* GetRateCheckBox() const;
    bool GetRateOnExit() const { return m_RateOnExit; }

private:
    // The rate box at the bottom of a confirmation box, unchecked; none in a trophy set.
    void AddRateCheckBox(CJMessageBox* box);

    CJButton* m_pOptions = nullptr;
    CJButton* m_pTrophyRoom = nullptr;
    CJButton* m_pHelp = nullptr;
    CJButton* m_pRestart = nullptr;  // null once the game is over
    CJButton* m_pAbort = nullptr;
    CJButton* m_pSave = nullptr;  // null once the game is over
    CJButton* m_pContinue = nullptr;
    CJWindowPointer m_pRateCheckBox;
    bool m_RateOnExit = false;
};

// Main-menu mode, then the planet select for a trophy set or else the catalog in place of the
// new main menu: where a game left from the pause menu goes.
void LeaveGameForMainMenu(bool trophySet);
