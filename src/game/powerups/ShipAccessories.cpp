// Ship accessories' and shots' stand-in: nothing fires.
#include "game/powerups/ShipAccessories.h"

#include "game/core/StandInClass.h"

#include "game/core/LayeredSprite.h"

// Gives the accessory and shot classes bodies with almost no effect: shots pass Update on through
// UpdateNext, and their Initialize methods record an owner sprite. Accessories ignore every call.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShipAccessory, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotAI, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotBigGunMissile, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotStingerMissile, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotBallLaser, 1.0f)

bool g_StingerMissileSearchedForTargetThisUpdate = false;

ORB_STAND_IN_CLASS_MEMBERS(CShipAccessory)
void CShipAccessory::Initialize(CLayeredSprite*) {}
void CShipAccessory::Update(float) {}
void CShipAccessory::Use() {}
void CShipAccessory::IncrementLevel() {}
void CShipAccessory::FireShot(int, int) {}

ORB_STAND_IN_CLASS_MEMBERS(CShotAI)
void CShotAI::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CShotAI::CheckSync2() {}
void CShotAI::HitBrick(CBrickBase*) {}
void CShotAI::HitBall(CBallAI*) {}
// The shot kinds below do not override this, so they answer false as well.
bool CShotAI::ShotFromShip() { return false; }

// Initialize only stores the pointer that GetOwnerSprite returns, which is null until then; unlike
// CPowerUpBase::Initialize, it does not attach the behaviour to the sprite.
ORB_STAND_IN_CLASS_MEMBERS(CShotBigGunMissile)
void CShotBigGunMissile::Initialize(CLayeredSprite* sprite) { m_pOwnerSprite = sprite; }

ORB_STAND_IN_CLASS_MEMBERS(CShotStingerMissile)
void CShotStingerMissile::Initialize(CLayeredSprite* sprite) { m_pOwnerSprite = sprite; }

ORB_STAND_IN_CLASS_MEMBERS(CShotBallLaser)
void CShotBallLaser::Initialize(CLayeredSprite* sprite, unsigned int, const CFPoint&) { m_pOwnerSprite = sprite; }
