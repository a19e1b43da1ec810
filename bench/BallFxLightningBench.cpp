// Ball effects, the lightning ball: 100 balls carrying it over 300 bricks that must be destroyed
// (a wall of 15 columns and 20 rows over the playfield, every sprite visible), the balls spread
// over the same area so that many have a brick in reach. Per step every ball's countdown runs
// and a zap searches for the nearest brick (the countdown is held at the point of running out,
// so all 100 search every step: the worst step); per draw every ball searches again and draws its
// arc into an 800 x 600 32-bit frame. Reported in microseconds per step or per draw.
//
// No library at hand answers this game's question (the first nearest brick of the list that
// the rules let a zap reach). As a reference the same search runs over a flat array of the
// bricks' positions with the rule answers taken out beforehand, checked to pick the same bricks
// first: the bare cost of a linear scan, which the game's walk of the sprite list and its rule
// queries add to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "BallShipItems.h"
#include "BenchBrick.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "PolygonShapes.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/powerups/BallEffects.h"
#include "image/Frame.h"
#include "runtime/Rand.h"

namespace {

constexpr int kBricks = 300;
constexpr int kBalls = 100;


class CLightningField {
public:
    CLightningField()
    {
        AddDefaultFrontEndRecords();
        m_Services.AddRounds(1);
        m_Playfield.m_pBrickLayer = &m_Layer;
        m_Playfield.StartNewGame(0, 0, false, false, false, false);
        m_Playfield.Update(CPlayfield::kStep);
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        data->m_BallListA.Destroy();
        for (int i = 0; i < kBricks; ++i) {
            auto* brick = new CBenchBrick(&m_BrickBox);
            auto* sprite = new CLayeredSprite;
            brick->Initialize(sprite);
            const CFPoint at(float(40 + (i % 15) * 39), float(40 + (i / 15) * 22));
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            data->m_Bricks.AddToEnd(sprite);
            m_Positions.push_back(at);
        }
        std::mt19937 rng(47);
        std::uniform_real_distribution<float> x(30.0f, 600.0f), y(30.0f, 480.0f);
        for (int i = 0; i < kBalls; ++i) {
            auto* sprite = new CLayeredSprite;
            const CFPoint at(x(rng), y(rng));
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            auto* ball = new CBallAI;
            ball->Initialize(sprite, nullptr, false);
            auto* lightning = new CBallPlugInLightningBall;
            lightning->ResetToDefault();
            ball->AddPlugIn(lightning, false, true);
            m_Lightning.push_back(lightning);
            data->m_BallListA.AddToEnd(sprite);
        }
        m_Target.Initialize(800, 600, 32);
    }
    ~CLightningField() { m_Playfield.DestryAllSprites(); }
    CLightningField(const CLightningField&) = delete;
    CLightningField& operator=(const CLightningField&) = delete;

    // The reference: the first nearest position within the reach, over the flat array.
    int FlatNearest(const CFPoint& p, unsigned int reach) const
    {
        const float limit = float(reach * reach);
        float best = 1e7f;
        int nearest = -1;
        for (size_t i = 0; i < m_Positions.size(); ++i) {
            const CFPoint d = m_Positions[i] - p;
            const float squared = d.x * d.x + d.y * d.y;
            if (squared <= limit && squared < best) {
                best = squared;
                nearest = int(i);
            }
        }
        return nearest;
    }
    // Both searches pick the same brick for every ball; answers how many balls have one in reach.
    int CheckSameAnswers() const
    {
        CSpriteList& bricks = m_Playfield.GetSimulationData()->m_Bricks;
        int found = 0;
        for (CBallPlugInLightningBall* lightning : m_Lightning) {
            CLayeredSprite* game = lightning->GetNearestBrick();
            const int flat =
                FlatNearest(lightning->m_pBall->GetOwnerSprite()->m_Position, lightning->m_MaximumLightningReach);
            if ((game == nullptr) != (flat < 0) || (game && bricks.GetSprite(unsigned(flat)) != game)) {
                std::fprintf(stderr, "the searches disagree\n");
                std::abort();
            }
            found += game != nullptr;
        }
        return found;
    }

    CBallShipItemsScope m_Items;
    CFakePlayfieldServices m_Services;
    CFakeBrickLayer m_Layer;
    mutable CPlayfield m_Playfield;
    const CPolygon2D m_BrickBox = MakeBox(18.0f, 10.0f);
    std::vector<CFPoint> m_Positions;
    std::vector<CBallPlugInLightningBall*> m_Lightning;
    CFrame m_Target;
};

// The step: each ball's lightning runs out and zaps (a search per ball).
void BM_LightningStep(benchmark::State& state)
{
    CLightningField field;
    state.counters["balls with a brick in reach"] = double(field.CheckSameAnswers());
    CBenchBrick::s_Hits = 0;
    CBallPlugIn::CUpdateParams params;
    for (auto _ : state)
        for (CBallPlugInLightningBall* lightning : field.m_Lightning) {
            lightning->m_Countdown = 1.0f / 60.0f;
            lightning->Update(&params);
        }
    state.counters["zaps per step"] = benchmark::Counter(double(CBenchBrick::s_Hits) / double(state.iterations()));
}
BENCHMARK(BM_LightningStep)->Unit(benchmark::kMicrosecond);

// The game's search alone, one per ball: what the reference below does.
void BM_LightningSearch(benchmark::State& state)
{
    CLightningField field;
    field.CheckSameAnswers();
    for (auto _ : state)
        for (CBallPlugInLightningBall* lightning : field.m_Lightning)
            benchmark::DoNotOptimize(lightning->GetNearestBrick());
}
BENCHMARK(BM_LightningSearch)->Unit(benchmark::kMicrosecond);

// The reference search of one step: the flat array, one search per ball.
void BM_LightningStepFlatReference(benchmark::State& state)
{
    CLightningField field;
    field.CheckSameAnswers();
    std::vector<CFPoint> balls;
    for (CBallPlugInLightningBall* lightning : field.m_Lightning)
        balls.push_back(lightning->m_pBall->GetOwnerSprite()->m_Position);
    for (auto _ : state)
        for (const CFPoint& p : balls)
            benchmark::DoNotOptimize(field.FlatNearest(p, 20));
}
BENCHMARK(BM_LightningStepFlatReference)->Unit(benchmark::kMicrosecond);

// The draw: each ball's overlay (none here) and the search again, then its arc.
void BM_LightningDraw(benchmark::State& state)
{
    CLightningField field;
    CBallPlugIn::CDrawParams params;
    params.m_pFrame = &field.m_Target;
    for (auto _ : state)
        for (CBallPlugInLightningBall* lightning : field.m_Lightning)
            lightning->Draw(&params);
}
BENCHMARK(BM_LightningDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
