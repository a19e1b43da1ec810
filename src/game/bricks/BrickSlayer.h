// The slayer: an indestructible brick that balls, shots and blasts knock around the playfield.
// Once moving it destroys the destructible bricks it rolls through, bounces off walls, a line
// above the bottom and indestructible obstacles, slows by its drag and rolls its art.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"

class CCollideOutputs;

class CBrickStyleSheetSlayer : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSlayer, CBrickStyleSheet)
    CBrickStyleSheetSlayer();
    ~CBrickStyleSheetSlayer() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;         // "Primary Sequence": while destruction is enabled
    unsigned int m_NonDestructiveSequence = 0;  // "Non-Destructive Sequence"
    unsigned int m_ActivateSound = 0;           // "Activate Sound": item of "Audio"
    float m_ForceMultipliedOnHitByBall = 2.0f;
    float m_SpeedToMoveWhenShotHits = 45.0f;
    float m_DragApplied = 0.95f;
    float m_SpeedToPushAwayFromWall = 0.5f;
    float m_DistanceFromBottomToBounce = 75.0f;
    float m_DistanceToMovePerAnimationLoop = 10.0f;  // pixels
    float m_RollDirection = 0.0f;                    // radians
};

class CBrickSlayer : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSlayer, CBrickBase)
    CBrickSlayer();
    ~CBrickSlayer() override;

    // ---- CSpriteAI ----
    // Asked while the slayer moves against the brick list: it rolls through (destroying) any brick
    // that is not an indestructible obstacle, and through instant power-up gates untouched.
    bool GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) override;

    // ---- CBrickBase, in slot order ----
    void AboutToInfect(CInfectParams* params) override;  // refused
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return false; }
    bool CanBeMovedByPlugIns() const override { return !m_Activated; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    void UpdateBrick() override;
    // Pushed by the hitter; never damaged (answers 0).
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return true; }
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    void HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced) override;
    // Drag, then the move with its wall and brick bounces.
    void ApplyVelocityAndApplyDrag(CFPoint* velocity, float drag) override;
    // Never destroyed: a cause with a sprite pushes it away instead. Always 2.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Velocity := v; activates the slayer and enables destruction for good.
    void SetCurrentVelocity(const CFPoint* v);
    // Pushes the slayer away from the source at "Speed To Move When Shot Hits".
    void ActivateFromHit(CSprite* source);
    void HandlePossibleWallBounce(CFPoint* v);
    void CheckIfTooCloseToWalls();
    void UpdateRollingEffect();
    static void HandleHitAnotherBrick(CSprite* mover, CSprite* hit, bool passed, const CCollideOutputs& outputs);

    CBrickStyleSheetSlayer* GetSlayerStyleSheet() const;

    // ---- Persistent field ----
    bool m_DestructionEnabled = true;  // "Destruction Enabled"
    // ---- Run-time fields ----
    CFPoint m_CurrentVelocity;  // pixels per step
    bool m_Activated = false;
    CFPoint m_LastRollingPosition;

private:
    bool IsLaying() const;
    bool IsCollidable() const;
    // Destroys the other brick as the slayer's doing.
    void Crush(CBrickBase* other);
};
