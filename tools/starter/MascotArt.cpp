// The mascot: Pip, a little round sea sprite with big eyes, two fins and three short tentacles,
// drawn in the emblem well at the top of the score board. Each scene is one sequence whose frames
// are drawn by one posing function; the scenes, the options and the one HUD panel are records.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "MascotArt.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr unsigned int kSize = 84;  // frames are centred on the emblem at (713, 92)
constexpr float kCentre = 42.0f;

// Where the ball can be as seen from the mascot's eye (951, 500): from low on the left wall of
// the playfield to its top right corner, in radians.
constexpr float kTrackMin = 2.95f;
constexpr float kTrackMax = 4.15f;
constexpr int kTrackFrames = 12;

// One picture of the sprite.
struct CPose {
    float m_Dx = 0.0f, m_Dy = 0.0f;             // body offset from the centre
    float m_Squash = 1.0f;                      // height over width of the body
    float m_LookX = 0.0f, m_LookY = 0.0f;       // pupils, -1 to 1
    float m_Lid = 0.0f;                         // 0 eyes open, 1 closed
    float m_Sway = 0.0f;                        // tentacles, -1 to 1
    float m_FinLeft = 0.0f, m_FinRight = 0.0f;  // fins raised, 0 to 1
    float m_Mouth = 0.3f;                       // -1 frown, 0 flat, 1 wide smile
    float m_Grey = 0.0f;                        // colour drained, 0 to 1
    float m_Scale = 1.0f;
    bool m_Tear = false;
};

CRgba BodyColour(const CPose& pose, float shade)
{
    const CRgba warm = Mix(Hex(0xFF8A6B), Hex(0xFFB48F), shade);
    return Mix(warm, Palette::Steel, pose.m_Grey * 0.8f);
}

