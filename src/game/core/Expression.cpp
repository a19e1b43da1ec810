// The scripting context, the expression base and the number and text leaves.
#include "game/core/Expression.h"

#include "game/core/PlayLimits.h"
#include "object/PropertyDeclaration.h"

// Provides what the evaluation of an expression tree passes through, and the two constant leaves.
// Run is the gate: it ignores absent nodes, applies the limits on depth and number of evaluations,
// and only then calls the node's Evaluate. EvaluateToFloat wraps Run for callers that want a
// number. The scripting context goes along by reference and lets a node find the script element it
// is running under, while the leaves ignore it and hand out their stored value.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CExpression, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionNumber, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionScriptingText, 1.0f)

// ======================================================================================
// The context
// ======================================================================================

void CScriptingContext::AppendToCallChain(CObject* element)
{
    // The vector is used only once the inline array is full, which GetCallChainEntry relies on:
    // entry 8, the ninth, is m_More[0].
    if (m_NumInline < kInlineEntries)
        m_Inline[m_NumInline++] = element;
    else
        m_More.push_back(element);
}

CObject* CScriptingContext::FindOwnerInCallChain(CClassInfo* classInfo) const
{
    // The test comes before the decrement, so the unsigned index runs from the newest entry down
    // to 0, and an empty chain skips the loop.
    for (uint32_t i = GetCallChainLength(); i-- > 0;) {
        CObject* entry = GetCallChainEntry(i);
        // Entries may be null and are passed over.
        if (entry && entry->IsA(classInfo))
            return entry;
    }
    return (m_pObject && m_pObject->IsA(classInfo)) ? m_pObject : nullptr;
}

// ======================================================================================
// The base
// ======================================================================================

void CExpression::AddProperties() {}
// The classes here pair InitProperties in each constructor with FreeProperties in the destructor;
// a new constructor needs the call as well.
CExpression::CExpression() { InitProperties(); }
CExpression::~CExpression() { FreeProperties(); }

void CExpression::Run(CExpression* expression, CScriptingContext& context, CVariant* result)
{
    if (!expression)
        return;
    // A named local, so the nesting level stays taken until Evaluate has returned, with all the
    // operands run inside it.
    CScriptDepthScope depth;
    // Depth is tested first, so a node refused for its depth spends nothing of the budget.
    if (!depth.Entered() || !CPlayLimits::Spend(CPlayLimits::eExpressions))
        return;
    expression->Evaluate(context, result);
}

float CExpression::EvaluateToFloat(CExpression* expression, CScriptingContext& context)
{
    if (!expression)
        return 0.0f;
    // A new value, because Run leaves the result untouched when it refuses the node, and some
    // nodes do so as well.
    CVariant value;
    CExpression::Run(expression, context, &value);
    return value.GetFloat();
}

// ======================================================================================
// Number
// ======================================================================================

void CExpressionNumber::AddProperties()
{
    auto d = Declare<CExpressionNumber>();
    d.Float("Value", &CExpressionNumber::m_Value);
}

CExpressionNumber::CExpressionNumber() { InitProperties(); }

CExpressionNumber::CExpressionNumber(float value)
{
    InitProperties();
    // Must come before the assignment, or the default would replace the value passed in.
    ResetToDefault();
    m_Value = value;
}

CExpressionNumber::~CExpressionNumber() { FreeProperties(); }

void CExpressionNumber::Evaluate(CScriptingContext&, CVariant* result) { result->SetFloat(m_Value); }

// Five significant digits, so the text can be coarser than the value: 1234567 reads 1.2346e+06.
void CExpressionNumber::GetDescription(CJString& out, const char*) { out.Format("%.5g", double(m_Value)); }

bool CExpressionNumber::GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*)
{
    return true;
}

// ======================================================================================
// Text
// ======================================================================================

void CExpressionScriptingText::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Text");
    auto d = Declare<CExpressionScriptingText>();
    d.String("Text", &CExpressionScriptingText::m_Text);
}

CExpressionScriptingText::CExpressionScriptingText() { InitProperties(); }

CExpressionScriptingText::CExpressionScriptingText(const CJString& text)
{
    InitProperties();
    // As with the number, the defaults go in first so that they do not replace the text.
    ResetToDefault();
    m_Text = text;
}

CExpressionScriptingText::~CExpressionScriptingText() { FreeProperties(); }

void CExpressionScriptingText::Evaluate(CScriptingContext&, CVariant* result) { result->SetString(m_Text); }

void CExpressionScriptingText::GetDescription(CJString& out, const char*)
{
    out = "'";
    out += m_Text;
    out += "'";
}

bool CExpressionScriptingText::GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*)
{
    return true;
}
