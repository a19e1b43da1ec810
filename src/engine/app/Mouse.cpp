// The pointer state and the engine-drawn cursor.
#include "app/Mouse.h"

#include <algorithm>
#include <cmath>

#include "image/Frame.h"
#include "image/Sequence.h"
#include "platform/WindowSDL.h"

// Holds the one pointer state that the whole engine shares. The pump's calls store a change first
// and then tell the listeners in the same call, while other code polls through the read methods,
// some of which use up what they return. Button presses are also counted, so that separate readers
// can each find a press without taking it from one another. The cursor is animated by Update and
// drawn by Draw at the stored position, and DoShow and DoHide choose whether the system pointer is
// seen.
CMouse& CMouse::Instance()
{
    static CMouse s_Mouse;
    return s_Mouse;
}

// The first call of Instance hides the system pointer, since m_SystemUse starts false.
CMouse::CMouse() { DoHide(); }

void CMouse::Reset()
{
    m_pSequence = nullptr;
    m_FramePosition = 0.0f;
    m_SystemUse = m_Visible = false;
    m_X = m_Y = 0;
    m_Buttons = m_DoubleClicks = 0;
    m_Wheel = 0.0f;
    m_Loop = true;
    m_Finished = m_Reverse = m_Ambient = false;
    m_LockedToWindow = false;
    m_LockX = m_LockY = m_DX = m_DY = 0;
    // The press counts are not zeroed: a reader that outlives the reset would hold a higher count
    // and miss new presses. Listeners stay registered too.
    ForgetButtonPresses();
}

// ---- Reading ----

void CMouse::Read(int* x, int* y) const
{
    if (x)
        *x = m_X;
    if (y)
        *y = m_Y;
}

void CMouse::Read(CFPoint* point) const
{
    if (point) {
        point->x = float(m_X);
        point->y = float(m_Y);
    }
}

void CMouse::Read(CPoint* point) const
{
    if (point) {
        point->x = m_X;
        point->y = m_Y;
    }
}

// The cast to 32 bits comes first so that a negative x does not spill its sign into y: (-1, 2)
// gives 0x00000002FFFFFFFF.
uint64_t CMouse::GetPosition() const { return uint64_t(uint32_t(m_X)) | uint64_t(uint32_t(m_Y)) << 32; }

int CMouse::ReadZDelta()
{
    // A wheel at 1.75 returns 1 and keeps 0.75; at -1.5 it returns -1 and keeps -0.5, so small
    // steps add up over several reads.
    const int whole = int(m_Wheel);
    m_Wheel -= float(whole);
    return whole;
}

bool CMouse::CheckAndClearDoubleClick(unsigned int bits)
{
    const bool set = (m_DoubleClicks & bits) != 0;
    m_DoubleClicks &= ~bits;
    return set;
}

// Gives the sum since the last LockToWindow; reading does not clear it, so a caller that wants
// steps has to compare two reads.
void CMouse::GetRelativeMotion(int* dx, int* dy) const
{
    if (dx)
        *dx = m_DX;
    if (dy)
        *dy = m_DY;
}

unsigned int CMouse::TakeButtonPresses(CButtonPresses* reader) const
{
    unsigned int pressed = 0;
    if (!reader)
        return pressed;
    for (unsigned int i = 0; i < kCountedButtons; ++i) {
        // With 3 presses counted, 1 seen and 2 forgotten, 3 > 2 reports the button; with 3
        // forgotten it does not. Several new presses of one button still give a single bit. A
        // fresh reader starts at 0 and finds every press not yet forgotten.
        if (m_PressCounts[i] > std::max(reader->m_Seen[i], m_ForgottenPresses[i]))
            pressed |= 1u << i;
        reader->m_Seen[i] = m_PressCounts[i];
    }
    return pressed;
}

void CMouse::ForgetButtonPresses()
{
    for (unsigned int i = 0; i < kCountedButtons; ++i)
        m_ForgottenPresses[i] = m_PressCounts[i];
}

bool CMouse::ReadForFontOverlay(CPoint* position)
{
    Instance().Read(position);
    return position != nullptr;
}

