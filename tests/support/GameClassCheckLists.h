// The lists the game's classes name in their defaults ("!None" of the sequence list, the default
// break sound of the "Audio" list, the TrueType faces of fonts, item 0 of the brick style
// sheets), built over the data folder the way the program builds them, for the class check of
// every game test binary:
//     static CClassCheckSetUp s_BuildLists(&BuildGameClassCheckLists);
#pragma once

#include "game/bricks/BrickStyleSheet.h"
#include "image/SequenceList.h"
#include "object/FileListList.h"
#include "sound/Audio.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

inline void BuildGameClassCheckLists()
{
    BuildFontLists();
    // A list is registered under its name once per process; later builds enumerate afresh.
    const bool registered = CFileListList::Instance()->GetListInfo(&DefaultSequenceList) != nullptr;
    DefaultSequenceList.BuildObjectList(registered ? nullptr : "Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList(
        CFileListList::Instance()->GetListInfo(CAudioArray::Instance()) ? nullptr : "Audio", "Resources", 0);
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
}
