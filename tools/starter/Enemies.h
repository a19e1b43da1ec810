// The generator's recipes for the enemies and prizes: the spaceships, the slayer, the starfish and
// their goals (Enemies.cpp), and the starter levels' cells that carry a starfish.
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"

std::vector<CSequenceRecipe> EnemySequences();
// The style sheets "Poisonous Spaceship" (with both templates), "Bombing Spaceship", "Slayer",
// "Starfish Goal" and "Space Goal", and the tutorial "Starfish".
std::vector<CObjectRecord> EnemyRecords();
// The keys of a starter level's cell that carries a starfish (empty for the others).
std::vector<COverride> EnemyLevelKeys(const std::string& level, int column, int row, char key);
