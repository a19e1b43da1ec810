#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "HalTempFolder.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/JString.h"

namespace {

// Sets a file's modification time to a fixed number of seconds since 1970.
void SetModificationTime(const std::string& path, time_t seconds)
{
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = seconds;
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sets a folder's modification time at full precision. Putting it back after a change shows
// what a file system whose clock advances in steps shows when two changes fall within one step.
void SetFolderTime(const std::string& path, timespec modified)
{
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = modified;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The path with its real case when it is found without regard to case, else "<missing>".
std::string Found(const std::string& path)
{
    std::string buffer = path;
    return findFileCase(buffer.data()) ? buffer : std::string("<missing>");
}

// A modification time long past, another at each call. The case indexes outlive a test's
// temporary folders, and a new folder may take a removed one's inode: with the same time as
// well, it would pass for the folder an index was read from.
timespec LongAgo()
{
    static long s_Nanoseconds = 0;
    return timespec{1000000000, ++s_Nanoseconds};
}

timespec FolderTime(const std::string& path)
{
    struct stat st{};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

// The case indexes' clock, frozen at the real time until advanced; the system clock comes
// back afterwards.
int64_t g_FakeNow = 0;
int64_t FakeNow() { return g_FakeNow; }

class CFakeFolderClock {
public:
    CFakeFolderClock()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        g_FakeNow = int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
        m_Previous = SetFolderCaseClock(&FakeNow);
    }
    ~CFakeFolderClock() { SetFolderCaseClock(m_Previous); }
    // Past the longest step of a file system's clock.
    void PassTheClockStep() { g_FakeNow += 3100000000LL; }

private:
    FolderCaseClock m_Previous = nullptr;
};

// The engine's own change to a folder, told to its case index in place.
bool OwnCreate(const std::string& path)
{
    const CFolderStamp before = GetFolderStamp(path.c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fclose(f);
    NoteFolderEntryChange(before, nullptr, path.c_str());
    return true;
}

bool OwnDelete(const std::string& path)
{
    const CFolderStamp before = GetFolderStamp(path.c_str());
    if (unlink(path.c_str()) != 0)
        return false;
    NoteFolderEntryChange(before, path.c_str(), nullptr);
    return true;
}

}  // namespace

TEST(FileTools, FindsMixedCaseTreesAndRewritesTheRealCase)
{
    CTempFolder root;
    root.Write("Data/Frames/a.tga", "A");
    root.Write("Data/Rounds/Set One/Level.TXT", "L");
    ASSERT_EQ(mkdir((root / "Data/EmptyFolder").c_str(), 0700), 0);

    struct Case {
        std::string asked;   // relative to the temporary folder
        bool found;
        std::string result;  // the buffer afterwards, relative to the temporary folder
    };
    const Case cases[] = {
        {"Data/Frames/a.tga", true, "Data/Frames/a.tga"},
        {"data/frames/A.TGA", true, "Data/Frames/a.tga"},
        {"DATA\\FRAMES\\a.tga", true, "Data/Frames/a.tga"},
        {"data/rounds/SET ONE/level.txt", true, "Data/Rounds/Set One/Level.TXT"},
        {"data/emptyfolder", true, "Data/EmptyFolder"},
        {"data//Frames/A.tga", true, "Data//Frames/a.tga"},
        {"data/frames/missing.tga", false, "Data/Frames/missing.tga"},
        {"data/nothere/a.tga", false, "Data/nothere/a.tga"},
    };
    for (const Case& c : cases) {
        std::string buffer = root / c.asked;
        EXPECT_EQ(findFileCase(buffer.data()), c.found) << c.asked;
        EXPECT_EQ(buffer, root / c.result) << c.asked;
        EXPECT_EQ(FileExists((root / c.asked).c_str()), c.found) << c.asked;
    }

    // A bare name is looked up in the current folder.
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir((root / "Data/Frames").c_str()), 0);
    char bare[] = "A.TGA";
    EXPECT_TRUE(searchForCase(bare));
    EXPECT_STREQ(bare, "a.tga");
    ASSERT_EQ(chdir(cwd), 0);
}

// Look-ups in a folder that was already read must see every change made since.
// A thread's thread-locals are destroyed in the reverse order of their making; one made before
// the thread's first look-up is destroyed after the file layer's own, as the main thread's
// statics are at exit. Look-ups from its destructor must still work.
struct CLookupAtThreadEnd {
    std::string m_Asked;
    std::string* m_Result = nullptr;
    ~CLookupAtThreadEnd()
    {
        if (m_Result)
            *m_Result = Found(m_Asked);
    }
};

TEST(FileTools, LookupsStillWorkWhileTheThreadEnds)
{
    CTempFolder root;
    root.Write("Data/Stats.dat", "S");
    std::string before;
    std::string atEnd;
    std::thread([&] {
        thread_local CLookupAtThreadEnd t_AtEnd;
        t_AtEnd.m_Asked = root / "data/STATS.DAT";
        t_AtEnd.m_Result = &atEnd;
        before = Found(root / "data/stats.dat");
    }).join();
    EXPECT_EQ(before, root / "Data/Stats.dat");
    EXPECT_EQ(atEnd, root / "Data/Stats.dat");
}

TEST(FileTools, CaseLookupsFollowChangesToTheFolder)
{
    CTempFolder root;
    const timespec longAgo = LongAgo();

    // A folder that had not changed for a long time when it was read: a change made by any
    // program afterwards moves its time.
    const std::string quiet = root / "Quiet";
    root.Write("Quiet/Alpha.txt", "a");
    SetFolderTime(quiet, longAgo);
    EXPECT_EQ(Found(quiet + "/ALPHA.TXT"), quiet + "/Alpha.txt");
    root.Write("Quiet/Beta.txt", "b");
    EXPECT_EQ(Found(quiet + "/bETA.TXT"), quiet + "/Beta.txt");
    ASSERT_EQ(unlink((quiet + "/Alpha.txt").c_str()), 0);
    EXPECT_EQ(Found(quiet + "/alpha.TXT"), "<missing>");
    ASSERT_EQ(rename((quiet + "/Beta.txt").c_str(), (quiet + "/BETA.txt").c_str()), 0);
    EXPECT_EQ(Found(quiet + "/beta.txt"), quiet + "/BETA.txt");

    // A folder whose time is recent (here: ahead of the clock) may change again within the
    // same step of the file system's clock without its time moving: what the folder was
    // found without must be looked for again, and what it was found with must still be there.
    const std::string busy = root / "Busy";
    root.Write("Busy/Alpha.txt", "a");
    const timespec ahead{std::time(nullptr) + 3600, 123456789};
    SetFolderTime(busy, ahead);
    EXPECT_EQ(Found(busy + "/ALPHA.TXT"), busy + "/Alpha.txt");
    root.Write("Busy/Delta.txt", "d");
    SetFolderTime(busy, ahead);
    EXPECT_EQ(Found(busy + "/DELTA.TXT"), busy + "/Delta.txt");
    ASSERT_EQ(unlink((busy + "/Alpha.txt").c_str()), 0);
    SetFolderTime(busy, ahead);
    EXPECT_EQ(Found(busy + "/alpha.txt"), "<missing>");

    // What the engine itself creates or deletes is seen at once, even in a quiet folder whose
    // time does not move.
    const std::string own = root / "Own";
    root.Write("Own/Source.txt", "s");
    struct Change {
        const char* what;
        std::function<bool()> change;
        const char* asked;
        const char* before;  // what it is found as, relative to the folder ("" when missing)
        const char* after;
    };
    const Change changes[] = {
        {"copy", [&] { return CopyFileOsDirct((own + "/Source.txt").c_str(), (own + "/Copy.txt").c_str(), true); },
         "COPY.TXT", "", "Copy.txt"},
        {"create folder", [&] { return CreateDirectoryRecursive((own + "/Made/Deeper").c_str()); }, "made/DEEPER", "",
         "Made/Deeper"},
        {"create file",
         [&] {
             CFile file;
             return file.Open((own + "/Written.txt").c_str(), FILE_CREATE | FILE_WRITE);
         },
         "WRITTEN.txt", "", "Written.txt"},
        {"delete", [&] { return CFile::Delete((own + "/copy.txt").c_str(), 0); }, "COPY.TXT", "Copy.txt", ""},
    };
    auto expected = [&](const char* relative) { return *relative ? own + "/" + relative : std::string("<missing>"); };
    for (const Change& c : changes) {
        SetFolderTime(own, longAgo);
        EXPECT_EQ(Found(own + "/" + c.asked), expected(c.before)) << c.what << ", before";
        ASSERT_TRUE(c.change()) << c.what;
        SetFolderTime(own, longAgo);
        if (IsFolder(own + "/Made"))
            SetFolderTime(own + "/Made", longAgo);
        EXPECT_EQ(Found(own + "/" + c.asked), expected(c.after)) << c.what;
    }

    // Many folders in turn: each answers right whether or not it is still remembered.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 40; ++i) {
            std::string folder = root / ("Many/F" + std::to_string(i));
            if (pass == 0) {
                root.Write("Many/F" + std::to_string(i) + "/File" + std::to_string(i) + ".txt", "f");
                SetFolderTime(folder, longAgo);
            }
            EXPECT_EQ(Found(folder + "/FILE" + std::to_string(i) + ".TXT"),
                      folder + "/File" + std::to_string(i) + ".txt");
            EXPECT_EQ(Found(folder + "/FILE" + std::to_string(i + 1) + ".TXT"), "<missing>");
        }
}

// Writing many files into one folder, each after looking its name up, must not read the folder
// again for every name.
TEST(FileTools, TheEnginesOwnWritesUpdateTheCaseIndexInPlace)
{
    CTempFolder root;
    CFakeFolderClock clock;
    const std::string cache = root / "Cache";
    root.Write("Cache/Old.Frame", "o");
    SetFolderTime(cache, LongAgo());
    EXPECT_EQ(Found(cache + "/OLD.FRAME"), cache + "/Old.Frame");

    const int count = 40;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Sprite" + std::to_string(i) + ".Frame";
        EXPECT_EQ(Found(cache + "/sprite" + std::to_string(i) + ".frame"), "<missing>");
        ASSERT_TRUE(CHostFileReplacer::ReplaceWith((cache + "/" + name).c_str(), "f", 1, i % 2 == 0));
        if (i == 0) {
            // A file made behind the engine's back within the clock step of its write.
            const timespec stamp = FolderTime(cache);
            root.Write("Cache/Sneaked.Frame", "s");
            SetFolderTime(cache, stamp);
        }
    }
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Found(cache + "/SPRITE" + std::to_string(i) + ".FRAME"),
                  cache + "/Sprite" + std::to_string(i) + ".Frame");
    EXPECT_EQ(Found(cache + "/SPRITE0.FRAME.~TMP"), "<missing>");
    EXPECT_EQ(Found(cache + "/old.frame"), cache + "/Old.Frame");
    // The folder was not read again meanwhile; once the step is surely over it is.
    EXPECT_EQ(Found(cache + "/SNEAKED.FRAME"), "<missing>");
    clock.PassTheClockStep();
    EXPECT_EQ(Found(cache + "/SNEAKED.FRAME"), cache + "/Sneaked.Frame");
    EXPECT_EQ(Found(cache + "/SPRITE7.FRAME"), cache + "/Sprite7.Frame");
}

