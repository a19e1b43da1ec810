// Writes each target's seed corpus, made by the engine's own writers, below the folder given
// (tools/fuzz --seeds writes tests/fuzz/corpus): <folder>/<target>/seed-<n>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"

// Expands the target list into one block per target, which lets that target's seed function fill
// an empty list of byte strings and then writes each string out as one binary file. The shared
// set-up runs first, since seed functions use engine code that may rely on its folders and fonts.
// A file of the same name is overwritten, but nothing is deleted: going from five seeds to three
// leaves seed-03 and seed-04 for the replay to read.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    OrbFuzz::Init();
    const std::filesystem::path root = argv[1];
    int written = 0;
// The braces give each expansion its own list and folder, so the names can repeat within main.
// Index 7 becomes seed-07, and the padding keeps name order equal to index order up to 99.
#define ORB_FUZZ_WRITE(name)                                                                                         \
    {                                                                                                                \
        OrbFuzz::CSeeds seeds;                                                                                       \
        ORB_FUZZ_SEEDS_NAME(name)(seeds);                                                                            \
        const std::filesystem::path folder = root / #name;                                                           \
        std::filesystem::create_directories(folder);                                                                 \
        for (size_t i = 0; i < seeds.size(); ++i) {                                                                  \
            char file[32];                                                                                           \
            std::snprintf(file, sizeof(file), "seed-%02zu", i);                                                      \
            std::ofstream(folder / file, std::ios::binary).write(seeds[i].data(), std::streamsize(seeds[i].size())); \
            ++written;                                                                                               \
        }                                                                                                            \
    }
    ORB_FUZZ_TARGETS(ORB_FUZZ_WRITE)
#undef ORB_FUZZ_WRITE
    std::printf("%d seeds written below %s\n", written, argv[1]);
    return 0;
}
