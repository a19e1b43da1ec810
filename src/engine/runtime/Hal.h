// Platform functions the engine reaches the host through: ticks, debug output, the
// program's folder and name, the stored command line and its options, quitting, opening
// documents, and a fixed-point division.
#pragma once

#include <cstdint>

class CJString;

// ---- Time and output ----

// Milliseconds since the platform layer started.
uint32_t GetSystemTickCount();
// The same tick count masked to its low 24 bits (0 .. 16777215): the clock of ambient
// animations, which wraps to 0 about every 4.7 hours.
uint32_t GetSystemTickCountForAmbientAnimation();

// The millisecond clock behind GetSystemTickCount. The platform layer installs its own
// (SDL's tick count); tests install a fake. Null restores the default (a monotonic clock
// counted from its first use). Returns the previous source.
using HalTickSource = uint32_t (*)();
HalTickSource HalSetTickSource(HalTickSource source);

// Prints "DEBUG: <text>" and a line feed on standard output.
void HalOutputDebugString(const char* text);

// (a * 2^shift) / b computed without overflow and truncated to 32 bits; -1 when b is 0
// (or when shift is outside 0..62).
int32_t divlong(int32_t a, int32_t b, int shift);

// ---- Program arguments and location ----

// The program's arguments as the platform entry received them (the vector is kept, not
// copied: it must live for the whole run). Setting them forgets a program folder found
// earlier.
void HalSetProgramArguments(int argc, char** argv);
int HalGetProgramArgumentCount();
char** HalGetProgramArgumentVector();

// The folder of the program (no trailing "/"), at most size - 1 characters plus the
// terminator. A program inside a "<Name>.app/Contents/MacOS" bundle folder answers the
// folder holding the bundle. Computed on the first success and kept. False when no
// arguments were recorded, the PATH search fails or the result does not fit.
bool GetProgramPath(char* buffer, int size);
// The file name part of the first program argument; false when no arguments were recorded.
bool GetProgramFileName(char* buffer, int size);
// Makes the program folder the working folder.
void SetCurrentDirectoryToProgramDirectory();

// ---- Stored command line ----

// The program path followed by the arguments, as the platform entry built it.
void HalSetCommandLine(const char* text);
// What the platform entry stores: the first argument (the program path), then each further
// argument after one blank. With no argument beyond the program path nothing is stored and
// the command line stays as it was.
void HalSetCommandLineFromArguments(int argc, char** argv);
// The stored command line (an empty text before HalSetCommandLine).
const char* HalGetCommandLine();

// Options are words such as "/exit" found anywhere in the command line, matched without
// regard to case; only the first occurrence counts.
// True when the option occurs followed by white space or the end of the line.
bool HalGetCommandLineIsOptionPresent(const char* option);
// The word after the first occurrence of the option (white space skipped; a word starting
// with a double quote runs to the next double quote, quotes not included). False when
// the option is absent or nothing follows it.
bool HalGetCommandLineWordAfterOption(const char* option, CJString* word);
// The word after the option as a decimal number, or defaultValue when there is no word.
int HalGetCommandLineNumberAfterOption(const char* option, int defaultValue);

// ---- Program control ----

// Asks the main loop to end the program. Goes through the installed quit hook (the
// platform layer posts its quit event); with no hook, a pending-quit flag is raised.
void QuitGame();
using HalQuitHook = void (*)();
HalQuitHook HalSetQuitHook(HalQuitHook hook);
// The pending-quit flag raised by QuitGame when no hook is installed.
bool HalIsQuitPending();
void HalClearQuitPending();

// Starting other programs is not supported here: always false.
bool LaunchProgram(const char* program, const char* arguments = nullptr);

// Opens a web address ("http://" or "https://") or a document of the game with the host's
// document opener. A document is a name relative to the game resources folder; it is
// copied into the user data folder (replacing an older copy) and the copy is opened.
// Rooted names and names holding ".." are refused. Always returns 0.
int OpenDocument(const char* name);
// OpenDocument telling whether the address or the copy was handed to the opener: false when
// the name was refused, the document could not be copied or no opener could be started.
bool HalOpenDocument(const char* name);

// The host's document opener: hands one address or path to it. The default starts
// "xdg-open" directly with that one argument (no shell) and does not wait for it.
// Returns the previous opener; null restores the default.
using HalDocumentOpener = bool (*)(const char* addressOrPath);
HalDocumentOpener HalSetDocumentOpener(HalDocumentOpener opener);
// The default opener, for an installed one that adds checks of its own.
bool HalDefaultDocumentOpener(const char* addressOrPath);

// Run by OpenDocument before opening anything: the platform layer installs a hook that
// leaves full-screen mode and tells the game (ChangedResolution). Null removes it. Answers
// the previous hook.
using HalLeaveFullScreenHook = void (*)();
HalLeaveFullScreenHook HalSetLeaveFullScreenHook(HalLeaveFullScreenHook hook);
