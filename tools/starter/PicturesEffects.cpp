// The effects' art: the small animations that spark bursts are made of (sparks, thruster flames,
// recall glows, the soft blur particle, underwater bubbles) and the planet screens' example brick.
// Each frame is drawn by an instance of a template on its frame number, so one function draws
// a whole animation.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

const std::vector<COverride>& kSoftArt = kTranslucentArt;

// The colours the sparks come in.
constexpr CRgba kSparkColours[] = {Palette::Gold, Palette::Teal, Hex(0xCFE6FF), Palette::Nebula};
enum CSparkColour { eGold = 0, eTeal = 1, eIce = 2, eMagenta = 3 };

// A round glow at the canvas's centre: a white-hot core of the radius and a halo of the colour
// falling off over the spread, at the brightness.
void Glow(CCanvas& canvas, float core, float spread, const CRgba& colour, float brightness)
{
    const float cx = float(canvas.Width() - 1) / 2.0f;
    const float cy = float(canvas.Height() - 1) / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) - cx;
            const float dy = float(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float halo = std::exp(-(r * r) / (2.0f * spread * spread));
            const float hot = Clamp01(1.0f - r / (core + 0.5f));
            const CRgba c = Mix(colour, Palette::Ice, hot * 0.85f);
            canvas.Set(x, y, WithAlpha(c, Clamp01((halo * 0.85f + hot) * brightness)));
        }
}

template <size_t N, class TPick>
std::vector<CPictureRecipe> Frames(const char* stem, unsigned int w, unsigned int h, TPick draw)
{
    return AnimationFrames<N>(stem, w, h, draw, kSoftArt);
}

// ---- Sparks: a hot point that cools and shrinks ----

template <int TColour, int TFrame>
void DrawSpark(CCanvas& canvas)
{
    constexpr int kFrames = 6;
    const float t = float(TFrame) / float(kFrames - 1);
    Glow(canvas, 2.2f * (1.0f - t) + 0.4f, 2.6f - 1.2f * t, kSparkColours[TColour], 1.0f - 0.7f * t);
}

template <int TColour>
CSequenceRecipe SparkSequence(const char* path)
{
    return {path, Frames<6>("Spark", 12, 12, [](auto frame) { return &DrawSpark<TColour, decltype(frame)::value>; }),
            {{"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}};
}

// ---- A thruster puff: white-yellow, then orange, then a dim red smudge that grows ----

template <int TFrame>
void DrawThrusterFlame(CCanvas& canvas)
{
    const float t = float(TFrame) / 5.0f;
    const CRgba colour = GradientAt({{0.0f, Palette::Gold}, {0.45f, Palette::Ember}, {1.0f, Hex(0x7A1E3C)}}, t);
    Glow(canvas, 1.6f * (1.0f - t), 1.5f + 1.6f * t, colour, 0.95f - 0.6f * t);
}

// ---- A recall ring: violet, widening and fading ----

template <int TFrame>
void DrawRecallGlow(CCanvas& canvas)
{
    const float t = float(TFrame) / 5.0f;
    const float radius = 2.0f + 4.0f * t;
    const float cx = float(canvas.Width() - 1) / 2.0f;
    const float cy = float(canvas.Height() - 1) / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float r = std::hypot(float(x) - cx, float(y) - cy);
            const float ring = std::exp(-(r - radius) * (r - radius) / 1.4f);
            const float centre = std::exp(-r * r / 3.0f) * (1.0f - t);
            const CRgba c = Mix(Hex(0x9B7BFF), Palette::Ice, centre);
            canvas.Set(x, y, WithAlpha(c, Clamp01((ring * 0.9f + centre) * (1.0f - 0.75f * t))));
        }
}

// ---- The soft blur particle: white (bursts tint it), fading out ----

template <int TFrame>
void DrawBasicBlur(CCanvas& canvas)
{
    const float t = float(TFrame) / 7.0f;
    Glow(canvas, 0.0f, 3.0f + 1.5f * t, Palette::Ice, 0.8f * (1.0f - t) + 0.1f);
}

// ---- Bubbles: a clear disc with a bright rim and a highlight, wobbling ----

template <int TSize, int TFrame>
void DrawBubble(CCanvas& canvas)
{
    const float phase = float(TFrame) / 4.0f * 2.0f * kPi;
    const float cx = float(canvas.Width() - 1) / 2.0f;
    const float cy = float(canvas.Height() - 1) / 2.0f;
    const float radius = float(TSize) * 0.5f - 0.8f;
    const float rx = radius * (1.0f + 0.06f * std::sin(phase));
    const float ry = radius * (1.0f - 0.06f * std::sin(phase));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) - cx) / rx;
            const float dy = (float(y) - cy) / ry;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float inside = Clamp01((1.0f - r) * radius);
            const float rim = std::exp(-(r - 0.92f) * (r - 0.92f) * 60.0f);
            const float highlight = std::exp(-((dx + 0.35f) * (dx + 0.35f) + (dy + 0.4f) * (dy + 0.4f)) * 18.0f);
            const CRgba c = Mix(Hex(0x7FD8F0), Palette::Ice, Clamp01(highlight * 1.5f + rim * 0.3f));
            canvas.Set(x, y, WithAlpha(c, Clamp01(inside * 0.18f + rim * 0.75f + highlight * 0.9f)));
        }
}

