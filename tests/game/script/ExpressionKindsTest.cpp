// The expression kinds: operators and conditions, their conversions into comparisons, the
// numeric functions and the text functions, each over operands built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/script/ExpressionsCommon.h"
#include "game/script/StringExpressions.h"
#include "object/PropertyArrayProperty.h"
#include "object/Translator.h"
#include "runtime/Rand.h"

namespace {

// Evaluates to a Float, even for a whole number such as Num(2); use Int where the operand has to
// be an Integer.
CExpression* Num(float value) { return new CExpressionNumber(value); }
CExpression* Txt(const char* text) { return new CExpressionScriptingText(CJString(text)); }

// A node of kind T with its defaults.
template <class T>
T* Make()
{
    // The caller owns the result. ResetToDefault may fill operand fields, so replacing one of them
    // should go through Put.
    T* node = new T;
    node->ResetToDefault();
    return node;
}

// Replaces an owned operand (null removes it).
void Put(CExpression*& field, CExpression* value)
{
    // Deleting null is harmless, so an empty field works too. The value must not be the node
    // already in the field, as that one is deleted first.
    delete field;
    field = value;
}

// Builds a two-operand node that takes ownership of a and b; null leaves that operand absent. The
// default operands are deleted on the way. To nest the result inside another node, pass it on with
// release().
template <class T>
std::unique_ptr<T> Binary(CExpression* a, CExpression* b)
{
    std::unique_ptr<T> node(Make<T>());
    Put(node->m_pOperandA, a);
    Put(node->m_pOperandB, b);
    return node;
}

// The node's value, evaluated into a new value.
CVariant Eval(CExpression* node)
{
    // The value starts out empty, so an eEmpty result tells the caller that nothing, or an empty
    // value, was written. Tests that must tell these apart call Evaluate on a value filled
    // beforehand.
    CScriptingContext context(nullptr);
    CVariant value;
    node->Evaluate(context, &value);
    return value;
}

// Works for numbers as well as text, since the variant forms a number's text on request: Float 10
// reads "10", without decimals.
std::string Text(const CVariant& v) { return v.GetString().GetCharPtr(); }

// An integer value as an operand (a number node gives a Float).
class CIntegerLeaf : public CExpression {
public:
    // Needed because several operators choose their result type from their operands, which
    // Float-valued number nodes could not show.
    explicit CIntegerLeaf(long n) : m_Value(n) {}
    void Evaluate(CScriptingContext&, CVariant* result) override { result->SetInteger(m_Value); }
    long m_Value;
};
CExpression* Int(long n) { return new CIntegerLeaf(n); }

}  // namespace

