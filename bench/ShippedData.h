// For benchmarks that read the repository's data folder (read only): it becomes the data path,
// frames are made at 32 bits as a 32-bit screen has them, and the font lists are built; once
// per program.
#pragma once

#include <filesystem>

#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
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

// The shipped frame and sequence lists over the data of UseShippedData; once per program.
inline void UseShippedArt()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    UseShippedData();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
}

// For benchmarks that change the data they run over: a fresh copy of the repository's data folder
// in the temporary folder (named after the benchmark) becomes the data path, frames are made at 32
// bits; prepare (when given) adds to the copy first. Once per program.
inline void UseShippedDataCopy(const char* name, void (*prepare)(const std::filesystem::path& folder) = nullptr)
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::copy(ORB_DATA_DIR, folder, std::filesystem::copy_options::recursive);
    if (prepare)
        prepare(folder);
    CFile::SetDataPath(folder.string().c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    CFrame::SetDefaultGraphicBitDepth(32);
}
