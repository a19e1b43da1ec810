// Whether the level editor is open. The level editor sits above every engine area, so it
// installs the answer here at start-up; until it does (and in programs without it) the level
// editor is never open. Layout items draw untransformed while it is open, frames rebuild
// themselves after an option changes, and buttons take their editor keys.
#pragma once

using CLevelEditorActiveHook = bool (*)();

// Installs the answer (null: never open); returns the one installed before.
CLevelEditorActiveHook SetLevelEditorActiveHook(CLevelEditorActiveHook hook);

// True while the level-editor window exists.
bool IsLevelEditorActive();
