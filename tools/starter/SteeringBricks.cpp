// The art, sounds and style sheets of the bricks that steer the game: the deflector (a bevelled
// steel bumper with a glint running across), the ball factory (a hatch that opens and pushes out
// a ball), the floating ball (a ball held in a bubble), the magnets (a horseshoe in red or blue,
// lit when on, sparking while attracting or repelling), the rail (a brick on grooved runners,
// arrows racing while it moves) and the nudge (a padded block with a dent).
#include <cmath>
#include <string>

#include "SteeringBricks.h"
#include "StarterAreas.h"

namespace {

// Gives the path a style sheet record is written to. It is built from the file's name, which need
// not equal the record's "Name" value: the rail is stored under "Rail" but called "Rail Brick".
std::string Style(const char* name) { return DesignerStyleSheetPath(name); }

// A rounded plate filling the brick, shaded from top to bottom.
void DrawPlate(CCanvas& canvas, const CRgba& top, const CRgba& bottom)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // The half-pixel inset leaves room for the outline: a one-pixel stroke centred on this edge
    // just reaches the canvas border and is not cut off.
    const Kestrovar::CShape2D plate = RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4.0f);
    FillShapeWithGradient(canvas, plate, 0.0f, h, {{0.0f, top}, {1.0f, bottom}});
    canvas.StrokeShape(plate, WithAlpha(Palette::Ink, 0.9f), 1.0f);
}

// The deflector: steel with a glint that runs across it, one frame of eight.
template <int TFrame>
void DrawDeflector(CCanvas& canvas)
{
    DrawPlate(canvas, Palette::Ice, Palette::Slate);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // The sweep starts and ends outside the plate, so the loop restarts without a visible jump. On
    // a 40 pixel wide canvas each frame moves it 8 pixels: frame 0 gives x = -8 (the glint covers
    // -14 to -3), frame 3 gives 16, frame 7 gives 48 (42 to 53). The 7 is the frame count less one
    // and must change with the count in SteeringBrickSequences.
    const float x = -8.0f + (w + 16.0f) * float(TFrame) / 7.0f;
    // The bottom edge lies 6 pixels left of the top edge, which makes the glint a slanted band 5
    // pixels wide.
    canvas.FillShape(PolygonShape({CFPoint(x, 2.0f), CFPoint(x + 5.0f, 2.0f), CFPoint(x - 1.0f, h - 2.0f),
                                   CFPoint(x - 6.0f, h - 2.0f)}),
                     WithAlpha(Palette::Ice, 0.55f));
    // Drawn after the glint, so the inner bevel line stays visible while the glint passes under
    // it.
    canvas.StrokeShape(RoundedRectShape(4.5f, 4.5f, w - 4.5f, h - 4.5f, 2.0f), WithAlpha(Palette::Steel, 0.9f), 1.0f);
}

// The factory: a dark hatch in a gold frame that opens (frames of the generate sequence) and
// shows a ball inside.
template <int TOpen>
void DrawFactory(CCanvas& canvas)
{
    DrawPlate(canvas, Palette::Gold, Palette::Ember);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // Runs from 0 (TOpen 0, shut) to 1 (TOpen 5, fully open), so the opening sequence needs
    // exactly the frames 0 to 5.
    const float open = float(TOpen) / 5.0f;
    canvas.FillShape(RoundedRectShape(w / 2.0f - 11.0f, 4.0f, w / 2.0f + 11.0f, h - 4.0f, 2.0f), Palette::Ink);
    // The ball is painted before the doors so that they hide it while shut. Its colour also moves
    // from slate to teal as the hatch opens.
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f, 5.0f, 5.0f), Mix(Palette::Slate, Palette::Teal, open));
    // Width of each door leaf. Shut, two leaves of 11 meet in the middle of the 22 pixel opening;
    // TOpen 3 leaves 4.4 on each side, and TOpen 5 leaves 0.
    const float door = 11.0f * (1.0f - open);
    // Skips leaves too thin to draw. Of the six frames this concerns just the last, where the
    // width is 0; the frame before still has 2.2.
    if (door > 0.5f) {
        canvas.FillShape(RoundedRectShape(w / 2.0f - 11.0f, 4.0f, w / 2.0f - 11.0f + door, h - 4.0f, 1.0f),
                         Palette::Steel);
        canvas.FillShape(RoundedRectShape(w / 2.0f + 11.0f - door, 4.0f, w / 2.0f + 11.0f, h - 4.0f, 1.0f),
                         Palette::Steel);
    }
}

