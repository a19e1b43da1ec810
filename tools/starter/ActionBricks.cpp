// The art, style sheet and level scripts of the bricks that act on the level: the gun brick (a
// steel tile whose turret points one of 16 ways, frame 0 to the right and the frames going round
// clockwise), the turret overlay "Effects/Shooter Brick Overlay" in the same 16 directions, Korrin
// Deep 2's guns in the empty top row firing bursts at the nearest ship, and Korrin Deep 3's steel
// post that, once hit, makes four bonus bricks growing from half size to full.
#include <cmath>
#include <string>

#include "ActionBricks.h"
#include "ScriptRecipes.h"
#include "StarterAreas.h"

namespace {

const std::vector<COverride> kBrickArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};
constexpr int kDirections = 16;
constexpr float kTurn = 6.2831853f;

// A turret: a round base and a barrel toward the frame's direction.
void DrawTurret(CCanvas& canvas, int frame, float barrel)
{
    const float a = kTurn * float(frame) / float(kDirections);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    canvas.StrokeShape(PolygonShape({CFPoint(cx, cy), CFPoint(cx + dx * barrel, cy + dy * barrel)}),
                       WithAlpha(Palette::Ink, 0.95f), 4.0f);
    canvas.Line(cx, cy, cx + dx * (barrel - 1.0f), cy + dy * (barrel - 1.0f), Palette::Ember);
    canvas.FillShape(EllipseShape(cx, cy, 5.0f, 5.0f, 24), Palette::Slate);
    canvas.StrokeShape(EllipseShape(cx, cy, 5.0f, 5.0f, 24), WithAlpha(Palette::Ice, 0.8f), 1.0f);
}

// The gun brick: a riveted steel tile carrying the turret.
template <int TFrame>
void DrawGunBrick(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D plate = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.5f);
    FillShapeWithGradient(canvas, plate, 0.0f, h, {{0.0f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.StrokeShape(plate, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    for (float x : {4.0f, w - 4.0f})
        for (float y : {4.0f, h - 4.0f})
            canvas.FillShape(EllipseShape(x, y, 1.5f, 1.5f, 12), Palette::Ink);
    DrawTurret(canvas, TFrame, 11.0f);
}

// The overlay: the turret alone on a clear frame the size of a brick.
template <int TFrame>
void DrawShooterOverlay(CCanvas& canvas)
{
    DrawTurret(canvas, TFrame, 11.0f);
}

}  // namespace

std::vector<CSequenceRecipe> ActionBrickSequences()
{
    return {
        {"Resources/Bricks/Gun",
         AnimationFrames<kDirections>("Gun", 40, 24, [](auto f) { return &DrawGunBrick<decltype(f)::value>; },
                                      kBrickArt),
         kBrickArt},
        {"Resources/Effects/Shooter Brick Overlay",
         AnimationFrames<kDirections>("Turret", 40, 24, [](auto f) { return &DrawShooterOverlay<decltype(f)::value>; },
                                      kTranslucentArt),
         kTranslucentArt},
    };
}

std::vector<CObjectRecord> ActionBrickRecords()
{
    return {
        {"CBrickStyleSheetGun",
         DesignerStyleSheetPath("Gun"),
         {{"Name", "Gun Brick"},
          {"Description", "A steel turret that shrugs off balls; its script aims and fires it."},
          {"Editor Button Sequence", "Bricks/Gun"},
          {"Score", "20"},
          {"Primary Sequence", "Bricks/Gun"},
          BrickTutorialKeys("Gun").front()}},
    };
}

std::vector<COverride> ActionBrickLevelKeys(const std::string& level, int, int row, char key)
{
    // Korrin Deep 2, top row: bursts of three lasers at the nearest ship, a breath between
    // bursts, after the round has settled.
    if (level == "Rounds/Korrin Deep/Level 2" && row == 0 && key == 'T') {
        CRecipeObject aim = Nested("CProjectileAngleTowardsTarget",
                                   {{"Target", Nested("CScriptReferenceToTarget", {{"Name", "NearestPlayerShip"}})}});
        return {Script({Nested("CBrickPlugInFireProjectile", {{"Number Of Projectiles To Fire", "60"},
                                                                {"Delay Before First Fire", "5"},
                                                                {"Delay Between Each Fire", "0.3"},
                                                                {"Shots Per Burst", "3"},
                                                                {"Delay Between Each Burst", "3"},
                                                                {"Direction", std::move(aim)}})})};
    }
    // Korrin Deep 3, the steel row: the first hit makes four bonus bricks, one every 0.4 s, each
    // larger than the last and drawn in front, named "Spawn1" to "Spawn4".
    if (level == "Rounds/Korrin Deep/Level 3" && row == 7 && key == 'N') {
        CRecipeObject firstHit = Nested("CBrickPlugInWaitForMultipleHits", {{"Hits To Wait For", "1"},
                                                                            {"Countdown Display", Nested("CPrintPlugInNone")},
                                                                            {"Shild Damage From Hits", "0"}});
        CRecipeObject create =
            Nested("CBrickPlugInCreateBricks",
                   {{"Number Of Bricks To Create", "4"},
                    {"Delay Between Each Creation", "0.4"},
                    {"Create Brick Style", "Bonus"},
                    {"Create Brick Details", Nested("CBrickOptional", {{"Name", "Spawn"}, {"Style Sheet", "Bonus"}})},
                    {"Z Order", "Create In Front"},
                    {"Scale", Nested("CEscalatingScale", {{"First Scale", "0.5"}, {"Last Scale", "1"}})},
                    {"Name Suffix", Nested("CExpressionBricksCreated")}});
        return {Script({Nested("CBrickPlugInSequence",
                               {{"Steps", std::vector<CRecipeObject>{std::move(firstHit), std::move(create)}},
                                {"When Done", "Stop"}})})};
    }
    return {};
}
