// The art that decorates levels: decal images and a shape texture under "Decorations/" (coral,
// a shell, kelp, rippled sand), the canvas bricks' bevel and glinting overlay, and the pulsing
// dot that dot printers show.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

const std::vector<COverride> kTileArt = {
    {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};

// A fan of coral: branches that fork as they rise from a foot at the bottom centre, thick and
// warm at the base, thin and pale at the tips, softened a little.
void DrawBranch(CCanvas& canvas, float x, float y, float angle, float length, float width, int depth)
{
    const float nx = x + std::cos(angle) * length;
    const float ny = y + std::sin(angle) * length;
    const float t = float(4 - depth) / 4.0f;
    const CRgba colour = Mix(Palette::Ember, Mix(Palette::Nebula, Palette::Sand, 0.5f), t);
    const Kestrovar::CShape2D stem = PolygonShape({CFPoint(x - width, y), CFPoint(x + width, y),
                                                   CFPoint(nx + width * 0.6f, ny), CFPoint(nx - width * 0.6f, ny)});
    canvas.FillShape(stem, colour);
    canvas.FillShape(EllipseShape(nx, ny, width * 0.7f, width * 0.7f, 12), colour);
    if (depth == 0)
        return;
    const float spread = canvas.Random(0.35f, 0.6f);
    DrawBranch(canvas, nx, ny, angle - spread, length * canvas.Random(0.62f, 0.78f), width * 0.7f, depth - 1);
    DrawBranch(canvas, nx, ny, angle + spread, length * canvas.Random(0.62f, 0.78f), width * 0.7f, depth - 1);
}

void DrawCoralFan(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    DrawBranch(canvas, w * 0.5f, h - 2.0f, -kPi / 2.0f, h * 0.3f, 4.0f, 4);
    for (int i = 0; i < 18; ++i) {
        const float x = canvas.Random(10.0f, w - 10.0f);
        const float y = canvas.Random(6.0f, h * 0.6f);
        canvas.FillShape(EllipseShape(x, y, 1.2f, 1.2f, 8), WithAlpha(Palette::Ice, 0.55f));
    }
}

// A scallop shell: a fan of ribs between two ears, shaded from sand to ember.
void DrawSeaShell(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float cx = w * 0.5f;
    const float foot = h - 4.0f;
    std::vector<CFPoint> outline = {CFPoint(cx - 6.0f, foot), CFPoint(cx - 9.0f, foot - 6.0f)};
    for (int i = 0; i <= 16; ++i) {
        const float a = kPi + kPi * float(i) / 16.0f;
        outline.push_back(CFPoint(cx + std::cos(a) * (w * 0.46f), foot - 8.0f + std::sin(a) * (h * 0.72f)));
    }
    outline.push_back(CFPoint(cx + 9.0f, foot - 6.0f));
    outline.push_back(CFPoint(cx + 6.0f, foot));
    const Kestrovar::CShape2D shell = PolygonShape(outline);
    FillShapeWithGradient(canvas, shell, 0.0f, h, {{0.0f, Palette::Sand}, {1.0f, Mix(Palette::Ember, Palette::Sand, 0.4f)}});
    for (int i = 1; i < 9; ++i) {
        const float a = kPi + kPi * float(i) / 9.0f;
        canvas.Line(cx, foot - 4.0f, cx + std::cos(a) * (w * 0.44f), foot - 8.0f + std::sin(a) * (h * 0.68f),
                    WithAlpha(Scaled(Palette::Ember, 0.7f), 0.7f));
    }
    canvas.StrokeShape(shell, WithAlpha(Scaled(Palette::Ember, 0.5f), 0.9f), 1.0f);
}

// A kelp blade swaying up from its holdfast, with a darker midrib.
void DrawKelpFrond(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    std::vector<CFPoint> left, right;
    for (int i = 0; i <= 24; ++i) {
        const float t = float(i) / 24.0f;
        const float y = h - 2.0f - t * (h - 6.0f);
        const float x = w * 0.5f + std::sin(t * 5.0f) * w * 0.18f;
        const float half = (1.0f - t * 0.7f) * w * 0.22f * (0.8f + 0.2f * std::sin(t * 17.0f));
        left.push_back(CFPoint(x - half, y));
        right.push_back(CFPoint(x + half, y));
    }
    std::vector<CFPoint> blade = left;
    blade.insert(blade.end(), right.rbegin(), right.rend());
    const Kestrovar::CShape2D shape = PolygonShape(blade);
    FillShapeWithGradient(canvas, shape, 0.0f, h, {{0.0f, Hex(0x7FD07A)}, {1.0f, Hex(0x1F6B3A)}});
    for (int i = 0; i < 24; ++i) {
        const CFPoint a((left[size_t(i)].x + right[size_t(i)].x) * 0.5f, left[size_t(i)].y);
        const CFPoint b((left[size_t(i) + 1].x + right[size_t(i) + 1].x) * 0.5f, left[size_t(i) + 1].y);
        canvas.Line(a.x, a.y, b.x, b.y, WithAlpha(Hex(0x144A28), 0.8f));
    }
}

// Rippled sand that wraps at its edges: bands of light and shade along gentle waves.
void DrawSandRipple(CCanvas& canvas)
{
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w) * 2.0f * kPi;
            const float v = float(y) / float(h) * 2.0f * kPi;
            const float wave = std::sin(v * 3.0f + std::sin(u) * 1.2f);
            const float light = 0.82f + 0.14f * wave;
            canvas.Set(x, y, Scaled(Palette::Sand, light));
        }
}

