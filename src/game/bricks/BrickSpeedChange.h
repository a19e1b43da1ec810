// Two bricks that act on balls instead of breaking: the speed changer, a pad balls fly through
// that gives each a timed speed boost (or slow-down) and a particle trail, and the trapped ball,
// which becomes a small converted ball flying off at a set angle and speed when play starts.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"

class CBrickStyleSheetSpeedChange : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSpeedChange, CBrickStyleSheet)
    CBrickStyleSheetSpeedChange();
    ~CBrickStyleSheetSpeedChange() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;          // "Primary Sequence"
    unsigned int m_Sound = 0;                    // "Speed Change/Sound": item of the "Audio" list
    float m_Multiplier = 1.0f;                   // "Speed Change/Multiplier"
    unsigned int m_ParticleGenToGiveToBall = 0;  // "Speed Change/Particle Gen To Give To Ball"
    unsigned int m_ActivationParticleGen = 0;    // "Particles/Activation Particle Gen"
};

class CBrickSpeedChange : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSpeedChange, CBrickBase)
    // Steps after an activation during which the pad ignores every ball.
    static constexpr unsigned int kCooldownSteps = 21;
    // The longest boost, in steps (60 seconds).
    static constexpr unsigned int kMostBoostSteps = 3600;

    CBrickSpeedChange();
    ~CBrickSpeedChange() override;

    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    // One layer of the primary sequence at a random frame; ready at once.
    void InitializeBrick() override;
    // Counts the cooldown down; the primary sequence looped.
    void UpdateBrick() override;
    // A ball touching the ready pad is boosted; never damage.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }

    // The boost's length in steps: whole seconds of "Speed Boost Time" x 60, from 1 to 3600.
    unsigned int GetBoostSteps() const;

    float m_SpeedBoostTime = 2.0f;  // "Speed Boost Time", seconds
    unsigned int m_Cooldown = 0;    // steps
};

class CBrickStyleSheetTrappedBall : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetTrappedBall, CBrickStyleSheet)
    CBrickStyleSheetTrappedBall();
    ~CBrickStyleSheetTrappedBall() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_EditorSequence; }

    unsigned int m_EditorSequence = 0;  // "Editor Sequence": the look before play starts
};

class CBrickTrappedBall : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickTrappedBall, CBrickBase)
    CBrickTrappedBall();
    ~CBrickTrappedBall() override;

    // The brick base's tick; then, on the first step of play, the ball is released and the
    // brick removed.
    void Update(CSprite* sprite, unsigned int flags) override;
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // One layer of the editor sequence at its first frame.
    void InitializeBrick() override;
    bool CollidesWithBricks() override { return false; }

    // A small converted ball at the brick's position, flying at the starting angle and speed,
    // in the playfield's ball list B.
    void ReleaseBall();

    float m_StartingAngle = 45.0f;  // "Starting Angle", degrees
    int m_StartingSpeed = 200;      // "Starting Speed", pixels per second
};
