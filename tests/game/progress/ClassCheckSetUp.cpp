// The class check runs over the shipped data with the engine's lists that the records and the
// engine's classes name built as the game's test binaries build them (GameClassCheckLists.h,
// without the game's own lists), so their list properties round-trip in every form. The lists of
// the areas above that the records name are registered as the game core registers them, by the
// names of their files (their objects are never loaded here).
#include "ClassCheck.h"
#include "game/progress/RecordLists.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "object/ObjectFileArray.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

namespace {

// The file names of the game core's list "PlayerShipStyleSheet".
class CShipStyleSheetFiles {
public:
    static const char* GetSourceDataFileMask() { return "PlayerShipStyleSheet.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CShippedRecordLists : public CRecordLists {
public:
    CShippedRecordLists() { m_Ships.BuildObjectList(nullptr, "Resources", 0); }
    CVirtualArray* GetList(ERecordList which) override
    {
        switch (which) {
        case ERecordList::ePlayerShipStyleSheets: return &m_Ships;
        }
        return nullptr;
    }

    CObjectArrayTemplate<CObject, CShipStyleSheetFiles> m_Ships;
};

}  // namespace

static CClassCheckSetUp s_BuildRecordLists([] {
    static CShippedRecordLists s_Lists;
    CRecordLists::Register(&s_Lists);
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
