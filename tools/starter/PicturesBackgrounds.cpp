// The level backgrounds (800 x 600, PNG): what players see behind every level. The playfield
// (x 11 to 626) is kept calm and dark enough that bricks, balls and sparks stand out; the
// strongest light and detail sit at the edges and behind the scoreboard on the right.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Campaign.h"
#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// Fractal noise whose octaves are each turned and shifted, so that no lattice lines of the
// octaves line up into a visible grid on large smooth pictures.
float Fbm(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    float frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        const float angle = 2.39996323f * float(i + 1);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float u = (x * c - y * s) * frequency + 17.31f * float(i);
        const float v = (x * s + y * c) * frequency + 5.77f * float(i);
        sum += ValueNoise(u, v, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / total;
}

// Calls shade(x, y, fx, fy) for every pixel of the canvas, fx and fy being x and y as floats.
template <class TShade>
void EveryPixel(CCanvas& canvas, TShade shade)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            shade(x, y, float(x), float(y));
}

// Light over the whole picture: 1 at the edges, dimmer over the middle of the playfield.
float PlayfieldCalm(float x, float y, float depth)
{
    const float dx = (x - 318.0f) / 330.0f;
    const float dy = (y - 290.0f) / 300.0f;
    return 1.0f - depth * std::exp(-(dx * dx + dy * dy) * 1.6f);
}

// Stars of the sky: a dust of faint points and a few brighter ones with a soft cross.
void Stars(CCanvas& canvas, int faint, int bright, float strength, float below)
{
    CRand& rand = canvas.Rand();
    const int w = canvas.Width();
    const int h = int(below);
    for (int i = 0; i < faint; ++i) {
        const int x = int(rand.Rand(uint32_t(w)));
        const int y = int(rand.Rand(uint32_t(h)));
        const float b = strength * (0.1f + 0.45f * std::pow(rand.Rand(0.0f, 1.0f), 3.0f));
        canvas.Add(x, y, WithAlpha(rand.Rand(0.0f, 1.0f) < 0.3f ? Hex(0xBFD6FF) : Palette::Ice, b));
    }
    for (int i = 0; i < bright; ++i) {
        const int x = int(rand.Rand(uint32_t(w)));
        const int y = int(rand.Rand(uint32_t(h)));
        const float b = strength * rand.Rand(0.45f, 0.85f) * PlayfieldCalm(float(x), float(y), 0.5f);
        const CRgba colour = rand.Rand(0.0f, 1.0f) < 0.2f ? Hex(0xFFD9B0) : Hex(0xE8F0FF);
        canvas.Add(x, y, WithAlpha(colour, b));
        for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            canvas.Add(x + d.first, y + d.second, WithAlpha(colour, b * 0.25f));
    }
}

// A soft veil of dust lit in two colours, strongest along a band, at an overall intensity.
void Nebula(CCanvas& canvas, uint32_t seed, const CRgba& first, const CRgba& second, float intensity, float bandAngle,
            float bandWidth)
{
    const float ca = std::cos(bandAngle);
    const float sa = std::sin(bandAngle);
    EveryPixel(canvas, [&](int x, int y, float fx, float fy) {
        const float across = ((fx - 400.0f) * -sa + (fy - 300.0f) * ca) / bandWidth;
        const float band = std::exp(-across * across * 0.5f);
        const float warp = Fbm(fx / 210.0f, fy / 210.0f, seed + 1u, 3) * 110.0f;
        const float density = Fbm((fx + warp) / 170.0f, (fy - warp) / 170.0f, seed + 2u, 5);
        const float tint = Fbm(fx / 300.0f, fy / 300.0f, seed + 3u, 2);
        const float glow = SmoothStep(0.4f, 0.85f, density) * (0.25f + 0.75f * band) *
                           PlayfieldCalm(fx, fy, 0.45f);
        canvas.Add(x, y, WithAlpha(Mix(first, second, SmoothStep(0.3f, 0.7f, tint)), intensity * glow));
    });
}

// ---- Vessa Shallows: sunlit shallow water over a sandy floor ----

