// The brick scripts of the starter levels whose bricks orbit, follow a path or mimic another.
#pragma once

#include <string>
#include <vector>

#include "ObjectRecords.h"

// The keys the cell adds in the level (its name, path points and script); none for other cells.
std::vector<COverride> PathOrbitMimicScriptKeys(const std::string& level, int column, int row, char key);
