// Tests of the format-length estimate.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runtime/SprintfLen.h"

namespace {
uint32_t Estimate(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const uint32_t n = GetSprintfResultLen(format, args);
    va_end(args);
    return n;
}
}  // namespace

TEST(SprintfLen, CountsOfTheConversions)
{
    EXPECT_EQ(Estimate("%5.2f", 3.14159), 64u);
    EXPECT_EQ(Estimate("%-10s", "abc"), 10u);
    EXPECT_EQ(Estimate("%.2s", "abcdef"), 2u);
    EXPECT_EQ(Estimate("100%%"), 4u);
    EXPECT_EQ(Estimate("plain"), 5u);
    EXPECT_EQ(Estimate("%d/%u/%i", 1, 2u, 3), 32u * 3 + 2);
    EXPECT_EQ(Estimate("%c", 'x'), 1u);
    EXPECT_EQ(Estimate("%s", "hello"), 5u);
    EXPECT_EQ(Estimate("%100d", 5), 100u);
    EXPECT_EQ(Estimate("%*s", 20, "ab"), 20u);
    EXPECT_EQ(Estimate("%-*s", -20, "ab"), 20u);
    EXPECT_EQ(Estimate("%.*s|", 3, "abcdef"), 4u);
    EXPECT_EQ(Estimate("%#g", 1.0), 66u);
    EXPECT_EQ(Estimate("%S%C", (const void*)nullptr, 65), 0u);
    EXPECT_EQ(Estimate("%ld %lld %s", 5L, 7LL, "abc"), 32u + 1 + 32 + 1 + 3);
    EXPECT_EQ(Estimate("%5", 1), 0u);  // a conversion cut off by the end of the format
    EXPECT_EQ(Estimate("%s", (const char*)nullptr), 6u);
}

TEST(SprintfLen, ArgumentsStayInStepAfterEveryConversion)
{
    // Each argument must be taken off the list by its own conversion: a wrong step would
    // read the text of the last "%s" from the wrong argument.
    EXPECT_EQ(Estimate("%08X %ld %p %f %c %s", 0xBEEFu, 5L, (void*)nullptr, 2.5, 'c', "tail"),
              32u + 1 + 32 + 1 + 2 + 2 * sizeof(void*) + 1 + 64 + 1 + 1 + 1 + 4);
    EXPECT_EQ(Estimate("%zu %hd %s", size_t(3), 4, "end"), 32u + 1 + 32 + 1 + 3);

    // Never below what the formatter produces for the conversions the engine uses.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%08X|%x|%o|%p|%lld", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                  (void*)buffer, -9223372036854775807LL);
    EXPECT_GE(Estimate("%08X|%x|%o|%p|%lld", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, (void*)buffer,
                       -9223372036854775807LL),
              std::string(buffer).size());
}
