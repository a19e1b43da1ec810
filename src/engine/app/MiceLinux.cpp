// Decoding raw mouse events, and the multi-mouse reader over a list of mouse devices.
#include "app/MiceLinux.h"

#include "runtime/Hal.h"

namespace {

// Turns batches of kernel input records into a position, button and wheel state for each mouse,
// and keeps the list of mice up to date. A caller asks CMiceLinux for a mouse by index; that call
// may first run a detection, then drains that mouse's device through DecodeRawMouseEvents into its
// CRawMouseState, which the getters read. Pressed bits and scroll pile up there until a getter
// takes them. Mice refer to devices that the list holds, so they have to be deleted before the
// list is released.
int32_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return int32_t(value < low ? low : value > high ? high : value);
}

// Buttons 1 to 5 in the order the kernel numbers them.
constexpr uint16_t kFirstButton = BTN_LEFT;
// The range check on this count keeps codes past BTN_EXTRA, such as BTN_FORWARD, from setting bit
// 32, which means wheel up.
constexpr unsigned int kButtonCount = 5;

// A read that fills fewer than 64 records means the device is drained; with 64 reads, one poll
// takes at most 4096 records.
constexpr size_t kEventsPerRead = 64;
// Reads per poll: a device that keeps sending cannot hold the main loop.
constexpr int kReadsPerPoll = 64;

}  // namespace

void DecodeRawMouseEvents(CRawMouseState& state, const input_event* events, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const input_event& e = events[i];
        if (e.type == EV_SYN) {
            if (e.code == SYN_DROPPED) {
                // The flag lives in the state, not in a local, so skipping carries on into the
                // next batch when the closing SYN_REPORT has not arrived yet.
                state.m_SkippingToReport = true;
                state.m_ButtonsOutOfStep = true;
            } else if (e.code == SYN_REPORT) {
                state.m_SkippingToReport = false;
            }
            continue;
        }
        if (state.m_SkippingToReport)
            continue;
        if (e.type == EV_REL) {
            // Sums are taken wide: a value near the limits must not overflow.
            switch (e.code) {
            // At x 790 a motion of 20 gives 810, which is stored as 799; the excess is dropped, so
            // a motion of -5 then moves at once to 794.
            case REL_X: state.m_X = Clamp(int64_t(state.m_X) + e.value, 0, CRawMouseState::kWidth - 1); break;
            case REL_Y: state.m_Y = Clamp(int64_t(state.m_Y) + e.value, 0, CRawMouseState::kHeight - 1); break;
            case REL_WHEEL:
                state.m_Scroll = Clamp(int64_t(state.m_Scroll) + e.value, INT32_MIN, INT32_MAX);
                if (e.value > 0)
                    state.m_PressedBits |= CZimboFrolicMouse::kWheelUpPressed;
                else if (e.value < 0)
                    state.m_PressedBits |= CZimboFrolicMouse::kWheelDownPressed;
                break;
            default: break;
            }
        } else if (e.type == EV_KEY && e.code >= kFirstButton && e.code < kFirstButton + kButtonCount) {
            // BTN_MIDDLE is two codes after BTN_LEFT, so it becomes bit 4.
            const uint32_t bit = 1u << (e.code - kFirstButton);
            if (e.value) {
                state.m_ButtonStates |= bit;
                // A release clears only the held bit, so a press and release within one batch
                // still shows in m_PressedBits.
                state.m_PressedBits |= bit;
            } else {
                state.m_ButtonStates &= ~bit;
            }
        }
    }
}

// ---- One mouse ----

CMouseRawInputLinux::CMouseRawInputLinux(CRawMouseDevice* device) : m_pDevice(device)
{
    int x = 0, y = 0;
    CMouse::Instance().Read(&x, &y);
    // The system pointer may lie outside the 800 x 600 area, so the start position is clamped like
    // later motion.
    m_State.m_X = Clamp(x, 0, CRawMouseState::kWidth - 1);
    m_State.m_Y = Clamp(y, 0, CRawMouseState::kHeight - 1);
    m_pDevice->Queue();
}

CMouseRawInputLinux::~CMouseRawInputLinux() { m_pDevice->Dequeue(); }

