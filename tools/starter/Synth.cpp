// The synthesiser's voices, normalisation and WAVE writer.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Canvas.h"
#include "DataFiles.h"
#include "StarterContext.h"
#include "runtime/Rand.h"

namespace {

// Turns sound recipes into 16-bit WAVE files. WriteSound checks the recipe, RenderSound lets each
// voice add itself into one mono float buffer and normalises the sum, and EncodeWAV packs the
// result behind a header. Inside a voice the pitch is worked out anew for each sample, then passes
// through the oscillator, the low-pass filter, the envelope and the volume. Because voices only
// add, the buffer must start zeroed and be normalised after the last of them.
constexpr double kTwoPi = 6.283185307179586;

float EnvelopeBeforeRelease(const CEnvelope& e, float t)
{
    // The attack climbs from 0 to 1 and the decay falls from 1 to the sustain level. The tests for
    // zero keep a stage without length from dividing by zero.
    if (t < e.m_Attack)
        return e.m_Attack > 0.0f ? t / e.m_Attack : 1.0f;
    t -= e.m_Attack;
    if (t < e.m_Decay)
        return 1.0f - (1.0f - e.m_Sustain) * (e.m_Decay > 0.0f ? t / e.m_Decay : 1.0f);
    return e.m_Sustain;
}

float EnvelopeAt(const CEnvelope& e, float t, float length)
{
    const float releaseStart = std::max(0.0f, length - e.m_Release);
    if (t < releaseStart)
        return EnvelopeBeforeRelease(e, t);
    // The release fades from the level reached when it begins, not from the sustain level, so a
    // note still in its decay does not jump.
    const float held = EnvelopeBeforeRelease(e, releaseStart);
    const float rest = e.m_Release > 0.0f ? 1.0f - (t - releaseStart) / e.m_Release : 0.0f;
    return held * std::max(0.0f, rest);
}

// One oscillator with its own phase and noise generator.
class COscillator {
public:
    COscillator(CWave wave, float duty, uint32_t seed) : m_Wave(wave), m_Duty(duty), m_Noise(seed)
    {
        // Draws the first noise value now, since Step draws a new one only when the phase wraps.
        m_Held = NextNoise();
    }

    float Step(double frequency)
    {
        m_Phase += frequency / double(kSoundRate);
        // The phase counts periods and is kept below 1. Taking off the whole part, not just 1,
        // holds even when the frequency is above the sample rate.
        if (m_Phase >= 1.0) {
            m_Phase -= std::floor(m_Phase);
            m_Held = NextNoise();
        }
        const float p = float(m_Phase);
        switch (m_Wave) {
        case CWave::eSine:
            return float(std::sin(kTwoPi * m_Phase));
        case CWave::eSquare:
            return p < m_Duty ? 1.0f : -1.0f;
        case CWave::eTriangle:
            // Rises from -1 at the start of the period to 1 at its middle, then falls back: a
            // phase of 0.25 or 0.75 gives 0.
            return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case CWave::eSaw:
            return 2.0f * p - 1.0f;
        case CWave::eNoise:
            return m_Held;
        }
        return 0.0f;
    }

private:
    // Seeded noise, held for one period: its frequency sets its colour.
    float NextNoise() { return float(m_Noise.Next() & 0xFFFF) / 32767.5f - 1.0f; }

    CWave m_Wave;
    float m_Duty;
    CRand m_Noise;
    double m_Phase = 0.0;
    float m_Held = 0.0f;
};

}  // namespace

float NoteFrequency(float note)
{
    // Twelve semitones double the frequency, so note 81 gives 880 Hz and note 57 gives 220 Hz.
    return 440.0f * float(std::pow(2.0, (double(note) - 69.0) / 12.0));
}

