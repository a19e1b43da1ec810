// Tests of the in-place 8-bit text functions and hex conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/StringParse.h"

TEST(StringParse, HexConversion)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    // The result counts bytes written, two digits to a byte, and the last argument limits bytes
    // rather than digits.
    EXPECT_EQ(HexStringToBin(bytes, "0A1b", 4), 2u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 27);

    // 0xEE marks a byte that must stay untouched. The odd third digit has no partner, so it is
    // dropped and only one byte is written.
    uint8_t one[4] = {0, 0xEE, 0, 0};
    EXPECT_EQ(HexStringToBin(one, "0A1", 4), 1u);
    EXPECT_EQ(one[0], 10);
    EXPECT_EQ(one[1], 0xEE);

    uint8_t limited[2] = {0, 0xEE};
    // Six digits would make three bytes, but the limit of 1 stops after the first.
    EXPECT_EQ(HexStringToBin(limited, "FFFFFF", 1), 1u);
    EXPECT_EQ(limited[1], 0xEE);

    const uint8_t data[] = {0x00, 0x7F, 0xA5, 0xFF};
    // Four bytes need eight digits and the terminator.
    char text[9];
    BinToHexString(text, data, 4);
    EXPECT_STREQ(text, "007FA5FF");
    uint8_t back[4];
    EXPECT_EQ(HexStringToBin(back, text, 4), 4u);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
}

TEST(StringParse, PrefixesAndSuffixes)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool stripped;
        const char* result;
    };
    // An empty suffix counts as absent. "TGA" is shorter than ".TGA", so the comparison must not
    // start before the text, while a text equal to the suffix is stripped to nothing.
    const Case cases[] = {
        {"Image.TGA", ".tga", true, "Image"},
        {"Image.TGA", "", false, "Image.TGA"},
        {"TGA", ".TGA", false, "TGA"},
        {".tga", ".TGA", true, ""},
        {"Image.png", ".tga", false, "Image.png"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(StripSufixIfPresent(buffer, c.suffix), c.stripped) << c.text;
        EXPECT_STREQ(buffer, c.result);
    }
    // The functions edit the text in place, so it has to be a writable array and not a literal.
    char path[] = "DATA/Frames/x";
    EXPECT_TRUE(StripPrefixIfPresent(path, "data/"));
    EXPECT_STREQ(path, "Frames/x");
    // The first six letters agree but "x" meets "/", and a failed match must leave the text as it
    // was.
    EXPECT_FALSE(StripPrefixIfPresent(path, "Framesx"));
    EXPECT_STREQ(path, "Frames/x");
}

TEST(StringParse, WhiteSpaceAndEditing)
{
    // The terminator counts as white space, but the vertical tab does not, which differs from the
    // standard isspace.
    EXPECT_TRUE(IsWhiteSpace(0));
    EXPECT_TRUE(IsWhiteSpace('\r'));
    EXPECT_FALSE(IsWhiteSpace('\v'));
    EXPECT_TRUE(IsAllWhiteSpace(""));
    EXPECT_TRUE(IsAllWhiteSpace(" \t\r\n"));
    EXPECT_FALSE(IsAllWhiteSpace(" \v "));

    const char* text = "  word rest";
    EXPECT_EQ(FindFirstNonWhiteSpace(text), text + 2);
    EXPECT_EQ(FindFirstWhiteSpace(text + 2), text + 6);
    const char* none = "none";
    // With no white space in the text the result points at the terminator, not to null, so a
    // caller can use it as the end of the word.
    EXPECT_EQ(FindFirstWhiteSpace(none), none + 4);

    char spaced[] = " a\tb\r\nc ";
    StripWhiteSpace(spaced);
    EXPECT_STREQ(spaced, "abc");
    char mixed[] = "a1-b2-c3";
    // The second argument is the set of characters to keep, in any order, not a word to look for.
    StripAllBut(mixed, "abc");
    EXPECT_STREQ(mixed, "abc");
    // Only ASCII letters change. The byte 0xC9 must come through untouched whatever it means in a
    // code page.
    char upper[] = "ABC xyz \xC9";
    ToLower(upper);
    EXPECT_STREQ(upper, "abc xyz \xC9");
    char slashes[] = "a\\b\\c";
    StringReplaceChar(slashes, '\\', '/');
    EXPECT_STREQ(slashes, "a/b/c");
}

TEST(StringParse, SearchingComparingAndNumbers)
{
    const char* hay = "Find the NEEDLE here";
    EXPECT_EQ(stristr(hay, "needle"), hay + 9);
    EXPECT_EQ(stristr(hay, "pin"), nullptr);
    // An empty text gives null even for an empty needle, unlike strstr, while an empty needle in a
    // text that has characters matches at its start.
    EXPECT_EQ(stristr("", ""), nullptr);
    EXPECT_EQ(stristr(hay, ""), hay);

    EXPECT_EQ(Rstricmp("Hello", "hELLO"), 0);
    EXPECT_LT(Rstricmp("abc", "ABD"), 0);
    EXPECT_GT(Rstricmp("abcd", "ABC"), 0);

    char* copy = AllocateDString("copy me");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "copy me");
    // The copy belongs to the caller and comes from new[], so it must be released with delete[].
    delete[] copy;
    EXPECT_EQ(AllocateDString(nullptr), nullptr);

    char buffer[32];
    // Nine thousand million is beyond 32 bits, so a conversion through int would lose the upper
    // part.
    EXPECT_STREQ(Ri64toa(-9000000000LL, buffer), "-9000000000");
    EXPECT_EQ(Ratoi64("9000000000123"), 9000000000123LL);
    EXPECT_STREQ(Ritoa(-42, buffer, 10), "-42");
}
