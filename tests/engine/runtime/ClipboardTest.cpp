#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/Clipboard.h"

namespace {

std::string HalGet(const char* format, size_t* size = nullptr)
{
    size_t n = 12345;
    unsigned char* data = CClipboard::HAL_GetClipboardData(format, &n);
    if (!data)
        return "<none>";
    std::string s(reinterpret_cast<char*>(data), n);
    delete[] data;
    if (size)
        *size = n;
    return s;
}

void HalSet(const char* format, const std::string& bytes)
{
    CClipboard::HAL_SetClipboardData(format, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size());
}

}  // namespace

TEST(Clipboard, StoreKeepsCopiesPerFormat)
{
    HalSet("Test A", "first");
    HalSet("Test B", std::string("b\0b", 3));
    HalSet("Test A", "second value");  // replaced in place
    HalSet("test a", "other");         // format names are compared exactly
    EXPECT_EQ(HalGet("Test A"), "second value");
    EXPECT_EQ(HalGet("Test B"), std::string("b\0b", 3));
    EXPECT_EQ(HalGet("test a"), "other");

    // The store copies: changing the caller's buffer afterwards changes nothing.
    unsigned char buffer[4] = {1, 2, 3, 4};
    CClipboard::HAL_SetClipboardData("Test C", buffer, sizeof buffer);
    buffer[0] = 9;
    EXPECT_EQ(HalGet("Test C"), std::string("\x01\x02\x03\x04", 4));

    // Every get is a new copy the caller owns.
    unsigned char* one = CClipboard::HAL_GetClipboardData("Test C", nullptr);
    unsigned char* two = CClipboard::HAL_GetClipboardData("Test C", nullptr);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    one[0] = 7;
    EXPECT_EQ(two[0], 1);
    delete[] one;
    delete[] two;

    // Empty data is still present; a format never set answers none and leaves the size.
    HalSet("Test Empty", "");
    size_t size = 99;
    EXPECT_EQ(HalGet("Test Empty", &size), "");
    EXPECT_EQ(size, 0u);
    size = 99;
    EXPECT_EQ(CClipboard::HAL_GetClipboardData("Never Set", &size), nullptr);
    EXPECT_EQ(size, 99u);
}

TEST(Clipboard, GetKeepsTheLastBuffer)
{
    CClipboard* clipboard = CClipboard::Instance();
    const unsigned char bytes[] = {5, 6, 7};
    clipboard->Set("Test Get", bytes, sizeof bytes);
    size_t count = 0;
    const unsigned char* got = clipboard->Get("Test Get", &count);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::memcmp(got, bytes, 3), 0);
    EXPECT_EQ(clipboard->Get("Never Set Either", &count), nullptr);
}

TEST(Clipboard, TextInBothWidths)
{
    CClipboard* clipboard = CClipboard::Instance();
    const uint16_t asciiWide[] = {'H', 'i', '!', 0};
    const uint16_t greekWide[] = {0x3A9, 'x', 0};

    struct Case {
        CJString text;
        bool expectUnicode;
        const char* format;
        size_t formatSize;
    } cases[] = {
        {CJString(asciiWide), false, "UnicodeText", 8},  // only ASCII: read back 8-bit
        {CJString(greekWide), true, "UnicodeText", 6},
        {CJString("Plain text"), false, "Text", 11},
        {CJString(""), false, "Text", 1},
    };
    for (const Case& c : cases) {
        clipboard->SetText(c.text);
        size_t size = 0;
        EXPECT_NE(HalGet(c.format, &size), "<none>");
        EXPECT_EQ(size, c.formatSize);
        CJString back("stale");
        ASSERT_TRUE(clipboard->GetText(&back));
        EXPECT_EQ(back.IsUnicode(), c.expectUnicode);
        EXPECT_EQ(back.Compare(c.text), 0);
    }

    // The wide form is stored little-endian with a 2-byte terminator.
    clipboard->SetText(CJString(greekWide));
    EXPECT_EQ(HalGet("UnicodeText"), std::string("\xA9\x03x\0\0\0", 6));
    // A later 8-bit copy wins over the earlier wide text.
    clipboard->SetText(CJString("newer"));
    CJString back;
    ASSERT_TRUE(clipboard->GetText(&back));
    EXPECT_EQ(back.Compare("newer"), 0);

    // Text without its terminator (from another writer) is read only up to its end.
    HalSet("Text", "abc");
    CClipboard::HAL_SetClipboardData("UnicodeText", nullptr, 0);
    ASSERT_TRUE(clipboard->GetText(&back));
    EXPECT_TRUE(back.IsEmpty());
    clipboard->SetText(CJString("xyz"));
    HalSet("Text", "abc");
    ASSERT_TRUE(clipboard->GetText(&back));
    EXPECT_EQ(back.Compare("abc"), 0);
}
