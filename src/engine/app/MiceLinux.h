// The multi-mouse reader over raw mouse devices: each device found at detection becomes a
// mouse that keeps its own position in the 800 x 600 logical screen from its relative motion,
// its five buttons and its wheel. The devices come from a list (the kernel's event devices, or
// a scripted list in tests); their events are the kernel's input_event records, decoded by a
// plain function.
#pragma once

#include <linux/input.h>

#include <cstddef>
#include <cstdint>

#include "app/ZimboFrolic.h"
#include "runtime/List.h"

// ---- Decoding ----

// What a raw mouse's events have made of it so far.
struct CRawMouseState {
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    int32_t m_X = 0;       // 0 .. 799
    int32_t m_Y = 0;       // 0 .. 599
    int32_t m_Scroll = 0;  // wheel movement since last asked
    uint32_t m_ButtonStates = 0;
    uint32_t m_PressedBits = 0;
    // The kernel dropped events: everything up to the next report is skipped, and the buttons
    // are to be asked from the device afresh.
    bool m_SkippingToReport = false;
    bool m_ButtonsOutOfStep = false;
};

// Applies the records in order: relative X and Y move the position (clamped to the screen),
// the wheel adds to the scroll (saturating) and sets pressed bit 32 (up) or 64 (down); BTN_LEFT,
// BTN_RIGHT, BTN_MIDDLE, BTN_SIDE and BTN_EXTRA are buttons 1 to 5. Everything else is ignored.
void DecodeRawMouseEvents(CRawMouseState& state, const input_event* events, size_t count);

// ---- Devices ----

// One mouse device.
class CRawMouseDevice {
public:
    virtual ~CRawMouseDevice() = default;
    // Starts collecting events (events from before are dropped); false when the device has gone.
    virtual bool Queue() = 0;
    virtual void Dequeue() = 0;
    virtual bool IsQueued() const = 0;
    // Takes up to max collected events; 0 when none is left (or the device has gone).
    virtual size_t GetEvents(input_event* events, size_t max) = 0;
    // The buttons held now (bit n - 1 for button n); false when the device cannot tell.
    virtual bool GetButtonStates(uint32_t* states) = 0;
};

// The mouse devices of the machine, listed once and kept until released.
class CRawMouseDeviceList {
public:
    virtual ~CRawMouseDeviceList() = default;
    virtual bool HaveDeviceList() const = 0;
    // Lists the mouse devices; false when the devices cannot be listed at all.
    virtual bool BuildDeviceList() = 0;
    virtual unsigned int CountDevices() const = 0;
    virtual CRawMouseDevice* GetDevice(unsigned int index) = 0;
    virtual void ReleaseAllDeviceQueues() = 0;
    virtual void ReleaseDeviceList() = 0;
};

// ---- The reader ----

class CMouseRawInputLinux : public CZimboFrolicMouse {
public:
    // Starts at the system pointer's position, with its device queued.
    explicit CMouseRawInputLinux(CRawMouseDevice* device);
    ~CMouseRawInputLinux() override;
    CMouseRawInputLinux(const CMouseRawInputLinux&) = delete;
    CMouseRawInputLinux& operator=(const CMouseRawInputLinux&) = delete;

    // Takes in every event the device collected.
    void processEvents();

    int GetXPosition() override { return m_State.m_X; }
    int GetYPosition() override { return m_State.m_Y; }
    void SetXPosition(int x) override { m_State.m_X = x; }
    void SetYPosition(int y) override { m_State.m_Y = y; }
    unsigned int GetButtonStates() override { return m_State.m_ButtonStates; }
    void SetButtonStates(unsigned int states) override { m_State.m_ButtonStates = states; }
    bool GetButtonWasPressed(unsigned int button) override;
    int GetScrollChange() override;
    unsigned int GetPressedBits() const { return m_State.m_PressedBits; }
    CRawMouseDevice* GetDevice() const { return m_pDevice; }

private:
    CRawMouseState m_State;
    CRawMouseDevice* m_pDevice;  // not owned
};

class CMiceLinux : public CZimboFrolic {
public:
    // Detects the mice at once. The device list is not owned and must outlive the reader.
    explicit CMiceLinux(CRawMouseDeviceList* devices);
    ~CMiceLinux() override;
    CMiceLinux(const CMiceLinux&) = delete;
    CMiceLinux& operator=(const CMiceLinux&) = delete;

    unsigned int GetNumberOfMice() override;
    CZimboFrolicMouse* GetMouse(unsigned int index) override;
    // Deletes every mouse (last first), releases the device list and detects afresh next time.
    void DeleteAllMice() override;

    // How many detections ran (each walks the device list).
    unsigned int GetDetectionCount() const { return m_DetectionCount; }

private:
    void redetectMiceIfNeeded();
    void shutdownZimboFrolic();

    bool m_Redetect = true;
    uint32_t m_LastDetection = 0;
    CArrayPOD<CMouseRawInputLinux*> m_Mice;
    CRawMouseDeviceList* m_pDevices;
    unsigned int m_DetectionCount = 0;
};

// The kernel's event devices in a folder ("/dev/input"): every "event<n>" this user may read
// that reports relative X and Y and a left button, opened read-only and non-blocking and never
// grabbed, in the order of their numbers. A device that goes away stops reporting and stays
// listed.
class CEvdevMouseDeviceList : public CRawMouseDeviceList {
public:
    explicit CEvdevMouseDeviceList(const char* folder = "/dev/input");
    ~CEvdevMouseDeviceList() override;
    CEvdevMouseDeviceList(const CEvdevMouseDeviceList&) = delete;
    CEvdevMouseDeviceList& operator=(const CEvdevMouseDeviceList&) = delete;

    bool HaveDeviceList() const override { return m_HaveList; }
    bool BuildDeviceList() override;
    unsigned int CountDevices() const override { return m_Devices.GetCount(); }
    CRawMouseDevice* GetDevice(unsigned int index) override;
    void ReleaseAllDeviceQueues() override;
    void ReleaseDeviceList() override;

private:
    char m_Folder[256];
    bool m_HaveList = false;
    CArrayPOD<CRawMouseDevice*> m_Devices;  // owned
};
