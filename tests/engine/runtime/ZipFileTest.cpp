/*
 * Exercises the zip archive reader, its in-place entry rewrite and the separate append path, from
 * checksums up to damaged input. A typical test builds archive bytes in memory with BuildZip,
 * writes them to a temporary folder, opens them through CZipArchive and reads entries back as
 * streams. Tests that change an archive then parse the raw file with ParseZip, so the result is
 * judged without the reader under test. Order matters there: the directory on disk is settled only
 * once the writing stream or the archive is closed, so the file is parsed after that. The shared
 * fixture pins the clock and time zone, which makes the stored dates exact.
 */
#include <cstring>
#include <ctime>
#include <memory>

#include "FatalCatcher.h"
#include "runtime/ZipFile.h"
#include "ZipFixtures.h"

using namespace ZipFixtures;

namespace {

// Reads from the stream's current position, not from its start, until Read returns 0. A 10-byte
// entry therefore takes three calls, returning 7, 3 and 0, and the stream is left at its end.
std::string ReadInSmallChunks(CFileBuf* buffer)
{
    std::string out;
    char chunk[7];  // small on purpose: reads must stop exactly at the entry's end
    for (;;) {
        size_t got = buffer->Read(chunk, sizeof(chunk));
        if (got == 0) break;
        out.append(chunk, got);
    }
    return out;
}

// A failed open gives the text "<not opened>", so it cannot be mistaken for an empty entry in a
// comparison. The stream is destroyed on return, which matters because an open stream on the
// archive blocks rewrites.
std::string ReadEntry(CZipArchive& archive, const char* name, unsigned int flags = FILE_READ)
{
    std::unique_ptr<CFileBuf> buffer(archive.OpenAFileWithinArchive(name, flags));
    return buffer ? ReadInSmallChunks(buffer.get()) : std::string("<not opened>");
}

// The explicit length of 3 keeps the zero byte inside b.bin; built from the bare literal, the
// string would stop after its first letter and the test would not notice a reader that treats data
// as text.
const std::vector<CTestEntry> kThree = {
    {"Levels/a.txt", "alpha"}, {"b.bin", std::string("b\0b", 3)}, {"Frames/c.tga", "charlie-data"}};

// The seconds are even because zip times count in steps of two: 16 is stored as 8 with nothing
// lost, so the tests can compare exact values.
time_t FixedClock()
{
    // 2024-03-05 13:14:16 UTC; the tests run with TZ=UTC.
    return 1709644456;
}

// Zip timestamps hold local time, so both the clock and the time zone have to be fixed. These are
// process-wide settings, which is why the old values are kept here and put back after each test.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        // An unset TZ and an empty TZ mean different things to the C library, so the flag records
        // which one has to be restored.
        m_HadTz = tz != nullptr;
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // replaces the variable.
        m_OldTz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed variable at once; not every time conversion
        // function is required to re-read TZ by itself.
        tzset();
        m_OldClock = SetZipClock(FixedClock);
    }
    // Mirrors SetUp, ending with tzset so that later tests in the same process see the restored
    // zone and not UTC.
    void TearDown() override
    {
        SetZipClock(m_OldClock);
        if (m_HadTz)
            setenv("TZ", m_OldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // gtest builds a new fixture object for each test, so names such as a.zip can be reused
    // between tests without one test's file reaching another.
    CTempFolder m_Folder;
    CZipClock m_OldClock = nullptr;
    bool m_HadTz = false;
    std::string m_OldTz;
};

}  // namespace

// 0xCBF43926 is the published CRC-32 check value for the digits 1 to 9. The running value must be
// carried unfinished between updates: 4 bytes and then 5 must give the same result as 9 at once,
// which is what lets streams checksum piecewise writes.
TEST(ZipCrc, StandardCheckValueAndChunking)
{
    const char* text = "123456789";
    EXPECT_EQ(FinishCRC32(UpdateCRC32(InitCRC32(), text, 9)), 0xCBF43926u);
    uint32_t crc = UpdateCRC32(InitCRC32(), text, 4);
    crc = UpdateCRC32(crc, text + 4, 5);
    EXPECT_EQ(FinishCRC32(crc), 0xCBF43926u);
    // No input at all finishes as 0, the value an empty entry has to carry.
    EXPECT_EQ(FinishCRC32(InitCRC32()), 0u);
}

