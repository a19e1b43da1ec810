// The ship guns' shots: the big gun's missile (a glowing slug, four frames of its pulse) and the
// stinger missile (sixteen frames, one per heading, frame 0 pointing right). Shots collide with
// bricks by their pixels, so they are plain 32-bit frames.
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
    };
}
