// The power-ups that carry an object and give copies of it: an accessory for the ships (a gun)
// and a plug-in for the balls; and the safety bumper, a brick put below the ships.
#pragma once

#include "game/core/BallPlugIns.h"
#include "game/core/PowerUps.h"
#include "game/core/ShipAccessories.h"

// "Ship Accessory": the same kind on the ship levels up, another kind is replaced by a clone.
class CPowerUpAddAccessoryToShip : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpAddAccessoryToShip, CPowerUpBase)
    CPowerUpAddAccessoryToShip();
    ~CPowerUpAddAccessoryToShip() override;
    // The standard activation; in the tail-gunner game the gun also picks the gunner's shot.
    void ActivatePowerup(CActivateParams* params) override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    CShipAccessory* m_pShipAccessory = nullptr;  // "Ship Accessory": owned, may be null
};

// "Plug-In to add to balls": a clone to every ball of the players (or only the instant ball).
class CPowerUpAddPlugInToBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpAddPlugInToBall, CPowerUpBase)
    CPowerUpAddPlugInToBall();
    ~CPowerUpAddPlugInToBall() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }

    CBallPlugIn* m_pPlugIn = nullptr;  // "Plug-In to add to balls": owned, may be null
};

// One bumper brick below the ships per activation, whatever the number of ships.
class CPowerUpSaftyBumper : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpSaftyBumper, CPowerUpBase)
    // Where the bumper is made, and the move that settles it.
    static constexpr float kSpawnX = 318.0f;
    static constexpr float kSpawnY = 605.0f;
    static constexpr float kRise = -10.0f;

    CPowerUpSaftyBumper();
    ~CPowerUpSaftyBumper() override;
    void ActivatePowerup(CActivateParams* params) override;

    unsigned int m_BrickToSpawn = 0;  // "Brick to Spawn": item of the brick style-sheet list
};
