// One joystick as a state mask.
#include "app/JoyStick.h"

#include "platform/JoystickDevice.h"
#include "runtime/List.h"

namespace {

// Handles by device index, null for devices not opened yet. Devices put in place for tests
// bring their own handles, so the cache starts afresh whenever they change.
struct COpenedJoysticks {
    CArrayPOD<CJoystickHandle*> m_Handles;
    // The device generation m_Handles was filled from; a different current one means the handles
    // are stale.
    uint32_t m_Generation = 0;
};

COpenedJoysticks& OpenedJoysticks()
{
    static COpenedJoysticks s_pOpenedJoysticks;
    if (s_pOpenedJoysticks.m_Generation != GetJoystickDevicesGeneration()) {
        s_pOpenedJoysticks.m_Handles.Set(nullptr, 0);
        s_pOpenedJoysticks.m_Generation = GetJoystickDevicesGeneration();
    }
    return s_pOpenedJoysticks;
}

// The stick value after the dead zone: 0 inside it, the rest scaled back to the full range.
float ApplyDeadZone(float value, float deadZone, float scale)
{
    // Taking the dead zone off before scaling makes the value start from 0 at the zone's edge
    // instead of jumping. With a dead zone of 0.2 and a scale of 1.25, 0.6 becomes 0.5 and -1
    // stays -1.
    if (value < -deadZone)
        return (value + deadZone) * scale;
    if (value > deadZone)
        return (value - deadZone) * scale;
    return 0.0f;
}

}  // namespace

CJoystickHandle* GetOpenedJoystick(unsigned int index)
{
    CJoystickDevices& devices = GetJoystickDevices();
    // Only a listed device can be opened, so an index from the settings never sizes the cache.
    const int count = devices.NumJoysticks();
    // The sign is tested first, since the cast would turn a negative count into a huge bound.
    if (count <= 0 || index >= unsigned(count))
        return nullptr;
    COpenedJoysticks& opened = OpenedJoysticks();
    if (index < opened.m_Handles.GetCount() && opened.m_Handles[index])
        return opened.m_Handles[index];
    CJoystickHandle* handle = devices.JoystickOpen(int(index));
    if (!handle)
        return nullptr;
    // Pads with nulls up to the index: opening device 2 first leaves slots 0 and 1 null, which the
    // lookup above reads as not opened yet.
    while (opened.m_Handles.GetCount() <= index)
        opened.m_Handles.Add(nullptr);
    opened.m_Handles[index] = handle;
    return handle;
}

// The returned handle is ignored; the call only fills the cache, and GetState looks the device up
// again.
CJoyStick::CJoyStick(unsigned int deviceIndex) : m_DeviceIndex(deviceIndex) { GetOpenedJoystick(deviceIndex); }

unsigned int CJoyStick::GetNumDevices()
{
    const int count = GetJoystickDevices().NumJoysticks();
    return count > 0 ? unsigned(count) : 0u;
}

bool CJoyStick::GetDeviceName(unsigned int index, CJString& name)
{
    if (index >= GetNumDevices())
        return false;
    name = GetJoystickDevices().JoystickName(int(index));
    return true;
}

bool CJoyStick::DeviceIsConnected(unsigned int index) { return GetOpenedJoystick(index) != nullptr; }

bool CJoyStick::Connect(unsigned int index)
{
    // The index is kept even when opening fails, so each later GetState tries that device again.
    m_DeviceIndex = index;
    return GetOpenedJoystick(index) != nullptr;
}

unsigned int CJoyStick::GetState()
{
    CJoystickDevices& devices = GetJoystickDevices();
    devices.JoystickUpdate();
    unsigned int raw = 0;
    // Cleared first, so a missing device or axis reads as centred. The third and fourth axes are
    // not cleared and keep their last reading.
    m_X = m_Y = 0.0f;
    if (CJoystickHandle* joystick = GetOpenedJoystick(m_DeviceIndex)) {
        const int axes = devices.NumAxes(joystick);
        if (axes > 0)
            m_X = ApplyDeadZone(float(devices.GetAxis(joystick, 0)) / 32767.0f, m_DeadZoneX, m_ScaleX);
        if (axes > 1)
            m_Y = ApplyDeadZone(float(devices.GetAxis(joystick, 1)) / 32767.0f, m_DeadZoneY, m_ScaleY);
        // Comparing with exact zero is enough because ApplyDeadZone returns exactly 0 inside the
        // zone. Negative Y is up, and a diagonal sets one bit for each axis.
        if (m_Y < 0.0f)
            raw |= kStickUp;
        else if (m_Y > 0.0f)
            raw |= kStickDown;
        if (m_X < 0.0f)
            raw |= kStickLeft;
        else if (m_X > 0.0f)
            raw |= kStickRight;

        int buttons = devices.NumButtons(joystick);
        // Buttons may only fill bits 0 to 23; a 25th would land on kHatLeft.
        if (buttons > int(kMaxButtons))
            buttons = int(kMaxButtons);
        for (int i = 0; i < buttons; ++i)
            if (devices.GetButton(joystick, i))
                raw |= 1u << i;

        if (devices.NumHats(joystick) > 0) {
            const uint8_t hat = devices.GetHat(joystick, 0);
            if (hat & kJoystickHatUp)
                raw |= kHatUp;
            if (hat & kJoystickHatDown)
                raw |= kHatDown;
            if (hat & kJoystickHatLeft)
                raw |= kHatLeft;
            if (hat & kJoystickHatRight)
                raw |= kHatRight;
        }
        if (axes > 2)
            m_ThirdAxis = float(devices.GetAxis(joystick, 2));
        if (axes > 3)
            m_FourthAxis = float(devices.GetAxis(joystick, 3));
    }
    // A bit held since before this object existed counts only after it has been let go once.
    m_ReleasedMask |= ~raw;
    // A button held at the first call gives raw 1, a released mask of 0xFFFFFFFE and the answer 0;
    // once let go, its bit joins the mask and the next press gives 1. The mask only gains bits,
    // and a call without an opened device marks them all as released.
    m_StateMask = raw & m_ReleasedMask;
    return m_StateMask;
}

void CJoyStick::GetButtonName(unsigned int bit, CJString& name)
{
    // Must stay in the order of the mask bits from 24 up, as the index is the bit less 24: bit 26
    // gives "Hat Up".
    static const char* const kHighNames[] = {"Hat Left", "Hat Right", "Hat Up", "Hat Down",
                                             "Left",     "Right",     "Up",     "Down"};
    if (bit < kMaxButtons)
        name.Format("Button %d", int(bit));
    else if (bit < 32)
        name = kHighNames[bit - kMaxButtons];
    else
        name.Empty();
}

void CJoyStick::GetButtonNameFromBitMask(unsigned int mask, CJString& name)
{
    name.Empty();
    if (!mask)
        return;
    name = "Joy ";
    bool first = true;
    // A mask of 0x01000001 becomes "Joy Button 0+Hat Left".
    for (unsigned int bit = 0; bit < 32; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (!first)
            name += "+";
        first = false;
        CJString part;
        GetButtonName(bit, part);
        name += part;
    }
}
