// The playfield's step as a round runs it: 300 bricks that must be destroyed (39.5 x 22 boxes,
// each turned and scaled), 100 real balls (the ball behaviour with its walls, ship and brick
// bounces, speed bookkeeping and spin; 24 x 24 art) bouncing among them, and the real ship under
// them, through every pass of the step (the game type, the lists, completion, the ten collision
// passes, the lost-ball test). On Kids the bumper keeps every ball in play, so the load stays the
// same over the run. Reported in microseconds per step; the aim is well under 3 ms, so that
// five catch-up steps fit in a frame. No peer: no library at hand runs this game's step; the
// sprite operations underneath are measured in SpriteBench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "BallShipItems.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "PolygonShapes.h"
#include "game/bricks/BrickBase.h"
#include "game/core/BallAI.h"

namespace {

constexpr int kBricks = 300;
constexpr int kBalls = 100;
constexpr int kSteps = 3000;

// A brick that must be destroyed and takes no damage: the round goes on for the whole run.
class CBenchBrick : public CBrickBase {
public:
    explicit CBenchBrick(const CPolygon2D* polygon) : m_pPolygon(polygon) { InitProperties(); }
    ~CBenchBrick() override { FreeProperties(); }
    CJString GetFriendlyName() override { return CJString("Bench Brick"); }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override { return nullptr; }
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    unsigned int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override
    {
        ++s_Hits;
        return 0;
    }
    const CPolygon2D* m_pPolygon;
    static inline unsigned long s_Hits = 0;
};

void BM_PlayfieldStep(benchmark::State& state)
{
    CBallShipItemsScope items;
    AddDefaultFrontEndRecords();  // the ball's bumper and the playfield's HUD read them
    CFakePlayfieldServices services;
    services.AddRounds(1);
    CFakeBrickLayer layer;
    CPlayfield playfield;
    playfield.m_pBrickLayer = &layer;
    playfield.StartNewGame(0, 0, false, false, false, false);  // Kids: the bumper keeps the balls
    playfield.Update(CPlayfield::kStep);                       // the layer finishes: the first ball

    const CPolygon2D brickBox = MakeBox(19.75f, 11.0f);
    CPlayfieldSimulationData* data = playfield.GetSimulationData();
    for (int i = 0; i < kBricks; ++i) {
        auto* brick = new CBenchBrick(&brickBox);
        brick->m_StartPosition = CFPoint(float(30 + (i % 15) * 39) - 34.0f, float(40 + (i / 15) * 20) - 23.0f);
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        sprite->m_Rotation = 0.35f * float(i % 7) - 1.0f;
        sprite->m_ScaleX = 0.7f + 0.05f * float(i % 5);
        sprite->m_ScaleY = 0.8f + 0.1f * float(i % 3);
        sprite->InvalidateTranslatedPolygon();
        data->m_Bricks.AddToEnd(sprite);
    }
    std::mt19937 rng(30);
    std::uniform_real_distribution<float> angle(3.6f, 5.8f);  // upwards
    for (int i = 0; i < kBalls; ++i) {
        auto* sprite = new CLayeredSprite;
        const CFPoint at(float(40 + (i % 20) * 28), float(480 + (i / 20) * 15));
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        auto* ball = new CBallAI;
        ball->Initialize(sprite, nullptr, false);
        const float a = angle(rng);
        sprite->m_Velocity = CFPoint(6.0f * std::cos(a), 6.0f * std::sin(a));
        data->m_BallListA.AddToEnd(sprite);
    }

    CBenchBrick::s_Hits = 0;
    for (auto _ : state)
        playfield.Update(CPlayfield::kStep);

    state.counters["balls"] = double(data->m_BallListA.GetCount());
    state.counters["brick hits per step"] =
        benchmark::Counter(double(CBenchBrick::s_Hits) / double(state.iterations()));
    playfield.DestryAllSprites();
}
BENCHMARK(BM_PlayfieldStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace

BENCHMARK_MAIN();
