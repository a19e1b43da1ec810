// Sprites at game load. Effects: 2000 effect sprites (16 x 16 32-bit frames with alpha, eight
// frames looping, a quarter of them turned through the transformed-frame cache) step and draw
// into an 800 x 600 32-bit frame, as the playfield's effect lists do. Movers: 100 balls (12-gons
// of radius 9) move and bounce off 300 bricks (40 x 22 rectangles, each turned by its own angle)
// through the moving-polygon collision of the brick list. Reported in microseconds per step.
// No peer: no library at hand keeps sprites with behaviour chains or bounces moving polygons
// off each other; the blits underneath are measured against pixman and SDL in BlitBench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "PolygonShapes.h"
#include "game/core/LayeredSprite.h"
#include "game/core/SpriteAI.h"
#include "game/core/SpriteList.h"
#include "geometry/Polygon2D.h"
#include "image/Frame.h"
#include "image/Sequence.h"

namespace {

constexpr int kEffects = 2000;
constexpr int kMovers = 100;
constexpr int kBricks = 300;

// A behaviour that only answers its polygon.
class CShapeAI : public CSpriteAI {
public:
    explicit CShapeAI(const CPolygon2D* polygon) : m_pPolygon(polygon) {}
    void Update(CSprite* sprite, unsigned int flags) override { UpdateNext(sprite, flags); }
    void CheckSync2() override {}
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    const CPolygon2D* m_pPolygon;
};

// Keeps a mover inside the playfield by turning it back at the edges.
class CMoverAI : public CShapeAI {
public:
    using CShapeAI::CShapeAI;
    void Update(CSprite* sprite, unsigned int flags) override
    {
        CFPoint& v = sprite->m_Velocity;
        const CFPoint& p = sprite->m_Position;
        if ((p.x < 20.0f && v.x < 0.0f) || (p.x > 615.0f && v.x > 0.0f))
            v.x = -v.x;
        if ((p.y < 20.0f && v.y < 0.0f) || (p.y > 590.0f && v.y > 0.0f))
            v.y = -v.y;
        CShapeAI::Update(sprite, flags);
    }
};

std::unique_ptr<CSequence> MakeSparkSequence()
{
    auto sequence = std::make_unique<CSequence>();
    for (int f = 0; f < 8; ++f) {
        CFrame* frame = new CFrame;
        frame->Initialize(16, 16, 32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
                const unsigned int a = d >= 1.0f ? 0u : unsigned((1.0f - d) * 255.0f);
                frame->PSet(x, y, CColor(255, 160 + f * 10, 60, a));
            }
        frame->SetUpperLeftOffset(-8, -8);
        sequence->AddFrame(frame, false, false);
    }
    return sequence;
}

struct CEffectScene {
    std::unique_ptr<CSequence> m_Sequence = MakeSparkSequence();
    CSpriteList m_List;
    CFrame m_Target;

    CEffectScene()
    {
        m_Target.Initialize(800, 600, 32);
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(20.0f, 780.0f), y(20.0f, 580.0f), v(-0.5f, 0.5f);
        for (int i = 0; i < kEffects; ++i) {
            auto* sprite = new CLayeredSprite;
            sprite->AddLayer(m_Sequence.get());
            sprite->GetLayer(0)->SetCurFrame(float(i % 8) / 8.0f);
            sprite->SetPosition(x(random), y(random));
            sprite->m_Velocity = CFPoint(v(random), v(random));
            sprite->m_Drag = 1.0f;
            if (i % 4 == 0)
                sprite->m_Rotation = float(i % 64) * 0.09817477f;  // 5.625-degree steps
            sprite->AttachAI(new CSpriteAIPlayAnimationForSpecifiedTime(1.0f, 0.0f, 1e9f));
            m_List.AddToEnd(sprite);
        }
        // The transformed copies exist before the timing, as the playfield's preload makes them.
        for (unsigned int i = 0; i < m_List.GetCount(); ++i)
            m_List.GetSprite(i)->PreCacheAllTransformedSpriteFrames();
    }
};

struct CMoverScene {
    CPolygon2D m_Ball = MakeRegularPolygon(12, 9.0f);
    CPolygon2D m_Brick = MakeBox(19.75f, 11.0f);
    CSpriteList m_Bricks;
    CSpriteList m_Movers;

    CMoverScene()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831855f), speed(-6.0f, 6.0f);
        for (int i = 0; i < kBricks; ++i) {
            auto* brick = new CLayeredSprite;
            brick->AttachAI(new CShapeAI(&m_Brick));
            const CFPoint at(34.0f + float(i % 15) * 40.0f, 40.0f + float(i / 15) * 26.0f);
            brick->SetPosition(at);
            brick->SetLastPosition(&at);
            brick->m_Rotation = angle(random);
            m_Bricks.AddToEnd(brick);
        }
        for (int i = 0; i < kMovers; ++i) {
            auto* mover = new CLayeredSprite;
            mover->AttachAI(new CMoverAI(&m_Ball));
            mover->SetPosition(40.0f + float(i % 10) * 55.0f, 570.0f - float(i / 10) * 3.0f);
            mover->m_Velocity = CFPoint(speed(random), -std::abs(speed(random)) - 2.0f);
            mover->m_Drag = 1.0f;
            m_Movers.AddToEnd(mover);
        }
    }
    void Step()
    {
        m_Movers.Update();
        m_Bricks.CollidePolygonsAndBounce(nullptr, &m_Movers);
    }
};

void EffectSpritesUpdate(benchmark::State& state)
{
    CEffectScene scene;
    for (auto _ : state)
        scene.m_List.Update();
    benchmark::DoNotOptimize(scene.m_List.GetSprite(0)->m_Position.x);
}

void EffectSpritesDraw(benchmark::State& state)
{
    CEffectScene scene;
    for (auto _ : state)
        scene.m_List.Draw(&scene.m_Target);
    benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
}

void EffectSpritesUpdateAndDraw(benchmark::State& state)
{
    CEffectScene scene;
    for (auto _ : state) {
        scene.m_List.Update();
        scene.m_List.Draw(&scene.m_Target);
    }
    benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
}

void MoversBounceOffRotatedPolygons(benchmark::State& state)
{
    CMoverScene scene;
    for (int warm = 0; warm < 10; ++warm)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    benchmark::DoNotOptimize(scene.m_Movers.GetSprite(0)->m_Position.x);
}

}  // namespace

BENCHMARK(EffectSpritesUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectSpritesDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectSpritesUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoversBounceOffRotatedPolygons)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
