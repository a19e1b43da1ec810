// The brick layers that bring a round's bricks in at its start (the general object "Brick Layer",
// whose class the data chooses): the effect layer, which fast-forwards the level's scripts,
// hides every brick and lets each fly or grow into place by a short script from a level-builder
// template (CLevelBuilder carries that script and restores the brick afterwards); and the
// plotter, a carriage on a bar that moves from brick to brick and shows each as it arrives.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CBrickBase;
class CBrickLayout;
class CFrameInterface;
class CLocalVariables;
class CSequence;
class CSprite;

class CBrickLayer : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickLayer, CObject)
    CBrickLayer();
    ~CBrickLayer() override;

    // The general object "Brick Layer" (a data folder without it cannot start a round).
    static CBrickLayer* Fetch();

    // Spawns the level's bricks and starts laying them; applyMusic goes to the level's
    // background (true for a real round, false for a menu round).
    virtual void StartLayingBricks(CBrickLayout* level, bool applyMusic) = 0;
    virtual void Update() = 0;
    virtual void Draw(CFrameInterface* target) = 0;
    virtual bool IsStillLaying() const = 0;
    // Ends the laying at once (the player skipped it, or the level skips the layer).
    virtual void Cancel() = 0;
    void CancelLayingBricks() { Cancel(); }
};

// One arm of the effect layer: its records only (the effect layer starts no arm, and an idle arm
// draws nothing).
class CBrickLayerArm : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickLayerArm, CObject)
    CBrickLayerArm();
    ~CBrickLayerArm() override;

    virtual void StartLayingBricks(CBrickLayout*) {}
    virtual void Update() {}
    virtual void Draw(CFrameInterface*) {}
    virtual bool IsStillLaying() { return m_State != 0; }
    // Idle: state 0, vertical position 999, frame position 0, no level.
    virtual void Cancel();

    unsigned int m_Gear = 0;                      // "Gear": item of the sequence list
    unsigned int m_Arm = 0;                       // "Arm": item of the sequence list
    int m_LeftBounds = 0;                         // "Left Bounds"
    int m_RightBounds = 0;                        // "Right Bounds"
    int m_YPositionWhenOffScreen = 720;           // "Y Position When Off Screen"
    float m_InitialPositionInArmSequence = 0.0f;  // "Initial Position In Arm Sequence", %
    unsigned int m_PlacedParticle = 0;            // "Placed Particle": item of the particle generators
    unsigned int m_State = 0;                     // 0 idle, 1 moving, 2 placing
    float m_Y = 999.0f;
    float m_FramePosition = 0.0f;
    CBrickLayout* m_pLevel = nullptr;
};

// The effect layer.
class CBrickLayerArms : public CBrickLayer {
    DECLARE_PERSISTENT_CLASS(CBrickLayerArms, CBrickLayer)
    CBrickLayerArms();
    ~CBrickLayerArms() override;

    // The level's bricks, a fast-forward of their scripts, then every brick hidden behind a
    // level builder (nothing hidden: the laying ends at the next update).
    void StartLayingBricks(CBrickLayout* level, bool applyMusic) override;
    void Update() override;
    void Draw(CFrameInterface* target) override;
    // Laying, or an experience record on display.
    bool IsStillLaying() const override;
    void Cancel() override;

    // The first source that yields one: the level's own templates, the active set's, the set
    // "Brick Layer Effects" (its first level while Shift is held), the general object "Davov
    // Ezivez". Null when none does.
    CBrickLayout* SelectALevelBuilderTemplate();
    bool HideAnyBrickThatShouldBeSpawnedByBrickLayerArms();
    bool AllBricksAreSpwaned();
    void FinishedLayingAllBricks();

    CBrickLayerArm** m_Arms = nullptr;  // "Arms", owned
    unsigned int m_NumArms = 0;
    unsigned int m_ArmsCapacity = 0;
    bool m_Laying = false;
    bool m_FinishAtOnce = false;
};

// The plotter.
class CBrickLayerKradonPloter : public CBrickLayer {
    DECLARE_PERSISTENT_CLASS(CBrickLayerKradonPloter, CBrickLayer)
    CBrickLayerKradonPloter();
    ~CBrickLayerKradonPloter() override;

