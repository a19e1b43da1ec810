// The keys of the starter levels' changer and change-area bricks.
#include "StarterAreas.h"

// Korrin Deep 2: the changer in the middle of the green bottom row turns the greens beside it
// into three-hit bricks, wave by wave, when it breaks; the change area in the fuse line above
// turns the bricks around it yellow.
std::vector<COverride> ChangerScriptKeys(const std::string& level, int, int, char key)
{
    if (level != "Rounds/Korrin Deep/Level 2")
        return {};
    if (key == 'V') {
        std::vector<CRecipeObject> plugIns;
        plugIns.push_back(Nested("CBrickPlugInChangeNeighborsWhenDestroyed",
                                 {{"Change To Brick Style", "Three Hit"}, {"Change From Brick Style", "Normal/Green"}}));
        return {{"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::move(plugIns)}})}};
    }
    if (key == 'A')
        return {{"Change To Brick Style", "Normal/Yellow"}};
    return {};
}
