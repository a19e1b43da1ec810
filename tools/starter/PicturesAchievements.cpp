// The achievements' and trophies' pictures ("Achievements/<name>" and "Achievements/<name>
// Un-Earned"): a medal with the achievement's emblem, or for the three trophies a cup; the
// un-earned picture is the same shape cast in cold grey, its emblem only a faint outline. The
// trophy room tests the pointer against their pixels, so their frames stay plain 32-bit. Over the
// one under the pointer it draws "Achievements/Hover", a pulsing halo.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr float kPi = 3.14159265f;
// Medals follow this size, but DrawCup and the cup emblem use fixed heights, such as the foot
// ending at y 84, that suit 96 rows. Changing it alone would misplace the cups.
constexpr unsigned int kSize = 96;

// Where the emblem sits and the colour it is drawn in.
struct CEmblemPlace {
    // Emblems scale most of their measures by r. DrawBadge passes 48, 48, 24 for a medal and 48,
    // 32, 22 for a cup's bowl.
    float cx, cy, r;
    CRgba ink;
};

void Ring(CCanvas& canvas, float x, float y, float r, const CRgba& ink, float width)
{
    canvas.StrokeShape(EllipseShape(x, y, r, r, 48), ink, width);
}

void Disc(CCanvas& canvas, float x, float y, float r, const CRgba& ink)
{
    canvas.FillShape(EllipseShape(x, y, r, r, 48), ink);
}

// A brick split by a bolt fired from below.
void BrickShooterEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    const float w = p.r * 0.9f;
    canvas.FillShape(RoundedRectShape(p.cx - w, p.cy - p.r * 0.75f, p.cx + w, p.cy - p.r * 0.15f, 3.0f), p.ink);
    // The bolt's tip ends at 0.2 r above the centre, just past the brick's lower edge at 0.15 r,
    // so the two shapes touch.
    canvas.FillShape(PolygonShape({{p.cx - 3.0f, p.cy + p.r},
                                   {p.cx + 3.0f, p.cy + p.r},
                                   {p.cx + 1.5f, p.cy - p.r * 0.2f},
                                   {p.cx - 1.5f, p.cy - p.r * 0.2f}}),
                     p.ink);
    for (int spark = -1; spark <= 1; spark += 2)
        canvas.Line(p.cx, p.cy - p.r * 0.1f, p.cx + float(spark) * p.r * 0.6f, p.cy + p.r * 0.2f, p.ink);
}

// A capsule with three chevrons racing up beside it.
void PowerRushEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    canvas.FillShape(
        RoundedRectShape(p.cx - p.r * 0.3f, p.cy - p.r * 0.8f, p.cx + p.r * 0.3f, p.cy + p.r * 0.8f, p.r * 0.3f),
        p.ink);
    for (int i = 0; i < 3; ++i) {
        // The rows climb as i grows, since y runs downwards: with r = 24 they sit at 12, 1.2 and
        // -9.6 from the centre.
        const float y = p.cy + p.r * (0.5f - 0.45f * float(i));
        for (int side = -1; side <= 1; side += 2) {
            const float x = p.cx + float(side) * p.r * 0.7f;
            canvas.StrokeShape(PolygonShape({{x - 6.0f, y + 4.0f}, {x, y - 3.0f}, {x + 6.0f, y + 4.0f}}), p.ink, 2.0f);
        }
    }
}

// A ball with speed streaks trailing behind it.
void FastBallEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    Disc(canvas, p.cx + p.r * 0.35f, p.cy - p.r * 0.15f, p.r * 0.45f, p.ink);
    for (int i = 0; i < 3; ++i) {
        // The streaks lie at -0.45 r, -0.15 r and 0.15 r. The middle one starts further in, at
        // 0.85 r, and runs at the height of the ball's centre, its end just inside the ball.
        const float y = p.cy - p.r * 0.45f + float(i) * p.r * 0.3f;
        canvas.FillShape(
            RoundedRectShape(p.cx - p.r * (1.0f - 0.15f * float(i % 2)), y - 1.5f, p.cx - p.r * 0.05f, y + 1.5f, 1.5f),
            p.ink);
    }
}

