// The worst levels a player can download, played by the whole game against the 16.7 ms frame: each
// hostile level (tests/support/HostileLevels.h: factory storms, self-copying makers, ball floods,
// deep container nests, fast-forward counts in the thousands, message storms, particle floods,
// doubling texts) read as a downloaded set's level, started on Normal at background detail 2 and
// played by the test player (tests/support/LevelPlay.h) for at least five seconds of game time and
// on until one of the caps on what a level holds (balls, bricks, shots, particles, objects made...)
// has stopped it, or a minute has passed (a level that multiplies nothing is as costly at five
// seconds as later); then 600 frames are timed, each one step (the game object's Update) and one
// draw (its Draw), as the main loop runs them. Reported per frame in microseconds (the step and
// the draw together), with counters: the mean step and draw ("step_us", "draw_us"), the worst step,
// draw and frame ("worst_step_ms", "worst_draw_ms", "worst_frame_ms"), the worst frame as a share
// of the 1/60 s frame ("frame_%"), the most the heap grew while the level played ("heap_MB") and
// how often the level was started again because it ended ("restarts"), the steps played before the
// timing ("warm_up_steps") and whether a cap on what the level holds was met by then ("held_cap").
// Each level runs with the game at 32 and at 16 bits, each depth in a process of its own since the
// game starts once per process; "--depth=32" or "--depth=16" runs one. No peer: no library plays
// this game's levels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DepthProcesses.h"
#include "HostileLevels.h"
#include "LevelPlay.h"
#include "game/core/PlayLimits.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kWarmUpSteps = 300;
constexpr int kMostWarmUpSteps = 3600;
constexpr int kFrames = 600;
unsigned int s_BitDepth = 32;

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_HostileLevel(benchmark::State& state, const hostile::CLevel& hostile)
{
    if (!levelplay::StartGame(s_BitDepth)) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::unique_ptr<CBrickLayout> level =
        levelplay::ReadLevel(reinterpret_cast<const uint8_t*>(hostile.m_Text.data()), hostile.m_Text.size());
    if (!level) {
        state.SkipWithError("the level does not read");
        return;
    }
    const size_t heapBefore = levelplay::HeapInUse();
    size_t heapMost = heapBefore;
    // A level the test player loses (or that ends itself) is started again, as a player starts
    // it again, outside the timed part; the restarts are counted.
    auto game = std::make_unique<levelplay::CLevelGame>(level.get());
    long long restarts = 0;
    auto keepPlaying = [&] {
        if (game->InGame())
            return;
        game.reset();
        game = std::make_unique<levelplay::CLevelGame>(level.get());
        ++restarts;
    };
    // The caps on what a level holds: once one stops the level, it costs what it will cost.
    auto heldCapMet = [] {
        for (const CPlayLimits::ECap cap :
             {CPlayLimits::eBalls, CPlayLimits::eSmallBalls, CPlayLimits::eBricks, CPlayLimits::eShots,
              CPlayLimits::ePowerUps, CPlayLimits::eEffectSprites, CPlayLimits::eParticleSystems,
              CPlayLimits::eParticles, CPlayLimits::eCreatures, CPlayLimits::eMadeObjects, CPlayLimits::eObjectsMade})
            if (CPlayLimits::WasReached(cap))
                return true;
        return false;
    };
    int warmUp = 0;
    for (; warmUp < kMostWarmUpSteps && (warmUp < kWarmUpSteps || !heldCapMet()); ++warmUp) {
        keepPlaying();
        game->Input();
        game->Update();
        game->Draw();
        heapMost = std::max(heapMost, levelplay::HeapInUse());
    }
    double stepSum = 0.0, drawSum = 0.0, worstStep = 0.0, worstDraw = 0.0, worstFrame = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        keepPlaying();
        if (!game->InGame()) {
            state.SkipWithError("the level does not start");
            break;
        }
        game->Input();
        const auto start = std::chrono::steady_clock::now();
        game->Update();
        const double step = MillisecondsSince(start);
        const auto drawn = std::chrono::steady_clock::now();
        game->Draw();
        const double draw = MillisecondsSince(drawn);
        state.SetIterationTime((step + draw) / 1000.0);
        stepSum += step;
        drawSum += draw;
        worstStep = std::max(worstStep, step);
        worstDraw = std::max(worstDraw, draw);
        worstFrame = std::max(worstFrame, step + draw);
        ++frames;
        heapMost = std::max(heapMost, levelplay::HeapInUse());
    }
    if (frames == 0)
        return;
    state.counters["step_us"] = stepSum * 1000.0 / double(frames);
    state.counters["draw_us"] = drawSum * 1000.0 / double(frames);
    state.counters["worst_step_ms"] = worstStep;
    state.counters["worst_draw_ms"] = worstDraw;
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["frame_%"] = 100.0 * worstFrame / kFrameMs;
    state.counters["heap_MB"] = double(heapMost - heapBefore) / 1048576.0;
    state.counters["restarts"] = double(restarts);
    state.counters["warm_up_steps"] = double(warmUp);
    state.counters["held_cap"] = heldCapMet() ? 1.0 : 0.0;
}

void RegisterCases()
{
    static const std::vector<hostile::CLevel> s_Levels = hostile::AllLevels();
    for (const hostile::CLevel& level : s_Levels)
        benchmark::RegisterBenchmark(("BM_HostileLevel/" + level.m_Name + "/" + std::to_string(s_BitDepth)).c_str(),
                                     [&level](benchmark::State& state) { BM_HostileLevel(state, level); })
            ->Iterations(kFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunEachDepthInAProcessOfItsOwn(argc, argv, [](unsigned int depth) {
        s_BitDepth = depth;
        RegisterCases();
    });
}
