// The art and records of the bricks that act on play: a factory (a riveted press with a hatch,
// its hatch opening over six frames), a shutdown brick (a red stop plate), a splitter (a cracked
// double brick, splitting apart over six frames), teleporter pads (an entrance ring and an exit
// ring, the exit flaring over six frames), a speed changer (chevrons running right) and a trapped
// ball (a ball in a cage, seen only before play starts).
#include "PlayBricks.h"
#include "StarterAreas.h"

#include <cmath>
#include <string>

namespace {

// Draws the bricks' pictures from simple shapes and hands out three kinds of data: sequence
// recipes that tie a path to drawing functions, style sheet records that name those sequences, and
// extra keys for certain level cells. Helpers that draw a brick in several states take a fraction
// (how far open, how bright), and small wrappers fix that fraction for the still picture or for
// one frame, so a recipe needs nothing but a function of the canvas. Recipes and records are
// linked by text alone: the sequence "Resources/Bricks/Factory" is "Bricks/Factory" in a record,
// so a rename must be made on both sides. Nothing is kept between calls; the override lists are
// constant.
const std::vector<COverride> kBrickArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};
// For whole sequences, not their single frames, which take the list without a frame rate. At 20
// frames per second the six frames of the factory or the splitter last 0.3 seconds.
const std::vector<COverride> kAnimatedBrickArt = {
    {"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};
// The counterpart for the exit's flare: six frames at 16 per second last 0.375 seconds. It leaves
// "Run Length Encode" unset, unlike the two lists above.
const std::vector<COverride> kAnimatedTranslucentArt = {
    {"Frames Per Second", "16"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};

// A plate filling the canvas with a vertical gradient and a dark rim.
void DrawPlate(CCanvas& canvas, const CRgba& top, const CRgba& bottom)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // The half-pixel inset leaves room for the rim: a one-pixel stroke centred on this outline
    // reaches just to the canvas edge and is not cut off.
    const Kestrovar::CShape2D plate = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.0f);
    FillShapeWithGradient(canvas, plate, 0.0f, h, {{0.0f, top}, {1.0f, bottom}});
    // Stroked after the fill, or the gradient would cover the inner half of the rim.
    canvas.StrokeShape(plate, WithAlpha(Palette::Ink, 0.9f), 1.0f);
}

// The factory's press with its hatch open by the fraction.
void DrawFactoryHatch(CCanvas& canvas, float open)
{
    DrawPlate(canvas, Palette::Steel, Palette::Slate);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // One rivet in each corner, its centre 4 pixels in from both edges: on the 40 x 24 canvas at x
    // 4 and 36, y 4 and 20.
    for (float x : {4.0f, w - 4.0f})
        for (float y : {4.0f, h - 4.0f})
            canvas.FillShape(EllipseShape(x, y, 1.3f, 1.3f), Palette::Ice);
    // The width of each of the two doors, from 9 pixels when shut to 1 when open, so a sliver
    // stays in view at either side. Two shut doors cover 18 of the opening's 20 pixels and leave a
    // 2 pixel seam; at 0.4 each is 5.8 wide. The fraction must stay within 0 to 1: below 0 the
    // doors would soon overlap, and well above 1 their width would turn negative.
    const float half = 8.0f * (1.0f - open) + 1.0f;
    // The dark opening goes down first, so that the doors drawn next cover it and only the gap
    // between them shows it.
    canvas.FillShape(RoundedRectShape(w / 2.0f - 10.0f, h / 2.0f - 5.0f, w / 2.0f + 10.0f, h / 2.0f + 5.0f, 2.0f),
                     WithAlpha(Palette::Ink, 0.85f));
    canvas.FillShape(RoundedRectShape(w / 2.0f - 10.0f, h / 2.0f - 5.0f, w / 2.0f - 10.0f + half, h / 2.0f + 5.0f, 1.0f),
                     Palette::Gold);
    // The right door is anchored at its outer edge, as the left one is, so both draw back from the
    // middle.
    canvas.FillShape(RoundedRectShape(w / 2.0f + 10.0f - half, h / 2.0f - 5.0f, w / 2.0f + 10.0f, h / 2.0f + 5.0f, 1.0f),
                     Palette::Gold);
}

void DrawFactory(CCanvas& canvas) { DrawFactoryHatch(canvas, 0.0f); }

// The first frame equals the still picture, so the animation starts without a jump. TFrame indexes
// the table directly and must be 0 to 5; a longer animation needs more entries here as well as a
// higher count in its recipe.
template <int TFrame>
void DrawFactoryGenerate(CCanvas& canvas)
{
    // Open and shut again: 0, 0.4, 0.8, 1, 0.6, 0.2.
    const float opens[] = {0.0f, 0.4f, 0.8f, 1.0f, 0.6f, 0.2f};
    DrawFactoryHatch(canvas, opens[TFrame]);
}

void DrawShutdown(CCanvas& canvas)
{
    DrawPlate(canvas, Palette::Ember, Palette::Nebula);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    // A bar of fixed size, 22 x 6 pixels around the centre; on the 40 x 24 canvas it spans x 9 to
    // 31 and y 9 to 15.
    canvas.FillShape(RoundedRectShape(cx - 11.0f, cy - 3.0f, cx + 11.0f, cy + 3.0f, 1.5f), Palette::Ice);
}

// The splitter: two bricks wide and two high, a crack down its middle opening by the fraction.
void DrawSplitterOpen(CCanvas& canvas, float open)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // The crack is 1 pixel wide when closed and 7 when fully open. It is taken half from each
    // side, so on the 80 pixel canvas the halves meet it at 39.5 and 40.5 when closed, and at 36.5
    // and 43.5 when open. The outer edges stay put and the halves get narrower.
    const float gap = 1.0f + 6.0f * open;
    for (int side = 0; side < 2; ++side) {
        const float left = side == 0 ? 0.5f : w / 2.0f + gap / 2.0f;
        const float right = side == 0 ? w / 2.0f - gap / 2.0f : w - 0.5f;
        const Kestrovar::CShape2D half = RoundedRectShape(left, 0.5f, right, h - 0.5f, 3.0f);
        FillShapeWithGradient(canvas, half, 0.0f, h, {{0.0f, Palette::Teal}, {1.0f, Palette::DeepTeal}});
        canvas.StrokeShape(half, WithAlpha(Palette::Ink, 0.9f), 1.0f);
        canvas.Line(left + 3.0f, h / 2.0f, right - 3.0f, h / 2.0f, WithAlpha(Palette::Ink, 0.6f));
    }
}

