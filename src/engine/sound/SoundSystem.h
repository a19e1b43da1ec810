// The sound area's entry: what the application frame calls, one function per step.
//
//   start-up step 11   SoundSystemStartDevice()        the default audio device opens
//                      SoundSystemLoadSoundList()      (also the frame's virtual LoadSoundData)
//                      InitSoundOptions()              (SoundOptions.h)
//                      or all three: SoundSystemStartup()
//   start-up step 13   SoundSystemStartMusic(name)     jukebox made, start music requested;
//                      then, when the program folder is writable, SoundSystemCheckMusic() and
//                      one pump of system events (the frame's own)
//   every update       SoundSystemTick(), SoundSystemUpdateMusic(dt)
//                      or both: SoundSystemUpdate(dt)
//   idle message       SoundSystemCheckMusic()         jukebox check
//   play-sound message SoundSystemPlaySound(name)      the sound list plays the file
//   active changes     SoundSystemSetApplicationActive(active)   silent while inactive
//   quit event         SoundSystemStopAllSounds()
//   shutdown step 3    SoundSystemRunPreShutdownCallbacks()   music streams deleted
//   shutdown step 8    SoundSystemShutdown()           audio device closed
//
// Everything runs on the main thread; only the music streams feed themselves on threads of
// their own. The classes behind these calls: CSoundDevice and CSound (Sound.h), the OpenAL
// back end (SoundOpenAL.h), the readers (SoundIO.h), CStreamSound (StreamSound.h), CJukeBox
// (Jukebox.h), SoundList (SoundList.h), the audio objects (Audio.h, AudioStandardTypes.h) and
// InitSoundOptions (SoundOptions.h).
#pragma once

// Opens the default audio device; false when there is none (sounds then stay silent).
bool SoundSystemStartDevice();
// SoundSystemStartDevice, SoundSystemLoadSoundList and InitSoundOptions, in that order; answers
// whether the device opened (the rest runs either way).
bool SoundSystemStartup();
// Builds the sound list: every ".wav" and ".ogg" below "Sounds"; answers the entry count.
unsigned int SoundSystemLoadSoundList();
// Makes the jukebox; a start-music name that its play list holds is requested (null or a name
// the list lacks requests nothing). Answers whether music was requested.
bool SoundSystemStartMusic(const char* startMusic);
// Lets the jukebox start, change or stop the music now.
void SoundSystemCheckMusic();
// The device's tick: a sound starts at most once per tick.
void SoundSystemTick();
// The jukebox's part of a fixed update of dt seconds.
void SoundSystemUpdateMusic(float dt);
// One fixed update: SoundSystemTick, then SoundSystemUpdateMusic.
void SoundSystemUpdate(float dt);
// Plays a sound file of the sound list by name (interface sounds); false when there is none.
bool SoundSystemPlaySound(const char* name);
void SoundSystemSetApplicationActive(bool active);
void SoundSystemStopAllSounds();
// Runs the sound device's pre-shutdown callbacks (the jukebox and other music players go).
void SoundSystemRunPreShutdownCallbacks();
// Closes the audio device.
void SoundSystemShutdown();
