// Rail and nudge bricks, which move when hit: a rail slides in a straight line until a wall
// destroys it, shoving or destroying the bricks in its way; a nudge steps a fixed distance per
// ball or shot hit, pushing the bricks ahead of it, and is never destroyed by a hit.
#pragma once

#include "game/bricks/BrickDestructible.h"
#include "runtime/VirtualArray.h"

// How a rail chooses its launch direction, stored by name.
extern const CCodeStringTable RailDirectionStringTable[];
extern CCodeTableList RailDirectionTypeList;

class CBrickStyleSheetRail : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetRail, CBrickStyleSheetBasicDestructible)
    enum CDirection : uint32_t {
        eMoveLeft = 0,
        eMoveRight = 1,
        eMoveUp = 2,
        eMoveDown = 3,
        eMoveBySideHit = 4,
        eMoveByCollisionNormal = 5,
        eMoveInDirectionArtIsFacing = 6,
    };

    CBrickStyleSheetRail();
    ~CBrickStyleSheetRail() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_MovingParticleGenerator = 0;  // "Particles/Moving Particle Gen"
    unsigned int m_MovingSequence = 0;           // "Moving Sequence"
    unsigned int m_StartMoveSound = 0;           // "Start Move Sound"
    unsigned int m_MoveDirection = eMoveLeft;    // "Move Direction": item of RailDirectionTypeList
    bool m_ShoveBricks = false;                  // "Shove Bricks (Not Destroy)"
};

class CBrickRail : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickRail, CBrickBasicDestructible)
    // One brick's size in pixels: the unit of "Move Speed".
    static constexpr float kBrickWidth = 39.5f;
    static constexpr float kBrickHeight = 22.0f;

    CBrickRail();
    ~CBrickRail() override;
    // Sets off downwards and lets the infection go ahead.
    void AboutToInfect(CInfectParams* params) override;
    // Selected, an arrow in blue that grows along the launch direction at the rail's speed.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    CJString GetFriendlyName() override;
    bool CanBeMovedByPlugIns() const override { return !m_RailMoving; }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    // Slides (forced, so the playfield's edge destroys it) while moving; animates always.
    void UpdateBrick() override;
    // Launches away from the hit; never damage.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // A forced ram sets a resting rail off along the rammer's motion and destroys the rammer.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    // A moving rail shoves or destroys what lies ahead, as its style sheet says.
    void HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced) override;
    // Ignored while moving.
    void FuseExpired() override;

    // Sets the rail in motion from where it stands; the hit vector points away from the motion.
    void LaunchRail(const CFPoint& hitVector);
    CBrickStyleSheetRail* GetRailStyleSheet() const;
    // The editor arrow's vector in pixels at the editor's frame count, turned with the brick;
    // (0, 0) without a style sheet.
    CFPoint GetEditorArrow(unsigned int frameNumber);

    float m_MoveSpeed = 0.35f;  // "Move Speed", bricks per step
    bool m_RailMoving = false;
    CFPoint m_RailVelocity;  // pixels per step
};

class CBrickStyleSheetNudge : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetNudge, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetNudge();
    ~CBrickStyleSheetNudge() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_NudgeSound = 0;  // "Nudge Sound" (formerly "Damaged Sound")
    CPoint m_Movement;              // "Movement": pixels, before the brick's rotation
};

class CBrickNudge : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickNudge, CBrickBasicDestructible)
    // The most a nudge travels per axis in one step.
    static constexpr float kMaximumStep = 5.0f;

    CBrickNudge();
    ~CBrickNudge() override;
    // Travels the next piece of the nudge, then the brick's own tick.
    void Update(CSprite* sprite, unsigned int flags) override;
    CJString GetFriendlyName() override;
    bool CanBeMovedByPlugIns() const override { return !m_Nudged; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    // Starts a nudge unless one is in progress; never destroyed by a hit.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // Pushed along, it no longer obeys movement plug-ins.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    // Pushes what lies ahead, but never a spaceship.
    void HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced) override;
    CBrickStyleSheetNudge* GetNudgeStyleSheet() const;

    CFPoint m_MovementLeftOver;  // "Debug/Nudge Movement Left Over": the part of the nudge not yet travelled
    bool m_Nudged = false;
};