void DrawVessaShallows(CCanvas& canvas)
{
    const uint32_t seed = canvas.Seed();
    canvas.VerticalGradient(
        {{0.0f, Hex(0x1C7F95)}, {0.3f, Hex(0x145E78)}, {0.72f, Hex(0x0E3E58)}, {1.0f, Hex(0x0B2E44)}});
    const int w = canvas.Width();
    const int h = canvas.Height();
    EveryPixel(canvas, [&](int x, int y, float fx, float fy) {
        // The sandy floor: a wavy line near the bottom, ripples of light and shade on it.
        const float floorLine = 520.0f + 22.0f * Fbm(fx / 160.0f, 0.5f, seed + 1u, 3) +
                                10.0f * std::sin(fx / 95.0f);
        const float onFloor = SmoothStep(floorLine - 8.0f, floorLine + 18.0f, fy);
        if (onFloor > 0.0f) {
            const float ripple = 0.5f + 0.5f * std::sin(fx / 9.0f + 6.0f * Fbm(fx / 70.0f, fy / 30.0f,
                                                                                      seed + 2u, 3));
            const float grain = Fbm(fx / 4.0f, fy / 4.0f, seed + 6u, 2);
            const float patches = Fbm(fx / 120.0f, fy / 40.0f, seed + 7u, 3);
            CRgba sand = Mix(Hex(0x2C585C), Hex(0x557F72), ripple * 0.5f + patches * 0.3f);
            sand = Scaled(sand, 0.8f + 0.25f * grain);
            // Deeper into the distance (up the floor) the water veils the sand.
            const float veil = SmoothStep(floorLine + 60.0f, floorLine, fy) * 0.45f;
            const CRgba c = canvas.Get(x, y);
            canvas.Set(x, y, Mix(Mix(c, sand, onFloor), c, veil));
        }
        // Caustics: the bright net the waves throw, strongest on the floor and near the
        // surface, faint in the open water of the playfield.
        const float n = Fbm(fx / 55.0f, fy / 38.0f, seed + 3u, 3);
        const float m = Fbm(fx / 55.0f + 3.1f, fy / 38.0f + 1.7f, seed + 4u, 3);
        const float net = std::pow(Clamp01(1.0f - std::fabs(n - m) * 6.0f), 6.0f);
        const float where = 0.05f + 0.75f * onFloor + 0.3f * SmoothStep(140.0f, 0.0f, fy);
        canvas.Add(x, y, WithAlpha(Hex(0x9FF3E6), net * where * PlayfieldCalm(fx, fy, 0.6f) * 0.6f));
        // Shafts of sunlight slanting down from the surface.
        const float slant = fx + fy * 0.35f;
        const float shafts = std::pow(0.5f + 0.5f * std::sin(slant / 37.0f + 2.0f * std::sin(slant / 113.0f)), 12.0f);
        const float fade = SmoothStep(560.0f, 0.0f, fy) * (0.4f + 0.6f * Fbm(slant / 60.0f, 0.3f, seed + 5u, 2));
        canvas.Add(x, y, WithAlpha(Hex(0xC8FFF4), shafts * fade * 0.16f * PlayfieldCalm(fx, fy, 0.45f)));
    });
    // Fronds of weed on both sides, swaying shapes of dark green.
    CRand& rand = canvas.Rand();
    for (int i = 0; i < 14; ++i) {
        const bool right = i % 2 == 1;
        const float baseX = right ? rand.Rand(650.0f, 790.0f) : rand.Rand(0.0f, 70.0f);
        const float height = rand.Rand(90.0f, 220.0f);
        const float lean = rand.Rand(-30.0f, 30.0f);
        std::vector<CFPoint> points;
        const int segments = 12;
        for (int s = 0; s <= segments; ++s) {
            const float t = float(s) / float(segments);
            const float sway = lean * t * t + 6.0f * std::sin(t * 5.0f + float(i));
            points.push_back(CFPoint(baseX + sway - 7.0f * (1.0f - t) - 1.0f, 600.0f - height * t));
        }
        for (int s = segments; s >= 0; --s) {
            const float t = float(s) / float(segments);
            const float sway = lean * t * t + 6.0f * std::sin(t * 5.0f + float(i));
            points.push_back(CFPoint(baseX + sway + 7.0f * (1.0f - t) + 1.0f, 600.0f - height * t));
        }
        canvas.FillShape(PolygonShape(points), WithAlpha(Mix(Hex(0x0E3B33), Hex(0x1F5A3E), rand.Rand(0.0f, 1.0f)), 0.85f));
    }
    // Motes drifting in the water.
    for (int i = 0; i < 260; ++i) {
        const float x = rand.Rand(0.0f, float(w));
        const float y = rand.Rand(0.0f, float(h));
        canvas.Add(int(x), int(y), WithAlpha(Hex(0xBDF5EE), rand.Rand(0.05f, 0.25f) * PlayfieldCalm(x, y, 0.4f)));
    }
}

