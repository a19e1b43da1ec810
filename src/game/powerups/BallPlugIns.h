// Ball plug-ins (effects a ball carries) as the ball, the bricks and the playfield see them: the
// base with its operations in slot order, CBallPlugInType1 (the kinds with their own ball art,
// overlay and particle trail, of which a ball carries at most one), and the kinds other code
// tests by class. The kinds themselves (fire, rail, acid, the dischargeable balls, probe,
// converter, starfish, laser sight) come with the ball effects: until then they are abstract
// records, so no shipped file makes one.
#pragma once

#include "object/Object.h"

class CBallAI;
class CBrickBase;
class CCollideInputs;
class CFrameInterface;
class CMessage;
class CSprite;

class CBallPlugIn : public CObject {
    DECLARE_PERSISTENT_CLASS(CBallPlugIn, CObject)
    CBallPlugIn();
    ~CBallPlugIn() override;

    struct CUpdateParams {};
    struct CActivateParams {};
    struct CIncrementLevelParams {};
    struct CReselectArtParams {};
    struct CDrawParams {
        CFrameInterface* m_pSpriteFrame = nullptr;  // the target transformed to the ball; null for background effects
        CFrameInterface* m_pFrame = nullptr;        // the playfield target in screen coordinates
    };
    struct CShouldPassThroughParams {
        const CSprite* m_pOther = nullptr;
        const CCollideInputs* m_pInputs = nullptr;
    };
    struct CDestroyedBrickParams {
        CBrickBase* m_pBrick = nullptr;
    };

    // ---- In slot order, with the base behaviour ----
    virtual void HandleMessage(CMessage* message);                        // nothing
    virtual void AttachToBall(CBallAI* ball);                             // stores the ball
    virtual bool GetCanBeUsedAtSameTimeAs(CBallPlugIn* other);            // true
    virtual bool GetCanDestoyAnyDestructibleBrickInSingleHit();           // false
    virtual void IncrementLevel(CIncrementLevelParams* params);           // nothing
    virtual bool GetShouldPassThrough(CShouldPassThroughParams* params);  // false
    virtual void Update(CUpdateParams* params);                           // nothing
    virtual void Draw(CDrawParams* params);                               // nothing
    virtual void DrawBackgroundEffects(CDrawParams* params);              // nothing
    virtual void Activate(CActivateParams* params);                       // nothing
    virtual void ReselectPropertSpriteArt(CReselectArtParams* params);    // nothing
    virtual void BallDestroyedBrick(CDestroyedBrickParams* params);       // nothing

    CBallAI* m_pBall = nullptr;  // the owning ball, not owned
};

// A plug-in with its own art: overlay and primary sequences (small and large), and particle trails.
// It cannot ride with another Type1 kind: each replaces the other.
class CBallPlugInType1 : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInType1, CBallPlugIn)
    CBallPlugInType1();
    ~CBallPlugInType1() override;

    // False exactly for another Type1 kind.
    bool GetCanBeUsedAtSameTimeAs(CBallPlugIn* other) override;
    // The trail behind the moving ball (none while the ball is stopped).
    void Update(CUpdateParams* params) override;
    // The overlay at the ball (not in multi-player mode).
    void Draw(CDrawParams* params) override;
    void Activate(CActivateParams*) override {}
    // Layer 0 to frame fraction 0, then the primary art when "Primary Sequence" is set (not in
    // multi-player mode).
    void ReselectPropertSpriteArt(CReselectArtParams* params) override;

    unsigned int m_BounceSound = 0;                  // "Bounce Sound": "Audio" item, stored only
    unsigned int m_SmallBounceSound = 0;             // "Small Bounce Sound": stored only
    unsigned int m_OverlaySequence = 0;              // "Overlay Sequence"
    unsigned int m_SmallOverlaySequence = 0;         // "Small Overlay Sequence"
    unsigned int m_PrimarySequence = 0;              // "Primary Sequence"
    unsigned int m_SmallPrimarySequence = 0;         // "Small Primary Sequence" ("Ball/Small Ball")
    unsigned int m_ParticleGenerator = 0;            // "Particle Generator"
    unsigned int m_AdditionalParticleGenerator = 0;  // "Additional Particle Generator"
    unsigned int m_SmallParticleGenerator = 0;       // "Small Particle Generator"
};

// The one-hit kinds: a ball that carries one destroys any destructible brick in one hit, also
// in small mode.
class CBallPlugInFireBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInFireBall, CBallPlugInType1)
    CBallPlugInFireBall();
    ~CBallPlugInFireBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};

class CBallPlugInRailBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInRailBall, CBallPlugInType1)
    CBallPlugInRailBall();
    ~CBallPlugInRailBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};

class CBallPlugInAcidBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInAcidBall, CBallPlugInType1)
    CBallPlugInAcidBall();
    ~CBallPlugInAcidBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    // The acid destroys the brick (before it infects a brick it asks the brick's AboutToInfect).
    void AcidDestoyedBrick(CBrickBase* brick);
};

class CBallPlugInDischargeableBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInDischargeableBall, CBallPlugIn)
    CBallPlugInDischargeableBall();
    ~CBallPlugInDischargeableBall() override;
    bool IsCharged() const;
    // True when it fired.
    bool Discharge();
};

class CBallPlugInProbe : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInProbe, CBallPlugIn)
    CBallPlugInProbe();
    ~CBallPlugInProbe() override;
    // True when a probe left.
    bool Launch();
};

class CBallConverterBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallConverterBall, CBallPlugIn)
    CBallConverterBall();
    ~CBallConverterBall() override;
};

// The starfish a ball carries (Starfish bricks give them).
class CBallPlugInStarFish : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInStarFish, CBallPlugIn)
    CBallPlugInStarFish();
    ~CBallPlugInStarFish() override;
    // Re-attaches a lost starfish of the kind to the ball nearest the brick (or to any ball
    // without one); true when it found a ball.
    static bool AttachToNearestBall(CBrickBase* brick, bool kind);
};

// The laser sight: a ball plug-in (despite its name) that draws the ball's predicted path. While
// it is visible the ball makes no random or anti-stall turns.
class CPowerUpLaserSight : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CPowerUpLaserSight, CBallPlugIn)
    CPowerUpLaserSight();
    ~CPowerUpLaserSight() override;
    // The end-of-step work of the laser sights (the playfield calls it every step).
    static void DoEndOfUpdateProcessing();
    // 0 to 255.
    unsigned int GetAlpha() const { return m_Alpha; }
    bool SightIsVisible() const { return GetAlpha() != 0; }

    unsigned int m_Alpha = 0;
};
