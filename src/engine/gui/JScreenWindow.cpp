// The screen window: input polling once per update, held-button repeats, the tool tip, the
// cursor and the draw of the whole tree.
#include "gui/JScreenWindow.h"

#include <algorithm>

#include "app/GamePlugIn.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "runtime/CoreMessages.h"
#include "runtime/Hal.h"

// Turns the polled state of mouse and keyboard into calls on the window tree, and draws that tree
// with a tool tip on top. An update sends pointer moves first, then the wheel, double clicks,
// presses, repeats and releases, then typed characters, and ends with the update of the tree
// itself. Presses are found by comparing the current button mask with the one kept from the
// previous update, joined with the presses counted in between. A window handling a press can
// register for repeats, which later updates deliver while the button stays down. The tool tip is
// measured and placed when it is set, so drawing just paints the stored result.
CScreenWindow* CScreenWindow::s_pDefaultGlobalInstance = nullptr;
// Static, and left alone by the constructor: a button still held while one screen replaces another
// is not taken for a new press.
unsigned int CScreenWindow::s_WordLastMouseButton = 0;

namespace {

bool KeyHeld(unsigned int code) { return (CKeyboard::Instance().GetKeyBits(code) & 1u) != 0; }
bool AltHeld() { return KeyHeld(kKeyLeftAlt) || KeyHeld(kKeyRightAlt); }
bool ShiftHeld() { return KeyHeld(kKeyLeftShift) || KeyHeld(kKeyRightShift); }
bool CtrlHeld() { return KeyHeld(kKeyLeftCtrl) || KeyHeld(kKeyRightCtrl); }

// Milliseconds of a keyboard repeat setting in seconds; negative counts as 0.
uint32_t RepeatMilliseconds(float seconds) { return seconds > 0.0f ? uint32_t(seconds * 1000.0f) : 0u; }

// Used both to measure the tip and to print it. If the two calls differed, the box would no longer
// fit its lines.
constexpr int kToolTipLineSpacing = 5;

// The presses the updates have seen: a button pressed and released between two updates is still
// one click.
CMouse::CButtonPresses s_Presses;

}  // namespace

CScreenWindow::CScreenWindow(CFrameInterface* destination, CFont* font)
    : CJWindow(static_cast<const CJWindow*>(nullptr), "~CScreenWindow")
{
    // Later screens leave the first one registered. When the first is deleted the pointer goes
    // back to null, and a screen already alive does not take its place; the next one constructed
    // does.
    if (!s_pDefaultGlobalInstance)
        s_pDefaultGlobalInstance = this;
    m_MouseEnabled = true;
    m_UpdatesEnabled = true;
    // The result is kept so that the destructor can hand it back to SetIsVisible.
    m_MouseWasVisible = CMouse::Instance().Show();
    if (font)
        pGlobalSystemFont = font;
    m_bActive = true;
    CKeyboard& keys = CKeyboard::Instance();
    // Keys and characters still waiting were meant for whatever came before this screen, so they
    // are dropped.
    keys.FlushKeys(eFlushDontPumpEvents);
    keys.ClearAsciiCharBuffer(eFlushDontPumpEvents);
    // The result is ignored on purpose: the call brings s_Presses up to date, so earlier clicks do
    // not count as fresh in the first update.
    CMouse::Instance().TakeButtonPresses(&s_Presses);
    // Must exist before SetDestFrame, which calls SetTarget on it without a null check. The proxy
    // is owned here and deleted in the destructor; the destination is not.
    m_pDrawProxy = new COffsetClippedProxyFrame(destination);
    SetDestFrame(destination);
    m_LastKeyOrButtonTime = GetSystemTickCount();
}

CScreenWindow::~CScreenWindow()
{
    CMouse::Instance().SetIsVisible(m_MouseWasVisible);
    CKeyboard& keys = CKeyboard::Instance();
    keys.FlushKeys(eFlushDontPumpEvents);
    keys.ClearAsciiCharBuffer(eFlushDontPumpEvents);
    // The children go first, while the proxy they may draw through still exists.
    m_bDying = true;
    // The list head is read again on each pass, because Destroy may already have unlinked the
    // child. One that is still first is deleted here, and the loop relies on that taking it off
    // the list.
    while (CJWindow* child = m_pFirstChild) {
        child->Destroy();
        if (m_pFirstChild == child)
            delete child;
    }
    delete m_pDrawProxy;
    m_pDrawProxy = nullptr;
    if (s_pDefaultGlobalInstance == this)
        s_pDefaultGlobalInstance = nullptr;
}

