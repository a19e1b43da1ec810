// Operators, conditions and numeric functions, and the conversions of two-operand nodes into
// comparisons that the property window offers.
#include "game/script/ExpressionsCommon.h"

#include <algorithm>

#include "game/script/ExpressionProperty.h"
#include "object/EditorInfoProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/Translator.h"
#include "runtime/Rand.h"

// Evaluates nodes of script expression trees: a node runs its child expressions through
// CExpression::Run and turns their values into one CVariant result. Two-operand nodes share a base
// that runs both operands into m_LeftValue and m_RightValue, and the derived kind then compares,
// computes or joins them, so the base step has to come first. Descriptions are built in the same
// way, the parent's text around its children's. A child may be missing, but the effect differs by
// node: some answer false or "?", others leave the result as the caller passed it.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CExpressionBinaryOperator, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfLessThan, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfLessThanOrEqualTo, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfGreaterThan, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfGreaterThanOrEqualTo, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfEqualTo, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfNotEqualTo, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAdd, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionSubtract, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionMultiply, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionDivide, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionModulo, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAnd, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionOr, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionConcatenate, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNot, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfBetweenInclusive, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionIfThen, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionRandomInteger, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionRandomFloat, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionScale, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionGetInteger, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionMax, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionMin, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAsOffsetAngle0to360, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAsRomanNumerals, 1.0f)

namespace {

// The description an operand shows inside its parent's: nothing (or the text given) when absent.
void AppendDescription(CJString& out, CExpression* operand, const char* absent = "")
{
    // Absent operands end the recursion here, so callers can pass their operand pointers
    // unchecked.
    if (!operand) {
        out += absent;
        return;
    }
    // The operand writes into a string of its own because GetDescription assigns to its output:
    // given the parent's string, it would wipe out what the parent has already put there.
    CJString text;
    operand->GetDescription(text, nullptr);
    out += text;
}

// A two-operand kind's record: its editor group, its friendly name (when it has one) and the
// operator text of its own copy of "Operator".
void SetUpKind(CClassInfo* record, const char* group, const char* friendlyName, const char* operatorText)
{
    // A null group or friendly name leaves that setting of the record untouched, as the
    // concatenation kind does with both.
    if (group)
        record->SetGroupToPutThisIn(group);
    if (friendlyName)
        record->SetFriendlyName(CJString(friendlyName));
    // If the record has no "Operator" property of the editor-info type, the cast gives null and
    // the text is dropped without an error.
    if (auto* info = dynamic_cast<CEditorInfoProperty*>(record->FindProperty("Operator")))
        info->SetInfo(operatorText);
}

// The value of an expression evaluated into a new, empty value (empty when it is absent).
void EvaluateNew(CExpression* expression, CScriptingContext& context, CVariant* value)
{
    // The caller has to pass a fresh value, since nothing is written to it when the expression is
    // absent.
    if (expression)
        CExpression::Run(expression, context, value);
}

// The best of a list: each present element after the first replaces the best so far when the
// best's comparison with it has the given sign.
void EvaluateBest(CExpression* const* values, unsigned int count, CScriptingContext& context, CVariant* result,
                  int replaceWhen)
{
    // An empty list leaves the result as the caller passed it.
    if (count == 0)
        return;
    CVariant best;
    EvaluateNew(values[0], context, &best);
    for (unsigned int i = 1; i < count; ++i) {
        if (!values[i])
            continue;
        CVariant candidate;
        CExpression::Run(values[i], context, &candidate);
        // With replaceWhen -1, a best of 3 against a candidate of 7 compares negative, the product
        // is positive and 7 takes over; with 1 the same pair keeps 3. Equal values give 0, so the
        // earlier one stays.
        if (best.Compare(candidate, 0) * replaceWhen > 0)
            best.SetValue(candidate);
    }
    // The result is written once, after the last element has run, so it never holds a
    // half-finished answer.
    result->SetValue(best);
}

}  // namespace

// ======================================================================================
// The two-operand base
// ======================================================================================

