// Full-screen pictures (800 x 600, PNG): the splash screen's nebula, starfield and ringed planet,
// and the company logo slide.
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

constexpr float kPi = 3.14159265f;

struct CVec3 {
    float x, y, z;
};

CVec3 operator+(const CVec3& a, const CVec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
CVec3 operator*(const CVec3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(const CVec3& a, const CVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
CVec3 Cross(const CVec3& a, const CVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
CVec3 Normalised(const CVec3& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : v;
}

CRgba Over(const CRgba& below, const CRgba& above)
{
    const float a = Clamp01(above.a);
    return CRgba{below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a,
                 below.b + (above.b - below.b) * a, 1.0f};
}

float Fraction(float v)
{
    return v - std::floor(v);
}

// ---- The sky: gradient, nebula and stars ----

void DrawSky(CCanvas& canvas)
{
    canvas.VerticalGradient({{0.0f, Palette::Void},
                             {0.45f, Palette::Night},
                             {0.8f, Hex(0x17154A)},
                             {1.0f, Hex(0x211650)}});
    const uint32_t seed = canvas.Seed();
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x);
            const float fy = float(y);
            // A diagonal river of dust from the lower left towards the upper right, thinning
            // over the title at the top.
            const float along = ((fx - 400.0f) * 0.51f + (fy - 300.0f) * 0.86f) / 150.0f;
            const float band = std::exp(-along * along * 0.5f);
            const float warpX = FractalNoise(fx / 180.0f, fy / 180.0f, seed + 1u, 3) * 90.0f;
            const float warpY = FractalNoise(fx / 180.0f + 7.3f, fy / 180.0f, seed + 2u, 3) * 90.0f;
            const float density = FractalNoise((fx + warpX) / 150.0f, (fy + warpY) / 150.0f, seed + 3u, 5);
            const float tint = FractalNoise(fx / 260.0f, fy / 260.0f, seed + 4u, 3);
            const float titleShade = 1.0f - 0.65f * std::exp(-((fy - 90.0f) * (fy - 90.0f)) / 5000.0f) *
                                                std::exp(-((fx - 400.0f) * (fx - 400.0f)) / 60000.0f);
            const float glow = SmoothStep(0.38f, 0.8f, density) * (0.2f + 0.8f * band) * titleShade;
            const CRgba dust = Mix(Mix(Palette::Violet, Palette::Nebula, SmoothStep(0.35f, 0.7f, tint)),
                                   Palette::Teal, SmoothStep(0.62f, 0.85f, density) * 0.35f);
            canvas.Add(x, y, WithAlpha(dust, 0.7f * glow));
            // Darker lanes of dust cut through the glow.
            const float lane = SmoothStep(0.55f, 0.75f, FractalNoise(fx / 90.0f, fy / 90.0f, seed + 5u, 4));
            const CRgba c = canvas.Get(x, y);
            canvas.Set(x, y, Scaled(c, 1.0f - 0.35f * lane * band));
        }
}

// A soft round glow with four thin spikes: the glare of a bright star, drawn once and placed
// with the engine's transformed blit.
std::unique_ptr<CCanvas> MakeSparkle()
{
    auto sparkle = std::make_unique<CCanvas>(33, 33, "sparkle");
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x) {
            const float dx = float(x - 16);
            const float dy = float(y - 16);
            const float r2 = dx * dx + dy * dy;
            const float core = std::exp(-r2 / 3.0f);
            const float halo = 0.35f * std::exp(-r2 / 40.0f);
            const float spikes = 0.55f * (std::exp(-dy * dy / 0.6f) * std::exp(-std::fabs(dx) / 5.0f) +
                                          std::exp(-dx * dx / 0.6f) * std::exp(-std::fabs(dy) / 5.0f));
            sparkle->Set(x, y, CRgba{1, 1, 1, Clamp01(core + halo + spikes)});
        }
    return sparkle;
}

CRgba StarColour(CRand& rand)
{
    const float temperature = rand.Rand(0.0f, 1.0f);
    if (temperature < 0.15f)
        return Hex(0xFFD2A8);  // a few warm stars
    if (temperature < 0.45f)
        return Hex(0xBFD6FF);  // blue-white
    return Hex(0xF4F7FF);
}

void DrawStars(CCanvas& canvas)
{
    CRand& rand = canvas.Rand();
    const int w = canvas.Width();
    const int h = canvas.Height();
    // Faint dust of stars, single pixels.
    for (int i = 0; i < 1500; ++i) {
        const int x = int(rand.Rand(uint32_t(w)));
        const int y = int(rand.Rand(uint32_t(h)));
        const float brightness = 0.12f + 0.5f * std::pow(rand.Rand(0.0f, 1.0f), 3.0f);
        canvas.Add(x, y, WithAlpha(StarColour(rand), brightness));
    }
    // Brighter stars with a faint cross of light.
    for (int i = 0; i < 160; ++i) {
        const int x = int(rand.Rand(uint32_t(w)));
        const int y = int(rand.Rand(uint32_t(h)));
        const CRgba colour = StarColour(rand);
        const float brightness = rand.Rand(0.55f, 1.0f);
        canvas.Add(x, y, WithAlpha(colour, brightness));
        for (const auto& offset : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            canvas.Add(x + offset.first, y + offset.second, WithAlpha(colour, brightness * 0.28f));
    }
    // A few glaring ones, turned and sized at random.
    const std::unique_ptr<CCanvas> sparkle = MakeSparkle();
    for (int i = 0; i < 16; ++i) {
        const float x = rand.Rand(10.0f, float(w) - 10.0f);
        const float y = rand.Rand(10.0f, float(h) - 10.0f);
        const float scale = rand.Rand(0.45f, 1.15f);
        const float turn = rand.Rand(-12.0f, 12.0f);
        canvas.Draw(sparkle->Frame(), x, y, turn, scale, WithAlpha(StarColour(rand), rand.Rand(0.6f, 1.0f)), true);
    }
}

// A shooting star: a thin streak that fades towards its tail.
void DrawMeteor(CCanvas& canvas, float headX, float headY, float tailX, float tailY)
{
    const int pieces = 24;
    for (int i = 0; i < pieces; ++i) {
        const float t0 = float(i) / float(pieces);
        const float t1 = float(i + 1) / float(pieces);
        canvas.Line(headX + (tailX - headX) * t0, headY + (tailY - headY) * t0, headX + (tailX - headX) * t1,
                    headY + (tailY - headY) * t1, WithAlpha(Palette::Ice, 0.85f * (1.0f - t0) * (1.0f - t0)));
    }
    auto head = NewLayer(canvas, "meteor head");
    head->FillShape(EllipseShape(headX, headY, 2.0f, 2.0f, 24), Palette::Ice);
    head->Blur(3.0f);
    Composite(canvas, *head, 1.0f, true);
}

// ---- The ringed planet ----

class CRingedPlanet {
public:
    CRingedPlanet(float cx, float cy, float radius, uint32_t seed) : m_CX(cx), m_CY(cy), m_R(radius), m_Seed(seed)
    {
        // The ring plane, seen from a little above and rolled so that it rises to the right.
        const float tilt = 17.0f * kPi / 180.0f;
        const float roll = -14.0f * kPi / 180.0f;
        const CVec3 flat{0.0f, -std::cos(tilt), std::sin(tilt)};
        m_Pole = Normalised(CVec3{flat.x * std::cos(roll) - flat.y * std::sin(roll),
                                  flat.x * std::sin(roll) + flat.y * std::cos(roll), flat.z});
        // Longitude 0 faces the viewer, so its seam lies on the far side.
        m_Front = Normalised(CVec3{0.0f, 0.0f, 1.0f} + m_Pole * -m_Pole.z);
        m_East = Cross(m_Pole, m_Front);
        m_Light = Normalised(CVec3{-0.62f, -0.48f, 0.62f});
    }

    // The scene's colour at a point of the screen over the background colour there.
    CRgba Sample(float x, float y, const CRgba& background) const
    {
        const float dx = (x - m_CX) / m_R;
        const float dy = (y - m_CY) / m_R;
        const float d2 = dx * dx + dy * dy;
        const bool onDisc = d2 < 1.0f;
        const float surfaceZ = onDisc ? std::sqrt(1.0f - d2) : 0.0f;

        // Where the line of sight meets the ring plane.
        float ringZ = 0.0f;
        CRgba ring{};
        const bool ringHit = RingAt(dx, dy, &ringZ, &ring);

        CRgba colour = background;
        if (ringHit && ringZ < 0.0f)
            colour = Over(colour, ring);
        if (onDisc)
            colour = Surface(CVec3{dx, dy, surfaceZ});
        if (ringHit && ringZ > 0.0f && (!onDisc || ringZ > surfaceZ))
            colour = Over(colour, ring);
        return colour;
    }

    // Brightness of the thin air around the lit limb, for the glow layer.
    float Haze(float x, float y) const
    {
        const float dx = (x - m_CX) / m_R;
        const float dy = (y - m_CY) / m_R;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r < 0.96f)
            return 0.0f;
        const float lit = Clamp01(0.2f + Dot(Normalised(CVec3{dx, dy, 0.0f}), m_Light) * 1.2f);
        return std::exp(-(r - 1.0f) * m_R / 6.0f) * lit * (r < 1.0f ? (r - 0.96f) / 0.04f : 1.0f);
    }

    float Left() const { return m_CX - m_R * kRingOuter * 1.05f; }
    float Right() const { return m_CX + m_R * kRingOuter * 1.05f; }
    float Top() const { return m_CY - m_R * 1.05f; }
    float Bottom() const { return m_CY + m_R * 1.05f; }

private:
    static constexpr float kRingInner = 1.28f;
    static constexpr float kRingOuter = 2.36f;

    // Opacity of the rings at a distance from the centre (in planet radii).
    float RingDensity(float r) const
    {
        if (r < kRingInner || r > kRingOuter)
            return 0.0f;
        float density = 0.0f;
        density += 0.22f * SmoothStep(1.28f, 1.34f, r) * (1.0f - SmoothStep(1.5f, 1.54f, r));   // faint inner ring
        density += 0.85f * SmoothStep(1.53f, 1.58f, r) * (1.0f - SmoothStep(1.93f, 1.96f, r));  // the broad bright ring
        density += 0.6f * SmoothStep(2.01f, 2.04f, r) * (1.0f - SmoothStep(2.25f, 2.28f, r));   // outer ring
        density *= 1.0f - 0.8f * SmoothStep(0.0f, 1.0f, 1.0f - std::fabs(r - 2.17f) / 0.012f);  // a narrow gap
        density += 0.35f * std::exp(-((r - 2.33f) * (r - 2.33f)) / 0.00012f);                   // a thread of a ring
        const float grain = ValueNoise(r * 90.0f, 0.5f, m_Seed + 11u);
        return Clamp01(density * (0.72f + 0.5f * grain));
    }

    bool RingAt(float dx, float dy, float* z, CRgba* colour) const
    {
        if (std::fabs(m_Pole.z) < 1e-4f)
            return false;
        *z = -(m_Pole.x * dx + m_Pole.y * dy) / m_Pole.z;
        const CVec3 q{dx, dy, *z};
        const float r = std::sqrt(Dot(q, q));
        const float density = RingDensity(r);
        if (density <= 0.0f)
            return false;
        // In the planet's shadow where the way to the sun passes through the planet.
        const float b = Dot(q, m_Light);
        const float c = Dot(q, q) - 1.0f;
        const bool shadowed = b < 0.0f ? false : b * b - c > 0.0f;
        const float lit = shadowed ? 0.12f : 0.45f + 0.55f * std::fabs(Dot(m_Pole, m_Light));
        const float shade = ValueNoise(r * 35.0f, 3.5f, m_Seed + 12u);
        const CRgba base = Mix(Mix(Hex(0xC9A77A), Palette::Sand, shade), Hex(0xF6EEDD), SmoothStep(1.6f, 1.9f, r) * 0.5f);
        *colour = WithAlpha(Scaled(base, lit), density);
        return true;
    }

    CRgba Surface(const CVec3& n) const
    {
        // Latitude and longitude against the ring plane's pole.
        const float latitude = std::asin(std::clamp(Dot(n, m_Pole), -1.0f, 1.0f));
        const float longitude = std::atan2(Dot(n, m_East), Dot(n, m_Front));
        const float u = latitude / (kPi / 2.0f);
        const float turbulence = FractalNoise(longitude * 2.2f + 10.0f, u * 9.0f + 10.0f, m_Seed + 21u, 5);
        const float v = u * 3.1f + (turbulence - 0.5f) * 0.3f + 0.02f * std::sin(u * 40.0f + turbulence * 6.0f);
        static const std::vector<CGradientStop> bands = {
            {0.0f, Hex(0xF3E2BC)}, {0.18f, Hex(0xE2B573)}, {0.33f, Hex(0xC77A45)}, {0.45f, Hex(0xE9C98F)},
            {0.6f, Hex(0xB35E3A)}, {0.74f, Hex(0xEBD2A0)}, {0.88f, Hex(0xD59A58)}, {1.0f, Hex(0xF3E2BC)}};
        CRgba colour = GradientAt(bands, Fraction(v));
        // Fine streaks along the belts.
        colour = Scaled(colour, 0.9f + 0.2f * FractalNoise(longitude * 6.0f, u * 60.0f, m_Seed + 22u, 3));
        // A great storm on the lit side.
        const float sx = (longitude - 0.55f) / 0.22f;
        const float sy = (u + 0.32f) / 0.075f;
        const float storm = std::exp(-(sx * sx + sy * sy));
        colour = Mix(colour, Mix(Hex(0xF7E6C4), Palette::Ember, Clamp01(0.5f + 0.5f * std::sin(sx * 3.0f + sy))), storm * 0.85f);
        // Polar haze.
        colour = Mix(colour, Hex(0x8E7E92), SmoothStep(0.65f, 1.0f, std::fabs(u)) * 0.6f);

        // Light: a soft terminator, darker limbs, and the rings' shadow across the disc.
        const float facing = Dot(n, m_Light);
        const float day = SmoothStep(-0.1f, 0.4f, facing);
        float light = 0.04f + day * (0.35f + 0.75f * std::max(0.0f, facing));
        light *= 0.62f + 0.38f * std::sqrt(std::max(0.0f, n.z));
        const float towardsRing = Dot(m_Light, m_Pole);
        if (std::fabs(towardsRing) > 1e-4f) {
            const float t = -Dot(n, m_Pole) / towardsRing;
            if (t > 0.0f) {
                const CVec3 hit = n + m_Light * t;
                light *= 1.0f - 0.7f * RingDensity(std::sqrt(Dot(hit, hit)));
            }
        }
        CRgba lit = Scaled(colour, light);
        // Cool light from the nebula on the night side, warm scattering at the lit limb.
        lit = Mix(lit, Palette::Violet, 0.1f * (1.0f - day));
        const float limb = std::pow(1.0f - std::max(0.0f, n.z), 3.0f);
        lit = Mix(lit, Palette::Gold, Clamp01(limb * day * 0.55f));
        lit.a = 1.0f;
        return lit;
    }

    float m_CX, m_CY, m_R;
    uint32_t m_Seed;
    CVec3 m_Pole{}, m_Front{}, m_East{}, m_Light{};
};

void DrawPlanet(CCanvas& canvas, const CRingedPlanet& planet)
{
    // A warm glow of air around the lit limb, blurred, under the planet.
    auto glow = NewLayer(canvas, "planet glow");
    for (int y = int(planet.Top()) - 30; y < int(planet.Bottom()) + 30; ++y)
        for (int x = int(planet.Left()); x < int(planet.Right()); ++x) {
            const float haze = planet.Haze(float(x) + 0.5f, float(y) + 0.5f);
            if (haze > 0.0f)
                glow->Set(x, y, WithAlpha(Hex(0xFFB36B), Clamp01(haze)));
        }
    glow->Blur(4.0f);
    Composite(canvas, *glow, 0.9f, true);

    // Four samples a pixel keep the limb and the rings' edges smooth.
    const float offsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    const int top = std::max(0, int(planet.Top()) - 90);
    const int bottom = std::min(canvas.Height(), int(planet.Bottom()) + 90);
    const int left = std::max(0, int(planet.Left()));
    const int right = std::min(canvas.Width(), int(planet.Right()));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const CRgba background = canvas.Get(x, y);
            CRgba sum{};
            for (const auto& o : offsets) {
                const CRgba s = planet.Sample(float(x) + o[0], float(y) + o[1], background);
                sum = CRgba{sum.r + s.r, sum.g + s.g, sum.b + s.b, 1.0f};
            }
            canvas.Set(x, y, CRgba{sum.r / 4.0f, sum.g / 4.0f, sum.b / 4.0f, 1.0f});
        }
}

