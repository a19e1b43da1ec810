// The destructible brick and its style sheet: the common base of the ordinary breakable kinds,
// which show an animated sequence and break with a sound, explosions and a burst of sparks, may
// be destroyed by touching a ship, and may be changed into another kind by changer bricks.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"

class CLayeredSprite;
class CSequence;

// The sequence-list item at the index; null for 0 (none) and past the end.
CSequence* BrickSequenceAt(unsigned int index);
// True when a layer playing the sequence once comes to its end: it has frames and a speed above
// 0. A layer playing anything else never advances, so a brick waiting for its end would wait for
// ever.
bool SequencePlaysThrough(const CSequence* sequence);
// Gives the sprite a layer of the sequence-list item, started at a random frame so that
// neighbouring bricks do not animate in step.
void AddRandomlyStartedLayer(CLayeredSprite* sprite, unsigned int sequenceIndex);

class CBrickStyleSheetBasicDestructible : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetBasicDestructible, CBrickStyleSheet)
    CBrickStyleSheetBasicDestructible();
    ~CBrickStyleSheetBasicDestructible() override;

    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    // All indexes; 0 means none.
    unsigned int m_PrimarySequence = 0;         // "Primary Sequence"
    unsigned int m_DestroyedSeq = 0;            // "Destroyed Seq"
    unsigned int m_AlternateDestroyedSeq = 0;   // "Alternate Destroyed Seq"
    unsigned int m_DestroyedSound = 0;          // "Destroyed Sound": item of "Audio"
    unsigned int m_BreakParticleGenerator = 0;  // "Particles/Break Particle Gen"
};

class CBrickBasicDestructible : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickBasicDestructible, CBrickBase)
    CBrickBasicDestructible();
    ~CBrickBasicDestructible() override;

    bool CanBeChangedToDifferentTypeByChangerBricks() override { return true; }
    bool ShouldBeDestroyedIfHitByPlayerShip() override { return m_ShouldBeDestroyedIfHitByPlayerShip; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // A layer of the primary sequence, started at a random frame.
    void InitializeBrick() override;
    // Layer 0 advances and wraps.
    void UpdateBrick() override;
    // The break effects (sound, explosions, sparks) unless quiet; always 0.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // The destructible style sheet, or null.
    CBrickStyleSheetBasicDestructible* GetDestructibleStyleSheet() const;
    // Plays an audio index of the style sheet through the brick's sprite (index 0: nothing).
    void PlayStyleSheetAudio(unsigned int audioIndex);
    // Layer 0 shows the sequence (index into the sequence list) from its start.
    void ShowSequence(unsigned int sequenceIndex);

    bool m_SparkColorSet = false;  // the canvas sets it: break sparks use m_SparkColor
    CColor m_SparkColor;
    bool m_ShouldBeDestroyedIfHitByPlayerShip = true;  // "Should Be Destroyed If Hit By Player Ship"
};
