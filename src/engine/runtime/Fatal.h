// The one road out of the process for fatal errors and system messages.
// Tests replace the exit handler so they can see the status instead of dying.
#pragma once

// Prints "SYSTEM MESSAGE: <title> ... <text>" on standard output and makes the host
// pointer visible. Never fails; ending the process is the caller's business.
void ShowSystemMessage(const char* title, const char* text);

// Called by ShowSystemMessage to show the host pointer; the platform layer installs it.
// Answers the previous hook.
using SystemMouseShowHook = void (*)();
SystemMouseShowHook SetSystemMouseShowHook(SystemMouseShowHook hook);

// Ends the process with the given status through the installed handler.
// A handler that returns is not allowed to let the caller continue: the process exits.
using FatalExitHandler = void (*)(int status);
[[noreturn]] void FatalExit(int status);
// Installs a handler (null restores the default, which calls exit). Returns the old one.
FatalExitHandler SetFatalExitHandler(FatalExitHandler handler);

// ShowSystemMessage followed by FatalExit(-1): the common ending for bad shipped data.
[[noreturn]] void FatalSystemMessage(const char* title, const char* text);
