// The one place where SDL's events enter the engine: the event pump, the key translation to
// PC scan codes and typed characters, the system shortcuts, double clicks, and the platform
// part of the keyboard and mouse (key names, key repeat, pointer warp, cursor and grab).
#pragma once

#include <cstdint>

// What the pump hands its events to. The application frame installs the sink that feeds the
// keyboard and mouse state and reaches the game object; with no sink installed events are
// drained and dropped.
class CSystemEventSink {
public:
    virtual ~CSystemEventSink() = default;

    // Whether a game object exists.
    virtual bool HasGame() = 0;
    // The pump's active state changed: tell the game, flush the keyboard without pumping and
    // reset the frame-rate meters. Called only while a game object exists.
    virtual void ApplicationActiveChanged(bool active) = 0;
    // The sound device follows the active state (muted while inactive).
    virtual void SoundStateForAppState(bool active) = 0;
    // The screen mode changed (full screen toggled): the game resizes its buffers.
    virtual void ResolutionChanged() = 0;

    // Keyboard state: engine key codes 0..511 and typed characters 1..255.
    virtual void KeyDown(unsigned int code) = 0;
    virtual void KeyUp(unsigned int code) = 0;
    virtual void CharacterTyped(unsigned int character) = 0;

    // Mouse state: absolute position, button mask (1 left, 2 right, 4 middle), double-click
    // bits, wheel steps (positive up), the window lock and the engine cursor's visibility.
    virtual void MouseMoved(int x, int y) = 0;
    virtual unsigned int ReadMouseButtons() = 0;
    virtual void SetMouseButtons(unsigned int mask) = 0;
    virtual void MouseDoubleClicked(unsigned int bits) = 0;
    virtual void MouseWheel(float delta) = 0;
    virtual bool IsMouseLockedToWindow() = 0;
    virtual void UnlockMouseFromWindow() = 0;
    virtual void SetMouseVisible(bool visible) = 0;

    // Whether the pump may sleep while the application is inactive: a game with a window open.
    virtual bool ShouldSleepWhileInactive() = 0;

    // The quit path before the process ends: stop every sound, mark the game as shutting down,
    // and (after SDL is shut down) delete the game object.
    virtual void StopAllSoundsForQuit() = 0;
    virtual void DeleteGameForQuit() = 0;
};

// Installs the sink (null removes it); answers the previous one.
CSystemEventSink* SetSystemEventSink(CSystemEventSink* sink);
CSystemEventSink* GetSystemEventSink();

// Drains every pending SDL event, then returns (after a 50 ms sleep when
// EventPumpSleepsWhileInactive, through the sleep of runtime/PerformanceCounter.h). A quit
// event ends the process with status 0 once the main loop runs; one that arrives earlier
// (while the game is being set up) is kept and carried out by the first pump call after the
// main loop has started, so a half-built game is never deleted. An expose (the window was
// uncovered) shows the screen's whole picture again. While the screen holds the game
// for a fade (CScreenFrame::HoldForGammaFadeDown) it leaves the events queued.
void ProcessSystemEvents();

// The quit path, now: stops every sound, marks the game as shutting down, shuts SDL down,
// deletes the game object, makes the saves registered for the program's end, flushes the
// output and ends the process with status 0.
void QuitProcessNow();

// The main loop tells the pump that the game object is complete and the loop is running.
void SetMainLoopIsRunning(bool running);
bool GetMainLoopIsRunning();
// True when a quit event arrived before the main loop ran and waits to be carried out.
bool IsQuitPendingFromEventPump();

// The pump's own view of the active state (false until the first focus event).
bool GetEventPumpAppIsActive();
// Whether the pump pauses after draining its events: the main loop runs, the application is
// inactive in the pump's view and the sink reports a game that may sleep (a window is open). The
// pause spares the processor while nobody plays; the game's set-up pumps to stay responsive and
// is never paused by it (a program started behind another window would load the slower).
bool EventPumpSleepsWhileInactive();
// Puts the pump back to its start state (inactive, no double-click history); for tests.
void ResetEventPumpState();

// How the process ends on the quit path: _exit(status) by default. Tests install their own.
using CProcessExitFunction = void (*)(int status);
CProcessExitFunction SetProcessExitFunction(CProcessExitFunction function);

// The active state SDL reports: both the application-active and the input-focus bits.
bool IsSDLApplicationActive();

// ---- Key translation ----

// The engine key code of an SDL key symbol: the PC set-1 make code, 256 added for keys sent
// with the E0 prefix; 0 for a symbol without one.
unsigned int TranslateSDLKeyToKeyCode(unsigned int sdlKey);
// The fixed typed code of a special key (Backspace 8, Page Up 7, F1 31 ...), or 0.
unsigned int GetSpecialKeyCharacterCode(unsigned int sdlKey);
// The display name of an engine key code (SDL's name of the first symbol the name table holds
// for it), or null.
const char* GetPlatformKeyName(unsigned int code);
// The key repeat of the event pump: a held key is pressed again after 500 ms, then every 30 ms,
// until its key-up, the loss of the input focus or the press of another key.
constexpr unsigned int kKeyRepeatDelayMs = 500;
constexpr unsigned int kKeyRepeatIntervalMs = 30;

// ---- Pointer ----

void PlatformWarpMouse(int x, int y);
void PlatformShowSystemMouse(bool show);
// Whether the game has hidden the system pointer.
bool PlatformSystemMouseIsHidden();
void PlatformGrabInput(bool grab);
