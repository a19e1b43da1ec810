// File streams: line reading from disk and memory, typed I/O, the text writer, compressed
// files, pseudo names, names from data, zip appending and the whole-file operations.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "FileTestSupport.h"
#include "runtime/MemFile.h"
#include "ZipFixtures.h"

namespace {

// Lines are copied by length, so an empty line becomes an empty string in the result and is not
// confused with the end, which ReadLine reports by returning false. A reader that never returns
// false leaves 101 entries, and the caller's comparison then fails.
std::vector<std::string> ReadAllLines(CFile& file)
{
    std::vector<std::string> lines;
    CJString line;
    while (file.ReadLine(&line)) {
        lines.emplace_back(line.GetCharPtr(), line.GetLen());
        if (lines.size() > 100) break;  // a reader that never ends fails, not hangs
    }
    return lines;
}

}  // namespace

class FileStreamTest : public CTempDataFolderTest {};

// Every buffer kind follows one line-end rule (CR LF, CR or LF): disk files and zip entries,
// each read directly and whole into memory.
TEST_F(FileStreamTest, LineEndsAreTheSameForEveryBufferKind)
{
    // A line of 300 characters makes a reader that fetches text in smaller pieces join them into
    // one line. The case of 79 characters puts CR at offset 79 and LF at offset 80, so a reader
    // taking 80 bytes at a time meets the CR without its LF and must not report an extra empty
    // line.
    const std::string longLine(300, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        {"CR LF CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"last line without end", "a\nlast", {"a", "last"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"long line", longLine + "\r\nz", {longLine, "z"}},
        {"CR at a chunk edge", std::string(79, 'y') + "\r\nq", {std::string(79, 'y'), "q"}},
        {"CR as the last byte", "a\r", {"a"}},
    };
    // Each case is a disk file and an entry of a zip archive in the data folder; the entries
    // lie back to back, so a reader that runs past its entry's end reads the next header.
    std::vector<ZipFixtures::CTestEntry> entries;
    // The index in the file name ties the disk file, the archive entry and the expected lines
    // together; the second loop rebuilds the same names.
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string name = "lines" + std::to_string(i) + ".txt";
        WriteWholeFile(Data(name), cases[i].bytes);
        entries.emplace_back(name, cases[i].bytes);
    }
    WriteWholeFile(Data("Lines.zip"), ZipFixtures::BuildZip(entries));
    // The archive must be on disk before the data path is set with MountDataFolderZips, as that
    // call is what makes its entries reachable.
    CFile::CloseDataPath();
    CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::DontPrintToLoadOrderLog,
                       CFile::DontSearchMasterArchives, CFile::MountDataFolderZips);
    // Entries of Lines.zip appear below a folder with the archive's name, hence the prefix
    // "Lines/". Stopping here keeps a failed mount from showing up as dozens of failed opens
    // below.
    ASSERT_TRUE(CFile::IsFileInAnArchive("Lines/lines0.txt", 0));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string name = "lines" + std::to_string(i) + ".txt";
        // Each case is read four times: from disk and from the archive, each with and without
        // FILE_IN_MEMORY. The expected lines are the same for all four.
        for (const std::string& where : {name, "Lines/" + name}) {
            for (unsigned int flags : {FILE_READ, FILE_READ | FILE_IN_MEMORY}) {
                SCOPED_TRACE(c.what + std::string(": ") + where + (flags & FILE_IN_MEMORY ? " in memory" : ""));
                CFile file;
                ASSERT_TRUE(file.Open(where.c_str(), flags));
                EXPECT_EQ(ReadAllLines(file), c.lines);
                // The line number counts lines delivered. The final ReadLine that found the end
                // does not add to it, so "a\r\n\nb" ends at 3 and the empty file at 0.
                EXPECT_EQ(file.GetLineNumber(), c.lines.size());
                CJString line;
                EXPECT_FALSE(file.ReadLine(&line)) << "the end stays the end";
            }
        }
    }
}

