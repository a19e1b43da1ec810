// The menus' pictures: the badges of the campaign pages (a finished mark, the golden ring, the
// padlock of a locked level), the sparkle of a chosen or unlocked ship or ball, and the check
// box marks the menu layouts offer, and the level editor's layer check boxes.
#include <cmath>
#include <vector>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;


// A finished mark: a white check in a green disc with a dark rim.
void DrawPlanetComplete(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float r = c - 1.5f;
    canvas.FillShape(EllipseShape(c, c, r, r), Hex(0x0E3B2A));
    canvas.FillShape(EllipseShape(c, c, r - 1.5f, r - 1.5f), Hex(0x2FA55E));
    canvas.FillShape(EllipseShape(c - r * 0.25f, c - r * 0.3f, r * 0.45f, r * 0.35f), Hex(0x7FE0A0, 0.5f));
    const float s = r / 10.0f;
    const Kestrovar::CShape2D check = PolygonShape({{c - 5.5f * s, c + 0.2f * s},
                                                   {c - 3.2f * s, c - 2.0f * s},
                                                   {c - 1.2f * s, c + 1.2f * s},
                                                   {c + 4.0f * s, c - 5.0f * s},
                                                   {c + 6.0f * s, c - 3.0f * s},
                                                   {c - 1.2f * s, c + 5.5f * s}});
    canvas.FillShape(check, Palette::Ice);
}

// One frame of the spinning golden ring: the ring seen at an angle, narrowing and widening.
template <int Frame>
void DrawCoin(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float turn = std::fabs(std::cos(float(Frame) * kPi / 8.0f));
    const float rx = std::max(1.5f, (c - 1.0f) * turn);
    const float ry = c - 1.0f;
    canvas.StrokeShape(EllipseShape(c, c, rx, ry, 48), Hex(0x8A5A14), 3.2f);
    canvas.StrokeShape(EllipseShape(c, c, rx, ry, 48), Palette::Gold, 2.0f);
    canvas.StrokeShape(EllipseShape(c - 0.6f, c - 0.8f, std::max(0.8f, rx - 0.8f), ry - 0.8f, 48), Hex(0xFFF1C4, 0.8f),
                       0.7f);
}

// A padlock over a dim level.
void DrawLockedCheckpoint(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.StrokeShape(RoundedRectShape(w * 0.3f, h * 0.1f, w * 0.7f, h * 0.62f, w * 0.2f), Hex(0x1A1F33), 4.5f);
    canvas.StrokeShape(RoundedRectShape(w * 0.3f, h * 0.1f, w * 0.7f, h * 0.62f, w * 0.2f), Palette::Steel, 2.5f);
    const Kestrovar::CShape2D body = RoundedRectShape(w * 0.15f, h * 0.42f, w * 0.85f, h * 0.95f, w * 0.08f);
    canvas.FillShape(body, Hex(0x1A1F33));
    FillShapeWithGradient(canvas, RoundedRectShape(w * 0.18f, h * 0.45f, w * 0.82f, h * 0.92f, w * 0.06f), h * 0.45f,
                          h * 0.92f, {{0.0f, Palette::Gold}, {1.0f, Hex(0xA26A1C)}});
    canvas.FillShape(EllipseShape(w * 0.5f, h * 0.63f, w * 0.07f, w * 0.07f, 24), Hex(0x2A1C08));
    canvas.FillShape(RoundedRectShape(w * 0.46f, h * 0.63f, w * 0.54f, h * 0.8f, 1.0f), Hex(0x2A1C08));
}

// The match winner's trophy: a golden cup with two handles on a dark plinth.
void DrawMatchTrophy(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(w * 0.28f, h * 0.82f, w * 0.72f, h * 0.97f, 2.0f), Hex(0x1A1F33));
    canvas.FillShape(RoundedRectShape(w * 0.44f, h * 0.58f, w * 0.56f, h * 0.84f, 1.0f), Hex(0xA26A1C));
    canvas.StrokeShape(EllipseShape(w * 0.2f, h * 0.3f, w * 0.13f, h * 0.14f, 32), Hex(0xA26A1C), 3.0f);
    canvas.StrokeShape(EllipseShape(w * 0.8f, h * 0.3f, w * 0.13f, h * 0.14f, 32), Hex(0xA26A1C), 3.0f);
    const Kestrovar::CShape2D cup = PolygonShape({{w * 0.16f, h * 0.08f},
                                                 {w * 0.84f, h * 0.08f},
                                                 {w * 0.74f, h * 0.46f},
                                                 {w * 0.58f, h * 0.6f},
                                                 {w * 0.42f, h * 0.6f},
                                                 {w * 0.26f, h * 0.46f}});
    FillShapeWithGradient(canvas, cup, h * 0.08f, h * 0.6f, {{0.0f, Palette::Gold}, {1.0f, Hex(0xA26A1C)}});
    canvas.FillShape(EllipseShape(w * 0.36f, h * 0.22f, w * 0.06f, h * 0.1f, 24), Hex(0xFFF1C4, 0.6f));
}

