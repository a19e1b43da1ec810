// The text field: typing through its filters, cursor movement and selection, validation against
// a numeric range, undo, the clipboard (pasted text goes in as typed, without control codes), the
// context menu, the mouse, horizontal scrolling, drawing, and the zoomed editor.
#include "gui/JEdit.h"

#include <algorithm>

#include "app/Keyboard.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "gui/JWindowFunctionCommand.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Clipboard.h"
#include "runtime/Command.h"
#include "runtime/Hal.h"

// Shared by all fields: switching to overtype in one field switches it everywhere.
bool CJEdit::m_InsertMode = true;

namespace {

// Line breaks are stored in the text as this character; a typed carriage return is converted to
// it.
constexpr unsigned int kLineFeed = 10;
constexpr unsigned int kCarriageReturn = 13;

bool KeyHeld(unsigned int code) { return CKeyboard::Instance().ModifierKeyIsDown(code); }
bool ShiftHeld() { return KeyHeld(kKeyLeftShift) || KeyHeld(kKeyRightShift); }
bool CtrlHeld() { return KeyHeld(kKeyLeftCtrl) || KeyHeld(kKeyRightCtrl); }

// A clipboard operation of a field, for its context menu: the query form tells whether it can
// run. The field is not owned; once it is gone the command does nothing.
class CEditOperationCommand : public CCommand {
public:
    // Undo, Cut, Copy, Paste and Delete share this signature, so one command class serves them
    // all.
    typedef bool (CJEdit::*COperation)(CJWindow::CClipboardQueryType);

    CEditOperationCommand(CJEdit* edit, COperation operation) : m_pEdit(edit), m_pOperation(operation) {}
    void Execute() override
    {
        if (CJEdit* edit = Edit())
            (edit->*m_pOperation)(CJWindow::ePerform);
    }
    // Runs the operation in its query form, which changes nothing, to find out whether the menu
    // item applies right now.
    bool GetCanExecute() override
    {
        CJEdit* edit = Edit();
        return edit && (edit->*m_pOperation)(CJWindow::eQueryOnly);
    }
    bool GetHasCanExecuteFunction() override { return true; }

private:
    CJEdit* Edit() const { return static_cast<CJEdit*>(m_pEdit.Get()); }

    CJWindowPointer m_pEdit;
    COperation m_pOperation;
};

}  // namespace

// ---- Construction ----

CJEdit::CJEdit(const CJWindow* parent, const CJString& text) : CJWindow(parent) { ConstructEdit(text); }

CJEdit::CJEdit(const CJWindow* parent) : CJWindow(parent) { ConstructEdit(CJString()); }

void CJEdit::ConstructEdit(const CJString& text)
{
    m_bTargetable = true;
    m_bFramed = true;
    // Cleared before SetTitle, so the base class already sees it when the first text arrives.
    m_bParseHotKey = false;
    SetTitle(text);
    const int space = m_SpaceAroundText;
    int width = 0;
    // Leaves room to type: four more X widths after a given text, or twelve for an empty field.
    // With a margin of 2, a text of 50 and "XXXX" of 32, the inner width is 50 + 2 + 1 + 32 = 85
    // and the field is 89 wide.
    if (m_pFont)
        width =
            int(m_pFont->GetWidth(text)) + space + 1 + int(m_pFont->GetWidth(text.IsEmpty() ? "XXXXXXXXXXXX" : "XXXX"));
    SetSize(width + 2 * space, GetHeightPerLine() + 2 * space);
    SetCursorPos(m_Title.GetLen(), eCollapseSelection);
    // The cursor stays at the end while the anchor goes back to 0, so the initial text starts out
    // selected.
    m_SelectAnchor = 0;
}

CJEdit::~CJEdit()
{
    // A menu that is still open goes with its field.
    if (CJWindow* menu = m_pOpenMenu.Get())
        menu->Destroy();
}

int CJEdit::GetHeightPerLine() const { return (m_pFont ? m_pFont->GetHeightBetweenBottomAndTopLine() : 0) + 2; }

