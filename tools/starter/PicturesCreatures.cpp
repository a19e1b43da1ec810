// The background creatures' art: a reef fish drawn facing left, a plankton glint, a tumbling
// shard of debris, a lantern boid in sixteen headings, a seaweed blade in eight leanings and a
// vent that flares now and then. Each frame is drawn by an instance of a template on its frame
// number, so one function draws a whole animation.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

template <size_t N, class TPick>
std::vector<CPictureRecipe> Frames(const char* stem, unsigned int w, unsigned int h, TPick draw)
{
    return AnimationFrames<N>(stem, w, h, draw, kTranslucentArt);
}

// A soft round light at a point.
void Light(CCanvas& canvas, float cx, float cy, float radius, const CRgba& colour, float brightness)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float fall = std::exp(-(dx * dx + dy * dy) / (2.0f * radius * radius));
            if (fall > 0.01f)
                canvas.Over(x, y, WithAlpha(colour, Clamp01(fall * brightness)));
        }
}

// ---- A reef fish facing left; its tail sweeps over six frames ----

template <int TFrame>
void DrawFish(CCanvas& canvas)
{
    const float sweep = std::sin(float(TFrame) / 6.0f * 2.0f * kPi);
    const float cy = 7.0f;
    // The tail fin at the right, swinging up and down.
    canvas.FillShape(PolygonShape({CFPoint(21.0f, cy), CFPoint(29.0f, cy - 5.0f + 2.0f * sweep),
                                   CFPoint(29.0f, cy + 5.0f + 2.0f * sweep)}),
                     Palette::Ember);
    FillShapeWithGradient(canvas, EllipseShape(12.0f, cy, 10.5f, 5.0f), 2.0f, 12.0f,
                          {{0.0f, Palette::Gold}, {0.6f, Palette::Ember}, {1.0f, Mix(Palette::Ember, Palette::Ink, 0.4f)}});
    // A pale stripe behind the gills and the eye near the snout.
    canvas.FillShape(EllipseShape(9.0f, cy, 1.2f, 4.2f), WithAlpha(Palette::Ice, 0.85f));
    canvas.FillShape(EllipseShape(5.0f, cy - 1.0f, 1.3f, 1.3f), Palette::Ink);
    canvas.Set(5, 5, WithAlpha(Palette::Ice, 0.9f));
}

// ---- A plankton glint that breathes over four frames ----

template <int TFrame>
void DrawPlankton(CCanvas& canvas)
{
    const float pulse = 0.75f + 0.25f * std::cos(float(TFrame) / 4.0f * 2.0f * kPi);
    Light(canvas, 3.0f, 3.0f, 1.6f, Mix(Palette::Teal, Palette::Ice, 0.6f), 1.6f * pulse);
}

// ---- A shard of rock tumbling through eight frames ----

template <int TFrame>
void DrawDebris(CCanvas& canvas)
{
    const float turn = float(TFrame) / 8.0f * 2.0f * kPi;
    const float radii[] = {6.0f, 3.5f, 5.5f, 3.0f, 5.0f};
    std::vector<CFPoint> points;
    for (int i = 0; i < 5; ++i) {
        const float a = turn + float(i) * 2.0f * kPi / 5.0f;
        points.push_back(CFPoint(7.0f + radii[i] * std::cos(a), 7.0f + radii[i] * std::sin(a)));
    }
    canvas.FillShape(PolygonShape(points), Mix(Palette::Slate, Palette::Steel, 0.6f));
    canvas.StrokeShape(PolygonShape(points), WithAlpha(Palette::Ice, 0.75f), 0.9f);
}

// ---- A lantern boid: a dart with a glowing tail, frame i heading i x 22.5 degrees ----

