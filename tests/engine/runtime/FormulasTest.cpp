// The display formulas, both ways, and their shared instances.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Formulas.h"

namespace {

TEST(FormulasTest, SharedFloatFormulasBothWays)
{
    struct Case {
        const char* what;
        const CFormula<float>* formula;
        float stored, shown;
    };
    const Case cases[] = {
        {"radians to degrees", &RadToDegFormula, MM_PI, 180.0f},
        {"wholes to percent", &WholesToPercentageFormula, 0.25f, 25.0f},
        {"seconds to ticks", &SecondsToTicksFormula, 1.5f, 1500.0f},
        {"reciprocal", &ReciprocalFormula, 4.0f, 0.25f},
        {"square", &SquareFormula, 1.5f, 2.25f},
        {"square root", &SquareRootFormula, 4.0f, 2.0f},
    };
    // Each row is tried in both directions, so 0.25 must give 25 and 25 must give 0.25 again. The
    // trace names the row when a check fails inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.formula->Calculate(c.stored), c.shown);
        EXPECT_FLOAT_EQ(c.formula->ReverseCalculate(c.shown), c.stored);
    }
    uint32_t bits;
    float factor = RadToDegFormula.GetFactor();
    // EXPECT_FLOAT_EQ tolerates a few units in the last place, so the loop above would accept a
    // slightly different factor. Copying the float into an integer compares its exact bits.
    std::memcpy(&bits, &factor, sizeof bits);
    EXPECT_EQ(bits, 0x42652EE0u);
    // The roots go through the engine's table square root (7 mantissa bits).
    EXPECT_EQ(SquareFormula.ReverseCalculate(2.0f), 1.4140625f);
    EXPECT_EQ(SquareRootFormula.Calculate(2.0f), 1.4140625f);
    // Squaring does not use the table, so 3 gives exactly 9.
    EXPECT_EQ(SquareRootFormula.ReverseCalculate(3.0f), 9.0f);
}

TEST(FormulasTest, IntegerFormulas)
{
    EXPECT_EQ(Add1Formula.Calculate(0u), 1u);
    EXPECT_EQ(Add1Formula.ReverseCalculate(10u), 9u);

    CNullFormula<int> nullInt;
    CNullFormula<long long> nullWide;
    CNullFormula<unsigned> nullUnsigned;
    // Calling through the base reference checks that the derived versions are the ones reached.
    const CFormula<int>& asBase = nullInt;
    EXPECT_EQ(asBase.Calculate(-7), -7);
    EXPECT_EQ(asBase.ReverseCalculate(-7), -7);
    // The value 1 << 40 would be lost if the formula passed it through a 32-bit type.
    EXPECT_EQ(nullWide.Calculate(1LL << 40), 1LL << 40);
    EXPECT_EQ(nullUnsigned.ReverseCalculate(0xFFFFFFFFu), 0xFFFFFFFFu);

    CMultipleFormula<float> half(0.5f);
    EXPECT_EQ(half.Calculate(8.0f), 4.0f);
    EXPECT_EQ(half.ReverseCalculate(4.0f), 8.0f);
}

}  // namespace
