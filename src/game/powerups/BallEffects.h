// The ball effects nothing below the power-ups names: the dissolving acid a brick carries, the
// lightning ball, the bomb and blossom kinds of the dischargeable ball and the blossom's shot.
// (Fire, rail, acid, the dischargeable base and the converter are declared in BallPlugIns.h,
// where the ball and the ship ask for them; BallEffects.cpp builds them all.)
#pragma once

#include "game/core/BallPlugIns.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/Shots.h"
#include "image/BlitNormalWithOverlayAndAlpha.h"
#include "image/PixelTypes.h"

class CLayeredSprite;

// A brick infected by an acid ball: it stops being solid and is drawn through the dissolve mask
// with the overlay, both placed where the ball struck, until the mask has played out (or 3 s at
// most); then it is destroyed.
class CBrickPlugAcid : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugAcid, CBrickPlugIn)
    // The brick goes after this long whatever the mask does.
    static constexpr float kMaximumSeconds = 3.0f;

    CBrickPlugAcid();
    // Sequence items of DefaultSequenceList and the hot spot relative to the brick sprite.
    CBrickPlugAcid(unsigned int maskSequence, unsigned int overlaySequence, int offsetX, int offsetY);
    ~CBrickPlugAcid() override;
    void AttachToBrick(CBrickBase* brick) override;
    void Update(CUpdateParams* params) override;

    CBlitNormalWithOverlayAndAlpha m_BlitType;
    float m_ElapsedTime = 0.0f;  // seconds
};

// Zaps the nearest brick within reach at random intervals; each further power-up of the kind
// widens the reach and shortens the intervals, up to one level per colour.
class CBallPlugInLightningBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInLightningBall, CBallPlugInType1)
    CBallPlugInLightningBall();
    ~CBallPlugInLightningBall() override;
    // A fresh interval (from the cosmetic generator: zaps are not replayed gameplay draws).
    void Activate(CActivateParams* params) override;
    void IncrementLevel(CIncrementLevelParams* params) override;
    // The countdown in place of the Type1 trail: a zap when it runs out, then a new interval.
    void Update(CUpdateParams* params) override;
    // The Type1 overlay, then the arc to the brick in reach.
    void Draw(CDrawParams* params) override;
    // The sprite of the brick to zap, or null.
    CLayeredSprite* GetNearestBrick();
    // The arc colour of the current level; white when the list is empty.
    CColor GetLevelColor() const;

    float m_MinimumSecondsToDestroyBricks = 0.1f;  // "Minimum Seconds To Destroy Bricks"
    float m_MaximumSecondsToDestroyBricks = 0.3f;  // "Maximum Seconds To Destroy Bricks"
    unsigned int m_MaximumLightningReach = 20;     // "Maximum Lightning Reach", pixels
    CColor* m_pLightningColors = nullptr;          // "Lightning Colors": one per level
    unsigned int m_NumLightningColors = 0;
    unsigned int m_LightningColorsCapacity = 0;
    unsigned int m_LightningLines = 4;  // "Lightning Lines" at level 0
    float m_Countdown = 0.0f;           // seconds to the next zap
    unsigned int m_Level = 0;
};

// Detonation fuses (or at once destroys) every brick in an ellipse around the ball.
class CBallPlugInBombBall : public CBallPlugInDischargeableBall {
    DECLARE_PERSISTENT_CLASS(CBallPlugInBombBall, CBallPlugInDischargeableBall)
    CBallPlugInBombBall();
    ~CBallPlugInBombBall() override;
    bool Detonate() override;

    float m_RadiusOfExplosionX = 100.0f;  // "Radius Of Explosion X", pixels
    float m_RadiusOfExplosionY = 100.0f;  // "Radius Of Explosion Y", pixels
    float m_ExplosionDelay = 0.1f;        // "Explosion Delay", seconds
};

// Detonation fires a stream of shots from the ball in a direction that turns after each shot.
class CBallPlugInBlossomBall : public CBallPlugInDischargeableBall {
    DECLARE_PERSISTENT_CLASS(CBallPlugInBlossomBall, CBallPlugInDischargeableBall)
    // The stream's direction is a gameplay draw (NetRand).
    CBallPlugInBlossomBall();
    ~CBallPlugInBlossomBall() override;
    bool Detonate() override;
    // The triggered sequence's frame, then the shots due this step.
    void Update(CUpdateParams* params) override;
    void Draw(CDrawParams* params) override;

    unsigned int m_ShotsTriggeredSequence = 0;  // "Shots Triggered Sequence"
    unsigned int m_ShotSequence = 0;            // "Shot Sequence"
    float m_ShotsPerSecond = 60.0f;             // "Shots Per Second"
    float m_AdjustAnglePerShot = 0.17453292f;   // "Adjust Angle Per Shot", radians
    unsigned int m_ShotSound = 0;               // "Shot Sound": "Audio" item
    float m_ShotSpeed = 500.0f;                 // "Shot Speed", pixels per second
    float m_MinShotSpeed = 100.0f;              // "Min Shot Speed", pixels per second
    unsigned int m_ShotsPerDetonation = 20;     // "Shots Per Detonation"
    float m_SequenceClock = 0.0f;               // seconds
    int m_TriggeredFrame = -1;                  // -1: not playing
    unsigned int m_ShotsLeft = 0;
    float m_ShotTimer = 0.0f;  // seconds
    float m_Direction = 0.0f;  // radians in [0, 2 pi)
};

// One blossom shot: flies at its velocity without slowing, hits one brick, leaves the playfield.
class CShotBallBlossom : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotBallBlossom, CShotAI)
    // Outside this rectangle the shot has left the playfield.
    static constexpr float kLeft = 11.0f;
    static constexpr float kRight = 626.0f;
    static constexpr float kTop = 10.0f;
    static constexpr float kBottom = 600.0f;

    CShotBallBlossom();
    ~CShotBallBlossom() override;
    // Joins the shot list with a layer playing the sequence; velocity in pixels per step.
    void Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity);
    using CShotAI::Initialize;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI*) override {}
};
