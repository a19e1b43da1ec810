// The generic containers: growth, insertion and removal, searching, shuffling, ownership,
// pooled storage and the slow-list warning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/MemoryPoolArray.h"
#include "runtime/Rand.h"

namespace {

// The element type is taken from begin() on a non-const A, so that removing the reference leaves a
// plain T. Going through a const A could leave const T, which std::vector does not accept as an
// element.
template <class A>
std::vector<typename std::remove_reference_t<decltype(*std::declval<A&>().begin())>> Items(const A& a)
{
    return {a.begin(), a.end()};
}

TEST(ListTest, ArraysGrowToOneMoreOrTwiceTheCapacity)
{
    CArrayPOD<int> pod;
    CArrayNonPOD<std::string> strings;
    CList<int> list;
    EXPECT_EQ(pod.m_pItems, nullptr);
    // expected[i] is the capacity after i + 1 items. The fifth Add (i = 4) finds 4 of 4 places
    // used and doubles to 8, and the ninth goes from 8 to 16. From nothing, twice the capacity is
    // still 0, so the "one more" half of the rule gives 1.
    const uint32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        pod.Add(i);
        strings.Add(std::to_string(i));
        EXPECT_EQ(list.Add(i), uint32_t(i));
        EXPECT_EQ(pod.GetCapacity(), expected[i]) << i;
        EXPECT_EQ(strings.GetCapacity(), expected[i]) << i;
        EXPECT_EQ(list.GetCapacity(), expected[i]) << i;
    }
    EXPECT_EQ(Items(pod), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(strings[8], "8");
    EXPECT_EQ(pod.AddByVal(9), 9u);

    pod.GrowToSize(5);  // never shrinks
    EXPECT_EQ(pod.GetCapacity(), 16u);
    // 40 is above twice the old capacity (32), and the result is exactly 40, not rounded up to a
    // power of two.
    pod.GrowToSize(40);
    EXPECT_EQ(pod.GetCapacity(), 40u);
    EXPECT_EQ(pod.GetCount(), 10u);
    EXPECT_EQ(pod[9], 9);
}

TEST(ListTest, PlainStorageComesFromThePoolOfItsSize)
{
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    // Items of 12 bytes: capacities 1, 2, 4 use the pools of 12, 24 and 48 bytes.
    struct Item {
        uint32_t a, b, c;
    };
    // Goes from a byte size to the pool index and then to that pool's count of pieces handed out.
    auto inUse = [&](uint32_t bytes) { return pools->GetPool(CMemoryPoolArray::GetPoolIndex(bytes)).GetPiecesInUse(); };
    // The pools are shared by the whole process, so other live containers may already hold pieces.
    // The checks therefore compare with these starting counts and not with zero.
    uint32_t base12 = inUse(12), base24 = inUse(24), base48 = inUse(48);
    {
        CArrayPOD<Item> a;
        a.Add({1, 2, 3});
        EXPECT_EQ(inUse(12), base12 + 1);
        a.Add({4, 5, 6});
        // Growing to capacity 2 takes a 24-byte piece and gives the 12-byte one back, so each step
        // holds a single piece in total.
        EXPECT_EQ(inUse(12), base12);
        EXPECT_EQ(inUse(24), base24 + 1);
        a.Add({7, 8, 9});
        EXPECT_EQ(inUse(24), base24);
        EXPECT_EQ(inUse(48), base48 + 1);
        EXPECT_EQ(a[2].c, 9u);
    }
    EXPECT_EQ(inUse(48), base48);
}

TEST(ListTest, InsertAndRemoveKeepTheOrder)
{
    CArrayPOD<int> a;
    CArrayNonPOD<std::string> s;
    for (int i = 0; i < 5; ++i) {
        a.Add(i * 10);
        s.Add(std::string(20, char('a' + i)));  // long enough to live on the heap
    }
    *a.InsertAt(2) = 15;
    *s.InsertAt(2) = "inserted";
    a.InsertAt(99, 99);  // past the end: appended
    s.InsertAt(99, "last");
    a.InsertAt(0, -1);
    EXPECT_EQ(Items(a), (std::vector<int>{-1, 0, 10, 15, 20, 30, 40, 99}));
    EXPECT_EQ(s[2], "inserted");
    EXPECT_EQ(s[3], std::string(20, 'c'));
    EXPECT_EQ(s[6], "last");

    a.RemoveByIndex(0);
    // Index 3 counts after the first removal: the items are then 0 10 15 20 30 40 99, so 20 goes.
    a.RemoveByIndex(3);
    a.RemoveByIndex(a.GetCount());  // past the end: nothing
    // The largest index is tried as well because index + 1 wraps to 0 here, which would slip
    // through a bounds check written that way.
    a.RemoveByIndex(0xFFFFFFFFu);
    EXPECT_EQ(Items(a), (std::vector<int>{0, 10, 15, 30, 40, 99}));
    s.RemoveByIndex(0);
    // With the "a" string gone, "inserted" has moved from index 2 to index 1.
    s.RemoveByIndex(1);
    EXPECT_EQ(Items(s), (std::vector<std::string>{std::string(20, 'b'), std::string(20, 'c'),
                                                   std::string(20, 'd'), std::string(20, 'e'), "last"}));
}

TEST(ListTest, EngineStringsMoveSafelyInBothDirections)
{
    CArrayNonPOD<CJString> s;
    for (const char* t : {"alpha", "beta", "gamma", "delta"})
        s.Add(CJString(t));
    // Insertion shifts items up and removal shifts them down, and both must leave each string with
    // one owner. Trace: alpha first beta gamma delta, then zero in front, then index 2 ("first")
    // removed, then a copy of "zero" appended.
    s.InsertAt(1, CJString("first"));
    s.InsertAt(0, CJString("zero"));
    s.RemoveByIndex(2);
    s.Add(s[0]);
    std::vector<std::string> texts;
    for (const CJString& t : s)
        texts.push_back(t.GetCharPtr());
    EXPECT_EQ(texts, (std::vector<std::string>{"zero", "alpha", "beta", "gamma", "delta", "zero"}));

    CArrayNonPOD<CJString> copy(s);
    copy[0] = "changed";
    EXPECT_STREQ(s[0].GetCharPtr(), "zero");
    CRand r(3);
    copy.Shuffle(r);
    EXPECT_EQ(copy.GetCount(), 6u);
}

TEST(ListTest, FindAndRemoveByValueWithHints)
{
    // found is the expected index, or -1 when no item equals value. A hint is tried before the
    // search from the front, so with equal items it decides which one is meant.
    struct Case {
        int value;
        uint32_t hint;
        int32_t found;
    };
    // Items: 7 3 7 5
    const Case cases[] = {
        {7, 0xFFFFFFFFu, 0}, {7, 2, 2},   // the hint wins when it holds the value
        {7, 1, 0},           {5, 9, 3},   // a wrong or outside hint falls back to the search
        {4, 0, -1},          {4, 0xFFFFFFFFu, -1},
    };
    CArrayPOD<int> a;
    CList<int> l;
    for (int v : {7, 3, 7, 5}) {
        a.Add(v);
        l.Add(v);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(a.Find(c.value, c.hint), c.found) << c.value << " hint " << c.hint;
        EXPECT_EQ(l.Find(c.value, c.hint), c.found) << c.value << " hint " << c.hint;
    }
    CArrayPOD<int> empty;
    // Hint 0 is already outside an empty array, whose storage pointer may be null, so the hint
    // must be checked against the count before anything is read.
    EXPECT_EQ(empty.Find(0, 0), -1);
    EXPECT_EQ(empty.Find(0), -1);

    // The hint selects the second 7. Without it the first one would go and leave 3 7 5.
    a.RemoveByValue(7, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 3, 5}));
    a.RemoveByValue(5, 0);  // hint does not hold it: first equal item
    EXPECT_EQ(Items(a), (std::vector<int>{7, 3}));
    a.RemoveByValue(42);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 3}));
    // Index 1 holds 3, so the hint fails and the first 7 is removed.
    l.RemoveByValue(7, 1);
    EXPECT_EQ(Items(l), (std::vector<int>{3, 7, 5}));
}

