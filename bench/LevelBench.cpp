// A round start of a 300-brick level over a copy of the shipped data: the brick layer (the
// shipped plotter) spawns the level's bricks (copies on new sprites, the background set), every
// brick sprite pre-caches its transformed frames (a third of the bricks are turned or scaled),
// and the plotter picks its first brick, once the level's art is loaded. Reported in
// milliseconds per round start. No peer: no library at hand keeps levels or lays bricks.
#include <benchmark/benchmark.h>

#include "ShippedData.h"
#include "ShippedLists.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "runtime/File.h"

namespace {

// A temporary copy of the data folder with its lists built, made once.
void UseBenchData()
{
    UseShippedDataCopy("orb-level-bench");
    static const bool s_Built = (BuildShippedLists(), true);
    (void)s_Built;
}

// 300 bricks of the four colours, the three-hit and the steel kinds in 20 rows of 15; every third
// brick turned by 30 degrees and every fifth scaled by 1.25.
void Fill(CBrickLayout& level)
{
    level.ResetToDefault();
    level.m_BackgroundType = CBackgroundDefinitionList::Instance()->Find("Backgrounds/Vessa Shallows");
    const char* styles[] = {"Normal/Red",    "Normal/Blue", "Normal/Green",
                            "Normal/Yellow", "Three Hit",   "Indestructible"};
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    for (int i = 0; i < 300; ++i) {
        CBrickBase* brick =
            sheets->CreateNewBrickAIUsingStyleSheet(sheets->Find(styles[i % 6]), CBrickStyleSheetArray::eCopy, nullptr);
        if (!brick)
            continue;
        brick->SetStartPositionInScreenSpace(CFPoint(38.5f + 40.0f * float(i % 15), 40.0f + 24.0f * float(i / 15)));
        if (i % 3 == 0)
            brick->m_Rotation = 0.5235988f;
        if (i % 5 == 0)
            brick->m_ScaleX = brick->m_ScaleY = 1.25f;
        level.AddBrick(brick);
    }
}

void BM_RoundStartOfA300BrickLevel(benchmark::State& state)
{
    UseBenchData();
    CPlayfield playfield;
    CBrickLayout level;
    Fill(level);
    if (level.GetNumBricks() != 300) {
        state.SkipWithError("the shipped style sheets are missing");
        return;
    }
    CBrickLayerKradonPloter plotter;
    playfield.m_pBrickLayer = &plotter;
    CSpriteList& bricks = playfield.GetSimulationData()->m_Bricks;
    // The first start loads the background's picture and the bricks' art: a round start after it
    // is what is measured.
    plotter.StartLayingBricks(&level, false);
    for (auto _ : state) {
        plotter.StartLayingBricks(&level, false);
        for (unsigned int i = 0; i < bricks.GetCount(); ++i)
            bricks.GetSprite(i)->PreCacheAllTransformedSpriteFrames();
        benchmark::DoNotOptimize(plotter.m_pTarget);
    }
    plotter.Cancel();
    state.counters["bricks"] = double(bricks.GetCount());
}
BENCHMARK(BM_RoundStartOfA300BrickLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
