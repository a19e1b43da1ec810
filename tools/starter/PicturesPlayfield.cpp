// The playfield's own pictures: "Small Gore", the burst that takes a ball or a bonus brick away
// at the end of a round (a hot splash that throws droplets out and fades).
#include <cmath>

#include "Pictures.h"

namespace {

constexpr int kGoreFrames = 8;
constexpr int kGoreDroplets = 11;

// Frame n of the burst: the same droplets in every frame (a fixed seed), further out and fainter
// as the burst goes on.
template <int N>
void DrawSmallGore(CCanvas& canvas)
{
    const float t = float(N) / float(kGoreFrames - 1);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float fade = 1.0f - t * t;

    const float core = (0.13f + 0.07f * t) * w * (1.0f - 0.4f * t * t);
    canvas.FillShape(EllipseShape(cx, cy, core * 1.3f, core * 1.3f, 48), WithAlpha(Palette::Ember, 0.35f * fade));
    canvas.FillShape(EllipseShape(cx, cy, core, core * 0.9f, 48), WithAlpha(Palette::Nebula, 0.85f * fade));
    canvas.FillShape(EllipseShape(cx, cy, core * 0.55f * (1.0f - t), core * 0.5f * (1.0f - t), 32),
                     WithAlpha(Palette::Gold, 0.9f * fade));

    uint32_t state = NameSeed("Small Gore");
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kGoreDroplets; ++i) {
        const float angle = 6.2831855f * (float(i) + 0.6f * next()) / float(kGoreDroplets);
        const float reach = (0.26f + 0.16f * next()) * w * (0.25f + 0.75f * t);
        const float size = (0.03f + 0.035f * next()) * w * (1.0f - 0.55f * t);
        const float x = cx + std::cos(angle) * reach;
        const float y = cy + std::sin(angle) * reach + 0.08f * h * t * t;
        canvas.FillShape(EllipseShape(x, y, size, size, 16), WithAlpha(Mix(Palette::Nebula, Palette::Ember, next()), fade));
    }
}

}  // namespace

std::vector<CSequenceRecipe> PlayfieldSequences()
{
    using T = CImageFileType;
    return {
        {"Resources/Effects/Small Gore",
         {{"Gore 1", 48, 48, T::eTGA, &DrawSmallGore<0>, kTranslucentArt},
          {"Gore 2", 48, 48, T::eTGA, &DrawSmallGore<1>, kTranslucentArt},
          {"Gore 3", 48, 48, T::eTGA, &DrawSmallGore<2>, kTranslucentArt},
          {"Gore 4", 48, 48, T::eTGA, &DrawSmallGore<3>, kTranslucentArt},
          {"Gore 5", 48, 48, T::eTGA, &DrawSmallGore<4>, kTranslucentArt},
          {"Gore 6", 48, 48, T::eTGA, &DrawSmallGore<5>, kTranslucentArt},
          {"Gore 7", 48, 48, T::eTGA, &DrawSmallGore<6>, kTranslucentArt},
          {"Gore 8", 48, 48, T::eTGA, &DrawSmallGore<7>, kTranslucentArt}},
         {{"Frames Per Second", "24"}, {"Blended With Black", "0"}, {"Crop Color 0", "0"}}},
    };
}
