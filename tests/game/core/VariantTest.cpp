// Script values: the arithmetic, ordering and conversion rules of the scripting language, and
// number texts that read the same whatever the process locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DecimalCommaLocale.h"
#include "game/core/Variant.h"

namespace {

// The builders below make the operands for the tables. Int, Flt and Str go through the setters, so
// a number's text is the one the class formats itself: Int(-42) reads "-42" and Flt(1e6f) reads
// "1e+06".
CVariant Int(long n)
{
    CVariant v;
    v.SetInteger(n);
    return v;
}
CVariant Flt(float f)
{
    CVariant v;
    v.SetFloat(f);
    return v;
}
CVariant Str(const char* s)
{
    CVariant v;
    v.SetString(CJString(s));
    return v;
}
// A typed value whose text is not the one its number would give, so that an unchanged text shows.
CVariant Typed(const char* text, CVariant::Type type)
{
    CVariant v;
    // The text is kept as given and the number is read from it: "007" as an integer has the value
    // 7 and still reads "007".
    v.SetByType(CJString(text), type);
    return v;
}

// Returning a std::string makes EXPECT_EQ compare the characters, also against a plain const
// char*, and not two pointers.
std::string Text(const CVariant& v) { return v.GetString().GetCharPtr(); }

}  // namespace

// Each row runs one operator in place on the left value. The left type picks the rule: a text
// appends, a number calculates, nothing stays nothing. A text on the right of an integer first has
// to pick its own kind: "2.00001" counts as whole, so 10 - 2 = 8 stays an integer, while "2.5"
// turns the result into the float 7.5.
TEST(Variant, ArithmeticFollowsTheTypeOfTheLeftValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CCase {
        const char* m_Name;
        CVariant m_Left;
        char m_Op;
        CVariant m_Right;
        CVariant::Type m_Type;
        // The text also stands in for the value. A left side typed as "07" tells an untouched
        // value from one that was computed and formatted again, which would read "7".
        const char* m_Text;
    } cases[] = {
        {"7 / 2 truncates", Int(7), '/', Int(2), CVariant::eInteger, "3"},
        {"-7 % 2 takes the dividend's sign", Int(-7), '%', Int(2), CVariant::eInteger, "-1"},
        {"7 / 0 leaves the value", Typed("07", CVariant::eInteger), '/', Int(0), CVariant::eInteger, "07"},
        {"1.5 % 'abc' leaves the value", Typed("1.50", CVariant::eFloat), '%', Str("abc"), CVariant::eFloat, "1.50"},
        {"'x' / '0' leaves the value", Str("x"), '/', Str("0"), CVariant::eString, "x"},
        {"a whole text counts as an integer", Int(10), '-', Str("2.00001"), CVariant::eInteger, "8"},
        {"a fractional text counts as a float", Int(10), '-', Str("2.5"), CVariant::eFloat, "7.5"},
        {"a text integer divisor of 0 leaves the value", Typed("10", CVariant::eInteger), '/', Str("0.00001"),
         CVariant::eInteger, "10"},
        {"a negative text is whole only without a fraction", Int(10), '+', Str("-2.00001"), CVariant::eFloat,
         "7.99999"},
        {"an integer times a float is a float", Int(3), '*', Flt(0.5f), CVariant::eFloat, "1.5"},
        {"a float with nothing refreshes its text", Typed("1.50", CVariant::eFloat), '+', CVariant(), CVariant::eFloat,
         "1.5"},
        {"a float remainder is fmod", Flt(7.5f), '%', Int(2), CVariant::eFloat, "1.5"},
        {"a NaN divisor is no zero", Flt(1.0f), '/', Flt(nan), CVariant::eFloat, "nan"},
        {"a text appends whatever the operator", Str("a"), '-', Int(5), CVariant::eString, "a5"},
        {"a text divisor of value 0 leaves a text", Str("a"), '/', Str("b"), CVariant::eString, "a"},
        {"a text appends a text divisor", Str("a"), '/', Str("2"), CVariant::eString, "a2"},
        {"a number is appended freshly formatted", Str("n"), '+', Typed("007", CVariant::eInteger), CVariant::eString,
         "n7"},
        {"a text appends a float's text", Str("n"), '*', Flt(0.25f), CVariant::eString, "n0.25"},
        {"a text appends nothing for nothing", Str("n"), '+', CVariant(), CVariant::eString, "n"},
        {"a text appends for any character", Str("n"), '^', Int(2), CVariant::eString, "n2"},
        {"nothing stays nothing", CVariant(), '+', Int(1), CVariant::eEmpty, ""},
        {"an integer with nothing stays", Int(1), '+', CVariant(), CVariant::eInteger, "1"},
        {"an unknown operator changes no number", Typed("05", CVariant::eInteger), '^', Int(2), CVariant::eInteger,
         "05"},
        {"the smallest integer by -1 does not trap", Int(-2147483647 - 1), '/', Int(-1), CVariant::eInteger,
         "-2147483648"},
        {"its remainder neither", Int(-2147483647 - 1), '%', Int(-1), CVariant::eInteger, "0"},
        {"integer sums wrap", Int(2147483647), '+', Int(1), CVariant::eInteger, "-2147483648"},
    };
    // The reference is not const because PerformMathOp stores its result in the left value.
    for (CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // This copy is taken before the call, as the right operand must come out with its type and
        // text unchanged.
        const CVariant right = c.m_Right;
        c.m_Left.PerformMathOp(c.m_Right, c.m_Op);
        EXPECT_EQ(c.m_Left.GetType(), c.m_Type);
        EXPECT_EQ(Text(c.m_Left), c.m_Text);
        EXPECT_EQ(c.m_Right.GetType(), right.GetType());
        EXPECT_EQ(Text(c.m_Right), Text(right));
    }
    // The shortcuts.
    CVariant v = Int(20);
    // Each result is the left side of the next call: 20 - 2 = 18, 18 * 3 = 54, 54 / 4 = 13 by
    // truncation, 13 % 7 = 6. Rounding 13.5 up to 14 would end in 0.
    v.Sub(Int(2));
    v.Mul(Int(3));
    v.Div(Int(4));
    v.Mod(Int(7));
    EXPECT_EQ(v.GetInteger(), 6);
}

