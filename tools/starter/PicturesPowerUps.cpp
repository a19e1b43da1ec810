// The power-ups' art: a capsule per shipped type ("Power Ups/Capsule <name>"), a pill in the
// colour of its karma (lime good, pink bad, gold neutral) with its sign on it and a shine
// sweeping across, and the halo that opens around a ship whose specialty is being awarded.
// Capsules are caught by the ships' pixel test, so they are plain 32-bit frames.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr int kCapsuleFrames = 8;
constexpr unsigned int kCapsuleWidth = 36;
constexpr unsigned int kCapsuleHeight = 16;

enum CKarma { eGood, eBad, eNeutral };
enum CSign { eExtraBall, eSpecialty, eExpand, eShrink, eSlow, eFast, eSplit, eGun, eFreeze, eBumper, eHelper, eBomb, eBall };
// The ball effects' signs: a ball with the mark of its effect.
enum CBallEffectSign { eFireBall = eBall + 1, eRailBall, eAcidBall, eConverterBall, eLightningBall, eBlossomBall };

// Light colours, so that a falling capsule stands out against the playfields' dark and teal
// backgrounds: lime for good, pink for bad, gold for neutral.
CRgba KarmaColour(int karma)
{
    return karma == eGood ? Hex(0x9CF27A) : karma == eBad ? Hex(0xFF9CCB) : Palette::Gold;
}

// A triangle pointing to the side (dir -1 left, 1 right) or up and down (vertical) at (x, y).
void Arrow(CCanvas& canvas, float x, float y, float size, float dir, bool vertical, const CRgba& colour)
{
    const std::vector<CFPoint> points =
        vertical ? std::vector<CFPoint>{{x - size, y - dir * size * 0.5f}, {x + size, y - dir * size * 0.5f}, {x, y + dir * size * 0.7f}}
                 : std::vector<CFPoint>{{x - dir * size * 0.5f, y - size}, {x - dir * size * 0.5f, y + size}, {x + dir * size * 0.7f, y}};
    canvas.FillShape(PolygonShape(points), colour);
}

// The signs of the special weapons, numbered apart from the others.
enum CWeaponSign { eBeam = 100, eProbe, eBallLaser, eSight };

// A special weapon's sign; false for any other sign.
bool DrawWeaponSign(CCanvas& canvas, int sign, float cx, float cy, const CRgba& ink)
{
    switch (sign) {
    case eBeam:  // a beam rising from a launcher
        canvas.FillShape(RoundedRectShape(cx - 1.5f, cy - 6.0f, cx + 1.5f, cy + 3.0f, 1.0f), ink);
        canvas.FillShape(RoundedRectShape(cx - 6.0f, cy + 3.0f, cx + 6.0f, cy + 5.5f, 1.0f), ink);
        return true;
    case eProbe:  // a probe circling a ball
        canvas.FillShape(EllipseShape(cx, cy, 2.8f, 2.8f, 16), ink);
        canvas.StrokeShape(EllipseShape(cx, cy, 5.5f, 5.5f, 32), ink, 0.8f);
        canvas.FillShape(EllipseShape(cx + 5.5f, cy - 1.0f, 1.6f, 1.6f, 12), ink);
        return true;
    case eBallLaser:  // a ball firing both ways
        canvas.FillShape(EllipseShape(cx, cy, 3.0f, 3.0f, 16), ink);
        canvas.Line(cx - 10.0f, cy - 3.0f, cx - 4.5f, cy - 1.0f, ink);
        canvas.Line(cx + 4.5f, cy + 1.0f, cx + 10.0f, cy + 3.0f, ink);
        return true;
    case eSight:  // cross hairs
        canvas.StrokeShape(EllipseShape(cx, cy, 4.5f, 4.5f, 32), ink, 1.0f);
        canvas.Line(cx - 7.0f, cy, cx + 7.0f, cy, ink);
        canvas.Line(cx, cy - 6.5f, cx, cy + 6.5f, ink);
        return true;
    default:
        return false;
    }
}