// Five rings as on the playfield, three above and two below.
void RingsEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    const float r = p.r * 0.32f;
    // Centres in units of r. The outer rings reach 0.68 + 0.32 = 1.0, so the row spans the
    // emblem's full width before the stroke's thickness is added.
    const float positions[5][2] = {{-0.68f, -0.2f}, {0.0f, -0.2f}, {0.68f, -0.2f}, {-0.34f, 0.25f}, {0.34f, 0.25f}};
    for (const auto& at : positions)
        Ring(canvas, p.cx + at[0] * p.r, p.cy + at[1] * p.r, r, p.ink, 2.5f);
}

// A small sun with a planet on its orbit.
void SolarTravelerEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    Disc(canvas, p.cx, p.cy, p.r * 0.3f, p.ink);
    for (int ray = 0; ray < 8; ++ray) {
        const float a = float(ray) * kPi / 4.0f;
        canvas.Line(p.cx + std::cos(a) * p.r * 0.38f, p.cy + std::sin(a) * p.r * 0.38f, p.cx + std::cos(a) * p.r * 0.5f,
                    p.cy + std::sin(a) * p.r * 0.5f, p.ink);
    }
    // The orbit's alpha is a share of the ink's own, so it stays fainter than the sun in both
    // states: 0.45 becomes 0.36 on an un-earned medal.
    canvas.StrokeShape(EllipseShape(p.cx, p.cy, p.r * 0.95f, p.r * 0.7f, 64), WithAlpha(p.ink, p.ink.a * 0.8f), 1.5f);
    // The planet's offset has to satisfy the orbit's ellipse: (0.67 / 0.95)² + (0.5 / 0.7)² is
    // about 1.01. Change the orbit's radii and this point must move with them.
    Disc(canvas, p.cx + p.r * 0.67f, p.cy - p.r * 0.5f, p.r * 0.15f, p.ink);
}

// An hourglass.
void LongevityEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    const float w = p.r * 0.55f;
    const float h = p.r * 0.8f;
    // The corners run round the outline in order, passing the neck once on each side. The neck is
    // 4 pixels wide whatever the emblem's size.
    canvas.StrokeShape(PolygonShape({{p.cx - w, p.cy - h},
                                     {p.cx + w, p.cy - h},
                                     {p.cx + 2.0f, p.cy},
                                     {p.cx + w, p.cy + h},
                                     {p.cx - w, p.cy + h},
                                     {p.cx - 2.0f, p.cy}}),
                       p.ink, 2.5f);
    canvas.FillShape(PolygonShape({{p.cx - w * 0.6f, p.cy + h}, {p.cx + w * 0.6f, p.cy + h}, {p.cx, p.cy + h * 0.35f}}),
                     p.ink);
    // The falling sand ends at 0.4 h, slightly below the heap's tip at 0.35 h, so no gap shows
    // between them.
    canvas.Line(p.cx, p.cy, p.cx, p.cy + h * 0.4f, p.ink);
}

// A heart.
void BreathOfLifeEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    std::vector<CFPoint> heart;
    // Dividing by 64 without reaching it leaves out t = 2 pi, which would repeat the first point.
    for (int i = 0; i < 64; ++i) {
        const float t = float(i) / 64.0f * 2.0f * kPi;
        // The sine is negative for half the curve. The power accepts that only because the
        // exponent is a whole number; a fractional one would give NaN.
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) - 2.0f * std::cos(3.0f * t) - std::cos(4.0f * t);
        // The curve reaches 16 sideways and 17 at the lower tip, so dividing by 18 keeps the heart
        // within r. The y is subtracted because the curve points up while canvas rows run down.
        heart.push_back({p.cx + x * p.r / 18.0f, p.cy - y * p.r / 18.0f});
    }
    canvas.FillShape(PolygonShape(heart), p.ink);
}

