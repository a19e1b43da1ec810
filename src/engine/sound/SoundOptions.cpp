/*
 * Turns the numbers in the configuration file into volumes that the sound device and the jukebox
 * accept. The readers bring what they find into range, and InitSoundOptions passes it on. A mute
 * entry replaces only the applied value with silence, so the stored level is still there once the
 * mute is cleared.
 */
#include "sound/SoundOptions.h"

#include <algorithm>

#include "runtime/Config.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"

int ReadMasterVolumeSetting() { return std::clamp(ConfigFile.ReadInt("Master Volume", 3333), 0, 3333); }

float ReadSFxVolumeSetting(bool writeBack)
{
    // A value that is no number plays at the lowest ratio, as it always has, but stays in the
    // file as the player wrote it.
    float ratio = 1.0f;
    const bool number = ConfigFile.ReadFloatIfNumber("SFx Voume", &ratio);
    if (!number && ConfigFile.HasKey("SFx Voume"))
        ratio = 0.0f;
    float inRange = ratio;
    if (!(ratio >= 0.5f))  // NaN too
        inRange = 0.5f;
    else if (ratio > 1.0f)
        inRange = 1.0f;
    if (writeBack && number && inRange != ratio)
        ConfigFile.WriteFloat("SFx Voume", inRange);
    return inRange;
}

int ReadMusicVolumeSetting()
{
    return std::clamp(ConfigFile.ReadInt("Music Volume", -1112), CJukeBox::kNoMusicVolume, 0);
}

void InitSoundOptions()
{
    CSoundDevice* device = CSoundDevice::Instance();
    const int masterVolume =
        ConfigFile.ReadInt("Master Mute", 0) ? CSoundDevice::kSilentVolume : ReadMasterVolumeSetting() - 3333;
    // The slider position has become a volume by subtracting 3333: position 3333 gives 0 and 2333
    // gives -1000.
    device->SetMasterVolume(masterVolume);

    // Read even when the effects are muted, so an out-of-range ratio is still corrected in the
    // file.
    const float ratio = ReadSFxVolumeSetting(true);
    device->SetSFxRatio(ConfigFile.ReadInt("SFx Mute", 0) ? 0.0f : ratio);
    device->SetMasterStereo(ConfigFile.ReadInt("Stereo Sounds", 1) != 0);

    const int musicVolume = ConfigFile.ReadInt("Music Mute", 0) ? CJukeBox::kNoMusicVolume : ReadMusicVolumeSetting();
    CJukeBox::Instance()->SetMusicVolume(musicVolume);
}
