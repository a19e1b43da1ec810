// The art and records of the enemies and prizes: the spaceships (a saucer with two poison arms, its
// bombing sister and her bomb), the slayer (a spiked wheel rolling through eight frames, grey while
// harmless), the starfish (on a brick, over a ball, the space flavour), the goals (a clam shell,
// a ringed space beacon) with the ring that opens them; their style sheets and the tutorial
// "Starfish"; and the starfish the starter levels' '*' cells carry.
#include <cmath>
#include <string>

#include "Enemies.h"
#include "StarterAreas.h"

namespace {

// Draws the pictures with code and describes the objects that use them, tied together only by
// name. EnemySequences pairs each sequence path with the functions that draw its frames, and
// EnemyRecords refers to those sequences by the same path without the leading "Resources/", so a
// renamed sequence has to be changed in both. The drawing functions take all their input from the
// canvas and, for animations, from a frame number fixed at compile time. EnemyLevelKeys then
// attaches a starfish to single bricks of a level.
constexpr float kPi = 3.14159265f;

std::string StylePath(const char* name) { return DesignerStyleSheetPath(name); }

// A five-armed star centred in the canvas: arms of the outer radius, dents of the inner one.
std::vector<CFPoint> StarPoints(float cx, float cy, float outer, float inner, float turn)
{
    // Ten points 36 degrees apart, alternating between the two radii. The quarter turn taken off
    // makes the first arm point straight up: with radii 10 and 4.5 and no turn, the list starts at
    // (cx, cy - 10) and goes on to about (cx + 2.6, cy - 3.6).
    std::vector<CFPoint> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = turn - kPi / 2.0f + float(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(CFPoint(cx + std::cos(angle) * r, cy + std::sin(angle) * r));
    }
    return points;
}

void DrawStar(CCanvas& canvas, const CRgba& body, const CRgba& rim, float fill)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // Sized from the shorter side, so the star fits a canvas that is not square. A fill of 0.95 on
    // 20 by 20 pixels gives an outer radius of 9.5, and 0.75 on 16 by 16 gives 6.
    const float outer = std::min(w, h) * 0.5f * fill;
    const Kestrovar::CShape2D star = PolygonShape(StarPoints(w / 2.0f, h / 2.0f, outer, outer * 0.45f, 0.0f));
    FillShapeWithGradient(canvas, star, 0.0f, h, {{0.0f, Mix(body, Palette::Ice, 0.35f)}, {1.0f, body}});
    // The lower limits here and on the dot keep small stars readable. On the 8 by 8 overlay the
    // outer radius is 3, so rim and dot would both shrink to 0.3; they stay at 0.6 and 0.8
    // instead.
    canvas.StrokeShape(star, rim, std::max(0.6f, outer / 10.0f));
    const float dot = std::max(0.8f, outer * 0.1f);
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f, dot, dot), WithAlpha(Palette::Ice, 0.8f));
}

void DrawStarfish(CCanvas& canvas) { DrawStar(canvas, Palette::Ember, WithAlpha(Palette::Ink, 0.85f), 0.95f); }
void DrawSpaceStarfish(CCanvas& canvas)
{
    DrawStar(canvas, Palette::Violet, WithAlpha(Palette::Teal, 0.95f), 0.95f);
    canvas.FillShape(EllipseShape(float(canvas.Width()) * 0.78f, float(canvas.Height()) * 0.2f, 1.2f, 1.2f),
                     Palette::Ice);
}
void DrawBallStarfish(CCanvas& canvas) { DrawStar(canvas, Palette::Ember, WithAlpha(Palette::Gold, 0.9f), 0.75f); }
void DrawSpaceBallStarfish(CCanvas& canvas) { DrawStar(canvas, Palette::Violet, WithAlpha(Palette::Teal, 0.9f), 0.75f); }

