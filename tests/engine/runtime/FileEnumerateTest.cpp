// Folder enumeration: extension and folder filters, recursion options, names relative to the
// base folder, the static-array callback and the archive pass.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "runtime/File.h"
#include "runtime/FolderListingCache.h"
#include "FileTestSupport.h"

namespace {

// Collects what an enumeration reports. The three lists run in step, so one index gives the name,
// size and time of the same file, in order of arrival.
class CCollect : public CEnumerateFilesCallback {
public:
    int GetCount() override { return static_cast<int>(m_Names.size()); }
    void ProcessFileCallBack(const char* name, CFileInfo* info) override
    {
        m_Names.emplace_back(name);
        m_Sizes.push_back(info->m_Size);
        m_Times.push_back(info->m_Time);
    }
    // Compares without regard to case, so "Levels/a.lvl" counts as held once "Levels/A.LVL" has
    // been added.
    bool IsFileNameInList(const char* name) override
    {
        for (const std::string& held : m_Names)
            if (strcasecmp(held.c_str(), name) == 0) return true;
        return false;
    }
    // Sorts a copy by byte value, which puts "-" and capitals before small letters. m_Names keeps
    // the order of arrival for the test that depends on it.
    std::vector<std::string> Sorted() const
    {
        std::vector<std::string> names = m_Names;
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> m_Names;
    std::vector<uint32_t> m_Sizes;
    std::vector<uint64_t> m_Times;
};

}  // namespace

// Builds its files in the temporary folders of CTempDataFolderTest and lists them by names
// relative to the data folder.
class FileEnumerateTest : public CTempDataFolderTest {
protected:
    // Uses a new collector for every call, so no result carries over, and checks that the returned
    // count agrees with the names reported.
    std::vector<std::string> List(CFileEnumInputs& inputs, unsigned int flags = 0)
    {
        CCollect collect;
        int count = CFile::EnumerateFiles(&collect, &inputs, flags);
        EXPECT_EQ(count, static_cast<int>(collect.m_Names.size()));
        return collect.Sorted();
    }
};

TEST_F(FileEnumerateTest, ExtensionsMatchWholeEndingsWithoutRegardToCase)
{
    // "ctga" lacks the dot, "d.tga.txt" ends in another extension, and ".hidden.tga" starts with a
    // dot, so none of these three counts as a tga file.
    for (const char* name : {"a.tga", "b.TGA", "ctga", "d.tga.txt", ".hidden.tga", "e.png"})
        WriteWholeFile(Data(std::string("Frames/") + name), "x");
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Frames/", "tga");
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Frames/a.tga", "Frames/b.TGA"}));

    // The extension may be given with its dot or without it, as "tga" was above.
    inputs.AppendAdditionalExtension(".png");
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Frames/a.tga", "Frames/b.TGA", "Frames/e.png"}));

    // An empty extension matches every file except the hidden one, even "ctga", which has no
    // extension.
    CFileEnumInputs all;
    all.SetFileLookInAndExtension("Frames", "");
    EXPECT_EQ(List(all), (std::vector<std::string>{"Frames/a.tga", "Frames/b.TGA", "Frames/ctga", "Frames/d.tga.txt",
                                                   "Frames/e.png"}))
        << "a look-in folder without its \"/\" and an empty extension";

    // Two extensions are held already, so seven more ask for nine in all; the count must end at
    // kMaxExtensions.
    for (int i = 0; i < 7; ++i) inputs.AppendAdditionalExtension("txt");
    EXPECT_EQ(inputs.GetNumExtensions(), CFileEnumInputs::kMaxExtensions);
}

TEST_F(FileEnumerateTest, RecursionOptionsDashFoldersAndDottedFolders)
{
    // The dash rule concerns folders only: "-d.tga" is a file and is in every list. "v1.2/e.tga"
    // is in none of them, because a folder with a dot in its name is not entered under any option.
    for (const char* name : {"Frames/a.tga", "Frames/Ball/1.tga", "Frames/-old/c.tga", "Frames/-d.tga",
                             "Frames/v1.2/e.tga", "Frames/Ball/Deep/f.tga"})
        WriteWholeFile(Data(name), "x");
    CFileEnumInputs inputs;
    // No recursion option is set yet; the default enters subfolders at any depth but passes over
    // "-old".
    inputs.SetFileLookInAndExtension("Frames/", "tga");
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Frames/-d.tga", "Frames/Ball/1.tga", "Frames/Ball/Deep/f.tga",
                                                      "Frames/a.tga"}));
    // Adds just "-old/c.tga" to the list before; the dotted folder stays out.
    inputs.SetRecurseOptions(CFileEnumInputs::RecurseAllFolders);
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Frames/-d.tga", "Frames/-old/c.tga", "Frames/Ball/1.tga",
                                                      "Frames/Ball/Deep/f.tga", "Frames/a.tga"}));
    inputs.SetRecurseOptions(CFileEnumInputs::RecurseNone);
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Frames/-d.tga", "Frames/a.tga"}));

    inputs.SetRecurseOptions(CFileEnumInputs::RecurseSkipDashFolders);
    // Changes only how names are reported: the same four files come back without their folders.
    inputs.SetPathAndNameFlag(CFileEnumInputs::NameOnly);
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"-d.tga", "1.tga", "a.tga", "f.tga"}));
}

