/*
 * Checks what objects do in memory: copying and comparing across related classes, cloning,
 * creating arrays, building a description, visiting a property tree and storing into class-checked
 * pointer slots. The expected numbers rest on the defaults of the shared test classes, such as 5
 * for m_Count and 42 for m_Extra, so changing those defaults means changing the numbers here too.
 * Objects are reset before their fields are set, because the comparisons look at fields the tests
 * do not mention.
 */
#include <gtest/gtest.h>

#include <vector>

#include "object/ClassInfoList.h"
#include "TestClasses.h"

namespace {

// Resets first, then picks values away from the defaults (Count 11 instead of 5, Percent 12
// instead of 50), so a field that Copy missed would show up in IsSame.
void FillValues(CTestValues& values)
{
    values.ResetToDefault();
    values.m_Count = 11;
    values.m_Percent = 12;
    values.m_Long = 3;
    values.m_Flags = 4;
    values.m_Big = 5;
    values.m_Huge = 6;
    values.m_Enabled = false;
    values.m_Bits = 1;
    values.m_Speed = 7.5f;
    values.m_Free = 8.25f;
    values.m_Wide = -9;
}

}  // namespace

TEST(Object, CopyBetweenBaseDerivedAndSiblingClasses)
{
    CTestDerived derived;
    FillValues(derived);
    derived.m_Extra = 5;

    // Derived into base: every field of the base.
    CTestValues base;
    base.ResetToDefault();
    base.Copy(&derived);
    EXPECT_FALSE(base.IsSame(&derived));  // different classes
    CTestValues expected;
    FillValues(expected);
    EXPECT_TRUE(base.IsSame(&expected));

    // Base into derived: the base's fields, and the derived field back to its default.
    CTestDerived target;
    target.ResetToDefault();
    // 99 is neither the default nor a value from the source, so finding 42 afterwards proves that
    // Copy reset the field and did not just leave it alone.
    target.m_Extra = 99;
    target.Copy(&expected);
    EXPECT_EQ(target.m_Count, 11);
    EXPECT_EQ(target.m_Extra, 42);

    // Siblings share only the base.
    CTestSibling sibling;
    sibling.ResetToDefault();
    sibling.m_Other = 3.0f;
    sibling.m_Count = 1;
    target.m_Extra = 99;
    target.Copy(&sibling);
    EXPECT_EQ(target.m_Count, 1);
    EXPECT_EQ(target.m_Extra, 42);

    // Classes that share only the root: every field of the target goes back to its default.
    CTestOneProperty one;
    one.ResetToDefault();
    one.m_Value = 8;
    // 13 differs both from the default 5 and from the 8 held by the source, so the check below can
    // tell a reset from an untouched or wrongly copied field.
    target.m_Count = 13;
    target.m_Extra = 99;
    target.Copy(&one);
    EXPECT_EQ(target.m_Count, 5);
    EXPECT_EQ(target.m_Extra, 42);
}

TEST(Object, IsSameNeedsTheSameClass)
{
    CTestDerived derived;
    CTestValues values;
    derived.ResetToDefault();
    values.ResetToDefault();
    EXPECT_FALSE(values.IsSame(&derived));
    EXPECT_TRUE(values != derived);
    CTestDerived other;
    other.ResetToDefault();
    EXPECT_TRUE(derived.IsSame(&other));
    other.m_Bits |= 0x80;  // a bit no descriptor owns does not count
    EXPECT_TRUE(derived.IsSame(&other));
    other.m_Extra = 1;
    EXPECT_FALSE(derived.IsSame(&other));
}

