// The brick style sheets (list "BrickStyleSheet" under "Resources/Brick Style Sheets"): item 0
// "!None", the ship's five collision polygons "ShipPolygon1" to "ShipPolygon5" (one per shield
// size, consecutive in list order), and the starter kinds: four normal colours, a three-hit
// brick, a nearly indestructible one, the bonus brick, the power-up brick and its gold variant, the
// instant power-up gate, the canvas brick that shows the projected decorations, the shredder and
// the detonator. The kinds a level designer places are kept in the folder of the background
// "Common", offered with every background; those only the game places stay outside it.
#include <cstdio>
#include <string>

#include "StarterAreas.h"

namespace {

const char* const kFolder = "Resources/Brick Style Sheets/";

// The style sheets the game itself places (never offered in the level editor's palette).
std::string Path(const char* name) { return std::string(kFolder) + name + ".BrickStyleSheet.txt"; }

// The ship's hull for a shield of half-width w: a flat-topped, bevelled outline from the shield's
// top, 14 pixels above the ship's centre, to 10 below it, closed (its first point repeated). A ball
// (radius 9) coming down meets the top with its centre at most 9 + its step below y = 537; the
// game sends a ball that meets a ship below y = 546 away as a side hit, so the top must lie that
// high for balls of up to 9 pixels a step to bounce off the shield.
std::string ShipPolygon(float w)
{
    const float points[][2] = {{-w, -4.0f},       {-w + 6.0f, -14.0f}, {w - 6.0f, -14.0f}, {w, -4.0f},
                               {w - 4.0f, 10.0f}, {-w + 4.0f, 10.0f},  {-w, -4.0f}};
    std::string text;
    for (const auto& point : points) {
        char pair[64];
        std::snprintf(pair, sizeof pair, "%s%g, %g", text.empty() ? "" : ", ", double(point[0]), double(point[1]));
        text += pair;
    }
    return text;
}

CObjectRecord Normal(const char* colour, const char* name)
{
    return {"CBrickStyleSheetNormal",
            DesignerStyleSheetPath(colour),
            {{"Name", name},
             {"Description", "An ordinary brick: one hit breaks it."},
             {"Editor Button Sequence", (std::string("Bricks/Normal/") + colour).c_str()},
             {"Score", "10"},
             {"Primary Sequence", (std::string("Bricks/Normal/") + colour).c_str()}}};
}

}  // namespace

std::string DesignerStyleSheetPath(const std::string& name)
{
    return kFolder + ("Common/" + name) + ".BrickStyleSheet.txt";
}

