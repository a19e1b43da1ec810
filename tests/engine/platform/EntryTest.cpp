// The process entry: the stored command line, SDL's start-up failure, the crash handler, the
// folder probe and the platform's hooks.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "PeekHook.h"
#include "ScreenTestEnvironment.h"
#include "SdlEvents.h"
#include "TempDataFolder.h"
#include "image/DirtyRectFrame.h"
#include "image/Sequence.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"
#include "runtime/Fatal.h"
#include "runtime/Hal.h"

namespace {

// The entry keeps the argument vector for the whole run, so it lives in static storage.
char s_Program[512];
char s_Exit[] = "/exit";
char s_NoJpeg[] = "/NoJPEG";
char* s_Arguments[] = {s_Program, s_Exit, s_NoJpeg, nullptr};

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsValid());
        ASSERT_NE(getcwd(m_PreviousFolder, sizeof m_PreviousFolder), nullptr);
        const std::string program = m_Folder / "Orbalith";
        snprintf(s_Program, sizeof s_Program, "%s", program.c_str());
        HalSetCommandLine("");
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(m_PreviousFolder), 0);
        HalSetProgramArguments(0, nullptr);
        HalSetCommandLine("");
    }

    CTempFolder m_Folder{"orbentry"};
    char m_PreviousFolder[4096] = {};
};

}  // namespace

TEST_F(EntryTest, TheCommandLineIsTheProgramPathAndEachArgumentAfterOneBlank)
{
    ASSERT_EQ(PlatformStartup(3, s_Arguments), 0);
    EXPECT_EQ(std::string(HalGetCommandLine()), std::string(s_Program) + " /exit /NoJPEG");
    EXPECT_TRUE(HalGetCommandLineIsOptionPresent("/exit"));
    EXPECT_TRUE(HalGetCommandLineIsOptionPresent("/nojpeg"));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    char expected[4096];
    ASSERT_NE(realpath(m_Folder.Path().c_str(), expected), nullptr);
    EXPECT_STREQ(here, expected) << "the program's folder is the working folder";
}

TEST_F(EntryTest, WithoutArgumentsTheCommandLineStaysEmpty)
{
    ASSERT_EQ(PlatformStartup(1, s_Arguments), 0);
    EXPECT_STREQ(HalGetCommandLine(), "");
    EXPECT_FALSE(HalGetCommandLineIsOptionPresent("/exit"));
}

// SDL shows the software screen through its software renderer into the window's own image
// (not through OpenGL, which without a graphics driver is drawn by the processor at more than
// twice the cost), scaling a full screen by the nearest pixel, each unless the environment names
// a way already.
TEST(EntryPresentingPath, TheSoftwareRendererIsChosenUnlessTheEnvironmentNamesAnother)
{
    struct CCase {
        const char* m_Driver;  // in the environment before, null: unset
        const char* m_Acceleration;
        const char* m_Scale;
        const char* m_WantDriver;
        const char* m_WantAcceleration;
        const char* m_WantScale;
    };
    const CCase cases[] = {
        {nullptr, nullptr, nullptr, "software", "0", "nearest"},
        {"opengl", nullptr, nullptr, "opengl", "0", "nearest"},
        {nullptr, "1", nullptr, "software", "1", "nearest"},
        {nullptr, nullptr, "linear", "software", "0", "linear"},
    };
    for (const CCase& c : cases) {
        auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        put("SDL_RENDER_DRIVER", c.m_Driver);
        put("SDL_FRAMEBUFFER_ACCELERATION", c.m_Acceleration);
        put("SDL12COMPAT_SCALE_METHOD", c.m_Scale);
        ChoosePresentingPath();
        EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), c.m_WantDriver);
        EXPECT_STREQ(std::getenv("SDL_FRAMEBUFFER_ACCELERATION"), c.m_WantAcceleration);
        EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), c.m_WantScale);
    }
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
}

TEST(EntryFailure, AnUnknownVideoDriverEndsTheEntryWithStatusOneAndTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start = [] {
        SDL_Quit();
        setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
        static char program[] = "Orbalith";
        static char* arguments[] = {program, nullptr};
        std::exit(PlatformStartup(1, arguments));
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "^ERROR: SDL_Init\\(\\) failed: .+\n");
}

// SDL 2 falls back to its offscreen driver where it reaches no display; the game then ends at
// once instead of running unseen. A driver named in SDL_VIDEODRIVER is used as asked (the tests
// run on "dummy").
TEST(EntryFailure, ADriverThatShowsNothingIsRefusedUnlessAskedForByName)
{
    const struct {
        const char* m_Chosen;
        const char* m_Asked;  // null: SDL_VIDEODRIVER unset
        bool m_Refused;
    } cases[] = {
        {"offscreen", nullptr, true},      {"offscreen", "", true},
        {"dummy", nullptr, true},          {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "DUMMY", false},
        {"x11", nullptr, false},           {"wayland", "", false},
        {"KMSDRM", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoDriverShowsNothingUnasked(c.m_Chosen, c.m_Asked), c.m_Refused)
            << c.m_Chosen << " asked as " << (c.m_Asked ? c.m_Asked : "(unset)");
}

TEST(EntryFailure, AFatalSignalPrintsOneLineAndAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto crash = [] {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the handler writes to standard output
        static char program[] = "/some/where/Orbalith";
        static char* arguments[] = {program, nullptr};
        if (PlatformStartup(1, arguments) == 0)
            raise(SIGSEGV);
    };
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGABRT), "\n/some/where/Orbalith: crashed with signal 11\n$");
}

TEST(EntryFolderProbe, AWritableFolderIsFoundWithoutTouchingAnExistingTestSave)
{
    CTempFolder folder("orbprobe");
    const std::string keep = folder.Write("TestSave.dat", "the player's own file");
    EXPECT_TRUE(PlatformProbeFolderWritable(folder.Path().c_str()));
    EXPECT_EQ(ReadWholeFile(keep), "the player's own file");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "the probe leaves nothing behind";
    EXPECT_FALSE(PlatformProbeFolderWritable((folder / "missing").c_str()));
}

TEST(EntryHooks, InstallingThePlatformHooksReplacesEveryDefault)
{
    InstallPlatformHooks();
    EXPECT_EQ(PeekHook(&HalSetTickSource), &PlatformTickSource);
    EXPECT_EQ(PeekHook(&HalSetQuitHook), &PlatformQuit);
    EXPECT_EQ(PeekHook(&HalSetDocumentOpener), &PlatformDocumentOpener);
    EXPECT_EQ(PeekHook(&HalSetLeaveFullScreenHook), &PlatformLeaveFullScreen);
    EXPECT_EQ(PeekHook(&SetSystemMouseShowHook), &PlatformShowSystemMouseForMessage);
    EXPECT_EQ(PeekHook(&CSequence::SetProcessSystemEventsHook), &ProcessSystemEvents);
    EXPECT_EQ(PeekHook(&CDirtyRectFrame::SetScreenGammaHook), &ScreenFrameGammaHook);

    // No desktop under the dummy driver: nothing is started.
    EXPECT_FALSE(PlatformDocumentOpener("https://127.0.0.1/"));
    // The quit hook posts SDL's quit event.
    DrainSdlEvents();
    QuitGame();
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
}