TEST(ExpressionOperators, ComparisonsArithmeticAndLogic)
{
    struct CCase {
        const char* m_Name;
        std::unique_ptr<CExpression> m_Node;
        // Checked besides the text, because Integer 5 and Float 5 both read "5".
        CVariant::Type m_Type;
        const char* m_Text;
    };
    // A text beside a number is compared as a number: 10 < '9' is 0, although text order would put
    // "10" first. Two texts compare without regard to case. Add gives a Float even for 2 + 3,
    // while integers stay integers elsewhere, so 7 / 2 is cut to 3 and -7 % 2 keeps the left sign,
    // -1. Dividing by zero returns the left operand with its type, Integer 7. Subtract joins when
    // the left is a word, giving "score5". For truth, 'abc' counts as 0 and '2x' as 2.
    CCase cases[] = {
        {"2 < 2.5", Binary<CExpressionIfLessThan>(Int(2), Num(2.5f)), CVariant::eInteger, "1"},
        {"'apple' < 'Banana'", Binary<CExpressionIfLessThan>(Txt("apple"), Txt("Banana")), CVariant::eInteger, "1"},
        {"10 < '9'", Binary<CExpressionIfLessThan>(Int(10), Txt("9")), CVariant::eInteger, "0"},
        {"2 <= 2", Binary<CExpressionIfLessThanOrEqualTo>(Int(2), Int(2)), CVariant::eInteger, "1"},
        {"3 > 2", Binary<CExpressionIfGreaterThan>(Int(3), Int(2)), CVariant::eInteger, "1"},
        {"2 >= 3", Binary<CExpressionIfGreaterThanOrEqualTo>(Int(2), Int(3)), CVariant::eInteger, "0"},
        {"'ABC' == 'abc'", Binary<CExpressionIfEqualTo>(Txt("ABC"), Txt("abc")), CVariant::eInteger, "1"},
        {"1 == '1.0'", Binary<CExpressionIfEqualTo>(Int(1), Txt("1.0")), CVariant::eInteger, "1"},
        {"1 != 2", Binary<CExpressionIfNotEqualTo>(Int(1), Int(2)), CVariant::eInteger, "1"},
        {"B removed", Binary<CExpressionIfEqualTo>(Int(1), nullptr), CVariant::eInteger, "0"},
        {"2 + 3 is a Float", Binary<CExpressionAdd>(Int(2), Int(3)), CVariant::eFloat, "5"},
        {"texts are added as numbers", Binary<CExpressionAdd>(Txt("1.5"), Txt("x")), CVariant::eFloat, "1.5"},
        {"2 - 3", Binary<CExpressionSubtract>(Int(2), Int(3)), CVariant::eInteger, "-1"},
        {"4 * 2.5", Binary<CExpressionMultiply>(Int(4), Num(2.5f)), CVariant::eFloat, "10"},
        {"7 / 2", Binary<CExpressionDivide>(Int(7), Int(2)), CVariant::eInteger, "3"},
        {"7 / Number 0 is the left", Binary<CExpressionDivide>(Int(7), Num(0.0f)), CVariant::eInteger, "7"},
        {"-7 % 2", Binary<CExpressionModulo>(Int(-7), Int(2)), CVariant::eInteger, "-1"},
        {"'score' - 5", Binary<CExpressionSubtract>(Txt("score"), Int(5)), CVariant::eString, "score5"},
        {"1 and 'abc'", Binary<CExpressionAnd>(Int(1), Txt("abc")), CVariant::eInteger, "0"},
        {"0 or '2x'", Binary<CExpressionOr>(Int(0), Txt("2x")), CVariant::eInteger, "1"},
        {"join", Binary<CExpressionConcatenate>(Num(2.5f), Int(1)), CVariant::eString, "2.51"},
    };
    for (CCase& c : cases) {
        // Adds the row's name to a failure message, as the expectations below are shared by all
        // rows.
        SCOPED_TRACE(c.m_Name);
        const CVariant value = Eval(c.m_Node.get());
        EXPECT_EQ(value.GetType(), c.m_Type);
        EXPECT_EQ(Text(value), c.m_Text);
    }
}

TEST(ExpressionOperators, AnAbsentOperandKeepsItsLastValue)
{
    // The first evaluation has to come before the operands are removed, since it is what gives the
    // node values to keep.
    std::unique_ptr<CExpressionSubtract> node = Binary<CExpressionSubtract>(Int(10), Int(4));
    EXPECT_EQ(Text(Eval(node.get())), "6");
    Put(node->m_pOperandB, nullptr);
    EXPECT_EQ(Text(Eval(node.get())), "6");  // 10 - the kept 4
    // With both operands gone the node still works out 10 - 4 from the values it kept.
    Put(node->m_pOperandA, nullptr);
    EXPECT_EQ(Text(Eval(node.get())), "6");
    // A fresh node with no operands combines two empty values: the result stays empty.
    std::unique_ptr<CExpressionSubtract> bare = Binary<CExpressionSubtract>(nullptr, nullptr);
    EXPECT_EQ(Eval(bare.get()).GetType(), CVariant::eEmpty);
}

