// The sound area's entry: what the application frame calls, one function per step.
//
//   start-up step 11   SoundSystemStartup()            device open, sound list built, options applied
//   LoadSoundData()    SoundSystemLoadSoundList()      (the frame's virtual; step 11 calls it too)
//   start-up step 13   SoundSystemStartMusic(name)     jukebox made, start music requested;
//                      then, when the program folder is writable, SoundSystemCheckMusic() and
//                      one pump of system events (the frame's own)
//   every update       SoundSystemUpdate(dt)           device tick, jukebox check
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

// Opens the default audio device (the answer says whether it opened; the rest runs either
// way), builds the sound list from "Sounds" and applies the sound settings.
bool SoundSystemStartup();
// Builds the sound list: every ".wav" and ".ogg" below "Sounds"; answers the entry count.
unsigned int SoundSystemLoadSoundList();
// Makes the jukebox; a start-music name that its play list holds is requested (null or a name
// the list lacks requests nothing). Answers whether music was requested.
bool SoundSystemStartMusic(const char* startMusic);
// Lets the jukebox start, change or stop the music now.
void SoundSystemCheckMusic();
// One fixed update of dt seconds: the device's tick, then the jukebox.
void SoundSystemUpdate(float dt);
// Plays a sound file of the sound list by name (interface sounds); false when there is none.
bool SoundSystemPlaySound(const char* name);
void SoundSystemSetApplicationActive(bool active);
void SoundSystemStopAllSounds();
// Runs the sound device's pre-shutdown callbacks (the jukebox and other music players go).
void SoundSystemRunPreShutdownCallbacks();
// Closes the audio device.
void SoundSystemShutdown();