void CExpressionBinaryOperator::AddProperties()
{
    auto d = Declare<CExpressionBinaryOperator>();
    // Both operands start as Number nodes holding 0 after a reset, so a newly reset node has two
    // operands to work with.
    d.Add<CExpressionRow>("Operand A", &CExpressionBinaryOperator::m_pOperandA).Default(0.0f);
    // This text is a placeholder; the concrete kinds replace it through SetUpKind.
    d.Add<CEditorInfoRow>("Operator").Info("undefined");
    d.Add<CExpressionRow>("Operand B", &CExpressionBinaryOperator::m_pOperandB).Default(0.0f);
}

// The derived kinds call InitProperties again in their own constructors; while this constructor
// runs, the object is still just a CExpressionBinaryOperator. FreeProperties is repeated in the
// destructors in the same way.
CExpressionBinaryOperator::CExpressionBinaryOperator() { InitProperties(); }
CExpressionBinaryOperator::~CExpressionBinaryOperator() { FreeProperties(); }

// Leaves the operand values in the two members and does not touch the result, which is why that
// parameter has no name. The left operand runs first, which matters when running an operand has
// effects, such as drawing a random number.
void CExpressionBinaryOperator::Evaluate(CScriptingContext& context, CVariant*)
{
    // An absent operand leaves its member value as it was.
    if (m_pOperandA)
        CExpression::Run(m_pOperandA, context, &m_LeftValue);
    if (m_pOperandB)
        CExpression::Run(m_pOperandB, context, &m_RightValue);
}

// Asks the object's own class record, so this one base method finds the text that each kind set
// for itself.
const CJString& CExpressionBinaryOperator::GetOperatorText() const
{
    if (auto* info = dynamic_cast<CEditorInfoProperty*>(GetClassInfo()->FindProperty("Operator")))
        return info->GetInfo();
    // The method returns a reference, so the fallback must be a string that outlives the call; a
    // local one would not.
    return CJString::GetGlobalEmptyString();
}

void CExpressionBinaryOperator::GetDescription(CJString& out, const char*)
{
    const CJString& text = GetOperatorText();
    // Only the part before the first space is the symbol. "< Is Less Than" has its space at index
    // 1 and gives "<", so operands described as a and b become "(a<b)". A text without a space,
    // such as "+", is used whole.
    const int32_t space = text.FindCharacter(' ');
    out = "(";
    AppendDescription(out, m_pOperandA);
    out += space >= 0 ? text.Mid(0, uint32_t(space)) : text;
    AppendDescription(out, m_pOperandB);
    out += ")";
}

// Returns false when an operand is missing; the result is then already set to false and sign is
// not written. On true, sign is negative, zero or positive for left below, equal to or above
// right, and the caller still has to set the result.
bool CExpressionBinaryOperator::CompareOperands(CScriptingContext& context, CVariant* result, int* sign)
{
    if (!m_pOperandA || !m_pOperandB) {
        result->SetBool(0);
        return false;
    }
    // The class name in front of the call turns off virtual dispatch. A plain Evaluate would land
    // in the derived comparison, which calls CompareOperands again, without end.
    CExpressionBinaryOperator::Evaluate(context, result);
    *sign = m_LeftValue.Compare(m_RightValue, 0);
    return true;
}

// Works on the result in place: it first takes the left value, then op is applied with the right
// one. That order counts for '-', '/' and '%', and it keeps m_LeftValue itself unchanged.
void CExpressionBinaryOperator::CombineOperands(CScriptingContext& context, CVariant* result, char op)
{
    // Qualified for the same reason as in CompareOperands: the derived Evaluate is what called
    // this method.
    CExpressionBinaryOperator::Evaluate(context, result);
    result->SetValue(m_LeftValue);
    result->PerformMathOp(m_RightValue, op);
}

// ======================================================================================
// Comparisons
// ======================================================================================