void CJEdit::SetMultiLineHeight(unsigned int lines)
{
    // Besides the height, this turns on wrapping in GetDisplayedText and the Up and Down keys in
    // KeyDown. The line count is capped at 1000 before it is multiplied.
    m_bMultiLine = true;
    SetHeight(int(std::min(lines, 1000u)) * GetHeightPerLine() + 2 * m_SpaceAroundText);
}

// Stores the text without validating or notifying; SetTitleIfValid does both. A shorter text must
// not leave cursor or selection past its end, so they are either reset to cover the whole text or
// clamped.
void CJEdit::SetTitle(const CJString& title)
{
    CJWindow::SetTitle(title);
    m_HScroll = 0;
    const uint32_t length = m_Title.GetLen();
    if (m_bSelectAllOnActivation) {
        m_SelectAnchor = 0;
        m_SelectEnd = m_CursorPos = length;
    } else {
        m_CursorPos = std::min(m_CursorPos, length);
        m_SelectAnchor = std::min(m_SelectAnchor, length);
        m_SelectEnd = std::min(m_SelectEnd, length);
    }
}

// ---- Validation ----

bool CJEdit::IsValid(const CJString& text)
{
    // A minimum and maximum that are both 0 mean no range at all. An empty text passes too, so a
    // numeric field can be cleared.
    if ((m_Minimum == 0.0f && m_Maximum == 0.0f) || text.IsEmpty())
        return true;
    const double value = text.Atof();
    // Both limits are allowed values. A failure is heard from here, so callers need no sound of
    // their own.
    if (value >= double(m_Minimum) && value <= double(m_Maximum))
        return true;
    PlayInterfaceSound(kSoundPlayerError);
    return false;
}

bool CJEdit::ValidateCurrentValue(const CJString& oldText)
{
    if (IsValid(m_Title))
        return true;
    SetTitleJ(oldText);
    return false;
}

// Called after m_Title has been changed, with the text from before. A rejected change is put back
// and the parent hears nothing of it.
void CJEdit::ValidateAndNotify(const CJString& oldText)
{
    if (ValidateCurrentValue(oldText))
        NotifyParent(eNotifyValueChanged);
}

// Takes its text by value, so it stays intact even if the caller passed this field's own title.
void CJEdit::SetTitleIfValid(CJString text)
{
    const CJString old = m_Title;
    SetTitle(text);
    ValidateAndNotify(old);
}

// ---- Cursor and selection ----

void CJEdit::SetCursorPos(unsigned int position, CChangeSelectedMode mode)
{
    // Clamping here lets callers ask for a place past the end, as the Right key does with
    // m_CursorPos + 1.
    position = std::min(position, m_Title.GetLen());
    if (mode == eSelectByShift)
        mode = ShiftHeld() ? eExtendSelection : eCollapseSelection;
    // The cursor is always the moving end of the selection. Leaving the anchor alone extends the
    // selection; moving it along empties it.
    m_CursorPos = m_SelectEnd = position;
    if (mode == eCollapseSelection)
        m_SelectAnchor = position;
}

void CJEdit::SelectAll()
{
    SetCursorPos(0, eCollapseSelection);
    SetCursorPos(m_Title.GetLen(), eExtendSelection);
}

// Only spaces separate words. With "one two" and the cursor at 5, start moves back to 4 and end on
// to 7, selecting "two". Between two spaces nothing is found and the selection stays as it was.
void CJEdit::SelectWord()
{
    const uint32_t length = m_Title.GetLen();
    uint32_t start = std::min(m_CursorPos, length);
    uint32_t end = start;
    while (start > 0 && m_Title.GetCharacter(start - 1) != ' ')
        --start;
    while (end < length && m_Title.GetCharacter(end) != ' ')
        ++end;
    if (end > start) {
        m_SelectAnchor = start;
        m_SelectEnd = m_CursorPos = end;
    }
}

// ---- Typing ----

