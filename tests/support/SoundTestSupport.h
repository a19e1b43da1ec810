// The sound tests' fixture: a temporary data folder, the sound device opened (OpenAL Soft's
// null device under CTest) and reset, and everything a test made taken down afterwards.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "TempDataFolder.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"

class CSoundTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        // Without a device every sound test would pass silently.
        ASSERT_TRUE(Device()->StartupSoundSystem()) << "no audio device (CTest runs with ALSOFT_DRIVERS=null)";
        Device()->SetMasterVolume(0);
        Device()->SetSFxRatio(1.0f);
        Device()->SetSoundStateForAppState(true);
        NextUpdate();
    }
    void TearDown() override
    {
        Device()->StopAllSounds();
        for (CSound* sound : m_Sounds)
            Device()->DestroySound(sound);
        m_Sounds.clear();
        CJukeBox::ShutDownJukeBoxCallback();
        SoundList.RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    static CSoundDevice* Device() { return CSoundDevice::Instance(); }
    static void NextUpdate() { Device()->IncrementTicCounter(); }
    static void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    // Waits up to timeout milliseconds for the condition (music plays in real time).
    template <class TCondition>
    static bool WaitFor(TCondition condition, int timeout = 5000)
    {
        for (int waited = 0; waited < timeout && !condition(); waited += 10)
            Sleep(10);
        return condition();
    }

    // A sound the fixture destroys at the end.
    CSound* NewSound()
    {
        m_Sounds.push_back(Device()->CreateSound());
        return m_Sounds.back();
    }
    // Writes the file below the data folder and loads it into a new sound now.
    CSound* LoadedSound(const std::string& name, const std::string& bytes)
    {
        Write(Data(name), bytes);
        CSound* sound = NewSound();
        EXPECT_TRUE(sound->Load(name.c_str(), false, CSound::LoadNow, 0)) << name;
        return sound;
    }
    static ALuint SourceOf(CSound* sound) { return static_cast<CSoundOpenAL*>(sound)->GetSource(); }
    static float SourceFloat(CSound* sound, ALenum parameter)
    {
        ALfloat value = -1.0f;
        alGetSourcef(SourceOf(sound), parameter, &value);
        return value;
    }

    std::vector<CSound*> m_Sounds;
};