void DrawSprite(CCanvas& canvas, const CPose& pose)
{
    const float s = pose.m_Scale;
    const float cx = kCentre + pose.m_Dx;
    const float cy = kCentre - 4.0f + pose.m_Dy;
    const float rx = 17.0f * s;
    const float ry = 17.0f * s * pose.m_Squash;

    // Tentacles: three soft curls under the body, swaying together.
    for (int i = -1; i <= 1; ++i) {
        const float baseX = cx + float(i) * 8.0f * s;
        const float baseY = cy + ry - 3.0f;
        const float tipX = baseX + (pose.m_Sway * 4.0f + float(i) * 2.0f) * s;
        const float tipY = baseY + 14.0f * s;
        canvas.FillShape(PolygonShape({CFPoint(baseX - 3.5f * s, baseY), CFPoint(baseX + 3.5f * s, baseY),
                                       CFPoint(tipX + 1.5f * s, tipY), CFPoint(tipX - 1.5f * s, tipY)}),
                         BodyColour(pose, 0.0f));
        canvas.FillShape(EllipseShape(tipX, tipY, 2.0f * s, 2.0f * s, 24), BodyColour(pose, 0.0f));
    }
    // Fins either side, raised in cheer or lowered at rest.
    for (int side : {-1, 1}) {
        const float raise = side < 0 ? pose.m_FinLeft : pose.m_FinRight;
        const float fx = cx + float(side) * (rx + 2.0f * s);
        const float fy = cy + (4.0f - raise * 14.0f) * s;
        canvas.FillShape(PolygonShape({CFPoint(cx + float(side) * rx * 0.7f, cy - 2.0f * s),
                                       CFPoint(fx + float(side) * 7.0f * s, fy),
                                       CFPoint(cx + float(side) * rx * 0.7f, cy + 8.0f * s)}),
                         BodyColour(pose, 0.2f));
    }
    // The body: lit from the top left, a pale belly.
    FillShapeWithGradient(
        canvas, EllipseShape(cx, cy, rx, ry), cy - ry, cy + ry,
        {{0.0f, BodyColour(pose, 1.0f)}, {0.6f, BodyColour(pose, 0.3f)}, {1.0f, BodyColour(pose, 0.0f)}});
    canvas.FillShape(EllipseShape(cx, cy + ry * 0.45f, rx * 0.55f, ry * 0.35f), WithAlpha(Palette::Sand, 0.55f));
    canvas.FillShape(EllipseShape(cx - rx * 0.45f, cy - ry * 0.5f, rx * 0.2f, ry * 0.12f),
                     WithAlpha(Palette::Ice, 0.6f));
    // Spots on the crown.
    canvas.FillShape(EllipseShape(cx + rx * 0.35f, cy - ry * 0.6f, 2.0f * s, 1.6f * s, 24),
                     WithAlpha(Palette::Nebula, 0.5f));
    canvas.FillShape(EllipseShape(cx + rx * 0.62f, cy - ry * 0.25f, 1.4f * s, 1.2f * s, 24),
                     WithAlpha(Palette::Nebula, 0.5f));

    // Eyes: big whites, dark pupils that look, lids that close from the top.
    for (int side : {-1, 1}) {
        const float ex = cx + float(side) * 6.5f * s;
        const float ey = cy - 3.0f * s;
        const float er = 5.2f * s;
        canvas.FillShape(EllipseShape(ex, ey, er, er * 1.1f, 48), Palette::Ice);
        if (pose.m_Lid < 0.95f) {
            const float px = ex + pose.m_LookX * 2.4f * s;
            const float py = ey + pose.m_LookY * 2.6f * s;
            canvas.FillShape(EllipseShape(px, py, 2.8f * s, 3.0f * s, 32), Palette::Ink);
            canvas.FillShape(EllipseShape(px - 1.0f * s, py - 1.2f * s, 0.9f * s, 0.9f * s, 16), Palette::Ice);
        }
        if (pose.m_Lid > 0.0f) {
            const float lidBottom = ey - er * 1.1f + 2.2f * er * 1.1f * pose.m_Lid;
            canvas.FillShape(RoundedRectShape(ex - er - 0.5f, ey - er * 1.1f - 0.5f, ex + er + 0.5f, lidBottom, 1.0f),
                             BodyColour(pose, 0.8f));
            canvas.Line(ex - er, lidBottom, ex + er, lidBottom, WithAlpha(Palette::Ink, 0.7f));
        }
    }
    // The mouth: a curve from frown to grin.
    const float my = cy + 7.0f * s;
    const float bend = pose.m_Mouth * 3.0f * s;
    for (int i = 0; i < 8; ++i) {
        const float t0 = float(i) / 8.0f, t1 = float(i + 1) / 8.0f;
        auto at = [&](float t) {
            const float u = t * 2.0f - 1.0f;
            return CFPoint(cx + u * 4.5f * s, my + bend * (1.0f - u * u));
        };
        const CFPoint a = at(t0), b = at(t1);
        canvas.Line(a.x, a.y, b.x, b.y, Hex(0x5A1E2E));
    }
    if (pose.m_Tear)
        canvas.FillShape(EllipseShape(cx - 9.0f * s, cy + 4.0f * s, 1.5f * s, 2.2f * s, 24),
                         WithAlpha(Palette::Teal, 0.9f));
}

// ---- The scenes ----

// Idle: a slow bob with swaying tentacles; a blink near the end of the loop.
template <int TFrame>
void DrawIdle(CCanvas& canvas)
{
    const float phase = float(TFrame) / 8.0f * 2.0f * kPi;
    CPose pose;
    pose.m_Dy = std::sin(phase) * 1.5f;
    pose.m_Sway = std::sin(phase);
    pose.m_Lid = TFrame == 6 ? 1.0f : 0.0f;
    DrawSprite(canvas, pose);
}

// A fidget: a wave of the left fin.
template <int TFrame>
void DrawFidgetWave(CCanvas& canvas)
{
    CPose pose;
    pose.m_FinLeft = 0.5f + 0.5f * std::sin(float(TFrame) / 8.0f * 4.0f * kPi);
    pose.m_LookX = -0.5f;
    pose.m_Mouth = 0.8f;
    DrawSprite(canvas, pose);
}

