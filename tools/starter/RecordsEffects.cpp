// The effects' records: the particle generators of spark bursts (list "Particle Generators",
// "Resources/<name>.PGen") and the background definitions (list "Background Definition",
// "Resources/<name>.Background") with their music.
#include <cstdio>
#include <string>

#include "Campaign.h"
#include "StarterAreas.h"

namespace {

// One weighted particle type of a generator.
CRecipeObject Type(const char* sequence, unsigned int weight)
{
    return Nested("CParticleType", {{"Particle Type", sequence}, {"Weight", std::to_string(weight)}});
}

// A generator: count, speed in pixels per second, cone in degrees, fading share, types.
CObjectRecord Generator(const std::string& name, unsigned int particles, float velocity, float coneDegrees,
                        float fade, std::vector<CRecipeObject> types)
{
    char cone[32];
    std::snprintf(cone, sizeof cone, "%.9g", double(coneDegrees) * 3.14159265358979 / 180.0);
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.9g", double(velocity));
    char fading[32];
    std::snprintf(fading, sizeof fading, "%.9g", double(fade));
    return {"CParticleGeneratorInfo",
            "Resources/" + name + ".PGen",
            {{"Particles", std::to_string(particles)},
             {"Velocity", speed},
             {"Cone Angle", cone},
             {"Particle Types", std::move(types)},
             {"Fraction Of Life Spent Fading Out", fading}}};
}

// The music of a background: one song for the full and medium mixes, another for ambient.
CRecipeObject Music(const char* mix, const char* ambient)
{
    return Nested("CMusicMixerData", {{"Full Mix Song", mix}, {"Med Mix Song", mix}, {"Ambient Song", ambient}});
}

constexpr const char* kGold = "Effects/Sparks/Spark Gold";
constexpr const char* kTeal = "Effects/Sparks/Spark Teal";
constexpr const char* kIce = "Effects/Sparks/Spark Ice";
constexpr const char* kMagenta = "Effects/Sparks/Spark Magenta";
constexpr const char* kFlame = "Effects/Sparks/Thruster Flame";
constexpr const char* kRecall = "Effects/Sparks/Recall Glow";
constexpr const char* kBlur = "ParticleBasicBlur";

}  // namespace

std::vector<CObjectRecord> EffectRecords()
{
    std::vector<CObjectRecord> records = {
        // ---- Particle generators ----
        // Item 0: a burst of nothing.
        Generator("!None", 0, 0.0f, 360.0f, 0.0f, {}),
        Generator("Ship Thruster", 2, 70.0f, 30.0f, 0.5f, {Type(kFlame, 3), Type(kGold, 1)}),
        Generator("Ball Hit Ship Small", 4, 90.0f, 120.0f, 0.4f, {Type(kTeal, 2), Type(kIce, 1)}),
        Generator("Ball Hit Wall", 6, 110.0f, 150.0f, 0.4f, {Type(kIce, 2), Type(kBlur, 1)}),
        Generator("Ball Hit Wall Small", 3, 80.0f, 150.0f, 0.4f, {Type(kIce, 1)}),
        Generator("Ball Hit Brick", 8, 120.0f, 360.0f, 0.35f, {Type(kGold, 2), Type(kTeal, 1), Type(kBlur, 1)}),
        Generator("Ball Hit Brick Small", 4, 90.0f, 360.0f, 0.35f, {Type(kGold, 1), Type(kTeal, 1)}),
        // Spelt as the game asks for it.
        Generator("Recall Balll", 3, 40.0f, 360.0f, 0.5f, {Type(kRecall, 1)}),
        Generator("Ship Recall", 12, 80.0f, 360.0f, 0.5f, {Type(kRecall, 2), Type(kIce, 1)}),
        Generator("brick layer", 5, 70.0f, 360.0f, 0.4f, {Type(kGold, 2), Type(kBlur, 1)}),
        Generator("Effects/Particle Generators/Bricks/Brick Change Type", 10, 60.0f, 360.0f, 0.5f,
                  {Type(kTeal, 1), Type(kMagenta, 1), Type(kBlur, 1)}),
        Generator("Effects/Particle Generators/stinger missiles", 2, 30.0f, 60.0f, 0.6f,
                  {Type(kFlame, 2), Type(kBlur, 1)}),
        // The trail that ball plug-ins with art of their own stream behind the ball.
        Generator("Effects/Particle Generators/Ball Plug-In Trail", 2, 25.0f, 40.0f, 0.6f,
                  {Type(kMagenta, 2), Type(kGold, 1), Type(kBlur, 1)}),

        // ---- Background definitions ----
        // Item 0: no pictures; the playfield shows the level's colour.
        {"CBackgroundDefinition", "Resources/!None.Background", {}},
        // The background of levels that name none of their own; levels with the default picker
        // play the playfield's common music over it.
        {"CBackgroundDefinition",
         "Resources/Common.Background",
         {{"Background Image", "Backgrounds/Common"}, {"Music Tracks", Music("Song 1.ogg", "Ambient.ogg")}}},
        // Levels on it show their own canvas colour.
        {"CBackgroundDefinition", "Resources/Canvas.Background", {{"Music Tracks", Music("Song 2.ogg", "Ambient.ogg")}}},
        // Behind the menus and the end-of-level windows: the whole screen, no scoreboard.
        {"CBackgroundDefinition",
         "Resources/Main Menu.Background",
         {{"Background Image", "Backgrounds/Main Menu"},
          {"Show Scoreboard", "0"},
          {"Music Tracks", Music("Theme.ogg", "Theme.ogg")}}},
        // The planet screens' fallback example brick.
        {"CBackgroundDefinition",
         "Resources/Alien.Background",
         {{"Background Image", "Backgrounds/Alien"},
          {"Music Tracks", Music("Alien.ogg", "Ambient.ogg")},
          {"Example Brick Sequence", "Backgrounds/Alien Example Brick"}}},
        {"CBackgroundDefinition",
         "Resources/Backgrounds/Vessa Shallows.Background",
         {{"Background Image", "Backgrounds/Vessa Shallows"},
          {"Music Tracks", Music("Song 1.ogg", "Ambient.ogg")},
          {"Sprite Generators", VessaShallowsCreatures()},
          {"Example Brick Sequence", "Backgrounds/Alien Example Brick"}}},
        {"CBackgroundDefinition",
         "Resources/Backgrounds/Korrin Deep.Background",
         {{"Background Image", "Backgrounds/Korrin Deep"},
          {"Music Tracks", Music("Song 2.ogg", "Ambient.ogg")},
          {"Sprite Generators", KorrinDeepCreatures()},
          {"Example Brick Sequence", "Backgrounds/Alien Example Brick"}}},
    };
    // The campaign's other planets: their own picture, music and creatures.
    for (const CPlanetRecipe& planet : CampaignPlanets()) {
        if (planet.m_Look == EPlanetLook::eOwn)
            continue;
        const std::string name = planet.m_Name;
        std::vector<COverride> keys = {{"Background Image", "Backgrounds/" + name},
                                       {"Music Tracks", Music(planet.m_Music, "Ambient.ogg")}};
        if (planet.m_Creatures == ECreatureSet::eShallows)
            keys.push_back({"Sprite Generators", VessaShallowsCreatures()});
        else if (planet.m_Creatures == ECreatureSet::eDeep)
            keys.push_back({"Sprite Generators", KorrinDeepCreatures()});
        keys.push_back({"Example Brick Sequence", "Backgrounds/Alien Example Brick"});
        records.push_back({"CBackgroundDefinition", "Resources/Backgrounds/" + name + ".Background", std::move(keys)});
    }
    return records;
}
