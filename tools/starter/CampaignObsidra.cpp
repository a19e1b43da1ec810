// The cells, brick scripts and decorations of the levels of Obsidra Gate, Velum Nebula, Karsk Hollow and Ysolde Mire.
// Obsidra Gate moves its bricks with every kind of movement, speed and scripted point; Velum Nebula hides, fades,
// prints and paints them; Karsk Hollow's bricks answer hits and remember them; Ysolde Mire's waters slow and
// speed the ball.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "Campaign.h"
#include "Decorations.h"
#include "ScriptRecipes.h"

namespace {

// ---- Where a cell stands ----

constexpr const char* kObsidra = "Obsidra Gate";
constexpr const char* kVelum = "Velum Nebula";
constexpr const char* kKarsk = "Karsk Hollow";
constexpr const char* kYsolde = "Ysolde Mire";

// The level of the group's planet that the map name is ("Rounds/<planet>/Level <n>"), 0 for any other.
int LevelOf(const std::string& level, const char* planet)
{
    const std::string prefix = std::string("Rounds/") + planet + "/Level ";
    if (level.rfind(prefix, 0) != 0)
        return 0;
    return std::atoi(level.c_str() + prefix.size());
}

// Screen points of the grid's cells (the level's bricks stand at these less (34, 23)).
float CellX(int column) { return 38.5f + 40.0f * float(column); }
float CellY(int row) { return 70.0f + 24.0f * float(row); }

// ---- Scripts ----

CRecipeObject Relative(float x, float y)
{
    return Nested("CScriptPositionPointRelativeToBrickStartingPosition", {{"Position", Point(x, y)}});
}
CRecipeObject Absolute(float x, float y) { return Nested("CScriptPositionAbsolutePoint", {{"Position", Point(x, y)}}); }

CRecipeObject Text(const std::string& text) { return Nested("CExpressionDisplayableText", {{"Text", text}}); }
CRecipeObject Binary(const char* className, CRecipeObject a, std::string b)
{
    return Nested(className, {{"Operand A", std::move(a)}, {"Operand B", std::move(b)}});
}
CRecipeObject Binary(const char* className, CRecipeObject a, CRecipeObject b)
{
    return Nested(className, {{"Operand A", std::move(a)}, {"Operand B", std::move(b)}});
}

// Point 1 is where the brick starts unless given; it reaches point 2 after each leg.
CRecipeObject Shuttle(CRecipeObject point2, CRecipeObject speed, const char* ease = "20")
{
    return Nested("CBrickPlugInMoveBetweenPoints",
                  {{"Point 2", std::move(point2)}, {"Speed", std::move(speed)}, {"Ease InOut", ease}});
}
CRecipeObject SecondsPerLeg(const char* seconds)
{
    return Nested("CSecondsPerLegMoveBetweenPointsSpeed", {{"Speed", seconds}});
}
CRecipeObject PixelsPerSecond(const char* pixels)
{
    return Nested("CPixelsPerSecondMoveBetweenPointsSpeed", {{"speed", pixels}});
}
CRecipeObject LegsPerSecond(const char* legs)
{
    return Nested("CLegsPerSecondsMoveBetweenPointsSpeed", {{"Speed", legs}});
}

CRecipeObject Orbit(const char* centre, CRecipeObject speed, const char* direction = "Clockwise")
{
    return Nested("CBrickPlugInOrbit",
                  {{"Center", Named(centre)}, {"Speed", std::move(speed)}, {"Direcion", direction}});
}
CRecipeObject SecondsPerTurn(const char* seconds)
{
    return Nested("CSecondsPerRotationOrbitSpeed", {{"Speed", seconds}});
}
CRecipeObject OrbitPixels(const char* pixels) { return Nested("CPixelsPerSecondOrbitSpeed", {{"speed", pixels}}); }
CRecipeObject TurnsPerSecond(const char* turns) { return Nested("CRotationPerSecondsOrbitSpeed", {{"Speed", turns}}); }

CRecipeObject WalkPath(const char* path, const char* seconds, const char* loop)
{
    return Nested("CBrickPlugInMoveAlongPath", {{"Path", Ref(path)},
                                                {"Time To Complete One Loop", seconds},
                                                {"Path Speed Type", "Variable Speed"},
                                                {"Loop Type", loop}});
}

CRecipeObject Mimic(const char* guide, CRecipeObject scale, bool flip = false)
{
    return Nested("CBrickPlugInMimicMovement", {{"Guide", Ref(guide)},
                                                {"Scale Movement", std::move(scale)},
                                                {"Flip Movement Horizontally", flip ? "1" : "0"}});
}

CRecipeObject Blend(CRecipeObject point1, CRecipeObject point2, bool rotate)
{
    return Nested("CBrickPlugInBlendPositions",
                  {{"Point 1", std::move(point1)}, {"Point 2", std::move(point2)}, {"Rotate", rotate ? "1" : "0"}});
}

// A small label in the font, centred on the brick, optionally on a plate.
CRecipeObject Label(const char* font, bool plate = false)
{
    std::vector<COverride> keys = {{"Font", font}, {"Match Bricks Size And Rotation", "0"}};
    if (plate) {
        keys.push_back({"Draw Background", "1"});
        keys.push_back({"Fill Color", "40,8,34,200"});
        keys.push_back({"Outline Color", "248,168,216,255"});
    }
    return Nested("CPrintPlugInPrintFont", std::move(keys));
}

CRecipeObject Display(CRecipeObject value, CRecipeObject printer)
{
    return Nested("CBrickPlugInDisplayValue", {{"Value", std::move(value)}, {"Display", std::move(printer)}});
}

// ---- Decorations (screen pixels) ----

// n points round an ellipse, starting at the top; every other point pulled in to `inner` for a star.
std::string Star(float rx, float ry, int n, float inner = 1.0f)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < n; ++i) {
        const float a = -1.5707964f + 6.2831855f * float(i) / float(n);
        const float k = i % 2 ? inner : 1.0f;
        points.push_back({k * rx * std::cos(a), k * ry * std::sin(a)});
    }
    return Polygon(points);
}

