// The rings' art, sounds and style sheets: a thick ring turning about its upright axis, warm gold
// for a ring still to find and cool silver for one already found, a burst of sparkles when a ball
// takes one, a bright chime for each ring (silver or gold) and a rising run when the level's rings are complete.
#include <algorithm>
#include <cmath>

#include "Rings.h"

namespace {

constexpr unsigned int kRingSize = 24;
constexpr int kSpinFrames = 8;
constexpr int kSparkleFrames = 6;

struct CRingColours {
    CRgba m_Rim;
    CRgba m_Body;
    CRgba m_Shine;
};

constexpr CRingColours kGold = {Hex(0x8A5A14), Palette::Gold, Hex(0xFFF1C4)};
constexpr CRingColours kSilver = {Hex(0x4A5670), Hex(0xC9D4E6), Palette::Ice};

// One frame of a ring seen at the frame's angle of its turn: narrow edge-on, round face-on.
void DrawSpinningRing(CCanvas& canvas, int frame, const CRingColours& colours)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float turn = std::fabs(std::cos(float(frame) * 3.1415927f / float(kSpinFrames)));
    const float rx = std::max(1.5f, (c - 2.5f) * turn);
    const float ry = c - 2.5f;
    canvas.StrokeShape(EllipseShape(c, c, rx, ry, 48), colours.m_Rim, 4.6f);
    canvas.StrokeShape(EllipseShape(c, c, rx, ry, 48), colours.m_Body, 3.0f);
    canvas.StrokeShape(EllipseShape(c - 0.7f, c - 1.0f, std::max(0.8f, rx - 1.0f), ry - 1.0f, 48),
                       WithAlpha(colours.m_Shine, 0.85f), 0.9f);
}

template <int TFrame>
void DrawGoldRing(CCanvas& canvas)
{
    DrawSpinningRing(canvas, TFrame, kGold);
}

template <int TFrame>
void DrawSilverRing(CCanvas& canvas)
{
    DrawSpinningRing(canvas, TFrame, kSilver);
}

// The sparkle of a taken ring: eight glints flying out and fading, a soft flash in the middle.
template <int TFrame>
void DrawRingSparkle(CCanvas& canvas)
{
    const float c = float(canvas.Width()) * 0.5f;
    const float t = float(TFrame + 1) / float(kSparkleFrames);
    const float fade = 1.0f - t * t;
    canvas.FillShape(EllipseShape(c, c, c * 0.45f * (1.0f - t) + 1.0f, c * 0.45f * (1.0f - t) + 1.0f),
                     WithAlpha(Hex(0xFFF1C4), 0.7f * fade));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f + 0.3f;
        const float r = c * (0.25f + 0.65f * t);
        const float x = c + std::cos(a) * r;
        const float y = c + std::sin(a) * r;
        const float size = 1.8f * (1.0f - 0.5f * t);
        canvas.FillShape(PolygonShape({CFPoint(x, y - size * 2.0f), CFPoint(x + size * 0.6f, y),
                                       CFPoint(x, y + size * 2.0f), CFPoint(x - size * 0.6f, y)}),
                         WithAlpha(i % 2 == 0 ? Palette::Gold : Palette::Ice, fade));
    }
}

std::vector<COverride> WithSpeed(const std::vector<COverride>& options, const char* framesPerSecond)
{
    std::vector<COverride> with = options;
    with.push_back({"Frames Per Second", framesPerSecond});
    return with;
}

}  // namespace

std::vector<CSequenceRecipe> RingSequences()
{
    return {
        {"Resources/Bricks/Ring Gold",
         AnimationFrames<kSpinFrames>(
             "Ring", kRingSize, kRingSize, [](auto f) { return &DrawGoldRing<decltype(f)::value>; }, kCollidableArt),
         WithSpeed(kCollidableArt, "12")},
        {"Resources/Bricks/Ring Silver",
         AnimationFrames<kSpinFrames>(
             "Ring", kRingSize, kRingSize, [](auto f) { return &DrawSilverRing<decltype(f)::value>; }, kCollidableArt),
         WithSpeed(kCollidableArt, "12")},
        {"Resources/Bricks/Ring Sparkle",
         AnimationFrames<kSparkleFrames>(
             "Sparkle", 40, 40, [](auto f) { return &DrawRingSparkle<decltype(f)::value>; }, kTranslucentArt),
         WithSpeed(kTranslucentArt, "20")},
    };
}