// A fidget: a bubble blown from the mouth, rising and growing.
template <int TFrame>
void DrawFidgetBubble(CCanvas& canvas)
{
    CPose pose;
    pose.m_Mouth = -0.2f;
    pose.m_LookY = -0.8f;
    DrawSprite(canvas, pose);
    const float t = float(TFrame) / 7.0f;
    const float r = 1.5f + 4.0f * t;
    const Kestrovar::CShape2D bubble = EllipseShape(kCentre + 4.0f * t, kCentre + 4.0f - 30.0f * t, r, r, 32);
    canvas.FillShape(bubble, WithAlpha(Palette::Teal, 0.25f));
    canvas.StrokeShape(bubble, WithAlpha(Palette::Ice, 0.8f), 1.0f);
}

// The pupils' direction towards a ball at the angle (screen angles: y down).
void LookAlong(CPose& pose, float angle)
{
    pose.m_LookX = std::cos(angle);
    pose.m_LookY = std::sin(angle);
}

// From the middle to looking where a waiting ball sits, low on the left.
template <int TFrame>
void DrawTurnToTrack(CCanvas& canvas)
{
    CPose pose;
    const float t = float(TFrame + 1) / 4.0f;
    LookAlong(pose, kTrackMin);
    pose.m_LookX *= t;
    pose.m_LookY *= t;
    pose.m_Dx = -1.5f * t;
    DrawSprite(canvas, pose);
}

// Frame k looks along the k-th part of the tracking range.
template <int TFrame>
void DrawTrackBall(CCanvas& canvas)
{
    CPose pose;
    LookAlong(pose, kTrackMin + (kTrackMax - kTrackMin) * (float(TFrame) + 0.5f) / float(kTrackFrames));
    pose.m_Dx = pose.m_LookX * 1.5f;
    pose.m_Dy = pose.m_LookY * 1.0f;
    pose.m_Mouth = 0.1f;
    DrawSprite(canvas, pose);
}

// A lost ball: a wince, a tear.
template <int TFrame>
void DrawLostBall(CCanvas& canvas)
{
    CPose pose;
    const float t = float(TFrame) / 7.0f;
    pose.m_Mouth = -1.0f;
    pose.m_Lid = 0.4f + 0.2f * std::sin(t * kPi);
    pose.m_LookY = 0.8f;
    pose.m_Dy = 3.0f * std::sin(t * kPi);
    pose.m_Squash = 1.0f - 0.1f * std::sin(t * kPi);
    pose.m_Tear = TFrame >= 2;
    DrawSprite(canvas, pose);
}

// The last life: the sprite sinks, pales and closes its eyes.
template <int TFrame>
void DrawLostLastLife(CCanvas& canvas)
{
    CPose pose;
    const float t = float(TFrame) / 9.0f;
    pose.m_Mouth = -1.0f;
    pose.m_Dy = 12.0f * t;
    pose.m_Grey = t;
    pose.m_Lid = t;
    pose.m_Sway = -t;
    pose.m_Tear = true;
    DrawSprite(canvas, pose);
}

// A sparkle: a four-pointed star.
void Sparkle(CCanvas& canvas, float x, float y, float r, const CRgba& colour)
{
    canvas.FillShape(
        PolygonShape({CFPoint(x, y - r), CFPoint(x + r * 0.25f, y - r * 0.25f), CFPoint(x + r, y),
                      CFPoint(x + r * 0.25f, y + r * 0.25f), CFPoint(x, y + r), CFPoint(x - r * 0.25f, y + r * 0.25f),
                      CFPoint(x - r, y), CFPoint(x - r * 0.25f, y - r * 0.25f)}),
        colour);
}

// A finished level: a hop with both fins up and sparkles.
template <int TFrame>
void DrawFinishedLevel(CCanvas& canvas)
{
    CPose pose;
    const float t = float(TFrame) / 7.0f;
    pose.m_Dy = -10.0f * std::sin(t * kPi);
    pose.m_Squash = 1.0f + 0.08f * std::sin(t * kPi);
    pose.m_FinLeft = pose.m_FinRight = 1.0f;
    pose.m_Mouth = 1.0f;
    pose.m_Lid = 0.5f;
    DrawSprite(canvas, pose);
    for (int i = 0; i < 3; ++i) {
        const float a = float(i) * 2.1f + t * 2.0f;
        Sparkle(canvas, kCentre + std::cos(a) * 30.0f, kCentre - 8.0f + std::sin(a) * 24.0f, 3.0f + 2.0f * t,
                WithAlpha(Palette::Gold, 1.0f - 0.5f * t));
    }
}