// ---- Korrin Deep: the dark of the deep sea, lit by drifting snow and glowing creatures ----

void DrawKorrinDeep(CCanvas& canvas)
{
    const uint32_t seed = canvas.Seed();
    canvas.VerticalGradient({{0.0f, Hex(0x0A2A45)}, {0.35f, Hex(0x071C33)}, {1.0f, Hex(0x030A16)}});
    const int w = canvas.Width();
    const int h = canvas.Height();
    EveryPixel(canvas, [&](int x, int y, float fx, float fy) {
        // A faint glow of the surface far above, falling in one wide shaft.
        const float shaft = std::exp(-std::pow((fx - 240.0f - fy * 0.3f) / 170.0f, 2.0f));
        canvas.Add(x, y, WithAlpha(Hex(0x2C6C8C), shaft * SmoothStep(600.0f, 0.0f, fy) * 0.22f));
        // Murk drifting in slow clouds.
        const float murk = Fbm(fx / 240.0f, fy / 160.0f, seed + 1u, 4);
        canvas.Add(x, y, WithAlpha(Hex(0x1A3F66), SmoothStep(0.5f, 0.9f, murk) * 0.16f));
        // Ridges of rock at the bottom, with a rim of cold light.
        const float ridge = 480.0f + 80.0f * Fbm(fx / 130.0f, 0.25f, seed + 2u, 4) -
                            150.0f * SmoothStep(560.0f, 760.0f, fx) -
                            90.0f * std::exp(-std::pow((fx - 40.0f) / 70.0f, 2.0f));
        if (fy > ridge) {
            const float depth = Clamp01((fy - ridge) / 40.0f);
            const float texture = Fbm(fx / 25.0f, fy / 25.0f, seed + 3u, 3);
            const CRgba rock = Mix(Hex(0x0A1828), Hex(0x050C16), depth);
            canvas.Set(x, y, Mix(rock, Hex(0x102438), texture * 0.25f * (1.0f - depth)));
            canvas.Add(x, y, WithAlpha(Hex(0x4FA8C8), std::exp(-(fy - ridge) * 0.45f) * 0.5f));
        }
    });
    CRand& rand = canvas.Rand();
    // Snow of the deep: tiny pale specks, more of them near the top.
    for (int i = 0; i < 900; ++i) {
        const float x = rand.Rand(0.0f, float(w));
        const float y = std::pow(rand.Rand(0.0f, 1.0f), 1.4f) * float(h);
        canvas.Add(int(x), int(y), WithAlpha(Hex(0xCFE3F0), rand.Rand(0.05f, 0.35f) * PlayfieldCalm(x, y, 0.5f)));
    }
    // Jellyfish drifting at the edges: glowing bells trailing wavy threads.
    auto jellies = NewLayer(canvas, "jellies");
    const float jellyPlaces[][3] = {{48.0f, 120.0f, 16.0f}, {96.0f, 230.0f, 9.0f}, {700.0f, 170.0f, 22.0f},
                                    {760.0f, 300.0f, 12.0f}, {660.0f, 80.0f, 8.0f}};
    for (const auto& place : jellyPlaces) {
        const float jx = place[0];
        const float jy = place[1];
        const float size = place[2];
        std::vector<CFPoint> bell;
        for (int i = 0; i <= 24; ++i) {
            const float a = kPi + kPi * float(i) / 24.0f;
            bell.push_back(CFPoint(jx + std::cos(a) * size, jy + std::sin(a) * size * 0.8f));
        }
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            bell.push_back(CFPoint(jx + size - 2.0f * size * t, jy + 2.0f * std::sin(t * kPi * 4.0f)));
        }
        jellies->FillShape(PolygonShape(bell), WithAlpha(Hex(0xB69CFF), 0.55f));
        for (int thread = 0; thread < 5; ++thread) {
            const float startX = jx - size * 0.7f + size * 1.4f * float(thread) / 4.0f;
            float px = startX;
            float py = jy;
            for (int step = 1; step <= 20; ++step) {
                const float nyy = jy + float(step) * size * 0.16f;
                const float nxx = startX + std::sin(float(step) * 0.5f + float(thread)) * size * 0.12f;
                jellies->Line(px, py, nxx, nyy, WithAlpha(Hex(0x9FD8FF), 0.5f * (1.0f - float(step) / 21.0f)));
                px = nxx;
                py = nyy;
            }
        }
    }
    auto jellyGlow = NewLayer(canvas, "jelly glow");
    Composite(*jellyGlow, *jellies, 1.0f, false);
    jellyGlow->Blur(8.0f);
    Composite(canvas, *jellyGlow, 0.8f, true);
    Composite(canvas, *jellies, 0.6f, true);

    // Glowing creatures: soft dots of teal and violet, larger ones away from the playfield.
    auto glows = NewLayer(canvas, "glows");
    for (int i = 0; i < 70; ++i) {
        const float x = rand.Rand(0.0f, float(w));
        const float y = rand.Rand(30.0f, 580.0f);
        const float calm = PlayfieldCalm(x, y, 0.9f);
        const float r = rand.Rand(0.6f, 2.2f) * (0.3f + calm);
        const CRgba colour = rand.Rand(0.0f, 1.0f) < 0.6f ? Palette::Teal : Hex(0xA98BFF);
        glows->FillShape(EllipseShape(x, y, r, r, 16), WithAlpha(colour, 0.75f * calm * calm));
    }
    auto halo = NewLayer(canvas, "halo");
    Composite(*halo, *glows, 1.0f, false);
    halo->Blur(6.0f);
    Composite(canvas, *halo, 0.9f, true);
    Composite(canvas, *glows, 0.8f, true);
}

