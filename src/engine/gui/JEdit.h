// CJEdit, the toolkit's text field (single- or multi-line): cursor and selection, horizontal
// scrolling, typing filters (refused characters, digits only, a length limit), a numeric range,
// one-level undo, the clipboard, a context menu and a larger modal editor for long texts
// (CTextEditZoomWindow). Every change is reported to the parent with code 1.
#pragma once

#include <cstdint>

#include "gui/JFrameWindow.h"

class CJButton;
class CJPullDownMenu;

class CJEdit : public CJWindow {
public:
    // 0 extends while Shift is held and collapses otherwise; 1 collapses; 2 extends.
    enum CChangeSelectedMode : int {
        eSelectByShift = 0,
        eCollapseSelection = 1,
        eExtendSelection = 2,
    };

    CJEdit(const CJWindow* parent, const CJString& text);
    explicit CJEdit(const CJWindow* parent);
    ~CJEdit() override;

    // ---- CJWindow overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    bool KeyDown(unsigned int code) override;
    void ActiveMessage(unsigned int active) override;
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    // Replaces the text without telling the parent; with select-all-on-activation the whole
    // text is selected.
    void SetTitle(const CJString& title) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;
    using CJWindow::SetTitle;

    // ---- Added operations ----
    virtual void DrawSelection(COffsetClippedProxyFrame* frame, const CJString& displayed);
    virtual void DrawText(COffsetClippedProxyFrame* frame, const CJString& displayed);
    virtual void DrawCursor(COffsetClippedProxyFrame* frame, const CJString& displayed);
    // In range (or no range, or empty); otherwise the error sounds.
    virtual bool IsValid(const CJString& text);

    // ---- Text and validation ----
    // The new text when valid (the parent is told), else the old one stays.
    void SetTitleIfValid(CJString text);
    // The old text comes back when the current one is not valid.
    bool ValidateCurrentValue(const CJString& oldText);
    void SetNotAllowedCharacters(const char* characters) { m_NotAllowed = CJString(characters); }
    void SetAllowEnterCharacters(bool allow) { m_bAllowEnter = allow; }
    void SetAllowZoom(bool allow) { m_bAllowZoom = allow; }
    void SetDigitsOnly(bool digitsOnly) { m_bDigitsOnly = digitsOnly; }
    void SetMaxLength(unsigned int length) { m_MaxLength = uint8_t(length > 255 ? 255 : length); }
    // Both 0: no range check.
    void SetRange(float minimum, float maximum)
    {
        m_Minimum = minimum;
        m_Maximum = maximum;
    }
    void SetSelectAllOnActivation(bool on) { m_bSelectAllOnActivation = on; }
    void SetMultiLineHeight(unsigned int lines);
    int GetHeightPerLine() const;
    bool GetAllowEnterCharacters() const { return m_bAllowEnter; }
    bool GetAllowZoom() const { return m_bAllowZoom; }
    bool GetMultiLine() const { return m_bMultiLine; }
    unsigned int GetMaxLength() const { return m_MaxLength; }
    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    const CJString& GetUndoText() const { return m_UndoText; }

    // ---- Cursor and selection ----
    void SetCursorPos(unsigned int position, CChangeSelectedMode mode);
    void SelectAll();
    void SelectWord();
    unsigned int GetCursorPos() const { return m_CursorPos; }
    unsigned int GetSelectAnchor() const { return m_SelectAnchor; }
    unsigned int GetSelectEnd() const { return m_SelectEnd; }
    bool HasSelection() const { return m_SelectAnchor != m_SelectEnd; }
    int GetHScroll() const { return m_HScroll; }

    // Text from outside (the clipboard) goes in as typed, through every filter; control codes
    // are left out, line breaks kept only where Enter is allowed.
    void InsertAtCursor(const CJString& text);
    void ReplaceSelection(const CJString& text);
    // The text as drawn: word-wrapped in a multi-line field.
    CJString GetDisplayedText();
    bool Undo(CClipboardQueryType query);
    void DoZoom();
    void PullDownClosedNotification();
    CJPullDownMenu* GetOpenMenu() const;
    // The character index under a point of the text (local coordinates plus the scroll).
    unsigned int CalculateCursorCharPos(const CJString& displayed, const CPoint& point);
    // Where the character index lies in the drawn text (before the scroll).
    CPoint GetPosOfCharacracter(const CJString& displayed, unsigned int index);

    // Insert or overwrite typing, shared by every field.
    static bool m_InsertMode;

protected:
    void ConstructEdit(const CJString& text);
    // A typed character: filters, the length limit, then the range.
    bool InsertCharacter(unsigned int character);
    // The selection, or else the character at the cursor.
    void RemoveSelectionOrCharacter();
    // The parent hears of a valid text; an invalid one gives way to the old text silently.
    void ValidateAndNotify(const CJString& oldText);
    void OpenContextMenu();
    void FixHScroll(int start, int end, int visibleWidth, int textWidth);
    CPoint TextPoint(const CPoint* screen) const;
    // Between indexes of the text and of the displayed (wrapped) text.
    unsigned int DisplayedIndex(const CJString& displayed, unsigned int index) const;
    unsigned int TextIndex(const CJString& displayed, unsigned int displayedIndex) const;

    uint32_t m_CursorPos = 0;
    uint32_t m_SelectAnchor = 0;
    uint32_t m_SelectEnd = 0;
    int32_t m_HScroll = 0;
    bool m_bDigitsOnly = false;
    CJString m_NotAllowed;
    uint8_t m_MaxLength = 0;
    float m_Minimum = 0.0f;
    float m_Maximum = 0.0f;
    bool m_bAllowZoom = false;
    bool m_bAllowEnter = false;
    bool m_bMultiLine = false;
    bool m_bSelectAllOnActivation = true;
    CJWindowPointer m_pOpenMenu;
    CJString m_UndoText;
    // The activation that follows the context menu's closing gives the focus back: it neither
    // selects nor takes a new undo text.
    bool m_bMenuJustClosed = false;
};

// The larger modal editor for a field's text: a 25-line field and a "DONE" button (Esc).
class CTextEditZoomWindow : public CJFrameWindow {
public:
    CTextEditZoomWindow(CJWindow* parent, CJEdit* source);
    ~CTextEditZoomWindow() override;
    // Hands the text to the source field (when valid there) and closes.
    void DoOk();
    CJEdit* GetField() const { return m_pField; }
    CJButton* GetDoneButton() const { return m_pDoneButton; }

private:
    CJWindowPointer m_pSource;
    CJEdit* m_pField = nullptr;
    CJButton* m_pDoneButton = nullptr;
};
