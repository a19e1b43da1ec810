// Decorations at 800 x 600 over the shipped decal art: a composite rebuilt from scratch (100
// decals, plain and transformed, and 20 shapes blurred at radius 50, the blur caches made anew),
// the same rebuild with the blur caches kept (one decal moved), and a draw with the composite
// valid, which must cost one full-frame blit: its peer is the plain transparent-mask blit of the
// same composite frame (both outputs checked equal first).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "ShippedData.h"
#include "ShippedLists.h"
#include "blit/BlitTrans.h"
#include "game/core/Decorations.h"
#include "game/core/FrameSelectors.h"
#include "image/Frame.h"
#include "image/FrameList.h"

namespace {

const char* const kArt[] = {"Decorations/Coral Fan", "Decorations/Sea Shell", "Decorations/Kelp Frond"};

std::unique_ptr<CDecorationSet> MakeSet()
{
    UseShippedDataCopy("orb-decoration-bench");
    static const bool s_Built = (BuildShippedLists(), true);
    (void)s_Built;
    auto set = std::make_unique<CDecorationSet>();
    set->ResetToDefault();
    for (int i = 0; i < 100; ++i) {
        auto* decal = new CDecal;
        decal->ResetToDefault();
        auto* frame = static_cast<CFrameFrameSelector*>(decal->m_pImageSource);
        frame->SetImageByName(CJString(kArt[i % 3]));
        decal->SetPositionXY(float(40 + (i * 53) % 720), float(40 + (i * 97) % 520));
        // Every other decal is turned and scaled (the transformed blit), the rest plain.
        if (i % 2) {
            decal->m_Rotation = float((i * 37) % 360);
            decal->m_ScaleX = decal->m_ScaleY = 0.6f + float(i % 5) * 0.2f;
        }
        set->Add(decal);
    }
    for (int i = 0; i < 20; ++i) {
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        shape->SetPositionXY(float(60 + (i * 131) % 680), float(60 + (i * 71) % 480));
        shape->m_BlurRadius = 50.0f;
        set->Add(shape);
    }
    return set;
}

void BM_CompositeRebuildFromScratch(benchmark::State& state)
{
    std::unique_ptr<CDecorationSet> set = MakeSet();
    CDecoration::CDrawParams params;
    for (auto _ : state) {
        set->DeleteCacheFrame();
        benchmark::DoNotOptimize(set->GetCompositFrame(&params));
    }
}

void BM_CompositeRebuildWithBlurCachesKept(benchmark::State& state)
{
    std::unique_ptr<CDecorationSet> set = MakeSet();
    CDecoration::CDrawParams params;
    set->GetCompositFrame(&params);
    CDecoration* moved = set->GetDecoration(0);
    float step = 1.0f;
    for (auto _ : state) {
        moved->Move(step, 0.0f);
        step = -step;
        benchmark::DoNotOptimize(set->GetCompositFrame(&params));
    }
}

// The valid draw and its peer draw into targets that start alike each time.
struct CDrawCase {
    std::unique_ptr<CDecorationSet> m_Set = MakeSet();
    CFrame m_Target;
    CFrame m_Clean;
    CDrawCase()
    {
        m_Clean.Initialize(800, 600, 32);
        m_Clean.Fill(CColor(20, 60, 90, 255));
        m_Target.Initialize(800, 600, 32);
        CDecoration::CDrawParams params;
        m_Set->GetCompositFrame(&params);
    }
    void Reset() { std::memcpy(m_Target.GetBuffer(), m_Clean.GetBuffer(), size_t(800) * 600 * 4); }
};

CDrawCase& Case()
{
    static CDrawCase s_Case;
    static const bool s_Checked = [] {
        s_Case.Reset();
        s_Case.m_Set->Draw(&s_Case.m_Target);
        std::vector<unsigned char> ours(s_Case.m_Target.GetBuffer(), s_Case.m_Target.GetBuffer() + 800 * 600 * 4);
        s_Case.Reset();
        s_Case.m_Target.Blit(s_Case.m_Set->GetCachedComposite(), 0, 0, &BlitTrans);
        if (std::memcmp(ours.data(), s_Case.m_Target.GetBuffer(), ours.size()) != 0) {
            std::fprintf(stderr, "DecorationBench: the valid draw and the plain blit differ\n");
            std::abort();
        }
        return true;
    }();
    (void)s_Checked;
    return s_Case;
}

void BM_ValidDraw(benchmark::State& state)
{
    CDrawCase& c = Case();
    const unsigned int rebuilds = c.m_Set->GetRebuildCount();
    for (auto _ : state) {
        state.PauseTiming();
        c.Reset();
        state.ResumeTiming();
        c.m_Set->Draw(&c.m_Target);
    }
    if (c.m_Set->GetRebuildCount() != rebuilds)
        state.SkipWithError("the composite was rebuilt");
}

void BM_PeerPlainFullFrameBlit(benchmark::State& state)
{
    CDrawCase& c = Case();
    for (auto _ : state) {
        state.PauseTiming();
        c.Reset();
        state.ResumeTiming();
        c.m_Target.Blit(c.m_Set->GetCachedComposite(), 0, 0, &BlitTrans);
    }
}

}  // namespace

BENCHMARK(BM_CompositeRebuildFromScratch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeRebuildWithBlurCachesKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPlainFullFrameBlit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
