/*
 * Exercises the object-array property descriptors against two owner classes, CTestRoster and
 * CTestEveryType. Tests fetch a descriptor by property name, then resize the array through it,
 * feed it text blocks, or send the whole owner through text and binary. ReadBlock drives the
 * descriptor directly, while the ReadObject helpers go through the owning object. Results are
 * checked on the owner's raw pointer, count and capacity fields, so storage reuse is covered as
 * well as contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

const CObjectArrayProperty* MembersProperty()
{
    // The cast is unchecked, so the name given here must belong to an object-array property of the
    // roster.
    return static_cast<const CObjectArrayProperty*>(CTestRoster::SGetClassInfo()->FindProperty("Members"));
}

const CObjectArrayProperty* ElementsProperty()
{
    return static_cast<const CObjectArrayProperty*>(CTestEveryType::SGetClassInfo()->FindProperty("Elements"));
}

// Flattens the names into a vector so that one expectation covers both order and count. A count of
// 0 gives an empty vector without touching the pointer.
std::vector<std::string> Names(const CTestElement* elements, unsigned int count)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < count; ++i)
        names.push_back(elements[i].m_Name.GetCharPtr());
    return names;
}

// Reads an array block (from its "{" on) straight into the descriptor.
void ReadBlock(const CProperty* property, CObject& owner, const std::string& block, bool outside = false,
               std::string* failure = nullptr)
{
    CObjectStream stream;
    OpenMemoryReader(stream, block, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(outside);
    // "Array" stands for the text after "=" in a line such as "Members=Array", which is why the
    // blocks passed in begin at their brace.
    property->SetValueFromAscii(AsInstanceData(&owner), "Array", &stream);
    // Copied into the caller's string because the stream ends with this function.
    if (failure)
        *failure = stream.GetLoadFailureMessage().GetCharPtr();
}

}  // namespace

TEST(ObjectArrayProperty, WritesAnArrayBlockWithItsCountAndEachElementsClass)
{
    CTestRoster roster;
    roster.ResetToDefault();
    MembersProperty()->SetCount(AsInstanceData(&roster), 2);
    roster.m_pMembers[0].m_Name = "Ann";
    roster.m_pMembers[0].m_Score = 5;
    // Bob's score is left alone, so the Score=1 expected below is the element's default.
    roster.m_pMembers[1].m_Name = "Bob";
    const std::string text = ObjectText(roster);
    // An array with no elements, like Values, still writes its braces but no count line.
    EXPECT_EQ(text, "CTestRoster\r\n{\r\n"
                    "\tMembers=Array\r\n\t{\r\n\t\tArray Count=2\r\n"
                    "\t\tArray Item=CTestElement\r\n\t\t{\r\n\t\t\tName=Ann\r\n\t\t\tScore=5\r\n\t\t}\r\n"
                    "\t\tArray Item=CTestElement\r\n\t\t{\r\n\t\t\tName=Bob\r\n\t\t\tScore=1\r\n\t\t}\r\n"
                    "\t}\r\n"
                    "\tValues=Array\r\n\t{\r\n\t}\r\n"
                    "}\r\n");
    CTestRoster back;
    ASSERT_TRUE(ReadObjectText(back, text));
    EXPECT_TRUE(back.IsSame(&roster));
    // The target already holds the two members from the text read, so this also covers reading
    // over a filled array.
    ASSERT_TRUE(ReadObjectBinary(back, WriteBinaryToMemory(roster, CObjectStream::eReferencesOff)));
    EXPECT_TRUE(back.IsSame(&roster));
}

TEST(ObjectArrayProperty, ACountLineThatMatchesKeepsTheElementsAndRereadsThem)
{
    CTestEveryType owner;
    owner.ResetToDefault();
    ElementsProperty()->SetCount(AsInstanceData(&owner), 2);
    const CTestElement* before = owner.m_pElements;
    ReadBlock(ElementsProperty(), owner,
              "{\n\tArray Count=2\n\tArray Item=CTestElement\n\t{\n\t\tName=X\n\t}\n"
              "\tArray Item=CTestElement\n\t{\n\t\tName=Y\n\t}\n}\n");
    // The count of 2 equals the current one, so the element block must stay at the same address
    // while the names inside it change.
    EXPECT_EQ(owner.m_pElements, before);
    EXPECT_EQ(Names(owner.m_pElements, owner.m_NumElements), (std::vector<std::string>{"X", "Y"}));

    // Without a count line the block replaces the elements; extra elements past a count are
    // read and thrown away, missing ones keep their defaults.
    ReadBlock(ElementsProperty(), owner, "{\n\tArray Item=CTestElement\n\t{\n\t\tName=Only\n\t}\n}\n");
    EXPECT_EQ(Names(owner.m_pElements, owner.m_NumElements), (std::vector<std::string>{"Only"}));
    ReadBlock(ElementsProperty(), owner,
              "{\n\tArray Count=1\n\tArray Item=CTestElement\n\t{\n\t\tName=A\n\t}\n"
              "\tArray Item=CTestElement\n\t{\n\t\tName=B\n\t}\n}\n");
    EXPECT_EQ(Names(owner.m_pElements, owner.m_NumElements), (std::vector<std::string>{"A"}));
    // Grows the array from one element to three, but only the first has an item in the block.
    ReadBlock(ElementsProperty(), owner, "{\n\tArray Count=3\n\tArray Item=CTestElement\n\t{\n\t\tName=A\n\t}\n}\n");
    EXPECT_EQ(Names(owner.m_pElements, owner.m_NumElements), (std::vector<std::string>{"A", "nobody", "nobody"}));
}

TEST(ObjectArrayProperty, NamedElementsSkipItemsThatNoLongerExist)
{
    CTestEveryType owner;
    ASSERT_TRUE(ReadObjectText(owner, "CTestEveryType\n{\n\tSlots=Array\n\t{\n\t\tArray Count=3\n"
                                      "\t\tLeft=CTestElement\n\t\t{\n\t\t\tName=L\n\t\t}\n"
                                      "\t\tGone=CTestElement\n\t\t{\n\t\t\tName=G\n\t\t\tScore=9\n\t\t}\n"
                                      "\t\tRight=CTestElement\n\t\t{\n\t\t\tName=R\n\t\t}\n"
                                      "\t}\n\tTitle=After\n}\n"));
    // Items are matched by name, not position: Left fills slot 0 and Right slot 2, while Gone
    // matches nothing and the middle slot keeps its default.
    EXPECT_EQ(Names(owner.m_pSlots, owner.m_NumSlots), (std::vector<std::string>{"L", "nobody", "R"}));
    // Title follows the array, so reading it shows that the unmatched item's whole block was
    // consumed.
    EXPECT_EQ(std::string(owner.m_Title.GetCharPtr()), "After");

    // In binary a stored name the list lacks fails the read.
    CTestEveryType named;
    named.ResetToDefault();
    named.m_pSlots[1].m_Name = "M";
    const std::string binary = WriteBinaryToMemory(named, CObjectStream::eReferencesOff);
    CTestEveryType back;
    ASSERT_TRUE(ReadObjectBinary(back, binary));
    EXPECT_EQ(Names(back.m_pSlots, back.m_NumSlots), (std::vector<std::string>{"nobody", "M", "nobody"}));
    std::string renamed = binary;
    const size_t at = renamed.find("Middle");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same six letters' length, so nothing after it shifts and only the
    // name lookup can differ.
    renamed.replace(at, 6, "Muddle");
    EXPECT_FALSE(ReadObjectBinary(back, renamed));
}

TEST(ObjectArrayProperty, ResizingFollowsTheCapacityRules)
{
    CTestRoster roster;
    roster.ResetToDefault();
    const CObjectArrayProperty* members = MembersProperty();
    CInstanceData* instance = AsInstanceData(&roster);
    members->SetCount(instance, 4);
    EXPECT_EQ(roster.m_MembersCapacity, 8u);  // doubled when it grows
    // Shrinking drops an element but keeps the capacity.
    members->SetCount(instance, 3);
    EXPECT_EQ(roster.m_MembersCapacity, 8u);
    roster.m_pMembers[0].m_Name = "a";
    roster.m_pMembers[1].m_Name = "b";
    roster.m_pMembers[2].m_Name = "c";
    const CTestElement* block = roster.m_pMembers;

    // Inserting at 0 moves a, b and c up by one. The fourth element fits the capacity of 8, so the
    // block is not reallocated.
    CObject* added = members->AddItem(instance, 0);
    EXPECT_EQ(added, static_cast<CObject*>(&roster.m_pMembers[0]));
    EXPECT_EQ(roster.m_pMembers, block);
    EXPECT_EQ(Names(roster.m_pMembers, roster.m_NumMembers), (std::vector<std::string>{"nobody", "a", "b", "c"}));
    // Without an index the surplus comes off the end, here "c".
    members->SetCount(instance, 3);
    EXPECT_EQ(roster.m_MembersCapacity, 8u);
    EXPECT_EQ(Names(roster.m_pMembers, roster.m_NumMembers), (std::vector<std::string>{"nobody", "a", "b"}));
    // With an index the removal happens there: dropping one element at 0 takes "nobody" and leaves
    // a and b.
    members->SetCount(instance, 2, 0);
    EXPECT_EQ(Names(roster.m_pMembers, roster.m_NumMembers), (std::vector<std::string>{"a", "b"}));
    // Growing from 2 to 20 at index 1 opens a gap of 18 defaults in slots 1 to 18, so b lands in
    // slot 19. The new capacity is twice the count, 40.
    members->SetCount(instance, 20, 1);
    EXPECT_EQ(roster.m_MembersCapacity, 40u);
    EXPECT_EQ(roster.m_pMembers[0].m_Name.Compare("a"), 0);
    EXPECT_EQ(roster.m_pMembers[19].m_Name.Compare("b"), 0);
    EXPECT_EQ(roster.m_pMembers[1].m_Name.Compare("nobody"), 0);
}

TEST(ObjectArrayProperty, ACountTheFileCannotHoldFailsOutsideData)
{
    CTestRoster roster;
    roster.ResetToDefault();
    std::string failure;
    ReadBlock(MembersProperty(), roster, "{\n\tArray Count=4000000000\n}\n", true, &failure);
    EXPECT_NE(failure.find("4000000000"), std::string::npos) << failure;
    EXPECT_EQ(roster.m_NumMembers, 0u);

    // A stored binary count beyond the data is refused before anything is made.
    CTestRoster back;
    std::string binary = WriteBinaryToMemory(roster, CObjectStream::eReferencesOff);
    const size_t countAt = binary.size() - 8;  // the members' count, then the values' count
    // Counts are stored low byte first, so offset 3 is the top byte and the count of 0 becomes
    // 0x7f000000, over two billion members.
    binary[countAt + 3] = '\x7f';
    EXPECT_FALSE(ReadObjectBinary(back, binary));
    EXPECT_EQ(back.m_NumMembers, 0u);
}
