// The speed-up plug-in, which boosts every ball that hits its brick (with a trail, a sound and
// sparks) and draws an animated overlay on it, and the poisoned plug-in, the same with the
// poisoned look: its brick is drawn through a mask-and-overlay blit mode while it carries it.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "image/BlitNormalWithOverlayAndAlpha.h"

class CBrickPlugInSpeedUp : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSpeedUp, CBrickPlugIn)
    CBrickPlugInSpeedUp();
    ~CBrickPlugInSpeedUp() override;

    // The longest boost, in steps.
    static constexpr unsigned int kMaxBoostSteps = 3600;

    // A ball's real hit boosts it; shots and every other message are ignored. The hit is never
    // absorbed.
    void HandleMessage(CMessage* message) override;
    // Stays active for good: never done.
    void Update(CUpdateParams* params) override;
    // The speed-up sequence's ambient frame at the brick.
    void Draw(CDrawParams* params) override;

    // The steps a boost lasts: the whole seconds of "Speed Boost Time" x 60, at least 1 and at
    // most kMaxBoostSteps.
    unsigned int GetBoostSteps() const;

    unsigned int m_SpeedUpSequence = 0;          // "Speed Up Sequence": item of the sequence list
    float m_SpeedMultiplier = 2.0f;              // "Speed Modifier/Speed Multiplier"
    float m_SpeedBoostTime = 2.0f;               // "Speed Modifier/Speed Boost Time", seconds
    unsigned int m_TriggerSound = 0;             // "Effects/Trigger Sound": item of the "Audio" list
    unsigned int m_ActivationParticleGen = 0;    // "Effects/Activation Particle Gen"
    unsigned int m_ParticleGenToGiveToBall = 0;  // "Effects/Particle Gen To Give To Ball"
};

// The poison a poisonous spaceship puts on the bricks it touches.
class CBrickPlugInPoisoned : public CBrickPlugInSpeedUp {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInPoisoned, CBrickPlugInSpeedUp)
    CBrickPlugInPoisoned();
    ~CBrickPlugInPoisoned() override;

    // With both sequences set, the brick's sprite draws through the poisoned blit mode.
    void AttachToBrick(CBrickBase* brick) override;
    // The speed-up update, then the look's animation clock.
    void Update(CUpdateParams* params) override;
    // "RemovingPluIn" puts the brick's "Transparent Mask" blit mode back; then the speed-up handling.
    void HandleMessage(CMessage* message) override;
    // The speed-up overlay, then the lightning of the ship that added this poison while that ship
    // is in play.
    void Draw(CDrawParams* params) override;

    CBlitNormalWithOverlayAndAlpha m_BlitType;
    unsigned int m_PoisonedEffectMask = 0;     // "Poisoned Effect Mask": item of the sequence list
    unsigned int m_PoisonedEffectOverlay = 0;  // "Poisoned Effect Overlay"
};
