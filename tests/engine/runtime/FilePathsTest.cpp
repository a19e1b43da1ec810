// Base folders, path resolution and the data path with its mounted archives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "FatalCatcher.h"
#include "runtime/File.h"
#include "FileTestSupport.h"

// Adds helpers to the temporary data, user, game and desktop folders for reading a file's text and
// mounting the data folder.
class FilePathsTest : public CTempDataFolderTest {
protected:
    // Returns the whole text, or "<missing>" when the open fails, so a test can expect absence
    // with a plain comparison. FILE_READ is added here; callers pass only the flags that choose
    // where to look.
    std::string ReadText(const char* name, unsigned int flags)
    {
        CFile file;
        if (!file.Open(name, flags | FILE_READ)) return "<missing>";
        std::string text(static_cast<size_t>(file.GetLength()), 0);
        file.Read(text.data(), text.size());
        return text;
    }
    // Mounts the zip files found under the data folder. SetDataPath takes the folder without its
    // closing "/", so the last character is cut off.
    void MountData(CFile::CUseDatFileOption masters = CFile::DontSearchMasterArchives)
    {
        CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::DontPrintToLoadOrderLog, masters,
                           CFile::MountDataFolderZips);
    }
};

TEST_F(FilePathsTest, AdditionalFlagsOfRootedAndDotNames)
{
    // Names that start with "./", a slash, a backslash or a drive gain flags. With no base folder
    // given the result is 0xA0, and with one already given only 0x80. The names "a" and "" check
    // that short names gain nothing.
    struct Case {
        const char* name;
        unsigned int flags;
        unsigned int extra;
    } cases[] = {
        {"./a", 0, 0xA0},         {"./a", FILE_BASE_USER, 0x80}, {"/tmp/x", 0, 0xA0},
        {"\\x", FILE_BASE_DESKTOP, 0x80}, {"C:/x", 0, 0xA0},     {"ab", 0, 0},
        {"a", 0, 0},              {"", 0, 0},                    {"Frames/a.tga", FILE_BASE_GAME, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFile::GetAdditionalFlagsFromPathName(c.name, c.flags), c.extra) << c.name << " " << c.flags;
}

TEST_F(FilePathsTest, BasePathNames)
{
    // "./" is dropped and the rest joined to the chosen base. A name rooted at "/" or a drive
    // comes back unchanged, even with a base flag. Flags of 0 mean the data folder.
    struct Case {
        const char* name;
        unsigned int flags;
        std::string expected;
    } cases[] = {
        {"./Config.INI", FILE_BASE_USER | FILE_READ, User("Config.INI")},
        {"/tmp/x", FILE_BASE_USER, "/tmp/x"},
        {"C:/x", 0, "C:/x"},
        {"Frames/a.tga", 0, Data("Frames/a.tga")},
        {"Frames/a.tga", FILE_BASE_GAME, Game("Frames/a.tga")},
        {"Shot.TGA", FILE_BASE_DESKTOP, Desktop("Shot.TGA")},
        {"", 0, Data("")},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CFile::MakeBasePathName(c.name, c.flags).GetCharPtr(), c.expected.c_str()) << c.name;
        char buffer[512];
        // The buffer overload must give the same path as the one returning a string.
        ASSERT_TRUE(CFile::MakeBasePathName(buffer, sizeof buffer, c.name, c.flags));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    // Four bytes cannot hold the path, and the call reports this by returning false.
    char tiny[4];
    EXPECT_FALSE(CFile::MakeBasePathName(tiny, sizeof tiny, "Frames/a.tga", 0));
    EXPECT_STREQ(CFile::GetCacheFolderName(), "Cache");
}

TEST_F(FilePathsTest, AvailableNameOnTheDesktopStaysInsideTheDesktop)
{
    WriteWholeFile(Desktop("Shot 00.TGA"), "0");
    WriteWholeFile(Desktop("Shot 01.TGA"), "1");
    CJString name;
    // Numbers are tried in order: 00 and 01 are taken, so 02 is the first one free. The name comes
    // back without the desktop folder, so the caller has to pass the same base flag again to reach
    // the file.
    ASSERT_TRUE(CFile::GetAvilableName(&name, "Shot %02d.TGA", FILE_BASE_DESKTOP));
    EXPECT_STREQ(name.GetCharPtr(), "Shot 02.TGA");
    EXPECT_STREQ(CFile::MakeBasePathName(name.GetCharPtr(), FILE_BASE_DESKTOP).GetCharPtr(),
                 Desktop("Shot 02.TGA").c_str());

    // A host folder holding "%" is not taken for a conversion.
    std::string odd = m_Root + "/100%s %d/";
    WriteWholeFile(odd + "Shot 00.TGA", "0");
    CFile::SetDesktopBasePrefix(odd.c_str());
    ASSERT_TRUE(CFile::GetAvilableName(&name, "Shot %02d.TGA", FILE_BASE_DESKTOP));
    EXPECT_STREQ(name.GetCharPtr(), "Shot 01.TGA");
}

TEST_F(FilePathsTest, FolderOperations)
{
    EXPECT_FALSE(CFile::FolderExists("Levels/Mine/", FILE_BASE_USER));
    EXPECT_TRUE(CFile::CreateFolderRecursive("Levels/Mine/", FILE_BASE_USER));
    EXPECT_TRUE(CFile::FolderExists("levels/mine/", FILE_BASE_USER));
    struct stat st;
    // Asks the system directly with the exact spelling, since FolderExists ignores case and could
    // not show how the folder was named.
    ASSERT_EQ(stat(User("Levels/Mine").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(CFile::CreateFolderRecursive("Levels/Mine", FILE_BASE_USER)) << "an existing folder is fine";

    WriteWholeFile(User("Levels/Mine/a.txt"), "a");
    EXPECT_TRUE(CFile::IsWritable("Levels/Mine/a.txt", FILE_BASE_USER));
    EXPECT_TRUE(CFile::Delete("LEVELS/mine/A.TXT", FILE_BASE_USER));
    EXPECT_FALSE(PathExists(User("Levels/Mine/a.txt")));
    // The file is already gone, so a second delete reports failure.
    EXPECT_FALSE(CFile::Delete("Levels/Mine/a.txt", FILE_BASE_USER));
    // With FILE_NAME_FROM_DATA a path that climbs out of the base folder is refused, and the check
    // below shows that nothing was created there.
    EXPECT_FALSE(CFile::CreateFolderRecursive("../outside/", FILE_BASE_USER | FILE_NAME_FROM_DATA));
    EXPECT_FALSE(PathExists(m_Root + "/outside"));
}

// The engine's own creates and deletes keep the folder's case index true at once: a file
// written through the file layer is found in another case, and a deleted one is gone, with
// many of each in a row in one folder.
TEST_F(FilePathsTest, CreatesAndDeletesAreSeenAtOnceInAnyCase)
{
    ASSERT_TRUE(CFile::CreateFolderRecursive("Saves/", FILE_BASE_USER));
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Saves/Slot" + std::to_string(i) + ".Dat";
        const std::string other = "saves/SLOT" + std::to_string(i) + ".dat";
        // Asking before the file exists matters: if this miss were remembered, the check after the
        // create would fail.
        EXPECT_FALSE(CFile::Exists(other.c_str(), FILE_BASE_USER)) << i;
        CFile file;
        ASSERT_TRUE(file.Open(name.c_str(), FILE_CREATE | FILE_WRITE | FILE_BASE_USER)) << i;
        file.Close();
        EXPECT_TRUE(CFile::Exists(other.c_str(), FILE_BASE_USER)) << i;
    }
    // Deletes the even slots only. For i = 0, Slot0 must be gone while Slot1 is still found, so a
    // delete must not upset the entries beside it.
    for (int i = 0; i < 20; i += 2) {
        const std::string other = "SAVES/slot" + std::to_string(i) + ".DAT";
        ASSERT_TRUE(CFile::Delete(other.c_str(), FILE_BASE_USER)) << i;
        EXPECT_FALSE(CFile::Exists(other.c_str(), FILE_BASE_USER)) << i;
        EXPECT_TRUE(CFile::Exists(("saves/slot" + std::to_string(i + 1) + ".dat").c_str(), FILE_BASE_USER)) << i;
    }
}

TEST_F(FilePathsTest, SetDataPathMountsTheZipFilesOfTheDataFolder)
{
    // Four archives cover four placings: at the top, in a subfolder, in a cache folder and in a
    // dash folder. Only the first two are expected to be mounted.
    bool made = MakeStoredZip(Data("Sounds.zip"), {{"x.wav", "zipped wave"}, {"y.wav", "zipped y"}}) &&
                MakeStoredZip(Data("Rounds/Extra.zip"), {{"r1.txt", "round one"}}) &&
                MakeStoredZip(Data("Cache/Hidden.zip"), {{"h.txt", "cached"}}) &&
                MakeStoredZip(Data("-Old/Old.zip"), {{"o.txt", "old"}});
    if (!made) GTEST_SKIP() << "python3 is missing";
    // This file exists on disk and in Sounds.zip with different text, so the text read tells which
    // source was used.
    WriteWholeFile(Data("Sounds/y.wav"), "disk y");

    testing::internal::CaptureStdout();
    MountData();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(CFile::IsUsingAMasterArchiveFile());

    EXPECT_EQ(ReadText("Sounds/x.wav", 0), "zipped wave");
    EXPECT_EQ(ReadText("sounds/X.WAV", 0), "zipped wave");
    EXPECT_EQ(ReadText("Sounds/y.wav", 0), "disk y") << "the disk comes before an archive entry nobody listed";
    EXPECT_EQ(ReadText("Rounds/Extra/r1.txt", 0), "round one");
    EXPECT_EQ(ReadText("Cache/Hidden/h.txt", 0), "<missing>") << "zip files in cache folders are not mounted";
    EXPECT_EQ(ReadText("-Old/Old/o.txt", 0), "<missing>") << "dash folders are not searched";
    EXPECT_EQ(ReadText("Sounds/x.wav", FILE_BASE_USER), "<missing>") << "base folders never look in archives";
    EXPECT_EQ(ReadText("Sounds/x.wav", FILE_ARCHIVES_ONLY), "zipped wave");
    // The flag leaves the disk out, so the archive's copy is read although the disk copy wins
    // without it.
    EXPECT_EQ(ReadText("Sounds/y.wav", FILE_ARCHIVES_ONLY), "zipped y");

    EXPECT_TRUE(CFile::IsFileInAnArchive("Sounds/x.wav", 0));
    EXPECT_FALSE(CFile::IsFileInAnArchive("Sounds/z.wav", 0));
    // For an entry the native name is the archive that holds it. A name found nowhere gives the
    // path it would have on disk.
    EXPECT_STREQ(CFile::GetNativeFileName("Sounds/x.wav", 0).GetCharPtr(), Data("Sounds.zip").c_str());
    EXPECT_STREQ(CFile::GetNativeFileName("Sounds/z.wav", 0).GetCharPtr(), Data("Sounds/z.wav").c_str());

    // The data is mounted once per run.
    FatalResult again = CatchFatal([&] { MountData(); });
    EXPECT_TRUE(again.exited);
    EXPECT_EQ(again.status, -1);
    EXPECT_EQ(again.output, "") << "an exit without a message";

    // Closing unmounts the archives. x.wav existed only in one, so it can no longer be read.
    CFile::CloseDataPath();
    EXPECT_FALSE(CFile::IsUsingAMasterArchiveFile());
    EXPECT_EQ(ReadText("Sounds/x.wav", 0), "<missing>");
}

TEST_F(FilePathsTest, NoZipFilesMeansNothingMounted)
{
    WriteWholeFile(Data("Frames/a.tga"), "a");
    testing::internal::CaptureStdout();
    MountData();
    testing::internal::GetCapturedStdout();
    // Setting the data path alone does not count as using an archive; files on disk are read as
    // before.
    EXPECT_FALSE(CFile::IsUsingAMasterArchiveFile());
    EXPECT_EQ(ReadText("Frames/a.tga", 0), "a");
}

TEST_F(FilePathsTest, AMasterArchiveBesideTheProgramIsMountedAtTheTop)
{
    if (!MakeStoredZip(Game("data.ZIP"), {{"Frames/a.txt", "from master"}, {"b.txt", "b"}}))
        GTEST_SKIP() << "python3 is missing";
    // The master archive is named after the data path, relative to the game resources folder.
    CFile::SetDataPath("data", CFile::DontPrintToLoadOrderLog, CFile::SearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    EXPECT_TRUE(CFile::IsUsingAMasterArchiveFile());
    EXPECT_STREQ(CFile::GetDataPath(), "data");
    EXPECT_EQ(ReadText("Frames/a.txt", 0), "from master");
    // b.txt is in the mounted archive, but a base folder flag limits the search to the disk.
    EXPECT_EQ(ReadText("b.txt", FILE_BASE_GAME), "<missing>");
}
