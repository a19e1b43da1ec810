// The bricks' pictures: 40 x 24 sequences under "Bricks/", plain (not run-length) 32-bit frames
// with straight alpha, so that balls test their pixels by alpha. Each shows a bevelled tile in
// its colour; the three-hit brick adds two cracked looks, the indestructible one is riveted
// steel, the bonus brick carries a star, the power-up brick a capsule (on magenta, or on gold),
// the instant power-up brick is a see-through gate with glowing posts, the shredder carries saw
// teeth and the detonator a lamp, dark or armed.
#include <cmath>

#include "Pictures.h"

namespace {

const std::vector<COverride> kBrickArt = {
    {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};

// A bevelled tile: a vertical gradient from a light top to a dark bottom, a bright upper rim and
// a dark lower rim, with a little seeded grain.
void DrawTile(CCanvas& canvas, const CRgba& base)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D body = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.5f);
    FillShapeWithGradient(canvas, body, 0.0f, h,
                          {{0.0f, Mix(base, Palette::Ice, 0.45f)}, {0.45f, base}, {1.0f, Scaled(base, 0.45f)}});
    canvas.StrokeShape(body, WithAlpha(Palette::Ink, 0.85f), 1.0f);
    canvas.Line(3.0f, 2.0f, w - 3.0f, 2.0f, WithAlpha(Palette::Ice, 0.7f));
    canvas.Line(3.0f, h - 2.5f, w - 3.0f, h - 2.5f, WithAlpha(Palette::Ink, 0.5f));
    for (int y = 2; y < int(h) - 2; ++y)
        for (int x = 2; x < int(w) - 2; ++x) {
            const float grain = FractalNoise(float(x) * 0.35f, float(y) * 0.35f, canvas.Seed(), 3) - 0.5f;
            const CRgba pixel = canvas.Get(x, y);
            if (pixel.a > 0.0f)
                canvas.Set(x, y, Scaled(pixel, 1.0f + grain * 0.18f));
        }
}

// Cracks spreading from a point: a few jagged dark lines with a light edge.
void DrawCracks(CCanvas& canvas, int count)
{
    const float cx = float(canvas.Width()) * 0.45f;
    const float cy = float(canvas.Height()) * 0.5f;
    for (int i = 0; i < count; ++i) {
        float x = cx;
        float y = cy;
        float angle = float(i) * 6.2831855f / float(count) + canvas.Random(-0.4f, 0.4f);
        for (int step = 0; step < 4; ++step) {
            const float length = canvas.Random(3.0f, 6.0f);
            const float nx = x + std::cos(angle) * length;
            const float ny = y + std::sin(angle) * length * 0.6f;
            canvas.Line(x, y, nx, ny, WithAlpha(Palette::Ink, 0.9f));
            canvas.Line(x, y + 1.0f, nx, ny + 1.0f, WithAlpha(Palette::Ice, 0.35f));
            x = nx;
            y = ny;
            angle += canvas.Random(-0.6f, 0.6f);
        }
    }
}

void DrawRed(CCanvas& canvas) { DrawTile(canvas, Hex(0xD0402E)); }
void DrawBlue(CCanvas& canvas) { DrawTile(canvas, Hex(0x2E6AD0)); }
void DrawGreen(CCanvas& canvas) { DrawTile(canvas, Hex(0x3BA84A)); }
void DrawYellow(CCanvas& canvas) { DrawTile(canvas, Palette::Gold); }
void DrawThreeHit(CCanvas& canvas) { DrawTile(canvas, Palette::Violet); }

void DrawThreeHitCracked(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Violet);
    DrawCracks(canvas, 3);
}

void DrawThreeHitBroken(CCanvas& canvas)
{
    DrawTile(canvas, Scaled(Palette::Violet, 0.8f));
    DrawCracks(canvas, 6);
}

// Riveted steel.
void DrawIndestructible(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Steel);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (float x : {5.0f, w - 5.0f})
        for (float y : {5.0f, h - 5.0f}) {
            canvas.FillShape(EllipseShape(x, y, 1.8f, 1.8f, 16), Palette::Slate);
            canvas.Set(int(x) - 1, int(y) - 1, WithAlpha(Palette::Ice, 0.9f));
        }
}

// A teal tile with a gold star.
void DrawBonus(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Teal);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    std::vector<CFPoint> star;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 ? 3.4f : 8.0f;
        const float angle = -1.5707964f + float(i) * 0.62831855f;
        star.push_back(CFPoint(cx + std::cos(angle) * radius, cy + std::sin(angle) * radius));
    }
    const Kestrovar::CShape2D shape = PolygonShape(star);
    canvas.FillShape(shape, Palette::Gold);
    canvas.StrokeShape(shape, WithAlpha(Palette::Ember, 0.9f), 0.8f);
}

