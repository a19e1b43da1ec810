// The special weapons' art: the nuclear beam's launcher, its two glowing halves (the ship draws
// frame 0 of each beside the launch point, as tall as the playfield) and its shot; the probe, its
// launcher and the launched probe (sixteen frames, one per heading, frame 0 pointing right); the
// ball laser's ring overlay and its shot (sixteen directions); the laser sight's beam pattern and
// end cap. Shots collide by their pixels, so they are plain 32-bit frames.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;
// The lasers' red.
constexpr CRgba kLaserRed = Hex(0xFF4A4A);
// The beam halves: as tall as the playfield above the ship (their hot spot is their centre).
constexpr unsigned int kBeamHalfWidth = 28;
constexpr unsigned int kBeamHeight = 560;

void DrawBeamLauncher(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    canvas.FillShape(RoundedRectShape(1.0f, 5.0f, w - 1.0f, 9.5f, 2.0f), WithAlpha(Palette::Steel, 0.95f));
    canvas.FillShape(EllipseShape(w / 2.0f, 5.0f, 4.0f, 4.0f, 24), WithAlpha(Palette::Gold, 0.95f));
    canvas.FillShape(EllipseShape(w / 2.0f, 5.0f, 1.8f, 1.8f, 16), WithAlpha(Palette::Ice, 1.0f));
}

// One half of the beam: brightest at its inner edge (right for the left half), fading outward,
// and thinning towards the top.
template <int TSide>
void DrawBeamHalf(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        const float along = 0.55f + 0.45f * float(y) / h;
        for (int x = 0; x < canvas.Width(); ++x) {
            const float fromInner = TSide < 0 ? w - 1.0f - float(x) : float(x);
            const float t = fromInner / w;
            const float glow = std::exp(-t * t * 6.0f) * along;
            const CRgba colour = Mix(Palette::Teal, Palette::Ice, std::exp(-t * t * 40.0f));
            canvas.Set(x, y, WithAlpha(colour, std::min(1.0f, glow)));
        }
    }
}

template <int TFrame>
void DrawBeamShot(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float h = float(canvas.Height());
    canvas.FillShape(EllipseShape(c, h / 2.0f, 4.5f, h / 2.0f - 0.5f, 32),
                     WithAlpha(Palette::Teal, 0.6f + 0.15f * float(TFrame % 2)));
    canvas.FillShape(EllipseShape(c, h / 2.0f, 2.0f, h / 2.0f - 3.0f, 24), WithAlpha(Palette::Ice, 0.95f));
}

template <int TFrame>
void DrawProbe(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float pulse = 0.85f + 0.15f * std::sin(float(TFrame) * kPi / 2.0f);
    canvas.FillShape(EllipseShape(c, c, 4.5f * pulse, 4.5f * pulse, 24), WithAlpha(Palette::Nebula, 0.5f));
    canvas.FillShape(EllipseShape(c, c, 2.6f, 2.6f, 16), WithAlpha(Palette::Gold, 0.95f));
    canvas.FillShape(EllipseShape(c - 0.8f, c - 0.8f, 0.9f, 0.9f, 8), WithAlpha(Palette::Ice, 1.0f));
}

void DrawProbeLauncher(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    canvas.FillShape(RoundedRectShape(1.0f, 3.0f, w - 1.0f, 7.0f, 1.5f), WithAlpha(Palette::Steel, 0.95f));
    canvas.FillShape(EllipseShape(w / 2.0f, 3.5f, 2.5f, 2.5f, 16), WithAlpha(Palette::Gold, 0.95f));
}

// A launched probe heading along frame n's angle: an orb with a bright nose and a tail behind.
template <int TFrame>
void DrawProbeShot(CCanvas& canvas)
{
    const float a = 2.0f * kPi * float(TFrame) / 16.0f;
    const float c = float(canvas.Width()) / 2.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    canvas.Line(c - dx * 5.0f, c - dy * 5.0f, c, c, WithAlpha(Palette::Nebula, 0.7f));
    canvas.FillShape(EllipseShape(c, c, 2.8f, 2.8f, 16), WithAlpha(Palette::Gold, 0.95f));
    canvas.FillShape(EllipseShape(c + dx * 2.0f, c + dy * 2.0f, 1.2f, 1.2f, 12), WithAlpha(Palette::Ice, 1.0f));
}

// The ball laser's ring: four ticks turning around the ball.
template <int TFrame>
void DrawLaserRing(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    canvas.StrokeShape(EllipseShape(c, c, 11.5f, 11.5f, 48), WithAlpha(kLaserRed, 0.55f), 1.0f);
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * kPi / 2.0f + float(TFrame) * kPi / 16.0f;
        canvas.Line(c + 9.5f * std::cos(a), c + 9.5f * std::sin(a), c + 12.5f * std::cos(a), c + 12.5f * std::sin(a),
                    WithAlpha(kLaserRed, 0.95f));
    }
}