// All rings found: five gold rings circle the sprite.
template <int TFrame>
void DrawGotAllRings(CCanvas& canvas)
{
    CPose pose;
    const float t = float(TFrame) / 8.0f;
    pose.m_FinLeft = pose.m_FinRight = 0.7f + 0.3f * std::sin(t * 4.0f * kPi);
    pose.m_Mouth = 1.0f;
    DrawSprite(canvas, pose);
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) / 5.0f * 2.0f * kPi + t * 2.0f * kPi / 5.0f;
        const Kestrovar::CShape2D ring =
            EllipseShape(kCentre + std::cos(a) * 32.0f, kCentre - 4.0f + std::sin(a) * 20.0f, 4.0f, 4.0f, 32);
        canvas.StrokeShape(ring, Palette::Gold, 2.0f);
    }
}

// A level's own goal reached: a spin of the eyes and a star overhead.
template <int TFrame>
void DrawAchieveGoal(CCanvas& canvas)
{
    CPose pose;
    const float a = float(TFrame) / 8.0f * 2.0f * kPi;
    pose.m_LookX = std::cos(a);
    pose.m_LookY = std::sin(a);
    pose.m_FinRight = 1.0f;
    pose.m_Mouth = 0.9f;
    DrawSprite(canvas, pose);
    Sparkle(canvas, kCentre + 14.0f, 10.0f, 5.0f + 1.5f * std::sin(a), Palette::Gold);
}

// Static between two scenes: snow inside the well.
template <int TFrame>
void DrawStatic(CCanvas& canvas)
{
    CRand noise(uint32_t(1000 + TFrame));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) + 0.5f - kCentre, dy = float(y) + 0.5f - kCentre;
            if (dx * dx + dy * dy > 40.0f * 40.0f)
                continue;
            const float v = noise.Rand(0.0f, 1.0f);
            canvas.Set(x, y, Mix(Palette::Ink, Palette::Ice, v * v));
        }
}

// The backdrops: the calm water of the well, and gold rays for the celebrations.
void DrawWater(CCanvas& canvas)
{
    FillShapeWithGradient(canvas, EllipseShape(kCentre, kCentre, 42.0f, 42.0f), 0.0f, 84.0f,
                          {{0.0f, Palette::Teal}, {0.55f, Palette::DeepTeal}, {1.0f, Palette::Night}});
}

void DrawParty(CCanvas& canvas)
{
    FillShapeWithGradient(canvas, EllipseShape(kCentre, kCentre, 42.0f, 42.0f), 0.0f, 84.0f,
                          {{0.0f, Palette::Violet}, {1.0f, Palette::Night}});
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) / 12.0f * 2.0f * kPi;
        const float b = a + 0.14f;
        canvas.FillShape(PolygonShape({CFPoint(kCentre, kCentre),
                                       CFPoint(kCentre + std::cos(a) * 41.0f, kCentre + std::sin(a) * 41.0f),
                                       CFPoint(kCentre + std::cos(b) * 41.0f, kCentre + std::sin(b) * 41.0f)}),
                         WithAlpha(Palette::Gold, 0.35f));
    }
}

std::vector<COverride> WithSpeed(const char* framesPerSecond)
{
    std::vector<COverride> with = kTranslucentArt;
    with.push_back({"Frames Per Second", framesPerSecond});
    return with;
}

template <size_t N, class TPick>
CSequenceRecipe Scene(const char* name, TPick draw, const char* framesPerSecond)
{
    return {std::string("Resources/Mascot/") + name, AnimationFrames<N>(name, kSize, kSize, draw, kTranslucentArt),
            WithSpeed(framesPerSecond)};
}

CObjectRecord Simple(const char* className, const char* name, const char* background, std::vector<COverride> extra = {})
{
    CObjectRecord record{className,
                         std::string("Resources/Mascot/") + name + ".Animation.txt",
                         {{"Main Sequence", std::string("Mascot/") + name}, {"Background Sequence", background}}};
    record.m_Overrides.insert(record.m_Overrides.end(), extra.begin(), extra.end());
    return record;
}

}  // namespace