// The canvas brick's frame: a bright upper-left rim and a dark lower-right one around a clear
// middle where the painted decorations show.
void DrawCanvasBevel(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D outer = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.5f);
    canvas.StrokeShape(outer, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    canvas.Line(2.0f, 1.5f, w - 3.0f, 1.5f, WithAlpha(Palette::Ice, 0.85f));
    canvas.Line(1.5f, 2.0f, 1.5f, h - 3.0f, WithAlpha(Palette::Ice, 0.6f));
    canvas.Line(2.0f, h - 2.0f, w - 2.0f, h - 2.0f, WithAlpha(Palette::Ink, 0.6f));
    canvas.Line(w - 2.0f, 2.0f, w - 2.0f, h - 2.0f, WithAlpha(Palette::Ink, 0.5f));
}

// A glint that sweeps across the canvas brick: frame I puts the light band further right.
template <int I>
void DrawCanvasGlint(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float centre = -10.0f + float(I) * (w + 20.0f) / 7.0f;
    for (int y = 2; y < int(h) - 2; ++y)
        for (int x = 2; x < int(w) - 2; ++x) {
            const float d = std::fabs(float(x) - centre + float(y) * 0.5f);
            const float a = Clamp01(1.0f - d / 4.0f) * 0.45f;
            if (a > 0.0f)
                canvas.Set(x, y, WithAlpha(Palette::Ice, a));
        }
}

// The dot of a dot printer: a gold bead whose glow pulses over the frames.
template <int I>
void DrawDot(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float pulse = 0.5f + 0.5f * std::cos(float(I) * 2.0f * kPi / 6.0f);
    canvas.FillShape(EllipseShape(c, c, c - 0.5f, c - 0.5f, 24), WithAlpha(Palette::Gold, 0.35f + 0.4f * pulse));
    canvas.FillShape(EllipseShape(c, c, c * 0.55f, c * 0.55f, 24), Mix(Palette::Gold, Palette::Ice, 0.3f * pulse));
    canvas.StrokeShape(EllipseShape(c, c, c * 0.55f, c * 0.55f, 24), WithAlpha(Palette::Ember, 0.9f), 0.8f);
}

std::vector<COverride> Playing(const char* fps, std::vector<COverride> options)
{
    options.push_back({"Frames Per Second", fps});
    return options;
}

}  // namespace

std::vector<CPictureRecipe> DecorationPictures()
{
    return {
        {"Resources/Decorations/Coral Fan", 96, 80, CImageFileType::eTGA, &DrawCoralFan, kTranslucentArt},
        {"Resources/Decorations/Sea Shell", 48, 40, CImageFileType::eTGA, &DrawSeaShell, kTranslucentArt},
        {"Resources/Decorations/Kelp Frond", 40, 120, CImageFileType::eTGA, &DrawKelpFrond, kTranslucentArt},
        {"Resources/Decorations/Sand Ripple", 64, 64, CImageFileType::eTGA, &DrawSandRipple, kTileArt},
    };
}

std::vector<CSequenceRecipe> DecorationSequences()
{
    return {
        {"Resources/Bricks/Canvas Bevel", {{"Bevel", 40, 24, CImageFileType::eTGA, &DrawCanvasBevel, kTileArt}}, kTileArt},
        {"Resources/Bricks/Canvas Overlay",
         AnimationFrames<8>("Glint", 40, 24, [](auto frame) { return &DrawCanvasGlint<decltype(frame)::value>; },
                            kTileArt),
         Playing("10", kTileArt)},
        {"Resources/Bricks/Dot",
         AnimationFrames<6>("Dot", 9, 9, [](auto frame) { return &DrawDot<decltype(frame)::value>; }, kTranslucentArt),
         Playing("12", kTranslucentArt)},
    };
}
