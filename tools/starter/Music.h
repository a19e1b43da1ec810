// Music: short original loops written as note patterns for the synthesiser's voices, mixed in
// stereo and encoded as Ogg Vorbis (22,050 Hz, stereo, a fixed stream serial).
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

// The notes of one track, placed in beats.
class CScore {
public:
    explicit CScore(float beatsPerMinute) : m_SecondsPerBeat(60.0f / beatsPerMinute) {}

    // One note of the instrument: its start and length in beats, its pitch (69 = A 440 Hz),
    // volume and pan. The instrument's own start, length, frequency, volume and pan are replaced.
    void Note(const CVoice& instrument, float beat, float beats, float note, float volume, float pan = 0.0f);
    float SecondsPerBeat() const { return m_SecondsPerBeat; }
    const std::vector<CVoice>& Voices() const { return m_Voices; }

private:
    float m_SecondsPerBeat;
    std::vector<CVoice> m_Voices;
};

struct CTrackRecipe {
    std::string m_Path;  // below the data folder, ".ogg" included
    float m_BeatsPerMinute;
    float m_Beats;  // the length of the loop
    void (*m_Compose)(CScore& score);
};

// The tracks (MusicTracks.cpp).
std::vector<CTrackRecipe> MusicRecipes();

// The mixed, normalised stereo samples (interleaved left, right).
std::vector<float> RenderTrack(const CTrackRecipe& recipe);
// Ogg Vorbis bytes of interleaved stereo samples; empty when the encoder refuses.
std::vector<unsigned char> EncodeOggVorbis(const std::vector<float>& stereo, unsigned int rate, int serial);
// The serial number of every stream the generator writes.
constexpr int kOggSerial = 0x4F52424C;

bool WriteMusic(const CTrackRecipe& recipe, std::string* error);
