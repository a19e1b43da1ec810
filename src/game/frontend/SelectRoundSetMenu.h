// The level-set menu: the sets of the level-set list with their level counts and the current
// player's progress, where a set is chosen, and where the player's own sets (the files of the
// player's level-set folder, "Rounds/" of the user data folder) are made, renamed and deleted.
// The level editor opens it with a command that runs once a set is chosen or made.
#pragma once

#include "gui/JFrameWindow.h"
#include "gui/MenuWindow.h"
#include "runtime/VirtualArray.h"

class CCommand;
class CJButton;
class CJEdit;
class CJHeader;
class CJListBox;
class CJStatic;

class CSelectRoundSetMenu : public CMenuWindow {
public:
    // editor: every set is listed and "New" and "Rename" are offered (the level editor's menu).
    CSelectRoundSetMenu(const CJWindow* parent, bool editor);
    ~CSelectRoundSetMenu() override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // Owned; an earlier command is deleted. Runs once a set has been chosen or made.
    void SetRoundChangedCommand(CCommand* command);

    // One row per set of the list that is still there: name, level count, completed count.
    void FillList();
    // Loads the selected set and makes it the selected one, then closes and runs the command;
    // a set that cannot be loaded is reported and the menu stays.
    void SelectionMade();
    void DoShowNewRoundSetOptions();
    void RoundSetWasAdded();
    void ConfirmRenameRoundSet();
    void RoundSetWasRenamed();
    void ConfirmDeleteRoundSet();
    // Deletes the selected set's file (only a set of the player's folder).
    void DeleteRoundSet();
    void DoGoOnLine();

    // The set index of the selected row; NotFound for none.
    unsigned int GetSelectedRoundSet() const;
    // Whether the set may be renamed and deleted: a file of the player's level-set folder.
    static bool IsUserMadeRoundSet(unsigned int index);

    CTypedDynamicList<unsigned int>& GetRows() { return m_Rows; }
    CJHeader* GetHeader() const { return m_pHeader; }
    CJListBox* GetListBox() const { return m_pListBox; }
    CJButton* GetSelectButton() const { return m_pSelectButton; }
    CJButton* GetNewButton() const { return m_pNewButton; }
    CJButton* GetRenameButton() const { return m_pRenameButton; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }
    CJButton* GetDownloadButton() const { return m_pDownloadButton; }

private:
    // Selects the row of the statistics' selected set (none when it has no row).
    void SelectRowOfSelectedSet();
    // Marks the menu for closing, then runs the command (nothing of the menu is used after).
    void CloseAndRunCommand();

    CTypedDynamicList<unsigned int> m_Rows;  // data: the set's index in the level-set list
    CJHeader* m_pHeader = nullptr;
    CJListBox* m_pListBox = nullptr;
    CJButton* m_pSelectButton = nullptr;
    CJButton* m_pNewButton = nullptr;     // null without the editor flag
    CJButton* m_pRenameButton = nullptr;  // null without the editor flag
    CJButton* m_pDeleteButton = nullptr;
    CJButton* m_pDownloadButton = nullptr;
    CCommand* m_pRoundChanged = nullptr;
    bool m_bEditor = false;
};

// The dialog that names a new set of the player's own: 10 copies of the level "Template" in a
// new file of the player's level-set folder, selected and fully unlocked for the current player.
// Enter or "Save" saves, Esc or "Cancel" closes.
class CNewRoundSetDialog : public CJActionDialog {
public:
    // done (owned) runs when the set has been made; it is deleted with the dialog.
    CNewRoundSetDialog(const CJWindow* parent, CCommand* done);
    ~CNewRoundSetDialog() override;

    // Checks the typed name (trimmed): a refusal is told in a box and the dialog stays.
    virtual bool DoSave();
    // Makes the set file at the host path; false (told, nothing added) when it was not written.
    virtual bool DoSave(CJString path);

    CJEdit* GetNameField() const { return m_pNameField; }
    CJButton* GetSaveButton() const { return m_pSaveButton; }
    CJButton* GetActionButton() const override { return m_pSaveButton; }
    CJButton* GetCancelButton() const override { return m_pCancelButton; }

protected:
    void RunAction() override { DoSave(); }

private:
    CJStatic* m_pNameLabel = nullptr;
    CJEdit* m_pNameField = nullptr;
    CJButton* m_pSaveButton = nullptr;
    CJButton* m_pCancelButton = nullptr;
    CCommand* m_pDone = nullptr;
};

// The dialog that renames a set of the player's folder. Enter or "Rename" renames, Esc or "Cancel"
// closes.
class CRenameRoundSetDialog : public CJActionDialog {
public:
    // done (owned) runs when the file has been renamed; index is the set's in the level-set list.
    CRenameRoundSetDialog(const CJWindow* parent, CCommand* done, unsigned int index);
    ~CRenameRoundSetDialog() override;

    // Checks the typed name (trimmed) and renames the file without replacing any other; a
    // refusal is told in a box and the dialog stays (false).
    virtual bool DoRename();

    CJEdit* GetNameField() const { return m_pNameField; }
    CJButton* GetRenameButton() const { return m_pRenameButton; }
    CJButton* GetActionButton() const override { return m_pRenameButton; }
    CJButton* GetCancelButton() const override { return m_pCancelButton; }

protected:
    void RunAction() override { DoRename(); }

private:
    CJStatic* m_pNameLabel = nullptr;
    CJEdit* m_pNameField = nullptr;
    CJButton* m_pRenameButton = nullptr;
    CJButton* m_pCancelButton = nullptr;
    CCommand* m_pDone = nullptr;
    unsigned int m_Index = 0;
};
