#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "HalTempFolder.h"
#include "runtime/JString.h"
#include "runtime/MemFile.h"

namespace {

std::string Contents(CMemFileBuf& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), size_t(buffer.GetLength()));
}

// Every 8-bit line of a buffer, read to the end.
std::vector<std::string> Lines(CFileBuf& buffer)
{
    std::vector<std::string> lines;
    CJString line;
    while (lines.size() < 100 && buffer.ReadLine(&line))
        lines.emplace_back(line.GetCharPtr());
    return lines;
}

}  // namespace

TEST(MemFileBuf, GrowsByHalfAgainWithAFloorOfFourMore)
{
    struct Case {
        std::vector<size_t> writes;
        uint32_t capacity;
    };
    const Case cases[] = {
        {{10}, 10},
        {{10, 1}, 15},
        {{1}, 4},
        {{1, 1, 1, 1, 1}, 8},  // 4, then 4 + 4
        {{15, 1}, 22},
    };
    for (const Case& c : cases) {
        CMemFileBuf buffer;
        size_t total = 0;
        for (size_t n : c.writes) {
            std::string bytes(n, 'x');
            EXPECT_EQ(buffer.Write(bytes.data(), n), n);
            total += n;
        }
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << "after " << c.writes.size() << " writes";
        EXPECT_EQ(buffer.GetLength(), int64_t(total));
    }
}

TEST(MemFileBuf, ReadsWritesAndSeeks)
{
    CMemFileBuf buffer;
    ASSERT_EQ(buffer.Write("hello world", 11), 11u);
    EXPECT_EQ(buffer.GetPosition(), 11);

    char got[16] = {};
    ASSERT_TRUE(buffer.SeekAbsolute(6));
    EXPECT_EQ(buffer.Read(got, 16), 5u);  // only what is left
    EXPECT_STREQ(got, "world");
    EXPECT_EQ(buffer.Read(got, 1), 0u);

    // Overwriting in the middle keeps the length.
    ASSERT_TRUE(buffer.SeekRelative(-11));
    EXPECT_EQ(buffer.Write("J", 1), 1u);
    EXPECT_EQ(Contents(buffer), "Jello world");

    // A seek past the end reads nothing; a write there leaves a gap of zeros.
    ASSERT_TRUE(buffer.SeekAbsolute(14));
    EXPECT_EQ(buffer.Read(got, 1), 0u);
    EXPECT_EQ(buffer.Write("!", 1), 1u);
    EXPECT_EQ(Contents(buffer), std::string("Jello world\0\0\0!", 15));

    // Positions the 32-bit offset cannot hold are refused and change nothing.
    EXPECT_FALSE(buffer.SeekAbsolute(-1));
    EXPECT_FALSE(buffer.SeekRelative(-100));
    EXPECT_FALSE(buffer.SeekAbsolute(int64_t(1) << 32));
    EXPECT_EQ(buffer.GetPosition(), 15);

    buffer.Zero();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 16u);  // 11 grew to 11 + 5 for the write at 14
}

TEST(MemFileBuf, CallerMemoryNeverGrowsOrOverflows)
{
    unsigned char memory[12];
    std::memset(memory, '.', sizeof memory);
    {
        CMemFileBuf buffer(memory, 8, false);
        EXPECT_EQ(buffer.Write("0123456789AB", 12), 8u);  // only what fits is stored
        EXPECT_EQ(buffer.Write("Z", 1), 0u);
        EXPECT_EQ(buffer.GetLength(), 8);
        EXPECT_EQ(buffer.GetCapacity(), 8u);
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory), 12), "01234567....");  // not freed, not passed

    // Read-only caller memory is never written.
    const char text[] = "constant";
    CMemFileBuf readOnly;
    readOnly.OpenReadOnly(text, 8);
    EXPECT_EQ(readOnly.Write("X", 1), 0u);
    char got[9] = {};
    EXPECT_EQ(readOnly.Read(got, 8), 8u);
    EXPECT_STREQ(got, "constant");

    // Detaching caller memory hands out a copy, never the caller's array.
    readOnly.OpenReadOnly(text, 8);
    unsigned char* copy = readOnly.DetachBuffer();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<const void*>(copy), static_cast<const void*>(text));
    EXPECT_EQ(std::memcmp(copy, text, 8), 0);
    delete[] copy;
    EXPECT_EQ(readOnly.GetLength(), 0);
}