void DrawSplitter(CCanvas& canvas) { DrawSplitterOpen(canvas, 0.0f); }

template <int TFrame>
void DrawSplitterSplit(CCanvas& canvas)
{
    // Counting from 1 makes the first frame differ from the still picture and the last one fully
    // open: the crack goes 2, 3, 4, 5, 6, 7 pixels.
    DrawSplitterOpen(canvas, float(TFrame + 1) / 6.0f);
}

// A teleporter pad: a ring of the colour around a dark well, its glow by the fraction.
void DrawPad(CCanvas& canvas, const CRgba& ring, float glow)
{
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    // On the 22 x 22 canvas the centre is at 11, so a radius of 10.5 leaves half a pixel free all
    // round.
    canvas.FillShape(EllipseShape(cx, cy, 10.5f, 10.5f), WithAlpha(Palette::Ink, 0.9f));
    canvas.StrokeShape(EllipseShape(cx, cy, 9.0f, 9.0f), ring, 2.0f);
    // The glow grows to a radius of 7 at most, which keeps it inside the ring of radius 9. At 0 it
    // is left out, as in both still pictures.
    if (glow > 0.0f)
        canvas.FillShape(EllipseShape(cx, cy, 7.0f * glow, 7.0f * glow), WithAlpha(Palette::Ice, 0.8f));
}

void DrawEntrance(CCanvas& canvas) { DrawPad(canvas, Palette::Violet, 0.0f); }
void DrawExit(CCanvas& canvas) { DrawPad(canvas, Palette::Teal, 0.0f); }

template <int TFrame>
void DrawExitFlare(CCanvas& canvas)
{
    // Starts at full brightness and fades: the glow's radius falls from 7 in frame 0 to about 1.2
    // in frame 5. It does not reach 0; the still exit picture is the one without a glow.
    DrawPad(canvas, Palette::Teal, 1.0f - float(TFrame) / 6.0f);
}

// Two chevrons pointing right, moved along by the frame.
template <int TFrame>
void DrawSpeedChanger(CCanvas& canvas)
{
    const float cy = float(canvas.Height()) / 2.0f;
    canvas.FillShape(RoundedRectShape(0.5f, 0.5f, float(canvas.Width()) - 0.5f, float(canvas.Height()) - 0.5f, 4.0f),
                     WithAlpha(Palette::Night, 0.7f));
    for (int i = 0; i < 2; ++i) {
        // The chevrons stand 7 pixels apart and move 1.5 a frame. In the last of the four frames
        // the right one starts at 15.5 and its tip is at 20.5, still inside the 22 pixel canvas; a
        // larger step or more frames would push it over the edge.
        const float x = 4.0f + float(i) * 7.0f + float(TFrame) * 1.5f;
        canvas.Line(x, cy - 6.0f, x + 5.0f, cy, Palette::Gold);
        canvas.Line(x + 5.0f, cy, x, cy + 6.0f, Palette::Gold);
    }
}

