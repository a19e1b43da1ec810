// Bricks that shoot, over a copy of the shipped data: 20 gun bricks of the shipped "Gun" style
// sheet in a row, each with a fire-projectile plug-in aiming at a point below it (a laser every
// 0.1 s in bursts of five with a 0.5-s pause), stepped for 600 steps: the brick list's update
// (scripts, aim, gun frames, firing) and the shot list's (the lasers flying and leaving).
// Reported in microseconds per step. No peer: no library at hand keeps bricks, scripts or shots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "GameClassCheckLists.h"
#include "ShippedData.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/powerups/BrickPlugInFireProjectile.h"

namespace {

constexpr int kGuns = 20;
constexpr int kSteps = 600;

void UseBenchData()
{
    UseShippedDataCopy("orb-gun-brick-bench");
    static const bool s_Built = (BuildGameClassCheckLists(), true);
    (void)s_Built;
}

// The guns in a row 30 pixels apart at y 80, each aiming at a point 300 pixels below and
// 100 to the right of it.
bool LayGuns(CPlayfield& playfield)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int gun = sheets->Find("Gun");
    if (gun == CVirtualArray::NotFound)
        return false;
    for (int i = 0; i < kGuns; ++i) {
        const CFPoint at(30.0f + 30.0f * float(i), 80.0f);
        CLayeredSprite* sprite =
            sheets->CreateNewBrickSpriteUsingStyleSheet(gun, CBrickStyleSheetArray::eCopy, nullptr, &at);
        if (!sprite)
            return false;
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        if (!brick)
            return false;
        auto* fire = new CBrickPlugInFireProjectile;
        fire->ResetToDefault();
        fire->m_NumberOfProjectilesToFire = 9999;
        fire->m_DelayBetweenEachFire = 0.1f;
        fire->m_DelayBetweenEachBurst = 0.5f;
        auto* aim = new CProjectileAngleAbsoluteAngle;
        aim->m_Angle = 1.2490458f;  // atan2(300, 100)
        delete fire->m_pDirection;
        fire->m_pDirection = aim;
        brick->GetScriptRoot()->AddPlugIn(fire);
        playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
    }
    return true;
}

void BM_TwentyGunBricksFiringOver600Steps(benchmark::State& state)
{
    UseBenchData();
    double seconds = 0.0;
    long long steps = 0;
    unsigned long long shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto playfield = std::make_unique<CPlayfield>();
        if (!LayGuns(*playfield)) {
            state.SkipWithError("no shipped gun style sheet");
            break;
        }
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        CSpriteList& lasers = playfield->GetSimulationData()->m_PlayerShots;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step) {
            bricks.Update();
            lasers.Update();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steps += kSteps;
        state.PauseTiming();
        for (int i = 0; i < kGuns; ++i)
            if (auto* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(unsigned(i))->GetAI()))
                if (auto* fire = static_cast<CBrickPlugInFireProjectile*>(
                        brick->HasPlugIn(CBrickPlugInFireProjectile::SGetClassInfo())))
                    shots += fire->m_Fired;
        playfield.reset();
        state.ResumeTiming();
    }
    state.counters["shots_fired"] = double(shots) / double(state.iterations());
    state.counters["us_per_step"] = steps ? seconds * 1e6 / double(steps) : 0.0;
}
BENCHMARK(BM_TwentyGunBricksFiringOver600Steps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
