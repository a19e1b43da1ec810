// The process entry over SDL 1.2: the stored arguments and command line, SDL's start-up, the
// crash handler, the program folder, the game's set-up and the endless main loop; and the
// platform's answers to the hooks the lower areas leave (ticks, quitting, documents, the
// system pointer, event pumping during long work, the screen's brightness).
#pragma once

// What the entry runs: the game's set-up (inside the load-order session "Setup Game") and one
// pass of the main loop after the event pump.
struct CProgramEntry {
    void (*m_pSetupGame)();
    void (*m_pMainLoopPass)();
};

// Steps of the entry before the game: stores the arguments and the command line, starts SDL
// with video and joystick (on failure prints "ERROR: SDL_Init() failed: <reason>" on the error
// stream and answers 1), installs the crash handler for SIGSEGV, SIGILL and SIGBUS, makes the
// program's folder the working folder and installs the platform hooks. Answers 0.
int PlatformStartup(int argc, char** argv);

// PlatformStartup, then the game's set-up inside the load-order session "Setup Game"; answers
// the start-up's status.
int RunEntryUntilMainLoop(int argc, char** argv, const CProgramEntry& program);
// The main loop, for ever: the performance monitor's frame, the event pump, one pass.
[[noreturn]] void RunMainLoop(const CProgramEntry& program);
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
