// The registered front-end windows (GameWindows.h).
#include "game/core/GameWindows.h"

#include "runtime/Fatal.h"

// Hands out the registered front-end windows by reference, after a fatal message when none are
// registered.
CGameWindows& CGameWindows::Instance()
{
    CGameWindows* windows = Get();
    if (!windows)
        FatalSystemMessage("Missing windows", "No front end registered the game's windows.");
    return *windows;
}
