// Triggers run an action when their brick is destroyed, when it is hit, or every so many
// seconds; the self-destruct plug-ins destroy their brick (also only once it is off screen) or
// delete it silently, crediting the shared score.
#pragma once

#include "game/core/BrickPlugIns.h"

class CAction;

class CBrickPlugInTriggerActionWhenDestroyed : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInTriggerActionWhenDestroyed, CBrickPlugIn)
    CBrickPlugInTriggerActionWhenDestroyed();
    ~CBrickPlugInTriggerActionWhenDestroyed() override;
    void HandleMessage(CMessage* message) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CAction* m_pAction = nullptr;  // "Action": owned
};

// Runs its action on a hit; an action that reports done locks the trigger for "Retrigger
// Disallow Time" and sends "Triggered" to the brick.
class CBrickPlugInTriggerActionWhenHit : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInTriggerActionWhenHit, CBrickPlugIn)
    CBrickPlugInTriggerActionWhenHit();
    ~CBrickPlugInTriggerActionWhenHit() override;
    void HandleMessage(CMessage* message) override;
    void Update(CUpdateParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CAction* m_pAction = nullptr;          // "Action": owned
    float m_RetriggerDisallowTime = 0.5f;  // "Retrigger Disallow Time": seconds
    unsigned int m_Lockout = 0;            // updates left
};

// Runs its action every "Time To Wait" seconds, "Repeat Limit" times (0: for ever), and is done
// with the last run.
class CBrickPlugInTriggerActionEveryXSeconds : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInTriggerActionEveryXSeconds, CBrickPlugIn)
    CBrickPlugInTriggerActionEveryXSeconds();
    ~CBrickPlugInTriggerActionEveryXSeconds() override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;
    void GetDescription(CJString& out, const char* suffix) override;

    float m_TimeToWait = 2.0f;       // "Time To Wait": seconds
    CAction* m_pAction = nullptr;    // "Action": owned
    unsigned int m_RepeatLimit = 1;  // "Repeat Limit": 0 "Unlimited"
    float m_TimeLeft = 0.0f;
    unsigned int m_RepeatsLeft = 0;
    bool m_Finished = true;
};

class CBrickPlugInDestroySelf : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDestroySelf, CBrickPlugIn)
    CBrickPlugInDestroySelf();
    ~CBrickPlugInDestroySelf() override;
    void Update(CUpdateParams* params) override;
};

class CBrickPlugInDestroySelfIfOffScreen : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDestroySelfIfOffScreen, CBrickPlugIn)
    CBrickPlugInDestroySelfIfOffScreen();
    ~CBrickPlugInDestroySelfIfOffScreen() override;
    void Update(CUpdateParams* params) override;
};

class CBrickPlugInDeleteSelf : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDeleteSelf, CBrickPlugIn)
    CBrickPlugInDeleteSelf();
    ~CBrickPlugInDeleteSelf() override;
    void Update(CUpdateParams* params) override;
};
