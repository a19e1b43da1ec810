// For benchmarks that read the repository's data folder (read only): it becomes the data path,
// frames are made at 32 bits as a 32-bit screen has them, and the font lists are built; once
// per program.
#pragma once

#include "image/Frame.h"
#include "runtime/File.h"
#include "text/FontList.h"

inline void UseShippedData()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    CFile::SetDataPath(ORB_DATA_DIR, CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    CFrame::SetDefaultGraphicBitDepth(32);
    BuildFontLists();
}
