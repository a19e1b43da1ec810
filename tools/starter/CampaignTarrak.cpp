// The cells, brick scripts and decorations of the levels of Tarrak Furnace, Nephra Cascade, Umbral Orchard and Radezaz
// Heart.
#include <string>
#include <utility>
#include <vector>

#include "Campaign.h"
#include "ScriptRecipes.h"

namespace {

// '(' is a gold power-up brick whose capsule the level chooses: the planets bring in a new
// power-up type this way, alone, so that its first capsule is one the player sees break free.
// ')' is a gun brick whose aim, shot and rhythm the level chooses.
// '[' is a red brick smouldering with embers while it stands.
const std::vector<CCell> kCells = {
    {'(', "CBrickPowerup", "PowerUpYellow"},
    {')', "CBrickGun", "Gun"},
    {'[', "CBrickNormal", "Normal/Red"},
};

// The capsule of a level's '(' bricks: in one column only, or in every column (-1).
struct CCapsule {
    // Compared with the whole level string, so a row must spell the path exactly. "Level 1" does
    // not also catch "Level 10".
    const char* m_Level;
    // Any negative value matches every column. A column of 0 or more must equal the brick's own,
    // so in "Rounds/Tarrak Furnace/Level 10" a '(' outside columns 2 and 12 gets no forced
    // capsule.
    int m_Column;
    const char* m_PowerUp;
};

// Searched from the top, and the first fitting row wins, so a row for one column has to stand
// above the same level's -1 row. In "Rounds/Umbral Orchard/Level 9" the brick in column 7 gets
// "The Bomb" and those in other columns fall through to the next row. With the two rows swapped,
// the column 7 row would never be reached.
const CCapsule kCapsules[] = {
    {"Rounds/Tarrak Furnace/Level 1", -1, "Laser Gun"},
    {"Rounds/Tarrak Furnace/Level 2", -1, "Stinger Gun"},
    {"Rounds/Tarrak Furnace/Level 3", -1, "Big Gun"},
    {"Rounds/Tarrak Furnace/Level 5", -1, "Fire Ball"},
    {"Rounds/Tarrak Furnace/Level 6", -1, "Big Gun"},
    {"Rounds/Tarrak Furnace/Level 7", -1, "Stinger Gun"},
    {"Rounds/Tarrak Furnace/Level 8", -1, "Ball Splitter"},
    {"Rounds/Tarrak Furnace/Level 10", 2, "Big Gun"},
    {"Rounds/Tarrak Furnace/Level 10", 12, "Fire Ball"},
    {"Rounds/Nephra Cascade/Level 1", -1, "Split Ball"},
    {"Rounds/Nephra Cascade/Level 2", -1, "Safety Bumper"},
    {"Rounds/Nephra Cascade/Level 3", -1, "Fast"},
    {"Rounds/Nephra Cascade/Level 4", -1, "Rail Ball"},
    {"Rounds/Nephra Cascade/Level 5", -1, "Acid Ball"},
    {"Rounds/Nephra Cascade/Level 6", -1, "Lightning Ball"},
    {"Rounds/Nephra Cascade/Level 7", -1, "Ship Helper"},
    {"Rounds/Nephra Cascade/Level 9", -1, "Ball Catcher"},
    {"Rounds/Nephra Cascade/Level 10", 2, "Laser Sight"},
    {"Rounds/Nephra Cascade/Level 10", 12, "Split Ball"},
    {"Rounds/Umbral Orchard/Level 1", -1, "Blossom Ball"},
    {"Rounds/Umbral Orchard/Level 2", -1, "Bomb Ball"},
    {"Rounds/Umbral Orchard/Level 3", -1, "Converter Ball"},
    {"Rounds/Umbral Orchard/Level 4", -1, "Ball Laser"},
    {"Rounds/Umbral Orchard/Level 5", -1, "Probe"},
    {"Rounds/Umbral Orchard/Level 6", -1, "Nuclear Beam"},
    {"Rounds/Umbral Orchard/Level 7", 4, "Freeze"},
    {"Rounds/Umbral Orchard/Level 7", 10, "Shrink"},
    {"Rounds/Umbral Orchard/Level 8", 3, "Small Ball"},
    {"Rounds/Umbral Orchard/Level 8", 11, "Normal Ball"},
    {"Rounds/Umbral Orchard/Level 9", 7, "The Bomb"},
    {"Rounds/Umbral Orchard/Level 9", -1, "The Bomb Placed LOW POINTS"},
    {"Rounds/Umbral Orchard/Level 10", 1, "Ship Specialty"},
    {"Rounds/Umbral Orchard/Level 10", 13, "Normal Ship"},
    {"Rounds/Radezaz Heart/Level 2", -1, "Lightning Ball"},
    {"Rounds/Radezaz Heart/Level 3", -1, "Acid Ball"},
    {"Rounds/Radezaz Heart/Level 4", -1, "Big Gun"},
    {"Rounds/Radezaz Heart/Level 5", -1, "Bomb Ball"},
    {"Rounds/Radezaz Heart/Level 6", -1, "Probe"},
    {"Rounds/Radezaz Heart/Level 7", -1, "Blossom Ball"},
    {"Rounds/Radezaz Heart/Level 8", -1, "Rail Ball"},
    {"Rounds/Radezaz Heart/Level 9", -1, "Converter Ball"},
    {"Rounds/Radezaz Heart/Level 10", 1, "Nuclear Beam"},
    {"Rounds/Radezaz Heart/Level 10", 13, "Fire Ball"},
};

// A level's ')' guns: what they fire, whether they aim at the nearest ship or straight down,
// and their rhythm (a quiet start, then bursts with a breath between).
struct CGunPlan {
    // Matched against the full level path, as in the capsule table. There is no column here, so
    // all the ')' bricks of a level share one plan.
    const char* m_Level;
    const char* m_ShotType;
    bool m_Aimed;
    // The rhythm values are kept as text because GunKeys hands them on unchanged as script values.
    const char* m_FirstDelay;
    const char* m_PerBurst;
    const char* m_BetweenBursts;
    // The total for the gun, not for one burst. Each row keeps it a whole multiple of m_PerBurst,
    // as with 40 shots in twos or 45 in threes, so that no burst is left short.
    const char* m_Count;
};

// One row per level. ScriptKeys stops at the first match, so a second row for the same level would
// have no effect.
const CGunPlan kGuns[] = {
    {"Rounds/Tarrak Furnace/Level 4", "Laser Blaster Gun", true, "4", "2", "4", "40"},
    {"Rounds/Tarrak Furnace/Level 6", "Riv-O-Blaster Gun", false, "6", "1", "7", "20"},
    {"Rounds/Tarrak Furnace/Level 7", "Stinger Missile", true, "6", "1", "8", "16"},
    {"Rounds/Tarrak Furnace/Level 9", "Laser Blaster Gun", false, "5", "3", "6", "30"},
    {"Rounds/Tarrak Furnace/Level 10", "Laser Blaster Gun", true, "5", "2", "5", "40"},
    {"Rounds/Nephra Cascade/Level 10", "Laser Blaster Gun", false, "8", "2", "7", "24"},
    {"Rounds/Umbral Orchard/Level 10", "Stinger Missile", true, "8", "1", "9", "12"},
    {"Rounds/Radezaz Heart/Level 1", "Laser Blaster Gun", true, "4", "3", "4", "60"},
    {"Rounds/Radezaz Heart/Level 4", "Riv-O-Blaster Gun", true, "5", "1", "6", "24"},
    {"Rounds/Radezaz Heart/Level 6", "Stinger Missile", true, "5", "2", "7", "20"},
    {"Rounds/Radezaz Heart/Level 8", "Laser Blaster Gun", false, "4", "3", "5", "45"},
    {"Rounds/Radezaz Heart/Level 10", "Riv-O-Blaster Gun", true, "4", "2", "5", "40"},
};

// Turns one row of the table into a single script override: a firing plug-in with the direction
// object nested inside it.
std::vector<COverride> GunKeys(const CGunPlan& gun)
{
    // Both branches yield an object for the same "Direction" key. The aimed one looks its target
    // up by name, while the fixed one holds an angle in radians, 1.57079637 being pi/2.
    CRecipeObject aim = gun.m_Aimed
                            ? Nested("CProjectileAngleTowardsTarget",
                                     {{"Target", Nested("CScriptReferenceToTarget", {{"Name", "NearestPlayerShip"}})}})
                            : Nested("CProjectileAngleAbsoluteAngle", {{"Angle", "1.57079637"}});
    // The 0.3 between shots is common to all guns; the other timings come from the row. The
    // direction object is moved into the list, so aim must not be used after this statement.
    return {Script({Nested("CBrickPlugInFireProjectile", {{"Shot Type", gun.m_ShotType},
                                                          {"Number Of Projectiles To Fire", gun.m_Count},
                                                          {"Delay Before First Fire", gun.m_FirstDelay},
                                                          {"Delay Between Each Fire", "0.3"},
                                                          {"Shots Per Burst", gun.m_PerBurst},
                                                          {"Delay Between Each Burst", gun.m_BetweenBursts},
                                                          {"Direction", std::move(aim)}})})};
}

// Chooses the extra keys for one brick from its cell character, its level and, for capsules, its
// column. The third parameter stays unnamed because nothing here depends on it, but it has to
// remain for the signature the group expects.
std::vector<COverride> ScriptKeys(const std::string& level, int column, int, char key)
{
    // The override's value is a small block of text with its own line breaks, an array holding one
    // entry. For "Rounds/Tarrak Furnace/Level 1" that entry reads "Forced Power-Up=Laser Gun".
    if (key == '(') {
        for (const CCapsule& capsule : kCapsules)
            if (level == capsule.m_Level && (capsule.m_Column < 0 || capsule.m_Column == column))
                return {{"Forced Power-Ups", std::string("Array\n{\nForced Power-Up=") + capsule.m_PowerUp + "\n}"}};
    }
    // A ')' in a level without a row drops through to the empty list below and gets no firing
    // script from here.
    if (key == ')') {
        for (const CGunPlan& gun : kGuns)
            if (level == gun.m_Level)
                return GunKeys(gun);
    }
    // Does not look at the level, so a '[' brick smoulders wherever it is placed.
    if (key == '[')
        return {Script({Nested("CBrickPlugInParticleSystem", {{"Particle System", "Particle Systems/Embers"}})})};
    // An empty list adds no overrides. It is the answer for other characters as well as for a '('
    // or ')' whose level has no fitting row.
    return {};
}

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

// The two functions have internal linkage, so other files reach them only through the pointers
// returned here. kCells is filled during start-up, so this must not be called from another file's
// static initialiser, which might run first.
CCampaignGroup TarrakGroup() { return {kCells, &ScriptKeys, &DecorationKeys}; }