// ---- Fed by the pump ----

void CMouse::Broadcast(unsigned int kind, unsigned int changed, float wheelDelta)
{
    // Built after the state has changed, so m_Wheel already includes the delta and m_Buttons is
    // the new mask. The event lives on the stack, so a listener must copy what it wants to keep.
    CMouseEvent event{kind, m_X, m_Y, m_Wheel, m_Buttons, kind == eWheel ? 0u : changed,
                      kind == eWheel ? wheelDelta : 0.0f};
    for (uint32_t i = 0; i < m_Listeners.GetCount(); ++i)
        m_Listeners[i]->MouseEvent(&event);
}

void CMouse::SystemReportCurrentXY(int x, int y)
{
    if (x == m_X && y == m_Y)
        return;
    m_X = x;
    m_Y = y;
    if (m_LockedToWindow) {
        // The lock point follows each report so that a step is counted once: locked at 100,
        // reports of 110 and 105 make m_DX 10 and then 5.
        m_DX += x - m_LockX;
        m_DY += y - m_LockY;
        m_LockX = x;
        m_LockY = y;
    }
    Broadcast(eMove, 0, 0.0f);
}

void CMouse::SetCurButtonsState(unsigned int mask)
{
    if (mask == m_Buttons)
        return;
    const unsigned int old = m_Buttons;
    m_Buttons = mask;
    for (unsigned int i = 0; i < kCountedButtons; ++i)
        if ((mask & ~old) & (1u << i))
            ++m_PressCounts[i];
    // One call sends one event, and a press wins over a release: going from mask 1 to 2 sends
    // eButtonDown with changed bits 3. Bits above the five counted buttons are sent too, but not
    // counted.
    Broadcast((mask & ~old) ? eButtonDown : eButtonUp, old ^ mask, 0.0f);
}

void CMouse::SetButtonDoubleClickFlag(unsigned int bits)
{
    if (!bits)
        return;
    // Flags stay set until CheckAndClearDoubleClick asks for them.
    m_DoubleClicks |= bits;
    Broadcast(eDoubleClick, bits, 0.0f);
}

void CMouse::SetZRel(float delta)
{
    if (delta == 0.0f)
        return;
    m_Wheel += delta;
    Broadcast(eWheel, 0, delta);
}

// ---- Control ----

void CMouse::SetPosition(unsigned int x, unsigned int y)
{
    // Stored before the warp, so a system report of the same spot is dropped as no change.
    // Listeners are not told of this move.
    m_X = int(x);
    m_Y = int(y);
    HAL_SetMousePosition(m_X, m_Y);
}

void CMouse::LockToWindow()
{
    m_LockedToWindow = true;
    // Each lock starts a new sum of relative motion from the present position.
    m_DX = m_DY = 0;
    m_LockX = m_X;
    m_LockY = m_Y;
    HAL_LockMouseToWindow();
}

void CMouse::UnlockFromWindow()
{
    m_LockedToWindow = false;
    HAL_UnlockMouseFromWindow();
}

void CMouse::LockSystemUse()
{
    // Must be set before DoShow, which then shows the system pointer even when a cursor sequence
    // is set.
    m_SystemUse = true;
    DoShow();
    m_LockedToWindow = false;
    HAL_UnlockMouseFromWindow();
}

void CMouse::UnlockSystemUse()
{
    // Must be cleared before DoHide, which would otherwise show the system pointer.
    m_SystemUse = false;
    DoHide();
}

void CMouse::DoHide()
{
    // While the system has the pointer, hiding the engine's cursor leaves the system pointer on
    // screen.
    if (m_SystemUse)
        HAL_SystemMouseShow();
    else
        HAL_SystemMouseHide();
}

void CMouse::DoShow()
{
    // Without a sequence there is nothing for Draw to draw, so the system pointer stands in; with
    // one it is hidden, so that two pointers are not seen.
    if (m_SystemUse || !m_pSequence)
        HAL_SystemMouseShow();
    else
        HAL_SystemMouseHide();
}

