// The planets' background creatures: the sprite generators of "Backgrounds/Vessa Shallows" (fish
// near and far, plankton, seaweed and rising bubbles along the floor) and "Backgrounds/Korrin Deep" (a flock of
// lantern boids, debris that starts in the crown jewel of its third level, flaring vents), and the
// name that jewel carries.
#include <cstdio>
#include <string>

#include "StarterAreas.h"

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Radians(double degrees) { return Number(degrees * 3.14159265358979 / 180.0); }

// The sprite layers by their rows of the layer table.
constexpr const char* kBackground = "Background Sprites";
constexpr const char* kWayBack = "WayBackground Sprites";

// Count copies of the prototype in a layer.
CRecipeObject Generator(CRecipeObject type, unsigned int count, const char* layer)
{
    return Nested("CBackgroundSpriteGenerator", {{"Type", std::move(type)}, {"Count", std::to_string(count)}, {"Layer", layer}});
}

// One strand rooted at (x, y) on the floor, its blades leaning from left over up to right.
CRecipeObject SeaweedStrand(int x, int y, unsigned int pieces, double tidePeriod)
{
    return Generator(Nested("CSeaWeedAI", {{"Sea Weed", Nested("CSeaWeed", {{"Sequence", "Backgrounds/Creatures/Seaweed"},
                                                                         {"Sequence Starting Angle", Radians(180.0)},
                                                                         {"Sequence Ending Angle", Radians(360.0)},
                                                                         {"Position", std::to_string(x) + "," + std::to_string(y)},
                                                                         {"Tide Frequency", Number(tidePeriod)},
                                                                         {"Length", "10"},
                                                                         {"Num Pieces", std::to_string(pieces)}})}}),
                     1, kBackground);
}

// Bubbles rising from a crack in the floor: a stream of small and one of large bubbles.
CRecipeObject Bubbles(int x, int y)
{
    auto stream = [](const char* sequence, const char* rate) {
        return Nested("CSmokeGenerator", {{"Sequence", sequence},
                                          {"Starting Velocity", "0,-90"},
                                          {"Velocity Variance", "40,20"},
                                          {"SpawnRate", rate},
                                          {"SpawnRate Variance", "1"}});
    };
    return Generator(Nested("CSmokeGeneratorAI",
                            {{"Smoke Generator",
                              Nested("CSmokeGeneratorCollection",
                                     {{"Position", std::to_string(x) + "," + std::to_string(y)},
                                      {"Smoke Generator", std::vector<CRecipeObject>{stream("UnderwaterBlueSmall", "4"),
                                                                                      stream("UnderwaterBlueParticle", "2")}}})}}),
                     1, kBackground);
}

CRecipeObject VentFlare(int x, int y, double between, double variation)
{
    return Generator(Nested("CAnimateAtInterval", {{"Sequence", "Backgrounds/Creatures/Vent Flare"},
                                                   {"Position", std::to_string(x) + "," + std::to_string(y)},
                                                   {"Time Between Animations", Number(between)},
                                                   {"Time Variation", Number(variation)}}),
                     1, kBackground);
}

}  // namespace

std::vector<CRecipeObject> VessaShallowsCreatures()
{
    return {
        // Far fish, small and tinted toward the water's blue, behind everything else.
        Generator(Nested("CFishAI", {{"Swim Sequence", "Backgrounds/Creatures/Fish"},
                                     {"Minimum Speed", "12"},
                                     {"Maximum Speed", "22"},
                                     {"Min Distance From Bottom", "160"},
                                     {"Scale", "0.55"},
                                     {"Distant Fish Tint Color", "30,90,140,170"},
                                     {"Tank Size Multiplier", "1.4"}}),
                  4, kWayBack),
        // Near fish in their own colours.
        Generator(Nested("CFishAI", {{"Swim Sequence", "Backgrounds/Creatures/Fish"},
                                     {"Minimum Speed", "25"},
                                     {"Maximum Speed", "45"},
                                     {"Min Distance From Bottom", "120"},
                                     {"Scale", "0.9"}}),
                  3, kBackground),
        Generator(Nested("CPlanktonAI", {{"Sequence", "Backgrounds/Creatures/Plankton"}, {"Min Speed", "3"}, {"Max Speed", "9"}}),
                  24, kBackground),
        SeaweedStrand(40, 598, 6, 9.0),
        SeaweedStrand(170, 598, 5, 11.0),
        SeaweedStrand(300, 599, 6, 10.0),
        SeaweedStrand(455, 598, 7, 12.0),
        SeaweedStrand(590, 599, 5, 8.0),
        Bubbles(110, 590),
        Bubbles(380, 594),
        Bubbles(530, 588),
    };
}

std::vector<CRecipeObject> KorrinDeepCreatures()
{
    return {
        Generator(Nested("CFlockingSimulationAI",
                         {{"Flacking Simulation Generator", Nested("CFlockingSimulation", {{"Sequence", "Backgrounds/Creatures/Boid"},
                                                                                          {"Num Boids", "24"},
                                                                                          {"Center Position", "318,250"},
                                                                                          {"Max Dist From Center", "220"},
                                                                                          {"Min Distance From Bottom", "170"},
                                                                                          {"Velocity", "70"}})}}),
                  1, kWayBack),
        // Debris starts in the crown jewel's polygon where a level has the jewel (anywhere else).
        Generator(Nested("CRandomDebrisAI", {{"Sequence", "Backgrounds/Creatures/Debris"},
                                             {"Path To Confine To", Nested("CScriptReferenceToTarget", {{"Name", "Crown Jewel"}})},
                                             {"Min Speed", "14"},
                                             {"Max Speed", "30"}}),
                  8, kBackground),
        VentFlare(110, 488, 5.0, 3.0),
        VentFlare(505, 524, 7.0, 4.0),
    };
}

std::vector<COverride> CreatureBrickKeys(const std::string& level, int column, int row, char key)
{
    if (level == "Rounds/Korrin Deep/Level 3" && key == '&' && column == 7 && row == 4)
        return {{"Name", "Crown Jewel"}};
    return {};
}
