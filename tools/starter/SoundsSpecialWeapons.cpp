// The special weapons' sounds: the nuclear beam's charge and roar, the probe's launch chirp and
// its reload blip, the ball laser's thin zap and the laser sight's rising hum the first time it
// shows. The code asks for them by ".ogg" names; the sound list finds them as ".wav".
#include "Synth.h"

std::vector<CSoundRecipe> SpecialWeaponSoundRecipes()
{
    // The beam: a rising charge over a long, low roar of filtered noise.
    CVoice charge = Note(CWave::eSaw, 48.0f, 0.0f, 0.45f, 0.35f, CEnvelope{0.01f, 0.1f, 0.8f, 0.1f});
    charge.m_EndFrequency = NoteFrequency(84.0f);
    charge.m_Cutoff = 3000.0f;
    CVoice roar = Note(CWave::eNoise, 800.0f, 0.25f, 0.9f, 0.6f, CEnvelope{0.05f, 0.2f, 0.6f, 0.4f});
    roar.m_Cutoff = 700.0f;

    // The probe's launch: a quick upward chirp; its reload: two short blips.
    CVoice chirp = Note(CWave::eTriangle, 72.0f, 0.0f, 0.15f, 0.5f, CEnvelope{0.002f, 0.04f, 0.5f, 0.05f});
    chirp.m_EndFrequency = NoteFrequency(96.0f);
    CVoice blip1 = Note(CWave::eSquare, 84.0f, 0.0f, 0.06f, 0.3f, CEnvelope{0.001f, 0.02f, 0.5f, 0.02f});
    CVoice blip2 = Note(CWave::eSquare, 91.0f, 0.07f, 0.06f, 0.3f, CEnvelope{0.001f, 0.02f, 0.5f, 0.02f});
    blip1.m_Duty = blip2.m_Duty = 0.25f;

    // The ball laser: a thin, fast falling zap, quieter than the ship's guns.
    CVoice zap = Note(CWave::eSquare, 100.0f, 0.0f, 0.08f, 0.3f, CEnvelope{0.0005f, 0.02f, 0.3f, 0.03f});
    zap.m_EndFrequency = NoteFrequency(80.0f);
    zap.m_Duty = 0.15f;
    zap.m_Cutoff = 7000.0f;

    // The sight: a soft hum that rises into place.
    CVoice hum = Note(CWave::eSine, 76.0f, 0.0f, 0.4f, 0.35f, CEnvelope{0.08f, 0.1f, 0.7f, 0.15f});
    hum.m_EndFrequency = NoteFrequency(81.0f);
    hum.m_VibratoRate = 9.0f;
    hum.m_VibratoDepth = 0.2f;

    return {
        {"Sounds/Power Ups/Nuclear Beam.wav", 1.2f, {charge, roar}},
        {"Sounds/Power Ups/Probe Launch.wav", 0.2f, {chirp}},
        {"Sounds/Power Ups/Probe Reload.wav", 0.15f, {blip1, blip2}},
        {"Sounds/Power Ups/Ball Laser.wav", 0.1f, {zap}},
        {"Sounds/Power Ups/Laser Sight.wav", 0.45f, {hum}},
    };
}
