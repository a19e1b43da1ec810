// The brick changers' sound: a shimmering rise, two bell tones a fifth apart over a soft swell of
// filtered noise, as one brick turns into another.
#include "Synth.h"

std::vector<CSoundRecipe> ChangerSoundRecipes()
{
    CVoice bell = Note(CWave::eSine, 76.0f, 0.0f, 0.22f, 0.6f, CEnvelope{0.004f, 0.06f, 0.4f, 0.12f});
    bell.m_EndFrequency = NoteFrequency(79.0f);
    CVoice fifth = Note(CWave::eTriangle, 83.0f, 0.05f, 0.2f, 0.4f, CEnvelope{0.004f, 0.05f, 0.35f, 0.12f});
    fifth.m_VibratoRate = 9.0f;
    fifth.m_VibratoDepth = 0.15f;
    CVoice swell = Note(CWave::eNoise, 6000.0f, 0.0f, 0.25f, 0.25f, CEnvelope{0.06f, 0.08f, 0.3f, 0.1f});
    swell.m_Cutoff = 4500.0f;
    return {{"Sounds/Brick Change.wav", 0.26f, {bell, fifth, swell}}};
}
