// The ball's and the ship's parts: the ion sphere ("Ball", eight frames of a turning swirl) and
// the small ball, the five shields (energy bars that sit on the hull's top edge, as wide as the
// ship's collision polygons of the sizes), the thruster flames, the gun mounts and their recoil,
// and the flash of a ship coming back after a bomb. The ball, the small ball and the shields
// collide, so they are plain 32-bit frames.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A shaded sphere of the radius at the canvas's centre, lit from the upper left, with a rim of
// the rim colour; anti-aliased at its edge and fully transparent outside it.
void Sphere(CCanvas& canvas, float radius, const CRgba& dark, const CRgba& light, const CRgba& rim)
{
    const float cx = float(canvas.Width()) / 2.0f - 0.5f;
    const float cy = float(canvas.Height()) / 2.0f - 0.5f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) - cx) / radius;
            const float dy = (float(y) - cy) / radius;
            const float d2 = dx * dx + dy * dy;
            const float edge = Clamp01(radius + 0.5f - std::sqrt(d2) * radius);
            if (edge <= 0.0f)
                continue;
            const float z = std::sqrt(std::max(0.0f, 1.0f - d2));
            const float lambert = Clamp01(-0.45f * dx - 0.55f * dy + 0.7f * z);
            CRgba c = Mix(dark, light, lambert * lambert);
            c = Mix(c, rim, Clamp01((1.0f - z) * 1.4f - 0.3f) * 0.8f);
            canvas.Set(x, y, WithAlpha(c, edge));
        }
}

// ---- The ion sphere: a glowing amber-white sphere with two bright swirl arms turned a step per
// frame, light and warm so that it stands out against every playfield's water and sky ----

template <int TFrame>
void DrawBall(CCanvas& canvas)
{
    const float radius = float(canvas.Width()) / 2.0f - 1.5f;
    Sphere(canvas, radius, Hex(0xD08A2E), Palette::Ice, Palette::Gold);
    const float cx = float(canvas.Width()) / 2.0f - 0.5f;
    const float cy = float(canvas.Height()) / 2.0f - 0.5f;
    const float turn = 2.0f * kPi * float(TFrame) / 8.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) - cx;
            const float dy = float(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy) / radius;
            if (r > 0.95f)
                continue;
            float best = 0.0f;
            for (float arm : {0.0f, kPi}) {
                float a = std::atan2(dy, dx) - turn - arm - 2.4f * r;
                a = std::remainder(a, 2.0f * kPi);
                best = std::max(best, std::exp(-a * a / 0.12f));
            }
            const float swirl = best * r * (1.0f - r) * 3.2f;
            const CRgba under = canvas.Get(x, y);
            canvas.Set(x, y, WithAlpha(Mix(under, Palette::Ice, Clamp01(swirl)), under.a));
        }
}

// ---- The small ball: a hot gold bead that flickers ----

template <int TFrame>
void DrawSmallBall(CCanvas& canvas)
{
    const float flicker = 0.75f + 0.25f * std::cos(2.0f * kPi * float(TFrame) / 4.0f);
    Sphere(canvas, float(canvas.Width()) / 2.0f - 1.0f, Scaled(Palette::Ember, 0.7f),
           Mix(Palette::Gold, Palette::Ice, flicker * 0.6f), Palette::Gold);
}

// ---- The shields: an energy bar on the hull's top edge, its shimmer running along ----

// The bar's rows in a canvas 28 high whose centre is the ship's position: 14 to 8 pixels above
// it, the top of the ship's collision hull.
constexpr float kShieldTop = 0.0f;
constexpr float kShieldBottom = 6.0f;

template <int TFrame>
void DrawShield(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const Kestrovar::CShape2D bar = RoundedRectShape(1.0f, kShieldTop, w - 1.0f, kShieldBottom, 3.0f);
    FillShapeWithGradient(canvas, bar, kShieldTop, kShieldBottom,
                          {{0.0f, Palette::Ice}, {0.4f, Palette::Teal}, {1.0f, Palette::DeepTeal}});
    for (int y = int(kShieldTop); y < int(kShieldBottom); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const CRgba under = canvas.Get(x, y);
            if (under.a <= 0.0f)
                continue;
            const float shimmer = 0.5f + 0.5f * std::sin(float(x) * 0.45f - float(TFrame) * kPi / 2.0f);
            canvas.Set(x, y, WithAlpha(Mix(under, Palette::Ice, 0.35f * shimmer * shimmer), under.a));
        }
    canvas.StrokeShape(bar, WithAlpha(Palette::Ice, 0.85f), 0.8f);
}

// ---- Thruster flames, blowing down and away from the way the ship moves ----

template <int TSide, int TFrame>
void DrawThrust(CCanvas& canvas)
{
    const float t = float(TFrame) / 5.0f;
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float lean = (TSide == 0 ? -1.0f : 1.0f) * w * 0.12f * t;
    const float length = h * (0.85f - 0.35f * t);
    const CRgba outer = GradientAt({{0.0f, Palette::Gold}, {0.5f, Palette::Ember}, {1.0f, Hex(0x7A1E3C)}}, t);
    const float fade = 1.0f - 0.6f * t;
    canvas.FillShape(EllipseShape(w / 2.0f + lean, length / 2.0f, w * 0.32f, length / 2.0f, 32), WithAlpha(outer, 0.8f * fade));
    canvas.FillShape(EllipseShape(w / 2.0f + lean * 0.5f, length * 0.35f, w * 0.16f, length * 0.3f, 24),
                     WithAlpha(Palette::Ice, 0.9f * fade));
}

