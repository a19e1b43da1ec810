// The destructible bricks whose destruction acts on the bricks in an ellipse around them: the
// change area turns them into another style (or breaks them) after a delay growing with the
// distance, the concussion wave pushes them away, the exploder breaks them after a short fuse.
#pragma once

#include "game/bricks/BrickDestructible.h"

class CBrickStyleSheetChangeArea : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetChangeArea, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetChangeArea();
    ~CBrickStyleSheetChangeArea() override;
    CClassInfo* GetBrickClass() const override;

    float m_Delay = 0.25f;                     // "Delay": seconds for a brick on the rim
    float m_ChangeXRadius = 60.0f;             // "Change X Radius": pixels
    float m_ChangeYRadius = 60.0f;             // "Change Y Radius"
    unsigned int m_IdleParticleGenerator = 0;  // "Idle Particle Generator"
    unsigned int m_OverlaySequence = 0;        // "Overlay Sequence"
};

class CBrickChangeArea : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickChangeArea, CBrickBasicDestructible)
    CBrickChangeArea();
    ~CBrickChangeArea() override;

    void Update(CSprite* sprite, unsigned int flags) override;
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;
    const CPolygon2D* GetGridPolygon() override;
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // Selected: a green circle of the reach growing over 6 frames and resting for 60, and the
    // style it makes fading in and out.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    // Looks like the style it makes, with the overlay on top.
    void InitializeBrick() override;
    // Always with its effects, then the bricks around it change.
    unsigned int DoDestroy(CDestroyParams* params) override;

    CBrickStyleSheetChangeArea* GetChangeAreaStyleSheet() const;
    // Every live changeable brick in the ellipse (rim included) changes after its distance's
    // share of "Delay".
    void ChangeNeighbors();
    // With a target style the brick gets a change-self-after-delay plug-in; without, a fuse of
    // the delay crediting this brick's hitting player.
    void ChangeBrick(CBrickBase* brick, float delay);

    unsigned int m_ChangeToStyle = 0;  // "Change To Brick Style": 0 none
};

class CBrickStyleSheetConcussion : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetConcussion, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetConcussion();
    ~CBrickStyleSheetConcussion() override;
    CClassInfo* GetBrickClass() const override;

    float m_ConcussionXRadius = 100.0f;  // "Concussion X Radius": pixels
    float m_ConcussionYRadius = 100.0f;  // "Concussion Y Radius"
    float m_ForceAtWaveCenter = 33.3f;   // "Force at Wave Center": pixels/sec
    float m_ForceAtWaveEdge = 0.0f;      // "Force at Wave Edge"
    float m_ConcussionDelay = 0.0025f;   // "Concussion Delay": sec/pixel, the editor's drawing only
};

class CBrickConcussion : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickConcussion, CBrickBasicDestructible)
    CBrickConcussion();
    ~CBrickConcussion() override;

    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    unsigned int DoDestroy(CDestroyParams* params) override;
    // Selected: a blue octagon of the reach growing as fast as the wave travels.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;

    // Each brick in the ellipse gets a push away from this one, falling linearly from the
    // centre's force to the edge's; path polygons, markers and deflectors never move.
    void PushNeighbors(float xRadius, float yRadius, float forceAtCentre, float forceAtEdge);

    float m_ForceMultiplier = 1.0f;  // "Force Multiplier"
};

class CBrickStyleSheetExploder : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetExploder, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetExploder();
    ~CBrickStyleSheetExploder() override;
    CClassInfo* GetBrickClass() const override;

    float m_ExplosionXRadius = 48.0f;  // "Explosion X Radius": pixels
    float m_ExplosionYRadius = 27.0f;  // "Explosion Y Radius"
    float m_ExplosionDelay = 0.1f;     // "Explosion Delay": seconds
};

class CBrickExploder : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickExploder, CBrickBasicDestructible)
    // The shortest fuse it lights: one step, so a chain never breaks within one step.
    static constexpr float kShortestDelay = 0.01f;

    CBrickExploder();
    ~CBrickExploder() override;

    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // Its own break, then a fuse on every brick in its (scaled, turned) ellipse: answers 1.
    unsigned int DoDestroy(CDestroyParams* params) override;
    // Selected: a red oval of the (scaled, turned) reach growing over the fuse's time.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    // The growth of a pulsing reach at the editor's frame: 0 to 1 over the growth's frames
    // (the fuse's seconds at 60 frames, 1 to 99 frames), then 1 for 60 frames.
    static float PulseScale(unsigned int frameNumber, float growthSeconds);
    // A forced move sets it off for the mover.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
};