// The slayer: a steel wheel with eight spikes, turned by the frame; grey and dull while harmless.
template <int TFrame>
void DrawSlayer(CCanvas& canvas)
{
    // Centre and radius both come from the width alone, so the canvas has to be square, as the 26
    // by 26 frames are.
    const float c = float(canvas.Width()) / 2.0f;
    std::vector<CFPoint> spikes;
    for (int i = 0; i < 16; ++i) {
        // Points lie 22.5 degrees apart, so a spike comes every 45 degrees. Each frame turns the
        // wheel by 5.625 degrees, and eight frames make up exactly one spike spacing: the outline
        // after the last frame is that of frame 0 again. Changing the number of frames means
        // changing this step with it.
        const float angle = float(TFrame) * kPi / 32.0f + float(i) * kPi / 8.0f;
        const float r = i % 2 == 0 ? c - 0.5f : c * 0.62f;
        spikes.push_back(CFPoint(c + std::cos(angle) * r, c + std::sin(angle) * r));
    }
    const Kestrovar::CShape2D wheel = PolygonShape(spikes);
    // The gradient runs down the canvas and does not turn with the spikes, so the light keeps
    // coming from above while the wheel rolls.
    FillShapeWithGradient(canvas, wheel, 0.0f, 2.0f * c, {{0.0f, Palette::Ice}, {0.5f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.StrokeShape(wheel, WithAlpha(Palette::Ink, 0.9f), 0.8f);
    canvas.FillShape(EllipseShape(c, c, c * 0.3f, c * 0.3f), Palette::Ember);
    const float a = float(TFrame) * kPi / 32.0f;
    canvas.Line(c - std::cos(a) * c * 0.3f, c - std::sin(a) * c * 0.3f, c + std::cos(a) * c * 0.3f,
                c + std::sin(a) * c * 0.3f, Palette::Ink);
}

void DrawRestingSlayer(CCanvas& canvas)
{
    // Starts from frame 0 of the rolling wheel, so both states share one outline.
    DrawSlayer<0>(canvas);
    for (int y = 0; y < int(canvas.Height()); ++y)
        for (int x = 0; x < int(canvas.Width()); ++x) {
            const CRgba pixel = canvas.Get(x, y);
            const float grey = (pixel.r + pixel.g + pixel.b) / 3.0f;
            // Set replaces the pixel where Over would blend the grey with the colour below it.
            // Alpha is kept, and blue is darkened a little less for a cool tone: (0.9, 0.6, 0.3)
            // averages 0.6 and becomes (0.48, 0.48, 0.51).
            canvas.Set(x, y, CRgba{grey * 0.8f, grey * 0.8f, grey * 0.85f, pixel.a});
        }
}

// The goals: a sand clam shell, and the space goal's ringed beacon.
void DrawStarfishGoal(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D shell = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 8.0f);
    FillShapeWithGradient(canvas, shell, 0.0f, h, {{0.0f, Palette::Sand}, {1.0f, Scaled(Palette::Sand, 0.55f)}});
    // The ribs of the shell draw together towards the bottom, where their distance from the middle
    // is 0.4 of that at the top. At a width of 40 they start at x = 6, 11, 16, 21, 26 and 31, and
    // the first ends at 14.4.
    for (float x = 6.0f; x < w - 4.0f; x += 5.0f)
        canvas.Line(x, 3.0f, w / 2.0f + (x - w / 2.0f) * 0.4f, h - 3.0f, WithAlpha(Palette::Ink, 0.35f));
    canvas.StrokeShape(shell, WithAlpha(Palette::Ink, 0.85f), 1.0f);
    // An empty star outline with the same 0.45 ratio of dents to arms as DrawStar, so it matches
    // the starfish the goal waits for. DrawSpaceGoal uses the same one.
    const Kestrovar::CShape2D socket = PolygonShape(StarPoints(w / 2.0f, h / 2.0f, 8.0f, 3.6f, 0.0f));
    canvas.StrokeShape(socket, WithAlpha(Palette::Ember, 0.9f), 1.0f);
}

void DrawSpaceGoal(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D plate = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4.0f);
    FillShapeWithGradient(canvas, plate, 0.0f, h, {{0.0f, Palette::Indigo}, {1.0f, Palette::Night}});
    canvas.StrokeShape(plate, WithAlpha(Palette::Teal, 0.9f), 1.0f);
    canvas.StrokeShape(EllipseShape(w / 2.0f, h / 2.0f, 14.0f, 6.0f), WithAlpha(Palette::Teal, 0.7f), 1.0f);
    const Kestrovar::CShape2D socket = PolygonShape(StarPoints(w / 2.0f, h / 2.0f, 8.0f, 3.6f, 0.0f));
    canvas.StrokeShape(socket, WithAlpha(Palette::Violet, 0.95f), 1.0f);
}

// The unlock: a gold ring widening and fading over the goal.
template <int TFrame>
void DrawGoalUnlock(CCanvas& canvas)
{
    // Runs from 0.1 in the first of the ten frames to 1 in the last. On 40 by 24 pixels the radii
    // grow from 5.5 by 2.9 to 19 by 11, which leaves one pixel to the border, while the alpha
    // falls from 0.92 to 0.2.
    const float t = float(TFrame + 1) / 10.0f;
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.StrokeShape(EllipseShape(w / 2.0f, h / 2.0f, 4.0f + t * (w / 2.0f - 5.0f), 2.0f + t * (h / 2.0f - 3.0f)),
                       WithAlpha(Palette::Gold, 1.0f - t * 0.8f), 1.5f);
}

// The saucer: a dome over a wide hull, two arms, running lights that walk along the rim.
template <int TFrame>
void DrawSaucer(CCanvas& canvas, const CRgba& hull, const CRgba& light)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // The dome goes down first so that the hull, drawn next, covers its lower part.
    canvas.FillShape(EllipseShape(w / 2.0f, h * 0.38f, w * 0.18f, h * 0.28f), WithAlpha(Palette::Teal, 0.7f));
    const Kestrovar::CShape2D body = EllipseShape(w / 2.0f, h * 0.6f, w / 2.0f - 4.5f, h * 0.22f);
    // The gradient limits are the top and bottom of the hull, 0.6 less and plus 0.22 of the
    // height. Move or resize the hull and these have to follow.
    FillShapeWithGradient(canvas, body, h * 0.38f, h * 0.82f, {{0.0f, Mix(hull, Palette::Ice, 0.4f)}, {1.0f, hull}});
    canvas.StrokeShape(body, WithAlpha(Palette::Ink, 0.9f), 0.8f);
    // One arm on each side, from inside the hull down and outwards to the lower corner; they are
    // laid over the hull, so their upper ends show on it.
    for (float side : {-1.0f, 1.0f})
        canvas.Line(w / 2.0f + side * (w / 2.0f - 6.0f), h * 0.66f, w / 2.0f + side * (w / 2.0f - 1.0f), h - 1.0f,
                    Palette::Steel);
    for (int i = 0; i < 5; ++i) {
        const float x = 8.0f + float(i) * (w - 16.0f) / 4.0f;
        // The bright light moves one place to the left per frame: light 4 together with light 0 in
        // frame 0, then 3, 2 and 1. The pattern repeats after four frames, which is why the ships
        // have four; another count would make the lights jump at the loop.
        canvas.FillShape(EllipseShape(x, h * 0.62f, 1.3f, 1.3f), (i + TFrame) % 4 == 0 ? light : WithAlpha(light, 0.35f));
    }
}

