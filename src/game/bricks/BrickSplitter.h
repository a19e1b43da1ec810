// The splitter brick: a large brick that, once destroyed (after an optional splitting
// animation), breaks up into the child bricks its style sheet lists, each spawned at its offset
// and drifting off with its own velocity.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"

// One entry of a splitter's split list: the brick to spawn and its drift.
class CBrickSplitNChild : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickSplitNChild, CObject)
    CBrickSplitNChild();
    ~CBrickSplitNChild() override;

    CBrickBase* m_pChildBrick = nullptr;  // "Child Brick": owned; its position is the offset
    CFPoint m_DriftVelocity;              // "Drift Velocity", pixels per step
};

class CBrickStyleSheetSplitN : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSplitN, CBrickStyleSheet)
    CBrickStyleSheetSplitN();
    ~CBrickStyleSheetSplitN() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;              // "Primary Sequence"
    unsigned int m_SplittingSeq = 0;                 // "Splitting Seq": none splits at once
    unsigned int m_SplitSound = 0;                   // "Split Sound": item of the "Audio" list
    unsigned int m_BreakParticleGenerator = 0;       // "Particles/Break Particle Gen"
    CBrickSplitNChild** m_ChildSplitList = nullptr;  // "Children": owned, spawned in order
    unsigned int m_NumChildSplitList = 0;
    unsigned int m_ChildSplitListCapacity = 0;
};

class CBrickSplitN : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSplitN, CBrickBase)
    enum CSplitState { eWhole = 0, eSplitting = 1, eReadyToSplit = 2 };

    CBrickSplitN();
    ~CBrickSplitN() override;

    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // One layer of the primary sequence at a random frame.
    void InitializeBrick() override;
    // Plays the splitting sequence once, then destroys the splitter; idles looped while whole.
    void UpdateBrick() override;
    // The first request starts the split; requests during the animation are refused; once
    // ready the children are spawned and the splitter goes.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // The split sound and sparks, and the splitting sequence when the style sheet has one.
    void StartSplitAnimation();
    // A clone of every listed child brick at its offset from the splitter, drifting; none while
    // the brick list is full.
    void SpawnSplitChildren();

    CBrickStyleSheetSplitN* GetSplitStyleSheet() const;

    unsigned int m_SplitState = eWhole;
};
