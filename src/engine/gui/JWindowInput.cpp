// How pointer presses, releases, moves, wheel steps and typed characters travel down the window
// tree: children are searched from the first (active, on top) to the last, and the search stops
// behind a modal child. Also window drags, Tab focus moves and hot keys.
#include "gui/JWindow.h"

#include <cctype>

#include "app/GamePlugIn.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "gui/JScreenWindow.h"
#include "gui/JScrollBar.h"
#include "runtime/CoreMessages.h"

namespace {

bool ShiftIsDown()
{
    CKeyboard& keys = CKeyboard::Instance();
    return (keys.GetKeyBits(kKeyLeftShift) & 1) || (keys.GetKeyBits(kKeyRightShift) & 1);
}

}  // namespace

void PlayInterfaceSound(const char* name)
{
    // The message lives on the stack, so it is valid only for the duration of the HandleMessage
    // call.
    CPlaySoundMessage message(name);
    CGamePlugInManager::Instance()->HandleMessage(&message);
}

// Offers the press to the children in order until one takes it; a child that declines lets it fall
// through to those behind.
bool CJWindow::OfferMouseDownToChildren(CMouseButtonNumber button, CPoint* point, bool activate)
{
    bool activated = false;
    CJWindow* child = m_pFirstChild;
    while (child) {
        if (child->m_bVisible && child->m_bEnabled) {
            const bool inside = child->m_VisibleRect.PtInRect(point->x, point->y);
            const bool first = child == m_pFirstChild;
            // A modal child at the front gets the press even when the pointer is outside it, so it
            // can react to clicks elsewhere.
            if (inside || (first && child->m_bModal)) {
                // At most one child is activated per press, and before it sees the press. The
                // first child is left out because it is already in front.
                if (activate && !first && !activated && GetShouldChildrenBeActivatedWhenClickedOn()) {
                    activated = true;
                    ActivateChild(child);
                }
                if (child->MouseDown(button, point))
                    return true;
            }
        }
        // Stands outside the visibility test, so a modal child ends the search even if it was not
        // offered the press.
        if (child->m_bModal)
            return false;
        child = child->m_pNext;
    }
    return false;
}

// The children come first. If none takes the press, this window is asked through MouseDragged
// whether it wants the button, and a yes starts a drag that MouseMoved and MouseUp then follow.
bool CJWindow::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    CJWindowDispatchScope scope;
    if (OfferMouseDownToChildren(button, point, true))
        return true;
    // The start point and the cleared distance must be in place before MouseDragged runs, since
    // GetDragDeltaWithThreshold measures from them.
    m_DragStart = *point;
    m_DragDistanceSquared = 0;
    const bool wasActive = m_bActive;
    CSequence* cursor = nullptr;
    CPoint zero(0, 0);
    if (!MouseDragged(point, &zero, 1u << button, &cursor))
        return false;
    // The window lost its active state while handling the press, so the press counts as taken but
    // no drag is recorded.
    if (wasActive && !m_bActive)
        return true;
    // One bit per button, so button 0 sets 1 and button 1 sets 2, and several buttons can drag at
    // once.
    m_DragButtons = uint8_t(m_DragButtons | (1u << button));
    CMouse& mouse = CMouse::Instance();
    if (cursor && cursor != mouse.GetSequence())
        mouse.SetSequence(cursor, true, false, false);
    return true;
}

bool CJWindow::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    CJWindowDispatchScope scope;
    const unsigned int bit = 1u << button;
    if (m_DragButtons & bit) {
        // The bit is cleared before the handler runs, so MouseDoneDragging already sees the button
        // as released.
        m_DragButtons = uint8_t(m_DragButtons & ~bit);
        MouseDoneDragging(point, bit);
        return true;
    }
    // No test of position, visibility or enabled state here: a drag that began in a child must end
    // there even if the pointer has left it or the child was hidden meanwhile.
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        if (child->MouseUp(button, point))
            return true;
        if (child->m_bModal)
            return false;
        child = next;
    }
    return false;
}

// Only searches the children and passes the handled flag along; this version does nothing with the
// double click itself.
bool CJWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    CJWindowDispatchScope scope;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        if (child->m_bVisible && child->m_bEnabled) {
            const bool inside = child->m_VisibleRect.PtInRect(point->x, point->y);
            if (inside || (child == m_pFirstChild && child->m_bModal)) {
                if (child->MouseDoubleClick(button, point, handled))
                    return true;
            }
        }
        if (child->m_bModal)
            return false;
        child = next;
    }
    return false;
}

// A repeat runs through the full press logic, so it can activate a child or start the drag anew
// from the current point.
bool CJWindow::MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* point) { return MouseDown(button, point); }