TEST_F(FileStreamTest, Utf16LinesAreReadOnlyFromMemory)
{
    // FF FE, "a", CR LF, "b", U+20AC, LF, "c"
    const std::string bytes("\xFF\xFE" "a\0\r\0\n\0" "b\0\xAC\x20\n\0" "c\0", 16);
    // The 16 bytes are 2 for the mark, 6 for the first line, 6 for the second and 2 for "c". The
    // length is passed explicitly because the text holds zero bytes, at which a plain C string
    // would end.
    WriteWholeFile(Data("wide.txt"), bytes);

    CFile disk;
    ASSERT_TRUE(disk.Open("wide.txt", FILE_READ));
    EXPECT_TRUE(disk.IsUnicode());
    CJString line;
    // The mark is recognised on disk too, but reading a line is refused there although the file
    // has text. Code that needs lines from such a file has to add FILE_IN_MEMORY.
    EXPECT_FALSE(disk.ReadLine(&line));

    CFile memory;
    ASSERT_TRUE(memory.Open("wide.txt", FILE_READ | FILE_IN_MEMORY));
    EXPECT_TRUE(memory.IsUnicode());
    ASSERT_TRUE(memory.ReadLine(&line));
    EXPECT_FALSE(line.IsUnicode()) << "a line of characters up to 255 comes back 8-bit";
    EXPECT_STREQ(line.GetCharPtr(), "a");
    ASSERT_TRUE(memory.ReadLine(&line));
    ASSERT_TRUE(line.IsUnicode());
    ASSERT_EQ(line.GetLen(), 2u);
    EXPECT_EQ(line.GetCharacter(0), 'b');
    EXPECT_EQ(line.GetCharacter(1), 0x20AC);
    ASSERT_TRUE(memory.ReadLine(&line));
    // The second line ended with a lone 16-bit LF, and this last one has no line end at all; both
    // follow the rules that hold for 8-bit text.
    EXPECT_STREQ(line.GetCharPtr(), "c");
    EXPECT_FALSE(memory.ReadLine(&line));
}

TEST_F(FileStreamTest, TextWrittenIntoAUtf16FileIsWidened)
{
    // The file starts with nothing but the mark FF FE. Opening it without FILE_CREATE keeps these
    // two bytes, and they are what makes the stream treat it as 16-bit.
    WriteWholeFile(Data("wide.txt"), std::string("\xFF\xFE", 2));
    CFile file;
    ASSERT_TRUE(file.Open("wide.txt", FILE_READ | FILE_WRITE));
    ASSERT_TRUE(file.IsUnicode());
    // Writing has to begin behind the two-byte mark, otherwise the text would overwrite it.
    ASSERT_TRUE(file.SeekAbsolute(2));
    file.WriteLine("a");
    file.Indent();
    file.Exdent();  // takes back the whole 16-bit tab
    file.WriteString(CJString("b"));
    file.Close();
    // Ten bytes are left: the mark, then "a", CR and LF as two bytes each, then "b". WriteString
    // adds no line end, and no trace of the tab remains.
    EXPECT_EQ(ReadWholeFile(Data("wide.txt")), std::string("\xFF\xFE" "a\0\r\0\n\0" "b\0", 10));
}

TEST_F(FileStreamTest, TypedValuesAreLittleEndianAndRoundTrip)
{
    {
        CFile out;
        ASSERT_TRUE(out.Open("typed.bin", FILE_CREATE | FILE_WRITE));
        // A long takes four bytes in the file, whatever its size in the program, so long(-3) is
        // stored as FD FF FF FF. Text is stored as a 32-bit count followed by its characters
        // without a terminator: "hey" takes 4 + 3 bytes.
        out << int(-2) << 0xA1B2C3D4u << long(-3) << 0x11223344ul << 0x0102030405060708ll << 1.5f << true
            << static_cast<unsigned char>(0xEE) << "hey";
        EXPECT_TRUE(out.CloseAndCheck());
    }
    // The 37 bytes are four 4-byte integers (16), the long long (8), the float (4), the bool and
    // the unsigned char (1 each) and the counted text (7). A change in any width shifts all that
    // follows, and files written earlier could no longer be read.
    const std::string expected("\xFE\xFF\xFF\xFF"
                               "\xD4\xC3\xB2\xA1"
                               "\xFD\xFF\xFF\xFF"
                               "\x44\x33\x22\x11"
                               "\x08\x07\x06\x05\x04\x03\x02\x01"
                               "\x00\x00\xC0\x3F"
                               "\x01"
                               "\xEE"
                               "\x03\x00\x00\x00hey",
                               37);
    EXPECT_EQ(ReadWholeFile(Data("typed.bin")), expected);

    CFile in;
    ASSERT_TRUE(in.Open("typed.bin", FILE_READ));
    int i = 0;
    unsigned int u = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    float f = 0;
    bool b = false;
    unsigned char c = 0;
    // The text needs four bytes here, three characters and the terminator that reading adds, as
    // the file stores none.
    char text[8];
    in >> i >> u >> l >> ul >> ll >> f >> b >> c >> text;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0xA1B2C3D4u);
    // The four stored bytes must be widened with their sign: FD FF FF FF read as unsigned into a
    // 64-bit long would give 4294967293 instead of -3.
    EXPECT_EQ(l, -3);
    EXPECT_EQ(ul, 0x11223344ul);
    EXPECT_EQ(ll, 0x0102030405060708ll);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 0xEE);
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(text, "hey");
    // Past the end a typed read leaves the variable alone.
    i = 77;
    in >> i;
    EXPECT_EQ(i, 77);
}

