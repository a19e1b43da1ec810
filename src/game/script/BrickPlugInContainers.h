// The script containers beyond the root: the fast-forward container, the sequence and the random
// order sequence ("Steps", "Current Step Index", "When Done"), and the conversions the property
// editor offers between container kinds.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "runtime/VirtualArray.h"

// "When Done" of a sequence: 0 "Repeat Sequence", 1 "Stop".
extern CCodeTableList DoneOptionsArray;

// Runs its children "Speed" times per brick step, stopping in the step in which a child reports
// done. Fast-forward containers nested inside one another share one budget of passes per
// outermost update, and all of a step's fast-forwards share the step's budget of extra passes
// (game/core/PlayLimits.h), so a level cannot multiply the speeds into an unbounded step.
class CBrickPlugInFastForward : public CBrickPlugInSimultaneous {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInFastForward, CBrickPlugInSimultaneous)
    CBrickPlugInFastForward();
    ~CBrickPlugInFastForward() override;

    static const unsigned int kMaxSpeed = 3600;

    void Update(CUpdateParams* params) override;

    unsigned int m_Speed = 60;  // "Speed": times normal speed, 0 counts as 1
};

// Runs one step at a time and moves on when the step reports done. One advance message moves
// the innermost active sequence only.
class CBrickPlugInSequence : public CBrickPlugInProxy {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSequence, CBrickPlugInProxy)
    CBrickPlugInSequence();
    ~CBrickPlugInSequence() override;

    enum { eRepeatSequence = 0, eStop = 1 };

    void HandleMessage(CMessage* message) override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;

    unsigned int GetTotalNumberOfTargets() const override { return m_NumSteps; }
    CBrickPlugIn* GetTarget(unsigned int i) const override { return m_Steps[i]; }
    // The current step while the index is below the number of steps, else none.
    unsigned int GetNumberOfActiveTargets() const override { return m_CurrentStepIndex < m_NumSteps ? 1u : 0u; }
    CBrickPlugIn* GetActiveTarget(unsigned int) const override
    {
        return m_CurrentStepIndex < m_NumSteps ? m_Steps[m_CurrentStepIndex] : nullptr;
    }

    virtual void AdvanceToNextItemInSequence();

    // Appends a step (owned from then on) without attaching or restarting it.
    void AppendStep(CBrickPlugIn* step);

    CBrickPlugIn** m_Steps = nullptr;  // "Steps": owned; entries may be null
    unsigned int m_NumSteps = 0;
    unsigned int m_StepsCapacity = 0;
    unsigned int m_CurrentStepIndex = 0;        // "Current Step Index"
    unsigned int m_WhenDone = eRepeatSequence;  // "When Done": item of DoneOptionsArray
};

// A sequence whose steps are shuffled with NetRand at every restart; the shuffled order is the
// stored order from then on.
class CBrickPlugInRandomOrderSequence : public CBrickPlugInSequence {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInRandomOrderSequence, CBrickPlugInSequence)
    CBrickPlugInRandomOrderSequence();
    ~CBrickPlugInRandomOrderSequence() override;

    void RestartFromBegining(CRestartParams* params) override;
};
