// Script timing and decisions: the waits (seconds, a brick's destruction, a condition, hits, a
// message), the If container with its two branches and the state machine whose states are
// entered by message names.
#pragma once

#include "game/core/Expressions.h"
#include "game/script/BrickPlugInContainers.h"

class CPrintPlugIn;

// Prints the text on the brick: at the sprite's position on the playfield target, or at (0, 0)
// on the brick's own transformed surface when the printer turns and scales with it.
void PrintOnBrick(CPrintPlugIn* display, CBrickBase* brick, const CBrickPlugIn::CDrawParams* params,
                  const CJString& text);

// "Evaluate Condition" of an If: 0 "Every Time", 1 "Only At Beginning".
extern CCodeTableList ConditionEvaluationTypeTable;

// Reports done once "Time To Wait" seconds (evaluated at the restart) have passed, counted in
// fixed 1/60-s updates in single precision: 1 s takes 61 updates.
class CBrickPlugInWaitXSeconds : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInWaitXSeconds, CBrickPlugIn)
    CBrickPlugInWaitXSeconds();
    ~CBrickPlugInWaitXSeconds() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void Draw(CDrawParams* params) override;
    void GetDescription(CJString& out, const char* suffix) override;

    CExpression* m_pTimeToWait = nullptr;         // "Time To Wait": seconds
    CPrintPlugIn* m_pCountdownDisplay = nullptr;  // "Countdown Display": owned; prints the whole seconds left
    float m_TimeLeft = 0.0f;
};

// Reports done while no brick of the playfield matches "Trigger Brick".
class CBrickPlugInWaitForBrickToBeDestroyed : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInWaitForBrickToBeDestroyed, CBrickPlugIn)
    CBrickPlugInWaitForBrickToBeDestroyed();
    ~CBrickPlugInWaitForBrickToBeDestroyed() override;

    void Update(CUpdateParams* params) override;
    // The older key "Trigger Brick Name" names the reference.
    void SetOldTriggerBrickName(CJString name);

    CScriptReferenceToTarget m_TriggerBrick;  // "Trigger Brick"
    CJString m_OldTriggerBrickName;
};

// Reports done while "Condition" holds (never without one).
class CBrickPlugInWaitForExpression : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInWaitForExpression, CBrickPlugIn)
    CBrickPlugInWaitForExpression();
    ~CBrickPlugInWaitForExpression() override;

    void Update(CUpdateParams* params) override;

    CExpression* m_pCondition = nullptr;  // "Condition"
};

// Counts real hits down from "Hits To Wait For", absorbing them while the shield is on, sends
// "Triggered" to its brick with the last one and reports done from then on.
class CBrickPlugInWaitForMultipleHits : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInWaitForMultipleHits, CBrickPlugIn)
    CBrickPlugInWaitForMultipleHits();
    ~CBrickPlugInWaitForMultipleHits() override;

    void HandleMessage(CMessage* message) override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void Draw(CDrawParams* params) override;

    unsigned int m_HitsToWaitFor = 3;             // "Hits To Wait For"
    CPrintPlugIn* m_pCountdownDisplay = nullptr;  // "Countdown Display": owned; prints the hits left
    unsigned int m_DamagedSound = 0;              // "Damaged Sound": item of the "Audio" list
    bool m_ShildDamageFromHits = true;            // "Shild Damage From Hits"
    unsigned int m_HitsLeft = 0;
};

// Reports done once a message of the type "Message To Wait For" names has arrived (any case).
class CBrickPlugInWaitForMessage : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInWaitForMessage, CBrickPlugIn)
    CBrickPlugInWaitForMessage();
    ~CBrickPlugInWaitForMessage() override;

    void HandleMessage(CMessage* message) override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;

    CJString m_MessageToWaitFor;  // "Message To Wait For"
    bool m_MessageReceived = false;
    unsigned int m_AwaitedTypeID = 0;
};

// Runs "Then" while "Condition" holds, else "Else"; an empty active branch is done.
class CBrickPlugInIf : public CBrickPlugInProxy {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInIf, CBrickPlugInProxy)
    CBrickPlugInIf();
    ~CBrickPlugInIf() override;

    enum { eEveryTime = 0, eOnlyAtBeginning = 1 };

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;

    unsigned int GetTotalNumberOfTargets() const override { return 2; }
    CBrickPlugIn* GetTarget(unsigned int i) const override { return i == 0 ? m_pThen : (i == 1 ? m_pElse : nullptr); }
    unsigned int GetNumberOfActiveTargets() const override { return 1; }
    CBrickPlugIn* GetActiveTarget(unsigned int) const override { return m_CurrentResult ? m_pThen : m_pElse; }

    CExpression* m_pCondition = nullptr;            // "Condition"
    unsigned int m_EvaluateCondition = eEveryTime;  // "Evaluate Condition"
    CBrickPlugIn* m_pThen = nullptr;                // "Then": owned
    CBrickPlugIn* m_pElse = nullptr;                // "Else": owned
    bool m_RestartWhenConditionChanges = true;      // "Restart When Condition Changes"
    bool m_EvaluatedSinceRestart = false;
    bool m_CurrentResult = false;
};

// One state of a state machine: the message name that enters it and the sequence it runs.
class CState : public CObject {
    DECLARE_PERSISTENT_CLASS(CState, CObject)
    CState();
    ~CState() override;

    CJString m_MessageToWaitFor;      // "Message To Wait For"
    CBrickPlugInSequence m_Sequence;  // "Sequence"
};

// Runs the sequence of its current state; a message whose type name equals a state's name
// (any case) switches to that state and is consumed.
class CBrickPlugInStateMachine : public CBrickPlugInProxy {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInStateMachine, CBrickPlugInProxy)
    CBrickPlugInStateMachine();
    ~CBrickPlugInStateMachine() override;

    void HandleMessage(CMessage* message) override;
    void RestartFromBegining(CRestartParams* params) override;

    unsigned int GetTotalNumberOfTargets() const override { return m_NumStates; }
    CBrickPlugIn* GetTarget(unsigned int i) const override
    {
        return i < m_NumStates && m_States[i] ? &m_States[i]->m_Sequence : nullptr;
    }
    unsigned int GetNumberOfActiveTargets() const override { return 1; }
    CBrickPlugIn* GetActiveTarget(unsigned int) const override { return GetTarget(m_CurrentState); }

    // Makes state i current and restarts its sequence; past the last state nothing runs.
    virtual void SwitchToState(unsigned int i);

    CState** m_States = nullptr;  // "States": owned; entries may be null
    unsigned int m_NumStates = 0;
    unsigned int m_StatesCapacity = 0;
    unsigned int m_CurrentState = 0;
};
