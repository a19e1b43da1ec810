// The kernel's input_event records of a raw mouse, as the multi-mouse reader takes them from an
// event device: the input is the records byte for byte. They are decoded in one go and in the
// reader's slices, and polled through a mouse whose device keeps sending them; every state
// stays on the 800 x 600 screen with buttons 1 to 5, and a poll takes a bounded count.
#include <linux/input.h>

#include <cstring>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "app/MiceLinux.h"
#include "app/Mouse.h"

namespace {

// Buttons 1 to 5 (bits 0 to 4); pressed bits add wheel up (32) and down (64).
constexpr uint32_t kButtonBits = 0x1F;
constexpr uint32_t kPressedBits =
    kButtonBits | CZimboFrolicMouse::kWheelUpPressed | CZimboFrolicMouse::kWheelDownPressed;

// What the reader promises a poll takes at most: 64 reads of 64 records.
constexpr size_t kRecordsPerRead = 64;
constexpr size_t kRecordsPerPoll = 64 * kRecordsPerRead;

void RequireOnScreen(int32_t x, int32_t y)
{
    OrbFuzz::Require(x >= 0 && x < CRawMouseState::kWidth, "x within the screen");
    OrbFuzz::Require(y >= 0 && y < CRawMouseState::kHeight, "y within the screen");
}

void RequireSane(const CRawMouseState& state)
{
    RequireOnScreen(state.m_X, state.m_Y);
    OrbFuzz::Require((state.m_ButtonStates & ~kButtonBits) == 0, "buttons 1 to 5 only");
    OrbFuzz::Require((state.m_PressedBits & ~kPressedBits) == 0, "pressed bits of buttons and wheel only");
}

bool SameState(const CRawMouseState& a, const CRawMouseState& b)
{
    return a.m_X == b.m_X && a.m_Y == b.m_Y && a.m_Scroll == b.m_Scroll && a.m_ButtonStates == b.m_ButtonStates &&
           a.m_PressedBits == b.m_PressedBits && a.m_SkippingToReport == b.m_SkippingToReport &&
           a.m_ButtonsOutOfStep == b.m_ButtonsOutOfStep;
}

// A mouse that never stops: it hands out the records over and over, and tells the held buttons
// it was given.
class CEndlessMouse : public CRawMouseDevice {
public:
    CEndlessMouse(const std::vector<input_event>& records, uint32_t held) : m_Records(records), m_Held(held) {}

    bool Queue() override { return m_Queued = true; }
    void Dequeue() override { m_Queued = false; }
    bool IsQueued() const override { return m_Queued; }
    size_t GetEvents(input_event* events, size_t max) override
    {
        OrbFuzz::Require(max <= kRecordsPerRead, "a read asks for at most 64 records");
        size_t n = 0;
        for (; n < max && !m_Records.empty(); ++n) {
            events[n] = m_Records[m_Next];
            m_Next = (m_Next + 1) % m_Records.size();
        }
        m_Taken += n;
        return n;
    }
    bool GetButtonStates(uint32_t* states) override
    {
        *states = m_Held;
        return true;
    }

    size_t m_Taken = 0;

private:
    const std::vector<input_event>& m_Records;
    size_t m_Next = 0;
    uint32_t m_Held;
    bool m_Queued = false;
};

}  // namespace

ORB_FUZZ_TARGET(mouse_events)
{
    std::vector<input_event> records(size / sizeof(input_event));
    if (!records.empty())
        std::memcpy(records.data(), data, records.size() * sizeof(input_event));

    for (const bool farCorner : {false, true}) {
        CRawMouseState start;
        if (farCorner) {
            start.m_X = CRawMouseState::kWidth - 1;
            start.m_Y = CRawMouseState::kHeight - 1;
        }
        CRawMouseState whole = start;
        DecodeRawMouseEvents(whole, records.data(), records.size());
        RequireSane(whole);
        // The reader decodes what each read gave: the slices must come to the same state.
        CRawMouseState sliced = start;
        for (size_t at = 0; at < records.size(); at += kRecordsPerRead) {
            const size_t count = records.size() - at < kRecordsPerRead ? records.size() - at : kRecordsPerRead;
            DecodeRawMouseEvents(sliced, records.data() + at, count);
            RequireSane(sliced);
        }
        OrbFuzz::Require(SameState(whole, sliced), "decoding in slices gives the state of one go");
    }

    // Polled through the reader's mouse, with the held buttons the device tells afresh taken
    // from the input's last byte.
    CMouse::Instance().SystemReportCurrentXY(400, 300);
    CEndlessMouse device(records, size ? data[size - 1] & kButtonBits : 0);
    CMouseRawInputLinux mouse(&device);
    for (int poll = 0; poll < 2; ++poll) {
        const size_t before = device.m_Taken;
        mouse.processEvents();
        OrbFuzz::Require(device.m_Taken - before <= kRecordsPerPoll, "a poll takes at most 64 x 64 records");
        RequireOnScreen(mouse.GetXPosition(), mouse.GetYPosition());
        OrbFuzz::Require((mouse.GetButtonStates() & ~kButtonBits) == 0, "the mouse has buttons 1 to 5 only");
        OrbFuzz::Require((mouse.GetPressedBits() & ~kPressedBits) == 0, "the mouse's pressed bits are known ones");
        for (unsigned int button = 0; button < 8; ++button)
            mouse.GetButtonWasPressed(button);
        mouse.GetScrollChange();
    }
    return 0;
}

ORB_FUZZ_SEEDS(mouse_events)
{
    auto event = [](uint16_t type, uint16_t code, int32_t value) {
        input_event e{};
        e.type = type;
        e.code = code;
        e.value = value;
        return e;
    };
    const input_event report = event(EV_SYN, SYN_REPORT, 0);
    auto bytes = [](const std::vector<input_event>& records) {
        return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(input_event));
    };
    // Motion, a click, the wheel: what a mouse sends, each packet closed by a report.
    seeds.push_back(bytes({event(EV_REL, REL_X, 5), event(EV_REL, REL_Y, -3), report, event(EV_MSC, MSC_SCAN, 90001),
                           event(EV_KEY, BTN_LEFT, 1), report, event(EV_KEY, BTN_LEFT, 0), report,
                           event(EV_REL, REL_WHEEL, 1), event(EV_REL, REL_WHEEL, -2), report}));
    // The kernel dropped events while a button went down: skipped to the next report.
    seeds.push_back(bytes({event(EV_KEY, BTN_RIGHT, 1), report, event(EV_SYN, SYN_DROPPED, 0),
                           event(EV_KEY, BTN_RIGHT, 0), event(EV_REL, REL_X, 40), report, event(EV_KEY, BTN_EXTRA, 1),
                           event(EV_KEY, BTN_SIDE, 1), event(EV_KEY, BTN_MIDDLE, 2), report}));
    // Far throws and extreme values.
    seeds.push_back(
        bytes({event(EV_REL, REL_X, INT32_MAX), event(EV_REL, REL_Y, INT32_MIN), report,
               event(EV_REL, REL_WHEEL, INT32_MAX), event(EV_REL, REL_WHEEL, INT32_MAX), event(EV_REL, REL_HWHEEL, 7),
               event(EV_ABS, ABS_X, 300), event(EV_KEY, BTN_TASK, 1), report}));
    // A long stream of small steps across the reader's slices.
    std::vector<input_event> stream;
    for (int i = 0; i < 100; ++i) {
        stream.push_back(event(EV_REL, i % 2 ? REL_Y : REL_X, i % 7 - 3));
        if (i % 3 == 0)
            stream.push_back(report);
    }
    seeds.push_back(bytes(stream));
}
