// The front end's records: the achievements and trophies (list "Achievement"), the general
// objects the statistics, the rank count, the HUD and the achievement and tutorial displays read
// ("Resources/<name>.Object.txt", the list "General Objects"), and the standard quest with its
// planets (list "Quests").
#include <algorithm>

#include "Campaign.h"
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

// One planet of a quest: after how many finished planets it opens, its three pictures, and the
// level set it plays and its background once the issues that make them are in (level sets come
// with CRoundSetSeparateFiles, backgrounds with the music pickers).
CRecipeObject Planet(const CPlanetRecipe& planet, unsigned int unlockAfter)
{
    const std::string name = planet.m_Name;
    std::vector<COverride> keys = {{"Display Name", name},
                                   {"Description", planet.m_Description},
                                   {"Unlock After Completing", std::to_string(unlockAfter)},
                                   {"Small Planet Image", "Planets/" + name + " Small"},
                                   {"Medium Planet Image", "Planets/" + name + " Medium"},
                                   {"Large Planet Image", "Planets/" + name + " Large"},
                                   {"Difficulty", std::to_string(planet.m_Difficulty)}};
    if (ClassExists("CRoundSetSeparateFiles"))
        keys.push_back({"Round Set", "Round Sets/" + name});
    if (ClassExists("CMusicPickerChooseMusic"))
        keys.push_back({"Environments", "Array\n{\nEnvironment=Backgrounds/" + name + "\n}"});
    return Nested("CPlanetInfo", std::move(keys));
}

// The planets of a quest in play order, each opening once the planets before it are finished.
std::vector<CRecipeObject> QuestPlanets(const char* quest)
{
    std::vector<CRecipeObject> planets;
    for (const CPlanetRecipe& planet : CampaignPlanets())
        if (std::string(planet.m_Quest) == quest)
            planets.push_back(Planet(planet, unsigned(planets.size())));
    return planets;
}

// One achievement or trophy: its texts, its two pictures ("Achievements/<name>" and
// "Achievements/<name> Un-Earned", PicturesAchievements.cpp) and the trophy room's halo; a
// trophy, once earned, shows its victory screen again when clicked.
CObjectRecord Achievement(const std::string& name, const char* description, const char* justEarned,
                          bool clickableWhenEarned = false)
{
    return {"CAchievement",
            "Resources/Achievements/" + name + ".Achievement.txt",
            {{"Display Name", name},
             {"Description", description},
             {"Just Earned Description", justEarned},
             {"Is Clickable When Earned", clickableWhenEarned ? "1" : "0"},
             {"Earned Image", "Achievements/" + name},
             {"Un-Earned Image", "Achievements/" + name + " Un-Earned"},
             {"Hover Sequence", "Achievements/Hover"}}};
}

}  // namespace