// Changes made by another program are found after the engine's own change to the same folder.
// A file gone is missing at once. A file made is found at once when it moved the folder's time
// or came within the step of the index's reading, and once the step is over when it came
// within the step of the engine's own change.
TEST(FileTools, ChangesBehindTheEnginesBackSurviveItsOwnChanges)
{
    enum EWhen { eMovedTheTimeBefore, eWithinTheReadingsStep, eWithinTheOwnChangesStep };
    struct Case {
        const char* what;
        EWhen when;
        bool foundAtOnce;
    };
    const Case cases[] = {
        {"moved the folder's time before the engine's change", eMovedTheTimeBefore, true},
        {"within the clock step of the index's reading", eWithinTheReadingsStep, true},
        {"within the clock step of the engine's change", eWithinTheOwnChangesStep, false},
    };
    for (const Case& c : cases) {
        CTempFolder root;
        CFakeFolderClock clock;
        const std::string folder = root / "Levels";
        root.Write("Levels/Seed.txt", "s");
        // A folder changed long ago is read once and trusted; one changed a moment ago (here:
        // ahead of the clock) may still change within the same step.
        const timespec readAt = c.when == eWithinTheReadingsStep ? timespec{std::time(nullptr) + 3600, 5} : LongAgo();
        SetFolderTime(folder, readAt);
        EXPECT_EQ(Found(folder + "/SEED.TXT"), folder + "/Seed.txt") << c.what;

        if (c.when != eWithinTheOwnChangesStep) {
            root.Write("Levels/Outside.txt", "o");
            ASSERT_EQ(unlink((folder + "/Seed.txt").c_str()), 0);
            if (c.when == eWithinTheReadingsStep)
                SetFolderTime(folder, readAt);
        }
        ASSERT_TRUE(CHostFileReplacer::ReplaceWith((folder + "/Own.txt").c_str(), "e", 1)) << c.what;
        if (c.when == eWithinTheOwnChangesStep) {
            const timespec stamp = FolderTime(folder);
            root.Write("Levels/Outside.txt", "o");
            ASSERT_EQ(unlink((folder + "/Seed.txt").c_str()), 0);
            SetFolderTime(folder, stamp);
        }

        EXPECT_EQ(Found(folder + "/OWN.TXT"), folder + "/Own.txt") << c.what;
        EXPECT_EQ(Found(folder + "/OUTSIDE.TXT"), c.foundAtOnce ? folder + "/Outside.txt" : "<missing>") << c.what;
        EXPECT_EQ(Found(folder + "/SEED.TXT"), "<missing>") << c.what;
        clock.PassTheClockStep();
        EXPECT_EQ(Found(folder + "/OUTSIDE.TXT"), folder + "/Outside.txt") << c.what;
    }
}

