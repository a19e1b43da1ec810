// The ball effects' sounds: the acid's hiss as it eats into a brick, the thud of a detonating
// ball and the soft pop of each step of the blossom's stream.
#include "Synth.h"

std::vector<CSoundRecipe> BallEffectSoundRecipes()
{
    // Acid: a fizzing hiss that dies away over a low gurgle.
    CVoice fizz = Note(CWave::eNoise, 6000.0f, 0.0f, 0.45f, 0.35f, CEnvelope{0.005f, 0.1f, 0.4f, 0.25f});
    fizz.m_Cutoff = 5200.0f;
    CVoice gurgle = Note(CWave::eTriangle, 50.0f, 0.0f, 0.4f, 0.4f, CEnvelope{0.01f, 0.1f, 0.4f, 0.2f});
    gurgle.m_EndFrequency = NoteFrequency(43.0f);

    // Detonation: a deep thump under a crackle.
    CVoice thud = Note(CWave::eSine, 36.0f, 0.0f, 0.4f, 0.9f, CEnvelope{0.001f, 0.12f, 0.3f, 0.25f});
    thud.m_EndFrequency = NoteFrequency(24.0f);
    CVoice crackle = Note(CWave::eNoise, 3000.0f, 0.0f, 0.3f, 0.45f, CEnvelope{0.001f, 0.06f, 0.2f, 0.2f});
    crackle.m_Cutoff = 2500.0f;

    // Blossom: a short rising pop.
    CVoice pop = Note(CWave::eTriangle, 84.0f, 0.0f, 0.06f, 0.4f, CEnvelope{0.0005f, 0.02f, 0.3f, 0.03f});
    pop.m_EndFrequency = NoteFrequency(91.0f);

    return {
        {"Sounds/Power Ups/Acid Dissolve.wav", 0.45f, {fizz, gurgle}},
        {"Sounds/Power Ups/Ball Detonate.wav", 0.4f, {thud, crackle}},
        {"Sounds/Power Ups/Blossom Shot.wav", 0.06f, {pop}},
    };
}