TEST_F(FileEnumerateTest, CacheFoldersAreSkippedOnlyWhenListingZipFiles)
{
    for (const char* name : {"a.zip", "Cache/b.zip", "Sub/cache/c.zip", "Sub/d.zip", "Cache/e.tga"})
        WriteWholeFile(Data(name), "x");
    CFileEnumInputs zips;
    // The one extension held is zip, given in capitals, and that is what makes the walk pass over
    // "Cache" and "Sub/cache".
    zips.SetFileLookInAndExtension("", "ZIP");
    EXPECT_EQ(List(zips), (std::vector<std::string>{"Sub/d.zip", "a.zip"}));
    CFileEnumInputs tga;
    tga.SetFileLookInAndExtension("", "tga");
    EXPECT_EQ(List(tga), (std::vector<std::string>{"Cache/e.tga"}));
    // A second extension ends the zip-only rule, so "Cache/b.zip" now appears along with the tga
    // file.
    zips.AppendAdditionalExtension("tga");
    EXPECT_EQ(List(zips), (std::vector<std::string>{"Cache/b.zip", "Cache/e.tga", "Sub/cache/c.zip", "Sub/d.zip",
                                                    "a.zip"}))
        << "with two extensions the cache folders are searched";
}

TEST_F(FileEnumerateTest, FoldersAreListedWithTheirPrefix)
{
    for (const char* name : {"Rounds/Easy/a.txt", "Rounds/-Draft/b.txt", "Rounds/Hard/Inner/c.txt", "Rounds/file.txt"})
        WriteWholeFile(Data(name), "x");
    CFileEnumInputs folders;
    // With false every direct subfolder is listed; with true, further down, only those whose names
    // start with a dash. Results carry the spelling on disk, "Rounds", and leave out the plain
    // file.
    folders.SetFolderLookIn("rounds/", false);  // the folder is found without regard to case
    folders.SetRecurseOptions(CFileEnumInputs::RecurseNone);
    EXPECT_EQ(List(folders), (std::vector<std::string>{"Rounds/-Draft", "Rounds/Easy", "Rounds/Hard"}));
    folders.SetFolderLookIn("Rounds/", true);
    EXPECT_EQ(List(folders), (std::vector<std::string>{"Rounds/-Draft"}));
}

TEST_F(FileEnumerateTest, SizesTimesAndBaseFolders)
{
    WriteWholeFile(User("Levels/mine.txt"), "12345");
    CCollect collect;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Levels/", "txt");
    ASSERT_EQ(CFile::EnumerateFiles(&collect, &inputs, FILE_BASE_USER), 1);
    // Names under a base folder are host paths: they open again with the same flags.
    EXPECT_EQ(collect.m_Names[0], User("Levels/mine.txt"));
    EXPECT_EQ(collect.m_Sizes[0], 5u);
    // The bound is the start of 1970 counted in steps of 100 nanoseconds from 1601, so a time left
    // in Unix seconds would fail here.
    EXPECT_GT(collect.m_Times[0], 116444736000000000ull) << "a file time counts from 1601";
    CFile file;
    // The collected name is already a full host path; the base folder must not be put in front of
    // it a second time.
    EXPECT_TRUE(file.Open(collect.m_Names[0].c_str(), FILE_READ | FILE_BASE_USER));

    CFileEnumInputs outside;
    // A walk from the parent folder could come back down to mine.txt, so a count of 0 shows that
    // the path out of the base folder was refused.
    outside.SetFileLookInAndExtension("../", "txt");
    EXPECT_EQ(CFile::RoughCountFiles(&outside, FILE_BASE_USER | FILE_NAME_FROM_DATA), 0);
}

