// The playfield's effects on the shipped data. Effects: 2000 effect sprites of the shipped spark
// sequences (spawned through SpawnAnimatedEffectSprite, each with its play-once behaviour, a
// third of them tinted) take one step of the foreground list and one draw into an 800 x 600
// 32-bit frame. Burst: one spark burst of 1000 particles of the shipped "Ball Hit Brick"
// generator (its three weighted types) through SpawnSparks2, into an emptied list. Reported in
// microseconds. No peer: no library at hand spawns data-driven particle bursts of sprites with
// behaviour chains; the blits underneath are measured against pixman and SDL in BlitBench.
#include <benchmark/benchmark.h>

#include <random>

#include "ShippedData.h"
#include "game/core/EffectSpriteAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

constexpr int kEffects = 2000;
constexpr unsigned int kBurstParticles = 1000;

void UseShippedEffects()
{
    static bool s_Built = false;
    if (s_Built)
        return;
    s_Built = true;
    UseShippedData();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources", 0);
}

struct CEffectScene {
    CPlayfield m_Playfield;
    CFrame m_Target;

    CEffectScene()
    {
        UseShippedEffects();
        m_Target.Initialize(800, 600, 32);
        const char* sparks[] = {"Effects/Sparks/Spark Gold", "Effects/Sparks/Spark Teal", "Effects/Sparks/Spark Ice",
                                "ParticleBasicBlur"};
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(20.0f, 780.0f), y(20.0f, 580.0f), v(-0.5f, 0.5f);
        CColor tint(120, 220, 255, 255);
        for (int i = 0; i < kEffects; ++i) {
            CSequence* sequence = DefaultSequenceList.GetObject(sparks[i % 4]);
            const CFPoint at(x(random), y(random));
            const CFPoint velocity(v(random), v(random));
            // A slow animation, so every sprite lives through the whole run.
            m_Playfield.SpawnAnimatedEffectSprite(false, sequence, &at, nullptr, &velocity, nullptr, 0.001f,
                                                  i % 3 == 0 ? &tint : nullptr, 0.3f, 0.0f, 1.0f, 1.0f);
        }
    }
    CSpriteList& Effects() { return m_Playfield.m_EffectSpriteLists[CPlayfield::kEffectList3]; }
};

void EffectsStep2000(benchmark::State& state)
{
    CEffectScene scene;
    for (auto _ : state)
        scene.Effects().Update();
    state.counters["sprites"] = double(scene.Effects().GetCount());
}

void EffectsDraw2000(benchmark::State& state)
{
    CEffectScene scene;
    for (auto _ : state)
        scene.Effects().Draw(&scene.m_Target);
    benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
    state.counters["sprites"] = double(scene.Effects().GetCount());
}

void SparkBurst1000(benchmark::State& state)
{
    UseShippedEffects();
    CPlayfield playfield;
    CParticleGeneratorInfo* generator = ParticleGeneratorInfoList.GetObject("Ball Hit Brick");
    const unsigned int particles = generator->m_Particles;
    generator->m_Particles = kBurstParticles;
    CSpriteList& effects = playfield.m_EffectSpriteLists[CPlayfield::kEffectList3];
    const CFPoint centre(320.0f, 240.0f);
    NetRand.Seed(7);
    for (auto _ : state) {
        playfield.SpawnSparks2(&centre, CPlayfield::eSparksRectangle, 19.75f, 11.0f, 0.0f, generator, nullptr, nullptr,
                               nullptr, 1.0f, 1.0f);
        state.PauseTiming();
        if (effects.GetCount() != kBurstParticles)
            state.SkipWithError("the burst made another number of sparks");
        effects.Destroy();
        state.ResumeTiming();
    }
    generator->m_Particles = particles;
}

}  // namespace

BENCHMARK(EffectsStep2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectsDraw2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SparkBurst1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
