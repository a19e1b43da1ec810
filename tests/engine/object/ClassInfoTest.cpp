/*
 * Checks the class records and the list that finds them by name. The ClassInfo tests mostly read
 * the records of the shared test classes: version, property descriptors, base class and display
 * name. The list tests use a local CClassInfoList filled with loose records where they need
 * duplicates or sorting, and the global list where objects are created by name. Fatal paths run
 * inside CatchFatal, which hands back the exit status and the output for comparison.
 */
#include <gtest/gtest.h>

#include "object/ClassInfoList.h"
#include "FatalCatcher.h"
#include "TestClasses.h"

namespace {

// A record with no base, made for one test (not registered unless the test adds it).
CNormalClassInfo* NewLooseRecord(const char* name, float version, bool abstract = false)
{
    // The record has no base and null factories, so it serves name and version tests and cannot
    // create objects. The caller must delete it unless a list still holds it.
    return new CNormalClassInfo(nullptr, name, version, CClassInfo::NoBase(), 8, abstract, nullptr, nullptr, nullptr,
                                 nullptr);
}

}  // namespace

// The effective version is the class's own version, plus 7 for each property it declares, plus 3
// times the base's effective version. CTestOneProperty gives 1 + 7 + 3 x 7 = 29. A change to a
// base therefore changes the version of every class derived from it.
TEST(ClassInfo, EffectiveVersionAddsOwnPropertiesAndThreeTimesTheBase)
{
    EXPECT_FLOAT_EQ(CObject::SGetClassInfo()->GetVersion(), 7.0f);
    EXPECT_FLOAT_EQ(CTestOneProperty::SGetClassInfo()->GetVersion(), 29.0f);
    // 2 + 7 x 12 + 3 x 7 for the class with every value type; derived: 1 + 7 + 3 x that.
    const float values = CTestValues::SGetClassInfo()->GetVersion();
    // 2 + 84 + 21 makes 107, so the derived class below reports 1 + 7 + 321 = 329.
    EXPECT_FLOAT_EQ(values, 2.0f + 7.0f * 12 + 21.0f);
    EXPECT_FLOAT_EQ(CTestDerived::SGetClassInfo()->GetVersion(), 1.0f + 7.0f + 3.0f * values);
    // Nothing of its own is added, which leaves 3 x 7 from CObject.
    EXPECT_FLOAT_EQ(CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo()->GetVersion(), 21.0f);
}

TEST(ClassInfo, DerivedRecordsHoldClonesOfTheBaseDescriptorsFirst)
{
    CClassInfo* base = CTestValues::SGetClassInfo();
    CClassInfo* derived = CTestDerived::SGetClassInfo();
    ASSERT_EQ(derived->GetInheritedPropertyCount(), base->GetPropertyCount());
    ASSERT_EQ(derived->GetPropertyCount(), base->GetPropertyCount() + 1);
    // The names match position by position while the pointers differ, so a base descriptor's
    // address does not identify the same property in a derived record.
    for (uint32_t i = 0; i < base->GetPropertyCount(); ++i) {
        EXPECT_NE(derived->GetProperty(i), base->GetProperty(i));
        EXPECT_STREQ(derived->GetProperty(i)->GetName(), base->GetProperty(i)->GetName());
    }
    EXPECT_STREQ(derived->GetLastProperty()->GetName(), "Extra");
    // Position 0 holds the property inherited from CObject. Asking one past the last property
    // gives null.
    EXPECT_STREQ(derived->GetString(0), "Dynamic Properties");
    EXPECT_EQ(derived->GetString(derived->GetPropertyCount()), nullptr);
    // The inherited copy of a member is found by the member pointer.
    EXPECT_STREQ(derived->FindPropertyByMember(&CTestValues::m_Speed)->GetName(), "Speed");
    EXPECT_STREQ(derived->FindPropertyByMember(&CTestDerived::m_Extra)->GetName(), "Extra");
}

TEST(ClassInfo, HierarchyQueries)
{
    CClassInfo* values = CTestValues::SGetClassInfo();
    CClassInfo* derived = CTestDerived::SGetClassInfo();
    EXPECT_TRUE(derived->IsA(nullptr));
    EXPECT_TRUE(derived->IsA(derived));
    EXPECT_TRUE(derived->IsA(values));
    EXPECT_TRUE(derived->IsA(CObject::SGetClassInfo()));
    EXPECT_FALSE(values->IsA(derived));
    EXPECT_FALSE(derived->IsA(CTestSibling::SGetClassInfo()));
    EXPECT_EQ(derived->GetpBaseClassClassInfo(), values);
    EXPECT_EQ(CObject::SGetClassInfo()->GetpBaseClassClassInfo(), nullptr);
    EXPECT_STREQ(CObject::SGetClassInfo()->GetGroupToPutThisIn().GetCharPtr(), "Miscellaneous");
}

