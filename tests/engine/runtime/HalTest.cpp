/*
 * Checks the platform layer: tick counts, fixed-point division, the command line, the program
 * path, quitting, opening documents, the version texts and the start and shutdown hooks. Much of
 * what it drives is state of the whole process, such as the stored command line, the argument
 * vector, environment variables, the working folder and the installed hooks. The tests therefore
 * install small fakes that record into static variables, and put back or clear the hooks they set.
 * CArguments decides where the program seems to live, which in turn decides the folder that
 * documents are looked up in. Tests that need real files build them in a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Hal.h"
#include "HalTempFolder.h"
#include "runtime/JString.h"
#include "runtime/Kestrovar.h"
#include "runtime/Version.h"

namespace {

// Program arguments that stay alive while a test uses them.
class CArguments {
public:
    // The stored pointers lead into the strings of m_Words, so that vector must not change once
    // they have been taken. The words are moved in first for this reason.
    explicit CArguments(std::vector<std::string> words) : m_Words(std::move(words))
    {
        for (std::string& w : m_Words)
            m_Vector.push_back(w.data());
        // An argument vector ends with a null pointer that the count leaves out, so the count
        // passed on is that of m_Words.
        m_Vector.push_back(nullptr);
        HalSetProgramArguments(int(m_Words.size()), m_Vector.data());
    }
    // Runs before the members are destroyed, so the argument pointers are withdrawn while the
    // strings still exist.
    ~CArguments() { HalSetProgramArguments(0, nullptr); }

private:
    std::vector<std::string> m_Words;
    std::vector<char*> m_Vector;
};

// Turns a failure into the text "<false>", so that one string comparison covers both the result
// and the path. A smaller size lets a test offer a buffer that is too short.
std::string ProgramPath(int size = PATH_MAX)
{
    std::vector<char> buffer(size_t(size), '\0');
    if (!GetProgramPath(buffer.data(), size))
        return "<false>";
    return buffer.data();
}

uint32_t s_FakeTicks = 0;
uint32_t FakeTicks() { return s_FakeTicks; }

std::vector<std::string> s_Opened;
bool RecordOpen(const char* target)
{
    // Stores a copy of the text, so the record does not depend on how long the caller keeps the
    // pointer. Returning true reports the target as handed over.
    s_Opened.emplace_back(target);
    return true;
}

int s_LeftFullScreen = 0;
void LeaveFullScreen() { ++s_LeftFullScreen; }

int s_QuitHookCalls = 0;
void QuitHook() { ++s_QuitHookCalls; }

int s_HookCalls = 0;
void CountCall() { ++s_HookCalls; }

}  // namespace

TEST(Hal, AmbientAnimationTicksWrapAfter24Bits)
{
    HalTickSource old = HalSetTickSource(FakeTicks);
    struct Case {
        uint32_t ticks;
        uint32_t ambient;
    };
    // The ambient count is the low 24 bits of the tick count: 16777215 is the last value before
    // the wrap, 16777216 gives 0 and 16777217 gives 1. The plain tick count is checked beside it
    // to show that it does not wrap there.
    const Case cases[] = {
        {0, 0}, {16777215, 16777215}, {16777216, 0}, {16777217, 1}, {0xFFFFFFFFu, 16777215},
    };
    for (const Case& c : cases) {
        s_FakeTicks = c.ticks;
        EXPECT_EQ(GetSystemTickCount(), c.ticks);
        EXPECT_EQ(GetSystemTickCountForAmbientAnimation(), c.ambient) << c.ticks;
    }
    // The tick source is shared by the whole process, so the former one goes back for the tests
    // that follow.
    HalSetTickSource(old);
}

TEST(Hal, DivLong)
{
    struct Case {
        int32_t a, b;
        int shift;
        int32_t result;
    };
    // The result is a shifted left by the shift and then divided by b: 3 << 16 is 196608, and a
    // quarter of that is 49152. A divisor of 0 gives -1 instead of a trap. In the last row the
    // quotient is 0x7FFFFFFF0000, whose low 32 bits are 0xFFFF0000, or -65536.
    const Case cases[] = {
        {3, 4, 16, 49152},
        {-3, 4, 16, -49152},
        {1, 3, 0, 0},
        {7, 0, 16, -1},
        {100000, 7, 16, 936228571},   // needs more than 32 bits before the division
        {0x7FFFFFFF, 1, 16, -65536},  // truncated to 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(divlong(c.a, c.b, c.shift), c.result) << c.a << "/" << c.b << "<<" << c.shift;
}

TEST(Hal, DebugOutput)
{
    // Capturing has to start before the call, or the text would go to the real output. The
    // function itself adds the prefix and the line end.
    testing::internal::CaptureStdout();
    HalOutputDebugString("Loaded 12 frames");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DEBUG: Loaded 12 frames\n");
}

TEST(Hal, CommandLineOptions)
{
    // One line serves the lookups below: it has a flag, a number, a quoted word, a quote that is
    // not closed and an option at the very end.
    HalSetCommandLine("/usr/games/orbalith /SkipMovies /ScreenWidth 1024 /Level \"My Set\" "
                      "/Quote \"half open /Tail");
    EXPECT_STREQ(HalGetCommandLine(),
                 "/usr/games/orbalith /SkipMovies /ScreenWidth 1024 /Level \"My Set\" /Quote \"half open /Tail");

    struct Presence {
        const char* option;
        bool present;
    };
    const Presence presence[] = {
        {"/SkipMovies", true},
        {"/skipmovies", true},  // any case
        {"/ScreenWidth", true},
        {"/Screen", false},     // only part of /ScreenWidth
        {"/Tail", true},        // at the end of the line
        {"/exit", false},
        {"", false},
    };
    for (const Presence& p : presence)
        EXPECT_EQ(HalGetCommandLineIsOptionPresent(p.option), p.present) << p.option;

    // The second argument is the default. It comes back when the option is missing and also when
    // the option has nothing after it.
    EXPECT_EQ(HalGetCommandLineNumberAfterOption("/ScreenWidth", 800), 1024);
    EXPECT_EQ(HalGetCommandLineNumberAfterOption("/screenwidth", 800), 1024);
    EXPECT_EQ(HalGetCommandLineNumberAfterOption("/ScreenHeight", 600), 600);
    EXPECT_EQ(HalGetCommandLineNumberAfterOption("/Tail", 5), 5);  // nothing follows

    struct Word {
        const char* option;
        bool found;
        const char* word;
    };
    // The word after an option is returned as it stands, even when it is another option, as with
    // /SkipMovies. Without a following word the result is false and the string is empty.
    const Word words[] = {
        {"/Level", true, "My Set"},      // quoted: runs to the closing quote
        {"/Quote", true, "half"},        // no closing quote: to the next white space
        {"/SkipMovies", true, "/ScreenWidth"},
        {"/Tail", false, ""},
        {"/Missing", false, ""},
    };
    for (const Word& w : words) {
        // A new string in each round keeps the word of an earlier row from showing up in a row
        // that finds nothing.
        CJString word;
        EXPECT_EQ(HalGetCommandLineWordAfterOption(w.option, &word), w.found) << w.option;
        EXPECT_STREQ(word.GetCharPtr(), w.word) << w.option;
    }

    // Only the first occurrence counts.
    HalSetCommandLine("game /ScreenWidthX /ScreenWidth 640");
    // The search meets the text inside /ScreenWidthX first, sees that the word goes on with X, and
    // does not look further to the separate /ScreenWidth.
    EXPECT_FALSE(HalGetCommandLineIsOptionPresent("/ScreenWidth"));
    // A null line is stored as an empty one, so lookups afterwards find nothing and the pointer
    // returned is still usable.
    HalSetCommandLine(nullptr);
    EXPECT_STREQ(HalGetCommandLine(), "");
    EXPECT_FALSE(HalGetCommandLineIsOptionPresent("/exit"));
}

// The platform entry stores the program path and each further argument after one blank,
// so options written as separate arguments are separate words of the line.
TEST(Hal, CommandLineBuiltFromTheArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    // An empty argument still adds its blank, which is why the third line ends in one. The last
    // two rows have no argument beyond the program path and must leave the stored line alone.
    const Case cases[] = {
        {{"/usr/games/orbalith", "/SkipMovies", "/ScreenWidth", "1024", "/exit"},
         "/usr/games/orbalith /SkipMovies /ScreenWidth 1024 /exit"},
        {{"/usr/games/orbalith", "/ScreenWidthX", "/ScreenWidth", "640"}, "/usr/games/orbalith /ScreenWidthX /ScreenWidth 640"},
        {{"/usr/games/orbalith", ""}, "/usr/games/orbalith "},
        {{"/usr/games/orbalith"}, "earlier line"},  // nothing beyond the program path: nothing stored
        {{}, "earlier line"},
    };
    for (const Case& c : cases) {
        // The rows are const, while an argument vector holds pointers to writable characters, so
        // the words are copied first.
        std::vector<std::string> words = c.arguments;
        std::vector<char*> vector;
        for (std::string& w : words)
            vector.push_back(w.data());
        vector.push_back(nullptr);
        // Stored anew in each round, so that a call which stores nothing can be told from one
        // which stores an empty line.
        HalSetCommandLine("earlier line");
        HalSetCommandLineFromArguments(int(words.size()), vector.data());
        EXPECT_STREQ(HalGetCommandLine(), c.line);
    }

    std::vector<std::string> words = {"/usr/games/orbalith", "/SkipMovies", "/ScreenWidth", "1024", "/exit"};
    std::vector<char*> vector;
    for (std::string& w : words)
        vector.push_back(w.data());
    HalSetCommandLine(nullptr);
    // This vector has no closing null, so the count alone bounds the reading.
    HalSetCommandLineFromArguments(int(vector.size()), vector.data());
    EXPECT_TRUE(HalGetCommandLineIsOptionPresent("/skipmovies"));
    EXPECT_TRUE(HalGetCommandLineIsOptionPresent("/EXIT"));
    EXPECT_FALSE(HalGetCommandLineIsOptionPresent("/Screen"));
    EXPECT_EQ(HalGetCommandLineNumberAfterOption("/ScreenWidth", 800), 1024);
    HalSetCommandLine(nullptr);
}

TEST(Hal, ProgramPathAndName)
{
    {
        CArguments args({"/Applications/Game.app/Contents/MacOS/Game"});
        // The folders of an application bundle are cut off, which leaves the folder that holds
        // Game.app. The block below shows that the case of these folder names does not matter.
        EXPECT_EQ(ProgramPath(), "/Applications");
        char name[16];
        ASSERT_TRUE(GetProgramFileName(name, sizeof name));
        EXPECT_STREQ(name, "Game");
        // "Game" needs 5 bytes with its terminator, so 4 are refused rather than filled with a
        // shortened name.
        EXPECT_FALSE(GetProgramFileName(name, 4));  // does not fit
    }
    {
        CArguments args({"/Applications/Game.app/contents/macos/Game"});
        EXPECT_EQ(ProgramPath(), "/Applications");
        EXPECT_EQ(ProgramPath(8), "<false>");  // "/Applications" does not fit 8 bytes
    }
    {
        CArguments args({});
        EXPECT_EQ(ProgramPath(), "<false>");
        char name[16];
        EXPECT_FALSE(GetProgramFileName(name, sizeof name));
    }

    CTempFolder root;
    char real[PATH_MAX];
    // The temporary folder may itself be reached through a symbolic link. The program path comes
    // back resolved, so the expected paths must be built from the resolved root.
    ASSERT_NE(realpath(root.Path().c_str(), real), nullptr);
    const std::string realRoot = real;
    root.Write("bin/orbprog", "#!/bin/sh\n");
    // The execute permission is what tells this file from the one of the same name in the other
    // folder.
    ASSERT_EQ(chmod((root / "bin/orbprog").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root / "other").c_str(), 0755), 0);
    root.Write("other/orbprog", "not executable");
    {
        // Relative parts are resolved.
        CArguments args({root / "other/../bin/orbprog"});
        EXPECT_EQ(ProgramPath(), realRoot + "/bin");
    }
    {
        // A bare name is found in the first PATH folder that holds it as an executable file.
        CHalScopedEnv path("PATH", (root / "missing:" + root.Path() + "/other:" + root.Path() + "/bin").c_str());
        // The search passes over a folder that does not exist and one whose file may not be
        // executed, and takes the third folder.
        CArguments args({"orbprog"});
        EXPECT_EQ(ProgramPath(), realRoot + "/bin");
    }
    {
        CHalScopedEnv path("PATH", (root / "other").c_str());
        CArguments args({"orbprog"});
        EXPECT_EQ(ProgramPath(), "<false>");
    }
    {
        // The working folder becomes the program folder.
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        CArguments args({root / "bin/orbprog"});
        SetCurrentDirectoryToProgramDirectory();
        char now[PATH_MAX];
        ASSERT_NE(getcwd(now, sizeof now), nullptr);
        EXPECT_EQ(std::string(now), realRoot + "/bin");
        // The working folder belongs to the whole process and now lies inside the temporary
        // folder, so it has to be changed back before that folder is removed.
        ASSERT_EQ(chdir(cwd), 0);
    }
}

TEST(Hal, QuitGoesThroughTheHook)
{
    s_QuitHookCalls = 0;
    HalClearQuitPending();
    // Without a hook, QuitGame records the wish to quit in a pending flag. The hook that was
    // installed is kept for the end of the test.
    HalQuitHook old = HalSetQuitHook(nullptr);
    QuitGame();
    EXPECT_TRUE(HalIsQuitPending());
    HalClearQuitPending();

    HalSetQuitHook(QuitHook);
    QuitGame();
    EXPECT_EQ(s_QuitHookCalls, 1);
    // With a hook installed the request goes to the hook and the pending flag stays clear.
    EXPECT_FALSE(HalIsQuitPending());
    HalSetQuitHook(old);

    EXPECT_FALSE(LaunchProgram("/bin/true"));
}

TEST(Hal, OpenDocument)
{
    CTempFolder root;
    root.Write("prog/Docs/Manual.txt", "the manual");
    root.Write("prog/ReadMe.txt", "read me");
    root.Write("secret.txt", "outside the game");
    // This makes prog the program folder. The file Game itself is not created, since the folder in
    // the path is enough here.
    CArguments args({root / "prog/Game"});
    // Sends the user data folder into the temporary folder, so the copies made here do not land in
    // the real one of whoever runs the tests.
    CHalScopedEnv xdg("XDG_DATA_HOME", (root / "user").c_str());
    const std::string userFolder = root / "user/OrbalithQuenzara/";

    HalDocumentOpener oldOpener = HalSetDocumentOpener(RecordOpen);
    HalSetLeaveFullScreenHook(LeaveFullScreen);

    struct Case {
        const char* name;
        std::string opened;  // "" when nothing may be opened
    };
    // Web addresses reach the opener unchanged. A document of the program folder is copied to the
    // user data folder first and the copy is opened. Names that climb out with "..", absolute
    // paths, drive letters, other schemes, missing files and the empty name open nothing.
    const Case cases[] = {
        {"https://127.0.0.1/sets?id=4", "https://127.0.0.1/sets?id=4"},
        {"http://127.0.0.1/", "http://127.0.0.1/"},
        {"Docs/Manual.txt", userFolder + "Docs/Manual.txt"},
        {"ReadMe.txt", userFolder + "ReadMe.txt"},
        {"../secret.txt", ""},
        {"Docs/../../secret.txt", ""},
        {"..\\secret.txt", ""},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"C:/secret.txt", ""},
        {"HTTP://127.0.0.1/", ""},      // not a web address: a document that is not there
        {"ftp://127.0.0.1/x", ""},
        {"javascript:alert(1)", ""},
        {"Missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        s_Opened.clear();
        // OpenDocument returns 0 whether or not something was opened, so the recorded targets are
        // what shows the outcome.
        EXPECT_EQ(OpenDocument(c.name), 0);
        if (c.opened.empty()) {
            EXPECT_FALSE(HalOpenDocument(c.name)) << c.name;
            EXPECT_TRUE(s_Opened.empty()) << c.name << " opened " << (s_Opened.empty() ? "" : s_Opened[0]);
        } else {
            ASSERT_EQ(s_Opened.size(), 1u) << c.name;
            EXPECT_EQ(s_Opened[0], c.opened);
        }
    }
    // The counter is not reset at the start and the exact number of calls is left open, so the
    // test asks for at least one.
    EXPECT_GE(s_LeftFullScreen, 1);

    // The copies sit in the user data folder; nothing else was written there.
    EXPECT_EQ(ReadWholeFile(userFolder + "Docs/Manual.txt"), "the manual");
    EXPECT_EQ(ReadWholeFile(userFolder + "ReadMe.txt"), "read me");
    EXPECT_FALSE(std::filesystem::exists(userFolder + "secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "user/secret.txt"));

    // An older copy is replaced.
    root.Write("prog/ReadMe.txt", "read me, second edition");
    // The copy is made again on each opening; without that, a changed document would still show
    // its old text.
    OpenDocument("ReadMe.txt");
    EXPECT_EQ(ReadWholeFile(userFolder + "ReadMe.txt"), "read me, second edition");

    // Handed over, or not: an opener that cannot start, and no "xdg-open" on the search path.
    EXPECT_TRUE(HalOpenDocument("ReadMe.txt"));
    // The answer of the opener is passed on, so a document that exists still counts as not opened
    // when the opener reports failure.
    HalSetDocumentOpener([](const char*) { return false; });
    EXPECT_FALSE(HalOpenDocument("ReadMe.txt"));
    HalSetDocumentOpener(nullptr);
    {
        CHalScopedEnv path("PATH", (root / "no-programs").c_str());
        EXPECT_FALSE(HalOpenDocument("ReadMe.txt"));
    }

    HalSetLeaveFullScreenHook(nullptr);
    HalSetDocumentOpener(oldOpener);
}

TEST(Version, Texts)
{
    EXPECT_EQ(CVersion::GetBuildNumber(), 68);
    CJString text;
    CVersion::GetVersionNumerString(&text);
    EXPECT_STREQ(text.GetCharPtr(), "3 Build 68");
    CVersion::GetProgramNameString(&text);
    EXPECT_STREQ(text.GetCharPtr(), "Orbalith Zarn Hollow");
    CVersion::GetVersionNumerWithProgramNameString(&text);
    // The long text is the program name, the word Version and the version text, joined by blanks.
    EXPECT_STREQ(text.GetCharPtr(), "Orbalith Zarn Hollow Version 3 Build 68");
    EXPECT_STREQ(DemoString.GetCharPtr(), "Demo");
}

TEST(Kestrovar, HooksRunOnce)
{
    s_HookCalls = 0;
    { CKickStart kick(CountCall); }
    EXPECT_EQ(s_HookCalls, 1);

    s_HookCalls = 0;
    {
        CCallAtShutdown atShutdown(CountCall);
        // Creating the object must not run the function yet; that is left to the destructor,
        // unless CallNow has run it earlier.
        EXPECT_EQ(s_HookCalls, 0);
    }
    EXPECT_EQ(s_HookCalls, 1);

    s_HookCalls = 0;
    {
        CCallAtShutdown atShutdown(CountCall);
        atShutdown.CallNow();
        EXPECT_EQ(s_HookCalls, 1);
    }
    EXPECT_EQ(s_HookCalls, 1);  // not again from the destructor
    { CCallAtShutdown none(nullptr); }
}
