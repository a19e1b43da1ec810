// Test helper: turns the engine's fatal exit into a C++ exception the test can catch,
// together with what the engine printed on standard output meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/Fatal.h"

struct FatalExitCaught {
    int status;
};

struct FatalResult {
    bool exited = false;
    int status = 0;
    std::string output;  // standard output printed during the call
};

// Runs fn; if it ends the process through FatalExit, reports the status instead.
inline FatalResult CatchFatal(const std::function<void()>& fn)
{
    FatalResult r;
    auto old = SetFatalExitHandler([](int status) { throw FatalExitCaught{status}; });
    testing::internal::CaptureStdout();
    try {
        fn();
    } catch (const FatalExitCaught& e) {
        r.exited = true;
        r.status = e.status;
    }
    r.output = testing::internal::GetCapturedStdout();
    SetFatalExitHandler(old);
    return r;
}
