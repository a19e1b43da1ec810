// Brick scripts that move bricks in the starter levels: Korrin Deep 1's bottom row shuttles down
// and back under the ring; in "Main Menu Start" the two bonus bricks drift up and down against
// each other and the green brick above them keeps to the middle of the line between them,
// swaying as it tilts.
#include <string>
#include <vector>

#include "StarterAreas.h"

namespace {

CRecipeObject RelativePoint(const char* position)
{
    return Nested("CScriptPositionPointRelativeToBrickStartingPosition", {{"Position", position}});
}

CRecipeObject NamedPoint(const char* name)
{
    return Nested("CScriptPositionNamedObject", {{"Position", Nested("CScriptReferenceToTarget", {{"Name", name}})}});
}

COverride ScriptOf(CRecipeObject plugIn)
{
    return {"PlugIns", Nested("CBrickPlugInSimultaneous",
                              {{"Simultaneous PlugIns", std::vector<CRecipeObject>{std::move(plugIn)}}})};
}

// Point 1 is where the brick starts; it reaches point 2 (relative to its start) after the leg.
CRecipeObject Shuttle(const char* point2, const char* secondsPerLeg, const char* ease)
{
    return Nested("CBrickPlugInMoveBetweenPoints",
                  {{"Point 2", RelativePoint(point2)},
                   {"Speed", Nested("CSecondsPerLegMoveBetweenPointsSpeed", {{"Speed", secondsPerLeg}})},
                   {"Ease InOut", ease}});
}

constexpr int kKorrinShuttleRow = 8;
constexpr int kMenuDriftRow = 6, kMenuLeftColumn = 6, kMenuRightColumn = 8;
constexpr int kMenuSwayRow = 4, kMenuSwayColumn = 7;

}  // namespace

std::vector<COverride> MovementScriptKeys(const std::string& level, int column, int row)
{
    if (level == "Rounds/Korrin Deep/Level 1" && row == kKorrinShuttleRow)
        return {ScriptOf(Shuttle("0,36", "2", "20"))};
    if (level == "Main Menu Start") {
        if (row == kMenuDriftRow && column == kMenuLeftColumn)
            return {{"Name", "Drift Left"}, ScriptOf(Shuttle("0,-8", "3", "100"))};
        if (row == kMenuDriftRow && column == kMenuRightColumn)
            return {{"Name", "Drift Right"}, ScriptOf(Shuttle("0,8", "3", "100"))};
        if (row == kMenuSwayRow && column == kMenuSwayColumn)
            return {ScriptOf(Nested("CBrickPlugInBlendPositions", {{"Point 1", NamedPoint("Drift Left")},
                                                                   {"Point 2", NamedPoint("Drift Right")},
                                                                   {"Rotate", "1"}}))};
    }
    return {};
}