std::vector<CSoundRecipe> RingSoundRecipes()
{
    const CEnvelope bell{0.001f, 0.08f, 0.3f, 0.15f};
    // A gold ring: two bright bell notes a fourth apart.
    CVoice low = Note(CWave::eSine, 88.0f, 0.0f, 0.12f, 0.6f, bell);
    CVoice high = Note(CWave::eSine, 93.0f, 0.06f, 0.22f, 0.6f, bell);
    CVoice air = Note(CWave::eTriangle, 100.0f, 0.06f, 0.2f, 0.2f, bell);
    // Every ring of the level: a quick rising run over a held fifth.
    CVoice run = Arpeggio(CWave::eSquare, 79.0f, {0.0f, 4.0f, 7.0f, 12.0f, 16.0f}, 14.0f, 0.0f, 0.6f, 0.4f,
                          CEnvelope{0.003f, 0.06f, 0.5f, 0.15f});
    run.m_Duty = 0.3f;
    run.m_Cutoff = 4500.0f;
    CVoice fifth = Note(CWave::eTriangle, 67.0f, 0.0f, 0.7f, 0.35f, CEnvelope{0.01f, 0.1f, 0.6f, 0.25f});
    // Every ring of a level set: a slow bell fanfare.
    CVoice fanfare = Arpeggio(CWave::eSine, 76.0f, {0.0f, 7.0f, 12.0f, 16.0f, 19.0f, 24.0f}, 4.0f, 0.0f, 1.8f, 0.55f,
                              CEnvelope{0.002f, 0.15f, 0.4f, 0.3f});
    CVoice shimmer = Note(CWave::eTriangle, 100.0f, 0.9f, 1.2f, 0.25f, CEnvelope{0.05f, 0.2f, 0.5f, 0.4f});
    shimmer.m_VibratoRate = 7.0f;
    shimmer.m_VibratoDepth = 0.3f;
    CVoice pad = Note(CWave::eTriangle, 52.0f, 0.0f, 2.2f, 0.45f, CEnvelope{0.05f, 0.3f, 0.7f, 0.5f});
    return {
        {"Sounds/Ring Pickup.wav", 0.3f, {low, high, air}},
        {"Sounds/All Rings Collected.wav", 0.75f, {run, fifth}},
        {"Sounds/Completed Ring Game.wav", 2.2f, {fanfare, shimmer, pad}},
    };
}

std::vector<CObjectRecord> RingRecords()
{
    return {
        {"CBrickStyleSheetCoin",
         DesignerStyleSheetPath("Coin"),
         {{"Name", "Ring"},
          {"Description", "A gold ring: balls fly through it and collect it. Find all five of a level for a bonus."},
          {"Editor Button Sequence", "Bricks/Ring Gold"},
          {"Score", "100"},
          {"Primary Sequence", "Bricks/Ring Gold"},
          {"Pickup Sound", "Ring Pickup.wav"},
          {"Pickup Seq", "Bricks/Ring Sparkle"},
          {"Is Gold", "1"},
          {"Got All Coins On Level Sound", "All Rings Collected.wav"}}},
        {"CBrickStyleSheetCoin",
         "Resources/Brick Style Sheets/CoinSilver.BrickStyleSheet.txt",
         {{"Name", "Silver Ring"},
          {"Description", "A ring already found: it gives its points but no ring."},
          {"Editor Button Sequence", "Bricks/Ring Silver"},
          {"Score", "100"},
          {"Primary Sequence", "Bricks/Ring Silver"},
          // The gold ring's sound: the level preloads it, and a ring turns silver during play.
          {"Pickup Sound", "Ring Pickup.wav"},
          {"Pickup Seq", "Bricks/Ring Sparkle"},
          {"Is Gold", "0"}}},
    };
}