TEST_F(FileStreamTest, CountedTextPastTheEndOrTooBigIsRefusedWithERANGE)
{
    // The destination member is the capacity told to ReadCountedText, not the size of the real
    // buffer, which is 16 bytes in each case. A count of 3 fits a capacity of 4 but not one of 3,
    // because the terminator needs a byte as well.
    struct Case {
        const char* what;
        std::string bytes;
        size_t destination;
        bool ok;
    } cases[] = {
        {"fits", std::string("\x03\0\0\0abc", 7), 4, true},
        {"count past the end", std::string("\x09\0\0\0abc", 7), 16, false},
        {"no room for the terminator", std::string("\x03\0\0\0abc", 7), 3, false},
        {"count cut short", std::string("\x03\0", 2), 16, false},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Data("counted.bin"), c.bytes);
        CFile file;
        ASSERT_TRUE(file.Open("counted.bin", FILE_READ));
        char destination[16];
        // The filler makes a write visible where the call should have refused before copying.
        std::memset(destination, '#', sizeof destination);
        // Library calls do not clear errno when they succeed, so a value left by an earlier
        // failure would spoil the comparison with 0 below.
        errno = 0;
        EXPECT_EQ(file.ReadCountedText(destination, c.destination), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(errno, 0) << c.what;
            EXPECT_STREQ(destination, "abc");
        } else {
            EXPECT_EQ(errno, ERANGE) << c.what;
            // For the capacity of 3 this looks at index 2, where copying "abc" without its
            // terminator would have put the "c".
            EXPECT_EQ(destination[c.destination > 0 ? c.destination - 1 : 0], '#') << c.what << ": nothing written";
        }
    }
}

// The expected text shows where tabs go: "b" is written after Indent and gets one, while "c" is
// written after Exdent and starts at the margin again.
TEST_F(FileStreamTest, IndentedLinesEndWithCrLfAndExdentTakesBackTheTab)
{
    CFile out;
    ASSERT_TRUE(out.Open("indent.txt", FILE_CREATE | FILE_WRITE));
    out.WriteLine("a");
    out.Indent();
    out.WriteLine("b");
    out.Exdent();
    out.WriteLine(CJString("c"));
    // A null pointer is written as an empty line. It ends with CR LF and counts as a line, which
    // brings the line number to 4.
    out.WriteLine(static_cast<const char*>(nullptr));
    EXPECT_EQ(out.GetLineNumber(), 4u);
    out.Close();
    EXPECT_EQ(ReadWholeFile(Data("indent.txt")), "a\r\n\tb\r\nc\r\n\r\n");
}

TEST_F(FileStreamTest, SixteenBitTextInAnEightBitFileIsWrittenAsHex)
{
    // The closing 0 is needed because the string is built from a bare pointer and has no other way
    // to know the length.
    const uint16_t wide[] = {'a', 0x20AC, 0};
    CJString text(wide);
    CFile out;
    ASSERT_TRUE(out.Open("hex.txt", FILE_CREATE | FILE_WRITE));
    out.WriteLineUnicodeEnabled(&text);
    out.Close();
    // The characters are written as their little-endian bytes: 0x0061 becomes 6100 and 0x20AC
    // becomes AC20. The terminator is not part of the text, and CR LF follows the closing bracket.
    EXPECT_EQ(ReadWholeFile(Data("hex.txt")), "UNICODE-HEX<6100AC20>\r\n");
}

TEST_F(FileStreamTest, AWriteAfterASeekPastTheEndZeroFillsTheGap)
{
    CFile disk;
    ASSERT_TRUE(disk.Open("gap.bin", FILE_CREATE | FILE_WRITE));
    disk.Write("ab", 2);
    // Seeking past the end succeeds. After two bytes and a seek to 5, the next write makes offsets
    // 2 to 4 zero and the length 6.
    ASSERT_TRUE(disk.SeekAbsolute(5));
    disk.Write("c", 1);
    disk.Close();
    EXPECT_EQ(ReadWholeFile(Data("gap.bin")), std::string("ab\0\0\0c", 6));

    CFile memory;
    // The memory buffer must give the same result as the disk file, so code can write to either
    // without caring which one it has. The stream takes over the buffer, so the test does not
    // delete it.
    ASSERT_TRUE(memory.Open(new CMemFileBuf(), FILE_WRITE));
    memory.Write("ab", 2);
    ASSERT_TRUE(memory.SeekAbsolute(5));
    memory.Write("c", 1);
    ASSERT_EQ(memory.GetLength(), 6);
    char back[6];
    memory.SeekAbsolute(0);
    ASSERT_EQ(memory.Read(back, 6), 6u);
    EXPECT_EQ(std::string(back, 6), std::string("ab\0\0\0c", 6));
}

