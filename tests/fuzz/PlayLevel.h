// The play fuzz targets' shared work: a level file from outside read as the game reads a level of
// a downloaded set, refused where the game refuses it, else played through the game's own step
// and draw (background detail 2) for a bounded number of steps by the test player, at the game's
// depth of the target (tests/support/LevelPlay.h). A level that stops the step from returning is
// a libFuzzer time-out; one that makes the game hold more than the memory bound of a level's play
// fails its promise; a fatal exit or a sanitizer's report is a finding.
#pragma once

#include <time.h>

#include "FuzzTarget.h"
#include "HostileLevels.h"
#include "LevelPlay.h"
#include "game/core/LevelBounds.h"
#include "game/core/PlayLimits.h"

namespace OrbPlayLevel {

// Steps each input plays: three seconds of game time, enough for makers, balls and scripts to
// multiply what they can.
constexpr unsigned int kSteps = 180;
// The processor time one step and its draw may take. A step of the optimised game at its caps
// takes under 15 ms; under the sanitizers and the fuzzer's coverage (which counts every pixel's
// comparisons) the heaviest hostile seeds take about a third of a second, on the 16-bit path's
// particles. A step over this is a finding: the level slows the game past answering. Processor
// time of this thread, so that a loaded machine does not count.
constexpr double kStepSeconds = 5.0;
// The whole input then takes up to a minute or two of a loaded machine, so these targets are run
// with a longer time-out than tools/fuzz's, which catches a step that never returns:
// `tools/fuzz play_level 600 -timeout=300 -max_len=1048576` (the length so that the hostile
// seeds, up to 800 KB, are read whole).

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline int Play(const uint8_t* data, size_t size, unsigned int depth)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    OrbFuzz::Require(levelplay::StartGame(depth), "the game starts");
    std::unique_ptr<CBrickLayout> level = levelplay::ReadLevel(data, size);
    if (!level)
        return 0;
    // A level past the bounds is refused as the game refuses it in a set.
    if (!IsLevelWithinBounds(*level, nullptr))
        return 0;
    const size_t heapBefore = levelplay::HeapInUse();
    size_t heapMost = heapBefore;
    {
        levelplay::CLevelGame game(level.get());
        for (unsigned int step = 0; step < kSteps && game.InGame(); ++step) {
            const double start = ThreadSeconds();
            game.Input();
            game.Update();
            game.Draw();
            OrbFuzz::Require(ThreadSeconds() - start <= kStepSeconds, "a step and its draw end within their time");
            heapMost = std::max(heapMost, levelplay::HeapInUse());
        }
    }
    OrbFuzz::Require(heapMost - heapBefore <= CPlayLimits::kMemoryBound,
                     "a level's play stays within its memory bound");
    return 0;
}

// The shipped levels whose scripts, factories, makers, particles and creatures play, and the
// hostile ones.
inline void Seeds(OrbFuzz::CSeeds& seeds)
{
    for (const char* level :
         {"Resources/Rounds/Vessa Shallows/Level 1.Orbalith", "Resources/Rounds/Korrin Deep/Level 1.Orbalith",
          "Resources/Rounds/Korrin Deep/Level 2.Orbalith", "Resources/Rounds/Korrin Deep/Level 3.Orbalith"})
        seeds.push_back(OrbFuzz::ReadHostFile(OrbFuzz::ShippedDataPath(level)));
    for (const hostile::CLevel& level : hostile::AllLevels())
        seeds.push_back(level.m_Text);
}

}  // namespace OrbPlayLevel
