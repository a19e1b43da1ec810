// A small synthesiser for the game's sound effects and music: voices of a sine, a square with a
// duty cycle, a triangle, a saw or seeded noise, with a frequency sweep, vibrato, arpeggio, a
// one-pole low-pass filter and an ADSR envelope; and the 16-bit RIFF PCM writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned int kSoundRate = 22050;

enum class CWave { eSine, eSquare, eTriangle, eSaw, eNoise };

// Times in seconds; sustain is a level from 0 to 1.
struct CEnvelope {
    float m_Attack = 0.005f;
    float m_Decay = 0.05f;
    float m_Sustain = 0.7f;
    float m_Release = 0.05f;
};

struct CVoice {
    CWave m_Wave = CWave::eSine;
    float m_Frequency = 440.0f;     // Hz at the start of the note
    float m_EndFrequency = 0.0f;    // sweep target reached at the end of the note (0: no sweep)
    float m_Duty = 0.5f;            // part of a square's period spent high
    float m_VibratoRate = 0.0f;     // Hz
    float m_VibratoDepth = 0.0f;    // semitones either way
    std::vector<float> m_Arpeggio;  // semitone offsets cycled through (empty: none)
    float m_ArpeggioRate = 0.0f;    // steps per second
    float m_Cutoff = 0.0f;          // one-pole low-pass corner in Hz (0: off)
    CEnvelope m_Envelope;
    float m_Volume = 1.0f;
    float m_Start = 0.0f;     // seconds from the start of the sound
    float m_Length = 0.0f;    // seconds, release included (0: to the end of the sound)
    float m_Pan = 0.0f;       // -1 left to 1 right (music only)
    float m_Detune = 0.0f;    // semitones, for a second copy that thickens the voice (0: none)
};

// Frequency of a note: 69 is A above middle C (440 Hz).
float NoteFrequency(float note);
// A voice of the wave playing the note (69 is A 440) from the start for the length.
CVoice Note(CWave wave, float note, float start, float length, float volume, CEnvelope envelope);
// The same with a quick arpeggio over the semitone steps at the rate (steps per second).
CVoice Arpeggio(CWave wave, float root, std::vector<float> steps, float rate, float start, float length, float volume,
                CEnvelope envelope);

// Adds the voice into the buffer (one channel, or two interleaved with panning); the noise of a
// voice comes from the seed.
void RenderVoice(const CVoice& voice, std::vector<float>* samples, unsigned int channels, uint32_t seed);

// Scales the samples so that the loudest is at -3 dBFS (silence stays silent).
void NormaliseToMinus3dB(std::vector<float>* samples);

// 16-bit little-endian RIFF WAVE bytes.
std::vector<unsigned char> EncodeWAV(const std::vector<float>& samples, unsigned int channels, unsigned int rate);

// One sound effect: at most three voices over a length.
struct CSoundRecipe {
    std::string m_Path;  // below the data folder, extension included
    float m_Duration;
    std::vector<CVoice> m_Voices;
};

// The effects (Sounds.cpp), the playfield's (SoundsPlayfield.cpp) and those of the ball, the
// ship and the power-ups (SoundsBallShip.cpp).
std::vector<CSoundRecipe> SoundRecipes();
std::vector<CSoundRecipe> PlayfieldSoundRecipes();
std::vector<CSoundRecipe> BallShipSoundRecipes();
std::vector<CSoundRecipe> LevelSoundRecipes();  // SoundsLevels.cpp
std::vector<CSoundRecipe> GunSoundRecipes();    // SoundsGuns.cpp
std::vector<CSoundRecipe> BallEffectSoundRecipes();     // SoundsBallEffects.cpp
std::vector<CSoundRecipe> SpecialWeaponSoundRecipes();  // SoundsSpecialWeapons.cpp
std::vector<CSoundRecipe> QuestEndSoundRecipes();
std::vector<CSoundRecipe> TutorialSoundRecipes();  // Tutorials.cpp
std::vector<CSoundRecipe> ChangerSoundRecipes();  // SoundsChangers.cpp

// Renders, normalises and writes the effect as 16-bit mono 22,050 Hz WAV. False with the reason.
bool WriteSound(const CSoundRecipe& recipe, std::string* error);
// The samples of an effect, normalised (for the writer and the tests).
std::vector<float> RenderSound(const CSoundRecipe& recipe);