void DrawTrappedBall(CCanvas& canvas)
{
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    canvas.FillShape(EllipseShape(cx, cy, 5.0f, 5.0f), Palette::Ice);
    // Bars every 6 pixels, at 3, 9, 15 and 21 on the 24 pixel canvas. They are drawn after the
    // ball, which spans 7 to 17, so the two middle bars pass in front of it and it looks caged.
    for (float x = 3.0f; x < float(canvas.Width()); x += 6.0f)
        canvas.Line(x, 1.0f, x, float(canvas.Height()) - 1.0f, WithAlpha(Palette::Steel, 0.9f));
}

// Builds one record. The name serves twice, to look up the tutorial keys and to form the file's
// path, so changing it changes both. The tutorial keys go after the given ones, and a name that
// has none simply adds nothing.
CObjectRecord StyleSheet(const char* cls, const char* name, std::vector<COverride> keys)
{
    for (COverride& key : BrickTutorialKeys(name))
        keys.push_back(std::move(key));
    return {cls, DesignerStyleSheetPath(name), std::move(keys)};
}

}  // namespace

// The art settings are given twice in a recipe, once for the images and once for the sequence;
// just the sequence's list carries a frame rate. The count given to AnimationFrames must suit the
// drawing template, since each frame is its own instance: the lambda uses its argument only for
// its type, whose constant value becomes TFrame.
std::vector<CSequenceRecipe> PlayBrickSequences()
{
    return {
        {"Resources/Bricks/Factory", {{"Factory", 40, 24, CImageFileType::eTGA, &DrawFactory, kBrickArt}}, kBrickArt},
        {"Resources/Bricks/Factory Generate",
         AnimationFrames<6>("Generate", 40, 24, [](auto f) { return &DrawFactoryGenerate<decltype(f)::value>; },
                            kBrickArt),
         kAnimatedBrickArt},
        {"Resources/Bricks/Factory Shutdown",
         {{"Shutdown", 40, 24, CImageFileType::eTGA, &DrawShutdown, kBrickArt}},
         kBrickArt},
        {"Resources/Bricks/Splitter", {{"Splitter", 80, 44, CImageFileType::eTGA, &DrawSplitter, kBrickArt}}, kBrickArt},
        {"Resources/Bricks/Splitter Split",
         AnimationFrames<6>("Split", 80, 44, [](auto f) { return &DrawSplitterSplit<decltype(f)::value>; }, kBrickArt),
         kAnimatedBrickArt},
        {"Resources/Bricks/Teleporter Entrance",
         {{"Entrance", 22, 22, CImageFileType::eTGA, &DrawEntrance, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Teleporter Exit", {{"Exit", 22, 22, CImageFileType::eTGA, &DrawExit, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Teleporter Exit Flare",
         AnimationFrames<6>("Flare", 22, 22, [](auto f) { return &DrawExitFlare<decltype(f)::value>; },
                            kTranslucentArt),
         kAnimatedTranslucentArt},
        {"Resources/Bricks/Speed Changer",
         AnimationFrames<4>("Speed Changer", 22, 22, [](auto f) { return &DrawSpeedChanger<decltype(f)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Bricks/Trapped Ball",
         {{"Trapped Ball", 24, 24, CImageFileType::eTGA, &DrawTrappedBall, kTranslucentArt}},
         kTranslucentArt},
    };
}

// The splitter's children sit at -20 and 20, the middles of the two halves of its 80 pixel
// picture, and drift apart at -3 and 3. The two teleporter pads share one class and are told apart
// by "Type"; the same group name joins them, so it must change in both. Only the exit has a
// sequence of its own for "Activated Sequence"; the entrance names its still picture again.
std::vector<CObjectRecord> PlayBrickRecords()
{
    return {
        StyleSheet("CBrickStyleSheetFactory", "Factory",
                   {{"Name", "Factory"},
                    {"Description", "Each hit makes a brick and pushes it out to the right; it breaks when its stock "
                                    "runs out."},
                    {"Editor Button Sequence", "Bricks/Factory"},
                    {"Score", "5"},
                    {"Primary Sequence", "Bricks/Factory"},
                    {"Generate Sound", "Brick Placed.wav"},
                    {"Direction", "1,0"},
                    {"Generate Seq", "Bricks/Factory Generate"}}),
        StyleSheet("CBrickStyleSheetFactoryShutdown", "Factory Shutdown",
                   {{"Name", "Factory Shutdown"},
                    {"Description", "Breaking it shuts down every factory of the level."},
                    {"Editor Button Sequence", "Bricks/Factory Shutdown"},
                    {"Score", "5"},
                    {"Primary Sequence", "Bricks/Factory Shutdown"},
                    {"Shutdown Delay", "0.1"}}),
        StyleSheet("CBrickStyleSheetSplitN", "Splitter",
                   {{"Name", "Splitter"},
                    {"Description", "A double brick that splits into two drifting bricks."},
                    {"Editor Button Sequence", "Bricks/Splitter"},
                    {"Score", "4"},
                    {"Primary Sequence", "Bricks/Splitter"},
                    {"Splitting Seq", "Bricks/Splitter Split"},
                    {"Split Sound", "Pop Brick.wav"},
                    {"Children",
                     std::vector<CRecipeObject>{
                         Nested("CBrickSplitNChild",
                                {{"Child Brick", Nested("CBrickNormal", {{"Brick Position", "-20,0"},
                                                                         {"Style Sheet", "Normal/Green"}})},
                                 {"Drift Velocity", "-3,0"}}),
                         Nested("CBrickSplitNChild",
                                {{"Child Brick", Nested("CBrickNormal", {{"Brick Position", "20,0"},
                                                                         {"Style Sheet", "Normal/Blue"}})},
                                 {"Drift Velocity", "3,0"}})}}}),
        StyleSheet("CBrickStyleSheetTeleporter", "Teleporter Entrance",
                   {{"Name", "Teleporter Entrance"},
                    {"Description", "Balls that touch it come out of an exit of its group."},
                    {"Editor Button Sequence", "Bricks/Teleporter Entrance"},
                    {"Score", "0"},
                    {"Type", "Entrance"},
                    {"Teleporter Group Name", "Violet"},
                    {"Primary Sequence", "Bricks/Teleporter Entrance"},
                    {"Activated Sequence", "Bricks/Teleporter Entrance"},
                    {"Teleport Sound", "Recall.wav"}}),
        StyleSheet("CBrickStyleSheetTeleporter", "Teleporter Exit",
                   {{"Name", "Teleporter Exit"},
                    {"Description", "Where the balls of its group's entrances arrive."},
                    {"Editor Button Sequence", "Bricks/Teleporter Exit"},
                    {"Score", "0"},
                    {"Type", "Exit"},
                    {"Teleporter Group Name", "Violet"},
                    {"Primary Sequence", "Bricks/Teleporter Exit"},
                    {"Activated Sequence", "Bricks/Teleporter Exit Flare"},
                    {"Teleport Sound", "Recall.wav"}}),
        StyleSheet("CBrickStyleSheetSpeedChange", "Speed Changer",
                   {{"Name", "Speed Changer"},
                    {"Description", "Balls flying through it speed up for two seconds."},
                    {"Editor Button Sequence", "Bricks/Speed Changer"},
                    {"Score", "0"},
                    {"Primary Sequence", "Bricks/Speed Changer"},
                    {"Sound", "Bounce.wav"},
                    {"Multiplier", "1.5"},
                    {"Particle Gen To Give To Ball", "Effects/Particle Generators/Speed Up Trail"}}),
        StyleSheet("CBrickStyleSheetTrappedBall", "Trapped Ball",
                   {{"Name", "Trapped Ball"},
                    {"Description", "A ball set free when the round starts."},
                    {"Editor Button Sequence", "Bricks/Trapped Ball"},
                    {"Score", "0"},
                    {"Editor Sequence", "Bricks/Trapped Ball"}}),
    };
}

// Column and row are ignored, so every cell with the key in that level gets the same settings. The
// level's path and the key must match exactly, including case: 'Q' in "Level 3" gets an empty
// list.
std::vector<COverride> PlayBrickLevelKeys(const std::string& level, int, int, char key)
{
    if (key == 'Q' && level == "Rounds/Korrin Deep/Level 1")
        return {{"Generate Brick Style", "Normal/Yellow"}, {"Number of bricks to generate", "3"}};
    if (key == 't' && level == "Rounds/Korrin Deep/Level 3")
        return {{"Starting Angle", "300"}, {"Starting Speed", "180"}};
    return {};
}
