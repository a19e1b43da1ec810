// The bricks that hand out power-ups: the power-up brick, a destructible brick that drops one
// capsule (a forced type or a weighted draw); the instant power-up brick, an indestructible gate
// that gives its power-up straight to each ball entering it, a limited number of times; and the
// list filter that offers the instant brick only types a single ball can receive.
#pragma once

#include "game/bricks/BrickDestructible.h"
#include "object/ListFilter.h"
#include "runtime/List.h"

class CBallAI;
class CSprite;

// ======================================================================================
// Power-up brick
// ======================================================================================

class CBrickStyleSheetPowerup : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPowerup, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetPowerup();
    ~CBrickStyleSheetPowerup() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickPowerup : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickPowerup, CBrickBasicDestructible)
    CBrickPowerup();
    ~CBrickPowerup() override;

    // ---- CObject ----
    // "Which Power-up" of old levels names one forced type; other keys go to the standard reader.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    // ---- CBrickBase, in slot order ----
    // The infection goes ahead and arms the countdown to the capsule.
    void AboutToInfect(CInfectParams* params) override;
    // The base drawing, then the icon of a forced type (cycling every 500 ms) and a black cross
    // when the weighted draw is restricted.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // The animation step, then the infection countdown.
    void UpdateBrick() override;
    // The destructible brick's destruction, then the capsule.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Drops the brick's capsule, once.
    void SpawnPowerup();

    // Steps from infection to the capsule.
    static constexpr unsigned int kInfectionSteps = 20;

    // ---- Persistent fields ----
    unsigned int* m_PowerUpWhiteList = nullptr;  // "Forced Power-Ups": items of the power-up type list
    unsigned int m_NumPowerUpWhiteList = 0;
    unsigned int m_PowerUpWhiteListCapacity = 0;
    bool m_DisallowLevelBreakers = false;        // "Power-Ups/Disallowed Level Breakers"
    unsigned int* m_PowerUpBlackList = nullptr;  // "Power-Ups/Disallowed Power-Ups"
    unsigned int m_NumPowerUpBlackList = 0;
    unsigned int m_PowerUpBlackListCapacity = 0;
    // ---- Run-time fields ----
    bool m_Spawned = false;                 // the capsule has been dropped
    unsigned int m_InfectionCountdown = 0;  // steps; 0 not counting
};

// ======================================================================================
// Instant power-up brick
// ======================================================================================

class CBrickStyleSheetInstantPowerUp : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetInstantPowerUp, CBrickStyleSheet)
    CBrickStyleSheetInstantPowerUp();
    ~CBrickStyleSheetInstantPowerUp() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_IdleSequence; }

    // All indexes; 0 means none.
    unsigned int m_IdleSequence = 0;               // "Idle Sequence", looped
    unsigned int m_InstantPowerUpingSequence = 0;  // "InstantPowerUping Sequence": played on each use
    unsigned int m_InstantPowerUpingSound = 0;     // "InstantPowerUping Sound": kept in the file only
    unsigned int m_IndestructibleSound = 0;        // "Indestructible Sound"
    unsigned int m_DestroyedSoundIndex = 0;        // "Destroyed Sound Index"
    unsigned int m_DestroyedSequence = 0;          // "Destroyed Sequence"
    unsigned int m_BreakParticleGenerator = 0;     // "Particles/Break Particle Gen"
};

class CBrickInstantPowerUp : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickInstantPowerUp, CBrickBase)
    CBrickInstantPowerUp();
    ~CBrickInstantPowerUp() override;

    // ---- CObject ----
    // A text read starts from no power-up instead of the default (see ResetToDefault).
    void PreReadCleanUp() override;
    void ResetToDefault() override;

    // ---- CSpriteAI ----
    // The base drawing, then the icon of the power-up it gives.
    void Draw(CSpriteAIDrawParams* params) override;

    // ---- CBrickBase, in slot order ----
    void AboutToInfect(CInfectParams* params) override;  // refused
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // One layer of the idle sequence at a random frame.
    void InitializeBrick() override;
    // The idle loop, then the balls that left the brick are forgotten.
    void UpdateBrick() override;
    // A ball entering the brick receives the power-up: 1, or 2 on the last use; anything else
    // rings the indestructible sound and answers 0.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return true; }
    // A brick forced into this one is destroyed.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    // Refused until the uses are spent; then the break effects unless quiet.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Activates the power-up for this one ball (types usable on a single ball only).
    void ApplyPowerUp(CBallAI* ball);
    void RemoveBallsThatAreNoLongerColliding();
    void RemoveBallIfItIsNoLongerColliding(CSprite* ballSprite, CBallAI* ball);

    CBrickStyleSheetInstantPowerUp* GetInstantStyleSheet() const;

    // ---- Persistent fields ----
    unsigned int m_MaximumUses = 5;  // "Maximum Uses": counts down as uses go; 0 unlimited
    unsigned int m_PowerUp = 0;      // "Power-Up": item of the power-up type list
    // ---- Run-time fields ----
    bool m_MayBeDestroyed = false;
    bool m_ReadingText = false;         // between PreReadCleanUp and the reset of a text read
    CArrayPOD<CBallAI*> m_BallsInside;  // not owned; only compared, never followed once gone
};

// Offers only the power-up types a single ball can receive.
class CFilterPowerUpList : public CListFilter {
public:
    ~CFilterPowerUpList() override;
    bool ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const override;
};
