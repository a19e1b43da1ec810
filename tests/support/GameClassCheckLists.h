// What the class check of every game test binary builds first over the copy of the shipped data,
// the way the program builds it: the lists the game's classes name in their defaults (the TrueType
// faces of fonts, "!default.ttf"; the jukebox's play list, "Alien.ogg" of a music picker; "!None"
// of the sequence list; the default break sound of the "Audio" list; item 0 of the brick style
// sheets; "brick layer" of the particle generators; the frames the laser sight's type names; "Fire Ball" of
// the power-up types; the screen layouts the help pages' record names):
//     static CClassCheckSetUp s_BuildGameLists(&BuildGameClassCheckLists);
#pragma once

#include "game/core/BrickStyleSheet.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PowerUps.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

inline void BuildGameClassCheckLists()
{
    BuildFontLists();
    CJukeBox::BuildPlayList();
    // A list is registered under its name once per process; later builds enumerate afresh.
    const bool registered = CFileListList::Instance()->GetListInfo(&DefaultSequenceList) != nullptr;
    DefaultSequenceList.BuildObjectList(registered ? nullptr : "Sequences", "Resources", 0);
    DefaultFrameList.BuildObjectList(CFileListList::Instance()->GetListInfo(&DefaultFrameList) ? nullptr : "Frames",
                                     "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList(
        CFileListList::Instance()->GetListInfo(CAudioArray::Instance()) ? nullptr : "Audio", "Resources", 0);
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    ParticleGeneratorInfoList.BuildObjectList(
        CFileListList::Instance()->GetListInfo(&ParticleGeneratorInfoList) ? nullptr : "Particle Generators",
        "Resources", 0);
    CPowerUpTypeArray::Instance()->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    BuildFrameOverlayOptionsList();
}