CRecipeObject StillOf(const char* sequence, const std::string& frame)
{
    return Nested("CStillFrameSelector", {{"Image", sequence}, {"Frame", frame}});
}

CRecipeObject Group(std::vector<CRecipeObject> decorations)
{
    return Nested("CDecorationGroup", {{"Decoration Group", std::move(decorations)}});
}

// A shard of black glass: a thin tilted splinter.
CRecipeObject Shard(float x, float y, float length, float lean, const char* fill)
{
    return Shape(x, y, Polygon({{0, 0}, {10, -length * 0.1f}, {lean, -length}, {-6, -length * 0.15f}}), fill,
                 "138,138,255,160", 1.0f);
}

// ======================================================================================
// Obsidra Gate: movement, speeds and scripted points
// ======================================================================================

std::vector<COverride> ObsidraGate(int n, int column, int row, char key)
{
    switch (n) {
    case 2:  // two beams, two seconds a leg, to a point relative to where they start
        if (row == 2)
            return {Script({Shuttle(Relative(80, 0), SecondsPerLeg("2"))})};
        if (row == 4)
            return {Script({Shuttle(Relative(-80, 0), SecondsPerLeg("2"))})};
        break;
    case 3:  // three shuttles to fixed points of the field at 60 pixels a second
        if (column == 1 && row == 1)
            return {Script({Shuttle(Absolute(CellX(1), CellY(7)), PixelsPerSecond("60"))})};
        if (column == 13 && row == 7)
            return {Script({Shuttle(Absolute(CellX(13), CellY(1)), PixelsPerSecond("60"))})};
        if (column == 3 && row == 9)
            return {Script({Shuttle(Absolute(CellX(12), CellY(9)), PixelsPerSecond("60"))})};
        break;
    case 4:
        if (row == 1)  // settles two rows down over three seconds and stays
            return {Script(
                {Nested("CBrickPlugInMoveToPoint", {{"End Point", Relative(0, 48)}, {"Time To Complete", "3"}})})};
        if (row == 4 && key == 'G')  // half a leg a second, up and down
            return {Script({Shuttle(Relative(0, 48), LegsPerSecond("0.5"), "50")})};
        if (row == 7)  // creeps one column right and stops
            return {Script(
                {Nested("CBrickPlugInMoveInDirection", {{"Speed", "10"}, {"Angle", "0"}, {"Stop After", "40"}})})};
        break;
    case 5:
        if (key == 'X')
            return {{"Name", column == 7 ? "Core" : column < 7 ? "West Post" : "East Post"}};
        if (key == 'G')
            return {Script({Orbit("Core", SecondsPerTurn("4"))})};
        if (key == 'Y')
            return {Script({Orbit("Core", OrbitPixels("90"))})};
        if (key == 'R')
            return {
                Script({Orbit(column < 7 ? "West Post" : "East Post", TurnsPerSecond("0.25"), "Counterclockwise")})};
        break;
    case 6:
    case 10:
        if (key == '@')  // the keeper's walk: a square on the left in 6, a flat loop under the arch in 10
            return {{"Name", "Keeper Path"},
                    {"m_Polygon", n == 6 ? "0, 0, 80, 0, 80, 96, 0, 96, 0, 0" : "0, 0, 120, 0, 120, 24, 0, 24, 0, 0"}};
        if (key == 'w')
            return {{"Name", "Keeper"}, Script({WalkPath("Keeper Path", "6", "Back And Forth")})};
        if (key == 'v' && column == 13)
            return {Script({Mimic("Keeper", Nested("CScaleTypeProportionate", {{"by", "1"}}), true)})};
        if (key == 'v')
            return {Script(
                {Mimic("Keeper", Nested("CScaleTypeStretched", {{"Horizontal by", "2"}, {"Vertical by", "0.5"}}))})};
        if (n == 10 && key == 'X')
            return {{"Name", "Keystone"}};
        if (n == 10 && key == 'G')
            return {Script({Orbit("Keystone", SecondsPerTurn("5"))})};
        if (n == 10 && key == 'Y')
            return {Script({Orbit("Keystone", OrbitPixels("70"), "Counterclockwise")})};
        if (n == 10 && key == 'B')  // the pillars breathe, each at its own pace
            return {Script({Shuttle(Relative(0, 24), column < 7 ? LegsPerSecond("0.4") : SecondsPerLeg("2.5"), "60")})};
        break;
    case 7:
        if (key == 'X')
            return {{"Name", "Anchor"}};
        if (key == 'Y')
            return {{"Name", "Tethered Shard"}, Script({Orbit("Anchor", SecondsPerTurn("6"))})};
        if (key == 'G')  // held at its distance from both, so it swings round with the shard
            return {Script(
                {Nested("CBrickPlugInSpring",
                        {{"Points List", std::vector<CRecipeObject>{Named("Tethered Shard"), Named("Anchor")}}})})};
        if (key == 'B' && row == 8)
            return {{"Name", "West Lift"}, Script({Shuttle(Relative(0, 96), SecondsPerLeg("3"))})};
        if (key == 'B' && row == 12)
            return {{"Name", "East Lift"}, Script({Shuttle(Relative(0, -96), SecondsPerLeg("3"))})};
        if (key == 'R')
            return {Script({Blend(Named("West Lift"), Named("East Lift"), true)})};
        break;
    case 8:
        if (key == 'M')
            return {{"Name", "Watch Point"}};
        if (key == 'R')  // keeps its place on the line from the ship to the top of the gate
            return {Script({Blend(Nested("CScriptPositionPlayerShip"), Named("Watch Point"), false)})};
        if (key == 'B')
            return {Script({Nested("CBrickPlugInMoveAwayFromPointAtConstantSpeed",
                                   {{"Point To Avoid", Nested("CScriptPositionBall")},
                                    {"Desired Distance", "90"},
                                    {"Maximum Movement", "40"},
                                    {"Speed", "60"}})})};
        if (key == 'G' && column == 7)
            return {{"Name", "Watch Shuttle"},
                    Script({Nested("CBrickPlugInMoveBetweenPoints", {{"Point 1", Relative(-80, 0)},
                                                                     {"Point 2", Relative(80, 0)},
                                                                     {"Speed", SecondsPerLeg("2.5")}})})};
        if (key == 'Y')
            return {Script({Mimic(
                "Watch Shuttle", Nested("CScaleTypeBasedOnDistance",
                                        {{"Reference Point", Ref("Ball")}, {"Minimum", "0.5"}, {"Maximum", "1.5"}}))})};
        break;
    case 9:
        if (key == 'R') {  // the point sweeps the width every eight seconds; the brick chases it
            CRecipeObject sweep = Binary(
                "CExpressionAdd",
                Binary("CExpressionModulo",
                       Binary("CExpressionMultiply", Nested("CExpressionSecondsSinceLevelStarted"), "60"), "480"),
                Number(CellX(1)));
            return {Script({Nested("CBrickPlugInMoveToPointAtConstantSpeed",
                                   {{"End Point", Nested("CScriptPositionCalculatedPoint",
                                                         {{"X", std::move(sweep)}, {"Y", Number(CellY(3))}})},
                                    {"Speed", "90"}})})};
        }
        if (key == 'Y') {  // tens of pixels from this gauge to the ball
            CRecipeObject distance =
                Nested("CExpressionDistanceBetweenPoints",
                       {{"Point 1", Nested("CScriptPositionThisBrick")}, {"Point 2", Nested("CScriptPositionBall")}});
            return {Script({Display(Nested("CExpressionGetInteger",
                                           {{"Expression", Binary("CExpressionDivide", std::move(distance), "10")}}),
                                    Label("Small Blue"))})};
        }
        break;
    default: break;
    }
    return {};
}