bool CJEdit::InsertCharacter(unsigned int character)
{
    const bool digit = character >= '0' && character <= '9';
    // The digits-only filter also lets '-' and '.' through, at any place in the text. A filtered
    // character is refused before anything changes.
    if (m_NotAllowed.FindCharacter(int(character), 0, true) >= 0 ||
        (m_bDigitsOnly && !digit && character != '-' && character != '.')) {
        PlayInterfaceSound(kSoundPlayerError);
        return false;
    }
    const CJString old = m_Title;
    // The edit is made on a copy, so that the length can be checked before m_Title is touched.
    CJString candidate = m_Title;
    uint32_t cursor = std::min(m_CursorPos, candidate.GetLen());
    if (HasSelection()) {
        const uint32_t low = std::min(m_SelectAnchor, m_SelectEnd);
        const uint32_t high = std::min(std::max(m_SelectAnchor, m_SelectEnd), candidate.GetLen());
        candidate.RemovePartOfString(low, high - low);
        // The new character takes the place of the selection, whichever direction it was made in.
        cursor = low;
    } else if (!m_InsertMode && cursor < candidate.GetLen()) {
        // Overtype: the character under the cursor makes way for the new one. At the end of the
        // text typing appends as usual.
        candidate.RemovePartOfString(cursor, 1);
    }
    candidate.InsertCharacter(cursor, int(character));
    // A limit of 0 means none. The length is checked after the removal, so a full field still
    // accepts typing over a selection: with a limit of 5, "abcde" with "bc" selected becomes
    // "axde".
    if (m_MaxLength != 0 && candidate.GetLen() > m_MaxLength) {
        PlayInterfaceSound(kSoundPlayerError);
    } else {
        m_Title = candidate;
        m_CursorPos = m_SelectAnchor = m_SelectEnd = cursor + 1;
    }
    ValidateAndNotify(old);
    return true;
}

// Changes the text only; validation and notification are left to the caller, as Delete does. A
// selection goes first, otherwise the character after the cursor; at the end of the text nothing
// happens.
void CJEdit::RemoveSelectionOrCharacter()
{
    const uint32_t length = m_Title.GetLen();
    if (HasSelection()) {
        const uint32_t low = std::min(std::min(m_SelectAnchor, m_SelectEnd), length);
        const uint32_t high = std::min(std::max(m_SelectAnchor, m_SelectEnd), length);
        m_Title.RemovePartOfString(low, high - low);
        m_CursorPos = m_SelectAnchor = m_SelectEnd = low;
    } else if (m_CursorPos < length) {
        m_Title.RemovePartOfString(m_CursorPos, 1);
        m_SelectAnchor = m_SelectEnd = m_CursorPos;
    }
}

bool CJEdit::KeyDown(unsigned int code)
{
    // Codes above 31 are characters to insert; the lower ones are editing commands.
    if (code > 31)
        return InsertCharacter(code);
    // Must come before the switch, which has no case for Enter: without m_bAllowEnter the key is
    // returned as unhandled.
    if (code == kCarriageReturn && m_bAllowEnter)
        return InsertCharacter(kLineFeed);
    if (code > 30)
        return false;
    switch (code) {
    case 1: SelectAll(); return true;
    case 5: SetCursorPos(0, eSelectByShift); return true;
    case 14: SetCursorPos(m_Title.GetLen(), eSelectByShift); return true;
    case kCharLeft: SetCursorPos(m_CursorPos > 0 ? m_CursorPos - 1 : 0, eSelectByShift); return true;
    case kCharRight: SetCursorPos(m_CursorPos + 1, eSelectByShift); return true;
    case 7:
        // Moves by 20 characters as single steps, each of which clamps at the start and looks at
        // Shift.
        for (int i = 0; i < 20; ++i)
            KeyDown(kCharLeft);
        return true;
    case 15:
        for (int i = 0; i < 20; ++i)
            KeyDown(kCharRight);
        return true;
    case kCharUp:
    case kCharDown: {
        // A single-line field leaves Up and Down unhandled, so another window can use them.
        if (!m_bMultiLine)
            return false;
        const CJString displayed = GetDisplayedText();
        const CPoint at = GetPosOfCharacracter(displayed, m_CursorPos);
        const int lineHeight = GetHeightPerLine();
        if (code == kCharUp) {
            if (at.y <= m_SpaceAroundText)
                return true;
            // Aims at the middle of the line above. With a line height of 16 and a margin of 2, a
            // cursor on the second line at y = 18 looks up y = 10, inside the first line, which
            // spans 2 to 18.
            SetCursorPos(CalculateCursorCharPos(displayed, CPoint(at.x, at.y - lineHeight / 2)), eSelectByShift);
        } else {
            // One and a half lines down is the middle of the next line: from y = 18 that is 42,
            // inside the third line from 34 to 50. On the last line the search stays there.
            SetCursorPos(CalculateCursorCharPos(displayed, CPoint(at.x, at.y + lineHeight * 3 / 2)), eSelectByShift);
        }
        return true;
    }
    case 8:
        if (m_CursorPos == 0)
            return true;
        // Backspace steps left and then deletes forward. If Shift is held, the step selects that
        // one character instead, and Delete removes the same thing.
        if (!HasSelection())
            SetCursorPos(m_CursorPos - 1, eSelectByShift);
        Delete(ePerform);
        return true;
    case 17: Delete(ePerform); return true;
    case 16:
        // With Shift or Ctrl held the key is left to others and the mode does not change.
        if (ShiftHeld() || CtrlHeld())
            return false;
        m_InsertMode = !m_InsertMode;
        return true;
    case 26: Undo(ePerform); return true;
    case 30:
        if (!m_bAllowZoom)
            return false;
        DoZoom();
        return true;
    default: return false;
    }
}

