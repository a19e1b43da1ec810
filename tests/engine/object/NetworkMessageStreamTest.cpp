/*
 * Exercises the network stream from single bits up to named blocks. Values are written to one
 * stream, whose bytes are compared with expected ones or copied into a receiver and read back.
 * Reads must repeat the order, widths and ranges of the writes, because the bytes do not describe
 * themselves. Names of list items are sent once and then replaced by indexes, so both ends keep
 * records that have to stay in step. Damaged input has to mark the stream as failed without ending
 * the program, which CatchFatal verifies. Block readers and the asset count callback are plain
 * functions and share state with their tests through globals.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "object/NetworkMessageStream.h"
#include "object/RemapList.h"
#include "object/RemapListIndexManager.h"
#include "runtime/VirtualArray.h"
#include "runtime/VirtualArrayMessages.h"

namespace {

// A last byte that is only partly filled is included whole. The copy stays valid when the stream
// is reset or written again.
std::vector<uint8_t> Bytes(const CNetworkMessageStream& s)
{
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetLength());
}

// A receiving stream holding what the sender wrote so far.
void CopyInto(const CNetworkMessageStream& from, CNetworkMessageStream& to)
{
    // Takes the sender's whole buffer, not just what is new. A second exchange therefore resets
    // both streams first.
    to.FillBuffer(from.GetBuffer(), from.GetLength());
}

void AddNames(CDynamicList& list, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        list.Add(name);
}

size_t CountOccurrences(const std::vector<uint8_t>& bytes, const char* text)
{
    // Built from a range, so the zero bytes between the texts do not end the search early.
    std::string all(bytes.begin(), bytes.end());
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++n;
    return n;
}

}  // namespace

// ---- Bits and raw values ----

TEST(NetworkMessageStream, BitsFillBytesFromTheLowEndAndRawValuesStartANewByte)
{
    CNetworkMessageStream s;
    // 5 is 101 and fills bits 0 to 2. The low five bits of 0x55, 10101, fill the rest of the byte,
    // giving 0xAD; its remaining bits 10 make the second byte 0x02. The raw byte then skips the
    // six unused bits.
    s.WriteBits(5, 3);
    s.WriteBits(0x55, 7);
    s.WriteRaw(uint8_t(0xAA));
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xAD, 0x02, 0xAA}));

    EXPECT_EQ(s.ReadBits(3), 5u);
    EXPECT_EQ(s.ReadBits(7), 0x55u);
    uint8_t raw = 0;
    // The reader skips the same six unused bits, so raw values and bit fields can be mixed as long
    // as both ends do so in the same order.
    EXPECT_TRUE(s.ReadRaw(&raw));
    EXPECT_EQ(raw, 0xAA);
    EXPECT_FALSE(s.GetFailed());

    // Bytes past the end read as 0xCF, the position stays, and the stream is marked failed.
    EXPECT_EQ(s.ReadBits(8), 0xCFu);
    EXPECT_EQ(s.GetReadPosition(), 3u);
    EXPECT_TRUE(s.GetFailed());
    EXPECT_EQ(std::string(s.GetFailureTitle().GetCharPtr()), "Improperly formatted network message");
}

TEST(NetworkMessageStream, AFillerByteKeepsGivingItsOwnBits)
{
    CNetworkMessageStream s;
    s.WriteBits(3, 2);
    EXPECT_EQ(s.ReadBits(2), 3u);
    // 6 zero bits left of the real byte, then the low 2 bits of the filler 0xCF ...
    EXPECT_EQ(s.ReadBits(8), 3u << 6);
    // ... and the rest of that filler byte, not bits of the last real byte.
    EXPECT_EQ(s.ReadBits(6), 0xCFu >> 2);
}

TEST(NetworkMessageStream, BitFieldsOfEveryWidthRoundTrip)
{
    struct Field {
        uint32_t value;
        uint32_t bits;
    };
    // The widths are mixed so that fields start at odd bit positions and cross byte borders. The
    // zero-width field takes no space and reads as 0.
    const std::vector<Field> fields = {
        {1, 1},          {0x7F, 7},  {0xDEADBEEF, 32}, {0x1ABC, 13}, {0, 0},     {0xFF, 8},  {0x7FFFFFFF, 31},
        {2, 2},          {0xBEEF, 16}, {0x12345, 17},  {1, 1},       {0x3, 9},   {0xFFFFFFFF, 32},
    };
    CNetworkMessageStream s;
    uint32_t totalBits = 0;
    for (const Field& f : fields) {
        s.WriteBits(f.value, f.bits);
        totalBits += f.bits;
    }
    // The widths add up to 169 bits, which round up to 22 bytes.
    EXPECT_EQ(s.GetLength(), (totalBits + 7) / 8);
    for (const Field& f : fields)
        EXPECT_EQ(s.ReadBits(f.bits), f.value) << f.bits << " bits";
    EXPECT_FALSE(s.GetFailed());
}

TEST(NetworkMessageStream, RawValuesAreLittleEndianAndExactlySized)
{
    CNetworkMessageStream s;
    // Bools take one bit each, the first one lowest: true, false, true is binary 101, or 0x05. The
    // 16-bit value after them starts a new byte.
    s.WriteRaw(true);
    s.WriteRaw(false);
    s.WriteRaw(true);
    s.WriteRaw(uint16_t(0x1234));
    s.WriteRaw(int32_t(-2));
    s.WriteRaw(long(-3));  // a long travels in 32 bits
    s.WriteRaw(0x0102030405060708LL);
    s.WriteRaw(1.0f);
    CPoint p(7, -1);
    CFPoint fp(0.5f, -2.0f);
    s.WriteRaw(&p);
    s.WriteRaw(&fp);
    const std::vector<uint8_t> expected = {
        0x05,                                            // three bools in one byte
        0x34, 0x12,                                      // 16-bit
        0xFE, 0xFF, 0xFF, 0xFF,                          // 32-bit
        0xFD, 0xFF, 0xFF, 0xFF,                          // long
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // 64-bit
        0x00, 0x00, 0x80, 0x3F,                          // float
        0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // CPoint
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xC0,  // CFPoint
    };
    EXPECT_EQ(Bytes(s), expected);

    // Each bool starts as the opposite of the value expected, so a read that leaves its target
    // alone is noticed.
    bool b1 = false, b2 = true, b3 = false;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    long l = 0;
    long long ll = 0;
    float f = 0;
    CPoint p2;
    CFPoint fp2;
    // && evaluates from left to right, so the reads happen in the order of the writes.
    EXPECT_TRUE(s.ReadRaw(&b1) && s.ReadRaw(&b2) && s.ReadRaw(&b3));
    EXPECT_TRUE(s.ReadRaw(&u16) && s.ReadRaw(&i32) && s.ReadRaw(&l) && s.ReadRaw(&ll) && s.ReadRaw(&f));
    EXPECT_TRUE(s.ReadRaw(&p2) && s.ReadRaw(&fp2));
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    EXPECT_TRUE(b3);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -2);
    // Where long has 64 bits, the sign of the 32 bits received has to be extended to get -3 back.
    EXPECT_EQ(l, -3);
    EXPECT_EQ(ll, 0x0102030405060708LL);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(p2, p);
    EXPECT_EQ(fp2, fp);
    EXPECT_FALSE(s.GetFailed());
}

// ---- Ranged integers and packed floats ----

TEST(NetworkMessageStream, RangedIntegersUseTheBitsTheirRangeNeeds)
{
    struct Case {
        int32_t value, min, max;
        uint32_t bits;  // bits one value takes
        int32_t read;
    };
    // In the range 0 to 5, offsets 0 and 4 share their low two bits, as do 1 and 5, so a third bit
    // must tell them apart. Offsets 2 and 3 would pair with 6 and 7, which are out of range.
    // Likewise -37 in -100 to 100 is offset 63; its partner 191 is within 200, so it takes all 8
    // bits. The range INT_MIN to INT_MAX spans more than an int32_t can hold.
    const Case cases[] = {
        {10, 0, 7, 3, 7},  // clamped to the maximum
        {4, 4, 4, 0, 4},   // a one-value range takes nothing
        {-9, -5, 2, 3, -5},
        {2, 0, 5, 2, 2},  // range 5: offsets 2 and 3 take 2 bits ...
        {3, 0, 5, 2, 3},
        {0, 0, 5, 3, 0},  // ... 0, 1, 4 and 5 take 3
        {1, 0, 5, 3, 1},
        {4, 0, 5, 3, 4},
        {5, 0, 5, 3, 5},
        {-37, -100, 100, 8, -37},
        {-5, INT_MIN, INT_MAX, 32, -5},
        {1, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Eight copies take exactly as many bytes as one copy takes bits.
        CNetworkMessageStream s;
        for (int i = 0; i < 8; ++i)
            s.WriteIntAsBits(c.value, c.min, c.max);
        EXPECT_EQ(s.GetLength(), c.bits) << c.value << " in " << c.min << ".." << c.max;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(s.ReadIntAsBits(c.min, c.max), c.read) << c.value << " in " << c.min << ".." << c.max;
        EXPECT_FALSE(s.GetFailed());
    }
}

TEST(NetworkMessageStream, EveryValueOfARangeRoundTripsAmongOthers)
{
    // Ranges whose size is a power of two stand next to others. In 0 to 256 only 0 and 256 share
    // their low eight bits, so a single step in the range changes the number of bits used.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 5}, {-3, 9}, {0, 1}, {0, 255}, {0, 256}, {100, 1000}};
    CNetworkMessageStream s;
    for (auto [min, max] : ranges)
        for (int32_t v = min; v <= max; ++v)
            s.WriteIntAsBits(v, min, max);
    // The values are packed without gaps, so one wrong width shifts everything after it. The
    // ASSERT therefore stops at the first mismatch.
    for (auto [min, max] : ranges)
        for (int32_t v = min; v <= max; ++v)
            ASSERT_EQ(s.ReadIntAsBits(min, max), v) << min << ".." << max;
    EXPECT_FALSE(s.GetFailed());
}

TEST(NetworkMessageStream, FloatsAsBytesAndPointsAsIntegers)
{
    struct Case {
        float value;
        uint8_t byte;
    };
    // The share of the range is multiplied by 255 and the fraction is cut off: 0.5 gives 127.5 and
    // is stored as 127. Values outside the range are clamped, and NaN is stored as 0.
    const Case cases[] = {{2.0f, 255}, {1.0f, 255}, {0.0f, 0}, {-1.0f, 0}, {0.5f, 127}, {NAN, 0}};
    for (const Case& c : cases) {
        CNetworkMessageStream s;
        s.WriteFloatAsByte(c.value, 0.0f, 1.0f);
        ASSERT_EQ(s.GetLength(), 1u);
        EXPECT_EQ(s.GetBuffer()[0], c.byte) << c.value;
    }
    CNetworkMessageStream s;
    s.WriteRaw(uint8_t(255));
    s.WriteRaw(uint8_t(0));
    // The end bytes map exactly to the ends of the range: 255 to the maximum and 0 to the minimum.
    EXPECT_EQ(s.ReadFloatAsByte(0.0f, 1.0f), 1.0f);
    EXPECT_EQ(s.ReadFloatAsByte(-4.0f, 4.0f), -4.0f);

    // Ties round to even; minY = maxY = 0 takes the x range for y; values clamp.
    CNetworkMessageStream p;
    p.WriteAsIntigerBits(CFPoint(2.5f, 3.5f), 0, 10, 0, 0);
    // 1e30 is beyond the range of an int, so it has to be clamped before it is converted. The
    // results are -5 and 100.
    p.WriteAsIntigerBits(CFPoint(-7.4f, 1e30f), -5, 5, 0, 100);
    CFPoint a, b;
    // The reader must pass the same ranges, including the 0, 0 for y; otherwise it would take a
    // different number of bits.
    p.ReadAsIntigerBits(&a, 0, 10, 0, 0);
    p.ReadAsIntigerBits(&b, -5, 5, 0, 100);
    EXPECT_EQ(a, CFPoint(2.0f, 4.0f));
    EXPECT_EQ(b, CFPoint(-5.0f, 100.0f));
    EXPECT_FALSE(p.GetFailed());
}

// ---- Strings ----

TEST(NetworkMessageStream, StringsIn8And16Bits)
{
    const uint16_t smile[] = {'H', 0x263A, 0};
    CJString wide(smile);
    ASSERT_TRUE(wide.IsUnicode());

    CNetworkMessageStream s;
    s.WriteString("Hi");
    // A null pointer is written like an empty text, as a single zero byte.
    s.WriteString(static_cast<const char*>(nullptr));
    // 16-bit text is announced by the bytes FF FE, followed by its characters with the low byte
    // first and a two-byte zero.
    s.WriteString(wide);
    s.WriteString(CJString("Bye"));
    const std::vector<uint8_t> expected = {'H', 'i', 0, 0, 0xFF, 0xFE, 'H', 0, 0x3A, 0x26, 0, 0, 'B', 'y', 'e', 0};
    EXPECT_EQ(Bytes(s), expected);

    EXPECT_STREQ(s.ReadStringInline(), "Hi");
    EXPECT_STREQ(s.ReadStringInline(), "");
    CJString text;
    ASSERT_TRUE(s.ReadStringJ(text));
    EXPECT_TRUE(text.IsUnicode());
    EXPECT_EQ(text.Compare(wide), 0);
    ASSERT_TRUE(s.ReadStringJ(text));
    EXPECT_STREQ(text.GetCharPtr(), "Bye");
    EXPECT_FALSE(s.GetFailed());
    // Nothing is left over, so both bytes of the 16-bit terminator were consumed as well.
    EXPECT_FALSE(s.CheckBufferHasData(1));
}

TEST(NetworkMessageStream, EightBitTextBeginningLikeTheMarkKeepsItsCharacters)
{
    // The literal is split because "a" and "b" are hex digits and would otherwise become part of
    // the escape \xFE.
    CJString latin("\xFF\xFE" "ab");
    ASSERT_FALSE(latin.IsUnicode());
    CNetworkMessageStream s;
    // Sent as they are, the leading FF FE would be taken for the mark of 16-bit text.
    s.WriteString(latin);
    CJString text;
    ASSERT_TRUE(s.ReadStringJ(text));
    ASSERT_EQ(text.GetLen(), 4u);
    // Only the characters are compared; the width in which the text arrives is left open.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(text.GetCharacter(i), latin.GetCharacter(i)) << i;
}

TEST(NetworkMessageStream, SixteenBitTextWhereEightBitIsExpectedFailsWithoutEndingTheProgram)
{
    // 0x100 is the first value that does not fit in 8 bits, so this text cannot be handed out as a
    // char string.
    const uint16_t wideText[] = {'A', 0x100, 0};
    CNetworkMessageStream s;
    s.WriteString(CJString(wideText));
    // A start value other than "" shows that the call really returned an empty text.
    const char* text = "unset";
    FatalResult r = CatchFatal([&] { text = s.ReadStringInline(); });
    EXPECT_FALSE(r.exited);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(s.GetFailed());
    EXPECT_STREQ(s.GetFailureTitle().GetCharPtr(), "Programming BUG");
}

// ---- Truncated input ----

TEST(NetworkMessageStream, TruncatedInputFailsTheReadAndTheStream)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::function<bool(const CNetworkMessageStream&)> read;  // answers the read's success
    };
    CDynamicList list;
    AddNames(list, {"One", "Two"});
    // In the list cases the first four bytes are the item count, low byte first; the index bits
    // and the item's name follow.
    const std::vector<Case> cases = {
        {"32-bit value of 3 bytes", {1, 2, 3},
         [](const CNetworkMessageStream& s) {
             uint32_t v = 77;
             bool ok = s.ReadRaw(&v);
             EXPECT_EQ(v, 77u);  // unchanged
             EXPECT_EQ(s.GetReadPosition(), 0u);
             return ok;
         }},
        {"byte block", {1, 2}, [](const CNetworkMessageStream& s) {
             uint8_t out[3] = {};
             return s.ReadRaw(out, 3);
         }},
        {"bool of nothing", {}, [](const CNetworkMessageStream& s) {
             bool b = false;
             return s.ReadRaw(&b);
         }},
        {"8-bit text without terminator", {'a', 'b', 'c'},
         [](const CNetworkMessageStream& s) {
             CJString t;
             return s.ReadStringJ(t);
         }},
        {"inline text without terminator", {'a', 'b', 'c'},
         [](const CNetworkMessageStream& s) {
             // The inline read has no success flag. It returns an empty text on failure, so the
             // length stands in for the result.
             bool ok = std::strlen(s.ReadStringInline()) > 0;
             EXPECT_EQ(s.GetReadPosition(), 0u);
             return ok;
         }},
        {"16-bit text without terminator", {0xFF, 0xFE, 'A', 0, 'B'},
         [](const CNetworkMessageStream& s) {
             CJString t;
             return s.ReadStringJ(t);
         }},
        {"list header of 2 bytes", {2, 0},
         [&list](const CNetworkMessageStream& s) {
             // 0 is also the index of the first item, so the return value alone cannot show a
             // failure. The header record does: it must not be set by a header that was cut short.
             EXPECT_EQ(s.ReadAndTranslateListIndexBits(&list), 0u);
             return s.GetReceiveRemapManager()->GetListHeaderHasBeenSent(&list);
         }},
        {"list item without its name", {2, 0, 0, 0, 0x01, 'T', 'w'},
         [&list](const CNetworkMessageStream& s) { return s.ReadAndTranslateListIndexBits(&list) != 0; }},
        {"list count above 50000", {0x51, 0xC3, 0, 0, 0, 'O', 'n', 'e', 0},
         [&list](const CNetworkMessageStream& s) {
             // 0x51, 0xC3 is 50001, one above the limit. A complete name follows, so the count is
             // what makes this fail.
             s.ReadAndTranslateListIndexBits(&list);
             return s.GetReceiveRemapManager()->GetListHeaderHasBeenSent(&list);
         }},
        {"block of nothing", {}, [](const CNetworkMessageStream& s) { return s.ReadNextBlock(); }},
    };
    for (const Case& c : cases) {
        CNetworkMessageStream s;
        // An empty vector may have a null data pointer, so these cases use the new stream as it
        // is.
        if (!c.data.empty())
            s.FillBuffer(c.data.data(), uint32_t(c.data.size()));
        // Starts as true, so the case passes only if the read really answers false.
        bool ok = true;
        FatalResult r = CatchFatal([&] { ok = c.read(s); });
        EXPECT_FALSE(r.exited) << c.what;
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(s.GetFailed()) << c.what;
        // A new batch starts clean.
        s.Reset();
        EXPECT_FALSE(s.GetFailed()) << c.what;
    }
}

// ---- Lists by name ----

TEST(NetworkMessageStream, ListItemsTravelByNameOnceAndArriveInTheReceiversOrder)
{
    CDynamicList senderList, receiverList;
    AddNames(senderList, {"Alpha", "Beta", "Gamma", "Delta"});
    // The order and the case differ from the sender's list, and "Extra" makes the count differ
    // too. Neither the sender's indexes nor its count can be used unchanged here.
    AddNames(receiverList, {"delta", "Gamma", "ALPHA", "Beta", "Extra"});
    CNetworkMessageStream sender, receiver;
    sender.ReInitRemapManager();
    receiver.ReInitRemapManager();

    // "Gamma" is 2 for the sender and 1 for the receiver, "Alpha" 0 and 2, "Delta" 3 and 0. The
    // repeated 2 and 0 go out without their names.
    const uint32_t sent[] = {2, 0, 2, 3, 0};
    const uint32_t expected[] = {1, 2, 1, 0, 2};
    for (uint32_t index : sent)
        EXPECT_TRUE(sender.WriteTranslatableListIndexBits(index, &senderList));
    // Later messages carry only indexes, so the receiver could not resolve them if a message with
    // the names were lost.
    EXPECT_TRUE(sender.GetGuaranteedDelivery());
    std::vector<uint8_t> bytes = Bytes(sender);
    EXPECT_EQ(CountOccurrences(bytes, "Gamma"), 1u);
    EXPECT_EQ(CountOccurrences(bytes, "Alpha"), 1u);
    EXPECT_EQ(bytes[0], 4);  // the sender's item count leads

    CopyInto(sender, receiver);
    for (uint32_t want : expected)
        EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), want);
    EXPECT_FALSE(receiver.GetFailed());

    // Known items cost only their index bits (2 for 4 items) and need no guaranteed delivery.
    sender.Reset();
    receiver.Reset();
    sender.WriteTranslatableListIndexBits(3, &senderList);
    sender.WriteTranslatableListIndexBits(2, &senderList);
    EXPECT_EQ(sender.GetLength(), 1u);
    EXPECT_FALSE(sender.GetGuaranteedDelivery());
    CopyInto(sender, receiver);
    EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), 0u);
    EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), 1u);

    // A new party on both ends: header and name go again.
    sender.Reset();
    receiver.Reset();
    // Both ends have to forget their records together; if only the receiver did, the sender would
    // leave out names it needs.
    sender.ReInitRemapManager();
    receiver.ReInitRemapManager();
    sender.WriteTranslatableListIndexBits(1, &senderList);
    EXPECT_EQ(CountOccurrences(Bytes(sender), "Beta"), 1u);
    // Four bytes for the count, one for the two index bits because the name starts on a new byte,
    // and five for "Beta" with its terminator.
    EXPECT_EQ(sender.GetLength(), 4u + 1u + 5u);
    CopyInto(sender, receiver);
    EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), 3u);
    EXPECT_FALSE(receiver.GetFailed());
}

TEST(NetworkMessageStream, ASingleItemListSendsNoIndexBits)
{
    CDynamicList senderList, receiverList;
    AddNames(senderList, {"Only"});
    AddNames(receiverList, {"First", "Only"});
    CNetworkMessageStream sender, receiver;
    sender.WriteTranslatableListIndexBits(0, &senderList);
    // With a single item the index needs no bits, so the name directly follows the four bytes of
    // the count.
    EXPECT_EQ(Bytes(sender), (std::vector<uint8_t>{1, 0, 0, 0, 'O', 'n', 'l', 'y', 0}));
    sender.WriteTranslatableListIndexBits(0, &senderList);
    EXPECT_EQ(sender.GetLength(), 9u);
    CopyInto(sender, receiver);
    EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), 1u);
    // This read consumes no bytes and takes its answer from the mapping stored by the first one.
    EXPECT_EQ(receiver.ReadAndTranslateListIndexBits(&receiverList), 1u);
    EXPECT_FALSE(receiver.GetFailed());
}

TEST(NetworkMessageStream, AnItemTheReceiverLacksFailsTheStreamWithoutEndingTheProgram)
{
    CDynamicList senderList, receiverList;
    AddNames(senderList, {"Keep", "Omega"});
    AddNames(receiverList, {"Keep"});
    CNetworkMessageStream sender, receiver;
    sender.WriteTranslatableListIndexBits(1, &senderList);
    CopyInto(sender, receiver);
    uint32_t index = 99;
    FatalResult r = CatchFatal([&] { index = receiver.ReadAndTranslateListIndexBits(&receiverList); });
    EXPECT_FALSE(r.exited);
    // 0 is a valid index as well, so a caller learns of the missing item only through GetFailed.
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(receiver.GetFailed());
    std::string text = receiver.GetFailureText().GetCharPtr();
    EXPECT_NE(text.find("\"Omega\""), std::string::npos) << text;
    EXPECT_NE(text.find("Networked Computer (NULL)"), std::string::npos) << text;
}

TEST(NetworkMessageStream, IndexesOutsideTheListFailTheWrite)
{
    CDynamicList list;
    AddNames(list, {"A", "B"});
    CNetworkMessageStream s;
    // The indexes are 0 and 1, so 2 is the first one outside.
    EXPECT_FALSE(s.WriteTranslatableListIndexBits(2, &list));
    EXPECT_TRUE(s.GetFailed());

    CDynamicList empty;
    CNetworkMessageStream e;
    EXPECT_FALSE(e.WriteTranslatableListIndexBits(0, &empty));
    CNetworkMessageStream r;
    CopyInto(e, r);
    // Whatever the failed write left in e, reading an item of an empty list must fail too.
    EXPECT_EQ(r.ReadAndTranslateListIndexBits(&empty), 0u);
    EXPECT_TRUE(r.GetFailed());
}

// ---- Remap managers ----

namespace {
// The registered function takes no arguments, so the test hands it the count through this
// variable.
uint32_t g_AssetListCount = 0;
uint32_t TestAssetListCount()
{
    return g_AssetListCount;
}
}  // namespace

TEST(RemapListIndexManager, AnItemAddedToAListResendsTheHeadersOfAssetListsOnly)
{
    CDynamicList first, second;
    AddNames(first, {"A", "B"});
    AddNames(second, {"X", "Y"});
    // Asset lists are the ones whose ids lie below the registry's count: the lower id here.
    bool firstIsLower = first.GetListID() < second.GetListID();
    CDynamicList& assetList = firstIsLower ? first : second;
    CDynamicList& otherList = firstIsLower ? second : first;
    // One more than the lower id puts that list below the count, while the list with the higher id
    // is not below it.
    g_AssetListCount = assetList.GetListID() + 1;
    auto old = CRemapListIndexManager::SetNumberOfAssetListsFunction(TestAssetListCount);

    CNetworkMessageStream s;
    // Both headers have to be on record as sent before the message can show which of them is
    // forgotten.
    s.WriteTranslatableListIndexBits(0, &assetList);
    s.WriteTranslatableListIndexBits(0, &otherList);
    CRemapListIndexManager* sending = s.GetSendRemapManager();

    CMessage unrelated("Some Other Message");
    EXPECT_FALSE(CRemapListIndexManager::OfferMessageToAllManagers(&unrelated));
    EXPECT_TRUE(sending->GetListHeaderHasBeenSent(&assetList));

    // Only the message is offered; the list itself does not change.
    CItemAddedToVirtualArrayMessage added(&assetList, 1);
    EXPECT_TRUE(CRemapListIndexManager::OfferMessageToAllManagers(&added));
    // The width of an index depends on the item count, so after an item is added the header has to
    // go out again before indexes can be read correctly.
    EXPECT_FALSE(sending->GetListHeaderHasBeenSent(&assetList));
    EXPECT_TRUE(sending->GetListHeaderHasBeenSent(&otherList));
    // The function is shared by all managers, so the previous one is put back for later tests.
    CRemapListIndexManager::SetNumberOfAssetListsFunction(old);
}

TEST(RemapListIndexManager, AListThatTakesTheIdOfADestroyedOneStartsWithoutRecords)
{
    CRemapListIndexManager manager;
    uint32_t id;
    {
        CDynamicList gone;
        gone.Add("Old");
        id = gone.GetListID();
        manager.SetListHeaderHasBeenSent(&gone, 1);
        // The records are made while the list exists and must go when the block ends and the list
        // is destroyed.
        manager.SetListItemHasBeenSent(&gone, 0);
    }
    CDynamicList fresh;
    fresh.Add("New");
    // The rest has meaning only if the id was really reused, which needs no other list to be
    // created in between.
    ASSERT_EQ(fresh.GetListID(), id);
    EXPECT_FALSE(manager.GetListHeaderHasBeenSent(&fresh));
    EXPECT_FALSE(manager.GetListItemHasBeenSent(&fresh, 0));

    // The count is the sender's, 3, although the local list has a single item. Indexes 0 to 2 are
    // then valid for mapping.
    manager.SetListHeaderHasBeenSent(&fresh, 3);
    EXPECT_EQ(manager.GetOldListSize(&fresh), 3u);
    // Index 1 is within the count, but the local list has no item "Missing".
    EXPECT_FALSE(manager.AddMapping(&fresh, 1, "Missing"));
    EXPECT_FALSE(manager.AddMapping(&fresh, 3, "new"));  // outside the header's count
    // "new" matches "New" whatever the case, so the sender's index 2 maps to local item 0. This
    // also records the item as known, whereas the failed attempt for index 1 leaves no record.
    EXPECT_TRUE(manager.AddMapping(&fresh, 2, "new"));
    EXPECT_EQ(manager.GetNewIndex(&fresh, 2), 0u);
    EXPECT_TRUE(manager.GetListItemHasBeenSent(&fresh, 2));
    EXPECT_FALSE(manager.GetListItemHasBeenSent(&fresh, 1));
}

// ---- Blocks ----

namespace {
// Filled by the reader and reset functions below in the order they are called. It keeps its
// entries between tests, so each test that uses it clears it first.
std::vector<std::string> g_BlockLog;

void ReadNumberBlock(const CNetworkMessageStream* s)
{
    // The range has to be the one used for writing after WriteBlockBegin, or the block is misread.
    g_BlockLog.push_back("number " + std::to_string(s->ReadIntAsBits(0, 100)));
}

void ReadTextBlock(const CNetworkMessageStream* s)
{
    CJString t;
    s->ReadStringJ(t);
    g_BlockLog.push_back(std::string("text ") + t.GetCharPtr());
}

void ResetNumber()
{
    g_BlockLog.push_back("reset number");
}
}  // namespace

TEST(NetworkMessageStream, BlocksReachTheReaderOfTheirNameOnTheOtherEnd)
{
    g_BlockLog.clear();
    CBlockReaderFunction number("NetTest Number", 0x1, ReadNumberBlock, ResetNumber);
    CBlockReaderFunction text("NetTest Text", 0x3, ReadTextBlock);
    CNetworkMessageStream sender, receiver;
    sender.RegisterBlockReader(&number);
    sender.RegisterBlockReader(&text);
    // Registered in the opposite order, so a reader's position differs between the two ends and
    // only its name can connect them.
    receiver.RegisterBlockReader(&text);
    receiver.RegisterBlockReader(&number);

    EXPECT_TRUE(sender.WriteBlockBegin(&number, 2));
    sender.WriteIntAsBits(42, 0, 100);
    EXPECT_TRUE(sender.WriteBlockBegin(&text, 2));
    sender.WriteString("hello");
    EXPECT_TRUE(sender.WriteBlockBegin(&number, 2));
    sender.WriteIntAsBits(7, 0, 100);

    CopyInto(sender, receiver);
    // The ASSERT leaves the test on the first failed block, since bytes left unread could
    // otherwise keep the loop going.
    while (receiver.CheckBufferHasData(1))
        ASSERT_TRUE(receiver.ReadNextBlock());
    // There is no "reset number" entry: adding a reader with RegisterBlockReader does not run its
    // reset function, unlike RegisterAllBlockReaders.
    EXPECT_EQ(g_BlockLog, (std::vector<std::string>{"number 42", "text hello", "number 7"}));
    EXPECT_EQ(receiver.GetCurrentBlockReader(), &number);
    EXPECT_FALSE(receiver.GetFailed());

    // Once the reader list is known, only delivery methods 0, 1 and 4 ask for guaranteed delivery.
    const std::pair<uint32_t, bool> methods[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, true}};
    for (auto [method, guaranteed] : methods) {
        // Clears the flag left by the previous method, so each result belongs to one method alone.
        sender.Reset();
        sender.WriteBlockBegin(&number, method);
        EXPECT_EQ(sender.GetGuaranteedDelivery(), guaranteed) << method;
    }
}

TEST(NetworkMessageStream, AnUnknownBlockFailsTheStreamWithoutEndingTheProgram)
{
    g_BlockLog.clear();
    CBlockReaderFunction number("NetTest Number", 0, ReadNumberBlock);
    CBlockReaderFunction stranger("NetTest Stranger", 0, ReadTextBlock);
    CNetworkMessageStream sender, receiver;
    sender.RegisterBlockReader(&number);
    sender.RegisterBlockReader(&stranger);
    receiver.RegisterBlockReader(&number);
    sender.WriteBlockBegin(&number, 0);
    sender.WriteIntAsBits(5, 0, 100);
    sender.WriteBlockBegin(&stranger, 0);
    sender.WriteString("never read");
    CopyInto(sender, receiver);

    bool second = true;
    FatalResult r = CatchFatal([&] {
        // The first block has a reader on both ends and must still be delivered; only the second
        // one fails.
        EXPECT_TRUE(receiver.ReadNextBlock());
        second = receiver.ReadNextBlock();
    });
    EXPECT_FALSE(r.exited);
    EXPECT_FALSE(second);
    // The reader of the earlier block must not remain current once a block without a reader was
    // met.
    EXPECT_EQ(receiver.GetCurrentBlockReader(), nullptr);
    EXPECT_EQ(g_BlockLog, (std::vector<std::string>{"number 5"}));
    EXPECT_TRUE(receiver.GetFailed());
    EXPECT_STREQ(receiver.GetFailureTitle().GetCharPtr(), "Missing network message handler");
    std::string text = receiver.GetFailureText().GetCharPtr();
    EXPECT_NE(text.find("A message of type \"NetTest Stranger\" was received"), std::string::npos) << text;
    // The reader of the block before is the one whose code may have misread.
    EXPECT_NE(text.find("error in the \"NetTest Number\" message handler code."), std::string::npos) << text;
}

TEST(NetworkMessageStream, WritingABlockOfAnUnregisteredReaderWritesNothing)
{
    CBlockReaderFunction loose("NetTest Loose", 0, ReadNumberBlock);
    CNetworkMessageStream s;
    EXPECT_FALSE(s.WriteBlockBegin(&loose, 2));
    // A refused block leaves no partial header in the message.
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_TRUE(s.GetFailed());
}

TEST(NetworkMessageStream, RegisterAllBlockReadersTakesMatchingReadersInNameOrder)
{
    g_BlockLog.clear();
    // Created out of name order, so the sorted result cannot come from the order of creation. They
    // are not passed to the streams: creating them is enough for RegisterAllBlockReaders to find
    // them.
    CBlockReaderFunction c("NetTest C", 0x3, ReadNumberBlock, ResetNumber);
    CBlockReaderFunction a("NetTest A", 0x1, ReadNumberBlock, ResetNumber);
    CBlockReaderFunction b("NetTest B", 0x2, ReadNumberBlock);
    CBlockReaderFunction lower("NetTest a", 0x1, ReadNumberBlock);

    auto namesOf = [](CNetworkMessageStream& s) {
        std::vector<std::string> names;
        CVirtualArray* list = s.GetBlockReaderList();
        // Other readers in the program may be in the list as well, so only names that start with
        // "NetTest " are kept.
        for (unsigned i = 0; i < list->GetNumItems(); ++i)
            if (std::string(list->GetString(i)).rfind("NetTest ", 0) == 0)
                names.push_back(list->GetString(i));
        return names;
    };
    CNetworkMessageStream all, ones;
    // 0 takes readers whatever their mask. 0x1 takes those that share that bit: 0x1 and 0x3 do,
    // while 0x2, "NetTest B", does not.
    all.RegisterAllBlockReaders(0);
    ones.RegisterAllBlockReaders(0x1);
    // The order is case-sensitive, with capitals first, so "NetTest a" comes after "NetTest C" and
    // is a reader separate from "NetTest A".
    EXPECT_EQ(namesOf(all), (std::vector<std::string>{"NetTest A", "NetTest B", "NetTest C", "NetTest a"}));
    EXPECT_EQ(namesOf(ones), (std::vector<std::string>{"NetTest A", "NetTest C", "NetTest a"}));
    EXPECT_EQ(all.GetBlockReaderList()->GetString(all.GetBlockReaderList()->GetNumItems()), nullptr);
    // Resets ran for every registration of a reader that has one: A and C, on both streams.
    EXPECT_EQ(g_BlockLog.size(), 4u);
}

// ---- Legacy-name table ----

TEST(RemapList, FindsTheFirstItemOfANameWhateverItsCase)
{
    CRemapList remap;
    remap.Add("Old Name", 4);
    remap.Add("Other", 9);
    // Equal to the first name except for its case. Both entries are kept, but Find returns the
    // earlier value, 4, so 7 is not reachable by name.
    remap.Add("OLD NAME", 7);
    EXPECT_EQ(remap.Find("old name"), 4);
    EXPECT_EQ(remap.Find(CJString("other")), 9);
    // -1 stands for a name that is not there, so it is of no use as a stored value.
    EXPECT_EQ(remap.Find("Missing"), -1);
}
