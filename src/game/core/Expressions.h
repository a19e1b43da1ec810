// Script values and expressions as the bricks evaluate them, and brick references by name.
//
// Values, expression trees and their context are built (core/Variant.h, core/Expression.h);
// the expression kinds live in script/ExpressionsCommon.h and script/StringExpressions.h.
// The variables bricks carry are in core/LocalVariables.h.
#pragma once

#include "game/core/Expression.h"
#include "game/core/LocalVariables.h"
#include "game/core/Variant.h"
#include "object/JStringProperty.h"
#include "object/Object.h"
#include "runtime/JString.h"

class CBrickBase;

// The "Name" field of a brick reference: stored like any one-line text.
class CScriptTargetProperty : public CJStringProperty {
public:
    using CJStringProperty::CJStringProperty;
    explicit CScriptTargetProperty(const CScriptTargetProperty* other) : CJStringProperty(other) {}
    CProperty* Clone() const override { return new CScriptTargetProperty(this); }
    // The row of the name: the text, "Pick" and the count of bricks carrying it.
    void CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                      const char* label) const override;
};

// A script's reference to a brick by its scripting name ("Name"). Special names ("this",
// "Ball", ...) mean something only to the callers that interpret them; here they are names.
class CScriptReferenceToTarget : public CObject {
    DECLARE_PERSISTENT_CLASS(CScriptReferenceToTarget, CObject)
    CScriptReferenceToTarget();
    explicit CScriptReferenceToTarget(const char* name);
    ~CScriptReferenceToTarget() override;

    const CJString& GetName() const { return m_Name; }
    // Without the flag: the brick's name equals this one without regard to case (two empty
    // names match). With it: CheckForMatchIgnoreingSpaces.
    bool CheckForMatch(const CBrickBase* brick, bool ignoreSpaces) const;
    // Both names non-empty and equal without regard to case once tabs, spaces, CR and LF are
    // taken out.
    bool CheckForMatchIgnoreingSpaces(const CBrickBase* brick) const;

    CJString m_Name;  // "Name"
};
