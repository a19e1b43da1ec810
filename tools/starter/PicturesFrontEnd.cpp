// The front end's pictures: the planets of the standard quest in three sizes (the planet
// button, the end-of-level count, the planet select and completed-planet screens), the change
// effect of the score board's numbers. (The ball every profile starts with comes with the ball's
// own art, PicturesBallShip.cpp.)
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Campaign.h"
#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;


struct CNormal {
    float x, y, z;
};

// Fractal noise with its domain turned off the lattice's axes and bent by two other noises, so
// that coasts and clouds come out round and winding instead of blocky.
float WarpedNoise(float x, float y, uint32_t seed, int octaves, float warp)
{
    const float tx = x * 0.8f - y * 0.6f;
    const float ty = x * 0.6f + y * 0.8f;
    const float wx = FractalNoise(tx + 31.7f, ty + 4.1f, seed + 101u, 3) - 0.5f;
    const float wy = FractalNoise(tx + 8.3f, ty + 57.9f, seed + 202u, 3) - 0.5f;
    return FractalNoise(tx + warp * wx, ty + warp * wy, seed, octaves);
}

// A planet seen from space: the surface colour at a point given by longitude and latitude
// (radians), the colour of its air, and its own seed.
struct CPlanetLook {
    CRgba (*m_Surface)(float longitude, float latitude, uint32_t seed);
    CRgba m_Air;
    float m_Tilt;  // of the axis, radians
};

// Shallow turquoise seas over pale sand, scattered islands with green rims, reef shelves and
// long streaks of cloud.
CRgba VessaSurface(float longitude, float latitude, uint32_t seed)
{
    const float u = longitude * 1.6f;
    const float v = latitude * 1.6f;
    const float land = WarpedNoise(u * 1.3f + 7.0f, v * 1.3f + 3.0f, seed + 1u, 5, 2.5f);
    const float depth = WarpedNoise(u * 1.7f + 2.0f, v * 1.7f + 9.0f, seed + 2u, 4, 1.5f);
    CRgba colour = Mix(Hex(0x64E6D8), Hex(0x1C87A8), SmoothStep(0.35f, 0.75f, depth));
    // Reef shelves: lighter water where the sea floor rises towards an island.
    colour = Mix(colour, Hex(0xA6F2E4), SmoothStep(0.55f, 0.65f, land) * 0.8f);
    if (land > 0.65f) {
        const float inland = SmoothStep(0.65f, 0.78f, land);
        colour = Mix(Hex(0xEBD9A8), Hex(0x6FBF6A), SmoothStep(0.3f, 0.9f, inland));
        colour = Mix(colour, Hex(0x3E8C4F), SmoothStep(0.75f, 1.0f, inland) * 0.7f);
    }
    // Pale ice at the poles.
    colour = Mix(colour, Palette::Ice, SmoothStep(1.15f, 1.4f, std::fabs(latitude)));
    // Clouds drawn out along the winds.
    const float cloud = WarpedNoise(longitude * 2.4f + 20.0f, latitude * 6.5f + 4.0f, seed + 3u, 5, 3.0f);
    colour = Mix(colour, Hex(0xF7FBFF), SmoothStep(0.55f, 0.78f, cloud) * 0.85f);
    return colour;
}

// A deep navy ocean world: dark winding trenches, violet storm bands, glowing plankton fields
// and white caps at both poles.
CRgba KorrinSurface(float longitude, float latitude, uint32_t seed)
{
    const float u = longitude * 1.4f;
    const float v = latitude * 2.0f;
    const float depth = WarpedNoise(u + 5.0f, v + 1.0f, seed + 1u, 5, 2.0f);
    CRgba colour = Mix(Hex(0x1B3A8A), Hex(0x0A1540), SmoothStep(0.3f, 0.7f, depth));
    // Trenches: the sinuous lines where a second noise crosses its middle.
    const float ridge = std::fabs(WarpedNoise(u * 1.6f + 11.0f, v * 1.6f + 6.0f, seed + 2u, 3, 2.0f) - 0.5f);
    colour = Mix(colour, Hex(0x07061C), (1.0f - SmoothStep(0.0f, 0.035f, ridge)) * 0.7f);
    // Plankton fields: soft teal light in the calmer seas.
    const float bloom = WarpedNoise(u * 2.5f + 30.0f, v * 2.5f, seed + 4u, 4, 2.0f);
    colour = Mix(colour, Palette::Teal, SmoothStep(0.62f, 0.8f, bloom) * 0.45f);
    // Storm bands of violet cloud.
    const float band = 0.5f + 0.5f * std::sin(latitude * 7.0f + WarpedNoise(u * 2.0f, v * 4.0f, seed + 5u, 4, 2.0f) * 4.0f);
    colour = Mix(colour, Hex(0x7B5FC9), SmoothStep(0.7f, 0.95f, band) * 0.5f);
    colour = Mix(colour, Palette::Ice, SmoothStep(1.05f, 1.3f, std::fabs(latitude)));
    return colour;
}

