// The generator's recipes for the rings: the spinning gold and silver rings, the sparkle of a
// collected ring, their sounds and the two coin style sheets (Rings.cpp).
#pragma once

#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"
#include "Synth.h"

std::vector<CSequenceRecipe> RingSequences();
std::vector<CSoundRecipe> RingSoundRecipes();
// The style sheets "Coin" (the gold ring) and "CoinSilver" (the look of a ring already found).
std::vector<CObjectRecord> RingRecords();