// The floating ball: a ball in a slowly wobbling bubble, one frame of six.
template <int TFrame>
void DrawFloatingBall(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // One full sine period over six frames, so a seventh frame would equal the first and the loop
    // closes smoothly. The values are about 0, 0.87, 0.87, 0, -0.87 and -0.87.
    const float wobble = std::sin(float(TFrame) * 6.2831855f / 6.0f);
    // The bubble gets wider as it gets flatter, at half the rate, as if it kept its volume. At its
    // largest it reaches about 17.9 pixels sideways and 10.9 up or down from the centre, which
    // still fits a 40 by 24 canvas.
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f, 17.0f + wobble, 10.5f - wobble * 0.5f),
                     WithAlpha(Palette::Teal, 0.35f));
    canvas.StrokeShape(EllipseShape(w / 2.0f, h / 2.0f, 17.0f + wobble, 10.5f - wobble * 0.5f),
                       WithAlpha(Palette::Ice, 0.8f), 1.0f);
    // The ball and its teal spot shift by the same wobble, less than a pixel up or down, so they
    // move as one inside the bubble.
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f + wobble, 6.0f, 6.0f), Palette::Ice);
    canvas.FillShape(EllipseShape(w / 2.0f - 2.0f, h / 2.0f - 2.0f + wobble, 2.0f, 2.0f), Palette::Teal);
}

// A magnet: a horseshoe in the group's colour on slate, its poles lit by the glow (0 off, 1 on),
// sparks around it while flying.
void DrawMagnet(CCanvas& canvas, const CRgba& colour, float glow, int sparkFrame)
{
    DrawPlate(canvas, Palette::Slate, Palette::Night);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    const float cx = w / 2.0f;
    // The horseshoe is built in steps that depend on their order: a full ring first, then a slate
    // patch over its lower half that leaves the arch, then two straight legs on top of the patch.
    canvas.StrokeShape(EllipseShape(cx, h / 2.0f - 1.0f, 9.0f, 7.0f), colour, 4.0f);
    // Must cover the ring's whole lower half, including its 4 pixel stroke: the ring reaches 9 + 2
    // = 11 pixels to each side, which is the patch's half width.
    canvas.FillShape(RoundedRectShape(cx - 11.0f, h / 2.0f - 1.0f, cx + 11.0f, h - 3.0f, 1.0f), Palette::Slate);
    for (float side : {-1.0f, 1.0f}) {
        // The legs are 4 pixels wide and centred 9 from the middle, matching the ring's stroke and
        // radius, so they continue the arch without a step.
        canvas.FillShape(RoundedRectShape(cx + side * 9.0f - 2.0f, h / 2.0f - 1.0f, cx + side * 9.0f + 2.0f,
                                          h - 6.0f, 0.5f),
                         colour);
        canvas.FillShape(RoundedRectShape(cx + side * 9.0f - 2.0f, h - 6.0f, cx + side * 9.0f + 2.0f, h - 3.0f, 0.5f),
                         Mix(Palette::Steel, Palette::Ice, glow));
    }
    // Frame 0 is a real spark frame, so a negative number is what means no sparks.
    if (sparkFrame >= 0)
        for (int i = 0; i < 3; ++i) {
            const float a = float(sparkFrame * 3 + i) * 2.1f;
            canvas.FillShape(EllipseShape(cx + std::cos(a) * 15.0f, h / 2.0f + std::sin(a) * 7.0f, 1.2f, 1.2f),
                             Palette::Gold);
        }
}

// TState is 0 for off, 1 for on and 2 for flying. On and flying both light the poles, and TFrame
// counts only when flying. The choices are template arguments because a picture recipe takes a
// plain function whose one parameter is the canvas.
template <bool TBlue, int TState, int TFrame>
void DrawMagnetFrame(CCanvas& canvas)
{
    const CRgba colour = TBlue ? Hex(0x3D7BE0) : Hex(0xD9443A);
    DrawMagnet(canvas, colour, TState == 0 ? 0.0f : 1.0f, TState == 2 ? TFrame : -1);
}