TEST(Variant, TypedValuesKeepTheTextTheyWereBuiltFrom)
{
    CVariant v = Typed("007", CVariant::eInteger);
    EXPECT_EQ(v.GetType(), CVariant::eInteger);
    EXPECT_EQ(v.GetInteger(), 7);
    EXPECT_EQ(Text(v), "007");
    v = Typed("2.50", CVariant::eFloat);
    EXPECT_EQ(v.GetFloat(), 2.5f);
    EXPECT_EQ(Text(v), "2.50");
    // An empty value can carry a text, but that text gives it no truth: GetBool stays false.
    v = Typed("gone", CVariant::eEmpty);
    EXPECT_EQ(v.GetType(), CVariant::eEmpty);
    EXPECT_EQ(Text(v), "gone");
    EXPECT_FALSE(v.GetBool());
    // Copies carry all three parts; a copy onto itself changes nothing.
    CVariant copy;
    copy.SetValue(Typed("1e3", CVariant::eFloat));
    copy.SetValue(copy);
    EXPECT_EQ(copy.GetFloat(), 1000.0f);
    EXPECT_EQ(Text(copy), "1e3");
    // The numbers' own texts: "%d" and "%g".
    EXPECT_EQ(Text(Int(-42)), "-42");
    // "%g" keeps six significant digits, so the seventh is rounded away. It turns to exponent form
    // once the exponent reaches 6, which is why 1e6 on the next line does not read "1000000".
    EXPECT_EQ(Text(Flt(0.1234567f)), "0.123457");
    EXPECT_EQ(Text(Flt(1e6f)), "1e+06");
    CVariant truth;
    // SetBool reduces its argument to 0 or 1 before storing, and a truth value has no type of its
    // own: it is an integer from then on.
    truth.SetBool(5);
    EXPECT_EQ(truth.GetType(), CVariant::eInteger);
    EXPECT_EQ(truth.GetInteger(), 1);
    EXPECT_EQ(Text(truth), "1");
    truth.SetBool(0);
    EXPECT_EQ(Text(truth), "0");
    EXPECT_EQ(Text(CVariant()), "");
}

