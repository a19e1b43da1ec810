// The tutorial pages' pictures and the tutorial window's sounds. "Tutorials/Starfish": a brick
// breaks and its starfish tumbles along an arc onto the nearest ball. "Tutorials/Suggest Harder
// Setting": a difficulty dial whose needle climbs out of the easy band into the hard one. The
// window opens with a soft rising two-note chime and closes with the same falling back.
#include <cmath>

#include "Pictures.h"
#include "Synth.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr unsigned int kFrames = 8;
constexpr unsigned int kWidth = 160;
constexpr unsigned int kHeight = 96;

const std::vector<COverride> kTutorialArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}};
const std::vector<COverride> kTutorialAnimation = {
    {"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};

// A five-armed star: arms of the outer radius, dents of the inner one, turned by the angle.
Kestrovar::CShape2D Star(float cx, float cy, float outer, float turn)
{
    std::vector<CFPoint> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = turn - kPi / 2.0f + float(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : outer * 0.45f;
        points.push_back(CFPoint(cx + std::cos(angle) * r, cy + std::sin(angle) * r));
    }
    return PolygonShape(points);
}

// Where the starfish is a fraction t of the way from the broken brick to the ball.
CFPoint StarfishPath(float t)
{
    const float x = 34.0f + t * (118.0f - 34.0f);
    const float y = 30.0f + t * (70.0f - 30.0f) - std::sin(t * kPi) * 26.0f;
    return CFPoint(x, y);
}

template <int TFrame>
void DrawStarfishLesson(CCanvas& canvas)
{
    const float t = float(TFrame) / float(kFrames - 1);
    // The broken brick: two halves pushed apart, a few chips between them.
    const CRgba brick = Palette::DeepTeal;
    const float gap = 2.0f + 3.0f * t;
    canvas.FillShape(RoundedRectShape(8.0f, 20.0f, 30.0f - gap, 36.0f, 2.5f), brick);
    canvas.FillShape(RoundedRectShape(30.0f + gap, 20.0f, 52.0f, 36.0f, 2.5f), brick);
    canvas.StrokeShape(RoundedRectShape(8.0f, 20.0f, 30.0f - gap, 36.0f, 2.5f), Palette::Teal, 1.2f);
    canvas.StrokeShape(RoundedRectShape(30.0f + gap, 20.0f, 52.0f, 36.0f, 2.5f), Palette::Teal, 1.2f);
    for (int chip = 0; chip < 3; ++chip) {
        const float cx = 30.0f + float(chip - 1) * 4.0f * (1.0f + t);
        const float cy = 40.0f + float(chip % 2) * 3.0f + t * 8.0f;
        canvas.FillShape(EllipseShape(cx, cy, 1.2f, 1.2f, 12), WithAlpha(Palette::Teal, 1.0f - 0.6f * t));
    }
    // The way it goes, dotted, and the ball waiting at its end.
    for (int dot = 0; dot <= 12; ++dot) {
        const CFPoint p = StarfishPath(float(dot) / 12.0f);
        canvas.FillShape(EllipseShape(p.x, p.y, 0.9f, 0.9f, 12), WithAlpha(Palette::Sand, 0.45f));
    }
    const bool arrived = TFrame == int(kFrames) - 1;
    FillShapeWithGradient(canvas, EllipseShape(124.0f, 76.0f, 10.0f, 10.0f), 66.0f, 86.0f,
                          {{0.0f, Palette::Ice}, {1.0f, Palette::Steel}});
    if (arrived)
        canvas.StrokeShape(EllipseShape(124.0f, 76.0f, 14.0f, 14.0f), WithAlpha(Palette::Gold, 0.8f), 1.5f);
    // The starfish itself, tumbling as it flies; on the ball once it has arrived.
    const CFPoint at = arrived ? CFPoint(124.0f, 76.0f) : StarfishPath(t);
    const float size = arrived ? 7.0f : 9.0f;
    const Kestrovar::CShape2D star = Star(at.x, at.y, size, t * kPi * 1.2f);
    FillShapeWithGradient(canvas, star, at.y - size, at.y + size,
                          {{0.0f, Mix(Palette::Ember, Palette::Ice, 0.35f)}, {1.0f, Palette::Ember}});
    canvas.StrokeShape(star, WithAlpha(Palette::Ink, 0.85f), 1.0f);
}

// The dial in frame f: the needle climbs from the easy band and settles in the hard one.
template <int TFrame>
void DrawHarderSettingLesson(CCanvas& canvas)
{
    const float t = float(TFrame) / float(kFrames - 1);
    const float cx = 80.0f;
    const float cy = 80.0f;
    const float r = 62.0f;
    // Three bands: easy, normal, hard.
    const CRgba bands[3] = {Palette::Teal, Palette::Gold, Palette::Ember};
    for (int band = 0; band < 3; ++band) {
        std::vector<CFPoint> points;
        const float a0 = kPi + float(band) * kPi / 3.0f;
        const float a1 = a0 + kPi / 3.0f;
        for (int i = 0; i <= 16; ++i) {
            const float a = a0 + (a1 - a0) * float(i) / 16.0f;
            points.push_back(CFPoint(cx + std::cos(a) * r, cy + std::sin(a) * r));
        }
        for (int i = 16; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * float(i) / 16.0f;
            points.push_back(CFPoint(cx + std::cos(a) * r * 0.72f, cy + std::sin(a) * r * 0.72f));
        }
        canvas.FillShape(PolygonShape(points), WithAlpha(bands[band], band == 2 ? 0.6f + 0.4f * t : 0.75f));
    }
    // The needle, swinging right as the frames go on.
    const float angle = kPi + kPi * (0.12f + 0.72f * SmoothStep(0.0f, 1.0f, t));
    const float tipX = cx + std::cos(angle) * r * 0.9f;
    const float tipY = cy + std::sin(angle) * r * 0.9f;
    const float nx = -std::sin(angle) * 3.0f;
    const float ny = std::cos(angle) * 3.0f;
    canvas.FillShape(PolygonShape({{cx + nx, cy + ny}, {tipX, tipY}, {cx - nx, cy - ny}}), Palette::Ice);
    canvas.FillShape(EllipseShape(cx, cy, 6.0f, 6.0f), Palette::Slate);
    canvas.StrokeShape(EllipseShape(cx, cy, 6.0f, 6.0f), Palette::Steel, 1.2f);
    // An arrow climbing beside the dial.
    const float lift = 6.0f * t;
    for (int chevron = 0; chevron < 2; ++chevron) {
        const float y = 34.0f - lift - float(chevron) * 8.0f;
        canvas.StrokeShape(PolygonShape({{142.0f, y + 5.0f}, {148.0f, y}, {154.0f, y + 5.0f}}),
                           WithAlpha(Palette::Gold, 0.5f + 0.5f * t), 2.0f);
    }
}

}  // namespace

std::vector<CSequenceRecipe> TutorialSequences()
{
    return {
        {"Resources/Tutorials/Starfish",
         AnimationFrames<kFrames>(
             "Starfish", kWidth, kHeight, [](auto f) { return &DrawStarfishLesson<decltype(f)::value>; }, kTutorialArt),
         kTutorialAnimation},
        {"Resources/Tutorials/Suggest Harder Setting",
         AnimationFrames<kFrames>(
             "Dial", kWidth, kHeight, [](auto f) { return &DrawHarderSettingLesson<decltype(f)::value>; },
             kTutorialArt),
         kTutorialAnimation},
    };
}

std::vector<CSoundRecipe> TutorialSoundRecipes()
{
    const CEnvelope chime{0.004f, 0.1f, 0.4f, 0.18f};
    CVoice openLow = Note(CWave::eSine, 76.0f, 0.0f, 0.16f, 0.55f, chime);
    CVoice openHigh = Note(CWave::eTriangle, 83.0f, 0.09f, 0.2f, 0.5f, chime);
    CVoice closeHigh = Note(CWave::eTriangle, 83.0f, 0.0f, 0.14f, 0.45f, chime);
    CVoice closeLow = Note(CWave::eSine, 76.0f, 0.08f, 0.18f, 0.5f, chime);
    return {
        {"Sounds/Tutorial Open.wav", 0.45f, {openLow, openHigh}},
        {"Sounds/Tutorial Close.wav", 0.42f, {closeHigh, closeLow}},
    };
}
