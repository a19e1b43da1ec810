// Tests of the 16-bit string functions of CWide.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "runtime/WideStringFunctions.h"

namespace {
// Each byte goes through unsigned char, so 233 becomes unit 233 and not the sign-extended 0xFFE9.
// The added 0 ends the string. A pointer from data() of an unnamed result is valid only to the end
// of the full expression, so a string whose pointers are kept is named first.
std::vector<uint16_t> W(const char* text)
{
    std::vector<uint16_t> out;
    for (; *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    out.push_back(0);
    return out;
}
// Cuts a comparison result down to -1, 0 or 1, so a check depends on the sign and not on the size
// of the difference.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(Wide, ComparisonAcrossWidthsAndCase)
{
    // Where char is signed, char(233) is -23, so equality needs the narrow side read as unsigned.
    const uint16_t e9[] = {233, 0};
    const char e9Byte[] = {char(233), 0};
    EXPECT_EQ(CWide::Strcmp(e9, e9Byte), 0);
    EXPECT_GT(CWide::Strcmp(e9, "a"), 0);

    EXPECT_LT(CWide::Stricmp(W("abc").data(), W("ABD").data()), 0);
    EXPECT_EQ(CWide::Stricmp(W("Hello").data(), "hELLO"), 0);
    // Only a to z fold: E9 and C9 stay different.
    const uint16_t upperE9[] = {201, 0};
    EXPECT_NE(CWide::Stricmp(e9, upperE9), 0);
    // The difference is taken between folded units: "_" (95) against "a" folded to "A" (65).
    EXPECT_GT(CWide::Stricmp(W("_").data(), "a"), 0);

    EXPECT_EQ(CWide::Strncmp(W("abcX").data(), "abcY", 3), 0);
    // A count of 0 compares nothing, so different strings are equal.
    EXPECT_EQ(CWide::Strncmp(W("a").data(), "b", 0), 0);
    // The count passes both ends; the terminator of "ab" against "c" decides.
    EXPECT_EQ(Sign(CWide::Strncmp(W("ab").data(), W("abc").data(), 5)), -1);
    EXPECT_EQ(CWide::Strnicmp(W("ABCx").data(), "abcy", 3), 0);
}

TEST(Wide, CopyingAndSearching)
{
    auto src = W("abc");
    uint16_t dst[6];
    for (uint16_t& u : dst)
        u = 0xFFFF;
    // Three units are copied, two zeros pad up to the count of 5, and dst[5] keeps its 0xFFFF.
    CWide::Strncpy(dst, src.data(), 5);
    EXPECT_EQ(std::vector<uint16_t>(dst, dst + 6), (std::vector<uint16_t>{'a', 'b', 'c', 0, 0, 0xFFFF}));
    CWide::Strncpy(dst, src.data(), 0);
    EXPECT_EQ(dst[0], 'a');
    uint16_t copy[4];
    CWide::Strcpy(copy, src.data());
    EXPECT_EQ(CWide::Strlen(copy), 3u);

    auto hay = W("Hello World");
    EXPECT_EQ(CWide::Strstr(hay.data(), "World"), hay.data() + 6);
    EXPECT_EQ(CWide::Strstr(hay.data(), "world"), nullptr);
    EXPECT_EQ(CWide::Stristr(hay.data(), W("WORLD").data()), hay.data() + 6);
    EXPECT_EQ(CWide::Strstr(hay.data(), ""), hay.data());

    const uint16_t wide[] = {'a', 0x20AC, 'b', 0};
    char out[8] = "zzzzzzz";
    // 0x20AC keeps only its low byte, 0xAC.
    EXPECT_EQ(CWide::UnicodeToAscii(out, wide, 2), 2u);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], char(0xAC));
    EXPECT_EQ(out[2], 'z');  // no terminator
}

TEST(Wide, NumberParsing)
{
    struct Case {
        const char* text;
        int base;
        int32_t value;
        int consumed;  // units taken; 0 when no digit was read
    };
    // The units taken include blanks, sign and prefix: "  42xyz" takes 2 + 2 = 4. "0x" without a
    // hex digit takes just the "0". "zz" is 35 * 36 + 35 = 1295. Values out of range are clamped,
    // yet all their digits are taken.
    const Case cases[] = {
        {"  42xyz", 10, 42, 4},
        {"-17", 10, -17, 3},
        {"+8", 10, 8, 2},
        {"0x1F", 16, 31, 4},
        {"0X1f", 0, 31, 4},
        {"017", 0, 15, 3},
        {"19", 0, 19, 2},
        {"0x", 16, 0, 1},
        {"zz", 36, 1295, 2},
        {"abc", 10, 0, 0},
        {"", 10, 0, 0},
        {"99999999999", 10, INT32_MAX, 11},
        {"-99999999999", 10, INT32_MIN, 12},
        {"2147483647", 10, INT32_MAX, 10},
        {"-2147483648", 10, INT32_MIN, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = W(c.text);
        const uint16_t* end = nullptr;
        EXPECT_EQ(CWide::Strtol(text.data(), &end, c.base), c.value);
        EXPECT_EQ(end - text.data(), c.consumed);
    }
    EXPECT_EQ(CWide::Atoi(W(" -305 ").data()), -305);
    EXPECT_DOUBLE_EQ(CWide::Atof(W("2.5e-1").data()), 0.25);
    // 255 ones make about 1.1e254, just above the bound.
    std::vector<uint16_t> longText(400, '1');
    longText.push_back(0);
    EXPECT_GT(CWide::Atof(longText.data()), 1e250);  // only the first 255 characters count
}
