// The levels' pictures: the plotter that lays the bricks (a bar across the playfield with a
// turning gear at each end, and the carriage whose clamps close over each brick it places), all
// drawn about the point the plotter draws them at; "Large Folder", the picture of a level that
// has no thumbnail yet (105 x 80, the thumbnail's size), which the image browser also shows for
// folders; and "Parent Folder", the browser's way up.
#include <cmath>
#include <cstdio>

#include "Pictures.h"

namespace {

const std::vector<COverride> kArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}};

// The bar spans the playfield; its frames are centred on the plotter's x of 320.
constexpr unsigned int kBarWidth = 620;
constexpr unsigned int kGearSize = 28;
constexpr int kGearFrames = 6;
constexpr int kGearTeeth = 8;
constexpr int kCarriageFrames = 8;

// A toothed wheel turned by the angle (radians) about (cx, cy).
Kestrovar::CShape2D GearShape(float cx, float cy, float angle)
{
    std::vector<CFPoint> points;
    const float outer = 12.5f;
    const float inner = 9.5f;
    const int steps = kGearTeeth * 4;
    for (int i = 0; i < steps; ++i) {
        const float a = angle + float(i) * 6.2831855f / float(steps);
        const float radius = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        points.push_back(CFPoint(cx + std::cos(a) * radius, cy + std::sin(a) * radius));
    }
    return PolygonShape(points);
}