void RenderVoice(const CVoice& voice, std::vector<float>* samples, unsigned int channels, uint32_t seed)
{
    const size_t frames = samples->size() / channels;
    const size_t start = size_t(std::lround(double(voice.m_Start) * kSoundRate));
    // A voice that starts after the end adds nothing. Returning here also keeps the unsigned
    // frames - start below from wrapping round.
    if (start >= frames)
        return;
    size_t length = voice.m_Length > 0.0f ? size_t(std::lround(double(voice.m_Length) * kSoundRate)) : frames - start;
    // A voice too long for the buffer is shortened, and the envelope gets the shortened length, so
    // its release still ends with the buffer instead of being cut off.
    length = std::min(length, frames - start);
    const float seconds = float(length) / float(kSoundRate);

    COscillator main(voice.m_Wave, voice.m_Duty, seed);
    // The changed seed gives a noise voice's second copy other values; with the same seed the two
    // copies would draw the same sequence.
    COscillator thick(voice.m_Wave, voice.m_Duty, seed ^ 0x9E3779B9u);
    const double detune = std::pow(2.0, double(voice.m_Detune) / 12.0);
    // The share of the way the filter moves towards its input in each sample: a cutoff of 1000 Hz
    // gives about 0.25. At 1 the output equals the input, which turns the filter off.
    const float alpha = voice.m_Cutoff > 0.0f
                            ? float(1.0 - std::exp(-kTwoPi * double(voice.m_Cutoff) / double(kSoundRate)))
                            : 1.0f;
    // Equal-power panning.
    const double angle = (double(std::clamp(voice.m_Pan, -1.0f, 1.0f)) + 1.0) * kTwoPi / 8.0;
    // The squares of the two gains add up to 1: the centre gives about 0.707 on both sides, and a
    // pan of -1 gives 1 left and 0 right.
    const float left = float(std::cos(angle));
    const float right = float(std::sin(angle));

    float filtered = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        const float t = float(i) / float(kSoundRate);
        double frequency = voice.m_Frequency;
        // The sweep covers equal musical intervals in equal times: from 440 to 110 Hz it passes
        // 220 Hz halfway. Both frequencies must be above zero for the ratio to make sense.
        if (voice.m_EndFrequency > 0.0f && voice.m_Frequency > 0.0f)
            frequency *= std::pow(double(voice.m_EndFrequency) / double(voice.m_Frequency), double(t / seconds));
        if (!voice.m_Arpeggio.empty() && voice.m_ArpeggioRate > 0.0f) {
            // At 10 steps a second, 0.25 seconds falls in step 2; with three offsets the cycle
            // starts again at 0.3 seconds.
            const size_t step = size_t(t * voice.m_ArpeggioRate) % voice.m_Arpeggio.size();
            frequency *= std::pow(2.0, double(voice.m_Arpeggio[step]) / 12.0);
        }
        if (voice.m_VibratoDepth != 0.0f)
            frequency *= std::pow(2.0, double(voice.m_VibratoDepth) * std::sin(kTwoPi * voice.m_VibratoRate * t) / 12.0);
        float value = main.Step(frequency);
        // The mean of the two copies stays between -1 and 1, so thickening a voice does not raise
        // its peak limit.
        if (voice.m_Detune != 0.0f)
            value = 0.5f * (value + thick.Step(frequency * detune));
        filtered += alpha * (value - filtered);
        const float out = filtered * EnvelopeAt(voice.m_Envelope, t, seconds) * voice.m_Volume;
        // Mono ignores the pan. Any other channel count is written as interleaved pairs, so
        // callers must pass 1 or 2.
        if (channels == 1) {
            (*samples)[start + i] += out;
        } else {
            (*samples)[(start + i) * 2] += out * left;
            (*samples)[(start + i) * 2 + 1] += out * right;
        }
    }
}

void NormaliseToMinus3dB(std::vector<float>* samples)
{
    float peak = 0.0f;
    for (float s : *samples)
        peak = std::max(peak, std::fabs(s));
    // Silence or an empty buffer has no peak to divide by.
    if (peak <= 0.0f)
        return;
    // Quiet sounds are raised as well as loud ones lowered, so voice volumes matter only relative
    // to each other within a sound.
    const float gain = 0.70794578f / peak;  // 10^(-3/20)
    for (float& s : *samples)
        s *= gain;
}

std::vector<unsigned char> EncodeWAV(const std::vector<float>& samples, unsigned int channels, unsigned int rate)
{
    std::vector<unsigned char> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    // Writes exactly four characters, hence the trailing space in "fmt ".
    auto tag = [&out](const char* text) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(text[i]));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Clamping keeps the value within 16 bits; -1 becomes -32767. The casts below keep the
        // two's complement bytes of negative values.
        const long value = std::lround(double(std::clamp(s, -1.0f, 1.0f)) * 32767.0);
        u16(uint32_t(uint16_t(int16_t(value))));
    }
    return out;
}

std::vector<float> RenderSound(const CSoundRecipe& recipe)
{
    std::vector<float> samples(size_t(std::lround(double(recipe.m_Duration) * kSoundRate)), 0.0f);
    uint32_t seed = NameSeed(recipe.m_Path);
    for (const CVoice& voice : recipe.m_Voices)
        RenderVoice(voice, &samples, 1, seed++);
    NormaliseToMinus3dB(&samples);
    return samples;
}

bool WriteSound(const CSoundRecipe& recipe, std::string* error)
{
    CStarterContext::SetFile(recipe.m_Path);
    if (recipe.m_Voices.size() > 3) {
        *error = recipe.m_Path + ": a sound has at most three voices";
        return false;
    }
    if (!WriteDataFile(recipe.m_Path, EncodeWAV(RenderSound(recipe), 1, kSoundRate))) {
        *error = recipe.m_Path + ": the file could not be written";
        return false;
    }
    return true;
}

// Sweep, vibrato, filter, pan and detune keep their defaults, so a caller sets those on the
// returned voice.
CVoice Note(CWave wave, float note, float start, float length, float volume, CEnvelope envelope)
{
    CVoice voice;
    voice.m_Wave = wave;
    voice.m_Frequency = NoteFrequency(note);
    voice.m_Start = start;
    voice.m_Length = length;
    voice.m_Volume = volume;
    voice.m_Envelope = envelope;
    return voice;
}

CVoice Arpeggio(CWave wave, float root, std::vector<float> steps, float rate, float start, float length, float volume,
                CEnvelope envelope)
{
    CVoice voice = Note(wave, root, start, length, volume, envelope);
    voice.m_Arpeggio = std::move(steps);
    voice.m_ArpeggioRate = rate;
    return voice;
}
