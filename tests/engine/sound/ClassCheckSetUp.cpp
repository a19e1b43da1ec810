// The class check runs over the shipped data with the sound list and the audio list built, so the
// list properties of the audio classes round-trip in every form.
#include "ClassCheck.h"
#include "sound/Audio.h"
#include "sound/SoundList.h"

static CClassCheckSetUp s_BuildSoundLists([] {
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList("Audio", "Resources", 0);
});