// Removals in place, among names that differ only in case: the smallest (strcmp) is answered,
// and the next one takes its place when it goes.
TEST(FileTools, InPlaceChangesKeepTheSmallestOfCaseTwins)
{
    CTempFolder root;
    CFakeFolderClock clock;
    const std::string folder = root / "Twins";
    root.Write("Twins/Dup.txt", "1");
    root.Write("Twins/DUP.txt", "2");
    SetFolderTime(folder, LongAgo());
    EXPECT_EQ(Found(folder + "/dup.TXT"), folder + "/DUP.txt");

    struct Step {
        const char* name;
        bool create;
        const char* answer;  // for "dup.TXT", "" when missing
    };
    const Step steps[] = {
        {"DUP.txt", false, "Dup.txt"}, {"DUp.txt", true, "DUp.txt"}, {"DUP.txt", true, "DUP.txt"},
        {"DUP.txt", false, "DUp.txt"}, {"Dup.txt", false, "DUp.txt"}, {"DUp.txt", false, ""},
        {"dup.txt", true, "dup.txt"},
    };
    bool sneaked = false;
    for (const Step& s : steps) {
        const std::string path = folder + "/" + s.name;
        ASSERT_TRUE(s.create ? OwnCreate(path) : OwnDelete(path)) << s.name;
        if (!sneaked) {
            const timespec stamp = FolderTime(folder);
            root.Write("Twins/Sneaked.txt", "s");
            SetFolderTime(folder, stamp);
            sneaked = true;
        }
        EXPECT_EQ(Found(folder + "/dup.TXT"), *s.answer ? folder + "/" + s.answer : "<missing>")
            << (s.create ? "created " : "deleted ") << s.name;
    }
    // Every answer came from the index: the folder was not read again.
    EXPECT_EQ(Found(folder + "/SNEAKED.TXT"), "<missing>");
    clock.PassTheClockStep();
    EXPECT_EQ(Found(folder + "/SNEAKED.TXT"), folder + "/Sneaked.txt");
    EXPECT_EQ(Found(folder + "/DUP.TXT"), folder + "/dup.txt");
}