TEST(ExpressionOperators, NotBetweenAndIfThen)
{
    // A default Not gives 1, so its operand counts as false.
    std::unique_ptr<CExpressionNot> negation(Make<CExpressionNot>());
    EXPECT_EQ(Text(Eval(negation.get())), "1");
    Put(negation->m_pOperand, Txt("2x"));
    // The leading 2 makes '2x' true, so the negation is 0.
    EXPECT_EQ(Text(Eval(negation.get())), "0");

    // Both ends belong to the range: 5 and 10 lie within 5..10 and 11 does not. Texts are compared
    // as texts, so 'm' lies within 'a'..'z'. With the minimum absent the node writes nothing, and
    // the caller's old value survives.
    struct CBetween {
        CExpression* m_Value;
        CExpression* m_Minimum;
        CExpression* m_Maximum;
        const char* m_Text;
    } betweens[] = {
        {Int(5), Int(5), Int(10), "1"},      {Int(10), Int(5), Int(10), "1"},
        {Int(11), Int(5), Int(10), "0"},     {Txt("m"), Txt("a"), Txt("z"), "1"},
        {Txt("M"), Txt("n"), Txt("z"), "0"}, {Int(5), nullptr, Int(10), "untouched"},
    };
    for (const CBetween& b : betweens) {
        std::unique_ptr<CExpressionIfBetweenInclusive> node(Make<CExpressionIfBetweenInclusive>());
        // Plain assignment deletes nothing, so it suits fields that a default node leaves null; a
        // field that may be filled needs Put.
        node->m_pValue = b.m_Value;
        node->m_pMinimum = b.m_Minimum;
        node->m_pMaximum = b.m_Maximum;
        CScriptingContext context(nullptr);
        CVariant value;
        // Filled beforehand, which Eval does not do, so that a node that leaves its result alone
        // can be recognized.
        value.SetString(CJString("untouched"));
        node->Evaluate(context, &value);
        EXPECT_EQ(Text(value), b.m_Text);
    }

    std::unique_ptr<CExpressionIfThen> choice(Make<CExpressionIfThen>());
    CVariant untouched;
    untouched.SetString(CJString("kept"));
    CScriptingContext context(nullptr);
    // Without a condition neither branch is chosen and the result is not written.
    choice->Evaluate(context, &untouched);
    EXPECT_EQ(Text(untouched), "kept");  // no condition
    choice->m_pCondition = Int(1);
    // The condition is true but has no branch to run, and what comes back is the condition's own
    // Integer 1.
    CVariant value = Eval(choice.get());
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(Text(value), "1");  // the picked branch is absent
    choice->m_pIfTrue = Txt("yes");
    choice->m_pIfFalse = Txt("no");
    EXPECT_EQ(Text(Eval(choice.get())), "yes");
    // Put is needed now, because the field already owns Int(1). The text 0.5 counts as false, as
    // its whole part is 0, so the other branch is picked.
    Put(choice->m_pCondition, Txt("0.5"));
    EXPECT_EQ(Text(Eval(choice.get())), "no");
}

TEST(ExpressionOperators, DescriptionsShowTheOperatorWord)
{
    CJString text;
    // The temporary node lives to the end of the statement, and the description is written into
    // text, which outlives it.
    Binary<CExpressionIfLessThan>(Num(2), Num(5))->GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "(2<5)");
    // An absent operand leaves a gap in the bracketed form, whereas And and Or below show a dash
    // in its place.
    Binary<CExpressionDivide>(Num(1), nullptr)->GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "(1/)");
    // A one-word operator appears in full, and script texts stand in single quotes.
    Binary<CExpressionAppendText>(Txt("a"), Txt("b"))->GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "('a'Append'b')");
    Binary<CExpressionAnd>(Num(1), nullptr)->GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "Both 1 and -");
    Binary<CExpressionOr>(nullptr, Txt("x"))->GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "Either - or 'x'");
    // This is the full operator text, symbol and words; the descriptions above show just the first
    // part, as in "(2<5)".
    EXPECT_STREQ(Binary<CExpressionMultiply>(nullptr, nullptr)->GetOperatorText().GetCharPtr(), "X Times");
    EXPECT_STREQ(CExpressionIfLessThan::SGetClassInfo()->GetGroupToPutThisIn().GetCharPtr(), "Conditional");
    EXPECT_STREQ(CExpressionAdd::SGetClassInfo()->GetGroupToPutThisIn().GetCharPtr(), "Math");
}

