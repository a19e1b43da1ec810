// The particle systems bricks run from their scripts (list "ParticleSystem",
// "Resources/<name>.ParticleSystem.txt").
#include <string>

#include "StarterAreas.h"

namespace {

// A float array property in block form: the element key once per value.
std::string Floats(const char* element, std::vector<const char*> values)
{
    std::string text = "Array\n{\n";
    if (values.size() > 1)
        text += "Item Count=" + std::to_string(values.size()) + "\n";
    for (const char* v : values)
        text += std::string(element) + "=" + v + "\n";
    return text + "}";
}

}  // namespace

std::vector<CObjectRecord> ParticleSystemRecords()
{
    return {
        // Item 0, what a new brick plug-in runs: a gentle puff of soft blur particles.
        {"CParticleSystem",
         "Resources/!Default.ParticleSystem.txt",
         {{"Generate Counts", Floats("Generate Count", {"20"})},
          {"How Long To Generate", "2"},
          {"Speed", "24"},
          {"Speed Range", "30"},
          {"Particle Definitions",
           std::vector<CRecipeObject>{
               Nested("CParticleDefinition", {{"Time To Live", "1.2"},
                                              {"Sequence", "ParticleBasicBlur"},
                                              {"Scales", Floats("Scale", {"0.6", "1.4"})},
                                              {"Alphas", Floats("Alpha", {"255", "0"})}})}}}},
        // Rising bubbles from the edge of a ring: small fast ones and large slow ones in turn,
        // drifting up against a little gravity that pulls them back.
        {"CParticleSystem",
         "Resources/Particle Systems/Deep Bubbles.ParticleSystem.txt",
         {{"Generate Counts", Floats("Generate Count", {"6", "14", "6"})},
          {"How Long To Generate", "120"},
          {"Speed", "30"},
          {"Speed Range", "40"},
          {"Angle Range Minimum", "-25"},
          {"Angle Range Maximum", "25"},
          {"Emit From", "Emit From Egde Of Polygon"},
          {"Particle Definitions",
           std::vector<CRecipeObject>{
               Nested("CParticleDefinition",
                      {{"Time To Live", "2.5"},
                       {"Sequence", "UnderwaterBlueSmall"},
                       {"Draw Blend Mode", "Normal"},
                       {"Gravity", "6"},
                       {"Alphas", Floats("Alpha", {"0", "255", "255", "0"})},
                       {"Direction Over Time", "Add Relative Angle"},
                       {"Angles", Floats("Angle", {"40"})}}),
               Nested("CParticleDefinition",
                      {{"Time To Live", "3.5"},
                       {"Sequence", "UnderwaterBlueParticle"},
                       {"Gravity", "3"},
                       {"Scales", Floats("Scale", {"0.5", "1"})},
                       {"Alphas", Floats("Alpha", {"200", "0"})},
                       {"Speed Multipliers", Floats("Speed Multiplier", {"1", "0.4"})}})}}}},
        // Embers rising off a smouldering brick: flame flecks and gold sparks that climb, slow and
        // fade, for as long as the brick stands.
        {"CParticleSystem",
         "Resources/Particle Systems/Embers.ParticleSystem.txt",
         {{"Generate Counts", Floats("Generate Count", {"3", "5", "3"})},
          {"How Long To Generate", "600"},
          {"Speed", "22"},
          {"Speed Range", "60"},
          {"Angle Range Minimum", "-30"},
          {"Angle Range Maximum", "30"},
          {"Emit From", "Emit From Egde Of Polygon"},
          {"Particle Definitions",
           std::vector<CRecipeObject>{
               Nested("CParticleDefinition", {{"Time To Live", "1.4"},
                                              {"Sequence", "Effects/Sparks/Thruster Flame"},
                                              {"Gravity", "-4"},
                                              {"Scales", Floats("Scale", {"0.9", "0.3"})},
                                              {"Alphas", Floats("Alpha", {"0", "255", "0"})}}),
               Nested("CParticleDefinition", {{"Time To Live", "1"},
                                              {"Sequence", "Effects/Sparks/Spark Gold"},
                                              {"Scales", Floats("Scale", {"0.7", "0.2"})},
                                              {"Alphas", Floats("Alpha", {"255", "0"})},
                                              {"Speed Multipliers", Floats("Speed Multiplier", {"1.4", "0.5"})}})}}}},
    };
}
