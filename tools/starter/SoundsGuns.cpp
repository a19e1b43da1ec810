// The ship guns' sounds: the laser's zap, the big gun's boom, the stinger's hiss, and the dull
// knock of a brick that takes damage without breaking. The code asks for them by ".ogg" names;
// the sound list finds them as ".wav".
#include "Synth.h"

std::vector<CSoundRecipe> GunSoundRecipes()
{
    // The laser: a bright square falling fast.
    CVoice zap = Note(CWave::eSquare, 96.0f, 0.0f, 0.12f, 0.45f, CEnvelope{0.0005f, 0.03f, 0.3f, 0.05f});
    zap.m_EndFrequency = NoteFrequency(72.0f);
    zap.m_Duty = 0.2f;
    zap.m_Cutoff = 6000.0f;

    // The big gun: a low thump under a burst of noise.
    CVoice thump = Note(CWave::eSine, 40.0f, 0.0f, 0.35f, 0.9f, CEnvelope{0.001f, 0.1f, 0.3f, 0.2f});
    thump.m_EndFrequency = NoteFrequency(28.0f);
    CVoice blast = Note(CWave::eNoise, 2000.0f, 0.0f, 0.3f, 0.5f, CEnvelope{0.001f, 0.08f, 0.25f, 0.15f});
    blast.m_Cutoff = 1500.0f;

    // The stinger: a rising hiss with a whistle.
    CVoice hiss = Note(CWave::eNoise, 4000.0f, 0.0f, 0.3f, 0.4f, CEnvelope{0.01f, 0.1f, 0.5f, 0.12f});
    hiss.m_Cutoff = 3800.0f;
    CVoice whistle = Note(CWave::eTriangle, 79.0f, 0.0f, 0.3f, 0.35f, CEnvelope{0.01f, 0.1f, 0.5f, 0.12f});
    whistle.m_EndFrequency = NoteFrequency(91.0f);

    // Damage: a short, hollow knock.
    CVoice knock = Note(CWave::eTriangle, 55.0f, 0.0f, 0.12f, 0.8f, CEnvelope{0.0005f, 0.04f, 0.2f, 0.05f});
    knock.m_EndFrequency = NoteFrequency(50.0f);
    CVoice grit = Note(CWave::eNoise, 1500.0f, 0.0f, 0.05f, 0.3f, CEnvelope{0.0005f, 0.01f, 0.2f, 0.02f});
    grit.m_Cutoff = 1200.0f;

    return {
        {"Sounds/Fire Gun.wav", 0.12f, {zap}},
        {"Sounds/Power Ups/Fire Big Gun.wav", 0.35f, {thump, blast}},
        {"Sounds/Fire Stinger.wav", 0.3f, {hiss, whistle}},
        {"Sounds/Damage.wav", 0.12f, {knock, grit}},
    };
}
