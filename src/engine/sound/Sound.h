// The sound device and sound effects: CSoundDevice (master volume, effects ratio, the list of
// playing sounds with its voice limit, the update tick, pre-shutdown callbacks) and CSound (one
// loaded sample with its chain of copies). Both leave the audio system to a back end.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CSound;

class CSoundDevice {
public:
    typedef void (*CPreShutdownCallback)();

    // At most this many sounds of one group play at once (see CSound::Play).
    static constexpr unsigned int kMaxSoundsPerGroup = 32;
    // Volumes in hundredths of a decibel: 0 is the recorded level, -10000 silence; effects at or
    // below kSilentEffectVolume are not heard.
    static constexpr int kSilentVolume = -10000;
    static constexpr int kSilentEffectVolume = -3333;

    // The device of this program's back end (OpenAL), created on first use and never
    // destroyed, so sounds destroyed late at exit still find it.
    static CSoundDevice* Instance();

    CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // The base empties the playing list and answers true; the back end then opens the audio
    // system and answers whether it could.
    virtual bool StartupSoundSystem();
    // Runs the pre-shutdown callbacks in registration order and forgets them; the back end
    // then closes the audio system.
    virtual void ShutdownSoundSystem();
    virtual void AddPreShutdownCallback(CPreShutdownCallback callback);
    virtual ~CSoundDevice();
    // A new sound of the back end, constructed and empty.
    virtual CSound* CreateSound() = 0;
    // Stores the flag (nothing reads it) and answers true.
    virtual bool SetMasterStereo(bool stereo);
    // Told of every change of the application's active state; the base does nothing.
    virtual void SetSoundStateForAppState(bool active);

    // Unloads and deletes the sound (with its copies); answers what the unload answered.
    bool DestroySound(CSound* sound);

    // One tick per fixed update: a sound gives out at most one copy per tick.
    void IncrementTicCounter() { ++m_TicCounter; }
    uint32_t GetTicCounter() const { return m_TicCounter; }

    // The device-dependent volume of an effect volume: the master volume added, clamped to
    // -10000..0, then the window -3333..0 scaled by the effects ratio.
    int AdjustForSFXVolume(int volume) const;
    // Sounds already playing keep their volume until it is next set.
    void SetMasterVolume(int volume) { m_MasterVolume = volume; }
    int GetMasterVolume() const { return m_MasterVolume; }
    bool SetSFxRatio(float ratio)
    {
        m_SFxRatio = ratio;
        return true;
    }
    float GetSFxRatio() const { return m_SFxRatio; }
    bool GetMasterStereo() const { return m_MasterStereo; }

    // ---- The playing list (newest first) ----
    void AddToPlayingList(CSound* sound);
    // False when the sound was not in the list.
    bool RemoveFromPlayingList(CSound* sound);
    // The sounds of the group (-1: every group) that are playing; finished ones leave the list.
    unsigned int GetNumSoundsPlaying(int group);
    // The quietest playing sound of the group below volume 0 (the newest among equals), or null.
    CSound* GetQuietestSoundPlaying(int group);
    // Stops every playing sound; true.
    bool StopAllSounds();

private:
    uint32_t m_TicCounter = 1;
    CSound* m_pPlayingHead = nullptr;
    float m_SFxRatio = 0.0f;  // 0 until the sound options are applied at start-up
    int m_MasterVolume = 0;
    bool m_MasterStereo = false;
    CArrayPOD<CPreShutdownCallback> m_PreShutdownCallbacks;
};

class CSound : public CPooledClassBase {
public:
    enum CSoundLoadOption : uint32_t { LoadNow = 0, DelayLoad = 1 };
    enum CForeceLoadOptions : uint32_t { ReadFileIntoMemoryOnly = 0, DecodeNow = 1 };
    // Flag of Play: a sound that is playing sounds again through a copy.
    static constexpr unsigned int kPlayUsingCopyIfPlaying = 1;
    static constexpr int kDefaultFrequency = 22050;

    CSound();
    CSound(const CSound&) = delete;

