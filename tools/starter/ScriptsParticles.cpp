// Brick scripts that run particle systems.
#include "StarterAreas.h"

// Korrin Deep 3: the bonus brick in the crown's heart streams deep bubbles while it stands.
std::vector<COverride> ParticleScriptKeys(const std::string& level, int column, int row, char key)
{
    if (level == "Rounds/Korrin Deep/Level 3" && key == '&' && column == 7 && row == 4) {
        CRecipeObject bubbles =
            Nested("CBrickPlugInParticleSystem", {{"Particle System", "Particle Systems/Deep Bubbles"}});
        std::vector<CRecipeObject> plugIns;
        plugIns.push_back(std::move(bubbles));
        return {{"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::move(plugIns)}})}};
    }
    return {};
}
