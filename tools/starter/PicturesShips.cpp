// The player ships' pictures: the ship body the game draws and collides (uncompressed 32-bit so
// that its pixels are tested by their alpha), and its big and icon twins for the menus.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace {

// A shape filled with a vertical gradient from top (at y0) to bottom (at y1).
void FillWithGradient(CCanvas& canvas, const Kestrovar::CShape2D& shape, float y0, float y1, const CRgba& top,
                      const CRgba& bottom)
{
    FillShapeWithGradient(canvas, shape, y0, y1, {{0.0f, top}, {1.0f, bottom}});
}

// The default ship, drawn to the canvas's size: a flat hull with swept wings, two engine pods
// glowing at the ends, and a glass dome in the middle. In play the ship is 48 pixels wide: its
// centre travels from 35 to 602, so the pods reach the playfield's edges (11 and 626) and never
// slide under its frame; the shield above it is wider.
void DrawDefaultShip(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    auto x = [w](float f) { return f * w; };
    auto y = [h](float f) { return f * h; };

    const Kestrovar::CShape2D hull = PolygonShape({{x(0.10f), y(0.55f)},
                                                   {x(0.24f), y(0.30f)},
                                                   {x(0.76f), y(0.30f)},
                                                   {x(0.90f), y(0.55f)},
                                                   {x(0.82f), y(0.88f)},
                                                   {x(0.18f), y(0.88f)}});
    FillWithGradient(canvas, hull, y(0.30f), y(0.88f), Palette::Steel, Palette::Slate);
    canvas.StrokeShape(hull, WithAlpha(Palette::Ice, 0.7f), std::max(0.8f, h * 0.05f));

    for (float side : {0.0f, 1.0f}) {
        const float cx = side == 0.0f ? 0.1f : 0.9f;
        const Kestrovar::CShape2D pod = EllipseShape(x(cx), y(0.60f), x(0.09f), y(0.28f), 48);
        FillWithGradient(canvas, pod, y(0.32f), y(0.92f), Palette::Teal, Palette::DeepTeal);
        canvas.StrokeShape(pod, WithAlpha(Palette::Ink, 0.8f), std::max(0.6f, h * 0.04f));
        const Kestrovar::CShape2D flame = EllipseShape(x(cx), y(0.80f), x(0.04f), y(0.12f), 24);
        canvas.FillShape(flame, WithAlpha(Palette::Ember, 0.9f));
    }

    const Kestrovar::CShape2D dome = EllipseShape(x(0.5f), y(0.36f), x(0.16f), y(0.30f), 64);
    FillWithGradient(canvas, dome, y(0.06f), y(0.66f), WithAlpha(Palette::Ice, 0.95f), WithAlpha(Palette::Teal, 0.9f));
    canvas.StrokeShape(dome, WithAlpha(Palette::Night, 0.8f), std::max(0.6f, h * 0.04f));
    canvas.Line(x(0.28f), y(0.70f), x(0.72f), y(0.70f), WithAlpha(Palette::Gold, 0.8f));
}

}  // namespace

std::vector<CSequenceRecipe> ShipSequences()
{
    using T = CImageFileType;
    return {
        {"Resources/Player Ship/Default Ship", {{"Ship", 48, 20, T::eTGA, &DrawDefaultShip, kCollidableArt}},
         kCollidableArt},
        {"Resources/Player Ship/Big Default Ship", {{"Ship", 130, 54, T::eTGA, &DrawDefaultShip, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Player Ship/Icon Default Ship", {{"Ship", 24, 10, T::eTGA, &DrawDefaultShip, kTranslucentArt}},
         kTranslucentArt},
    };
}