// A folder path found once is checked again through the indexes of the folders holding its
// components: every change to those folders shows at the next look-up, whether it renames,
// removes or adds a folder of another case, and the entry's kind comes with the answer.
TEST(FileTools, FolderPathsFoundBeforeFollowChangesToTheirFolders)
{
    CTempFolder root;
    root.Write("Data/Art/Ball.png", "b");
    const std::string asked = root / "data/art/BALL.PNG";
    auto kind = [](const std::string& path) {
        std::string buffer = path;
        return findFileCaseAndKind(buffer.data());
    };
    EXPECT_EQ(kind(asked), kHostEntryFile);
    EXPECT_EQ(kind(root / "DATA/art"), kHostEntryFolder);
    EXPECT_EQ(kind(root / "data/art/ball.jpg"), kHostEntryMissing);

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* found;  // relative to the temporary folder, "" when missing
    };
    const Step steps[] = {
        {"as made", [] {}, "Data/Art/Ball.png"},
        {"a smaller twin folder", [&] { root.Write("Data/ART/Ball.png", "t"); }, "Data/ART/Ball.png"},
        {"the twin removed", [&] { std::filesystem::remove_all(root / "Data/ART"); }, "Data/Art/Ball.png"},
        {"the exact case made", [&] { root.Write("Data/art/ball.png", "e"); }, "Data/art/ball.png"},
        {"the exact case removed", [&] { std::filesystem::remove_all(root / "Data/art"); }, "Data/Art/Ball.png"},
        {"the folder renamed away",
         [&] { ASSERT_EQ(rename((root / "Data/Art").c_str(), (root / "Data/Gfx").c_str()), 0); }, ""},
        {"another case made", [&] { root.Write("Data/aRT/BALL.png", "a"); }, "Data/aRT/BALL.png"},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(Found(asked), *s.found ? root / s.found : std::string("<missing>")) << s.what;
    }
    std::string buffer = asked;
    std::filesystem::remove_all(root / "Data/aRT");
    EXPECT_FALSE(findFileCase(buffer.data()));
    EXPECT_EQ(buffer, root / "Data/art/BALL.PNG") << "the components found are corrected";

    // A folder that was missing is found once it is made.
    EXPECT_EQ(Found(root / "data/later/X.png"), "<missing>");
    root.Write("Data/Later/x.png", "x");
    EXPECT_EQ(Found(root / "data/later/X.png"), root / "Data/Later/x.png");
}

