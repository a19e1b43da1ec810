// make-install-files: the files `cmake --install` lays beside the program, made from the data
// folder by the engine itself.
//
//     make-install-files DATA-FOLDER OUTPUT-FOLDER
//
// OUTPUT-FOLDER/Data.ZIP is the master archive start-up looks for beside the program (the data
// path "Data" followed by ".ZIP"): every file of the data folder and the caches its pictures and
// sequences are built into, as stored entries appended by the engine's own zip writer. With the
// caches inside, the installed game builds nothing and writes nothing beside itself, and the
// maker-only features and their messages are off (its "Credits.txt" lies in an archive).
// OUTPUT-FOLDER/orbalith.png is the desktop icon: the first planet's picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DataFiles.h"
#include "game/core/Orbalith.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameImageIO.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "object/FileListList.h"
#include "runtime/File.h"
#include "runtime/ZipFile.h"

namespace fs = std::filesystem;

namespace {

// The picture the icon is made of (a source with alpha, no larger than the icon), below the
// data folder, and the icon's size: the one its folder under share/icons names.
const char kIconFolder[] = "Resources/Planets/-Vessa Shallows Medium";
const char kIconName[] = "Planet";
const unsigned int kIconSize = 128;

bool Fail(const std::string& why)
{
    std::fprintf(stderr, "make-install-files: %s\n", why.c_str());
    return false;
}

// Every file below the folder (relative, '/' separated, sorted), with or without the folder
// "Cache" (the caches a run of the game left in the source tree's data folder).
std::vector<std::string> FilesBelow(const fs::path& root, bool withCaches)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && (withCaches || relative.rfind("Cache/", 0) != 0))
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Loads every item of the lists the game builds its pictures and sequences from, as it builds
// them: each one's cache is written below the data folder on the way.
bool BuildEveryCache()
{
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    CFrameFilter chain;
    chain.Add(CFrameFilter::FilterType_ChangeDepthDither);
    UiTextureFrameList.SetStartingFrameFilter(&chain);
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    for (CFrameList* list : {&DefaultFrameList, &UiTextureFrameList})
        for (unsigned int i = 0; i < list->GetNumItems(); ++i)
            if (!list->GetObject(i))
                return Fail(std::string("the picture ") + list->GetJString(i).GetCharPtr() + " does not load");
    for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
        CSequence* sequence = DefaultSequenceList.GetObject(i);
        if (!sequence || sequence->GetTotalFrames() == 0)
            return Fail(std::string("the sequence ") + DefaultSequenceList.GetJString(i).GetCharPtr() +
                        " does not load");
    }
    return true;
}

// The archive: an empty one (its end record alone), then each file appended as a stored entry.
bool WriteArchive(const fs::path& data, const fs::path& archive)
{
    static const unsigned char kEmpty[22] = {0x50, 0x4B, 0x05, 0x06};
    if (!WriteDataFile(archive.string(), kEmpty, sizeof kEmpty))
        return Fail(archive.string() + ": cannot be written");
    for (const std::string& name : FilesBelow(data, true)) {
        CFile in;
        if (!in.Open((data / name).c_str(), FILE_READ))
            return Fail(name + ": cannot be read");
        std::vector<unsigned char> bytes(size_t(in.GetLength()));
        const bool read = bytes.empty() || in.Read(bytes.data(), bytes.size()) == bytes.size();
        in.Close();
        CFileAppendedToZipArchiveFileBuf* entry = ZipFileOpenCreateAppendToArchive(archive.c_str(), name.c_str());
        if (!read || !entry)
            return Fail(name + ": cannot be stored in " + archive.string());
        const bool written = bytes.empty() || entry->Write(bytes.data(), bytes.size()) == bytes.size();
        entry->Close();
        const bool finished = entry->GetFinishedCleanly();
        delete entry;
        if (!written || !finished)
            return Fail(name + ": cannot be stored in " + archive.string());
    }
    return true;
}

bool WriteIcon(const fs::path& path)
{
    CFrameImageIO* handler = CFrameImageIO::CreateCompatibleImageIOForExistingFile(kIconFolder, kIconName, 0);
    CFrame frame;
    const bool loaded = handler && handler->LoadAndProcessFrame(&frame, nullptr, 0);
    delete handler;
    if (!loaded || frame.GetBitDepth() != 32)
        return Fail(std::string(kIconFolder) + "/" + kIconName + ": the icon's picture does not load");
    if (frame.GetWidth() > kIconSize || frame.GetHeight() > kIconSize)
        return Fail(std::string(kIconFolder) + "/" + kIconName + ": the icon's picture is larger than the icon");
    // Desktops take the icon's size from its folder, so the picture sits centred on a clear
    // square of that size rather than being stretched.
    CFrame icon;
    icon.Initialize(kIconSize, kIconSize, 32);
    const unsigned int left = (kIconSize - frame.GetWidth()) / 2;
    const unsigned int top = (kIconSize - frame.GetHeight()) / 2;
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
        std::copy_n(frame.GetBuffer() + size_t(frame.GetYTable()[y]) * 4, size_t(frame.GetWidth()) * 4,
                    icon.GetBuffer() + (size_t(icon.GetYTable()[top + y]) + left) * 4);
    const std::vector<unsigned char> png = EncodePNG(icon);
    if (png.empty() || !WriteDataFile(path.string(), png))
        return Fail(path.string() + ": cannot be written");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-install-files DATA-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    std::error_code failed;
    const fs::path source = fs::absolute(argv[1], failed);
    const fs::path output = fs::absolute(argv[2], failed);
    fs::create_directories(output, failed);
    if (failed || !fs::is_directory(source) || !fs::is_directory(output)) {
        Fail("no data folder at " + std::string(argv[1]) + " or no output folder at " + argv[2]);
        return 1;
    }
    // The caches are built in a copy of the data folder, never in the source tree's.
    const fs::path data = output / "Data";
    fs::remove_all(data, failed);
    for (const std::string& name : FilesBelow(source, false)) {
        fs::create_directories((data / name).parent_path(), failed);
        fs::copy_file(source / name, data / name, failed);
        if (failed) {
            Fail(name + ": cannot be copied");
            return 1;
        }
    }

    // Classes that data files name are registered before any file is read.
    CStandAloneFrame::SGetClassInfo();
    CFrame::SetDefaultGraphicBitDepth(32);
    CFile::SetDataPath(data.c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    const bool made = BuildEveryCache() && WriteIcon(output / "orbalith.png");
    CFileListList::Instance()->UnloadAllLists();
    CFile::CloseDataPath();
    if (!made || !WriteArchive(data, output / "Data.ZIP"))
        return 1;
    fs::remove_all(data, failed);
    return 0;
}
