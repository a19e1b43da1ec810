/*
 * Checks how a table of English and localized text pairs is read from Local.txt, applied to
 * strings and extended with texts it lacks. The fixture points CFile at temporary folders; a test
 * writes its files there, calls Load on a table and then compares translated strings or the bytes
 * left on disk. The folders must be set before Load, because that is when the files are looked up.
 * The translatable strings declared at the top are shared by all tests: a Load rewrites them, and
 * TearDown returns them to English. Faulty tables are loaded through CatchFatal, which lets a test
 * examine the output and exit status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FatalCatcher.h"
#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/LocalizedText.h"

namespace fs = std::filesystem;

// Static texts as the program declares them: queued during static initialisation.
CTranslatedJString g_TestGreetingString("Hello");
// The annotation is part of the lookup key, so this text matches only an entry for ":" that
// carries the same note.
CTranslatedJString g_TestColonString(":", "Hours:Minutes separator");
// Exempt from the test mode markers, so it must still read plain "OK" when that mode is on.
CTranslatedJString g_TestExemptString("OK", nullptr, CLocalizedText::eDoNotSimulateTranslation);

namespace {

// Makes narrow and wide strings comparable as bytes. Wide text gets a "wide:" prefix and each unit
// is written low byte first, so U+0414 becomes 14 04 and a string of the wrong width does not pass
// for the expected narrow one.
std::string Bytes(const CJString& s)
{
    if (s.IsUnicode()) {
        std::string out;
        for (uint32_t i = 0; i < s.GetLen(); ++i) {
            out += static_cast<char>(s[i] & 0xFF);
            out += static_cast<char>(s[i] >> 8);
        }
        return "wide:" + out;
    }
    return std::string(s.GetCharPtr(), s.GetLen());
}

// A fresh data folder, game resources folder and user data folder for each test. Every
// static text of the program is put back to English afterwards, so later tests in the same
// process see the texts they expect.
class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orbloc-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the writable buffer of
        // the string. The root is taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        for (const char* sub : {"/user", "/game", "/data"})
            fs::create_directories(m_Root + sub);
        CFile::SetUserBasePrefix((m_Root + "/user").c_str());
        CFile::SetGameBasePrefix((m_Root + "/game").c_str());
        CFile::SetDataPath((m_Root + "/data").c_str(), CFile::DontPrintToLoadOrderLog,
                           CFile::DontSearchMasterArchives, CFile::DontMountDataFolderZips);
        // The flag is static and a Load can switch it on, so it is cleared before each test as
        // well as after it.
        CLocalizedText::s_AddExtraTextToTranslation = false;
    }
    void TearDown() override
    {
        // Must come before the queue is processed, or the restored English texts would get the
        // test mode markers.
        CLocalizedText::s_AddExtraTextToTranslation = false;
        // This table was never loaded and so has no translations. Running the queue through it
        // gives the static strings their English source again.
        CLocalizedText english;
        english.ProcessForceAddQueue();
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetGameBasePrefix(nullptr);
        // The error_code overload does not throw, so a failed cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }
    // Replaces the whole file. Binary mode keeps the line ends exactly as given, which matters
    // because the tests mix CR LF and plain LF.
    void Put(const std::string& relative, const std::string& bytes) const
    {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::string Get(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_Root;
};

// Covers the variations the reader accepts: markers in either case, texts running over several
// lines up to [END], CR LF and LF, blank lines with spaces or tabs, and words after [END] that are
// ignored. The note in parentheses after an English text is its annotation.
const char kFrench[] =
    "ENGLISH: Hello[END]\r\n"
    "LOCALIZED: Bonjour[END]\r\n"
    "\r\n"
    "english: Line one\r\n"
    "Line two[END]\r\n"
    "LOCALIZED: Ligne un\n"
    "Ligne deux[END] ignored\n"
    "  \t\n"
    "ENGLISH: :[END] (Hours:Minutes separator)\r\n"
    "LOCALIZED: h[END]\r\n"
    "ENGLISH: Hello %s[Name].[END]\r\n"
    "LOCALIZED: Salut %s[Name] !X[END]\r\n";

TEST_F(LocalizedTextTest, LoadsEntriesAndTranslates)
{
    Put("game/Local.txt", kFrench);
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    EXPECT_FALSE(table.GetFoundInDataFolder());

    // Translate changes the string in place, and a miss leaves it as it was. The line break in the
    // second case is a plain LF although the file has CR LF there, so line ends are unified on
    // reading. The last case shows that the lookup is case sensitive.
    struct Case {
        const char* text;
        const char* annotation;
        const char* expected;
    } cases[] = {
        {"Hello", nullptr, "Bonjour"},
        {"Line one\nLine two", nullptr, "Ligne un\nLigne deux"},
        {":", "Hours:Minutes separator", "h"},
        {":", nullptr, ":"},  // without its annotation it is another text
        {"Hello %s[Name].", nullptr, "Salut %s[Name] !X"},
        {"hello", nullptr, "hello"},
    };
    for (const Case& c : cases) {
        CJString text(c.text);
        table.Translate(text, c.annotation);
        EXPECT_EQ(Bytes(text), c.expected) << c.text;
    }
    EXPECT_FALSE(table.GetHadError());
}

TEST_F(LocalizedTextTest, ReadsSixteenBitFilesFromTheDataFolder)
{
    // "ENGLISH: Yes[END]", "LOCALIZED: " U+0414 U+0430 "[END]" in UTF-16 with its mark.
    std::u16string text = u"ENGLISH: Yes[END]\r\nLOCALIZED: \u0414\u0430[END]\r\n";
    // The byte order mark for little-endian UTF-16. The loop below has to write the low byte first
    // to agree with it.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    Put("data/Local.txt", bytes);
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(table.GetFoundInDataFolder());
    CJString yes("Yes");
    table.Translate(yes);
    const uint16_t expected[] = {0x0414, 0x0430, 0};
    // The string started out narrow and has to become wide to hold the Cyrillic letters.
    EXPECT_TRUE(yes.IsUnicode());
    EXPECT_EQ(yes.Compare(CJString(expected)), 0);
}

TEST_F(LocalizedTextTest, StaticTextsAreTranslatedOnEveryLoad)
{
    // Holds only if the tests before this one restored the shared strings.
    EXPECT_EQ(Bytes(g_TestGreetingString), "Hello");
    EXPECT_STREQ(g_TestGreetingString.GetEnglishText(), "Hello");

    {
        // A translatable string that is gone before the load must not be touched by it.
        CTranslatedJString temporary("Hello");
    }

    Put("game/Local.txt", kFrench);
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(Bytes(g_TestGreetingString), "Bonjour");
    EXPECT_EQ(Bytes(g_TestColonString), "h");

    // A second load starts again from the English source, not from the old translation.
    Put("game/Local.txt", "ENGLISH: Hello[END]\r\nLOCALIZED: Hallo[END]\r\n");
    CLocalizedText german;
    ASSERT_TRUE(german.Load());
    EXPECT_EQ(Bytes(g_TestGreetingString), "Hallo");
    // The second file has no entry for this text, so it must go back to ":" and not keep the "h"
    // of the first table.
    EXPECT_EQ(Bytes(g_TestColonString), ":");

    // With no file the texts stay English, and the hook still runs on them.
    fs::remove(Path("game/Local.txt"));
    CLocalizedText none;
    // Load returns false, yet the hook is applied to the static texts. "Hello!" and not "Hallo!"
    // shows that it gets the English source.
    none.SetProcessStringFunction([](CJString* text) { *text += "!"; });
    EXPECT_FALSE(none.Load());
    EXPECT_EQ(Bytes(g_TestGreetingString), "Hello!");
}

TEST_F(LocalizedTextTest, TestModeMarksTexts)
{
    Put("game/Local.txt", kFrench);
    // The file is empty: its presence alone switches the mode on during Load.
    Put("game/SimulateTranslation.txt", "");
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(CLocalizedText::s_AddExtraTextToTranslation);

    CJString ok("OK");
    table.Translate(ok);
    EXPECT_EQ(Bytes(ok), "\xCA\x6C\x20OK\xD5");
    CJString x("X");
    table.Translate(x);
    // A text of a single character stays unmarked even in test mode.
    EXPECT_EQ(Bytes(x), "X");
    CJString exempt("OK");
    table.Translate(exempt, nullptr, CLocalizedText::eDoNotSimulateTranslation);
    EXPECT_EQ(Bytes(exempt), "OK");

    // The markers go around the translation, so the lookup comes first. The literal is split
    // because B is a hex digit and would otherwise be read as part of the \x20 escape.
    EXPECT_EQ(Bytes(g_TestGreetingString), "\xCA\x6C\x20" "Bonjour\xD5");
    EXPECT_EQ(Bytes(g_TestExemptString), "OK");
}

TEST_F(LocalizedTextTest, MissingTextsAreAppendedOnceInTheEntryForm)
{
    Put("game/Local.txt", kFrench);
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    // Loading has already added the program's own untranslated statics.
    std::string before = Get("game/Local.txt");

    CJString quit("Quit?");
    table.Translate(quit);
    EXPECT_EQ(Bytes(quit), "Quit?");
    CJString again("Quit?");
    // The first miss also put the text into the table in memory, so this call finds it and the
    // file gets no second entry.
    table.Translate(again);
    CJString noted("Hi");
    table.Translate(noted, "greeting");
    EXPECT_EQ(Get("game/Local.txt"), before +
                                         "ENGLISH: Quit?[END]\r\nLOCALIZED: Quit?[END]\r\n\r\n"
                                         "ENGLISH: Hi[END] (greeting)\r\nLOCALIZED: Hi[END]\r\n\r\n");

    // Texts that would read back as other entries stay out of the file, but still translate
    // to themselves.
    before = Get("game/Local.txt");
    // Each of these would break the file's own syntax: [END] would close the entry early, a line
    // beginning with a marker in either case would look like the next entry, and an annotation has
    // to fit on the rest of its line.
    struct Case {
        const char* text;
        const char* annotation;
    } refused[] = {
        {"Press [END] key", nullptr},
        {"one\nENGLISH: two", nullptr},
        {"one\r\nlocalized: two", nullptr},
        {"LOCALIZED: x", nullptr},
        {"fine", "note [END]"},
        {"fine", "two\nlines"},
    };
    for (const Case& c : refused) {
        CJString text(c.text);
        table.Translate(text, c.annotation);
        EXPECT_EQ(Bytes(text), c.text);
        EXPECT_EQ(Get("game/Local.txt"), before) << c.text;
    }

    // The grown file loads again without error.
    CLocalizedText reread;
    // A faulty table ends the process during Load, so the call is wrapped to turn that into a test
    // failure.
    FatalResult r = CatchFatal([&] { EXPECT_TRUE(reread.Load()); });
    EXPECT_FALSE(r.exited) << r.output;
    CJString hi("Hi");
    reread.Translate(hi, "greeting");
    EXPECT_EQ(Bytes(hi), "Hi");
    // Unchanged after a whole Load and a lookup: the texts added before, those of the statics
    // included, are now found in the file and not appended again.
    EXPECT_EQ(Get("game/Local.txt"), before);
}

TEST_F(LocalizedTextTest, UnwritableTableAppendsToTheUsersCopy)
{
    Put("game/Local.txt", kFrench);
    CLocalizedText table;
    ASSERT_TRUE(table.Load());
    // The resources copy can no longer be opened for writing.
    fs::remove(Path("game/Local.txt"));
    // A directory of the same name makes opening for writing fail for any user, whereas removed
    // write permission would not stop root.
    fs::create_directory(Path("game/Local.txt"));

    CJString quit("Quit?");
    table.Translate(quit);
    // The user's copy receives just the new entry, not the rest of the table, and later misses are
    // added behind it.
    EXPECT_EQ(Get("user/Local.txt"), "ENGLISH: Quit?[END]\r\nLOCALIZED: Quit?[END]\r\n\r\n");
    CJString more("More");
    table.Translate(more);
    EXPECT_EQ(Get("user/Local.txt"), "ENGLISH: Quit?[END]\r\nLOCALIZED: Quit?[END]\r\n\r\n"
                                     "ENGLISH: More[END]\r\nLOCALIZED: More[END]\r\n\r\n");
}

TEST_F(LocalizedTextTest, ValidationReportsMissingTokens)
{
    // Every checked token in the English text needs its own match in the localized one. Two %d
    // against one is an error, while a different order or extra tokens are accepted. In "100%
    // sure" the percent sign starts no token.
    struct Case {
        const char* english;
        const char* localized;
        const char* report;  // null: nothing reported
    } cases[] = {
        {"Hello %s[Name].", "Bonjour.",
         "SYSTEM MESSAGE: Error in localization text ... Error in localization text at line -1.  Bad Localization.  "
         "Localized version of the string is missing the \"%s[Name]\" token  The problem occured in the line "
         "with english text of \"Hello %s[Name].\"\n"},
        {"Hello %s[Name].", "%s[Name], salut.", nullptr},
        {"100% sure", "", nullptr},
        {"Score %d", "", nullptr},  // a token at the very end is not checked
        {"%d points, %d lives", "%d points", "missing the \"%d\" token"},
        {"%d points, %d lives", "%d vies, %d points", nullptr},
        {"%d.", "%d %d extra", nullptr},
        {"Bad %s[Name", "Bad %s[Name", "Bad string to be localized.  No closing ]"},
    };
    for (const Case& c : cases) {
        // The error flag stays with the table, so each case starts with a new one.
        CLocalizedText table;
        // The line number -1 is only repeated in the message. Called directly, the check reports
        // the problem and returns.
        FatalResult r = CatchFatal([&] { table.ValidateTranslatedString(-1, CJString(c.english), CJString(c.localized)); });
        EXPECT_FALSE(r.exited);
        if (!c.report) {
            EXPECT_EQ(r.output, "") << c.english;
            EXPECT_FALSE(table.GetHadError());
        } else {
            EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
            EXPECT_TRUE(table.GetHadError());
        }
    }
}

TEST_F(LocalizedTextTest, BadTranslationFileIsFatal)
{
    // Since texts may span lines, a marker at the start of a line inside an unfinished text is
    // taken as a forgotten [END]. The last case is a missing token, which ends the process when it
    // is found during Load.
    struct Case {
        const char* file;
        const char* report;
    } cases[] = {
        {"ENGLISH: A[END]\r\nLOCALIZED: B[END]\r\nHello\r\n",
         "SYSTEM MESSAGE: Error in localization text ... Error in localization text at line 3.  Was expecting to "
         "find a line starting with \"ENGLISH: \" but instead found \"Hello\".  \n"},
        {"ENGLISH: A[END]\r\nBONJOUR[END]\r\n",
         "Was expecting to find a line starting with \"LOCALIZED: \" but instead found \"BONJOUR[END]\"."},
        {"ENGLISH: A\r\nENGLISH: B[END]\r\nLOCALIZED: x[END]\r\n",
         "Found the begining of a new line before the previous line was properly terminated.  The previous line "
         "is mising a proper \"[END]\".  The problem occured in the line with english text of \"A\""},
        {"ENGLISH: A[END]\r\nLOCALIZED: B\r\n", "Could not find the \"[END]\" in the localized version of the string\""},
        {"ENGLISH: A\r\n", "Could not find the \"[END]\" in the english version of the string\""},
        {"ENGLISH: Hi %s[Name][END]\r\nLOCALIZED: Salut[END]\r\n", "missing the \"%s[Name]\" token"},
    };
    for (const Case& c : cases) {
        Put("game/Local.txt", c.file);
        CLocalizedText table;
        FatalResult r = CatchFatal([&] { table.Load(); });
        EXPECT_TRUE(r.exited) << c.file;
        EXPECT_EQ(r.status, -1) << c.file;
        EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
    }
}

TEST_F(LocalizedTextTest, CreditsAreCopiedIntoTheCompressedCache)
{
    // The long run of one letter packs well, which the size comparison below relies on.
    std::string credits = "Programming\r\nSomebody\r\n" + std::string(2000, 'z');
    Put("data/-Credits.txt", credits);
    CLocalizedText table;
    // There is no Local.txt, so Load returns false, but the credits are still copied.
    EXPECT_FALSE(table.Load());

    std::string stored = Get("data/Cache/Credits.bin");
    ASSERT_FALSE(stored.empty());
    EXPECT_LT(stored.size(), credits.size());
    CFile back;
    ASSERT_TRUE(back.Open("Cache/Credits.bin", FILE_READ | FILE_COMPRESSED));
    // GetLength has to report the unpacked size: with the packed one the buffer would be too small
    // and the read would fall short of the credits.
    std::string unpacked(static_cast<size_t>(back.GetLength()), '\0');
    ASSERT_EQ(back.Read(unpacked.data(), unpacked.size()), credits.size());
    EXPECT_EQ(unpacked, credits);
}

}  // namespace

namespace {

TEST_F(LocalizedTextTest, StaticsMadeAfterTheGameTableLoadedAreTranslatedAtOnce)
{
    Put("game/Local.txt", kFrench);
    ASSERT_TRUE(LocalizedText.Load());
    EXPECT_EQ(Bytes(g_TestGreetingString), "Bonjour");
    {
        // Constructed when control first gets here, after the Load above, so the constructor
        // itself must ask the global table. Being static, it outlives the test and is still there
        // for later loads.
        static CTranslatedJString s_LateGreeting("Hello");
        EXPECT_EQ(Bytes(s_LateGreeting), "Bonjour");
    }
    // The global table outlives the test too. Left filled, it would go on translating strings
    // created by later tests.
    LocalizedText.RemoveTables();
}

}  // namespace
