// The microsecond counter: its 32-bit cut of the clock and the status printer's settings.
#include <gtest/gtest.h>

#include "runtime/CPUInfo.h"
#include "runtime/PerformanceCounter.h"
#include "runtime/SystemSurfacePrinter.h"

namespace {

// The fake clock below returns this value. It sits at namespace scope so the lambda can read it
// without a capture.
uint64_t g_FakeMicroseconds = 0;

TEST(PerformanceCounterTest, CounterIsTheClockCutTo32Bits)
{
    PerformanceClockFunc old = SetPerformanceCounterClock([] { return g_FakeMicroseconds; });
    EXPECT_EQ(GetPerformanceFrequency(), 1000000u);

    // This time needs more than 32 bits, so the counter can match only if it drops the upper half.
    g_FakeMicroseconds = 1700000000ull * 1000000ull + 123456;
    uint32_t before = GetPerformanceCounter();
    EXPECT_EQ(before, uint32_t(g_FakeMicroseconds));
    // Across the wrap, unsigned differences still measure the elapsed time.
    g_FakeMicroseconds = (g_FakeMicroseconds | 0xFFFFFFFFull) - 10;
    // The low word is now 0xFFFFFFF5. Adding 25 uses 11 steps to reach zero and leaves 14, yet 14
    // minus 0xFFFFFFF5 in 32-bit arithmetic is still 25.
    before = GetPerformanceCounter();
    g_FakeMicroseconds += 25;
    EXPECT_EQ(GetPerformanceCounter(), 14u);
    EXPECT_EQ(uint32_t(GetPerformanceCounter() - before), 25u);

    // The clock is process-wide, so the old one goes back before other tests read it.
    SetPerformanceCounterClock(old);
}

TEST(PerformanceCounterTest, PlatformQueriesAndStatusPrinter)
{
    EXPECT_FALSE(CCPUInfo::Instance().HasMMXSupport());
    EXPECT_EQ(CCPUInfo::Instance().GetType(), 8);

    CSystemSurfacePrinter& p = CSystemSurfacePrinter::Instance();
    EXPECT_EQ(&p, &CSystemSurfacePrinter::Instance());
    p.SetSurfaceWidthAndHeightAndEnable(800, 600);
    EXPECT_TRUE(p.IsEnabled());
    EXPECT_EQ(p.GetSurfaceWidth(), 800u);
    EXPECT_EQ(p.GetSurfaceHeight(), 600u);
    // Even with the printer enabled, Print must return false and write nothing to standard output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.Print("Enumerating Zip Files", true, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
