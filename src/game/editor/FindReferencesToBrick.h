// The search for the bricks whose scripts name a given brick: "All With References to This" and
// the renaming of pasted bricks that other pasted objects refer to.
#pragma once

#include "object/Object.h"
#include "runtime/List.h"

class CBrickBase;
class CScriptReferenceToTarget;

// Handed to a property-tree walk (of a level, or of a clipboard record), it collects each brick
// whose tree holds a reference naming the target and each such reference. A reference counts for
// the outermost brick around it; one outside every brick, or one without a name, counts for none.
// The arrays own nothing. Lives for one search.
class CFindReferencesToBrick : public CPropertyTreeSearchCallBack {
public:
    explicit CFindReferencesToBrick(CBrickBase* target);
    ~CFindReferencesToBrick() override;
    CFindReferencesToBrick(const CFindReferencesToBrick&) = delete;
    CFindReferencesToBrick& operator=(const CFindReferencesToBrick&) = delete;

    void ProcessObject(CObject* object) override;
    void DoneProcessingObject(CObject* object) override;

    // Each once, in the order met.
    CArrayPOD<CBrickBase*> m_ReferringBricks;
    CArrayPOD<CScriptReferenceToTarget*> m_References;
    CBrickBase* m_pTarget = nullptr;
    // The brick whose tree is being walked, null outside one.
    CBrickBase* m_pCurrentBrick = nullptr;
};
