// The ship guns' shots: the laser bolt, the big gun's missile (a glowing slug, four frames of its
// pulse), the stinger missile (sixteen frames, one per heading, frame 0 pointing right) and the
// ball-splitter bolt; the guns' barrels (the ship draws them centred on itself, so each frame is
// as wide as the ship's gun mounts with its barrel at the muzzle, 33 pixels off centre); and the
// bricks the safety bumper and the ship helper put on the playfield. Shots and bricks collide by
// their pixels, so they are plain 32-bit frames.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

template <int TFrame>
void DrawBigShot(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float pulse = 0.8f + 0.2f * float(TFrame % 2);
    canvas.FillShape(EllipseShape(c, 9.0f, 5.0f * pulse, 8.0f, 32), WithAlpha(Palette::Gold, 0.6f));
    canvas.FillShape(EllipseShape(c, 9.0f, 3.0f, 6.0f, 24), WithAlpha(Palette::Ice, 0.95f));
}

template <int TFrame>
void DrawStinger(CCanvas& canvas)
{
    const float a = 2.0f * kPi * float(TFrame) / 16.0f;
    const float c = float(canvas.Width()) / 2.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    // Body along the heading, a bright nose ahead of the centre.
    canvas.FillShape(EllipseShape(c - dx * 1.5f, c - dy * 1.5f, 2.5f, 2.5f, 16), WithAlpha(Palette::Steel, 0.95f));
    canvas.FillShape(EllipseShape(c + dx * 2.5f, c + dy * 2.5f, 1.8f, 1.8f, 16), WithAlpha(Palette::Gold, 0.95f));
}

template <int TFrame>
void DrawLaserShot(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(c - 2.0f, 0.5f, c + 2.0f, h - 0.5f, 2.0f),
                     WithAlpha(Palette::Teal, 0.55f + 0.2f * float(TFrame % 2)));
    canvas.FillShape(RoundedRectShape(c - 0.8f, 1.5f, c + 0.8f, h - 1.5f, 0.8f), WithAlpha(Palette::Ice, 0.95f));
}

template <int TFrame>
void DrawSplitterBolt(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float spin = float(TFrame) * kPi / 8.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = spin + float(i) * 2.0f * kPi / 3.0f;
        canvas.FillShape(EllipseShape(c + 3.0f * std::cos(a), c + 3.0f * std::sin(a), 2.2f, 2.2f, 12),
                         WithAlpha(Palette::Nebula, 0.9f));
    }
    canvas.FillShape(EllipseShape(c, c, 2.0f, 2.0f, 12), WithAlpha(Palette::Ice, 0.95f));
}

// One barrel, 33 pixels left (TSide -1) or right (1) of the frame's centre, its muzzle at the top.
template <int TSide>
void DrawBarrel(CCanvas& canvas)
{
    const float x = float(canvas.Width()) / 2.0f + 33.0f * float(TSide);
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(x - 2.5f, 1.0f, x + 2.5f, h - 1.0f, 1.5f), WithAlpha(Palette::Steel, 0.95f));
    canvas.FillShape(RoundedRectShape(x - 1.0f, 1.0f, x + 1.0f, 3.0f, 0.5f), WithAlpha(Palette::Teal, 0.95f));
    canvas.Line(x - 2.5f, h - 4.0f, x + 2.5f, h - 4.0f, WithAlpha(Palette::Slate, 0.9f));
}

// The safety bumper: a long glowing rail below the ships.
void DrawBumper(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D rail = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, h / 2.0f - 0.5f);
    FillShapeWithGradient(canvas, rail, 0.0f, h, {{0.0f, Palette::Ice}, {0.5f, Palette::Teal}, {1.0f, Palette::DeepTeal}});
    canvas.StrokeShape(rail, WithAlpha(Palette::Ink, 0.8f), 1.0f);
}

// A ship helper: a small armoured pod.
void DrawHelper(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D pod = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4.0f);
    FillShapeWithGradient(canvas, pod, 0.0f, h, {{0.0f, Palette::Sand}, {0.5f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f, 2.5f, 2.5f, 16), WithAlpha(Palette::Teal, 0.95f));
    canvas.StrokeShape(pod, WithAlpha(Palette::Ink, 0.85f), 1.0f);
}

}  // namespace

std::vector<CSequenceRecipe> ShotSequences()
{
    const std::vector<COverride> art = {{"Frames Per Second", "15"}};
    std::vector<COverride> shot = art;
    shot.insert(shot.end(), kCollidableArt.begin(), kCollidableArt.end());
    return {
        {"Resources/Player Ship/Big Shot",
         AnimationFrames<4>("Big Shot", 12, 18, [](auto frame) { return &DrawBigShot<decltype(frame)::value>; },
                            kCollidableArt),
         shot},
        {"Resources/Power Ups/Stinger Missile",
         AnimationFrames<16>("Stinger Missile", 12, 12,
                             [](auto frame) { return &DrawStinger<decltype(frame)::value>; }, kCollidableArt),
         shot},
        {"Resources/Power Ups/Laser Shot",
         AnimationFrames<2>("Laser Shot", 6, 16, [](auto frame) { return &DrawLaserShot<decltype(frame)::value>; },
                            kCollidableArt),
         shot},
        {"Resources/Power Ups/Splitter Bolt",
         AnimationFrames<8>("Splitter Bolt", 14, 14,
                            [](auto frame) { return &DrawSplitterBolt<decltype(frame)::value>; }, kCollidableArt),
         shot},
        {"Resources/Player Parts/Gun Barrel Left", {{"Barrel", 72, 14, CImageFileType::eTGA, &DrawBarrel<-1>, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Player Parts/Gun Barrel Right", {{"Barrel", 72, 14, CImageFileType::eTGA, &DrawBarrel<1>, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Safety Bumper", {{"Bumper", 600, 10, CImageFileType::eTGA, &DrawBumper, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Ship Helper", {{"Helper", 22, 14, CImageFileType::eTGA, &DrawHelper, kCollidableArt}},
         kCollidableArt},
    };
}
