// The named brick kinds' stand-in: abstract classes only.
#include "game/bricks/BrickKinds.h"

#include "game/core/StandInClass.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickOptional, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickCoin, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPoisonousSpaceship, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CBrickOptional)
ORB_STAND_IN_CLASS_MEMBERS(CBrickCoin)
ORB_STAND_IN_CLASS_MEMBERS(CBrickPoisonousSpaceship)

void CBrickStyleSheetPoisonousSpaceship::ResetTimer() {}
void CBrickStyleSheetPoisonousSpaceship::Update() {}
