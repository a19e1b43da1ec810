// The levels and what plays them: every level file of the list "Rounds" made from its ASCII map
// in levels/ (see levels/README.md), the two planets' level sets (list "Round Sets"), and the
// general objects "Brick Layer" (the plotter), "Davov Ezivez" (a player-made set holding the
// level-builder template) and "Product Info" (the default level set).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ActionBricks.h"
#include "Campaign.h"
#include "Decorations.h"
#include "Enemies.h"
#include "PlayBricks.h"
#include "ScriptBricks.h"
#include "ScriptRecipes.h"
#include "ScriptsPathOrbitMimic.h"
#include "StarterAreas.h"
#include "game/core/PowerUps.h"

#ifndef ORB_STARTER_LEVEL_MAPS
#error "ORB_STARTER_LEVEL_MAPS names the folder of the level maps"
#endif

namespace {

// The grid: 15 columns of 40 x 24; level coordinates are screen coordinates less (34, 23).
constexpr int kColumns = 15;
constexpr float kFirstColumnX = 38.5f - 34.0f;
constexpr float kFirstRowY = 70.0f - 23.0f;
constexpr float kColumnWidth = 40.0f;
constexpr float kRowHeight = 24.0f;

[[noreturn]] void Stop(const std::string& map, const std::string& reason)
{
    std::fprintf(stderr, "make-starter-data: %s: %s\n", map.c_str(), reason.c_str());
    std::exit(2);
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

const CCell kCells[] = {
    {'R', "CBrickNormal", "Normal/Red"},
    {'B', "CBrickNormal", "Normal/Blue"},
    {'G', "CBrickNormal", "Normal/Green"},
    {'Y', "CBrickNormal", "Normal/Yellow"},
    {'3', "CBrickNHitSide", "Three Hit"},
    {'X', "CBrickNearlyIndestructible", "Indestructible"},
    {'&', "CBrickOptional", "Bonus"},
    {'$', "CBrickCoin", "Coin"},
    {'E', "CBrickPowerup", "Power-Up", "Expand"},
    {'S', "CBrickPowerup", "Power-Up", "Slow"},
    {'L', "CBrickPowerup", "Power-Up", "Extra Ball"},
    {'C', "CBrickNormal", "Canvas"},
    {'@', "CBrickPathPolygon", "Path Polygon"},
    {'o', "CBrickNormal", "Normal/Yellow"},
    {'w', "CBrickNormal", "Normal/Blue"},
    {'v', "CBrickNormal", "Normal/Green"},
    {'W', "CBrickSwitch", "Switch"},
    {'M', "CBrickPositionMarker", "Position Marker"},
    {'H', "CBrickOptional", "Bonus"},
    {'U', "CBrickNearlyIndestructible", "Indestructible"},
    {'Q', "CBrickFactory", "Factory"},
    {'q', "CBrickFactoryShutdown", "Factory Shutdown"},
    {'P', "CBrickSplitN", "Splitter"},
    {'>', "CBrickTeleporter", "Teleporter Entrance"},
    {'<', "CBrickTeleporter", "Teleporter Exit"},
    {'%', "CBrickSpeedChange", "Speed Changer"},
    {'t', "CBrickTrappedBall", "Trapped Ball"},
    {'!', "CBrickInstantPowerUp", "Instant Power-Up"},
    {'K', "CBrickSlayer", "Slayer"},
    {'*', "CBrickNormal", "Normal/Red"},
    {'O', "CBrickStarfishGoal", "Starfish Goal"},
    {'T', "CBrickGun", "Gun"},
    {'N', "CBrickNearlyIndestructible", "Indestructible"},
    {'D', "CBrickBallDeflector", "Ball Deflector"},
    {'Z', "CBrickBallFactory", "Ball Factory"},
    {'z', "CBrickFloatingBall", "Floating Ball"},
    {'m', "CBrickMagnetic", "Magnets/Red Magnet"},
    {'=', "CBrickRail", "Rail"},
    {'n', "CBrickNudge", "Nudge"},
    {'V', "CBrickNormal", "Normal/Green"},
    {'x', "CBrickExploder", "Exploder"},
    {'k', "CBrickConcussion", "Concussion"},
    {'A', "CBrickChangeArea", "Change Area"},
    {'J', "CBrickLottery", "Slot Machine"},
};

// The types of a comma-separated list that the power-up list holds, as the text of an array of
// list items with the element key.
std::string PowerUpArray(const std::string& names, const char* element)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    std::vector<std::string> shipped;
    size_t start = 0;
    while (start <= names.size()) {
        const size_t comma = std::min(names.find(',', start), names.size());
        const std::string name = Trimmed(names.substr(start, comma - start));
        if (!name.empty() && types->Find(name.c_str()) != CVirtualArray::NotFound)
            shipped.push_back(name);
        start = comma + 1;
    }
    std::string text = "Array\n{\n";
    if (shipped.size() >= 2)
        text += "Item Count=" + std::to_string(shipped.size()) + "\n";
    for (const std::string& name : shipped)
        text += std::string(element) + "=" + name + "\n";
    return text + "}";
}

// ---- Brick scripts of the levels that have them ----

// A step that never finishes by itself: only a message advances past it.
CRecipeObject Hold() { return Nested("CBrickPlugInWaitForExpression"); }

CRecipeObject PlaySound(const char* sound)
{
    return Nested("CBrickPlugInTriggerActionEveryXSeconds",
                  {{"Time To Wait", "0"}, {"Repeat Limit", "1"}, {"Action", Nested("CActionPlaySound", {{"Sound", sound}})}});
}

// Vessa Shallows 2: the bonus brick in the middle is the keystone; the two bricks at the foot of
// the staircases are gates that break when it does; the three-hit tops show their hits left as
// dots.
constexpr const char* kVessaKeystone = "Keystone";

// Korrin Deep 2: the post in the middle of the top row wakes at its first hit and from then on
// broadcasts every 2 s; each broadcast plays the next note of its own tune (a rest, then four
// notes, over again) and brings the bottom row one brick further in its countdown, so the row
// breaks brick by brick from the left.
constexpr int kKorrinConductorColumn = 7, kKorrinConductorRow = 1, kKorrinRow = 7;
const char* const kKorrinNotes[] = {"Score", "Difficulty Bonus", "Rings Earn Ball", "Difficulty Bonus"};

// The keys a brick's cell adds for the levels with scripts.
std::vector<COverride> ScriptKeys(const std::string& level, int column, int row, char key)
{
    // A cell may take keys from more than one of these (a name and a script).
    std::vector<COverride> keys = MovementScriptKeys(level, column, row);
    for (std::vector<COverride> more :
         {PathOrbitMimicScriptKeys(level, column, row, key), ParticleScriptKeys(level, column, row, key),
          CreatureBrickKeys(level, column, row, key), ScriptBrickLevelKeys(level, column, row, key),
          PlayBrickLevelKeys(level, column, row, key), EnemyLevelKeys(level, column, row, key),
          ActionBrickLevelKeys(level, column, row, key), ChangerScriptKeys(level, column, row, key),
          CampaignScriptKeys(level, column, row, key)})
        keys.insert(keys.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    if (!keys.empty())
        return keys;
    if (level == "Rounds/Vessa Shallows/Level 2") {
        if (key == '&' && column == 7 && row == 3)
            return {{"Name", kVessaKeystone}};
        if (row == 6 && (column == 4 || column == 10)) {
            CRecipeObject wait = Nested("CBrickPlugInWaitForBrickToBeDestroyed",
                                        {{"Trigger Brick", Nested("CScriptReferenceToTarget", {{"Name", kVessaKeystone}})}});
            return {Script({Sequence({std::move(wait), Nested("CBrickPlugInDestroySelf")}, "Stop")})};
        }
        if (key == '3') {
            CRecipeObject dots = Nested("CPrintPlugInDrawDots", {{"Dot Image", Nested("CLoopFrameSelector", {{"Image", "Bricks/Dot"}})},
                                                                 {"Spacing", "11,0"}});
            return {Script({Nested("CBrickPlugInWaitForMultipleHits", {{"Countdown Display", std::move(dots)},
                                                                        {"Shild Damage From Hits", "0"}})})};
        }
    }
    if (level == "Rounds/Korrin Deep/Level 2") {
        if (column == kKorrinConductorColumn && row == kKorrinConductorRow) {
            // The tune comes first in the script, so the broadcast advances it rather than the
            // state's own sequence (a message advances one sequence only).
            std::vector<CRecipeObject> notes = {Hold()};  // silent until the first broadcast
            for (const char* note : kKorrinNotes)
                notes.push_back(Sequence({PlaySound(note), Hold()}, "Stop"));
            CRecipeObject asleep = Nested(
                "CState", {{"Message To Wait For", "Asleep"},
                           {"Sequence", Nested("CBrickPlugInSequence",
                                               {{"Steps", std::vector<CRecipeObject>{Nested(
                                                              "CBrickPlugInWaitForMultipleHits",
                                                              {{"Hits To Wait For", "1"},
                                                               {"Countdown Display", Nested("CPrintPlugInNone")},
                                                               {"Shild Damage From Hits", "0"}})}}})}});
            CRecipeObject broadcast = Nested("CBrickPlugInTriggerActionEveryXSeconds",
                                             {{"Time To Wait", "2"},
                                              {"Repeat Limit", "0"},
                                              {"Action", Nested("CActionBroadcastMessage",
                                                                {{"Message", "AdvanceToNextItemInSequence"},
                                                                 {"Broadcast Radius", "1000"}})}});
            CRecipeObject awake = Nested(
                "CState", {{"Message To Wait For", "Triggered"},
                           {"Sequence", Nested("CBrickPlugInSequence",
                                               {{"Steps", std::vector<CRecipeObject>{std::move(broadcast)}}})}});
            return {Script({Sequence(std::move(notes), "Repeat Sequence"),
                            Nested("CBrickPlugInStateMachine",
                                   {{"States", std::vector<CRecipeObject>{std::move(asleep), std::move(awake)}}})})};
        }
        if (row == kKorrinRow) {
            std::vector<CRecipeObject> steps;
            for (int i = 0; i <= column; ++i)
                steps.push_back(Hold());
            steps.push_back(Nested("CBrickPlugInDestroySelf"));
            return {Script({Sequence(std::move(steps), "Stop")})};
        }
    }
    return {};
}

// One map read into the level's keys and bricks; the level's name picks its brick scripts.
CRecipeObject LevelFromMap(const std::filesystem::path& file, const std::string& level = std::string())
{
    const std::string map = file.generic_string();
    std::ifstream in(file);
    if (!in)
        Stop(map, "cannot be read");
    std::vector<COverride> keys;
    std::vector<CRecipeObject> bricks;
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '|') {
            if (line.size() != size_t(kColumns) + 2 || line.back() != '|')
                Stop(map, "a grid row holds " + std::to_string(kColumns) + " cells between two |: " + line);
            for (int column = 0; column < kColumns; ++column) {
                const char key = line[size_t(column) + 1];
                if (key == '.' || key == ' ')
                    continue;
                const std::string position =
                    Number(kFirstColumnX + kColumnWidth * float(column)) + "," + Number(kFirstRowY + kRowHeight * float(row));
                if (key >= 'a' && key <= 'i') {
                    bricks.push_back(Nested("CBrickNormal", {{"Name", "Brick Layer " + std::to_string(key - 'a' + 1)},
                                                             {"Brick Position", position},
                                                             {"Style Sheet", "Normal/Blue"}}));
                    continue;
                }
                const auto isKey = [key](const CCell& c) { return c.m_Key == key; };
                const CCell* cell = std::find_if(std::begin(kCells), std::end(kCells), isKey);
                if (cell == std::end(kCells)) {
                    const std::vector<CCell>& campaign = CampaignCells();
                    const auto found = std::find_if(campaign.begin(), campaign.end(), isKey);
                    if (found == campaign.end())
                        Stop(map, std::string("no brick for the cell '") + key + "'");
                    cell = &*found;
                }
                std::vector<COverride> brick = {{"Brick Position", position}, {"Style Sheet", cell->m_StyleSheet}};
                if (cell->m_ForcedPowerUp)
                    brick.push_back({"Forced Power-Ups", PowerUpArray(cell->m_ForcedPowerUp, "Forced Power-Up")});
                for (COverride& script : ScriptKeys(level, column, row, key))
                    brick.push_back(std::move(script));
                bricks.push_back(Nested(cell->m_Class, std::move(brick)));
            }
            ++row;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            Stop(map, "neither a key nor a grid row: " + line);
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "Disallowed Power-Ups") {
            keys.push_back({"Disallowed Power-Ups", PowerUpArray(value, "Disallowed")});
        } else if (key == "Automatic Power Ups") {
            keys.push_back({"Automatic Power Ups", PowerUpArray(value, "Automatic")});
        } else if (key == "Additional Chance Of Getting Conditional Extra Life") {
            // The weights look "Extra Ball" up with the fatal lookup: the chance waits for it.
            if (CPowerUpTypeArray::Instance()->Find("Extra Ball") != CVirtualArray::NotFound)
                keys.push_back({key.c_str(), value});
        } else {
            keys.push_back({key.c_str(), value});
        }
    }
    keys.push_back({"Bricks", std::move(bricks)});
    return Nested("CBrickLayout", std::move(keys));
}