TEST(ExpressionOperators, ATwoOperandNodeConvertsToEachComparisonKeepingItsOperands)
{
    struct CExpected {
        const char* m_Label;
        CClassInfo* m_Target;
    } expected[] = {
        {"!= Not Equal", CExpressionIfNotEqualTo::SGetClassInfo()},
        {"== Equal", CExpressionIfEqualTo::SGetClassInfo()},
        {">= Greater Than or Equal to", CExpressionIfGreaterThanOrEqualTo::SGetClassInfo()},
        {"> Greater Than", CExpressionIfGreaterThan::SGetClassInfo()},
        {"<= Less Than or Equal to", CExpressionIfLessThanOrEqualTo::SGetClassInfo()},
        {"< Less Than", CExpressionIfLessThan::SGetClassInfo()},
    };
    // The offers for an Add node, in the order the property window lists them.
    std::unique_ptr<CExpressionAdd> add = Binary<CExpressionAdd>(Num(2), Num(3));
    // Counts the offers and at the same time indexes the expected table, so order is tested along
    // with content.
    unsigned int found = 0;
    CTranslator* toEqual = nullptr;
    // The chain holds the program's registered translators, so offers that do not lead to a
    // two-operand kind have to be filtered out.
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetpNextTranslator()) {
        CClassInfo* target = nullptr;
        // Returns the menu label, or null when this translator does not apply to the node; the
        // target class comes back through the second argument.
        const char* label = t->CanTranslate(add.get(), &target);
        // The label is tested first, so target is not looked at when no offer was made.
        if (!label || !target->IsA(CExpressionBinaryOperator::SGetClassInfo()))
            continue;
        // Stops the test before a seventh offer could read past the six expected entries.
        ASSERT_LT(found, 6u);
        EXPECT_STREQ(label, expected[found].m_Label);
        EXPECT_EQ(target, expected[found].m_Target);
        if (target == CExpressionIfEqualTo::SGetClassInfo())
            toEqual = t;
        ++found;
    }
    EXPECT_EQ(found, 6u);
    ASSERT_NE(toEqual, nullptr);
    // No offer to convert a node into its own kind, nor anything that is not a two-operand node.
    std::unique_ptr<CExpressionIfEqualTo> equal = Binary<CExpressionIfEqualTo>(nullptr, nullptr);
    // The target argument may be null when just the yes or no matters.
    EXPECT_EQ(toEqual->CanTranslate(equal.get(), nullptr), nullptr);
    std::unique_ptr<CExpressionNot> negation(Make<CExpressionNot>());
    EXPECT_EQ(toEqual->CanTranslate(negation.get(), nullptr), nullptr);

    // The Add node is handed over with release(), so add is empty from here on and the converted
    // node is what must be freed.
    CObject* converted = toEqual->DoTranslate(add.release());
    // Owned before the first ASSERT, so that a failure below does not leave the node behind.
    std::unique_ptr<CObject> owned(converted);
    auto* node = TemplateSafeCast<CExpressionIfEqualTo>(converted);
    ASSERT_NE(node, nullptr);
    // The operand types are confirmed first, because the casts that read their values are
    // unchecked.
    ASSERT_NE(TemplateSafeCast<CExpressionNumber>(node->m_pOperandA), nullptr);
    ASSERT_NE(TemplateSafeCast<CExpressionNumber>(node->m_pOperandB), nullptr);
    EXPECT_EQ(static_cast<CExpressionNumber*>(node->m_pOperandA)->m_Value, 2.0f);
    EXPECT_EQ(static_cast<CExpressionNumber*>(node->m_pOperandB)->m_Value, 3.0f);
    // Converting 2 + 3 gives 2 == 3, which is false.
    EXPECT_EQ(Text(Eval(node)), "0");
}