// Draws the planet filling the canvas: a lit sphere with four samples a pixel, a thin ring of
// air along the limb and a soft glow around it that fades out inside the canvas.
void DrawPlanetDisc(CCanvas& canvas, const CPlanetLook& look)
{
    const float size = float(std::min(canvas.Width(), canvas.Height()));
    const float cx = float(canvas.Width()) * 0.5f;
    const float cy = float(canvas.Height()) * 0.5f;
    // The disc leaves room for the glow to fade out before the picture's edge.
    const float radius = size * 0.39f;
    const CNormal light = [] {
        const float x = -0.55f, y = -0.45f, z = 0.7f;
        const float length = std::sqrt(x * x + y * y + z * z);
        return CNormal{x / length, y / length, z / length};
    }();
    const float cosTilt = std::cos(look.m_Tilt);
    const float sinTilt = std::sin(look.m_Tilt);

    // The air's glow outside the limb, blurred, under the disc.
    auto glow = NewLayer(canvas, "air glow");
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) + 0.5f - cx) / radius;
            const float dy = (float(y) + 0.5f - cy) / radius;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < 0.9f || r > 1.2f)
                continue;
            const float lit = Clamp01(0.35f - (dx * light.x + dy * light.y) / std::max(r, 0.01f) * 0.9f);
            const float fadeOut = 1.0f - SmoothStep(1.08f, 1.2f, r);
            const float strength = std::exp(-std::fabs(r - 1.0f) * 9.0f) * (0.35f + 0.65f * lit) * fadeOut;
            glow->Set(x, y, WithAlpha(look.m_Air, Clamp01(strength)));
        }
    glow->Blur(std::max(1.0f, size / 60.0f));
    Composite(canvas, *glow, 0.9f, false);

    const float offsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            CRgba sum{};
            float covered = 0.0f;
            for (const auto& o : offsets) {
                const float dx = (float(x) + o[0] - cx) / radius;
                const float dy = (float(y) + o[1] - cy) / radius;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f)
                    continue;
                const CNormal n{dx, dy, std::sqrt(1.0f - d2)};
                // The axis leans: latitude and longitude in the planet's own frame.
                const float ny = n.y * cosTilt - n.x * sinTilt;
                const float nx = n.x * cosTilt + n.y * sinTilt;
                const float latitude = std::asin(std::clamp(-ny, -1.0f, 1.0f));
                const float longitude = std::atan2(nx, n.z);
                CRgba colour = look.m_Surface(longitude, latitude, canvas.Seed());
                const float facing = n.x * light.x + n.y * light.y + n.z * light.z;
                const float day = SmoothStep(-0.15f, 0.35f, facing);
                float shade = 0.05f + day * (0.4f + 0.7f * std::max(0.0f, facing));
                shade *= 0.7f + 0.3f * n.z;
                colour = Scaled(colour, shade);
                // The air along the limb, brightest on the lit side.
                const float limb = std::pow(1.0f - n.z, 2.5f);
                colour = Mix(colour, look.m_Air, Clamp01(limb * (0.25f + 0.75f * day)));
                // A touch of specular glint on the water.
                const float glint = std::pow(std::max(0.0f, facing), 40.0f) * 0.35f;
                colour = Mix(colour, Palette::Ice, glint);
                sum = CRgba{sum.r + colour.r, sum.g + colour.g, sum.b + colour.b, 0.0f};
                covered += 1.0f;
            }
            if (covered == 0.0f)
                continue;
            const CRgba disc{sum.r / covered, sum.g / covered, sum.b / covered, covered / 4.0f};
            canvas.Over(x, y, disc);
        }
}