// ---- The guns: two mounts at the hull's ends, and a barrel's recoil ----

void DrawGunMounts(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    for (float x : {3.0f, w - 9.0f}) {
        const Kestrovar::CShape2D mount = RoundedRectShape(x, 2.0f, x + 6.0f, 8.0f, 1.5f);
        FillShapeWithGradient(canvas, mount, 2.0f, 8.0f, {{0.0f, Palette::Steel}, {1.0f, Palette::Slate}});
        canvas.StrokeShape(mount, WithAlpha(Palette::Ink, 0.8f), 0.6f);
    }
}

template <int TFrame>
void DrawGunRecoil(CCanvas& canvas)
{
    const float back = 3.0f * (1.0f - float(TFrame) / 3.0f);
    const Kestrovar::CShape2D barrel = RoundedRectShape(1.5f, back, 4.5f, back + 8.0f, 1.0f);
    FillShapeWithGradient(canvas, barrel, back, back + 8.0f, {{0.0f, Palette::Ice}, {1.0f, Palette::Steel}});
    if (TFrame == 0)
        canvas.FillShape(EllipseShape(3.0f, back, 2.5f, 2.0f, 16), WithAlpha(Palette::Gold, 0.9f));
}

// ---- A ship coming back after a bomb: a ring of light opening out, a flash at its heart ----

template <int TFrame>
void DrawRespawn(CCanvas& canvas)
{
    const float t = float(TFrame) / 11.0f;
    const float c = float(canvas.Width()) / 2.0f;
    const float ring = c * (0.15f + 0.8f * t);
    const float fade = 1.0f - t * t;
    canvas.StrokeShape(EllipseShape(c, c, ring, ring * 0.6f, 96), WithAlpha(Palette::Teal, 0.9f * fade),
                       3.0f * (1.0f - 0.6f * t) + 0.8f);
    canvas.StrokeShape(EllipseShape(c, c, ring * 0.8f, ring * 0.48f, 96), WithAlpha(Palette::Ice, 0.6f * fade), 1.2f);
    const float core = c * 0.35f * (1.0f - t);
    if (core > 0.5f)
        canvas.FillShape(EllipseShape(c, c, core, core * 0.7f, 48), WithAlpha(Palette::Ice, 0.85f * fade));
}

std::vector<COverride> Playing(const char* framesPerSecond, const std::vector<COverride>& art)
{
    std::vector<COverride> properties = {{"Frames Per Second", framesPerSecond}};
    properties.insert(properties.end(), art.begin(), art.end());
    return properties;
}

CSequenceRecipe Shield(const char* path, unsigned int halfWidth)
{
    return {path,
            AnimationFrames<4>("Shield", 2 * halfWidth + 2, 28,
                               [](auto frame) { return &DrawShield<decltype(frame)::value>; }, kCollidableArt),
            Playing("12", kCollidableArt)};
}

}  // namespace

std::vector<CSequenceRecipe> BallShipSequences()
{
    auto ball = AnimationFrames<8>("Ball", 24, 24, [](auto frame) { return &DrawBall<decltype(frame)::value>; },
                                   kCollidableArt);
    auto small = AnimationFrames<4>("Small Ball", 8, 8,
                                    [](auto frame) { return &DrawSmallBall<decltype(frame)::value>; }, kCollidableArt);
    return {
        {"Resources/Ball", ball, Playing("16", kCollidableArt)},
        {"Resources/Small Ball", small, Playing("12", kCollidableArt)},
        {"Resources/Ball/Small Ball", small, Playing("12", kCollidableArt)},
        // As wide as the ship polygons of the five sizes (half widths 24, 30, 36, 44 and 54).
        Shield("Resources/Player Parts/RS Small Shield", 24),
        Shield("Resources/Player Parts/RS Small Shield 2", 30),
        Shield("Resources/Player Parts/RS Normal Shield", 36),
        Shield("Resources/Player Parts/RS Long Shield", 44),
        Shield("Resources/Player Parts/RS Biggest Shield", 54),
        {"Resources/Player Parts/Thrust Left",
         AnimationFrames<6>("Thrust", 10, 14, [](auto frame) { return &DrawThrust<0, decltype(frame)::value>; },
                            kTranslucentArt),
         Playing("24", kTranslucentArt)},
        {"Resources/Player Parts/Thrust Right",
         AnimationFrames<6>("Thrust", 10, 14, [](auto frame) { return &DrawThrust<1, decltype(frame)::value>; },
                            kTranslucentArt),
         Playing("24", kTranslucentArt)},
        {"Resources/Player Parts/RS Small Guns Recoil Left",
         AnimationFrames<4>("Recoil", 6, 12, [](auto frame) { return &DrawGunRecoil<decltype(frame)::value>; },
                            kTranslucentArt),
         Playing("24", kTranslucentArt)},
        {"Resources/Player Parts/RS Small Guns",
         {{"Guns", 72, 10, CImageFileType::eTGA, &DrawGunMounts, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Effects/RespawnShipFromMultiplayerBombHit",
         AnimationFrames<12>("Respawn", 96, 96, [](auto frame) { return &DrawRespawn<decltype(frame)::value>; },
                             kTranslucentArt),
         Playing("24", kTranslucentArt)},
    };
}
