// The main of a benchmark that plays the whole game at both depths: the game starts once per
// process, so each depth runs in a child process of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Runs the benchmarks at 32 and then at 16 bits, or at the one depth "--depth=32" or "--depth=16"
// names, each in a child process that registers its cases with registerCases(depth) first.
// Returns the program's status: 1 on an argument the library does not know or a child that
// failed, 0 otherwise.
inline int RunEachDepthInAProcessOfItsOwn(int argc, char** argv, void (*registerCases)(unsigned int depth))
{
    benchmark::Initialize(&argc, argv);
    std::vector<unsigned int> depths = {32, 16};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth=32") == 0 || std::strcmp(argv[i], "--depth=16") == 0)
            depths = {unsigned(std::atoi(argv[i] + 8))};
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    for (unsigned int depth : depths) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            registerCases(depth);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            std::exit(0);
        }
        int childStatus = 0;
        if (waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
