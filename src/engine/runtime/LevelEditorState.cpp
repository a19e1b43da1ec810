// The level editor's open state as the editor reports it through its hook.
#include "runtime/LevelEditorState.h"

namespace {

CLevelEditorActiveHook s_LevelEditorActiveHook = nullptr;

}  // namespace

CLevelEditorActiveHook SetLevelEditorActiveHook(CLevelEditorActiveHook hook)
{
    const CLevelEditorActiveHook old = s_LevelEditorActiveHook;
    s_LevelEditorActiveHook = hook;
    return old;
}

bool IsLevelEditorActive() { return s_LevelEditorActiveHook && s_LevelEditorActiveHook(); }
