// The sounds of a quest's milestones: each gold ring counted onto the player after a level, a
// finished planet, a finished quest and an achievement earned. At most three voices each, as every effect of the game.
#include "Synth.h"

std::vector<CSoundRecipe> QuestEndSoundRecipes()
{
    const CEnvelope pluck{0.003f, 0.06f, 0.45f, 0.1f};
    const CEnvelope pad{0.03f, 0.2f, 0.7f, 0.4f};
    const CEnvelope bell{0.001f, 0.12f, 0.3f, 0.2f};

    // A gold ring counted: a small bright bell, its fifth ringing after it.
    CVoice ring = Note(CWave::eSine, 91.0f, 0.0f, 0.28f, 0.7f, bell);
    CVoice fifth = Note(CWave::eTriangle, 98.0f, 0.03f, 0.25f, 0.3f, bell);

    // A planet finished: a rising fanfare of two arpeggios over a held major chord's root.
    CVoice call = Arpeggio(CWave::eSquare, 72.0f, {0.0f, 4.0f, 7.0f, 12.0f}, 8.0f, 0.0f, 0.6f, 0.5f, pluck);
    call.m_Duty = 0.3f;
    call.m_Cutoff = 4000.0f;
    CVoice answer = Arpeggio(CWave::eSquare, 79.0f, {0.0f, 5.0f, 9.0f, 12.0f, 16.0f}, 8.0f, 0.6f, 1.0f, 0.5f, pluck);
    answer.m_Duty = 0.3f;
    answer.m_Cutoff = 4000.0f;
    CVoice root = Note(CWave::eTriangle, 48.0f, 0.0f, 1.6f, 0.55f, pad);

    // The quest finished: a longer fanfare climbing two octaves, a shimmering top and a bass walk.
    CVoice climb =
        Arpeggio(CWave::eSquare, 67.0f, {0.0f, 4.0f, 7.0f, 12.0f, 16.0f, 19.0f, 24.0f}, 6.0f, 0.0f, 1.6f, 0.5f, pluck);
    climb.m_Duty = 0.25f;
    climb.m_Cutoff = 4500.0f;
    CVoice top = Note(CWave::eTriangle, 91.0f, 1.2f, 1.3f, 0.4f, pad);
    top.m_VibratoRate = 6.0f;
    top.m_VibratoDepth = 0.25f;
    CVoice walk = Arpeggio(CWave::eTriangle, 43.0f, {0.0f, 5.0f, 7.0f, 12.0f}, 2.0f, 0.0f, 2.5f, 0.55f, pad);

    // An achievement earned: a quick rising triad of bells and a held octave shimmering above it.
    CVoice rise = Arpeggio(CWave::eTriangle, 79.0f, {0.0f, 4.0f, 7.0f, 12.0f}, 14.0f, 0.0f, 0.3f, 0.55f, bell);
    CVoice shimmer = Note(CWave::eSine, 91.0f, 0.26f, 0.6f, 0.45f, pad);
    shimmer.m_VibratoRate = 7.0f;
    shimmer.m_VibratoDepth = 0.2f;
    CVoice under = Note(CWave::eTriangle, 55.0f, 0.0f, 0.7f, 0.35f, pad);

    return {
        {"Sounds/Ring Counted.wav", 0.31f, {ring, fifth}},
        {"Sounds/Achievement Earned.wav", 0.95f, {rise, shimmer, under}},
        {"Sounds/Completed Planet.wav", 1.6f, {call, answer, root}},
        {"Sounds/Completed Game.wav", 2.5f, {climb, top, walk}},
    };
}
