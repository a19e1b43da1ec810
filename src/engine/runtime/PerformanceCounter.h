// The microsecond performance counter behind the main loop, the scheduler and the
// frame-rate meters. It is 32 bits wide and wraps after 2^32 microseconds (about 71.6 minutes).
// Beside it, the replaceable sleep the main loop and the event pump wait with.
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

// Sleeps the calling thread for at least that many microseconds; 0 only gives the processor to
// any other thread that is ready to run. Goes through the installed sleep function.
void SleepForMicroseconds(uint32_t micros);
// The sleep behind SleepForMicroseconds. Tests install their own, so that nothing waits in real
// time; null restores the system's sleep. Answers the previous function.
using SleepFunc = void (*)(uint32_t micros);
SleepFunc SetSleepFunction(SleepFunc sleep);
