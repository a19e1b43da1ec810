// Ball plug-ins' stand-in: the base behaviour, abstract kinds.
#include "game/powerups/BallPlugIns.h"

#include "game/core/StandInClass.h"

// Gives ball plug-ins their neutral defaults: the events and drawing hooks do nothing, the
// yes-or-no queries give fixed answers, and attaching only records the ball. A derived kind
// overrides just the hooks it needs. The operations particular to one kind, such as discharging or
// launching, report that nothing happened, so callers need no special case.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugIn, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInFireBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInRailBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInAcidBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInDischargeableBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInProbe, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallConverterBall, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugInStarFish, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpLaserSight, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CBallPlugIn)
void CBallPlugIn::HandleMessage(CMessage*) {}
// The pointer is borrowed and stored unchecked; it stays null until the first attach.
void CBallPlugIn::AttachToBall(CBallAI* ball) { m_pBall = ball; }
// A kind that must exclude another has to override this default, as CBallPlugInType1 does.
bool CBallPlugIn::GetCanBeUsedAtSameTimeAs(CBallPlugIn*) { return true; }
// The fire, rail and acid kinds override this with true.
bool CBallPlugIn::GetCanDestoyAnyDestructibleBrickInSingleHit() { return false; }
void CBallPlugIn::IncrementLevel(CIncrementLevelParams*) {}
bool CBallPlugIn::GetShouldPassThrough(CShouldPassThroughParams*) { return false; }
void CBallPlugIn::Update(CUpdateParams*) {}
void CBallPlugIn::Draw(CDrawParams*) {}
void CBallPlugIn::DrawBackgroundEffects(CDrawParams*) {}
void CBallPlugIn::Activate(CActivateParams*) {}
void CBallPlugIn::ReselectPropertSpriteArt(CReselectArtParams*) {}
void CBallPlugIn::BallDestroyedBrick(CDestroyedBrickParams*) {}

ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInFireBall)
ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInRailBall)
ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInAcidBall)
ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInDischargeableBall)
ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInProbe)
ORB_STAND_IN_CLASS_MEMBERS(CBallConverterBall)
ORB_STAND_IN_CLASS_MEMBERS(CBallPlugInStarFish)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpLaserSight)

void CBallPlugInAcidBall::AcidDestoyedBrick(CBrickBase*) {}
bool CBallPlugInDischargeableBall::IsCharged() const { return false; }
// False means nothing was fired, which agrees with IsCharged never reporting a charge.
bool CBallPlugInDischargeableBall::Discharge() { return false; }
bool CBallPlugInProbe::Launch() { return false; }
bool CBallPlugInStarFish::AttachToNearestBall(CBrickBase*, bool) { return false; }
void CPowerUpLaserSight::DoEndOfUpdateProcessing() {}