    // ---- Operations of the back end; each override calls the base part below first and
    // talks to the audio system only as its answer allows ----
    virtual bool ConstructInternal() = 0;
    // Makes this sound a copy of source that shares its sample; false (and the copy deferred)
    // while the source is not loaded yet.
    virtual bool Copy(CSound* source) = 0;
    virtual bool Play(unsigned int flags) = 0;
    virtual bool SetDeviceDependentVolume(int volume) = 0;
    // False when the frequency is unchanged.
    virtual bool SetFrequency(int frequency) = 0;
    // False when the pan is unchanged.
    virtual bool SetPan(int pan) = 0;
    // False when the sound was not playing.
    virtual bool Stop() = 0;
    virtual bool Unload() = 0;
    // Sounds are destroyed only through CSoundDevice::DestroySound, which unloads first.
    virtual ~CSound();
    virtual bool GetPlayingInternal() = 0;
    virtual bool LoadInternal(const char* fileName, unsigned long openFlags) = 0;

    // ---- Loading ----
    // LoadNow decodes the file at once; DelayLoad only remembers the name.
    bool Load(const char* fileName, bool looped, CSoundLoadOption option, unsigned int openFlags);
    // Completes a remembered load and a pending copy (a failed load is tried again next time).
    void DoDelayedLoadNowIfNeeded();
    // DecodeNow completes the delayed load; ReadFileIntoMemoryOnly only reads the file's
    // bytes into memory for the later decode.
    void ForceLoad(CForeceLoadOptions option);

    // ---- Playing ----
    // Whether the sound is playing; a finished sound leaves the playing list.
    bool GetPlaying();
    // Stores the volume and sets the back end's volume to the device-dependent one.
    bool SetVolume(int volume);
    int GetVolume() const { return m_Volume; }
    int GetPan() const { return m_Pan; }
    int GetFrequency() const { return m_Frequency; }
    int GetOriginalFrequency();
    void SetLooped(bool looped);
    bool GetLooped() const { return (m_Flags & kFlagLooped) != 0; }
    bool GetLoaded() const { return (m_Flags & kFlagLoaded) != 0; }
    bool IsDelayed() const { return m_pDelayedLoadName != nullptr; }
    bool HasPendingCopy() const { return m_pPendingCopySource != nullptr; }
    void SetSoundListIndex(unsigned int index) { m_SoundListIndex = index; }
    unsigned int GetSoundListIndex() const { return m_SoundListIndex; }
    int GetGroup() const { return m_Group; }
    uint32_t GetDataSize() const { return m_DataSize; }
    CSound* GetNextCopy() const { return m_pNextCopy; }
    // A sound that may start now for this one: null when this sound already gave one out in
    // the current tick; this sound when it is free or when the group is full; otherwise the
    // next copy down the chain (made on demand).
    CSound* GetAnAvailableCopy();

    // Copies the base fields listed in the data model (none of the back end's).
    CSound& operator=(const CSound& other);

protected:
    enum : uint32_t { kFlagLooped = 1, kFlagLoaded = 2 };

    // ---- CSound's own field set ----
    int m_Group = 0;
    uint32_t m_DataSize = 0;
    char* m_pDelayedLoadName = nullptr;
    CSound* m_pPendingCopySource = nullptr;
    uint32_t m_Flags = 0;
    int m_Frequency = kDefaultFrequency;
    uint32_t m_LastCheckedTick = 0;
    CSound* m_pNextCopy = nullptr;
    CSound* m_pNextPlaying = nullptr;
    int m_OriginalFrequency = kDefaultFrequency;
    int m_Pan = 0;
    unsigned int m_SoundListIndex = 0xFFFFFFFFu;
    int m_Volume = 0;

private:
    friend class CSoundDevice;

    // Sounds waiting to copy this one (linked through m_pNextPendingCopier), so that this
    // sound's unload never leaves them pointing at a deleted sound.
    CSound* m_pFirstPendingCopier = nullptr;
    CSound* m_pNextPendingCopier = nullptr;

    // Completes a delayed load, then stores the value: false when it was the stored one.
    bool StoreIfChanged(int* field, int value);
    void SetPendingCopySource(CSound* source);
    void CompletePendingCopy();
    void FreeDelayedLoadName(bool alsoItsMemoryBuffer);
    void ReleasePendingCopiers();
};
