// The sounds of the ball, the ship and the power-ups: the bounce, the catcher's hum, its hold
// crackle and its catch, the recall loop, the plain catch, the split, the change of possession,
// the respawn after a bomb, the thruster puff, and the good, bad and neutral power-up chimes.
// The hum, the crackle and the recall are played looped, so they hold one level throughout.
#include "Synth.h"

std::vector<CSoundRecipe> BallShipSoundRecipes()
{
    const CEnvelope blip{0.001f, 0.03f, 0.3f, 0.04f};
    const CEnvelope pluck{0.003f, 0.06f, 0.45f, 0.08f};
    const CEnvelope steady{0.01f, 0.0f, 1.0f, 0.01f};

    // The bounce: a short, round knock with a click.
    CVoice knock = Note(CWave::eSine, 76.0f, 0.0f, 0.09f, 0.8f, CEnvelope{0.0005f, 0.03f, 0.2f, 0.04f});
    knock.m_EndFrequency = NoteFrequency(64.0f);
    CVoice tick = Note(CWave::eNoise, 6000.0f, 0.0f, 0.012f, 0.25f, CEnvelope{0.0005f, 0.004f, 0.1f, 0.005f});
    tick.m_Cutoff = 4500.0f;

    // The catcher's hum: a low buzzing saw, gently wavering.
    CVoice hum = Note(CWave::eSaw, 43.0f, 0.0f, 1.0f, 0.5f, steady);
    hum.m_Cutoff = 900.0f;
    hum.m_VibratoRate = 6.0f;
    hum.m_VibratoDepth = 0.15f;
    CVoice humFifth = Note(CWave::eSquare, 50.0f, 0.0f, 1.0f, 0.2f, steady);
    humFifth.m_Duty = 0.2f;
    humFifth.m_Cutoff = 1200.0f;

    // The catcher holds a ball in reach: a brighter crackle over the hum.
    CVoice crackle = Note(CWave::eNoise, 3000.0f, 0.0f, 0.8f, 0.35f, steady);
    crackle.m_Cutoff = 2600.0f;
    CVoice buzz = Note(CWave::eSquare, 55.0f, 0.0f, 0.8f, 0.35f, steady);
    buzz.m_Duty = 0.15f;
    buzz.m_Cutoff = 1800.0f;
    buzz.m_VibratoRate = 11.0f;
    buzz.m_VibratoDepth = 0.3f;

    // The electric catch: a zap falling onto a snap.
    CVoice zap = Note(CWave::eSaw, 96.0f, 0.0f, 0.22f, 0.6f, CEnvelope{0.001f, 0.05f, 0.4f, 0.08f});
    zap.m_EndFrequency = NoteFrequency(60.0f);
    zap.m_Cutoff = 5000.0f;
    CVoice snap = Note(CWave::eNoise, 5000.0f, 0.0f, 0.06f, 0.4f, CEnvelope{0.0005f, 0.02f, 0.2f, 0.03f});
    snap.m_Cutoff = 3500.0f;

    // The recall: a soft, wavering whistle that pulls.
    CVoice pull = Note(CWave::eTriangle, 74.0f, 0.0f, 1.2f, 0.5f, steady);
    pull.m_VibratoRate = 3.0f;
    pull.m_VibratoDepth = 0.8f;
    CVoice air = Note(CWave::eNoise, 1200.0f, 0.0f, 1.2f, 0.25f, steady);
    air.m_Cutoff = 900.0f;

    // The plain catcher's two sounds: ready (a quiet pulse) and caught (a soft clamp).
    CVoice ready = Arpeggio(CWave::eSine, 79.0f, {0.0f, 12.0f}, 8.0f, 0.0f, 0.4f, 0.5f, pluck);
    CVoice clamp = Note(CWave::eTriangle, 67.0f, 0.0f, 0.16f, 0.7f, CEnvelope{0.001f, 0.04f, 0.3f, 0.06f});
    clamp.m_EndFrequency = NoteFrequency(62.0f);
    CVoice clampClick = tick;

    // The split: eight quick rising blips.
    CVoice split = Arpeggio(CWave::eSquare, 79.0f, {0.0f, 3.0f, 7.0f, 10.0f, 12.0f, 15.0f, 19.0f, 24.0f}, 32.0f, 0.0f,
                            0.3f, 0.5f, blip);
    split.m_Duty = 0.3f;
    split.m_Cutoff = 5000.0f;
    CVoice splitShine = Note(CWave::eSine, 91.0f, 0.05f, 0.25f, 0.3f, CEnvelope{0.001f, 0.08f, 0.3f, 0.1f});

    // The ball changes hands: a two-note call, higher in the players' games.
    CVoice call = Arpeggio(CWave::eSquare, 72.0f, {0.0f, 7.0f}, 9.0f, 0.0f, 0.3f, 0.5f, pluck);
    call.m_Duty = 0.25f;
    call.m_Cutoff = 3500.0f;
    CVoice multiCall = Arpeggio(CWave::eSquare, 76.0f, {0.0f, 5.0f, 9.0f}, 12.0f, 0.0f, 0.34f, 0.5f, pluck);
    multiCall.m_Duty = 0.25f;
    multiCall.m_Cutoff = 3800.0f;

    // The ship is back after a bomb: a rising sweep and a landing chord.
    CVoice rise = Note(CWave::eTriangle, 55.0f, 0.0f, 0.6f, 0.55f, CEnvelope{0.02f, 0.1f, 0.7f, 0.2f});
    rise.m_EndFrequency = NoteFrequency(79.0f);
    CVoice land = Arpeggio(CWave::eSine, 79.0f, {0.0f, 4.0f, 7.0f}, 14.0f, 0.45f, 0.45f, 0.5f, pluck);

    // The thruster: a short puff of filtered noise.
    CVoice puff = Note(CWave::eNoise, 800.0f, 0.0f, 0.18f, 0.6f, CEnvelope{0.005f, 0.06f, 0.3f, 0.08f});
    puff.m_Cutoff = 700.0f;

    // Power-ups: good rises in major, bad falls and sours, neutral rings twice.
    CVoice good = Arpeggio(CWave::eSquare, 76.0f, {0.0f, 4.0f, 7.0f, 12.0f}, 16.0f, 0.0f, 0.4f, 0.5f, pluck);
    good.m_Duty = 0.3f;
    good.m_Cutoff = 4200.0f;
    CVoice goodBell = Note(CWave::eSine, 88.0f, 0.2f, 0.3f, 0.35f, CEnvelope{0.001f, 0.1f, 0.3f, 0.15f});
    CVoice bad = Arpeggio(CWave::eSaw, 70.0f, {0.0f, -1.0f, -6.0f}, 10.0f, 0.0f, 0.45f, 0.45f, pluck);
    bad.m_Cutoff = 1800.0f;
    bad.m_EndFrequency = NoteFrequency(62.0f);
    CVoice badGrowl = Note(CWave::eSquare, 46.0f, 0.05f, 0.4f, 0.3f, CEnvelope{0.01f, 0.1f, 0.5f, 0.1f});
    badGrowl.m_Cutoff = 600.0f;
    CVoice neutral = Arpeggio(CWave::eTriangle, 81.0f, {0.0f, 5.0f}, 7.0f, 0.0f, 0.32f, 0.55f, pluck);

    // The code asks for some of these by ".ogg" names; the sound list finds them as ".wav".
    return {
        {"Sounds/Bounce.wav", 0.09f, {knock, tick}},
        {"Sounds/Electric/Can Catch.wav", 1.0f, {hum, humFifth}},
        {"Sounds/Electric/Hold.wav", 0.8f, {crackle, buzz}},
        {"Sounds/Electric/Catch.wav", 0.22f, {zap, snap}},
        {"Sounds/Recall.wav", 1.2f, {pull, air}},
        {"Sounds/Can Catch.wav", 0.4f, {ready}},
        {"Sounds/Catch.wav", 0.16f, {clamp, clampClick}},
        {"Sounds/Multiply 8.wav", 0.3f, {split, splitShine}},
        {"Sounds/Ball Change Possession.wav", 0.3f, {call}},
        {"Sounds/Multiplayer/Ball Change Possession.wav", 0.34f, {multiCall}},
        {"Sounds/ShipRespawnedFromBombHit.wav", 0.9f, {rise, land}},
        {"Sounds/Thrust.wav", 0.18f, {puff}},
        {"Sounds/Power Ups/Good.wav", 0.5f, {good, goodBell}},
        {"Sounds/Power Ups/Bad.wav", 0.45f, {bad, badGrowl}},
        {"Sounds/Power Ups/Neutral.wav", 0.32f, {neutral}},
    };
}