TEST(ListTest, SetCopiesAndGrowsByTheSameRule)
{
    const int source[] = {1, 2, 3, 4, 5};
    CArrayPOD<int> a;
    a.Add(9);
    a.Add(9);
    a.Add(9);  // capacity 4
    // Five items do not fit into 4 places, so the capacity becomes the larger of 5 and 2 * 4,
    // which is 8. The later Set of two items keeps those 8.
    a.Set(source, 5);
    EXPECT_EQ(a.GetCapacity(), 8u);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5}));
    a.Set(source, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.GetCapacity(), 8u);

    CArrayPOD<int> fresh;
    // Here twice the old capacity is 0, so the three items needed decide the size.
    fresh.Set(source, 3);
    EXPECT_EQ(fresh.GetCapacity(), 3u);

    // A copy of part of itself, also when the storage has to grow meanwhile.
    CArrayNonPOD<std::string> s;
    s.Add("x");
    s.Add("y");
    // The source is item 1 of the very array being overwritten, so Set must not destroy the old
    // items before it has read them.
    s.Set(s.GetData() + 1, 1);
    EXPECT_EQ(Items(s), (std::vector<std::string>{"y"}));

    // Copies are independent.
    CArrayPOD<int> copy(a);
    copy[0] = 100;
    EXPECT_EQ(a[0], 1);
    CArrayNonPOD<std::string> scopy;
    scopy = s;
    scopy[0] = "changed";
    EXPECT_EQ(s[0], "y");
}

