// The generator's recipes for the bricks that act on the level: the gun brick with its ring of
// direction frames, the turret overlay an ordinary shooting brick wears, and the starter levels'
// guns and brick-making bricks (ActionBricks.cpp).
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"

std::vector<CSequenceRecipe> ActionBrickSequences();
// The gun brick's style sheet "Gun".
std::vector<CObjectRecord> ActionBrickRecords();
// The script keys of a cell of a starter level that uses these bricks (empty for the others).
std::vector<COverride> ActionBrickLevelKeys(const std::string& level, int column, int row, char key);
