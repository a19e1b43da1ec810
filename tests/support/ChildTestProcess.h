// Runs the current test again in a child process of the same test binary: for runs that need a
// fresh process (the game keeps process-wide state) or several processes one after another.
// The child tells what it is to do from the variables it is given.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// This process's environment with the given entries ("NAME=value") in place of any of the same
// names: what a child is started with.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& given)
{
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& v : given)
            replaced = replaced || entry.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
        if (!replaced)
            variables.push_back(entry);
    }
    variables.insert(variables.end(), given.begin(), given.end());
    return variables;
}

// Starts this test in a child with the environment of this process, where the variables given
// ("NAME=value") replace any of the same names; the child's id, or -1.
inline pid_t SpawnThisTestInAChild(const std::vector<std::string>& given)
{
    std::vector<std::string> variables = EnvironmentWith(given);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char program[] = "/proc/self/exe";
    char* argv[] = {program, filter.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return child;
}

// Waits for the child; whether it ran to its end and passed.
inline bool ChildTestPassed(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
