// The slot machine's art, sounds and style sheet: a dark curved reel well behind a gold bezel
// with two lamps, a reel strip whose ribs scroll with the symbols, a dim dash for the empty
// slot, and a burst of gold rays when a group matches.
#include <cmath>
#include <string>

#include "SlotMachines.h"
#include "StarterAreas.h"

namespace {

constexpr unsigned int kBrickWidth = 40;
constexpr unsigned int kBrickHeight = 24;
// One symbol per 24 pixels of reel: the strip reaches a symbol beyond the window either way.
constexpr unsigned int kStripHeight = 72;
constexpr int kSymbolSpacing = 24;
constexpr int kJackpotFrames = 6;

// The reel well: a cylinder lit in the middle, dark at the top and bottom edges.
void DrawReelWell(CCanvas& canvas)
{
    canvas.VerticalGradient({{0.0f, Palette::Ink}, {0.5f, Mix(Palette::Slate, Palette::Steel, 0.35f)}, {1.0f, Palette::Ink}});
}

// The strip: faint rails down both sides and a rib between every two symbols.
void DrawReelStrip(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (float x : {3.0f, w - 4.0f})
        canvas.FillShape(RoundedRectShape(x, 0.0f, x + 1.0f, h, 0.0f), WithAlpha(Palette::Steel, 0.35f));
    for (int y = 0; y <= int(h); y += kSymbolSpacing)
        canvas.FillShape(RoundedRectShape(4.0f, float(y) - 0.5f, w - 4.0f, float(y) + 0.5f, 0.0f),
                         WithAlpha(Palette::Ice, 0.3f));
}

// The empty slot: a dim rounded dash.
void DrawBlankSymbol(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(w / 2.0f - 8.0f, h / 2.0f - 1.5f, w / 2.0f + 8.0f, h / 2.0f + 1.5f, 1.5f),
                     WithAlpha(Palette::Steel, 0.6f));
}

// The bezel: a gold frame round a window the reel shows through, a red lamp either side.
void DrawBezel(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D outer = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4.0f);
    canvas.StrokeShape(outer, Palette::Gold, 3.0f);
    canvas.StrokeShape(outer, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    canvas.StrokeShape(RoundedRectShape(2.5f, 3.5f, w - 2.5f, h - 3.5f, 2.0f), WithAlpha(Palette::Ember, 0.8f), 1.0f);
    for (float x : {1.5f, w - 1.5f}) {
        canvas.FillShape(EllipseShape(x, h / 2.0f, 1.8f, 3.0f), Hex(0xD9443A));
        canvas.FillShape(EllipseShape(x, h / 2.0f - 1.0f, 0.8f, 1.0f), WithAlpha(Palette::Ice, 0.8f));
    }
}

// The jackpot: gold rays growing out of the machine and fading, one frame of six.
template <int TFrame>
void DrawJackpot(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float t = float(TFrame + 1) / float(kJackpotFrames);
    const float fade = 1.0f - t * t;
    const float reach = 0.35f + 0.65f * t;
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 6.2831855f / 12.0f + t * 0.4f;
        const float length = (i % 2 == 0 ? 1.0f : 0.7f) * reach;
        const float cx = w / 2.0f;
        const float cy = h / 2.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        canvas.FillShape(PolygonShape({CFPoint(cx - s * 1.5f, cy + c * 1.5f), CFPoint(cx + c * cx * length, cy + s * cy * length),
                                       CFPoint(cx + s * 1.5f, cy - c * 1.5f)}),
                         WithAlpha(Palette::Gold, 0.85f * fade));
    }
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 2.4f + float(TFrame) * 0.7f;
        canvas.FillShape(EllipseShape(w / 2.0f + std::cos(a) * w * 0.4f * reach, h / 2.0f + std::sin(a) * h * 0.4f * reach,
                                      1.5f, 1.5f),
                         WithAlpha(Palette::Ice, fade));
    }
}

std::vector<COverride> WithSpeed(const std::vector<COverride>& options, const char* framesPerSecond)
{
    std::vector<COverride> with = options;
    with.push_back({"Frames Per Second", framesPerSecond});
    return with;
}

}  // namespace

