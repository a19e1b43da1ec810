// The bounds of a level from outside.
#include "game/bricks/LevelBounds.h"

#include "object/Object.h"

namespace {

// Adds one for each ProcessObject call, so the total is the number of visits the search makes; it
// keeps no record of objects already seen.
class CObjectCounter : public CPropertyTreeSearchCallBack {
public:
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
