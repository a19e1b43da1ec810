/*
 * Checks properties whose field holds an index into a list while files and messages carry the
 * item's name. Most tests fill a list of their own, wrap it with MakeProperty and let the property
 * work on a bare CIndexRecord; two use CTestEveryType and the shared brick list instead. Text,
 * binary and network input all end in a name lookup, whose outcome for an unknown name depends on
 * the property's flags and on the stream passed along. LastPropertyFileOpened, the brick list and
 * the properties of CTestEveryType are shared with other tests, so what a test changes there is
 * put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "FatalCatcher.h"
#include "runtime/MemFile.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectFileArray.h"
#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

// The field's value when a name was not found. 0 could not serve, because it is the index of the
// first item.
constexpr unsigned int kMissing = 0xFFFFFFFFu;

// A field by offset in a plain record: each case gets a descriptor of its own.
struct CIndexRecord {
    // The only member, so it lies at the start of the record, whose address is what the property
    // gets. 1234 is beyond each list used here, so a field that was not written stands out.
    unsigned int m_Index = 1234;
};

// Keeps LastPropertyFileOpened as the test found it.
class CLastFileGuard {
public:
    CLastFileGuard() : m_Saved(LastPropertyFileOpened) {}
    ~CLastFileGuard() { LastPropertyFileOpened = m_Saved; }

private:
    CJString m_Saved;
};

// The record is not really a CInstanceData. The pointer only carries its address to the property
// and must not be used as an object of that type.
CInstanceData* Instance(CIndexRecord& record) { return reinterpret_cast<CInstanceData*>(&record); }

enum CFlags { eNone = 0, eAcceptNumbers = 1, eFallBack = 2, eAddMissing = 4 };

// The caller deletes the property, and the list must outlive it. A null defaultName means that
// there is no built-in default; falling back then ends at index 0.
CListProperty* MakeProperty(CVirtualArray* list, const char* defaultName, int flags)
{
    CListProperty* property = new CListProperty("Brick", 0, sizeof(unsigned int), nullptr, list, eEditable, defaultName);
    property->SetAcceptIndexNumbers(flags & eAcceptNumbers);
    property->SetFallBackToDefault(flags & eFallBack);
    property->SetAddMissingNames(flags & eAddMissing);
    return property;
}

void MakeList(CDynamicList& list, std::initializer_list<const char*> names)
{
    // Emptying the list first allows an existing list to be refilled in place, so properties that
    // point to it see the new order.
    list.RemoveAll();
    for (const char* name : names)
        list.Add(name);
}

}  // namespace

TEST(ListProperty, ResolvesNamesInOrderOfTheLookupRules)
{
    struct Case {
        const char* defaultName;
        int flags;
        const char* text;
        unsigned int expected;
    } cases[] = {
        {"Blue Brick", eNone, "", 0},  // empty text: the first item, not the default
        {nullptr, eNone, " \t", 0},
        {nullptr, eNone, "gold BRICK", 2},
        {nullptr, eNone, "Grey Brick", 3},  // by the file-name part of "Stones/Grey Brick"
        {nullptr, eAcceptNumbers, "0", 0},
        {nullptr, eAcceptNumbers, "2", 2},
        {nullptr, eAcceptNumbers | eFallBack, "4", 0},  // the item count is no index
        {nullptr, eFallBack, "Purple Brick", 0},
        {"Gold Brick", eFallBack, "Purple Brick", 2},
    };
    CDynamicList list;
    // The indexes are 0 to 3 in this order. "Purple Brick" is in none of them, so with eFallBack
    // it gives 2 when the default is "Gold Brick" and 0 when there is no default.
    MakeList(list, {"Red Brick", "Blue Brick", "Gold Brick", "Stones/Grey Brick"});
    CLastFileGuard guard;
    // A known path, so the check in the loop shows that a lookup leaves it unchanged.
    LastPropertyFileOpened = "Levels/One.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CListProperty* property = MakeProperty(&list, c.defaultName, c.flags);
        CIndexRecord record;
        property->SetValueFromAscii(Instance(record), c.text, nullptr);
        EXPECT_EQ(record.m_Index, c.expected);
        EXPECT_EQ(std::string(LastPropertyFileOpened.GetCharPtr()), "Levels/One.txt");
        delete property;
    }
}

TEST(ListProperty, AMissingNameIsFatalOrAFailureOfTheLoadOrAnAddedItem)
{
    CDynamicList list;
    MakeList(list, {"Red Brick", "Blue Brick"});
    CLastFileGuard guard;
    LastPropertyFileOpened = "Levels/Two.txt";

    CListProperty* strict = MakeProperty(&list, nullptr, eNone);
    CIndexRecord record;
    // Without a stream there is nowhere to record the failure, so the unknown name ends the
    // program. CatchFatal reports that exit and the output, and the test goes on.
    const FatalResult fatal = CatchFatal([&] { strict->SetValueFromAscii(Instance(record), "Purple Brick", nullptr); });
    EXPECT_TRUE(fatal.exited);
    EXPECT_NE(fatal.output.find("Purple Brick"), std::string::npos) << fatal.output;
    // The place in the report is the last opened file, a colon and the property's name.
    EXPECT_NE(fatal.output.find("Levels/Two.txt:Brick"), std::string::npos) << fatal.output;

    // A stream that takes failures (outside data) records one and leaves the field without an item.
    CObjectStream stream;
    // The stream has no content, because the name is passed in directly; it is here only to
    // receive the failure.
    OpenMemoryReader(stream, "", CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    strict->SetValueFromAscii(Instance(record), "Purple Brick", &stream);
    EXPECT_EQ(record.m_Index, kMissing);
    EXPECT_TRUE(stream.GetLoadHasFailed());
    EXPECT_EQ(std::string(stream.GetLoadFailureMessage().GetCharPtr()), "Fatal not found when looking for Purple Brick");
    EXPECT_EQ(std::string(stream.GetLoadFailureFile().GetCharPtr()), "Levels/Two.txt:Brick");
    // The report added ":Brick" to the path, but the shared variable must come out without it.
    EXPECT_EQ(std::string(LastPropertyFileOpened.GetCharPtr()), "Levels/Two.txt");
    delete strict;

    CListProperty* adding = MakeProperty(&list, nullptr, eAddMissing);
    // The list holds items 0 and 1, so the new name is appended as 2. The next call finds it there
    // despite the different case, and the count stays at 3.
    adding->SetValueFromAscii(Instance(record), "Purple Brick", nullptr);
    EXPECT_EQ(record.m_Index, 2u);
    adding->SetValueFromAscii(Instance(record), "purple brick", nullptr);
    EXPECT_EQ(record.m_Index, 2u);
    EXPECT_EQ(list.GetNumItems(), 3u);
    delete adding;
}

TEST(ListProperty, AMissingDefaultItemIsFatalNamingTheBuiltInDefault)
{
    CDynamicList list;
    MakeList(list, {"Red Brick"});
    CListProperty* property = MakeProperty(&list, "Missing Brick", eNone);
    CIndexRecord record;
    // No text is read here: comparing the field with the default already needs the index of
    // "Missing Brick".
    const FatalResult fatal = CatchFatal([&] { property->GetHasDefaultValue(Instance(record)); });
    EXPECT_TRUE(fatal.exited);
    EXPECT_NE(fatal.output.find(CListPropertyABC::kBuiltInDefaultLabel), std::string::npos) << fatal.output;
    delete property;
}

TEST(ListProperty, BinaryNamesAndIndexesOutsideTheList)
{
    CDynamicList list;
    MakeList(list, {"Red Brick", "Blue Brick"});
    CListProperty* property = MakeProperty(&list, nullptr, eNone);

    // An index beyond the list writes the empty text and the empty binary name.
    CIndexRecord beyond;
    beyond.m_Index = 7;
    CJString text;
    property->GetValueAsAscii(Instance(beyond), text);
    EXPECT_TRUE(text.IsEmpty());
    CObjectStream writer;
    writer.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    property->WriteBin(Instance(beyond), &writer);
    // Four bytes are the length prefix of an empty name, with no characters after it.
    EXPECT_EQ(writer.GetLength(), 4);
    // Writing and reading back does not keep a bad index: 7 becomes the empty text, and the empty
    // text becomes item 0.
    property->SetValueFromAscii(Instance(beyond), text.GetCharPtr(), nullptr);
    EXPECT_EQ(beyond.m_Index, 0u);

    // A stored name the list lacks leaves the field without an item and says so on the debug output.
    std::string bytes("\x0b\0\0\0Green Brick\x0a\0\0\0Blue Brick", 4 + 11 + 4 + 10);
    CObjectStream reader;
    OpenMemoryReader(reader, bytes, CObjectStream::eReferencesOff);
    CIndexRecord record;
    testing::internal::CaptureStdout();
    // An unknown name is still a successful read. The reader has moved past it, so the next
    // ReadBin gets "Blue Brick".
    EXPECT_TRUE(property->ReadBin(Instance(record), &reader));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(record.m_Index, kMissing);
    EXPECT_NE(output.find("DEBUG: \"Green Brick\""), std::string::npos) << output;
    EXPECT_TRUE(property->ReadBin(Instance(record), &reader));
    EXPECT_EQ(record.m_Index, 1u);

    // A name longer than 255 bytes fails and leaves the field alone.
    std::string tooLong("\x00\x01\0\0", 4);
    tooLong += std::string(256, 'x');
    CObjectStream longReader;
    OpenMemoryReader(longReader, tooLong, CObjectStream::eReferencesOff);
    EXPECT_FALSE(property->ReadBin(Instance(record), &longReader));
    EXPECT_EQ(record.m_Index, 1u);
    delete property;
}

TEST(ListProperty, NamesStillFindTheirItemsAfterTheListIsRebuiltInAnotherOrder)
{
    ResetTestBrickList();
    CTestEveryType object;
    object.ResetToDefault();
    EXPECT_EQ(object.m_Brick, 1u);  // the default "Blue Brick"
    object.m_Brick = 2;             // "Gold Brick"
    CProperty* bricks = CTestEveryType::SGetClassInfo()->FindProperty("Bricks");
    // SetCount has to come before the two assignments, which write to the elements it provides.
    static_cast<CPropertyArrayProperty*>(bricks)->SetCount(AsInstanceData(&object), 2);
    object.m_pBricks[0] = 3;
    object.m_pBricks[1] = 0;
    const std::string text = ObjectText(object);
    const std::string binary = WriteBinaryToMemory(object, CObjectStream::eReferencesOff);

    CDynamicList* list = GetTestBrickList();
    // By name, "Gold Brick" moves from 2 to 1, "Stones/Grey Brick" from 3 to 0 and "Red Brick"
    // from 0 to 3. Stored indexes would have picked other items.
    MakeList(*list, {"Stones/Grey Brick", "Gold Brick", "Blue Brick", "Red Brick"});
    for (int form = 0; form < 2; ++form) {
        CTestEveryType back;
        ASSERT_TRUE(form == 0 ? ReadObjectText(back, text) : ReadObjectBinary(back, binary));
        EXPECT_EQ(back.m_Brick, 1u);
        ASSERT_EQ(back.m_NumBricks, 2u);
        EXPECT_EQ(back.m_pBricks[0], 0u);
        EXPECT_EQ(back.m_pBricks[1], 3u);
    }
    ResetTestBrickList();
}

TEST(ListProperty, DeltasSendTheNameOnceAndTheReceiverTranslatesIt)
{
    CDynamicList senderList, receiverList;
    MakeList(senderList, {"Red Brick", "Blue Brick", "Gold Brick"});
    MakeList(receiverList, {"Gold Brick", "Red Brick", "Blue Brick"});
    CListProperty* sending = MakeProperty(&senderList, nullptr, eNone);
    CListProperty* receiving = MakeProperty(&receiverList, nullptr, eNone);
    CNetworkMessageStream sender, receiver;
    // Both ends start without records of names already exchanged. They have to agree on this, or
    // the sender could leave out a name the receiver does not know.
    sender.ReInitRemapManager();
    receiver.ReInitRemapManager();
    CIndexRecord sent, received;
    sent.m_Index = 2;
    sending->WriteDeltasToNetwork(Instance(sent), &sender, nullptr);
    receiver.FillBuffer(sender.GetBuffer(), sender.GetLength());
    receiving->ReadDeltasFromNetwork(Instance(received), &receiver);
    EXPECT_FALSE(receiver.GetFailed());
    // "Gold Brick" is item 2 for the sender and item 0 for the receiver.
    EXPECT_EQ(received.m_Index, 0u);
    delete sending;
    delete receiving;
}

namespace {

// An asset list that knows which object each of its items is.
class CTestAssetList : public CObjectFileArray {
public:
    const char* GetString(unsigned int i) override { return i < 2 ? m_Names[i] : nullptr; }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return 2; }
    unsigned int GetObjectIndexForPObject(const CObject* object) override
    {
        return object == m_pOwner ? 1 : NotFound;
    }

    // "Gold Brick" is item 1 here but item 2 in the brick list, so the expected 2 can only come
    // from matching the name, not from passing on the index.
    const char* m_Names[2] = {"Red Brick", "Gold Brick"};
    const CObject* m_pOwner = nullptr;
};

}  // namespace

TEST(ListProperty, AFieldLeftAtTheFirstItemTakesTheItemNamedLikeItsOwner)
{
    ResetTestBrickList();
    CProperty* brick = CTestEveryType::SGetClassInfo()->FindProperty("Brick");
    CListPropertyABC* property = static_cast<CListPropertyABC*>(brick);
    CTestAssetList assets;
    property->SetAutomaticValueSource(&assets);
    CTestEveryType object;
    assets.m_pOwner = &object;

    CObjectStream stream;
    OpenMemoryReader(stream, "", CObjectStream::eReferencesOff);
    property->SetValueFromAscii(AsInstanceData(&object), "", &stream);
    EXPECT_EQ(object.m_Brick, 2u);  // "Gold Brick", the owner's own name
    property->SetValueFromAscii(AsInstanceData(&object), "Blue Brick", &stream);
    EXPECT_EQ(object.m_Brick, 1u);  // a chosen item stays
    // The property belongs to the class and outlives this test, while assets is a local variable,
    // so the pointer to it has to be cleared.
    property->SetAutomaticValueSource(nullptr);
}
