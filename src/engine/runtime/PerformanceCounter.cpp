// The microsecond performance counter over the wall clock.
#include "runtime/PerformanceCounter.h"

#include <sys/time.h>

namespace {

uint64_t SystemClock()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return uint64_t(tv.tv_sec) * 1000000u + uint64_t(tv.tv_usec);
}

PerformanceClockFunc s_Clock = SystemClock;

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
    s_Clock = clock ? clock : SystemClock;
    return old;
}
