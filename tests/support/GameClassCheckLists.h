// What the class check of every game test binary builds first over the copy of the shipped data:
// the TrueType face list (a font's default family names "!default.ttf") and the jukebox's play
// list (a music picker's default song names "Alien.ogg").
#pragma once

#include "sound/Jukebox.h"
#include "text/FontList.h"

inline void BuildGameClassCheckLists()
{
    BuildFontLists();
    CJukeBox::BuildPlayList();
}