// A padlock: the insane streak holds.
void StraightJacketEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    // The shackle is a whole ellipse from -0.7 r to 0.2 r. The body begins at -0.1 r, so the lower
    // part falls inside it and the arch stands out above.
    canvas.StrokeShape(EllipseShape(p.cx, p.cy - p.r * 0.25f, p.r * 0.38f, p.r * 0.45f, 48), p.ink, 3.0f);
    canvas.FillShape(
        RoundedRectShape(p.cx - p.r * 0.6f, p.cy - p.r * 0.1f, p.cx + p.r * 0.6f, p.cy + p.r * 0.75f, 4.0f), p.ink);
}

// Two linked rings: players playing together.
void HelpingHandEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    // The centres are 0.6 r apart and the radii add up to 0.9 r, so the outlines cross instead of
    // merely touching.
    Ring(canvas, p.cx - p.r * 0.3f, p.cy, p.r * 0.45f, p.ink, 3.0f);
    Ring(canvas, p.cx + p.r * 0.3f, p.cy, p.r * 0.45f, p.ink, 3.0f);
}

// An open brush circle: a level played with empty hands.
void ZenMasterEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    // A stroke has one width per call, so the circle is built from 56 short pieces, each starting
    // where the last one ended. The sweep of 1.8 pi leaves a gap of 36 degrees, and the width
    // swells from 1 at the start to 4 at piece 28 and thins again.
    for (int i = 0; i < 56; ++i) {
        const float a0 = 0.5f + float(i) / 56.0f * 1.8f * kPi;
        const float a1 = 0.5f + float(i + 1) / 56.0f * 1.8f * kPi;
        const float width = 1.0f + 3.0f * std::sin(float(i) / 56.0f * kPi);
        canvas.StrokeShape(PolygonShape({{p.cx + std::cos(a0) * p.r * 0.75f, p.cy + std::sin(a0) * p.r * 0.75f},
                                         {p.cx + std::cos(a1) * p.r * 0.75f, p.cy + std::sin(a1) * p.r * 0.75f}}),
                           p.ink, width);
    }
}

// Three balls in the air over an arc.
void JugglerEmblem(CCanvas& canvas, const CEmblemPlace& p)
{
    for (int i = 0; i < 3; ++i) {
        // Angles between pi and 2 pi have a negative sine, which is upwards here: 1.15 pi is on
        // the left, 1.5 pi at the top and 1.85 pi on the right. The centre is lowered by 0.3 r to
        // balance the emblem.
        const float a = kPi * (1.15f + 0.35f * float(i));
        Disc(canvas, p.cx + std::cos(a) * p.r * 0.7f, p.cy + 0.3f * p.r + std::sin(a) * p.r * 0.7f, p.r * 0.2f, p.ink);
    }
    std::vector<CFPoint> arc;
    for (int i = 0; i <= 24; ++i) {
        const float a = kPi * (1.05f + 0.9f * float(i) / 24.0f);
        arc.push_back({p.cx + std::cos(a) * p.r * 0.95f, p.cy + 0.3f * p.r + std::sin(a) * p.r * 0.95f});
    }
    // Stepping by two joins points 0-1, 2-3 and so on up to 22-23, which makes twelve dashes with
    // gaps between them.
    for (size_t i = 1; i < arc.size(); i += 2)
        canvas.Line(arc[i - 1].x, arc[i - 1].y, arc[i].x, arc[i].y, p.ink);
}

// A delta on the cup.
void DeltaMark(CCanvas& canvas, const CEmblemPlace& p)
{
    canvas.StrokeShape(PolygonShape({{p.cx, p.cy - p.r * 0.3f},
                                     {p.cx + p.r * 0.3f, p.cy + p.r * 0.22f},
                                     {p.cx - p.r * 0.3f, p.cy + p.r * 0.22f}}),
                       p.ink, 2.0f);
}

// A small ring on the cup.
void RingMark(CCanvas& canvas, const CEmblemPlace& p) { Ring(canvas, p.cx, p.cy, p.r * 0.25f, p.ink, 2.0f); }