// Runs the same three entries through different end records. Whichever way the directory is found,
// the count, the reported signature and the contents must agree.
TEST_F(ZipTest, ReadsEveryEndRecordForm)
{
    struct Case {
        const char* label;
        CArchiveLayout layout;
        uint32_t expectedSignature;
    };
    // Each layout gives the end signature, whether the directory offset is left unknown, and the
    // archive comment. An unknown offset or a trailing comment means that the last 22 bytes alone
    // are not enough to locate the directory.
    const Case cases[] = {
        {"PK end record", {kPK56, false, ""}, kPK56},
        {"QK end record", {kQK56, false, ""}, kQK56},
        {"offset 0xFFFFFFFF: walk the file", {kPK56, true, ""}, kPK56},
        {"QK with the offset unknown", {kQK56, true, ""}, kQK56},
        {"archive comment: no end record in the last 22 bytes", {kPK56, false, "a comment"}, kPK56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = m_Folder / "a.zip";
        WriteWholeFile(path, BuildZip(kThree, c.layout));
        CZipArchive archive;
        ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
        EXPECT_EQ(archive.GetEntryCount(), 3u);
        EXPECT_EQ(archive.GetEndSignature(), c.expectedSignature);
        EXPECT_EQ(ReadEntry(archive, "Levels/a.txt"), "alpha");
        EXPECT_EQ(ReadEntry(archive, "b.bin"), std::string("b\0b", 3));
        EXPECT_EQ(ReadEntry(archive, "Frames/c.tga"), "charlie-data");
    }
}

// Opens one file under two mount folders. With "/" the entries answer to their own names, while
// with "Extra/" the prefix becomes part of every name, and a request without it finds nothing even
// though the file holds such an entry.
TEST_F(ZipTest, LookUpIgnoresCaseWithinTheMountFolder)
{
    std::string path = m_Folder / "a.zip";
    WriteWholeFile(path, BuildZip({{"Levels/a.txt", "alpha"}, {"x.tga", "xx"}}));

    CZipArchive top;
    ASSERT_TRUE(top.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
    EXPECT_STREQ(top.GetMountPrefix(), "");
    EXPECT_TRUE(top.IsFileInArchive("levels/A.TXT", 0));
    EXPECT_EQ(ReadEntry(top, "LEVELS/a.TxT"), "alpha");
    EXPECT_FALSE(top.IsFileInArchive("Levels/a.tx", 0));
    EXPECT_FALSE(top.IsFileInArchive("Levels\\a.txt", 0));  // no backslash conversion inside archives

    CZipArchive extra;
    ASSERT_TRUE(extra.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "Extra/", false, 0));
    EXPECT_FALSE(extra.IsFileInArchive("Frames/x.tga", 0));
    EXPECT_FALSE(extra.IsFileInArchive("x.tga", 0));
    EXPECT_TRUE(extra.IsFileInArchive("extra/X.TGA", 0));
    EXPECT_EQ(ReadEntry(extra, "Extra/Levels/a.txt"), "alpha");
    EXPECT_EQ(extra.OpenAFileWithinArchive("Frames/x.tga", FILE_READ), nullptr);

    // Starts at -1 so that the expected 1 can only come from the call. On a miss the look-up still
    // reports where the name would be inserted in the sorted list.
    int position = -1;
    EXPECT_EQ(extra.GetCorrectFileEntry("Extra/M", &position), nullptr);
    EXPECT_EQ(position, 1);  // Extra/Levels/a.txt < Extra/M <= Extra/x.tga
}

TEST_F(ZipTest, StreamSeeksStayWithinTheEntry)
{
    std::string path = m_Folder / "a.zip";
    // The local header carries a longer extra field than the directory: the data must still
    // be found where the local header says.
    CTestEntry first{"one.txt", "0123456789"};
    // The data begins after the local header's 30 bytes, the 7-byte name and these 9 bytes, at
    // offset 46. Working from the directory's 4 bytes instead would give 41 and return five bytes
    // of the extra field.
    first.m_LocalExtra = std::string(9, 'E');
    first.m_CentralExtra = std::string(4, 'c');
    first.m_Comment = "note";
    // The second entry lies directly behind the first, so reading past the first entry's end would
    // pick up its header, and a wrong size for the first would show in the last check.
    WriteWholeFile(path, BuildZip({first, {"two.txt", "after"}}));
    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
    std::unique_ptr<CFileBuf> s(archive.OpenAFileWithinArchive("one.txt", FILE_READ));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLength(), 10);
    EXPECT_EQ(ReadInSmallChunks(s.get()), "0123456789");
    EXPECT_EQ(s->GetPosition(), 10);

    // The position just behind the last byte is valid, one further is not. A refused seek must
    // leave the position where it was, which the next lines rely on.
    EXPECT_TRUE(s->SeekAbsolute(10));
    EXPECT_FALSE(s->SeekAbsolute(11));
    EXPECT_EQ(s->GetPosition(), 10);
    EXPECT_FALSE(s->SeekAbsolute(-1));
    EXPECT_TRUE(s->SeekAbsolute(4));
    // From 4, a step of 6 reaches the end at 10. A further 1 would give 11 and -11 would give -1,
    // so both are refused; -3 then lands on 7, where only "789" is left and a request for 4 bytes
    // returns 3.
    EXPECT_TRUE(s->SeekRelative(6));
    EXPECT_FALSE(s->SeekRelative(1));
    EXPECT_FALSE(s->SeekRelative(-11));
    EXPECT_TRUE(s->SeekRelative(-3));
    char c[4] = {};
    EXPECT_EQ(s->Read(c, 4), 3u);
    EXPECT_EQ(std::string(c, 3), "789");
    // A reader cannot write or change the entry's length.
    EXPECT_EQ(s->Write("x", 1), 0u);
    EXPECT_FALSE(s->SetLength(2));
    EXPECT_EQ(ReadEntry(archive, "two.txt"), "after");
}

