// Ball plug-ins (effects a ball carries) as the ball, the bricks and the playfield see them: the
// base with its operations in slot order, and the kinds other code tests by class.
//
// Stand-in until ball plug-ins are built: the base keeps the base behaviour of every operation,
// and the kinds exist as abstract classes only; no ball ever carries a plug-in (no starfish
// attaches, no laser sight is ever visible).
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

class CBallPlugInFireBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInFireBall, CBallPlugIn)
    CBallPlugInFireBall();
    ~CBallPlugInFireBall() override;
};

class CBallPlugInRailBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInRailBall, CBallPlugIn)
    CBallPlugInRailBall();
    ~CBallPlugInRailBall() override;
};

class CBallPlugInAcidBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInAcidBall, CBallPlugIn)
    CBallPlugInAcidBall();
    ~CBallPlugInAcidBall() override;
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
