// The generator's recipes for the mascot: the scenes' art and backdrops, the animation records,
// "Mascot Options" and the one HUD panel (MascotArt.cpp).
#pragma once

#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"

std::vector<CSequenceRecipe> MascotSequences();
// The scenes that play themselves, and item 0 ("!None").
std::vector<CObjectRecord> MascotAnimationRecords();
// What names the scenes: the fidget group, the options and the mascot's HUD panel.
std::vector<CObjectRecord> MascotRecords();