void CExpressionIfLessThan::AddProperties()
{
    // The operator text has to begin with its symbol and a space, because the description cuts it
    // at the first space. The friendly name is separate and does not appear in descriptions.
    SetUpKind(SGetClassInfo(), "Conditional", "< Less Than", "< Is Less Than");
}
CExpressionIfLessThan::CExpressionIfLessThan() { InitProperties(); }
CExpressionIfLessThan::~CExpressionIfLessThan() { FreeProperties(); }
void CExpressionIfLessThan::Evaluate(CScriptingContext& context, CVariant* result)
{
    // This has no value until CompareOperands returns true, so it may be read only inside the if.
    int sign;
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign < 0);
}

void CExpressionIfLessThanOrEqualTo::AddProperties()
{
    SetUpKind(SGetClassInfo(), "Conditional", "<= Less Than or Equal to", "<= Is Less Than or Equal to");
}
CExpressionIfLessThanOrEqualTo::CExpressionIfLessThanOrEqualTo() { InitProperties(); }
CExpressionIfLessThanOrEqualTo::~CExpressionIfLessThanOrEqualTo() { FreeProperties(); }
void CExpressionIfLessThanOrEqualTo::Evaluate(CScriptingContext& context, CVariant* result)
{
    int sign;
    // Equal operands give a sign of 0, so 5 <= 5 is true.
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign <= 0);
}

void CExpressionIfGreaterThan::AddProperties()
{
    SetUpKind(SGetClassInfo(), "Conditional", "> Greater Than", "> Is Greater Than");
}
CExpressionIfGreaterThan::CExpressionIfGreaterThan() { InitProperties(); }
CExpressionIfGreaterThan::~CExpressionIfGreaterThan() { FreeProperties(); }
void CExpressionIfGreaterThan::Evaluate(CScriptingContext& context, CVariant* result)
{
    int sign;
    // The operands are not swapped to get the opposite of "less than"; the same left-to-right sign
    // is tested the other way round.
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign > 0);
}

void CExpressionIfGreaterThanOrEqualTo::AddProperties()
{
    SetUpKind(SGetClassInfo(), "Conditional", ">= Greater Than Or Equal To", ">= Is Greater Than or Equal to");
}
CExpressionIfGreaterThanOrEqualTo::CExpressionIfGreaterThanOrEqualTo() { InitProperties(); }
CExpressionIfGreaterThanOrEqualTo::~CExpressionIfGreaterThanOrEqualTo() { FreeProperties(); }
void CExpressionIfGreaterThanOrEqualTo::Evaluate(CScriptingContext& context, CVariant* result)
{
    int sign;
    // A tie counts as true here too, so 5 >= 5 and 5 <= 5 both hold.
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign >= 0);
}

void CExpressionIfEqualTo::AddProperties()
{
    SetUpKind(SGetClassInfo(), "Conditional", "== Equal To", "== Is Equal to");
}
CExpressionIfEqualTo::CExpressionIfEqualTo() { InitProperties(); }
CExpressionIfEqualTo::~CExpressionIfEqualTo() { FreeProperties(); }
void CExpressionIfEqualTo::Evaluate(CScriptingContext& context, CVariant* result)
{
    int sign;
    // What counts as equal is decided by CVariant::Compare alone; there is no tolerance added
    // here.
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign == 0);
}

void CExpressionIfNotEqualTo::AddProperties()
{
    SetUpKind(SGetClassInfo(), "Conditional", "!= Not Equal To", "!= Is Not Equal to");
}
CExpressionIfNotEqualTo::CExpressionIfNotEqualTo() { InitProperties(); }
CExpressionIfNotEqualTo::~CExpressionIfNotEqualTo() { FreeProperties(); }
void CExpressionIfNotEqualTo::Evaluate(CScriptingContext& context, CVariant* result)
{
    int sign;
    // This is not the plain opposite of the equality node: with an operand missing,
    // CompareOperands has already answered false, and both nodes give false.
    if (CompareOperands(context, result, &sign))
        result->SetBool(sign != 0);
}

// ======================================================================================
// Arithmetic
// ======================================================================================

