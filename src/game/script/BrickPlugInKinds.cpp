// The named plug-in kinds' stand-in: abstract classes only.
#include "game/script/BrickPlugInKinds.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInChangeSelfAfterDelay, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInChangeBrick, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInSpeedUp, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInPoisoned, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInMoveAlongPath, 1.0f)

#define ORB_STAND_IN_KIND(C)     \
    void C::AddProperties() {}   \
    C::C() { InitProperties(); } \
    C::~C() { FreeProperties(); }

ORB_STAND_IN_KIND(CBrickPlugInChangeSelfAfterDelay)
ORB_STAND_IN_KIND(CBrickPlugInChangeBrick)
ORB_STAND_IN_KIND(CBrickPlugInSpeedUp)
ORB_STAND_IN_KIND(CBrickPlugInPoisoned)
ORB_STAND_IN_KIND(CBrickPlugInMoveAlongPath)

CBrickPlugIn* CBrickPlugInChangeSelfAfterDelay::Create(float, unsigned int) { return nullptr; }
