// Scripts' access to brick variables: the expressions that read a variable of their own brick
// or of a brick named by reference, the plug-ins that assign one, and the action that assigns a
// variable of a named brick.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"
#include "game/script/ScriptActions.h"

// A variable of the context object; the empty string when it has none of that name.
class CExpressionLocalVariable : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionLocalVariable, CExpression)
    CExpressionLocalVariable();
    ~CExpressionLocalVariable() override;

    bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext* context) override;
    // "$" + name.
    void GetDescription(CJString& out, const char* suffix) override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CJString m_VariableName;  // "Variable Name"
};

// A variable of the brick "Brick" names; an empty reference or "this" reads the context brick.
class CExpressionForeignVariable : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionForeignVariable, CExpression)
    CExpressionForeignVariable();
    ~CExpressionForeignVariable() override;

    // "@" + brick + ".$" + the name's description.
    void GetDescription(CJString& out, const char* suffix) override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;        // "Brick"
    CExpression* m_pVariableName = nullptr;  // "Variable Name": evaluated to the name
};

// Assigns "Value" to a variable of its own brick and finishes in the same update.
class CSetLocalVariable : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CSetLocalVariable, CBrickPlugIn)
    CSetLocalVariable();
    ~CSetLocalVariable() override;

    void GetDescription(CJString& out, const char* suffix) override;
    void Update(CUpdateParams* params) override;

    CJString m_VariableName;          // "Variable Name"
    CExpression* m_pValue = nullptr;  // "Value"
};

// Assigns "Value" to a variable of the brick "Brick" names ("this" is an ordinary name here) and
// finishes in the same update, found or not.
class CSetForeignVariable : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CSetForeignVariable, CBrickPlugIn)
    CSetForeignVariable();
    ~CSetForeignVariable() override;

    void GetDescription(CJString& out, const char* suffix) override;
    void Update(CUpdateParams* params) override;

    CScriptReferenceToTarget m_Brick;        // "Brick"
    CExpression* m_pVariableName = nullptr;  // "Variable Name"
    CExpression* m_pValue = nullptr;         // "Value"
};

// Assigns "Value" to a variable of the brick "Brick" names; done only when the brick exists.
class CSetForeignVariableAction : public CAction {
    DECLARE_PERSISTENT_CLASS(CSetForeignVariableAction, CAction)
    CSetForeignVariableAction();
    ~CSetForeignVariableAction() override;

    void GetDescription(CJString& out, const char* suffix) override;
    void Execute(CExecuteParams* params) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
    CJString m_VariableName;           // "Variable Name"
    CExpression* m_pValue = nullptr;   // "Value"
};