bool CJWindow::MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor)
{
    CJWindowDispatchScope scope;
    // While a drag accepts the move the children do not see it. If MouseDragged declines, the
    // normal search goes on.
    if (m_DragButtons && MouseDragged(point, delta, m_DragButtons, cursor))
        return true;
    bool found = false;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        const bool modal = child->m_bModal;
        if (!child->m_bVisible || !(child->m_bEnabled || child->m_bMouseMovesWhenDisabled)) {
            if (modal)
                break;
            child = next;
            continue;
        }
        const bool inside = child->m_VisibleRect.PtInRect(point->x, point->y);
        // The first bounded child under the pointer counts as the hovered one, and only it sets
        // the cursor and tool tip at this level.
        if (!found && inside && child->IsBoundedSubRegion()) {
            // A child with children of its own leaves the tip to its own MouseMoved, unless it is
            // marked as owning one.
            if (!child->m_pFirstChild || child->m_bOwnToolTip)
                child->UpdateToolTip(point);
            if (cursor) {
                // Relative to the child's corner without its scroll offset, unlike ScreenToLocal.
                const CPoint local(point->x - child->m_ScreenRect.left, point->y - child->m_ScreenRect.top);
                *cursor = child->GetMouseCursor(&local);
            }
            found = true;
            if (child->MouseMoved(point, delta, cursor))
                return true;
        } else if (found && inside && GetShouldChildrenBeActivatedWhenClickedOn()) {
            // Behind an earlier child under the pointer: nothing.
        } else if (child->MouseMoved(point, delta, cursor)) {
            // Children away from the pointer also get the move, which keeps a drag going after the
            // pointer has left the window that started it.
            return true;
        }
        if (modal)
            break;
        child = next;
    }
    // The pointer is over this window but over none of its bounded children. Windows without
    // children are left out because their parent has already updated their tip.
    if (!found && m_pFirstChild && m_bVisible && m_bEnabled && m_VisibleRect.PtInRect(point->x, point->y))
        UpdateToolTip(point);
    return false;
}

bool CJWindow::UpdateToolTip(const CPoint* point) { return m_pParent ? m_pParent->UpdateToolTip(point) : false; }

// The active child gets the wheel even when the pointer is elsewhere. This window's own scroll
// bars move only if no child took the step.
bool CJWindow::MouseWheelMoved(int delta, CPoint* point)
{
    CJWindowDispatchScope scope;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        if (child->m_bVisible && child->m_bEnabled &&
            (child->m_bActive || child->m_VisibleRect.PtInRect(point->x, point->y))) {
            if (child->MouseWheelMoved(delta, point))
                return true;
        }
        if (child->m_bModal)
            break;
        child = next;
    }
    bool answer = false;
    if (m_pScrollData && m_pScrollData->m_AutoScrollBars) {
        if (CJScrollBar* bar = m_pScrollData->m_pVerticalBar)
            answer = bar->MouseWheelMoved(delta, point);
        // The scroll data is looked up again because the vertical bar's handler has run in
        // between.
        if (m_pScrollData && m_pScrollData->m_pHorizontalBar)
            answer = m_pScrollData->m_pHorizontalBar->MouseWheelMoved(delta, point);
    }
    return answer;
}

// Unlike a press, the message does not stop at the first child that takes it; the result tells
// whether at least one did.
bool CJWindow::HandleMouseMessage(CPoint* point, CMessage* message)
{
    CJWindowDispatchScope scope;
    bool any = false;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        if (child->m_bVisible && child->m_bEnabled && child->HandleMouseMessage(point, message))
            any = true;
        if (child->m_bModal)
            break;
        child = next;
    }
    return any;
}

// Moves the pointer back to where the drag began, then reports the cancel. m_DragButtons is
// cleared last, so a move generated on the way still reaches MouseDragged and can carry the
// dragged thing back.
void CJWindow::CancelDrag()
{
    if (!m_DragButtons)
        return;
    CMouse::Instance().SetPosition(unsigned(m_DragStart.x), unsigned(m_DragStart.y));
    const unsigned int buttons = m_DragButtons;
    if (CScreenWindow* screen = GetScreenWindow())
        screen->GenerateMouseMoveMessageIfNeeded();
    MouseDragCanceled(buttons);
    m_DragButtons = 0;
}

// The threshold is a squared distance, so 16 means 4 pixels. With it, a pointer at (3, 2) from the
// start gives 13 and no movement, while (4, 1) gives 17 and starts the drag.
bool CJWindow::GetDragDeltaWithThreshold(const CPoint* point, const CPoint* delta, CPoint* out, unsigned int threshold)
{
    if (m_DragDistanceSquared < threshold) {
        const CPoint d(point->x - m_DragStart.x, point->y - m_DragStart.y);
        const uint32_t squared = uint32_t(d.x * d.x) + uint32_t(d.y * d.y);
        // The furthest distance is kept, so once the threshold is passed, coming back near the
        // start does not freeze the drag again.
        if (squared > m_DragDistanceSquared)
            m_DragDistanceSquared = squared;
        if (m_DragDistanceSquared < threshold) {
            *out = CPoint(0, 0);
            return false;
        }
        *out = d;
        // The first step hands out the whole way from the start, so the pixels held back so far
        // are not lost. Later calls pass on the plain delta.
        return true;
    }
    *out = *delta;
    return delta->x != 0 || delta->y != 0;
}