TEST_F(FileStreamTest, CompressedFilesRoundTripAndRawFilesReadRaw)
{
    const std::string content = std::string(1000, 'z') + "end";
    {
        CFile out;
        ASSERT_TRUE(out.Open("packed.bin", FILE_CREATE | FILE_WRITE | FILE_COMPRESSED));
        out.Write(content.data(), content.size());
        EXPECT_FALSE(PathExists(Data("packed.bin"))) << "nothing is written before Close";
        EXPECT_TRUE(out.CloseAndCheck());
    }
    std::string stored = ReadWholeFile(Data("packed.bin"));
    // The packed data lies behind a header of nine bytes, so a stored file has to be longer than
    // that. The next checks read the first byte, which is 1, and the four bytes from offset 5.
    ASSERT_GT(stored.size(), 9u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_LT(stored.size(), content.size());
    // 1003 is 0x3EB, stored with its low byte first as EB 03 00 00.
    EXPECT_EQ(stored.substr(5, 4), std::string("\xEB\x03\0\0", 4)) << "unpacked size 1003";

    for (unsigned int flags : {FILE_READ | FILE_COMPRESSED, FILE_READ | FILE_COMPRESSED | FILE_IN_MEMORY}) {
        CFile in;
        ASSERT_TRUE(in.Open("packed.bin", flags));
        // The length and the reads are those of the unpacked content, so a caller sees 1003 bytes
        // and never the size on disk.
        ASSERT_EQ(in.GetLength(), static_cast<int64_t>(content.size()));
        std::string back(content.size(), 0);
        EXPECT_EQ(in.Read(back.data(), back.size()), content.size());
        EXPECT_EQ(back, content);
        EXPECT_STREQ(in.GetFileName().GetCharPtr(), "packed.bin");
    }

    // A file that was not written compressed still opens with FILE_COMPRESSED and delivers its
    // bytes as they are, so readers may pass the flag without knowing how a file was stored.
    WriteWholeFile(Data("plain.txt"), "one\ntwo\n");
    for (unsigned int flags : {FILE_READ | FILE_COMPRESSED, FILE_READ | FILE_COMPRESSED | FILE_IN_MEMORY}) {
        CFile in;
        ASSERT_TRUE(in.Open("plain.txt", flags));
        CJString line;
        ASSERT_TRUE(in.ReadLine(&line));
        EXPECT_STREQ(line.GetCharPtr(), "one");
    }
}

TEST_F(FileStreamTest, AFailedCompressedWriteIsReportedAndLeavesNoFile)
{
    CFile out;
    // The open succeeds although the folder is missing, because a compressed file reaches the disk
    // only when it is closed. The failure therefore first shows in the result of CloseAndCheck,
    // and a caller that ignores it loses the data unnoticed.
    ASSERT_TRUE(out.Open("missing-folder/packed.bin", FILE_CREATE | FILE_WRITE | FILE_COMPRESSED));
    out.Write("data", 4);
    EXPECT_FALSE(out.CloseAndCheck());
    // A failed close still leaves the stream closed, which is why the same object can be opened
    // again below.
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(PathExists(Data("missing-folder/packed.bin")));

    // With FILE_MAKE_FOLDERS the folder is made and the write succeeds.
    ASSERT_TRUE(out.Open("missing-folder/packed.bin", FILE_CREATE | FILE_WRITE | FILE_COMPRESSED | FILE_MAKE_FOLDERS));
    out.Write("data", 4);
    EXPECT_TRUE(out.CloseAndCheck());
    EXPECT_TRUE(PathExists(Data("missing-folder/packed.bin")));
}

TEST_F(FileStreamTest, PseudoNamesNameLiveBuffersOnly)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write("line one\nline two\n", 18);
    // Writing left the position at 18, the end of the text. Going back to 0 lets the stream that
    // takes the buffer over read from its first line.
    buffer->SeekAbsolute(0);
    CJString name;
    buffer->GetFileBufAsFileName(&name, "Level.txt");
    ASSERT_EQ(std::strncmp(name.GetCharPtr(), "~CFileBuf 0x", 12), 0);
    // The prefix has 12 characters and the token 8 hexadecimal digits, so the readable part begins
    // at offset 20.
    EXPECT_STREQ(name.GetCharPtr() + 20, "/Level.txt");
    // Looking a buffer up does not take it: the name still opens afterwards. Opening it is what
    // passes ownership to the stream.
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(name.GetCharPtr()), buffer);

    CFile file;
    ASSERT_TRUE(file.Open(name, FILE_READ));
    CJString line;
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "line one");
    // The stream owns the buffer now: the name stands for nothing any more.
    CFile second;
    EXPECT_FALSE(second.Open(name, FILE_READ));
    file.Close();  // deletes the buffer
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(name.GetCharPtr()), nullptr);

    // Tokens are not addresses: text that names no registered buffer is simply not found.
    for (const char* made : {"~CFileBuf 0xDEADBEEF/x", "~CFileBuf 0x00000000/x", "~CFileBuf 0x12/x"}) {
        EXPECT_EQ(CFileBuf::GetFileBufFromFileName(made), nullptr) << made;
        EXPECT_FALSE(second.Open(made, FILE_READ)) << made;
        // Deleting by a name that stands for no buffer must do nothing, so callers may pass on a
        // name without checking it first.
        CFileBuf::DeleteFileBufReferencedInFileName(made);
    }

    CMemFileBuf* dropped = new CMemFileBuf();
    CJString droppedName;
    dropped->GetFileBufAsFileName(&droppedName, "x");
    // A buffer that no stream took over is still owned through its name, and this call is the way
    // to free it. The name is unregistered at the same time, as the next look-up shows.
    CFileBuf::DeleteFileBufReferencedInFileName(droppedName.GetCharPtr());
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(droppedName.GetCharPtr()), nullptr);
}

