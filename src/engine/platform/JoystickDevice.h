// The joystick devices as the engine reads them: a small interface over SDL's joystick calls
// (count, names, opening, axes, buttons, hats), so tests can feed devices of their own since
// SDL 1.2 has no virtual joystick.
#pragma once

#include <cstdint>

// An opened device (SDL's joystick handle in the SDL layer).
struct CJoystickHandle;

// Hat positions, bit for bit as SDL reports them; diagonals combine two bits.
enum : uint8_t {
    kJoystickHatCentred = 0,
    kJoystickHatUp = 1,
    kJoystickHatRight = 2,
    kJoystickHatDown = 4,
    kJoystickHatLeft = 8,
};

class CJoystickDevices {
public:
    virtual ~CJoystickDevices() = default;

    virtual int NumJoysticks() = 0;
    // The device's name, or null for an index that is not a device.
    virtual const char* JoystickName(int index) = 0;
    // Null when the device cannot be opened. A handle stays valid while these devices are in place.
    virtual CJoystickHandle* JoystickOpen(int index) = 0;
    // Reads the state of every opened device.
    virtual void JoystickUpdate() = 0;
    virtual int NumAxes(CJoystickHandle* joystick) = 0;
    virtual int NumButtons(CJoystickHandle* joystick) = 0;
    virtual int NumHats(CJoystickHandle* joystick) = 0;
    // -32768 .. 32767.
    virtual int16_t GetAxis(CJoystickHandle* joystick, int axis) = 0;
    // 1 pressed, 0 released.
    virtual uint8_t GetButton(CJoystickHandle* joystick, int button) = 0;
    // The kJoystickHat bits.
    virtual uint8_t GetHat(CJoystickHandle* joystick, int hat) = 0;
};

// The devices in use: SDL's joysticks unless others were put in place. SetJoystickDevices(null)
// restores SDL's; it answers the previous devices (null when they were SDL's).
CJoystickDevices& GetJoystickDevices();
CJoystickDevices* SetJoystickDevices(CJoystickDevices* devices);
// Changes whenever other devices are put in place, so that caches of opened handles know to
// forget them.
uint32_t GetJoystickDevicesGeneration();
