// The registered catalog windows (CatalogWindows.h).
#include "game/core/CatalogWindows.h"

#include "runtime/Fatal.h"

// Tests the pointer from Get() before dereferencing it, so a missing registration ends in a fatal
// message.
CCatalogWindows& CCatalogWindows::Instance()
{
    CCatalogWindows* windows = Get();
    if (!windows)
        FatalSystemMessage("Missing catalog", "No catalog registered its windows.");
    return *windows;
}