TEST(ListTest, AddingAnItemOfTheSameArrayWhileItGrows)
{
    CArrayNonPOD<std::string> s;
    s.Add(std::string(40, 'q'));
    // The argument is a reference into the old block. Growth must copy the item before that block
    // is released, or the new item would be built from freed memory. Forty characters are more
    // than common std::string types keep inline, so the text itself is on the heap too.
    s.Add(s[0]);  // full: the item lives in the storage being replaced
    s.Add(s[1]);
    EXPECT_EQ(s.GetCount(), 3u);
    EXPECT_EQ(s[2], std::string(40, 'q'));

    CList<std::string> l;
    l.Add(std::string(40, 'r'));
    l.Add(l[0]);
    EXPECT_EQ(l[1], std::string(40, 'r'));

    CArrayPOD<double> d;
    d.Add(2.5);
    d.Add(d[0]);
    EXPECT_EQ(d[1], 2.5);
}

TEST(ListTest, ShuffleDrawsOncePerItemInOrder)
{
    CArrayPOD<int> a;
    for (int i = 0; i < 10; ++i)
        a.Add(i);
    CRand r(42);
    a.Shuffle(r);
    // From an independent model of the generator and the swaps.
    EXPECT_EQ(Items(a), (std::vector<int>{0, 6, 2, 1, 7, 3, 5, 8, 9, 4}));
    // The number of draws is part of the behaviour: the generator goes on from there, so one draw
    // more or less would change every later value taken from it. Even a single item costs a draw,
    // while an empty array costs none.
    EXPECT_EQ(r.GetNumDrawn(), 10u);

    CArrayPOD<int> one;
    one.Add(5);
    CRand r1(1);
    one.Shuffle(r1);
    EXPECT_EQ(one[0], 5);
    EXPECT_EQ(r1.GetNumDrawn(), 1u);

    CArrayNonPOD<std::string> none;
    CRand r0(1);
    none.Shuffle(r0);
    EXPECT_EQ(r0.GetNumDrawn(), 0u);
}

// Compares as floats, not as bytes, so a NaN differs from itself and 0 equals -0.
struct CFloatPoint {
    float x, y;
    bool operator==(const CFloatPoint& o) const { return x == o.x && y == o.y; }
};

TEST(ListTest, EqualityComparesEveryItemAndNaNIsNeverEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CArrayPOD<CFloatPoint> a, b, withNaN;
    for (CFloatPoint p : {CFloatPoint{1, 2}, CFloatPoint{3, 4}}) {
        a.Add(p);
        b.Add(p);
        withNaN.Add(p);
    }
    EXPECT_TRUE(a == b);
    withNaN[1].y = nan;
    EXPECT_FALSE(a == withNaN);
    // An array holding a NaN is unequal even to itself, which rules out a shortcut for equal
    // addresses as well as a memory compare.
    EXPECT_FALSE(withNaN == withNaN);
    b.Add({5, 6});
    EXPECT_FALSE(a == b);
    b.RemoveByIndex(2);
    b[0].x = 9;
    EXPECT_TRUE(a != b);
}

// Records its id on destruction, so the tests can check both which objects were deleted and in
// what order. s_pDeleted must point to a live vector before any instance dies, since the
// destructor does not check it for null.
struct CTracked {
    static std::vector<int>* s_pDeleted;
    int id;
    explicit CTracked(int i) : id(i) {}
    virtual ~CTracked() { s_pDeleted->push_back(id); }
};
std::vector<int>* CTracked::s_pDeleted = nullptr;

struct CTrackedChild : CTracked {
    using CTracked::CTracked;
    // The base destructor runs after this one, so deleting a child with id 5 records -5 and then
    // 5.
    ~CTrackedChild() override { s_pDeleted->push_back(-id); }
};

