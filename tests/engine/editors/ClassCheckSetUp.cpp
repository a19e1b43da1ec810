// The class check runs over the shipped data with the lists the skin classes name built: frames,
// fonts (with the TrueType faces) and sounds, so their list properties round-trip in every form.
#include "ClassCheck.h"
#include "image/FrameList.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

static CClassCheckSetUp s_BuildSkinLists([] {
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    BuildFontLists();
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
});
