// The brick kinds whose business is balls: the ball deflector, an indestructible obstacle that
// only bounces balls; the ball factory, which sends out a new ball on each hit until its stock is
// used up; and the floating ball, which releases one new ball when it is destroyed.
#pragma once

#include "game/bricks/BrickDestructible.h"

class CBrickStyleSheetBallDeflector : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetBallDeflector, CBrickStyleSheet)
    CBrickStyleSheetBallDeflector();
    ~CBrickStyleSheetBallDeflector() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;      // "Primary Sequence": item of the sequence list
    unsigned int m_IndestructibleSound = 0;  // "Indestructible Sound": item of the "Audio" list
    bool m_ShotsShouldPassThrough = false;   // "Shots Should Pass Through"
};

class CBrickBallDeflector : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickBallDeflector, CBrickBase)
    CBrickBallDeflector();
    ~CBrickBallDeflector() override;
    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    // Shots pass when the style sheet says so; balls never.
    bool HitterShouldPass(const CHitterOfBricks* hitter) override;
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    // One layer of the primary sequence at a random frame.
    void InitializeBrick() override;
    void UpdateBrick() override;
    // The indestructible sound; never damage.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // A brick forced into the deflector is destroyed; one drifting into it is not.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    // Every destruction is refused.
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }

    CBrickStyleSheetBallDeflector* GetDeflectorStyleSheet() const;
};

class CBrickStyleSheetBallFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetBallFactory, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetBallFactory();
    ~CBrickStyleSheetBallFactory() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_NumberOfBallsToGenerate = 5;  // "Number of Balls to Generate": stock of a "Default" factory
    unsigned int m_GenerateSound = 0;            // "Generate Sound": item of the "Audio" list
    unsigned int m_GenerateSeq = 0;              // "Generate Seq": item of the sequence list
};

class CBrickBallFactory : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickBallFactory, CBrickBasicDestructible)
    // "Balls To Generate" holding this takes the style sheet's count.
    static constexpr unsigned int kDefaultCount = 0xFFFFFFFFu;

    CBrickBallFactory();
    ~CBrickBallFactory() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // Resolves the round's stock.
    void AboutToStartRound() override;
    // Plays the generate sequence once, then the primary sequence looped again.
    void UpdateBrick() override;
    // Ignored while generating; otherwise a ball, damage while stock remains, destroy on the last.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;

    // Sends out a new ball away from the hit (nothing once the round is won).
    void GenerateBall(CHitterOfBricks* hitter, const CFPoint& hitPoint);
    CBrickStyleSheetBallFactory* GetFactoryStyleSheet() const;
    // "Default" takes the style sheet's count, and 0 becomes 1; a resolved stock stays.
    void ResolveStock();

    unsigned int m_BallsToGenerate = kDefaultCount;  // "Balls To Generate": also the round's stock
    bool m_Generating = false;                       // the generate sequence is playing
};

class CBrickStyleSheetFloatingBall : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetFloatingBall, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetFloatingBall();
    ~CBrickStyleSheetFloatingBall() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickFloatingBall : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickFloatingBall, CBrickBasicDestructible)
    CBrickFloatingBall();
    ~CBrickFloatingBall() override;
    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // A ball's hit sets the release velocity; always destroy.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // The break effects, then the released ball (none once the round is won).
    unsigned int DoDestroy(CDestroyParams* params) override;

    CFPoint m_ReleaseVelocity;  // set by the destroying ball's hit; (0, 0) straight up
};
