/*
 * Checks how blob and point properties are written, read, copied and compared through their
 * descriptors. The blob tests fill an object through its descriptor, turn it into text and read
 * that text into a second object, or feed in hand-written text with a wrong byte count. The point
 * tests go through the text form, the network deltas, and direct calls to Copy and IsSame.
 * CTestDoublingPoint makes setter calls visible, because a value that went through its setter
 * comes out doubled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "object/NetworkMessageStream.h"
#include "object/PropertyDeclaration.h"
#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

// Copies the bytes out, so the result stays valid after the object's blob is replaced. A size of 0
// gives an empty vector.
std::vector<unsigned char> BlobOf(const CTestEveryType& object)
{
    return std::vector<unsigned char>(object.m_pThumbnail, object.m_pThumbnail + object.m_ThumbnailSize);
}

// Goes through the descriptor's SetData instead of assigning pointer and size, so the object's two
// fields change together. The static_cast is unchecked and relies on "Thumbnail" being declared as
// a blob.
void SetBlob(CTestEveryType& object, const std::vector<unsigned char>& bytes)
{
    static_cast<const CBlobProperty*>(CTestEveryType::SGetClassInfo()->FindProperty("Thumbnail"))
        ->SetData(AsInstanceData(&object), bytes.data(), unsigned(bytes.size()));
}

std::string Ascii(CObject& object, const char* key)
{
    CJString out;
    object.GetPropertyAsAscii(object.GetClassInfo()->FindProperty(key), out, false);
    return out.GetCharPtr();
}

}  // namespace

// A point whose setter stores twice the point it is given, so a stored value shows whether the
// setter ran.
class CTestDoublingPoint : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDoublingPoint, CObject)
    CTestDoublingPoint() { InitProperties(); }
    ~CTestDoublingPoint() override { FreeProperties(); }
    void SetSpot(const CPoint* point)
    {
        // Doubling makes the two ways of storing differ: 3,-4 becomes 6,-8 through the setter and
        // stays 3,-4 when stored directly.
        m_Spot = CPoint(point->x * 2, point->y * 2);
        ++m_SetterCalls;
    }

    CPoint m_Spot;
    int m_SetterCalls = 0;  // not persistent
};

IMPLEMENT_PERSISTENT_CLASS(CTestDoublingPoint, 1.0f)

void CTestDoublingPoint::AddProperties()
{
    auto d = Declare<CTestDoublingPoint>();
    d.Point("Spot", &CTestDoublingPoint::m_Spot).Setter(&CTestDoublingPoint::SetSpot).Default(1, 2);
}

// The six bytes appear in order as !& for 0x00, !F for 0x20, !" for 0x21, a plain A for 0x41, !$
// for 0x7B and !# for 0xFF. The search text runs on to "Brick=", so it also pins the closing brace
// and the start of the next key.
TEST(BlobProperty, EscapesBytesThatWouldUpsetTheLineReaderAndReadsThemBack)
{
    CTestEveryType object;
    object.ResetToDefault();
    SetBlob(object, {0x00, 0x20, 0x21, 0x41, 0x7B, 0xFF});
    const std::string text = ObjectText(object);
    EXPECT_NE(text.find("\tThumbnail=6 bytes of binary in ASCII esc\r\n\t{\r\n\t\t!&!F!\"A!$!#\r\n\t}\r\n\tBrick="),
              std::string::npos)
        << text;
    CTestEveryType back;
    ASSERT_TRUE(ReadObjectText(back, text));
    EXPECT_EQ(BlobOf(back), BlobOf(object));

    // Every byte value, on several lines, survives; an empty blob is the count line alone.
    std::vector<unsigned char> all;
    // 7 shares no factor with 256, so i * 7 cut to a byte runs through all 256 values, and 512
    // steps give each of them twice.
    for (int i = 0; i < 512; ++i)
        all.push_back((unsigned char)(i * 7));
    SetBlob(object, all);
    ASSERT_TRUE(ReadObjectText(back, ObjectText(object)));
    EXPECT_EQ(BlobOf(back), all);
    EXPECT_TRUE(back.IsSame(&object));
    SetBlob(object, {});
    EXPECT_NE(ObjectText(object).find("\tThumbnail=0 bytes of binary in ASCII esc\r\n\tBrick="), std::string::npos);
}

TEST(BlobProperty, PutsAtMost81SourceBytesOnALine)
{
    CTestEveryType object;
    object.ResetToDefault();
    // 'A' is written without an escape, so characters on a line equal source bytes: 200 splits
    // into 81 + 81 + 38.
    SetBlob(object, std::vector<unsigned char>(200, 'A'));
    const std::string expected = "\t{\r\n\t\t" + std::string(81, 'A') + "\r\n\t\t" + std::string(81, 'A') + "\r\n\t\t" +
                                 std::string(38, 'A') + "\r\n\t}\r\n";
    EXPECT_NE(ObjectText(object).find("=200 bytes of binary in ASCII esc\r\n" + expected), std::string::npos);
}

TEST(BlobProperty, ABlockThatEndsEarlyLeavesZerosAndTheNextKeysAreRead)
{
    CTestEveryType object;
    // The count promises 5 bytes, but the block holds A and the escape !", which is 2. The
    // remaining 3 stay zero, and the closing brace still ends the block, so Title is read as a
    // key. The lines end in a bare \n here, which the reader takes as well as the \r\n it writes.
    ASSERT_TRUE(ReadObjectText(object, "CTestEveryType\n{\n\tThumbnail=5 bytes of binary in ASCII esc\n\t{\n"
                                       "\t\tA!\"\n\t}\n\tTitle=After\n}\n"));
    EXPECT_EQ(BlobOf(object), (std::vector<unsigned char>{'A', '!', 0, 0, 0}));
    EXPECT_EQ(std::string(object.m_Title.GetCharPtr()), "After");
}

TEST(BlobProperty, ACountTheFileCannotHoldFailsOutsideDataAndStopsOnShippedData)
{
    const std::string text =
        "CTestEveryType\n{\n\tThumbnail=4000000000 bytes of binary in ASCII esc\n\t{\n\t\tAB\n\t}\n}\n";
    CTestEveryType object;
    std::string failure;
    // With true as third argument the read returns false and fills in the message. The size
    // staying 0 shows that the claimed count was not taken over into the object.
    EXPECT_FALSE(ReadObjectText(object, text, true, &failure));
    EXPECT_NE(failure.find("4000000000 bytes"), std::string::npos) << failure;
    EXPECT_EQ(object.m_ThumbnailSize, 0u);

    // Without that argument the same text ends in a fatal exit, so the call has to run inside
    // CatchFatal.
    const FatalResult fatal = CatchFatal([&] { ReadObjectText(object, text); });
    EXPECT_TRUE(fatal.exited);
    EXPECT_EQ(fatal.status, -1);
    EXPECT_NE(fatal.output.find("SYSTEM MESSAGE: Fatal Error ... \"Thumbnail\" claims 4000000000 bytes of binary"),
              std::string::npos)
        << fatal.output;
}

TEST(BlobProperty, HasNoBinaryForm)
{
    const CProperty* blob = CTestEveryType::SGetClassInfo()->FindProperty("Thumbnail");
    CTestEveryType object;
    object.ResetToDefault();
    SetBlob(object, {1, 2, 3});
    CObjectStream stream;
    // The 64 zero bytes leave plenty to read, so the false result cannot come from an empty
    // stream.
    OpenMemoryReader(stream, std::string(64, '\0'), CObjectStream::eReferencesOff);
    EXPECT_FALSE(blob->ReadBin(AsInstanceData(&object), &stream));
}

TEST(PointProperties, ReadTheirTextFormsAndKeepWhatTheTextLeavesOut)
{
    // Each case starts from the defaults, Position 10,20 and Velocity 0.5,-1.25, so a part the
    // text does not supply shows up as its default. An x too large for an int is held at
    // 2147483647, and 0.1 comes back as the decimal form of the nearest float.
    struct Case {
        const char* key;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Position", "-3,7", "-3,7"},
        {"Position", " +12,-0", "12,0"},
        {"Position", "8", "8,20"},           // no y: the default stays
        {"Position", "8 ,9", "8,20"},        // the comma must follow the number
        {"Position", "junk", "10,20"},
        {"Position", "99999999999,1", "2147483647,1"},
        {"Velocity", "0.5,1.25", "0.5,1.25"},
        {"Velocity", "0.1,2", "0.10000000149,2"},
        {"Velocity", "1e3, -2.5", "1000,-2.5"},
        {"Velocity", "3", "3,-1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        CTestEveryType object;
        object.ResetToDefault();
        object.SetPropertyFromAscii(object.GetClassInfo()->FindProperty(c.key), c.text, nullptr);
        EXPECT_EQ(Ascii(object, c.key), c.expected);
    }
}

TEST(PointProperties, TravelAsRawDeltas)
{
    CTestEveryType sent;
    sent.ResetToDefault();
    sent.m_Position = CPoint(-4, 123456);
    sent.m_Velocity = CFPoint(0.1f, -7.5f);
    CNetworkMessageStream stream;
    CClassInfo* record = CTestEveryType::SGetClassInfo();
    record->FindProperty("Position")->WriteDeltasToNetwork(AsInstanceData(&sent), &stream, nullptr);
    record->FindProperty("Velocity")->WriteDeltasToNetwork(AsInstanceData(&sent), &stream, nullptr);
    // Two ints and two floats of 4 bytes each make 16. No names or markers travel with them, so
    // the reads below must follow the order of the writes.
    EXPECT_EQ(stream.GetLength(), 16u);

    CTestEveryType received;
    received.ResetToDefault();
    record->FindProperty("Position")->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    record->FindProperty("Velocity")->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    EXPECT_FALSE(stream.GetFailed());
    EXPECT_EQ(received.m_Position, sent.m_Position);
    EXPECT_EQ(received.m_Velocity, sent.m_Velocity);
}

TEST(PointProperties, CopyGoesThroughTheSetterAndValuesMeetOnlyTheirOwnKind)
{
    CTestDoublingPoint from;
    CTestDoublingPoint to;
    from.m_Spot = CPoint(3, -4);
    // The setter runs once, on the receiving object. The call count is no property, so Copy does
    // not carry it over.
    to.Copy(&from);
    EXPECT_EQ(to.m_Spot, CPoint(6, -8));
    EXPECT_EQ(to.m_SetterCalls, 1);
    // The default is stored directly.
    to.ResetToDefault();
    // Through the setter the default 1,2 would have been stored as 2,4 and the call count would
    // have risen to 2.
    EXPECT_EQ(to.m_Spot, CPoint(1, 2));
    EXPECT_EQ(to.m_SetterCalls, 1);

    CClassInfo* record = CTestEveryType::SGetClassInfo();
    const CProperty* position = record->FindProperty("Position");
    const CProperty* velocity = record->FindProperty("Velocity");
    CTestEveryType a;
    CTestEveryType b;
    a.ResetToDefault();
    b.ResetToDefault();
    // The last argument is the descriptor the second value belongs to. Both objects hold defaults,
    // so only the difference in kind can make the next two calls false.
    EXPECT_TRUE(position->IsSame(AsInstanceData(&a), AsInstanceData(&b), position));
    EXPECT_FALSE(position->IsSame(AsInstanceData(&a), AsInstanceData(&b), velocity));
    EXPECT_FALSE(velocity->IsSame(AsInstanceData(&a), AsInstanceData(&b), position));
    // Copying from a descriptor of another kind takes the value at this descriptor's own place.
    b.m_Position = CPoint(-1, 5);
    b.m_Velocity = CFPoint(9.0f, 9.0f);
    // Velocity is passed as the source descriptor, yet Position is what gets copied; a keeps its
    // default velocity although b's is 9,9.
    position->Copy(AsInstanceData(&a), AsInstanceData(&b), velocity);
    EXPECT_EQ(a.m_Position, CPoint(-1, 5));
    EXPECT_EQ(a.m_Velocity, CFPoint(0.5f, -1.25f));
}
