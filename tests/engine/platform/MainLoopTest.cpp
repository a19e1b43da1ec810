// The main loop's pass: the event pump, the program's pass, then the wait for the next step (one
// sleep), all on the fake clocks and sleep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeClocks.h"
#include "RecordingEventSink.h"
#include "SdlEvents.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"

namespace {

using Sleeps = std::vector<uint32_t>;

}  // namespace

TEST(MainLoopWait, OneSleepOfTheWholeWaitAndNoYields)
{
    const uint64_t wrap = uint64_t(1) << 32;
    const struct {
        uint64_t start;
        uint32_t wait;
        Sleeps sleeps;
    } cases[] = {
        {1000000, 0, {}},               // a step is due: no wait
        {1000000, 16667, {16667}},      // a whole step
        {wrap - 5000, 16667, {16667}},  // the counter wraps during the wait
        {1000000, 50, {50}},            // a short wait sleeps too
    };
    for (const auto& c : cases) {
        CFakeClocks clocks(1000, c.start);
        WaitForNextMainLoopStep(c.wait);
        EXPECT_EQ(CFakeClocks::GetSleeps(), c.sleeps) << c.wait;
        EXPECT_EQ(CFakeClocks::GetMicros() - c.start, c.wait);
    }
}

namespace {

class MainLoopPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrainSdlEvents();
        ResetEventPumpState();
        s_Sink.Clear();
        s_Sink.m_SleepWhileInactive = false;
        s_Wait = 8000;
        m_PreviousSink = SetSystemEventSink(&s_Sink);
    }
    void TearDown() override
    {
        DrainSdlEvents();
        SetSystemEventSink(m_PreviousSink);
        ResetEventPumpState();
    }

    // The program's pass: logged among the pump's calls; answers the wait the test set.
    static uint32_t Pass()
    {
        s_Sink.Log("pass");
        return s_Wait;
    }
    static void RunPass() { RunMainLoopPass(CProgramEntry{nullptr, &Pass}); }

    static inline CRecordingEventSink s_Sink;
    static inline uint32_t s_Wait = 0;
    CSystemEventSink* m_PreviousSink = nullptr;
    CFakeClocks m_Clocks;
};

SleepFunc s_FakeSleep = nullptr;

// The fake sleep, with a mouse motion arriving while the loop sleeps.
void SleepWhileThePointerMoves(uint32_t micros)
{
    if (micros)
        PushMouseMotion(5, 5);
    s_FakeSleep(micros);
}

}  // namespace

TEST_F(MainLoopPassTest, EventsArrivingDuringTheWaitAreHandledByTheNextPumpBeforeItsPass)
{
    PushActiveEvent(true);
    s_FakeSleep = SetSleepFunction(&SleepWhileThePointerMoves);
    RunPass();
    EXPECT_EQ(s_Sink.m_Calls, (std::vector<std::string>{"active 1", "sound 1", "pass"}));
    EXPECT_EQ(CFakeClocks::GetSleeps(), Sleeps{8000}) << "the wait the pass asked for";

    s_Sink.Clear();
    CFakeClocks::ClearSleeps();
    s_Wait = 0;
    RunPass();
    SetSleepFunction(s_FakeSleep);
    EXPECT_EQ(s_Sink.m_Calls, (std::vector<std::string>{"move 5,5", "visible 1", "pass"}));
    EXPECT_TRUE(CFakeClocks::GetSleeps().empty()) << "a step is due: no wait";
}

TEST_F(MainLoopPassTest, WhileThePumpPausesForAnInactiveApplicationThatPauseAlonePacesTheLoop)
{
    s_Sink.m_SleepWhileInactive = true;
    // The game's set-up pumps too: it is never paused.
    ProcessSystemEvents();
    EXPECT_TRUE(CFakeClocks::GetSleeps().empty()) << "no pause before the main loop runs";
    SetMainLoopIsRunning(true);
    RunPass();
    SetMainLoopIsRunning(false);
    EXPECT_EQ(s_Sink.m_Calls, std::vector<std::string>{"pass"});
    EXPECT_EQ(CFakeClocks::GetSleeps(), Sleeps{50000}) << "the pump's pause, and no wait after the pass";

    CFakeClocks::ClearSleeps();
    PushActiveEvent(true);
    RunPass();
    EXPECT_EQ(CFakeClocks::GetSleeps(), Sleeps{8000}) << "active: the pass's wait";
}
