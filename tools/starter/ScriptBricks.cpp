// The art and records of the bricks and plug-ins that exist for level scripts: the switch (an
// idle lever tile and its six-frame flip), the position marker (a crosshair only the editor
// shows), the speed-up overlay (chevrons running up), the poisoned look's mask and overlay, and
// the particle trail a speed-up gives the ball; the style sheets "Switch" and "Position Marker".
// The starter levels' scripts that use them are in ScriptLevels.cpp.
#include <cmath>
#include <string>

#include "Pictures.h"
#include "ScriptBricks.h"

namespace {

const std::vector<COverride> kBrickArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};

// A steel plate with a slot and a lever at the angle (radians from straight up), its knob lit in
// the colour.
void DrawLever(CCanvas& canvas, float angle, const CRgba& knob)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const Kestrovar::CShape2D plate = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.0f);
    FillShapeWithGradient(canvas, plate, 0.0f, h, {{0.0f, Palette::Steel}, {1.0f, Palette::Slate}});
    canvas.StrokeShape(plate, WithAlpha(Palette::Ink, 0.9f), 1.0f);
    const Kestrovar::CShape2D slot = RoundedRectShape(w / 2.0f - 9.0f, h - 8.0f, w / 2.0f + 9.0f, h - 4.0f, 2.0f);
    canvas.FillShape(slot, WithAlpha(Palette::Ink, 0.85f));
    const float baseX = w / 2.0f;
    const float baseY = h - 6.0f;
    const float tipX = baseX + std::sin(angle) * 12.0f;
    const float tipY = baseY - std::cos(angle) * 12.0f;
    for (float dx : {-0.6f, 0.0f, 0.6f})
        canvas.Line(baseX + dx, baseY, tipX + dx, tipY, Palette::Ice);
    canvas.FillShape(EllipseShape(tipX, tipY, 3.2f, 3.2f), knob);
    canvas.StrokeShape(EllipseShape(tipX, tipY, 3.2f, 3.2f), WithAlpha(Palette::Ink, 0.9f), 0.8f);
}

void DrawSwitchIdle(CCanvas& canvas) { DrawLever(canvas, -0.7f, Palette::Ember); }

// The flip: the lever swings from left to right while its knob warms from ember to teal.
template <int TFrame>
void DrawSwitchFlip(CCanvas& canvas)
{
    const float t = float(TFrame) / 5.0f;
    DrawLever(canvas, -0.7f + 1.4f * t, Mix(Palette::Ember, Palette::Teal, t));
}

// A thin crosshair in a ring: where a script's named point lies.
void DrawMarker(CCanvas& canvas)
{
    const float cx = float(canvas.Width()) / 2.0f;
    const float cy = float(canvas.Height()) / 2.0f;
    canvas.StrokeShape(EllipseShape(cx, cy, 7.0f, 7.0f), WithAlpha(Palette::Teal, 0.9f), 1.2f);
    canvas.Line(cx - 11.0f, cy, cx + 11.0f, cy, Palette::Teal);
    canvas.Line(cx, cy - 11.0f, cx, cy + 11.0f, Palette::Teal);
}

// Two gold chevrons climbing the brick, one frame of four.
template <int TFrame>
void DrawSpeedUp(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (int i = 0; i < 2; ++i) {
        const float y = std::fmod(h - float(TFrame) * 3.0f - float(i) * 12.0f + 2.0f * h, h);
        const std::vector<CFPoint> chevron = {CFPoint(w / 2.0f - 8.0f, y + 4.0f), CFPoint(w / 2.0f, y - 2.0f),
                                              CFPoint(w / 2.0f + 8.0f, y + 4.0f), CFPoint(w / 2.0f + 8.0f, y + 7.0f),
                                              CFPoint(w / 2.0f, y + 1.0f),        CFPoint(w / 2.0f - 8.0f, y + 7.0f)};
        canvas.FillShape(PolygonShape(chevron), WithAlpha(Palette::Gold, 0.75f));
    }
}

