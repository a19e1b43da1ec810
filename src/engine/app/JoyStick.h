// CJoyStick: one joystick read as a 32-bit state mask (buttons low, the first hat and the main
// stick's directions high), with a dead zone on the stick and the rule that a bit counts only
// once it has been seen released. The control bindings own one per configuration.
#pragma once

#include <cstdint>

#include "runtime/JString.h"

struct CJoystickHandle;

class CJoyStick {
public:
    // State mask bits.
    static constexpr unsigned int kMaxButtons = 24;
    static constexpr unsigned int kHatLeft = 1u << 24;
    static constexpr unsigned int kHatRight = 1u << 25;
    static constexpr unsigned int kHatUp = 1u << 26;
    static constexpr unsigned int kHatDown = 1u << 27;
    static constexpr unsigned int kStickLeft = 1u << 28;
    static constexpr unsigned int kStickRight = 1u << 29;
    static constexpr unsigned int kStickUp = 1u << 30;
    static constexpr unsigned int kStickDown = 1u << 31;
    // Everything but the stick's directions (what a captured binding may hold).
    static constexpr unsigned int kAllButStick = 0x0FFFFFFFu;

    explicit CJoyStick(unsigned int deviceIndex);

    static unsigned int GetNumDevices();
    // False when the index is not below the device count.
    static bool GetDeviceName(unsigned int index, CJString& name);
    // Whether the device can be opened.
    static bool DeviceIsConnected(unsigned int index);

    // Reads that device from now on; true when it can be opened.
    bool Connect(unsigned int index);
    // Reads the device and answers the state mask (0 when it cannot be opened).
    unsigned int GetState();
    // The name field: empty on this platform (the device's name comes from GetDeviceName).
    CJString GetNameJ() const { return m_Name; }
    static void GetButtonName(unsigned int bit, CJString& name);
    // "Joy " and the names of the set bits, lowest first, joined by "+"; empty for no bits.
    static void GetButtonNameFromBitMask(unsigned int mask, CJString& name);

    unsigned int GetDeviceIndex() const { return m_DeviceIndex; }
    unsigned int GetLastState() const { return m_StateMask; }
    // The stick after the dead zone and scaling, -1 to 1 (0 inside the dead zone).
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    // The raw third and fourth axes, when the device has them.
    float GetThirdAxis() const { return m_ThirdAxis; }
    float GetFourthAxis() const { return m_FourthAxis; }

private:
    unsigned int m_DeviceIndex;
    float m_DeadZoneX = 0.2f;
    float m_DeadZoneY = 0.2f;
    float m_ScaleX = 1.0f / (1.0f - 0.2f);
    float m_ScaleY = 1.0f / (1.0f - 0.2f);
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_ThirdAxis = 0.0f;
    float m_FourthAxis = 0.0f;
    unsigned int m_StateMask = 0;
    CJString m_Name;
    unsigned int m_ReleasedMask = 0;
};

// The opened device of an index, opened on first use and kept open until exit; null when it
// cannot be opened (nothing is kept then).
CJoystickHandle* GetOpenedJoystick(unsigned int index);