// One entry is stored and one is marked with method 8, deflate. A single such entry condemns the
// whole archive; whether that ends the program or just fails the open depends on the OutsideData
// argument.
TEST_F(ZipTest, CompressedEntryEndsTheProgramForShippedArchives)
{
    std::string path = m_Folder / "packed.zip";
    WriteWholeFile(path, BuildZip({{"a.txt", "stored"}, {"b.txt", "pretend deflate", 8}}));

    FatalResult r = CatchFatal([&] {
        CZipArchive archive;
        // The result is not checked because this call is expected to end the program inside
        // CatchFatal instead of returning.
        archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0x20);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.output, "SYSTEM MESSAGE: Compressed Zip File Found ... " + path +
                            " has been created using an unsupported type of compression.  All zip archives must be "
                            "created with compression set to none or a type of compression supported by the game "
                            "engine.\n");

    // The same archive from outside is refused quietly.
    FatalResult quiet = CatchFatal([&] {
        CZipArchive archive;
        EXPECT_FALSE(archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0, CZipArchive::OutsideData));
    });
    EXPECT_FALSE(quiet.exited);
    EXPECT_EQ(quiet.output.find("SYSTEM MESSAGE"), std::string::npos);
}

// The fourth argument of OpenArchive postpones reading the directory. Opening then succeeds even
// on a text file, and the damage shows at the first look-up; with false it shows in OpenArchive
// itself.
TEST_F(ZipTest, DamagedArchiveAtFirstUse)
{
    std::string path = m_Folder / "Broken.zip";
    WriteWholeFile(path, "this is not a zip archive, only some text of reasonable length");

    FatalResult r = CatchFatal([&] {
        CZipArchive archive;
        // An ASSERT inside the lambda leaves only the lambda, not the test, so the checks on the
        // result below still run.
        ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::Writable, "Broken/", true, 0));
        archive.IsFileInArchive("Broken/a.txt", 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    // Debug lines may come first; the message is the last line.
    const std::string message = "SYSTEM MESSAGE: FATAL ERROR IN ZIP ... There is something wrong with " + path +
                                ".  It may be an empty or damaged archive.\n";
    // Checked before the subtraction below, which would wrap around for shorter output and make
    // substr throw.
    ASSERT_GE(r.output.size(), message.size());
    EXPECT_EQ(r.output.substr(r.output.size() - message.size()), message);

    // With OutsideData the same late discovery must come out as ordinary misses: the open still
    // succeeds, then the look-up says false and the stream is null.
    FatalResult quiet = CatchFatal([&] {
        CZipArchive archive;
        ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::Writable, "Broken/", true, 0, CZipArchive::OutsideData));
        EXPECT_FALSE(archive.IsFileInArchive("Broken/a.txt", 0));
        EXPECT_EQ(archive.OpenAFileWithinArchive("Broken/a.txt", FILE_READ), nullptr);
    });
    EXPECT_FALSE(quiet.exited);

    // Read at once, a damaged archive is simply not opened, and later questions are no error.
    FatalResult atOnceResult = CatchFatal([&] {
        CZipArchive atOnce;
        EXPECT_FALSE(atOnce.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
        EXPECT_FALSE(atOnce.IsFileInArchive("a.txt", 0));
    });
    EXPECT_FALSE(atOnceResult.exited);
}

// Feeds many damaged variants of one good archive to the reader. Each may be refused or partly
// accepted, but none may end the program or yield more bytes than the file holds.
TEST_F(ZipTest, CorruptArchivesNeverReadOutsideTheFile)
{
    const std::string good = BuildZip(kThree);
    // The end record takes the last 22 bytes and holds the directory offset at byte 16, hence size
    // - 22 + 16 = size - 6. This holds only because the archive is built without a comment.
    const size_t directory = Get32(good, good.size() - 6);
    struct Case {
        const char* label;
        std::string bytes;
    };
    std::vector<Case> cases;
    // The cuts aim at boundaries: an empty file, one byte less than an end record, the middle of
    // the first entry's name (which runs from 30 to 42), the start of the directory, the inside of
    // its first 46-byte record, and the loss of just the last byte.
    for (size_t cut : {size_t{0}, size_t{21}, size_t{40}, directory, directory + 30, good.size() - 1})
        cases.push_back({"truncated", good.substr(0, cut)});
    // Works on a fresh copy and writes the value lowest byte first, as zip fields are stored:
    // 60000 is 0xEA60 and goes in as 0x60, 0xEA. Each case thus has exactly one damaged field.
    auto patched = [&](size_t at, uint32_t value, int width) {
        std::string b = good;
        for (int i = 0; i < width; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    // Offsets added to end are fields of the end record (10 the entry count, 16 the directory
    // offset); those added to directory are fields of the first directory record (24 size, 28 name
    // length, 32 comment length, 42 local header offset).
    const size_t end = good.size() - 22;
    cases.push_back({"count larger than the directory", patched(end + 10, 60000, 2)});
    cases.push_back({"directory offset past the end", patched(end + 16, 0x7FFFFFF0, 4)});
    cases.push_back({"entry size past the directory", patched(directory + 24, 0x7FFFFFF0, 4)});
    cases.push_back({"entry offset past the directory", patched(directory + 42, 0x7FFFFFF0, 4)});
    cases.push_back({"name length past the directory", patched(directory + 28, 0xFFFF, 2)});
    cases.push_back({"comment length past the directory", patched(directory + 32, 0xFFFF, 2)});
    cases.push_back({"local header signature broken", patched(0, 0x11111111, 4)});
    // Every single byte of the directory and end record set to 0xFF in turn.
    for (size_t at = directory; at < good.size(); ++at) cases.push_back({"byte flipped", patched(at, 0xFF, 1)});

    std::string path = m_Folder / "c.zip";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(path, c.bytes);
        FatalResult r = CatchFatal([&] {
            CZipArchive archive;
            if (!archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0, CZipArchive::OutsideData))
                return;
            // Whatever was accepted reads only bytes of the file.
            for (uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
                CFileEntry* entry = archive.GetEntry(i);
                // Hidden entries stay in the list but are not meant to be reached by name, so they
                // are not opened here.
                if (entry->m_Hidden) continue;
                std::unique_ptr<CFileBuf> s(archive.OpenAFileWithinArchive(entry->m_Name.c_str(), FILE_READ));
                // An accepted directory does not promise that each entry opens; a null stream is a
                // valid outcome, for example when a local header is broken.
                if (s) {
                    EXPECT_LE(ReadInSmallChunks(s.get()).size(), c.bytes.size());
                }
            }
        });
        EXPECT_FALSE(r.exited);
    }
}