// One frame of the tail gunner's cursor: cross hairs inside a ring that closes as the gun
// reloads (the last frame: ready).
template <int Frame>
void DrawGunnerCursor(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float r = c - 3.0f;
    const float filled = float(Frame + 1) / 8.0f;
    std::vector<CFPoint> arc;
    for (int i = 0; i <= 32; ++i) {
        const float a = -kPi / 2.0f + 2.0f * kPi * filled * float(i) / 32.0f;
        arc.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    for (size_t i = 1; i < arc.size(); ++i)
        canvas.Line(arc[i - 1].x, arc[i - 1].y, arc[i].x, arc[i].y, Frame == 7 ? Palette::Gold : Palette::Steel);
    canvas.Line(c, 1.0f, c, c - 3.0f, Palette::Ice);
    canvas.Line(c, c + 3.0f, c, 2.0f * c - 1.0f, Palette::Ice);
    canvas.Line(1.0f, c, c - 3.0f, c, Palette::Ice);
    canvas.Line(c + 3.0f, c, 2.0f * c - 1.0f, c, Palette::Ice);
}

// One frame of the aiming mark on the gunner's ball: a small arrow head pointing along the
// frame's direction (frame 0 to the right, turning clockwise on the screen).
template <int Frame>
void DrawGunnerBallOverlay(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float a = 2.0f * kPi * float(Frame) / 16.0f;
    const float tip = c - 1.0f;
    const float base = c - 7.0f;
    const auto at = [&](float radius, float turn) {
        return CFPoint(c + radius * std::cos(a + turn), c + radius * std::sin(a + turn));
    };
    canvas.FillShape(PolygonShape({at(tip, 0.0f), at(base, 0.35f), at(base, -0.35f)}), Palette::Gold);
}

// One frame of the sparkle: a burst of light that widens and fades, with four long rays.
template <int Frame>
void DrawSparkle(CCanvas& canvas)
{
    const float t = float(Frame) / 7.0f;
    const float c = float(canvas.Width()) * 0.5f;
    const float fade = 1.0f - t;
    const float radius = 4.0f + t * (c - 6.0f);
    canvas.StrokeShape(EllipseShape(c, c, radius, radius, 64), WithAlpha(Palette::Teal, fade), 3.0f - 2.0f * t);
    for (int ray = 0; ray < 8; ++ray) {
        const float angle = float(ray) * kPi / 4.0f + t * 0.6f;
        const float length = (ray % 2 == 0 ? 1.0f : 0.55f) * (c - 2.0f) * (0.4f + 0.6f * t);
        canvas.Line(c, c, c + std::cos(angle) * length, c + std::sin(angle) * length,
                    WithAlpha(ray % 2 == 0 ? Palette::Ice : Palette::Gold, fade));
    }
    canvas.FillShape(EllipseShape(c, c, 3.0f * fade + 0.5f, 3.0f * fade + 0.5f, 24), WithAlpha(Palette::Ice, fade));
    canvas.Blur(0.7f);
}

// A check box without and with its tick.
void DrawCheckBoxUnchecked(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    canvas.FillShape(RoundedRectShape(1.0f, 1.0f, w - 1.0f, w - 1.0f, 3.0f), Palette::Steel);
    canvas.FillShape(RoundedRectShape(2.5f, 2.5f, w - 2.5f, w - 2.5f, 2.0f), Palette::Night);
}

void DrawCheckBoxChecked(CCanvas& canvas)
{
    DrawCheckBoxUnchecked(canvas);
    const float w = float(canvas.Width());
    canvas.FillShape(PolygonShape({{w * 0.2f, w * 0.5f},
                                   {w * 0.33f, w * 0.38f},
                                   {w * 0.45f, w * 0.55f},
                                   {w * 0.72f, w * 0.2f},
                                   {w * 0.84f, w * 0.32f},
                                   {w * 0.45f, w * 0.8f}}),
                     Palette::Teal);
}

// The level editor's layer list: an empty square, an open eye (the layer is shown) and a pencil
// (the layer can be edited), each on the empty square.
void DrawLayerUnchecked(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    canvas.FillShape(RoundedRectShape(0.5f, 0.5f, w - 0.5f, w - 0.5f, 2.5f), Palette::Steel);
    canvas.FillShape(RoundedRectShape(1.5f, 1.5f, w - 1.5f, w - 1.5f, 2.0f), Palette::Slate);
}

void DrawViewLayerChecked(CCanvas& canvas)
{
    DrawLayerUnchecked(canvas);
    const float c = float(canvas.Width()) * 0.5f;
    std::vector<CFPoint> eye;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = kPi * float(i) / float(kSteps);
        eye.push_back({c - c * 0.8f * std::cos(t), c - c * 0.45f * std::sin(t)});
    }
    for (int i = 1; i < kSteps; ++i) {
        const float t = kPi * float(i) / float(kSteps);
        eye.push_back({c + c * 0.8f * std::cos(t), c + c * 0.45f * std::sin(t)});
    }
    canvas.FillShape(PolygonShape(eye), Palette::Ice);
    canvas.FillShape(EllipseShape(c, c, c * 0.32f, c * 0.32f, 16), Palette::Teal);
    canvas.FillShape(EllipseShape(c, c, c * 0.14f, c * 0.14f, 12), Palette::Ink);
}

