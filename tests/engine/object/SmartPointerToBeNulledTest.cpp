// Self-clearing pointers: nulled when their target goes, and never touched once they are gone.
#include <gtest/gtest.h>

#include <memory>

#include "object/SmartPointerToBeNulled.h"
#include "TestClasses.h"

namespace {

// Checks pointers that register in a list kept for their target, so that deleting the target sets
// them to null. PointersOn reads the length of that list, which shows registering, re-aiming and
// leaving from the target's side. Targets are mostly made with new and deleted by hand, because a
// test picks the moment of deletion and then looks at the pointers that remain. A plain struct
// owns its list through a member instead, and the last test compares written output to show that
// the list stays out of it.
typedef CSmartPointerToBeNulled<CTestValues> CValuesPointer;

CTestValues* NewTarget()
{
    CTestValues* target = new CTestValues;
    target->ResetToDefault();
    return target;
}

// A target without a list also counts as zero, so an object that was never watched looks the same
// as one whose pointers have left.
uint32_t PointersOn(CObject* target)
{
    CPointerToBeNulledArray* array = CPointerToBeNulledArray::GetExistingPointerArray(target);
    return array ? array->GetNumPointers() : 0;
}

TEST(SmartPointerToBeNulled, DeletingTheTargetNullsEveryPointerToIt)
{
    CTestValues* brick = NewTarget();
    CValuesPointer first(brick);
    CValuesPointer second;
    second = brick;
    CValuesPointer copy(first);
    EXPECT_EQ(first.Get(), brick);
    EXPECT_EQ(copy->m_Count, brick->m_Count);
    // One by constructor, one by assignment and one by copy make 3: a copy registers itself and
    // does not share the entry of its source.
    EXPECT_EQ(PointersOn(brick), 3u);
    delete brick;
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(SmartPointerToBeNulled, ReaimedPointerFollowsOnlyItsNewTarget)
{
    CTestValues* a = NewTarget();
    CTestValues* b = NewTarget();
    CValuesPointer pointer(a);
    pointer.AcquireTarget(b);
    EXPECT_EQ(PointersOn(a), 0u);
    EXPECT_EQ(PointersOn(b), 1u);
    // An entry left behind in the list of a would null the pointer here, although it now aims at
    // b.
    delete a;
    EXPECT_EQ(pointer.Get(), b);
    delete b;
    EXPECT_EQ(pointer.Get(), nullptr);

    // Null leaves the pointer null and listed nowhere.
    CTestValues* c = NewTarget();
    CValuesPointer other(c);
    other.AcquireTarget(nullptr);
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(PointersOn(c), 0u);
    delete c;
}

TEST(SmartPointerToBeNulled, ADestroyedPointerIsNotTouchedWhenItsTargetGoes)
{
    CTestValues* target = NewTarget();
    CValuesPointer kept(target);
    {
        auto gone = std::make_unique<CValuesPointer>(target);
        EXPECT_EQ(PointersOn(target), 2u);
    }
    // The list outlives the pointers that used it, as long as its target.
    EXPECT_EQ(PointersOn(target), 1u);
    delete target;  // would write into the freed pointer if it were still listed
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(SmartPointerToBeNulled, CopiesOfATargetDoNotCarryItsPointers)
{
    CTestValues* target = NewTarget();
    CValuesPointer pointer(target);
    CObject* clone = target->CloneObject(__FILE__, __LINE__);
    EXPECT_EQ(PointersOn(clone), 0u);
    EXPECT_TRUE(clone->IsSame(target));
    delete clone;
    EXPECT_EQ(pointer.Get(), target);
    delete target;
    EXPECT_EQ(pointer.Get(), nullptr);
}

// A target that is no persistent object keeps its list in a member of its own.
struct CTestPlainTarget {
    // Deleting the list is what nulls the pointers still on it. With no pointer ever aimed here
    // the member is null, and delete does nothing.
    ~CTestPlainTarget() { delete m_pPointerToBeNulledArray; }
    int m_Value = 3;
    CPointerToBeNulledArray* m_pPointerToBeNulledArray = nullptr;
};

TEST(SmartPointerToBeNulled, PlainTargetsKeepTheirListInAMember)
{
    auto* target = new CTestPlainTarget;
    CNonCObjectSmartPointerToBeNulled<CTestPlainTarget> pointer(target);
    CNonCObjectSmartPointerToBeNulled<CTestPlainTarget> second(target);
    ASSERT_NE(target->m_pPointerToBeNulledArray, nullptr);
    EXPECT_EQ(target->m_pPointerToBeNulledArray->GetNumPointers(), 2u);
    EXPECT_EQ(pointer->m_Value, 3);
    // Leaves the list while the target is still alive, so the count falls from 2 to 1.
    second.RemoveExistingReference();
    EXPECT_EQ(target->m_pPointerToBeNulledArray->GetNumPointers(), 1u);
    delete target;
    EXPECT_EQ(pointer.Get(), nullptr);
}

}  // namespace

TEST(SmartPointerToBeNulled, ATargetIsWrittenAsIfNoPointerReferredToIt)
{
    std::unique_ptr<CTestValues> watched(NewTarget());
    std::unique_ptr<CTestValues> plain(NewTarget());
    // The reference output comes from an equal object that no pointer watches, so a trace of the
    // list would show up as a difference.
    const std::string text = WriteTextToMemory(*plain);
    const std::string binary = WriteBinaryToMemory(*plain);
    // Declared after watched and so destroyed before it, which lets the pointer leave the list
    // while its target still exists.
    CValuesPointer pointer(watched.get());
    EXPECT_EQ(WriteTextToMemory(*watched), text);
    EXPECT_EQ(WriteBinaryToMemory(*watched), binary);
}