// A star on the cup.
void StarMark(CCanvas& canvas, const CEmblemPlace& p)
{
    std::vector<CFPoint> star;
    for (int i = 0; i < 10; ++i) {
        // Starting at -pi / 2 puts the first tip straight up. Even points are tips and odd ones
        // notches, 36 degrees apart; with r = 22 their radii are about 7 and 2.9 pixels.
        const float a = -kPi / 2.0f + float(i) * kPi / 5.0f;
        const float r = (i % 2 ? 0.13f : 0.32f) * p.r;
        star.push_back({p.cx + std::cos(a) * r, p.cy + std::sin(a) * r});
    }
    canvas.FillShape(PolygonShape(star), p.ink);
}

// One achievement or trophy. The name becomes part of the item's path, so renaming a row renames
// its output folders.
struct CBadge {
    const char* m_Name;
    void (*m_Emblem)(CCanvas&, const CEmblemPlace&);
    uint32_t m_Metal;  // the medal's or cup's colour when earned
    // Chooses the shape, and with it the emblem's place and its earned ink.
    bool m_Cup;
};

// AddBadges takes its indices from this table's size, so a new row needs no other change to get
// both its pictures.
const CBadge kBadges[] = {
    {"Brick Shooter", &BrickShooterEmblem, 0xE8734A, false},
    {"Power Rush", &PowerRushEmblem, 0x6FD36A, false},
    {"Fast Ball Special", &FastBallEmblem, 0x4FA8F0, false},
    {"Hoard of the Rings", &RingsEmblem, 0xF4C35A, false},
    {"Solar Traveler", &SolarTravelerEmblem, 0xF29E38, false},
    {"Longevity", &LongevityEmblem, 0x2FD0C8, false},
    {"Amazing Breath of Life", &BreathOfLifeEmblem, 0xE0577A, false},
    {"Straight Jacket", &StraightJacketEmblem, 0x9B6BE0, false},
    {"Helping Hand", &HelpingHandEmblem, 0x58C2A0, false},
    {"Power-Up Zen Master", &ZenMasterEmblem, 0xC9D6E8, false},
    {"Frantic Juggler", &JugglerEmblem, 0xB23A86, false},
    {"World Cup", &StarMark, 0xF4C35A, true},
    {"Delta Cup", &DeltaMark, 0xB8C8DE, true},
    {"Ring Trophy", &RingMark, 0xE9B04A, true},
};

// The medal: a rim, a face shaded from light to dark metal, a soft shine at the top left.
void DrawMedal(CCanvas& canvas, const CRgba& metal, bool earned)
{
    const float c = float(kSize) / 2.0f;
    const float r = c - 5.0f;
    // The shadow has its own layer so that the blur softens nothing else, and it is composited
    // first so that the metal covers its middle.
    auto shadow = NewLayer(canvas, "shadow");
    Disc(*shadow, c + 2.0f, c + 3.0f, r, WithAlpha(Palette::Ink, 0.6f));
    shadow->Blur(3.0f);
    Composite(canvas, *shadow, 1.0f, false);
    FillShapeWithGradient(canvas, EllipseShape(c, c, r, r, 96), c - r, c + r,
                          {{0.0f, Mix(metal, Palette::Ice, 0.45f)}, {1.0f, Scaled(metal, 0.45f)}});
    // The rim and the face use the same range, 5 to 91, with opposite ramps: the rim darkens
    // downwards while the face lightens, which makes the face look sunken.
    FillShapeWithGradient(canvas, EllipseShape(c, c, r - 6.0f, r - 6.0f, 96), c - r, c + r,
                          {{0.0f, Scaled(metal, 0.55f)}, {1.0f, Mix(metal, Palette::Ice, 0.25f)}});
    Ring(canvas, c, c, r - 6.0f, Scaled(metal, 0.35f), 1.5f);
    if (earned) {
        auto shine = NewLayer(canvas, "shine");
        shine->FillShape(EllipseShape(c - r * 0.35f, c - r * 0.45f, r * 0.35f, r * 0.18f, 32),
                         WithAlpha(Palette::Ice, 0.35f));
        shine->Blur(2.0f);
        Composite(canvas, *shine, 1.0f, true);
    }
}