TEST(ExpressionFunctions, RandomNumbersComeFromLocalRand)
{
    std::unique_ptr<CExpressionRandomInteger> fixed(Make<CExpressionRandomInteger>());
    // With equal ends there is one possible result, which also shows that both ends can be drawn.
    fixed->m_Minimum = fixed->m_Maximum = 5;
    for (int i = 0; i < 10; ++i) {
        const CVariant value = Eval(fixed.get());
        EXPECT_EQ(value.GetType(), CVariant::eInteger);
        EXPECT_EQ(value.GetInteger(), 5);
    }
    CJString description;
    fixed->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Random 5 to 5 inclusive");

    // The dice keep the default range of 1 to 100, and the fraction that of 0 to 1.
    std::unique_ptr<CExpressionRandomInteger> dice(Make<CExpressionRandomInteger>());
    std::unique_ptr<CExpressionRandomFloat> fraction(Make<CExpressionRandomFloat>());
    fraction->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Random 0.000000 to 1.000000 inclusive");
    // Draws 20 integers and 20 floats in turn and joins them into one string, so comparing two
    // strings compares both sequences in order. It returns a value, which is why it uses EXPECT:
    // ASSERT needs a function returning void.
    auto draw = [&] {
        std::string drawn;
        for (int i = 0; i < 20; ++i) {
            const CVariant n = Eval(dice.get());
            EXPECT_GE(n.GetInteger(), 1);
            EXPECT_LE(n.GetInteger(), 100);
            const CVariant f = Eval(fraction.get());
            EXPECT_EQ(f.GetType(), CVariant::eFloat);
            EXPECT_GE(f.GetFloat(), 0.0f);
            EXPECT_LE(f.GetFloat(), 1.0f);
            drawn += Text(n) + "," + Text(f) + ";";
        }
        return drawn;
    };
    // Taken before any draw made by this lambda, so the comparison at the end covers both runs.
    const uint32_t netDrawn = NetRand.GetNumDrawn();
    LocalRand.Seed(1234);
    const std::string first = draw();
    // Seeding again with the same number must repeat the sequence exactly; a node drawing from
    // another source would break the match.
    LocalRand.Seed(1234);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(NetRand.GetNumDrawn(), netDrawn);  // gameplay's generator is not touched
}

