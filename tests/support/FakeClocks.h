// Test helper: the two replaceable clocks (the millisecond tick source and the microsecond
// performance counter) held at set values for one test, optionally advancing by a step at every
// read so that waits and fade loops that poll the clock come to an end; and the replaceable sleep,
// which takes no real time: it moves the performance counter on instead.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Hal.h"
#include "runtime/PerformanceCounter.h"

class CFakeClocks {
public:
    explicit CFakeClocks(uint32_t ticks = 1000, uint64_t micros = 1000000)
    {
        s_Ticks = ticks;
        s_TickStep = 0;
        s_TickReads = 0;
        s_Micros = micros;
        s_Sleeps.clear();
        s_YieldMicros = 100;
        m_PreviousTicks = HalSetTickSource(&ReadTicks);
        m_PreviousCounter = SetPerformanceCounterClock(&ReadMicros);
        m_PreviousSleep = SetSleepFunction(&Sleep);
    }
    ~CFakeClocks()
    {
        HalSetTickSource(m_PreviousTicks);
        SetPerformanceCounterClock(m_PreviousCounter);
        SetSleepFunction(m_PreviousSleep);
    }
    CFakeClocks(const CFakeClocks&) = delete;
    CFakeClocks& operator=(const CFakeClocks&) = delete;

    static void SetTicks(uint32_t ticks) { s_Ticks = ticks; }
    static uint32_t GetTicks() { return s_Ticks; }
    // Every read of the tick source after this one moves it on by step milliseconds.
    static void SetTickStep(uint32_t step) { s_TickStep = step; }
    static unsigned long GetTickReads() { return s_TickReads; }
    static void SetMicros(uint64_t micros) { s_Micros = micros; }
    static void AdvanceMicros(uint64_t micros) { s_Micros += micros; }
    static uint64_t GetMicros() { return s_Micros; }

    // Every sleep asked for since the clocks were set up, in microseconds (0: a yield). A sleep
    // moves the performance counter on by its length, a yield by the yield step (100 us).
    static const std::vector<uint32_t>& GetSleeps() { return s_Sleeps; }
    static void ClearSleeps() { s_Sleeps.clear(); }
    static void SetYieldMicros(uint32_t micros) { s_YieldMicros = micros; }

private:
    static uint32_t ReadTicks()
    {
        ++s_TickReads;
        const uint32_t now = s_Ticks;
        s_Ticks += s_TickStep;
        return now;
    }
    static uint64_t ReadMicros() { return s_Micros; }
    static void Sleep(uint32_t micros)
    {
        s_Sleeps.push_back(micros);
        s_Micros += micros ? micros : s_YieldMicros;
    }

    static inline uint32_t s_Ticks = 0;
    static inline uint32_t s_TickStep = 0;
    static inline unsigned long s_TickReads = 0;
    static inline uint64_t s_Micros = 0;
    static inline std::vector<uint32_t> s_Sleeps;
    static inline uint32_t s_YieldMicros = 100;
    HalTickSource m_PreviousTicks;
    PerformanceClockFunc m_PreviousCounter;
    SleepFunc m_PreviousSleep;
};
