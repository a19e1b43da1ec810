// The cells, brick scripts and decorations of the levels of Vessa Shallows (levels 4 on), Korrin Deep (levels 4 on),
// Glacis Veil and Pyrrhe Forge.
#include <cstdlib>

#include "Campaign.h"
#include "ScriptRecipes.h"

namespace {

// The group's own cells: the shredder, detonators (off, and armed from the start), blue magnets (the
// second magnetic group), the gold power-up brick, a red brick carrying a space starfish and the space
// starfish's goal.
const std::vector<CCell> kCells = {
    {'r', "CBrickShredder", "Shredder"},
    {'0', "CBrickOnOff", "Detonator"},
    {'1', "CBrickOnOff", "Detonator"},
    {'u', "CBrickMagnetic", "Blue Magnet"},
    {'y', "CBrickPowerup", "PowerUpYellow", "Extra Ball"},
    {'s', "CBrickNormal", "Normal/Red"},
    {'p', "CBrickStarfishGoal", "Space Goal"},
};

// The levels this group designs: Vessa Shallows and Korrin Deep from level 4, Glacis Veil and
// Pyrrhe Forge whole.
bool OwnLevel(const std::string& level)
{
    const auto numberAfter = [&level](const std::string& planet) {
        const std::string prefix = "Rounds/" + planet + "/Level ";
        return level.rfind(prefix, 0) == 0 ? std::strtoul(level.c_str() + prefix.size(), nullptr, 10) : 0ul;
    };
    return numberAfter("Vessa Shallows") >= 4 || numberAfter("Korrin Deep") >= 4 || numberAfter("Glacis Veil") >= 1 ||
           numberAfter("Pyrrhe Forge") >= 1;
}

std::vector<COverride> ScriptKeys(const std::string& level, int, int, char key)
{
    if (!OwnLevel(level))
        return {};
    switch (key) {
    case '1':  // armed when the round starts: one hit disarms it
        return {{"Activated", "1"}};
    case 's':  // the space starfish rides to the nearest ball when its brick breaks
        return {Script({Nested("CBrickPlugInStarFish", {{"Type", "Actual Starfish"},
                                                        {"Animation", Nested("CSyncWithBrickFrameSelector",
                                                                             {{"Image", "Starfish4 Space"}})}})})};
    case 'Q':  // each hit pushes out a red brick, three in all
        return {{"Generate Brick Style", "Normal/Red"}, {"Number of bricks to generate", "3"}};
    default: return {};
    }
}

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup VessaGroup() { return {kCells, &ScriptKeys, &DecorationKeys}; }
