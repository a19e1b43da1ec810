// The ship-read power-up types' stand-ins: fields only; the ship specialty's award is the ship's.
#include "game/powerups/ShipPowerUps.h"

#include "game/core/StandInClass.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpFreeze, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpShipHelper, 0.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpProbe, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpShipSpecialty, 0.0f)

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpFreeze)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpShipHelper)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpProbe)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpShipSpecialty)