void CExpressionAdd::AddProperties() { SetUpKind(SGetClassInfo(), "Math", nullptr, "+ Plus"); }
CExpressionAdd::CExpressionAdd() { InitProperties(); }
CExpressionAdd::~CExpressionAdd() { FreeProperties(); }
void CExpressionAdd::Evaluate(CScriptingContext& context, CVariant* result)
{
    CExpressionBinaryOperator::Evaluate(context, result);
    // Both sides are read as floats, so the sum is a float whatever types the operands had. The
    // other arithmetic kinds go through CombineOperands instead.
    result->SetFloat(m_LeftValue.GetFloat() + m_RightValue.GetFloat());
}

void CExpressionSubtract::AddProperties() { SetUpKind(SGetClassInfo(), "Math", nullptr, "- Minus"); }
CExpressionSubtract::CExpressionSubtract() { InitProperties(); }
CExpressionSubtract::~CExpressionSubtract() { FreeProperties(); }
void CExpressionSubtract::Evaluate(CScriptingContext& context, CVariant* result)
{
    // No float is forced here, unlike in the addition; the type of the result is left to
    // PerformMathOp.
    CombineOperands(context, result, '-');
}

// The "X" is what descriptions show, as in "(aXb)"; the operation itself is chosen by the '*'
// passed in Evaluate, so changing one does not change the other.
void CExpressionMultiply::AddProperties() { SetUpKind(SGetClassInfo(), "Math", nullptr, "X Times"); }
CExpressionMultiply::CExpressionMultiply() { InitProperties(); }
CExpressionMultiply::~CExpressionMultiply() { FreeProperties(); }
void CExpressionMultiply::Evaluate(CScriptingContext& context, CVariant* result)
{
    CombineOperands(context, result, '*');
}

void CExpressionDivide::AddProperties() { SetUpKind(SGetClassInfo(), "Math", nullptr, "/ Devided by"); }
CExpressionDivide::CExpressionDivide() { InitProperties(); }
CExpressionDivide::~CExpressionDivide() { FreeProperties(); }
void CExpressionDivide::Evaluate(CScriptingContext& context, CVariant* result)
{
    // A zero divisor is passed on as it is; what comes of it is up to PerformMathOp. The same goes
    // for the remainder below.
    CombineOperands(context, result, '/');
}

void CExpressionModulo::AddProperties() { SetUpKind(SGetClassInfo(), "Math", nullptr, "% Remainder"); }
CExpressionModulo::CExpressionModulo() { InitProperties(); }
CExpressionModulo::~CExpressionModulo() { FreeProperties(); }
void CExpressionModulo::Evaluate(CScriptingContext& context, CVariant* result)
{
    CombineOperands(context, result, '%');
}

// ======================================================================================
// Logic and joining
// ======================================================================================

void CExpressionAnd::AddProperties() { SetUpKind(SGetClassInfo(), "Boolean", nullptr, "And"); }
CExpressionAnd::CExpressionAnd() { InitProperties(); }
CExpressionAnd::~CExpressionAnd() { FreeProperties(); }
void CExpressionAnd::Evaluate(CScriptingContext& context, CVariant* result)
{
    // Both operands run before the test, so the && below saves no evaluation: a right operand with
    // effects has them even when the left one is false.
    CExpressionBinaryOperator::Evaluate(context, result);
    result->SetBool(m_LeftValue.GetBool() && m_RightValue.GetBool());
}
void CExpressionAnd::GetDescription(CJString& out, const char*)
{
    // The operator text "And" has no space, so the base description would run together as
    // "(aAndb)". This form gives "Both a and b", with "-" in place of a missing operand.
    out = "Both ";
    AppendDescription(out, m_pOperandA, "-");
    out += " and ";
    AppendDescription(out, m_pOperandB, "-");
}

