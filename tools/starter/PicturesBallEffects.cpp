// The ball effects' art: the overlays drawn over a fire, rail, acid, lightning or converter ball
// (a ring of eight frames round the 16-pixel ball), the acid's dissolve mask (opaque where the
// brick still stands, a ragged hole growing from the centre, where the ball struck, until
// nothing is left) and the green front drawn over it, the bomb and blossom balls' idle and
// charged overlays, the blossom's burst and its shot, and the charger the ships carry. Overlays
// only draw, so they are translucent art; the blossom shot collides by its pixels.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A ring of n blobs round the centre, turned by the frame; radius r, blob size s.
void BlobRing(CCanvas& canvas, int frame, int frames, int n, float r, float s, const CRgba& colour)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float turn = 2.0f * kPi * float(frame) / float(frames * n);
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2.0f * kPi * float(i) / float(n);
        canvas.FillShape(EllipseShape(c + r * std::cos(a), c + r * std::sin(a), s, s, 12), colour);
    }
}

template <int TFrame>
void DrawFireOverlay(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    canvas.StrokeShape(EllipseShape(c, c, 10.0f, 10.0f, 48), WithAlpha(Palette::Ember, 0.55f), 2.0f);
    BlobRing(canvas, TFrame, 8, 6, 10.5f, 2.0f + 0.5f * float(TFrame % 2), WithAlpha(Palette::Gold, 0.85f));
}

template <int TFrame>
void DrawRailOverlay(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    canvas.StrokeShape(EllipseShape(c, c, 10.0f, 10.0f, 48), WithAlpha(Palette::Steel, 0.8f), 1.5f);
    BlobRing(canvas, TFrame, 8, 4, 10.0f, 1.6f, WithAlpha(Palette::Ice, 0.95f));
}

template <int TFrame>
void DrawAcidOverlay(CCanvas& canvas)
{
    const CRgba acid = Hex(0x8CF23C);
    const float c = float(canvas.Width()) / 2.0f;
    canvas.StrokeShape(EllipseShape(c, c, 9.5f, 9.5f, 48), WithAlpha(acid, 0.5f), 1.5f);
    BlobRing(canvas, TFrame, 8, 5, 9.0f + float(TFrame % 3), 1.5f, WithAlpha(acid, 0.9f));
}

template <int TFrame>
void DrawLightningOverlay(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    // Short jagged sparks that jump round the ball.
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0f * kPi * (float(i) / 3.0f + float(TFrame) * 0.29f);
        const float x0 = c + 8.0f * std::cos(a), y0 = c + 8.0f * std::sin(a);
        const float x1 = c + 11.5f * std::cos(a + 0.3f), y1 = c + 11.5f * std::sin(a + 0.3f);
        const float x2 = c + 9.0f * std::cos(a + 0.6f), y2 = c + 9.0f * std::sin(a + 0.6f);
        canvas.Line(x0, y0, x1, y1, WithAlpha(Palette::Gold, 0.95f));
        canvas.Line(x1, y1, x2, y2, WithAlpha(Palette::Ice, 0.95f));
    }
}

template <int TFrame>
void DrawConverterOverlay(CCanvas& canvas)
{
    BlobRing(canvas, TFrame, 8, 3, 10.0f, 2.2f, WithAlpha(Palette::Nebula, 0.9f));
    BlobRing(canvas, 7 - TFrame, 8, 3, 6.5f, 1.2f, WithAlpha(Palette::Ice, 0.8f));
}

// The dissolve mask, 12 frames: opaque except for a ragged hole round the centre that grows
// until, in the last frame, nothing is opaque.
template <int TFrame>
void DrawAcidMask(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float t = float(TFrame) / 11.0f;
    const float radius = 4.0f + t * 1.3f * c;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float a = std::atan2(dy, dx);
            const float ragged = radius * (1.0f + 0.12f * std::sin(5.0f * a) + 0.06f * std::sin(11.0f * a + 1.0f));
            if (TFrame < 11 && std::sqrt(dx * dx + dy * dy) > ragged)
                canvas.Set(x, y, CRgba{1.0f, 1.0f, 1.0f, 1.0f});
        }
}

// The green front that eats its way outward with the mask.
template <int TFrame>
void DrawAcidFront(CCanvas& canvas)
{
    const CRgba acid = Hex(0x8CF23C);
    const float c = float(canvas.Width()) / 2.0f;
    const float t = float(TFrame) / 11.0f;
    const float radius = 4.0f + t * 1.3f * c;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy) - radius;
            if (d > -1.0f && d < 6.0f)
                canvas.Set(x, y, WithAlpha(Mix(acid, Palette::Gold, 0.25f * float((x * 7 + y * 3) % 4) / 3.0f), 1.0f));
        }
}

