// Table trigonometry and roots, rounding, easing, intersection and display percentages.
// Expected bit patterns come from an independent model of the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/MiscMath.h"

namespace {

// Comparing bits is stricter than comparing floats, since 0.0 and -0.0 are equal as floats but
// differ here.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Lets a case name its angle by exact bits, with no decimal rounding on the way.
float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

TEST(MiscMathTest, ConstantsHaveTheirExactBits)
{
    EXPECT_EQ(Bits(MM_PI), 0x40490FDBu);
    EXPECT_EQ(Bits(MM_PI_OVER_2), 0x3FC90FDBu);
    EXPECT_EQ(Bits(MM_2PI), 0x40C90FDBu);
}

// The circle is divided into 4000 steps and the entry is cut down, not rounded: 1 * 4000 / 2π is
// 636.6 and reads entry 636. An angle of 10 first loses one turn, leaving 3.717, and reads entry
// 2366.
TEST(MiscMathTest, SineAndCosineReadTheTableEntryOfTheNormalisedAngle)
{
    struct Case {
        uint32_t angle, sin, cos;
    };
    // Where the exact value would be 0, the table holds tiny remainders, such as 0x248D3132, about
    // 6.1e-17, for the cosine of π/2. Filling the tables with another precision would change these
    // bits.
    const Case cases[] = {
        {0x00000000, 0x00000000, 0x3F800000},  // 0: entry 0
        {0x3F800000, 0x3F574825, 0x3F0A86EC},  // 1: entry 636
        {0x3FC90FDB, 0x3F800000, 0x248D3132},  // π/2: entry 1000
        {0xBFC90FDB, 0xBF800000, 0xA553C9CA},  // −π/2 looked up as 2π − π/2: entry 3000
        {0x40490FDB, 0x250D3132, 0xBF800000},  // π: entry 2000
        {0x40C90FDB, 0xA58D3132, 0x3F800000},  // 2π: entry 4000
        {0x41200000, 0xBF0B33E3, 0xBF56D876},  // 10: entry 2366
        {0xC0E00000, 0xBF286399, 0x3F40D2F7},  // −7: entry 3543
        {0x42C80000, 0xBF01F7E4, 0x3F5C8DEC},  // 100: entry 3661
    };
    for (const Case& c : cases) {
        float a = FromBits(c.angle);
        SCOPED_TRACE(a);
        EXPECT_EQ(Bits(MMSin(a)), c.sin);
        EXPECT_EQ(Bits(MMCos(a)), c.cos);
        float s = 0, co = 0;
        MMSinCos(a, &s, &co);
        EXPECT_EQ(Bits(s), c.sin);
        EXPECT_EQ(Bits(co), c.cos);
    }
}

TEST(MiscMathTest, NormaliseKeepsAnglesOnTheCircle)
{
    // Negative angles gain a turn, but 2π itself is kept and not folded to 0. The range is
    // therefore closed at both ends, and the tables need an entry 4000.
    EXPECT_EQ(Normalize0To2PI(-MM_PI_OVER_2), -MM_PI_OVER_2 + MM_2PI);
    EXPECT_EQ(Normalize0To2PI(MM_2PI), MM_2PI);
    EXPECT_EQ(Normalize0To2PI(1.0f), 1.0f);
    // Values that are not on the circle must not index outside the tables.
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float a : odd) {
        EXPECT_EQ(Normalize0To2PI(a), 0.0f) << a;
        EXPECT_EQ(MMSin(a), 0.0f) << a;
        EXPECT_EQ(MMCos(a), 1.0f) << a;
    }
    // At these sizes a float is too coarse to hold a meaningful angle, and adding or subtracting
    // 2π may not change it at all. Only the range of the result is checked.
    for (float a : {-1e7f, -20.0f, 7.0f, 1e7f, 3.4e38f, -3.4e38f}) {
        float n = Normalize0To2PI(a);
        EXPECT_GE(n, 0.0f) << a;
        EXPECT_LE(n, MM_2PI) << a;
    }
}