// In a look-up pass each folder is examined once: changes made behind the engine's back show
// after the pass, the engine's own changes at once.
TEST(FileTools, ALookupPassExaminesEachFolderOnce)
{
    CTempFolder root;
    CFakeFolderClock clock;
    const std::string folder = root / "Art";
    root.Write("Art/Ball.png", "b");
    SetFolderTime(folder, LongAgo());
    {
        CFolderLookupPass pass;
        EXPECT_EQ(Found(folder + "/BALL.PNG"), folder + "/Ball.png");
        ASSERT_EQ(unlink((folder + "/Ball.png").c_str()), 0);
        root.Write("Art/Other.png", "o");
        EXPECT_EQ(Found(folder + "/BALL.PNG"), folder + "/Ball.png") << "not examined again";
        EXPECT_EQ(Found(folder + "/other.png"), "<missing>");
        {
            CFolderLookupPass nested;
            EXPECT_EQ(Found(folder + "/other.png"), "<missing>");
        }
        EXPECT_EQ(Found(folder + "/other.png"), "<missing>") << "the outer pass goes on";
        ASSERT_TRUE(OwnCreate(folder + "/Mine.png"));
        EXPECT_EQ(Found(folder + "/MINE.png"), folder + "/Mine.png");
        EXPECT_EQ(Found(folder + "/BALL.PNG"), "<missing>");
        EXPECT_EQ(Found(folder + "/other.png"), folder + "/Other.png");
        root.Write("Art/Late.png", "l");
    }
    // (Made within the clock step of the engine's own change, it shows once that step is over.)
    clock.PassTheClockStep();
    EXPECT_EQ(Found(folder + "/late.PNG"), folder + "/Late.png");

    // A file's time is examined once in a pass, until the engine changes something.
    const std::string older = root.Write("Art/Older.txt", "o");
    const std::string newer = root.Write("Art/Newer.txt", "n");
    SetModificationTime(older, 1000000000);
    SetModificationTime(newer, 1000000100);
    {
        CFolderLookupPass pass;
        EXPECT_TRUE(FileIsNewer(newer.c_str(), older.c_str()));
        SetModificationTime(older, 1000000200);
        EXPECT_TRUE(FileIsNewer(newer.c_str(), older.c_str())) << "not examined again";
        ASSERT_TRUE(OwnCreate(folder + "/Another.png"));
        EXPECT_FALSE(FileIsNewer(newer.c_str(), older.c_str()));
    }
    SetModificationTime(newer, 1000000300);
    EXPECT_TRUE(FileIsNewer(newer.c_str(), older.c_str()));
}

TEST(FileTools, OpensFilesButNotFolders)
{
    CTempFolder root;
    root.Write("Sounds/Boom.wav", "boom");
    FILE* f = fopen_if_not_dir((root / "sounds/boom.WAV").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char got[5] = {};
    EXPECT_EQ(std::fread(got, 1, 4, f), 4u);
    EXPECT_STREQ(got, "boom");
    std::fclose(f);
    EXPECT_EQ(fopen_if_not_dir((root / "Sounds").c_str(), "rb"), nullptr);
    EXPECT_EQ(fopen_if_not_dir((root / "Sounds/Missing.wav").c_str(), "rb"), nullptr);
}

TEST(FileTools, CreatesFoldersInsideExistingMixedCaseFolders)
{
    CTempFolder root;
    ASSERT_EQ(mkdir((root / "Data").c_str(), 0755), 0);

    EXPECT_TRUE(CreateDirectoryRecursive((root / "data/Cache/Frames").c_str()));
    EXPECT_TRUE(IsFolder(root / "Data/Cache/Frames"));
    EXPECT_FALSE(IsFolder(root / "data"));  // no second folder differing only in case
    EXPECT_EQ(HalFileMode(root / "Data/Cache"), 0700u);
    EXPECT_EQ(HalFileMode(root / "Data/Cache/Frames"), 0700u);

    EXPECT_TRUE(CreateDirectoryRecursive((root / "DATA\\cache\\frames\\").c_str()));  // exists already
    root.Write("Data/AFile", "x");
    EXPECT_FALSE(CreateDirectoryRecursive((root / "Data/AFile/Sub").c_str()));  // a file is in the way
}

TEST(FileTools, CopiesFiles)
{
    CTempFolder root;
    std::string big;
    for (int i = 0; i < 25000; ++i)
        big += char('a' + i % 26);  // more than two chunks of 10240 bytes
    std::string source = root.Write("Docs/Manual.txt", big);
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);

    EXPECT_TRUE(CopyFileOsDirct((root / "docs/MANUAL.txt").c_str(), (root / "docs/Copy.txt").c_str(), false));
    EXPECT_EQ(ReadWholeFile(root / "Docs/Copy.txt"), big);
    EXPECT_EQ(HalFileMode(root / "Docs/Copy.txt"), 0640u);

    // Replacing an older copy, unless asked not to.
    std::string older = root.Write("Docs/Old.txt", "older and longer than the new one");
    root.Write("Docs/New.txt", "new");
    EXPECT_FALSE(CopyFileOsDirct((root / "Docs/New.txt").c_str(), older.c_str(), true));
    EXPECT_EQ(ReadWholeFile(older), "older and longer than the new one");
    EXPECT_TRUE(CopyFileOsDirct((root / "Docs/New.txt").c_str(), older.c_str(), false));
    EXPECT_EQ(ReadWholeFile(older), "new");

    // A file copied onto itself (even through another case) is left whole.
    EXPECT_FALSE(CopyFileOsDirct(source.c_str(), (root / "DOCS/manual.TXT").c_str(), false));
    EXPECT_EQ(ReadWholeFile(source), big);

    // A missing source makes no target; a folder is not a source.
    EXPECT_FALSE(CopyFileOsDirct((root / "Docs/Missing.txt").c_str(), (root / "Docs/Made.txt").c_str(), false));
    EXPECT_FALSE(FileExists((root / "Docs/Made.txt").c_str()));
    EXPECT_FALSE(CopyFileOsDirct((root / "Docs").c_str(), (root / "Docs2").c_str(), false));
}