std::vector<CObjectRecord> FrontEndRecords()
{
    std::vector<CObjectRecord> records = {
        // Item 0 of the achievement and tutorial lists: none (a tutorial index 0 shows nothing).
        {"CAchievement", "Resources/!None.Achievement.txt", {}},
        // Every achievement the award rules name, and the three trophies.
        Achievement("Brick Shooter", "Destroy 100 bricks with your ship's guns.", "You shot down your 100th brick."),
        Achievement("Power Rush", "Catch 25 power-ups.", "You caught your 25th power-up."),
        Achievement("Fast Ball Special", "Keep a ball at double speed for 10 seconds and three paddle hits.",
                    "You kept a double-speed ball in play for 10 seconds."),
        Achievement("Hoard of the Rings", "Take all five rings on 15 levels in a row.",
                    "You took every ring on 15 levels in a row."),
        Achievement("Solar Traveler", "Finish 20 different level sets.", "You finished your 20th level set."),
        Achievement("Longevity", "Finish 8 levels of a set in a row at Normal or harder without losing a life.",
                    "8 levels in a row without losing a life."),
        Achievement("Amazing Breath of Life", "Finish 30 levels in a row at Normal or harder without losing a life.",
                    "30 levels in a row without losing a life."),
        Achievement("Straight Jacket", "Finish 10 levels of a set in a row at Insane.",
                    "You beat 10 Insane levels in a row."),
        Achievement("Helping Hand", "Finish 20 levels playing together with a friend.",
                    "You finished 20 levels as a team."),
        Achievement("Power-Up Zen Master", "Finish 10 levels in a row without catching a power-up.",
                    "10 levels in a row with empty hands."),
        Achievement("Frantic Juggler", "Keep three balls in play for 8 seconds.",
                    "You juggled three balls for 8 seconds."),
        Achievement("World Cup", "Complete the quest Orbalith Quenzara.", "You completed Orbalith Quenzara.", true),
        Achievement("Delta Cup", "Complete the quest Radezaz 2.", "You completed Radezaz 2.", true),
        Achievement("Ring Trophy", "Find every ring on every level of both quests.",
                    "You found every ring of both quests.", true),
        // Offered at the end of a level when the game looks too easy for the player.
        {"CTutorial",
         "Resources/Suggest Harder Setting.Tutorial.txt",
         {{"Art", "Tutorials/Suggest Harder Setting"},
          {"Title Text", "Ready for More?"},
          {"Text",
           "You are breezing through these levels. For a bigger challenge and more points, pick a harder "
           "difficulty the next time you start a game."}}},
        // The level editor's welcome, offered when it first opens (and by its quick start).
        {"CTutorial",
         "Resources/Editor.Tutorial.txt",
         {{"Title Text", "The Level Editor"},
          {"Text",
           "Click a brick to select it and drag to move it. The right button paints bricks of the palette's "
           "brick, Enter opens the properties of the selection, Ctrl+Z undoes. F6 plays the level and Esc "
           "saves it and returns to the main menu."}}},
        // Shown after a change to a level that cannot be written was refused.
        {"CTutorial",
         "Resources/Editor Cannot Modify.Tutorial.txt",
         {{"Title Text", "This Level Cannot Be Changed"},
          {"Text",
           "The levels that come with the game cannot be changed. Make a level set of your own to build "
           "levels, or copy these bricks into one of your levels."}}},
        {"CAchievementDisplayOptions",
         "Resources/Achievement Display Options.Object.txt",
         {{"Just Earned Text", "Trophy earned!"}, {"Just Earned Sound", "Achievement Earned"}}},
        {"CTutorialDisplayOptions",
         "Resources/Tutorial Display Options.Object.txt",
         {{"JWindow Skin Theme", "Orbalith"},
          {"Title Font", "Fonts/Tutorial Title"},
          {"Horizontal Center Position", "400"},
          {"Vertical Center Position", "280"},
          {"Open Sound", "Tutorial Open"},
          {"Close Sound", "Tutorial Close"}}},
        // Every player starts as a cadet with the default ship and the ion sphere.
        {"CRanks",
         "Resources/Ranks.Object.txt",
         {{"Ranks", std::vector<CRecipeObject>{Rank("Cadet", "0"), Rank("Pilot", "25"), Rank("Wing Leader", "75"),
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
          {"Overlay Text Layout",
           Nested("COverlayTextLayout", {{"Font", "Fonts/Overlay Text"}, {"Skin Theme", "Orbalith"}})},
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
          {"Planets", QuestPlanets(kStandardQuest)}}},
        // A quest without planets stands for the online catalog: listed last, and only while the
        // catalog has an address. Its name sorts after the standard quest, which stays the list's first
        // item and so a new player's selected quest.
        {"CQuest",
         "Resources/Quests/Player Catalog.Quest.txt",
         {{"Display Name", "More Levels Online"},
          {"Description", "Download level sets that other players made, and rate the ones you play."},
          {"Quest Image", "Planets/Vessa Shallows Small"},
          {"Sort Rank", "100"}}},
    };
    // The second quest, locked until the standard quest is complete, once it has a planet.
    const auto& planets = CampaignPlanets();
    const auto first = std::find_if(planets.begin(), planets.end(), [](const CPlanetRecipe& planet) {
        return std::string(planet.m_Quest) == kSecondQuest;
    });
    if (first != planets.end()) {
        const std::string image = std::string("Planets/") + first->m_Name + " Small";
        records.push_back({"CQuest",
                           std::string("Resources/Quests/") + kSecondQuest + ".Quest.txt",
                           {{"Display Name", kSecondQuest},
                            {"Description",
                             "Beyond the Quenzara reach: eight harder planets for those who finished the first quest."},
                            {"Quest Image", image},
                            {"Sort Rank", "1"},
                            {"Planets", QuestPlanets(kSecondQuest)}}});
    }
    return records;
}