TEST_F(FileStreamTest, NamesFromDataStayInsideTheirBaseFolder)
{
    WriteWholeFile(Data("Frames/ok.txt"), "ok");
    // The files the refused names lead to really exist, and the buffer below is alive. A refusal
    // therefore comes from the check of the name and not from a missing file.
    WriteWholeFile(m_Root + "/secret.txt", "secret");
    WriteWholeFile(Game("Config.INI"), "game");
    CMemFileBuf* buffer = new CMemFileBuf();
    CJString pseudo;
    buffer->GetFileBufAsFileName(&pseudo, "x");
    const std::string rooted = m_Root + "/secret.txt";

    // These cover climbing out with either kind of slash, also from within a subfolder, rooted
    // paths, a drive letter, the "./" prefix that selects the game folder, a pseudo name and the
    // empty name.
    const char* refused[] = {"../secret.txt", "Frames/../../secret.txt", "Frames\\..\\..\\secret.txt", rooted.c_str(),
                             "\\secret.txt", "C:/secret.txt", "./Config.INI", ".\\Config.INI", pseudo.GetCharPtr(), ""};
    for (const char* name : refused) {
        CFile file;
        EXPECT_FALSE(file.Open(name, FILE_READ | FILE_NAME_FROM_DATA)) << name;
        EXPECT_FALSE(CFile::Exists(name, FILE_NAME_FROM_DATA)) << name;
        EXPECT_FALSE(CFile::IsSafeRelativeName(name)) << name;
    }
    EXPECT_FALSE(CFile::Delete("../secret.txt", FILE_NAME_FROM_DATA));
    EXPECT_TRUE(PathExists(rooted));
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(pseudo.GetCharPtr()), buffer) << "the buffer was not taken";
    // No open took the buffer, so the test still owns it and frees it through its name.
    CFileBuf::DeleteFileBufReferencedInFileName(pseudo.GetCharPtr());

    CFile file;
    EXPECT_TRUE(file.Open("Frames/ok.txt", FILE_READ | FILE_NAME_FROM_DATA));
    // Two dots inside a longer component are ordinary characters. The check has to compare whole
    // components, as a plain search for ".." would refuse this name.
    EXPECT_TRUE(CFile::IsSafeRelativeName("Frames/a..b/c.txt"));
    // Code may still name files anywhere.
    EXPECT_TRUE(file.Open("../secret.txt", FILE_READ));
    EXPECT_TRUE(file.Open(rooted.c_str(), FILE_READ));
}