TEST(ClassInfo, FindPropertyByKeyNextGuessAndLegacyName)
{
    CClassInfo* record = CTestValues::SGetClassInfo();
    // The index is both input and output: each call starts from where the previous one ended and
    // stores the position it found.
    unsigned int index = 0;
    // In declaration order each key is found at the guessed position.
    const char* keys[] = {"Dynamic Properties", "count", "PERCENT", "Long Value"};
    for (unsigned int i = 0; i < 4; ++i) {
        ASSERT_NE(record->FindProperty(keys[i], &index), nullptr) << keys[i];
        EXPECT_EQ(index, i);
    }
    // Out of order still resolves; the key without its category finds a categorised field.
    EXPECT_NE(record->FindProperty("Wide", &index), nullptr);
    EXPECT_EQ(index, record->GetPropertyCount() - 1);
    EXPECT_STREQ(record->FindProperty("Speed", nullptr)->GetCatagory(), "Motion");
    // A key with its category in front is not accepted, and the miss overwrites the index with
    // 0xFFFFFFFF.
    EXPECT_EQ(record->FindProperty("Motion/Speed", &index), nullptr);
    EXPECT_EQ(index, 0xFFFFFFFFu);

    CClassInfo* custom = CTestCustomKeys::SGetClassInfo();
    // A legacy key resolves to the descriptor under its present name, "Number", again without
    // regard to case.
    EXPECT_STREQ(custom->FindProperty("numbr", &index)->GetName(), "Number");
    EXPECT_TRUE(custom->IsNameOfDeletedProperty("gone key"));
    EXPECT_FALSE(custom->IsNameOfDeletedProperty("Number"));
}

TEST(ClassInfo, FriendlyNames)
{
    struct Case {
        const char* className;
        const char* friendly;  // set on the record, or null
        const char* suffix;
        const char* expected;
    };
    // The leading C is dropped only before another capital, so "Cfoo" stays whole. Every later
    // capital gets a space, which turns "UIPanel" into "U I Panel". Removing "Thing" from "Handy
    // Thing" leaves the trailing space in place.
    const Case cases[] = {
        {"CPowerUpBase", nullptr, "Base", "Power Up"},
        {"CBrickStyleSheet", nullptr, nullptr, "Brick Style Sheet"},
        {"CUIPanel", nullptr, nullptr, "U I Panel"},
        {"Cfoo", nullptr, nullptr, "Cfoo"},
        {"CBaseShot", nullptr, "Base", "Shot"},           // not at the end: first occurrence removed
        {"CThing", "Handy Thing", "Thing", "Handy "},     // a set name is not spaced
        {"CBase", nullptr, "Base", "Base"},              // equal to the suffix: kept
    };
    for (const Case& c : cases) {
        CNormalClassInfo* record = NewLooseRecord(c.className, 1.0f);
        if (c.friendly)
            record->SetFriendlyName(CJString(c.friendly));
        CJString out;
        record->GetFriendlyName(out, c.suffix);
        EXPECT_STREQ(out.GetCharPtr(), c.expected) << c.className;
        delete record;
    }
    EXPECT_STREQ(CTestValues::SGetClassInfo()->GetNameNoC().GetCharPtr(), "TestValues");
}

// Add returns true only when the given record ends up in the list. Version 1 enters, 2 displaces
// it, an equal 2 is refused, and so is 0.5 under a name that differs only in case.
TEST(ClassInfoList, AddKeepsTheHigherVersionAndTheFirstOfEqualOnes)
{
    CClassInfoList list;
    CNormalClassInfo* first = NewLooseRecord("CDuplicate", 1.0f);
    CNormalClassInfo* higher = NewLooseRecord("CDuplicate", 2.0f);
    CNormalClassInfo* equal = NewLooseRecord("CDuplicate", 2.0f);
    CNormalClassInfo* lower = NewLooseRecord("cduplicate", 0.5f);
    EXPECT_TRUE(list.Add(first));
    EXPECT_TRUE(list.Add(higher));
    EXPECT_FALSE(list.Add(equal));
    EXPECT_FALSE(list.Add(lower));
    ASSERT_EQ(list.GetNumItems(), 1u);
    EXPECT_EQ(list.GetClassInfo3(0), higher);
    // Displaced and refused records are not deleted by the list.
    delete first;
    delete equal;
    delete lower;
}