// Feeds the text in one character at a time, so each one passes the filters, the length limit and
// the range check, and is reported as if typed.
void CJEdit::InsertAtCursor(const CJString& text)
{
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned int character = text.GetCharacter(i);
        if (character == kCarriageReturn || character == kLineFeed) {
            // A carriage return and line feed pair is one line break.
            if (character == kCarriageReturn && i + 1 < length && text.GetCharacter(i + 1) == kLineFeed)
                ++i;
            // Where line breaks are not allowed they are dropped, joining the lines without a
            // space.
            if (m_bAllowEnter)
                InsertCharacter(kLineFeed);
            continue;
        }
        // Other control codes would run commands (10 Down, 8 Backspace, 26 Undo): left out.
        if (character < 32)
            continue;
        KeyDown(character);
    }
}

void CJEdit::ReplaceSelection(const CJString& text)
{
    if (HasSelection())
        RemoveSelectionOrCharacter();
    InsertAtCursor(text);
}

// ---- Activation and undo ----

void CJEdit::ActiveMessage(unsigned int active)
{
    // Coming back from the context menu is not a new start: selection and undo text must survive,
    // or Cut and Copy would have lost what they were opened for.
    if (active && !m_pOpenMenu.Get() && !m_bMenuJustClosed) {
        if (m_bSelectAllOnActivation) {
            m_SelectAnchor = 0;
            m_SelectEnd = m_CursorPos = m_Title.GetLen();
        }
        // Undo goes back to this text, the one present when the field was entered, not one
        // keystroke at a time.
        m_UndoText = m_Title;
    }
    if (active)
        m_bMenuJustClosed = false;
    CJWindow::ActiveMessage(active);
}

bool CJEdit::Undo(CClipboardQueryType query)
{
    const bool possible = m_Title.Compare(m_UndoText) != 0;
    if (query == eQueryOnly || !possible)
        return possible;
    const CJString text = m_Title;
    // The two texts are swapped, so a second Undo works as a redo: "abcd" goes back to "abc", and
    // the next call brings "abcd" again.
    m_Title = m_UndoText;
    m_UndoText = text;
    m_SelectAnchor = 0;
    m_SelectEnd = m_CursorPos = m_Title.GetLen();
    NotifyParent(eNotifyValueChanged);
    return true;
}

// ---- Clipboard ----

bool CJEdit::Copy(CClipboardQueryType query)
{
    if (!HasSelection())
        return false;
    if (query == ePerform) {
        const uint32_t low = std::min(m_SelectAnchor, m_SelectEnd);
        const uint32_t high = std::max(m_SelectAnchor, m_SelectEnd);
        CClipboard::Instance()->SetText(m_Title.Mid(low, high - low));
    }
    return true;
}