void DrawEditLayerChecked(CCanvas& canvas)
{
    DrawLayerUnchecked(canvas);
    const float w = float(canvas.Width());
    // A pencil from the top right to the bottom left: its body, then its tip.
    canvas.FillShape(
        PolygonShape({{w * 0.68f, w * 0.14f}, {w * 0.86f, w * 0.32f}, {w * 0.40f, w * 0.78f}, {w * 0.22f, w * 0.60f}}),
        Palette::Gold);
    canvas.FillShape(PolygonShape({{w * 0.22f, w * 0.60f}, {w * 0.40f, w * 0.78f}, {w * 0.14f, w * 0.86f}}),
                     Palette::Sand);
}

// The credits' emblem: an orb inside a tilted lattice ring, the ring's near half passing in front
// of it, with two small satellites on the ring.
void DrawCreditsEmblem(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float r = h * 0.34f;
    const float rx = w * 0.44f;
    const float ry = h * 0.17f;
    canvas.StrokeShape(EllipseShape(cx, cy, rx, ry, 96), Hex(0x11656F, 0.9f), 3.0f);
    FillShapeWithGradient(canvas, EllipseShape(cx, cy, r, r, 64), cy - r, cy + r,
                          {{0.0f, Palette::Teal}, {0.6f, Palette::Violet}, {1.0f, Palette::Night}});
    canvas.FillShape(EllipseShape(cx - r * 0.35f, cy - r * 0.4f, r * 0.35f, r * 0.25f, 32), Hex(0xEAF4FF, 0.55f));
    // The near half: a band between two half ellipses.
    std::vector<CFPoint> band;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = kPi * float(i) / float(kSteps);
        band.push_back({cx + (rx + 1.2f) * std::cos(t), cy + (ry + 1.2f) * std::sin(t)});
    }
    for (int i = kSteps; i >= 0; --i) {
        const float t = kPi * float(i) / float(kSteps);
        band.push_back({cx + (rx - 1.2f) * std::cos(t), cy + (ry - 1.2f) * std::sin(t)});
    }
    canvas.FillShape(PolygonShape(band), Palette::Gold);
    canvas.FillShape(EllipseShape(cx + rx, cy, 4.0f, 4.0f, 16), Palette::Ember);
    canvas.FillShape(EllipseShape(cx - rx * 0.6f, cy + ry * 0.8f, 3.0f, 3.0f, 16), Palette::Ice);
}

// The catalog list's edition icons, 14 pixels square beside a set's name: a gold orb for a set
// made for this edition, a violet lattice diamond for one made for "Zarn Hollow".
void DrawIconQuenzara(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    FillShapeWithGradient(canvas, EllipseShape(c, c, c - 1.0f, c - 1.0f, 32), 1.0f, c * 2.0f - 1.0f,
                          {{0.0f, Palette::Gold}, {1.0f, Palette::Ember}});
    canvas.FillShape(EllipseShape(c - 2.0f, c - 2.0f, 2.0f, 1.5f, 16), Hex(0xFFFFFF, 0.7f));
}

void DrawIconZarnHollow(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    canvas.FillShape(PolygonShape({{w * 0.5f, 0.5f}, {w - 0.5f, w * 0.5f}, {w * 0.5f, w - 0.5f}, {0.5f, w * 0.5f}}),
                     Palette::Violet);
    canvas.StrokeShape(PolygonShape({{w * 0.5f, 3.0f}, {w - 3.0f, w * 0.5f}, {w * 0.5f, w - 3.0f}, {3.0f, w * 0.5f}}),
                       Palette::Ice, 1.0f);
}

}  // namespace