TEST(Object, CloneAndCreation)
{
    CTestDerived derived;
    FillValues(derived);
    derived.m_Extra = 5;
    // The caller owns the clone, hence the delete at the end of the block.
    CObject* clone = derived.CloneObject(nullptr, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetClassInfo(), CTestDerived::SGetClassInfo());
    EXPECT_TRUE(clone->IsSame(&derived));
    delete clone;

    CObject root;  // the root's class is abstract
    EXPECT_EQ(root.CloneObject(nullptr, 0), nullptr);

    CClassInfo* record = CTestValues::SGetClassInfo();
    CObject* array = record->ArrayNew(3, nullptr, 0);
    ASSERT_NE(array, nullptr);
    CTestValues* elements = static_cast<CTestValues*>(array);
    for (int i = 0; i < 3; ++i) {
        elements[i].ResetToDefault();
        EXPECT_EQ(elements[i].m_Count, 5);
    }
    // The array goes back through the class record because the pointer's static type is CObject; a
    // plain delete[] on it would use the wrong element type.
    record->ArrayDeleteAsCorrectType(array);
}

TEST(Object, DescriptionSearchAndNotification)
{
    CTestOneProperty one;
    one.ResetToDefault();
    one.m_Value = 3;
    CJString description;
    one.GetDescription(description, nullptr);
    // The friendly name, then the first two editable fields ("Dynamic Properties" is empty).
    EXPECT_STREQ(description.GetCharPtr(), "Test One Property  3 ");

    struct CCounter : CPropertyTreeSearchCallBack {
        std::vector<CObject*> m_Seen;
        std::vector<CObject*> m_Done;
        void ProcessObject(CObject* object) override { m_Seen.push_back(object); }
        void DoneProcessingObject(CObject* object) override { m_Done.push_back(object); }
    } counter;
    one.SearchPropertyTree(&counter);
    ASSERT_EQ(counter.m_Seen.size(), 1u);
    EXPECT_EQ(counter.m_Seen[0], &one);
    EXPECT_EQ(counter.m_Done.size(), 1u);
    EXPECT_EQ(counter.m_pCurrentObject, nullptr);

    static int s_Reads = 0;
    // The counter is static so that the lambda needs no capture, and it is zeroed by hand because
    // its initialiser runs only once even if the test is repeated in the same process.
    s_Reads = 0;
    CObject::SetNotifyReadObjectCallback([] { ++s_Reads; });
    CObjectStream stream;
    OpenMemoryReader(stream, "CTestOneProperty\n{\n\tValue=1\n}\n", CObjectStream::eReferencesOff);
    EXPECT_TRUE(one.ReadAscii(&stream));
    // The callback is set for the whole class, so it must be cleared or reads in later tests would
    // still call it.
    CObject::SetNotifyReadObjectCallback(nullptr);
    EXPECT_EQ(s_Reads, 1);
}

TEST(Object, TypedPointerSlots)
{
    CTestDerived derived;
    CTestOneProperty one;
    CTestValues* slot = nullptr;
    CTypedCObjectPointer<CTestValues> typed(&slot);
    typed.SetValue(&derived);
    EXPECT_EQ(slot, &derived);
    typed.SetValue(&one);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(typed.GetBaseClassInfo(), CTestValues::SGetClassInfo());

    CClassThatCanNotBeConstructedOrDerivedFrom* nothing = nullptr;
    CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> refuses(&nothing);
    refuses.SetValue(&derived);
    EXPECT_EQ(nothing, nullptr);

    CObject* untypedSlot = &one;
    // The slot starts out holding an object of the wrong class, so the null below shows that a
    // refused value clears the slot and does not keep the old pointer.
    CUntypedCObjectPointer untyped(&untypedSlot, CTestValues::SGetClassInfo());
    untyped.SetValue(&one);
    EXPECT_EQ(untypedSlot, nullptr);
    untyped.SetValue(&derived);
    EXPECT_EQ(untypedSlot, &derived);

    EXPECT_EQ(TemplateSafeCast<CTestValues>(&one), nullptr);
    EXPECT_EQ(TemplateSafeCast<CTestValues>(&derived), &derived);
    EXPECT_EQ(TemplateSafeCast<CTestValues>(nullptr), nullptr);
}