// The rail: a brick on grooved runners; while moving, arrows race along it.
template <int TFrame>
void DrawRail(CCanvas& canvas)
{
    DrawPlate(canvas, Palette::Steel, Palette::Indigo);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    for (float y : {4.0f, h - 5.0f})
        canvas.Line(3.0f, y, w - 3.0f, y, WithAlpha(Palette::Ink, 0.8f));
    // The still picture uses TFrame -1 and ends here, with the grooves but no arrows.
    if (TFrame < 0)
        return;
    for (int i = 0; i < 3; ++i) {
        // Arrows start 13 pixels apart and advance 3 per frame. The remainder brings one that runs
        // off the right back to the left and keeps its rear edge from 4 up to w - 4. With w = 40
        // the third arrow is at 30 in frame 0 and 33 in frame 1; in frame 2 its 26 + 6 = 32 wraps
        // to 0, which puts it at 4.
        const float x = std::fmod(float(i) * 13.0f + float(TFrame) * 3.0f, w - 8.0f) + 4.0f;
        canvas.FillShape(PolygonShape({CFPoint(x, 7.0f), CFPoint(x + 5.0f, h / 2.0f), CFPoint(x, h - 7.0f)}),
                         WithAlpha(Palette::Gold, 0.85f));
    }
}

// The nudge: a padded teal block with a dent in its middle.
void DrawNudge(CCanvas& canvas)
{
    DrawPlate(canvas, Palette::Teal, Palette::DeepTeal);
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.StrokeShape(RoundedRectShape(3.5f, 3.5f, w - 3.5f, h - 3.5f, 3.0f), WithAlpha(Palette::Ice, 0.5f), 1.0f);
    canvas.FillShape(EllipseShape(w / 2.0f, h / 2.0f, 5.0f, 3.0f), WithAlpha(Palette::Ink, 0.5f));
}

// Options for an animated sequence: a copy of the collidable art options with the frame rate added
// as text. The shared kCollidableArt stays unchanged, and the single frames are still given it
// without a rate.
std::vector<COverride> Speed(const char* framesPerSecond)
{
    std::vector<COverride> options = kCollidableArt;
    options.push_back({"Frames Per Second", framesPerSecond});
    return options;
}

// TBlue picks the paint while the colour text picks the file names, and nothing checks that the
// two agree; the caller must pair false with "Red" and true with "Blue".
template <bool TBlue>
std::vector<CSequenceRecipe> MagnetSequences(const char* colour)
{
    const std::string stem = std::string("Resources/Bricks/") + colour + " Magnet";
    return {
        {stem, {{"Magnet", 40, 24, CImageFileType::eTGA, &DrawMagnetFrame<TBlue, 0, 0>, kCollidableArt}},
         kCollidableArt},
        {stem + " On", {{"Magnet On", 40, 24, CImageFileType::eTGA, &DrawMagnetFrame<TBlue, 1, 0>, kCollidableArt}},
         kCollidableArt},
        {stem + " Flying",
         AnimationFrames<4>("Flying", 40, 24, [](auto f) { return &DrawMagnetFrame<TBlue, 2, decltype(f)::value>; },
                            kCollidableArt),
         Speed("15")},
    };
}

// A style sheet of a magnet of the group.
CObjectRecord Magnet(const char* colour)
{
    // Same name as the stem in MagnetSequences but without "Resources/", so a renamed sequence has
    // to be changed in both places.
    const std::string art = std::string("Bricks/") + colour + " Magnet";
    // Attracting and repelling share the flying sequence and differ by their start sounds. The
    // colour text is also the magnetic group's name, so it sets which magnets belong together as
    // well as which art they show. Taking front() of the tutorial keys needs that list to hold at
    // least one entry.
    return {"CBrickStyleSheetMagnetic",
            Style((std::string(colour) + " Magnet").c_str()),
            {{"Name", std::string(colour) + " Magnet"},
             {"Description", std::string("Hit two ") + colour +
                                 " magnets and they fly together; a magnet of another colour flies away."},
             {"Editor Button Sequence", art},
             {"Score", "30"},
             {"Primary Sequence", art},
             {"Activated Sequence", art + " On"},
             BrickTutorialKeys(std::string(colour) + " Magnet").front(),
             {"Activated Sound", "Magnet On.wav"},
             {"Start Attracting Sound", "Magnet Attract.wav"},
             {"Attracting Sequence", art + " Flying"},
             {"Start Repelling Sound", "Magnet Repel.wav"},
             {"Repelling Sequence", art + " Flying"},
             {"Moving Particle Gen", "Effects/Particle Generators/Speed Up Trail"},
             {"Deactivated Sound", "Magnet Off.wav"},
             {"Magnetic Group Name", colour}}};
}

}  // namespace

