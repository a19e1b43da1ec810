// Brick benchmarks that run a laid field step by step until it settles: the counters they report
// (steps per run and microseconds per step) and the fuse chain that several of them time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/core/BrickBase.h"
#include "game/core/Playfield.h"
#include "game/core/Sprite.h"

inline void ReportPerStep(benchmark::State& state, long long steps, double seconds)
{
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["us_per_step"] = steps ? seconds * 1e6 / double(steps) : 0.0;
}

// Each iteration lays a fresh field with lay(playfield) (false: nothing was laid), lights the
// first brick's fuse and steps the brick list until it is empty or maxSteps ran; only the steps
// are timed.
template <class LayField>
void RunFuseChain(benchmark::State& state, LayField lay, int maxSteps)
{
    long long steps = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto playfield = std::make_unique<CPlayfield>();
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        if (!lay(*playfield) || bricks.GetCount() == 0) {
            state.SkipWithError("the style sheet made no bricks");
            break;
        }
        static_cast<CBrickBase*>(bricks.GetSprite(0)->GetAI())->SetFuse(0.0f);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int step = 0;
        while (bricks.GetCount() > 0 && step < maxSteps) {
            bricks.Update();
            ++step;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steps += step;
        state.PauseTiming();
        if (bricks.GetCount() != 0)
            state.SkipWithError("the chain did not reach every brick");
        playfield.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps, seconds);
}