bool CJEdit::Cut(CClipboardQueryType query)
{
    if (!Copy(eQueryOnly))
        return false;
    if (query == ePerform) {
        // The text has to reach the clipboard before Delete removes it.
        Copy(ePerform);
        Delete(ePerform);
    }
    return true;
}

bool CJEdit::Paste(CClipboardQueryType query)
{
    CJString text;
    // The query also fetches the clipboard text, since an empty one means there is nothing to
    // paste.
    if (!CClipboard::Instance()->GetText(&text) || text.IsEmpty())
        return false;
    if (query == ePerform)
        ReplaceSelection(text);
    return true;
}

// The result tells whether there was a selection, not whether something was removed: without one,
// performing still deletes the character at the cursor but returns false. The query form thus
// offers the menu item only for a selection.
bool CJEdit::Delete(CClipboardQueryType query)
{
    const bool selection = HasSelection();
    if (query == eQueryOnly)
        return selection;
    const CJString old = m_Title;
    RemoveSelectionOrCharacter();
    ValidateAndNotify(old);
    return selection;
}

// ---- Wrapped text ----

CJString CJEdit::GetDisplayedText()
{
    if (!m_bMultiLine || !m_pFont)
        return m_Title;
    // At least 1, since a narrow field could otherwise pass a negative width that turns huge when
    // made unsigned.
    const int width = std::max(GetWidth() - 2 * m_SpaceAroundText, 1);
    return m_pFont->InsertNewLineCharsToWrapToBuffer(m_Title, unsigned(width), true);
}

// The wrapped text holds every character of the text in order, with breaks (and spaces after
// kept breaks) added; walking both side by side maps one index to the other.
unsigned int CJEdit::DisplayedIndex(const CJString& displayed, unsigned int index) const
{
    const uint32_t shown = displayed.GetLen();
    const uint32_t length = m_Title.GetLen();
    uint32_t i = 0;
    uint32_t j = 0;
    // Characters that match advance both indexes; an added break advances only the displayed one.
    // For "ab cd" shown as "ab \ncd", index 3 stops at the break, and the loop below moves on to
    // 4, the "c" on the second line.
    while (j < index && i < shown) {
        if (j < length && displayed.GetCharacter(i) == m_Title.GetCharacter(j))
            ++j;
        ++i;
    }
    // A cursor after a wrap lies at the start of the next line.
    while (i < shown && displayed.GetCharacter(i) == kLineFeed && (j >= length || m_Title.GetCharacter(j) != kLineFeed))
        ++i;
    return i;
}

// The reverse of DisplayedIndex: in "ab \ncd" displayed index 4 gives 3, because the added break
// matches nothing in the text and is not counted.
unsigned int CJEdit::TextIndex(const CJString& displayed, unsigned int displayedIndex) const
{
    const uint32_t length = m_Title.GetLen();
    uint32_t j = 0;
    for (uint32_t i = 0; i < displayedIndex && i < displayed.GetLen(); ++i)
        if (j < length && displayed.GetCharacter(i) == m_Title.GetCharacter(j))
            ++j;
    return j;
}

// Counts the breaks before the index for the row and measures the rest of that line for the
// column. The result includes the margin but not the horizontal scroll, which the drawing code
// subtracts.
CPoint CJEdit::GetPosOfCharacracter(const CJString& displayed, unsigned int index)
{
    const unsigned int at = DisplayedIndex(displayed, index);
    uint32_t lineStart = 0;
    int lines = 0;
    for (uint32_t i = 0; i < at; ++i)
        if (displayed.GetCharacter(i) == kLineFeed) {
            ++lines;
            lineStart = i + 1;
        }
    const int width = m_pFont ? int(m_pFont->GetWidth(displayed.Mid(lineStart, at - lineStart))) : 0;
    return CPoint(m_SpaceAroundText + width, m_SpaceAroundText + lines * GetHeightPerLine());
}