// A small cratered moon lit from the same side.
void DrawMoon(CCanvas& canvas, float cx, float cy, float radius)
{
    const CVec3 light = Normalised(CVec3{-0.62f, -0.48f, 0.62f});
    const uint32_t seed = canvas.Seed() + 99u;
    for (int y = int(cy - radius) - 2; y <= int(cy + radius) + 2; ++y)
        for (int x = int(cx - radius) - 2; x <= int(cx + radius) + 2; ++x) {
            float coverage = 0.0f;
            CRgba sum{};
            for (int s = 0; s < 4; ++s) {
                const float px = float(x) + 0.25f + 0.5f * float(s % 2);
                const float py = float(y) + 0.25f + 0.5f * float(s / 2);
                const float dx = (px - cx) / radius;
                const float dy = (py - cy) / radius;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f)
                    continue;
                const CVec3 n{dx, dy, std::sqrt(1.0f - d2)};
                const float rock = FractalNoise(dx * 3.0f + 5.0f, dy * 3.0f + 5.0f, seed, 4);
                const float craters = SmoothStep(0.62f, 0.7f, ValueNoise(dx * 5.0f, dy * 5.0f, seed + 1u));
                const CRgba base = Mix(Mix(Hex(0x6B6F8C), Hex(0xB9BCD0), rock), Hex(0x4A4C66), craters * 0.6f);
                const float facing = Dot(n, light);
                const float light2 = 0.05f + SmoothStep(-0.08f, 0.35f, facing) * (0.3f + 0.8f * std::max(0.0f, facing));
                const CRgba lit = Scaled(base, light2);
                sum = CRgba{sum.r + lit.r, sum.g + lit.g, sum.b + lit.b, 0.0f};
                coverage += 0.25f;
            }
            if (coverage > 0.0f) {
                const float k = 1.0f / (coverage * 4.0f);
                canvas.Over(x, y, CRgba{sum.r * k, sum.g * k, sum.b * k, coverage});
            }
        }
}

