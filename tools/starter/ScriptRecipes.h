// The building blocks of brick scripts shared by the level recipes and the campaign's planets:
// the script root, a sequence of steps and the ways a script names a brick.
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"

// A brick's script root holding the plug-ins, all running side by side.
COverride Script(std::vector<CRecipeObject> plugIns);
// Steps run one after another; "When Done" says what follows the last ("Stop", "Repeat Sequence").
CRecipeObject Sequence(std::vector<CRecipeObject> steps, const char* whenDone = "Stop");
// The brick (or named object) of that scripting name, as a target and as a position.
CRecipeObject Ref(const std::string& name);
CRecipeObject Named(const std::string& name);
// The brick's own variable of that name.
CRecipeObject Local(const std::string& name);