unsigned int CJEdit::CalculateCursorCharPos(const CJString& displayed, const CPoint& point)
{
    const int lineHeight = GetHeightPerLine();
    uint32_t start = 0;
    int bottom = m_SpaceAroundText;
    // Walks down line by line until the line's bottom reaches the point. A point above the text
    // gives the first line, one below it the last.
    for (;;) {
        bottom += lineHeight;
        if (bottom >= point.y)
            break;
        const int32_t lineBreak = displayed.FindCharacter(int(kLineFeed), start, true);
        if (lineBreak < 0)
            break;
        start = uint32_t(lineBreak) + 1;
    }
    int x = m_SpaceAroundText;
    uint32_t i = start;
    const uint32_t shown = displayed.GetLen();
    while (i < shown) {
        const unsigned int character = displayed.GetCharacter(i);
        if (character == kLineFeed)
            break;
        const int width = m_pFont ? int(m_pFont->GetWidth(character)) : 0;
        // The middle of a character decides: with a character 8 wide starting at 2, a point at 5
        // puts the cursor before it and a point at 7 after it.
        if (x + width / 2 >= point.x)
            break;
        x += width;
        ++i;
    }
    return TextIndex(displayed, i);
}

// ---- Mouse ----

CPoint CJEdit::TextPoint(const CPoint* screen) const
{
    CPoint local;
    ScreenToLocal(screen, &local);
    // Adding the scroll gives a place in the unscrolled text, which is what CalculateCursorCharPos
    // expects.
    local.x += m_HScroll;
    return local;
}

bool CJEdit::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    CJWindowDispatchScope scope;
    CJWindow::MouseDown(button, point);
    if (!point)
        return false;
    if (button == eLeftButton) {
        // A plain press sets both cursor and anchor, the starting point for a drag; with Shift
        // held the anchor stays and the selection reaches to the press.
        SetCursorPos(CalculateCursorCharPos(GetDisplayedText(), TextPoint(point)), eSelectByShift);
        return true;
    }
    if (button == eRightButton) {
        OpenContextMenu();
        return true;
    }
    return false;
}

bool CJEdit::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if ((buttons & 1u) && point) {
        // Always extends, with or without Shift, from the anchor left by the press.
        SetCursorPos(CalculateCursorCharPos(GetDisplayedText(), TextPoint(point)), eExtendSelection);
        return true;
    }
    return CJWindow::MouseDragged(point, delta, buttons, cursor);
}

bool CJEdit::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    const bool taken = CJWindow::MouseDoubleClick(button, point, handled);
    if (button != eLeftButton || !point)
        return taken;
    // The cursor is placed first, because SelectWord searches outwards from it.
    SetCursorPos(CalculateCursorCharPos(GetDisplayedText(), TextPoint(point)), eSelectByShift);
    SelectWord();
    return true;
}

CSequence* CJEdit::GetMouseCursor(const CPoint* localPoint)
{
    return m_bEnabled ? GetStandardCursor(eCursorText) : CJWindow::GetMouseCursor(localPoint);
}

// ---- Context menu and zoom ----

CJPullDownMenu* CJEdit::GetOpenMenu() const { return static_cast<CJPullDownMenu*>(m_pOpenMenu.Get()); }