// Corners a little darker, drawing the eye to the middle.
void DrawVignette(CCanvas& canvas)
{
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) - cx) / cx;
            const float dy = (float(y) - cy) / cy;
            const float fade = 1.0f - 0.35f * SmoothStep(0.55f, 1.45f, std::sqrt(dx * dx + dy * dy));
            canvas.Set(x, y, Scaled(canvas.Get(x, y), fade));
        }
}

void DrawSplash(CCanvas& canvas)
{
    DrawSky(canvas);
    DrawStars(canvas);
    DrawMeteor(canvas, 704.0f, 66.0f, 606.0f, 116.0f);
    DrawPlanet(canvas, CRingedPlanet(560.0f, 382.0f, 138.0f, canvas.Seed()));
    DrawMoon(canvas, 158.0f, 452.0f, 21.0f);
    DrawVignette(canvas);
}

// ---- The completion screens and the rings of the experience display ----

// A soft band of light: alpha from the centre line outwards over the half width.
void DrawGlowBand(CCanvas& canvas, float centreY, float halfWidth, const CRgba& colour)
{
    for (int y = std::max(0, int(centreY - halfWidth)); y < std::min(canvas.Height(), int(centreY + halfWidth) + 1);
         ++y) {
        const float fade = 1.0f - SmoothStep(0.0f, halfWidth, std::fabs(float(y) - centreY));
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.Set(x, y, Over(canvas.Get(x, y), WithAlpha(colour, colour.a * fade)));
    }
}