TEST_F(FileStreamTest, NamesAreMatchedWithoutRegardToCase)
{
    WriteWholeFile(Data("Frames/Ball/Red.TGA"), "red");
    CFile file;
    ASSERT_TRUE(file.Open("frames/BALL/red.tga", FILE_READ));
    char bytes[3];
    ASSERT_EQ(file.Read(bytes, 3), 3u);
    EXPECT_EQ(std::string(bytes, 3), "red");

    // Writing into an existing folder of another case uses that folder.
    ASSERT_TRUE(file.Open("FRAMES/new.txt", FILE_CREATE | FILE_WRITE));
    file.Close();
    // The name asked for was "FRAMES/new.txt", but the file lies in the existing "Frames". The new
    // file's own name keeps the case it was given.
    EXPECT_TRUE(PathExists(Data("Frames/new.txt")));
    // An existing file of another case is updated, not doubled.
    ASSERT_TRUE(file.Open("frames/ball/RED.tga", FILE_WRITE));
    file.Write("R", 1);
    file.Close();
    // Opening for writing without FILE_CREATE keeps the old content: one byte written at the start
    // turns "red" into "Red". With truncation just "R" would be left.
    EXPECT_EQ(ReadWholeFile(Data("Frames/Ball/Red.TGA")), "Red");
}

TEST_F(FileStreamTest, BaseFlagsChooseTheFolder)
{
    WriteWholeFile(Data("where.txt"), "data");
    WriteWholeFile(Game("where.txt"), "game");
    WriteWholeFile(User("where.txt"), "user");
    WriteWholeFile(Desktop("where.txt"), "desktop");
    // The four folders hold a file of the same name with different text, so the content read tells
    // which folder was used. Without a flag the "./" prefix means the game folder, but an explicit
    // base flag wins over the prefix.
    struct Case {
        const char* name;
        unsigned int flags;
        const char* expected;
    } cases[] = {
        {"where.txt", FILE_READ, "data"},
        {"where.txt", FILE_READ | FILE_BASE_GAME, "game"},
        {"where.txt", FILE_READ | FILE_BASE_USER, "user"},
        {"where.txt", FILE_READ | FILE_BASE_DESKTOP, "desktop"},
        {"./where.txt", FILE_READ, "game"},
        {"./where.txt", FILE_READ | FILE_BASE_USER, "user"},
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open(c.name, c.flags)) << c.name << " " << c.flags;
        // The array is zeroed and one byte is held back from the read, so the text is terminated
        // whatever its length.
        char bytes[16] = {};
        file.Read(bytes, sizeof bytes - 1);
        EXPECT_STREQ(bytes, c.expected) << c.name << " " << c.flags;
    }
    EXPECT_TRUE(CFile::Exists("where.txt", FILE_BASE_USER | FILE_WRITE));
    EXPECT_FALSE(CFile::Exists("nowhere.txt", FILE_BASE_USER));
}

// Exists and GetFileInfo answer what an open for reading would find, in the same order of
// search (listed archive entries, the disk, the other archive entries), from the directories
// alone: files in any letter case, never folders, and the size the open would read.
TEST_F(FileStreamTest, ExistsAndGetFileInfoAnswerWhatAnOpenWouldFind)
{
    WriteWholeFile(Data("Frames/Ball.TGA"), "ball");
    MakeFolder(Data("Frames/Sub"));
    WriteWholeFile(Data("Pack/Both.txt"), "on disk, longer");
    WriteWholeFile(Data("Pack.zip"), ZipFixtures::BuildZip({{"Inside.txt", "inside"}, {"Both.txt", "zip"},
                                                            {"Late.txt", "late"}}));
    WriteWholeFile(User("Notes.txt"), "user notes");
    CFile::CloseDataPath();
    CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::DontPrintToLoadOrderLog,
                       CFile::DontSearchMasterArchives, CFile::MountDataFolderZips);

    struct Case {
        const char* name;
        unsigned int flags;
        bool found;
        uint32_t size;
    };
    // Three calls must agree on each name: the open, Exists and GetFileInfo. Where the file is
    // found, the size reported without opening it must equal the length of the opened stream.
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.name);
        CFile file;
        const bool opened = file.Open(c.name, c.flags | FILE_READ);
        EXPECT_EQ(opened, c.found);
        EXPECT_EQ(CFile::Exists(c.name, c.flags), c.found);
        CFileInfo info{123, 456};
        EXPECT_EQ(CFile::GetFileInfo(c.name, c.flags, &info), c.found);
        if (c.found) {
            EXPECT_EQ(info.m_Size, c.size);
            EXPECT_EQ(int64_t(info.m_Size), file.GetLength());
            EXPECT_NE(info.m_Time, 0u);
        }
    };
    // At this point no listing has named the archive's entries. Both.txt is therefore the disk
    // file with 15 bytes and not the entry with 3, while Inside.txt and Late.txt exist in the
    // archive alone and are found there.
    const Case before[] = {
        {"frames/BALL.tga", 0, true, 4},
        {"FRAMES/sub", 0, false, 0},
        {"Frames/Missing.tga", 0, false, 0},
        {"PACK/inside.TXT", 0, true, 6},
        {"Pack/Both.txt", 0, true, 15},  // the disk comes before an entry no listing has named
        {"Pack/Late.txt", 0, true, 4},
        {"Pack/Inside.txt", FILE_BASE_GAME, false, 0},  // base folders keep the archives out
        {"NOTES.txt", FILE_BASE_USER, true, 10},
        {"../user/Notes.txt", FILE_NAME_FROM_DATA, false, 0},
    };
    for (const Case& c : before)
        check(c);

    // Entries a listing named come before the disk (a counter names every entry it is shown).
    CRoughFileCounter counter;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Pack/", "txt");
    // The listing itself changes which file later look-ups find, so its place between the two
    // groups of checks matters.
    CFile::EnumerateFiles(&counter, &inputs, 0);
    // The disk file written now has 12 bytes and the listed entry 4. The size of 4 expected next
    // shows that the entry is answered, and Both.txt changes from 15 to 3 for the same reason.
    WriteWholeFile(Data("Pack/Late.txt"), "late on disk");
    check({"pack/late.txt", 0, true, 4});
    check({"Pack/Both.txt", 0, true, 3});

    // The disk file's time is the one its folder listing reports.
    CFileInfo info{0, 0};
    ASSERT_TRUE(CFile::GetFileInfo("frames/ball.tga", 0, &info));
    struct SCollect : CEnumerateFilesCallback {
        int GetCount() override { return m_Seen ? 1 : 0; }
        void ProcessFileCallBack(const char*, CFileInfo* found) override
        {
            // The record is copied, so the comparison after the listing does not depend on how
            // long the caller keeps its own.
            m_Info = *found;
            m_Seen = true;
        }
        bool IsFileNameInList(const char*) override { return false; }
        CFileInfo m_Info{0, 0};
        bool m_Seen = false;
    } listed;
    inputs.SetFileLookInAndExtension("Frames/", "tga");
    CFile::EnumerateFiles(&listed, &inputs, 0);
    ASSERT_TRUE(listed.m_Seen);
    EXPECT_EQ(info.m_Time, listed.m_Info.m_Time);
    EXPECT_EQ(info.m_Size, listed.m_Info.m_Size);
}

