// The player's sound settings in the configuration file, applied at start-up to the sound
// device and the jukebox. (The options page that edits them belongs to the window toolkit.)
#pragma once

// Reads "Master Volume", "Master Mute", "SFx Voume", "SFx Mute", "Music Volume", "Music Mute"
// and "Stereo Sounds" and applies them: master volume, effects ratio (brought into 0.5..1.0
// and written back when outside), stereo flag, and the jukebox's music volume (the jukebox is
// made when needed; its stream is not touched).
void InitSoundOptions();

// The stored values, read as outside data: each is brought into the range its slider and the
// device take before anyone uses it.
// "Master Volume": the master slider's position, 0..3333 (default 3333).
int ReadMasterVolumeSetting();
// "SFx Voume": the effects ratio, 0.5..1.0 (default 1.0; a value that is no number gives
// 0.5). With writeBack a value outside the range is replaced in the file.
float ReadSFxVolumeSetting(bool writeBack);
// "Music Volume": the music volume itself, -3333..0 (default -1112).
int ReadMusicVolumeSetting();