TEST_F(FileEnumerateTest, StaticArrayHoldsNamesOnceAndStopsOnNamesTooLong)
{
    for (const char* name : {"Sounds/a.wav", "Sounds/bb.wav", "Sounds/ccc.wav"}) WriteWholeFile(Data(name), "xyz");
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Sounds/", "wav");
    inputs.AppendAdditionalExtension("WAV");  // every file matches twice: each is held once

    char names[4][20];
    unsigned long sizes[4] = {};
    // The rough count does not remove duplicates: three files matching two extensions give 6,
    // while the array below receives 3 names.
    EXPECT_EQ(CFile::RoughCountFiles(&inputs, 0), 6);
    EXPECT_EQ(CFile::EnumerateFiles(&inputs, &names[0][0], sizes, 20, 4, 0), 3);
    std::vector<std::string> held{names[0], names[1], names[2]};
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"Sounds/a.wav", "Sounds/bb.wav", "Sounds/ccc.wav"}));
    // The sizes are summed because the order of the names is not relied on: three files of 3 bytes
    // make 9.
    EXPECT_EQ(sizes[0] + sizes[1] + sizes[2], 9u);
    EXPECT_EQ(CFile::EnumerateFiles(&inputs, &names[0][0], nullptr, 20, 2, 0), 2) << "at most maxCount names";

    // "Sounds/ccc.wav" has 14 characters and needs a 15th byte for its terminator, so slots of 14
    // bytes are too short. "Sounds/bb.wav", with 13, would just fit.
    FatalResult r = CatchFatal([&] { CFile::EnumerateFiles(&inputs, &names[0][0], nullptr, 14, 4, 0); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.output,
              "SYSTEM MESSAGE: Illegal file name ... \"Sounds/ccc.wav\" is an illegal file name because it is more "
              "than 13 characters long\n");
}

TEST_F(FileEnumerateTest, AFolderLinkedBackIntoItselfEndsTheWalk)
{
    WriteWholeFile(Data("Loop/a.txt"), "x");
    // The link makes "Loop/Again" lead back to "Loop". Followed blindly, it would give a.txt again
    // under ever longer paths; the file must be listed once.
    ASSERT_EQ(symlink(Data("Loop").c_str(), Data("Loop/Again").c_str()), 0);
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Loop/", "txt");
    EXPECT_EQ(List(inputs), (std::vector<std::string>{"Loop/a.txt"}));
}

TEST_F(FileEnumerateTest, MountedArchivesAreListedAfterTheDisk)
{
    // The archive is named after the folder, so its entries appear under "Levels/" beside the
    // files on disk.
    if (!MakeStoredZip(Data("Levels.zip"), {{"a.lvl", "a"}, {"sub/b.lvl", "b"}, {"c.txt", "c"}}))
        GTEST_SKIP() << "python3 is missing";
    WriteWholeFile(Data("Levels/d.lvl"), "d");
    // Same name as the archive's "a.lvl" but in capitals, to show that duplicates are found
    // without regard to case. It is written after d.lvl yet expected before it, so order of
    // creation does not decide.
    WriteWholeFile(Data("Levels/A.LVL"), "disk a");
    testing::internal::CaptureStdout();
    // Data("") ends in "/", which is cut off here because the data path is passed without it.
    CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::DontPrintToLoadOrderLog,
                       CFile::DontSearchMasterArchives, CFile::MountDataFolderZips);
    testing::internal::GetCapturedStdout();

    // Collects directly and not through List(), since sorting would hide which pass delivered each
    // name.
    CCollect collect;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Levels/", "lvl");
    CFile::EnumerateFiles(&collect, &inputs, 0);
    ASSERT_EQ(collect.m_Names.size(), 3u);
    // The disk pass comes first; the archive's a.lvl is the same name and is not added again.
    EXPECT_EQ(std::vector<std::string>(collect.m_Names.begin(), collect.m_Names.begin() + 2),
              (std::vector<std::string>{"Levels/A.LVL", "Levels/d.lvl"}));
    EXPECT_EQ(collect.m_Names[2], "Levels/sub/b.lvl");

    // The archive pass listed sub/b.lvl, so the first, pre-enumerated look-up finds it.
    CFile file;
    ASSERT_TRUE(file.Open("Levels/sub/b.lvl", FILE_READ));
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'b');
}

