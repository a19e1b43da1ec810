// The bounds of a level from outside.
#include "game/core/LevelBounds.h"

#include "game/core/BrickLayout.h"
#include "game/core/PlayLimits.h"
#include "game/core/RoundSet.h"
#include "object/Object.h"

namespace {

class CObjectCounter : public CPropertyTreeSearchCallBack {
public:
    // The object itself is not looked at; one call per visited object is what makes the count.
    void ProcessObject(CObject*) override { ++m_Count; }
    unsigned int m_Count = 0;
};

}  // namespace

unsigned int CountObjectsInTree(CObject* object)
{
    if (!object)
        return 0;
    CObjectCounter counter;
    object->SearchPropertyTree(&counter);
    return counter.m_Count;
}

// The brick count is tested first, so the property tree is walked only when the bricks fit, and a
// level past both bounds is reported for its bricks alone. A count equal to its limit passes.
bool IsLevelWithinBounds(const CBrickLayout& level, CJString* why)
{
    CJString number;
    CJString text("Level \"");
    text += level.GetDisplayName();
    text += "\" ";
    if (level.GetNumBricks() > CPlayLimits::kMaxBricks) {
        number.Format("lays %u bricks; a level may lay %u", level.GetNumBricks(), CPlayLimits::kMaxBricks);
    } else if (const unsigned int objects = CountObjectsInTree(const_cast<CBrickLayout*>(&level));
               objects > CPlayLimits::kMaxLevelObjects) {
        number.Format("holds %u objects; a level may hold %u", objects, CPlayLimits::kMaxLevelObjects);
    } else {
        return true;
    }
    // Reached only on a refusal, so a level that passes leaves *why untouched.
    if (why) {
        text += number;
        *why = text;
    }
    return false;
}

// Stops at the first level or effect past a bound, so *why describes that one only. Null entries
// are skipped and do not fail the set.
bool IsLevelSetWithinBounds(CRoundSet& set, CJString* why)
{
    for (unsigned int i = 0; i < set.GetNumItems(); ++i)
        if (const CBrickLayout* level = set.GetRoundIfLoaded(i); level && !IsLevelWithinBounds(*level, why))
            return false;
    for (unsigned int i = 0; i < set.GetNumBrickLayerEffects(); ++i)
        if (const CBrickLayout* effect = set.GetBrickLayerEffect(i); effect && !IsLevelWithinBounds(*effect, why))
            return false;
    return true;
}
