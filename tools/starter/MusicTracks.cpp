// The music ("Music/<name>.ogg", the jukebox's play list). Each track is a loop of bars written
// as note patterns; pitches are note numbers (60 = middle C).
#include <array>
#include <cmath>
#include <vector>

#include "Music.h"

namespace {

// ---- Instruments ----

CVoice Instrument(CWave wave, float cutoff, const CEnvelope& envelope)
{
    CVoice v;
    v.m_Wave = wave;
    v.m_Cutoff = cutoff;
    v.m_Envelope = envelope;
    return v;
}

// A slow, wide chord voice: two detuned saws through a low filter.
CVoice Pad()
{
    CVoice v = Instrument(CWave::eSaw, 950.0f, CEnvelope{0.5f, 0.6f, 0.75f, 0.7f});
    v.m_Detune = 0.09f;
    return v;
}

CVoice Bass()
{
    return Instrument(CWave::eTriangle, 900.0f, CEnvelope{0.004f, 0.12f, 0.55f, 0.05f});
}

// A plucked quarter-duty square for the arpeggio.
CVoice Pluck()
{
    CVoice v = Instrument(CWave::eSquare, 2600.0f, CEnvelope{0.002f, 0.09f, 0.18f, 0.05f});
    v.m_Duty = 0.25f;
    return v;
}

// A soft triangle with vibrato for the melody.
CVoice Lead()
{
    CVoice v = Instrument(CWave::eTriangle, 3200.0f, CEnvelope{0.03f, 0.2f, 0.7f, 0.25f});
    v.m_VibratoRate = 5.2f;
    v.m_VibratoDepth = 0.12f;
    return v;
}

// A sine falling from 110 to 42 Hz.
CVoice Kick()
{
    CVoice v = Instrument(CWave::eSine, 0.0f, CEnvelope{0.002f, 0.12f, 0.0f, 0.02f});
    v.m_Frequency = 110.0f;
    v.m_EndFrequency = 42.0f;
    return v;
}

CVoice Hat()
{
    return Instrument(CWave::eNoise, 0.0f, CEnvelope{0.001f, 0.03f, 0.0f, 0.01f});
}

// One bar of a chord loop: the bass root and the chord tones, low to high.
struct CBar {
    float m_Root;
    float m_Tones[3];
};

// ---- "Intro": the title loop, A minor, eight bars ----

void ComposeIntro(CScore& score)
{
    const CBar bars[8] = {
        {45, {57, 60, 64}},  // A minor
        {41, {57, 60, 65}},  // F
        {48, {55, 60, 64}},  // C
        {43, {55, 59, 62}},  // G
        {45, {57, 60, 64}},  // A minor
        {41, {57, 60, 65}},  // F
        {38, {57, 62, 65}},  // D minor
        {40, {56, 59, 64}},  // E (leads back to A minor)
    };
    // The melody of the second half: (beat within the half, length in beats, note).
    const float melody[][3] = {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 71},  {4, 2, 72},
                               {6, 1, 69},    {7, 1, 72},       {8, 1.5f, 74}, {9.5f, 0.5f, 72}, {10, 1, 71},
                               {11, 1, 67},   {12, 2, 69},      {14, 1, 71}, {15, 1, 68}};
    // The arpeggio's order through the three chord tones and their octave.
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};

    const CVoice pad = Pad();
    const CVoice bass = Bass();
    const CVoice pluck = Pluck();
    const CVoice lead = Lead();
    const CVoice kick = Kick();
    const CVoice hat = Hat();
    for (int bar = 0; bar < 8; ++bar) {
        const CBar& chord = bars[bar];
        const float start = float(bar) * 4.0f;
        for (int i = 0; i < 3; ++i)
            score.Note(pad, start, 4.4f, chord.m_Tones[i], 0.11f, i == 0 ? -0.45f : (i == 1 ? 0.0f : 0.45f));
        // Bass in eighths: root, root, octave, root.
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float note = chord.m_Root + (eighth % 4 == 2 ? 12.0f : 0.0f);
            score.Note(bass, start + float(eighth) * 0.5f, 0.45f, note, eighth % 2 == 0 ? 0.42f : 0.3f);
        }
        // Sixteenth-note arpeggio an octave up, swaying from side to side.
        for (int step = 0; step < 16; ++step) {
            const int index = arpeggio[step % 8];
            const float note = index < 3 ? chord.m_Tones[index] + 12.0f : chord.m_Tones[0] + 24.0f;
            const float pan = 0.6f * float(std::sin(double(bar * 16 + step) * 0.39));
            score.Note(pluck, start + float(step) * 0.25f, 0.24f, note, step % 4 == 0 ? 0.085f : 0.06f, pan);
        }
        // Kick on one and three, a soft hat on every off-beat eighth.
        if (bar > 0) {
            score.Note(kick, start, 0.5f, 45.0f, 0.5f);
            score.Note(kick, start + 2.0f, 0.5f, 45.0f, 0.42f);
        }
        for (int eighth = 1; eighth < 8; eighth += 2)
            score.Note(hat, start + float(eighth) * 0.5f, 0.12f, 127.0f, 0.05f, 0.25f);
    }
    for (const auto& n : melody)
        score.Note(lead, 16.0f + n[0], n[1], n[2], 0.16f, -0.1f);
}

