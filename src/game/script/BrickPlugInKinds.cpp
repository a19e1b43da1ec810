// The named plug-in kinds' stand-in: abstract classes only.
#include "game/script/BrickPlugInKinds.h"

#include "game/core/StandInClass.h"

// Registers two changer plug-ins as abstract classes; Create returns null whatever its arguments,
// so its callers have to cope with getting no plug-in.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInChangeSelfAfterDelay, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInChangeBrick, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CBrickPlugInChangeSelfAfterDelay)
ORB_STAND_IN_CLASS_MEMBERS(CBrickPlugInChangeBrick)

CBrickPlugIn* CBrickPlugInChangeSelfAfterDelay::Create(float, unsigned int) { return nullptr; }