// ---- Alien: a violet world at dusk, spires on the horizon under two moons ----

void DrawAlien(CCanvas& canvas)
{
    const uint32_t seed = canvas.Seed();
    canvas.VerticalGradient(
        {{0.0f, Hex(0x120A26)}, {0.45f, Hex(0x2A1646)}, {0.78f, Hex(0x4A2A5C)}, {1.0f, Hex(0x1A0F24)}});
    Nebula(canvas, seed, Hex(0x3FD68A), Hex(0x6B4AC8), 0.22f, -0.35f, 120.0f);
    Stars(canvas, 700, 40, 0.8f, 430.0f);
    // The big moon, top right, half behind the scoreboard; a smaller one over the playfield.
    auto moons = NewLayer(canvas, "moons");
    for (int y = 0; y < 300; ++y)
        for (int x = 520; x < 800; ++x) {
            const float dx = (float(x) - 700.0f) / 120.0f;
            const float dy = (float(y) - 120.0f) / 120.0f;
            const float r2 = dx * dx + dy * dy;
            if (r2 > 1.0f)
                continue;
            const float light = Clamp01(0.25f + 0.9f * (-dx * 0.7f - dy * 0.5f + std::sqrt(1.0f - r2) * 0.5f));
            const float bands = Fbm(float(x) / 60.0f, float(y) / 14.0f, seed + 7u, 3);
            const CRgba surface = Mix(Hex(0x7A5FA8), Hex(0xB79BD6), bands);
            moons->Set(x, y, WithAlpha(Scaled(surface, light), Clamp01((1.0f - r2) * 60.0f)));
        }
    moons->FillShape(EllipseShape(170.0f, 150.0f, 16.0f, 16.0f, 48), Hex(0x9FE8C4));
    moons->FillShape(EllipseShape(164.0f, 146.0f, 16.0f, 16.0f, 48), Hex(0x2A1646));
    Composite(canvas, *moons, 0.8f, false);
    // Spires and mesas on the horizon, misted green at their feet.
    const int w = canvas.Width();
    std::vector<float> ground(static_cast<size_t>(w));
    std::vector<float> top(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const float fx = float(x);
        ground[size_t(x)] = 478.0f + 26.0f * Fbm(fx / 120.0f, 0.7f, seed + 3u, 4);
        float t = ground[size_t(x)];
        // Thin spires stand out of the ridge, the tallest on the right behind the scoreboard.
        for (const float at : {58.0f, 116.0f, 598.0f, 662.0f, 704.0f, 752.0f})
            t -= (at > 640.0f ? 150.0f : 95.0f) * std::exp(-std::pow((fx - at) / 7.0f, 2.0f));
        top[size_t(x)] = t;
    }
    // The mist first, lying along the ground line, so the silhouettes stand in it.
    for (int y = 360; y < 600; ++y)
        for (int x = 0; x < w; ++x) {
            const float fy = float(y);
            const float mist = std::exp(-std::pow((fy - ground[size_t(x)] + 14.0f) / 26.0f, 2.0f)) *
                               (0.4f + 0.6f * Fbm(float(x) / 90.0f, fy / 40.0f, seed + 4u, 3));
            canvas.Add(x, y, WithAlpha(Hex(0x3FD68A), mist * 0.3f));
        }
    for (int x = 0; x < w; ++x)
        for (int y = int(top[size_t(x)]); y < 600; ++y) {
            const float below = Clamp01((float(y) - ground[size_t(x)]) / 110.0f);
            const float rim = x > 0 && top[size_t(x - 1)] > float(y) ? 1.0f : 0.0f;
            CRgba c = Mix(Hex(0x1E1030), Hex(0x0A0512), below);
            c = Mix(c, Hex(0x4FBF8C), rim * 0.45f);
            canvas.Set(x, y, c);
        }
    // The ground's own faint green glow close to the horizon, fading into the dark, and dunes
    // picked out by it.
    for (int x = 0; x < w; ++x)
        for (int y = int(ground[size_t(x)]); y < 600; ++y) {
            const float below = float(y) - ground[size_t(x)];
            const float dunes = Fbm(float(x) / 80.0f, float(y) / 14.0f, seed + 5u, 4);
            canvas.Add(x, y, WithAlpha(Hex(0x2E8F66), std::exp(-below / 9.0f) * 0.35f));
            canvas.Add(x, y, WithAlpha(Hex(0x3A2358), SmoothStep(0.45f, 0.75f, dunes) * 0.25f * std::exp(-below / 70.0f)));
        }
    // Far lights of a settlement at the spires' feet.
    CRand& rand = canvas.Rand();
    for (int i = 0; i < 18; ++i) {
        const float x = rand.Rand(590.0f, 790.0f);
        const float y = ground[size_t(int(x))] + rand.Rand(2.0f, 14.0f);
        canvas.Add(int(x), int(y), WithAlpha(Hex(0x9CFFC8), rand.Rand(0.4f, 0.9f)));
    }
}