// ---- "Lattice Drift": the second loop of the play list, E minor, eight bars ----

void ComposeLatticeDrift(CScore& score)
{
    const CBar bars[8] = {
        {40, {55, 59, 64}},  // E minor
        {36, {55, 60, 64}},  // C
        {43, {55, 59, 62}},  // G
        {38, {54, 57, 62}},  // D
        {40, {55, 59, 64}},  // E minor
        {45, {57, 60, 64}},  // A minor
        {36, {55, 60, 64}},  // C
        {35, {54, 59, 63}},  // B (leads back to E minor)
    };
    // The melody, all eight bars: (beat, length in beats, note); a rising answer in the second half.
    const float melody[][3] = {
        {0, 1, 71},    {1, 0.5f, 74},    {1.5f, 1.5f, 76}, {3, 1, 74},  {4, 2, 72},  {6, 1, 71},
        {7, 1, 67},    {8, 1, 67},       {9, 0.5f, 71},    {9.5f, 1.5f, 74}, {11, 1, 79}, {12, 3, 78},
        {15, 1, 74},   {16, 1, 76},      {17, 0.5f, 79},   {17.5f, 1.5f, 83}, {19, 1, 79}, {20, 2, 81},
        {22, 1, 79},   {23, 1, 76},      {24, 1.5f, 79},   {25.5f, 0.5f, 76}, {26, 1, 72}, {27, 1, 76},
        {28, 3, 75},   {31, 0.75f, 71}};

    const CVoice pad = Pad();
    const CVoice bass = Bass();
    const CVoice pluck = Pluck();
    const CVoice lead = Lead();
    const CVoice kick = Kick();
    const CVoice hat = Hat();
    for (int bar = 0; bar < 8; ++bar) {
        const CBar& chord = bars[bar];
        const float start = float(bar) * 4.0f;
        // The pad breathes in on each half bar instead of holding the whole bar.
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 3; ++i)
                score.Note(pad, start + float(half) * 2.0f, 1.9f, chord.m_Tones[i], 0.09f,
                           i == 0 ? 0.4f : (i == 1 ? 0.0f : -0.4f));
        // Bass: dotted quarter, eighth, then the octave and the fifth.
        const float bassBeats[4][3] = {{0, 1.4f, 0}, {1.5f, 0.45f, 0}, {2, 0.9f, 12}, {3, 0.9f, 7}};
        for (const auto& b : bassBeats)
            score.Note(bass, start + b[0], b[1], chord.m_Root + b[2], b[0] == 0 ? 0.45f : 0.32f);
        // Off-beat stabs of the two upper chord tones, an octave up, left and right in turn.
        for (int eighth = 1; eighth < 8; eighth += 2)
            for (int i = 1; i < 3; ++i)
                score.Note(pluck, start + float(eighth) * 0.5f, 0.2f, chord.m_Tones[i] + 12.0f, 0.055f,
                           eighth % 4 == 1 ? -0.5f : 0.5f);
        // A kick on every beat from the second bar, a soft hat on every sixteenth.
        if (bar > 0)
            for (int beat = 0; beat < 4; ++beat)
                score.Note(kick, start + float(beat), 0.45f, 45.0f, beat % 2 == 0 ? 0.45f : 0.35f);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
            score.Note(hat, start + float(sixteenth) * 0.25f, 0.08f, 127.0f, sixteenth % 2 == 0 ? 0.035f : 0.02f,
                       -0.25f);
    }
    for (const auto& n : melody)
        score.Note(lead, n[0], n[1], n[2], 0.15f, 0.1f);
}

