// File lists: enumeration into a sorted list, the play order with its cursor, shuffling,
// preferred files, and the plain name list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object/DirectoryTree.h"
#include "object/FileList.h"
#include "object/FileNameArray.h"
#include "runtime/Rand.h"
#include "TempDataFolder.h"

namespace {

// Advances the list's cursor count times and copies each name. A null result is recorded as
// "<null>", because building a std::string from a null pointer is undefined.
std::vector<std::string> Play(CFileList& list, int count)
{
    std::vector<std::string> played;
    for (int i = 0; i < count; ++i) {
        const char* next = list.GetNextFilePartialPathName();
        played.push_back(next ? next : "<null>");
    }
    return played;
}

// Puts larger values first: left 2 and right 1 give -1, so 2 sorts ahead. It compares instead of
// subtracting because an unsigned difference would wrap round.
int ReverseOrder(const void* a, const void* b)
{
    const uint32_t left = *static_cast<const uint32_t*>(a);
    const uint32_t right = *static_cast<const uint32_t*>(b);
    return left < right ? 1 : left > right ? -1 : 0;
}

}  // namespace

// Supplies three .ogg files of 1, 2 and 3 bytes, one of them in a subfolder, plus a .txt file that
// the extension filter must leave out. b.ogg is written before a.ogg, so a sorted result cannot
// come from creation order.
class FileLists : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        Write(Data("Music/b.ogg"), "bb");
        Write(Data("Music/a.ogg"), "a");
        Write(Data("Music/Sub/c.ogg"), "ccc");
        Write(Data("Music/notes.txt"), "not music");
        m_Request.SetFileLookInAndExtension("Music/", "ogg");
    }

    CFileEnumInputs m_Request;
};

TEST_F(FileLists, FileOrderWrapsAndNamesArePartialPaths)
{
    CFileList list;
    EXPECT_EQ(list.BuildList(&m_Request, CFileList::FileOrder, nullptr, 0), 3);
    EXPECT_STREQ(list.GetString(0), "a.ogg");
    EXPECT_STREQ(list.GetString(2), "Sub/c.ogg");
    EXPECT_EQ(list.GetString(3), nullptr);
    EXPECT_STREQ(list.GetFullPathNameFromPartialPathName("Sub/c.ogg"), "Music/Sub/c.ogg");
    // Building the list leaves the cursor before the first file, so nothing is current until a
    // Next call.
    EXPECT_EQ(list.GetCurrentFilePartialPathName(), nullptr);
    EXPECT_EQ(Play(list, 4), (std::vector<std::string>{"a.ogg", "b.ogg", "Sub/c.ogg", "a.ogg"}));
    EXPECT_STREQ(list.GetCurrentFilePartialPathName(), "a.ogg");

    CVirtualTree* tree = list.GetVirtualTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetNumChildren(tree->GetRootNode()), 3u);  // a, b and the folder Sub

    // Rebuilding the same list also restarts play: the last name played was a.ogg, yet the new
    // order begins at its own first entry.
    list.BuildList(&m_Request, CFileList::SortedByCaller, &ReverseOrder, 0);
    EXPECT_EQ(Play(list, 3), (std::vector<std::string>{"Sub/c.ogg", "b.ogg", "a.ogg"}));
}

TEST_F(FileLists, APreferredFileIsPlayedNowAndTheOrderContinues)
{
    CFileList list;
    list.BuildList(&m_Request, CFileList::FileOrder, nullptr, 0);
    EXPECT_EQ(Play(list, 2), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    // The match ignores case, and the name comes back as the list spells it.
    EXPECT_STREQ(list.GetNextFilePartialPathName("A.OGG"), "a.ogg");  // played already: again now
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "Sub/c.ogg");     // what would have come next
    EXPECT_STREQ(list.GetNextFilePartialPathName("Sub/c.ogg"), "Sub/c.ogg");
    // An unknown name falls back to the normal next file. That is b.ogg and not a.ogg, which fits
    // replaying a.ogg having moved it behind b.ogg: the order is now b, a, c, and it wraps to b
    // and then a.
    EXPECT_STREQ(list.GetNextFilePartialPathName("Nothing.ogg"), "b.ogg");
    EXPECT_STREQ(list.GetNextFileFullPathName(), "Music/a.ogg");
}

TEST_F(FileLists, ShuffledOrderNeverRepeatsAFileAcrossAReshuffle)
{
    std::filesystem::remove(Data("Music/Sub/c.ogg"));
    // A fixed seed makes the shuffles the same on every run.
    LocalRand.Seed(1234);
    CFileList list;
    ASSERT_EQ(list.BuildList(&m_Request, CFileList::Shuffled, nullptr, 0), 2);
    const std::vector<std::string> played = Play(list, 60);
    int a = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        if (i > 0) {
            EXPECT_NE(played[i], played[i - 1]) << "at " << i;
        }
        a += played[i] == "a.ogg";
    }
    // With two files and no immediate repeat, play must alternate strictly, so 60 plays give each
    // file exactly 30. A reshuffle that began with the file just played would break this.
    EXPECT_EQ(a, 30);
}

TEST_F(FileLists, EmptyListsAnswerNull)
{
    CFileEnumInputs nowhere;
    nowhere.SetFileLookInAndExtension("Silence/", "ogg");
    CFileList list;
    EXPECT_EQ(list.BuildList(&nowhere, CFileList::Shuffled, nullptr, 0), 0);
    EXPECT_EQ(list.GetNextFilePartialPathName(), nullptr);
    // Asking for a preferred file does not help when the list is empty.
    EXPECT_EQ(list.GetNextFileFullPathName("a.ogg"), nullptr);
    EXPECT_EQ(list.GetCurrentFilePartialPathName(), nullptr);
    EXPECT_EQ(list.GetString(0), nullptr);
}

TEST_F(FileLists, NamesDifferingOnlyInCaseAreHeldOnce)
{
    Write(Data("Music/A.ogg"), "A");  // a second file beside a.ogg on this file system
    CFileList files;
    EXPECT_EQ(files.BuildList(&m_Request, CFileList::FileOrder, nullptr, 0), 3);
    EXPECT_EQ(files.GetNumItems(), 3u);

    CFileNameArray names;
    EXPECT_EQ(names.BuildList(&m_Request, 0), 3);
    // Stops the test here on a wrong count, since the loop below indexes by the list's own size.
    ASSERT_EQ(names.GetCount(), 3u);
    for (unsigned int i = 0; i < names.GetNumItems(); ++i) {
        const std::string name = names.GetString(i);
        SCOPED_TRACE(name);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. Names here include the folder, unlike the partial paths of CFileList.
        EXPECT_EQ(name.rfind("Music/", 0), 0u);
        // Reads the file under the exact name held, so the check works whichever of a.ogg and
        // A.ogg was kept.
        EXPECT_EQ(names.GetFileSize(i), Read(Data(name)).size());
        EXPECT_NE(names.GetFileTime(i), 0u);
    }
    EXPECT_NE(names.Find("music/sub/C.OGG"), CVirtualArray::NotFound);
    EXPECT_EQ(names.GetString(3), nullptr);
}
