// Test double of the joystick devices: devices made of plain axes, buttons and hats that a test
// sets directly, put in place of SDL's for the object's lifetime (SDL 1.2 has no virtual joystick).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/JoystickDevice.h"

// Puts itself in place as the joystick source when constructed and restores the former source when
// destroyed, so nested doubles must end in reverse order. A handle from JoystickOpen is the
// address of the CDevice itself, and the per-device queries cast it back. Nothing is copied or
// latched: a value the test writes shows at the next read, and JoystickUpdate merely counts its
// calls.
class CFakeJoysticks : public CJoystickDevices {
public:
    struct CDevice {
        std::string m_Name;
        std::vector<int16_t> m_Axes;
        std::vector<uint8_t> m_Buttons;
        std::vector<uint8_t> m_Hats;
        // When false, JoystickOpen answers null for this device, yet it is still counted and
        // named.
        bool m_CanOpen = true;
    };

    CFakeJoysticks() { m_pPrevious = SetJoystickDevices(this); }
    ~CFakeJoysticks() override { SetJoystickDevices(m_pPrevious); }
    CFakeJoysticks(const CFakeJoysticks&) = delete;
    CFakeJoysticks& operator=(const CFakeJoysticks&) = delete;

    // A device with this many axes, buttons and hats, all at rest.
    CDevice& Add(const std::string& name, int axes = 2, int buttons = 8, int hats = 1)
    {
        // Each device is its own heap object, so the returned reference and handles already given
        // out stay valid when a later Add makes the vector grow.
        m_Devices.push_back(std::make_unique<CDevice>());
        CDevice& device = *m_Devices.back();
        device.m_Name = name;
        device.m_Axes.assign(size_t(axes), 0);
        device.m_Buttons.assign(size_t(buttons), 0);
        device.m_Hats.assign(size_t(hats), 0);
        return device;
    }
    CDevice& operator[](size_t i) { return *m_Devices[i]; }
    unsigned int GetUpdateCount() const { return m_Updates; }
    unsigned int GetOpenCount() const { return m_Opens; }

    int NumJoysticks() override { return int(m_Devices.size()); }
    const char* JoystickName(int index) override
    {
        return index >= 0 && size_t(index) < m_Devices.size() ? m_Devices[size_t(index)]->m_Name.c_str() : nullptr;
    }
    CJoystickHandle* JoystickOpen(int index) override
    {
        if (index < 0 || size_t(index) >= m_Devices.size() || !m_Devices[size_t(index)]->m_CanOpen)
            return nullptr;
        // Counts successful opens only; opening one device twice adds two and gives the same
        // handle.
        ++m_Opens;
        return reinterpret_cast<CJoystickHandle*>(m_Devices[size_t(index)].get());
    }
    void JoystickUpdate() override { ++m_Updates; }
    int NumAxes(CJoystickHandle* j) override { return int(Device(j).m_Axes.size()); }
    int NumButtons(CJoystickHandle* j) override { return int(Device(j).m_Buttons.size()); }
    int NumHats(CJoystickHandle* j) override { return int(Device(j).m_Hats.size()); }
    int16_t GetAxis(CJoystickHandle* j, int axis) override { return At(Device(j).m_Axes, axis); }
    uint8_t GetButton(CJoystickHandle* j, int button) override { return At(Device(j).m_Buttons, button); }
    uint8_t GetHat(CJoystickHandle* j, int hat) override { return At(Device(j).m_Hats, hat); }

private:
    // Needs a non-null handle that came from JoystickOpen; there is no check.
    static CDevice& Device(CJoystickHandle* j) { return *reinterpret_cast<CDevice*>(j); }
    template <class T>
    static T At(const std::vector<T>& values, int i)
    {
        // An index out of range reads as rest: with 2 axes, axis 2 or -1 gives 0.
        return i >= 0 && size_t(i) < values.size() ? values[size_t(i)] : T(0);
    }

    std::vector<std::unique_ptr<CDevice>> m_Devices;
    CJoystickDevices* m_pPrevious = nullptr;
    unsigned int m_Updates = 0;
    unsigned int m_Opens = 0;
};