    // The level's bricks, each hidden until the carriage reaches it (bricks that must be there
    // before the layer starts stay shown); then the first target.
    void StartLayingBricks(CBrickLayout* level, bool applyMusic) override;
    void Update() override;
    void Draw(CFrameInterface* target) override;
    bool IsStillLaying() const override { return m_State != 0; }
    void Cancel() override;

    // The hidden brick sprite nearest the origin (vertical distance weighs 5/3); null when none.
    CSprite* FindBrickToSpawn(const CFPoint* origin);
    void SelectNextPosition();
    void DoneLayingABrick();
    void HasArivedAtDest();
    void FinishedLayingAllBricks();
    // The sequence's frame for the fraction (0 to 1), blitted with transparency at the rounded
    // position; nothing without such a frame.
    static void Draw(CFrameInterface* target, CSequence* sequence, float fraction, float x, float y);

    CSequence* m_pLeftGears = nullptr;   // "Brick Layer/Left Gears"
    CSequence* m_pRightGears = nullptr;  // "Brick Layer/Right Gears"
    CSequence* m_pBar = nullptr;         // "Brick Layer/Bar"
    CSequence* m_pCarriage = nullptr;    // "Brick Layer/Carriage"
    float m_CarriageX = 34.0f;
    float m_BarY = 620.0f;
    CFPoint m_Velocity;
    unsigned int m_State = 0;  // 0 idle, 1 moving, 2 placing
    float m_Progress = 0.0f;   // the carriage animation, 0 to 1
    float m_ProgressStep = 0.0f;
    float m_Speed = 1.0f;
    unsigned int m_BricksLaid = 0;
    CBrickLayout* m_pLevel = nullptr;  // cleared when no brick is left
    CSprite* m_pTarget = nullptr;      // the brick being laid: it may leave the list meanwhile
    CFPoint m_TargetPosition;
};

// The plug-in that carries a template's script on a brick while the effect layer lays it, and
// gives the brick back its own script, name, variables, place, opacity and visibility after.
class CLevelBuilder : public CBrickPlugInProxy {
    DECLARE_PERSISTENT_CLASS(CLevelBuilder, CBrickPlugInProxy)
    // The longest a builder runs, in steps (10 seconds).
    static constexpr unsigned int kMaxSteps = 600;

    CLevelBuilder();
    ~CLevelBuilder() override;

    void AttachBuilderToBrick(CBrickBase* brick);
    // The brick's own plug-ins into keeping; the template brick's script (a copy) runs instead
    // (none for null); the builder joins the brick's script root.
    void ReplaceScript(CBrickBase* templateBrick);
    // Everything given back to the brick; the builder deletes itself.
    void RemoveFromBrick();

    void Update(CUpdateParams* params) override;
    void Draw(CDrawParams* params) override;
    unsigned int GetTotalNumberOfTargets() const override { return m_BuilderScript.GetTotalNumberOfTargets(); }
    CBrickPlugIn* GetTarget(unsigned int i) const override { return m_BuilderScript.GetTarget(i); }

    bool m_IsFinished = false;  // "Is Finished"
    unsigned int m_Countdown = 0;
    CBrickPlugInSimultaneous m_BuilderScript;
    CBrickPlugInSimultaneous m_SavedScript;
    CJString m_SavedScriptingName;
    CFPoint m_OldStartPosition;  // "Old Start Position", screen space
    CFPoint m_OldPosition;       // "Old Position", the sprite's
    CLocalVariables* m_pSavedLocalVariables = nullptr;
    bool m_SavedPlugInsStarted = false;
    float m_SavedOpacity = 1.0f;
    bool m_SavedVisible = true;
};

// While the effect layer fast-forwards a level (declared with the brick base):
// g_BrickLayerSpecialUpdateInProgress and g_BrickLayerSpecialBeginOnlyUpdateInProgress.
// Switched by the debug codes: the board also names the last brick-layer effect at round start.
extern bool g_DisplayBrickLayerNames;
// The name of the last template the effect layer chose.
extern CJString g_NameOfLastBrickLayerEffect;