// A finished planet: the night sky over the curved rim of a world lit from below.
void DrawCompletedPlanet(CCanvas& canvas)
{
    DrawSky(canvas);
    DrawStars(canvas);
    const float cx = 400.0f, cy = 1460.0f, radius = 960.0f;
    for (int y = 480; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float d = std::sqrt((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy));
            const float rim = 1.0f - SmoothStep(0.0f, 26.0f, std::fabs(d - radius));
            const float inside = d < radius ? 1.0f : 0.0f;
            CRgba pixel = canvas.Get(x, y);
            pixel = Over(pixel, WithAlpha(Palette::Ink, inside));
            pixel = Over(pixel, WithAlpha(Palette::Teal, 0.8f * rim));
            canvas.Set(x, y, pixel);
        }
    DrawMeteor(canvas, 690.0f, 92.0f, 600.0f, 138.0f);
    DrawVignette(canvas);
}

// A finished quest: golden rays fanning out from behind the title over the night sky.
void DrawCompletedGame(CCanvas& canvas)
{
    DrawSky(canvas);
    DrawStars(canvas);
    const float cx = 400.0f, cy = 120.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float angle = std::atan2(dy, dx);
            const float ray = std::pow(0.5f + 0.5f * std::cos(angle * 14.0f), 6.0f);
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float fade = (1.0f - SmoothStep(60.0f, 560.0f, distance)) * SmoothStep(0.0f, 40.0f, distance);
            const float glow = 1.0f - SmoothStep(0.0f, 150.0f, distance);
            CRgba pixel = canvas.Get(x, y);
            pixel = Over(pixel, WithAlpha(Palette::Gold, 0.28f * ray * fade));
            pixel = Over(pixel, WithAlpha(Palette::Ember, 0.35f * glow * glow));
            canvas.Set(x, y, pixel);
        }
    DrawGlowBand(canvas, 560.0f, 60.0f, WithAlpha(Palette::Violet, 0.5f));
    DrawMeteor(canvas, 120.0f, 70.0f, 40.0f, 110.0f);
    DrawMeteor(canvas, 720.0f, 300.0f, 650.0f, 340.0f);
    DrawVignette(canvas);
}

