// The power-up kinds whose effect is one change to the balls, the ships or the lives: slow and
// fast balls, split ball, extra ball, shrink and expand the shield, normal ball, normal ship,
// small ball, ball catcher, the big gun (no effect of its own) and the bomb, whose capsule is
// dangerous to catch and can be shot down by a ball. The ship specialty award is declared with
// the types the ship reads (ShipPowerUps.h).
#pragma once

#include "game/core/PowerUps.h"
#include "object/LocalizedStringProperty.h"

class CSound;

// Every ball of the players' list gets AdjustSpeed("New Speed") (a ball at 25 pixels per step or
// faster keeps its speed), also for an instant-ball activation.
class CPowerUpSlow : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpSlow, CPowerUpBase)
    CPowerUpSlow();
    ~CPowerUpSlow() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }

    float m_NewSpeed = 0.74f;  // "New Speed": a speed factor, shown in per cent
};

class CPowerUpFast : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpFast, CPowerUpBase)
    CPowerUpFast();
    ~CPowerUpFast() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }

    float m_NewSpeed = 1.35f;  // "New Speed"
};

// Splits the activating player's ball (or the instant ball, or the first ball in play).
class CPowerUpSplitBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpSplitBall, CPowerUpBase)
    CPowerUpSplitBall();
    ~CPowerUpSplitBall() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }

    unsigned int m_NewBallCount = 3;            // "New Ball Count"
    float m_NewAngleRange = 6.2831855f;         // "New Angle Range": radians, shown in degrees
    float m_NewPositionRange = 0.0f;            // "New Position Range", pixels
    unsigned int m_SplitTriggeredSequence = 0;  // "Split Triggered Sequence": item of the sequence list
};

// One more life.
class CPowerUpExtraBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpExtraBall, CPowerUpBase)
    CPowerUpExtraBall();
    ~CPowerUpExtraBall() override;
    void ActivatePowerup(CActivateParams* params) override;
};

class CPowerUpShrinkPaddle : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpShrinkPaddle, CPowerUpBase)
    CPowerUpShrinkPaddle();
    ~CPowerUpShrinkPaddle() override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
};

class CPowerUpExpandPaddle : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpExpandPaddle, CPowerUpBase)
    CPowerUpExpandPaddle();
    ~CPowerUpExpandPaddle() override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
};

// Each ball (or only the instant ball) hears "BallOutOfPlay" and loses small mode and plug-ins.
class CPowerUpNormalBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpNormalBall, CPowerUpBase)
    CPowerUpNormalBall();
    ~CPowerUpNormalBall() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }
};

// The held ball is launched and the ship's powers are switched off (partial reset).
class CPowerUpNormalShip : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpNormalShip, CPowerUpBase)
    CPowerUpNormalShip();
    ~CPowerUpNormalShip() override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
};

class CPowerUpSmallBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpSmallBall, CPowerUpBase)
    CPowerUpSmallBall();
    ~CPowerUpSmallBall() override;
    void ActivatePowerup(CActivateParams* params) override;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }
};

class CPowerUpBallCatcher : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpBallCatcher, CPowerUpBase)
    CPowerUpBallCatcher();
    ~CPowerUpBallCatcher() override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
};

// The standard feedback only.
class CPowerUpBigGun : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpBigGun, CPowerUpBase)
    CPowerUpBigGun();
    ~CPowerUpBigGun() override;
};

// A capsule that hums while it falls; a ball older than 12 updates' contact shoots it down for
// points, a ship that catches it explodes (and may come back after a while).
class CPowerUpBomb : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpBomb, CPowerUpBase)
    // Younger capsules survive a ball.
    static constexpr unsigned int kUpdatesBeforeABallCounts = 12;

    CPowerUpBomb();
    // Stops and releases the dropped sound's private copy.
    ~CPowerUpBomb() override;
    void Initialize(CLayeredSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBall(CBallAI* ball) override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    CSound* m_pDroppedSoundCopy = nullptr;             // owned private copy, or null
    unsigned int m_DroppedSound = 0;                   // "Dropped Sound": item of the sound list
    unsigned int m_DestroyedByBallParticleGen = 0;     // "Destroyed By Ball Particle Gen"
    unsigned int m_DestroyedByBallSound = 0;           // "Destroyed By Ball Sound": "Audio" item
    int m_DestroyedByBallScore = 1000;                 // "Destroyed By Ball score"
    CLocalizedStringProperty m_DestroyedByBallString;  // "Destroyed By Ball String"
    unsigned int m_ShipExplodeParticleGen = 0;         // "Ship Explode Particle Gen"
    unsigned int m_ShipExplodeSequence = 0;            // "Ship Explode Sequence"
    unsigned int m_Age = 0;                            // updates since Initialize

private:
    void ReleaseDroppedSound();
};