// The pair of types decides what is compared. 2 is below "10" as integers, yet "10" is below "9"
// as texts because '1' sorts before '9'. NaN is neither below nor above a number, and the expected
// answer there is 0.
TEST(Variant, ComparesNumbersAsNumbersAndTextsAsTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CCase {
        const char* m_Name;
        CVariant m_Left;
        CVariant m_Right;
        int m_CaseSensitive;
        int m_Sign;
    } cases[] = {
        {"an integer against a text counts the text's integer", Int(2), Str("10"), 0, -1},
        {"two texts compare as texts", Str("10"), Str("9"), 0, -1},
        {"uncased texts", Str("abc"), Str("ABC"), 0, 0},
        {"cased texts", Str("abc"), Str("ABC"), 1, 1},
        {"a float side makes both floats", Int(2), Flt(2.5f), 0, -1},
        {"a float against a text", Flt(9.5f), Str("10"), 0, -1},
        {"an integer against a text with a fraction", Int(1), Str("1.0"), 0, 0},
        {"NaN equals everything", Flt(nan), Int(1), 0, 0},
        {"nothing counts as 0 against a number", CVariant(), Int(-1), 0, 1},
        {"nothing orders before a text", CVariant(), Str("a"), 0, -1},
        {"two nothings are equal", CVariant(), CVariant(), 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const int sign = c.m_Left.Compare(c.m_Right, c.m_CaseSensitive);
        // Two texts are held only to the sign of the answer, so this folds a result of, say, 32 to
        // 1 and -32 to -1.
        EXPECT_EQ((sign > 0) - (sign < 0), c.m_Sign);
        // One number on either side is enough to make the comparison numeric, even when the other
        // side is a text or empty.
        if (c.m_Left.GetType() == CVariant::eFloat || c.m_Left.GetType() == CVariant::eInteger ||
            c.m_Right.GetType() == CVariant::eFloat || c.m_Right.GetType() == CVariant::eInteger) {
            EXPECT_EQ(sign, c.m_Sign);  // numbers answer exactly -1, 0 or 1
        }
    }
}

// The three conversions of one value can disagree. The text "0.5" is false because its truth goes
// through the integer 0, while the float 0.5 is true because it is not zero.
TEST(Variant, ConvertsToTruthIntegerAndFloat)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CCase {
        const char* m_Name;
        CVariant m_Value;
        bool m_Bool;
        // Floats outside the 32-bit range give the lowest integer whatever their sign. 2147483520
        // is 2^31 - 128, the last float before that limit, and still converts exactly.
        long m_Integer;
        float m_Float;
    } cases[] = {
        {"'0.5' reads as integer 0", Str("0.5"), false, 0, 0.5f},
        {"0.5 is true", Flt(0.5f), true, 0, 0.5f},
        {"nothing", CVariant(), false, 0, 0.0f},
        {"'abc'", Str("abc"), false, 0, 0.0f},
        {"'2x'", Str("2x"), true, 2, 2.0f},
        {"-2.7 truncates", Flt(-2.7f), true, -2, -2.7f},
        {"' 42abc' reads its leading digits", Str(" 42abc"), true, 42, 42.0f},
        {"'12.9'", Str("12.9"), true, 12, 12.9f},
        {"1e12 is past 32 bits", Flt(1e12f), true, -2147483647 - 1, 1e12f},
        {"-1e12 too", Flt(-1e12f), true, -2147483647 - 1, -1e12f},
        {"the largest float below 2^31", Flt(2147483520.0f), true, 2147483520, 2147483520.0f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(c.m_Value.GetBool(), c.m_Bool);
        EXPECT_EQ(c.m_Value.GetInteger(), c.m_Integer);
        EXPECT_EQ(c.m_Value.GetFloat(), c.m_Float);
    }
    // NaN stays out of the table because it never equals itself, so the GetFloat check there would
    // fail even for a correct value.
    EXPECT_TRUE(Flt(nan).GetBool());
    EXPECT_EQ(Flt(nan).GetInteger(), -2147483647 - 1);
}

TEST(Variant, NumberTextsIgnoreTheProcessLocale)
{
    CDecimalCommaLocale locale;
    if (!locale.IsInForce())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    // This text comes from the locale itself. Without the comma in it, the checks below would pass
    // and prove nothing.
    const std::string check = CDecimalCommaLocale::PrintHalf();
    const CVariant half = Flt(0.5f);
    const CVariant parsed = Typed("1.25", CVariant::eFloat);
    CVariant mixed = Int(10);
    // One call covers both directions: "2.5" is read and the result is written. A reader that
    // stops at the point would take 2 and give 8.
    mixed.PerformMathOp(Str("2.5"), '-');
    const std::string halfText = Text(half);
    const float parsedValue = parsed.GetFloat();
    const float textValue = Str("0.75").GetFloat();
    locale.Leave();
    EXPECT_EQ(check, "0,5");  // the locale really is in force
    EXPECT_EQ(halfText, "0.5");
    EXPECT_EQ(parsedValue, 1.25f);
    EXPECT_EQ(textValue, 0.75f);
    EXPECT_EQ(Text(mixed), "7.5");
}

TEST(Variant, TheTypeNamesAreACodeTable)
{
    // The assertion ends the test on a wrong size, so the loop cannot ask for an entry past the
    // end of the table.
    ASSERT_EQ(VariantTypeTable.GetNumItems(), 4u);
    const char* names[] = {"Unknown", "Integer", "Float", "String"};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_STREQ(VariantTypeTable.GetString(i), names[i]);
}