std::vector<COverride> ObsidraDecorations(int n)
{
    if (n == 1) {
        // A pale arch over the gate with splinters of black glass at its feet and a glint at its top.
        return {{"DecorationSet",
                 Set({Shape(318.5f, 330.0f, Star(250.0f, 290.0f, 40), "20,20,40,150", "106,106,168,200", 6.0f),
                      Shard(70.0f, 560.0f, 150.0f, 30.0f, "10,10,20,230"),
                      Shard(110.0f, 570.0f, 90.0f, -20.0f, "36,36,58,230"),
                      Shard(560.0f, 565.0f, 170.0f, -35.0f, "10,10,20,230"),
                      Shard(520.0f, 575.0f, 80.0f, 15.0f, "36,36,58,230"),
                      Decal({StillOf("Bricks/Ring Sparkle", "2"), 318.5f, 40.0f, 2.0f, 0.0f, false, "200,200,255,255"})})}};
    }
    if (n == 10) {
        // The arch again, its two feet of shards kept as groups.
        std::vector<CRecipeObject> west = {Shard(60.0f, 565.0f, 160.0f, 25.0f, "10,10,20,230"),
                                           Shard(100.0f, 572.0f, 100.0f, -15.0f, "36,36,58,230"),
                                           Shard(30.0f, 575.0f, 70.0f, 10.0f, "60,60,100,230")};
        std::vector<CRecipeObject> east = {Shard(575.0f, 565.0f, 160.0f, -25.0f, "10,10,20,230"),
                                           Shard(535.0f, 572.0f, 100.0f, 15.0f, "36,36,58,230"),
                                           Shard(605.0f, 575.0f, 70.0f, -10.0f, "60,60,100,230")};
        return {{"DecorationSet",
                 Set({Shape(318.5f, 330.0f, Star(260.0f, 300.0f, 40), "20,20,40,150", "200,200,255,220", 4.0f),
                      Shape(318.5f, 190.0f, Star(70.0f, 70.0f, 16, 0.45f), "138,138,255,70", "200,200,255,160", 3.0f),
                      Group(std::move(west)), Group(std::move(east))})}};
    }
    return {};
}

