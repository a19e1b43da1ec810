// Text expressions.
#include "game/script/StringExpressions.h"

#include <algorithm>

#include "game/script/ExpressionProperty.h"
#include "object/EditorInfoProperty.h"
#include "object/PropertyDeclaration.h"

// Produces, joins, cuts and measures text for scripts. The operands are run in the caller's
// context and their answers read back from a CVariant as text or as an integer, so operands of
// other kinds are converted on reading. A missing operand does not stop a script: joining and
// cutting answer with a false bool when their text is missing, while the two measuring expressions
// go on with a fresh CVariant.
IMPLEMENT_PERSISTENT_CLASS(CExpressionDisplayableText, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionCountTextCharacters, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAsciiValue, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionAppendText, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionPartOfText, 1.0f)

namespace {

// The integer value of an expression evaluated into a new value, or the fallback when absent.
long IntegerOf(CExpression* expression, CScriptingContext& context, long absent)
{
    // The caller chooses the fallback, so a missing operand can mean something other than one that
    // evaluates to 0.
    if (!expression)
        return absent;
    CVariant value;
    CExpression::Run(expression, context, &value);
    return value.GetInteger();
}

}  // namespace

void CExpressionDisplayableText::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Text");
    auto d = Declare<CExpressionDisplayableText>();
    d.String("Text", &CExpressionDisplayableText::m_Text);
}
CExpressionDisplayableText::CExpressionDisplayableText() { InitProperties(); }
CExpressionDisplayableText::~CExpressionDisplayableText() { FreeProperties(); }
void CExpressionDisplayableText::Evaluate(CScriptingContext&, CVariant* result)
{
    // Scripts get the local string, whereas GetDescription shows the English one, so the two can
    // differ for the same object.
    result->SetString(m_Text.GetLocalString());
}
void CExpressionDisplayableText::GetDescription(CJString& out, const char*)
{
    out = "\"";
    out += m_Text.GetEnglishString();
    out += "\"";
}
bool CExpressionDisplayableText::GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*)
{
    return true;
}

void CExpressionCountTextCharacters::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Text");
    auto d = Declare<CExpressionCountTextCharacters>();
    d.Add<CExpressionRow>("Operand", &CExpressionCountTextCharacters::m_pOperand);
}
CExpressionCountTextCharacters::CExpressionCountTextCharacters() { InitProperties(); }
CExpressionCountTextCharacters::~CExpressionCountTextCharacters() { FreeProperties(); }
void CExpressionCountTextCharacters::Evaluate(CScriptingContext& context, CVariant* result)
{
    CVariant value;
    if (m_pOperand)
        CExpression::Run(m_pOperand, context, &value);
    result->SetInteger(long(value.GetString().GetLen()));
}

void CExpressionAsciiValue::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Text");
    SGetClassInfo()->SetClassDescription("Returns the ASCII value for the first character in the text");
    auto d = Declare<CExpressionAsciiValue>();
    d.Add<CExpressionRow>("Text", &CExpressionAsciiValue::m_pText);
}
CExpressionAsciiValue::CExpressionAsciiValue() { InitProperties(); }
CExpressionAsciiValue::~CExpressionAsciiValue() { FreeProperties(); }
void CExpressionAsciiValue::Evaluate(CScriptingContext& context, CVariant* result)
{
    CVariant value;
    if (m_pText)
        CExpression::Run(m_pText, context, &value);
    // Empty text has no first character and gives 0; a text starting with "A" gives 65.
    result->SetInteger(long(value.GetString().GetCharElse0(0)));
}

void CExpressionAppendText::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Text");
    SGetClassInfo()->SetFriendlyName(CJString("Append Text"));
    // This class declares no "Operator" row itself, so the existing one is looked up and
    // relabelled. If it is not found or is of another type, the label is left alone.
    if (auto* info = dynamic_cast<CEditorInfoProperty*>(SGetClassInfo()->FindProperty("Operator")))
        info->SetInfo("Append Text");
}
CExpressionAppendText::CExpressionAppendText() { InitProperties(); }
CExpressionAppendText::~CExpressionAppendText() { FreeProperties(); }
void CExpressionAppendText::Evaluate(CScriptingContext& context, CVariant* result)
{
    // Both operands are required; with just one present its text is not passed through.
    if (!m_pOperandA || !m_pOperandB) {
        result->SetBool(0);
        return;
    }
    // The base is called for its side effect of filling m_LeftValue and m_RightValue, so it must
    // run before they are read. Whatever it writes to the result is replaced below.
    CExpressionBinaryOperator::Evaluate(context, result);
    CJString text(m_LeftValue.GetString());
    text += m_RightValue.GetString();
    result->SetString(text);
}

void CExpressionPartOfText::AddProperties()
{
    auto d = Declare<CExpressionPartOfText>();
    d.Add<CExpressionRow>("Text", &CExpressionPartOfText::m_pText);
    d.Add<CExpressionRow>("Number Of Characters To Skip", &CExpressionPartOfText::m_pSkip).Default(0.0f);
    d.Add<CExpressionRow>("Number Of Characters To Include", &CExpressionPartOfText::m_pInclude).Default(999.0f);
}
CExpressionPartOfText::CExpressionPartOfText() { InitProperties(); }
CExpressionPartOfText::~CExpressionPartOfText() { FreeProperties(); }
void CExpressionPartOfText::Evaluate(CScriptingContext& context, CVariant* result)
{
    if (!m_pText) {
        result->SetBool(0);
        return;
    }
    CVariant value;
    CExpression::Run(m_pText, context, &value);
    // This refers to the string inside value, which must stay unchanged while text is in use.
    // IntegerOf evaluates into a CVariant of its own and so does not disturb it.
    const CJString& text = value.GetString();
    const long n = long(text.GetLen());
    const long skip = IntegerOf(m_pSkip, context, 0);
    // A row at its default asks for 999 characters. Without any expression the fallback is large
    // enough to mean the rest of the text in practice.
    const long include = IntegerOf(m_pInclude, context, 9999999);
    // Keeping the start between 0 and n ensures that n - start below is never negative.
    const long start = skip < 0 ? 0 : std::min(skip, n);
    if (include < 0) {
        result->SetString(CJString());
        return;
    }
    // For "Bricks" (n = 6), skipping 2 and including 3 gives start 2 and length min(3, 4) = 3, so
    // "ick". Skipping 9 gives start 6 and length 0, and the result is the empty string.
    const long length = std::min(include, n - start);
    result->SetString(length > 0 ? text.Mid(uint32_t(start), uint32_t(length)) : CJString());
}