void DrawVessaShallows(CCanvas& canvas)
{
    DrawPlanetDisc(canvas, {&VessaSurface, Hex(0x8FF5EE), 0.35f});
}

void DrawKorrinDeep(CCanvas& canvas)
{
    DrawPlanetDisc(canvas, {&KorrinSurface, Hex(0xB07CFF), -0.25f});
}

// The surface of a campaign planet drawn from its colours in its look's character: low,
// middle and high ground, then cloud or glow.
template <size_t I>
CRgba CampaignSurface(float longitude, float latitude, uint32_t seed)
{
    const CPlanetRecipe& planet = CampaignTable()[I];
    const CRgba low = Hex(planet.m_Colors[0]), middle = Hex(planet.m_Colors[1]), high = Hex(planet.m_Colors[2]);
    const CRgba cloud = Hex(planet.m_Colors[3]);
    const float u = longitude * 1.5f;
    const float v = latitude * 1.5f;
    const float ground = WarpedNoise(u * 1.3f + 7.0f, v * 1.3f + 3.0f, seed + 1u, 5, 2.5f);
    const float detail = WarpedNoise(u * 3.0f + 2.0f, v * 3.0f + 9.0f, seed + 2u, 4, 1.5f);
    // Thin winding lines where a noise crosses its middle: rivers, cracks, seams.
    const float line =
        1.0f -
        SmoothStep(0.0f, 0.03f, std::fabs(WarpedNoise(u * 1.8f + 11.0f, v * 1.8f + 6.0f, seed + 3u, 3, 2.0f) - 0.5f));
    const float poles = SmoothStep(1.1f, 1.4f, std::fabs(latitude));
    CRgba colour = Mix(low, middle, SmoothStep(0.35f, 0.6f, ground));
    switch (planet.m_Look) {
    case EPlanetLook::eOcean:
        colour = Mix(Mix(low, middle, SmoothStep(0.3f, 0.6f, detail)), high, SmoothStep(0.62f, 0.7f, ground));
        colour = Mix(colour, Palette::Ice, poles);
        break;
    case EPlanetLook::eIce:
        colour = Mix(Mix(middle, high, SmoothStep(0.3f, 0.7f, ground)), low, line * 0.8f);
        colour = Mix(colour, high, poles);
        break;
    case EPlanetLook::eMolten:
        colour = Mix(Mix(low, middle, SmoothStep(0.4f, 0.8f, detail)), high, line);
        colour = Mix(colour, cloud, line * SmoothStep(0.5f, 0.8f, ground) * 0.6f);
        return colour;  // no clouds over the fire
    case EPlanetLook::eCanopy:
        colour = Mix(Mix(low, middle, SmoothStep(0.3f, 0.7f, detail)), high, SmoothStep(0.66f, 0.8f, ground) * 0.7f);
        colour = Mix(colour, Hex(planet.m_Colors[4]), line * 0.6f);
        colour = Mix(colour, Palette::Ice, poles);
        break;
    case EPlanetLook::eDunes: {
        const float dunes = 0.5f + 0.5f * std::sin(longitude * 18.0f + detail * 9.0f);
        colour = Mix(Mix(middle, high, dunes * 0.6f), low, SmoothStep(0.6f, 0.7f, ground));
        break;
    }
    case EPlanetLook::eBanded: {
        const float band = 0.5f + 0.5f * std::sin(latitude * 9.0f + detail * 3.5f);
        colour = Mix(Mix(low, middle, band), high, SmoothStep(0.7f, 0.95f, band) * 0.7f);
        break;
    }
    case EPlanetLook::eCrystal: {
        const float facets = std::floor(ground * 7.0f) / 7.0f;
        colour = Mix(Mix(low, middle, facets), high, line);
        return colour;
    }
    case EPlanetLook::eOwn: break;
    }
    const float clouds = WarpedNoise(longitude * 2.4f + 20.0f, latitude * 6.5f + 4.0f, seed + 4u, 5, 3.0f);
    return Mix(colour, cloud, SmoothStep(0.58f, 0.8f, clouds) * 0.8f);
}