// A laser shot flying along frame n's angle: a short red dash with a white core.
template <int TFrame>
void DrawLaserBallShot(CCanvas& canvas)
{
    const float a = 2.0f * kPi * float(TFrame) / 16.0f;
    const float c = float(canvas.Width()) / 2.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    canvas.StrokeShape(PolygonShape({{c - dx * 4.5f, c - dy * 4.5f}, {c + dx * 4.5f, c + dy * 4.5f}}),
                       WithAlpha(kLaserRed, 0.9f), 3.0f);
    canvas.Line(c - dx * 3.0f, c - dy * 3.0f, c + dx * 3.0f, c + dy * 3.0f, WithAlpha(Palette::Ice, 1.0f));
}

// The sight's beam pattern, laid along the path: a red glow across, a bright core, and a dash
// every pattern length so that the beam seems to flow.
void DrawLaserTexture(CCanvas& canvas)
{
    const float h = float(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        const float across = (float(y) + 0.5f) / h * 2.0f - 1.0f;
        const float glow = std::exp(-across * across * 4.0f);
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dash = x < canvas.Width() / 2 ? 1.0f : 0.55f;
            const CRgba colour = Mix(kLaserRed, Palette::Ice, std::exp(-across * across * 30.0f));
            canvas.Set(x, y, WithAlpha(colour, glow * dash * 0.85f));
        }
    }
}

void DrawLaserEndCap(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    canvas.FillShape(EllipseShape(c, c, c - 0.5f, c - 0.5f, 24), WithAlpha(kLaserRed, 0.45f));
    canvas.FillShape(EllipseShape(c, c, 2.0f, 2.0f, 16), WithAlpha(Palette::Ice, 0.95f));
}

CSequenceRecipe Still(const char* path, const char* stem, unsigned int w, unsigned int h, void (*draw)(CCanvas&),
                      const std::vector<COverride>& options)
{
    return {path, {CPictureRecipe{stem, w, h, CImageFileType::eTGA, draw, options}}, {}};
}

}  // namespace

std::vector<CSequenceRecipe> SpecialWeaponSequences()
{
    return {
        Still("Resources/Power Ups/Nuclear Beam Launcher", "Launcher", 24, 11, &DrawBeamLauncher, kTranslucentArt),
        Still("Resources/Power Ups/Nuclear Beam Left", "Left", kBeamHalfWidth, kBeamHeight, &DrawBeamHalf<-1>,
              kTranslucentArt),
        Still("Resources/Power Ups/Nuclear Beam Right", "Right", kBeamHalfWidth, kBeamHeight, &DrawBeamHalf<1>,
              kTranslucentArt),
        {"Resources/Power Ups/Nuclear Beam Shot",
         AnimationFrames<2>("Beam Shot", 10, 26, [](auto frame) { return &DrawBeamShot<decltype(frame)::value>; },
                            kCollidableArt),
         {{"Frames Per Second", "20"}}},
        {"Resources/Power Ups/Probe",
         AnimationFrames<4>("Probe", 12, 12, [](auto frame) { return &DrawProbe<decltype(frame)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "12"}}},
        Still("Resources/Power Ups/Probe Launcher", "Launcher", 16, 8, &DrawProbeLauncher, kTranslucentArt),
        {"Resources/Power Ups/Probe Shot",
         AnimationFrames<16>("Probe Shot", 14, 14, [](auto frame) { return &DrawProbeShot<decltype(frame)::value>; },
                             kCollidableArt),
         {}},
        {"Resources/Power Ups/Ball Laser Overlay",
         AnimationFrames<8>("Ring", 28, 28, [](auto frame) { return &DrawLaserRing<decltype(frame)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "16"}}},
        {"Resources/Power Ups/LaserBall Shot",
         AnimationFrames<16>("Laser", 12, 12, [](auto frame) { return &DrawLaserBallShot<decltype(frame)::value>; },
                             kCollidableArt),
         {}},
    };
}

std::vector<CPictureRecipe> SpecialWeaponPictures()
{
    return {
        {"Resources/Power Ups/Laser Texture", 16, 6, CImageFileType::eTGA, &DrawLaserTexture, kTranslucentArt},
        {"Resources/Power Ups/Laser End Cap", 9, 9, CImageFileType::eTGA, &DrawLaserEndCap, kTranslucentArt},
    };
}