// ---- Common: calm deep space ----

void DrawCommon(CCanvas& canvas)
{
    canvas.VerticalGradient({{0.0f, Hex(0x060A1E)}, {0.6f, Palette::Night}, {1.0f, Hex(0x120F38)}});
    Nebula(canvas, canvas.Seed(), Palette::Violet, Palette::DeepTeal, 0.35f, 0.6f, 170.0f);
    Stars(canvas, 1300, 90, 1.0f, 600.0f);
}

// ---- Main Menu: the limb of a world glowing under a starry sky ----

void DrawMainMenu(CCanvas& canvas)
{
    const uint32_t seed = canvas.Seed();
    canvas.VerticalGradient({{0.0f, Palette::Void}, {0.55f, Palette::Night}, {1.0f, Hex(0x1A1850)}});
    Nebula(canvas, seed, Palette::Nebula, Palette::Violet, 0.5f, -0.45f, 150.0f);
    Stars(canvas, 1600, 120, 1.0f, 600.0f);
    // The planet: a huge disc whose top edge arcs across the bottom of the screen, lit from
    // the upper left, with a bright rim of atmosphere.
    const float cx = 520.0f;
    const float cy = 1450.0f;
    const float radius = 1000.0f;
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - cx;
            const float dy = float(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge = r - radius;
            // Atmosphere glow outside the limb.
            if (edge > 0.0f) {
                canvas.Add(x, y, WithAlpha(Hex(0x58C8F0), std::exp(-edge / 14.0f) * 0.75f));
                canvas.Add(x, y, WithAlpha(Palette::Violet, std::exp(-edge / 60.0f) * 0.35f));
                continue;
            }
            // The point on the sphere: features shrink towards the limb as on a globe.
            const float z = std::sqrt(std::max(0.0f, radius * radius - dx * dx - dy * dy));
            const float lon = std::atan2(dx, z) * 380.0f;
            const float lat = std::asin(Clamp01(-dy / radius)) * 900.0f;
            const float nx = dx / radius;
            const float ny = dy / radius;
            const float nz = z / radius;
            // Sunlight from the upper left, a little in front.
            const float lit = Clamp01(-0.55f * nx - 0.55f * ny + 0.62f * nz);
            const float land = Fbm(lon / 240.0f, lat / 150.0f, seed + 10u, 5);
            const float clouds = Fbm(lon / 170.0f + 9.0f, lat / 45.0f, seed + 9u, 5);
            const float isLand = SmoothStep(0.56f, 0.6f, land);
            CRgba surface = Mix(Hex(0x0C2F52), Hex(0x14507A), Fbm(lon / 120.0f, lat / 90.0f, seed + 11u, 3));
            surface = Mix(surface, Mix(Hex(0x2E6B45), Hex(0x7A7048), SmoothStep(0.62f, 0.75f, land)), isLand);
            surface = Mix(surface, Hex(0xE4EDF6), SmoothStep(0.56f, 0.78f, clouds) * 0.85f);
            CRgba c = Scaled(surface, 0.08f + 0.92f * lit);
            // City lights on the night side.
            const float night = 1.0f - SmoothStep(0.0f, 0.18f, lit);
            const float cities = SmoothStep(0.8f, 0.95f, Fbm(lon / 6.0f, lat / 6.0f, seed + 12u, 2)) * isLand;
            c = Mix(c, Hex(0xFFC870), cities * night * 0.8f);
            const float rim = std::exp(edge / 10.0f);
            c = Mix(c, Hex(0x8FE6FF), rim * (0.3f + 0.6f * Clamp01(lit * 2.0f)));
            canvas.Set(x, y, WithAlpha(c, 1.0f));
        }
    // The game prints its version at the bottom right over this picture: the clouds there sink
    // into a dark shade, deepest under the line, so that the light text reads.
    for (int y = h - 24; y < h; ++y)
        for (int x = w - 150; x < w; ++x) {
            const float across = SmoothStep(0.0f, 40.0f, float(x - (w - 150)));
            const float down = SmoothStep(0.0f, 12.0f, float(y - (h - 24)));
            canvas.Over(x, y, WithAlpha(Palette::Void, 0.8f * across * down));
        }
}