// Names that would lead out of the mount folder cannot be looked up, listed or opened, yet their
// records must survive when the directory is written again. Otherwise, changing one entry would
// silently drop others.
TEST_F(ZipTest, NamesThatLeaveTheMountFolderAreSkippedButKept)
{
    std::string path = m_Folder / "names.zip";
    // The length of 8 keeps the zero byte within the name, so its readable part is only "nul". In
    // "fine..name.txt" the two dots are part of a longer name and not a path step of their own, so
    // this entry must stay usable.
    WriteWholeFile(path, BuildZip({{"../evil.txt", "e1"},
                               {"/rooted.txt", "e2"},
                               {"C:/drive.txt", "e3"},
                               {"ok/../../up.txt", "e4"},
                               {"sub\\..\\..\\back.txt", "e5"},
                               {std::string("nul\0.txt", 8), "e6"},
                               {"fine..name.txt", "good"},
                               {"rewrite.txt", "old"}}));
    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::Writable, "Pack/", true, 0));
    for (const char* name : {"Pack/../evil.txt", "Pack//rooted.txt", "Pack/C:/drive.txt", "Pack/ok/../../up.txt",
                             "Pack/sub\\..\\..\\back.txt", "Pack/nul"})
        EXPECT_FALSE(archive.IsFileInArchive(name, 0)) << name;
    EXPECT_EQ(ReadEntry(archive, "Pack/fine..name.txt"), "good");

    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Pack/", "");
    inputs.SetRecurseOptions(CFileEnumInputs::RecurseAllFolders);
    CCollectNames names;
    archive.EnumerateFiles(&names, &inputs);
    EXPECT_EQ(names.m_Names, (std::vector<std::string>{"Pack/fine..name.txt", "Pack/rewrite.txt"}));

    // Rewriting the directory carries the skipped records over untouched.
    {
        // Rewriting an unrelated, visible entry is the way to make the archive write its whole
        // directory; this happens when the stream is destroyed at the closing brace.
        std::unique_ptr<CFileBuf> s(archive.OpenAFileWithinArchive("Pack/rewrite.txt", FILE_CREATE | FILE_WRITE));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Write("new", 3), 3u);
    }
    CParsedZip z = ParseZip(ReadWholeFile(path));
    ASSERT_TRUE(z.m_Ok);
    // Six skipped records and two visible ones. The rewritten entry was already last, so the order
    // of the eight does not change.
    ASSERT_EQ(z.m_Records.size(), 8u);
    EXPECT_EQ(z.m_Records[0].m_Name, "../evil.txt");
    EXPECT_EQ(z.m_Records[0].m_Data, "e1");
    EXPECT_EQ(z.m_Records[7].m_Name, "rewrite.txt");
    EXPECT_EQ(z.m_Records[7].m_Data, "new");
}

