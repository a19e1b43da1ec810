// Test double of the raw mouse devices: a device list whose devices hand out input_event records
// a test queued (as recorded from a real mouse), and helpers that make the records.
#pragma once

#include <linux/input.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/MiceLinux.h"

// Stands in for raw mouse hardware: a test plugs devices into the list, and the code under test
// builds the list, queues a device and reads back the records the test fed it. Order matters,
// since queuing a device empties its pending records. Plain flags let a test make the list
// unavailable or a device disappear.
inline input_event MouseEvent(uint16_t type, uint16_t code, int32_t value)
{
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}
inline input_event MouseReport() { return MouseEvent(EV_SYN, SYN_REPORT, 0); }

class CScriptedMouseDevice : public CRawMouseDevice {
public:
    bool Queue() override
    {
        if (m_Gone)
            return false;
        // Records fed before this call are dropped, so a test must feed the device after it is
        // queued; queuing again discards whatever was not yet read.
        m_Events.clear();
        m_Queued = true;
        return true;
    }
    void Dequeue() override { m_Queued = false; }
    bool IsQueued() const override { return m_Queued; }
    size_t GetEvents(input_event* events, size_t max) override
    {
        size_t n = 0;
        // Oldest first, leaving the rest for the next call: with three pending and max 2,
        // successive calls return 2, 1 and 0. An unqueued or gone device returns 0 but keeps its
        // records.
        while (m_Queued && !m_Gone && n < max && !m_Events.empty()) {
            events[n++] = m_Events.front();
            m_Events.pop_front();
        }
        return n;
    }
    bool GetButtonStates(uint32_t* states) override
    {
        *states = m_HeldButtons;
        return true;
    }

    // Queues the records, then a report.
    void Feed(std::initializer_list<input_event> events)
    {
        m_Events.insert(m_Events.end(), events);
        m_Events.push_back(MouseReport());
    }

    std::deque<input_event> m_Events;
    uint32_t m_HeldButtons = 0;  // what the device tells when asked afresh
    bool m_Queued = false;
    bool m_Gone = false;
};

class CScriptedMouseDeviceList : public CRawMouseDeviceList {
public:
    explicit CScriptedMouseDeviceList(unsigned int devices = 0)
    {
        for (unsigned int i = 0; i < devices; ++i)
            Plug();
    }
    CScriptedMouseDevice& Plug()
    {
        // Devices are held by pointer, so references returned earlier stay valid when the vector
        // grows.
        m_Devices.push_back(std::make_unique<CScriptedMouseDevice>());
        return *m_Devices.back();
    }
    CScriptedMouseDevice& operator[](size_t i) { return *m_Devices[i]; }

    bool HaveDeviceList() const override { return m_HaveList; }
    bool BuildDeviceList() override
    {
        ++m_Builds;
        // A failed build also hides a list that was available before.
        m_HaveList = m_CanList;
        return m_CanList;
    }
    unsigned int CountDevices() const override { return m_HaveList ? unsigned(m_Devices.size()) : 0u; }
    CRawMouseDevice* GetDevice(unsigned int i) override
    {
        return m_HaveList && i < m_Devices.size() ? m_Devices[i].get() : nullptr;
    }
    void ReleaseAllDeviceQueues() override
    {
        for (auto& device : m_Devices)
            device->Dequeue();
    }
    // The devices and their pending records stay; CountDevices gives 0 and GetDevice null until a
    // build succeeds again.
    void ReleaseDeviceList() override { m_HaveList = false; }

    std::vector<std::unique_ptr<CScriptedMouseDevice>> m_Devices;
    bool m_HaveList = false;
    bool m_CanList = true;
    unsigned int m_Builds = 0;
};
