// Background creatures: the behaviours a background definition's sprite generators give the
// sprites of the playfield's background layers (fish, plankton, drifting debris, an animation
// that plays now and then) and the hosts that run a whole simulation inside one sprite (a flock,
// a strand of seaweed, smoke). Plankton, debris and random frame choices draw from NetRand; fish, the
// animation's countdown and the hosts' activity from LocalRand.
#pragma once

#include "game/core/BackgroundSprite.h"
#include "game/core/Expressions.h"
#include "game/effects/FlockingSimulation.h"
#include "game/effects/MassParticles.h"
#include "game/effects/SmokeGenerators.h"
#include "image/PixelTypes.h"

class CLayeredSprite;
class CSequence;

// The tinted copy of a sequence, made on the first request and kept on the source for the rest
// of the run: the first tint asked for a source wins. Null for a null source.
CSequence* GetTintSequenceAndCreateIfRequired(CSequence* source, const CColor& tint);
// Registers the hidden property that keeps a sequence's tinted copy (run once at start-up).
void RegisterTintSequencePropertyDynamicProperties();

// A fish that swims across the screen at its own speed and height, and re-enters from a random
// side once it is well past either edge.
class CFishAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CFishAI, CSpriteAIBackground)
    CFishAI();
    ~CFishAI() override;

    // ---- CSpriteAI ----
    // Plays the swim sequence (tinted when the tint has alpha) from a random frame, scales the
    // sprite and places it anywhere across the range.
    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}

    // ---- Own virtual operation ----
    // A new height, side and speed; with randomX anywhere across the range, else 168 pixels
    // outside it on its own side.
    virtual void SetPosition(CLayeredSprite* sprite, bool randomX);

    // How far the swimming range reaches past each screen edge.
    float GetExtraRange() const;
    CSequence* GetSequence() const { return m_pSequence; }

    unsigned int m_SwimSequence = 0;            // "Swim Sequence", drawn facing left
    float m_MinimumSpeed = 30.0f;               // "Minimum Speed", pixels per second
    float m_MaximumSpeed = 50.0f;               // "Maximum Speed"
    float m_MinDistanceFromBottom = 100.0f;     // "Min Distance From Bottom", pixels
    float m_Scale = 1.0f;                       // "Scale"
    CColor m_DistantFishTintColor{0, 0, 0, 0};  // "Distant Fish Tint Color": alpha 0 no tint
    float m_TankSizeMultiplier = 1.0f;          // "Tank Size Multiplier"

private:
    CSequence* m_pSequence = nullptr;  // what the sprite plays: the swim sequence or its tinted copy
};

// Plankton drifting at a steady velocity across the playfield, re-entering at the left or the
// top once past the right or the bottom edge.
class CPlanktonAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CPlanktonAI, CSpriteAIBackground)
    CPlanktonAI();
    ~CPlanktonAI() override;

    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}

    unsigned int m_Sequence = 0;  // "Sequence"
    float m_MinSpeed = 0.0f;      // "Min Speed", pixels per second
    float m_MaxSpeed = 5.0f;      // "Max Speed"
};

// Debris that drifts along straight lines in random directions, starting inside a named brick's
// polygon when there is one, and re-entering from the far side with a new direction once well
// off screen.
class CRandomDebrisAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CRandomDebrisAI, CSpriteAIBackground)
    CRandomDebrisAI();
    ~CRandomDebrisAI() override;

    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}

    // A speed, then an angle, from NetRand.
    void NewDirectionAndSpeed(CSprite* sprite) const;

    unsigned int m_Sequence = 0;                 // "Sequence"
    CScriptReferenceToTarget m_PathToConfineTo;  // "Path To Confine To": only the start point
    float m_MinSpeed = 0.0f;                     // "Min Speed", pixels per second
    float m_MaxSpeed = 5.0f;                     // "Max Speed"
    float m_MinAngle = 0.0f;                     // "Min Angle", radians
    float m_MaxAngle = 6.2831855f;               // "Max Angle", radians
};

// A still animation at a fixed place that plays through now and then.
class CAnimateAtInterval : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CAnimateAtInterval, CSpriteAIBackground)
    CAnimateAtInterval();
    ~CAnimateAtInterval() override;

    void AttachedMessage(CSprite* sprite) override;
    // Counts down with the first frame showing, then plays once and waits again.
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}

    unsigned int m_Sequence = 0;            // "Sequence"
    CPoint m_Position;                      // "Position"
    float m_TimeBetweenAnimations = 5.0f;   // "Time Between Animations", seconds
    float m_TimeVariation = 0.0f;           // "Time Variation", seconds either way
    float m_TimeUntilNextAnimation = 0.0f;  // "Time Until Next Animation": the running countdown
};

// The simulation hosts: each runs one simulation inside a sprite without layers. A host draws its
// activity once when attached (LocalRand; active when "Is Active Probability" is above the draw)
// and, while active, advances its simulation by 1/90 s per 1/60 s step (two thirds of real time)
// and draws it. The level editor advances and draws the prototypes, active or not.
constexpr float kBackgroundSimulationStep = 0.011111111f;  // seconds per game step

class CFlockingSimulationAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CFlockingSimulationAI, CSpriteAIBackground)
    CFlockingSimulationAI();
    ~CFlockingSimulationAI() override;

    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}
    using CSpriteAI::Draw;
    void Draw(CSprite* sprite, CFrameInterface* target) override;
    void EditorDraw(CSprite* sprite, CFrameInterface* target) override;
    bool IsActive() const { return m_IsActive; }

    CFlockingSimulation m_Simulation;    // "Flacking Simulation Generator"
    float m_IsActiveProbability = 1.0f;  // "Is Active Probability"

private:
    bool m_IsActive = false;  // not stored
};

class CSeaWeedAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CSeaWeedAI, CSpriteAIBackground)
    CSeaWeedAI();
    ~CSeaWeedAI() override;

    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}
    using CSpriteAI::Draw;
    // The strand with the editor flag off.
    void Draw(CSprite* sprite, CFrameInterface* target) override;
    // The strand with the editor flag on.
    void EditorDraw(CSprite* sprite, CFrameInterface* target) override;
    bool IsActive() const { return m_IsActive; }

    CSeaWeed m_SeaWeed;                  // "Sea Weed"
    float m_IsActiveProbability = 1.0f;  // "Is Active Probability"

private:
    bool m_IsActive = false;  // not stored
};

// Smoke: a collection of puff streams. At most four smoke hosts are active at a time, however many
// win their draw; a host that was active frees its place when it is destroyed.
class CSmokeGeneratorAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CSmokeGeneratorAI, CSpriteAIBackground)
    CSmokeGeneratorAI();
    ~CSmokeGeneratorAI() override;

    static constexpr unsigned int kMaxActive = 4;

    void AttachedMessage(CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override {}
    using CSpriteAI::Draw;
    void Draw(CSprite* sprite, CFrameInterface* target) override;
    void EditorDraw(CSprite* sprite, CFrameInterface* target) override;
    bool IsActive() const { return m_IsActive; }

    CSmokeGeneratorCollection m_SmokeGenerator;  // "Smoke Generator"
    float m_IsActiveProbability = 1.0f;          // "Is Active Probability"

    // Smoke hosts active now, in the whole process.
    static unsigned int s_NumActive;

private:
    bool m_IsActive = false;  // not stored
};