void CScreenWindow::ResetLastMouseButtons()
{
    // With the mask at 0, a button that is physically down counts as a new press at the next
    // update.
    s_WordLastMouseButton = 0;
    CMouse::Instance().TakeButtonPresses(&s_Presses);
}

void CScreenWindow::SetDestFrame(CFrameInterface* destination)
{
    m_pDestination = destination;
    CRect clip;
    if (destination)
        destination->GetClippingRect(&clip);
    // Only the right and bottom of the clip are used: a clip of (10, 10, 640, 480) gives a window
    // of (0, 0, 640, 480).
    CRect rect(0, 0, clip.right, clip.bottom);
    SetPos(&rect);
    m_pDrawProxy->SetTarget(destination);
}

void CScreenWindow::EnableUpdates()
{
    // Without this return, a call while updates are already on would throw away waiting input.
    if (m_UpdatesEnabled)
        return;
    m_UpdatesEnabled = true;
    CMouse::Instance().Show();
    // Clicks made meanwhile go with the keys.
    CMouse::Instance().TakeButtonPresses(&s_Presses);
    // What was typed while updates were off is dropped. The button mask is not touched, so a
    // button released in that time still gets its MouseUp at the next update.
    CKeyboard& keys = CKeyboard::Instance();
    keys.FlushKeys(eFlushDontPumpEvents);
    keys.ClearAsciiCharBuffer(eFlushDontPumpEvents);
}

void CScreenWindow::DisableUpdates()
{
    if (!m_UpdatesEnabled)
        return;
    // Stops more than input: Update returns before CJWindow::Update too, so the tree gets no time
    // steps until EnableUpdates.
    m_UpdatesEnabled = false;
    CMouse::Instance().Hide();
}

void CScreenWindow::SetLastKeyOrButtonTime() { m_LastKeyOrButtonTime = GetSystemTickCount(); }

// ---- The update ----

void CScreenWindow::Update(float dt)
{
    const uint32_t now = GetSystemTickCount();
    if (!m_UpdatesEnabled)
        return;
    {
        // Covers the input calls only; the scope closes before CJWindow::Update.
        CJWindowDispatchScope dispatch;
        if (m_MouseEnabled) {
            CMouse& mouse = CMouse::Instance();
            // The move goes out first, so windows know where the pointer is before they get a
            // press there.
            GenerateMouseMoveMessageIfNeeded();
            CPoint point;
            mouse.Read(&point);
            const int wheel = mouse.ReadZDelta();
            if (wheel != 0)
                MouseWheelMoved(wheel, &point);
            const unsigned int buttons = mouse.ReadButtons();
            // Presses since the last update, those released again already among them.
            unsigned int fresh = mouse.TakeButtonPresses(&s_Presses);
            for (unsigned int i = 0; i < kNumButtons; ++i) {
                // A double click replaces the MouseDown of its press: the bit leaves fresh and
                // joins the old mask, so the loop below sees a button that was already held. If it
                // is up again by now, that loop still sends the MouseUp.
                if (mouse.CheckAndClearDoubleClick(1u << i)) {
                    s_WordLastMouseButton |= 1u << i;
                    fresh &= ~(1u << i);
                    bool handled = false;
                    MouseDoubleClick(CMouseButtonNumber(i), &point, &handled);
                }
            }
            // Down now but not before, or pressed at some time since. A quick left click gives
            // buttons 0, old mask 0 and fresh 1, so pressed is 1, and MouseDown and MouseUp both
            // follow.
            const unsigned int pressed = (buttons & ~s_WordLastMouseButton) | fresh;
            for (unsigned int i = 0; i < kNumButtons; ++i) {
                CAutoRepeat& entry = m_AutoRepeat[i];
                const unsigned int bit = 1u << i;
                // m_CurrentButton is set before MouseUp so that ThisButtonHadAnAutoRepeat, asked
                // from a handler, answers for this button. m_HadRepeat is left as it is for the
                // same reason.
                auto release = [&] {
                    m_CurrentButton = i;
                    m_LastKeyOrButtonTime = now;
                    MouseUp(CMouseButtonNumber(i), &point);
                    SendGetMouseCursorMessage();
                    entry.m_pWindow.RemoveExistingReference();
                };
                const bool wasHeld = (s_WordLastMouseButton & bit) != 0;
                const bool held = (buttons & bit) != 0;
                if (pressed & bit) {
                    // Released and pressed again since the last update: the old press ends first.
                    if (wasHeld)
                        release();
                    m_LastKeyOrButtonTime = now;
                    ShowFocusRect = false;
                    m_CurrentButton = i;
                    // Cleared before MouseDown, since the handler may call
                    // RequestMouseAutoRepeats, which fills this same entry. Clearing it afterwards
                    // would lose the request.
                    entry.m_pWindow.RemoveExistingReference();
                    entry.m_HadRepeat = false;
                    MouseDown(CMouseButtonNumber(i), &point);
                    SendGetMouseCursorMessage();
                    // Released again before this update: a click.
                    if (!held)
                        release();
                    // The press is fully dealt with. Going on to the last test would send a second
                    // MouseUp for a button that was held before and is up now.
                    continue;
                }
                // At most one repeat per update, and the next is timed from now: with an interval
                // of 50, an update coming 200 ms late sends one repeat, not four. With the pointer
                // outside the window the call is left out, but the repeat still counts as had.
                if (held && entry.m_pWindow.Get() && now > entry.m_NextTime) {
                    CJWindow* window = entry.m_pWindow.Get();
                    if (window->GetVisibleRect().PtInRect(point.x, point.y))
                        window->MouseDownAutoRepeat(CMouseButtonNumber(i), &point);
                    entry.m_HadRepeat = true;
                    entry.m_NextTime = now + entry.m_Interval;
                }
                if (wasHeld && !held)
                    release();
            }
            // The mask read at the start of the pass, not a new reading, so a change during the
            // handlers shows up at the next update.
            s_WordLastMouseButton = buttons;
        } else {
            // Clicks made while the mouse is off are never delivered later.
            CMouse::Instance().TakeButtonPresses(&s_Presses);
        }
        CKeyboard& keys = CKeyboard::Instance();
        while (unsigned int character = keys.GetAnAsciiChar()) {
            m_LastKeyOrButtonTime = now;
            // With Alt held, shortcuts get the character before the focused windows do; otherwise
            // KeyDown tries them after the children.
            if (!AltHeld()) {
                KeyDown(character);
                SendGetMouseCursorMessage();
            } else if (!ShortcutKeyDown(character)) {
                KeyDown(character);
                SendGetMouseCursorMessage();
            }
        }
    }
    CJWindow::Update(dt);
}