template <int TFrame>
void DrawPoisonousShip(CCanvas& canvas)
{
    DrawSaucer<TFrame>(canvas, Hex(0x3E8E3A), Hex(0xC8FF9A));
}

template <int TFrame>
void DrawBombingShip(CCanvas& canvas)
{
    DrawSaucer<TFrame>(canvas, Palette::Nebula, Palette::Gold);
}

void DrawBomb(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D body = EllipseShape(w / 2.0f, h * 0.58f, w / 2.0f - 0.5f, h * 0.4f);
    FillShapeWithGradient(canvas, body, 0.0f, h, {{0.0f, Palette::Steel}, {1.0f, Palette::Ink}});
    // The fuse ends at 0.2 of the height, just below the top of the body at 0.18, so no gap shows
    // between them.
    canvas.Line(w / 2.0f, 0.5f, w / 2.0f, h * 0.2f, Palette::Ember);
}

// At this rate the slayer's eight frames last two thirds of a second and a ship's four frames one
// third.
const std::vector<COverride> kAnimated = {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"},
                                          {"Run Length Encode", "0"}};

std::string Box(float halfWidth, float halfHeight)
{
    // Five corners with the first repeated to close the box: 22 and 9 give "-22, -9, 22, -9, 22,
    // 9, -22, 9, -22, -9". Fractions are cut off, and the sizes must be positive because the minus
    // signs are put in front as text.
    const std::string w = std::to_string(int(halfWidth));
    const std::string h = std::to_string(int(halfHeight));
    return "-" + w + ", -" + h + ", " + w + ", -" + h + ", " + w + ", " + h + ", -" + w + ", " + h + ", -" + w + ", -" + h;
}