// The ring master's screen: the night sky with a crown of gold rings round the top, each lit
// from the upper left, over a soft golden glow.
void DrawCompletedRings(CCanvas& canvas)
{
    DrawSky(canvas);
    DrawStars(canvas);
    const float cx = 400.0f, cy = 150.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float glow = 1.0f - SmoothStep(0.0f, 260.0f, std::sqrt(dx * dx + dy * dy));
            canvas.Set(x, y, Over(canvas.Get(x, y), WithAlpha(Palette::Gold, 0.3f * glow * glow)));
        }
    constexpr int kRings = 15;
    for (int i = 0; i < kRings; ++i) {
        const float a = 3.1415927f * (0.1f + 0.8f * float(i) / float(kRings - 1));
        const float x = cx - std::cos(a) * 300.0f;
        const float y = cy + 40.0f - std::sin(a) * 110.0f;
        const float r = 13.0f + 5.0f * std::sin(a);
        canvas.StrokeShape(EllipseShape(x, y, r, r, 48), Hex(0x8A5A14), 6.0f);
        canvas.StrokeShape(EllipseShape(x, y, r, r, 48), Palette::Gold, 4.0f);
        canvas.StrokeShape(EllipseShape(x - 0.8f, y - 1.0f, r - 1.2f, r - 1.2f, 48), WithAlpha(Hex(0xFFF1C4), 0.8f),
                           1.2f);
    }
    DrawGlowBand(canvas, 560.0f, 60.0f, WithAlpha(Palette::Violet, 0.5f));
    DrawVignette(canvas);
}