void CExpressionOr::AddProperties() { SetUpKind(SGetClassInfo(), "Boolean", nullptr, "Or"); }
CExpressionOr::CExpressionOr() { InitProperties(); }
CExpressionOr::~CExpressionOr() { FreeProperties(); }
void CExpressionOr::Evaluate(CScriptingContext& context, CVariant* result)
{
    // As in the And node, the right operand runs even when the left one is already true.
    CExpressionBinaryOperator::Evaluate(context, result);
    result->SetBool(m_LeftValue.GetBool() || m_RightValue.GetBool());
}
void CExpressionOr::GetDescription(CJString& out, const char*)
{
    // There are no parentheses in this form, so an Or nested on the left reads "Either Either a or
    // b or c".
    out = "Either ";
    AppendDescription(out, m_pOperandA, "-");
    out += " or ";
    AppendDescription(out, m_pOperandB, "-");
}

// With no group or friendly name given, just the operator text is set.
void CExpressionConcatenate::AddProperties() { SetUpKind(SGetClassInfo(), nullptr, nullptr, "+"); }
CExpressionConcatenate::CExpressionConcatenate() { InitProperties(); }
CExpressionConcatenate::~CExpressionConcatenate() { FreeProperties(); }
void CExpressionConcatenate::Evaluate(CScriptingContext& context, CVariant* result)
{
    CExpressionBinaryOperator::Evaluate(context, result);
    // The join is made in a local string, so the stored left value does not grow. Both sides are
    // read as text, which means numbers are put side by side and not added.
    CJString text(m_LeftValue.GetString());
    text += m_RightValue.GetString();
    result->SetString(text);
}

void CExpressionNot::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Boolean");
    auto d = Declare<CExpressionNot>();
    // Declared without a default, so a reset leaves this operand empty.
    d.Add<CExpressionRow>("Operand", &CExpressionNot::m_pOperand);
}
CExpressionNot::CExpressionNot() { InitProperties(); }
CExpressionNot::~CExpressionNot() { FreeProperties(); }
void CExpressionNot::Evaluate(CScriptingContext& context, CVariant* result)
{
    CVariant value;
    // A missing operand still gives a result: the opposite of what an empty value reads as.
    EvaluateNew(m_pOperand, context, &value);
    result->SetBool(!value.GetBool());
}

void CExpressionIfBetweenInclusive::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Conditional");
    SGetClassInfo()->SetFriendlyName(CJString("<Between Values<"));
    auto d = Declare<CExpressionIfBetweenInclusive>();
    d.Add<CExpressionRow>("Value", &CExpressionIfBetweenInclusive::m_pValue);
    d.Add<CExpressionRow>("Minimum", &CExpressionIfBetweenInclusive::m_pMinimum);
    d.Add<CExpressionRow>("Maximum", &CExpressionIfBetweenInclusive::m_pMaximum);
}
CExpressionIfBetweenInclusive::CExpressionIfBetweenInclusive() { InitProperties(); }
CExpressionIfBetweenInclusive::~CExpressionIfBetweenInclusive() { FreeProperties(); }
void CExpressionIfBetweenInclusive::Evaluate(CScriptingContext& context, CVariant* result)
{
    // A missing part leaves the result untouched, whereas the two-operand comparisons write false
    // in that case.
    if (!m_pValue || !m_pMinimum || !m_pMaximum)
        return;
    CVariant value, minimum, maximum;
    CExpression::Run(m_pValue, context, &value);
    CExpression::Run(m_pMinimum, context, &minimum);
    CExpression::Run(m_pMaximum, context, &maximum);
    // Both ends count: with 1 and 10 as limits, 1 and 10 are inside. Limits given the wrong way
    // round, such as 10 and 1, match no number, as it would have to be at least 10 and at most 1.
    result->SetBool(value.Compare(minimum, 0) >= 0 && value.Compare(maximum, 0) <= 0);
}

void CExpressionIfThen::AddProperties()
{
    auto d = Declare<CExpressionIfThen>();
    d.Add<CExpressionRow>("Condition", &CExpressionIfThen::m_pCondition);
    d.Add<CExpressionRow>("If True", &CExpressionIfThen::m_pIfTrue);
    d.Add<CExpressionRow>("If False", &CExpressionIfThen::m_pIfFalse);
}
CExpressionIfThen::CExpressionIfThen() { InitProperties(); }
CExpressionIfThen::~CExpressionIfThen() { FreeProperties(); }
void CExpressionIfThen::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pCondition)
        return;
    // The condition is run straight into the result, which therefore holds the condition's value
    // until a branch overwrites it.
    CExpression::Run(m_pCondition, context, result);
    // Just the chosen branch runs. When that branch is absent the condition's value stays as the
    // answer: a true condition without an "If True" expression gives true.
    if (CExpression* branch = result->GetBool() ? m_pIfTrue : m_pIfFalse)
        CExpression::Run(branch, context, result);
}

