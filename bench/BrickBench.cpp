// Bricks at play, over a copy of the shipped data. Tick: 1000 normal bricks with empty scripts
// (each restarts, updates and self-destructs its empty script root, animates its layer, drags and
// checks its fuse) in the playfield's brick list, one list update per step. Fuse chain: 300
// detonators 40 pixels apart in rows 24 pixels apart, each blasting its neighbours with a
// six-step fuse (0.1 s); the first is set off and the list is stepped until every brick is gone.
// Reported in microseconds per step. No peer: no library at hand keeps bricks, scripts or fuses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "GameClassCheckLists.h"
#include "ShippedData.h"
#include "StepRuns.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "runtime/File.h"

namespace {

// A temporary copy of the data folder with the bench's detonator style sheet, made once.
void UseBenchData()
{
    UseShippedDataCopy("orb-brick-bench", [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "Resources/Brick Style Sheets/Bench");
        std::ofstream(folder / "Resources/Brick Style Sheets/Bench/Detonator.BrickStyleSheet.txt")
            << "CBrickStyleSheetOnOff\n{\n\tPrimary Sequence=Bricks/Normal/Red\n\tX Radius=40\n\tY Radius=24\n"
               "\tDelay=0.1\n}\n";
    });
    static const bool s_Built = (BuildGameClassCheckLists(), true);
    (void)s_Built;
}

// Bricks of the style sheet in rows of columns, from (40, 40), spaced dx by dy.
void Lay(CPlayfield& playfield, const char* style, int count, int columns, float dx, float dy)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int index = sheets->Find(style);
    for (int i = 0; i < count; ++i) {
        const CFPoint at(40.0f + dx * float(i % columns), 40.0f + dy * float(i / columns));
        CLayeredSprite* sprite =
            sheets->CreateNewBrickSpriteUsingStyleSheet(index, CBrickStyleSheetArray::eCopy, nullptr, &at);
        if (sprite)
            playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
    }
}

void BM_TickOf1000BricksWithEmptyScripts(benchmark::State& state)
{
    UseBenchData();
    CPlayfield playfield;
    Lay(playfield, "Normal/Red", 1000, 40, 14.0f, 12.0f);
    CSpriteList& bricks = playfield.GetSimulationData()->m_Bricks;
    bricks.Update();  // the first step restarts every script
    // One iteration is one step.
    for (auto _ : state)
        bricks.Update();
}
BENCHMARK(BM_TickOf1000BricksWithEmptyScripts)->Unit(benchmark::kMicrosecond);

void BM_FuseChainThrough300Bricks(benchmark::State& state)
{
    UseBenchData();
    RunFuseChain(
        state,
        [](CPlayfield& playfield) {
            Lay(playfield, "Bench/Detonator", 300, 15, 40.0f, 24.0f);
            return true;
        },
        1000);
}
BENCHMARK(BM_FuseChainThrough300Bricks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
