// The player profile dialogs: CPlayerSelectWindow ("Change Player") lists the profiles of the
// statistics store and chooses, creates, edits or deletes one; CPlayerEditWindow edits one
// profile's name and difficulty, or makes a new profile.
#pragma once

#include "gui/MenuWindow.h"
#include "runtime/VirtualArray.h"
#include "game/frontend/DifficultyButtons.h"

class CCommand;
class CJButton;
class CJEdit;
class CJListBox;
class CPlayerStats;
class CVirtualTree;

// The list's order: the new-player row (item 0 of the source) first, the others by their text
// without regard to case.
int ComparePlayerNames(unsigned int column, const char* textA, const char* textB, CVirtualTree* source, void* nodeA,
                       void* nodeB);

class CPlayerSelectWindow : public CMenuWindow {
public:
    // done (owned) runs once when a player is chosen; it is deleted unrun otherwise.
    CPlayerSelectWindow(const CJWindow* parent, CCommand* done);
    ~CPlayerSelectWindow() override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    void FillListBox();
    void SelectPlayer();
    void NewPlayer();
    void EditPlayer();
    void ConfirmDeletePlayer();
    void DeletePlayer();
    void CloseAfterReturnFromNewPlayerWindow();

    CJListBox* GetListBox() const { return m_pListBox; }
    CDynamicList& GetNames() { return m_Names; }
    CJButton* GetSelectButton() const { return m_pSelectButton; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }

private:
    // The profile index of the selected row; NotFound for no row or the new-player row.
    unsigned int GetSelectedProfile() const;
    bool IsNewPlayerRowSelected() const;
    // Hands the done command out of the window, closes it, then runs and deletes the command.
    void CloseAndRunDone();

    CJListBox* m_pListBox = nullptr;
    CDynamicList m_Names;  // item data: the profile index; the new-player row's is the profile count
    CJButton* m_pSelectButton = nullptr;
    CJButton* m_pEditButton = nullptr;
    CJButton* m_pDeleteButton = nullptr;
    CCommand* m_pDone = nullptr;
    bool m_bFilling = false;
};

class CPlayerEditWindow : public CMenuWindow {
public:
    // profile null makes a new profile (owned until saved); done (owned) runs once when the
    // profile is saved.
    CPlayerEditWindow(const CJWindow* parent, const CJString* title, CPlayerStats* profile, CCommand* done);
    ~CPlayerEditWindow() override;
    void Update(float dt) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    void Save();
    void Done();
    void SendToServer();

    CJEdit* GetNameBox() const { return m_pNameBox; }
    CJButton* GetSaveButton() const { return m_pSaveButton; }
    CJButton* GetCancelButton() const { return m_pCancel; }
    const CDifficultyButtons& GetDifficultyButtons() const { return m_Difficulty; }
    CPlayerStats* GetProfile() const { return m_pProfile; }
    bool OwnsProfile() const { return m_bOwnsProfile; }

private:
    CPlayerStats* m_pProfile = nullptr;
    bool m_bOwnsProfile = false;
    CCommand* m_pDone = nullptr;
    CJEdit* m_pNameBox = nullptr;
    CDifficultyButtons m_Difficulty;
    CJButton* m_pSaveButton = nullptr;
    CJButton* m_pCancel = nullptr;
};