TEST(ListTest, OwnershipOfPointees)
{
    std::vector<int> deleted;
    CTracked::s_pDeleted = &deleted;
    {
        CArrayOfOwnedPointers<CTracked*> owned;
        for (int i = 1; i <= 4; ++i)
            owned.Add(new CTracked(i));
        owned.DestroyByIndex(1);
        EXPECT_EQ(deleted, (std::vector<int>{2}));
        // Deleting index 1 closed the gap, leaving ids 1 3 4, so this is the object with id 3.
        CTracked* third = owned[1];
        owned.DestroyByValue(third);
        EXPECT_EQ(deleted, (std::vector<int>{2, 3}));
        owned.Add(nullptr);
        owned.DestroyByIndex(owned.GetCount() - 1);  // a null item is only removed
        EXPECT_EQ(owned.GetCount(), 2u);
    }
    // The rest are destroyed last first.
    EXPECT_EQ(deleted, (std::vector<int>{2, 3, 4, 1}));

    deleted.clear();
    {
        CArrayPOD<CTracked*> plain;
        CTracked keep(7);
        plain.Add(&keep);
        // The object is on the stack and must not be deleted by the array. If it were, 7 would be
        // recorded twice.
        plain.RemoveByIndex(0);
    }
    EXPECT_EQ(deleted, (std::vector<int>{7}));  // only by its own scope

    deleted.clear();
    {
        CList<CTracked*> list;
        list.Add(new CTrackedChild(5));
        list.Add(new CTracked(6));
        list.DestroyByIndex(0);  // through the virtual destructor
        EXPECT_EQ(deleted, (std::vector<int>{-5, 5}));
        // The list does not own its pointees, so the one left is deleted by hand. It moved to
        // index 0 when the child was destroyed.
        delete list[0];
    }
    // The vector is local to this test, so the static pointer must not outlive it.
    CTracked::s_pDeleted = nullptr;
}

TEST(ListTest, ListZeroKeepsStorageAndRemoveAllFreesIt)
{
    CList<std::string> l;
    for (int i = 0; i < 3; ++i)
        l.Add(std::to_string(i));
    l.Zero();
    EXPECT_EQ(l.GetCount(), 0u);
    EXPECT_EQ(l.GetCapacity(), 4u);
    EXPECT_NE(l.m_pItems, nullptr);
    l.Add("again");
    EXPECT_EQ(l[0], "again");
    l.RemoveAll();
    EXPECT_EQ(l.m_pItems, nullptr);
    EXPECT_EQ(l.GetCount(), 0u);
    EXPECT_EQ(l.GetCapacity(), 0u);
    l.RemoveByIndex(0);
    EXPECT_EQ(l.Add("after"), 0u);
}

TEST(ListTest, SlowListWarningFromTheThousandAndFirstGrowth)
{
    // Compared with the whole captured output, so any change to the message, its spelling
    // included, has to be repeated here.
    const char* kWarning =
        "DEBUG: Warning: A CList is bing used to store items and is causing non-pooled memory "
        "allocations. If posable, replace it with a CArrayPOD which is more efficent \n";
    // The counter is global and counts the growths of all lists. It is put back at the end so that
    // other tests do not start near the limit.
    uint32_t saved = g_SlowListGrowWarningCount;
    g_SlowListGrowWarningCount = 998;
    CList<int> l;
    testing::internal::CaptureStdout();
    l.Add(1);  // growth 999
    l.Add(2);  // growth 1000
    l.Add(3);  // capacity 2 -> 4 is growth 1001
    l.Add(4);  // no growth
    std::string first = testing::internal::GetCapturedStdout();
    // A second capture shows that the warning comes again with each growth past 1000, not just
    // once.
    testing::internal::CaptureStdout();
    l.Add(5);  // growth 1002
    std::string second = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, kWarning);
    EXPECT_EQ(second, kWarning);
    EXPECT_EQ(g_SlowListGrowWarningCount, 1002u);
    g_SlowListGrowWarningCount = saved;
}

TEST(ListTest, ArrayMoveFuncShiftsTheElementsBetween)
{
    // The element at from ends up at index to, and those between move one place towards the gap.
    // With to 4 and from 1, the elements 2 3 4 move down and 1 lands behind them.
    struct Case {
        uint32_t to, from;
        std::vector<uint32_t> result;
    };
    const Case cases[] = {
        {4, 1, {0, 2, 3, 4, 1, 5}},
        {1, 4, {0, 4, 1, 2, 3, 5}},
        {0, 5, {5, 0, 1, 2, 3, 4}},
        {5, 0, {1, 2, 3, 4, 5, 0}},
        {3, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> v = {0, 1, 2, 3, 4, 5};
        ArrayMoveFunc(v.data(), sizeof(uint32_t), c.to, c.from);
        EXPECT_EQ(v, c.result) << c.to << " <- " << c.from;
    }
}

}  // namespace