void CJEdit::OpenContextMenu()
{
    // Only one menu per field at a time.
    if (m_pOpenMenu.Get())
        return;
    CJPullDownMenu* menu = new CJPullDownMenu(this);
    auto add = [menu](const char* title, CCommand* command) {
        menu->AddItem(new CJTextMenuItem(menu, title, command, 0));
    };
    add("Undo", new CEditOperationCommand(this, &CJEdit::Undo));
    menu->AddSeparator();
    add("Cut", new CEditOperationCommand(this, &CJEdit::Cut));
    add("Copy", new CEditOperationCommand(this, &CJEdit::Copy));
    add("Paste", new CEditOperationCommand(this, &CJEdit::Paste));
    add("Delete", new CEditOperationCommand(this, &CJEdit::Delete));
    menu->AddSeparator();
    add("Select All", new CJWindowFunctionCommand(this, &CJEdit::SelectAll));
    if (m_bAllowZoom) {
        menu->AddSeparator();
        add("Zoom Into Text Editor (&F2&)", new CJWindowFunctionCommand(this, &CJEdit::DoZoom));
    }
    // Recorded before the menu opens, so that ActiveMessage and Draw already know about it when
    // the field loses activation to it, and the selection stays visible.
    m_pOpenMenu = menu;
    GetRootParent()->OpenWindow(menu, eWinPosAtPointer);
    // This child of the menu carries the command that reports its closing, which clears
    // m_pOpenMenu again.
    menu->AddChild(new CCloseNotification(new CJWindowFunctionCommand(this, &CJEdit::PullDownClosedNotification)),
                   eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

void CJEdit::PullDownClosedNotification()
{
    m_pOpenMenu = nullptr;
    // A menu that goes without giving the focus back first (Esc, a press outside) gives it back
    // as it is deleted, after this notice.
    m_bMenuJustClosed = !m_bActive;
}

// The field is both parent and source of the editor, which is opened modally on the root window
// and writes its text back in DoOk.
void CJEdit::DoZoom()
{
    CTextEditZoomWindow* zoom = new CTextEditZoomWindow(this, this);
    GetRootParent()->OpenModalWindow(zoom, eWinPosCentred);
    zoom->ActivateChild(zoom->GetField());
}

// ---- Drawing ----

void CJEdit::FixHScroll(int start, int end, int visibleWidth, int textWidth)
{
    // After text was deleted, the scroll is reduced so that no empty space opens at the right: 100
    // visible, a text of 130 and a scroll of 50 show only 80, so the scroll becomes 30.
    if (m_HScroll > 0 && visibleWidth > std::max(end, textWidth) - m_HScroll)
        m_HScroll = std::max(std::max(end, textWidth) - visibleWidth, 0);
    if (m_HScroll > start)
        m_HScroll = start;
    // Keeps the end inside the view with one pixel to spare: an end at 130 in a width of 100 gives
    // 31.
    if (end - m_HScroll >= visibleWidth)
        m_HScroll = end - visibleWidth + 1;
    // Comes last because it overrides the steps above: a text that fits is shown from its start.
    if (textWidth < visibleWidth)
        m_HScroll = 0;
}

void CJEdit::Draw(COffsetClippedProxyFrame* frame)
{
    const bool enabled = IsEnabledRecursive();
    const CDimmedDrawScope dim(!enabled);
    const CRect whole(0, 0, m_ContentWidth, m_ContentHeight);
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeStrong);
    CRect inner;
    // The area inside the bevel limits what follows, so scrolled text cannot paint over the edge.
    if (!DeflateClipRect(1, 1, &inner, frame))
        return;
    CRect saved;
    frame->GetClippingRect(&saved);
    CRect clip;
    if (!clip.IntersectRect(&saved, &inner))
        return;
    frame->SetClippingRect(&clip);
    const CJString displayed = GetDisplayedText();
    // The selection stays visible while the context menu is open, although the field is then not
    // active. It is drawn before the text, which would otherwise be covered.
    if (enabled && (m_bActive || m_pOpenMenu.Get()) && HasSelection())
        DrawSelection(frame, displayed);
    DrawText(frame, displayed);
    if (m_bActive && enabled)
        DrawCursor(frame, displayed);
    // The old clipping has to be back before the base class draws.
    frame->SetClippingRect(&saved);
    CJWindow::Draw(frame);
}

void CJEdit::DrawText(COffsetClippedProxyFrame* frame, const CJString& displayed)
{
    if (m_pFont)
        m_pFont->PrintMultiLine(frame, m_SpaceAroundText - m_HScroll, m_SpaceAroundText, displayed, 2, eJustifyLeft,
                                nullptr);
}

void CJEdit::DrawSelection(COffsetClippedProxyFrame* frame, const CJString& displayed)
{
    const unsigned int low = std::min(m_SelectAnchor, m_SelectEnd);
    const unsigned int high = std::max(m_SelectAnchor, m_SelectEnd);
    const CPoint first = GetPosOfCharacracter(displayed, low);
    const CPoint last = GetPosOfCharacracter(displayed, high);
    const int lineHeight = GetHeightPerLine();
    const int space = m_SpaceAroundText;
    int x = first.x;
    int y = first.y;
    // Each line before the last is filled from the selection's start, or from the margin, to the
    // right side; the last one is filled below up to the selection's end. The guard bounds the
    // loop at 10000 lines.
    for (int guard = 0; y < last.y && guard < 10000; ++guard) {
        const CRect line(x - m_HScroll, y, GetWidth() - space - m_HScroll + 1, y + lineHeight + 1);
        frame->FillBox(&line, m_SelectColor);
        y += lineHeight;
        x = space;
    }
    const CRect line(x - m_HScroll, y, last.x - m_HScroll + 1, y + lineHeight + 1);
    frame->FillBox(&line, m_SelectColor);
}

void CJEdit::DrawCursor(COffsetClippedProxyFrame* frame, const CJString& displayed)
{
    const CPoint at = GetPosOfCharacracter(displayed, m_CursorPos);
    const int visibleWidth = GetWidth() - 2 * m_SpaceAroundText;
    const int textWidth = m_pFont ? int(m_pFont->GetWidthMultiLine(displayed)) : 0;
    // The scroll is measured in the text, so the cursor's place is taken without the margin
    // before the text: back at the start, the text lies unscrolled.
    const int inText = at.x - m_SpaceAroundText;
    // Done before the blink test, so the view follows the cursor in the dark phase too. The text
    // has already been drawn by then, so a changed scroll shows in it from the next draw on.
    FixHScroll(inText, inText + 1, visibleWidth, textWidth);
    // Bit 8 of the tick count makes the cursor blink: 256 ticks hidden, 256 shown.
    if (!(GetSystemTickCount() & 256u))
        return;
    const int lineHeight = GetHeightPerLine();
    if (!m_InsertMode && m_CursorPos < m_Title.GetLen() && m_pFont) {
        const int width = int(m_pFont->GetWidth(m_Title.GetCharacter(m_CursorPos)));
        // Overtype marks the whole character under the cursor with a diagonal line, so its full
        // width must be scrolled into view.
        FixHScroll(inText, inText + width, visibleWidth, textWidth);
        frame->Line(at.x - m_HScroll, at.y, at.x - m_HScroll + width, at.y + lineHeight, m_HighlightColor);
    } else {
        frame->Line(at.x - m_HScroll, at.y, at.x - m_HScroll, at.y + lineHeight, m_HighlightColor);
    }
}

// ---- The zoomed editor ----

CTextEditZoomWindow::CTextEditZoomWindow(CJWindow* parent, CJEdit* source)
    : CJFrameWindow(parent, CJString("Text Editor")), m_pSource(source)
{
    m_bModal = true;
    m_pField = new CJEdit(this);
    m_pField->SetMultiLineHeight(25);
    m_pField->SetWidth(600);
    // Must precede SetTitle, which would otherwise select the whole text, so that the first key
    // typed would replace it.
    m_pField->SetSelectAllOnActivation(false);
    if (source) {
        // The editor follows the source on whether line breaks may be typed; the numeric range is
        // checked only when the text goes back.
        m_pField->SetAllowEnterCharacters(source->GetAllowEnterCharacters());
        m_pField->SetTitle(source->GetTitleJ());
    }
    AddChild(m_pField, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pDoneButton = new CJButton(this, "DONE", nullptr);
    // Escape presses this button, so it too hands the text back instead of discarding it.
    m_pDoneButton->SetHotKey(kCharEscape);
    m_pDoneButton->SetCommand(new CJWindowFunctionCommand(this, &CTextEditZoomWindow::DoOk));
    AddChild(m_pDoneButton, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    ActivateChild(m_pField);
}

CTextEditZoomWindow::~CTextEditZoomWindow() = default;

void CTextEditZoomWindow::DoOk()
{
    // If the source field is gone, the text is dropped. Otherwise its range check decides whether
    // the text is taken or the old one kept, and the editor closes in either case.
    if (CJEdit* source = static_cast<CJEdit*>(m_pSource.Get()))
        source->SetTitleIfValid(m_pField->GetTitleJ());
    Close();
}