// With the kernel's change reports a changed folder is read again once; without them (where
// the kernel cannot report changes) a folder that has just changed is read at every walk,
// since its time of change cannot yet show another change.
TEST_F(FileEnumerateTest, AListingScopeReadsEachSettledFolderOnceAndSeesChanges)
{
    // Holds the expected number of folders read at each step. Without reports the last step gives
    // 2: "Rounds/B" has just lost a file, and "Rounds/A" is still too freshly changed to be
    // trusted by its time.
    struct SCase {
        bool m_Notices;
        uint64_t m_AfterAdding, m_AgainAfterAdding, m_AfterRemoving;
    };
    for (const SCase& c : {SCase{true, 1, 0, 1}, SCase{false, 1, 1, 2}}) {
        SCOPED_TRACE(c.m_Notices ? "with change reports" : "without change reports");
        if (c.m_Notices) {
            // Opened only to learn whether change reports work here. The descriptor is closed
            // again at once.
            const int probe = inotify_init1(IN_CLOEXEC);
            if (probe < 0)
                continue;  // the kernel cannot report changes here: the walk checks times instead
            close(probe);
        }
        // The first case leaves a file added and another removed, so the folder is built anew for
        // the second.
        std::filesystem::remove_all(Data("Rounds"));
        for (const char* name : {"Rounds/A/1.lvl", "Rounds/A/2.lvl", "Rounds/B/3.lvl", "Rounds/B/x.tga"})
            WriteWholeFile(Data(name), "x");
        // Folders last changed a while ago, as shipped data is.
        const struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        // Must come after the files are written, because adding a file sets its folder's time to
        // now, and a folder that looks just changed would be read again.
        for (const char* folder : {"Rounds", "Rounds/A", "Rounds/B"})
            ASSERT_EQ(utimensat(AT_FDCWD, Data(folder).c_str(), old, 0), 0);
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("Rounds/", "lvl");
        const std::vector<std::string> expected{"Rounds/A/1.lvl", "Rounds/A/2.lvl", "Rounds/B/3.lvl"};
        // The counter keeps growing over the whole run, so the reads of one listing are the
        // difference around it.
        auto readsOfOneList = [&](const std::vector<std::string>& want) {
            const uint64_t before = CFolderListingScope::GetFolderReadCount();
            EXPECT_EQ(List(inputs), want);
            return CFolderListingScope::GetFolderReadCount() - before;
        };

        // Without a scope nothing is kept: each listing reads "Rounds", "Rounds/A" and "Rounds/B",
        // which makes 3 both times.
        EXPECT_EQ(readsOfOneList(expected), 3u);
        EXPECT_EQ(readsOfOneList(expected), 3u);
        // Chosen before the scope opens. The setting is static and would outlast the test, so it
        // is put back to true afterwards.
        CFolderListingScope::SetUseChangeNotices(c.m_Notices);
        {
            const CFolderListingScope scope;
            EXPECT_TRUE(CFolderListingScope::IsActive());
            EXPECT_EQ(readsOfOneList(expected), 3u);
            EXPECT_EQ(readsOfOneList(expected), 0u);
            // Another extension costs no reads, so what is kept is the folder's contents and not
            // the filtered result.
            inputs.SetFileLookInAndExtension("Rounds/", "tga");
            EXPECT_EQ(readsOfOneList({"Rounds/B/x.tga"}), 0u);

            // A file added changes its folder: that folder alone is read again.
            WriteWholeFile(Data("Rounds/A/4.tga"), "x");
            EXPECT_EQ(readsOfOneList({"Rounds/A/4.tga", "Rounds/B/x.tga"}), c.m_AfterAdding);
            EXPECT_EQ(readsOfOneList({"Rounds/A/4.tga", "Rounds/B/x.tga"}), c.m_AgainAfterAdding);
            ASSERT_EQ(unlink(Data("Rounds/B/x.tga").c_str()), 0);
            EXPECT_EQ(readsOfOneList({"Rounds/A/4.tga"}), c.m_AfterRemoving);
        }
        CFolderListingScope::SetUseChangeNotices(true);
        EXPECT_FALSE(CFolderListingScope::IsActive());
        // The kept listings end with the scope, so all three folders are read again.
        EXPECT_EQ(readsOfOneList({"Rounds/A/4.tga"}), 3u);
    }
}