std::vector<CSequenceRecipe> SlotMachineSequences()
{
    return {
        {"Resources/Bricks/Slot Machine",
         {{"Slot Machine", kBrickWidth, kBrickHeight, CImageFileType::eTGA, &DrawReelWell, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Slot Machine Strip",
         {{"Strip", kBrickWidth, kStripHeight, CImageFileType::eTGA, &DrawReelStrip, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Slot Machine Blank",
         {{"Blank", 36, 16, CImageFileType::eTGA, &DrawBlankSymbol, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Slot Machine Bezel",
         {{"Bezel", kBrickWidth, kBrickHeight, CImageFileType::eTGA, &DrawBezel, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Slot Machine Jackpot",
         AnimationFrames<kJackpotFrames>("Jackpot", 64, 40, [](auto f) { return &DrawJackpot<decltype(f)::value>; },
                                         kTranslucentArt),
         WithSpeed(kTranslucentArt, "15")},
    };
}

std::vector<CSoundRecipe> SlotMachineSoundRecipes()
{
    // The turn: a ratchet of three quick clicks.
    std::vector<CVoice> clicks;
    for (int i = 0; i < 3; ++i) {
        CVoice click = Note(CWave::eSquare, 84.0f - float(i) * 2.0f, float(i) * 0.09f, 0.03f, 0.5f,
                            CEnvelope{0.0005f, 0.01f, 0.2f, 0.01f});
        click.m_Duty = 0.25f;
        click.m_Cutoff = 3000.0f;
        clicks.push_back(click);
    }
    // A hit that does nothing: a dull clank.
    CVoice clank = Note(CWave::eTriangle, 50.0f, 0.0f, 0.15f, 0.7f, CEnvelope{0.0005f, 0.04f, 0.2f, 0.08f});
    CVoice clankNoise = Note(CWave::eNoise, 2000.0f, 0.0f, 0.05f, 0.3f, CEnvelope{0.0005f, 0.02f, 0.0f, 0.02f});
    clankNoise.m_Cutoff = 1500.0f;
    // The match: a bright rising arpeggio over a held fifth.
    CVoice jackpot = Arpeggio(CWave::eSquare, 72.0f, {0.0f, 4.0f, 7.0f, 12.0f}, 16.0f, 0.0f, 0.7f, 0.45f,
                              CEnvelope{0.005f, 0.1f, 0.7f, 0.2f});
    jackpot.m_Duty = 0.3f;
    CVoice fifth = Note(CWave::eTriangle, 60.0f, 0.0f, 0.7f, 0.35f, CEnvelope{0.01f, 0.1f, 0.6f, 0.25f});
    CVoice top = Note(CWave::eSine, 79.0f, 0.0f, 0.7f, 0.25f, CEnvelope{0.01f, 0.1f, 0.6f, 0.25f});
    // The drop: a falling whistle.
    CVoice drop = Note(CWave::eSine, 88.0f, 0.0f, 0.3f, 0.6f, CEnvelope{0.002f, 0.05f, 0.6f, 0.1f});
    drop.m_EndFrequency = NoteFrequency(64.0f);
    return {
        {"Sounds/Slot Machine Turn.wav", 0.25f, clicks},
        {"Sounds/Slot Machine Clank.wav", 0.15f, {clank, clankNoise}},
        {"Sounds/Slot Machine Jackpot.wav", 0.7f, {jackpot, fifth, top}},
        {"Sounds/Slot Machine Drop.wav", 0.3f, {drop}},
    };
}

std::vector<CObjectRecord> SlotMachineRecords()
{
    return {
        {"CBrickStyleSheetLottery",
         DesignerStyleSheetPath("Slot Machine"),
         {{"Name", "Slot Machine"},
          {"Description",
           "Each hit turns its reel; when every machine of its group shows the same power-up, that "
           "power-up drops and the machines break."},
          {"Editor Button Sequence", "Bricks/Slot Machine Bezel"},
          {"Score", "100"},
          {"Primary Sequence", "Bricks/Slot Machine"},
          BrickTutorialKeys("Slot Machine").front(),
          {"Film Strip Layer", "Bricks/Slot Machine Strip"},
          {"Blank Power Up Layer", "Bricks/Slot Machine Blank"},
          {"Brick Layer", "Bricks/Slot Machine Bezel"},
          {"Group Name", "Slots"},
          {"Default Lottery List", "Array\n{\nItem Count=3\nPowerup=Fire Ball\nPowerup=!None\nPowerup=Expand\n}"},
          {"Change Powerup Sound Index", "Slot Machine Turn.wav"},
          {"Match Made Sequence", "Bricks/Slot Machine Jackpot"},
          {"Match Made Sound Index", "Slot Machine Jackpot.wav"},
          {"Indestructible Sound Index", "Slot Machine Clank.wav"},
          {"Drop Powerup Sound Index", "Slot Machine Drop.wav"},
          {"Distance Between Power Up Centers", std::to_string(kSymbolSpacing)}}},
    };
}