// ---- The campaign's other planets: a sky in the planet's air, its dust and stars, and its
// ground along the bottom in its look's character ----

template <size_t I>
void DrawCampaignBackground(CCanvas& canvas)
{
    const CPlanetRecipe& planet = CampaignTable()[I];
    const uint32_t seed = canvas.Seed();
    const CRgba low = Hex(planet.m_Colors[0]), middle = Hex(planet.m_Colors[1]), high = Hex(planet.m_Colors[2]);
    const CRgba glow = Hex(planet.m_Colors[3]), air = Hex(planet.m_Colors[4]);
    const bool molten = planet.m_Look == EPlanetLook::eMolten;
    canvas.VerticalGradient({{0.0f, Mix(Palette::Void, air, 0.22f)},
                             {0.55f, Mix(Palette::Void, middle, 0.16f)},
                             {1.0f, Mix(Palette::Void, molten ? high : low, 0.3f)}});
    Nebula(canvas, seed + 10u, air, middle, 0.35f, planet.m_Tilt, 160.0f);
    if (planet.m_Look == EPlanetLook::eBanded) {
        EveryPixel(canvas, [&](int x, int y, float fx, float fy) {
            const float band = 0.5f + 0.5f * std::sin(fy / 23.0f + 3.0f * Fbm(fx / 260.0f, fy / 90.0f, seed + 4u, 3));
            canvas.Add(x, y, WithAlpha(Mix(middle, high, band), band * 0.12f * PlayfieldCalm(fx, fy, 0.6f)));
        });
    }
    Stars(canvas, 700, 40, 0.8f, 430.0f);
    // The ground: a line whose shape follows the look, lit along its rim.
    EveryPixel(canvas, [&](int x, int y, float fx, float fy) {
        float ground = 510.0f + 40.0f * Fbm(fx / 150.0f, 0.5f, seed + 1u, 4);
        switch (planet.m_Look) {
        case EPlanetLook::eCrystal:
        case EPlanetLook::eIce:
            ground -=
                70.0f * std::pow(std::fabs(std::sin(fx / 47.0f + 2.0f * Fbm(fx / 90.0f, 0.2f, seed + 2u, 2))), 6.0f);
            break;
        case EPlanetLook::eDunes:
            ground +=
                18.0f * std::sin(fx / 61.0f) - 60.0f * SmoothStep(0.62f, 0.7f, Fbm(fx / 120.0f, 0.8f, seed + 2u, 3));
            break;
        case EPlanetLook::eCanopy:
            ground -= 30.0f * std::fabs(std::sin(fx / 13.0f)) * Fbm(fx / 40.0f, 0.3f, seed + 2u, 2);
            break;
        default: break;
        }
        if (fy < ground)
            return;
        const float depth = Clamp01((fy - ground) / 60.0f);
        const float texture = Fbm(fx / 22.0f, fy / 22.0f, seed + 3u, 3);
        CRgba rock = Mix(Scaled(middle, 0.45f), Scaled(low, 0.3f), depth);
        rock = Scaled(rock, 0.8f + 0.3f * texture);
        canvas.Set(x, y, WithAlpha(rock, 1.0f));
        canvas.Add(x, y, WithAlpha(molten ? high : glow, std::exp(-(fy - ground) * 0.35f) * 0.45f));
        if (molten) {
            const float seam =
                1.0f - SmoothStep(0.0f, 0.04f, std::fabs(Fbm(fx / 70.0f, fy / 30.0f, seed + 5u, 3) - 0.5f));
            canvas.Add(x, y, WithAlpha(high, seam * 0.7f));
        }
    });
    // The band the ship flies in drains toward grey, so that the ball and the capsules, whatever
    // their colour, stand out against any planet's ground.
    EveryPixel(canvas, [&](int x, int y, float, float fy) {
        const float drain = 0.9f * SmoothStep(470.0f, 500.0f, fy);
        if (drain <= 0.0f)
            return;
        const CRgba c = canvas.Get(x, y);
        const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        canvas.Set(x, y, WithAlpha(Mix(c, CRgba{luma, luma, luma, 1.0f}, drain), 1.0f));
    });
}