std::vector<CPictureRecipe> MenuPictures()
{
    using T = CImageFileType;
    return {
        {"Resources/CheckBoxChecked", 20, 20, T::eTGA, &DrawCheckBoxChecked, kTranslucentArt},
        {"Resources/CheckBoxUnchecked", 20, 20, T::eTGA, &DrawCheckBoxUnchecked, kTranslucentArt},
        {"Resources/Credits Emblem", 160, 80, T::eTGA, &DrawCreditsEmblem, kTranslucentArt},
        {"Resources/ViewLayerChecked", 16, 16, T::eTGA, &DrawViewLayerChecked, kTranslucentArt},
        {"Resources/EditLayerChecked", 16, 16, T::eTGA, &DrawEditLayerChecked, kTranslucentArt},
        {"Resources/LayerUnchecked", 16, 16, T::eTGA, &DrawLayerUnchecked, kTranslucentArt},
    };
}

std::vector<CSequenceRecipe> MenuSequences()
{
    using T = CImageFileType;
    std::vector<CSequenceRecipe> out;
    out.push_back({"Resources/Planet Complete",
                   {{"Complete", 28, 28, T::eTGA, &DrawPlanetComplete, kTranslucentArt}},
                   kTranslucentArt});
    out.push_back({"Resources/Coin",
                   {{"Coin 0", 20, 20, T::eTGA, &DrawCoin<0>, kTranslucentArt},
                    {"Coin 1", 20, 20, T::eTGA, &DrawCoin<1>, kTranslucentArt},
                    {"Coin 2", 20, 20, T::eTGA, &DrawCoin<2>, kTranslucentArt},
                    {"Coin 3", 20, 20, T::eTGA, &DrawCoin<3>, kTranslucentArt},
                    {"Coin 4", 20, 20, T::eTGA, &DrawCoin<4>, kTranslucentArt},
                    {"Coin 5", 20, 20, T::eTGA, &DrawCoin<5>, kTranslucentArt},
                    {"Coin 6", 20, 20, T::eTGA, &DrawCoin<6>, kTranslucentArt},
                    {"Coin 7", 20, 20, T::eTGA, &DrawCoin<7>, kTranslucentArt}},
                   {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}});
    out.push_back({"Resources/Menus/IconQuenzara",
                   {{"Icon", 14, 14, T::eTGA, &DrawIconQuenzara, kTranslucentArt}},
                   kTranslucentArt});
    out.push_back({"Resources/Menus/IconZarnHollow",
                   {{"Icon", 14, 14, T::eTGA, &DrawIconZarnHollow, kTranslucentArt}},
                   kTranslucentArt});
    out.push_back({"Resources/Locked Checkpoint",
                   {{"Locked", 28, 32, T::eTGA, &DrawLockedCheckpoint, kTranslucentArt}},
                   kTranslucentArt});
    out.push_back({"Resources/Menus/Match Trophy",
                   {{"Trophy", 56, 64, T::eTGA, &DrawMatchTrophy, kTranslucentArt}},
                   kTranslucentArt});
    out.push_back({"Resources/Tail Gunner/Cursor",
                   AnimationFrames<8>("Cursor", 32, 32,
                                      [](auto frame) { return &DrawGunnerCursor<decltype(frame)::value>; },
                                      kTranslucentArt),
                   {{"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}});
    out.push_back({"Resources/Tail Gunner/Ball Overlay",
                   AnimationFrames<16>("Aim", 40, 40,
                                       [](auto frame) { return &DrawGunnerBallOverlay<decltype(frame)::value>; },
                                       kTranslucentArt),
                   kTranslucentArt});
    out.push_back({"Resources/Menus/Sparkle",
                   {{"Sparkle 0", 64, 64, T::eTGA, &DrawSparkle<0>, kTranslucentArt},
                    {"Sparkle 1", 64, 64, T::eTGA, &DrawSparkle<1>, kTranslucentArt},
                    {"Sparkle 2", 64, 64, T::eTGA, &DrawSparkle<2>, kTranslucentArt},
                    {"Sparkle 3", 64, 64, T::eTGA, &DrawSparkle<3>, kTranslucentArt},
                    {"Sparkle 4", 64, 64, T::eTGA, &DrawSparkle<4>, kTranslucentArt},
                    {"Sparkle 5", 64, 64, T::eTGA, &DrawSparkle<5>, kTranslucentArt},
                    {"Sparkle 6", 64, 64, T::eTGA, &DrawSparkle<6>, kTranslucentArt},
                    {"Sparkle 7", 64, 64, T::eTGA, &DrawSparkle<7>, kTranslucentArt}},
                   {{"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}});
    return out;
}