template <int TFrame>
void DrawBoid(CCanvas& canvas)
{
    const float heading = float(TFrame) / 16.0f * 2.0f * kPi;
    const float c = std::cos(heading), s = std::sin(heading);
    const float cx = 7.0f, cy = 7.0f;
    Light(canvas, cx - 3.0f * c, cy - 3.0f * s, 1.8f, Palette::Teal, 0.8f);
    canvas.FillShape(PolygonShape({CFPoint(cx + 6.0f * c, cy + 6.0f * s),
                                   CFPoint(cx - 4.0f * c - 3.0f * s, cy - 4.0f * s + 3.0f * c),
                                   CFPoint(cx - 2.0f * c, cy - 2.0f * s),
                                   CFPoint(cx - 4.0f * c + 3.0f * s, cy - 4.0f * s - 3.0f * c)}),
                     Mix(Palette::Ice, Palette::Teal, 0.3f));
}

// ---- A seaweed blade: frame i leans from left (pi) over up to right (2 pi) ----

template <int TFrame>
void DrawSeaweed(CCanvas& canvas)
{
    const float angle = kPi + (float(TFrame) + 0.5f) / 8.0f * kPi;
    const float c = std::cos(angle), s = std::sin(angle);
    const float cx = float(canvas.Width()) / 2.0f, cy = float(canvas.Height()) / 2.0f;
    // A leaf about as long as a piece of the strand, centred on the hot spot.
    const float half = 8.0f, wide = 4.2f;
    canvas.FillShape(PolygonShape({CFPoint(cx - half * c, cy - half * s), CFPoint(cx - wide * s, cy + wide * c),
                                   CFPoint(cx + half * c, cy + half * s), CFPoint(cx + wide * s, cy - wide * c)}),
                     Hex(0x2E8A4A));
    canvas.Line(cx - half * c, cy - half * s, cx + half * c, cy + half * s, WithAlpha(Hex(0xA8E88A), 0.8f));
}

// ---- A vent in the rock that flares: dark, a swelling glow, then fading embers ----

template <int TFrame>
void DrawVentFlare(CCanvas& canvas)
{
    const float t = float(TFrame) / 9.0f;
    const float cx = 18.0f, base = 30.0f;
    canvas.FillShape(EllipseShape(cx, base, 9.0f, 3.0f), Palette::Ink);
    canvas.StrokeShape(EllipseShape(cx, base, 9.0f, 3.0f), WithAlpha(Palette::Slate, 0.9f), 1.0f);
    const float flare = std::sin(t * kPi);
    if (flare > 0.02f) {
        Light(canvas, cx, base - 4.0f - 14.0f * t, 3.0f + 5.0f * flare, Mix(Palette::Ember, Palette::Gold, flare),
              0.9f * flare);
        Light(canvas, cx, base - 1.0f, 3.0f, Palette::Gold, flare);
    }
}

}  // namespace

std::vector<CSequenceRecipe> CreatureSequences()
{
    auto with = [](const char* fps) {
        return std::vector<COverride>{{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Frames Per Second", fps}};
    };
    return {
        {"Resources/Backgrounds/Creatures/Fish",
         Frames<6>("Fish", 30, 14, [](auto frame) { return &DrawFish<decltype(frame)::value>; }), with("8")},
        {"Resources/Backgrounds/Creatures/Plankton",
         Frames<4>("Plankton", 7, 7, [](auto frame) { return &DrawPlankton<decltype(frame)::value>; }), with("3")},
        {"Resources/Backgrounds/Creatures/Debris",
         Frames<8>("Debris", 14, 14, [](auto frame) { return &DrawDebris<decltype(frame)::value>; }), with("4")},
        {"Resources/Backgrounds/Creatures/Boid",
         Frames<16>("Boid", 14, 14, [](auto frame) { return &DrawBoid<decltype(frame)::value>; }), with("1")},
        {"Resources/Backgrounds/Creatures/Seaweed",
         Frames<8>("Seaweed", 18, 18, [](auto frame) { return &DrawSeaweed<decltype(frame)::value>; }), with("1")},
        {"Resources/Backgrounds/Creatures/Vent Flare",
         Frames<10>("Vent", 36, 36, [](auto frame) { return &DrawVentFlare<decltype(frame)::value>; }), with("10")},
    };
}
