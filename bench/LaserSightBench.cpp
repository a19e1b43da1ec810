// Laser sights on the shipped data: ten balls heading down at different courses over two ships,
// each carrying a sight faded in with the shipped "Laser Sight" settings (the textured beam with
// its end caps). Trace: the ten sights' simulation-step work (the path down off the walls, the
// ship hit test, the path back up, the tallies). Draw: the ten traced paths drawn into an
// 800 x 600 32-bit frame, in the shipped textured style and in the thin-line style. Reported in
// microseconds. No peer: no library at hand draws a textured, corner-cut beam with end caps along
// a path; PlainLines draws the same ten paths as the engine's one-pixel aliased lines, a floor
// for the work rather than a peer (its output differs by design, so it is not compared).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ShippedData.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

constexpr int kSights = 10;

// A ship-sized solid bar for the hit test, as tall as the shipped ship with its shield.
CSequence* ShipArt()
{
    static CSequence* s_Art = [] {
        auto* sequence = new CSequence;
        auto* frame = new CFrame;
        frame->Initialize(60, 30, 32);
        frame->Fill(CColor(90, 160, 220, 255));
        frame->SetUpperLeftOffset(-30, -15);
        sequence->AddFrame(frame, false, false);
        return sequence;
    }();
    return s_Art;
}

struct CSightScene {
    CPlayfield m_Playfield;
    CFrame m_Target;
    std::vector<CPowerUpLaserSight*> m_Sights;

    explicit CSightScene(bool thinLine)
    {
        UseShippedArt();
        m_Target.Initialize(800, 600, 32);
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        for (unsigned int i = 0; i < 2; ++i) {
            auto* ship = new CLayeredSprite;
            ship->SetPosition(200.0f + 250.0f * float(i), 560.0f);
            ship->AddLayer(ShipArt());
            data->m_PlayerShips.AddToEnd(ship);
        }
        const unsigned int ballArt = DefaultSequenceList.FindNoFail("Ball");
        for (int i = 0; i < kSights; ++i) {
            auto* sprite = new CLayeredSprite;
            const CFPoint at(60.0f + 55.0f * float(i), 120.0f + 25.0f * float(i % 4));
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            auto* ball = new CBallAI;
            ball->Initialize(sprite, nullptr, false);
            ball->m_ArtIndex = ballArt;
            ball->ReselectPropertSpriteArt();
            // Aimed at a ship (a sight that misses by far is hidden among three or more), off
            // the middle so that it returns at an angle, a third of them by way of the left and a
            // third by way of the right wall.
            const float shipX = 200.0f + 250.0f * float(i % 2) + 8.0f * float(i % 5 - 2);
            const float aimX = i % 3 == 1 ? 44.0f - shipX : i % 3 == 2 ? 1228.0f - shipX : shipX;
            CFPoint course(aimX - at.x, 540.0f - at.y);
            course.Normalize();
            sprite->m_Velocity = course * 4.0f;
            ball->m_LastTouchedByPlayer = unsigned(i % 2);
            data->m_BallListA.AddToEnd(sprite);
            auto* sight = new CPowerUpLaserSight;
            sight->m_LaserTextureImage = DefaultFrameList.FindNoFail("Power Ups/Laser Texture");
            sight->m_LaserEndCapImage = DefaultFrameList.FindNoFail("Power Ups/Laser End Cap");
            sight->m_LaserTexturePhase = 25.0f;
            if (thinLine) {
                sight->m_LaserTextureImage = 0;
                sight->m_DrawSingleLineLaser = true;
            }
            ball->AddPlugIn(sight, true, false);
            sight->m_FadeCountdown = 0.0f;  // settled: faded in
            m_Sights.push_back(sight);
        }
        // Settled: last step's tallies are in.
        Trace();
        Trace();
    }
    void Trace()
    {
        for (CPowerUpLaserSight* sight : m_Sights)
            sight->Update(nullptr);
        CPowerUpLaserSight::DoEndOfUpdateProcessing();
    }
    void Draw()
    {
        CBallPlugIn::CDrawParams params;
        params.m_pFrame = &m_Target;
        for (CPowerUpLaserSight* sight : m_Sights)
            sight->DrawBackgroundEffects(&params);
    }
    bool AllShown() const
    {
        for (const CPowerUpLaserSight* sight : m_Sights)
            if (!sight->m_PathComplete || !sight->SightIsVisible())
                return false;
        return true;
    }
};

void BM_TenSightsTrace(benchmark::State& state)
{
    CSightScene scene(false);
    if (!scene.AllShown()) {
        state.SkipWithError("a sight is not shown");
        return;
    }
    for (auto _ : state)
        scene.Trace();
}

void BM_TenSightsDrawTextured(benchmark::State& state)
{
    CSightScene scene(false);
    if (!scene.AllShown()) {
        state.SkipWithError("a sight is not shown");
        return;
    }
    for (auto _ : state) {
        scene.Draw();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
}

void BM_TenSightsDrawThinLine(benchmark::State& state)
{
    CSightScene scene(true);
    if (!scene.AllShown()) {
        state.SkipWithError("a sight is not shown");
        return;
    }
    for (auto _ : state) {
        scene.Draw();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
}

// The floor: the same ten paths as one-pixel aliased lines.
void BM_TenPathsPlainLines(benchmark::State& state)
{
    CSightScene scene(false);
    const CColor red(255, 74, 74, 255);
    for (auto _ : state) {
        for (const CPowerUpLaserSight* sight : scene.m_Sights)
            for (unsigned int i = 0; i + 1 < sight->m_Path.GetCount(); ++i)
                scene.m_Target.Line(int(sight->m_Path[i].x), int(sight->m_Path[i].y), int(sight->m_Path[i + 1].x),
                                    int(sight->m_Path[i + 1].y), red);
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
}

}  // namespace

BENCHMARK(BM_TenSightsTrace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenSightsDrawTextured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenSightsDrawThinLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenPathsPlainLines)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