TEST(ClassInfoList, FindFallsBackToLegacyNamesAndTheCPrefix)
{
    CClassInfoList list;
    CNormalClassInfo* brick = NewLooseRecord("CBrickBase", 1.0f);
    CNormalClassInfo* renamed = NewLooseRecord("CShipAccessory", 1.0f);
    renamed->SetClassLegacyName("CGadget");
    list.Add(brick);
    list.Add(renamed);
    // The same lookups run before and after Sort, since sorting may move the records but must not
    // change what a name finds.
    for (bool sorted : {false, true}) {
        if (sorted)
            list.Sort();
        // Starts at a value that is neither a valid position here nor the miss value, so the
        // checks show that Find wrote it.
        unsigned int index = 7;
        EXPECT_EQ(list.Find("BrickBase", &index), brick);
        EXPECT_EQ(index, unsigned(list.GetIndex(brick)));
        EXPECT_EQ(list.Find("cbrickbase", nullptr), brick);
        EXPECT_EQ(list.Find("Gadget", nullptr), renamed);
        EXPECT_EQ(list.Find("Cfoo", &index), nullptr);
        EXPECT_EQ(index, 0xFFFFFFFFu);
        EXPECT_EQ(list.Find(std::string(120, 'x').c_str(), nullptr), nullptr);
    }
    EXPECT_TRUE(list.GetIsSorted());
    EXPECT_STREQ(list.GetString(0), "CBrickBase");
    // Adding to a sorted list clears the sorted flag; Sort has to be called again.
    list.Add(NewLooseRecord("CAardvark", 1.0f));
    EXPECT_FALSE(list.GetIsSorted());
}

TEST(ClassInfoList, NewByNameCreatesRegisteredClasses)
{
    // The name is given without its C prefix. The caller owns the new object and deletes it.
    CObject* object = GetClassInfoList()->New("TestDerived", nullptr, 0xFFFFFFFFu, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassInfo(), CTestDerived::SGetClassInfo());
    EXPECT_EQ(object->GetMemorySize(), sizeof(CTestDerived));
    delete object;

    // Abstract or missing, not fatal: null and nothing shown.
    FatalResult r = CatchFatal([] {
        EXPECT_EQ(GetClassInfoList()->New("CTestAbstractBase", nullptr, 0, false), nullptr);
        EXPECT_EQ(GetClassInfoList()->New("CObject", nullptr, 0, false), nullptr);
        EXPECT_EQ(GetClassInfoList()->New("CNoSuchClassAnywhere", nullptr, 0, false), nullptr);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.output, "");
}

TEST(ClassInfoList, MissingClassIsFatalNamingTheFile)
{
    // LastPropertyFileOpened is a global that the message quotes. It is put back before the
    // checks, so a failing one cannot leave the made-up path behind for later tests.
    const CJString saved = LastPropertyFileOpened;
    LastPropertyFileOpened = "Levels/Round 1.Orbalith";
    FatalResult r = CatchFatal([] { GetClassInfoList()->New("CNoSuchClassAnywhere", nullptr, 0, true); });
    LastPropertyFileOpened = saved;
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    const std::string start = "SYSTEM MESSAGE: FATAL ERROR! ... Tried to use a class named \"CNoSuchClassAnywhere\" but "
                              "there is no class with that name.  The bad class name is used in the file "
                              "\"Levels/Round 1.Orbalith\"\r\n\r\n";
    // Only the start is compared; what follows the blank line is left open.
    EXPECT_EQ(r.output.substr(0, start.size()), start);

    // The message repeats the name as it was asked for, without the C, although the lookup did
    // find the class.
    FatalResult a = CatchFatal([] { GetClassInfoList()->New("TestAbstractBase", nullptr, 0, true); });
    EXPECT_TRUE(a.exited);
    EXPECT_NE(a.output.find("Tried to use a class named \"TestAbstractBase\" but that class is an Abstract Base Class "
                            "(ABC) and can not be used."),
              std::string::npos);
}

TEST(ClassInfoList, RegistryHoldsTheRootAndEveryTestClass)
{
    CClassInfoList* registry = GetClassInfoList();
    for (const char* name : {"CObject", "CClassThatCanNotBeConstructedOrDerivedFrom", "CTestValues", "CTestDerived"})
        EXPECT_NE(registry->Find(name, nullptr), nullptr) << name;
    EXPECT_TRUE(CObject::SGetClassInfo()->IsAbstract());
}
