// The tutorials' stand-in: no pages.
#include "game/frontend/Tutorials.h"

IMPLEMENT_PERSISTENT_CLASS(CTutorial, 1.0f)

void CTutorial::AddProperties() {}
CTutorial::CTutorial() { InitProperties(); }
CTutorial::~CTutorial() { FreeProperties(); }

void CTutorial::Display(unsigned int, bool) {}

CTutorialArray* CTutorialArray::Instance()
{
    static CTutorialArray s_Array;
    return &s_Array;
}
