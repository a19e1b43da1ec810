// Korrin Deep 1: two bricks circle the steel core inside the pressure ring; on the left a brick
// runs round an invisible loop and on the right another copies it mirrored.
#include "ScriptsPathOrbitMimic.h"

namespace {

constexpr const char* kLevel = "Rounds/Korrin Deep/Level 1";
constexpr const char* kKeystone = "Korrin Keystone";
constexpr const char* kPath = "Korrin Path";
constexpr const char* kWalker = "Korrin Walker";
// The core in the middle of the ring, which the orbiting bricks circle.
constexpr int kKeystoneColumn = 7, kKeystoneRow = 4;

CRecipeObject Reference(const char* name) { return Nested("CScriptReferenceToTarget", {{"Name", name}}); }

COverride ScriptOf(CRecipeObject plugIn)
{
    return {"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::vector<CRecipeObject>{std::move(plugIn)}}})};
}

}  // namespace

std::vector<COverride> PathOrbitMimicScriptKeys(const std::string& level, int column, int row, char key)
{
    if (level != kLevel)
        return {};
    if (key == 'X' && column == kKeystoneColumn && row == kKeystoneRow)
        return {{"Name", kKeystone}};
    switch (key) {
    case 'o':  // one turn every 6 s round the core, clockwise
        return {ScriptOf(Nested(
            "CBrickPlugInOrbit",
            {{"Center", Nested("CScriptPositionNamedObject", {{"Position", Reference(kKeystone)}})},
             {"Speed", Nested("CSecondsPerRotationOrbitSpeed", {{"Speed", "6"}})}}))};
    case '@':  // a closed loop two columns wide and four rows deep, from the path brick down
        return {{"Name", kPath}, {"m_Polygon", "0, 0, 40, 0, 40, 96, 0, 96, 0, 0"}};
    case 'w':  // round the loop every 6 s
        return {{"Name", kWalker},
                ScriptOf(Nested("CBrickPlugInMoveAlongPath",
                                {{"Path", Reference(kPath)}, {"Time To Complete One Loop", "6"}}))};
    case 'v':  // the walker's movement, mirrored left for right
        return {ScriptOf(Nested("CBrickPlugInMimicMovement",
                                {{"Guide", Reference(kWalker)}, {"Flip Movement Horizontally", "1"}}))};
    default:
        return {};
    }
}
