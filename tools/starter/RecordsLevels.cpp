// The levels and what plays them: every level file of the list "Rounds" made from its ASCII map
// in levels/ (see levels/README.md), the two planets' level sets (list "Round Sets"), and the
// general objects "Brick Layer" (the plotter), "Davov Ezivez" (a player-made set holding the
// level-builder template) and "Product Info" (the default level set).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "StarterAreas.h"
#include "game/powerups/PowerUps.h"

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

// The brick of a map cell: its class and style sheet, and for power-up bricks the type forced.
struct CCell {
    char m_Key;
    const char* m_Class;
    const char* m_StyleSheet;
    const char* m_ForcedPowerUp = nullptr;
};

const CCell kCells[] = {
    {'R', "CBrickNormal", "Normal/Red"},   {'B', "CBrickNormal", "Normal/Blue"},
    {'G', "CBrickNormal", "Normal/Green"}, {'Y', "CBrickNormal", "Normal/Yellow"},
    {'3', "CBrickNHitSide", "Three Hit"},  {'X', "CBrickNearlyIndestructible", "Indestructible"},
    {'$', "CBrickOptional", "Bonus"},      {'E', "CBrickPowerup", "Power-Up", "Expand"},
    {'S', "CBrickPowerup", "Power-Up", "Slow"}, {'L', "CBrickPowerup", "Power-Up", "Extra Ball"},
};

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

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

// One map read into the level's keys and bricks.
CRecipeObject LevelFromMap(const std::filesystem::path& file)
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
                const auto cell = std::find_if(std::begin(kCells), std::end(kCells),
                                               [key](const CCell& c) { return c.m_Key == key; });
                if (cell == std::end(kCells))
                    Stop(map, std::string("no brick for the cell '") + key + "'");
                std::vector<COverride> brick = {{"Brick Position", position}, {"Style Sheet", cell->m_StyleSheet}};
                if (cell->m_ForcedPowerUp)
                    brick.push_back({"Forced Power-Ups", PowerUpArray(cell->m_ForcedPowerUp, "Forced Power-Up")});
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

// A level set of separate files naming the planet's three levels.
CObjectRecord PlanetSet(const std::string& planet, const char* description)
{
    std::string rounds = "Array\n{\nItem Count=3\n";
    for (int level = 1; level <= 3; ++level)
        rounds += "Round=Rounds/" + planet + "/Level " + std::to_string(level) + "\n";
    rounds += "}";
    return {"CRoundSetSeparateFiles",
            "Resources/Round Sets/" + planet + ".OrbalithQ",
            {{"Author", "Orbalith Studio"}, {"Description", description}, {"Round List", rounds}}};
}

}  // namespace

std::vector<CObjectRecord> LevelRecords()
{
    std::vector<CObjectRecord> records;
    const std::filesystem::path folder = MapFolder();
    for (const std::string& name : MapsBelow(folder)) {
        if (name.rfind("Davov Ezivez/", 0) == 0)
            continue;
        CRecipeObject level = LevelFromMap(folder / (name + ".txt"));
        records.push_back({level.m_Class, "Resources/" + name + ".Orbalith", std::move(level.m_Overrides)});
    }
    return records;
}

std::vector<CObjectRecord> LevelSetRecords()
{
    std::vector<CRecipeObject> templates;
    for (const std::string& name : MapsBelow(MapFolder() / "Davov Ezivez"))
        templates.push_back(LevelFromMap(MapFolder() / "Davov Ezivez" / (name + ".txt")));
    return {
        PlanetSet("Vessa Shallows", "Warm turquoise shallows: gentle lattices over white sand."),
        PlanetSet("Korrin Deep", "The cold trench of Korrin: steel, pressure and three-hit crowns."),
        // The bricks arrive on a plotter's carriage.
        {"CBrickLayerKradonPloter", "Resources/Brick Layer.Object.txt", {}},
        // The level-builder templates every set may fall back on.
        {"CRoundSetUserMade",
         "Resources/Davov Ezivez.Object.txt",
         {{"Author", "Orbalith Studio"}, {"Round List", std::move(templates)}}},
        {"CProductInfo", "Resources/Product Info.Object.txt", {{"Default Level Name", "Round Sets/Vessa Shallows"}}},
    };
}