void CScreenWindow::SetCursorIfChanged(CSequence* cursor)
{
    // Null means that no window chose a cursor, and the present one stays.
    CMouse& mouse = CMouse::Instance();
    if (cursor && cursor != mouse.GetSequence())
        mouse.SetSequence(cursor, true, false, false);
}

void CScreenWindow::GenerateMouseMoveMessageIfNeeded()
{
    CPoint point;
    CMouse::Instance().Read(&point);
    if (point.x == m_LastX && point.y == m_LastY)
        return;
    // From (100, 40) to (103, 38) the delta is (3, -2).
    CPoint delta(point.x - m_LastX, point.y - m_LastY);
    CSequence* cursor = nullptr;
    MouseMoved(&point, &delta, &cursor);
    SetCursorIfChanged(cursor);
    m_LastX = point.x;
    m_LastY = point.y;
    m_LastKeyOrButtonTime = GetSystemTickCount();
}

void CScreenWindow::SendGetMouseCursorMessage()
{
    CPoint point;
    CMouse::Instance().Read(&point);
    // A move of zero length lets the window under the pointer choose a cursor again after a press
    // or a character changed something. It counts neither as movement nor as user activity.
    CPoint zero(0, 0);
    CSequence* cursor = nullptr;
    MouseMoved(&point, &zero, &cursor);
    SetCursorIfChanged(cursor);
}

void CScreenWindow::RequestMouseAutoRepeats(CJWindow* window, unsigned long delay, unsigned long interval)
{
    // The request belongs to the button pressed or released last, which during MouseDown is the
    // one being handled.
    CAutoRepeat& entry = m_AutoRepeat[m_CurrentButton < kNumButtons ? m_CurrentButton : 0];
    // Asking again for the same window must not restart the delay, or a handler that asks at each
    // repeat would keep pushing the next one back.
    if (entry.m_pWindow.Get() == window)
        return;
    // 0 selects the keyboard's setting: 0.25 seconds becomes 250 ms.
    if (delay == 0)
        delay = RepeatMilliseconds(CKeyboard::HAL_GetRepeateDelay());
    if (interval == 0)
        interval = RepeatMilliseconds(CKeyboard::HAL_GetRepeateInterval());
    entry.m_pWindow.AcquireTarget(window);
    entry.m_Interval = uint32_t(interval);
    entry.m_NextTime = GetSystemTickCount() + uint32_t(delay);
}

