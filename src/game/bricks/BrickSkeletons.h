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

class CBrickStyleSheetChangeArea : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetChangeArea, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetChangeArea();
    ~CBrickStyleSheetChangeArea() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickChangeArea : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickChangeArea, CBrickBasicDestructible)
    CBrickChangeArea();
    ~CBrickChangeArea() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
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

class CBrickStyleSheetConcussion : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetConcussion, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetConcussion();
    ~CBrickStyleSheetConcussion() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickConcussion : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickConcussion, CBrickBasicDestructible)
    CBrickConcussion();
    ~CBrickConcussion() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

class CBrickStyleSheetExploder : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetExploder, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetExploder();
    ~CBrickStyleSheetExploder() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickExploder : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickExploder, CBrickBasicDestructible)
    CBrickExploder();
    ~CBrickExploder() override;
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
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
