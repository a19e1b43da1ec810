// The registered level-editor hooks (LevelEditorHooks.h).
#include "game/core/LevelEditorHooks.h"

#include "runtime/Fatal.h"

CLevelEditorHooks& CLevelEditorHooks::Instance()
{
    CLevelEditorHooks* hooks = Get();
    if (!hooks)
        FatalSystemMessage("Missing level editor", "No level editor registered its hooks.");
    // The fatal message ends a program that has no registered hooks, so the pointer is set here.
    return *hooks;
}