// ======================================================================================
// Velum Nebula: hidden bricks and fades, printers and frame selectors, canvases
// ======================================================================================

CRecipeObject NoCountdown() { return Nested("CPrintPlugInNone"); }

CRecipeObject Wait(const std::string& seconds)
{
    return Nested("CBrickPlugInWaitXSeconds", {{"Time To Wait", seconds}, {"Countdown Display", NoCountdown()}});
}

// Out of sight from the start until the delay has passed.
CRecipeObject ArriveAfter(const char* seconds)
{
    return Nested("CBrickPlugInHideAndRevealAfterDelay", {{"Time To Remain Hidden", seconds}});
}

// Fades out over a second, stays away two, fades back over a second and stays three, over again; a phase
// first delays the first fade.
CRecipeObject Breathe(float phase)
{
    CRecipeObject breath = Sequence({Nested("CBrickPlugInHide", {{"Fade out time", "1"}}), Wait("2"),
                                     Nested("CBrickPlugInReveal", {{"Fade in time", "1"}}), Wait("3")},
                                    "Repeat Sequence");
    if (phase <= 0.0f)
        return breath;
    return Sequence({Wait(Number(phase)), std::move(breath)}, "Stop");
}

// The brick takes the hits, showing what is left with the printer, then breaks.
CRecipeObject Counter(int hits, CRecipeObject printer)
{
    return Sequence({Nested("CBrickPlugInWaitForMultipleHits",
                            {{"Hits To Wait For", std::to_string(hits)}, {"Countdown Display", std::move(printer)}}),
                     Nested("CBrickPlugInDestroySelf")},
                    "Stop");
}

// A row of dots, one picture each from the frame selector.
CRecipeObject Dots(CRecipeObject image, const char* spacing = "9,0")
{
    return Nested("CPrintPlugInDrawDots", {{"Dot Image", std::move(image)}, {"Spacing", spacing}});
}
CRecipeObject LoopingDot() { return Nested("CLoopFrameSelector", {{"Image", "Bricks/Dot"}, {"Speed", "0.5"}}); }
CRecipeObject SwingingDot()
{
    return Nested("CPingPongFrameSelector", {{"Image", "Bricks/Dot"}, {"Speed", "0.6"}, {"Ease InOut", "50"}});
}
CRecipeObject StillDot() { return StillOf("Bricks/Dot", "3"); }
CRecipeObject InStepDot() { return Nested("CSyncWithBrickFrameSelector", {{"Image", "Bricks/Dot"}}); }

// A letter of a word on a plate.
CRecipeObject Letter(const char* word, int index)
{
    return Display(Text(std::string(1, word[index])), Label("Small Blue", true));
}

// The hidden row a switch calls out: hidden at once, shown when the message comes.
constexpr const char* kHiddenRow = "Hidden Row";
constexpr const char* kPulls = "Pulls";

COverride HiddenUntilCalled()
{
    return Script({Sequence({Nested("CBrickPlugInHide", {{"Fade out time", "0"}}),
                             Nested("CBrickPlugInWaitForMessage", {{"Message To Wait For", "Reveal"}}),
                             Nested("CBrickPlugInReveal", {{"Fade in time", "0.5"}})},
                            "Stop")});
}

// A switch: each pull calls out the hidden row and adds one to the pulls it shows on its face.
std::vector<COverride> CallingSwitch(int column)
{
    const std::string name = "Switch " + std::to_string(column);
    CRecipeObject count =
        Nested("CSetForeignVariableAction", {{"Brick", Ref(name.c_str())},
                                             {"Variable Name", kPulls},
                                             {"Value", Binary("CExpressionAdd", Local(kPulls), "1")}});
    CRecipeObject call = Nested("CActionSendMessage", {{"Message", "Reveal"}, {"Brick To Send To", Ref(kHiddenRow)}});
    CRecipeObject both = Nested("CActionSimultaneousActions",
                                {{"Action", std::vector<CRecipeObject>{std::move(call), std::move(count)}}});
    return {{"Name", name},
            Script({Nested("CBrickPlugInTriggerActionWhenHit", {{"Action", std::move(both)}}),
                    Display(Local(kPulls), Label("Small Blue"))})};
}