TEST(ExpressionFunctions, ScaleIntegerPartMaxMinAngleAndRoman)
{
    // Maps the input from the range A..B onto C..D.
    struct CScale {
        float m_Input, m_A, m_B, m_C, m_D;
        // When set, an input outside A..B gives the nearer end of the output: 150 in 0..100 yields
        // 100 instead of 150.
        bool m_Clamp;
        float m_Result;
    } scales[] = {
        {50, 0, 100, 0, 100, true, 50}, {150, 0, 100, 0, 100, true, 100}, {150, 0, 100, 0, 100, false, 150},
        {25, 0, 100, 100, 0, true, 75}, {-5, 0, 100, 0, 10, true, 0},     {5, 10, 10, 3, 9, true, 3},
        {5, 10, 10, 3, 9, false, 3},    {50, 0, 100, 7, 7, true, 7},
    };
    // The output range may run backwards: 25 in 0..100 onto 100..0 is 100 - 0.25 * 100 = 75. An
    // input range without width, 10..10, cannot be divided by and gives the minimum output, 3,
    // clamped or not.
    for (const CScale& s : scales) {
        std::unique_ptr<CExpressionScale> node(Make<CExpressionScale>());
        Put(node->m_pInput, Num(s.m_Input));
        Put(node->m_pMinimumInput, Num(s.m_A));
        Put(node->m_pMaximumInput, Num(s.m_B));
        Put(node->m_pMinimumOutput, Num(s.m_C));
        Put(node->m_pMaximumOutput, Num(s.m_D));
        node->m_ClampOutput = s.m_Clamp;
        const CVariant value = Eval(node.get());
        EXPECT_EQ(value.GetType(), CVariant::eFloat);
        // Exact comparison works because the chosen rows give results a float holds exactly.
        EXPECT_EQ(value.GetFloat(), s.m_Result)
            << s.m_Input << " from " << s.m_A << ".." << s.m_B << " onto " << s.m_C << ".." << s.m_D;
    }
    std::unique_ptr<CExpressionScale> noInput(Make<CExpressionScale>());
    // Without an input nothing is computed, so the value stays empty instead of becoming 0.
    EXPECT_EQ(Eval(noInput.get()).GetType(), CVariant::eEmpty);

    // The fraction is dropped toward zero, so -3.9 becomes -3 and not -4; a text gives its leading
    // digits, 12 from '12abc'.
    struct CInteger {
        CExpression* m_Operand;
        const char* m_Text;
    } integers[] = {{Num(3.9f), "3"}, {Num(-3.9f), "-3"}, {Txt("12abc"), "12"}};
    for (const CInteger& c : integers) {
        std::unique_ptr<CExpressionGetInteger> node(Make<CExpressionGetInteger>());
        node->m_pExpression = c.m_Operand;
        const CVariant value = Eval(node.get());
        EXPECT_EQ(value.GetType(), CVariant::eInteger);
        EXPECT_EQ(Text(value), c.m_Text);
    }

    // Fills a Min or Max node's list through its property: AddItem returns the address of the new
    // slot, and the operand is stored there. The property is found by name and used unchecked, so
    // the name must match the registered one. The node returned owns the values.
    auto list = [](auto* node, std::initializer_list<CExpression*> values) {
        auto* property = static_cast<CPropertyArrayProperty*>(node->GetClassInfo()->FindProperty("Values List"));
        for (CExpression* v : values)
            *reinterpret_cast<CObject**>(property->AddItem(AsInstanceData(node))) = v;
        return std::unique_ptr<std::remove_pointer_t<decltype(node)>>(node);
    };
    // The winner's own value is returned, type included, so three number nodes give a Float.
    CVariant best = Eval(list(Make<CExpressionMax>(), {Num(3), Num(7), Num(5)}).get());
    EXPECT_EQ(best.GetType(), CVariant::eFloat);
    EXPECT_EQ(Text(best), "7");
    // Two texts are ordered as texts, and the winner stays a String.
    best = Eval(list(Make<CExpressionMin>(), {Txt("pear"), Txt("Apple")}).get());
    EXPECT_EQ(best.GetType(), CVariant::eString);
    EXPECT_EQ(Text(best), "Apple");
    // The absent first item starts as an empty best value, and neither -2 nor -5 counts as
    // greater, so the result stays empty.
    best = Eval(list(Make<CExpressionMax>(), {nullptr, Num(-2), Num(-5)}).get());
    EXPECT_EQ(best.GetType(), CVariant::eEmpty);
    best = Eval(list(Make<CExpressionMax>(), {Int(2), Num(2.0f), Num(1.5f)}).get());
    EXPECT_EQ(best.GetType(), CVariant::eInteger);  // a tie keeps the earlier
    // An absent item further on does not end the search: Integer -1 after it still beats 4.
    best = Eval(list(Make<CExpressionMin>(), {Num(4), nullptr, Int(-1)}).get());
    EXPECT_EQ(best.GetType(), CVariant::eInteger);
    EXPECT_EQ(Text(best), "-1");

    // The results fit these steps: limit the input to 0..360, subtract the offset, and add 360 if
    // that is negative. So 30 less 90 is -60, giving 300; 400 is limited to 360; and -20 is raised
    // to 0, less 10 is -10, giving 350.
    struct CAngle {
        float m_Input, m_Offset, m_Result;
    } angles[] = {{30, 90, 300}, {400, 0, 360}, {-20, 10, 350}, {180, 45, 135}};
    for (const CAngle& a : angles) {
        std::unique_ptr<CExpressionAsOffsetAngle0to360> node(Make<CExpressionAsOffsetAngle0to360>());
        node->m_pInputAngle = Num(a.m_Input);
        node->m_Offset = a.m_Offset;
        const CVariant value = Eval(node.get());
        EXPECT_EQ(value.GetType(), CVariant::eFloat);
        EXPECT_EQ(value.GetFloat(), a.m_Result) << a.m_Input << " less " << a.m_Offset;
    }

    // A letter in brackets counts a thousandfold, so 4000 is M(V), 5000 less 1000, and 9000 is
    // (V)MMMM, 5000 plus four thousands. From 10000 on, in either sign, plain digits are returned,
    // as they are for 0. Fractions are dropped, so 2.9 reads II, and a missing value shows a
    // question mark.
    struct CRoman {
        CExpression* m_Value;
        const char* m_Text;
    } romans[] = {
        {Num(14), "XIV"},
        {Num(-14), "-XIV"},
        {Num(1999), "MCMXCIX"},
        {Num(3888), "MMMDCCCLXXXVIII"},
        {Num(4000), "M(V)"},
        {Num(9000), "(V)MMMM"},
        {Num(9999), "(V)MMMMCMXCIX"},
        {Num(10000), "10000"},
        {Num(-10000), "-10000"},
        {Num(2.9f), "II"},
        {Num(0), "0"},
        {nullptr, "?"},
    };
    for (const CRoman& r : romans) {
        std::unique_ptr<CExpressionAsRomanNumerals> node(Make<CExpressionAsRomanNumerals>());
        node->m_pValueToConvert = r.m_Value;
        const CVariant value = Eval(node.get());
        // Holds for the plain-digit results too: "10000" is a String, not a number.
        EXPECT_EQ(value.GetType(), CVariant::eString);
        EXPECT_EQ(Text(value), r.m_Text);
    }
}

