/*
 * Checks arrays described by a property: resizing, the two text forms, the binary form, network
 * deltas and refusal of impossible counts. The owner keeps an element pointer, a count and
 * sometimes a capacity as plain members, and the descriptor changes them through SetCount and
 * AddItem, so tests resize through the descriptor before they write elements directly. The small
 * card and deck classes add the hard case, elements that own memory and hold arrays themselves.
 * The helpers turn array contents into vectors, so one comparison covers both count and order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "object/NetworkMessageStream.h"
#include "object/ObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "PropertyTestClasses.h"
#include "TestClasses.h"

// A card owns memory (its name) and holds an array named by the slot list: "Name" (default
// "blank card"), "Levels" (ints "Level", default 2, one per slot).
class CTestSlotCard : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestSlotCard, CObject)
    CTestSlotCard() { InitProperties(); }
    // Pairs with InitProperties in the constructor; the name and the level array are handed back
    // here, so an element dropped from a deck must have its destructor run.
    ~CTestSlotCard() override { FreeProperties(); }

    CJString m_Name;
    int* m_pLevels = nullptr;
    unsigned int m_NumLevels = 0;
};

// "Cards": cards embedded whole in a property array with a capacity member (declared with
// pool storage, which whole objects cannot use); "Loose": a card by pointer, null by default.
class CTestCardDeck : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestCardDeck, CObject)
    CTestCardDeck() { InitProperties(); }
    ~CTestCardDeck() override { FreeProperties(); }

    CTestSlotCard* m_pCards = nullptr;
    unsigned int m_NumCards = 0;
    unsigned int m_CardsCapacity = 0;
    CTestSlotCard* m_pLoose = nullptr;
};

IMPLEMENT_PERSISTENT_CLASS(CTestSlotCard, 1.0f)

void CTestSlotCard::AddProperties()
{
    auto d = Declare<CTestSlotCard>();
    d.String("Name", &CTestSlotCard::m_Name).Default("blank card");
    // The slot list fixes the number of levels, so a fresh card has three without any SetCount
    // call and reads as 2,2,2.
    d.PropertyArray("Levels", &CTestSlotCard::m_NumLevels, &CTestSlotCard::m_pLevels, CIntElement("Level").Default(2))
        .ItemNames(GetTestSlotList());
}

IMPLEMENT_PERSISTENT_CLASS(CTestCardDeck, 1.0f)

void CTestCardDeck::AddProperties()
{
    auto d = Declare<CTestCardDeck>();
    // The elements are whole CTestSlotCard objects, not pointers. Pool storage is requested here
    // and the descriptor turns it down, which EmbeddedObjectElementsMoveAsWholeObjects checks with
    // GetPoolStorage.
    d.PropertyArray("Cards", &CTestCardDeck::m_NumCards, &CTestCardDeck::m_pCards,
                    CObjectElement<CTestSlotCard>("Card"))
        .Capacity(&CTestCardDeck::m_CardsCapacity)
        .PoolStorage();
    d.PObject("Loose", &CTestCardDeck::m_pLoose);
}

namespace {

const CPropertyArrayProperty* ArrayProperty(CClassInfo* record, const char* key)
{
    // The cast is unchecked, so the key must name an array property of the given class.
    return static_cast<const CPropertyArrayProperty*>(record->FindProperty(key));
}

std::vector<int> Values(const CTestRoster& roster)
{
    return std::vector<int>(roster.m_pValues, roster.m_pValues + roster.m_NumValues);
}

std::vector<std::string> Words(const CTestEveryType& object)
{
    std::vector<std::string> words;
    for (unsigned int i = 0; i < object.m_NumWords; ++i)
        words.push_back(object.m_pWords[i].GetCharPtr());
    return words;
}

// Each card as its name and levels ("Ace:2,7,2").
std::vector<std::string> Cards(const CTestCardDeck& deck)
{
    std::vector<std::string> cards;
    for (unsigned int i = 0; i < deck.m_NumCards; ++i) {
        std::string card = std::string(deck.m_pCards[i].m_Name.GetCharPtr()) + ":";
        for (unsigned int j = 0; j < deck.m_pCards[i].m_NumLevels; ++j) {
            if (j)
                card += ',';
            card += std::to_string(deck.m_pCards[i].m_pLevels[j]);
        }
        cards.push_back(card);
    }
    return cards;
}

void SetValues(CTestRoster& roster, const std::vector<int>& values)
{
    // The count has to be set first: the loop writes straight into m_pValues and needs that many
    // elements to exist.
    ArrayProperty(CTestRoster::SGetClassInfo(), "Values")->SetCount(AsInstanceData(&roster), unsigned(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        roster.m_pValues[i] = values[i];
}

}  // namespace

TEST(PropertyArrayProperty, WritesTheItemCountLineOnlyForTwoOrMoreElements)
{
    for (int count = 0; count <= 3; ++count) {
        SCOPED_TRACE(count);
        CTestRoster roster;
        roster.ResetToDefault();
        std::vector<int> values;
        // Gives -5, 5 and 15, so a negative number is part of the round trip as well.
        for (int i = 0; i < count; ++i)
            values.push_back(10 * i - 5);
        SetValues(roster, values);
        const std::string text = ObjectText(roster);
        // One element needs no count line, since its own line is enough; an empty array must also
        // read back as empty.
        EXPECT_EQ(text.find("Item Count=") != std::string::npos, count >= 2) << text;
        if (count == 2) {
            EXPECT_NE(text.find("\tValues=Array\r\n\t{\r\n\t\tItem Count=2\r\n\t\tValue=-5\r\n\t\tValue=5\r\n\t}\r\n"),
                      std::string::npos)
                << text;
        }
        CTestRoster back;
        ASSERT_TRUE(ReadObjectText(back, text));
        EXPECT_EQ(Values(back), values);
    }
}

TEST(PropertyArrayProperty, TheElementsReadDecideTheCountWhateverTheCountLineSays)
{
    // The count line is only a hint. With a count of 3 and five values all five are kept, and with
    // a count of 5 and three values no padding is left over. The third block mixes in unknown
    // keys, a nested pair of braces and a line without an equals sign; only value=4 matches the
    // element, whatever its case.
    struct Case {
        const char* block;
        std::vector<int> expected;
    } cases[] = {
        {"Item Count=3\nValue=1\nValue=2\nValue=3\nValue=4\nValue=5\n", {1, 2, 3, 4, 5}},
        {"Item Count=5\nValue=1\nValue=2\nValue=3\n", {1, 2, 3}},
        {"Array Count=2\nOther=7\nvalue=4\n{\n}\nNo equals here\n", {4}},
        {"Value=1\n\nValue=2\n", {1}},  // an empty line ends the block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        CTestRoster roster;
        roster.ResetToDefault();
        // Seven nines are more than any case supplies, so an element left over from before the
        // read would show up in the comparison.
        SetValues(roster, {9, 9, 9, 9, 9, 9, 9});
        CObjectStream stream;
        OpenMemoryReader(stream, std::string("{\n") + c.block + "}\n", CObjectStream::eReferencesOff);
        ArrayProperty(CTestRoster::SGetClassInfo(), "Values")
            ->SetValueFromAscii(AsInstanceData(&roster), "Array", &stream);
        EXPECT_EQ(Values(roster), c.expected);
    }
}

TEST(PropertyArrayProperty, ResizingFollowsTheCapacityRulesAndKeepsTheValues)
{
    CTestRoster roster;
    roster.ResetToDefault();
    const CPropertyArrayProperty* values = ArrayProperty(CTestRoster::SGetClassInfo(), "Values");
    CInstanceData* instance = AsInstanceData(&roster);
    // Growing past the capacity allocates twice the new count, so 32 gives 64.
    values->SetCount(instance, 32);
    EXPECT_EQ(roster.m_ValuesCapacity, 64u);
    roster.m_pValues[0] = 7;
    roster.m_pValues[1] = 8;
    // A sixteenth of 64 is 4, and 2 is below that, so the storage is cut down to 2 + 2/16, which
    // is 2 in whole numbers.
    values->SetCount(instance, 2);
    EXPECT_EQ(roster.m_ValuesCapacity, 2u);  // far below a sixteenth: shrinks to n + n/16
    EXPECT_EQ(Values(roster), (std::vector<int>{7, 8}));

    // The last argument asks for an exact fit, so the capacity is 5 and not the doubled 10.
    values->SetCount(instance, 5, CPropertyArrayProperty::kAtEnd, true);
    EXPECT_EQ(roster.m_ValuesCapacity, 5u);
    for (int i = 0; i < 5; ++i)
        roster.m_pValues[i] = i;
    // 6 no longer fits in 5, so the capacity doubles to 12. The old values move over and the new
    // last element holds its default, 0.
    values->SetCount(instance, 6);
    EXPECT_EQ(roster.m_ValuesCapacity, 12u);
    EXPECT_EQ(Values(roster), (std::vector<int>{0, 1, 2, 3, 4, 0}));
    values->SetCount(instance, 8, 1);  // two new elements before index 1, in place
    EXPECT_EQ(roster.m_ValuesCapacity, 12u);
    EXPECT_EQ(Values(roster), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 0}));
    // Going from 8 to 5 at index 0 removes the first three elements, and the remaining values move
    // down in order.
    values->SetCount(instance, 5, 0);
    EXPECT_EQ(Values(roster), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(PropertyArrayProperty, TextElementsAreInitialisedMovedAndFreed)
{
    CTestEveryType object;
    object.ResetToDefault();
    const CPropertyArrayProperty* words = ArrayProperty(CTestEveryType::SGetClassInfo(), "Words");
    CInstanceData* instance = AsInstanceData(&object);
    // AddItem returns the address of the new element, which is already a constructed string, so it
    // can be assigned to. The long suffix makes each text own memory, which exposes elements that
    // are moved or freed wrongly.
    for (const char* word : {"alpha", "beta", "gamma"})
        *reinterpret_cast<CJString*>(words->AddItem(instance)) = CJString(word) + " (a text long enough to own memory)";
    // Puts one empty text before index 1, giving alpha, empty, beta, gamma. The next call removes
    // the two elements from index 2 on, which leaves alpha and the empty one.
    words->SetCount(instance, 4, 1);
    words->SetCount(instance, 2, 2);
    ASSERT_EQ(object.m_NumWords, 2u);
    EXPECT_EQ(Words(object)[0], "alpha (a text long enough to own memory)");
    EXPECT_EQ(Words(object)[1], "");

    CTestEveryType copy;
    copy.ResetToDefault();
    copy.Copy(&object);
    EXPECT_TRUE(copy.IsSame(&object));
    EXPECT_EQ(Words(copy), Words(object));
}

TEST(PropertyArrayProperty, ASaveGameLeavesOutNamedElementsThatHoldTheirDefault)
{
    CTestEveryType object;
    object.ResetToDefault();
    ASSERT_EQ(object.m_NumSlotSpeeds, 3u);
    // Only the middle speed leaves its default of 1, so it is the only one that the form with
    // references has to write.
    object.m_pSlotSpeeds[1] = 2.5f;
    const std::string text = WriteTextToMemory(object, CObjectStream::eReferencesOn);
    EXPECT_NE(text.find("\tSlot Speeds=Array\r\n\t{\r\n\t\tMiddle=2.5\r\n\t}\r\n"), std::string::npos) << text;
    const std::string ordinary = ObjectText(object);
    EXPECT_NE(ordinary.find("\t{\r\n\t\tLeft=1\r\n\t\tMiddle=2.5\r\n\t\tRight=1\r\n\t}\r\n"), std::string::npos);

    CTestEveryType back;
    ASSERT_TRUE(ReadObjectText(back, text, false, nullptr, true));
    // The text names one element, but the array must still have three: the names fix the size, and
    // the missing ones keep their default.
    ASSERT_EQ(back.m_NumSlotSpeeds, 3u);
    EXPECT_EQ(back.m_pSlotSpeeds[0], 1.0f);
    EXPECT_EQ(back.m_pSlotSpeeds[1], 2.5f);
    EXPECT_EQ(back.m_pSlotSpeeds[2], 1.0f);
}

TEST(PropertyArrayProperty, DeltasCarryTheCountAndOnlyTheChangedElements)
{
    CTestEveryType previous;
    previous.ResetToDefault();
    const CPropertyArrayProperty* words = ArrayProperty(CTestEveryType::SGetClassInfo(), "Words");
    for (const char* word : {"one", "two", "three"})
        *reinterpret_cast<CJString*>(words->AddItem(AsInstanceData(&previous))) = word;
    CTestEveryType current;
    current.ResetToDefault();
    current.Copy(&previous);
    current.m_pWords[1] = "TWO";
    *reinterpret_cast<CJString*>(words->AddItem(AsInstanceData(&current))) = "four";

    CNetworkMessageStream stream;
    // The expected length adds up to 16 bytes. Flags written one after another share a byte, but a
    // flag that follows whole bytes starts a new one, which is why three single bytes appear. The
    // texts take 4 and 5 bytes with their terminators.
    words->WriteDeltasToNetwork(AsInstanceData(&current), &stream, AsInstanceData(&previous));
    // The count bit (0) and the count; "unchanged" and "changed" bits, "TWO"; "unchanged";
    // then "four", which has no previous element to compare with.
    EXPECT_EQ(stream.GetLength(), 1u + 4u + 1u + 4u + 1u + 5u);
    CTestEveryType received;
    received.ResetToDefault();
    received.Copy(&previous);
    words->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    EXPECT_FALSE(stream.GetFailed());
    EXPECT_EQ(Words(received), Words(current));

    // The same state costs one bit per element; a huge count fails the stream.
    CNetworkMessageStream same;
    // One flag for the count and four for the elements make five bits, which fit in one byte.
    words->WriteDeltasToNetwork(AsInstanceData(&current), &same, AsInstanceData(&current));
    EXPECT_EQ(same.GetLength(), 1u);
    CNetworkMessageStream corrupt;
    // Builds a damaged message by hand: a false flag says that a count follows, and the count then
    // claims 2147483647 elements. The stream must fail before the array is touched, so the four
    // words received earlier remain.
    corrupt.WriteRaw(false);
    corrupt.WriteRaw(uint32_t(0x7FFFFFFF));
    words->ReadDeltasFromNetwork(AsInstanceData(&received), &corrupt);
    EXPECT_TRUE(corrupt.GetFailed());
    EXPECT_EQ(received.m_NumWords, 4u);
}

TEST(PropertyArrayProperty, ACountTheFileCannotHoldFailsOutsideData)
{
    CTestRoster roster;
    std::string failure;
    // 3000000000 fits in an unsigned 32-bit number but not in a signed one, and the file has no
    // elements at all. The read must give up with the number in its message and leave the array
    // empty.
    EXPECT_FALSE(ReadObjectText(roster, "CTestRoster\n{\n\tValues=Array\n\t{\n\t\tItem Count=3000000000\n\t}\n}\n",
                                true, &failure));
    EXPECT_NE(failure.find("3000000000"), std::string::npos) << failure;
    EXPECT_EQ(roster.m_NumValues, 0u);
}

TEST(PropertyArrayProperty, ThePlainFormWritesElementsAsKeysOfTheOwner)
{
    CTestPlainArrays object;
    object.ResetToDefault();
    // Before and After lie on either side of the arrays, so a reader that took too many or too few
    // keys for an array would disturb them.
    object.m_Before = 1;
    object.m_After = 2;
    CInstanceData* instance = AsInstanceData(&object);
    const CPropertyArrayProperty* tags = ArrayProperty(CTestPlainArrays::SGetClassInfo(), "Tags");
    *reinterpret_cast<CJString*>(tags->AddItem(instance)) = "red";
    *reinterpret_cast<CJString*>(tags->AddItem(instance)) = "round";
    ASSERT_EQ(object.m_NumWeights, 3u);
    object.m_pWeights[2] = 0.5f;
    const std::string text = ObjectText(object);
    // There is no line for the array itself and no braces. Tags has two elements that share one
    // key, so it gets a count line; the weights are told apart by their names and need none.
    EXPECT_EQ(text, "CTestPlainArrays\r\n{\r\n\tBefore=1\r\n"
                    "\tItem Count=2\r\n\tTag=red\r\n\tTag=round\r\n"
                    "\tLeft=1\r\n\tMiddle=1\r\n\tRight=0.5\r\n"
                    "\tAfter=2\r\n}\r\n");

    // Item-named keys set their own element: the array keeps one element per item.
    CTestPlainArrays back;
    ASSERT_TRUE(ReadObjectText(back, text));
    EXPECT_TRUE(back.IsSame(&object));
    EXPECT_EQ(back.m_NumWeights, 3u);
    EXPECT_EQ(back.m_pWeights[2], 0.5f);
    ASSERT_EQ(back.m_NumTags, 2u);
    EXPECT_EQ(back.m_pTags[1].Compare("round"), 0);
}

TEST(PropertyArrayProperty, EmbeddedObjectElementsMoveAsWholeObjects)
{
    const CPropertyArrayProperty* cards = ArrayProperty(CTestCardDeck::SGetClassInfo(), "Cards");
    EXPECT_FALSE(cards->GetPoolStorage());
    CTestCardDeck deck;
    deck.ResetToDefault();
    CInstanceData* instance = AsInstanceData(&deck);
    // Names long enough to live in memory of their own.
    const auto name = [](int i) { return "card number " + std::to_string(i) + " of a long-named deck"; };
    // Three cards allocate room for six, so the first step below can insert in place while the
    // second has to move everything.
    cards->SetCount(instance, 3);
    ASSERT_EQ(deck.m_CardsCapacity, 6u);
    for (int i = 0; i < 3; ++i) {
        // Each card gets its own name and its own middle level, so a card that was swapped, shared
        // or only partly moved would show in the comparison.
        deck.m_pCards[i].m_Name = name(i).c_str();
        deck.m_pCards[i].m_pLevels[1] = 10 + i;
    }
    const std::string B = "blank card:2,2,2";
    const auto C = [&](int i) { return name(i) + ":2," + std::to_string(10 + i) + ",2"; };

    // Each step starts from the result of the one before. Going from 4 to 13 at index 2 puts nine
    // blank cards between the first two and the last two, and 13 doubled gives 26. Going to 3 at
    // index 1 removes ten cards, C(0) among them; a sixteenth of 26 is below 3, so the storage
    // stays. The last step must find blank cards in places that held other cards before.
    struct {
        const char* step;
        unsigned int count;
        unsigned int index;
        unsigned int capacity;
        std::vector<std::string> expected;
    } steps[] = {
        {"insert before the first, in place", 4, 0, 6, {B, C(0), C(1), C(2)}},
        {"insert past the capacity", 13, 2, 26, {B, C(0), B, B, B, B, B, B, B, B, B, C(1), C(2)}},
        {"remove from the middle, in place", 3, 1, 26, {B, C(1), C(2)}},
        {"append in place over removed cards", 5, CPropertyArrayProperty::kAtEnd, 26, {B, C(1), C(2), B, B}},
    };
    for (const auto& step : steps) {
        cards->SetCount(instance, step.count, step.index);
        EXPECT_EQ(deck.m_CardsCapacity, step.capacity) << step.step;
        EXPECT_EQ(Cards(deck), step.expected) << step.step;
    }

    // Copies and both file forms keep whole cards too.
    CTestCardDeck copy;
    copy.ResetToDefault();
    copy.Copy(&deck);
    EXPECT_EQ(Cards(copy), Cards(deck));
    // Changing the copy must not reach the original, which would happen if the two decks shared
    // cards or name storage.
    copy.m_pCards[1].m_Name = "changed";
    EXPECT_EQ(Cards(deck)[1], C(1));
    CTestCardDeck fromText;
    ASSERT_TRUE(ReadObjectText(fromText, ObjectText(deck)));
    EXPECT_EQ(Cards(fromText), Cards(deck));
    CTestCardDeck fromBinary;
    ASSERT_TRUE(ReadObjectBinary(fromBinary, WriteBinaryToMemory(deck, CObjectStream::eReferencesOff)));
    EXPECT_EQ(Cards(fromBinary), Cards(deck));
}

TEST(PropertyArrayProperty, DeltasAgainstNothingReachObjectsWithArraysNamedByAList)
{
    // Changes levels 0 and 2 but not 1, so each nested array has both changed and unchanged
    // elements in the message.
    const auto changedCard = [](CTestSlotCard& card, const char* name) {
        card.m_Name = name;
        card.m_pLevels[0] = 5;
        card.m_pLevels[2] = -1;
    };
    const CPropertyArrayProperty* cards = ArrayProperty(CTestCardDeck::SGetClassInfo(), "Cards");
    // The lambdas capture cards by reference and run later in the loop, which works because both
    // live until the end of the test.
    struct {
        const char* name;
        std::function<void(CTestCardDeck&)> change;  // the sender's state, from the reference's
        bool againstReference;
    } cases[] = {
        // The receiver creates the card the field points to.
        {"object made for a pointer", [&](CTestCardDeck& d) {
             CTestSlotCard* card = new CTestSlotCard;
             card->ResetToDefault();
             changedCard(*card, "loose");
             d.m_pLoose = card;
         }, true},
        // A new element is sent against nothing.
        {"element added to the array", [&](CTestCardDeck& d) {
             cards->SetCount(AsInstanceData(&d), 3);
             changedCard(d.m_pCards[2], "added");
         }, true},
        // A full state, read into an object readied for it.
        {"full state", [&](CTestCardDeck& d) { changedCard(d.m_pCards[0], "first"); }, false},
    };
    for (const auto& c : cases) {
        CTestCardDeck reference;
        reference.ResetToDefault();
        cards->SetCount(AsInstanceData(&reference), 2);
        // A value that is neither the default 2 nor touched by the changes. A full state has to
        // carry it, while a delta may leave it out.
        reference.m_pCards[1].m_pLevels[1] = 4;
        CTestCardDeck sender;
        sender.ResetToDefault();
        sender.Copy(&reference);
        c.change(sender);

        CNetworkMessageStream sent;
        sender.WriteDeltasToNetwork(&sent, c.againstReference ? &reference : nullptr);
        CTestCardDeck receiver;
        receiver.ResetToDefault();
        // Deltas leave out what has not changed, so the receiver must start from the same state
        // that the sender compares with.
        receiver.Copy(&reference);
        // Without a previous state on the sending side, the receiver has to be readied before it
        // reads; this must come after the Copy, which would overwrite what it did.
        if (!c.againstReference)
            CPropertyArrayProperty::PrepareForDeltasAgainstNothing(&receiver);
        CNetworkMessageStream received;
        received.FillBuffer(sent.GetBuffer(), sent.GetLength());
        receiver.ReadDeltasFromNetwork(&received);

        EXPECT_FALSE(received.GetFailed()) << c.name;
        // Equal positions show that the reader consumed exactly what was written. A reader and
        // writer that disagree on the layout could otherwise still end up with matching cards.
        EXPECT_EQ(received.GetReadPosition(), sent.GetLength()) << c.name;
        EXPECT_EQ(Cards(receiver), Cards(sender)) << c.name;
        EXPECT_TRUE(receiver.IsSame(&sender)) << c.name;
    }
}

TEST(PropertyArrayProperty, ObjectPointerArraysInThePlainFormReadTheirElementsOrFail)
{
    // Elements as keys of the owner: each "Part" line names the class of one part, whose block
    // follows; the text written back is the same.
    const std::string plain =
        "CTestEveryType\r\n{\r\n\tItem Count=2\r\n"
        "\tPart=CTestPart\r\n\t{\r\n\t\tStrength=3\r\n\t}\r\n"
        "\tPart=CTestFancyPart\r\n\t{\r\n\t\tGlow=0.5\r\n\t}\r\n}\r\n";
    CTestEveryType every;
    // Marked as outside data, so a fault would come back as a failed ASSERT and not end the whole
    // process.
    ASSERT_TRUE(ReadObjectText(every, plain, true));
    ASSERT_EQ(every.m_NumParts, 2u);
    EXPECT_EQ(every.m_pParts[0]->m_Strength, 3);
    EXPECT_TRUE(every.m_pParts[1]->IsA(CTestFancyPart::SGetClassInfo()));
    const std::string written = ObjectText(every);
    EXPECT_NE(written.find("\tPart=CTestFancyPart\r\n"), std::string::npos) << written;

    // A value under the array's own key that is not "Array" names no element block: the read
    // fails at once instead of taking the same line again forever.
    for (const char* value : {"A", "", "Arra", "Array2"}) {
        SCOPED_TRACE(value);
        CTestEveryType object;
        std::string failure;
        EXPECT_FALSE(
            ReadObjectText(object, std::string("CTestEveryType\n{\n\tParts=") + value + "\n}\n", true, &failure));
        EXPECT_NE(failure.find("Parts"), std::string::npos) << failure;
    }
}
