// The particle systems of the backgrounds benchmark: 4 emitters, each holding 1000 live additive
// particles of the shipped soft blur art (500 a second living 2 s, scaled and faded by curves,
// spread over an 800 x 600 screen), stepped by 1/60 s and drawn into an 800 x 600 32-bit frame
// as the brick plug-in runs them. Reported in microseconds per step (update, draw, both).
// No peer: no library at hand runs curve-driven pooled emitters; the nearest for the drawing,
// pixman's transformed ADD composite, samples differently from the engine's transformed blit, so
// the two outputs cannot be checked equal and it is left out rather than quoted as a win.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ShippedData.h"
#include "game/core/OwnedArrays.h"
#include "game/effects/ParticleSystems.h"
#include "image/BlitX.h"
#include "image/Frame.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

constexpr unsigned int kEmitters = 4;
constexpr float kStep = 1.0f / 60.0f;

template <class C, class T>
void SetValues(C* owner, unsigned int C::*count, T* C::*items, std::initializer_list<T> values)
{
    OwnedArrayProperty(count)->SetCount(AsInstanceData(owner), unsigned(values.size()));
    unsigned int i = 0;
    for (const T& value : values)
        (owner->*items)[i++] = value;
}

struct CParticleScene {
    std::unique_ptr<CParticleSystem> m_pListed;
    std::vector<std::unique_ptr<CParticleSystem>> m_Emitters;
    CFrame m_Target;

    CParticleScene()
    {
        UseShippedArt();
        LocalRand.Seed(50);
        m_Target.Initialize(800, 600, 32);

        using S = CParticleSystem;
        using D = CParticleDefinition;
        m_pListed = std::make_unique<CParticleSystem>();
        m_pListed->ResetToDefault();
        SetValues(m_pListed.get(), &S::m_NumNumberToGenerateEachSecond, &S::m_NumberToGenerateEachSecondArray,
                  {500.0f});
        m_pListed->m_HowLongToGenerate = 1e6f;
        m_pListed->m_Speed = 120.0f;
        m_pListed->m_SpeedRange = 50.0f;
        CPolygon2D area;  // a wide band, so particles cover the screen
        for (const CFPoint& p : {CFPoint(-180, -120), CFPoint(180, -120), CFPoint(180, 120), CFPoint(-180, 120)})
            area.AddPoint(p.x, p.y, CPolygon2D::kNone);
        area.Close();
        m_pListed->SetPolygon(&area);
        auto* def = new CParticleDefinition;
        def->ResetToDefault();
        def->m_TimeToLive = 2.0f;
        def->m_Sequence = DefaultSequenceList.Find("ParticleBasicBlur");
        def->m_Gravity = 10.0f;
        SetValues(def, &D::m_NumScales, &D::m_ScaleArray, {0.6f, 1.4f});
        SetValues(def, &D::m_NumAlphas, &D::m_AlphaArray, {255.0f, 0.0f});
        def->RefreshAdditive();
        InsertOwned(m_pListed.get(), &S::m_NumParticleDefinitions, &S::m_pParticleDefinitionArray, 0u, def);

        const CFPoint centres[kEmitters] = {{200, 150}, {600, 150}, {200, 450}, {600, 450}};
        for (const CFPoint& centre : centres) {
            std::unique_ptr<CParticleSystem> emitter(
                static_cast<CParticleSystem*>(m_pListed->CloneObject(__FILE__, __LINE__)));
            emitter->ResetToDefault();
            emitter->SetDefinition(m_pListed.get());
            emitter->Activate();
            emitter->SetPosition(centre);
            m_Emitters.push_back(std::move(emitter));
        }
        // Settled: past one lifetime every emitter holds its full 1000.
        for (unsigned int i = 0; i < 180; ++i)
            Update();
    }
    void Update()
    {
        for (auto& emitter : m_Emitters)
            emitter->UpdateParticles(kStep);
    }
    void Draw()
    {
        for (auto& emitter : m_Emitters)
            emitter->Draw(&m_Target);
    }
    double Live() const
    {
        double n = 0;
        for (const auto& emitter : m_Emitters)
            n += emitter->GetNumActiveParticles();
        return n;
    }
};

void ParticleSystems4x1000Update(benchmark::State& state)
{
    CParticleScene scene;
    for (auto _ : state)
        scene.Update();
    state.counters["particles"] = scene.Live();
}

void ParticleSystems4x1000Draw(benchmark::State& state)
{
    CParticleScene scene;
    const uint32_t pixelsBefore = g_NumPixelsBlitted;
    for (auto _ : state)
        scene.Draw();
    benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
    state.counters["particles"] = scene.Live();
    // What the transformed blits underneath cover per step.
    state.counters["pixels"] = double(g_NumPixelsBlitted - pixelsBefore) / double(state.iterations());
}

void ParticleSystems4x1000Step(benchmark::State& state)
{
    CParticleScene scene;
    for (auto _ : state) {
        scene.Update();
        scene.Draw();
    }
    benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
    state.counters["particles"] = scene.Live();
}

}  // namespace

BENCHMARK(ParticleSystems4x1000Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleSystems4x1000Draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleSystems4x1000Step)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