TEST(ExpressionText, CountCodeAppendAndPartOfText)
{
    // The default node has no text to count and gives 0.
    std::unique_ptr<CExpressionCountTextCharacters> count(Make<CExpressionCountTextCharacters>());
    EXPECT_EQ(Text(Eval(count.get())), "0");
    // A number is counted by its text: "12.5" has four characters.
    count->m_pOperand = Num(12.5f);
    CVariant value = Eval(count.get());
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(Text(value), "4");

    // The code is that of the first character alone. The byte E9 must come out as 233, not as a
    // negative number, and both an empty and an absent text give 0.
    struct CCode {
        CExpression* m_Text;
        const char* m_Code;
    } codes[] = {{Txt("A"), "65"}, {Txt(""), "0"}, {nullptr, "0"}, {Txt("\xE9t\xE9"), "233"}};
    for (const CCode& c : codes) {
        std::unique_ptr<CExpressionAsciiValue> node(Make<CExpressionAsciiValue>());
        node->m_pText = c.m_Text;
        EXPECT_EQ(Text(Eval(node.get())), c.m_Code);
    }
    CJString wide("x");
    // Must come before SetCharacter, because 0x3A9 is 937 and does not fit into a one-byte
    // character.
    wide.ConvertToUnicode();
    wide.SetCharacter(0, 0x3A9);
    std::unique_ptr<CExpressionAsciiValue> omega(Make<CExpressionAsciiValue>());
    omega->m_pText = new CExpressionScriptingText(wide);
    // A result cut to eight bits would be 0xA9, so this checks that the full code survives.
    EXPECT_EQ(Eval(omega.get()).GetInteger(), 0x3A9);

    value = Eval(Binary<CExpressionAppendText>(Txt("Score: "), Num(10)).get());
    EXPECT_EQ(value.GetType(), CVariant::eString);
    EXPECT_EQ(Text(value), "Score: 10");
    // With the right operand absent the left text is not returned on its own; the result is
    // Integer 0.
    value = Eval(Binary<CExpressionAppendText>(Txt("Score: "), nullptr).get());
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(Text(value), "0");

    struct CPart {
        CExpression* m_Text;
        CExpression* m_Skip;     // null: the default (Number 0)
        CExpression* m_Include;  // null: the default (Number 999)
        // Needed as a separate flag because a null m_Include already stands for keeping the
        // default.
        bool m_RemoveInclude;
        const char* m_Result;
    } parts[] = {
        {Txt("Hello"), Num(1), Num(3), false, "ell"},     {Txt("Hello"), Num(10), nullptr, false, ""},
        {Txt("Hello"), Num(-2), Num(2), false, "He"},     {Txt("Hello"), nullptr, Num(-1), false, ""},
        {Txt("Hello"), nullptr, nullptr, false, "Hello"}, {Txt("Hello"), Num(3.9f), nullptr, false, "lo"},
        {Txt("Hello"), Num(2), nullptr, true, "llo"},     {Num(12.5f), Num(1), Num(2), false, "2."},
    };
    // Skip 1 and include 3 of "Hello" gives "ell". A negative skip counts as 0 and a negative
    // include as nothing; a skip beyond the end gives an empty text. Fractions are dropped, so
    // skipping 3.9 skips 3 and leaves "lo". With the include operand removed the rest of the text
    // is taken, "llo" after 2. A number is cut from its text: "12.5" gives "2.".
    for (const CPart& p : parts) {
        std::unique_ptr<CExpressionPartOfText> node(Make<CExpressionPartOfText>());
        node->m_pText = p.m_Text;
        if (p.m_Skip)
            Put(node->m_pSkip, p.m_Skip);
        if (p.m_Include)
            Put(node->m_pInclude, p.m_Include);
        if (p.m_RemoveInclude)
            Put(node->m_pInclude, nullptr);
        value = Eval(node.get());
        EXPECT_EQ(value.GetType(), CVariant::eString);
        EXPECT_EQ(Text(value), p.m_Result);
    }
    // Without a text the result changes type to Integer 0, unlike the rows above, where an empty
    // part is still a String.
    std::unique_ptr<CExpressionPartOfText> noText(Make<CExpressionPartOfText>());
    value = Eval(noText.get());
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(Text(value), "0");

    std::unique_ptr<CExpressionDisplayableText> shown(Make<CExpressionDisplayableText>());
    // The English string is changed in place through the reference, so EnglishChanged_FixLocal has
    // to follow before the text is evaluated.
    shown->m_Text.GetEnglishString() = "Well done";
    shown->m_Text.EnglishChanged_FixLocal();
    value = Eval(shown.get());
    EXPECT_EQ(value.GetType(), CVariant::eString);
    EXPECT_EQ(Text(value), "Well done");
    CJString description;
    shown->GetDescription(description, nullptr);
    // Displayable text is described in double quotes, which sets it apart from script text in
    // single ones.
    EXPECT_STREQ(description.GetCharPtr(), "\"Well done\"");
}