void DrawSign(CCanvas& canvas, int sign)
{
    const float cx = float(kCapsuleWidth) / 2.0f;
    const float cy = float(kCapsuleHeight) / 2.0f;
    // Dark on the light pill.
    const CRgba ink = WithAlpha(Palette::Night, 0.95f);
    if (DrawWeaponSign(canvas, sign, cx, cy, ink))
        return;
    switch (sign) {
    case eExtraBall:
        canvas.FillShape(EllipseShape(cx - 4.0f, cy, 3.2f, 3.2f, 24), ink);
        canvas.Line(cx + 2.0f, cy, cx + 8.0f, cy, ink);
        canvas.Line(cx + 5.0f, cy - 3.0f, cx + 5.0f, cy + 3.0f, ink);
        break;
    case eSpecialty: {
        std::vector<CFPoint> star;
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 3.14159265f / 4.0f;
            const float r = (i % 2) ? 1.6f : 5.0f;
            star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        canvas.FillShape(PolygonShape(star), ink);
        break;
    }
    case eExpand:
        Arrow(canvas, cx - 7.0f, cy, 3.5f, -1.0f, false, ink);
        Arrow(canvas, cx + 7.0f, cy, 3.5f, 1.0f, false, ink);
        canvas.Line(cx - 5.0f, cy, cx + 5.0f, cy, ink);
        break;
    case eShrink:
        Arrow(canvas, cx - 4.0f, cy, 3.5f, 1.0f, false, ink);
        Arrow(canvas, cx + 4.0f, cy, 3.5f, -1.0f, false, ink);
        break;
    case eSlow:
        Arrow(canvas, cx, cy, 4.0f, 1.0f, true, ink);
        break;
    case eFast:
        Arrow(canvas, cx - 4.5f, cy, 3.5f, -1.0f, true, ink);
        Arrow(canvas, cx + 4.5f, cy, 3.5f, -1.0f, true, ink);
        break;
    case eGun:  // two barrels
        for (float dx : {-4.0f, 4.0f})
            canvas.FillShape(RoundedRectShape(cx + dx - 1.5f, cy - 5.0f, cx + dx + 1.5f, cy + 5.0f, 1.0f), ink);
        break;
    case eFreeze:  // a six-armed flake
        for (int i = 0; i < 3; ++i) {
            const float a = float(i) * 3.14159265f / 3.0f;
            canvas.Line(cx - 5.0f * std::cos(a), cy - 5.0f * std::sin(a), cx + 5.0f * std::cos(a),
                        cy + 5.0f * std::sin(a), ink);
        }
        break;
    case eBumper:  // a bar under a ball
        canvas.FillShape(RoundedRectShape(cx - 9.0f, cy + 2.5f, cx + 9.0f, cy + 5.0f, 1.0f), ink);
        canvas.FillShape(EllipseShape(cx, cy - 2.0f, 2.8f, 2.8f, 16), ink);
        break;
    case eHelper:  // a pod either side of the ship
        canvas.FillShape(RoundedRectShape(cx - 11.0f, cy - 2.5f, cx - 6.0f, cy + 2.5f, 1.0f), ink);
        canvas.FillShape(RoundedRectShape(cx - 4.0f, cy - 1.5f, cx + 4.0f, cy + 1.5f, 1.0f), ink);
        canvas.FillShape(RoundedRectShape(cx + 6.0f, cy - 2.5f, cx + 11.0f, cy + 2.5f, 1.0f), ink);
        break;
    case eBomb:  // a ball with a fuse
        canvas.FillShape(EllipseShape(cx - 1.0f, cy + 1.0f, 3.0f, 3.0f, 24), ink);
        canvas.Line(cx + 2.0f, cy - 2.0f, cx + 5.0f, cy - 5.0f, ink);
        break;
    case eBall:  // one ball
        canvas.FillShape(EllipseShape(cx, cy, 3.5f, 3.5f, 24), ink);
        break;
    case eFireBall:  // a ball under a flame
        canvas.FillShape(EllipseShape(cx - 3.0f, cy + 1.0f, 3.2f, 3.2f, 24), ink);
        canvas.FillShape(PolygonShape({{cx + 1.0f, cy + 4.0f}, {cx + 7.0f, cy + 4.0f}, {cx + 4.5f, cy - 5.0f}}), ink);
        break;
    case eRailBall:  // a ball on a rail
        canvas.FillShape(EllipseShape(cx, cy - 1.0f, 3.0f, 3.0f, 24), ink);
        canvas.Line(cx - 9.0f, cy + 4.0f, cx + 9.0f, cy + 4.0f, ink);
        break;
    case eAcidBall:  // a ball dripping
        canvas.FillShape(EllipseShape(cx, cy - 1.5f, 3.0f, 3.0f, 24), ink);
        for (float dx : {-2.0f, 2.0f})
            canvas.FillShape(EllipseShape(cx + dx, cy + 4.0f, 1.0f, 1.5f, 12), ink);
        break;
    case eConverterBall:  // a brick turning into balls
        canvas.FillShape(RoundedRectShape(cx - 9.0f, cy - 3.0f, cx - 2.0f, cy + 3.0f, 1.0f), ink);
        for (float dy : {-3.0f, 3.0f})
            canvas.FillShape(EllipseShape(cx + 5.0f, cy + dy, 1.8f, 1.8f, 16), ink);
        break;
    case eLightningBall:  // a bolt
        canvas.Line(cx + 3.0f, cy - 6.0f, cx - 2.0f, cy, ink);
        canvas.Line(cx - 2.0f, cy, cx + 2.0f, cy, ink);
        canvas.Line(cx + 2.0f, cy, cx - 3.0f, cy + 6.0f, ink);
        break;
    case eBlossomBall:  // petals round a ball
        canvas.FillShape(EllipseShape(cx, cy, 2.0f, 2.0f, 16), ink);
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 3.14159265f / 3.0f;
            canvas.FillShape(EllipseShape(cx + 5.0f * std::cos(a), cy + 5.0f * std::sin(a), 1.3f, 1.3f, 12), ink);
        }
        break;
    default:
        for (float dx : {-6.0f, 0.0f, 6.0f})
            canvas.FillShape(EllipseShape(cx + dx, cy, 2.3f, 2.3f, 16), ink);
        break;
    }
}

