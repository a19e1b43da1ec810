// Named variables that live on bricks: one variable (a name, its value as text and the value's
// type), the set an object carries through the dynamic property "Local Variables", and the
// functions scripts use to read and assign them.
#pragma once

#include "game/core/Variant.h"
#include "object/Object.h"
#include "runtime/JString.h"

class CPObjectProperty;

class CLocalVariable : public CObject {
    DECLARE_PERSISTENT_CLASS(CLocalVariable, CObject)
    CLocalVariable();
    CLocalVariable(const CJString& name, const CVariant& value);
    ~CLocalVariable() override;

    // name = value (Type).
    void GetDescription(CJString& out, const char* suffix) override;

    CJString m_Name;                         // "Name"
    CJString m_Value;                        // "Value": the value as text
    unsigned int m_Type = CVariant::eFloat;  // "Type": an entry of VariantTypeTable
};

// The variables of one object, in creation order; null entries are skipped by every lookup.
class CLocalVariables : public CObject {
    DECLARE_PERSISTENT_CLASS(CLocalVariables, CObject)
    CLocalVariables();
    // Deletes its variables.
    ~CLocalVariables() override;

    // The set attached to the object; without one, a new empty set is attached when asked to
    // create, else null.
    static CLocalVariables* GetPluginVariables(CObject* object, bool create);
    // The result is first set to the empty string; false for a null object or one without a set.
    static bool GetLocalVariable(CObject* object, const CJString& name, CVariant* result);
    // The first variable whose name equals the name without regard to case, rebuilt from its
    // text and type; false (and the empty string) when none matches.
    bool GetLocalVariable(const CJString& name, CVariant* result) const;
    // Nothing for a null object; otherwise the set is attached when needed.
    static void SetLocalVariable(CObject* object, const CJString& name, const CVariant* value);
    // Overwrites the first match (keeping its stored name) or appends a new variable.
    void SetLocalVariable(const CJString& name, const CVariant* value);
    // Takes the object's set out (the property stays attached, now empty); the caller owns it.
    static CLocalVariables* DetachLocalVariables(CObject* object);
    // The object owns the new set and deletes the one it held; null on an object that carries no
    // "Local Variables" attaches nothing.
    static void ReplaceLocalVariables(CObject* object, CLocalVariables* variables);
    // The destination gets a deep copy of the source's set, when the source has one.
    static void DuplicateLocalVariables(CObject* source, CObject* destination);

    // "Variable List": owned, in creation order.
    CLocalVariable** m_LocalVariables = nullptr;
    unsigned int m_NumLocalVariables = 0;
    unsigned int m_LocalVariablesCapacity = 0;

private:
    CLocalVariable* Find(const CJString& name) const;
};

// "Local Variables": an owned CLocalVariables on any brick.
extern CPObjectProperty* const pLocalVariablesPropertyDescriptor;
