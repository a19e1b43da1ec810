// CStreamSound: music played from a file without loading it whole. One source is fed from a
// queue of 20 small buffers by a feeding thread of the stream's own, which sleeps while the stream
// has nothing to refill; a second file can be blended in for a cross-fade and then take over.
#pragma once

#include <cstdint>

struct CStreamSoundState;

class CStreamSound {
public:
    static constexpr int kNumBuffers = 20;
    static constexpr unsigned long kBufferBytes = 10000;
    // The open flags music files are read with (a handle of their own inside archives).
    static constexpr unsigned long kStreamOpenFlags = 0x410;

    // The flag is not used by this back end.
    explicit CStreamSound(bool unused = false);
    // Stops, ends the feeding thread and frees the source and buffers.
    ~CStreamSound();
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    // Nothing: the feeding thread keeps the stream going.
    void Update() {}
    // Plays the file from the byte position. An empty name changes nothing (false); a file
    // that cannot be opened or played leaves the stream stopped (false).
    bool Play(const char* fileName, unsigned int startPosition, bool loop);
    void Stop();
    bool IsPlaying();
    bool GetPlaying() { return IsPlaying(); }
    // Hundredths of a decibel; the device's master volume is added.
    void SetVolume(int volume);
    int GetVolume();
    // Starts blending the file into the music (main weight ratio). False when nothing plays,
    // or the file cannot be opened or differs in format, rate or bits from the music.
    bool PlayMixed(const char* fileName, float ratio, bool unused);
    // The weight of the music playing now against the file blended in (1: music only).
    bool SetSecondBufferRatio(float ratio);
    // Ends a cross-fade: the blended file becomes the music and plays on to its own end.
    bool StopSecondBuffer();

    // ---- Observation, for tests and benchmarks ----
    // Whether the feeding thread still refills the queue.
    bool IsActive();
    // Bytes of the current music handed to OpenAL so far, and the music's size.
    long long GetPosition();
    long long GetSize();
    // The gain the source was last given.
    float GetSourceGain();
    // The longest time, in nanoseconds, that one feeding pass held the stream's lock since the
    // last reset, and the number of passes that did work.
    long long GetLongestFeedingPassNanoseconds();
    unsigned long GetFeedingPassCount();
    void ResetFeedingStatistics();
    // Runs one feeding pass on the calling thread (the feeding thread runs two every 50 ms).
    bool RunFeedingPassNow();

    // The gain of a stream volume with the device's master volume (10^(s/2000)); with
    // silenceAtLimit volumes at -3333 are silent too, not only those below.
    static float GainForVolume(int volume, int masterVolume, bool silenceAtLimit);

private:
    CStreamSoundState* m_pState;
};
