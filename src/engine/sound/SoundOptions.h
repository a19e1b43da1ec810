// The player's sound settings in the configuration file, applied at start-up to the sound
// device and the jukebox. (The options page that edits them belongs to the window toolkit.)
#pragma once

// Reads "Master Volume", "Master Mute", "SFx Voume", "SFx Mute", "Music Volume", "Music Mute"
// and "Stereo Sounds" and applies them: master volume, effects ratio (brought into 0.5..1.0
// and written back when outside), stereo flag, and the jukebox's music volume (the jukebox is
// made when needed; its stream is not touched).
void InitSoundOptions();