// MakeData writes these before any steering brick record, since the records name them. The second
// member of a recipe holds its frames and the last one the options of the whole sequence.
std::vector<CSequenceRecipe> SteeringBrickSequences()
{
    // The lambdas receive the frame number as a type, so that it can serve as a template argument.
    // The still factory uses DrawFactory<0>, the first frame of the opening animation, so the
    // change from one to the other does not jump. Six frames at 20 per second open the hatch in
    // 0.3 seconds.
    std::vector<CSequenceRecipe> sequences = {
        {"Resources/Bricks/Ball Deflector",
         AnimationFrames<8>("Deflector", 40, 24, [](auto f) { return &DrawDeflector<decltype(f)::value>; },
                            kCollidableArt),
         Speed("10")},
        {"Resources/Bricks/Ball Factory",
         {{"Factory", 40, 24, CImageFileType::eTGA, &DrawFactory<0>, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Ball Factory Open",
         AnimationFrames<6>("Open", 40, 24, [](auto f) { return &DrawFactory<decltype(f)::value>; }, kCollidableArt),
         Speed("20")},
        {"Resources/Bricks/Floating Ball",
         AnimationFrames<6>("Bubble", 40, 24, [](auto f) { return &DrawFloatingBall<decltype(f)::value>; },
                            kCollidableArt),
         Speed("8")},
        {"Resources/Bricks/Rail", {{"Rail", 40, 24, CImageFileType::eTGA, &DrawRail<-1>, kCollidableArt}},
         kCollidableArt},
        {"Resources/Bricks/Rail Moving",
         AnimationFrames<4>("Moving", 40, 24, [](auto f) { return &DrawRail<decltype(f)::value>; }, kCollidableArt),
         Speed("20")},
        {"Resources/Bricks/Nudge", {{"Nudge", 40, 24, CImageFileType::eTGA, &DrawNudge, kCollidableArt}},
         kCollidableArt},
    };
    // The elements of a braced list are const, so the magnets' recipes are copied into the result,
    // not moved.
    for (auto&& more : {MagnetSequences<false>("Red"), MagnetSequences<true>("Blue")})
        sequences.insert(sequences.end(), more.begin(), more.end());
    return sequences;
}

std::vector<CSoundRecipe> SteeringBrickSoundRecipes()
{
    // The deflector: a bright metallic ping.
    CVoice ping = Note(CWave::eTriangle, 88.0f, 0.0f, 0.2f, 0.6f, CEnvelope{0.0005f, 0.05f, 0.2f, 0.12f});
    // A second, higher and quieter voice that starts together with the ping; the recipe below
    // plays both in one file.
    CVoice ring = Note(CWave::eSine, 100.0f, 0.0f, 0.2f, 0.3f, CEnvelope{0.0005f, 0.08f, 0.1f, 0.1f});
    // The factory: a rising pop as a ball comes out.
    CVoice pop = Note(CWave::eSine, 60.0f, 0.0f, 0.15f, 0.8f, CEnvelope{0.001f, 0.05f, 0.3f, 0.06f});
    // Makes the pitch glide from note 60 to note 84. The field holds a frequency, so the note
    // number has to be converted first.
    pop.m_EndFrequency = NoteFrequency(84.0f);
    // Magnets: a hum rising (on), falling (off); a swell for attraction, a warble for repulsion.
    CVoice on = Note(CWave::eSquare, 52.0f, 0.0f, 0.18f, 0.35f, CEnvelope{0.005f, 0.05f, 0.5f, 0.06f});
    on.m_EndFrequency = NoteFrequency(64.0f);
    on.m_Cutoff = 2500.0f;
    // Copied after the end pitch and cutoff are set, so the off sound keeps the same timbre and
    // length. Just the two pitches are exchanged: on goes from 52 to 64, off from 64 to 52. A
    // later change to "on" below this line would not reach "off".
    CVoice off = on;
    off.m_Frequency = NoteFrequency(64.0f);
    off.m_EndFrequency = NoteFrequency(52.0f);
    CVoice attract = Note(CWave::eSaw, 45.0f, 0.0f, 0.4f, 0.4f, CEnvelope{0.05f, 0.1f, 0.6f, 0.15f});
    // Attraction climbs from 45 to 69, while repulsion below drops from 69 to 40 with the same
    // wave, length and cutoff, so the direction of the glide is what mainly tells them apart.
    attract.m_EndFrequency = NoteFrequency(69.0f);
    attract.m_Cutoff = 1800.0f;
    CVoice repel = Note(CWave::eSaw, 69.0f, 0.0f, 0.4f, 0.4f, CEnvelope{0.01f, 0.1f, 0.6f, 0.15f});
    repel.m_EndFrequency = NoteFrequency(40.0f);
    repel.m_Cutoff = 1800.0f;
    // The rail: a scrape of filtered noise; the nudge: a soft thud.
    CVoice scrape = Note(CWave::eNoise, 1200.0f, 0.0f, 0.3f, 0.45f, CEnvelope{0.01f, 0.1f, 0.4f, 0.12f});
    scrape.m_Cutoff = 900.0f;
    CVoice thud = Note(CWave::eSine, 43.0f, 0.0f, 0.12f, 0.8f, CEnvelope{0.001f, 0.04f, 0.2f, 0.05f});
    thud.m_EndFrequency = NoteFrequency(36.0f);
    // The number after each file name equals the length given to its voices, so change both
    // together. The style sheets name these files without the "Sounds/" folder.
    return {
        {"Sounds/Deflector Ping.wav", 0.2f, {ping, ring}},
        {"Sounds/Ball Factory Pop.wav", 0.15f, {pop}},
        {"Sounds/Magnet On.wav", 0.18f, {on}},
        {"Sounds/Magnet Off.wav", 0.18f, {off}},
        {"Sounds/Magnet Attract.wav", 0.4f, {attract}},
        {"Sounds/Magnet Repel.wav", 0.4f, {repel}},
        {"Sounds/Rail Start.wav", 0.3f, {scrape}},
        {"Sounds/Nudge.wav", 0.12f, {thud}},
    };
}

// WriteRecords goes through these in order; a record whose class is not registered is skipped with
// a note, while a failed write stops the whole run.
std::vector<CObjectRecord> SteeringBrickRecords()
{
    // Sequences are named here without "Resources/" and sounds without "Sounds/", and must match
    // the recipes above. The nudge's movement of 20,0 is half of the 40 pixel wide brick art,
    // which is the half brick its description promises; a new art width would need a new value.
    return {
        {"CBrickStyleSheetBallDeflector",
         Style("Ball Deflector"),
         {{"Name", "Ball Deflector"},
          {"Description", "Nothing breaks it: balls bounce off, and bricks pushed into it break."},
          {"Editor Button Sequence", "Bricks/Ball Deflector"},
          {"Score", "0"},
          {"Primary Sequence", "Bricks/Ball Deflector"},
          {"Indestructible Sound", "Deflector Ping.wav"},
          BrickTutorialKeys("Ball Deflector").front()}},
        {"CBrickStyleSheetBallFactory",
         Style("Ball Factory"),
         {{"Name", "Ball Factory"},
          {"Description", "Each hit sends out a new ball until its stock is used up."},
          {"Editor Button Sequence", "Bricks/Ball Factory"},
          {"Score", "50"},
          {"Primary Sequence", "Bricks/Ball Factory"},
          {"Number of Balls to Generate", "3"},
          {"Generate Sound", "Ball Factory Pop.wav"},
          {"Generate Seq", "Bricks/Ball Factory Open"},
          BrickTutorialKeys("Ball Factory").front()}},
        {"CBrickStyleSheetFloatingBall",
         Style("Floating Ball"),
         {{"Name", "Floating Ball"},
          {"Description", "Breaking it sets a new ball free."},
          {"Editor Button Sequence", "Bricks/Floating Ball"},
          {"Score", "20"},
          {"Primary Sequence", "Bricks/Floating Ball"},
          BrickTutorialKeys("Floating Ball").front()}},
        Magnet("Red"),
        Magnet("Blue"),
        {"CBrickStyleSheetRail",
         Style("Rail"),
         {{"Name", "Rail Brick"},
          {"Description", "Once hit, it slides away from the hit until a wall breaks it, pushing the bricks in its way."},
          {"Editor Button Sequence", "Bricks/Rail"},
          {"Score", "20"},
          {"Primary Sequence", "Bricks/Rail"},
          {"Moving Particle Gen", "Effects/Particle Generators/Speed Up Trail"},
          {"Moving Sequence", "Bricks/Rail Moving"},
          {"Start Move Sound", "Rail Start.wav"},
          {"Move Direction", "Move By Side Hit"},
          {"Shove Bricks (Not Destroy)", "1"},
          BrickTutorialKeys("Rail").front()}},
        {"CBrickStyleSheetNudge",
         Style("Nudge"),
         {{"Name", "Nudge"},
          {"Description", "Each hit pushes it half a brick along, with the bricks ahead of it."},
          {"Editor Button Sequence", "Bricks/Nudge"},
          {"Score", "0"},
          {"Primary Sequence", "Bricks/Nudge"},
          {"Nudge Sound", "Nudge.wav"},
          {"Movement", "20,0"},
          BrickTutorialKeys("Nudge").front()}},
    };
}
