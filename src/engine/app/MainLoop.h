// The main loop and what connects the platform layer to the application frame: the event sink
// that feeds the keyboard and mouse and reaches the game object, the hooks the lower areas
// leave for the application frame, and the program's entry routine.
#pragma once

#include <cstdint>

// Installs the application frame's answers to the lower areas' hooks: the event sink of the
// pump, the message bus behind CMessage::Broadcast, the keyboard hook of the cheat codes, the
// frames' error display (the game object's ShowErrorMessage) and the mouse position the font
// overlay reads. Safe to call more than once.
void InstallApplicationHooks();
// The sink installed into the event pump, and the frames' error display: the hooks' values.
class CSystemEventSink;
CSystemEventSink* GetApplicationEventSink();
void ShowFrameErrorMessage(const char* text);

// One pass of the main loop after the event pump: reports a change of SDL's active state to
// the game and the sound device, then runs the scheduler when the game is active (or asks to
// update in the background). Answers the microseconds until the scheduler's next update is due
// (CGameBase::GetMicrosecondsUntilNextUpdate), 0 when the scheduler did not run.
uint32_t MainLoopPass();

// The program's entry routine: the application hooks, then the platform entry with the game's
// set-up and the main loop. Answers 1 when SDL cannot start; otherwise never returns.
int RunGame(int argc, char** argv, void (*setupGame)());

// Everything RunGame does before the main loop (the platform start-up and the game's set-up
// inside the load-order session "Setup Game"); answers the platform start-up's status. For
// tests of the start-up.
int RunGameStartup(int argc, char** argv, void (*setupGame)());