// ---- The background songs: one loop shape, each song its own chords, melody and feel ----

// How a loop is played.
struct CLoopFeel {
    float m_PadVolume;       // chord pad, 0 for none
    float m_BassVolume;      // bass line, 0 for none
    float m_ArpVolume;       // plucked arpeggio, 0 for none
    float m_LeadVolume;      // melody
    bool m_ArpSixteenths;    // sixteenths (else eighths)
    int m_KickEvery;         // beats between kicks (0: none)
    bool m_Hats;             // off-beat hats
    float m_LeadVibrato;     // semitones of vibrato on the melody
};

// Eight bars of chords under a melody of (beat, length, note) triples.
void ComposeLoop(CScore& score, const CBar (&bars)[8], const std::vector<std::array<float, 3>>& melody,
                 const CLoopFeel& feel)
{
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    const CVoice pad = Pad();
    const CVoice bass = Bass();
    const CVoice pluck = Pluck();
    CVoice lead = Lead();
    lead.m_VibratoDepth = feel.m_LeadVibrato;
    const CVoice kick = Kick();
    const CVoice hat = Hat();
    for (int bar = 0; bar < 8; ++bar) {
        const CBar& chord = bars[bar];
        const float start = float(bar) * 4.0f;
        if (feel.m_PadVolume > 0.0f)
            for (int i = 0; i < 3; ++i)
                score.Note(pad, start, 4.3f, chord.m_Tones[i], feel.m_PadVolume, float(i - 1) * 0.45f);
        if (feel.m_BassVolume > 0.0f)
            for (int beat = 0; beat < 4; ++beat)
                score.Note(bass, start + float(beat), 0.9f, chord.m_Root + (beat == 2 ? 7.0f : 0.0f),
                           beat == 0 ? feel.m_BassVolume : feel.m_BassVolume * 0.75f);
        if (feel.m_ArpVolume > 0.0f) {
            const int steps = feel.m_ArpSixteenths ? 16 : 8;
            const float length = 4.0f / float(steps);
            for (int step = 0; step < steps; ++step) {
                const int index = arpeggio[step % 8];
                const float note = index < 3 ? chord.m_Tones[index] + 12.0f : chord.m_Tones[0] + 24.0f;
                const float pan = 0.55f * float(std::sin(double(bar * steps + step) * 0.41));
                score.Note(pluck, start + float(step) * length, length * 0.95f, note,
                           step % 4 == 0 ? feel.m_ArpVolume : feel.m_ArpVolume * 0.7f, pan);
            }
        }
        if (feel.m_KickEvery > 0 && bar > 0)
            for (int beat = 0; beat < 4; beat += feel.m_KickEvery)
                score.Note(kick, start + float(beat), 0.5f, 45.0f, beat == 0 ? 0.45f : 0.38f);
        if (feel.m_Hats)
            for (int eighth = 1; eighth < 8; eighth += 2)
                score.Note(hat, start + float(eighth) * 0.5f, 0.1f, 127.0f, 0.04f, 0.2f);
    }
    for (const auto& n : melody)
        score.Note(lead, n[0], n[1], n[2], feel.m_LeadVolume, -0.08f);
}

