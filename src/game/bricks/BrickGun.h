// The gun brick: a nearly indestructible brick whose art is a ring of direction frames, turned to
// its "Angle" every step (the fire-projectile plug-in aims it), and its style sheet.
#pragma once

#include "game/bricks/BrickKinds.h"

class CBrickStyleSheetGun : public CBrickStyleSheetNearlyIndestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetGun, CBrickStyleSheetNearlyIndestructible)
    CBrickStyleSheetGun();
    ~CBrickStyleSheetGun() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickGun : public CBrickNearlyIndestructible {
    DECLARE_PERSISTENT_CLASS(CBrickGun, CBrickNearlyIndestructible)
    CBrickGun();
    ~CBrickGun() override;
    CJString GetFriendlyName() override;
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // The nearly indestructible start, then the frame of the angle.
    void InitializeBrick() override;
    void UpdateBrick() override;
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;

    // Layer 0 shows the frame whose direction is nearest the angle: frame 0 covers the angles
    // within half a frame of 0 and the frames go round clockwise. Nothing without a sprite or
    // without frames.
    void SetFrameFromAngle();

    float m_Angle = 0.0f;  // "Angle", radians: 0 right, clockwise on screen
};