CObjectRecord Goal(const char* name, const char* art, bool space)
{
    // Both goals share sounds, score and unlock ring; the flag changes only the description and
    // the last key, while name and art come from the caller.
    return {"CBrickStyleSheetStarfishGoal",
            StylePath(name),
            {{"Name", name},
             {"Description", space ? "Opens only to a ball bringing a space starfish." : "Opens only to a ball bringing a starfish."},
             {"Editor Button Sequence", art},
             {"Score", "100"},
             {"Primary Sequence", art},
             {"Destroyed Sound", "Score.wav"},
             {"Indestructible Sound", "Damage.wav"},
             {"Completed Sound", "Rings Earn Ball.wav"},
             {"Unlock Overlay Sequence", "Bricks/Goal Unlock"},
             {"Unlock Sound Index", "Button Switch.wav"},
             {"Is Space Goal", space ? "1" : "0"}}};
}

// A spaceship template: poisons with the poisoned look and drops the type (none: nothing).
CRecipeObject Ship(const char* powerUp, std::vector<COverride> more = {})
{
    // Both ships are built on this one class. The bombing one differs by its capsule and by the
    // bomb keys passed in more, which are added after the shared ones.
    std::vector<COverride> keys = {
        {"Brick Plug In To Clone", Nested("CBrickPlugInPoisoned", {{"Poisoned Effect Mask", "Effects/Poison Mask"},
                                                                    {"Poisoned Effect Overlay", "Effects/Poison Overlay"}})},
        {"Power Up To Drop", powerUp},
        {"Seconds To Drop Power Up", "6"}};
    for (COverride& key : more)
        keys.push_back(std::move(key));
    return Nested("CBrickPoisonousSpaceship", std::move(keys));
}

CObjectRecord ShipSheet(const char* name, const char* art, const char* description, std::vector<COverride> spawn)
{
    // The collision box is a little smaller than the 48 by 24 picture, reaching 22 by 9 from the
    // centre where the picture reaches 24 by 12.
    std::vector<COverride> keys = {{"Name", name},
                                   {"Description", description},
                                   {"Editor Button Sequence", art},
                                   {"Score", "100"},
                                   {"Collision Poly", Box(22.0f, 9.0f)},
                                   {"Primary Sequence", art},
                                   {"Destroyed Seq", "Menus/Sparkle"},
                                   {"Destroyed Sound", "Pop Brick.wav"},
                                   {"Poison Bricks Offset", "0,16"},
                                   {"Poison Bricks Rect Width", "24"},
                                   {"Poison Bricks Rect Height", "16"},
                                   {"Remove Poisons Sound", "Default Spark.wav"},
                                   {"Enter Sound Index", "Ball In Play.wav"},
                                   {"Exit Sound Index", "Recall.wav"}};
    // The caller's spawn keys follow the shared ones and the tutorial keys come last. An empty
    // list adds nothing, as for the bombing ship's own sheet.
    for (COverride& key : spawn)
        keys.push_back(std::move(key));
    for (COverride& key : BrickTutorialKeys(name))
        keys.push_back(std::move(key));
    return {"CBrickStyleSheetPoisonousSpaceship", StylePath(name), std::move(keys)};
}

}  // namespace

