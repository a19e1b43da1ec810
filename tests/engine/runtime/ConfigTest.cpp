/*
 * Checks reading and writing of INI settings, through the free ReadINI and WriteINI functions and
 * through CConfigFile. Each test puts exact bytes into a temporary folder, makes calls by relative
 * name, and compares the values returned or the bytes left on disk. CFile holds the base folders
 * in static state, so the fixture sets them before a test and resets them afterwards. The save
 * failure tests also put a simulated full disk around the writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FailingSaves.h"
#include "runtime/Config.h"
#include "runtime/File.h"
#include "runtime/JString.h"

namespace fs = std::filesystem;

namespace {

// A fresh user data folder and game resources folder for each test.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so pattern holds the real folder name
        // after the call.
        std::string pattern = (fs::temp_directory_path() / "orbini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists. GoogleTest runs TearDown even after a failed SetUp, and
        // an empty m_Root then gives it nothing to remove.
        m_Root = pattern;
        fs::create_directories(m_Root + "/user");
        fs::create_directories(m_Root + "/game");
        CFile::SetUserBasePrefix((m_Root + "/user").c_str());
        CFile::SetGameBasePrefix((m_Root + "/game").c_str());
    }
    void TearDown() override
    {
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetGameBasePrefix(nullptr);
        // The overload taking an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::string UserPath(const std::string& name) const { return m_Root + "/user/" + name; }

    void Put(const std::string& path, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Returns the raw bytes, so CR and LF can be compared exactly. A file that cannot be opened
    // gives an empty string.
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_Root;
};

TEST_F(ConfigTest, ReadsValuesByTheFileRules)
{
    // The text mixes CR LF, lone LF and lone CR as line ends, and has words after a header's "]",
    // a line without "=", repeated keys and a section split in two. Each oddity has a case below
    // or must not disturb its neighbours.
    Put(UserPath("Test.ini"),
        "Loose=7\r\n"
        "[Options] trailing words\r\n"
        "Volume=5 \t\r\n"
        "Spaced =9\n"
        "Empty=\r"
        "Name=  Bob the Builder \r\n"
        "Dup=1\r\n"
        "no equals sign here\r\n"
        "[Other]\r\n"
        "Dup=2\r\n"
        "Volume=66\r\n"
        "[Options]\r\n"
        "Dup=3\r\n"
        "Late=4\r\n");
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } cases[] = {
        {"Options", "Volume", 5},    // trailing white space removed
        {"Options", "Spaced", -1},   // the key is "Spaced " (the space is part of it)
        {"Options", "Spaced ", 9},
        {"Options", "volume", -1},   // keys match case-sensitively
        {"options", "Volume", -1},   // and so do sections
        {"Options", "Empty", 0},     // empty value: 0, not the default
        {"Options", "Dup", 1},       // first in file order wins
        {"Other", "Dup", 2},
        {"Other", "Volume", 66},
        {"Options", "Late", 4},      // found in the section's second block
        {"", "Loose", 7},            // lines before the first header
        {"Options", "Loose", -1},
        {"Options", "Missing", -1},
    };
    // The default of -1 is not a value in the file, so it tells a key that was not found from an
    // empty one, which reads as 0.
    for (const Case& c : cases)
        EXPECT_EQ(ReadINIInt("Test.ini", c.section, c.key, -1), c.expected) << c.section << "/" << c.key;

    char buffer[64] = "default";
    EXPECT_TRUE(ReadINIString("Test.ini", "Options", "Name", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "  Bob the Builder");  // leading white space stays
    // Five bytes hold four characters and the terminator, so the value is cut to "  Bo". The call
    // still returns true, because the key was found.
    char small[5] = "dflt";
    EXPECT_TRUE(ReadINIString("Test.ini", "Options", "Name", small, sizeof(small)));
    EXPECT_STREQ(small, "  Bo");
    // A missing key returns false and leaves the buffer alone, so callers can fill in their
    // default beforehand.
    char untouched[8] = "keep";
    EXPECT_FALSE(ReadINIString("Test.ini", "Options", "Nope", untouched, sizeof(untouched)));
    EXPECT_STREQ(untouched, "keep");

    EXPECT_EQ(ReadINIInt("Missing.ini", "Options", "Volume", 42), 42);
    EXPECT_TRUE(ReadINIBool("Missing.ini", "Options", "Flag", true));
    // The empty value counts as 0 and so as false; the default of true applies only when the key
    // or file is missing.
    EXPECT_FALSE(ReadINIBool("Test.ini", "Options", "Empty", true));
    EXPECT_TRUE(ReadINIBool("Test.ini", "Options", "Volume", false));
}

TEST_F(ConfigTest, NumbersFollowTheCLibraryRules)
{
    // Parsing skips leading space and stops at the first character that does not fit: " 42abc"
    // gives 42 and "2.5e1x" gives 25. Text with no number, as in C, gives 0 and not the default.
    Put(UserPath("N.ini"),
        "[S]\r\nA= 42abc\r\nB=-17\r\nC=abc\r\nD=2.5e1x\r\nE=-0.125\r\nF=.5\r\n");
    EXPECT_EQ(ReadINIInt("N.ini", "S", "A", -1), 42);
    EXPECT_EQ(ReadINIInt("N.ini", "S", "B", -1), -17);
    EXPECT_EQ(ReadINIInt("N.ini", "S", "C", -1), 0);
    EXPECT_FLOAT_EQ(ReadINIFloat("N.ini", "S", "D", -1.0f), 25.0f);
    EXPECT_FLOAT_EQ(ReadINIFloat("N.ini", "S", "E", -1.0f), -0.125f);
    EXPECT_FLOAT_EQ(ReadINIFloat("N.ini", "S", "F", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(ReadINIFloat("N.ini", "S", "G", 1.75f), 1.75f);

    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // literal.
    ASSERT_TRUE(WriteINIInt("W.ini", "S", "Int", -2147483647 - 1));
    ASSERT_TRUE(WriteINIFloat("W.ini", "S", "Float", 1.5f));
    ASSERT_TRUE(WriteINIBool("W.ini", "S", "Bool", true));
    ASSERT_TRUE(WriteINIBool("W.ini", "S", "Off", false));
    // Each new key goes directly under the header, so the four keys stand in the reverse order of
    // their writes.
    EXPECT_EQ(Get(UserPath("W.ini")), "[S]\r\nOff=0\r\nBool=1\r\nFloat=1.500000\r\nInt=-2147483648\r\n");
    EXPECT_EQ(ReadINIInt("W.ini", "S", "Int", 0), -2147483647 - 1);
    EXPECT_FLOAT_EQ(ReadINIFloat("W.ini", "S", "Float", 0.0f), 1.5f);
}

TEST_F(ConfigTest, WritingPutsEachKeyInItsPlace)
{
    // Each case gives the whole file before and after one write, so a change to any other line
    // would show as well.
    struct Case {
        const char* name;
        const char* before;  // null: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"no file", nullptr, "Options", "Volume", "5", "[Options]\r\nVolume=5\r\n"},
        {"new key goes under the header", "[Options]\r\nA=1\r\n", "Options", "B", "2",
         "[Options]\r\nB=2\r\nA=1\r\n"},
        {"under the first header of the section", "[X]\r\nA=1\r\n[Options]\r\nA=1\r\n[Options]\r\nC=3\r\n",
         "Options", "B", "2", "[X]\r\nA=1\r\n[Options]\r\nB=2\r\nA=1\r\n[Options]\r\nC=3\r\n"},
        {"missing section appended", "[X]\r\nA=1\r\n", "Options", "B", "2",
         "[X]\r\nA=1\r\n\r\n[Options]\r\nB=2\r\n"},
        {"only the first match is replaced", "[Options]\r\nA=1\r\n[X]\r\nA=9\r\n[Options]\r\nA=3\r\n", "Options",
         "A", "5", "[Options]\r\nA=5\r\n[X]\r\nA=9\r\n[Options]\r\nA=3\r\n"},
        {"found in a later block", "[Options]\r\nB=1\r\n[X]\r\nA=9\r\n[Options]\r\nA=3\r\n", "Options", "A", "5",
         "[Options]\r\nB=1\r\n[X]\r\nA=9\r\n[Options]\r\nA=5\r\n"},
        {"empty value", "[X]\r\nA=9\r\n", "X", "A", "", "[X]\r\nA=\r\n"},
        {"line ends become CR LF, nothing dropped", "top\n[Options]\rjunk line\nA=1\r\n\r\nB=2", "Options", "B",
         "7", "top\r\n[Options]\r\njunk line\r\nA=1\r\n\r\nB=7\r\n"},
        {"leading lines form the empty section", "Z=1\r\n[Options]\r\n", "", "Z", "2", "Z=2\r\n[Options]\r\n"},
    };
    for (const Case& c : cases) {
        // Removes what the case before left behind; a case with a null "before" needs the file to
        // be absent.
        fs::remove(UserPath("Test.ini"));
        if (c.before)
            Put(UserPath("Test.ini"), c.before);
        EXPECT_TRUE(WriteINIString("Test.ini", c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(Get(UserPath("Test.ini")), c.after) << c.name;
        // A successful write leaves no temporary file beside the settings file.
        EXPECT_FALSE(fs::exists(UserPath("Test.ini.tmp"))) << c.name;
    }
}

TEST_F(ConfigTest, RefusesTextsThatWouldChangeOtherLines)
{
    const std::string before = "[Options]\r\nA=1\r\n";
    Put(UserPath("Test.ini"), before);
    // Each text would be read back as something else: a CR or LF starts a new line, "]" ends the
    // section name early, "=" ends the key early, and a key of "[X]" looks like a header.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Options", "A", "1\r\n[Cheats]\r\nGod=1"},
        {"Options", "A", "2\nB=3"},
        {"Options", "A", "2\r"},
        {"Options", "B\nC", "1"},
        {"Options\r\n[X", "A", "1"},
        {"Opt]ions", "A", "1"},
        {"Options", "A=B", "1"},
        {"Options", "[X]", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WriteINIString("Test.ini", c.section, c.key, c.value)) << c.section << "/" << c.key;
        // Every refusal leaves the bytes as they were, which also lets all the cases share one
        // starting file.
        EXPECT_EQ(Get(UserPath("Test.ini")), before);
    }
    // The refusal comes before the file is created, so no empty Fresh.ini is left.
    EXPECT_FALSE(WriteINIString("Fresh.ini", "Options", "A", "x\ny"));
    EXPECT_FALSE(fs::exists(UserPath("Fresh.ini")));
}

TEST_F(ConfigTest, OversizedFileIsNeitherReadNorReplaced)
{
    // Five MiB of filler is over the limit of 4194304 bytes. The key sits at the very start, so
    // getting the default back shows that the file is refused as a whole and not read up to the
    // limit.
    std::string big = "[Options]\r\nA=1\r\n" + std::string(5 * 1024 * 1024, 'x');
    Put(UserPath("Big.ini"), big);
    EXPECT_EQ(ReadINIInt("Big.ini", "Options", "A", -1), -1);
    // The refusal is announced on standard output, so the capture has to start before the write.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteINIInt("Big.ini", "Options", "A", 2));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("DEBUG: The INI file \"Big.ini\" is larger than 4194304 bytes: the write of \"A\" in [Options] "
                        "was refused."),
              std::string::npos)
        << said;
    EXPECT_EQ(fs::file_size(UserPath("Big.ini")), big.size());
}

// Settings that cannot be written (a full disk) are told once, naming the file, and the old
// file stays whole.
TEST_F(ConfigTest, AWriteThatFailsIsReportedOnceNamingTheFile)
{
    Put(UserPath("Game.CFG"), "[Options]\r\nA=1\r\n");
    // Must exist before the failing writes, so that their report is recorded here.
    CRecordedSaveFailures recorded;
    {
        CDiskFullAfter disk(4);
        EXPECT_FALSE(WriteINIInt("Game.CFG", "Options", "A", 2));
        EXPECT_FALSE(WriteINIInt("Game.CFG", "Options", "B", 3));
    }
    // Two writes failed but one report is expected, holding the full host path and the reason.
    EXPECT_EQ(CRecordedSaveFailures::Reports(), std::vector<std::string>{UserPath("Game.CFG") + ": disk full"});
    EXPECT_EQ(Get(UserPath("Game.CFG")), "[Options]\r\nA=1\r\n");
    EXPECT_TRUE(WriteINIInt("Game.CFG", "Options", "A", 2));
}

// The game writes its settings as it starts, mostly the values they have already: a file that
// holds the very bytes a write would give is not replaced (a replacement waits for the disk).
TEST_F(ConfigTest, AValueTheFileHoldsAlreadyIsNotWrittenAgain)
{
    Put(UserPath("Game.CFG"), "[Options]\r\nA=1\r\nB=2\r\n");
    CRecordedSaveFailures recorded;
    {
        // With no room on the disk, a write can succeed only by not touching it. B=2 matches the
        // file and returns true; B=3 needs a replacement and fails, which shows that the simulated
        // disk is in force.
        CDiskFullAfter disk(0);
        EXPECT_TRUE(WriteINIInt("Game.CFG", "Options", "B", 2)) << "nothing to write";
        EXPECT_FALSE(WriteINIInt("Game.CFG", "Options", "B", 3));
    }
    EXPECT_EQ(Get(UserPath("Game.CFG")), "[Options]\r\nA=1\r\nB=2\r\n");
    // The same value in a file with other line ends is written again, with CR LF.
    Put(UserPath("Game.CFG"), "[Options]\nB=2\n");
    // The comparison covers the bytes of the whole file and not just the value, so the LF line
    // ends alone cause a rewrite.
    EXPECT_TRUE(WriteINIInt("Game.CFG", "Options", "B", 2));
    EXPECT_EQ(Get(UserPath("Game.CFG")), "[Options]\r\nB=2\r\n");
}

TEST_F(ConfigTest, RewritesTheFileThatIsThereWhateverItsCase)
{
    // The file on disk is in lower case while the calls ask for "Config.INI". Reading and writing
    // must both settle on the existing file, or the settings would split over two files on a file
    // system that minds case.
    Put(UserPath("config.ini"), "[Options]\r\nA=1\r\n");
    EXPECT_EQ(ReadINIInt("Config.INI", "Options", "A", -1), 1);
    ASSERT_TRUE(WriteINIInt("Config.INI", "Options", "A", 2));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Root + "/user"))
        names.push_back(entry.path().filename().string());
    // A single name in the folder shows that no second file was made and that the old spelling was
    // kept.
    EXPECT_EQ(names, std::vector<std::string>{"config.ini"});
    EXPECT_EQ(Get(UserPath("config.ini")), "[Options]\r\nA=2\r\n");
}

TEST_F(ConfigTest, ConfigFileUsesItsFileSectionAndLocation)
{
    // The default object stands for the [Options] section of Config.INI in the user data folder.
    CConfigFile main;
    EXPECT_STREQ(main.GetFileName(), "./Config.INI");
    EXPECT_STREQ(main.GetSection(), "Options");
    EXPECT_EQ(main.GetLocation(), eINILocationUserData);

    ASSERT_TRUE(main.WriteInt("Master Volume", 3333));
    EXPECT_EQ(Get(UserPath("Config.INI")), "[Options]\r\nMaster Volume=3333\r\n");
    EXPECT_EQ(main.ReadInt("Master Volume", 0), 3333);

    // The location picks the base folder: this file lands under the game resources folder and must
    // not appear in the user folder.
    CConfigFile shipped("Shipped.ini", "Screen", eINILocationGameResources);
    ASSERT_TRUE(shipped.WriteFloat("Screen Brightness", 1.25f));
    EXPECT_EQ(Get(m_Root + "/game/Shipped.ini"), "[Screen]\r\nScreen Brightness=1.250000\r\n");
    EXPECT_FLOAT_EQ(shipped.ReadFloat("Screen Brightness", 0.0f), 1.25f);
    EXPECT_FALSE(fs::exists(UserPath("Shipped.ini")));

    // A new file name takes effect on the next read. Other.ini does not exist, so the default
    // comes back although the old file holds 3333.
    main.SetFileName("Other.ini");
    EXPECT_STREQ(main.GetFileName(), "Other.ini");
    EXPECT_EQ(main.ReadInt("Master Volume", -1), -1);
}

TEST_F(ConfigTest, GetStringKeepsSixteenBitText)
{
    CConfigFile config("Text.ini", "Options", eINILocationUserData);
    // Two of the characters lie outside ASCII, so the text cannot be stored as plain ASCII.
    const uint16_t wide[] = {'N', 0x00E9, 0x20AC, 0};

    // A missing key leaves the 16-bit default as it was.
    CJString value(wide);
    // The string passed in is both the default and the result; neither the file nor the key exists
    // yet.
    config.GetString("Player", &value);
    EXPECT_TRUE(value.IsUnicode());
    EXPECT_EQ(value.Compare(CJString(wide)), 0);

    // A stored hex form comes back as 16-bit text, and a 16-bit value written is stored so.
    ASSERT_TRUE(config.WriteString("Player", CJString(wide)));
    // Each 16-bit unit is stored low byte first, so 0x20AC becomes AC20. The closing zero is not
    // stored.
    EXPECT_EQ(Get(UserPath("Text.ini")), "[Options]\r\nPlayer=UNICODE-HEX<4E00E900AC20>\r\n");
    // Starts as 8-bit text, so IsUnicode() below can be true only if the read replaced it.
    CJString back("default");
    config.GetString("Player", &back);
    EXPECT_TRUE(back.IsUnicode());
    EXPECT_EQ(back.Compare(CJString(wide)), 0);

    // This overload names the section first; text of plain characters is read back equal to "abc".
    ASSERT_TRUE(config.WriteString("Options", "Plain", CJString("abc")));
    CJString plain;
    config.GetString("Plain", &plain);
    EXPECT_EQ(plain.Compare("abc"), 0);
}

}  // namespace