TEST(MemFileBuf, VirtualReadStaysInsideTheData)
{
    CMemFileBuf buffer;
    buffer.Write("abcdef", 6);
    buffer.SeekAbsolute(2);
    unsigned char* at = buffer.VirtualRead(3);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(at), 3), "cde");
    EXPECT_EQ(buffer.GetPosition(), 5);
    EXPECT_EQ(buffer.VirtualRead(2), nullptr);  // would pass the length
    EXPECT_EQ(buffer.GetPosition(), 5);
    EXPECT_NE(buffer.VirtualRead(1), nullptr);
}

TEST(MemFileBuf, DetachCopyAndCompare)
{
    CMemFileBuf a;
    a.Write("same bytes", 10);
    CMemFileBuf b;
    b.Copy(a);
    EXPECT_TRUE(a.IsTheSameAs(b));
    EXPECT_EQ(b.GetPosition(), 10);
    b.Copy(b);  // copying onto itself keeps the data
    EXPECT_TRUE(a.IsTheSameAs(b));
    b.SeekAbsolute(0);
    b.Write("S", 1);
    EXPECT_FALSE(a.IsTheSameAs(b));
    CMemFileBuf empty;
    EXPECT_FALSE(empty.IsTheSameAs(CMemFileBuf()));

    unsigned char* data = a.DetachBuffer();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "same bytes", 10), 0);
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    delete[] data;
}

TEST(MemFileBuf, ReadsEightBitLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\rb", {"a", "b"}},
        {"a\r\nb\n", {"a", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},      // CR LF LF: a line end, then an empty line
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},        // LF CR is two line ends
        {"last line", {"last line"}},      // no line end at the end
        {"", {}},
        {std::string(300, 'L') + "\nx", {std::string(300, 'L'), "x"}},
    };
    for (const Case& c : cases) {
        CMemFileBuf buffer;
        buffer.Write(c.bytes.data(), c.bytes.size());
        buffer.SeekAbsolute(0);
        EXPECT_EQ(Lines(buffer), c.lines) << "bytes: " << c.bytes;
    }
}

TEST(MemFileBuf, ReadsUtf16Lines)
{
    const unsigned char bytes[] = {0xFF, 0xFE, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x62, 0x00, 0xAC, 0x20};
    CMemFileBuf buffer;
    buffer.OpenReadOnly(bytes, sizeof bytes);
    CJString line;
    ASSERT_TRUE(buffer.ReadUnicodeLine(&line));
    EXPECT_TRUE(line.IsUnicode());
    EXPECT_EQ(line.GetLen(), 1u);
    EXPECT_EQ(line.GetCharacter(0), 'a');
    ASSERT_TRUE(buffer.ReadUnicodeLine(&line));
    ASSERT_EQ(line.GetLen(), 2u);
    EXPECT_EQ(line.GetCharacter(0), 'b');
    EXPECT_EQ(line.GetCharacter(1), 0x20AC);
    EXPECT_FALSE(buffer.ReadUnicodeLine(&line));

    // A lone trailing byte ends the reading instead of looping on it.
    const unsigned char odd[] = {0x61, 0x00, 0x0A, 0x00, 0x62};
    buffer.OpenReadOnly(odd, sizeof odd);
    int count = 0;
    while (count < 10 && buffer.ReadUnicodeLine(&line))
        ++count;
    EXPECT_EQ(count, 1);
}

// Disk buffers and memory buffers end lines the same way, so a file reads the same whether
// or not it was loaded into memory at open.
TEST(MemFileBuf, SameLinesAsADiskFile)
{
    CTempFolder folder;
    const std::string bytes = "a\r\n\nb\rc\n\rd\r\n\r\ne";
    std::string path = folder.Write("lines.txt", bytes);

    CFile disk;
    ASSERT_TRUE(disk.Open(path.c_str(), FILE_READ));
    std::vector<std::string> fromDisk;
    CJString line;
    while (fromDisk.size() < 20 && disk.ReadLine(&line))
        fromDisk.emplace_back(line.GetCharPtr());

    CMemFileBuf* memory = CMemFileBuf::CreateFromFile(path.c_str(), FILE_READ);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(Contents(*memory), bytes);
    EXPECT_EQ(Lines(*memory), fromDisk);
    delete memory;

    EXPECT_EQ(CMemFileBuf::CreateFromFile((folder / "missing.txt").c_str(), FILE_READ), nullptr);
}
