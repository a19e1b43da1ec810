// Power-ups' stand-in: types without properties, an empty registry, capsules that do nothing.
#include "game/powerups/PowerUps.h"

#include "game/core/StandInClass.h"

#include "game/core/LayeredSprite.h"

// Supplies inert bodies for the power-up base class, the abstract kinds read by name and the
// registry, so that callers can use them without any effect on play. Initialize is the one
// operation that changes a sprite: it attaches the behaviour, after which Update and CheckSync2
// merely hand control on through UpdateNext and CheckSyncNext.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpBase, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpNuclearBeam, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpDischargeableBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpLaserSight, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpBase)

CPowerUpBase::CActivateParams::CActivateParams(CLayeredSprite* ship)
{
    // A null ship leaves m_Ships empty instead of holding a null entry.
    if (ship)
        m_Ships.Add(ship);
}

void CPowerUpBase::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CPowerUpBase::CheckSync2() { CheckSyncNext(); }
void CPowerUpBase::Initialize(CLayeredSprite* sprite)
{
    if (sprite)
        sprite->AttachAI(this);
}
void CPowerUpBase::HitPaddle(CLayeredSprite*) {}
void CPowerUpBase::HitBall(CBallAI*) {}
void CPowerUpBase::ActivatePowerup(CActivateParams*) {}
bool CPowerUpBase::CanBeUsedAsInstantBallPopwerUp() { return false; }
CJString CPowerUpBase::GetSpecialtyName() { return CJString(); }
void CPowerUpBase::EditorDraw(CEditorDrawParams*) {}

CPowerUpTypeArray* CPowerUpTypeArray::Instance()
{
    // Built on the first call and shared by every later one, so use does not depend on the order
    // of static initialisation.
    static CPowerUpTypeArray s_Array;
    return &s_Array;
}

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpNuclearBeam)
void CPowerUpNuclearBeam::FireShot(CLayeredSprite*) {}

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpDischargeableBall)
void CPowerUpDischargeableBall::Charge(CBallAI*) {}

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpLaserSight)
void CPowerUpLaserSight::DoEndOfUpdateProcessing() {}
bool CPowerUpLaserSight::SightIsVisible() { return false; }

void CPrintPowerUpTextAI::SpawnPowerUpText(const CFPoint&, const CJString&) {}