std::vector<COverride> VelumNebula(int n, int column, int row, char key)
{
    constexpr const char* kWord1 = "VELUM";
    constexpr const char* kWord9 = "DREAMLIKE";
    switch (n) {
    case 1:
        if (row >= 1 && row <= 3)
            return {Script({ArriveAfter(row == 1 ? "20" : row == 2 ? "14" : "8")})};
        break;
    case 2:
        if (key == 'B' || key == 'G')
            return {Script({Breathe(key == 'B' ? 0.0f : 2.5f)})};
        break;
    case 3:
        if (key == 'B')
            return {Script({Counter(3, Dots(LoopingDot()))})};
        if (key == 'Y')
            return {Script({Counter(5, Dots(LoopingDot(), "7,0"))})};
        break;
    case 4:
        if (key == 'G')
            return {Script({Counter(3, Dots(SwingingDot()))})};
        if (key == 'Y')
            return {Script({Counter(2, Dots(StillDot()))})};
        break;
    case 5:
        if (key == 'R')
            return {Script({Letter(kWord1, column - 5)})};
        if (key == 'B')
            return {Script({Counter(2, Label("Small Blue"))})};
        if (key == '&')
            return {Script({Counter(3, NoCountdown())})};
        break;
    case 7:
        if (key == 'C')
            return {Script({ArriveAfter("10")})};
        if (key == 'B')
            return {Script({Counter(2, Dots(InStepDot()))})};
        break;
    case 8:
    case 10:
        if (key == 'W')
            return CallingSwitch(column);
        if (key == 'H')
            return {{"Name", kHiddenRow}, HiddenUntilCalled()};
        if (n == 8 && key == 'G')
            return {Script({Counter(2, Label("Small Blue"))})};
        if (n == 8 && key == 'B' && row == 4)
            return {Script({Breathe(float(column % 3))})};
        if (n == 10 && key == 'R')
            return {Script({Letter(kWord1, column - 5)})};
        if (n == 10 && key == 'C')
            return {Script({ArriveAfter("8")})};
        if (n == 10 && (key == 'B' || key == 'G'))
            return {Script({Breathe(float(row % 3))})};
        if (n == 10 && key == 'Y')
            return {Script({Counter(3, Dots(StillDot()))})};
        break;
    case 9:
        if (key == 'Y')
            return {Script({Letter(kWord9, column - 3), Breathe(0.4f * float(column))})};
        if (key == 'G')
            return {Script({ArriveAfter("12")})};
        if (key == 'R')
            return {Script({Counter(4, Dots(SwingingDot()))})};
        break;
    default: break;
    }
    return {};
}

// The nebula projected onto the canvas bricks: a pink cloud, its bright core and a ring of stars.
std::vector<COverride> NebulaCanvas(float x, float y)
{
    std::vector<CRecipeObject> stars;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831855f * float(i) / 8.0f;
        stars.push_back(Decal({StillOf("Bricks/Ring Sparkle", std::to_string(i % 6)), x + 150.0f * std::cos(a),
                               y + 60.0f * std::sin(a), 0.7f, 0.0f, false, "255,220,245,255"}));
    }
    return {{"ProjectedToCanvasDecorationSet",
             Set({Shape(x, y, Star(220.0f, 90.0f, 36), "90,26,74,255", "178,58,134,255", 0.0f),
                  Shape(x, y, Star(140.0f, 60.0f, 24, 0.8f), "178,58,134,255", "248,168,216,255", 0.0f),
                  Shape(x, y, Star(50.0f, 28.0f, 12, 0.5f), "255,232,248,255", "255,255,255,255", 0.0f),
                  Group(std::move(stars))})}};
}

std::vector<COverride> VelumDecorations(int n)
{
    if (n == 6)
        return NebulaCanvas(CellX(7), CellY(3));
    if (n == 7)
        return NebulaCanvas(CellX(7), CellY(2) + 12.0f);
    if (n == 10)
        return NebulaCanvas(CellX(7), CellY(4));
    return {};
}

// ======================================================================================
// Karsk Hollow: bricks that answer hits and remember them
// ======================================================================================

// Notes of the hollow, low to high.
const char* const kNotes[] = {"Score", "Difficulty Bonus", "Rings Earn Ball"};

CRecipeObject PlayNote(int column)
{
    return Nested("CActionPlaySound", {{"Sound", kNotes[column * 3 / 15]}, {"Pitch", std::to_string(80 + 4 * column)}});
}

// A post that answers each hit with a note.
CRecipeObject Echo(int column)
{
    return Nested("CBrickPlugInTriggerActionWhenHit",
                  {{"Action", PlayNote(column)}, {"Retrigger Disallow Time", "0.2"}});
}

