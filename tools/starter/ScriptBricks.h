// The generator's recipes for the bricks and plug-ins that exist for level scripts, and the
// starter levels' scripts that use them (ScriptBricks.cpp, ScriptLevels.cpp).
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"

std::vector<CSequenceRecipe> ScriptBrickSequences();
// The speed-up trail's generator and the switch's and marker's style sheets.
std::vector<CObjectRecord> ScriptBrickRecords();
// The script keys of a cell of a starter level that uses these bricks (empty for the others).
std::vector<COverride> ScriptBrickLevelKeys(const std::string& level, int column, int row, char key);
