// Bricks acting on their neighbours, over a copy of the shipped data, in microseconds per step.
// Spreading change: 300 green bricks 40 pixels apart in rows 24 pixels apart; the first changes
// into a three-hit brick with spreading, and the list is stepped until every brick has changed
// (waves 0.1 s apart, each brick replaced once). Exploder chain: 300 shipped exploders in the same
// grid (their ellipse of 48 x 27 reaches the four neighbours, their fuse is six steps); the first
// is destroyed and the list is stepped until every brick is gone. Beside it, the same chain
// through 300 on/off detonators of the same reach and fuse, the kind that chained before the
// exploder existed. No library outside the game keeps bricks, scripts or fuses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "GameClassCheckLists.h"
#include "ShippedData.h"
#include "StepRuns.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/script/BrickPlugInKinds.h"

namespace {

void UseBenchData()
{
    UseShippedDataCopy("orb-brick-chain-bench", [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "Resources/Brick Style Sheets/Bench");
        std::ofstream(folder / "Resources/Brick Style Sheets/Bench/Detonator.BrickStyleSheet.txt")
            << "CBrickStyleSheetOnOff\n{\n\tPrimary Sequence=Bricks/Normal/Red\n\tX Radius=40\n\tY Radius=24\n"
               "\tDelay=0.1\n}\n";
    });
    static const bool s_Built = (BuildGameClassCheckLists(), true);
    (void)s_Built;
}

// 300 bricks of the style in rows of 15, from (40, 40), 40 by 24 apart.
void Lay(CPlayfield& playfield, const char* style)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int index = sheets->Find(style);
    for (int i = 0; i < 300; ++i) {
        const CFPoint at(40.0f + 40.0f * float(i % 15), 40.0f + 24.0f * float(i / 15));
        if (CLayeredSprite* sprite =
                sheets->CreateNewBrickSpriteUsingStyleSheet(index, CBrickStyleSheetArray::eCopy, nullptr, &at))
            playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
    }
}

unsigned int CountStyle(CSpriteList& bricks, unsigned int style)
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        if (auto* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(i)->GetAI()))
            count += brick->GetStyleSheetIndex() == style;
    return count;
}

void BM_SpreadingChangeThrough300Bricks(benchmark::State& state)
{
    UseBenchData();
    const unsigned int threeHit = CBrickStyleSheetArray::Instance()->Find("Three Hit");
    long long steps = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto playfield = std::make_unique<CPlayfield>();
        Lay(*playfield, "Normal/Green");
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        if (bricks.GetCount() != 300) {
            state.SkipWithError("the green style sheet made no bricks");
            break;
        }
        static_cast<CBrickBase*>(bricks.GetSprite(0)->GetAI())
            ->GetScriptRoot()
            ->AddPlugIn(CBrickPlugInChangeBrick::Create(0.0f, threeHit, false, true, 0, 0, 0));
        state.ResumeTiming();
        int step = 0;
        // Only the steps are timed; the count of changed bricks between them is not.
        while (step < 2000) {
            const auto start = std::chrono::steady_clock::now();
            bricks.Update();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++step;
            if (CountStyle(bricks, threeHit) == 300)
                break;
        }
        steps += step;
        state.PauseTiming();
        if (CountStyle(bricks, threeHit) != 300)
            state.SkipWithError("the change did not reach every brick");
        playfield.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps, seconds);
}
BENCHMARK(BM_SpreadingChangeThrough300Bricks)->Unit(benchmark::kMillisecond);

void ChainThrough300(benchmark::State& state, const char* style)
{
    UseBenchData();
    RunFuseChain(
        state,
        [style](CPlayfield& playfield) {
            Lay(playfield, style);
            return playfield.GetSimulationData()->m_Bricks.GetCount() == 300;
        },
        2000);
}

void BM_ChainReactionThrough300Exploders(benchmark::State& state) { ChainThrough300(state, "Exploder"); }
BENCHMARK(BM_ChainReactionThrough300Exploders)->Unit(benchmark::kMillisecond);

void BM_ChainReactionThrough300Detonators(benchmark::State& state) { ChainThrough300(state, "Bench/Detonator"); }
BENCHMARK(BM_ChainReactionThrough300Detonators)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