// A disk file's length counts what was written but still waits in the stream's buffer, and
// asking for it moves nothing.
TEST_F(FileStreamTest, LengthOfADiskFileCountsBufferedWrites)
{
    CFile file;
    ASSERT_TRUE(file.Open(Data("length.bin").c_str(), FILE_CREATE | FILE_WRITE));
    ASSERT_EQ(file.Write("0123456789", 10), 10u);
    EXPECT_EQ(file.GetLength(), 10);
    // A length found by seeking to the end and not coming back would show here as a moved
    // position. The "ab" written next must land at offset 10, which the final content confirms.
    EXPECT_EQ(file.GetPosition(), 10);
    ASSERT_EQ(file.Write("ab", 2), 2u);
    EXPECT_EQ(file.GetLength(), 12);
    file.Close();
    EXPECT_EQ(ReadWholeFile(Data("length.bin")), "0123456789ab");

    ASSERT_TRUE(file.Open("length.bin", FILE_READ | FILE_IN_MEMORY));
    EXPECT_EQ(file.GetLength(), 12);
    char bytes[12];
    EXPECT_EQ(file.Read(bytes, 12), 12u);
    EXPECT_EQ(std::string(bytes, 12), "0123456789ab");
}

TEST_F(FileStreamTest, AppendingToAZipArchiveIsAnExplicitCall)
{
    // The archive fixture needs Python, so without it the test is skipped and not failed.
    if (!MakeStoredZip(Game("Pack.zip"), {{"old.txt", "old"}})) GTEST_SKIP() << "python3 is missing";
    CFile file;
    ASSERT_TRUE(file.OpenAppendToZipArchive("Pack.zip", "new.txt"));
    file.Write("fresh", 5);
    EXPECT_TRUE(file.CloseAndCheck());
    // The existing entry keeps its content, and the appended one comes last in the directory.
    EXPECT_EQ(FileTestListZip(Game("Pack.zip")), "old.txt:old\nnew.txt:fresh\n");

    // An ordinary open takes ";" as a plain character of a file name.
    ASSERT_TRUE(file.Open("Pack.zip;other.txt", FILE_CREATE | FILE_WRITE | FILE_BASE_GAME));
    file.Write("x", 1);
    file.Close();
    EXPECT_TRUE(PathExists(Game("Pack.zip;other.txt")));
    // Writing the file with ";" in its name must leave the archive untouched, so the listing is
    // the same as before.
    EXPECT_EQ(FileTestListZip(Game("Pack.zip")), "old.txt:old\nnew.txt:fresh\n");
}

