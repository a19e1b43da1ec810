// Script values' stand-in: conversions only; no expression, reference or variable does anything.
#include "game/script/Expressions.h"

#include "game/core/StandInClass.h"

#include <cstdint>

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CExpression, 1.0f)

void CVariant::SetInteger(long value)
{
    m_Type = eInteger;
    m_Integer = value;
}

void CVariant::SetFloat(float value)
{
    m_Type = eFloat;
    m_Float = value;
}

void CVariant::SetString(const CJString& value)
{
    m_Type = eString;
    m_String = value;
}

float CVariant::GetFloat() const
{
    switch (m_Type) {
    case eInteger: return float(m_Integer);
    case eFloat: return m_Float;
    case eString: return float(m_String.Atol());
    case eEmpty: break;
    }
    return 0.0f;
}

long CVariant::GetInteger() const
{
    switch (m_Type) {
    case eInteger: return m_Integer;
    case eFloat: return long(m_Float);
    case eString: return m_String.Atol();
    case eEmpty: break;
    }
    return 0;
}

bool CVariant::GetBool() const { return m_Type == eString ? m_String.GetLen() != 0 : GetFloat() != 0.0f; }

CJString CVariant::GetString() const
{
    CJString text;
    switch (m_Type) {
    case eInteger: text.AppendDecimal(int32_t(m_Integer)); break;
    case eFloat: text.AppendDecimal(int32_t(m_Float)); break;
    case eString: text = m_String; break;
    case eEmpty: break;
    }
    return text;
}

ORB_STAND_IN_CLASS_MEMBERS(CExpression)
void CExpression::Evaluate(CScriptingContext&, CVariant* result)
{
    if (result)
        result->SetEmpty();
}

bool CScriptReferenceToTarget::CheckForMatch(CBrickBase*, bool) const { return false; }

CLocalVariables* CLocalVariables::DetachLocalVariables(CObject*) { return nullptr; }

void CLocalVariables::ReplaceLocalVariables(CObject*, CLocalVariables* variables) { delete variables; }