TEST(FileTools, ComparesFileTimes)
{
    CTempFolder root;
    const time_t base = 1600000000;
    std::string target = root.Write("Cache/Frames.cache", "c");
    SetModificationTime(target, base);
    SetModificationTime(root.Write("Frames/a.tga", "1"), base - 100);
    SetModificationTime(root.Write("Frames/B.TGA", "2"), base - 50);
    SetModificationTime(root.Write("Frames/notes.txt", "3"), base + 100);
    SetModificationTime(root.Write("Newer/x.tga", "4"), base + 1);
    ASSERT_EQ(mkdir((root / "Empty").c_str(), 0700), 0);

    struct Case {
        std::string pattern;
        std::string file;
        bool newer;
    };
    const Case cases[] = {
        {"Frames/a.tga", "Cache/Frames.cache", false},
        {"Frames/notes.txt", "Cache/Frames.cache", true},
        {"Frames/a.tga", "Cache/Missing", true},
        {"Frames/missing.tga", "Cache/Frames.cache", false},
        {"Frames/*.tga", "Cache/Frames.cache", false},  // all matching files older
        {"Frames/*.TGA", "Cache/Missing", true},
        {"Frames/*", "Cache/Frames.cache", true},       // the .txt counts without an ending
        {"Frames/*.png", "Cache/Frames.cache", false},  // nothing matches
        {"frames/*.tga", "cache/frames.CACHE", false},
        {"Newer/*.tga", "Cache/Frames.cache", true},
        {"Empty/*", "Cache/Missing", false},
        {"Frames/a*.tga", "Cache/Frames.cache", false},  // "*" not at a name's start
        {"Frames/*.*", "Cache/Frames.cache", false},     // two "*"
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileIsNewer((root / c.pattern).c_str(), (root / c.file).c_str()), c.newer)
            << c.pattern << " vs " << c.file;
}

TEST(FileTools, FileTimesCountFrom1601)
{
    CHalScopedEnv tz("TZ", "UTC");
    tzset();
    // 2020-01-02 03:04:06 UTC is 1577934246 seconds after 1970.
    const uint16_t date = uint16_t((2020 - 1980) << 9 | 1 << 5 | 2);
    const uint16_t time = uint16_t(3 << 11 | 4 << 5 | 6 / 2);
    EXPECT_EQ(GetFileTimeFromDosDateTime(date, time), (1577934246ull + 11644473600ull) * 10000000ull);

    uint16_t d = 7, t = 9;
    GetCurrentDosFileDateAndTime(&d, &t);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(t, 9);
}

