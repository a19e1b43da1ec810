#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/MemFile.h"
#include "object/ReferencePatcher.h"
#include "TestClasses.h"

namespace {

std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned v : values)
        out += char(v);
    return out;
}

void PutFloat(std::string& bytes, size_t at, float value)
{
    std::memcpy(&bytes[at], &value, 4);
}

// Reads a binary record into the object; the stream position afterwards (when asked).
bool ReadBinary(CObject& object, const std::string& bytes, int64_t* position = nullptr,
                CObjectStream::CReferenceOption option = CObjectStream::eReferencesOff)
{
    CObjectStream stream;
    OpenMemoryReader(stream, bytes, option);
    const bool ok = object.ReadBin(&stream);
    if (position)
        *position = stream.GetPosition();
    return ok;
}

CObject* ReadTextObject(const std::string& text)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, CObjectStream::eReferencesOff);
    return CObject::NewFromAsciiFile(&stream);
}

}  // namespace

TEST(ObjectBinary, RecordHeaderWithoutReferences)
{
    CTestOneProperty one;
    one.ResetToDefault();
    one.m_Value = 3;
    const std::string bytes = WriteBinaryToMemory(one, CObjectStream::eReferencesOff);
    // 27.0, class version 29.0, no dynamic properties, the value.
    EXPECT_EQ(bytes, Bytes({0x00, 0x00, 0xD8, 0x41, 0x00, 0x00, 0xE8, 0x41, 0, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(ObjectBinary, RecordHeaderWithReferencesAndTheListAtTheEnd)
{
    CTestOneProperty one;
    one.ResetToDefault();
    one.m_Value = 3;
    const std::string bytes = WriteBinaryToMemory(one, CObjectStream::eReferencesOn);
    // 27.0, the list position (written as 42, replaced at completion), object id 1, 29.0,
    // no dynamic properties, the value; then the marker and a count of 0.
    EXPECT_EQ(bytes, Bytes({0x00, 0x00, 0xD8, 0x41, 24, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0xE8, 0x41, 0, 0, 0, 0, 3, 0, 0, 0,
                            0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}));

    CTestOneProperty back;
    CObjectStream stream;
    OpenMemoryReader(stream, bytes, CObjectStream::eReferencesOn);
    ASSERT_TRUE(back.ReadBin(&stream));
    EXPECT_EQ(back.m_Value, 3);
    EXPECT_TRUE(stream.GetReferencePatcher()->GetListRead());
    EXPECT_EQ(stream.GetReferencePatcher()->GetNumReferencedIDs(), 0u);
}

TEST(ObjectBinary, OnlyTheFirstObjectOfAStreamCarriesTheListPosition)
{
    CTestOneProperty a;
    CTestOneProperty b;
    a.ResetToDefault();
    b.ResetToDefault();
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOn);
    a.WriteBin(&stream);
    const int64_t firstSize = stream.GetPosition();
    b.WriteBin(&stream);
    EXPECT_EQ(firstSize, 24);
    EXPECT_EQ(stream.GetPosition() - firstSize, 20);
    EXPECT_TRUE(stream.Flush());
    EXPECT_FALSE(stream.Flush());  // completed once only
    EXPECT_EQ(stream.GetLength(), 44 + 8);
}

TEST(ObjectBinary, FormatAndClassVersionsGuardTheRecord)
{
    CTestOneProperty one;
    one.ResetToDefault();
    const std::string good = WriteBinaryToMemory(one, CObjectStream::eReferencesOff);
    struct Case {
        float format;
        float version;
        int64_t stopsAt;  // where the read gave up
    };
    const Case cases[] = {
        {3.0f, 29.0f, 4},   // too old: refused before the class version is read
        {24.0f, 29.0f, 8},  // refused after it
        {26.0f, 29.0f, 8},
        {27.0f, 28.0f, 8},  // a class whose property list has changed since
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        PutFloat(bytes, 0, c.format);
        PutFloat(bytes, 4, c.version);
        CTestOneProperty target;
        int64_t position = 0;
        EXPECT_FALSE(ReadBinary(target, bytes, &position)) << c.format << " " << c.version;
        EXPECT_EQ(position, c.stopsAt) << c.format << " " << c.version;
    }
    CTestOneProperty target;
    EXPECT_TRUE(ReadBinary(target, good));
    // A record of another class (another version) is refused.
    CTestValues values;
    EXPECT_FALSE(ReadBinary(values, good));
}

TEST(ObjectBinary, ShortRecordsFailInsteadOfReadingGarbage)
{
    CTestValues values;
    values.ResetToDefault();
    const std::string bytes = WriteBinaryToMemory(values, CObjectStream::eReferencesOff);
    for (size_t cut : {size_t(1), size_t(8), bytes.size() - 12}) {
        CTestValues target;
        EXPECT_FALSE(ReadBinary(target, bytes.substr(0, bytes.size() - cut))) << cut;
    }
    // A dynamic-property count the class cannot honour fails the read.
    std::string withEntries = bytes;
    withEntries[8] = 1;
    CTestValues target;
    EXPECT_FALSE(ReadBinary(target, withEntries));
}

TEST(ObjectBinary, BoolAndBitBytes)
{
    CTestValues values;
    values.ResetToDefault();
    std::string bytes = WriteBinaryToMemory(values, CObjectStream::eReferencesOff);
    // Offsets: header 8, dynamic count 4, six 4-byte integers, then Enabled, Bit One, Bit Four.
    ASSERT_EQ(bytes.size(), 55u);
    EXPECT_EQ(bytes[36], 1);
    EXPECT_EQ(bytes[37], 0);
    EXPECT_EQ(bytes[38], 1);
    bytes[36] = 2;
    bytes[37] = 5;
    bytes[38] = 0;
    CTestValues target;
    target.ResetToDefault();
    target.m_Bits = 0x100;
    ASSERT_TRUE(ReadBinary(target, bytes));
    EXPECT_TRUE(target.m_Enabled);
    EXPECT_EQ(target.m_Bits, 0x101u);  // only Bit One's mask set, Bit Four's cleared
}

TEST(ObjectBinary, TextToObjectToBinaryToObjectToTextRoundTrips)
{
    const std::string text =
        "CTestDerived\r\n"
        "{\r\n"
        "\tCount=-12\r\n"
        "\tPercent=99\r\n"
        "\tLong Value=3\r\n"
        "\tMode=7\r\n"
        "\tBig=4000000000\r\n"
        "\tHuge=4294967295\r\n"
        "\tEnabled=0\r\n"
        "\tBit One=1\r\n"
        "\tBit Four=0\r\n"
        "\tSpeed=7.75\r\n"
        "\tFree Float=Unlimited\r\n"
        "\tWide=-9000000000000\r\n"
        "\tExtra=-1\r\n"
        "}\r\n";
    const std::string expected = [&] {
        // "Unlimited" read into an unranged float is 0; the rest is written back as read.
        std::string t = text;
        t.replace(t.find("Free Float=Unlimited"), 20, "Free Float=0");
        return t;
    }();
    for (CObjectStream::CReferenceOption option : {CObjectStream::eReferencesOff, CObjectStream::eReferencesOn}) {
        CObject* fromText = ReadTextObject(text);
        ASSERT_NE(fromText, nullptr);
        const std::string binary = WriteBinaryToMemory(*fromText, option);
        CTestDerived fromBinary;
        ASSERT_TRUE(ReadBinary(fromBinary, binary, nullptr, option));
        EXPECT_TRUE(fromBinary.IsSame(fromText));
        EXPECT_EQ(WriteTextToMemory(fromBinary, CObjectStream::eReferencesOff), expected);
        delete fromText;
    }
}