TEST(MiscMathTest, ArcTangentPerQuadrant)
{
    struct Case {
        float y, x;
        uint32_t angle;
    };
    // The arguments are y, then x. For 1 and 2 the angle is 0.4636; swapping them gives π/2 minus
    // that, a negative x gives π minus it, and a negative y flips the sign. Two zeros give π,
    // unlike std::atan2, which returns 0 for positive zeros.
    const Case cases[] = {
        {0.0f, 1.0f, 0x00000000},   {0.0f, -1.0f, 0x40490FDB},  {0.0f, 0.0f, 0x40490FDB},
        {1.0f, 0.0f, 0x3FC90FDB},   {-1.0f, 0.0f, 0xBFC90FDB},  {1.0f, 1.0f, 0x3F490FDB},
        {1.0f, 2.0f, 0x3EED6338},   {2.0f, 1.0f, 0x3F8DB70D},   {-1.0f, 2.0f, 0xBEED6338},
        {-2.0f, 1.0f, 0xBF8DB70D},  {1.0f, -2.0f, 0x402B6374},  {2.0f, -1.0f, 0x40023454},
        {-1.0f, -2.0f, 0xC02B6374}, {-2.0f, -1.0f, 0xC0023454}, {0.3f, 0.7f, 0x3ECF7D6D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(MMATan2(c.y, c.x)), c.angle) << c.y << ", " << c.x;
    // One infinite side gives the limit the quadrant rules give (a ratio of 0 picks T[0] = 0).
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Bits(MMATan2(inf, 1.0f)), 0x3FC90FDBu);   // π/2
    EXPECT_EQ(Bits(MMATan2(-inf, 1.0f)), 0xBFC90FDBu);  // −π/2
    EXPECT_EQ(Bits(MMATan2(1.0f, inf)), 0x00000000u);   // 0
    EXPECT_EQ(Bits(MMATan2(1.0f, -inf)), 0x40490FDBu);  // π
    // Two infinities or a NaN: no lookup leaves the table, and the answer is an angle.
    for (float v : {inf, -inf, nan}) {
        // The four pairs put v on both sides, on y alone, on x alone and beside a NaN.
        for (const float angle : {MMATan2(v, v), MMATan2(v, 1.0f), MMATan2(1.0f, v), MMATan2(nan, v)}) {
            EXPECT_FALSE(std::isnan(angle)) << v;
            EXPECT_GE(angle, -MM_PI) << v;
            EXPECT_LE(angle, MM_PI) << v;
        }
    }
}

// The result is cut, not rounded, to seven mantissa bits. The root of 3 is 1.73205, or 221.7 /
// 128, and becomes 221 / 128, which is 0x3FDD0000.
TEST(MiscMathTest, SquareRootKeepsSevenMantissaBits)
{
    struct Case {
        float x;
        uint32_t root;
    };
    const Case cases[] = {
        {4.0f, 0x40000000},     {2.0f, 0x3FB50000},   {1.0f, 0x3F800000},
        {0.5f, 0x3F350000},     {0.25f, 0x3F000000},  {3.0f, 0x3FDD0000},
        {10.0f, 0x404A0000},    {1e6f, 0x44790000},   {1e-6f, 0x3A820000},
        {123.456f, 0x41310000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(MMSqrt(c.x)), c.root) << c.x;
    EXPECT_EQ(MMSqrt(2.0f), 1.4140625f);
    EXPECT_EQ(MMSqrt(0.0f), 0.0f);
    EXPECT_EQ(MMSqrt(-0.0f), 0.0f);
}

TEST(MiscMathTest, FloorAndCeilingThroughNearestEven)
{
    struct Case {
        float x;
        int32_t floor, ceil;
    };
    // Halves are the delicate inputs, because rounding to nearest even sends 2.5 down to 2 but 3.5
    // up to 4, while the floors must be 2 and 3. Values beyond 32 bits stop at the integer limits,
    // and NaN gives 0.
    const Case cases[] = {
        {2.5f, 2, 3},   {-2.5f, -3, -2}, {3.5f, 3, 4},     {-0.5f, -1, 0}, {0.49f, 0, 1},
        {1.0f, 1, 1},   {-1.0f, -1, -1}, {-0.0f, 0, 0},    {1e9f, 1000000000, 1000000000},
        {1e20f, INT32_MAX, INT32_MAX},   {-1e20f, INT32_MIN, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MMFloorFloatToLong(c.x), c.floor);
        EXPECT_EQ(MMCeilFloatToLong(c.x), c.ceil);
        // Saturated results no longer equal the input and NaN equals nothing, so the float
        // versions are compared only for ordinary magnitudes.
        if (std::isfinite(c.x) && std::fabs(c.x) < 1e9f) {
            EXPECT_EQ(MMFloor(c.x), float(c.floor));
            EXPECT_EQ(MMCeil(c.x), float(c.ceil));
        }
    }
}

TEST(MiscMathTest, PercentShowsNoneAndAllOnlyWhenExact)
{
    struct Case {
        float v;
        int percent;
    };
    // Anything above 0 shows at least 1, and anything below 1 shows at most 99, so 0.001 gives 1
    // and 0.999 gives 99. Between them normal rounding applies, and values outside 0 to 1 are
    // scaled without clamping.
    const Case cases[] = {
        {0.0f, 0},   {0.001f, 1},  {0.005f, 1},  {0.015f, 2}, {0.5f, 50},   {0.333f, 33},
        {0.999f, 99}, {0.995f, 99}, {1.0f, 100}, {1.5f, 150}, {-0.2f, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert0To1ToPercentWithSpecialRounding(c.v), c.percent) << c.v;

    // A zero whole gives 0 percent.
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(5.0f, 0.0f), 0);
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(1.0f, 3.0f), 33);
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(2.0f, 3.0f), 67);
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(1.0f, 1000.0f), 1);
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(999.0f, 1000.0f), 99);
    EXPECT_EQ(ConvertFractionToPercentWithSpecialRounding(1000.0f, 1000.0f), 100);
}