template <size_t... I>
constexpr std::array<void (*)(CCanvas&), kCampaignTableSize> CampaignBackgrounds(std::index_sequence<I...>)
{
    return {&DrawCampaignBackground<I>...};
}

}  // namespace

std::vector<CPictureRecipe> BackgroundPictures()
{
    const std::vector<COverride> screen = {{"Run Length Encode", "0"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};
    using T = CImageFileType;
    std::vector<CPictureRecipe> pictures = {
        {"Resources/Backgrounds/Vessa Shallows", 800, 600, T::ePNG, &DrawVessaShallows, screen},
        {"Resources/Backgrounds/Korrin Deep", 800, 600, T::ePNG, &DrawKorrinDeep, screen},
        {"Resources/Backgrounds/Alien", 800, 600, T::ePNG, &DrawAlien, screen},
        {"Resources/Backgrounds/Common", 800, 600, T::ePNG, &DrawCommon, screen},
        {"Resources/Backgrounds/Main Menu", 800, 600, T::ePNG, &DrawMainMenu, screen},
    };
    constexpr auto drawings = CampaignBackgrounds(std::make_index_sequence<kCampaignTableSize>());
    for (size_t i = 0; i < kCampaignTableSize; ++i) {
        const CPlanetRecipe& planet = CampaignTable()[i];
        if (planet.m_Look != EPlanetLook::eOwn && !PlanetLevels(planet.m_Name).empty())
            pictures.push_back(
                {std::string("Resources/Backgrounds/") + planet.m_Name, 800, 600, T::ePNG, drawings[i], screen});
    }
    return pictures;
}
