// The generator's recipes for the bricks that act on play: the factory and its shutdown brick,
// the splitter, the teleporter entrance and exit, the speed changer and the trapped ball (art and
// style sheets), and the keys their cells take in the starter levels (PlayBricks.cpp).
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"

std::vector<CSequenceRecipe> PlayBrickSequences();
// The style sheets "Factory", "Factory Shutdown", "Splitter", "Teleporter Entrance",
// "Teleporter Exit", "Speed Changer" and "Trapped Ball".
std::vector<CObjectRecord> PlayBrickRecords();
// The keys of a starter level's cell holding one of these bricks (empty for the others).
std::vector<COverride> PlayBrickLevelKeys(const std::string& level, int column, int row, char key);
