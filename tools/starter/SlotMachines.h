// The generator's recipes for the slot machine: its reel well, reel strip, empty-slot symbol,
// bezel and jackpot flash, its sounds and its style sheet (SlotMachines.cpp).
#pragma once

#include <vector>

#include "ObjectRecords.h"
#include "Pictures.h"
#include "Synth.h"

std::vector<CSequenceRecipe> SlotMachineSequences();
std::vector<CSoundRecipe> SlotMachineSoundRecipes();
// The style sheet "Slot Machine" (group "Slots", list Fire Ball, an empty slot, Expand).
std::vector<CObjectRecord> SlotMachineRecords();
