// The brick plug-in kinds that the bricks name in code: the changers (tested by class), the
// poison of the spaceship and movement along a path.
//
// Stand-in until these kinds are built: they exist as abstract classes (no object of them can be
// made, so no brick carries one) and Create makes nothing.
#pragma once

#include "game/script/BrickPlugIns.h"

// Turns its brick into another style after "Updates Until Change" steps.
class CBrickPlugInChangeSelfAfterDelay : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInChangeSelfAfterDelay, CBrickPlugIn)
    CBrickPlugInChangeSelfAfterDelay();
    ~CBrickPlugInChangeSelfAfterDelay() override;
    // A new plug-in for the delay and the style-sheet index; null until the kind exists.
    static CBrickPlugIn* Create(float delay, unsigned int styleIndex);
};

class CBrickPlugInChangeBrick : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInChangeBrick, CBrickPlugIn)
    CBrickPlugInChangeBrick();
    ~CBrickPlugInChangeBrick() override;
};

class CBrickPlugInSpeedUp : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSpeedUp, CBrickPlugIn)
    CBrickPlugInSpeedUp();
    ~CBrickPlugInSpeedUp() override;
};

// The poison a poisonous spaceship puts on a brick.
class CBrickPlugInPoisoned : public CBrickPlugInSpeedUp {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInPoisoned, CBrickPlugInSpeedUp)
    CBrickPlugInPoisoned();
    ~CBrickPlugInPoisoned() override;

    unsigned int m_PoisonedEffectMask = 0;     // "Poisoned Effect Mask": item of the sequence list
    unsigned int m_PoisonedEffectOverlay = 0;  // "Poisoned Effect Overlay"
};

// Moves its brick along a path-polygon brick.
class CBrickPlugInMoveAlongPath : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveAlongPath, CBrickPlugIn)
    CBrickPlugInMoveAlongPath();
    ~CBrickPlugInMoveAlongPath() override;
};