// ---- The example brick of the "Alien" background: a glassy violet slab whose green rune
// pulses ----

template <int TFrame>
void DrawAlienBrick(CCanvas& canvas)
{
    const float pulse = 0.5f + 0.5f * std::cos(float(TFrame) / 8.0f * 2.0f * kPi);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D slab = RoundedRectShape(1.0f, 1.0f, w - 1.0f, h - 1.0f, 5.0f);
    FillShapeWithGradient(canvas, slab, 1.0f, h - 1.0f,
                          {{0.0f, Hex(0x8D5BD6)}, {0.5f, Palette::Violet}, {1.0f, Hex(0x2A1650)}});
    // The rune: a diamond with a ring, glowing.
    auto rune = NewLayer(canvas, "rune");
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    rune->StrokeShape(PolygonShape({{cx, cy - 7.0f}, {cx + 9.0f, cy}, {cx, cy + 7.0f}, {cx - 9.0f, cy}}),
                      Hex(0x7CFFB2), 1.6f);
    rune->StrokeShape(EllipseShape(cx, cy, 3.0f, 3.0f, 24), Hex(0xC8FFE0), 1.2f);
    auto glow = NewLayer(canvas, "rune glow");
    Composite(*glow, *rune, 1.0f, false);
    glow->Blur(2.5f);
    Composite(canvas, *glow, 0.4f + 0.6f * pulse, true);
    Composite(canvas, *rune, 0.55f + 0.45f * pulse, false);
    // A glassy highlight along the top and a dark rim.
    canvas.Line(6.0f, 3.0f, w - 6.0f, 3.0f, WithAlpha(Palette::Ice, 0.55f));
    canvas.StrokeShape(slab, WithAlpha(Palette::Ink, 0.8f), 1.0f);
}

}  // namespace

std::vector<CSequenceRecipe> EffectSequences()
{
    auto with = [](const char* fps) {
        return std::vector<COverride>{{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Frames Per Second", fps}};
    };
    return {
        SparkSequence<eGold>("Resources/Effects/Sparks/Spark Gold"),
        SparkSequence<eTeal>("Resources/Effects/Sparks/Spark Teal"),
        SparkSequence<eIce>("Resources/Effects/Sparks/Spark Ice"),
        SparkSequence<eMagenta>("Resources/Effects/Sparks/Spark Magenta"),
        {"Resources/Effects/Sparks/Thruster Flame",
         Frames<6>("Flame", 10, 10, [](auto frame) { return &DrawThrusterFlame<decltype(frame)::value>; }), with("24")},
        {"Resources/Effects/Sparks/Recall Glow",
         Frames<6>("Glow", 16, 16, [](auto frame) { return &DrawRecallGlow<decltype(frame)::value>; }), with("18")},
        {"Resources/ParticleBasicBlur",
         Frames<8>("Blur", 16, 16, [](auto frame) { return &DrawBasicBlur<decltype(frame)::value>; }), with("16")},
        // Bubbles rise where bursts use them (the bursts give these two sequences a lift).
        {"Resources/UnderwaterBlueSmall",
         Frames<4>("Bubble", 6, 6, [](auto frame) { return &DrawBubble<6, decltype(frame)::value>; }), with("6")},
        {"Resources/UnderwaterBlueParticle",
         Frames<4>("Bubble", 10, 10, [](auto frame) { return &DrawBubble<10, decltype(frame)::value>; }), with("5")},
        {"Resources/Backgrounds/Alien Example Brick",
         Frames<8>("Brick", 40, 24, [](auto frame) { return &DrawAlienBrick<decltype(frame)::value>; }), with("10")},
    };
}
