// Reading and assigning brick variables from scripts.
#include "game/script/ScriptVariables.h"

#include "game/core/BrickBase.h"
#include "game/core/Playfield.h"
#include "game/script/ExpressionProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Performance.h"

// Reads and writes variables kept on bricks, either on the script's own object or on a brick found
// by its scripting name. The reading expressions write into the caller's CVariant; the assigning
// classes first evaluate their value on behalf of the object that runs them and then store it on
// the target through CLocalVariables. FindBrick looks a reference up anew at each use, so no found
// brick is remembered between updates. The two plug-ins finish in one update whatever happens,
// while the action reports done only after it has assigned.
IMPLEMENT_PERSISTENT_CLASS(CExpressionLocalVariable, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionForeignVariable, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSetLocalVariable, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSetForeignVariable, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSetForeignVariableAction, 1.0f)

namespace {

// Each monitor is shared by all instances of its expression, and is fed by the scope object at the
// top of that expression's Evaluate.
CPerformanceMonitor PMonLocalVariable("ExpressionGetPropLocalVariable");
CPerformanceMonitor PMonForeignVariable("ExpressionGetPropForeignVariable");

// The name field of the foreign forms starts as the text "x".
template <class C>
void DefaultNameToX(CExpression* C::*field)
{
    // The row must be declared before this is called, because the property is looked up by its
    // member and used straight away. That is why the calls stand at the end of AddProperties.
    auto* property = static_cast<CPObjectProperty*>(C::SGetClassInfo()->FindPropertyByMember(field));
    CExpressionScriptingText x(CJString("x"));
    property->SetDefaultValue(&x);
}

CJString DescriptionOf(CExpression* expression)
{
    CJString text;
    // A missing expression gives empty text. CSetForeignVariable::GetDescription relies on this to
    // notice that it has no name to show.
    if (expression)
        expression->GetDescription(text, nullptr);
    return text;
}

// The value in a context of the object with an empty call chain; the empty string without one.
void EvaluateFor(CExpression* expression, CObject* object, CVariant* value)
{
    value->SetString(CJString());
    if (!expression)
        return;
    // The object may be null, since CSetForeignVariable passes its brick unchecked; a local
    // variable read in such a context gives the empty string.
    CScriptingContext context(object);
    CExpression::Run(expression, context, value);
}

CBrickBase* FindBrick(const CScriptReferenceToTarget& reference)
{
    // Without a playfield the result is the same as for an unknown name, so callers have one null
    // case to handle.
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->FindBrickByScriptingName(reference) : nullptr;
}

}  // namespace

// ======================================================================================
// Reading
// ======================================================================================

void CExpressionLocalVariable::AddProperties()
{
    auto d = Declare<CExpressionLocalVariable>();
    d.String("Variable Name", &CExpressionLocalVariable::m_VariableName);
}

CExpressionLocalVariable::CExpressionLocalVariable() { InitProperties(); }
CExpressionLocalVariable::~CExpressionLocalVariable() { FreeProperties(); }

bool CExpressionLocalVariable::GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*)
{
    return true;
}

void CExpressionLocalVariable::GetDescription(CJString& out, const char* suffix)
{
    // A lone "$" would tell the designer nothing, so the general description is used until a name
    // is set.
    if (m_VariableName.IsEmpty()) {
        CExpression::GetDescription(out, suffix);
        return;
    }
    out = "$";
    out += m_VariableName;
}

void CExpressionLocalVariable::Evaluate(CScriptingContext& context, CVariant* result)
{
    CPerformanceMonitorScope section(PMonLocalVariable);
    if (!context.GetObject()) {
        result->SetString(CJString());
        return;
    }
    CLocalVariables::GetLocalVariable(context.GetObject(), m_VariableName, result);
}

void CExpressionForeignVariable::AddProperties()
{
    auto d = Declare<CExpressionForeignVariable>();
    d.Object("Brick", &CExpressionForeignVariable::m_Brick);
    d.Add<CExpressionRow>("Variable Name", &CExpressionForeignVariable::m_pVariableName);
    DefaultNameToX(&CExpressionForeignVariable::m_pVariableName);
}

CExpressionForeignVariable::CExpressionForeignVariable() { InitProperties(); }
CExpressionForeignVariable::~CExpressionForeignVariable() { FreeProperties(); }

void CExpressionForeignVariable::GetDescription(CJString& out, const char* suffix)
{
    // The name is itself an expression, and its description is shown, not its value. With the
    // brick Door and a name read from the local variable n, the text is "@Door.$$n".
    if (!m_pVariableName) {
        CExpression::GetDescription(out, suffix);
        return;
    }
    out = "@";
    out += m_Brick.m_Name;
    out += ".$";
    out += DescriptionOf(m_pVariableName);
}