// ======================================================================================
// Conversions of two-operand nodes into comparisons (the property window's menu lists them
// from the last registered to the first)
// ======================================================================================

namespace {

// Objects at namespace scope in one source file are constructed from top to bottom, so the order
// of these definitions is the order of registration. Given the menu's reversed listing, moving a
// line moves its entry.
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfLessThan> s_ToLessThan("< Less Than");
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfLessThanOrEqualTo>
    s_ToLessThanOrEqualTo("<= Less Than or Equal to");
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfGreaterThan> s_ToGreaterThan("> Greater Than");
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfGreaterThanOrEqualTo>
    s_ToGreaterThanOrEqualTo(">= Greater Than or Equal to");
// The menu title is a text of its own and need not match the friendly name, which is "== Equal To"
// for this class.
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfEqualTo> s_ToEqualTo("== Equal");
CGenericTranslator<CExpressionBinaryOperator, CExpressionIfNotEqualTo> s_ToNotEqualTo("!= Not Equal");

}  // namespace

// ======================================================================================
// Numeric functions
// ======================================================================================

void CExpressionRandomInteger::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Math");
    auto d = Declare<CExpressionRandomInteger>();
    d.Int("Minumum (inclusive)", &CExpressionRandomInteger::m_Minimum).Default(1);
    d.Int("Maximum (inclusive)", &CExpressionRandomInteger::m_Maximum).Default(100);
}
CExpressionRandomInteger::CExpressionRandomInteger() { InitProperties(); }
CExpressionRandomInteger::~CExpressionRandomInteger() { FreeProperties(); }
void CExpressionRandomInteger::Evaluate(CScriptingContext&, CVariant* result)
{
    // The casts select the whole-number form of Rand; the float node calls the same name with
    // floats. A new number is drawn at each evaluation, so running the node twice can give two
    // values.
    result->SetInteger(LocalRand.Rand(long(m_Minimum), long(m_Maximum)));
}
void CExpressionRandomInteger::GetDescription(CJString& out, const char*)
{
    out.Format("Random %d to %d inclusive", m_Minimum, m_Maximum);
}

void CExpressionRandomFloat::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Math");
    auto d = Declare<CExpressionRandomFloat>();
    d.Float("Minumum (inclusive)", &CExpressionRandomFloat::m_Minimum).Default(0.0f);
    d.Float("Maximum (inclusive)", &CExpressionRandomFloat::m_Maximum).Default(1.0f);
}
CExpressionRandomFloat::CExpressionRandomFloat() { InitProperties(); }
CExpressionRandomFloat::~CExpressionRandomFloat() { FreeProperties(); }
void CExpressionRandomFloat::Evaluate(CScriptingContext&, CVariant* result)
{
    result->SetFloat(LocalRand.Rand(m_Minimum, m_Maximum));
}
void CExpressionRandomFloat::GetDescription(CJString& out, const char*)
{
    // "%f" prints six decimals, so the defaults read "Random 0.000000 to 1.000000 inclusive".
    out.Format("Random %f to %f inclusive", double(m_Minimum), double(m_Maximum));
}