// "Theme": the main menu's tune, D major, bright and open.
void ComposeTheme(CScore& score)
{
    const CBar bars[8] = {
        {38, {54, 57, 62}},  // D
        {35, {54, 59, 62}},  // B minor
        {43, {55, 59, 62}},  // G
        {45, {57, 61, 64}},  // A
        {38, {54, 57, 62}},  // D
        {35, {54, 59, 62}},  // B minor
        {40, {55, 59, 64}},  // E minor
        {45, {55, 61, 64}},  // A7
    };
    ComposeLoop(score, bars,
                {{0, 1.5f, 74},  {1.5f, 0.5f, 76}, {2, 2, 78},   {4, 1, 78},   {5, 1, 76},   {6, 2, 74},
                 {8, 1.5f, 71},  {9.5f, 0.5f, 74}, {10, 2, 79},  {12, 1, 76},  {13, 1, 74},  {14, 2, 73},
                 {16, 1.5f, 74}, {17.5f, 0.5f, 76}, {18, 2, 78}, {20, 1, 81},  {21, 1, 78},  {22, 2, 74},
                 {24, 1, 76},    {25, 1, 79},      {26, 2, 78},  {28, 1.5f, 76}, {29.5f, 0.5f, 73}, {30, 2, 76}},
                CLoopFeel{0.1f, 0.4f, 0.06f, 0.16f, false, 2, true, 0.1f});
}

// "Ambient": the quiet mix every background falls back to, slow pads and a few bell tones.
void ComposeAmbient(CScore& score)
{
    const CBar bars[8] = {
        {36, {55, 59, 64}},  // C major 7
        {33, {55, 60, 64}},  // A minor 7
        {41, {57, 60, 64}},  // F major 7
        {43, {55, 59, 64}},  // G6
        {36, {55, 59, 64}},  // C major 7
        {33, {55, 60, 64}},  // A minor 7
        {38, {57, 60, 65}},  // D minor 7
        {43, {55, 59, 62}},  // G
    };
    ComposeLoop(score, bars,
                {{2, 2, 79}, {6, 2, 76}, {10, 3, 72}, {14, 2, 74}, {18, 2, 79}, {22, 2, 81}, {26, 3, 77},
                 {30, 2, 74}},
                CLoopFeel{0.13f, 0.22f, 0.0f, 0.09f, false, 0, false, 0.05f});
}

// "Alien": a strange world, E Phrygian, a pulsing bass and a wavering melody.
void ComposeAlien(CScore& score)
{
    const CBar bars[8] = {
        {40, {52, 55, 59}},  // E minor
        {41, {53, 57, 60}},  // F
        {40, {52, 55, 59}},  // E minor
        {38, {53, 57, 62}},  // D minor
        {40, {52, 55, 59}},  // E minor
        {41, {53, 57, 60}},  // F
        {43, {55, 59, 62}},  // G
        {41, {53, 57, 60}},  // F (back to E)
    };
    ComposeLoop(score, bars,
                {{0, 2, 76},  {2, 1, 77},  {3, 1, 76},  {4, 3, 74},  {8, 1, 71},  {9, 1, 72},  {10, 2, 76},
                 {12, 3, 77}, {16, 2, 79}, {18, 1, 77}, {19, 1, 76}, {20, 3, 74}, {24, 1, 72}, {25, 1, 71},
                 {26, 2, 69}, {28, 3, 71}},
                CLoopFeel{0.09f, 0.42f, 0.05f, 0.14f, true, 4, false, 0.35f});
}

