/*
 * Checks lookups through zip archives mounted in a tree of folders. Each test writes small
 * archives into a temporary folder, mounts them either as a new root or at a folder of the newest
 * root, and then asks for files by path, ignoring case. Opening a file tries the newest root first
 * and goes on to older ones after a miss; inside one root, the deepest mounted folder along the
 * path decides alone. The order in which a test mounts its archives is therefore part of what it
 * checks.
 */
#include <utime.h>

#include <memory>

#include "FatalCatcher.h"
#include "runtime/ZipArchiveTree.h"
#include "ZipFixtures.h"

using namespace ZipFixtures;

namespace {

// Reads in pieces of 64 bytes until a read gives 0, so the length need not be known beforehand.
std::string ReadAll(CFileBuf* buffer)
{
    std::string out;
    char chunk[64];
    for (size_t got; (got = buffer->Read(chunk, sizeof(chunk))) > 0;) out.append(chunk, got);
    return out;
}

// Turns a null buffer into a marker text that no test entry contains, so a miss cannot be mistaken
// for an empty file. The buffer belongs to the caller and is deleted on return.
std::string Open(CZipArchiveTree& tree, const char* path, unsigned int flags = FILE_READ)
{
    std::unique_ptr<CFileBuf> buffer(tree.OpenAFileWithinArchive(path, flags));
    return buffer ? ReadAll(buffer.get()) : std::string("<not found>");
}

// Sets the access and modification times to the same second. Fixed times let the IsNewer checks
// run without waiting for the clock.
void SetFileTime(const std::string& path, time_t when)
{
    struct utimbuf times {
        when, when
    };
    utime(path.c_str(), &times);
}

// Gives each test its own folder and an empty tree, so no mount carries over from one test to the
// next.
class ZipTreeTest : public ::testing::Test {
protected:
    // Writes an archive into the temporary folder and answers its path.
    std::string Archive(const std::string& name, const std::vector<CTestEntry>& entries)
    {
        std::string path = m_Folder / name;
        WriteWholeFile(path, BuildZip(entries));
        return path;
    }
    // Declared before m_Tree and so destroyed after it: the folder outlasts the tree whose
    // archives lie in it.
    CTempFolder m_Folder;
    CZipArchiveTree m_Tree;
};

}  // namespace