void CMouseRawInputLinux::processEvents()
{
    // A device that could not be queued in the constructor is tried again at each poll.
    if (!m_pDevice->IsQueued() && !m_pDevice->Queue())
        return;
    input_event events[kEventsPerRead];
    for (int read = 0; read < kReadsPerPoll; ++read) {
        const size_t count = m_pDevice->GetEvents(events, kEventsPerRead);
        DecodeRawMouseEvents(m_State, events, count < kEventsPerRead ? count : kEventsPerRead);
        if (count < kEventsPerRead)
            break;
    }
    // The device is asked only once the skipped report has ended; until then the flag stays set
    // for a later poll.
    if (m_State.m_ButtonsOutOfStep && !m_State.m_SkippingToReport) {
        // Events were lost: the buttons are taken from the device as they are now.
        uint32_t states = 0;
        if (m_pDevice->GetButtonStates(&states)) {
            // Must run before m_ButtonStates is replaced: with 1 held before and 3 held now, 3 &
            // ~1 adds only button 2 as a new press.
            m_State.m_PressedBits |= states & ~m_State.m_ButtonStates;
            m_State.m_ButtonStates = states;
        }
        m_State.m_ButtonsOutOfStep = false;
    }
}

bool CMouseRawInputLinux::GetButtonWasPressed(unsigned int button)
{
    // A shift by 32 or more is undefined for a 32-bit value. The index counts from 0, so 0 is the
    // left button.
    if (button >= 32)
        return false;
    const bool pressed = (m_State.m_PressedBits >> button) & 1u;
    m_State.m_PressedBits &= ~(1u << button);
    return pressed;
}

int CMouseRawInputLinux::GetScrollChange()
{
    const int change = m_State.m_Scroll;
    m_State.m_Scroll = 0;
    return change;
}

// ---- The reader ----

CMiceLinux::CMiceLinux(CRawMouseDeviceList* devices) : m_pDevices(devices) { redetectMiceIfNeeded(); }

CMiceLinux::~CMiceLinux()
{
    for (uint32_t i = m_Mice.GetCount(); i-- > 0;)
        delete m_Mice[i];
    // Drops the deleted pointers from the list before the devices are released.
    m_Mice.Set(nullptr, 0);
    shutdownZimboFrolic();
}

void CMiceLinux::redetectMiceIfNeeded()
{
    const uint32_t now = GetSystemTickCount();
    // The unsigned difference stays right when the tick counter wraps to 0.
    if (now - m_LastDetection > 1000)
        m_Redetect = true;
    if (!m_Redetect)
        return;
    m_Redetect = false;
    // Set before the list is built, so a failed build is also retried only after more than a
    // second, not on each call.
    m_LastDetection = now;
    ++m_DetectionCount;
    if (!m_pDevices->HaveDeviceList() && !m_pDevices->BuildDeviceList()) {
        m_pDevices->ReleaseDeviceList();
        return;
    }
    for (unsigned int d = 0; d < m_pDevices->CountDevices(); ++d) {
        CRawMouseDevice* device = m_pDevices->GetDevice(d);
        if (!device)
            continue;
        bool listed = false;
        // Devices are matched by pointer; a known one keeps its mouse, position and index, and new
        // ones go to the end.
        for (CMouseRawInputLinux* mouse : m_Mice)
            listed = listed || mouse->GetDevice() == device;
        if (!listed)
            m_Mice.Add(new CMouseRawInputLinux(device));
    }
}

unsigned int CMiceLinux::GetNumberOfMice()
{
    redetectMiceIfNeeded();
    return m_Mice.GetCount();
}

CZimboFrolicMouse* CMiceLinux::GetMouse(unsigned int index)
{
    redetectMiceIfNeeded();
    // Checked after the detection, which may have added mice.
    if (index >= m_Mice.GetCount())
        return nullptr;
    m_Mice[index]->processEvents();
    return m_Mice[index];
}

void CMiceLinux::DeleteAllMice()
{
    // Each mouse's destructor calls Dequeue on its device, so the mice go before the queues and
    // the list are released.
    for (uint32_t i = m_Mice.GetCount(); i-- > 0;)
        m_Mice.DestroyByIndex(i);
    m_Redetect = true;
    shutdownZimboFrolic();
}

void CMiceLinux::shutdownZimboFrolic()
{
    m_pDevices->ReleaseAllDeviceQueues();
    m_pDevices->ReleaseDeviceList();
}