// Checks the listing against folder, extension, recursion and name options, including the order of
// the results, and then the link between listing an entry and opening it in the pre-enumerated
// pass.
TEST_F(ZipTest, EnumeratesFilesAndFoldersByTheRequest)
{
    std::string path = m_Folder / "e.zip";
    // Chosen to catch loose matching: "ctga" ends in the right letters but has no dot, "Framesx"
    // merely begins like the folder, and "-d.tga" is a file with a dash, not a dash folder. Only
    // "Frames/folder/" has a folder record; the other folders exist just through the paths of
    // their files.
    WriteWholeFile(path, BuildZip({{"Frames/a.tga", "1"},
                               {"Frames/B.TGA", "22"},
                               {"Frames/ctga", "3"},
                               {"Frames/sub/b.tga", "4"},
                               {"Frames/-old/c.tga", "5"},
                               {"Frames/-d.tga", "6"},
                               {"Frames/sub/deep/e.tga", "7"},
                               {"Framesx/f.tga", "8"},
                               {"Frames/folder/", ""}}));
    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));

    struct Case {
        const char* label;
        const char* lookIn;
        bool folders;
        CFileEnumInputs::CRecurseFoldersFlags recurse;
        bool namesOnly;
        std::vector<std::string> expected;
    };
    // Results follow the full path ignoring case, even when only names are returned: "-old/c.tga"
    // sorts before "a.tga", so c.tga precedes a.tga. Skipping dash folders hides what lies inside
    // "Frames/-old", but the folder itself still appears in a folder listing.
    const Case cases[] = {
        {"files, no recursion", "Frames/", false, CFileEnumInputs::RecurseNone, false,
         {"Frames/-d.tga", "Frames/a.tga", "Frames/B.TGA"}},
        {"files, skip dash folders", "Frames/", false, CFileEnumInputs::RecurseSkipDashFolders, false,
         {"Frames/-d.tga", "Frames/a.tga", "Frames/B.TGA", "Frames/sub/b.tga", "Frames/sub/deep/e.tga"}},
        {"files, everything, names only", "Frames", false, CFileEnumInputs::RecurseAllFolders, true,
         {"-d.tga", "c.tga", "a.tga", "B.TGA", "e.tga"}},  // b.tga is refused by the list: held as B.TGA
        {"folders, no recursion", "Frames/", true, CFileEnumInputs::RecurseNone, false,
         {"Frames/-old", "Frames/folder", "Frames/sub"}},
        {"folders, skip dash folders", "Frames/", true, CFileEnumInputs::RecurseSkipDashFolders, false,
         {"Frames/-old", "Frames/folder", "Frames/sub", "Frames/sub/deep"}},
        {"folders of the top, names only", "", true, CFileEnumInputs::RecurseNone, true, {"Frames", "Framesx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CFileEnumInputs inputs;
        if (c.folders)
            inputs.SetFolderLookIn(c.lookIn, false);
        else
            inputs.SetFileLookInAndExtension(c.lookIn, "tga");
        inputs.SetRecurseOptions(c.recurse);
        inputs.SetPathAndNameFlag(c.namesOnly ? CFileEnumInputs::NameOnly : CFileEnumInputs::PathRelativeToBase);
        CCollectNames names;
        // The return value is 1 in each case, whatever the number of names collected, so it must
        // not be taken for a count.
        EXPECT_EQ(archive.EnumerateFiles(&names, &inputs), 1);
        EXPECT_EQ(names.m_Names, c.expected);
    }

    // Sizes are reported, and only listed entries open in the pre-enumerated pass.
    CZipArchive fresh;
    // A new archive object is needed because the loop above has already listed these entries
    // through the first one, while this part has to start with nothing listed.
    ASSERT_TRUE(fresh.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
    EXPECT_EQ(fresh.OpenAFileWithinArchive("Frames/a.tga", FILE_READ | FILE_PRE_ENUMERATED), nullptr);
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Frames/", "tga");
    inputs.SetRecurseOptions(CFileEnumInputs::RecurseNone);
    CCollectNames names;
    fresh.EnumerateFiles(&names, &inputs);
    // In listing order these are "-d.tga", "a.tga" and "B.TGA", whose contents are 1, 1 and 2
    // bytes long.
    EXPECT_EQ(names.m_Sizes, (std::vector<uint32_t>{1, 1, 2}));
    std::unique_ptr<CFileBuf> listed(fresh.OpenAFileWithinArchive("Frames/a.tga", FILE_READ | FILE_PRE_ENUMERATED));
    EXPECT_NE(listed, nullptr);
    // Exists in the archive, but the listing did not recurse into "Frames/sub", so it does not
    // count as listed.
    EXPECT_EQ(fresh.OpenAFileWithinArchive("Frames/sub/b.tga", FILE_READ | FILE_PRE_ENUMERATED), nullptr);
}

// Rewriting an entry closes the gap it leaves, moves it behind the others and writes a new
// directory after it. The expected offsets are derived from the parsed original, so they show that
// the following entries moved by exactly the removed length.
TEST_F(ZipTest, RewriteMovesTheEntryToTheEndAndRewritesTheDirectory)
{
    std::string path = m_Folder / "Pack.zip";
    const std::vector<CTestEntry> entries = {{"first.txt", "the first entry"}, {"second.txt", "2nd"}, {"third.txt", "3"}};
    const std::string before = BuildZip(entries);
    WriteWholeFile(path, before);
    const CParsedZip old = ParseZip(before);
    ASSERT_TRUE(old.m_Ok);
    // The full room taken by the first entry, header included: 30 + 9 bytes of name + 15 bytes of
    // data = 54.
    const uint32_t span = old.m_Records[1].m_Offset - old.m_Records[0].m_Offset;

    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::Writable, "Pack/", true, 0));
    {
        std::unique_ptr<CFileBuf> reader(archive.OpenAFileWithinArchive("Pack/third.txt", FILE_READ));
        ASSERT_NE(reader, nullptr);
        // No rewrite while a stream is open on the archive.
        EXPECT_EQ(archive.OpenAFileWithinArchive("Pack/first.txt", FILE_CREATE | FILE_WRITE), nullptr);
    }
    const std::string content = "rewritten, and longer than before";
    {
        // Found in spite of the different case; the stored name must remain "first.txt", as the
        // parsed records show later.
        std::unique_ptr<CFileBuf> s(archive.OpenAFileWithinArchive("Pack/FIRST.txt", FILE_CREATE | FILE_WRITE));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetLength(), 0);
        // Written in three parts, with a read of another entry before the last. Size and checksum
        // have to grow with each write, and the reader must not disturb the place where the writer
        // continues.
        EXPECT_EQ(s->Write(content.data(), 10), 10u);
        EXPECT_EQ(s->Write(content.data() + 10, content.size() - 10), content.size() - 10);
        EXPECT_EQ(s->GetLength(), static_cast<int64_t>(content.size()));
        // Another stream may read meanwhile; the directory waits for the last one.
        std::unique_ptr<CFileBuf> reader(archive.OpenAFileWithinArchive("Pack/second.txt", FILE_READ));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ReadInSmallChunks(reader.get()), "2nd");
        reader.reset();
        // Closing the reader is not enough while the writer is still open, so the change is still
        // pending. It is cleared once the writer, the last stream, goes out of scope.
        EXPECT_TRUE(archive.IsDirectoryChanged());
        EXPECT_EQ(s->Write("!", 1), 1u);
    }
    EXPECT_FALSE(archive.IsDirectoryChanged());

    const std::string after = ReadWholeFile(path);
    CParsedZip z = ParseZip(after);
    ASSERT_TRUE(z.m_Ok);
    EXPECT_EQ(z.m_EndSignature, kPK56);
    ASSERT_EQ(z.m_Records.size(), 3u);
    EXPECT_EQ(z.m_Records[0].m_Name, "second.txt");
    // With a span of 54, second.txt moves from 54 to 0 and third.txt from 97 to 43. The rewritten
    // entry then starts at the old directory offset less the span, 137 - 54 = 83.
    EXPECT_EQ(z.m_Records[0].m_Offset, old.m_Records[1].m_Offset - span);
    EXPECT_EQ(z.m_Records[1].m_Name, "third.txt");
    EXPECT_EQ(z.m_Records[1].m_Offset, old.m_Records[2].m_Offset - span);
    const CParsedRecord& moved = z.m_Records[2];
    EXPECT_EQ(moved.m_Name, "first.txt");
    EXPECT_EQ(moved.m_Offset, old.m_DirectoryOffset - span);
    EXPECT_EQ(moved.m_Data, content + "!");
    EXPECT_EQ(moved.m_CRC, Crc(content + "!"));
    EXPECT_EQ(moved.m_Method, 0);
    EXPECT_EQ(moved.m_VersionNeeded, 10);
    // 2024-03-05 13:14:16 from the test clock.
    EXPECT_EQ(moved.m_Date, (44 << 9) | (3 << 5) | 5);
    EXPECT_EQ(moved.m_Time, (13 << 11) | (14 << 5) | 8);
    // The directory starts right behind the moved entry: 83 + 30 + 9 + 33 bytes of content + 1 for
    // the "!" = 156.
    EXPECT_EQ(z.m_DirectoryOffset, moved.m_Offset + 30 + 9 + content.size() + 1);
    EXPECT_EQ(after.size(), z.m_DirectoryOffset + z.m_DirectorySize + 22);
    // Without Python the comparison becomes 0 to 0, so the check drops out and the rest of the
    // test still runs.
    EXPECT_EQ(PythonAvailable() ? PythonTestZip(path) : 0, 0);

    // A fresh reader sees the same thing; a shorter rewrite of the last entry cuts the file.
    CZipArchive again;
    ASSERT_TRUE(again.OpenArchive(path.c_str(), CZipArchive::Writable, "/", false, 0));
    EXPECT_EQ(ReadEntry(again, "first.txt"), content + "!");
    EXPECT_EQ(ReadEntry(again, "third.txt"), "3");
    {
        std::unique_ptr<CFileBuf> s(again.OpenAFileWithinArchive("first.txt", FILE_CREATE | FILE_WRITE));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Write("xyz", 3), 3u);
    }
    CParsedZip shorter = ParseZip(ReadWholeFile(path));
    ASSERT_TRUE(shorter.m_Ok);
    // The entry is already last, so nothing has to move and it keeps its offset while its data
    // shrinks from 34 to 3 bytes.
    EXPECT_EQ(shorter.m_Records[2].m_Offset, moved.m_Offset);
    EXPECT_EQ(shorter.m_Records[2].m_Data, "xyz");
    // The file must end with the 22-byte end record. If it were not cut, remains of the longer
    // version would follow, and the end record would no longer be in the last 22 bytes.
    EXPECT_EQ(ReadWholeFile(path).size(), shorter.m_DirectoryOffset + shorter.m_DirectorySize + 22);
    EXPECT_EQ(PythonAvailable() ? PythonTestZip(path) : 0, 0);

    // Read-only archives and missing names are not rewritten.
    CZipArchive readOnly;
    ASSERT_TRUE(readOnly.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
    EXPECT_EQ(readOnly.OpenAFileWithinArchive("first.txt", FILE_CREATE | FILE_WRITE), nullptr);
    // FILE_CREATE here replaces an entry that already exists; it does not add one. New names go
    // through ZipFileOpenCreateAppendToArchive.
    EXPECT_EQ(again.OpenAFileWithinArchive("fourth.txt", FILE_CREATE | FILE_WRITE), nullptr);
    // Starts as true so that the false below must come from the call. The return value says
    // whether the entry was found, the second argument whether it may be written.
    bool writable = true;
    EXPECT_TRUE(readOnly.IsWritable("first.txt", &writable));
    EXPECT_FALSE(writable);
    EXPECT_TRUE(again.IsWritable("first.txt", &writable));
    EXPECT_TRUE(writable);
    EXPECT_FALSE(again.IsWritable("fourth.txt", &writable));
}

