// The sound effects ("Sounds/<path>.wav", listed by the sound list by their path below
// "Sounds"): at most three voices each, 16-bit mono 22,050 Hz, peaks at -3 dBFS.
#include "Synth.h"

namespace {

CVoice Voice(CWave wave, float frequency, float start, float length, float volume)
{
    CVoice voice;
    voice.m_Wave = wave;
    voice.m_Frequency = frequency;
    voice.m_Start = start;
    voice.m_Length = length;
    voice.m_Volume = volume;
    return voice;
}

CEnvelope Envelope(float attack, float decay, float sustain, float release)
{
    return CEnvelope{attack, decay, sustain, release};
}

}  // namespace

std::vector<CSoundRecipe> SoundRecipes()
{
    // A push button: a bright upward blip over a soft click.
    CVoice blip = Voice(CWave::eSquare, 880.0f, 0.0f, 0.085f, 0.6f);
    blip.m_EndFrequency = 1320.0f;
    blip.m_Duty = 0.25f;
    blip.m_Cutoff = 4200.0f;
    blip.m_Envelope = Envelope(0.002f, 0.03f, 0.35f, 0.04f);
    CVoice shine = Voice(CWave::eSine, 1760.0f, 0.004f, 0.07f, 0.35f);
    shine.m_EndFrequency = 2637.0f;
    shine.m_Envelope = Envelope(0.002f, 0.02f, 0.4f, 0.04f);
    CVoice click = Voice(CWave::eNoise, 6000.0f, 0.0f, 0.012f, 0.3f);
    click.m_Cutoff = 3000.0f;
    click.m_Envelope = Envelope(0.0005f, 0.004f, 0.2f, 0.006f);

    // A check box or tab: a quick two-step tick, a fifth apart.
    CVoice tick = Voice(CWave::eTriangle, NoteFrequency(84.0f), 0.0f, 0.06f, 0.8f);
    tick.m_Arpeggio = {0.0f, 7.0f};
    tick.m_ArpeggioRate = 40.0f;
    tick.m_Envelope = Envelope(0.001f, 0.02f, 0.45f, 0.025f);
    CVoice tap = Voice(CWave::eNoise, 9000.0f, 0.0f, 0.008f, 0.25f);
    tap.m_Cutoff = 5000.0f;
    tap.m_Envelope = Envelope(0.0005f, 0.003f, 0.1f, 0.004f);

    // Refused input: two falling, slightly wavering buzzes over a low growl.
    CVoice first = Voice(CWave::eSquare, NoteFrequency(55.0f), 0.0f, 0.11f, 0.55f);
    first.m_Cutoff = 1600.0f;
    first.m_VibratoRate = 28.0f;
    first.m_VibratoDepth = 0.25f;
    first.m_Envelope = Envelope(0.003f, 0.03f, 0.7f, 0.03f);
    CVoice second = first;
    second.m_Frequency = NoteFrequency(50.0f);
    second.m_Start = 0.12f;
    second.m_Length = 0.15f;
    second.m_Envelope = Envelope(0.003f, 0.04f, 0.65f, 0.06f);
    CVoice growl = Voice(CWave::eSaw, NoteFrequency(31.0f), 0.0f, 0.27f, 0.3f);
    growl.m_Cutoff = 700.0f;
    growl.m_Envelope = Envelope(0.005f, 0.1f, 0.5f, 0.08f);

    // A brick breaking: a short bright pop falling in pitch over a crumbling burst of noise.
    CVoice pop = Voice(CWave::eSine, 1100.0f, 0.0f, 0.09f, 0.8f);
    pop.m_EndFrequency = 330.0f;
    pop.m_Envelope = Envelope(0.001f, 0.03f, 0.3f, 0.04f);
    CVoice crack = Voice(CWave::eNoise, 7000.0f, 0.0f, 0.16f, 0.45f);
    crack.m_EndFrequency = 1500.0f;
    crack.m_Cutoff = 3500.0f;
    crack.m_Envelope = Envelope(0.0005f, 0.05f, 0.25f, 0.08f);
    CVoice body = Voice(CWave::eTriangle, NoteFrequency(48.0f), 0.0f, 0.07f, 0.35f);
    body.m_EndFrequency = NoteFrequency(36.0f);
    body.m_Envelope = Envelope(0.001f, 0.02f, 0.4f, 0.03f);

    // A spark where a ball strikes: a bright crackle over a quick falling ping.
    CVoice crackle = Voice(CWave::eNoise, 12000.0f, 0.0f, 0.07f, 0.5f);
    crackle.m_Cutoff = 7000.0f;
    crackle.m_Envelope = Envelope(0.0005f, 0.02f, 0.25f, 0.04f);
    CVoice ping = Voice(CWave::eSine, NoteFrequency(100.0f), 0.0f, 0.09f, 0.45f);
    ping.m_EndFrequency = NoteFrequency(88.0f);
    ping.m_Envelope = Envelope(0.001f, 0.03f, 0.3f, 0.05f);
    CVoice snap = Voice(CWave::eSquare, NoteFrequency(76.0f), 0.0f, 0.02f, 0.25f);
    snap.m_Duty = 0.2f;
    snap.m_Cutoff = 5000.0f;
    snap.m_Envelope = Envelope(0.0005f, 0.008f, 0.2f, 0.01f);

    return {
        // Item 0 of the sound list: 50 ms of silence.
        {"Sounds/!None.wav", 0.05f, {}},
        {"Sounds/UI/Button Action.wav", 0.09f, {blip, shine, click}},
        {"Sounds/UI/Button Switch.wav", 0.065f, {tick, tap}},
        {"Sounds/Player Error.wav", 0.28f, {first, second, growl}},
        // The default break sound of destructible bricks.
        {"Sounds/Pop Brick.wav", 0.17f, {pop, crack, body}},
        // Sparks at a ball's contact point (the ball's bounces ask for "Default Spark.wav").
        {"Sounds/Default Spark.wav", 0.1f, {crackle, ping, snap}},
    };
}
