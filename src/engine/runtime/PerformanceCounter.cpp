// The microsecond performance counter over the wall clock.
#include "runtime/PerformanceCounter.h"

#include <sched.h>
#include <sys/time.h>
#include <time.h>

#include <cerrno>

namespace {

// Supplies the time of day in microseconds and the wait, each through a function pointer that
// starts on the system's version and can be swapped.
uint64_t SystemClock()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return uint64_t(tv.tv_sec) * 1000000u + uint64_t(tv.tv_usec);
}

PerformanceClockFunc s_Clock = SystemClock;

void SystemSleep(uint32_t micros)
{
    if (micros == 0) {
        sched_yield();
        return;
    }
    // nanosleep wants the nanosecond part below 1000000000, so whole seconds are split off:
    // 1500000 becomes 1 s and 500000000 ns.
    timespec left{time_t(micros / 1000000u), long(micros % 1000000u) * 1000L};
    // A signal cuts the sleep short: sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

SleepFunc s_Sleep = SystemSleep;

}  // namespace

uint32_t GetPerformanceCounter()
{
    return uint32_t(s_Clock());
}

uint32_t GetPerformanceFrequency()
{
    return 1000000;
}

PerformanceClockFunc SetPerformanceCounterClock(PerformanceClockFunc clock)
{
    PerformanceClockFunc old = s_Clock;
    // Null falls back to the system clock, so GetPerformanceCounter can call through s_Clock
    // unchecked.
    s_Clock = clock ? clock : SystemClock;
    return old;
}

void SleepForMicroseconds(uint32_t micros) { s_Sleep(micros); }

SleepFunc SetSleepFunction(SleepFunc sleep)
{
    SleepFunc old = s_Sleep;
    s_Sleep = sleep ? sleep : SystemSleep;
    return old;
}
