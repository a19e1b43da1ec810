// The smoke puffs of background smoke streams: each sequence is one puff's whole life, a soft
// cloud that swells and thins out, so a stream of them reads as rising smoke or bubbles.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A soft round cloud of the colour: three overlapping lobes that drift apart as the puff grows,
// thinning to nothing over the frames.
template <int TFrames, int TFrame>
void DrawSmokePuff(CCanvas& canvas, const CRgba& colour, float density)
{
    const float t = float(TFrame) / float(TFrames - 1);
    const float cx = float(canvas.Width() - 1) / 2.0f;
    const float cy = float(canvas.Height() - 1) / 2.0f;
    const float maxRadius = float(canvas.Width()) * 0.5f - 1.0f;
    const float radius = maxRadius * (0.35f + 0.45f * t);
    const float spread = radius * 0.45f * t;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            float cloud = 0.0f;
            for (int lobe = 0; lobe < 3; ++lobe) {
                const float a = float(lobe) * 2.0f * kPi / 3.0f + 0.6f;
                const float lx = cx + std::cos(a) * spread;
                const float ly = cy + std::sin(a) * spread;
                const float d = std::hypot(float(x) - lx, float(y) - ly) / radius;
                cloud += std::exp(-d * d * 2.2f);
            }
            canvas.Set(x, y, WithAlpha(Mix(colour, Palette::Ice, Clamp01(cloud * 0.2f)),
                                       Clamp01(cloud * density * (1.0f - t))));
        }
}

template <int TFrame>
void DrawGreySmoke(CCanvas& canvas)
{
    DrawSmokePuff<8, TFrame>(canvas, Palette::Steel, 0.45f);
}

template <int TFrame>
void DrawBubbleCloud(CCanvas& canvas)
{
    DrawSmokePuff<6, TFrame>(canvas, Hex(0x7FD8F0), 0.35f);
}

}  // namespace

std::vector<CSequenceRecipe> SmokeSequences()
{
    auto with = [](const char* fps) {
        return std::vector<COverride>{{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Frames Per Second", fps}};
    };
    return {
        {"Resources/Effects/Smoke/Smoke Puff",
         AnimationFrames<8>("Puff", 24, 24, [](auto frame) { return &DrawGreySmoke<decltype(frame)::value>; },
                            kTranslucentArt),
         with("12")},
        {"Resources/Effects/Smoke/Bubble Puff",
         AnimationFrames<6>("Puff", 16, 16, [](auto frame) { return &DrawBubbleCloud<decltype(frame)::value>; },
                            kTranslucentArt),
         with("8")},
    };
}