// Uses an archive made by an independent zip implementation, so that an error shared by BuildZip
// and the reader cannot hide.
TEST_F(ZipTest, ArchiveMadeByPythonReadsAndRewrites)
{
    if (!PythonAvailable()) GTEST_SKIP() << "python3 with zipfile is not available";
    std::string path = m_Folder / "py.zip";
    ASSERT_EQ(RunPython("import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:\n"
                        "    z.writestr('Sounds/Boom.wav', b'RIFF' * 100)\n"
                        "    z.writestr('Sounds/quiet.ogg', b'OggS')\n"
                        "    z.writestr('readme.txt', b'hello')\n",
                        {path}),
              0);
    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::Writable, "/", true, 0));
    std::string boom;
    // 400 bytes take 57 full chunks of 7 and one last byte, so the read crosses many chunk
    // borders.
    for (int i = 0; i < 100; ++i) boom += "RIFF";
    EXPECT_EQ(ReadEntry(archive, "sounds/boom.WAV"), boom);
    {
        std::unique_ptr<CFileBuf> s(archive.OpenAFileWithinArchive("Sounds/Boom.wav", FILE_CREATE | FILE_WRITE));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Write("RIFFnew", 7), 7u);
    }
    EXPECT_EQ(PythonTestZip(path), 0);
    // Exit code 4 marks wrong contents, while an uncaught Python exception exits with 1, so the
    // two failures can be told apart in the test output.
    EXPECT_EQ(RunPython("import sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "sys.exit(0 if z.read('Sounds/Boom.wav') == b'RIFFnew' and z.read('readme.txt') == b'hello' else 4)\n",
                        {path}),
              0);
}

