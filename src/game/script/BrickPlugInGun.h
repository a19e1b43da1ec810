// The gun plug-in: the turret overlay an ordinary brick shows when something aims it, turned to
// its "Angle"; and the one place the aim of any brick is read and written (a gun brick keeps it
// itself, every other brick in its gun plug-in, added on demand).
#pragma once

#include "game/core/BrickPlugIns.h"

class CBrickPlugInGun : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInGun, CBrickPlugIn)
    CBrickPlugInGun();
    ~CBrickPlugInGun() override;

    // The frame of "Gun Sequence" nearest the angle, over the brick at its drawn position.
    void Draw(CDrawParams* params) override;

    // The brick's first top-level gun plug-in; when it has none, a new one (defaults) appended
    // to its script root. Null only without a brick.
    static CBrickPlugInGun* GetOrAddGunPlugIn(CBrickBase* brick);
    // A gun brick's "Angle", else its gun plug-in's (added when missing). 0 without a brick.
    static float GetGunAngle(CBrickBase* brick);
    static void SetGunAngle(CBrickBase* brick, float angle);
    // The same angle as GetGunAngle, for the editor's drawing: a brick without a gun plug-in
    // answers 0 and gains none (only play adds one to a level).
    static float PeekGunAngle(CBrickBase* brick);
    // The overlay frame for an angle among that many frames: the nearest by rounding, or 0 when
    // the rounding reaches the frame count. Only for a non-zero count.
    static unsigned int FrameForAngle(float angle, unsigned int frames);

    unsigned int m_GunSequence = 0;  // "Gun Sequence": item of the sequence list
    float m_Angle = 0.0f;            // "Angle", radians: 0 right, clockwise on screen
};
