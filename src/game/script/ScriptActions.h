// One-shot commands that scripts run: play a sound, a mascot animation or a tutorial page,
// advance a sequence, send or broadcast a message, and several actions together, at random or
// in turn. Holders run an action only through CallExecute, which bounds how deeply actions run
// inside one another.
#pragma once

#include "game/core/Expressions.h"
#include "runtime/VirtualArray.h"

class CBrickBase;
class CFrameInterface;
class CScriptPosition;

// "When Done" of an action sequence: 0 "Repeat Sequence", 1 "Repeat Last Action", 2 "Do Nothing".
extern CCodeTableList SeriesDoneOptionList;

class CAction : public CObject {
    DECLARE_PERSISTENT_CLASS(CAction, CObject)
    CAction();
    ~CAction() override;

    struct CExecuteParams {
        CObject* m_pObject = nullptr;  // the object the script runs for (the trigger's brick)
        bool m_Done = false;           // set by an action that did its work
    };
    struct CEditorDrawParams {
        CBrickBase* m_pBrick = nullptr;
        CFrameInterface* m_pFrame = nullptr;
    };

    // The same action object runs at most this many times inside itself.
    static const unsigned int kMaxNesting = 4;
    // Runs of any actions inside one another stop at this depth, so bricks whose actions message
    // each other in a ring cannot exhaust the stack.
    static const unsigned int kMaxExecuteDepth = 64;

    virtual void Execute(CExecuteParams* params) = 0;
    // Runs Execute unless the nesting limit of this action or the overall depth is reached, in
    // which case the run is dropped silently, or the step's budget of script actions is spent
    // (game/core/PlayLimits.h), in which case the run is dropped and the log told once.
    virtual void CallExecute(CExecuteParams* params);
    virtual void EditorDraw(CEditorDrawParams* params);

    unsigned int m_Nesting = 0;
};

// Plays "Sound" of the "Audio" list at "Volume" and "Pitch" percent; no sound chosen (entry 0)
// or an index past the list plays nothing.
class CActionPlaySound : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionPlaySound, CAction)
    CActionPlaySound();
    ~CActionPlaySound() override;
    void Execute(CExecuteParams* params) override;

    unsigned int m_Sound = 0;          // "Sound"
    CExpression* m_pVolume = nullptr;  // "Volume": percent
    CExpression* m_pPitch = nullptr;   // "Pitch": percent
};

// Plays its mascot animation for a level goal (purging what waits), then lets the mascot watch
// the ball again.
class CActionPlayMascotAnimationForAchieveLevelSpecificGoal : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionPlayMascotAnimationForAchieveLevelSpecificGoal, CAction)
    CActionPlayMascotAnimationForAchieveLevelSpecificGoal();
    ~CActionPlayMascotAnimationForAchieveLevelSpecificGoal() override;
    void Execute(CExecuteParams* params) override;

    unsigned int m_Animation = 0;  // "Kestrovar/Animation": item of the mascot-animation list
};

// Shows "Tutorial" unless the player has seen it.
class CActionDisplayTutialPage : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionDisplayTutialPage, CAction)
    CActionDisplayTutialPage();
    ~CActionDisplayTutialPage() override;
    void Execute(CExecuteParams* params) override;

    unsigned int m_Tutorial = 0;  // "Tutorial"
};

// Sends "AdvanceToNextItemInSequence" to every brick "Brick With Sequence" names.
class CAdvanceToNextItemInSequence : public CAction {
    DECLARE_PERSISTENT_CLASS(CAdvanceToNextItemInSequence, CAction)
    CAdvanceToNextItemInSequence();
    ~CAdvanceToNextItemInSequence() override;
    void Execute(CExecuteParams* params) override;

    CScriptReferenceToTarget m_BrickWithSequence;  // "Brick With Sequence"
};

// Sends "Message" to every brick "Brick To Send To" names.
class CActionSendMessage : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionSendMessage, CAction)
    CActionSendMessage();
    ~CActionSendMessage() override;
    void Execute(CExecuteParams* params) override;

    CJString m_Message;                        // "Message"
    CScriptReferenceToTarget m_BrickToSendTo;  // "Brick To Send To"
};

// Sends "Message" to every live brick within "Broadcast Radius" of "Broadcast Center".
class CActionBroadcastMessage : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionBroadcastMessage, CAction)
    CActionBroadcastMessage();
    ~CActionBroadcastMessage() override;
    void Execute(CExecuteParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CJString m_Message;                             // "Message"
    CScriptPosition* m_pBroadcastCenter = nullptr;  // "Broadcast Center": owned
    CExpression* m_pBroadcastRadius = nullptr;      // "Broadcast Radius": pixels
};

class CActionMultipleActions : public CAction {
    DECLARE_PERSISTENT_CLASS(CActionMultipleActions, CAction)
    CActionMultipleActions();
    ~CActionMultipleActions() override;
    void EditorDraw(CEditorDrawParams* params) override;
    void GetDescription(CJString& out, const char* suffix) override;

    // Appends the action (owned from then on).
    void AddAction(CAction* action);
    // Entry i, leaving null in its place.
    CAction* DetachAction(unsigned int i);

    CAction** m_pActions = nullptr;  // "Action": owned; entries may be null
    unsigned int m_NumActions = 0;
    unsigned int m_ActionsCapacity = 0;
};

class CActionSimultaneousActions : public CActionMultipleActions {
    DECLARE_PERSISTENT_CLASS(CActionSimultaneousActions, CActionMultipleActions)
    CActionSimultaneousActions();
    ~CActionSimultaneousActions() override;
    void Execute(CExecuteParams* params) override;
};

class CActionRandomAction : public CActionMultipleActions {
    DECLARE_PERSISTENT_CLASS(CActionRandomAction, CActionMultipleActions)
    CActionRandomAction();
    ~CActionRandomAction() override;
    void Execute(CExecuteParams* params) override;
};

// Runs the next action at each run; "When Done" decides what follows the last.
class CActionSequence : public CActionMultipleActions {
    DECLARE_PERSISTENT_CLASS(CActionSequence, CActionMultipleActions)
    CActionSequence();
    ~CActionSequence() override;

    enum { eRepeatSequence = 0, eRepeatLastAction = 1, eDoNothing = 2 };

    void Execute(CExecuteParams* params) override;
    // Called when the sequence is about to run its first action.
    virtual void AtTopOfList();

    unsigned int m_WhenDone = eRepeatSequence;  // "When Done"
    unsigned int m_NextActionIndex = 0;         // "Debug/Next Action Index"
};

// A sequence shuffled with NetRand each time it starts over.
class CActionShuffledSequence : public CActionSequence {
    DECLARE_PERSISTENT_CLASS(CActionShuffledSequence, CActionSequence)
    CActionShuffledSequence();
    ~CActionShuffledSequence() override;
    void AtTopOfList() override;
};
