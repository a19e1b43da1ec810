// The options menu, opened from the main menu and the pause menu: sound, display and control
// options, the trophy room, the help pages, the user manual, the level editor and the credits.
#pragma once

#include "gui/MenuWindow.h"

class CJButton;

class COrbalithOptionsMenu : public CMenuWindow {
public:
    // The flag is not used (callers pass true).
    COrbalithOptionsMenu(const CJWindow* parent, bool unused);
    ~COrbalithOptionsMenu() override;

    // A new options menu; the caller opens it.
    static CJWindow* Create(CJWindow* parent);

    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    CJButton* GetSoundButton() const { return m_pSound; }
    CJButton* GetDisplayButton() const { return m_pDisplay; }
    CJButton* GetControlButton() const { return m_pControl; }
    CJButton* GetTrophyRoomButton() const { return m_pTrophyRoom; }
    CJButton* GetHelpButton() const { return m_pHelp; }
    CJButton* GetUserManualButton() const { return m_pUserManual; }
    CJButton* GetEditLevelButton() const { return m_pEditLevel; }
    CJButton* GetCreditsButton() const { return m_pCredits; }
    CJButton* GetCloseButton() const { return m_pClose; }

private:
    CJButton* m_pSound = nullptr;
    CJButton* m_pDisplay = nullptr;
    CJButton* m_pControl = nullptr;
    CJButton* m_pTrophyRoom = nullptr;
    CJButton* m_pHelp = nullptr;
    CJButton* m_pUserManual = nullptr;
    CJButton* m_pEditLevel = nullptr;
    CJButton* m_pCredits = nullptr;
    CJButton* m_pClose = nullptr;
};

// The file the user-manual button opens.
extern const char* const kUserManualFileName;  // "readme.htm"
