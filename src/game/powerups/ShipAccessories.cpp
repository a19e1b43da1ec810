// Ship accessories' and shots' stand-in: nothing fires.
#include "game/powerups/ShipAccessories.h"

#include "game/core/LayeredSprite.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShipAccessory, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotAI, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotBigGunMissile, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotStingerMissile, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotBallLaser, 1.0f)

bool g_StingerMissileSearchedForTargetThisUpdate = false;

void CShipAccessory::AddProperties() {}
CShipAccessory::CShipAccessory() { InitProperties(); }
CShipAccessory::~CShipAccessory() { FreeProperties(); }
void CShipAccessory::Initialize(CLayeredSprite*) {}
void CShipAccessory::Update(float) {}
void CShipAccessory::Use() {}
void CShipAccessory::IncrementLevel() {}
void CShipAccessory::FireShot(int, int) {}

void CShotAI::AddProperties() {}
CShotAI::CShotAI() { InitProperties(); }
CShotAI::~CShotAI() { FreeProperties(); }
void CShotAI::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CShotAI::CheckSync2() {}
void CShotAI::HitBrick(CBrickBase*) {}
void CShotAI::HitBall(CBallAI*) {}
bool CShotAI::ShotFromShip() { return false; }

void CShotBigGunMissile::AddProperties() {}
CShotBigGunMissile::CShotBigGunMissile() { InitProperties(); }
CShotBigGunMissile::~CShotBigGunMissile() { FreeProperties(); }
void CShotBigGunMissile::Initialize(CLayeredSprite* sprite) { m_pOwnerSprite = sprite; }

void CShotStingerMissile::AddProperties() {}
CShotStingerMissile::CShotStingerMissile() { InitProperties(); }
CShotStingerMissile::~CShotStingerMissile() { FreeProperties(); }
void CShotStingerMissile::Initialize(CLayeredSprite* sprite) { m_pOwnerSprite = sprite; }

void CShotBallLaser::AddProperties() {}
CShotBallLaser::CShotBallLaser() { InitProperties(); }
CShotBallLaser::~CShotBallLaser() { FreeProperties(); }
void CShotBallLaser::Initialize(CLayeredSprite* sprite, unsigned int, const CFPoint&) { m_pOwnerSprite = sprite; }