// A magenta tile carrying a small capsule: a white-and-teal pill with a highlight.
void DrawPowerUp(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Nebula);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    const Kestrovar::CShape2D pill = RoundedRectShape(cx - 10.0f, cy - 5.0f, cx + 10.0f, cy + 5.0f, 5.0f);
    FillShapeWithGradient(canvas, pill, cy - 5.0f, cy + 5.0f,
                          {{0.0f, Palette::Ice}, {0.5f, Palette::Teal}, {1.0f, Palette::DeepTeal}});
    canvas.StrokeShape(pill, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    canvas.Line(cx, cy - 4.5f, cx, cy + 4.5f, WithAlpha(Palette::Ink, 0.6f));
    canvas.Line(cx - 7.0f, cy - 2.5f, cx - 2.0f, cy - 2.5f, WithAlpha(Palette::Ice, 0.9f));
}

// The power-up brick in gold: a golden tile carrying the same capsule, the kind the level
// editor gives a new changer brick to turn into.
void DrawPowerUpYellow(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Gold);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    const Kestrovar::CShape2D pill = RoundedRectShape(cx - 10.0f, cy - 5.0f, cx + 10.0f, cy + 5.0f, 5.0f);
    FillShapeWithGradient(canvas, pill, cy - 5.0f, cy + 5.0f,
                          {{0.0f, Palette::Ice}, {0.5f, Palette::Teal}, {1.0f, Palette::DeepTeal}});
    canvas.StrokeShape(pill, WithAlpha(Palette::Ember, 0.9f), 1.0f);
    canvas.Line(cx, cy - 4.5f, cx, cy + 4.5f, WithAlpha(Palette::Ink, 0.6f));
    canvas.Line(cx - 7.0f, cy - 2.5f, cx - 2.0f, cy - 2.5f, WithAlpha(Palette::Ice, 0.9f));
}

// A gate balls pass through: a faint teal field between two glowing posts.
void DrawInstantPowerUp(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D field = RoundedRectShape(3.5f, 2.5f, w - 3.5f, h - 2.5f, 4.0f);
    canvas.FillShape(field, WithAlpha(Palette::Teal, 0.22f));
    canvas.StrokeShape(field, WithAlpha(Palette::Teal, 0.75f), 1.0f);
    for (float x : {3.0f, w - 7.0f}) {
        const Kestrovar::CShape2D post = RoundedRectShape(x, 1.0f, x + 4.0f, h - 1.0f, 1.5f);
        FillShapeWithGradient(canvas, post, 0.0f, h,
                              {{0.0f, Palette::Ice}, {0.5f, Palette::Gold}, {1.0f, Palette::Ember}});
        canvas.StrokeShape(post, WithAlpha(Palette::Ink, 0.8f), 0.8f);
    }
}

// The level editor's marker of a path brick (never seen in play): a ring of teal dots round a
// small gold hub, on a clear ground.
void DrawPathPolygon(CCanvas& canvas)
{
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * 0.78539819f;
        canvas.FillShape(EllipseShape(cx + std::cos(angle) * 8.0f, cy + std::sin(angle) * 8.0f, 1.6f, 1.6f, 16),
                         Palette::Teal);
    }
    canvas.FillShape(EllipseShape(cx, cy, 2.5f, 2.5f, 16), Palette::Gold);
}

// The exploder: an ember tile carrying a round black charge with a lit fuse.
void DrawExploder(CCanvas& canvas)
{
    DrawTile(canvas, Scaled(Palette::Ember, 0.8f));
    const float cx = float(canvas.Width()) / 2.0f - 1.0f;
    const float cy = float(canvas.Height()) / 2.0f + 1.5f;
    const Kestrovar::CShape2D charge = EllipseShape(cx, cy, 6.5f, 6.5f, 24);
    FillShapeWithGradient(canvas, charge, cy - 6.5f, cy + 6.5f, {{0.0f, Palette::Slate}, {1.0f, Palette::Ink}});
    canvas.FillShape(EllipseShape(cx - 2.5f, cy - 2.5f, 1.5f, 1.2f, 12), WithAlpha(Palette::Ice, 0.6f));
    canvas.Line(cx + 4.0f, cy - 5.0f, cx + 7.0f, cy - 8.5f, Palette::Sand);
    canvas.FillShape(EllipseShape(cx + 7.5f, cy - 9.0f, 1.8f, 1.8f, 12), Palette::Gold);
}

// The concussion wave brick: a steel-blue tile with rings spreading from its centre.
void DrawConcussion(CCanvas& canvas)
{
    DrawTile(canvas, Scaled(Palette::Steel, 0.75f));
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    for (float radius : {3.0f, 6.0f, 9.0f})
        canvas.StrokeShape(EllipseShape(cx, cy, radius * 1.5f, radius, 32),
                           WithAlpha(Palette::Ice, 1.0f - radius / 14.0f), 1.0f);
    canvas.FillShape(EllipseShape(cx, cy, 1.5f, 1.5f, 12), Palette::Ice);
}