void DrawGear(CCanvas& canvas, float cx, int frame)
{
    const float cy = float(kGearSize) / 2.0f;
    // One frame turns the wheel a sixth of a tooth's pitch: the last frame meets the first.
    const float angle = float(frame) * 6.2831855f / float(kGearTeeth * kGearFrames);
    const Kestrovar::CShape2D gear = GearShape(cx, cy, angle);
    FillShapeWithGradient(canvas, gear, 0.0f, float(kGearSize),
                          {{0.0f, Palette::Ice}, {0.5f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.StrokeShape(gear, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    canvas.FillShape(EllipseShape(cx, cy, 3.5f, 3.5f, 24), Palette::Ember);
    canvas.StrokeShape(EllipseShape(cx, cy, 3.5f, 3.5f, 24), WithAlpha(Palette::Ink, 0.8f), 0.8f);
}

template <int Frame>
void DrawLeftGear(CCanvas& canvas)
{
    DrawGear(canvas, 14.0f, Frame);
}

template <int Frame>
void DrawRightGear(CCanvas& canvas)
{
    DrawGear(canvas, float(kBarWidth) - 14.0f, kGearFrames - 1 - Frame);
}

// A steel rail with a teal groove.
void DrawBar(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const Kestrovar::CShape2D rail = RoundedRectShape(10.0f, 0.5f, w - 10.0f, 7.5f, 3.0f);
    FillShapeWithGradient(canvas, rail, 0.0f, 8.0f, {{0.0f, Palette::Ice}, {0.5f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.StrokeShape(rail, WithAlpha(Palette::Ink, 0.85f), 1.0f);
    canvas.Line(14.0f, 4.0f, w - 14.0f, 4.0f, WithAlpha(Palette::Teal, 0.8f));
}

// The carriage over the brick it places: a housing on the bar and two clamps that close from
// wide open to the brick's sides while a light builds up between them.
template <int Frame>
void DrawCarriage(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float p = float(Frame) / float(kCarriageFrames - 1);
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const float open = 26.0f - 5.0f * p;
    canvas.FillShape(RoundedRectShape(cx - 20.0f, cy - 16.0f, cx + 20.0f, cy - 9.0f, 2.5f), Palette::Steel);
    canvas.StrokeShape(RoundedRectShape(cx - 20.0f, cy - 16.0f, cx + 20.0f, cy - 9.0f, 2.5f),
                       WithAlpha(Palette::Ink, 0.9f), 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        const float x = cx + side * open;
        const Kestrovar::CShape2D clamp = RoundedRectShape(x - 2.5f, cy - 13.0f, x + 2.5f, cy + 13.0f, 1.5f);
        canvas.FillShape(clamp, Palette::Slate);
        canvas.StrokeShape(clamp, WithAlpha(Palette::Ice, 0.6f), 0.8f);
    }
    if (p > 0.0f) {
        const Kestrovar::CShape2D light = RoundedRectShape(cx - open + 3.0f, cy - 11.0f, cx + open - 3.0f, cy + 11.0f, 2.0f);
        canvas.FillShape(light, WithAlpha(Palette::Teal, 0.12f + 0.25f * p));
    }
}

// A folder with a tab and a light sheet peeking out, on a dark ground.
void DrawLargeFolder(CCanvas& canvas)
{
    canvas.VerticalGradient({{0.0f, Palette::Night}, {1.0f, Palette::Void}});
    const Kestrovar::CShape2D back = RoundedRectShape(18.0f, 16.0f, 87.0f, 66.0f, 4.0f);
    canvas.FillShape(RoundedRectShape(18.0f, 11.0f, 46.0f, 20.0f, 3.0f), Scaled(Palette::Gold, 0.8f));
    canvas.FillShape(back, Scaled(Palette::Gold, 0.8f));
    canvas.FillShape(RoundedRectShape(24.0f, 20.0f, 82.0f, 50.0f, 1.5f), Palette::Ice);
    for (float y : {27.0f, 33.0f, 39.0f})
        canvas.Line(30.0f, y, 76.0f, y, WithAlpha(Palette::Steel, 0.8f));
    const Kestrovar::CShape2D front = RoundedRectShape(15.0f, 30.0f, 90.0f, 68.0f, 4.0f);
    FillShapeWithGradient(canvas, front, 30.0f, 68.0f, {{0.0f, Palette::Gold}, {1.0f, Scaled(Palette::Gold, 0.7f)}});
    canvas.StrokeShape(front, WithAlpha(Palette::Ink, 0.8f), 1.0f);
}

// The same folder with an arrow pointing up out of it: the image browser's way back to the
// folder above.
void DrawParentFolder(CCanvas& canvas)
{
    DrawLargeFolder(canvas);
    const Kestrovar::CShape2D arrow =
        PolygonShape({CFPoint(52.5f, 34.0f), CFPoint(66.0f, 48.0f), CFPoint(58.0f, 48.0f), CFPoint(58.0f, 62.0f),
                      CFPoint(47.0f, 62.0f), CFPoint(47.0f, 48.0f), CFPoint(39.0f, 48.0f)});
    canvas.FillShape(arrow, Palette::DeepTeal);
    canvas.StrokeShape(arrow, WithAlpha(Palette::Ice, 0.9f), 1.0f);
}

// The frames "<name> 01", "<name> 02" ... drawn by the functions in order.
template <size_t N>
std::vector<CPictureRecipe> Frames(const char* name, unsigned int width, unsigned int height,
                                   void (*const (&draw)[N])(CCanvas&))
{
    std::vector<CPictureRecipe> frames;
    for (size_t i = 0; i < N; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "%s %02u", name, unsigned(i + 1));
        frames.push_back({file, width, height, CImageFileType::eTGA, draw[i], kArt});
    }
    return frames;
}

}  // namespace

std::vector<CPictureRecipe> LevelPictures()
{
    return {{"Resources/Large Folder", 105, 80, CImageFileType::eTGA, &DrawLargeFolder, {}},
            {"Resources/Parent Folder", 105, 80, CImageFileType::eTGA, &DrawParentFolder, {}}};
}

std::vector<CSequenceRecipe> LevelSequences()
{
    static void (*const kLeft[kGearFrames])(CCanvas&) = {&DrawLeftGear<0>, &DrawLeftGear<1>, &DrawLeftGear<2>,
                                                        &DrawLeftGear<3>, &DrawLeftGear<4>, &DrawLeftGear<5>};
    static void (*const kRight[kGearFrames])(CCanvas&) = {&DrawRightGear<0>, &DrawRightGear<1>, &DrawRightGear<2>,
                                                         &DrawRightGear<3>, &DrawRightGear<4>, &DrawRightGear<5>};
    static void (*const kCarriage[kCarriageFrames])(CCanvas&) = {
        &DrawCarriage<0>, &DrawCarriage<1>, &DrawCarriage<2>, &DrawCarriage<3>,
        &DrawCarriage<4>, &DrawCarriage<5>, &DrawCarriage<6>, &DrawCarriage<7>};
    // The gears' rate is the bar's travel in pixels per turn of a sixth of a tooth.
    const std::vector<COverride> gears = {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};
    const std::vector<COverride> carriage = {{"Frames Per Second", "15"}, {"Crop Color 0", "0"},
                                             {"Blended With Black", "0"}};
    return {
        {"Resources/Brick Layer/Left Gears", Frames("Left Gear", kBarWidth, kGearSize, kLeft), gears},
        {"Resources/Brick Layer/Right Gears", Frames("Right Gear", kBarWidth, kGearSize, kRight),
         gears},
        {"Resources/Brick Layer/Bar", {{"Bar", kBarWidth, 8, CImageFileType::eTGA, &DrawBar, kArt}}, kArt},
        {"Resources/Brick Layer/Carriage", Frames("Carriage", 56, 36, kCarriage), carriage},
    };
}