// A ring that pulses slowly while idle and crackles when charged.
template <int TCharged, int TBlossom, int TFrame>
void DrawChargeOverlay(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const CRgba colour = TBlossom ? Hex(0xFF9CCB) : Palette::Ember;
    const float pulse = 0.5f + 0.5f * std::sin(2.0f * kPi * float(TFrame) / 8.0f);
    canvas.StrokeShape(EllipseShape(c, c, 10.0f, 10.0f, 48),
                       WithAlpha(colour, TCharged ? 0.7f + 0.3f * pulse : 0.3f + 0.2f * pulse), TCharged ? 2.0f : 1.0f);
    if (TCharged)
        BlobRing(canvas, TFrame, 8, TBlossom ? 5 : 4, 11.0f, 1.8f, WithAlpha(Palette::Ice, 0.95f));
}

// The blossom's burst: petals opening out and fading.
template <int TFrame>
void DrawBlossomBurst(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    const float t = float(TFrame) / 7.0f;
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * float(i) / 8.0f;
        const float r = 6.0f + 16.0f * t;
        canvas.FillShape(EllipseShape(c + r * std::cos(a), c + r * std::sin(a), 3.5f, 3.5f, 16),
                         WithAlpha(Hex(0xFF9CCB), 0.9f * (1.0f - t) + 0.1f));
    }
}

template <int TFrame>
void DrawBlossomShot(CCanvas& canvas)
{
    const float c = float(canvas.Width()) / 2.0f;
    canvas.FillShape(EllipseShape(c, c, 3.0f, 3.0f, 16), WithAlpha(Hex(0xFF9CCB), 0.95f));
    canvas.FillShape(EllipseShape(c, c, 1.4f + 0.4f * float(TFrame % 2), 1.4f + 0.4f * float(TFrame % 2), 12),
                     WithAlpha(Palette::Ice, 0.95f));
}

// The charger on the ship: a small coil that glows in turn.
template <int TFrame>
void DrawCharger(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 2.0f), WithAlpha(Palette::Slate, 0.9f));
    for (int i = 0; i < 4; ++i)
        canvas.FillShape(EllipseShape(3.0f + float(i) * (w - 6.0f) / 3.0f, h / 2.0f, 1.5f, 1.5f, 12),
                         WithAlpha(i == TFrame ? Palette::Gold : Palette::Steel, 0.95f));
}

}  // namespace

std::vector<CSequenceRecipe> BallEffectSequences()
{
    const std::vector<COverride> overlay = {{"Frames Per Second", "15"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};
    const std::vector<COverride> shot = {
        {"Frames Per Second", "15"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};
    // The mask plays once in 0.8 s: the brick is gone well before the 3 s limit.
    const std::vector<COverride> dissolve = {
        {"Frames Per Second", "15"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};
    return {
        {"Resources/Power Ups/Fire Ball Overlay",
         AnimationFrames<8>("Fire", 28, 28, [](auto f) { return &DrawFireOverlay<decltype(f)::value>; }, kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Rail Ball Overlay",
         AnimationFrames<8>("Rail", 28, 28, [](auto f) { return &DrawRailOverlay<decltype(f)::value>; }, kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Acid Ball Overlay",
         AnimationFrames<8>("Acid", 28, 28, [](auto f) { return &DrawAcidOverlay<decltype(f)::value>; }, kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Lightning Ball Overlay",
         AnimationFrames<8>("Lightning", 28, 28, [](auto f) { return &DrawLightningOverlay<decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Converter Ball Overlay",
         AnimationFrames<8>("Converter", 28, 28, [](auto f) { return &DrawConverterOverlay<decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Acid Mask",
         AnimationFrames<12>("Mask", 96, 96, [](auto f) { return &DrawAcidMask<decltype(f)::value>; }, kCollidableArt),
         dissolve},
        {"Resources/Power Ups/Acid Front",
         AnimationFrames<12>("Front", 96, 96, [](auto f) { return &DrawAcidFront<decltype(f)::value>; }, kCollidableArt),
         dissolve},
        {"Resources/Power Ups/Bomb Ball Idle",
         AnimationFrames<8>("Idle", 28, 28, [](auto f) { return &DrawChargeOverlay<0, 0, decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Bomb Ball Charged",
         AnimationFrames<8>("Charged", 28, 28, [](auto f) { return &DrawChargeOverlay<1, 0, decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Blossom Ball Idle",
         AnimationFrames<8>("Idle", 28, 28, [](auto f) { return &DrawChargeOverlay<0, 1, decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Blossom Ball Charged",
         AnimationFrames<8>("Charged", 28, 28, [](auto f) { return &DrawChargeOverlay<1, 1, decltype(f)::value>; },
                            kTranslucentArt),
         overlay},
        {"Resources/Power Ups/Blossom Burst",
         AnimationFrames<8>("Burst", 56, 56, [](auto f) { return &DrawBlossomBurst<decltype(f)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Power Ups/Blossom Shot",
         AnimationFrames<2>("Blossom Shot", 8, 8, [](auto f) { return &DrawBlossomShot<decltype(f)::value>; },
                            kCollidableArt),
         shot},
        {"Resources/Player Parts/Charger",
         AnimationFrames<4>("Charger", 18, 6, [](auto f) { return &DrawCharger<decltype(f)::value>; }, kTranslucentArt),
         {{"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
    };
}
