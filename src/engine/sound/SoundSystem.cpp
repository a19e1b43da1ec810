/*
 * Forwards the application's sound steps to the device, the sound list and the jukebox, and keeps
 * no state of its own. Start-up loads the list and applies the settings even when no device
 * opened. The update calls skip a jukebox that does not exist rather than create one.
 */
#include "sound/SoundSystem.h"

#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "sound/SoundOptions.h"

bool SoundSystemStartDevice() { return CSoundDevice::Instance()->StartupSoundSystem(); }

bool SoundSystemStartup()
{
    const bool opened = SoundSystemStartDevice();
    SoundSystemLoadSoundList();
    InitSoundOptions();
    return opened;
}

unsigned int SoundSystemLoadSoundList() { return SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"); }

bool SoundSystemStartMusic(const char* startMusic)
{
    // Fetched before the name is checked, so the jukebox exists even when the answer is false.
    CJukeBox* jukebox = CJukeBox::Instance();
    if (!startMusic || !*startMusic || CJukeBox::PlayList.Find(startMusic, CVirtualArray::NotFound) == CVirtualArray::NotFound)
        return false;
    jukebox->PlayMusic(startMusic);
    return true;
}

void SoundSystemCheckMusic()
{
    if (CJukeBox* jukebox = CJukeBox::GetIfExists())
        jukebox->CheckOnTheMusic();
}

void SoundSystemTick() { CSoundDevice::Instance()->IncrementTicCounter(); }

void SoundSystemUpdateMusic(float dt)
{
    if (CJukeBox* jukebox = CJukeBox::GetIfExists())
        jukebox->UpdateMusic(dt);
}

void SoundSystemUpdate(float dt)
{
    SoundSystemTick();
    SoundSystemUpdateMusic(dt);
}

bool SoundSystemPlaySound(const char* name) { return SoundList.Play(name); }

void SoundSystemSetApplicationActive(bool active) { CSoundDevice::Instance()->SetSoundStateForAppState(active); }

void SoundSystemStopAllSounds() { CSoundDevice::Instance()->StopAllSounds(); }

// The qualified name bypasses the virtual call: only the base class's part runs here, and the back
// end's override waits for SoundSystemShutdown.
void SoundSystemRunPreShutdownCallbacks() { CSoundDevice::Instance()->CSoundDevice::ShutdownSoundSystem(); }

void SoundSystemShutdown() { CSoundDevice::Instance()->ShutdownSoundSystem(); }
