// The tutorials' stand-in: no pages; display requests are only counted.
#include "game/frontend/Tutorials.h"

#include "game/core/StandInClass.h"

IMPLEMENT_PERSISTENT_CLASS(CTutorial, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CTutorial)

unsigned int CTutorial::s_NumDisplayRequests = 0;
unsigned int CTutorial::s_LastDisplayRequest = 0;

void CTutorial::Display(unsigned int index, bool)
{
    ++s_NumDisplayRequests;
    s_LastDisplayRequest = index;
}

CTutorialArray* CTutorialArray::Instance()
{
    static CTutorialArray s_Array;
    return &s_Array;
}
