// The pages that start play on the selected level set: the level select (CNewGameMenu), a
// scrolling grid of level thumbnails with their locked, completed and ring badges, a difficulty
// choice and the level to start from; and the resume menu (CResumeGameMenu), which resumes the
// current player's suspended game of the set or throws it away for the level select.
// CJButtonWithTextOnTop is the level button: a picture button with its title printed over it.
#pragma once

#include <vector>

#include "game/frontend/DifficultyButtons.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"

class CTextSubstitutionList;

class CJButtonWithTextOnTop : public CJButton {
public:
    CJButtonWithTextOnTop(const CJWindow* parent, const CJString* title, CJButton* radioGroup);
    ~CJButtonWithTextOnTop() override;
    // The button, then its title in its own font, left-justified, its margin in from the top
    // left corner.
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;
};

class CNewGameMenu : public CMenuWindow {
public:
    explicit CNewGameMenu(const CJWindow* parent);
    ~CNewGameMenu() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    void DoSelectLevel(unsigned int level);
    void DoClose();
    void DoStartGame();
    // The layout's substitutions for the selected level.
    void FillTextSubstitutions(CTextSubstitutionList* substitutions);

    unsigned int GetSelectedLevel() const { return m_SelectedLevel; }
    const std::vector<CJButton*>& GetLevelButtons() const { return m_LevelButtons; }
    CJWindow* GetLevelHolder() const { return m_pLevelHolder; }
    CJButton* GetCloseButton() const { return m_pCloseButton; }
    const CDifficultyButtons& GetDifficultyButtons() const { return m_Difficulty; }
    // Level i is completed, unlocked (by progress or by the game type) for the current player.
    static bool IsLevelCompleted(unsigned int level);
    static bool IsLevelUnlocked(unsigned int level);

private:
    // The index of the holder's active level button in the grid (the selection when none is).
    void SelectActiveLevelButton();

    CDifficultyButtons m_Difficulty;
    CJButton* m_pCloseButton = nullptr;
    std::vector<CJButton*> m_LevelButtons;
    CJWindow* m_pLevelHolder = nullptr;
    CJStatic* m_pSelectLevelText = nullptr;
    unsigned int m_SelectedLevel = 0;
};

class CResumeGameMenu : public CMenuWindow {
public:
    // setMessage: true for the text about the level set (planet select, catalog), false for the
    // text about the player (main menu).
    CResumeGameMenu(const CJWindow* parent, bool setMessage);
    ~CResumeGameMenu() override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    CJButton* GetCancelButton() const { return m_pCancel; }
    CJButton* GetResumeButton() const { return m_pResume; }
    CJButton* GetStartNewButton() const { return m_pStartNew; }

private:
    CJButton* m_pCancel = nullptr;
    CJButton* m_pResume = nullptr;
    CJButton* m_pStartNew = nullptr;
};

// True when the game type of the current player lets any level and planet be played.
bool CurrentGameTypeAllowsLockedLevels();
