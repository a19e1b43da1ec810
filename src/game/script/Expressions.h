// Script values and expressions as the bricks evaluate them, and brick references by name.
//
// Values, expression trees and their context are built (script/Variant.h, script/Expression.h);
// the expression kinds live in script/ExpressionsCommon.h and script/StringExpressions.h.
// Stand-ins until their parts are built: a reference to a brick matches no brick; no object
// carries local variables.
#pragma once

#include "game/script/Expression.h"
#include "game/script/Variant.h"
#include "object/Object.h"
#include "runtime/JString.h"

class CBrickBase;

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
