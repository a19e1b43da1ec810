// Background creatures, in microseconds per game step. Flock: one 1/90 s update of 20, 100 and
// 300 boids (the plain n x n neighbour search) once the flock has settled into its flight, and
// their draw with the shipped boid art into an 800 x 600 32-bit frame. Seaweed: 20 strands of 6
// pieces with the shipped blade art, one host step (1/90 s) each, and their draw. Planets: each
// planet's shipped background made at detail level 2 on a playfield, its four sprite layers
// updated and drawn into an 800 x 600 frame as the playfield does per step. No peer: no library
// at hand runs these simulations or creatures, so the figures stand alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ShippedData.h"
#include "game/core/Backgrounds.h"
#include "game/core/Playfield.h"
#include "game/effects/BackgroundCreatures.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Jukebox.h"

namespace {

constexpr float kHostStep = 0.011111111f;

void UseShippedBackgrounds()
{
    static bool s_Built = false;
    if (s_Built)
        return;
    s_Built = true;
    UseShippedArt();
    // The definitions name their music in the jukebox's play list.
    CJukeBox::BuildPlayList();
    CBackgroundDefinitionList::Instance()->BuildObjectList("Background Definition", "Resources", 0);
}

CFrame& Target()
{
    static CFrame* s_pTarget = [] {
        auto* frame = new CFrame;
        frame->Initialize(800, 600, 32);
        return frame;
    }();
    return *s_pTarget;
}

// A flock of the shipped boids around the playfield's middle, flown for 5 s first so that the
// boids have found their neighbours.
std::unique_ptr<CFlockingSimulation> SettledFlock(unsigned int boids)
{
    UseShippedBackgrounds();
    CRand::GetLocalRand().Seed(7);
    auto flock = std::make_unique<CFlockingSimulation>();
    flock->SetSequenceIndex(DefaultSequenceList.FindNoFail("Backgrounds/Creatures/Boid"));
    flock->Initialize(boids, CPoint(318, 250), 220.0f, 70.0f, 20.0f, 0.5f, MM_2PI);
    for (int step = 0; step < 450; ++step)
        flock->Update(kHostStep);
    return flock;
}

void BM_FlockUpdate(benchmark::State& state)
{
    std::unique_ptr<CFlockingSimulation> flock = SettledFlock(unsigned(state.range(0)));
    for (auto _ : state) {
        flock->Update(kHostStep);
        benchmark::DoNotOptimize(flock->GetBoids().data());
    }
    state.counters["boids"] = double(state.range(0));
}
BENCHMARK(BM_FlockUpdate)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FlockDraw(benchmark::State& state)
{
    std::unique_ptr<CFlockingSimulation> flock = SettledFlock(unsigned(state.range(0)));
    CFrame& target = Target();
    for (auto _ : state) {
        flock->Draw(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlockDraw)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// Twenty strands of six pieces standing along the floor, swayed for 5 s first.
std::vector<std::unique_ptr<CSeaWeed>> SettledStrands()
{
    UseShippedBackgrounds();
    LocalRand.Seed(11);
    const unsigned int blade = DefaultSequenceList.FindNoFail("Backgrounds/Creatures/Seaweed");
    std::vector<std::unique_ptr<CSeaWeed>> strands;
    for (int i = 0; i < 20; ++i) {
        auto weed = std::make_unique<CSeaWeed>();
        weed->SetSequenceIndex(blade);
        weed->SetSequenceStartingAngleRadians(MM_PI);
        weed->Initialize(0.2f, 6, CPoint(20 + 30 * i, 598), 10.0f);
        strands.push_back(std::move(weed));
    }
    for (int step = 0; step < 450; ++step)
        for (auto& weed : strands)
            weed->Update(kHostStep);
    return strands;
}

void BM_SeaweedUpdate(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSeaWeed>> strands = SettledStrands();
    for (auto _ : state)
        for (auto& weed : strands)
            weed->Update(kHostStep);
}
BENCHMARK(BM_SeaweedUpdate)->Unit(benchmark::kMicrosecond);

void BM_SeaweedDraw(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSeaWeed>> strands = SettledStrands();
    CFrame& target = Target();
    for (auto _ : state) {
        for (auto& weed : strands)
            weed->Draw(&target, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SeaweedDraw)->Unit(benchmark::kMicrosecond);

// A planet's shipped background at detail level 2: its creatures made on a playfield of their own
// and run for 2 s before timing; each iteration is one game step of the four layers, updated and
// then drawn back to front.
void PlanetBackground(benchmark::State& state, const char* name)
{
    UseShippedBackgrounds();
    NetRand.Seed(3);
    LocalRand.Seed(4);
    CRand::GetLocalRand().Seed(5);
    CBackgroundDefinition* definition = CBackgroundDefinitionList::Instance()->FindByName(name);
    if (!definition) {
        state.SkipWithError("no such background");
        return;
    }
    CPlayfield playfield;
    definition->CreateBackgroundSprites(&playfield, 2);
    auto step = [&] {
        for (CSpriteList& list : playfield.m_EffectSpriteLists)
            list.Update();
    };
    for (int i = 0; i < 120; ++i)
        step();
    CFrame& target = Target();
    unsigned int creatures = 0;
    for (CSpriteList& list : playfield.m_EffectSpriteLists)
        creatures += list.GetCount();
    for (auto _ : state) {
        step();
        for (CSpriteList& list : playfield.m_EffectSpriteLists)
            list.Draw(&target);
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = double(creatures);
}
BENCHMARK_CAPTURE(PlanetBackground, VessaShallows, "Backgrounds/Vessa Shallows")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlanetBackground, KorrinDeep, "Backgrounds/Korrin Deep")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