bool CScreenWindow::ThisButtonHadAnAutoRepeat() const
{
    // Stays true through MouseUp and until the next press of that button.
    return m_CurrentButton < kNumButtons && m_AutoRepeat[m_CurrentButton].m_HadRepeat;
}

// ---- Characters no window took ----

bool CScreenWindow::KeyDown(unsigned int character)
{
    if (CJWindow::KeyDown(character))
        return true;
    if (ShortcutKeyDown(character))
        return true;
    CCharacterTypedMessage message(character);
    if (CGamePlugInManager::Instance()->HandleMessage(&message))
        return true;
    // Comes last, so that a window, a shortcut or a plug-in can claim the character first.
    return ClipboardKey(character);
}

bool CScreenWindow::ClipboardKey(unsigned int character)
{
    // Ctrl with a letter types the letter's place in the alphabet, so 3 is Ctrl+C, 22 is Ctrl+V
    // and 24 is Ctrl+X.
    switch (character) {
    case 3:
    case 4: return Copy(ePerform);
    case 16:
        // Shift is tested first: with both Shift and Ctrl held, 16 pastes.
        if (ShiftHeld())
            return Paste(ePerform);
        if (CtrlHeld())
            return Copy(ePerform);
        return false;
    case 17: return ShiftHeld() ? Cut(ePerform) : Delete(ePerform);
    case 22: return Paste(ePerform);
    case 24: return Cut(ePerform);
    default: return false;
    }
}

// ---- The tool tip ----

bool CScreenWindow::UpdateToolTip(const CPoint*)
{
    ClearToolTip();
    return true;
}

// An empty text is the signal to take the tip down.
void CScreenWindow::ClearToolTip() { SetToolTip(0, this, CJString(), 0, 0); }

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* owner, const CJString& text, int x, int y)
{
    // A start of 0xFFFFFFFF means no underline.
    SetToolTip(option, owner, 0xFFFFFFFFu, text, x, y, 1);
}

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* owner, const char* text, int x, int y)
{
    SetToolTip(option, owner, 0xFFFFFFFFu, CJString(text), x, y, 1);
}