TEST_F(FileStreamTest, WholeFileOperations)
{
    // The size, 0x80000 + 123 = 524411 bytes, makes the copy take a second, shorter chunk, so an
    // error in handling the remainder shows in the content.
    std::string content(0x80000 + 123, 0);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    WriteWholeFile(Data("big.bin"), content);

    CFile source;
    ASSERT_TRUE(source.Open("big.bin", FILE_READ));
    // Being static, the vector can be used in the lambda without a capture. It also outlives the
    // test, so it is cleared before use in case the test is run repeatedly in one process.
    static std::vector<float> s_Progress;
    s_Progress.clear();
    ASSERT_TRUE(source.CopyTo("copy.bin", 0, [](float f) { s_Progress.push_back(f); }));
    EXPECT_EQ(ReadWholeFile(Data("copy.bin")), content);
    ASSERT_EQ(s_Progress.size(), 4u);  // 0, before each of two chunks, 1
    EXPECT_EQ(s_Progress.front(), 0.0f);
    EXPECT_EQ(s_Progress.back(), 1.0f);

    CFile copy;
    ASSERT_TRUE(copy.Open("copy.bin", FILE_READ | FILE_WRITE));
    EXPECT_TRUE(source.FilesContentsAreIdentical(&copy));
    // One byte far from the start is changed. The pattern gives 70000 * 7 modulo 256 = 16 there,
    // which differs from "!", so the files are sure to differ while their lengths stay equal.
    copy.SeekAbsolute(70000);
    copy.Write("!", 1);
    EXPECT_FALSE(source.FilesContentsAreIdentical(&copy));

    WriteWholeFile(Data("move.bin"), "0123456789ABCDEF");
    CFile move;
    ASSERT_TRUE(move.Open("move.bin", FILE_READ | FILE_WRITE));
    // The arguments are the target offset, the source offset and the count. A target of 10 behind
    // a source of 5 is refused, while equal offsets succeed and change nothing.
    EXPECT_FALSE(move.MoveBytesWithinFile(10, 5, 4)) << "moves go towards the start only";
    EXPECT_TRUE(move.MoveBytesWithinFile(3, 3, 4));
    EXPECT_TRUE(move.MoveBytesWithinFile(2, 10, 6));
    move.Close();
    // The six bytes from offset 10, "ABCDEF", now also stand at offsets 2 to 7. The rest is
    // untouched and the file is still 16 bytes long, so a caller that closes a gap has to deal
    // with the old tail itself.
    EXPECT_EQ(ReadWholeFile(Data("move.bin")), "01ABCDEF89ABCDEF");

    WriteWholeFile(Data("crc.txt"), "123456789");
    CFile crc;
    ASSERT_TRUE(crc.Open("crc.txt", FILE_READ));
    // 0xCBF43926 is the well-known check value of the common CRC-32 for the text "123456789".
    EXPECT_EQ(crc.GetFileBuf()->CalculateCRC32(), 0xCBF43926u);
}

TEST_F(FileStreamTest, LoadOrderLogReportsReadsOutsideLoadSessions)
{
    static std::vector<std::string> s_Reported;
    s_Reported.clear();
    CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::PrintToLoadOrderLog,
                       CFile::DontSearchMasterArchives, CFile::DontMountDataFolderZips);
    // The function gets the name of each read that is reported. It has no captures, so the names
    // go into the static vector.
    CFileBuf::SetLoadOrderLogErrorMessageFunction([](const char* name) { s_Reported.emplace_back(name); });
    WriteWholeFile(Data("a.txt"), "a");
    WriteWholeFile(Data("Music/song.ogg"), "m");
    CFile file;
    file.Open("a.txt", FILE_READ);
    file.Open("Music/song.ogg", FILE_READ);
    // FILE_NOT_LOGGED exempts a single open, while the session started below exempts the reads
    // until its end.
    file.Open("a.txt", FILE_READ | FILE_NOT_LOGGED);
    CFileBuf::LoadOrderLogBeginLoadSession("round");
    file.Open("a.txt", FILE_READ);
    CFileBuf::LoadOrderLogEndSession();
    // A read that fails is reported too, so a missing file shows up in the log.
    file.Open("missing.txt", FILE_READ);
    // Removing the function ends the reporting, as the open after it shows. It also keeps later
    // tests from calling into this one.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    file.Open("a.txt", FILE_READ);
    // Of the six opens two are reported: the first, and the missing file after the session. The
    // others are the song in the Music folder, the open with FILE_NOT_LOGGED, the one inside the
    // session and the one made after the function was removed.
    EXPECT_EQ(s_Reported, (std::vector<std::string>{"a.txt", "missing.txt"}));
}
