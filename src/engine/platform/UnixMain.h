// The process entry over SDL 1.2: the stored arguments and command line, SDL's start-up, the
// crash handler, the program folder, the game's set-up and the endless main loop with its wait
// for the next step; and the platform's answers to the hooks the lower areas leave (ticks,
// quitting, documents, the system pointer, event pumping during long work, the screen's
// brightness).
#pragma once

#include <cstdint>

// What the entry runs: the game's set-up (inside the load-order session "Setup Game") and one
// pass of the main loop after the event pump. The pass answers the microseconds of the
// performance counter until its next step is due (0: no wait).
struct CProgramEntry {
    void (*m_pSetupGame)();
    uint32_t (*m_pMainLoopPass)();
};

// The way SDL shows the software screen, chosen before SDL starts: SDL 2's software renderer
// into the window's own image (SDL_RENDER_DRIVER "software", SDL_FRAMEBUFFER_ACCELERATION "0"),
// scaled to a full screen by the nearest pixel (SDL12COMPAT_SCALE_METHOD "nearest"); each unless
// the environment names another already.
void ChoosePresentingPath();
// Whether SDL chose a video driver that shows nothing on any screen ("offscreen", "dummy")
// without being asked for it by name (asked: the environment's SDL_VIDEODRIVER, null when unset):
// SDL 2 falls back to its offscreen driver where it reaches no display.
bool VideoDriverShowsNothingUnasked(const char* chosen, const char* asked);
// Steps of the entry before the game: chooses the presenting path, stores the arguments and the
// command line, starts SDL with video and joystick (on failure prints "ERROR: SDL_Init() failed:
// <reason>" on the error stream and answers 1; on a driver that shows nothing unasked prints
// "ERROR: no display: ..." there and answers 1), installs the crash handler for SIGSEGV, SIGILL
// and SIGBUS, makes the program's folder the working folder and installs the platform hooks.
// Answers 0.
int PlatformStartup(int argc, char** argv);

// PlatformStartup, then the game's set-up inside the load-order session "Setup Game"; answers
// the start-up's status.
int RunEntryUntilMainLoop(int argc, char** argv, const CProgramEntry& program);
// The main loop, for ever: RunMainLoopPass again and again.
[[noreturn]] void RunMainLoop(const CProgramEntry& program);
// One pass of the main loop: the performance monitor's frame around the event pump and the
// program's pass, then the wait the pass asked for, unless the event pump's pause while the
// application is inactive paces the loop. Events that arrive during the wait are handled by the
// next pass's pump, before its update.
void RunMainLoopPass(const CProgramEntry& program);
// The main loop's wait until its next step is due, in microseconds of the performance counter:
// one sleep of that length through the replaceable sleep (runtime/PerformanceCounter.h), nothing
// for 0. A sleep overruns by the timer slack and the scheduler's latency; the game's scheduler
// carries the overrun into its next pass (it updates by the fixed step and asks for a shorter
// wait), so the steps keep their rate without the processor watching the counter.
void WaitForNextMainLoopStep(uint32_t micros);
// The whole entry: both of the above. Answers 1 only when SDL cannot start; otherwise the
// process ends inside the event pump.
int SDL_main(int argc, char** argv, const CProgramEntry& program);

// The handler of fatal signals: shuts SDL down, prints "<program>: crashed with signal <n>"
// and aborts; a signal while handling one returns at once.
void CrashCatcher(int signalNumber);

// Whether files can be created in the folder: a file of a fresh unique name is created
// exclusively and removed again, so no file already there is ever touched.
bool PlatformProbeFolderWritable(const char* folder);

// ---- The platform's hooks ----
// Installs every hook below into the lower areas.
void InstallPlatformHooks();
// Milliseconds from SDL's tick count.
unsigned int PlatformTickSource();
// Posts a quit event (an all-zero event of type 12).
void PlatformQuit();
// Opens an address or document with the desktop's opener; refused (false) where there is no
// desktop (SDL's dummy video driver).
bool PlatformDocumentOpener(const char* addressOrPath);
// Leaves full-screen mode before another program takes the display.
void PlatformLeaveFullScreen();
// Shows the system pointer (a system message is about to be read).
void PlatformShowSystemMouseForMessage();