bool CMouse::Show()
{
    const bool old = m_Visible;
    m_Visible = true;
    // Runs even if the cursor was already visible, unlike SetIsVisible, so Show applies the
    // pointer rule again after the sequence has changed.
    DoShow();
    return old;
}

bool CMouse::Hide()
{
    const bool old = m_Visible;
    m_Visible = false;
    DoHide();
    return old;
}

bool CMouse::SetIsVisible(bool visible)
{
    const bool old = m_Visible;
    if (visible == old)
        return old;
    m_Visible = visible;
    if (visible)
        DoShow();
    else
        DoHide();
    return old;
}

// ---- Cursor ----

CSequence* CMouse::SetSequence(CSequence* sequence, bool loop, bool reverse, bool ambient)
{
    CSequence* old = m_pSequence;
    m_pSequence = sequence;
    m_Loop = loop;
    m_Reverse = reverse;
    m_Ambient = ambient;
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    // Reverse play starts at the last frame. Forward play keeps the position if it still fits: at
    // 5.0, a sequence of 8 frames goes on from there and one of 4 starts at 0.
    if (reverse)
        m_FramePosition = frames ? float(frames - 1) : 0.0f;
    else if (m_FramePosition >= float(frames))
        m_FramePosition = 0.0f;
    return old;
}

void CMouse::Update(float dt)
{
    const unsigned int frames = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // With no sequence, no frames or a single frame there is nothing to play, so it counts as
    // finished at once.
    if (frames <= 1) {
        m_Finished = true;
        return;
    }
    const float fps = m_pSequence->GetFPS();
    if (!m_Reverse) {
        m_FramePosition += fps * dt;
        if (m_FramePosition >= float(frames)) {
            m_Finished = true;
            // At 20 frames a second, 0.1 s adds 2: from 9 in a sequence of 10 frames this gives
            // 11, which becomes 0 when looping, dropping the overshoot, or stays on frame 9. A
            // looping sequence also counts as finished after its first pass.
            m_FramePosition = m_Loop ? 0.0f : float(frames - 1);
        }
    } else {
        m_FramePosition -= fps * dt;
        if (m_FramePosition < 0.0f) {
            m_Finished = true;
            m_FramePosition = m_Loop ? float(frames - 1) : 0.0f;
        }
    }
}

CFrameInterface* CMouse::CurrentFrame() const
{
    if (!m_pSequence)
        return nullptr;
    const long index = long(std::floor(m_FramePosition));
    return m_pSequence->GetpFrame(unsigned(index < 0 ? 0 : index));
}

void CMouse::Draw(CFrameInterface* target)
{
    if (!m_pSequence || !m_Visible || !target)
        return;
    // An ambient cursor takes its frame from the sequence, not from m_FramePosition.
    CFrameInterface* frame = m_Ambient ? m_pSequence->GetpFrameAmbientAnimation(1.0f) : CurrentFrame();
    if (frame)
        target->Blit(frame, m_X, m_Y, m_pSequence->GetBlitType());
}

bool CMouse::GetBoundingRect(CRect* rect)
{
    if (!m_pSequence || !m_Visible || !rect)
        return false;
    CFrameInterface* frame = CurrentFrame();
    if (!frame)
        return false;
    // The rectangle is written only on this path, so it keeps its old contents when the answer is
    // false.
    frame->GetClippingRect(rect);
    rect->Offset(m_X, m_Y);
    return true;
}

// ---- Platform part ----

void CMouse::HAL_SetMousePosition(int x, int y) { PlatformWarpMouse(x, y); }
// The HAL functions act on the platform alone and leave m_Visible and m_LockedToWindow as they
// are.
void CMouse::HAL_SystemMouseShow() { PlatformShowSystemMouse(true); }
void CMouse::HAL_SystemMouseHide() { PlatformShowSystemMouse(false); }
void CMouse::HAL_LockMouseToWindow() { PlatformGrabInput(true); }
void CMouse::HAL_UnlockMouseFromWindow() { PlatformGrabInput(false); }
