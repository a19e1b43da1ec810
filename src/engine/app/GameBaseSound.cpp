// The application frame's sound steps: empty until the sound area fills them in.
#include "app/GameBaseSound.h"

bool CGameBaseSound::StartupSoundSystem() { return false; }
void CGameBaseSound::LoadSoundList() {}
void CGameBaseSound::InitSoundOptions() {}
bool CGameBaseSound::StartMusic(const char*) { return false; }
void CGameBaseSound::CheckOnTheMusic() {}
void CGameBaseSound::IncrementTicCounter() {}
void CGameBaseSound::UpdateMusic(float) {}
void CGameBaseSound::Play(const CJString&) {}
void CGameBaseSound::SetSoundStateForAppState(bool) {}
void CGameBaseSound::StopAllSounds() {}
void CGameBaseSound::RunPreShutdownCallbacks() {}
void CGameBaseSound::ShutdownSoundSystem() {}
