/*
 * Prints a system message, or ends the process, through two replaceable hooks kept in file-level
 * pointers. Each setter hands back the previous hook so a caller can restore it.
 */
#include "runtime/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace {
FatalExitHandler s_FatalExitHandler = nullptr;
void (*s_MouseShowHook)() = nullptr;
}  // namespace

void ShowSystemMessage(const char* title, const char* text)
{
    std::printf("SYSTEM MESSAGE: %s ... %s\n", title ? title : "", text ? text : "");
    std::fflush(stdout);
    if (s_MouseShowHook)
        s_MouseShowHook();
}

SystemMouseShowHook SetSystemMouseShowHook(SystemMouseShowHook hook)
{
    SystemMouseShowHook old = s_MouseShowHook;
    s_MouseShowHook = hook;
    return old;
}

FatalExitHandler SetFatalExitHandler(FatalExitHandler handler)
{
    FatalExitHandler old = s_FatalExitHandler;
    s_FatalExitHandler = handler;
    return old;
}

void FatalExit(int status)
{
    std::fflush(stdout);
    if (s_FatalExitHandler)
        s_FatalExitHandler(status);
    // Reached when no handler is set or when the handler returns, which keeps the noreturn
    // promise.
    std::exit(status);
}

void FatalSystemMessage(const char* title, const char* text)
{
    ShowSystemMessage(title, text);
    FatalExit(-1);
}
