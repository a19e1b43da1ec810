// The levels' sound: the plotter's carriage setting a brick down, a short mechanical clunk with
// a bright latch on top.
#include "Synth.h"

std::vector<CSoundRecipe> LevelSoundRecipes()
{
    CVoice clunk;
    clunk.m_Wave = CWave::eTriangle;
    clunk.m_Frequency = NoteFrequency(40.0f);
    clunk.m_EndFrequency = NoteFrequency(33.0f);
    clunk.m_Length = 0.09f;
    clunk.m_Volume = 0.8f;
    clunk.m_Envelope = CEnvelope{0.001f, 0.03f, 0.3f, 0.04f};
    CVoice latch;
    latch.m_Wave = CWave::eSquare;
    latch.m_Frequency = NoteFrequency(79.0f);
    latch.m_Duty = 0.2f;
    latch.m_Cutoff = 3500.0f;
    latch.m_Start = 0.012f;
    latch.m_Length = 0.04f;
    latch.m_Volume = 0.35f;
    latch.m_Envelope = CEnvelope{0.001f, 0.01f, 0.2f, 0.02f};
    CVoice rattle;
    rattle.m_Wave = CWave::eNoise;
    rattle.m_Frequency = 5000.0f;
    rattle.m_Cutoff = 2500.0f;
    rattle.m_Length = 0.03f;
    rattle.m_Volume = 0.3f;
    rattle.m_Envelope = CEnvelope{0.0005f, 0.008f, 0.15f, 0.01f};
    return {{"Sounds/Brick Placed.wav", 0.12f, {clunk, latch, rattle}}};
}
