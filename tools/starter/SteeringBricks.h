// The generator's recipes for the bricks that steer the game: the ball deflector, the ball factory
// and the floating ball, the magnets of two groups, the rail and the nudge (SteeringBricks.cpp).
#pragma once

#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"
#include "Synth.h"

std::vector<CSequenceRecipe> SteeringBrickSequences();
std::vector<CSoundRecipe> SteeringBrickSoundRecipes();
// Their style sheets.
std::vector<CObjectRecord> SteeringBrickRecords();
