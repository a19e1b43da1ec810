// The campaign: both quests' planets in play order, each with its looks, its music and its
// creatures, and the level maps its level set plays (levels/Rounds/<planet>/Level <n>.txt). A
// planet whose folder holds no map yet is left out of every table, so the data always plays.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ObjectRecords.h"

// The two quests, by the names the game looks them up by.
constexpr const char* kStandardQuest = "Orbalith Quenzara";
constexpr const char* kSecondQuest = "Radezaz 2";

// How a planet's own pictures are drawn: the first two planets have hand-made ones, the others
// are drawn from their colours in one of these characters.
enum class EPlanetLook {
    eOwn,      // its own drawing functions (PicturesFrontEnd.cpp, PicturesBackgrounds.cpp)
    eOcean,    // seas and islands
    eIce,      // glaciers, cracks and frost
    eMolten,   // dark crust over glowing seams
    eCanopy,   // forest and river valleys
    eDunes,    // sand seas and mesas
    eBanded,   // a giant of wind bands
    eCrystal,  // facets and veins
};

// Which background creatures swim or drift over the planet's levels.
enum class ECreatureSet { eNone, eShallows, eDeep };

struct CPlanetRecipe {
    const char* m_Name;            // display name, level set and folder of maps
    const char* m_Quest;           // kStandardQuest or kSecondQuest
    const char* m_Description;     // shown in planet select
    const char* m_SetDescription;  // the level set's own description
    unsigned int m_Difficulty;     // 0 to 10, rising through each quest
    EPlanetLook m_Look;
    unsigned int m_Colors[5];  // low, middle, high ground, cloud or glow, air (0xRRGGBB)
    float m_Tilt;              // of the axis, radians
    const char* m_Music;       // the background's mix; its ambient track is "Ambient.ogg"
    ECreatureSet m_Creatures;
};

// Every planet of both quests that has at least one level map, in quest order.
const std::vector<CPlanetRecipe>& CampaignPlanets();

// The whole table, planets without maps too: the drawing functions are made per entry.
constexpr size_t kCampaignTableSize = 20;
std::span<const CPlanetRecipe, kCampaignTableSize> CampaignTable();

// The planet's level maps, relative to the maps' folder without ".txt" ("Rounds/<planet>/Level 3"),
// ordered by their level number.
std::vector<std::string> PlanetLevels(const std::string& planet);

// The level-set round list array text of a planet ("Array { Item Count=n Round=... }").
std::string PlanetRoundList(const std::string& planet);

// A brick of a map cell: its class and style sheet, and for power-up bricks the type forced.
struct CCell {
    char m_Key;
    const char* m_Class;
    const char* m_StyleSheet;
    const char* m_ForcedPowerUp = nullptr;
};

// The campaign levels' own cells, scripts and decorations, one file per group of planets
// (Campaign<first planet>.cpp). A group's functions answer empty for levels not its own; its
// cells' keys are its own (no two groups and no cell of levels/README.md share a key).
struct CCampaignGroup {
    std::vector<CCell> m_Cells;
    std::vector<COverride> (*m_ScriptKeys)(const std::string& level, int column, int row, char key);
    std::vector<COverride> (*m_DecorationKeys)(const std::string& level);
};
CCampaignGroup VessaGroup();    // Vessa Shallows, Korrin Deep, Glacis Veil, Pyrrhe Forge
CCampaignGroup SylvaneGroup();  // Sylvane Canopy, Duneth Reach, Orrel Lattice, Cindral Wastes
CCampaignGroup HalcyneGroup();  // Halcyne Reef, Marrow Spires, Thalven Gyre, Quenzara Crown
CCampaignGroup ObsidraGroup();  // Obsidra Gate, Velum Nebula, Karsk Hollow, Ysolde Mire
CCampaignGroup TarrakGroup();   // Tarrak Furnace, Nephra Cascade, Umbral Orchard, Radezaz Heart

// All groups' cells, and the keys every group adds to a level's cell or to a level.
const std::vector<CCell>& CampaignCells();
std::vector<COverride> CampaignScriptKeys(const std::string& level, int column, int row, char key);
std::vector<COverride> CampaignDecorationKeys(const std::string& level);
