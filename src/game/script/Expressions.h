// Script values and expressions as the bricks evaluate them, and brick references by name.
//
// Stand-in until level scripting is built: a variant holds an integer, a float, a string or
// nothing and converts between them; no expression kind exists, so evaluating gives an empty
// value; a reference to a brick matches no brick; no object carries local variables.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"

class CBrickBase;

// A script value: empty, integer, float or string.
class CVariant {
public:
    enum CType { eEmpty, eInteger, eFloat, eString };

    CVariant() = default;
    void SetEmpty() { m_Type = eEmpty; }
    void SetInteger(long value);
    void SetFloat(float value);
    void SetString(const CJString& value);

    CType GetType() const { return m_Type; }
    // 0 for an empty value; a string is read as a decimal number (0 when it starts with none).
    float GetFloat() const;
    long GetInteger() const;
    bool GetBool() const;
    CJString GetString() const;

private:
    CType m_Type = eEmpty;
    long m_Integer = 0;
    float m_Float = 0.0f;
    CJString m_String;
};

// What an expression is evaluated for: the object (a brick) and the call chain.
class CScriptingContext {
public:
    explicit CScriptingContext(CObject* object) : m_pObject(object) {}
    CObject* GetObject() const { return m_pObject; }

private:
    CObject* m_pObject;
};

// An expression tree node.
class CExpression : public CObject {
    DECLARE_PERSISTENT_CLASS(CExpression, CObject)
    CExpression();
    ~CExpression() override;
    // The value of the expression; the stand-in leaves it empty.
    virtual void Evaluate(CScriptingContext& context, CVariant* result);
};

// A script's reference to a brick by its scripting name.
class CScriptReferenceToTarget {
public:
    const CJString& GetName() const { return m_Name; }
    // Whether the brick matches (the flag as the caller passes it); the stand-in matches none.
    bool CheckForMatch(CBrickBase* brick, bool flag) const;

    CJString m_Name;
};

// The local variables an object carries.
class CLocalVariables {
public:
    // Takes the object's list out and returns it (null when it has none).
    static CLocalVariables* DetachLocalVariables(CObject* object);
    // Stores the list in the object (owned by the object from now on).
    static void ReplaceLocalVariables(CObject* object, CLocalVariables* variables);
};
