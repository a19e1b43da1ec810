// The tutorials' stand-in: no pages.
#include "game/frontend/Tutorials.h"

#include "game/core/StandInClass.h"

IMPLEMENT_PERSISTENT_CLASS(CTutorial, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CTutorial)

void CTutorial::Display(unsigned int, bool) {}

CTutorialArray* CTutorialArray::Instance()
{
    static CTutorialArray s_Array;
    return &s_Array;
}
