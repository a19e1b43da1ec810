// The class check runs over the shipped data with the engine's lists that the records and the
// engine's classes name built as the game's test binaries build them (GameClassCheckLists.h,
// without the game's own lists), so their list properties round-trip in every form.
#include "ClassCheck.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

static CClassCheckSetUp s_BuildRecordLists([] {
    BuildFontLists();
    CJukeBox::BuildPlayList();
    // A list is registered under its name once per process; later builds enumerate afresh.
    CFileListList* lists = CFileListList::Instance();
    DefaultSequenceList.BuildObjectList(lists->GetListInfo(&DefaultSequenceList) ? nullptr : "Sequences", "Resources",
                                        0);
    DefaultFrameList.BuildObjectList(lists->GetListInfo(&DefaultFrameList) ? nullptr : "Frames", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList(lists->GetListInfo(CAudioArray::Instance()) ? nullptr : "Audio",
                                             "Resources", 0);
    BuildFrameOverlayOptionsList();
});
