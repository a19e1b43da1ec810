// The power-up types the player ship reads its settings from: "Freeze", "Ship Helper", the probe
// type whose index a ship holds, and "Ship Specialty" (the specialty award's delays, picture and
// overlay). The nuclear beam and the dischargeable ball are declared with the capsule base.
//
// Caught, the freeze and ship-helper types freeze the ship or put two helper bricks beside it;
// the probe type (built with the other special weapons) arms the balls and the ship.
#pragma once

#include "game/core/CarrierPowerUps.h"
#include "game/core/PowerUps.h"
#include "object/LocalizedStringProperty.h"

// "Freeze": the ship stops for a while; surviving it may earn a bonus.
class CPowerUpFreeze : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpFreeze, CPowerUpBase)
    CPowerUpFreeze();
    ~CPowerUpFreeze() override;
    // Unless the round is complete, the ship freezes (the ship reads the type named "Freeze").
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    float m_SecondsToFreeze = 3.0f;                            // "Seconds To Freeze"
    unsigned int m_ShipOverlaySequence = 0;                    // "Ship Overlay Sequence"
    CPoint m_ShipOverlayOffset;                                // "Ship Overlay Offset"
    unsigned int m_BreakFreezeSequence = 0;                    // "Break Freeze Sequence"
    unsigned int m_BreakFreezeSoundIndex = 0;                  // "Break Freeze Sound Index": "Audio" item
    unsigned int m_FreezeBonusPoints = 1000;                   // "Freeze Bonus Points"
    CLocalizedStringProperty m_FreezeBonusRivOZodezeString;    // "Freeze Bonus Riv O Zodeze String"
    CLocalizedStringProperty m_FreezeBonusFloatingTextString;  // "Freeze Bonus Floating Text String"
    CFPoint m_FreezeBonusFloatingTextOffset{0.0f, -50.0f};     // "Freeze Bonus Floating Text Offset"
    unsigned int m_FreezeBonusAwardedSoundIndex = 0;           // "Freeze Bonus Awarded Sound Index"
};

// "Ship Helper": two helper bricks beside the ship.
class CPowerUpShipHelper : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpShipHelper, CPowerUpBase)
    CPowerUpShipHelper();
    ~CPowerUpShipHelper() override;
    // Unless the round is complete or the ship has its helpers, two new bricks beside the ship.
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    unsigned int m_BrickToSpawn = 0;  // "Brick to Spawn": item of the brick style-sheet list
    CPoint m_ShipOffset;              // "Ship Offset": each helper's x distance, and their y offset
};

// The probe type: a probe on every ball, a launcher on the ship, and the ship re-arms each ball
// that touches it.
class CPowerUpProbe : public CPowerUpAddPlugInToBall {
    DECLARE_PERSISTENT_CLASS(CPowerUpProbe, CPowerUpAddPlugInToBall)
    CPowerUpProbe();
    ~CPowerUpProbe() override;
    // For every ship; then each ball (or only the instant ball) without a probe of the kind gets
    // one, with the reload sound when the activation is silent (a re-arming ship).
    void ActivatePowerup(CActivateParams* params) override;
    // The ship holds the type and re-arms the balls it touches.
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    CBallPlugInProbe* m_pBallPlugIn = nullptr;  // "Ball Plug In": owned, may be null

    unsigned int m_ProbeLauncherSequence = 0;  // "Probe Launcher Sequence"
    CPoint m_ShipOverlayPosition;              // "Ship Overlay Position"
    bool m_AttachToShield = false;             // "Attach To Shield"
    unsigned int m_ProbeReloadSoundIndex = 0;  // "Probe Reload Sound Index"
};

// "Ship Specialty": awards the ship style sheet's specialty power-ups one after another. Caught,
// it gives the standard feedback and starts each target ship's award countdown (the ship keeps
// the queue and reads every timing from the type named "Ship Specialty"); no ship part runs.
class CPowerUpShipSpecialty : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpShipSpecialty, CPowerUpBase)
    CPowerUpShipSpecialty();
    ~CPowerUpShipSpecialty() override;
    void ActivatePowerup(CActivateParams* params) override;

    float m_AwardPowerupsDelay = 1.0f;              // "Award Powerups Delay", seconds
    float m_DelayBetweenEachPowerupAwarded = 0.2f;  // "Delay Between Each Powerup Awarded", seconds
    int m_PowerupImageYOffset = 0;                  // "Powerup Image Y Offset"
    float m_PowerupImageVelocity = 0.0f;            // "Powerup Image Velocity", pixels per second
    float m_PowerupImageSecondsToLive = 1.0f;       // "Powerup Image Seconds To Live"
    float m_PowerupImageFadeOutFraction = 0.75f;    // "Powerup Image Fade Out Fraction"
    unsigned int m_SmallShipOverlaySequence = 0;    // "Small Ship Overlay Sequence"
    unsigned int m_LargeShipOverlaySequence = 0;    // "Large Ship Overlay Sequence"
    CPoint m_ShipOverlayOffset;                     // "Ship Overlay Offset" (not applied)
};