// The change area: a deep teal tile with a ring of arrows turning round a bright core.
void DrawChangeArea(CCanvas& canvas)
{
    DrawTile(canvas, Palette::DeepTeal);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    for (int i = 0; i < 3; ++i) {
        const float angle = float(i) * 2.0943952f;
        const float x = cx + std::cos(angle) * 11.0f;
        const float y = cy + std::sin(angle) * 6.5f;
        const float tx = -std::sin(angle) * 4.0f;
        const float ty = std::cos(angle) * 2.5f;
        canvas.Line(x - tx, y - ty, x + tx, y + ty, Palette::Teal);
        canvas.FillShape(EllipseShape(x + tx, y + ty, 1.4f, 1.4f, 12), Palette::Ice);
    }
    canvas.FillShape(EllipseShape(cx, cy, 3.0f, 3.0f, 16), Palette::Gold);
}

// The shredder: a dark steel tile with a row of saw teeth along its top and bottom edges.
void DrawShredder(CCanvas& canvas)
{
    DrawTile(canvas, Scaled(Palette::Steel, 0.55f));
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (float x = 4.0f; x + 6.0f <= w - 3.0f; x += 6.0f) {
        canvas.FillShape(PolygonShape({{x, 3.0f}, {x + 6.0f, 3.0f}, {x + 3.0f, 8.0f}}), Palette::Ice);
        canvas.FillShape(PolygonShape({{x, h - 3.0f}, {x + 6.0f, h - 3.0f}, {x + 3.0f, h - 8.0f}}), Palette::Ice);
    }
    canvas.Line(4.0f, h / 2.0f, w - 4.0f, h / 2.0f, WithAlpha(Palette::Ink, 0.8f));
}

// The detonator: a slate tile with a round lamp in a steel ring, dark while it is off and
// burning ember-red once it is armed.
template <bool TArmed>
void DrawDetonator(CCanvas& canvas)
{
    DrawTile(canvas, Palette::Slate);
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    canvas.FillShape(EllipseShape(cx, cy, 7.5f, 7.5f, 24), Palette::Steel);
    const Kestrovar::CShape2D lamp = EllipseShape(cx, cy, 5.5f, 5.5f, 24);
    if (TArmed)
        FillShapeWithGradient(canvas, lamp, cy - 5.5f, cy + 5.5f, {{0.0f, Palette::Gold}, {1.0f, Palette::Ember}});
    else
        FillShapeWithGradient(canvas, lamp, cy - 5.5f, cy + 5.5f,
                              {{0.0f, Scaled(Palette::Ember, 0.4f)}, {1.0f, Palette::Ink}});
    canvas.FillShape(EllipseShape(cx - 2.0f, cy - 2.0f, 1.5f, 1.2f, 12), WithAlpha(Palette::Ice, TArmed ? 0.9f : 0.4f));
    for (float x : {5.0f, float(canvas.Width()) - 5.0f})
        canvas.Line(x, 5.0f, x, float(canvas.Height()) - 5.0f,
                    TArmed ? Palette::Ember : WithAlpha(Palette::Steel, 0.6f));
}

CSequenceRecipe Brick(const char* path, void (*draw)(CCanvas&))
{
    return {path, {{"Brick", 40, 24, CImageFileType::eTGA, draw, kBrickArt}}, kBrickArt};
}

}  // namespace

std::vector<CSequenceRecipe> BrickSequences()
{
    return {
        Brick("Resources/Bricks/Normal/Red", &DrawRed),
        Brick("Resources/Bricks/Normal/Blue", &DrawBlue),
        Brick("Resources/Bricks/Normal/Green", &DrawGreen),
        Brick("Resources/Bricks/Normal/Yellow", &DrawYellow),
        Brick("Resources/Bricks/Three Hit", &DrawThreeHit),
        Brick("Resources/Bricks/Three Hit Cracked", &DrawThreeHitCracked),
        Brick("Resources/Bricks/Three Hit Broken", &DrawThreeHitBroken),
        Brick("Resources/Bricks/Indestructible", &DrawIndestructible),
        Brick("Resources/Bricks/Bonus", &DrawBonus),
        Brick("Resources/Bricks/Power-Up", &DrawPowerUp),
        Brick("Resources/Bricks/PowerUpYellow", &DrawPowerUpYellow),
        Brick("Resources/Bricks/Instant Power-Up", &DrawInstantPowerUp),
        Brick("Resources/Bricks/Path Polygon", &DrawPathPolygon),
        Brick("Resources/Bricks/Exploder", &DrawExploder),
        Brick("Resources/Bricks/Concussion", &DrawConcussion),
        Brick("Resources/Bricks/Change Area", &DrawChangeArea),
        Brick("Resources/Bricks/Shredder", &DrawShredder),
        Brick("Resources/Bricks/Detonator", &DrawDetonator<false>),
        Brick("Resources/Bricks/Detonator On", &DrawDetonator<true>),
    };
}
