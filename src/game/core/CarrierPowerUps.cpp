// The accessory, plug-in and safety-bumper power-ups.
#include "game/core/CarrierPowerUps.h"

#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "object/PropertyDeclaration.h"

// These three power-ups add something to the running game: a clone of a carried accessory for a
// ship, clones of a carried plug-in for the receiving balls, and a newly made brick for the
// playfield. The carried objects are templates: CloneObject results are handed out and the
// original stays with the power-up, so one power-up can serve several ships or balls. Each
// ActivatePowerup runs the base activation first and then its own effect, while the accessory
// reaches a ship through ActivateShipPortionOfPowerup.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpAddAccessoryToShip, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpAddPlugInToBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpSaftyBumper, 0.0f)

namespace {

bool RoundIsComplete() { return CPlayfield::Instance()->m_RoundIsOver; }

}  // namespace

// ======================================================================================
// Accessory to ship
// ======================================================================================

void CPowerUpAddAccessoryToShip::AddProperties()
{
    using C = CPowerUpAddAccessoryToShip;
    Declare<C>().PObject("Ship Accessory", &C::m_pShipAccessory);
}

CPowerUpAddAccessoryToShip::CPowerUpAddAccessoryToShip() { InitProperties(); }
CPowerUpAddAccessoryToShip::~CPowerUpAddAccessoryToShip() { FreeProperties(); }

void CPowerUpAddAccessoryToShip::ActivatePowerup(CActivateParams* params)
{
    CPowerUpBase::ActivatePowerup(params);
    auto* gunner = dynamic_cast<CTailGunner*>(CGameType::Active());
    // The base activation has already run, so outside the tail-gunner game only the choice of shot
    // is left out.
    if (!gunner || !m_pShipAccessory)
        return;
    // An accessory of none of these three classes leaves the gunner's shot type as it is.
    if (m_pShipAccessory->IsA(CAccessoryGunLaser::SGetClassInfo()))
        gunner->SetShotType(0);
    else if (m_pShipAccessory->IsA(CAccessoryBigGun::SGetClassInfo()))
        gunner->SetShotType(1);
    else if (m_pShipAccessory->IsA(CAccessoryStingerMissileGun::SGetClassInfo()))
        gunner->SetShotType(2);
}

void CPowerUpAddAccessoryToShip::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (!m_pShipAccessory || !ship)
        return;
    auto* ai = static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo()));
    if (!ai)
        return;
    CShipAccessory* current = ai->GetAccessory();
    // The classes are compared exactly, unlike the IsA tests above: an accessory of a derived
    // class counts as another kind and is replaced, not levelled up.
    if (current && current->GetClassInfo() == m_pShipAccessory->GetClassInfo()) {
        current->IncrementLevel();
        return;
    }
    auto* clone = static_cast<CShipAccessory*>(m_pShipAccessory->CloneObject(__FILE__, __LINE__));
    ai->SetAccessory(clone);
    if (clone)
        clone->Initialize(ship);
}

// ======================================================================================
// Plug-in to balls
// ======================================================================================

void CPowerUpAddPlugInToBall::AddProperties()
{
    using C = CPowerUpAddPlugInToBall;
    Declare<C>().PObject("Plug-In to add to balls", &C::m_pPlugIn);
}

CPowerUpAddPlugInToBall::CPowerUpAddPlugInToBall() { InitProperties(); }
CPowerUpAddPlugInToBall::~CPowerUpAddPlugInToBall() { FreeProperties(); }

void CPowerUpAddPlugInToBall::ActivatePowerup(CActivateParams* params)
{
    CPowerUpBase::ActivatePowerup(params);
    if (!params || RoundIsComplete() || !m_pPlugIn)
        return;
    // One clone for each ball, so no two balls share a plug-in object.
    params->ForEachReceivingBall([this](CBallAI* ball) {
        if (auto* clone = static_cast<CBallPlugIn*>(m_pPlugIn->CloneObject(__FILE__, __LINE__)))
            ball->AddPlugIn(clone, false, true);
    });
}

// ======================================================================================
// Safety bumper
// ======================================================================================

void CPowerUpSaftyBumper::AddProperties()
{
    using C = CPowerUpSaftyBumper;
    Declare<C>().List("Brick to Spawn", &C::m_BrickToSpawn, CBrickStyleSheetArray::Instance());
}

CPowerUpSaftyBumper::CPowerUpSaftyBumper() { InitProperties(); }
CPowerUpSaftyBumper::~CPowerUpSaftyBumper() { FreeProperties(); }

void CPowerUpSaftyBumper::ActivatePowerup(CActivateParams* params)
{
    CPowerUpBase::ActivatePowerup(params);
    if (!params || RoundIsComplete())
        return;
    // The brick starts at (318, 605) and ApplyMovement asks for -10 in y, so a full move ends at y
    // = 595.
    const CFPoint at(kSpawnX, kSpawnY);
    CLayeredSprite* sprite = CBrickStyleSheetArray::Instance()->CreateNewBrickSpriteUsingStyleSheet(
        m_BrickToSpawn, CBrickStyleSheetArray::eCopy, nullptr, &at);
    if (!sprite)
        return;
    // The creating call takes the point as the brick's start position; here the sprite itself is
    // put there before it joins the playfield.
    sprite->SetPosition(at);
    CPlayfield::Instance()->GetSimulationData()->m_Bricks.AddToEnd(sprite);
    if (auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI())) {
        bool movedFully = false;
        brick->ApplyMovement(CFPoint(0.0f, kRise), false, true, &movedFully, false);
    }
}