// The cup: a bowl on a stem and a foot, two handles.
void DrawCup(CCanvas& canvas, const CRgba& metal)
{
    const float c = float(kSize) / 2.0f;
    auto shadow = NewLayer(canvas, "shadow");
    shadow->FillShape(EllipseShape(c, 86.0f, 26.0f, 5.0f, 48), WithAlpha(Palette::Ink, 0.7f));
    shadow->Blur(2.5f);
    Composite(canvas, *shadow, 1.0f, false);
    // Bowl, stem and foot share these stops, but each call spreads them over its own height, so
    // every part runs from light to dark.
    const std::vector<CGradientStop> shade = {
        {0.0f, Mix(metal, Palette::Ice, 0.5f)}, {0.5f, metal}, {1.0f, Scaled(metal, 0.45f)}};
    // The handles are centred on the bowl's sides and must be drawn before it, so that the bowl
    // hides their inner halves.
    for (int side = -1; side <= 1; side += 2)
        canvas.StrokeShape(EllipseShape(c + float(side) * 27.0f, 30.0f, 10.0f, 12.0f, 48), Scaled(metal, 0.75f), 4.0f);
    std::vector<CFPoint> bowl = {{c - 27.0f, 12.0f}, {c + 27.0f, 12.0f}};
    // The points continue from the top right corner: angle 0 is the right side at y 30, then the
    // bottom at y 56, then the left side. Walking the other way would make the outline cross
    // itself.
    for (int i = 0; i <= 16; ++i) {
        const float a = float(i) / 16.0f * kPi;
        bowl.push_back({c + std::cos(a) * 27.0f, 30.0f + std::sin(a) * 26.0f});
    }
    FillShapeWithGradient(canvas, PolygonShape(bowl), 12.0f, 56.0f, shade);
    canvas.FillShape(EllipseShape(c, 12.0f, 27.0f, 4.0f, 48), Scaled(metal, 0.4f));
    // The stem starts at 55, one row above the bowl's lowest point, to leave no seam.
    FillShapeWithGradient(canvas, RoundedRectShape(c - 4.0f, 55.0f, c + 4.0f, 72.0f, 2.0f), 55.0f, 72.0f, shade);
    FillShapeWithGradient(canvas, RoundedRectShape(c - 18.0f, 72.0f, c + 18.0f, 84.0f, 3.0f), 72.0f, 84.0f, shade);
}

// A recipe's draw function is a plain pointer taking only the canvas, so the row and the state are
// template arguments, giving each picture its own function.
template <int I, bool Earned>
void DrawBadge(CCanvas& canvas)
{
    const CBadge& badge = kBadges[I];
    const CRgba metal = Earned ? Hex(badge.m_Metal) : Mix(Palette::Slate, Palette::Steel, 0.35f);
    // An earned cup carries a dark shade of its own metal and an earned medal a pale ink.
    // Un-earned ones share one translucent ink, as they share one metal.
    const CRgba ink =
        Earned ? (badge.m_Cup ? Scaled(Hex(badge.m_Metal), 0.35f) : Palette::Ice) : WithAlpha(Palette::Steel, 0.45f);
    if (badge.m_Cup) {
        DrawCup(canvas, metal);
        badge.m_Emblem(canvas, {float(kSize) / 2.0f, 32.0f, 22.0f, ink});
    } else {
        DrawMedal(canvas, metal, Earned);
        badge.m_Emblem(canvas, {float(kSize) / 2.0f, float(kSize) / 2.0f, 24.0f, ink});
    }
}

// The halo: a soft ring of the interface's accent round the badge, with four sparks that turn
// as it pulses.
constexpr unsigned int kHoverSize = 112;
// Serves both as the number of frames made and as the divisor of the phase, so the loop still
// closes if it changes.
constexpr int kHoverFrames = 8;

