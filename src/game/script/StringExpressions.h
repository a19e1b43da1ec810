// The designer's text functions: a translatable text, the length of a text, the code of its
// first character, two texts joined and a part cut out of a text. They work on the stored text
// of values, so a number counts by its "%d" or "%g" text.
#pragma once

#include "game/script/ExpressionsCommon.h"
#include "object/LocalizedStringProperty.h"

// The translation of "Text", as a String.
class CExpressionDisplayableText : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionDisplayableText, CExpression)
    CExpressionDisplayableText();
    ~CExpressionDisplayableText() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // The English text between double quotes.
    void GetDescription(CJString& out, const char* suffix) override;
    bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext* context) override;

    CLocalizedStringProperty m_Text;
};

// The length in characters of the operand's text, as an Integer (0 when absent).
class CExpressionCountTextCharacters : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionCountTextCharacters, CExpression)
    CExpressionCountTextCharacters();
    ~CExpressionCountTextCharacters() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pOperand = nullptr;
};

// The code of the first character of "Text", as an Integer (0 for no text).
class CExpressionAsciiValue : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionAsciiValue, CExpression)
    CExpressionAsciiValue();
    ~CExpressionAsciiValue() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pText = nullptr;
};

// A String: the left text followed by the right; false (Integer 0) when an operand is absent.
class CExpressionAppendText : public CExpressionBinaryOperator {
    DECLARE_PERSISTENT_CLASS(CExpressionAppendText, CExpressionBinaryOperator)
    CExpressionAppendText();
    ~CExpressionAppendText() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// Characters of "Text" after skipping some, up to a count; false (Integer 0) without a text.
class CExpressionPartOfText : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionPartOfText, CExpression)
    CExpressionPartOfText();
    ~CExpressionPartOfText() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CExpression* m_pText = nullptr;
    CExpression* m_pSkip = nullptr;
    CExpression* m_pInclude = nullptr;
};
