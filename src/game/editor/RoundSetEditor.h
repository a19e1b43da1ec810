// The level editor's list of the levels of the active level set: number, name, background and
// warnings of every level, with buttons to edit another level, reorder, insert, delete, copy and
// paste levels. Changes go straight into the active set, which is written when the window closes.
#pragma once

#include "gui/JFrameWindow.h"
#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CBrickLayout;
class CJButton;
class CJHeader;
class CJListBox;
class CRoundSet;

class CRoundSetEditorWindow : public CJFrameWindow {
public:
    // The most levels a set reaches by pasting: a pasted set is outside data, and the list and
    // the level numbers stay usable.
    static constexpr unsigned int kMaxLevelsInSet = 999;

    explicit CRoundSetEditorWindow(const CJWindow* parent);
    // Writes the active set (a failed write is reported), except while the program shuts down.
    ~CRoundSetEditorWindow() override;

    // Shift with an up or down arrow moves the selected level, Enter edits it, Esc closes; plain
    // arrows move the list's cursor.
    bool KeyDown(unsigned int character) override;
    // A confirmed row of the list edits its level.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // The rows anew from the active set, keeping the list's scroll position.
    void FillList();
    void AddColumns();

    // ---- Commands of the buttons ----
    // Closes the window and opens the editor on the selected level (when it is another one).
    void DoEdit();
    void DoMoveUp();
    void DoMoveDown();
    // A new level (a copy of "Template" in a set kept in one file) before the selected row, or
    // at the end; the editor opens on it.
    void DoNew();
    // Refuses to delete the only level, else asks before DoDelete.
    void ConfirmDelete();
    void DoDelete();
    // The selected level, or the whole set, on the object clipboard.
    void DoCopy();
    void DoCopyAll();
    // The level, or every level of the set, on the clipboard before the selected row (or at the
    // end); the editor opens on the first of them. The clipboard is outside data: what does not
    // read as a level or a set, or would make the set longer than kMaxLevelsInSet, is refused
    // with the error sound.
    void DoPaste();
    // Exchanges two levels; the edited level's index follows it.
    void Swap(unsigned int a, unsigned int b);

    // ---- What tests and the editor read ----
    // The level index of the selected row, or NotFound.
    unsigned int GetSelectedIndex();
    void SelectRow(unsigned int index);
    CDynamicList& GetRows() { return m_Rows; }
    CJHeader* GetHeader() const { return m_pHeader; }
    CJListBox* GetList() const { return m_pList; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    CJButton* GetUpButton() const { return m_pUpButton; }
    CJButton* GetDownButton() const { return m_pDownButton; }
    CJButton* GetInsertButton() const { return m_pInsertButton; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }
    CJButton* GetCopyButton() const { return m_pCopyButton; }
    CJButton* GetCopyAllButton() const { return m_pCopyAllButton; }
    CJButton* GetPasteButton() const { return m_pPasteButton; }
    bool GetWritable() const { return m_Writable; }

private:
    // Leaves the editor window before the editor closes and opens again, and comes back to the
    // editor that is open afterwards as its first child (or closes when none is).
    void DetachFromEditor();
    void ReattachToEditor();
    // Closes the editor (saving its level) and opens it on level index. False, with nothing
    // changed, when the level could not be saved (the failure is reported).
    static bool MoveEditorTo(unsigned int index);
    // Levels inserted at index from the clipboard's level or set; 0 when nothing fits.
    unsigned int InsertLevelsFromClipboard(unsigned int index);

    CDynamicList m_Rows;
    CJHeader* m_pHeader = nullptr;
    CJListBox* m_pList = nullptr;
    CJButton* m_pUpButton = nullptr;
    CJButton* m_pDownButton = nullptr;
    CJButton* m_pInsertButton = nullptr;
    CJButton* m_pDeleteButton = nullptr;
    CJButton* m_pEditButton = nullptr;
    CJButton* m_pCopyButton = nullptr;
    CJButton* m_pCopyAllButton = nullptr;
    CJButton* m_pPasteButton = nullptr;
    bool m_Writable = false;
    bool m_ShowWarnings = true;
};

// One row of the list: the level's number (index + 1), display name (tabs as blanks), background
// file name and,
// with warnings, "Missing Rings" and the bad-bricks message joined by ", " ("none" without
// either), separated by tabs.
CJString RoundSetEditorRowText(CBrickLayout* level, unsigned int index, bool withWarnings);

// Inserts at index of the set the level the object stands for: a level itself (the set takes
// it), or a copy of each level of a level set. At most `room` levels; a set that would exceed
// it adds nothing. Answers how many levels the set gained. The object stays the caller's unless
// it was a level the set took (*taken).
unsigned int InsertPastedLevels(CRoundSet* set, unsigned int index, CObject* pasted, unsigned int room, bool* taken);
