// The brick plug-in kinds that the bricks name in code: the changers (script/BrickPlugInChangers.h)
// and movement along a path (BrickPlugInMoveAlongPath.cpp; the poison of the spaceship is in
// script/BrickPlugInSpeedUp.h).
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"
#include "game/script/BrickPlugInChangers.h"
#include "game/script/BrickPlugInSpeedUp.h"

// "Path Speed Type": 0 "Constant Speed", 1 "Variable Speed" (equal time per side).
extern CCodeTableList PathSpeedTable;
// "Loop Type": 0 "Loop Forward", 1 "Loop Backwards", 2 "Back And Forth", 3 "Forth And Back".
extern CCodeTableList LoopTypeArray;

// Carries its brick along the path of a path polygon brick named by "Path": round and round or
// back and forth, at constant speed along the length or constant time per side, optionally
// eased at the ends of a back-and-forth path, optionally stopping after a number of loops. The
// brick's own place only decides where on the path it starts.
class CBrickPlugInMoveAlongPath : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveAlongPath, CBrickPlugIn)
    enum CLoopType { eLoopForward = 0, eLoopBackwards = 1, eBackAndForth = 2, eForthAndBack = 3 };
    enum CSpeedType { eConstantSpeed = 0, eVariableSpeed = 1 };
    static constexpr float kStopAtEnd = -1.0f;
    static constexpr float kStopNever = -2.0f;

    CBrickPlugInMoveAlongPath();
    ~CBrickPlugInMoveAlongPath() override;

    // The older key "Path Name" names the path brick.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    void Update(CUpdateParams* params) override;
    // Starts where the brick's nearest point on the path lies; never moves the brick.
    void RestartFromBegining(CRestartParams* params) override;
    // The path of a selected brick, in green.
    void EditorDraw(CEditorDrawParams* params) override;

    bool IsBackAndForth() const { return m_LoopType == eBackAndForth || m_LoopType == eForthAndBack; }

    CScriptReferenceToTarget m_Path;       // "Path"
    float m_TimeToCompleteOneLoop = 5.0f;  // "Time To Complete One Loop": seconds
    unsigned int m_PathSpeedType = 0;      // "Path Speed Type"
    float m_Stop = kStopNever;             // "Stop": loops, or "At End" / "Never"
    unsigned int m_LoopType = 0;           // "Loop Type"
    float m_EaseInOut = 20.0f;             // "Ease InOut": percent
    float m_Progress = 0.0f;               // 0 at the start of the path, 1 at its end
    float m_Direction = 1.0f;              // +1 or -1
    float m_LoopsTravelled = 0.0f;         // -1 once finished at an end
};
