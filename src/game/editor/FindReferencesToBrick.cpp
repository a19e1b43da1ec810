// The search for the bricks whose scripts name a given brick.
#include "game/editor/FindReferencesToBrick.h"

#include "game/core/BrickBase.h"
#include "game/core/Expressions.h"

CFindReferencesToBrick::CFindReferencesToBrick(CBrickBase* target) : m_pTarget(target) {}

CFindReferencesToBrick::~CFindReferencesToBrick()
{
    m_ReferringBricks.Set(nullptr, 0);
    m_References.Set(nullptr, 0);
}

void CFindReferencesToBrick::ProcessObject(CObject* object)
{
    if (auto* reference = TemplateSafeCast<CScriptReferenceToTarget>(object)) {
        // An empty name is no reference: an unnamed target would otherwise be named by every
        // reference left blank.
        if (!m_pCurrentBrick || !reference->GetName().GetLen() || !reference->CheckForMatch(m_pTarget, false))
            return;
        if (m_ReferringBricks.Find(m_pCurrentBrick) < 0)
            m_ReferringBricks.Add(m_pCurrentBrick);
        if (m_References.Find(reference) < 0)
            m_References.Add(reference);
        return;
    }
    if (!m_pCurrentBrick)
        if (auto* brick = TemplateSafeCast<CBrickBase>(object))
            m_pCurrentBrick = brick;
}

void CFindReferencesToBrick::DoneProcessingObject(CObject* object)
{
    if (object && object == m_pCurrentBrick)
        m_pCurrentBrick = nullptr;
}
