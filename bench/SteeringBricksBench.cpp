// Magnets and rails moving together over a field of bricks, over a copy of the shipped data: 300
// normal bricks in rows 23 pixels apart; 12 pairs of magnets of one group, one of each pair above
// the field's middle and one below it, switched on pair by pair so that each pair flies together
// through the bricks between them; 26 rails in two rows under the field, launched upwards to
// destroy their columns on the way to the top. The brick list is stepped until no magnet or rail
// is left. Reported in microseconds per step. No peer: no library at hand keeps bricks that move
// and collide by these rules.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "GameClassCheckLists.h"
#include "ShippedData.h"
#include "StepRuns.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"

namespace {

constexpr int kColumns = 15, kFieldRows = 22, kMagnetRowA = 6, kMagnetRowB = 15, kPairs = 12;
constexpr int kRailRows = 2, kRailsPerRow = 13, kNormalBricks = 300;
constexpr float kDx = 40.0f, kDy = 23.0f;

void UseBenchData()
{
    UseShippedDataCopy("orb-steering-bench", [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "Resources/Brick Style Sheets/Bench");
        std::ofstream(folder / "Resources/Brick Style Sheets/Bench/Magnet.BrickStyleSheet.txt")
            << "CBrickStyleSheetMagnetic\n{\n\tPrimary Sequence=Bricks/Normal/Red\n\tMagnetic Group Name=Bench\n}\n";
        std::ofstream(folder / "Resources/Brick Style Sheets/Bench/Rail.BrickStyleSheet.txt")
            << "CBrickStyleSheetRail\n{\n\tPrimary Sequence=Bricks/Normal/Blue\n\tMove Direction=Move Up\n}\n";
    });
    static const bool s_Built = (BuildGameClassCheckLists(), true);
    (void)s_Built;
}

CBrickBase* Place(CPlayfield& playfield, unsigned int style, int column, int row)
{
    const CFPoint at(40.0f + kDx * float(column), 40.0f + kDy * float(row));
    CLayeredSprite* sprite = CBrickStyleSheetArray::Instance()->CreateNewBrickSpriteUsingStyleSheet(
        style, CBrickStyleSheetArray::eCopy, nullptr, &at);
    if (!sprite)
        return nullptr;
    playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
    return static_cast<CBrickBase*>(sprite->GetAI());
}

// The field, the magnets and the rails; answers the moving bricks (magnet pairs first).
std::vector<CBrickBase*> LayField(CPlayfield& playfield)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int normal = sheets->Find("Normal/Red");
    const unsigned int magnet = sheets->Find("Bench/Magnet");
    const unsigned int rail = sheets->Find("Bench/Rail");
    std::vector<CBrickBase*> moving;
    int normals = 0;
    for (int row = 0; row < kFieldRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const bool magnetCell = (row == kMagnetRowA || row == kMagnetRowB) && column >= 1 && column <= kPairs;
            if (!magnetCell && normals < kNormalBricks && Place(playfield, normal, column, row))
                ++normals;
        }
    for (int pair = 0; pair < kPairs; ++pair) {
        moving.push_back(Place(playfield, magnet, pair + 1, kMagnetRowA));
        moving.push_back(Place(playfield, magnet, pair + 1, kMagnetRowB));
    }
    for (int row = 0; row < kRailRows; ++row)
        for (int column = 0; column < kRailsPerRow; ++column)
            moving.push_back(Place(playfield, rail, column + 1, kFieldRows + row));
    return moving;
}

void BM_MagnetsAndRailsMovingOver300Bricks(benchmark::State& state)
{
    UseBenchData();
    long long steps = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto playfield = std::make_unique<CPlayfield>();
        const std::vector<CBrickBase*> moving = LayField(*playfield);
        for (CBrickBase* brick : moving)
            if (!brick) {
                state.SkipWithError("a bench style sheet is missing");
                return;
            }
        // Pair by pair: the second switched on launches both.
        for (CBrickBase* brick : moving)
            if (auto* magnet = TemplateSafeCast<CBrickMagnetic>(brick))
                magnet->WasHitByHitter(nullptr, CFPoint());
            else if (auto* rail = TemplateSafeCast<CBrickRail>(brick))
                rail->LaunchRail(CFPoint());
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        auto anyMoving = [&] {
            for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
                CBrickBase* brick = static_cast<CBrickBase*>(bricks.GetSprite(i)->GetAI());
                if (TemplateSafeCast<CBrickMagnetic>(brick) || TemplateSafeCast<CBrickRail>(brick))
                    return true;
            }
            return false;
        };
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int step = 0;
        for (; step < 1000; ++step) {
            bricks.Update();
            // The check is part of the measured work only as a list walk; the steps dominate.
            if (!anyMoving())
                break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steps += step + 1;
        state.PauseTiming();
        if (anyMoving())
            state.SkipWithError("magnets or rails were still moving after 1000 steps");
        playfield.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps, seconds);
}
BENCHMARK(BM_MagnetsAndRailsMovingOver300Bricks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
