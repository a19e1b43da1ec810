// The designer's operators and numeric functions: comparisons, arithmetic, logic, joining, the
// range test and the conditional choice; random numbers, rescaling, the integer part, the
// largest and smallest of a list, an angle offset within a turn and Roman numerals.
#pragma once

#include "game/core/Expression.h"

// ======================================================================================
// Operators and conditions
// ======================================================================================

// The two-operand base ("Operand A", "Operator", "Operand B"). It keeps each operand's last
// result between evaluations, so an absent operand keeps the value it last had.
class CExpressionBinaryOperator : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBinaryOperator, CExpression)
    CExpressionBinaryOperator();
    ~CExpressionBinaryOperator() override;

    // Evaluates each present operand into its kept value; the result is left to the kind.
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // "(" A, the operator's first word, B ")"; an absent operand adds nothing.
    void GetDescription(CJString& out, const char* suffix) override;
    // The kind's operator text, as the property window shows it.
    const CJString& GetOperatorText() const;

    CExpression* m_pOperandA = nullptr;
    CExpression* m_pOperandB = nullptr;
    CVariant m_LeftValue;
    CVariant m_RightValue;

protected:
    // Both operands present and evaluated: the sign of their uncased comparison in *sign; else
    // the result is false and nothing is evaluated.
    bool CompareOperands(CScriptingContext& context, CVariant* result, int* sign);
    // The result is the left value combined with the right one by the operator character.
    void CombineOperands(CScriptingContext& context, CVariant* result, char op);
};

class CExpressionIfLessThan : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfLessThan, CExpressionBinaryOperator)
    CExpressionIfLessThan();
    ~CExpressionIfLessThan() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionIfLessThanOrEqualTo : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfLessThanOrEqualTo, CExpressionBinaryOperator)
    CExpressionIfLessThanOrEqualTo();
    ~CExpressionIfLessThanOrEqualTo() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionIfGreaterThan : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfGreaterThan, CExpressionBinaryOperator)
    CExpressionIfGreaterThan();
    ~CExpressionIfGreaterThan() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionIfGreaterThanOrEqualTo : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfGreaterThanOrEqualTo, CExpressionBinaryOperator)
    CExpressionIfGreaterThanOrEqualTo();
    ~CExpressionIfGreaterThanOrEqualTo() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionIfEqualTo : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfEqualTo, CExpressionBinaryOperator)
    CExpressionIfEqualTo();
    ~CExpressionIfEqualTo() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionIfNotEqualTo : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionIfNotEqualTo, CExpressionBinaryOperator)
    CExpressionIfNotEqualTo();
    ~CExpressionIfNotEqualTo() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// A Float: the float values added (texts are never joined by it).
class CExpressionAdd : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionAdd, CExpressionBinaryOperator)
    CExpressionAdd();
    ~CExpressionAdd() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionSubtract : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionSubtract, CExpressionBinaryOperator)
    CExpressionSubtract();
    ~CExpressionSubtract() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionMultiply : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionMultiply, CExpressionBinaryOperator)
    CExpressionMultiply();
    ~CExpressionMultiply() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionDivide : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionDivide, CExpressionBinaryOperator)
    CExpressionDivide();
    ~CExpressionDivide() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

class CExpressionModulo : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionModulo, CExpressionBinaryOperator)
    CExpressionModulo();
    ~CExpressionModulo() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// Both operands are always evaluated (no short cut).
class CExpressionAnd : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionAnd, CExpressionBinaryOperator)
    CExpressionAnd();
    ~CExpressionAnd() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // "Both A and B", "-" for an absent operand.
    void GetDescription(CJString& out, const char* suffix) override;
};

class CExpressionOr : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionOr, CExpressionBinaryOperator)
    CExpressionOr();
    ~CExpressionOr() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // "Either A or B", "-" for an absent operand.
    void GetDescription(CJString& out, const char* suffix) override;
};

// A String: the left value's text followed by the right value's.
class CExpressionConcatenate : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionConcatenate, CExpressionBinaryOperator)
    CExpressionConcatenate();
    ~CExpressionConcatenate() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The opposite truth of "Operand"; true when it is absent.
class CExpressionNot : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNot, CExpression)
    CExpressionNot();
    ~CExpressionNot() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pOperand = nullptr;
};