// A post that counts its hits and shows the count; at the count given it lets an extra ball fall and crumbles,
// so a ball can never bounce on it for ever.
constexpr const char* kHits = "Hits";
std::vector<CRecipeObject> Tally(int crumbleAt)
{
    CRecipeObject count = Sequence(
        {Nested("CBrickPlugInWaitForMultipleHits", {{"Hits To Wait For", "1"}, {"Countdown Display", NoCountdown()}}),
         Nested("CSetLocalVariable",
                {{"Variable Name", kHits}, {"Value", Binary("CExpressionAdd", Local(kHits), "1")}})},
        "Repeat Sequence");
    std::vector<CRecipeObject> plugIns = {std::move(count), Display(Local(kHits), Label("Small Blue"))};
    plugIns.push_back(Sequence(
        {Nested("CBrickPlugInWaitForExpression",
                {{"Condition", Binary("CExpressionIfGreaterThanOrEqualTo", Local(kHits), std::to_string(crumbleAt))}}),
         Nested("CBrickPlugInDropPowerup", {{"Forced Power-Ups", "Array\n{\nForced Power-Up=Extra Ball\n}"}}),
         Nested("CBrickPlugInSpawnFloatingText", {{"Message", Text("Remembered!")}}),
         Nested("CBrickPlugInDestroySelf")},
        "Stop"));
    return plugIns;
}

// Breaking the brick sends the message to everything within the radius.
CRecipeObject CallWhenDestroyed(const char* message, const char* radius)
{
    return Nested(
        "CBrickPlugInTriggerActionWhenDestroyed",
        {{"Action", Nested("CActionBroadcastMessage", {{"Message", message}, {"Broadcast Radius", radius}})}});
}

// A steel brick that breaks when it hears the message.
COverride BreaksOn(const char* message)
{
    return Script({Sequence(
        {Nested("CBrickPlugInWaitForMessage", {{"Message To Wait For", message}}), Nested("CBrickPlugInDestroySelf")},
        "Stop")});
}

// The guardian sleeps until its first hit; awake, it lets a capsule fall every eight seconds.
COverride Guardian()
{
    CRecipeObject asleep = Nested(
        "CState",
        {{"Message To Wait For", "Asleep"},
         {"Sequence", Nested("CBrickPlugInSequence",
                             {{"Steps", std::vector<CRecipeObject>{Nested("CBrickPlugInWaitForMultipleHits",
                                                                          {{"Hits To Wait For", "1"},
                                                                           {"Countdown Display", NoCountdown()},
                                                                           {"Shild Damage From Hits", "0"}})}}})}});
    CRecipeObject awake = Nested(
        "CState",
        {{"Message To Wait For", "Triggered"},
         {"Sequence", Nested("CBrickPlugInSequence",
                             {{"Steps", std::vector<CRecipeObject>{Nested("CBrickPlugInSpawnFloatingText",
                                                                          {{"Message", Text("Awake!")}}),
                                                                   Wait("8"), Nested("CBrickPlugInDropPowerup")}},
                              {"When Done", "Repeat Sequence"}})}});
    return Script({Nested("CBrickPlugInStateMachine",
                          {{"States", std::vector<CRecipeObject>{std::move(asleep), std::move(awake)}}})});
}

// The ledger: a post showing the rings its bells wrote into it; the hidden row shows while the count
// has reached `enough`.
constexpr const char* kLedger = "Ledger";
constexpr const char* kRings = "Rings";

COverride Ledger() { return Script({Display(Local(kRings), Label("Small Blue", true))}); }

CRecipeObject Bell()
{
    CRecipeObject ring = Nested("CSetForeignVariableAction",
                                {{"Brick", Ref(kLedger)},
                                 {"Variable Name", kRings},
                                 {"Value", Binary("CExpressionAdd",
                                                  Nested("CExpressionForeignVariable",
                                                         {{"Brick", Ref(kLedger)}, {"Variable Name", Text(kRings)}}),
                                                  "1")}});
    return Nested("CBrickPlugInTriggerActionWhenHit", {{"Action", std::move(ring)}});
}

COverride ShownByLedger(int enough)
{
    CRecipeObject rings =
        Nested("CExpressionForeignVariable", {{"Brick", Ref(kLedger)}, {"Variable Name", Text(kRings)}});
    return Script({Nested("CBrickPlugInIf", {{"Condition", Binary("CExpressionIfGreaterThanOrEqualTo", std::move(rings),
                                                                  std::to_string(enough))},
                                             {"Then", Nested("CBrickPlugInReveal", {{"Fade in time", "0.5"}})},
                                             {"Else", Nested("CBrickPlugInHide", {{"Fade out time", "0"}})}})});
}