// The poisoned look: the mask eats ragged holes that drift; the overlay tints what is left a
// sickly green with bubbles.
template <int TFrame>
void DrawPoisonMask(CCanvas& canvas)
{
    for (int y = 0; y < int(canvas.Height()); ++y)
        for (int x = 0; x < int(canvas.Width()); ++x) {
            const float n = FractalNoise(float(x) * 0.18f + float(TFrame) * 0.9f, float(y) * 0.18f, 0x50150Au, 3);
            canvas.Set(x, y, WithAlpha(Palette::Ice, n < 0.3f ? 0.35f : 1.0f));
        }
}

template <int TFrame>
void DrawPoisonOverlay(CCanvas& canvas)
{
    canvas.Fill(Hex(0x4FBF3A, 0.55f));
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (int i = 0; i < 4; ++i) {
        const float x = std::fmod(float(i) * 11.0f + 5.0f, w);
        const float y = std::fmod(h - float(TFrame) * 2.5f - float(i) * 6.0f + 2.0f * h, h);
        canvas.StrokeShape(EllipseShape(x, y, 2.2f, 2.2f), Hex(0xC8FF9A, 0.9f), 0.8f);
    }
}

}  // namespace

std::vector<CSequenceRecipe> ScriptBrickSequences()
{
    return {
        {"Resources/Bricks/Switch", {{"Switch", 40, 24, CImageFileType::eTGA, &DrawSwitchIdle, kBrickArt}}, kBrickArt},
        {"Resources/Bricks/Switch Flip",
         AnimationFrames<6>("Flip", 40, 24, [](auto f) { return &DrawSwitchFlip<decltype(f)::value>; }, kBrickArt),
         {{"Frames Per Second", "20"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}}},
        {"Resources/Bricks/Position Marker", {{"Marker", 40, 24, CImageFileType::eTGA, &DrawMarker, kTranslucentArt}},
         kTranslucentArt},
        {"Resources/Bricks/Speed Up",
         AnimationFrames<4>("Speed Up", 40, 24, [](auto f) { return &DrawSpeedUp<decltype(f)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "12"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Effects/Poison Mask",
         AnimationFrames<4>("Mask", 40, 24, [](auto f) { return &DrawPoisonMask<decltype(f)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
        {"Resources/Effects/Poison Overlay",
         AnimationFrames<4>("Overlay", 40, 24, [](auto f) { return &DrawPoisonOverlay<decltype(f)::value>; },
                            kTranslucentArt),
         {{"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
    };
}

std::vector<CObjectRecord> ScriptBrickRecords()
{
    return {
        {"CParticleGeneratorInfo",
         "Resources/Effects/Particle Generators/Speed Up Trail.PGen",
         {{"Particles", "2"},
          {"Velocity", "20"},
          {"Cone Angle", "0.698131701"},
          {"Particle Types",
           std::vector<CRecipeObject>{
               Nested("CParticleType", {{"Particle Type", "Effects/Sparks/Spark Gold"}, {"Weight", "2"}}),
               Nested("CParticleType", {{"Particle Type", "Effects/Sparks/Thruster Flame"}, {"Weight", "1"}})}},
          {"Fraction Of Life Spent Fading Out", "0.6"}}},
        {"CBrickStyleSheetSwitch",
         DesignerStyleSheetPath("Switch"),
         {{"Name", "Switch"},
          {"Description", "Balls bounce off it; its script decides what a hit switches."},
          {"Editor Button Sequence", "Bricks/Switch"},
          {"Score", "0"},
          {"Idle Sequence", "Bricks/Switch"},
          {"Switching Sequence", "Bricks/Switch Flip"},
          {"Switching Sound", "Button Switch.wav"},
          {"Indestructible Sound", "Bounce.wav"}}},
        {"CBrickStyleSheetPositionMarker",
         DesignerStyleSheetPath("Position Marker"),
         {{"Name", "Position Marker"},
          {"Description", "An invisible named point for scripts; balls and shots pass it."},
          {"Editor Button Sequence", "Bricks/Position Marker"},
          {"Score", "0"},
          {"Primary Sequence", "Bricks/Position Marker"}}},
    };
}
