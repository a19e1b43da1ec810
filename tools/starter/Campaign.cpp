// The campaign's planets in quest order and the level maps each one's set plays.
#include "Campaign.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#ifndef ORB_STARTER_LEVEL_MAPS
#error "ORB_STARTER_LEVEL_MAPS names the folder of the level maps"
#endif

namespace {

using L = EPlanetLook;
using C = ECreatureSet;

// Both quests, in play order. A planet opens once as many planets of its quest are finished as
// it stands from the quest's start; the difficulty climbs through each quest, the second quest
// starting where the first one's middle stood.
const CPlanetRecipe kPlanets[] = {
    {"Vessa Shallows",
     kStandardQuest,
     "Warm turquoise seas over white sand. A gentle start.",
     "Warm turquoise shallows: gentle lattices over white sand.",
     2,
     L::eOwn,
     {},
     0.35f,
     "Song 1.ogg",
     C::eShallows},
    {"Korrin Deep",
     kStandardQuest,
     "Cold trenches under violet storms. The lattice grows teeth.",
     "The cold trench of Korrin: steel, pressure and three-hit crowns.",
     4,
     L::eOwn,
     {},
     -0.25f,
     "Song 2.ogg",
     C::eDeep},
    {"Glacis Veil",
     kStandardQuest,
     "A world wrapped in glaciers. Walls of ice hide what they guard.",
     "Glacis Veil: frozen walls, sliding ice and switches buried in the frost.",
     4,
     L::eIce,
     {0x6F9FC8, 0xBFE3F5, 0xF4FBFF, 0xFFFFFF, 0xA8E8FF},
     0.2f,
     "Ambient.ogg",
     C::eDeep},
    {"Pyrrhe Forge",
     kStandardQuest,
     "Rivers of fire under a black crust. The forge builds as fast as you break.",
     "Pyrrhe Forge: factories, makers and bricks that burn.",
     5,
     L::eMolten,
     {0x1A0D0A, 0x3B1A12, 0xFF6A1A, 0xFFC04A, 0xFF8A4A},
     -0.15f,
     "Song 2.ogg",
     C::eNone},
    {"Sylvane Canopy",
     kStandardQuest,
     "Green river valleys under a roof of leaves. Things grow back here.",
     "Sylvane Canopy: living lattices that grow, move and count.",
     5,
     L::eCanopy,
     {0x1E5A2E, 0x3F8F3A, 0x9ACD5A, 0xEFF7E8, 0xB8F0A0},
     0.4f,
     "Song 1.ogg",
     C::eShallows},
    {"Duneth Reach",
     kStandardQuest,
     "Endless dunes and red mesas. The wind moves everything.",
     "Duneth Reach: bricks that drift, slide and orbit over the sand.",
     6,
     L::eDunes,
     {0x9A5A2A, 0xD89A52, 0xF2D49A, 0xFFF1D8, 0xFFC890},
     -0.3f,
     "Alien.ogg",
     C::eNone},
    {"Orrel Lattice",
     kStandardQuest,
     "A planet of machine grids. Everything here follows a rule.",
     "Orrel Lattice: switches, counters and scripted machines.",
     6,
     L::eCrystal,
     {0x1A2448, 0x3A58A8, 0x8FB6FF, 0xE0ECFF, 0x9FC4FF},
     0.1f,
     "Song 2.ogg",
     C::eDeep},
    {"Cindral Wastes",
     kStandardQuest,
     "Ash plains under a dim sun. The guns never sleep.",
     "Cindral Wastes: gun bricks, exploders and concussion.",
     7,
     L::eMolten,
     {0x241C1C, 0x4A3A36, 0xC8542E, 0xE8B070, 0xD88A6A},
     0.25f,
     "Alien.ogg",
     C::eNone},
    {"Halcyne Reef",
     kStandardQuest,
     "Coral shelves in a calm blue sea. Rings hide among the reefs.",
     "Halcyne Reef: rings, starfish and the creatures of the reef.",
     7,
     L::eOcean,
     {0x0E4F8A, 0x2A9FD0, 0xF2E2B0, 0xFFFFFF, 0x9FE8FF},
     -0.2f,
     "Song 1.ogg",
     C::eShallows},
    {"Marrow Spires",
     kStandardQuest,
     "Towers of pale stone over deep canyons. Magnets pull at everything.",
     "Marrow Spires: magnets, rails and nudges between the towers.",
     8,
     L::eDunes,
     {0x5A4A5A, 0x9A8A9A, 0xE8E0D8, 0xFFFFFF, 0xE0C8F0},
     0.3f,
     "Song 2.ogg",
     C::eNone},
    {"Thalven Gyre",
     kStandardQuest,
     "A storm giant of endless winds. Nothing stays where it was.",
     "Thalven Gyre: teleporters, speed changers and paths in the storm.",
     8,
     L::eBanded,
     {0x3A2A6A, 0x7A5ABA, 0xD8C8F8, 0xFFFFFF, 0xC8A8FF},
     -0.35f,
     "Alien.ogg",
     C::eDeep},
    {"Quenzara Crown",
     kStandardQuest,
     "The jewel of the reach. Every trick of the quest, all at once.",
     "Quenzara Crown: the last lattices of the Quenzara reach.",
     9,
     L::eCrystal,
     {0x3A1A4A, 0x8A3A9A, 0xF4C35A, 0xFFF4D8, 0xFFD88A},
     0.15f,
     "Theme.ogg",
     C::eShallows},
    {"Obsidra Gate",
     kSecondQuest,
     "A black glass world at the edge of the known reach.",
     "Obsidra Gate: obsidian walls and the first tricks of the far reach.",
     5,
     L::eCrystal,
     {0x0A0A14, 0x24243A, 0x6A6AA8, 0xC8C8FF, 0x8A8AFF},
     -0.1f,
     "Alien.ogg",
     C::eDeep},
    {"Velum Nebula",
     kSecondQuest,
     "A planet lost in pink gas. Its lattices fade in and out of sight.",
     "Velum Nebula: hidden bricks, fades and changing shapes.",
     6,
     L::eBanded,
     {0x5A1A4A, 0xB23A86, 0xF8A8D8, 0xFFE8F8, 0xFF9AD8},
     0.35f,
     "Ambient.ogg",
     C::eNone},
    {"Karsk Hollow",
     kSecondQuest,
     "Caverns under a frozen lid. Something answers every hit.",
     "Karsk Hollow: bricks that answer, wait and remember.",
     6,
     L::eIce,
     {0x2A3A5A, 0x5A7AA0, 0xC8D8E8, 0xF0F8FF, 0x9AB8E8},
     -0.25f,
     "Song 2.ogg",
     C::eDeep},
    {"Ysolde Mire",
     kSecondQuest,
     "Warm swamps and drifting spores. Balls slow down and speed up.",
     "Ysolde Mire: spores, slow water and ball effects.",
     7,
     L::eCanopy,
     {0x2A3A1A, 0x5A6A2A, 0xA8B84A, 0xE8F0C8, 0xC8E88A},
     0.2f,
     "Song 1.ogg",
     C::eShallows},
    {"Tarrak Furnace",
     kSecondQuest,
     "A furnace world of iron and fire. The bricks fight back.",
     "Tarrak Furnace: guns, shredders and bricks that burn.",
     7,
     L::eMolten,
     {0x2A0A0A, 0x6A1A0A, 0xFF4A1A, 0xFFD84A, 0xFF6A3A},
     -0.3f,
     "Song 2.ogg",
     C::eNone},
    {"Nephra Cascade",
     kSecondQuest,
     "Waterfalls from floating islands. Everything falls, something climbs.",
     "Nephra Cascade: falling bricks, climbing balls and splitting waters.",
     8,
     L::eOcean,
     {0x0A3A5A, 0x1A7AA8, 0x6AD8A8, 0xF0FFFF, 0x8AF0E8},
     0.3f,
     "Song 1.ogg",
     C::eShallows},
    {"Umbral Orchard",
     kSecondQuest,
     "Gardens that grow in the dark. They bloom where the ball has been.",
     "Umbral Orchard: growing bricks, seeds and blossoms in the dark.",
     9,
     L::eCanopy,
     {0x0A1A14, 0x1A3A2A, 0x4A8A5A, 0xC8F0D8, 0x6AE8A8},
     -0.2f,
     "Alien.ogg",
     C::eDeep},
    {"Radezaz Heart",
     kSecondQuest,
     "The heart of the far reach. Everything you have met, at its fiercest.",
     "Radezaz Heart: the last and hardest lattices of all.",
     10,
     L::eMolten,
     {0x1A0A2A, 0x4A1A5A, 0xE84AFF, 0xFFC8FF, 0xD88AFF},
     0.1f,
     "Theme.ogg",
     C::eDeep},
};

// The array takes its length from its entries, so this check ties it to the constant in
// Campaign.h. Adding or removing a planet means changing kCampaignTableSize in the same step,
// because CampaignTable() returns a span of exactly that length.
static_assert(std::size(kPlanets) == kCampaignTableSize);

// The macro's value is compiled in, while the folder's contents are read when the program runs.
std::filesystem::path MapFolder() { return std::filesystem::path(ORB_STARTER_LEVEL_MAPS); }

// The number after "Level " in a map's name, 0 for another name.
unsigned long LevelNumber(const std::string& name)
{
    // The last "Level " is taken, so the same words earlier in a path would not be mistaken for
    // the number.
    const size_t at = name.rfind("Level ");
    // The 6 skips the length of "Level ". Parsing stops at the first character that is no digit:
    // "Rounds/Korrin Deep/Level 12" gives 12, and a name with no digits after "Level " gives 0,
    // like a name without the word.
    return at == std::string::npos ? 0 : std::strtoul(name.c_str() + at + 6, nullptr, 10);
}

}  // namespace