std::vector<CSequenceRecipe> EnemySequences()
{
    // A recipe holds a plain function pointer that receives only the canvas, so an animated
    // picture needs one function per frame. AnimationFrames hands the lambda a value whose type
    // carries the frame number, and the lambda picks the matching template instance. Still
    // pictures name their function directly, and one function can serve several sizes, as
    // DrawBallStarfish does at 16 and 8 pixels.
    return {
        {"Resources/Starfish1", {{"Starfish", 20, 20, CImageFileType::eTGA, &DrawStarfish, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Starfish4 Space", {{"Starfish", 20, 20, CImageFileType::eTGA, &DrawSpaceStarfish, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Starfish Ball Overlay", {{"Overlay", 16, 16, CImageFileType::eTGA, &DrawBallStarfish, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Starfish overlay small", {{"Overlay", 8, 8, CImageFileType::eTGA, &DrawBallStarfish, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Energy Ball Overlay Small", {{"Overlay", 8, 8, CImageFileType::eTGA, &DrawSpaceBallStarfish, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Slayer",
         AnimationFrames<8>("Slayer", 26, 26, [](auto f) { return &DrawSlayer<decltype(f)::value>; }, kCollidableArt),
         kAnimated},
        {"Resources/Bricks/Slayer Resting", {{"Slayer", 26, 26, CImageFileType::eTGA, &DrawRestingSlayer, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Starfish Goal", {{"Goal", 40, 24, CImageFileType::eTGA, &DrawStarfishGoal, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Space Goal", {{"Goal", 40, 24, CImageFileType::eTGA, &DrawSpaceGoal, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Goal Unlock",
         AnimationFrames<10>("Unlock", 40, 24, [](auto f) { return &DrawGoalUnlock<decltype(f)::value>; },
                             kTranslucentArt),
         {{"Frames Per Second", "15"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Enemies/Poisonous Spaceship",
         AnimationFrames<4>("Ship", 48, 24, [](auto f) { return &DrawPoisonousShip<decltype(f)::value>; },
                            kCollidableArt),
         kAnimated},
        {"Resources/Enemies/Bombing Spaceship",
         AnimationFrames<4>("Ship", 48, 24, [](auto f) { return &DrawBombingShip<decltype(f)::value>; }, kCollidableArt),
         kAnimated},
        {"Resources/Enemies/Bomb", {{"Bomb", 10, 14, CImageFileType::eTGA, &DrawBomb, kTranslucentArt}}, kTranslucentArt},
    };
}

std::vector<CObjectRecord> EnemyRecords()
{
    // The poisonous ship's sheet carries the templates of both ships, so the bomb and its timing
    // are set there and not in the bombing ship's sheet. The slayer takes just the first of its
    // tutorial keys, so BrickTutorialKeys must return at least one for that name.
    return {
        ShipSheet("Poisonous Spaceship", "Enemies/Poisonous Spaceship",
                  "Crosses the round and poisons the bricks it passes over; shooting it down cures them.",
                  {{"Poisonous Spaceship To Spawn", Ship("Slow")},
                   {"Bombing Spaceship To Spawn", Ship("Shrink", {{"Bomb Sequence", "Enemies/Bomb"},
                                                                  {"Bomb Position", "0,14"},
                                                                  {"Bomb Reload Y Offset", "6"},
                                                                  {"Seconds To Reload", "1.5"}})}}),
        ShipSheet("Bombing Spaceship", "Enemies/Bombing Spaceship", "Crosses the round dropping capsules.", {}),
        {"CBrickStyleSheetSlayer",
         StylePath("Slayer"),
         {{"Name", "Slayer"},
          {"Description", "Knock it about: once moving it rolls through every breakable brick in its way."},
          {"Editor Button Sequence", "Bricks/Slayer"},
          {"Score", "0"},
          {"Collision Poly", Box(11.0f, 11.0f)},
          {"Primary Sequence", "Bricks/Slayer"},
          {"Non-Destructive Sequence", "Bricks/Slayer Resting"},
          {"Activate Sound", "Button Switch.wav"},
          BrickTutorialKeys("Slayer").front()}},
        Goal("Starfish Goal", "Bricks/Starfish Goal", false),
        Goal("Space Goal", "Bricks/Space Goal", true),
        {"CTutorial",
         "Resources/Starfish.Tutorial.txt",
         {{"Art", "Tutorials/Starfish"},
          {"Title Text", "Starfish!"},
          {"Text",
           "Breaking this brick set a starfish free. It rides on the nearest ball: carry it to a goal of "
           "its kind to open the goal."}}},
    };
}

std::vector<COverride> EnemyLevelKeys(const std::string&, int, int, char key)
{
    // Other cells get no keys from here; the level name and the cell's position play no part.
    if (key != '*')
        return {};
    // "Starfish1" is the sequence EnemySequences makes under "Resources/Starfish1".
    CRecipeObject starfish =
        Nested("CBrickPlugInStarFish",
               {{"Type", "Actual Starfish"}, {"Animation", Nested("CSyncWithBrickFrameSelector", {{"Image", "Starfish1"}})}});
    // The starfish is wrapped in a list even though it is alone, so a further plug-in for the same
    // brick can be added beside it.
    return {{"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::vector<CRecipeObject>{starfish}}})}};
}
