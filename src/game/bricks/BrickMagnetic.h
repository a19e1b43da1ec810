// Magnetic bricks: a hit switches one on; when a second is switched on while the first is still
// on, the two fly at each other (same magnetic group) or apart (different groups), destroying what
// they run into; two that meet destroy each other, and a lone one switched on destroys itself.
#pragma once

#include "game/bricks/BrickDestructible.h"

class CBrickStyleSheetMagnetic : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetMagnetic, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetMagnetic();
    ~CBrickStyleSheetMagnetic() override;
    CClassInfo* GetBrickClass() const override;

    // Indexes into their lists; 0 none.
    unsigned int m_ActivatedSequence = 0;        // "Activated Sequence"
    unsigned int m_ActivatedSound = 0;           // "Activated Sound"
    unsigned int m_StartAttractingSound = 0;     // "Start Attracting Sound"
    unsigned int m_AttractingSequence = 0;       // "Attracting Sequence"
    unsigned int m_StartRepellingSound = 0;      // "Start Repelling Sound"
    unsigned int m_RepellingSequence = 0;        // "Repelling Sequence"
    unsigned int m_MovingParticleGenerator = 0;  // "Moving Particle Gen"
    unsigned int m_DeactivatedSound = 0;         // "Deactivated Sound"
    CJString m_MagneticGroupName;                // "Magnetic Group Name": compared without regard to case
};

class CBrickMagnetic : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickMagnetic, CBrickBasicDestructible)
    enum CState : uint32_t { eOff = 0, eOn = 1, eAttracting = 2, eRepelling = 3 };

    CBrickMagnetic();
    ~CBrickMagnetic() override;
    CJString GetFriendlyName() override;
    // Movement plug-ins leave a flying magnet alone.
    bool CanBeMovedByPlugIns() const override { return m_State == eOff || m_State == eOn; }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // Off, or on when "Activated" is set.
    void InitializeBrick() override;
    // Flies (forced, so the playfield's edge destroys it); a lone magnet that is on destroys itself.
    void UpdateBrick() override;
    // Off switches on (launching both when another is on), on switches off, flying ignores; never
    // destroyed by a hit.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // Two magnets that meet destroy each other.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    // A flying magnet destroys what it runs into and flies on.
    void HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced) override;
    // Ignored while flying.
    void FuseExpired() override;
    // The last other magnet that is on takes this brick's player, then the break effects.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Starts flying towards (attract) or away from (repel) the target.
    void LaunchMagnetic(CState state, const CFPoint& target);
    // The first other magnetic brick of the brick list that is on, or null.
    CBrickMagnetic* GetActiveMagneticBrick();
    // Sprites of the brick list whose brick is magnetic, destroyed or not.
    static unsigned int GetNumberOfRemainingMagneticBricks();
    CBrickStyleSheetMagnetic* GetMagneticStyleSheet() const;

    float m_MoveSpeed = 840.0f;  // "Move Speed", pixels per second
    bool m_Activated = false;    // "Activated": starts on
    uint32_t m_State = eOff;
    CFPoint m_MagnetVelocity;  // pixels per step
};
