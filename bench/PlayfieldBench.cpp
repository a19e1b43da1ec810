// The playfield's step as a round runs it: 300 bricks that must be destroyed (40 x 22 boxes),
// 40 balls (12-gons of radius 8 with 16 x 16 art) bouncing among them and kept inside the
// playfield, one ship under them and 10 capsules, through every pass of the step (the game type,
// the lists, completion, the ten collision passes, the lost-ball test). Reported in microseconds
// per step. No peer: no library at hand runs this game's step; the sprite operations underneath
// are measured in SpriteBench.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "FakePlayfield.h"
#include "PolygonShapes.h"
#include "game/bricks/BrickBase.h"
#include "game/powerups/PowerUps.h"
#include "image/Frame.h"
#include "image/Sequence.h"

namespace {

constexpr int kBricks = 300;
constexpr int kBalls = 40;
constexpr int kCapsules = 10;

// A brick that must be destroyed and never is: the round goes on for the whole run.
class CBenchBrick : public CBrickBase {
public:
    explicit CBenchBrick(const CPolygon2D* polygon) : m_pPolygon(polygon) { InitProperties(); }
    ~CBenchBrick() override { FreeProperties(); }
    CJString GetFriendlyName() override { return CJString("Bench Brick"); }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override { return nullptr; }
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    const CPolygon2D* m_pPolygon;
};

// A ball with a polygon that turns back at the playfield's edges and counts its hits.
class CBenchBall : public CBallAI {
public:
    explicit CBenchBall(const CPolygon2D* polygon) : m_pPolygon(polygon) {}
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    void Update(CSprite* sprite, unsigned int flags) override
    {
        CFPoint& v = sprite->m_Velocity;
        const CFPoint& p = sprite->m_Position;
        if ((p.x < 20.0f && v.x < 0.0f) || (p.x > 615.0f && v.x > 0.0f))
            v.x = -v.x;
        if ((p.y < 20.0f && v.y < 0.0f) || (p.y > 590.0f && v.y > 0.0f))
            v.y = -v.y;
        CBallAI::Update(sprite, flags);
    }
    void HitBrick(CSprite*, CSprite*, bool, const CFPoint&) override { ++m_Hits; }
    const CPolygon2D* m_pPolygon;
    unsigned int m_Hits = 0;
};

std::unique_ptr<CSequence> SolidSequence(unsigned int width, unsigned int height)
{
    auto sequence = std::make_unique<CSequence>();
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            frame->PSet(int(x), int(y), CColor(200, 120, 60, 255));
    sequence->AddFrame(frame, false, false);
    return sequence;
}

void BM_PlayfieldStep(benchmark::State& state)
{
    CFakePlayfieldServices services;
    services.AddRounds(1);
    CFakeBrickLayer layer;
    CPlayfield playfield;
    playfield.m_pBrickLayer = &layer;
    playfield.StartNewGame(0, 2, false, false, false, false);
    playfield.Update(CPlayfield::kStep);  // the layer finishes: the first ball

    const CPolygon2D brickBox = MakeBox(19.75f, 11.0f);
    const CPolygon2D ballShape = MakeRegularPolygon(12, 8.0f);
    const std::unique_ptr<CSequence> ballArt = SolidSequence(16, 16);
    const std::unique_ptr<CSequence> shipArt = SolidSequence(72, 20);
    CPlayfieldSimulationData* data = playfield.GetSimulationData();
    static_cast<CLayeredSprite*>(data->m_PlayerShips.GetSprite(0))->AddLayer(shipArt.get());
    for (int i = 0; i < kBricks; ++i) {
        auto* brick = new CBenchBrick(&brickBox);
        brick->m_StartPosition = CFPoint(float(10 + (i % 15) * 40) - 34.0f, float(40 + (i / 15) * 23) - 23.0f);
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        data->m_Bricks.AddToEnd(sprite);
    }
    std::mt19937 rng(27);
    std::uniform_real_distribution<float> speed(-6.0f, 6.0f);
    std::vector<CBenchBall*> balls;
    for (int i = 0; i < kBalls; ++i) {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(ballArt.get());
        const CFPoint at(float(30 + (i % 10) * 60), float(520 + (i / 10) * 15));
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        sprite->m_Velocity = CFPoint(speed(rng), -3.0f - std::abs(speed(rng)));
        sprite->m_Drag = 1.0f;
        auto* ball = new CBenchBall(&ballShape);
        ball->Initialize(sprite, nullptr, false);
        data->m_BallListA.AddToEnd(sprite);
        balls.push_back(ball);
    }
    for (int i = 0; i < kCapsules; ++i) {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(ballArt.get());
        sprite->SetPosition(float(40 + i * 55), 300.0f);
        sprite->AttachAI(new CPowerUpBase);
        data->m_PowerUps.AddToEnd(sprite);
    }

    for (auto _ : state)
        playfield.Update(CPlayfield::kStep);

    unsigned int hits = 0;
    for (CBenchBall* ball : balls)
        hits += ball->m_Hits;
    state.counters["brick hits per step"] = benchmark::Counter(double(hits) / double(state.iterations()));
    playfield.DestryAllSprites();
}
BENCHMARK(BM_PlayfieldStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