// A ring 36 pixels wide: gold with a bright upper left when found, a faint outline when not.
template <bool Found>
void DrawRing(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float outer = c - 2.0f, inner = c - 9.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = SmoothStep(inner - 1.0f, inner + 0.5f, d) * (1.0f - SmoothStep(outer - 0.5f, outer + 1.0f, d));
            if (cover <= 0.0f)
                continue;
            if (!Found) {
                canvas.Set(x, y, WithAlpha(Palette::Steel, 0.35f * cover));
                continue;
            }
            // Lit from the upper left across the ring's round section.
            const float across = (d - inner) / (outer - inner);
            const float light = 0.55f + 0.45f * std::sin(across * 3.14159265f) * (0.6f - 0.4f * (dx + dy) / (2.0f * c));
            CRgba gold = Mix(Hex(0x8A5A12), Palette::Gold, std::min(1.0f, light));
            gold = Mix(gold, Palette::Sand, std::max(0.0f, light - 0.9f) * 4.0f);
            canvas.Set(x, y, WithAlpha(gold, cover));
        }
}

// ---- The company logo ----

// Text in a font, filled with a top-to-bottom gradient, letters spread by extra pixels.
void DrawSpacedText(CCanvas& canvas, CFont* font, int centreX, int top, const char* text, int spacing,
                    const std::vector<CGradientStop>& stops)
{
    if (!font)
        return;
    auto layer = NewLayer(canvas, "text");
    int width = 0;
    for (const char* c = text; *c; ++c)
        width += int(font->GetWidth(unsigned(static_cast<unsigned char>(*c)))) + (c[1] ? spacing : 0);
    int x = centreX - width / 2;
    for (const char* c = text; *c; ++c) {
        const char letter[2] = {*c, '\0'};
        layer->Print(font, x, top, letter, 0);
        x += int(font->GetWidth(unsigned(static_cast<unsigned char>(*c)))) + spacing;
    }
    const float height = float(font->GetHeight());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x2 = 0; x2 < canvas.Width(); ++x2) {
            const float coverage = layer->Get(x2, y).a;
            if (coverage > 0.0f)
                canvas.Over(x2, y, WithAlpha(GradientAt(stops, (float(y - top)) / height), coverage));
        }
}