TEST(ExpressionOperators, NumbersNobodyReadsAsTextFormNoText)
{
    // not((2 * 3 + 8 / 4) > 7) over integers and floats: no number text is formed (and so no
    // string is made) until someone asks for one, and then it is the number's own text.
    std::unique_ptr<CExpressionNot> tree(Make<CExpressionNot>());
    // Each inner node is handed to its parent with release(), so tree owns them all. The steps are
    // 2 * 3 = 6, 8 / 4 = 2, 6 + 2 = 8, 8 > 7 is 1, and its negation is 0.
    tree->m_pOperand =
        Binary<CExpressionIfGreaterThan>(Binary<CExpressionAdd>(Binary<CExpressionMultiply>(Int(2), Num(3)).release(),
                                                                Binary<CExpressionDivide>(Int(8), Int(4)).release())
                                             .release(),
                                         Num(7))
            .release();
    // The counter is shared by all variants and keeps running, so the test compares against its
    // value just before the evaluations.
    const uint64_t before = CVariant::GetNumberTextsFormed();
    CVariant value;
    CScriptingContext context(nullptr);
    for (int i = 0; i < 3; ++i)
        tree->Evaluate(context, &value);
    // Must be checked before anything reads a value as text, which the Text calls below do.
    EXPECT_EQ(CVariant::GetNumberTextsFormed(), before);
    EXPECT_EQ(value.GetInteger(), 0);
    EXPECT_EQ(Text(value), "0");
    CVariant sum;
    sum.SetFloat(8.0f);
    EXPECT_EQ(Text(sum), "8");
    // Both values have been read as text by now, yet the count since the start has risen by just
    // one.
    EXPECT_EQ(CVariant::GetNumberTextsFormed(), before + 1);
}
