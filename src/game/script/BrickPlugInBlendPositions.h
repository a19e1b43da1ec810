// Bricks tied to other scripted points: kept at a fixed fraction of the way between two points
// (with an offset that may turn with their line), or at the distances they had from a list of
// points, dragged along like a weight on rods.
#pragma once

#include <vector>

#include "game/core/BrickPlugIns.h"
#include "runtime/Rect.h"

class CScriptPosition;

class CBrickPlugInBlendPositions : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInBlendPositions, CBrickPlugIn)
    CBrickPlugInBlendPositions();
    ~CBrickPlugInBlendPositions() override;

    // Never reports done; does nothing while the brick cannot be moved by plug-ins.
    void Update(CUpdateParams* params) override;
    // Takes the ratio, offset and angle from where the brick stands (later, at the first update
    // that finds both points, when a point is missing now).
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    // The fraction of the way from p1 to p2 at which the point projects onto their line, within
    // 0 to 1 (0 while the two are at most 1 pixel apart, unless the point lies beyond p2); the
    // line's angle (0 to 2 pi) into *angle when not null.
    static float CalculateBlendRatio(const CFPoint& p1, const CFPoint& p2, const CFPoint& point, float* angle);

    CScriptPosition* m_pPoint1 = nullptr;  // "Point 1": owned
    CScriptPosition* m_pPoint2 = nullptr;  // "Point 2": owned
    bool m_Rotate = false;                 // "Rotate"

    CFPoint m_Offset{-99999.0f, -99999.0f};
    float m_BlendRatio = 0.0f;
    float m_ReferenceAngle = 0.0f;  // radians
    bool m_SamePoints = false;
    bool m_HaveReference = false;  // the restart found both points

private:
    bool TakeReference();
};

class CBrickPlugInSpring : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSpring, CBrickPlugIn)
    CBrickPlugInSpring();
    ~CBrickPlugInSpring() override;

    // Never reports done; does nothing while the brick cannot be moved by plug-ins. An empty
    // entry, or one that names nothing found, takes no part; an entry's rest length is taken
    // when it is first found.
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    // "Points List" (elements "Points"): owned, entries may be null.
    CScriptPosition** m_pPoints = nullptr;
    unsigned int m_NumPoints = 0;
    unsigned int m_PointsCapacity = 0;

    // One per point; negative while the point has not been found since the restart.
    std::vector<float> m_RestLengths;

    static constexpr int kMaxPasses = 40;
};