void DrawCompanyLogo(CCanvas& canvas)
{
    const float cx = 400.0f;
    const float cy = 250.0f;
    // A deep field with a faint bloom behind the emblem.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) - cx) / 420.0f;
            const float dy = (float(y) - cy) / 320.0f;
            const float bloom = std::exp(-(dx * dx + dy * dy) * 3.0f);
            canvas.Set(x, y, Mix(Palette::Ink, Hex(0x14204A), bloom));
        }

    // The emblem: a ring with a spark in orbit around a monogram K.
    auto glow = NewLayer(canvas, "emblem glow");
    const Kestrovar::CShape2D ring = EllipseShape(cx, cy, 92.0f, 92.0f, 160);
    glow->StrokeShape(ring, Palette::Teal, 9.0f);
    glow->Blur(10.0f);
    Composite(canvas, *glow, 0.7f, true);
    canvas.StrokeShape(ring, Hex(0x56E3DA), 5.0f);
    canvas.StrokeShape(EllipseShape(cx, cy, 80.0f, 80.0f, 160), WithAlpha(Palette::Teal, 0.35f), 1.2f);

    const Kestrovar::CShape2D stem = PolygonShape({{cx - 40.0f, cy - 52.0f}, {cx - 20.0f, cy - 52.0f},
                                                   {cx - 20.0f, cy + 52.0f}, {cx - 40.0f, cy + 52.0f}});
    const Kestrovar::CShape2D upper = PolygonShape({{cx - 14.0f, cy - 2.0f}, {cx + 22.0f, cy - 52.0f},
                                                    {cx + 46.0f, cy - 52.0f}, {cx + 2.0f, cy + 8.0f}});
    const Kestrovar::CShape2D lower = PolygonShape({{cx - 6.0f, cy + 4.0f}, {cx + 10.0f, cy - 8.0f},
                                                    {cx + 48.0f, cy + 52.0f}, {cx + 24.0f, cy + 52.0f}});
    auto letter = NewLayer(canvas, "monogram");
    for (const Kestrovar::CShape2D* piece : {&stem, &upper, &lower})
        letter->FillShape(*piece, CRgba{1, 1, 1, 1});
    for (int y = int(cy) - 60; y < int(cy) + 60; ++y)
        for (int x = int(cx) - 50; x < int(cx) + 56; ++x) {
            const float coverage = letter->Get(x, y).a;
            if (coverage > 0.0f) {
                const CRgba steel = GradientAt({{0.0f, Hex(0xFFFFFF)}, {0.5f, Palette::Ice}, {1.0f, Palette::Steel}},
                                               (float(y) - (cy - 52.0f)) / 104.0f);
                canvas.Over(x, y, WithAlpha(steel, coverage));
            }
        }

    // The spark on the ring, at the upper right, with its glare.
    const float sparkAngle = -0.72f;
    const float sx = cx + std::cos(sparkAngle) * 92.0f;
    const float sy = cy + std::sin(sparkAngle) * 92.0f;
    auto spark = NewLayer(canvas, "spark");
    spark->FillShape(EllipseShape(sx, sy, 10.0f, 10.0f, 32), Palette::Gold);
    spark->Blur(10.0f);
    Composite(canvas, *spark, 1.0f, true);
    canvas.FillShape(EllipseShape(sx, sy, 4.5f, 4.5f, 32), Hex(0xFFF3CF));
    const std::unique_ptr<CCanvas> sparkle = MakeSparkle();
    canvas.Draw(sparkle->Frame(), sx, sy, 0.0f, 2.0f, WithAlpha(Hex(0xFFE7A8), 1.0f), true);

    // The name, and what the company makes.
    CFont* title = FontList.GetObject("Title");
    CFont* small = FontList.GetObject("UI Heading");
    DrawSpacedText(canvas, title, int(cx), 372, "KESTROVAR", 10,
                   {{0.0f, Hex(0xFFFFFF)}, {0.55f, Palette::Ice}, {1.0f, Palette::Steel}});
    DrawSpacedText(canvas, small, int(cx), 438, "GAME WORKS", 9, {{0.0f, Palette::Teal}, {1.0f, Palette::Teal}});
    canvas.Line(cx - 175.0f, 447.0f, cx - 122.0f, 447.0f, WithAlpha(Palette::Teal, 0.6f));
    canvas.Line(cx + 122.0f, 447.0f, cx + 175.0f, 447.0f, WithAlpha(Palette::Teal, 0.6f));
}

// ---- The main menu's sky: the splash's stars and nebula without its planet ----

void DrawMainMenuBackground(CCanvas& canvas)
{
    DrawSky(canvas);
    DrawStars(canvas);
    DrawMoon(canvas, 662.0f, 118.0f, 34.0f);
    DrawVignette(canvas);
}

// ---- The score board's frame: a bezel round the playfield and the panel on the right ----