// Reads the disk at every call, so two calls can differ if maps were added in between. The names
// returned are the ones the groups match on: LevelOf in CampaignHalcyne.cpp compares the
// "Rounds/<planet>/Level " prefix letter by letter, so a renamed planet needs its folder and those
// comparisons renamed too.
std::vector<std::string> PlanetLevels(const std::string& planet)
{
    std::vector<std::string> levels;
    const std::filesystem::path folder = MapFolder() / "Rounds" / planet;
    std::error_code error;
    // Passing the error code makes a missing folder an empty range instead of an exception. That
    // is how a planet without maps comes out with an empty list, which CampaignPlanets() relies
    // on.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Subfolders are not entered, and the extension is compared by exact case, so "Level
        // 3.TXT" is passed over.
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            levels.push_back("Rounds/" + planet + "/" + entry.path().stem().generic_string());
    }
    // Directory iteration has no set order, so the play order comes from this sort alone.
    // Comparing numbers puts "Level 2" before "Level 10", which a plain text comparison would
    // reverse.
    std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        const unsigned long na = LevelNumber(a), nb = LevelNumber(b);
        // Equal numbers fall back to the text, which keeps the order the same on every run. Maps
        // without a number count as 0 and come first.
        return na != nb ? na < nb : a < b;
    });
    return levels;
}

