// The process entry over SDL 1.2 and the platform hooks.
#include "platform/UnixMain.h"

#include <SDL/SDL.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/DirtyRectFrame.h"
#include "image/Sequence.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FolderListingCache.h"
#include "runtime/Hal.h"
#include "runtime/Performance.h"
#include "runtime/PerformanceCounter.h"

namespace {

volatile sig_atomic_t already_crashed = 0;

// Appends text to the buffer without overflowing it (async-signal-safe).
size_t Append(char* buffer, size_t used, size_t size, const char* text)
{
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    return used;
}

}  // namespace

void CrashCatcher(int signalNumber)
{
    const sig_atomic_t previous = already_crashed;
    already_crashed = previous + 1;
    if (previous > 0)
        return;
    SDL_Quit();
    // One write of the whole line: stdio is not safe inside a signal handler.
    char line[1024];
    char** argv = HalGetProgramArgumentVector();
    size_t n = Append(line, 0, sizeof line, argv && HalGetProgramArgumentCount() > 0 && argv[0] ? argv[0]
                                                                                             : "kestrovar game");
    n = Append(line, n, sizeof line, ": crashed with signal ");
    char digits[16];
    int k = 0;
    unsigned int value = signalNumber < 0 ? 0u : unsigned(signalNumber);
    do {
        digits[k++] = char('0' + value % 10);
        value /= 10;
    } while (value && k < 15);
    while (k > 0 && n + 2 < sizeof line)
        line[n++] = digits[--k];
    line[n++] = '\n';
    ssize_t ignored = write(STDOUT_FILENO, line, n);
    (void)ignored;
    abort();
}

bool PlatformProbeFolderWritable(const char* folder)
{
    std::string pattern = folder && *folder ? folder : ".";
    pattern += "/TestSave-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    close(fd);
    unlink(pattern.c_str());
    return true;
}

unsigned int PlatformTickSource() { return SDL_GetTicks(); }

void PlatformQuit()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool PlatformDocumentOpener(const char* addressOrPath)
{
    char driver[32] = "";
    if (!SDL_VideoDriverName(driver, sizeof driver) || std::strcmp(driver, "dummy") == 0) {
        HalOutputDebugString("No desktop to open a document with");
        return false;
    }
    return HalDefaultDocumentOpener(addressOrPath);
}

void PlatformLeaveFullScreen()
{
    if (CScreenFrame::IsInitialized() && CScreenFrame::Instance().GetFullScreen())
        CScreenFrame::Instance().SetFullScreen(false);
}

void PlatformShowSystemMouseForMessage() { PlatformShowSystemMouse(true); }

void InstallPlatformHooks()
{
    HalSetTickSource(&PlatformTickSource);
    HalSetQuitHook(&PlatformQuit);
    HalSetDocumentOpener(&PlatformDocumentOpener);
    HalSetLeaveFullScreenHook(&PlatformLeaveFullScreen);
    SetSystemMouseShowHook(&PlatformShowSystemMouseForMessage);
    CSequence::SetProcessSystemEventsHook(&ProcessSystemEvents);
    CDirtyRectFrame::SetScreenGammaHook(&ScreenFrameGammaHook);
}

void ChoosePresentingPath()
{
    // SDL 1.2's interface over SDL 2 shows the software screen through one of SDL 2's renderers
    // (scaled to the desktop in full screen, without a mode switch). Left to itself it picks the
    // OpenGL renderer, and its window surface an OpenGL texture; with no graphics driver (a
    // virtual machine, a remote or virtual X server) OpenGL is drawn by the processor, in threads
    // of its own, at more than twice the cost of the software renderer copying (and scaling)
    // the picture into the window's shared-memory image. In full screen that renderer scales
    // the picture onto the desktop at every present; by the nearest pixel it costs the process
    // about a quarter less than blending neighbours. A choice in the environment stands.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

bool VideoDriverShowsNothingUnasked(const char* chosen, const char* asked)
{
    if (!chosen || (std::strcmp(chosen, "offscreen") != 0 && std::strcmp(chosen, "dummy") != 0))
        return false;
    return !asked || strcasecmp(asked, chosen) != 0;
}

int PlatformStartup(int argc, char** argv)
{
    HalSetProgramArguments(argc, argv);
    if (argc >= 1)
        HalSetCommandLineFromArguments(argc, argv);

    ChoosePresentingPath();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
        std::fprintf(stderr, "ERROR: SDL_Init() failed: %s\n", SDL_GetError());
        return 1;
    }
    // Started where no display is reached (a text console, a remote shell), the game would run
    // with nothing on any screen.
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) &&
        VideoDriverShowsNothingUnasked(driver, std::getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(stderr,
                     "ERROR: no display: start the game in a desktop session (X11 or Wayland), or name SDL's "
                     "video driver in SDL_VIDEODRIVER\n");
        SDL_Quit();
        return 1;
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &CrashCatcher;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGILL, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);

    SetCurrentDirectoryToProgramDirectory();
    InstallPlatformHooks();
    return 0;
}

int RunEntryUntilMainLoop(int argc, char** argv, const CProgramEntry& program)
{
    if (int status = PlatformStartup(argc, argv))
        return status;
    CFileBuf::LoadOrderLogBeginLoadSession("Setup Game");
    if (program.m_pSetupGame) {
        // Every asset list walks the resources while the game is set up: the folders are read once.
        const CFolderListingScope listings;
        program.m_pSetupGame();
    }
    CFileBuf::LoadOrderLogEndSession();
    return 0;
}

int SDL_main(int argc, char** argv, const CProgramEntry& program)
{
    if (int status = RunEntryUntilMainLoop(argc, argv, program))
        return status;
    RunMainLoop(program);
}

void RunMainLoop(const CProgramEntry& program)
{
    SetMainLoopIsRunning(true);
    for (;;)
        RunMainLoopPass(program);
}

void RunMainLoopPass(const CProgramEntry& program)
{
    CPerformanceMonitor::BeginEverything();
    ProcessSystemEvents();
    const uint32_t wait = program.m_pMainLoopPass ? program.m_pMainLoopPass() : 0;
    CPerformanceMonitor::EndEverything();
    if (!EventPumpSleepsWhileInactive())
        WaitForNextMainLoopStep(wait);
}

void WaitForNextMainLoopStep(uint32_t micros)
{
    if (micros > 0)
        SleepForMicroseconds(micros);
}