void CExpressionScale::AddProperties()
{
    auto d = Declare<CExpressionScale>();
    d.Add<CExpressionRow>("Input Value", &CExpressionScale::m_pInput);
    // The spelling is part of the stored form: CExpressionProperty compares the key it reads with
    // this name, so a changed name needs the present one as its legacy name for existing text to
    // match.
    d.Add<CExpressionRow>("Minumum Input Value", &CExpressionScale::m_pMinimumInput).Default(0.0f);
    d.Add<CExpressionRow>("Maximum Input Value", &CExpressionScale::m_pMaximumInput).Default(100.0f);
    d.Add<CExpressionRow>("Minumum Output Value", &CExpressionScale::m_pMinimumOutput).Default(0.0f);
    d.Add<CExpressionRow>("Maximum Output Value", &CExpressionScale::m_pMaximumOutput).Default(100.0f);
    d.Bool("Clamp Output", &CExpressionScale::m_ClampOutput).Default(true);
}
CExpressionScale::CExpressionScale() { InitProperties(); }
CExpressionScale::~CExpressionScale() { FreeProperties(); }
void CExpressionScale::Evaluate(CScriptingContext& context, CVariant* result)
{
    // All five expressions are needed; if one is absent, none is run and the result stays as it
    // was.
    if (!m_pInput || !m_pMinimumInput || !m_pMaximumInput || !m_pMinimumOutput || !m_pMaximumOutput)
        return;
    float x = EvaluateToFloat(m_pInput, context);
    const float a = EvaluateToFloat(m_pMinimumInput, context);
    const float b = EvaluateToFloat(m_pMaximumInput, context);
    const float c = EvaluateToFloat(m_pMinimumOutput, context);
    const float d = EvaluateToFloat(m_pMaximumOutput, context);
    // The input is limited, not the output; as the mapping is a straight line, the output then
    // stays between c and d, even when d is below c. For an input range of 0 to 100 and an output
    // range of 0 to 10, an input of 150 becomes 100 and gives 10; without the clamp it gives 15.
    if (m_ClampOutput)
        x = x < a ? a : std::min(x, b);
    // An input range with no width has no quotient: every input maps to the output's start.
    result->SetFloat(b == a ? c : (d - c) * (x - a) / (b - a) + c);
}

void CExpressionGetInteger::AddProperties()
{
    auto d = Declare<CExpressionGetInteger>();
    d.PObject("Expression", &CExpressionGetInteger::m_pExpression);
}
CExpressionGetInteger::CExpressionGetInteger() { InitProperties(); }
CExpressionGetInteger::~CExpressionGetInteger() { FreeProperties(); }
void CExpressionGetInteger::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pExpression)
        return;
    CExpression::Run(m_pExpression, context, result);
    // The value is read as an integer and stored over itself, so the result changes its type as
    // well as its value.
    result->SetInteger(result->GetInteger());
}

void CExpressionMax::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Math");
    auto d = Declare<CExpressionMax>();
    // The count, the pointer and the capacity describe one list and must agree: EvaluateBest reads
    // as many pointers as the count says.
    d.PropertyArray("Values List", &CExpressionMax::m_NumValues, &CExpressionMax::m_pValues,
                    CPObjectElement<CExpression>("Values"))
        .Capacity(&CExpressionMax::m_ValuesCapacity)
        .ItemName("m_pValues");
}
CExpressionMax::CExpressionMax() { InitProperties(); }
CExpressionMax::~CExpressionMax() { FreeProperties(); }
void CExpressionMax::Evaluate(CScriptingContext& context, CVariant* result)
{
    // The -1 replaces the best when it is below the candidate: for 4, 9, 2 the best goes 4, 9, 9.
    EvaluateBest(m_pValues, m_NumValues, context, result, -1);
}

void CExpressionMin::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Math");
    auto d = Declare<CExpressionMin>();
    d.PropertyArray("Values List", &CExpressionMin::m_NumValues, &CExpressionMin::m_pValues,
                    CPObjectElement<CExpression>("Values"))
        .Capacity(&CExpressionMin::m_ValuesCapacity)
        .ItemName("m_pValues");
}
CExpressionMin::CExpressionMin() { InitProperties(); }
CExpressionMin::~CExpressionMin() { FreeProperties(); }
void CExpressionMin::Evaluate(CScriptingContext& context, CVariant* result)
{
    // The 1 replaces the best when it is above the candidate: for 4, 9, 2 the best goes 4, 4, 2.
    EvaluateBest(m_pValues, m_NumValues, context, result, 1);
}