void CScreenWindow::SetToolTip(CToolTipOption, CJWindow* owner, unsigned int underlineStart, const CJString& text,
                               int x, int y, unsigned int underlineLength)
{
    // The same text again leaves the tip where it is, even with another position, owner or
    // underline. To move it, clear it first.
    if (!text.IsEmpty() && text.Compare(m_ToolTipText) == 0)
        return;
    m_ToolTipUnderline = false;
    m_ToolTipText.Empty();
    m_ToolTipWrapped.Empty();
    if (text.IsEmpty())
        return;
    CJWindow* from = owner ? owner : this;
    m_pToolTipFont = from->GetFont();
    m_ToolTipBackground = from->GetBackgroundColor();
    // A fully transparent background keeps its colour but becomes opaque, so the tip stands out
    // from what is beneath it.
    if (m_ToolTipBackground.GetAlpha() == 0)
        m_ToolTipBackground.SetFast(m_ToolTipBackground.GetRed(), m_ToolTipBackground.GetGreen(),
                                    m_ToolTipBackground.GetBlue(), 255);
    m_ToolTipBorder = from->GetHighlightColor();
    m_ToolTipText = text;
    // Nothing can be measured without a font: the rectangle shrinks to a point, and Draw leaves
    // out the text.
    if (!m_pToolTipFont) {
        m_ToolTipWrapped = text;
        m_ToolTipRect = CRect(x, y, x, y);
        return;
    }

    // An x of -1 asks for a place below the pointer, and the y passed in is overwritten. With the
    // pointer at y 100 and a cursor 32 high, the tip starts at 132.
    if (x == -1) {
        CMouse& mouse = CMouse::Instance();
        mouse.Read(&x, &y);
        int drop = 20;
        if (CSequence* cursor = mouse.GetSequence()) {
            CRect bounds;
            cursor->GetBoundingRect(&bounds);
            drop = bounds.GetHeight();
        }
        y += drop;
    }
    // Lines may take four fifths of the screen: 640 of 800 pixels.
    const unsigned int wrapWidth = unsigned(float(GetWidth()) * 0.8f);
    m_ToolTipWrapped = m_pToolTipFont->InsertNewLineCharsToWrapToBuffer(text, wrapWidth, false);
    const int width = int(m_pToolTipFont->GetWidthMultiLine(m_ToolTipWrapped));
    const int height = m_pToolTipFont->GetHeightMultiLine(m_ToolTipWrapped, kToolTipLineSpacing);
    m_ToolTipRect = CRect(x, y, x + width, y + height);
    if (underlineStart != 0xFFFFFFFFu) {
        m_ToolTipUnderline = true;
        m_UnderlineHeight = int(m_pToolTipFont->GetHeightWithoutDecenders()) + 1;
        m_UnderlineStartX = int(m_pToolTipFont->GetWidth(text, underlineStart));
        m_UnderlineEndX = int(m_pToolTipFont->GetWidth(text, underlineStart + underlineLength));
        // Makes room for the underline, which may lie lower than the text measured.
        if (m_ToolTipRect.GetHeight() < m_UnderlineHeight + 2)
            m_ToolTipRect.bottom = m_ToolTipRect.top + m_UnderlineHeight + 2;
    }
    const int screenWidth = GetWidth();
    const int screenHeight = GetHeight();
    // The limits leave room for the frame that Draw adds: on a screen 800 wide, a right edge of
    // 820 moves back to 797, and the border ends at 800. The left edge is corrected after the
    // right, so a tip wider than the screen keeps its beginning in view.
    if (m_ToolTipRect.right > screenWidth - 3)
        m_ToolTipRect.Offset(-(m_ToolTipRect.right - (screenWidth - 3)), 0);
    if (m_ToolTipRect.left < 2)
        m_ToolTipRect.Offset(2 - m_ToolTipRect.left, 0);
    if (m_ToolTipRect.bottom > screenHeight - 3)
        m_ToolTipRect.Offset(0, -(m_ToolTipRect.bottom - (screenHeight - 3)));
}

bool CScreenWindow::GetToolTipBoundingRect(CRect* rect) const
{
    // The text decides, as clearing a tip leaves its old rectangle in place.
    if (m_ToolTipText.IsEmpty())
        return false;
    *rect = CRect(m_ToolTipRect.left - 1, m_ToolTipRect.top - 1, m_ToolTipRect.right + 1, m_ToolTipRect.bottom + 1);
    return true;
}

// ---- Drawing ----

void CScreenWindow::Draw()
{
    if (m_bVisible && m_pDrawProxy)
        Draw(m_pDrawProxy);
}

void CScreenWindow::Draw(COffsetClippedProxyFrame* proxy)
{
    // A changed right edge of the target's clip resizes the window first, because the offset and
    // clip below are set up from its rectangle.
    if (m_pDestination) {
        CRect clip;
        m_pDestination->GetClippingRect(&clip);
        if (clip.right != m_Rect.right)
            SetDestFrame(m_pDestination);
    }
    SetupOffsetAndClipForDrawingThisWindow(proxy);
    CJWindow::Draw(proxy);
    // Drawing the tree may leave the proxy with a child's offset and clip. Both go back to the
    // whole screen, so the tip lies above every window and is not cut off by one.
    proxy->SetUpperLeftOffset(-m_ScreenRect.left, -m_ScreenRect.top);
    CRect whole(0, 0, m_ContentWidth, m_ContentHeight);
    proxy->SetClippingRect(&whole);
    if (m_ToolTipText.IsEmpty())
        return;
    const CRect& r = m_ToolTipRect;
    CRect fill(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    proxy->FillBox(&fill, m_ToolTipBackground);
    CRect border(r.left - 2, r.top - 2, r.right + 3, r.bottom + 3);
    proxy->Box(&border, m_ToolTipBorder);
    if (m_pToolTipFont)
        m_pToolTipFont->PrintMultiLine(proxy, r.left, r.top, m_ToolTipWrapped, kToolTipLineSpacing, eJustifyLeft,
                                       nullptr);
    if (m_ToolTipUnderline) {
        const int y = r.top + m_UnderlineHeight;
        // Drawn in this window's highlight colour, while the border uses the one taken from the
        // tip's owner.
        proxy->Line(r.left + m_UnderlineStartX, y, r.left + m_UnderlineEndX, y, m_HighlightColor);
    }
}