std::string PlanetRoundList(const std::string& planet)
{
    const std::vector<std::string> levels = PlanetLevels(planet);
    std::string rounds = "Array\n{\n";
    // The count line is written only from two entries up, the same form PowerUps in
    // CampaignHalcyne.cpp uses. Three maps give "Item Count=3" and three Round lines; a single map
    // gives just its Round line.
    if (levels.size() >= 2)
        rounds += "Item Count=" + std::to_string(levels.size()) + "\n";
    for (const std::string& level : levels)
        rounds += "Round=" + level + "\n";
    // The text ends at the brace with no line break after it.
    return rounds + "}";
}

// The span points into the static table, so it stays valid for the whole run.
std::span<const CPlanetRecipe, kCampaignTableSize> CampaignTable() { return kPlanets; }

const std::vector<CPlanetRecipe>& CampaignPlanets()
{
    // Filled once, at the first call, and kept: a map folder filled later in the same run is not
    // noticed here, though PlanetLevels() would see it.
    static const std::vector<CPlanetRecipe> planets = [] {
        std::vector<CPlanetRecipe> withLevels;
        // One map is enough to bring a planet in. Skipped planets shift the later ones, so an
        // index here is not an index into CampaignTable(): with no maps for Korrin Deep, Glacis
        // Veil is 1 here and 2 there.
        for (const CPlanetRecipe& planet : kPlanets)
            if (!PlanetLevels(planet.m_Name).empty())
                withLevels.push_back(planet);
        return withLevels;
    }();
    return planets;
}

namespace {

const std::vector<CCampaignGroup>& Groups()
{
    // A new group takes effect only once it is listed here. The order of the list is also the
    // order in which cells and keys are joined below.
    static const std::vector<CCampaignGroup> groups = {VessaGroup(), SylvaneGroup(), HalcyneGroup(), ObsidraGroup(),
                                                       TarrakGroup()};
    return groups;
}

}  // namespace

const std::vector<CCell>& CampaignCells()
{
    static const std::vector<CCell> cells = [] {
        std::vector<CCell> all;
        // Cells are joined without looking for duplicates, so unique keys are up to the groups.
        for (const CCampaignGroup& group : Groups())
            all.insert(all.end(), group.m_Cells.begin(), group.m_Cells.end());
        return all;
    }();
    return cells;
}

std::vector<COverride> CampaignScriptKeys(const std::string& level, int column, int row, char key)
{
    std::vector<COverride> keys;
    // Every group is asked, and whatever they return is joined. This works because a group answers
    // empty for foreign levels; two groups answering for one cell would both have their keys
    // added, for example two "Name" entries. Moving the entries out is fine, as the returned
    // vector is a temporary that lives until its loop ends.
    for (const CCampaignGroup& group : Groups())
        for (COverride& more : group.m_ScriptKeys(level, column, row, key))
            keys.push_back(std::move(more));
    return keys;
}

std::vector<COverride> CampaignDecorationKeys(const std::string& level)
{
    std::vector<COverride> keys;
    // The pointer is called without a null check, so a group with no decorations still supplies a
    // function that returns an empty list, as HalcyneGroup() does.
    for (const CCampaignGroup& group : Groups())
        for (COverride& more : group.m_DecorationKeys(level))
            keys.push_back(std::move(more));
    return keys;
}
