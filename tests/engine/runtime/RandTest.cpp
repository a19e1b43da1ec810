// The R250 generator: exact draws for known seeds, the derived ranges and the instances.
// Expected values come from an independent model of the generator, not from this code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/Hal.h"
#include "runtime/Rand.h"

namespace {

// Copies the bits out so floats can be compared exactly. memcpy is the well-defined way to do
// this, where a pointer cast would break the aliasing rules.
uint32_t BitsOf(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(RandTest, RawDrawsForSeedOneIncludingTheWrapOfTheIndexes)
{
    CRand r(1);
    const uint32_t first[] = {0x2EA21C16, 0xC1104F5D, 0x6CEE88CA, 0x9A6B2A12, 0xCC9E2EC6};
    for (uint32_t v : first)
        EXPECT_EQ(r.Next(), v);
    // Five draws were checked above, so this goes on to draw 250, one for each entry of the
    // increment table. The five after it bring the count to 255.
    for (int i = 5; i < 250; ++i)
        r.Next();
    // Draws 251 on read state words the generator itself has already rewritten.
    const uint32_t later[] = {0xC9023061, 0xA7DCFE07, 0x9D5E3F10, 0xF16C5C5F, 0xA31AFA73};
    for (uint32_t v : later)
        EXPECT_EQ(r.Next(), v);
    EXPECT_EQ(r.GetNumDrawn(), 255u);
    EXPECT_EQ(r.GetSeed(), 1u);
}

TEST(RandTest, DerivedRangesMatchTheModel)
{
    CRand a(12345);
    for (uint32_t v : {21u, 17u, 57u, 79u, 80u, 94u, 49u, 30u})
        EXPECT_EQ(a.Rand(100u), v);

    CRand b(0xDEADBEEF);
    for (int32_t v : {-4, -6, 9, -2, 3, 0, -7, 5})
        EXPECT_EQ(b.Rand(-10, 10), v);

    // The full 32-bit range takes the draw itself.
    CRand c(7);
    // The range holds 2^32 values, a count that does not fit in 32 bits, so it cannot go through
    // the ordinary scaling by range size.
    for (int32_t v : {-1460364344, -2115029199, 1728365645})
        EXPECT_EQ(c.Rand(INT32_MIN, INT32_MAX), v);

    // The same seed as the generator above, so the same draws show up as floats: -1460364344 /
    // 2^31 is about -0.680, which is 0xBF2E16C8.
    CRand d(7);
    for (uint32_t bits : {0xBF2E16C8u, 0xBF7C2192u, 0x3F4E0988u, 0x3F2D816Cu})
        EXPECT_EQ(BitsOf(d.Rand(-1.0f, 1.0f)), bits);

    CRand e(99);
    for (bool v : {false, true, true, true, true, true, false, true})
        EXPECT_EQ(e.FlipWeightedCoin(0.5f), v);

    CRand f(5);
    // Equal bounds leave a single possible result, here through the long overload.
    EXPECT_EQ(f.Rand(3L, 3L), 3L);
}

// A draw advances the shared sequence, so the number of draws per call is part of the behaviour:
// one more or fewer would shift every later value. Coins take one draw even when the outcome is
// already certain.
TEST(RandTest, DrawCountsAtTheEdges)
{
    struct Case {
        const char* what;
        void (*call)(CRand&);
        uint32_t draws;
    };
    const Case cases[] = {
        {"Rand(0) draws nothing", [](CRand& r) { EXPECT_EQ(r.Rand(0u), 0u); }, 0},
        {"Rand(5, 5) draws once", [](CRand& r) { EXPECT_EQ(r.Rand(5, 5), 5); }, 1},
        {"certain coin", [](CRand& r) { EXPECT_TRUE(r.FlipWeightedCoin(1.0f)); }, 1},
        {"above certain", [](CRand& r) { EXPECT_TRUE(r.FlipWeightedCoin(1e30f)); }, 1},
        {"impossible coin", [](CRand& r) { EXPECT_FALSE(r.FlipWeightedCoin(0.0f)); }, 1},
        {"negative coin", [](CRand& r) { EXPECT_FALSE(r.FlipWeightedCoin(-3.0f)); }, 1},
        {"NaN coin", [](CRand& r) { EXPECT_FALSE(r.FlipWeightedCoin(std::nanf(""))); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several seeds with 50 calls each make it unlikely that a certain or impossible coin
        // passes by luck.
        for (uint32_t seed : {1u, 2u, 3u, 0xFFFFFFFFu}) {
            CRand r(seed);
            for (int i = 0; i < 50; ++i) {
                uint32_t before = r.GetNumDrawn();
                c.call(r);
                EXPECT_EQ(r.GetNumDrawn() - before, c.draws);
            }
        }
    }
}

TEST(RandTest, SeedingAloneGivesTheSameSequenceAndReseedingRestarts)
{
    CRand a(1), b(1);
    std::vector<uint32_t> first;
    // 600 draws go through the 250 table positions more than twice, so state left over from before
    // a reseed would show up in the comparison below.
    for (int i = 0; i < 600; ++i) {
        first.push_back(a.Next());
        EXPECT_EQ(first.back(), b.Next());
    }
    a.Seed(1);
    EXPECT_EQ(a.GetNumDrawn(), 0u);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(a.Next(), first[size_t(i)]);

    CRand other(2);
    int same = 0;
    for (int i = 0; i < 10; ++i)
        same += other.Next() == first[size_t(i)];
    // Single draws of two seeds may coincide, so the test asks only that not all ten agree.
    EXPECT_LT(same, 10);
}

TEST(RandTest, RandomizeSeedSeedsFromTheTickCount)
{
    // The tick source must be replaced before the default constructor runs, because that is where
    // the seed is taken.
    HalTickSource old = HalSetTickSource([]() -> uint32_t { return 4242; });
    CRand r;
    EXPECT_EQ(r.GetSeed(), 4242u);
    CRand reference(4242);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(r.Next(), reference.Next());
    HalSetTickSource(old);
}

TEST(RandTest, IncrementTableAndInstances)
{
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(CRand::R250IncrementTable[i], (i + 1) % 250) << i;

    CRand& local = CRand::GetLocalRand();
    EXPECT_EQ(&local, &CRand::GetLocalRand());
    // The instances must be separate objects, since a draw from one would otherwise advance the
    // sequence of another.
    EXPECT_NE(&local, &NetRand);
    EXPECT_NE(&local, &LocalRand);
    EXPECT_NE(&NetRand, &LocalRand);
}

}  // namespace
