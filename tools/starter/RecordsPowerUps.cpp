// The power-ups' records: the registry's item 0 (list "PowerUp", "Resources/Power Ups/<name>.PowerUp")
// and the general object that sets how the names of caught power-ups float up.
#include "StarterAreas.h"

std::vector<CObjectRecord> PowerUpRecords()
{
    return {
        // Item 0 of the registry: never a power-up, never drawn by the lottery.
        {"CPowerUpBase", "Resources/Power Ups/!None.PowerUp", {{"Occurrence Frequency Weighting", "0"}}},
        {"CPowerUpTextDisplayOptions",
         "Resources/Power Up Text Display Options.Object.txt",
         {{"Font To Print With", "Power Up Text"}}},
    };
}
