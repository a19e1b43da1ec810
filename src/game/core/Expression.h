// Expression trees: the scripting context an evaluation runs in, the abstract node CExpression
// and the two leaves that the short text form of an expression field stands for (a number and
// a text).
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Variant.h"
#include "object/Object.h"

// What an expression is evaluated for: the object the script runs for (almost always a brick;
// may be null) and the chain of script elements evaluating at the moment, oldest first. Built
// on the stack for one evaluation; a short chain needs no memory of its own.
class CScriptingContext {
public:
    explicit CScriptingContext(CObject* object) : m_pObject(object) {}
    CScriptingContext(const CScriptingContext&) = delete;
    CScriptingContext& operator=(const CScriptingContext&) = delete;

    CObject* GetObject() const { return m_pObject; }

    // The newest entry is the last.
    void AppendToCallChain(CObject* element);
    uint32_t GetCallChainLength() const { return m_NumInline + uint32_t(m_More.size()); }
    CObject* GetCallChainEntry(uint32_t i) const
    {
        return i < kInlineEntries ? m_Inline[i] : m_More[i - kInlineEntries];
    }

    // The newest chain entry of the class (or derived from it); else the context object when it
    // is of the class; else null.
    CObject* FindOwnerInCallChain(CClassInfo* classInfo) const;

private:
    static constexpr uint32_t kInlineEntries = 8;

    CObject* m_pObject;
    CObject* m_Inline[kInlineEntries] = {};
    uint32_t m_NumInline = 0;
    std::vector<CObject*> m_More;  // entries past the inline ones
};

// A node of an expression tree. A node owns the operand nodes held in its properties.
class CExpression : public CObject {
    DECLARE_PERSISTENT_CLASS(CExpression, CObject)
    CExpression();
    ~CExpression() override;

    // Computes the node's value into *result. Most kinds replace it entirely; a kind that lacks
    // an operand may leave it untouched (each kind says so), so callers that need a defined
    // value pass a new, empty one. The context is handed on unchanged to every operand.
    virtual void Evaluate(CScriptingContext& context, CVariant* result) = 0;

    // 0.0 for an absent expression, else the float value of the node evaluated into a new value.
    static float EvaluateToFloat(CExpression* expression, CScriptingContext& context);
    // Evaluates the node as every evaluation runs: within the step's budget of evaluations and
    // the depth to which scripts may nest (game/core/PlayLimits.h). Past either, and for an
    // absent node, the result is left as it is.
    static void Run(CExpression* expression, CScriptingContext& context, CVariant* result);
};

// A constant number ("Value"); evaluates to a Float.
class CExpressionNumber : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumber, CExpression)
    CExpressionNumber();
    explicit CExpressionNumber(float value);
    ~CExpressionNumber() override;

    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // The value with "%.5g".
    void GetDescription(CJString& out, const char* suffix) override;
    bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext* context) override;

    float m_Value = 0.0f;
};

// A constant text ("Text"); evaluates to a String.
class CExpressionScriptingText : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionScriptingText, CExpression)
    CExpressionScriptingText();
    explicit CExpressionScriptingText(const CJString& text);
    ~CExpressionScriptingText() override;

    void Evaluate(CScriptingContext& context, CVariant* result) override;
    // The text between single quotes.
    void GetDescription(CJString& out, const char* suffix) override;
    bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext* context) override;

    CJString m_Text;
};