void CExpressionForeignVariable::Evaluate(CScriptingContext& context, CVariant* result)
{
    CPerformanceMonitorScope section(PMonForeignVariable);
    // The context's object is only the starting point. A reference that names another brick
    // replaces it even when the search fails, so an unknown name gives the empty string and does
    // not fall back to the reading brick. "This" in any letter case keeps the context's brick.
    CBrickBase* brick = TemplateSafeCast<CBrickBase>(context.GetObject());
    if (!m_Brick.m_Name.IsEmpty() && m_Brick.m_Name.CompareNoCase("this") != 0)
        brick = FindBrick(m_Brick);
    if (!brick) {
        result->SetString(CJString());
        return;
    }
    CVariant name;
    // The name is evaluated in the reader's context, not the target's: a "$n" inside it is read
    // from the brick running the script. Passing the same context on also keeps its call chain.
    if (m_pVariableName)
        CExpression::Run(m_pVariableName, context, &name);
    CLocalVariables::GetLocalVariable(brick, name.GetString(), result);
}

// ======================================================================================
// Assigning
// ======================================================================================

void CSetLocalVariable::AddProperties()
{
    auto d = Declare<CSetLocalVariable>();
    d.String("Variable Name", &CSetLocalVariable::m_VariableName);
    d.Add<CExpressionRow>("Value", &CSetLocalVariable::m_pValue).Default(1.0f);
}

CSetLocalVariable::CSetLocalVariable() { InitProperties(); }
CSetLocalVariable::~CSetLocalVariable() { FreeProperties(); }

void CSetLocalVariable::GetDescription(CJString& out, const char* suffix)
{
    if (m_VariableName.IsEmpty()) {
        CBrickPlugIn::GetDescription(out, suffix);
        return;
    }
    out = "$";
    out += m_VariableName;
    out += "=";
    out += DescriptionOf(m_pValue);
}

void CSetLocalVariable::Update(CUpdateParams* params)
{
    if (m_pBrick) {
        CVariant value;
        // The value is complete before the variable is written, so an expression that uses the
        // same variable still sees its old content.
        EvaluateFor(m_pValue, m_pBrick, &value);
        CLocalVariables::SetLocalVariable(m_pBrick, m_VariableName, &value);
    }
    // Done is set without a brick too, so a sequence cannot get stuck here.
    params->m_Done = true;
}

void CSetForeignVariable::AddProperties()
{
    auto d = Declare<CSetForeignVariable>();
    d.Object("Brick", &CSetForeignVariable::m_Brick);
    d.Add<CExpressionRow>("Variable Name", &CSetForeignVariable::m_pVariableName);
    d.Add<CExpressionRow>("Value", &CSetForeignVariable::m_pValue).Default(1.0f);
    DefaultNameToX(&CSetForeignVariable::m_pVariableName);
}

CSetForeignVariable::CSetForeignVariable() { InitProperties(); }
CSetForeignVariable::~CSetForeignVariable() { FreeProperties(); }

void CSetForeignVariable::GetDescription(CJString& out, const char* suffix)
{
    const CJString name = DescriptionOf(m_pVariableName);
    // The test is on the name's text and not on the pointer, so an expression that describes
    // itself as empty also gets the general description.
    if (name.IsEmpty()) {
        CBrickPlugIn::GetDescription(out, suffix);
        return;
    }
    out = "@";
    out += m_Brick.m_Name;
    out += ".$";
    out += name;
    out += "=";
    out += DescriptionOf(m_pValue);
}

void CSetForeignVariable::Update(CUpdateParams* params)
{
    // Neither expression is evaluated when the target is not found.
    if (CBrickBase* target = FindBrick(m_Brick)) {
        CVariant value;
        CVariant name;
        // Both expressions run for this plug-in's own brick, and only the store goes to the
        // target. A value of "$x" therefore copies this brick's x to the named brick.
        EvaluateFor(m_pValue, m_pBrick, &value);
        EvaluateFor(m_pVariableName, m_pBrick, &name);
        CLocalVariables::SetLocalVariable(target, name.GetString(), &value);
    }
    params->m_Done = true;
}

void CSetForeignVariableAction::AddProperties()
{
    auto d = Declare<CSetForeignVariableAction>();
    d.Object("Brick", &CSetForeignVariableAction::m_Brick);
    d.String("Variable Name", &CSetForeignVariableAction::m_VariableName);
    d.Add<CExpressionRow>("Value", &CSetForeignVariableAction::m_pValue).Default(1.0f);
}

CSetForeignVariableAction::CSetForeignVariableAction() { InitProperties(); }
CSetForeignVariableAction::~CSetForeignVariableAction() { FreeProperties(); }

void CSetForeignVariableAction::GetDescription(CJString& out, const char* suffix)
{
    if (m_VariableName.IsEmpty()) {
        CAction::GetDescription(out, suffix);
        return;
    }
    out = "@";
    out += m_Brick.m_Name;
    out += ".$";
    out += m_VariableName;
    out += "=";
    out += DescriptionOf(m_pValue);
}

void CSetForeignVariableAction::Execute(CExecuteParams* params)
{
    CBrickBase* target = FindBrick(m_Brick);
    // Returning here leaves m_Done as the caller set it. This matters to
    // CBrickPlugInTriggerActionWhenHit, which locks only after an action that reported done.
    if (!target)
        return;
    CVariant value;
    // The value is evaluated for the object the action was run for, not for the target.
    EvaluateFor(m_pValue, params->m_pObject, &value);
    CLocalVariables::SetLocalVariable(target, m_VariableName, &value);
    params->m_Done = true;
}