// ---- Decorations of the levels that have them (screen pixels) ----

// A polygon of n points around a circle (or an ellipse), starting at the top.
std::string Ring(float rx, float ry, int n)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < n; ++i) {
        const float a = -1.5707964f + 6.2831855f * float(i) / float(n);
        points.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return Polygon(points);
}

// The keys a level's decoration sets add, by map name.
std::vector<COverride> DecorationKeys(const std::string& name)
{
    if (name == "Rounds/Vessa Shallows/Level 1") {
        // The shallows' own picture is the bottom decal (the level's background is the plain
        // canvas), then light rays, a sand bank, coral, kelp and a group of shells.
        std::vector<CRecipeObject> shells = {
            Decal({Picture("Decorations/Sea Shell"), 250.0f, 548.0f}),
            Decal({Picture("Decorations/Sea Shell"), 292.0f, 556.0f, 0.75f, 24.0f, true}),
            Decal({Picture("Decorations/Coral Fan"), 345.0f, 540.0f, 0.55f, -10.0f}),
        };
        return {{"DecorationSet",
                 Set({Decal({Picture("Backgrounds/Vessa Shallows"), 0.0f, 0.0f}),
                      Shape(200.0f, 10.0f, Polygon({{0, 0}, {60, 0}, {190, 560}, {110, 560}}), "234,244,255,40",
                            "0,0,0,0", 14.0f),
                      Shape(420.0f, 10.0f, Polygon({{0, 0}, {40, 0}, {120, 560}, {70, 560}}), "234,244,255,32",
                            "0,0,0,0", 14.0f),
                      Shape(0.0f, 600.0f,
                            Polygon({{11, 0}, {11, -56}, {140, -80}, {320, -96}, {500, -78}, {626, -50}, {626, 0}}),
                            "255,255,255,255", "0,0,0,0", 3.0f, "Decorations/Sand Ripple"),
                      Decal({Picture("Decorations/Kelp Frond"), 120.0f, 430.0f, 1.3f, -6.0f}),
                      Decal({Picture("Decorations/Kelp Frond"), 560.0f, 420.0f, 1.1f, 7.0f, false, "200,255,220,230"}),
                      Decal({Picture("Decorations/Coral Fan"), 70.0f, 478.0f, 1.2f}),
                      Decal({Picture("Decorations/Coral Fan"), 545.0f, 488.0f, 1.0f, 8.0f, true}),
                      Decal({Picture("Decorations/Sea Shell"), 460.0f, 556.0f, 1.0f, 0.0f, false, "255,255,255,255", 2.0f}),
                      Nested("CDecorationGroup", {{"Decoration Group", std::move(shells)}})})}};
    }
    if (name == "Rounds/Korrin Deep/Level 1") {
        // Projected onto the canvas ring: a glowing disc, a star of ember and coral growing
        // through it.
        std::vector<std::pair<float, float>> star;
        for (int i = 0; i < 14; ++i) {
            const float a = -1.5707964f + 6.2831855f * float(i) / 14.0f;
            const float r = i % 2 ? 38.0f : 96.0f;
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return {{"ProjectedToCanvasDecorationSet",
                 Set({Shape(318.5f, 166.0f, Ring(150.0f, 110.0f, 48), "17,101,111,255", "47,208,200,255", 0.0f),
                      Shape(318.5f, 166.0f, Polygon(star), "232,115,74,255", "244,195,90,255", 0.0f),
                      Decal({Picture("Decorations/Coral Fan"), 230.0f, 240.0f, 1.6f, -12.0f}),
                      Decal({Picture("Decorations/Coral Fan"), 410.0f, 236.0f, 1.5f, 10.0f, true}),
                      Decal({Picture("Decorations/Kelp Frond"), 318.5f, 150.0f, 1.4f, 90.0f, false, "255,255,255,200"})})}};
    }
    return {};
}

std::filesystem::path MapFolder() { return std::filesystem::path(ORB_STARTER_LEVEL_MAPS); }

// The maps below the folder (relative paths without ".txt"), in name order.
std::vector<std::string> MapsBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
        names.push_back(relative.replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A level set of separate files naming the planet's levels.
CObjectRecord PlanetSet(const CPlanetRecipe& planet)
{
    return {"CRoundSetSeparateFiles",
            std::string("Resources/Round Sets/") + planet.m_Name + ".OrbalithQ",
            {{"Author", "Orbalith Studio"},
             {"Description", planet.m_SetDescription},
             {"Round List", PlanetRoundList(planet.m_Name)}}};
}

}  // namespace

std::vector<CObjectRecord> LevelRecords()
{
    std::vector<CObjectRecord> records;
    const std::filesystem::path folder = MapFolder();
    for (const std::string& name : MapsBelow(folder)) {
        if (name.rfind("Davov Ezivez/", 0) == 0)
            continue;
        CRecipeObject level = LevelFromMap(folder / (name + ".txt"), name);
        for (COverride& key : DecorationKeys(name))
            level.m_Overrides.push_back(std::move(key));
        for (COverride& key : CampaignDecorationKeys(name))
            level.m_Overrides.push_back(std::move(key));
        records.push_back({level.m_Class, "Resources/" + name + ".Orbalith", std::move(level.m_Overrides)});
    }
    return records;
}

std::vector<CObjectRecord> LevelSetRecords()
{
    std::vector<CRecipeObject> templates;
    for (const std::string& name : MapsBelow(MapFolder() / "Davov Ezivez"))
        templates.push_back(LevelFromMap(MapFolder() / "Davov Ezivez" / (name + ".txt")));
    std::vector<CObjectRecord> records;
    for (const CPlanetRecipe& planet : CampaignPlanets())
        records.push_back(PlanetSet(planet));
    std::vector<CObjectRecord> more = {
        // The bricks arrive on a plotter's carriage.
        {"CBrickLayerKradonPloter", "Resources/Brick Layer.Object.txt", {}},
        // The level-builder templates every set may fall back on.
        {"CRoundSetUserMade",
         "Resources/Davov Ezivez.Object.txt",
         {{"Author", "Orbalith Studio"}, {"Round List", std::move(templates)}}},
        {"CProductInfo", "Resources/Product Info.Object.txt", {{"Default Level Name", "Round Sets/Vessa Shallows"}}},
    };
    records.insert(records.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return records;
}