// The hidden row that either a switch or the ledger calls out.
COverride HiddenUntilCalledOrRung(int enough)
{
    CRecipeObject rings =
        Nested("CExpressionForeignVariable", {{"Brick", Ref(kLedger)}, {"Variable Name", Text(kRings)}});
    return Script({Sequence({Nested("CBrickPlugInHide", {{"Fade out time", "0"}}),
                             Nested("CBrickPlugInWaitForExpression",
                                    {{"Condition", Binary("CExpressionOr",
                                                          Binary("CExpressionIfGreaterThanOrEqualTo", std::move(rings),
                                                                 std::to_string(enough)),
                                                          Binary("CExpressionIfGreaterThan", Local("Called"), "0"))}}),
                             Nested("CBrickPlugInReveal", {{"Fade in time", "0.5"}})},
                            "Stop"),
                   Sequence({Nested("CBrickPlugInWaitForMessage", {{"Message To Wait For", "Reveal"}}),
                             Nested("CSetLocalVariable", {{"Variable Name", "Called"}, {"Value", "1"}})},
                            "Stop")});
}

std::vector<COverride> KarskHollow(int n, int column, int row, char key)
{
    switch (n) {
    case 1:
        if (key == 'X')
            return {Script({Echo(column)})};
        break;
    case 2:
        if (key == 'W')
            return CallingSwitch(column);
        if (key == 'H')
            return {{"Name", kHiddenRow}, HiddenUntilCalled()};
        break;
    case 3:
        if (key == 'X')
            return {Script(Tally(5))};
        break;
    case 4:
        if (key == 'Y')
            return {Script({CallWhenDestroyed("Crumble", "1000")})};
        if (key == 'X')
            return {BreaksOn("Crumble")};
        break;
    case 5:
        if (key == 'X')
            return {Guardian()};
        break;
    case 6:
        if (key == 'X')
            return {{"Name", kLedger}, Ledger()};
        if (key == 'Y')
            return {Script({Bell()})};
        if (key == 'H')
            return {ShownByLedger(5)};
        break;
    case 7:
        if (key == 'Y')
            return {Script({CallWhenDestroyed("Crack", "30")})};
        if (key == 'X')
            return {BreaksOn("Crack")};
        if (key == 'R')
            return {Script({Counter(3, Label("Small Blue"))})};
        break;
    case 8:
    case 10:
        if (key == 'X' && row == 0)
            return {{"Name", kLedger}, Ledger()};
        if (key == 'X' && row == (n == 8 ? 4 : 5))
            return {Guardian()};
        if (key == 'X')
            return {BreaksOn("Crack")};
        if (key == 'Y' && n == 8)
            return {Script({Bell()})};
        if (key == 'Y')
            return {Script({Bell(), CallWhenDestroyed("Crack", "30")})};
        if (key == 'W')
            return CallingSwitch(column);
        if (key == 'H')
            return {{"Name", kHiddenRow}, HiddenUntilCalledOrRung(n == 8 ? 4 : 8)};
        break;
    case 9:
        if (key == 'Y')
            return {Script({CallWhenDestroyed("Crack", "30")})};
        if (key == 'X' && row == 2)
            return {BreaksOn("Crack")};
        if (key == 'X') {
            std::vector<CRecipeObject> plugIns = Tally(6);
            plugIns.push_back(Echo(column));
            return {Script(std::move(plugIns))};
        }
        break;
    default: break;
    }
    return {};
}

// The hollow's ice: a pale lid of frost over the cave and icicles hanging from it.
std::vector<COverride> KarskDecorations(int n)
{
    if (n != 1 && n != 10)
        return {};
    std::vector<CRecipeObject> icicles;
    for (int i = 0; i < 9; ++i) {
        const float x = 50.0f + 67.0f * float(i);
        const float length = 40.0f + float((i * 37) % 50);
        icicles.push_back(
            Shape(x, 20.0f, Polygon({{-9, 0}, {9, 0}, {0, length}}), "200,216,232,200", "240,248,255,230", 1.0f));
    }
    return {{"DecorationSet", Set({Shape(0.0f, 0.0f, Polygon({{11, 0}, {626, 0}, {626, 24}, {11, 24}}),
                                         "154,184,232,200", "240,248,255,255", 2.0f),
                                   Group(std::move(icicles)),
                                   Decal({StillOf("Bricks/Teleporter Exit Flare", "4"), 318.5f, 560.0f, 2.5f, 0.0f, false,
                                          "154,184,232,160"})})}};
}

// ======================================================================================
// Ysolde Mire: slow and fast water
// ======================================================================================

// A stump in slow water: a ball that strikes it drags at a little over half speed for three seconds.
CRecipeObject SlowWater()
{
    return Nested("CBrickPlugInSpeedUp", {{"Speed Up Sequence", "Effects/Poison Overlay"},
                                          {"Speed Multiplier", "0.6"},
                                          {"Speed Boost Time", "3"},
                                          {"Trigger Sound", "Bounce.wav"},
                                          {"Activation Particle Gen", "Ball Hit Brick"}});
}