// "Song 1": an easy-going level song in G major.
void ComposeSong1(CScore& score)
{
    const CBar bars[8] = {
        {43, {55, 59, 62}},  // G
        {40, {55, 59, 64}},  // E minor
        {36, {55, 60, 64}},  // C
        {38, {54, 57, 62}},  // D
        {43, {55, 59, 62}},  // G
        {40, {55, 59, 64}},  // E minor
        {36, {55, 60, 64}},  // C
        {38, {54, 57, 60}},  // D7
    };
    ComposeLoop(score, bars,
                {{0, 1, 71},  {1, 1, 74},  {2, 2, 79},  {4, 1, 78},  {5, 1, 76},  {6, 2, 71},  {8, 1, 72},
                 {9, 1, 76},  {10, 2, 79}, {12, 1, 78}, {13, 1, 74}, {14, 2, 69}, {16, 1, 71}, {17, 1, 74},
                 {18, 2, 79}, {20, 1, 81}, {21, 1, 79}, {22, 2, 76}, {24, 1, 76}, {25, 1, 79}, {26, 2, 84},
                 {28, 1, 81}, {29, 1, 78}, {30, 2, 74}},
                CLoopFeel{0.08f, 0.42f, 0.065f, 0.15f, false, 1, true, 0.1f});
}

// "Song 2": a driving level song in F minor, sixteenth arpeggios.
void ComposeSong2(CScore& score)
{
    const CBar bars[8] = {
        {41, {56, 60, 65}},  // F minor
        {37, {56, 61, 65}},  // D flat
        {44, {56, 60, 63}},  // A flat
        {39, {55, 58, 63}},  // E flat
        {41, {56, 60, 65}},  // F minor
        {37, {56, 61, 65}},  // D flat
        {46, {58, 61, 65}},  // B flat minor
        {36, {55, 60, 64}},  // C (back to F minor)
    };
    ComposeLoop(score, bars,
                {{0, 1.5f, 77},  {1.5f, 0.5f, 75}, {2, 2, 72},  {4, 1, 73},   {5, 1, 75},  {6, 2, 77},
                 {8, 1.5f, 80},  {9.5f, 0.5f, 79}, {10, 2, 75}, {12, 2, 75},  {14, 2, 79},
                 {16, 1.5f, 77}, {17.5f, 0.5f, 75}, {18, 2, 72}, {20, 1, 73}, {21, 1, 77}, {22, 2, 80},
                 {24, 1, 82},    {25, 1, 80},      {26, 2, 77}, {28, 2, 76},  {30, 2, 79}},
                CLoopFeel{0.07f, 0.45f, 0.06f, 0.15f, true, 1, true, 0.1f});
}

// "!None": a short silence, the song of the mixes that play no music.
void ComposeSilence(CScore&) {}

}  // namespace

std::vector<CTrackRecipe> MusicRecipes()
{
    return {
        // The start music: the game asks for "Intro.wav"; the jukebox plays the ".ogg" of that name.
        {"Music/Intro.ogg", 96.0f, 32.0f, &ComposeIntro},
        // The jukebox's next song once the intro has played, and the track it cross-fades to: the
        // same rate and channels as the intro, so the two blend.
        {"Music/Lattice Drift.ogg", 104.0f, 32.0f, &ComposeLatticeDrift},
        // The backgrounds' songs and the music pickers' (all 22,050 Hz stereo like the rest, so
        // the music mixer cross-fades between any two).
        {"Music/!None.ogg", 120.0f, 12.0f, &ComposeSilence},
        {"Music/Theme.ogg", 100.0f, 32.0f, &ComposeTheme},
        {"Music/Ambient.ogg", 70.0f, 32.0f, &ComposeAmbient},
        {"Music/Alien.ogg", 84.0f, 32.0f, &ComposeAlien},
        {"Music/Song 1.ogg", 112.0f, 32.0f, &ComposeSong1},
        {"Music/Song 2.ogg", 120.0f, 32.0f, &ComposeSong2},
    };
}
