// The brick plug-in kinds that the bricks name in code: the changers (tested by class) and
// movement along a path (the poison of the spaceship is in script/BrickPlugInSpeedUp.h).
//
// Stand-in until these kinds are built: they exist as abstract classes (no object of them can be
// made, so no brick carries one) and Create makes nothing.
#pragma once

#include "game/script/BrickPlugIns.h"
#include "game/script/BrickPlugInSpeedUp.h"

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

// Moves its brick along a path-polygon brick.
class CBrickPlugInMoveAlongPath : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInMoveAlongPath, CBrickPlugIn)
    CBrickPlugInMoveAlongPath();
    ~CBrickPlugInMoveAlongPath() override;
};
