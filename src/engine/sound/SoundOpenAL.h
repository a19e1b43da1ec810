// The OpenAL back end of the sound device and the sound effects: one device with one context,
// and per sound one OpenAL source and a buffer shared with all its copies.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "sound/Sound.h"

class CSoundDeviceOpenAL : public CSoundDevice {
public:
    // Every loaded sound and every copy keeps a source of its own, and OpenAL Soft allows 256
    // per context unless asked for more: the context is made with room for this many.
    static constexpr int kMonoSources = 4000;
    static constexpr int kStereoSources = 96;

    CSoundDeviceOpenAL() = default;
    // Closes nothing: the audio system is closed by ShutdownSoundSystem.
    ~CSoundDeviceOpenAL() override = default;

    // Opens the default device with one context (answers true at once when it is open already).
    bool StartupSoundSystem() override;
    void ShutdownSoundSystem() override;
    CSound* CreateSound() override;
    bool SetMasterStereo(bool stereo) override;
    // The listener's gain is 1 while active and 0 while not, so every source, streams
    // included, is silent in the background.
    void SetSoundStateForAppState(bool active) override;

    bool IsOpen() const { return m_pContext != nullptr; }

private:
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
};

// One OpenAL buffer and the number of sounds (a loaded one and its copies) using it.
struct CSharedSoundBuffer {
    ALuint m_Buffer;
    int m_Users;
};

class CSoundOpenAL : public CSound {
public:
    CSoundOpenAL() = default;
    ~CSoundOpenAL() override = default;

    bool ConstructInternal() override;
    bool Copy(CSound* source) override;
    bool Play(unsigned int flags) override;
    bool SetDeviceDependentVolume(int volume) override;
    bool SetFrequency(int frequency) override;
    bool SetPan(int pan) override;
    bool Stop() override;
    bool Unload() override;
    bool GetPlayingInternal() override;
    bool LoadInternal(const char* fileName, unsigned long openFlags) override;

    ALuint GetSource() const { return m_Source; }
    const CSharedSoundBuffer* GetSharedBuffer() const { return m_pShared; }

    // The linear gain of a device-dependent effect volume: 0 at or below -3333, 1 at 0.
    static float GainForVolume(int volume);

private:
    bool HasSource() const { return m_Source != 0 && alIsSource(m_Source); }
    void ReleaseSharedBuffer();

    ALuint m_Source = 0;
    CSharedSoundBuffer* m_pShared = nullptr;
};

// A new OpenAL source into *source; false (reported on the debug output the first time only)
// when the context can make no more.
bool OpenALGenerateSource(ALuint* source);
// The OpenAL format of PCM with these channels and bits (0 when OpenAL has none).
ALenum OpenALFormatFor(unsigned int channels, unsigned int bitsPerSample);