void CExpressionAsOffsetAngle0to360::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Math");
    auto d = Declare<CExpressionAsOffsetAngle0to360>();
    d.Add<CExpressionRow>("Input Angle", &CExpressionAsOffsetAngle0to360::m_pInputAngle);
    d.Float("Offset", &CExpressionAsOffsetAngle0to360::m_Offset).Range(0.0f, 360.0f);
}
CExpressionAsOffsetAngle0to360::CExpressionAsOffsetAngle0to360() { InitProperties(); }
CExpressionAsOffsetAngle0to360::~CExpressionAsOffsetAngle0to360() { FreeProperties(); }
void CExpressionAsOffsetAngle0to360::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pInputAngle)
        return;
    // The result serves as working space for the raw angle until the final SetFloat.
    CExpression::Run(m_pInputAngle, context, result);
    float x = result->GetFloat();
    // Angles outside the circle are cut off, not wrapped: 400 becomes 360, not 40.
    if (x < 0.0f)
        x = 0.0f;
    else if (x > 360.0f)
        x = 360.0f;
    float y = x - m_Offset;
    // With the input and the offset both within 0 to 360, the difference is never below -360, so
    // adding one turn is enough: 30 with an offset of 90 gives -60, then 300. An input of 360 with
    // offset 0 stays 360.
    if (y < 0.0f)
        y += 360.0f;
    result->SetFloat(y);
}

// The index is the power of ten, from ones to thousands, and the "ten" symbol of a set is the
// "one" symbol of the next. The last set has no next, hence its null, which must be tested before
// use.
const CRomanNumeralSet RomanNumeralBaseTenSets[4] = {
    {"I", "V", "X"},
    {"X", "L", "C"},
    {"C", "D", "M"},
    {"M", "(V)", nullptr},
};

void CExpressionAsRomanNumerals::AddProperties()
{
    auto d = Declare<CExpressionAsRomanNumerals>();
    d.Add<CExpressionRow>("Value to Convert", &CExpressionAsRomanNumerals::m_pValueToConvert);
}
CExpressionAsRomanNumerals::CExpressionAsRomanNumerals() { InitProperties(); }
CExpressionAsRomanNumerals::~CExpressionAsRomanNumerals() { FreeProperties(); }
void CExpressionAsRomanNumerals::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pValueToConvert) {
        // A missing value shows as "?", so it can be told apart from a zero, which shows as "0".
        result->SetString(CJString("?"));
        return;
    }
    CVariant value;
    CExpression::Run(m_pValueToConvert, context, &value);
    long n = value.GetInteger();
    CJString text;
    // Four digit places are all the table covers, so larger magnitudes are written in ordinary
    // digits. Testing the range first also means the negation further down cannot overflow.
    if (n > 9999 || n < -9999) {
        text.Format("%d", int(n));
    } else if (n == 0) {
        // The digit loop adds nothing for a 0 digit, so without this case zero would come out as
        // an empty text.
        text = "0";
    } else {
        if (n < 0) {
            text = "-";
            n = -n;
        }
        static const long kPlaceValues[4] = {1, 10, 100, 1000};
        for (int place = 3; place >= 0; --place) {
            const CRomanNumeralSet& set = RomanNumeralBaseTenSets[place];
            // Takes one decimal digit, starting at the thousands: 1994 gives 1, 9, 9, 4 and so
            // "M", "CM", "XC", "IV".
            const long k = (n / kPlaceValues[place]) % 10;
            // A 9 in the thousands has no "ten" symbol and falls to the last branch, so 9000 is
            // written "(V)MMMM".
            if (k == 9 && set.m_pTen) {
                text += set.m_pOne;
                text += set.m_pTen;
            } else if (k == 4) {
                text += set.m_pOne;
                text += set.m_pFive;
            } else {
                if (k >= 5)
                    text += set.m_pFive;
                // After the "five" symbol only the rest is counted out: 8 gives "V" and three "I",
                // while 3 is just three "I".
                for (long i = k >= 5 ? k - 5 : k; i > 0; --i)
                    text += set.m_pOne;
            }
        }
    }
    result->SetString(text);
}
