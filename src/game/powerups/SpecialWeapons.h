// The special weapons' shots and the ball laser: the nuclear beam's shot that clears a widening
// strip above the ship, the launched probe that homes back to its ship through the bricks, and
// the ball laser that fires at random from the moving ball. The types and plug-ins the ship
// asks for (the beam and probe types, the probe on the ball) are declared with the power-ups
// and plug-ins; all of them are built in SpecialWeapons.cpp.
#pragma once

#include "game/core/BallPlugIns.h"
#include "game/core/Shots.h"

class CSprite;

// The beam's shot: destroys every brick in a strip from above the playfield down to where it
// started, the strip widening until it reaches its full width; then the shot goes.
class CShotNuclearBeam : public CShotBasic {
    DECLARE_PERSISTENT_CLASS(CShotNuclearBeam, CShotBasic)
    CShotNuclearBeam();
    ~CShotNuclearBeam() override;
    void Update(CSprite* sprite, unsigned int flags) override;
    // The square shared by the homing shots.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;
    // The strip does the work: touching does nothing.
    void HitBrick(CBrickBase*) override {}
    void HitBall(CBallAI*) override {}
    bool ShotFromShip() override { return true; }
    // The strip's width now.
    float GetStripWidth() const;

    float m_MaxExplodeWidth = 200.0f;               // "Max Explode Width", pixels
    float m_ExplodeWidthVelocity = 200.0f;          // "Explode Width Velocity", pixels per second
    unsigned int m_DestroyPastTopOfPlayfield = 20;  // "Destroy Past Top Of Playfield", pixels
    float m_Elapsed = 0.0f;                         // seconds
    float m_StartY = 0.0f;
    bool m_Started = false;
};

// The launched probe: turns toward its player's ship, thrusts, and destroys every brick on its
// way; it dies near the ship, below the playfield or after 299 steps.
class CShotProbe : public CShotBasic {
    DECLARE_PERSISTENT_CLASS(CShotProbe, CShotBasic)
    static constexpr unsigned int kLifeSteps = 300;
    // Below this y the probe has left the playfield.
    static constexpr float kBottomY = 610.0f;

    CShotProbe();
    ~CShotProbe() override;
    // Keeps the velocity the launch gave; the art's frames are the probe's headings.
    void Initialize(CLayeredSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI*) override {}
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;
    // The ship it flies to now (null: none visible).
    CSprite* GetTarget() const { return m_pTarget; }

    unsigned int m_ThrustParticles = 0;  // "Thrust Particles": item of the particle-generator list
    float m_Acceleration = 10.0f;        // "Acceleration", pixels per second per step
    float m_Friction = 0.8f;             // "Friction": the sprite's velocity factor per step
    float m_TurnSpeed = 600.0f;          // "Turn Speed", radians per second
    CSprite* m_pTarget = nullptr;        // a sprite of the ship list, not owned
    float m_Heading = 0.0f;              // radians in [0, 2 pi)
    unsigned int m_LifeLeft = kLifeSteps;

private:
    // The current target while it is still a visible ship, else the last visible ship of the
    // shot's player (any ship for a shot of nobody).
    CSprite* FindTarget();
};

// The ball laser, a Type1 kind: each step the moving ball may fire a laser shot into a cone
// around a direction relative to its course.
class CBallPlugInBallLaser : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInBallLaser, CBallPlugInType1)
    // A ball at or below this speed (pixels per second) never fires.
    static constexpr float kMinimumFiringSpeed = 1.0f;

    CBallPlugInBallLaser();
    ~CBallPlugInBallLaser() override;
    // Chance per step, speed per step and the cone from the keys.
    void Activate(CActivateParams* params) override;
    // Each further ball laser doubles the chance (without limit).
    void IncrementLevel(CIncrementLevelParams* params) override;
    // The trail, then perhaps one shot.
    void Update(CUpdateParams* params) override;

    unsigned int m_LaserShotSequence = 0;   // "Laser Shot Sequence": frames are the directions
    float m_AverageShotDelay = 1.0f;        // "Average Shot Delay", seconds
    unsigned int m_ShotSound = 0;           // "Shot Sound": "Audio" item
    float m_ShotSpeed = 500.0f;             // "Shot Speed", pixels per second
    float m_ConeCenterOffBallDir = 180.0f;  // "Cone Center Off Ball Dir", degrees
    float m_ShotConeRange = 135.0f;         // "Shot Cone Range (+|-)", degrees
    float m_ChancePerStep = 0.0f;
    float m_SpeedPerStep = 0.0f;
    float m_ConeMinimum = 0.0f;  // degrees
    float m_ConeMaximum = 0.0f;
};