// Whether "Value" lies from "Minimum" to "Maximum", both included; the result is untouched when
// one of the three is absent.
class CExpressionIfBetweenInclusive : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionIfBetweenInclusive, CExpression)
    CExpressionIfBetweenInclusive();
    ~CExpressionIfBetweenInclusive() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pValue = nullptr;
    CExpression* m_pMinimum = nullptr;
    CExpression* m_pMaximum = nullptr;
};

// "Condition" picks "If True" or "If False"; an absent branch leaves the condition's value, an
// absent condition leaves the result untouched. Only the picked branch is evaluated.
class CExpressionIfThen : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionIfThen, CExpression)
    CExpressionIfThen();
    ~CExpressionIfThen() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pCondition = nullptr;
    CExpression* m_pIfTrue = nullptr;
    CExpression* m_pIfFalse = nullptr;
};

// ======================================================================================
// Numeric functions
// ======================================================================================

// An Integer drawn from LocalRand, from the minimum to the maximum inclusive.
class CExpressionRandomInteger : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionRandomInteger, CExpression)
    CExpressionRandomInteger();
    ~CExpressionRandomInteger() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // "Random %d to %d inclusive".
    void GetDescription(CJString& out, const char* suffix) override;

    int m_Minimum = 1;
    int m_Maximum = 100;
};

// A Float drawn from LocalRand: the minimum plus the span times a uniform fraction.
class CExpressionRandomFloat : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionRandomFloat, CExpression)
    CExpressionRandomFloat();
    ~CExpressionRandomFloat() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // "Random %f to %f inclusive".
    void GetDescription(CJString& out, const char* suffix) override;

    float m_Minimum = 0.0f;
    float m_Maximum = 1.0f;
};

// The input carried from a..b onto c..d as a Float, kept within a..b first when clamping. An
// empty input range (b = a) gives c; the result is untouched when one of the five is absent.
class CExpressionScale : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionScale, CExpression)
    CExpressionScale();
    ~CExpressionScale() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pInput = nullptr;
    CExpression* m_pMinimumInput = nullptr;
    CExpression* m_pMaximumInput = nullptr;
    CExpression* m_pMinimumOutput = nullptr;
    CExpression* m_pMaximumOutput = nullptr;
    bool m_ClampOutput = true;
};

// The Integer part of "Expression" (a float truncated toward zero, a text's leading digits).
class CExpressionGetInteger : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionGetInteger, CExpression)
    CExpressionGetInteger();
    ~CExpressionGetInteger() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pExpression = nullptr;  // a plain object pointer: no short text forms
};

// The largest of "Values List" (ties keep the earlier element; absent elements are skipped).
class CExpressionMax : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionMax, CExpression)
    CExpressionMax();
    ~CExpressionMax() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression** m_pValues = nullptr;
    unsigned int m_NumValues = 0;
    unsigned int m_ValuesCapacity = 0;
};

// The smallest of "Values List" (ties keep the earlier element; absent elements are skipped).
class CExpressionMin : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionMin, CExpression)
    CExpressionMin();
    ~CExpressionMin() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression** m_pValues = nullptr;
    unsigned int m_NumValues = 0;
    unsigned int m_ValuesCapacity = 0;
};

// "Input Angle" (degrees) held within 0..360, less "Offset", brought back above 0 by one turn.
class CExpressionAsOffsetAngle0to360 : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionAsOffsetAngle0to360, CExpression)
    CExpressionAsOffsetAngle0to360();
    ~CExpressionAsOffsetAngle0to360() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pInputAngle = nullptr;
    float m_Offset = 0.0f;
};

// The integer part of "Value to Convert" in Roman numerals ("?" when absent; beyond ±9999 in
// decimal digits).
class CExpressionAsRomanNumerals : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionAsRomanNumerals, CExpression)
    CExpressionAsRomanNumerals();
    ~CExpressionAsRomanNumerals() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pValueToConvert = nullptr;
};

// One row per decimal place (units, tens, hundreds, thousands): the numerals for one, five and
// ten units of the place (null: none).
struct CRomanNumeralSet {
    const char* m_pOne;
    const char* m_pFive;
    const char* m_pTen;
};
extern const CRomanNumeralSet RomanNumeralBaseTenSets[4];