// A post that hurls the ball at 1.6 times its speed for two seconds.
COverride Rapid()
{
    return Script(
        {Nested("CBrickPlugInSpeedUp", {{"Speed Up Sequence", "Bricks/Speed Up"},
                                        {"Speed Multiplier", "1.6"},
                                        {"Speed Boost Time", "2"},
                                        {"Trigger Sound", "Button Switch.wav"},
                                        {"Particle Gen To Give To Ball", "Effects/Particle Generators/Speed Up Trail"},
                                        {"Activation Particle Gen", "Ball Hit Brick"}})});
}

std::vector<COverride> YsoldeMire(int n, int column, int row, char key)
{
    (void)row;
    if (key == 'U')
        return {Rapid()};
    if (key == '%')  // the current runs longer in the deeper mire
        return {{"Speed Boost Time", n < 5 ? "1" : "3"}};
    if (key != '~')
        return {};
    // The stumps of 5, 9 and 10 drift across the pool against each other.
    const bool drifts = n == 5 || n == 9 || n == 10;
    if (!drifts)
        return {Script({SlowWater()})};
    // Towards each other in 5 and 9, apart in 10.
    const float reach = n == 5 ? 200.0f : n == 9 ? 120.0f : -80.0f;
    return {Script(
        {SlowWater(), Shuttle(Relative(column < 7 ? reach : -reach, 0), SecondsPerLeg(n == 10 ? "1.5" : "5"), "40")})};
}

// The mire: a green pool with a ring of lily pads round a glowing spore, projected onto its canvas
// bricks; reeds and spores laid behind the bricks.
std::vector<COverride> YsoldeDecorations(int n)
{
    std::vector<COverride> keys;
    if (n == 6 || n == 9 || n == 10) {
        const float x = CellX(7), y = n == 10 ? CellY(2) + 12.0f : n == 6 ? CellY(2) : CellY(1) + 12.0f;
        std::vector<CRecipeObject> pads;
        for (int i = 0; i < 6; ++i) {
            const float a = 6.2831855f * float(i) / 6.0f + 0.4f;
            pads.push_back(Shape(x + 150.0f * std::cos(a), y + 34.0f * std::sin(a), Star(22.0f, 12.0f, 10),
                                 "90,106,42,255", "168,184,74,255", 0.0f));
        }
        keys.push_back(
            {"ProjectedToCanvasDecorationSet",
             Set({Shape(x, y, Star(240.0f, 70.0f, 36), "42,58,26,255", "90,106,42,255", 0.0f), Group(std::move(pads)),
                  Shape(x, y, Star(30.0f, 20.0f, 12, 0.6f), "232,240,200,255", "200,232,138,255", 0.0f)})});
    }
    if (n == 1 || n == 7) {
        std::vector<CRecipeObject> reeds;
        for (int i = 0; i < 12; ++i) {
            const float x = 20.0f + 55.0f * float(i);
            const float height = 60.0f + float((i * 29) % 70);
            reeds.push_back(Shape(x, 600.0f, Polygon({{-3, 0}, {3, 0}, {float(i % 3) * 4.0f - 4.0f, -height}}),
                                  "90,106,42,230", "168,184,74,230", 0.5f));
        }
        std::vector<CRecipeObject> spores;
        for (int i = 0; i < 5; ++i)
            spores.push_back(Decal({StillOf("Bricks/Ring Sparkle", std::to_string(i)), 80.0f + 120.0f * float(i),
                                    470.0f - float((i * 41) % 60), 0.6f, 0.0f, false, "200,232,138,200"}));
        keys.push_back({"DecorationSet", Set({Group(std::move(reeds)), Group(std::move(spores))})});
    }
    return keys;
}

std::vector<COverride> ScriptKeys(const std::string& level, int column, int row, char key)
{
    if (const int n = LevelOf(level, kObsidra))
        return ObsidraGate(n, column, row, key);
    if (const int n = LevelOf(level, kVelum))
        return VelumNebula(n, column, row, key);
    if (const int n = LevelOf(level, kKarsk))
        return KarskHollow(n, column, row, key);
    if (const int n = LevelOf(level, kYsolde))
        return YsoldeMire(n, column, row, key);
    return {};
}

std::vector<COverride> DecorationKeys(const std::string& level)
{
    if (const int n = LevelOf(level, kObsidra))
        return ObsidraDecorations(n);
    if (const int n = LevelOf(level, kVelum))
        return VelumDecorations(n);
    if (const int n = LevelOf(level, kKarsk))
        return KarskDecorations(n);
    if (const int n = LevelOf(level, kYsolde))
        return YsoldeDecorations(n);
    return {};
}

}  // namespace

// Slow water ('~', its script comes from the level) and the power-up brick that always drops "Fast" ('+').
CCampaignGroup ObsidraGroup()
{
    return {{{'~', "CBrickNearlyIndestructible", "Indestructible"}, {'+', "CBrickPowerup", "Power-Up", "Fast"}},
            &ScriptKeys,
            &DecorationKeys};
}