// Zip listings convert a DOS date and time per entry: the answer must be the C library's
// local-time conversion, in zones with summer time, half-hour steps and skipped hours, and
// with fields out of their ranges, which carry over.
TEST(FileTools, DosTimesAreLocalTimesAsTheCLibraryConvertsThem)
{
    // mktime's answer as a file time. False where the C library's own answer depends on the
    // conversions it made before: a wall time that exists twice (clocks turned back), and a
    // skipped one (clocks turned forward) when neither side of the step is summer time.
    auto sameMoment = [](const tm& a, const tm& b) {
        return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday && a.tm_hour == b.tm_hour && a.tm_min == b.tm_min &&
               a.tm_sec == b.tm_sec;
    };
    auto reference = [&](uint16_t date, uint16_t time, uint64_t* out) {
        tm local{};
        local.tm_year = (date >> 9) + 80;
        local.tm_mon = ((date >> 5) & 0x0F) - 1;
        local.tm_mday = date & 0x1F;
        local.tm_hour = time >> 11;
        local.tm_min = (time >> 5) & 0x3F;
        local.tm_sec = (time & 0x1F) * 2;
        local.tm_isdst = -1;
        tm asked = local;
        time_t seconds = mktime(&local);
        tm shown{};
        localtime_r(&seconds, &shown);
        for (time_t other : {seconds - 3600, seconds + 3600, seconds - 1800, seconds + 1800}) {
            tm again{};
            localtime_r(&other, &again);
            if (sameMoment(again, shown))
                return false;
        }
        time_t askedAsUtc = timegm(&asked);  // the asked fields with their carries done
        tm wanted{};
        gmtime_r(&askedAsUtc, &wanted);
        if (!sameMoment(wanted, shown) && shown.tm_isdst <= 0)
            return false;
        *out = (uint64_t(int64_t(seconds)) + 11644473600ull) * 10000000ull;
        return true;
    };

    std::vector<std::pair<uint16_t, uint16_t>> samples;
    auto add = [&](int year, int month, int day, int hour, int minute, int second) {
        samples.emplace_back(uint16_t((year - 1980) << 9 | month << 5 | day),
                             uint16_t(hour << 11 | minute << 5 | second / 2));
    };
    // The whole range, with every field also out of its range (month 0 and 13..15, day 0,
    // hour 24..31, minute 60..63, second 60..62).
    for (int year = 1980; year <= 2107; year += 7)
        for (int month = 0; month <= 15; ++month)
            for (int day : {0, 1, 29, 31})
                for (int hour : {0, 2, 3, 24, 31})
                    for (int minute : {0, 30, 63})
                        for (int second : {0, 62})
                            add(year, month, day, hour, minute, second);
    // The months in which summer time starts or ends, early morning in quarter hours.
    for (int year : {1996, 2024, 2037})
        for (int month : {3, 4, 9, 10, 11})
            for (int day = 1; day <= 31; ++day)
                for (int hour = 0; hour <= 3; ++hour)
                    for (int minute = 0; minute < 60; minute += 15)
                        add(year, month, day, hour, minute, 0);

    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        CHalScopedEnv tz("TZ", zone);
        tzset();
        int differences = 0;
        for (const auto& [date, time] : samples) {
            uint64_t expected = 0;
            if (!reference(date, time, &expected))
                continue;
            uint64_t got = GetFileTimeFromDosDateTime(date, time);
            if (got != expected && ++differences <= 3)
                ADD_FAILURE() << zone << ": date 0x" << std::hex << date << " time 0x" << time << std::dec << " gives "
                              << got << ", the C library " << expected;
        }
        EXPECT_EQ(differences, 0) << zone;
    }
    tzset();
}

TEST(FileTools, ReadOnlyAttribute)
{
    CTempFolder root;
    std::string file = root.Write("Stats.dat", "s");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    SetFileReadOnlyAttribute((root / "STATS.DAT").c_str(), false);
    EXPECT_EQ(HalFileMode(file), 0644u);
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    SetFileReadOnlyAttribute(file.c_str(), true);
    EXPECT_EQ(HalFileMode(file), 0444u);
    if (geteuid() != 0) {  // the superuser may write anything
        EXPECT_TRUE(DoesFileHaveReadOnlyAttribute(file.c_str()));
        EXPECT_FALSE(FileIsWritable(file.c_str()));
    }
    SetFileReadOnlyAttribute(file.c_str(), false);
    EXPECT_FALSE(DoesFileHaveReadOnlyAttribute(file.c_str()));
    EXPECT_TRUE(FileIsWritable(file.c_str()));

    // A file not there yet is writable when its folder exists.
    EXPECT_TRUE(FileIsWritable((root / "New.dat").c_str()));
    EXPECT_FALSE(FileIsWritable((root / "NoFolder/New.dat").c_str()));
    EXPECT_FALSE(DoesFileHaveReadOnlyAttribute((root / "New.dat").c_str()));
}

