// The microsecond performance counter behind the main loop, the scheduler and the
// frame-rate meters. It is 32 bits wide and wraps after 2^32 microseconds (about 71.6 minutes).
#pragma once

#include <cstdint>

// Microseconds of the wall clock, cut to 32 bits.
uint32_t GetPerformanceCounter();
// Counter units per second: 1000000.
uint32_t GetPerformanceFrequency();

// The clock behind the counter: full microseconds (seconds x 1000000 + microseconds).
// Tests install their own; null restores the system clock. Answers the previous clock.
using PerformanceClockFunc = uint64_t (*)();
PerformanceClockFunc SetPerformanceCounterClock(PerformanceClockFunc clock);
