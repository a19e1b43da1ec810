// The skeleton records of the brick kinds whose behaviour comes later: each brick class with its
// style-sheet class, paired with each other, with its friendly name and the constant answers of
// its rule queries, but no properties, art or behaviour of its own yet. Code can test bricks
// against these classes and levels can name them; a kind's keys in a level file are skipped on
// reading until the kind is built.
#pragma once

#include "game/bricks/BrickBase.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickStyleSheet.h"

// Sets the refused flag of an infection.
inline void RefuseInfection(CBrickBase::CInfectParams* params)
{
    if (params)
        params->m_Refused = true;
}

class CBrickStyleSheetBallDeflector : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetBallDeflector, CBrickStyleSheet)
    CBrickStyleSheetBallDeflector();
    ~CBrickStyleSheetBallDeflector() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickBallDeflector : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickBallDeflector, CBrickBase)
    CBrickBallDeflector();
    ~CBrickBallDeflector() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
};

class CBrickStyleSheetBallFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetBallFactory, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetBallFactory();
    ~CBrickStyleSheetBallFactory() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickBallFactory : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickBallFactory, CBrickBasicDestructible)
    CBrickBallFactory();
    ~CBrickBallFactory() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetCoin : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetCoin, CBrickStyleSheet)
    CBrickStyleSheetCoin();
    ~CBrickStyleSheetCoin() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickCoin : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickCoin, CBrickBase)
    CBrickCoin();
    ~CBrickCoin() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }
};

class CBrickStyleSheetFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetFactory, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetFactory();
    ~CBrickStyleSheetFactory() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickFactory : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickFactory, CBrickBasicDestructible)
    CBrickFactory();
    ~CBrickFactory() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetFactoryShutdown : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetFactoryShutdown, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetFactoryShutdown();
    ~CBrickStyleSheetFactoryShutdown() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickFactoryShutdown : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickFactoryShutdown, CBrickBasicDestructible)
    CBrickFactoryShutdown();
    ~CBrickFactoryShutdown() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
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
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetGun : public CBrickStyleSheetNearlyIndestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetGun, CBrickStyleSheetNearlyIndestructible)
    CBrickStyleSheetGun();
    ~CBrickStyleSheetGun() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickGun : public CBrickNearlyIndestructible {
    DECLARE_PERSISTENT_CLASS(CBrickGun, CBrickNearlyIndestructible)
    CBrickGun();
    ~CBrickGun() override;
    CJString GetFriendlyName() override;
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetLottery : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetLottery, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetLottery();
    ~CBrickStyleSheetLottery() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickLottery : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickLottery, CBrickBasicDestructible)
    CBrickLottery();
    ~CBrickLottery() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetMagnetic : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetMagnetic, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetMagnetic();
    ~CBrickStyleSheetMagnetic() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickMagnetic : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickMagnetic, CBrickBasicDestructible)
    CBrickMagnetic();
    ~CBrickMagnetic() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetNudge : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetNudge, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetNudge();
    ~CBrickStyleSheetNudge() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickNudge : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickNudge, CBrickBasicDestructible)
    CBrickNudge();
    ~CBrickNudge() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetPoisonousSpaceship : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPoisonousSpaceship, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetPoisonousSpaceship();
    ~CBrickStyleSheetPoisonousSpaceship() override;
    CClassInfo* GetBrickClass() const override;
    // The spaceship's timer, which the playfield runs every step of a level that allows the
    // spaceship and resets at every round start: nothing until the spaceship is built.
    static void ResetTimer();
    static void Update();
};

class CBrickPoisonousSpaceship : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickPoisonousSpaceship, CBrickBasicDestructible)
    CBrickPoisonousSpaceship();
    ~CBrickPoisonousSpaceship() override;
    CJString GetFriendlyName() override;
    bool CanBeChangedToDifferentTypeByChangerBricks() override { return false; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    bool CollidesWithBricks() override { return true; }
};

class CBrickStyleSheetRail : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetRail, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetRail();
    ~CBrickStyleSheetRail() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickRail : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickRail, CBrickBasicDestructible)
    CBrickRail();
    ~CBrickRail() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetSlayer : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSlayer, CBrickStyleSheet)
    CBrickStyleSheetSlayer();
    ~CBrickStyleSheetSlayer() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickSlayer : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSlayer, CBrickBase)
    CBrickSlayer();
    ~CBrickSlayer() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return false; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool CollidesWithBricks() override { return true; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }
};

class CBrickStyleSheetSpeedChange : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSpeedChange, CBrickStyleSheet)
    CBrickStyleSheetSpeedChange();
    ~CBrickStyleSheetSpeedChange() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickSpeedChange : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSpeedChange, CBrickBase)
    CBrickSpeedChange();
    ~CBrickSpeedChange() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }
};

class CBrickStyleSheetSplitN : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSplitN, CBrickStyleSheet)
    CBrickStyleSheetSplitN();
    ~CBrickStyleSheetSplitN() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickSplitN : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSplitN, CBrickBase)
    CBrickSplitN();
    ~CBrickSplitN() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetStarfishGoal : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetStarfishGoal, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetStarfishGoal();
    ~CBrickStyleSheetStarfishGoal() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickStarfishGoal : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStarfishGoal, CBrickBasicDestructible)
    CBrickStarfishGoal();
    ~CBrickStarfishGoal() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool NeedToDestroyToWin() override { return true; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetTeleporter : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetTeleporter, CBrickStyleSheet)
    CBrickStyleSheetTeleporter();
    ~CBrickStyleSheetTeleporter() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickTeleporter : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickTeleporter, CBrickBase)
    CBrickTeleporter();
    ~CBrickTeleporter() override;
    // A random exit teleporter of the running level (gameplay generator), or null; the stand-in
    // kind knows no exits, so none is found.
    static CBrickTeleporter* FindAnyExit();
    // Switches the brick's sprite to its activated sequence (nothing in the stand-in kind).
    void Activate() {}
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }
};

class CBrickStyleSheetTrappedBall : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetTrappedBall, CBrickStyleSheet)
    CBrickStyleSheetTrappedBall();
    ~CBrickStyleSheetTrappedBall() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBrickTrappedBall : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickTrappedBall, CBrickBase)
    CBrickTrappedBall();
    ~CBrickTrappedBall() override;
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool CollidesWithBricks() override { return false; }
};