TEST(FileTools, FindsTheFirstFreeName)
{
    CTempFolder root;
    root.Write("Shot 00.TGA", "0");
    root.Write("shot 01.tga", "1");  // another case is still taken
    char name[PATH_MAX];
    ASSERT_TRUE(GetAvilableFileName(name, sizeof name, (root / "Shot %02d.TGA").c_str()));
    EXPECT_EQ(std::string(name), root / "Shot 02.TGA");

    // A format without a number cannot make a free name of a taken one: it gives up.
    EXPECT_FALSE(GetAvilableFileName(name, sizeof name, (root / "Shot 00.TGA").c_str()));
    char small[8];
    EXPECT_FALSE(GetAvilableFileName(small, sizeof small, (root / "Shot %02d.TGA").c_str()));
}

TEST(FileTools, UserDataFolderFollowsXdg)
{
    CTempFolder root;
    {
        CHalScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        CJString folder;
        GetUsersGameDataDirectory(folder);
        EXPECT_EQ(std::string(folder.GetCharPtr()), root / "xdg/OrbalithQuenzara/");
        EXPECT_TRUE(IsFolder(root / "xdg/OrbalithQuenzara"));
        EXPECT_EQ(HalFileMode(root / "xdg/OrbalithQuenzara"), 0700u);
    }
    {
        CHalScopedEnv xdg("XDG_DATA_HOME", nullptr);
        CHalScopedEnv home("HOME", (root / "home").c_str());
        ASSERT_EQ(mkdir((root / "home").c_str(), 0700), 0);
        CJString folder;
        GetUsersGameDataDirectory(folder);
        EXPECT_EQ(std::string(folder.GetCharPtr()), root / "home/.local/share/OrbalithQuenzara/");
        EXPECT_EQ(HalFileMode(root / "home/.local/share/OrbalithQuenzara"), 0700u);
    }
}

TEST(FileTools, ConfigurationNames)
{
    EXPECT_STREQ(GetDefaultConfigFilename(), "./Config.INI");
    EXPECT_STREQ(GetGameConfigFilename("Orbalith Zarn Hollow", true).GetCharPtr(), "./Orbalith Zarn Hollow.CFG");
    EXPECT_STREQ(GetGameConfigFilename("Orbalith Zarn Hollow", false).GetCharPtr(), "Orbalith Zarn HollowCD.INI");
}

TEST(FileTools, PathText)
{
    struct NameCase {
        const char* path;
        const char* name;
        const char* extension;
        const char* folder;  // after StripFileNameFromPathName
    };
    const NameCase names[] = {
        {"Data/Frames/a.tga", "a.tga", ".tga", "Data/Frames/"},
        {"Data\\Frames\\archive.tar.gz", "archive.tar.gz", ".gz", "Data\\Frames\\"},
        {"README", "README", "", ""},
        {"dir.d/name", "name", "", "dir.d/"},
        {"Data/", "", "", "Data/"},
    };
    for (const NameCase& c : names) {
        EXPECT_STREQ(GetFileNameFromPathName(c.path), c.name) << c.path;
        EXPECT_STREQ(GetFileExtension(c.path), c.extension) << c.path;
        char buffer[64];
        std::strcpy(buffer, c.path);
        StripFileNameFromPathName(buffer);
        EXPECT_STREQ(buffer, c.folder) << c.path;
    }
    EXPECT_STREQ(GetFileNameFromPathName(static_cast<const char*>(nullptr)), "In Path Name Null!");

    char path[16] = "Levels/one.txt";
    EXPECT_TRUE(SetFileExtension(path, sizeof path, ".lvl"));
    EXPECT_STREQ(path, "Levels/one.lvl");
    EXPECT_TRUE(SetFileExtension(path, sizeof path, ""));
    EXPECT_STREQ(path, "Levels/one");
    EXPECT_FALSE(SetFileExtension(path, sizeof path, ".longer"));
    EXPECT_STREQ(path, "Levels/one");

    struct JoinCase {
        const char* folder;
        const char* name;
        const char* joined;
    };
    const JoinCase joins[] = {
        {"", "a.txt", "a.txt"},
        {"Data", "a.txt", "Data/a.txt"},
        {"Data/", "a.txt", "Data/a.txt"},
        {"Data\\", "a.txt", "Data\\a.txt"},
    };
    for (const JoinCase& c : joins) {
        char buffer[32];
        std::strcpy(buffer, c.folder);
        char* at = AppendFileNameToDirectoryName(buffer, sizeof buffer, c.name);
        EXPECT_STREQ(buffer, c.joined);
        EXPECT_STREQ(at, c.name);
        char made[32];
        EXPECT_TRUE(MakePathName(made, sizeof made, c.folder, c.name));
        EXPECT_STREQ(made, c.joined);
    }
    char tight[10] = "Data";
    EXPECT_EQ(AppendFileNameToDirectoryName(tight, sizeof tight, "a.txt"), nullptr);  // needs 11
    EXPECT_STREQ(tight, "Data");
}
