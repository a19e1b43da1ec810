// The playfield's sound effects: the start of a round and of play, a lost ball and the end of a
// game, the tune of a won round, points counted at its end, the difficulty bonus and an extra
// life. At most three voices each, as every effect of the game.
#include "Synth.h"

std::vector<CSoundRecipe> PlayfieldSoundRecipes()
{
    const CEnvelope pluck{0.003f, 0.06f, 0.45f, 0.08f};
    const CEnvelope pad{0.02f, 0.12f, 0.7f, 0.25f};
    const CEnvelope blip{0.001f, 0.03f, 0.3f, 0.04f};

    // A round begins: a rising major arpeggio over a soft fifth.
    CVoice rise = Arpeggio(CWave::eSquare, 72.0f, {0.0f, 4.0f, 7.0f, 12.0f}, 12.0f, 0.0f, 0.62f, 0.55f, pluck);
    rise.m_Duty = 0.3f;
    rise.m_Cutoff = 3800.0f;
    CVoice bed = Note(CWave::eTriangle, 60.0f, 0.0f, 0.62f, 0.5f, pad);
    CVoice fifth = Note(CWave::eSine, 67.0f, 0.05f, 0.57f, 0.3f, pad);

    // The ball is in play: a bright ping with a shimmer.
    CVoice ping = Note(CWave::eSine, 88.0f, 0.0f, 0.26f, 0.8f, CEnvelope{0.001f, 0.08f, 0.25f, 0.12f});
    CVoice shimmer = Note(CWave::eTriangle, 95.0f, 0.01f, 0.22f, 0.3f, CEnvelope{0.001f, 0.05f, 0.2f, 0.1f});
    shimmer.m_VibratoRate = 18.0f;
    shimmer.m_VibratoDepth = 0.3f;

    // A lost ball: a falling sweep over a dull thud.
    CVoice fall = Note(CWave::eSquare, 79.0f, 0.0f, 0.6f, 0.55f, CEnvelope{0.004f, 0.1f, 0.6f, 0.15f});
    fall.m_EndFrequency = NoteFrequency(55.0f);
    fall.m_Duty = 0.4f;
    fall.m_Cutoff = 2400.0f;
    CVoice thud = Note(CWave::eNoise, 200.0f, 0.0f, 0.18f, 0.45f, CEnvelope{0.001f, 0.05f, 0.3f, 0.08f});
    thud.m_Cutoff = 500.0f;

    // The game is over: three slow falling minor notes over a low drone.
    CVoice minor = Note(CWave::eTriangle, 64.0f, 0.0f, 1.5f, 0.6f, CEnvelope{0.01f, 0.1f, 0.7f, 0.3f});
    minor.m_Arpeggio = {0.0f, -2.0f, -5.0f};
    minor.m_ArpeggioRate = 2.2f;
    CVoice drone = Note(CWave::eSaw, 40.0f, 0.0f, 1.5f, 0.3f, CEnvelope{0.05f, 0.2f, 0.6f, 0.4f});
    drone.m_Cutoff = 600.0f;

    // A round is won: a bouncing tune of two arpeggios, a fifth apart, and a bass.
    CVoice tune = Arpeggio(CWave::eSquare, 76.0f, {0.0f, 4.0f, 7.0f, 4.0f, 12.0f, 7.0f}, 10.0f, 0.0f, 0.8f, 0.5f, pluck);
    tune.m_Duty = 0.25f;
    tune.m_Cutoff = 4200.0f;
    CVoice answer = Arpeggio(CWave::eSquare, 79.0f, {0.0f, 5.0f, 9.0f, 12.0f, 17.0f}, 10.0f, 0.8f, 0.9f, 0.5f, pluck);
    answer.m_Duty = 0.25f;
    answer.m_Cutoff = 4200.0f;
    CVoice bass = Arpeggio(CWave::eTriangle, 48.0f, {0.0f, 7.0f, 5.0f, 0.0f}, 2.5f, 0.0f, 1.7f, 0.55f, pad);

    // Points counted: a coin blip, two steps up.
    CVoice coin = Arpeggio(CWave::eSquare, 83.0f, {0.0f, 5.0f}, 25.0f, 0.0f, 0.14f, 0.6f, blip);
    coin.m_Duty = 0.25f;
    CVoice click = Note(CWave::eNoise, 8000.0f, 0.0f, 0.015f, 0.2f, CEnvelope{0.0005f, 0.005f, 0.1f, 0.006f});
    click.m_Cutoff = 5000.0f;

    // The difficulty bonus: a sparkling sweep up.
    CVoice sweep = Note(CWave::eSine, 70.0f, 0.0f, 0.5f, 0.6f, CEnvelope{0.01f, 0.1f, 0.6f, 0.15f});
    sweep.m_EndFrequency = NoteFrequency(94.0f);
    CVoice sparkle = Arpeggio(CWave::eTriangle, 86.0f, {0.0f, 7.0f, 12.0f, 19.0f}, 20.0f, 0.1f, 0.4f, 0.35f, blip);
    sparkle.m_VibratoRate = 9.0f;
    sparkle.m_VibratoDepth = 0.2f;

    // An extra life: a bell-like chime, the octave and the tenth above.
    CVoice bell = Note(CWave::eSine, 84.0f, 0.0f, 0.75f, 0.7f, CEnvelope{0.001f, 0.2f, 0.35f, 0.35f});
    CVoice octave = Note(CWave::eSine, 96.0f, 0.04f, 0.7f, 0.35f, CEnvelope{0.001f, 0.15f, 0.3f, 0.3f});
    CVoice tenth = Note(CWave::eTriangle, 100.0f, 0.08f, 0.6f, 0.25f, CEnvelope{0.001f, 0.12f, 0.25f, 0.3f});

    // The code asks for ".WAV" and ".ogg" names; the sound list finds them as these ".wav" files.
    // The pause menu opens: two soft tones falling a fourth.
    CVoice pauseHigh = Note(CWave::eSine, 81.0f, 0.0f, 0.16f, 0.6f, blip);
    CVoice pauseLow = Note(CWave::eTriangle, 76.0f, 0.13f, 0.23f, 0.6f, pluck);
    // The background detail level switches: a short tick and a tap.
    CVoice switchTick = Note(CWave::eSquare, 91.0f, 0.0f, 0.03f, 0.35f, blip);
    switchTick.m_Duty = 0.25f;
    switchTick.m_Cutoff = 6000.0f;
    CVoice switchTap = Note(CWave::eNoise, 100.0f, 0.02f, 0.05f, 0.3f, blip);
    switchTap.m_Cutoff = 2500.0f;

    return {
        {"Sounds/Start Round.wav", 0.62f, {rise, bed, fifth}},
        {"Sounds/Ball In Play.wav", 0.26f, {ping, shimmer}},
        {"Sounds/Lost Ball.wav", 0.6f, {fall, thud}},
        {"Sounds/Game Over.wav", 1.5f, {minor, drone}},
        {"Sounds/Level Ending Tune.wav", 1.7f, {tune, answer, bass}},
        {"Sounds/Score.wav", 0.14f, {coin, click}},
        {"Sounds/Difficulty Bonus.wav", 0.5f, {sweep, sparkle}},
        {"Sounds/Rings Earn Ball.wav", 0.75f, {bell, octave, tenth}},
        {"Sounds/Timeout.wav", 0.36f, {pauseHigh, pauseLow}},
        {"Sounds/Button Switch.wav", 0.08f, {switchTick, switchTap}},
    };
}