// Both archives hold the same file in different case, and the later root answers for it. A file
// found only in the older root is still opened, because a miss in the newest root does not end the
// search.
TEST_F(ZipTreeTest, NewestRootWins)
{
    std::string older = Archive("older.zip", {{"Frames/a.tga", "old a"}, {"Frames/only-old.tga", "old only"}});
    std::string newer = Archive("newer.zip", {{"frames/A.TGA", "new a"}});
    // "/" mounts at the top, so the paths inside the archive are the full paths.
    ASSERT_TRUE(m_Tree.AddArchiveToTree(older.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "/", false, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(newer.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "/", false, 0));
    EXPECT_EQ(m_Tree.GetRootCount(), 2u);

    EXPECT_EQ(Open(m_Tree, "Frames/a.tga"), "new a");
    EXPECT_EQ(Open(m_Tree, "Frames/only-old.tga"), "old only");
    EXPECT_EQ(Open(m_Tree, "Frames/missing.tga"), "<not found>");
    EXPECT_TRUE(m_Tree.IsFileInArchive("FRAMES/ONLY-OLD.TGA", 0));
    EXPECT_STREQ(m_Tree.GetNameOfZipArchiveContainingPath("Frames/a.tga"), newer.c_str());
    // Only the newest root is asked for the archive's name.
    EXPECT_EQ(m_Tree.GetNameOfZipArchiveContainingPath("Frames/only-old.tga"), nullptr);
    // Archives mounted at the top never answer whether a file is newer.
    EXPECT_FALSE(m_Tree.IsNewer("Frames/a.tga", (m_Folder / "nothing-here").c_str()));

    // A failed mount leaves the tree as it was.
    EXPECT_FALSE(m_Tree.AddArchiveToTree((m_Folder / "missing.zip").c_str(), CZipArchiveTree::StartNewTree,
                                         CZipArchive::ReadOnly, "/", false, 0));
    // The failed call asked for a new root, so a count of 2 shows that no empty one was left
    // behind.
    EXPECT_EQ(m_Tree.GetRootCount(), 2u);
    EXPECT_EQ(Open(m_Tree, "Frames/a.tga"), "new a");

    m_Tree.CloseAndReset();
    // With no roots left, a lookup answers false.
    EXPECT_EQ(m_Tree.GetRootCount(), 0u);
    EXPECT_FALSE(m_Tree.IsFileInArchive("Frames/a.tga", 0));
}

TEST_F(ZipTreeTest, DeepestMountedFolderAnswers)
{
    // Extra/z.txt lies under the folder where Extra.zip is mounted, so it can no longer be reached
    // even though Extra.zip has no such file.
    std::string rounds = Archive("Rounds.zip", {{"y.txt", "from rounds"}, {"Extra/z.txt", "shadowed"}});
    std::string extra = Archive("Extra.zip", {{"sub/x.txt", "from extra"}});
    std::string music = Archive("Music.zip", {{"song.ogg", "la"}});
    // Only the first mount starts a root. The other two join it, which makes Rounds/Extra a node
    // below Rounds.
    ASSERT_TRUE(m_Tree.AddArchiveToTree(music.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::Writable, "Music/", true, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(rounds.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::Writable, "Rounds/", true, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(extra.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::Writable, "Rounds/Extra/", true, 0));
    ASSERT_EQ(m_Tree.GetRootCount(), 1u);

    EXPECT_EQ(Open(m_Tree, "Rounds/Extra/sub/x.txt"), "from extra");
    EXPECT_EQ(Open(m_Tree, "rounds/Y.TXT"), "from rounds");
    EXPECT_EQ(Open(m_Tree, "Music/song.ogg"), "la");
    // The deepest mounted folder along the path decides alone.
    EXPECT_EQ(Open(m_Tree, "Rounds/Extra/z.txt"), "<not found>");
    // An entry is reached only through its mount folder, here Music/.
    EXPECT_EQ(Open(m_Tree, "song.ogg"), "<not found>");

    CDirectoryNode* root = m_Tree.GetRoot(0);
    struct Case {
        const char* path;
        const char* node;  // full path of the node found, or null
    };
    // A slash at the end makes no difference. An empty path and one that begins with a slash give
    // the root, whose full name is empty, but an empty part further on, as in "Rounds//Extra/",
    // gives null. So does a folder with no node.
    const Case forPath[] = {{"Rounds/Extra", "Rounds/Extra"}, {"rounds/extra/", "Rounds/Extra"}, {"Rounds/", "Rounds"},
                            {"", ""}, {"/anything", ""}, {"Rounds/Missing/", nullptr}, {"Rounds//Extra/", nullptr}};
    for (const Case& c : forPath) {
        SCOPED_TRACE(c.path);
        CDirectoryNode* node = m_Tree.FindLastNodeForPath(c.path, root);
        if (!c.node) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        // Stops the test before the null node would be used.
        ASSERT_NE(node, nullptr);
        std::string full;
        node->GetFullPathName(full);
        EXPECT_EQ(full, c.node);
    }
    // Here the rest of the path need not have nodes: "Rounds/Other/" falls back to Rounds, the
    // last folder on the way that holds an archive. "Frames/" gives null, since nothing is mounted
    // at the root itself.
    const Case withArchive[] = {{"Rounds/Extra/sub/", "Rounds/Extra"}, {"Rounds/Other/", "Rounds"}, {"Frames/", nullptr}};
    for (const Case& c : withArchive) {
        SCOPED_TRACE(c.path);
        CDirectoryNode* node = m_Tree.FindLastNodeContainingArchiveForPath(c.path, root);
        if (!c.node) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        std::string full;
        node->GetFullPathName(full);
        EXPECT_EQ(full, c.node);
    }

    // A file newer than the archive makes the archive's entry older.
    std::string other = m_Folder / "other.txt";
    WriteWholeFile(other, "x");
    // The time that counts is that of the zip file, not of the entry in it: 2000000000 is newer
    // than 1000000000 but older than 2100000000.
    SetFileTime(rounds, 2000000000);
    SetFileTime(other, 1000000000);
    EXPECT_TRUE(m_Tree.IsNewer("Rounds/y.txt", other.c_str()));
    SetFileTime(other, 2100000000);
    EXPECT_FALSE(m_Tree.IsNewer("Rounds/y.txt", other.c_str()));

    // Starts as false, so the call has to set it.
    bool writable = false;
    EXPECT_TRUE(m_Tree.IsWritable("Rounds/y.txt", &writable));
    EXPECT_TRUE(writable);
    // The archive along the path decides, and it does not hold the file.
    EXPECT_FALSE(m_Tree.IsWritable("Rounds/nothing.txt", &writable));
}

// "pack/" names the same folder as "Pack/", so the second mount takes over the node and the child
// count stays 1. The archives are not merged: b.txt goes away with the first one.
TEST_F(ZipTreeTest, LaterArchiveAtTheSameFolderReplacesTheFirst)
{
    std::string first = Archive("first.zip", {{"a.txt", "first a"}, {"b.txt", "first b"}});
    std::string second = Archive("second.zip", {{"a.txt", "second a"}});
    ASSERT_TRUE(m_Tree.AddArchiveToTree(first.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "Pack/", false, 0));
    // Opened before the replacement and kept, so that the stream outlives its archive's place in
    // the tree.
    std::unique_ptr<CFileBuf> open(m_Tree.OpenAFileWithinArchive("Pack/b.txt", FILE_READ));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(m_Tree.AddArchiveToTree(second.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::ReadOnly, "pack/", false, 0));
    EXPECT_EQ(m_Tree.GetRoot(0)->GetChildCount(), 1u);
    EXPECT_EQ(Open(m_Tree, "Pack/a.txt"), "second a");
    EXPECT_EQ(Open(m_Tree, "Pack/b.txt"), "<not found>");
    // A stream of the replaced archive reads nothing more, and closes safely.
    char c;
    EXPECT_EQ(open->Read(&c, 1), 0u);
}

// Mounted folders are reported like folders inside an archive, under the path where they are
// mounted, and recursion passes from one archive into those mounted below it. Names are compared
// in order, so the order of the report counts too.
TEST_F(ZipTreeTest, EnumerationReportsMountedFoldersAndFollowsRecursion)
{
    std::string rounds = Archive("Rounds.zip", {{"set1/level.txt", "1"}, {"top.txt", "t"}});
    std::string old = Archive("Old.zip", {{"gone/level.txt", "2"}, {"oldtop.txt", "o"}});
    std::string extra = Archive("Extra.zip", {{"deep/level.txt", "3"}, {"extra.txt", "e"}});
    std::string music = Archive("Music.zip", {{"song.txt", "m"}});
    ASSERT_TRUE(m_Tree.AddArchiveToTree(rounds.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "Rounds/", true, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(old.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::ReadOnly, "Rounds/-Old/", true, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(extra.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::ReadOnly, "Rounds/Extra/", true, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(music.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::ReadOnly, "Music/", true, 0));

    struct Case {
        const char* label;
        const char* lookIn;
        bool folders;
        CFileEnumInputs::CRecurseFoldersFlags recurse;
        std::vector<std::string> expected;
    };
    // Skipping dash folders means not going into them: "Rounds/-Old" is still listed as a folder,
    // but "Rounds/-Old/gone" is not, and the files in both are left out. Without recursion,
    // mounted folders directly below the start still appear.
    const Case cases[] = {
        {"folders, skip dash folders", "Rounds/", true, CFileEnumInputs::RecurseSkipDashFolders,
         {"Rounds/-Old", "Rounds/Extra", "Rounds/Extra/deep", "Rounds/set1"}},
        {"folders, everything", "Rounds/", true, CFileEnumInputs::RecurseAllFolders,
         {"Rounds/-Old", "Rounds/-Old/gone", "Rounds/Extra", "Rounds/Extra/deep", "Rounds/set1"}},
        {"folders, no recursion", "Rounds/", true, CFileEnumInputs::RecurseNone,
         {"Rounds/-Old", "Rounds/Extra", "Rounds/set1"}},
        {"files, skip dash folders", "Rounds/", false, CFileEnumInputs::RecurseSkipDashFolders,
         {"Rounds/Extra/deep/level.txt", "Rounds/Extra/extra.txt", "Rounds/set1/level.txt", "Rounds/top.txt"}},
        {"files of a folder inside a mounted one", "Rounds/Extra/", false, CFileEnumInputs::RecurseNone,
         {"Rounds/Extra/extra.txt"}},
        {"files of an unmounted folder", "Frames/", false, CFileEnumInputs::RecurseAllFolders, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // New inputs for each case, so no setting carries over to the next.
        CFileEnumInputs inputs;
        if (c.folders)
            inputs.SetFolderLookIn(c.lookIn, false);
        else
            inputs.SetFileLookInAndExtension(c.lookIn, "txt");
        inputs.SetRecurseOptions(c.recurse);
        CCollectNames names;
        m_Tree.EnumerateFiles(&names, &inputs);
        EXPECT_EQ(names.m_Names, c.expected);
    }

    // Dash folders only, names only.
    CFileEnumInputs inputs;
    // Passing true keeps only the dash folders, so Extra and set1 drop out, and the name flag
    // takes "Rounds/" off the result.
    inputs.SetFolderLookIn("Rounds/", true);
    inputs.SetPathAndNameFlag(CFileEnumInputs::NameOnly);
    CCollectNames names;
    m_Tree.EnumerateFiles(&names, &inputs);
    EXPECT_EQ(names.m_Names, (std::vector<std::string>{"-Old"}));
}

// With FILE_PRE_ENUMERATED, a file opens only once an enumeration has listed it. The first attempt
// therefore misses although both archives hold the file.
TEST_F(ZipTreeTest, PreEnumeratedPassOpensOnlyListedEntries)
{
    std::string older = Archive("older.zip", {{"Sounds/a.wav", "old"}});
    std::string newer = Archive("newer.zip", {{"Sounds/A.WAV", "new"}});
    ASSERT_TRUE(m_Tree.AddArchiveToTree(older.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "/", false, 0));
    ASSERT_TRUE(m_Tree.AddArchiveToTree(newer.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "/", false, 0));
    EXPECT_EQ(Open(m_Tree, "Sounds/a.wav", FILE_READ | FILE_PRE_ENUMERATED), "<not found>");

    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Sounds/", "wav");
    CCollectNames names;
    m_Tree.EnumerateFiles(&names, &inputs);
    // The newest root reports first; the older duplicate is refused by the list.
    EXPECT_EQ(names.m_Names, (std::vector<std::string>{"Sounds/A.WAV"}));
    // The listed name is "Sounds/A.WAV", so the list ignores case as well, and the entry opened is
    // the one from the newest root.
    EXPECT_EQ(Open(m_Tree, "Sounds/a.wav", FILE_READ | FILE_PRE_ENUMERATED), "new");
}

// Mounting succeeds even though the file is no zip archive, as the damage comes to light only at
// the first lookup. What happens then depends on the last argument of the mount: with OutsideData
// the lookup is a plain miss, without it the program ends with a message.
TEST_F(ZipTreeTest, DamagedDataFolderArchiveAtFirstUse)
{
    std::string bad = m_Folder / "Bad.zip";
    WriteWholeFile(bad, "definitely not a zip archive, just text bytes");
    ASSERT_TRUE(m_Tree.AddArchiveToTree(bad.c_str(), CZipArchiveTree::StartNewTree, CZipArchive::Writable, "Bad/", true, 0,
                                        CZipArchive::OutsideData));
    FatalResult quiet = CatchFatal([&] { EXPECT_EQ(Open(m_Tree, "Bad/x.txt"), "<not found>"); });
    EXPECT_FALSE(quiet.exited);

    // Mounts the same file at the same folder again, now without OutsideData, so the next lookup
    // meets the damage afresh.
    ASSERT_TRUE(m_Tree.AddArchiveToTree(bad.c_str(), CZipArchiveTree::AddToNewestTree, CZipArchive::Writable, "Bad/", true, 0));
    // The answer is not used, because the call is expected to exit and not to return.
    FatalResult fatal = CatchFatal([&] { m_Tree.IsFileInArchive("Bad/x.txt", 0); });
    EXPECT_TRUE(fatal.exited);
    EXPECT_EQ(fatal.status, -1);
    EXPECT_NE(fatal.output.find("SYSTEM MESSAGE: FATAL ERROR IN ZIP ... There is something wrong with " + bad +
                                ".  It may be an empty or damaged archive.\n"),
              std::string::npos);
}