std::vector<CObjectRecord> BrickRecords()
{
    std::vector<CObjectRecord> records = {
        // Item 0: no style sheet.
        {"CBrickStyleSheetNormal", Path("!None"), {}},
        // Item 0 of the legacy brick definitions, which old per-brick records name: none.
        {"CBrickInfo", "Resources/!None.Brick.txt", {}},
    };
    const float shieldHalfWidths[] = {24.0f, 30.0f, 36.0f, 44.0f, 54.0f};
    for (int size = 0; size < 5; ++size) {
        char name[32];
        std::snprintf(name, sizeof name, "ShipPolygon%d", size + 1);
        records.push_back(
            {"CBrickStyleSheetNormal", Path(name), {{"Collision Poly", ShipPolygon(shieldHalfWidths[size])}}});
    }
    records.push_back(Normal("Red", "Red Brick"));
    records.push_back(Normal("Blue", "Blue Brick"));
    records.push_back(Normal("Green", "Green Brick"));
    records.push_back(Normal("Yellow", "Yellow Brick"));
    records.push_back({"CBrickStyleSheetNHitSide",
                       DesignerStyleSheetPath("Three Hit"),
                       {{"Name", "Three Hit Brick"},
                        {"Description", "Cracks on the first two hits and breaks on the third."},
                        {"Editor Button Sequence", "Bricks/Three Hit"},
                        {"Score", "30"},
                        {"Primary Sequence", "Bricks/Three Hit"},
                        BrickTutorialKeys("Three Hit").front(),
                        {"Hit Image",
                         "Array\n{\nItem Count=2\nSequence=Bricks/Three Hit Cracked\n"
                         "Sequence=Bricks/Three Hit Broken\n}"}}});
    records.push_back({"CBrickStyleSheetNearlyIndestructible",
                       DesignerStyleSheetPath("Indestructible"),
                       {{"Name", "Indestructible Brick"},
                        {"Description", "Shrugs off balls and shots: only the 25th hit or a blast breaks it."},
                        {"Editor Button Sequence", "Bricks/Indestructible"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/Indestructible"},
                        BrickTutorialKeys("Indestructible").front()}});
    records.push_back({"CBrickStyleSheetOptional",
                       DesignerStyleSheetPath("Bonus"),
                       {{"Name", "Bonus Brick"},
                        {"Description", "Not needed to finish the round; worth points when broken."},
                        {"Editor Button Sequence", "Bricks/Bonus"},
                        {"Score", "50"},
                        {"Primary Sequence", "Bricks/Bonus"}}});
    records.push_back({"CBrickStyleSheetPowerup",
                       DesignerStyleSheetPath("Power-Up"),
                       {{"Name", "Power-Up Brick"},
                        {"Description", "Always drops a capsule when it breaks."},
                        {"Editor Button Sequence", "Bricks/Power-Up"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/Power-Up"}}});
    // The gold power-up brick: the level editor turns a new changer brick into it.
    records.push_back({"CBrickStyleSheetPowerup",
                       DesignerStyleSheetPath("PowerUpYellow"),
                       {{"Name", "Gold Power-Up Brick"},
                        {"Description", "Always drops a capsule when it breaks."},
                        {"Editor Button Sequence", "Bricks/PowerUpYellow"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/PowerUpYellow"}}});
    records.push_back({"CBrickStyleSheetInstantPowerUp",
                       DesignerStyleSheetPath("Instant Power-Up"),
                       {{"Name", "Instant Power-Up Gate"},
                        {"Description", "Balls pass through and receive its power-up at once."},
                        {"Editor Button Sequence", "Bricks/Instant Power-Up"},
                        {"Score", "0"},
                        {"Idle Sequence", "Bricks/Instant Power-Up"},
                        {"InstantPowerUping Sequence", "Menus/Sparkle"}}});
    // The path that scripted bricks follow: its marker shows only in the level editor.
    records.push_back({"CBrickStyleSheetPathPolygon",
                       DesignerStyleSheetPath("Path Polygon"),
                       {{"Name", "Path Polygon"},
                        {"Description", "An invisible path for bricks that move along it; balls pass through."},
                        {"Editor Button Sequence", "Bricks/Path Polygon"},
                        {"Score", "0"},
                        {"Primary Sequence", "Bricks/Path Polygon"}}});
    // A canvas: a pale tile painted by the level's projected decorations inside a bevel, with a
    // glint sweeping over it.
    records.push_back(
        {"CBrickStyleSheetNormal",
         DesignerStyleSheetPath("Canvas"),
         {{"Name", "Canvas Brick"},
          {"Description", "Shows the level's projected decorations inside a bevel; one hit breaks it."},
          {"Editor Button Sequence", "Bricks/Canvas Bevel"},
          {"Score", "10"},
          {"Primary Sequence", "Bricks/Normal/Yellow"},
          {"Plug Ins List",
           std::vector<CRecipeObject>{Nested("CCanvasStyleSheet", {{"Bevel Sequence", "Bricks/Canvas Bevel"},
                                                                   {"Overlay Sequence", "Bricks/Canvas Overlay"}})}}}});
    // The bricks two power-ups put on the playfield: the safety bumper below the ships (not needed
    // to finish the round, one save) and the ship helpers beside a ship (they shrug off balls).
    records.push_back({"CBrickStyleSheetOptional",
                       Path("Safety Bumper"),
                       {{"Name", "Safety Bumper"},
                        {"Description", "A rail below the ships: it saves one sphere and breaks."},
                        {"Score", "0"},
                        {"Primary Sequence", "Bricks/Safety Bumper"}}});
    records.push_back({"CBrickStyleSheetNearlyIndestructible",
                       Path("Ship Helper"),
                       {{"Name", "Ship Helper"},
                        {"Description", "A pod that flies beside the ship and bounces spheres back."},
                        {"Score", "0"},
                        {"Primary Sequence", "Bricks/Ship Helper"}}});
    // The bricks whose destruction acts on the bricks around them.
    records.push_back({"CBrickStyleSheetExploder",
                       DesignerStyleSheetPath("Exploder"),
                       {{"Name", "Exploder"},
                        {"Description", "Breaks the bricks beside it a moment after it breaks."},
                        {"Editor Button Sequence", "Bricks/Exploder"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/Exploder"},
                        BrickTutorialKeys("Exploder").front()}});
    records.push_back({"CBrickStyleSheetConcussion",
                       DesignerStyleSheetPath("Concussion"),
                       {{"Name", "Concussion Wave Brick"},
                        {"Description", "Its breaking pushes the bricks around it away."},
                        {"Editor Button Sequence", "Bricks/Concussion"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/Concussion"},
                        BrickTutorialKeys("Concussion").front()}});
    records.push_back({"CBrickStyleSheetChangeArea",
                       DesignerStyleSheetPath("Change Area"),
                       {{"Name", "Change Area"},
                        {"Description", "Its breaking turns the bricks around it into another kind."},
                        {"Editor Button Sequence", "Bricks/Change Area"},
                        {"Score", "20"},
                        {"Primary Sequence", "Bricks/Change Area"},
                        BrickTutorialKeys("Change Area").front()}});
    // A saw-toothed block: balls bounce off it, and a brick driven into it is shredded.
    records.push_back({"CBrickStyleSheetShredder",
                       DesignerStyleSheetPath("Shredder"),
                       {{"Name", "Shredder"},
                        {"Description", "Shrugs off balls; any brick shoved into it is torn apart."},
                        {"Editor Button Sequence", "Bricks/Shredder"},
                        {"Score", "0"},
                        {"Primary Sequence", "Bricks/Shredder"},
                        {"Indestructible Sound", "Damage.wav"}}});
    // Detonators toggle at each hit; once every one is armed they all go off, each blasting the
    // bricks beside it.
    records.push_back({"CBrickStyleSheetOnOff",
                       DesignerStyleSheetPath("Detonator"),
                       {{"Name", "Detonator"},
                        {"Description", "A hit arms or disarms it; when every detonator is armed, all go off."},
                        {"Editor Button Sequence", "Bricks/Detonator"},
                        {"Score", "40"},
                        {"Primary Sequence", "Bricks/Detonator"},
                        {"Activated Sequence", "Bricks/Detonator On"},
                        {"Activated Sound", "Button Switch.wav"},
                        {"Deactivated Sound", "Magnet Off.wav"},
                        {"X Radius", "44"},
                        {"Y Radius", "26"},
                        {"Delay", "0.15"}}});
    return records;
}
