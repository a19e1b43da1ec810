// The front end's records: the general objects the statistics, the rank count, the HUD and the
// achievement and tutorial displays read ("Resources/<name>.Object.txt", the list "General
// Objects"), and the standard quest with its planets (list "Quests").
#include "StarterAreas.h"
#include "object/ClassInfoList.h"

namespace {

// Whether the class of a later issue is registered (its data is then in the lists too).
bool ClassExists(const char* name) { return GetClassInfoList()->Find(name, nullptr) != nullptr; }

// One rank: its name and the points that hold it.
CRecipeObject Rank(const char* name, const char* points)
{
    return Nested("CRank", {{"Name", name}, {"Experience Points", points}});
}

// One planet of the quest: after how many finished planets it opens, its three pictures, and
// the level set it plays and its background once the issues that make them are in (level sets
// come with CRoundSetSeparateFiles, backgrounds with the music pickers).
CRecipeObject Planet(const std::string& name, const char* description, const char* unlockAfter, const char* difficulty)
{
    std::vector<COverride> keys = {{"Display Name", name},
                                   {"Description", description},
                                   {"Unlock After Completing", unlockAfter},
                                   {"Small Planet Image", "Planets/" + name + " Small"},
                                   {"Medium Planet Image", "Planets/" + name + " Medium"},
                                   {"Large Planet Image", "Planets/" + name + " Large"},
                                   {"Difficulty", difficulty}};
    if (ClassExists("CRoundSetSeparateFiles"))
        keys.push_back({"Round Set", "Round Sets/" + name});
    if (ClassExists("CMusicPickerChooseMusic"))
        keys.push_back({"Environments", "Array\n{\nEnvironment=Backgrounds/" + name + "\n}"});
    return Nested("CPlanetInfo", std::move(keys));
}

}  // namespace

std::vector<CObjectRecord> FrontEndRecords()
{
    return {
        // Item 0 of the achievement and tutorial lists: none (a tutorial index 0 shows nothing).
        {"CAchievement", "Resources/!None.Achievement.txt", {}},
        {"CTutorial", "Resources/!None.Tutorial.txt", {}},
        {"CAchievementDisplayOptions",
         "Resources/Achievement Display Options.Object.txt",
         {{"Just Earned Text", "Trophy earned!"}}},
        {"CTutorialDisplayOptions",
         "Resources/Tutorial Display Options.Object.txt",
         {{"JWindow Skin Theme", "Orbalith"}, {"Title Font", "Fonts/Tutorial Title"}}},
        // Every player starts as a cadet with the default ship and the ion sphere.
        {"CRanks",
         "Resources/Ranks.Object.txt",
         {{"Ranks",
           std::vector<CRecipeObject>{Rank("Cadet", "0"), Rank("Pilot", "25"), Rank("Wing Leader", "75"),
                                      Rank("Commodore", "160"), Rank("Admiral", "300")}},
          {"End Of Level Xp Display", "End Of Level Xp Display"},
          {"Point Counted Sound", "Ring Counted"},
          {"Ship Unlocked Sequence", "Menus/Sparkle"},
          {"Ball Unlocked Sequence", "Menus/Sparkle"},
          {"PreUnlocked Ships", "Array\n{\nPreUnlocked Ship=Default Player Ship\n}"},
          {"PreUnlocked Balls", "Array\n{\nPreUnlocked Ball=Ball\n}"}}},
        {"CUILayout",
         "Resources/UI Layout.Object.txt",
         {{"ScoreBoard Layout",
           Nested("CScoreBoardLayout", {{"Numbers Font", "Fonts/HUD Number"},
                                        {"Label Font", "Fonts/HUD Label"},
                                        {"Highlighted Numbers Font", "Fonts/HUD Number Highlighted"},
                                        {"Level Name Font", "Fonts/HUD Level Name"},
                                        {"Number Changed Effect", "HUD/Number Changed"}})},
          {"Riv-O-Zodeze", Nested("CRivOZodezeLayout", {{"Skin Theme", "Riv-O-Zodeze"}})},
          {"Overlay Text Layout", Nested("COverlayTextLayout", {{"Font", "Fonts/Overlay Text"}, {"Skin Theme", "Orbalith"}})},
          {"Respawn Ship Message", "Click to bring your ship back"},
          {"Respawn Ship Font", "Fonts/HUD Respawn"},
          {"Respawn Ship Message Position", "320,420"},
          {"Planet Unlocked Sequence", "Menus/Sparkle"},
          {"Winner Revealed Effect", "Menus/Sparkle"},
          {"Level Winner Sound", "Ring Counted"},
          {"Match Winner Sound", "Ring Counted"},
          {"Match Trophy Sequence", "Menus/Match Trophy"}}},
        // The standard quest.
        {"CQuest",
         "Resources/Quests/Orbalith Quenzara.Quest.txt",
         {{"Display Name", "Orbalith Quenzara"},
          {"Description", "Sail the ocean planets of the Quenzara reach and break every lattice on the way."},
          {"Quest Image", "Planets/Vessa Shallows Small"},
          {"Planets",
           std::vector<CRecipeObject>{
               Planet("Vessa Shallows", "Warm turquoise seas over white sand. A gentle start.", "0", "2"),
               Planet("Korrin Deep", "Cold trenches under violet storms. The lattice grows teeth.", "1", "4")}}}},
    };
}