std::vector<CSequenceRecipe> MascotSequences()
{
    return {
        Scene<8>(
            "Idle", [](auto f) { return &DrawIdle<decltype(f)::value>; }, "6"),
        Scene<8>(
            "Fidget Wave", [](auto f) { return &DrawFidgetWave<decltype(f)::value>; }, "10"),
        Scene<8>(
            "Fidget Bubble", [](auto f) { return &DrawFidgetBubble<decltype(f)::value>; }, "8"),
        Scene<4>(
            "Turn To Track Ball", [](auto f) { return &DrawTurnToTrack<decltype(f)::value>; }, "12"),
        Scene<kTrackFrames>(
            "Track Ball", [](auto f) { return &DrawTrackBall<decltype(f)::value>; }, "12"),
        Scene<8>(
            "Lost Ball", [](auto f) { return &DrawLostBall<decltype(f)::value>; }, "8"),
        Scene<10>(
            "Lost Last Life", [](auto f) { return &DrawLostLastLife<decltype(f)::value>; }, "6"),
        Scene<8>(
            "Finished Level", [](auto f) { return &DrawFinishedLevel<decltype(f)::value>; }, "8"),
        Scene<8>(
            "Got All Rings On Level", [](auto f) { return &DrawGotAllRings<decltype(f)::value>; }, "8"),
        Scene<8>(
            "Achieve Level Specific Goal", [](auto f) { return &DrawAchieveGoal<decltype(f)::value>; }, "8"),
        Scene<4>(
            "Camera Change Static", [](auto f) { return &DrawStatic<decltype(f)::value>; }, "16"),
        {"Resources/Mascot/Water",
         {{"Water", kSize, kSize, CImageFileType::eTGA, &DrawWater, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Mascot/Party",
         {{"Party", kSize, kSize, CImageFileType::eTGA, &DrawParty, kTranslucentArt}},
         kTranslucentArt},
    };
}

std::vector<CObjectRecord> MascotAnimationRecords()
{
    return {
        // Item 0: no scene.
        {"CMascotAnimationSimple", "Resources/!None.Animation.txt", {}},
        Simple("CMascotAnimationIdle", "Idle", "Mascot/Water"),
        Simple("CMascotAnimationSimple", "Fidget Wave", "Mascot/Water"),
        Simple("CMascotAnimationSimple", "Fidget Bubble", "Mascot/Water"),
        Simple("CMascotAnimationSimple", "Turn To Track Ball", "Mascot/Water"),
        Simple("CMascotAnimationTrackBall", "Track Ball", "Mascot/Water",
               {{"Min Ball Tracking Angle", std::to_string(kTrackMin)},
                {"Max Ball Tracking Angle", std::to_string(kTrackMax)},
                {"Max Loops Per Second", "2"}}),
        Simple("CMascotAnimationSimple", "Lost Ball", "Mascot/Water"),
        Simple("CMascotAnimationSimple", "Lost Last Life", "Mascot/Water"),
        Simple("CMascotAnimationSimple", "Finished Level", "Mascot/Party"),
        Simple("CMascotAnimationSimple", "Got All Rings On Level", "Mascot/Party"),
        Simple("CMascotAnimationSimple", "Achieve Level Specific Goal", "Mascot/Party"),
        Simple("CMascotAnimationSimple", "Camera Change Static", "!None"),
    };
}

std::vector<CObjectRecord> MascotRecords()
{
    return {
        {"CMascotAnimationGroup",
         "Resources/Mascot/Fidget 01.Animation.txt",
         {{"Animations", "Array\n{\nItem Count=2\nAnimation=Fidget Wave\nAnimation=Fidget Bubble\n}"}}},
        {"CMascotOptions",
         "Resources/Mascot Options.Object.txt",
         {{"Mascot Postion", "713,92"}, {"Idle Animation", "Idle"}, {"Track Ball Animation", "Track Ball"}}},
        // One panel, so that the list and its classes load one: the mascot's well on the
        // game's own theme, with no layout over it.
        {"CMascotHudPanel",
         "Resources/HUD Panels/Mascot.HUDPanel.txt",
         {{"Display Name", "Mascot"}, {"Size", "160,190"}, {"JWindow Skin Theme", "Orbalith"}}},
    };
}