// Frame n: the pill, its sign, and a shine band that crosses it once over the animation.
template <int TKarma, int TSign, int TFrame>
void DrawCapsule(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const CRgba colour = KarmaColour(TKarma);
    const Kestrovar::CShape2D pill = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, h / 2.0f - 0.5f);
    FillShapeWithGradient(canvas, pill, 0.0f, h,
                          {{0.0f, Mix(colour, Palette::Ice, 0.5f)}, {0.45f, colour}, {1.0f, Scaled(colour, 0.7f)}});
    DrawSign(canvas, TSign);
    const float band = (w + 12.0f) * float(TFrame) / float(kCapsuleFrames) - 6.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const CRgba under = canvas.Get(x, y);
            if (under.a <= 0.0f)
                continue;
            const float d = float(x) - band + 0.4f * float(y);
            const float shine = std::exp(-d * d / 6.0f) * 0.55f;
            canvas.Set(x, y, WithAlpha(Mix(under, Palette::Ice, shine), under.a));
        }
    canvas.StrokeShape(pill, WithAlpha(Palette::Ink, 0.85f), 1.0f);
}

template <int TKarma, int TSign>
CSequenceRecipe Capsule(const char* name)
{
    return {std::string("Resources/Power Ups/Capsule ") + name,
            AnimationFrames<kCapsuleFrames>(
                "Capsule", kCapsuleWidth, kCapsuleHeight,
                [](auto frame) { return &DrawCapsule<TKarma, TSign, decltype(frame)::value>; }, kCollidableArt),
            {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}}};
}

// The specialty halo: a gold ellipse opening out around the ship and fading.
template <int TFrame>
void DrawSpecialtyHalo(CCanvas& canvas)
{
    const float t = float(TFrame) / 11.0f;
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    const float fade = 1.0f - t;
    const float rx = cx * (0.55f + 0.42f * t);
    const float ry = cy * (0.5f + 0.45f * t);
    canvas.StrokeShape(EllipseShape(cx, cy, rx, ry, 96), WithAlpha(Palette::Gold, 0.9f * fade), 2.5f);
    canvas.StrokeShape(EllipseShape(cx, cy, rx * 0.85f, ry * 0.8f, 96), WithAlpha(Palette::Sand, 0.5f * fade), 1.0f);
}

}  // namespace

std::vector<CSequenceRecipe> PowerUpSequences()
{
    return {
        Capsule<eGood, eExtraBall>("Extra Ball"),
        Capsule<eNeutral, eSpecialty>("Ship Specialty"),
        Capsule<eGood, eExpand>("Expand"),
        Capsule<eBad, eShrink>("Shrink"),
        Capsule<eGood, eSlow>("Slow"),
        Capsule<eBad, eFast>("Fast"),
        Capsule<eGood, eSplit>("Split Ball"),
        // The guns, the ship's gadgets and the types that undo or endanger.
        Capsule<eGood, eGun>("Laser Gun"),
        Capsule<eGood, eGun>("Big Gun"),
        Capsule<eGood, eGun>("Stinger Gun"),
        Capsule<eGood, eSplit>("Ball Splitter"),
        Capsule<eBad, eFreeze>("Freeze"),
        Capsule<eGood, eBumper>("Safety Bumper"),
        Capsule<eGood, eHelper>("Ship Helper"),
        Capsule<eBad, eBall>("Small Ball"),
        Capsule<eNeutral, eBall>("Normal Ball"),
        Capsule<eNeutral, eSpecialty>("Normal Ship"),
        Capsule<eGood, eExpand>("Ball Catcher"),
        Capsule<eBad, eBomb>("The Bomb"),
        Capsule<eBad, eBomb>("The Bomb Placed LOW POINTS"),
        // The ball effects.
        Capsule<eGood, eFireBall>("Fire Ball"),
        Capsule<eGood, eRailBall>("Rail Ball"),
        Capsule<eGood, eAcidBall>("Acid Ball"),
        Capsule<eGood, eConverterBall>("Converter Ball"),
        Capsule<eGood, eLightningBall>("Lightning Ball"),
        Capsule<eGood, eBomb>("Bomb Ball"),
        Capsule<eGood, eBlossomBall>("Blossom Ball"),
        {"Resources/Power Ups/Ship Specialty Overlay",
         AnimationFrames<12>("Halo", 100, 40, [](auto frame) { return &DrawSpecialtyHalo<decltype(frame)::value>; },
                             kTranslucentArt),
         {{"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        // The special weapons.
        Capsule<eGood, eBeam>("Nuclear Beam"),
        Capsule<eGood, eProbe>("Probe"),
        Capsule<eGood, eBallLaser>("Ball Laser"),
        Capsule<eGood, eSight>("Laser Sight"),
    };
}
