// The mimic-movement plug-in: a brick that copies a guide's displacement since the restart,
// mirrored, scaled by a strategy object and rotated, from where the brick stood at the restart.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"
#include "runtime/Rect.h"

class CBrickPlugInMimicMovement;

// Scales a displacement in place.
class CScaleType : public CObject {
    DECLARE_PERSISTENT_CLASS(CScaleType, CObject)
    CScaleType();
    ~CScaleType() override;
    virtual void ApplyScale(CBrickPlugInMimicMovement* mimic, CFPoint* displacement) = 0;
};

class CScaleTypeProportionate : public CScaleType {
    DECLARE_PERSISTENT_CLASS(CScaleTypeProportionate, CScaleType)
    CScaleTypeProportionate();
    ~CScaleTypeProportionate() override;
    void ApplyScale(CBrickPlugInMimicMovement* mimic, CFPoint* displacement) override;

    float m_By = 1.0f;  // "by"
};

class CScaleTypeStretched : public CScaleType {
    DECLARE_PERSISTENT_CLASS(CScaleTypeStretched, CScaleType)
    CScaleTypeStretched();
    ~CScaleTypeStretched() override;
    void ApplyScale(CBrickPlugInMimicMovement* mimic, CFPoint* displacement) override;

    float m_HorizontalBy = 1.0f;  // "Horizontal by"
    float m_VerticalBy = 1.0f;    // "Vertical by"
};

// Blends from "Minimum" at the reference point to "Maximum" 600 pixels from it (and on past it),
// by the distance from the reference to the brick's start; unchanged when the reference is missing.
class CScaleTypeBasedOnDistance : public CScaleType {
    DECLARE_PERSISTENT_CLASS(CScaleTypeBasedOnDistance, CScaleType)
    CScaleTypeBasedOnDistance();
    ~CScaleTypeBasedOnDistance() override;
    void ApplyScale(CBrickPlugInMimicMovement* mimic, CFPoint* displacement) override;

    CScriptReferenceToTarget m_ReferencePoint;  // "Reference Point"
    float m_Minimum = 1.0f;                     // "Minimum"
    float m_Maximum = 2.0f;                     // "Maximum"
};

// Never finishes on its own.
class CBrickPlugInMimicMovement : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMimicMovement, CBrickPlugIn)
    CBrickPlugInMimicMovement();
    ~CBrickPlugInMimicMovement() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    // The guide and a line from it to the brick, for a selected brick.
    void EditorDraw(CEditorDrawParams* params) override;

    CScriptReferenceToTarget m_Guide;         // "Guide"
    CScaleType* m_pScaleMovement = nullptr;   // "Scale Movement": owned
    float m_RotateMovement = 0.0f;            // "Rotate Movement": radians
    bool m_FlipMovementHorizontally = false;  // "Flip Movement Horizontally"
    bool m_FlipMovementVertically = false;    // "Flip Movement Vertically"
    CFPoint m_GuideStartPosition{-99999.0f, -99999.0f};
    CFPoint m_OwnStartPosition{-99999.0f, -99999.0f};
    // A guide that appears only after the restart starts from where it first shows up.
    bool m_GuideStartKnown = false;

private:
    // The guide's position now; false when it cannot be found.
    bool FindGuide(CFPoint* position);
};