template <int F>
void DrawHover(CCanvas& canvas)
{
    const float c = float(kHoverSize) / 2.0f;
    // The phase stops at 7/8, as a frame at 1 would repeat frame 0. The pulse is 1 at frame 0, 0.5
    // at frame 2 and 0 at frame 4.
    const float phase = float(F) / float(kHoverFrames);
    const float pulse = 0.5f + 0.5f * std::cos(phase * 2.0f * kPi);
    auto glow = NewLayer(canvas, "glow");
    Ring(*glow, c, c, 49.0f, WithAlpha(Palette::Teal, 0.55f + 0.35f * pulse), 5.0f);
    glow->Blur(3.0f + 2.0f * pulse);
    Composite(canvas, *glow, 1.0f, false);
    Ring(canvas, c, c, 49.0f, WithAlpha(Palette::Ice, 0.5f + 0.3f * pulse), 1.5f);
    for (int spark = 0; spark < 4; ++spark) {
        // One cycle turns the sparks by only a quarter, 11.25 degrees a frame. Each then stands
        // where its neighbour began, so the loop has no jump.
        const float a = phase * kPi / 2.0f + float(spark) * kPi / 2.0f;
        const float x = c + std::cos(a) * 49.0f;
        const float y = c + std::sin(a) * 49.0f;
        // At full pulse r is 3.5 and a spark's arm 7 pixels long, which from radius 49 reaches
        // exactly the edge of the canvas at 56. Larger sparks would be cut off.
        const float r = 2.0f + 1.5f * pulse;
        // Two thin diamonds, one lying and one upright, cross to make a four-pointed spark.
        canvas.FillShape(PolygonShape({{x - r * 2.0f, y}, {x, y - r * 0.6f}, {x + r * 2.0f, y}, {x, y + r * 0.6f}}),
                         Palette::Ice);
        canvas.FillShape(PolygonShape({{x, y - r * 2.0f}, {x + r * 0.6f, y}, {x, y + r * 2.0f}, {x - r * 0.6f, y}}),
                         Palette::Ice);
    }
}

// The fold over the comma runs from left to right, so the recipes follow the table's order, each
// earned one directly before its un-earned twin.
template <size_t... I>
void AddBadges(std::vector<CSequenceRecipe>& out, std::index_sequence<I...>)
{
    using T = CImageFileType;
    auto add = [&out](const char* name, void (*earned)(CCanvas&), void (*unEarned)(CCanvas&)) {
        // For "World Cup" WriteSequence turns this item into the folder
        // "Resources/Achievements/-World Cup", holding Badge.TGA, Badge.txt and Properties.txt.
        const std::string item = std::string("Resources/Achievements/") + name;
        // The options are passed twice: the inner set goes to the frame's own file, the outer one
        // to the sequence's properties.
        out.push_back({item, {{"Badge", kSize, kSize, T::eTGA, earned, kCollidableArt}}, kCollidableArt});
        out.push_back(
            {item + " Un-Earned", {{"Badge", kSize, kSize, T::eTGA, unEarned, kCollidableArt}}, kCollidableArt});
    };
    (add(kBadges[I].m_Name, &DrawBadge<int(I), true>, &DrawBadge<int(I), false>), ...);
}

}  // namespace

std::vector<CSequenceRecipe> AchievementSequences()
{
    std::vector<CSequenceRecipe> out;
    AddBadges(out, std::make_index_sequence<std::size(kBadges)>{});
    // The frames are named "Hover 0" to "Hover 7". The lambda reads the frame number from its
    // argument's type, since a template argument must be known at compile time.
    out.push_back(
        {"Resources/Achievements/Hover",
         AnimationFrames<kHoverFrames>(
             "Hover", kHoverSize, kHoverSize, [](auto f) { return &DrawHover<decltype(f)::value>; }, kTranslucentArt),
         kTranslucentArt});
    return out;
}
