/*
 * Checks the section profiler and the frame rate average against a clock that moves only through
 * Advance, so every expected time is exact. The fixture installs that clock and turns profiling on
 * through request flags, which take effect when EndEverything closes a frame. A test then brackets
 * its work with BeginEverything and EndEverything and enters sections in between; closing the
 * frame moves the figures of the frame into the sums. The last two tests do without the fixture:
 * one needs profiling off and the other does not use sections, so both swap the clock themselves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/FPS.h"
#include "runtime/Performance.h"
#include "runtime/PerformanceCounter.h"

namespace {

// A clock that moves only when the test says so.
uint64_t g_Now = 0;
// Reads the shared time without changing it, so two readings with no Advance between them differ
// by zero.
uint64_t FakeClock()
{
    return g_Now;
}

void Advance(uint64_t microseconds)
{
    g_Now += microseconds;
}

// Switches profiling on with the fake clock (so the calibrated overhead is 0) and off again.
class ProfilerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The clock must be in place before profiling is switched on, because the overhead is
        // calibrated with it and comes out as 0 only if time stands still.
        m_OldClock = SetPerformanceCounterClock(&FakeClock);
        g_Now = 1000000;
        // The two flags are only a request: the first says that a change is wanted, the second
        // gives the new state. EndEverything carries it out.
        CPerformanceMonitor::s_ChangeEnableAfterNextReset = true;
        CPerformanceMonitor::s_NewEnableAfterNextReset = true;
        CPerformanceMonitor::EndEverything();
        ASSERT_TRUE(CPerformanceMonitor::s_SomethingIsEnabled);
        ASSERT_EQ(CPerformanceMonitor::GetOverhead(), 0u);
    }
    void TearDown() override
    {
        CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
        // Sections local to a test are destroyed before this runs, so the loop clears requests
        // left on the longer-lived ones. A request left standing could keep measurement on for
        // later tests.
        for (unsigned int i = 0; i < list->GetNumItems(); ++i)
            list->GetMonitor(i)->SetEnableRequested(false);
        CPerformanceMonitor::s_ChangeEnableAfterNextReset = true;
        CPerformanceMonitor::s_NewEnableAfterNextReset = false;
        CPerformanceMonitor::EndEverything();
        CPerformanceMonitor::EndEverything();
        EXPECT_FALSE(CPerformanceMonitor::s_SomethingIsEnabled);
        // The real clock returns only after profiling is off, so no section mixes readings from
        // two clocks.
        SetPerformanceCounterClock(m_OldClock);
    }

    PerformanceClockFunc m_OldClock = nullptr;
};

}  // namespace

TEST_F(ProfilerTest, EnterExitAccounting)
{
    CPerformanceMonitor outer("Test_Outer");
    CPerformanceMonitor inner("Test_Inner");

    // Times from here: outer runs from 0 to 26 and from 28 to 32, inner from 10 to 23. The nested
    // inner entry at 15 and its exit at 22 change neither the time nor the count.
    CPerformanceMonitor::BeginEverything();
    outer.Enter();
    Advance(10);
    inner.Enter();
    Advance(5);
    inner.Enter();  // recursion: counted once, on the outermost exit
    Advance(7);
    inner.Exit();
    Advance(1);
    inner.Exit();
    Advance(3);
    outer.Exit();
    Advance(2);
    outer.Enter();
    Advance(4);
    outer.Exit();

    // The figures of the frame are read while it is still open, since closing it resets them.
    // Inner has 5 + 7 + 1 = 13, and outer keeps 26 - 13 = 13 of its first run as its own.
    EXPECT_EQ(inner.GetInclusiveTimeThisFrame(), 13u);
    EXPECT_EQ(inner.GetOwnTimeThisFrame(), 13u);
    EXPECT_EQ(inner.GetEnterCountThisFrame(), 1u);
    EXPECT_EQ(outer.GetInclusiveTimeThisFrame(), 26u + 4u);
    EXPECT_EQ(outer.GetOwnTimeThisFrame(), 13u + 4u) << "time in the called section is not own time";
    EXPECT_EQ(outer.GetEnterCountThisFrame(), 2u);
    CPerformanceMonitor::EndEverything();

    CPerformanceMonitor& everything = CPerformanceMonitor::Everything();
    // The frame lasted 32 microseconds and outer covered 30 of them. The gap of 2 between its two
    // runs is the frame's own time.
    EXPECT_EQ(everything.GetInclusiveTimeSum(), 32u);
    EXPECT_EQ(everything.GetOwnTimeSum(), 2u);
    EXPECT_EQ(outer.GetInclusiveTimeSum(), 30u);
    EXPECT_EQ(outer.GetFramesRecorded(), 1u);
    EXPECT_EQ(outer.GetInclusiveTimeThisFrame(), 0u) << "the frame was closed";
}

TEST_F(ProfilerTest, HistoryCoversTheLast90Frames)
{
    // The third argument of 0 gives a count scale of 1000, as the next check shows.
    CPerformanceMonitor section("Test_History", PMON_RECURSION_ALLOWED, 0.0f);
    EXPECT_EQ(section.GetCountScale(), 1000.0f);
    unsigned int expectedTime = 0, expectedCount = 0;
    for (unsigned int frame = 1; frame <= 100; ++frame) {
        CPerformanceMonitor::BeginEverything();
        // Frames have one to three entries of differing length, so dropping the wrong frame from
        // the history would change the sums. Frame 11, the oldest one kept, adds 3 entries and 33
        // microseconds.
        for (unsigned int k = 0; k < frame % 3 + 1; ++k) {
            section.Enter();
            Advance(frame);
            section.Exit();
        }
        CPerformanceMonitor::EndEverything();
        // Of 100 frames the first 10 have fallen out of the 90-frame window, so only frames 11 to
        // 100 are expected.
        if (frame > 10) {
            expectedTime += frame * (frame % 3 + 1);
            expectedCount += frame % 3 + 1;
        }
    }
    EXPECT_EQ(section.GetFramesRecorded(), 90u);
    EXPECT_EQ(section.GetInclusiveTimeSum(), expectedTime);
    EXPECT_EQ(section.GetOwnTimeSum(), expectedTime);
    EXPECT_EQ(section.GetEnterCountSum(), expectedCount);
}

TEST_F(ProfilerTest, OnlyEnabledSectionsAndWhatTheyCallAreMeasured)
{
    CPerformanceMonitor enabled("Test_Enabled");
    CPerformanceMonitor other("Test_Other");
    enabled.SetEnableRequested(true);
    CPerformanceMonitor::EndEverything();  // the request takes effect at the frame end
    ASSERT_TRUE(enabled.GetEnabled());

    CPerformanceMonitor::BeginEverything();
    other.Enter();  // outside any enabled section: not measured
    Advance(5);
    other.Exit();
    enabled.Enter();
    Advance(1);
    other.Enter();
    Advance(2);
    other.Exit();
    enabled.Exit();
    CPerformanceMonitor::EndEverything();

    // Only the second call of other counts, as it ran inside the enabled section. That section
    // lasted 1 + 2 = 3, of which 1 is its own.
    EXPECT_EQ(other.GetEnterCountSum(), 1u);
    EXPECT_EQ(other.GetInclusiveTimeSum(), 2u);
    EXPECT_EQ(enabled.GetInclusiveTimeSum(), 3u);
    EXPECT_EQ(enabled.GetOwnTimeSum(), 1u);
    EXPECT_EQ(CPerformanceMonitor::Everything().GetEnterCountSum(), 1u)
        << "the frame itself is always bracketed";
}

TEST_F(ProfilerTest, KeyboardControl)
{
    CPerformanceMonitor a("Test_KeyA");
    CPerformanceMonitor b("Test_KeyB");
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();

    // Before anything was entered the cursor search still ends.
    EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(15));
    EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(7));

    CPerformanceMonitor::BeginEverything();
    a.Enter();
    Advance(50);
    a.Exit();
    b.Enter();
    Advance(10);
    b.Exit();
    // The frame has to be closed first, because the cursor search goes by the entry counts summed
    // over finished frames.
    CPerformanceMonitor::EndEverything();

    // The cursor visits only sections that were entered.
    for (unsigned int key : {15u, 7u}) {
        bool visitedA = false, visitedB = false;
        // One press for each listed section is enough for the cursor to come round to both entered
        // ones, whichever way the key moves it.
        for (unsigned int step = 0; step < list->GetNumItems(); ++step) {
            EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(key));
            CPerformanceMonitor* m = list->GetMonitor(CPerformanceMonitor::s_PMonCursor);
            ASSERT_NE(m, nullptr);
            EXPECT_NE(m->GetEnterCountSum(), 0u) << m->GetName();
            visitedA |= m == &a;
            visitedB |= m == &b;
        }
        EXPECT_TRUE(visitedA && visitedB) << "key " << key;
    }

    // The loop ends only because the cursor can reach this section, which the presses above have
    // checked.
    while (list->GetMonitor(CPerformanceMonitor::s_PMonCursor) != &a)
        CPerformanceMonitor::HandleKeyboardControl(15);
    // Key 14 sets the request on the section under the cursor and key 5 clears it. Neither needs a
    // frame end for the request itself to change.
    EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(14));
    EXPECT_TRUE(a.GetEnableRequested());
    EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(5));
    EXPECT_FALSE(a.GetEnableRequested());

    // After key 124 the list must run from the highest weight to the lowest. Indexes taken before
    // it may name other sections afterwards.
    EXPECT_TRUE(CPerformanceMonitor::HandleKeyboardControl(124));
    for (unsigned int i = 1; i < list->GetNumItems(); ++i)
        EXPECT_GE(list->GetMonitor(i - 1)->GetWeight(), list->GetMonitor(i)->GetWeight());
    // 50 microseconds against 10 in the same frame give the first section the greater weight.
    EXPECT_GT(a.GetWeight(), b.GetWeight());

    EXPECT_FALSE(CPerformanceMonitor::HandleKeyboardControl('x'));
}

TEST(Profiler, OffCostsNothingAndIgnoresKeys)
{
    // Relies on profiling being off at the start, which the fixture's TearDown restores after each
    // of its tests.
    ASSERT_FALSE(CPerformanceMonitor::s_SomethingIsEnabled);
    PerformanceClockFunc old = SetPerformanceCounterClock(&FakeClock);
    CPerformanceMonitor section("Test_Off");
    section.Enter();
    Advance(100);
    section.Exit();
    CPerformanceMonitor::EndEverything();
    EXPECT_EQ(section.GetFramesRecorded(), 0u);
    EXPECT_EQ(section.GetEnterCountThisFrame(), 0u);
    // Key 14 is accepted while profiling is on, so the refusal here comes from the profiler being
    // off.
    EXPECT_FALSE(CPerformanceMonitor::HandleKeyboardControl(14));
    SetPerformanceCounterClock(old);

    // Sections are listed by name from construction to destruction.
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    unsigned int index = list->Find("test_off");
    ASSERT_NE(index, CVirtualArray::NotFound);
    EXPECT_STREQ(list->GetString(index), "Test_Off");
    EXPECT_NE(list->Find("Everything"), CVirtualArray::NotFound);
    EXPECT_NE(list->Find("VirtualArray_Find"), CVirtualArray::NotFound);
}

TEST(FrameRate, AveragesTheLast30Frames)
{
    PerformanceClockFunc old = SetPerformanceCounterClock(&FakeClock);
    g_Now = 5000000;
    CFrameRate rate;
    for (int call = 1; call <= 30; ++call) {
        // A rate needs 30 complete frame times. The first call only starts the timing, so calls 1
        // to 30 return 0 and call 31 gives about 60.
        EXPECT_EQ(rate.UpdateAndRead(), 0.0f) << "call " << call;
        Advance(16667);
    }
    EXPECT_FLOAT_EQ(rate.UpdateAndRead(), 1000000.0f * 30 / (30 * 16667.0f));

    Advance(3000000);  // a pause counts as one second
    // The 3 seconds enter the window as 1000000 microseconds and push out one ordinary frame,
    // which leaves 29 of 16667 and a rate of about 20.2.
    EXPECT_FLOAT_EQ(rate.UpdateAndRead(), 1000000.0f * 30 / (29 * 16667.0f + 1000000.0f));

    // MarkBegin restarts the current frame; Reset empties the window.
    Advance(500);
    rate.MarkBegin();
    Advance(16667);
    // The 500 microseconds before MarkBegin are not in the sum. The window holds 28 ordinary
    // frames, the pause and the restarted frame, again 30 in all.
    EXPECT_FLOAT_EQ(rate.UpdateAndRead(), 1000000.0f * 30 / (28 * 16667.0f + 1000000.0f + 16667.0f));
    rate.Reset();
    // The average is 0 again until the window has refilled.
    EXPECT_EQ(rate.UpdateAndRead(), 0.0f);
    SetPerformanceCounterClock(old);
}