// Appending works on the path alone, without a CZipArchive. The new entry is placed where the
// directory was, and the directory follows it with one more record; the end signature becomes QK
// even if the archive started with PK.
TEST_F(ZipTest, AppendAddsOneRecordAndEndsWithTheEngineSignature)
{
    for (uint32_t signature : {kPK56, kQK56}) {
        SCOPED_TRACE(signature == kPK56 ? "from PK" : "from QK");
        std::string path = m_Folder / "app.zip";
        CArchiveLayout layout;
        layout.m_EndSignature = signature;
        const std::string before = BuildZip({{"a.txt", "alpha"}, {"b.txt", "bravo"}}, layout);
        WriteWholeFile(path, before);
        const CParsedZip old = ParseZip(before);

        std::unique_ptr<CFileAppendedToZipArchiveFileBuf> s(ZipFileOpenCreateAppendToArchive(path.c_str(), "new.txt"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_EQ(s->Write("0123456789", 10), 10u);
        EXPECT_EQ(s->GetPosition(), 10);
        // The stream reads back what it has written. This leaves the position at 4, so Close must
        // record the 10 bytes written and not the current position.
        EXPECT_TRUE(s->SeekAbsolute(2));
        char two[2];
        EXPECT_EQ(s->Read(two, 2), 2u);
        EXPECT_EQ(std::string(two, 2), "23");
        // Closed explicitly so that the directory is on disk before the file is read, and because
        // the clean finish is asked for only afterwards.
        s->Close();
        EXPECT_TRUE(s->GetFinishedCleanly());

        const std::string after = ReadWholeFile(path);
        CParsedZip z = ParseZip(after);
        ASSERT_TRUE(z.m_Ok);
        EXPECT_EQ(z.m_EndSignature, kQK56);
        EXPECT_EQ(z.m_CountOnDisk, 3);
        EXPECT_EQ(z.m_Count, 3);
        // One more record: 46 fixed bytes and the 7 bytes of "new.txt".
        EXPECT_EQ(z.m_DirectorySize, old.m_DirectorySize + 46 + 7);
        ASSERT_EQ(z.m_Records.size(), 3u);
        EXPECT_EQ(z.m_Records[0].m_Data, "alpha");
        const CParsedRecord& added = z.m_Records[2];
        EXPECT_EQ(added.m_Name, "new.txt");
        EXPECT_EQ(added.m_VersionMadeBy, 42);
        EXPECT_EQ(added.m_VersionNeeded, 10);
        EXPECT_EQ(added.m_Method, 0);
        EXPECT_EQ(added.m_Offset, old.m_DirectoryOffset);
        EXPECT_EQ(added.m_Size, 10u);
        EXPECT_EQ(added.m_CompressedSize, 10u);
        EXPECT_EQ(added.m_Data, "0123456789");
        EXPECT_EQ(added.m_CRC, Crc("0123456789"));
        EXPECT_EQ(added.m_Date, (44 << 9) | (3 << 5) | 5);
        EXPECT_EQ(added.m_Time, (13 << 11) | (14 << 5) | 8);

        CZipArchive archive;
        ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
        EXPECT_EQ(archive.GetEndSignature(), kQK56);
        EXPECT_EQ(ReadEntry(archive, "NEW.TXT"), "0123456789");
        EXPECT_EQ(ReadEntry(archive, "b.txt"), "bravo");

        // Apart from its end signature the archive is an ordinary zip.
        if (PythonAvailable()) {
            std::string copy = after;
            // The first byte of the 22-byte end record. Changing the Q to P in a copy gives the
            // standard signature, which Python's zipfile needs to find the directory; the archive
            // itself keeps its signature.
            copy[copy.size() - 22] = 'P';
            WriteWholeFile(m_Folder / "copy.zip", copy);
            EXPECT_EQ(PythonTestZip(m_Folder / "copy.zip"), 0);
        }
    }
}

// A refusal must happen before anything is written, so after each one the file is compared byte
// for byte with what was there.
TEST_F(ZipTest, AppendRefusalsLeaveTheArchiveUntouched)
{
    const std::string good = BuildZip({{"a.txt", "alpha"}, {"Sub/b.txt", "bravo"}});
    CArchiveLayout commented;
    // An archive with a comment can be opened for reading, as tested further up, but appending to
    // it is refused.
    commented.m_Comment = "hello";
    struct Case {
        const char* label;
        std::string bytes;
        std::string name;
    };
    // Names are refused if they exist in any case, leave the archive's folder or are longer than
    // 255 bytes. The accepted length of 255 is tried after the loop, to pin the limit from both
    // sides.
    const Case cases[] = {
        {"same name in another case", good, "A.TXT"},
        {"same name in a folder", good, "sub/B.txt"},
        {"parent folder", good, "../x.txt"},
        {"parent folder inside", good, "Sub/../../x.txt"},
        {"rooted", good, "/x.txt"},
        {"empty name", good, ""},
        {"name of 256 bytes", good, std::string(256, 'n')},
        {"archive with a comment", BuildZip({{"a.txt", "alpha"}}, commented), "new.txt"},
        {"not an archive", std::string(100, 'z'), "new.txt"},
        {"too short", "PK", "new.txt"},
    };
    std::string path = m_Folder / "r.zip";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(path, c.bytes);
        std::unique_ptr<CFileAppendedToZipArchiveFileBuf> s(ZipFileOpenCreateAppendToArchive(path.c_str(), c.name.c_str()));
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }
    EXPECT_EQ(ZipFileOpenCreateAppendToArchive((m_Folder / "missing.zip").c_str(), "new.txt"), nullptr);

    // 255 bytes is still accepted.
    WriteWholeFile(path, good);
    std::unique_ptr<CFileAppendedToZipArchiveFileBuf> s(
        ZipFileOpenCreateAppendToArchive(path.c_str(), std::string(255, 'n').c_str()));
    ASSERT_NE(s, nullptr);
    s->Close();
    EXPECT_EQ(ParseZip(ReadWholeFile(path)).m_Records.size(), 3u);
}

// A stream may still be held by its caller when the archive goes away. It must then answer with
// failure values instead of using the archive that is gone.
TEST_F(ZipTest, StreamsOutliveTheirArchive)
{
    std::string path = m_Folder / "a.zip";
    WriteWholeFile(path, BuildZip(kThree));
    auto archive = std::make_unique<CZipArchive>();
    ASSERT_TRUE(archive->OpenArchive(path.c_str(), CZipArchive::ReadOnly, "/", false, 0));
    std::unique_ptr<CFileBuf> shared(archive->OpenAFileWithinArchive("Levels/a.txt", FILE_READ));
    // The extra 0x10 gives this stream a file of its own, whereas the first one shares the
    // archive's. Both kinds must be cut off when the archive is destroyed.
    std::unique_ptr<CFileBuf> separate(archive->OpenAFileWithinArchive("b.bin", FILE_READ | 0x10));
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(separate, nullptr);
    EXPECT_EQ(ReadInSmallChunks(separate.get()), std::string("b\0b", 3));
    archive.reset();
    char c;
    EXPECT_EQ(shared->Read(&c, 1), 0u);
    // 0xFFFFFFFF stands for "no length" and "no position" here; it cannot be confused with real
    // values of these entries, which are only a few bytes long.
    EXPECT_EQ(shared->GetLength(), 0xFFFFFFFF);
    EXPECT_EQ(separate->GetPosition(), 0xFFFFFFFF);
}

// Destroying the archive before the writing stream must complete the rewrite. By then the old
// directory no longer matches the data, so leaving it out would make the file unreadable.
TEST_F(ZipTest, ClosingTheArchiveFinishesARewriteInProgress)
{
    std::string path = m_Folder / "w.zip";
    WriteWholeFile(path, BuildZip({{"a.txt", "alpha"}, {"b.txt", "bravo"}}));
    auto archive = std::make_unique<CZipArchive>();
    ASSERT_TRUE(archive->OpenArchive(path.c_str(), CZipArchive::Writable, "/", true, 0));
    {
        // A reader with a file of its own also keeps writes off.
        std::unique_ptr<CFileBuf> separate(archive->OpenAFileWithinArchive("b.txt", FILE_READ | 0x10));
        ASSERT_NE(separate, nullptr);
        EXPECT_EQ(archive->OpenAFileWithinArchive("a.txt", FILE_CREATE | FILE_WRITE), nullptr);
    }
    std::unique_ptr<CFileBuf> s(archive->OpenAFileWithinArchive("a.txt", FILE_CREATE | FILE_WRITE));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Write("new alpha", 9), 9u);
    archive.reset();  // the entry was moved behind b.txt: the directory must follow
    // The stream is detached by now: the late write is refused, and destroying the stream
    // afterwards must not touch the finished file. The parsed data below therefore has no "x" at
    // its end.
    EXPECT_EQ(s->Write("x", 1), 0u);
    s.reset();

    CParsedZip z = ParseZip(ReadWholeFile(path));
    ASSERT_TRUE(z.m_Ok);
    ASSERT_EQ(z.m_Records.size(), 2u);
    EXPECT_EQ(z.m_Records[0].m_Data, "bravo");
    EXPECT_EQ(z.m_Records[1].m_Name, "a.txt");
    EXPECT_EQ(z.m_Records[1].m_Data, "new alpha");
    // Shows that closing the archive also completed the entry's checksum, not only its place in
    // the directory.
    EXPECT_EQ(z.m_Records[1].m_CRC, Crc("new alpha"));
}
