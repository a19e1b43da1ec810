// Bricks moved by script: shuttling between two scripted points with easing, a speed strategy, a
// start type and a stop rule; an eased move to a point in a fixed time; walking to a point,
// backing away from one and travelling in a direction at constant speed, blocked by bricks when
// told.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CScriptPosition;
class CBrickPlugInMoveBetweenPoints;

// "Start Type": 0 "Start From Relative Position Along Line", 1 "Stay In Sync With Other Bricks On
// Same Line", 2 "Start From Point 1".
extern CCodeTableList StartTypeArray;

// How long one leg (point 1 to point 2) takes.
class CMoveBetweenPointsSpeed : public CObject {
    DECLARE_PERSISTENT_CLASS(CMoveBetweenPointsSpeed, CObject)
    CMoveBetweenPointsSpeed();
    ~CMoveBetweenPointsSpeed() override;
    virtual float GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints* plugIn) = 0;
};

class CSecondsPerLegMoveBetweenPointsSpeed : public CMoveBetweenPointsSpeed {
    DECLARE_PERSISTENT_CLASS(CSecondsPerLegMoveBetweenPointsSpeed, CMoveBetweenPointsSpeed)
    CSecondsPerLegMoveBetweenPointsSpeed();
    ~CSecondsPerLegMoveBetweenPointsSpeed() override;
    float GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints* plugIn) override;
    float m_Speed = 5.0f;  // "Speed": seconds per leg
};

// The leg length measured at the plug-in's last restart over the speed.
class CPixelsPerSecondMoveBetweenPointsSpeed : public CMoveBetweenPointsSpeed {
    DECLARE_PERSISTENT_CLASS(CPixelsPerSecondMoveBetweenPointsSpeed, CMoveBetweenPointsSpeed)
    CPixelsPerSecondMoveBetweenPointsSpeed();
    ~CPixelsPerSecondMoveBetweenPointsSpeed() override;
    float GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints* plugIn) override;
    float m_Speed = 100.0f;  // "speed": pixels per second
};

class CLegsPerSecondsMoveBetweenPointsSpeed : public CMoveBetweenPointsSpeed {
    DECLARE_PERSISTENT_CLASS(CLegsPerSecondsMoveBetweenPointsSpeed, CMoveBetweenPointsSpeed)
    CLegsPerSecondsMoveBetweenPointsSpeed();
    ~CLegsPerSecondsMoveBetweenPointsSpeed() override;
    float GetSecondsPerLeg(CBrickPlugInMoveBetweenPoints* plugIn) override;
    float m_Speed = 0.2f;  // "Speed": legs per second
};

class CBrickPlugInMoveBetweenPoints : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveBetweenPoints, CBrickPlugIn)
    CBrickPlugInMoveBetweenPoints();
    ~CBrickPlugInMoveBetweenPoints() override;

    enum { eStopAtEnd = -1, eStopNever = -2 };
    enum { eStartRelativeAlongLine = 0, eStartInSync = 1, eStartFromPoint1 = 2 };

    // The defaults, with "Point 2" 100 pixels right of the brick's start.
    void ResetToDefault() override;
    // "Time To Complete One Leg" and "Time To Compleat One Leg" make a seconds-per-leg speed.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    // An update whose points are not found moves nothing.
    void Update(CUpdateParams* params) override;
    // Takes progress, offset and leg length from where the brick stands (at the first update
    // that finds both points, when a point is missing now).
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CScriptPosition* m_pPoint1 = nullptr;                // "Point 1": owned
    CScriptPosition* m_pPoint2 = nullptr;                // "Point 2": owned
    CMoveBetweenPointsSpeed* m_pSpeed = nullptr;         // "Speed": owned
    float m_Stop = float(eStopNever);                    // "Stop": legs, or eStopAtEnd, eStopNever
    float m_EaseInOut = 20.0f;                           // "Ease InOut": percent
    unsigned int m_StartType = eStartRelativeAlongLine;  // "Start Type": item of StartTypeArray

    float m_LegsTravelled = 0.0f;  // -1: finished at an end
    float m_Progress = 0.0f;       // 0 at point 1, 1 at point 2
    float m_Direction = 1.0f;
    CFPoint m_Offset{-99999.0f, -99999.0f};
    float m_LegLength = 0.0f;
    bool m_HaveReference = false;

private:
    bool TakeReference();
};

// An eased move from where the brick stood at the restart to "End Point" in a fixed time.
class CBrickPlugInMoveToPoint : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveToPoint, CBrickPlugIn)
    CBrickPlugInMoveToPoint();
    ~CBrickPlugInMoveToPoint() override;

    // The defaults, with "End Point" 100 pixels right of the brick's start.
    void ResetToDefault() override;
    // Reports done from the update that reaches the end until restarted.
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CScriptPosition* m_pEndPoint = nullptr;  // "End Point": owned
    float m_TimeToComplete = 2.0f;           // "Time To Complete": seconds (0 runs as 0.0001)
    float m_EaseInOut = 20.0f;               // "Ease InOut": percent

    float m_Progress = 0.0f;
    CFPoint m_StartPosition;
    bool m_HaveStart = false;  // the restart found the brick's sprite
};

// Walks towards "End Point" at "Speed"; done one update after arriving, never while blocked.
class CBrickPlugInMoveToPointAtConstantSpeed : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveToPointAtConstantSpeed, CBrickPlugIn)
    CBrickPlugInMoveToPointAtConstantSpeed();
    ~CBrickPlugInMoveToPointAtConstantSpeed() override;

    void ResetToDefault() override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;  // nothing
    void EditorDraw(CEditorDrawParams* params) override;

    CScriptPosition* m_pEndPoint = nullptr;   // "End Point": owned
    float m_Speed = 20.0f;                    // "Speed": pixels per second
    bool m_CanMoveThroughOtherBricks = true;  // "Can Move Through Other Bricks"
};

// Moves straight away from "Point To Avoid" until "Desired Distance" from it or until
// "Maximum Movement" is spent (0: "Infinite", "Unlimited"). Standing exactly on the point it does
// not move: no direction leads away.
class CBrickPlugInMoveAwayFromPointAtConstantSpeed : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveAwayFromPointAtConstantSpeed, CBrickPlugIn)
    CBrickPlugInMoveAwayFromPointAtConstantSpeed();
    ~CBrickPlugInMoveAwayFromPointAtConstantSpeed() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CScriptPosition* m_pPointToAvoid = nullptr;  // "Point To Avoid": owned
    float m_DesiredDistance = 200.0f;            // "Desired Distance": pixels, 0 "Infinite"
    float m_MaximumMovement = 0.0f;              // "Maximum Movement": pixels, 0 "Unlimited"
    float m_Speed = 50.0f;                       // "Speed": pixels per second
    bool m_CanMoveThroughOtherBricks = true;     // "Can Move Through Other Bricks"

    float m_DistanceMoved = 0.0f;
};

// Travels along "Angle" (degrees, 0 right, 90 down) at "Speed" until "Stop After" pixels; the
// three expressions are evaluated anew every update.
class CBrickPlugInMoveInDirection : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveInDirection, CBrickPlugIn)
    CBrickPlugInMoveInDirection();
    ~CBrickPlugInMoveInDirection() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    CExpression* m_pSpeed = nullptr;          // "Speed": pixels per second
    CExpression* m_pAngle = nullptr;          // "Angle": degrees
    CExpression* m_pStopAfter = nullptr;      // "Stop After": pixels
    bool m_CanMoveThroughOtherBricks = true;  // "Can Move Through Other Bricks"

    float m_DistanceMoved = 0.0f;
};
