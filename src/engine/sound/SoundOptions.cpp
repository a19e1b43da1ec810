#include "sound/SoundOptions.h"

#include <algorithm>
#include <climits>

#include "runtime/Config.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"

void InitSoundOptions()
{
    CSoundDevice* device = CSoundDevice::Instance();
    // Settings files come from outside: the subtraction must not overflow for any value read.
    const long long slider = ConfigFile.ReadInt("Master Volume", 3333);
    const int masterVolume = ConfigFile.ReadInt("Master Mute", 0) ? CSoundDevice::kSilentVolume
                                                                  : int(std::max<long long>(slider - 3333, INT_MIN));
    device->SetMasterVolume(masterVolume);

    float ratio = ConfigFile.ReadFloat("SFx Voume", 1.0f);
    if (!(ratio >= 0.5f)) {  // also a value that is no number
        ratio = 0.5f;
        ConfigFile.WriteFloat("SFx Voume", ratio);
    } else if (ratio > 1.0f) {
        ratio = 1.0f;
        ConfigFile.WriteFloat("SFx Voume", ratio);
    }
    device->SetSFxRatio(ConfigFile.ReadInt("SFx Mute", 0) ? 0.0f : ratio);
    device->SetMasterStereo(ConfigFile.ReadInt("Stereo Sounds", 1) != 0);

    const int musicVolume =
        ConfigFile.ReadInt("Music Mute", 0) ? CJukeBox::kNoMusicVolume : ConfigFile.ReadInt("Music Volume", -1112);
    CJukeBox::Instance()->SetMusicVolume(musicVolume);
}
