// The application frame's sound steps, in one narrow interface: start-up (the device, the sound
// list and the sound options; the jukebox and the start music), the per-update tick and music
// fades, the play-sound and idle-processing handlers, muting while inactive, stopping on quit
// and the two shutdown steps. The sound area fills these in; until it does each one does
// nothing (and answers false where it answers).
#pragma once

class CJString;

class CGameBaseSound {
public:
    // Start-up step: the sound device opens the default audio device.
    static bool StartupSoundSystem();
    // The sound list from "Sounds" with ".wav" and ".ogg".
    static void LoadSoundList();
    // The sound settings from the configuration file.
    static void InitSoundOptions();
    // Start-up step: creates the jukebox; plays the named music when its play list has it.
    // True when the music was started.
    static bool StartMusic(const char* name);
    // The idle handler's music check.
    static void CheckOnTheMusic();
    // Per update: the device's tick (a sound starts at most once per tick) and the jukebox's fades.
    static void IncrementTicCounter();
    static void UpdateMusic(float dt);
    // The play-sound handler: plays the file name from the sound list.
    static void Play(const CJString& name);
    // The device mutes its output while the application is inactive.
    static void SetSoundStateForAppState(bool active);
    // The quit path stops every sound first.
    static void StopAllSounds();
    // Shutdown: the callbacks registered to run before the device goes (music players), then
    // the device itself.
    static void RunPreShutdownCallbacks();
    static void ShutdownSoundSystem();
};