// The playfield (11, 10)-(626, 600) stays clear: the background shows through it.
void DrawScoreBoardFrame(CCanvas& canvas)
{
    const float left = 11.0f, top = 10.0f, right = 626.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if (x >= int(left) && x < int(right) && y >= int(top))
                continue;
            // Brushed dark steel: the panel darker towards the bottom, a faint grain.
            const float grain = 0.06f * FractalNoise(float(x) * 0.9f, float(y) * 0.04f, canvas.Seed(), 3);
            const float depth = float(y) / float(canvas.Height());
            CRgba colour = Mix(Palette::Slate, Palette::Night, 0.35f + 0.5f * depth);
            colour = Scaled(colour, 1.0f + grain);
            colour.a = 1.0f;
            canvas.Set(x, y, colour);
        }
    // A lit rim on the bezel's inner edge, a shadow just outside the playfield.
    canvas.Line(left - 1.5f, top - 1.5f, right + 0.5f, top - 1.5f, WithAlpha(Palette::Teal, 0.8f));
    canvas.Line(left - 1.5f, top - 1.5f, left - 1.5f, 600.0f, WithAlpha(Palette::Teal, 0.8f));
    canvas.Line(right + 0.5f, top - 1.5f, right + 0.5f, 600.0f, WithAlpha(Palette::Teal, 0.8f));
    canvas.Line(right + 3.5f, 0.0f, right + 3.5f, 600.0f, WithAlpha(Palette::Ink, 0.7f));
    // The panel's wells: the values, the level title and the message board.
    const float wells[][4] = {{650.0f, 186.0f, 790.0f, 342.0f}, {650.0f, 344.0f, 790.0f, 414.0f},
                              {644.0f, 416.0f, 795.0f, 588.0f}};
    for (const auto& well : wells) {
        const Kestrovar::CShape2D shape = RoundedRectShape(well[0], well[1], well[2], well[3], 6.0f);
        canvas.FillShape(shape, Hex(0x05071A, 0.55f));
        canvas.StrokeShape(shape, WithAlpha(Palette::DeepTeal, 0.9f), 1.0f);
    }
    // The emblem at the top of the panel.
    const Kestrovar::CShape2D orb = EllipseShape(713.0f, 92.0f, 46.0f, 46.0f);
    FillShapeWithGradient(canvas, orb, 46.0f, 138.0f,
                          {{0.0f, Palette::Teal}, {0.55f, Palette::DeepTeal}, {1.0f, Palette::Night}});
    canvas.StrokeShape(orb, WithAlpha(Palette::Ice, 0.6f), 1.5f);
    canvas.StrokeShape(EllipseShape(713.0f, 92.0f, 30.0f, 30.0f), WithAlpha(Palette::Ice, 0.35f), 1.0f);
}

// ---- "Game Over" ----

void DrawGameOver(CCanvas& canvas)
{
    DrawSpacedText(canvas, FontList.GetObject("Title"), canvas.Width() / 2, 14, "GAME OVER", 6,
                   {{0.0f, Hex(0xFFF1C9)}, {0.5f, Palette::Gold}, {1.0f, Palette::Ember}});
}

}  // namespace

std::vector<CPictureRecipe> ScreenPictures()
{
    const std::vector<COverride> screen = {{"Run Length Encode", "0"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};
    return {
        {"Resources/Splash", 800, 600, CImageFileType::ePNG, &DrawSplash, screen},
        {"Resources/CompanyLogo", 800, 600, CImageFileType::ePNG, &DrawCompanyLogo, screen},
        {"Resources/Main Menu Background", 800, 600, CImageFileType::ePNG, &DrawMainMenuBackground, screen},
        {"Resources/Score Board Frame", 800, 600, CImageFileType::ePNG, &DrawScoreBoardFrame, screen},
        {"Resources/Game Over",
         420,
         90,
         CImageFileType::eTGA,
         &DrawGameOver,
         {{"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Completed Planet", 800, 600, CImageFileType::ePNG, &DrawCompletedPlanet, screen},
        {"Resources/Completed Game", 800, 600, CImageFileType::ePNG, &DrawCompletedGame, screen},
        {"Resources/Completed Ring Generic", 800, 600, CImageFileType::ePNG, &DrawCompletedRings, screen},
        {"Resources/Completed Ring Game", 800, 600, CImageFileType::ePNG, &DrawCompletedRings, screen},
        {"Resources/End Of Level/Gold Ring", 36, 36, CImageFileType::eTGA, &DrawRing<true>, kTranslucentArt},
        {"Resources/End Of Level/Empty Ring", 36, 36, CImageFileType::eTGA, &DrawRing<false>, kTranslucentArt},
    };
}