void CJWindow::ScreenToLocal(const CPoint* screen, CPoint* local) const
{
    const CPoint& scroll = GetScrollOffset();
    // With the window at screen x 100 and a scroll of 30, screen x 120 becomes content x 50.
    local->x = screen->x - m_ScreenRect.left + scroll.x;
    local->y = screen->y - m_ScreenRect.top + scroll.y;
}

// ---- Keys and focus ----

bool CJWindow::KeyDown(unsigned int character)
{
    CJWindowDispatchScope scope;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        // Keys follow the chain of active children, so the innermost window answers first and the
        // outer ones get what it leaves.
        if (child->m_bActive && child->m_bVisible && child->m_bEnabled && child->KeyDown(character))
            return true;
        if (child->m_bModal)
            break;
        child = next;
    }
    if (m_bActive && character == kCharTab) {
        // Tab needs at least two children to move between. Otherwise it is declined, and a parent
        // further out can use it for its own children.
        if (!m_pFirstChild || !m_pFirstChild->m_pNext)
            return false;
        return ShiftIsDown() ? ActivatePrevTargetableChild() : ActivateNextTargetableChild();
    }
    if (character == kCharEscape && m_DragButtons) {
        CancelDrag();
        return true;
    }
    return false;
}

bool CJWindow::ActivateNextTargetableChild()
{
    if (!m_pFirstChild)
        return false;
    ShowFocusRect = true;
    // The search starts from the first child because that is the active one. The focus rectangle
    // is switched on even if no target turns up.
    CJWindow* target = m_pFirstChild->FindNextTargetableSibling();
    if (!target)
        return false;
    ActivateChild(target);
    return true;
}

bool CJWindow::ActivatePrevTargetableChild()
{
    if (!m_pFirstChild)
        return false;
    ShowFocusRect = true;
    CJWindow* target = m_pFirstChild->FindPrevTargetableSibling();
    if (!target)
        return false;
    ActivateChild(target);
    return true;
}

// Searches depth first, so a hot key inside a child wins over the child's own. Unlike KeyDown, it
// also enters children that are not active.
bool CJWindow::ShortcutKeyDown(unsigned int character)
{
    CJWindowDispatchScope scope;
    // Cut to one byte before toupper, which is defined only for unsigned char values and EOF.
    const unsigned int key = unsigned(std::toupper(int(character & 0xFFu))) & 0xFFu;
    bool disabledHit = false;
    CJWindow* child = m_pFirstChild;
    while (child) {
        CJWindow* next = child->m_pNext;
        if (child->ShortcutKeyDown(character))
            return true;
        if (child->m_HotKey && child->m_HotKey == key) {
            CJWindow* target = child;
            // A child that cannot take focus, such as a caption, passes its hot key on to the next
            // targetable sibling. If there is none, it stays the target itself.
            if (!child->m_bTargetable && !child->m_bHotKeyTarget) {
                if (CJWindow* field = child->FindNextTargetableSibling())
                    target = field;
            }
            if (target->m_bEnabled) {
                // In a hidden branch the focus stays where it is, but the target is still told
                // about the shortcut.
                if (IsVisibleRecursive())
                    ActivateChild(target);
                target->ActivatedByShortcutMessage();
                return true;
            }
            // The search continues, since a later child with the same key may be enabled. Only if
            // none is does the error sound play, and the key still counts as used.
            disabledHit = true;
        }
        if (child->m_bModal)
            break;
        child = next;
    }
    if (disabledHit) {
        PlayInterfaceSound(kSoundPlayerError);
        return true;
    }
    return false;
}

// Gives each child that wants a hot key and has none the first free character of its title. With
// "Open" and "Options", the first takes O and the second P at index 1. A title with no free
// character leaves its child without a key.
void CJWindow::AutoAssignHotKeys()
{
    for (CJWindow* w = m_pFirstChild; w; w = w->m_pNext) {
        if (w->m_HotKey || !w->GetWantsHotkey())
            continue;
        const CJString& title = w->m_Title;
        // The position is stored in one byte and 255 means none to DrawTitle, so the search ends
        // at index 254.
        for (uint32_t i = 0; i < title.GetLen() && i < 255; ++i) {
            const unsigned int c = title.GetCharacter(i);
            if (c <= 32)
                continue;
            const unsigned int upper = c < 256 ? unsigned(std::toupper(int(c))) & 0xFFu : c;
            if (upper > 255)
                continue;
            bool taken = false;
            // Compares against all siblings, including keys handed out earlier in this same loop,
            // but not against other levels of the tree.
            for (CJWindow* other = m_pFirstChild; other && !taken; other = other->m_pNext)
                taken = other->m_HotKey == upper;
            if (taken)
                continue;
            w->SetHotKey(int(upper));
            w->m_HotKeyIndex = uint8_t(i);
            w->m_HotKeyLength = 1;
            break;
        }
    }
}
