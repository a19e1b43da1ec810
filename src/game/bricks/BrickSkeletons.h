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