template <size_t I>
void DrawCampaignPlanet(CCanvas& canvas)
{
    const CPlanetRecipe& planet = CampaignTable()[I];
    DrawPlanetDisc(canvas, {&CampaignSurface<I>, Hex(planet.m_Colors[4]), planet.m_Tilt});
}

// The drawing function of each planet of the campaign's table.
template <size_t... I>
constexpr std::array<void (*)(CCanvas&), kCampaignTableSize> CampaignPlanetDrawings(std::index_sequence<I...>)
{
    return {&DrawCampaignPlanet<I>...};
}

// The planet's three pictures: "Planets/<name> Small" (the planet select's row), "Medium" and "Large".
void AddPlanet(std::vector<CSequenceRecipe>& out, const std::string& name, void (*draw)(CCanvas&))
{
    using T = CImageFileType;
    const struct {
        const char* m_Size;
        unsigned int m_Pixels;
    } sizes[] = {{"Small", 44}, {"Medium", 128}, {"Large", 256}};
    for (const auto& size : sizes) {
        const std::string item = "Resources/Planets/" + name + " " + size.m_Size;
        out.push_back({item, {{"Planet", size.m_Pixels, size.m_Pixels, T::eTGA, draw, kTranslucentArt}}, kTranslucentArt});
    }
}

// One frame of the score board's change effect: a ring of light that widens and fades.
template <int Frame>
void DrawNumberChanged(CCanvas& canvas)
{
    const float t = float(Frame) / 5.0f;
    const float c = float(canvas.Width()) * 0.5f;
    const float radius = 3.0f + t * (c - 4.0f);
    const float fade = 1.0f - t * 0.85f;
    canvas.StrokeShape(EllipseShape(c, c, radius, radius, 48), WithAlpha(Palette::Gold, fade), 2.0f - t);
    for (int spoke = 0; spoke < 4; ++spoke) {
        const float angle = float(spoke) * kPi / 2.0f + kPi / 4.0f;
        const float inner = radius * 0.4f;
        canvas.Line(c + std::cos(angle) * inner, c + std::sin(angle) * inner, c + std::cos(angle) * radius,
                    c + std::sin(angle) * radius, WithAlpha(Palette::Sand, fade * 0.8f));
    }
    canvas.Blur(0.6f);
}

}  // namespace

std::vector<CSequenceRecipe> FrontEndSequences()
{
    using T = CImageFileType;
    std::vector<CSequenceRecipe> out;
    constexpr auto drawings = CampaignPlanetDrawings(std::make_index_sequence<kCampaignTableSize>());
    for (size_t i = 0; i < kCampaignTableSize; ++i) {
        const CPlanetRecipe& planet = CampaignTable()[i];
        const std::string name = planet.m_Name;
        if (PlanetLevels(name).empty())
            continue;
        if (name == "Vessa Shallows")
            AddPlanet(out, name, &DrawVessaShallows);
        else if (name == "Korrin Deep")
            AddPlanet(out, name, &DrawKorrinDeep);
        else
            AddPlanet(out, name, drawings[i]);
    }
    out.push_back({"Resources/HUD/Number Changed",
                   {{"Changed 0", 24, 24, T::eTGA, &DrawNumberChanged<0>, kTranslucentArt},
                    {"Changed 1", 24, 24, T::eTGA, &DrawNumberChanged<1>, kTranslucentArt},
                    {"Changed 2", 24, 24, T::eTGA, &DrawNumberChanged<2>, kTranslucentArt},
                    {"Changed 3", 24, 24, T::eTGA, &DrawNumberChanged<3>, kTranslucentArt},
                    {"Changed 4", 24, 24, T::eTGA, &DrawNumberChanged<4>, kTranslucentArt},
                    {"Changed 5", 24, 24, T::eTGA, &DrawNumberChanged<5>, kTranslucentArt}},
                   {{"Frames Per Second", "24"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}});
    return out;
}
