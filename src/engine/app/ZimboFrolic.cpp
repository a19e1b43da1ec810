// The multi-mouse reader in use, and the follower of the system pointer.
#include "app/ZimboFrolic.h"

#include "app/MiceLinux.h"

namespace {

CZimboFrolic* s_pPutInPlace = nullptr;

CZimboFrolic* ChooseDefaultReader()
{
    // Declared before the mice that keep its address: statics are destroyed in reverse order, so
    // the list outlives them.
    static CEvdevMouseDeviceList s_EventDevices;
    static CMiceLinux s_DeviceMice(&s_EventDevices);
    if (s_DeviceMice.GetNumberOfMice() > 0)
        return &s_DeviceMice;
    // Built only when no device mouse is found, so the follower is not registered as a listener
    // otherwise.
    static CMiceFollowingSystemMouse s_SystemMouse;
    return &s_SystemMouse;
}

}  // namespace

CZimboFrolic& CZimboFrolic::Instance()
{
    // Tested before the static below, so a reader put in place early also holds off the search for
    // devices.
    if (s_pPutInPlace)
        return *s_pPutInPlace;
    static CZimboFrolic* s_pChosen = ChooseDefaultReader();
    return *s_pChosen;
}

CZimboFrolic* CZimboFrolic::SetInstance(CZimboFrolic* reader)
{
    CZimboFrolic* previous = s_pPutInPlace;
    s_pPutInPlace = reader;
    return previous;
}

CZimboFrolic* ChooseZimboFrolicReader(CZimboFrolic* deviceReader, CZimboFrolic* fallback)
{
    return deviceReader && deviceReader->GetNumberOfMice() > 0 ? deviceReader : fallback;
}

// ---- The system pointer's follower ----

CSystemFollowingMouse::CSystemFollowingMouse()
{
    CMouse::Instance().AddEventListener(this);
    processEvents();
}

CSystemFollowingMouse::~CSystemFollowingMouse() { CMouse::Instance().RemoveEventListener(this); }

// Leaves the pressed bits and the scroll alone; those gather in MouseEvent until they are asked
// for.
void CSystemFollowingMouse::processEvents()
{
    CMouse& mouse = CMouse::Instance();
    mouse.Read(&m_X, &m_Y);
    m_ButtonStates = mouse.ReadButtons();
}

void CSystemFollowingMouse::SetXPosition(int x)
{
    m_X = x;
    // SetPosition takes unsigned values, so a negative would wrap to a huge one; m_X itself keeps
    // the negative until the next processEvents.
    CMouse::Instance().SetPosition(unsigned(x < 0 ? 0 : x), unsigned(m_Y < 0 ? 0 : m_Y));
}

void CSystemFollowingMouse::SetYPosition(int y)
{
    m_Y = y;
    CMouse::Instance().SetPosition(unsigned(m_X < 0 ? 0 : m_X), unsigned(y < 0 ? 0 : y));
}

bool CSystemFollowingMouse::GetButtonWasPressed(unsigned int button)
{
    // Shifting a 32-bit value by 32 or more is undefined.
    if (button >= 32)
        return false;
    const bool pressed = (m_PressedBits >> button) & 1u;
    m_PressedBits &= ~(1u << button);
    return pressed;
}

int CSystemFollowingMouse::GetScrollChange()
{
    const int change = m_Scroll;
    m_Scroll = 0;
    return change;
}

void CSystemFollowingMouse::MouseEvent(const CMouseEvent* event)
{
    if (event->m_Kind == CMouse::eButtonDown) {
        m_PressedBits |= event->m_ChangedButtons & event->m_Buttons;
    } else if (event->m_Kind == CMouse::eWheel) {
        // Part steps carry over: two deltas of 0.5 give 0 steps, then 1. The cast truncates toward
        // zero, so -0.5 twice gives -1 likewise.
        m_WheelFraction += event->m_WheelDelta;
        const int steps = int(m_WheelFraction);
        m_WheelFraction -= float(steps);
        if (steps > 0)
            m_PressedBits |= kWheelUpPressed;
        else if (steps < 0)
            m_PressedBits |= kWheelDownPressed;
        // Summed in 64 bits, since an unread total could overflow int before the clamp.
        const long long sum = (long long)m_Scroll + steps;
        m_Scroll = int(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    }
}

CZimboFrolicMouse* CMiceFollowingSystemMouse::GetMouse(unsigned int index)
{
    if (index != 0)
        return nullptr;
    m_Mouse.processEvents();
    return &m_Mouse;
}
