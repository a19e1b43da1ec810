// The game as `cmake --install` lays it out, installed into a temporary prefix: the program, its
// master archive and the documents it opens in a folder of their own, the desktop entry naming
// the program and its icon;
// the installed program, started from elsewhere with "/exit", ends with 0, keeps its user files in
// the XDG folder and writes nothing beside itself; and the archive, mounted as start-up mounts it,
// holds every file of the data folder and a cache for every picture and sequence, so that every
// asset of every list loads from it alone (nothing built, nothing written).
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>

#include "DataTestSupport.h"
#include "ProgramFolder.h"
#include "image/Sequence.h"
#include "runtime/File.h"

namespace {

class Installed : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Prefix = m_Root + "/prefix";
        const int status =
            RunProgram(ORB_CMAKE_COMMAND, {"--install", ORB_BUILD_DIR, "--prefix", m_Prefix}, {"DESTDIR="});
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "cmake --install: status " << status;
        m_Program = m_Prefix + "/lib/orbalith/Orbalith";
    }
    void TearDown() override
    {
        CFileListList::Instance()->UnloadAllLists();
        CTempDataFolderTest::TearDown();
    }
    // Every file below the folder with its size and time.
    static std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>
    Listing(const std::string& folder)
    {
        std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
        return files;
    }

    std::string m_Prefix;
    std::string m_Program;
};

}  // namespace

TEST_F(Installed, TheProgramRunsFromItsFolderOnItsArchiveAloneAndWritesOnlyIntoTheXdgFolders)
{
    const std::string folder = m_Prefix + "/lib/orbalith";
    const auto mode = std::filesystem::status(m_Program).permissions();
    EXPECT_NE(mode & std::filesystem::perms::owner_exec, std::filesystem::perms::none) << m_Program;
    EXPECT_TRUE(Exists(folder + "/Data.ZIP"));
    EXPECT_FALSE(Exists(folder + "/Data")) << "the data is in the archive only";
    // The documents the game opens from its program folder: the options' "User Manual" and the
    // editor's help. The opener is handed a plain file, never an archive's entry.
    for (const char* document : {"readme.htm", "Editor_Documentation.htm"}) {
        ASSERT_TRUE(Exists(folder + "/" + document)) << document;
        EXPECT_TRUE(Read(folder + "/" + document) == Read(std::string(ORB_DATA_DIR) + "/" + document)) << document;
    }

    const std::string entry = Read(m_Prefix + "/share/applications/orbalith.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    const std::vector<std::string> lines = {"Type=Application",
                                            "Name=Orbalith",
                                            "Exec=\"" + m_Program + "\"",
                                            "Icon=orbalith",
                                            "Categories=Game;ArcadeGame;",
                                            "StartupWMClass=Orbalith"};
    for (const std::string& line : lines)
        EXPECT_NE(entry.find("\n" + line + "\n"), std::string::npos) << line;
    // The icon: a PNG of the size its folder names.
    const std::string icon = Read(m_Prefix + "/share/icons/hicolor/128x128/apps/orbalith.png");
    ASSERT_GT(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));

    const auto before = Listing(m_Prefix);
    const std::string home = m_Root + "/home";
    const std::string xdg = m_Root + "/xdg";
    MakeFolder(home);
    const int status = RunProgram(
        m_Program, {"/exit"}, {"SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null", "HOME=" + home, "XDG_DATA_HOME=" + xdg});
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto after = Listing(m_Prefix);
    EXPECT_EQ(after.size(), before.size()) << "files appeared beside the installed program";
    for (const auto& [path, stamp] : before) {
        if (std::filesystem::is_directory(path))
            continue;
        ASSERT_EQ(after.count(path), 1u) << path;
        EXPECT_TRUE(after.at(path) == stamp) << "changed: " << path;
    }
    // The settings file the game writes, in the user data folder below XDG_DATA_HOME.
    bool settings = false;
    for (const auto& file : std::filesystem::directory_iterator(xdg + "/OrbalithQuenzara"))
        settings = settings || file.path().extension() == ".CFG" || file.path().extension() == ".INI";
    EXPECT_TRUE(settings);
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing outside the XDG folder";

    // The archive mounted as start-up mounts it: the data path "Data" of the program folder,
    // followed by ".ZIP".
    CFile::CloseDataPath();
    CFile::SetGameBasePrefix((folder + "/").c_str());
    CFile::SetDataPath((folder + "/Data").c_str(), CFile::DontPrintToLoadOrderLog, CFile::SearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    ASSERT_TRUE(CFile::IsUsingAMasterArchiveFile());
    EXPECT_TRUE(CFile::IsFileInAnArchive("Credits.txt", 0)) << "the maker-only features are off";

    for (const std::string& file : FilesBelow(ORB_DATA_DIR)) {
        CFile in;
        ASSERT_TRUE(in.Open(file.c_str(), FILE_READ)) << file;
        std::string bytes(size_t(in.GetLength()), '\0');
        EXPECT_EQ(in.Read(bytes.data(), bytes.size()), bytes.size()) << file;
        EXPECT_TRUE(bytes == Read(std::string(ORB_DATA_DIR) + "/" + file)) << file;
    }

    const unsigned int oldDepth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);
    const FatalResult result = CatchFatal([] {
        BuildShippedLists();
        CFileListList* lists = CFileListList::Instance();
        for (unsigned int l = 0; l < lists->GetNumItems(); ++l) {
            CObjectFileArray* list = lists->GetListInfoByIndex(l)->m_pList;
            for (unsigned int i = 0; i < list->GetNumItems(); ++i)
                EXPECT_NE(list->GetCObject(i), nullptr)
                    << lists->GetJString(l).GetCharPtr() << ": " << list->GetJString(i).GetCharPtr();
        }
        for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
            CSequence* sequence = DefaultSequenceList.GetObject(i);
            EXPECT_TRUE(sequence && sequence->GetTotalFrames() > 0) << DefaultSequenceList.GetJString(i).GetCharPtr();
        }
    });
    CFrame::SetDefaultGraphicBitDepth(oldDepth);
    EXPECT_FALSE(result.exited) << result.output;
    EXPECT_FALSE(Exists(folder + "/Data")) << "a cache was built: the archive lacks it";
}