TEST(MiscMathTest, BitsBlendAndStep)
{
    // The count is the position of the highest set bit: 1020 lies below 1024 and needs 10.
    const std::pair<uint32_t, unsigned> bits[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {1020, 10}, {0x80000000u, 32}};
    for (auto [n, used] : bits)
        EXPECT_EQ(MMGetNumBitsUsed(n), used) << n;

    EXPECT_EQ(BlendValueWithoutRounding(2.0f, 6.0f, 0.25f), 3.0f);
    // The blend factor is not clamped: 2 + 4 * 1.5 passes the end value and gives 8.
    EXPECT_EQ(BlendValueWithoutRounding(2.0f, 6.0f, 1.5f), 8.0f);
    EXPECT_EQ(AdjustOldValueTowardNew(10.0f, 20.0f, 3.0f), 13.0f);
    EXPECT_EQ(AdjustOldValueTowardNew(10.0f, 0.0f, 3.0f), 7.0f);
    // The step is an upper limit: the target is only 1 away, so the value lands on 11 instead of
    // overshooting to 13.
    EXPECT_EQ(AdjustOldValueTowardNew(10.0f, 11.0f, 3.0f), 11.0f);
}

TEST(MiscMathTest, EaseInOutRunsFromZeroToOneSmoothly)
{
    // The pairs include joins that coincide, which leaves no constant part, and 0 with 1, which
    // leaves no easing.
    for (auto [a, b] : {std::pair{0.2f, 0.8f}, {0.15f, 0.15f}, {0.3f, 0.5f}, {0.0f, 1.0f}}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(EaseInOut(0.0f, a, b), 0.0f);
        EXPECT_EQ(EaseInOut(1.0f, a, b), 1.0f);
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = EaseInOut(float(i) / 100.0f, a, b);
            EXPECT_GE(v, last) << i;
            // An even run moves 0.01 per step, so the bound allows three times the average speed.
            EXPECT_LE(v - last, 0.03f) << i;  // no jump at the joins
            last = v;
        }
    }
    // No easing at all is the identity.
    EXPECT_EQ(EaseInOut(0.37f, 0.0f, 1.0f), 0.37f);
    // Symmetric easing passes the middle at the middle.
    EXPECT_NEAR(EaseInOut(0.5f, 0.2f), 0.5f, 1e-6f);
    // Without a third argument the second join mirrors the first: 0.2 implies 0.8.
    EXPECT_EQ(EaseInOut(0.3f, 0.2f), EaseInOut(0.3f, 0.2f, 0.8f));
    // The accelerating part starts slowly, the constant part at full speed.
    EXPECT_LT(EaseInOut(0.1f, 0.2f), 0.1f);
}

TEST(MiscMathTest, SegmentIntersection)
{
    struct Case {
        const char* what;
        float s[8];
        int result;
        float x, y;
    };
    // Results are 0 for no contact, 1 for a single point and 2 for collinear overlap. The last two
    // rows have overlapping bounding boxes, so a box test alone cannot reject them.
    const Case cases[] = {
        {"crossing", {0, 0, 10, 0, 5, -5, 5, 5}, 1, 5, 0},
        {"touching at an end", {0, 0, 10, 0, 10, 0, 10, 5}, 1, 10, 0},
        {"collinear overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, 2, 0, 0},
        {"boxes apart", {0, 0, 1, 1, 5, 5, 6, 7}, 0, 0, 0},
        {"boxes overlap, segments miss", {0, 0, 10, 10, 6, 0, 10, 3}, 0, 0, 0},
        {"parallel diagonals", {0, 0, 10, 10, 1, 0, 11, 10}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float* s = c.s;
        float x = -99, y = -99;
        EXPECT_EQ(Intersect2D(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], &x, &y), c.result);
        // The point is compared only for result 1; in the other rows the zeros are fillers.
        if (c.result == 1) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
        // Without the point calculation the result must be the same, and the -99 markers show that
        // the outputs were left alone.
        float x2 = -99, y2 = -99;
        EXPECT_EQ(Intersect2D(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], &x2, &y2,
                              kDontCalculateIntersectionPoint),
                  c.result);
        EXPECT_EQ(x2, -99.0f);
        EXPECT_EQ(y2, -99.0f);
    }
}

TEST(MiscMathTest, RayIntersectionUsesTheWholeLines)
{
    float x = 0, y = 0;
    // The second segment ends at y = 1 and never reaches the x axis, yet its line crosses the axis
    // at (5, 0).
    EXPECT_EQ(Intersect2DRay(0, 0, 1, 0, 5, 1, 5, 2, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // Parallel lines give 2 even when they lie apart, whereas the segment version returns 0 for
    // parallel diagonals.
    EXPECT_EQ(Intersect2DRay(0, 0, 1, 1, 0, 1, 1, 2, &x, &y), 2);
    // The directions (1, 0) and (1, 0.005) have a cross product of 0.005, so the lines count as
    // parallel.
    EXPECT_EQ(Intersect2DRay(0, 0, 1, 0, 3, 5, 4, 5.005f, &x, &y), 2);  // cross product below 0.01
}

}  // namespace
