// Polygon collision at game load: each step 100 moving balls (octagons of radius 6) ask for
// their earliest hit among 300 bricks (40 x 20 rectangles in a 20 x 15 grid). The first loop
// builds every edge cache; the measured steps then allocate nothing. Reported beside it: the
// same pairs put through the integer bounds test alone, the share of the step that rejects
// far pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Polygon2D.h"

namespace {

constexpr int kBallCount = 100;
constexpr int kBrickColumns = 20;
constexpr int kBrickRows = 15;

struct CBall {
    CFPoint m_Position;
    CCollideInputs m_Inputs;
};

struct CScene {
    CPolygon2D m_BallShape;
    CPolygon2D m_BrickShape;
    std::vector<CFPoint> m_Bricks;
    std::vector<CBall> m_Balls;

    CScene()
    {
        for (int i = 0; i <= 8; ++i) {
            float a = float(i % 8) * 6.2831855f / 8.0f;
            m_BallShape.AddPoint(6.0f * std::cos(a), 6.0f * std::sin(a), CPolygon2D::kNone);
        }
        for (CFPoint p : {CFPoint(0, 0), CFPoint(40, 0), CFPoint(40, 20), CFPoint(0, 20), CFPoint(0, 0)})
            m_BrickShape.AddPoint(p.x, p.y, CPolygon2D::kNone);
        for (int row = 0; row < kBrickRows; ++row)
            for (int column = 0; column < kBrickColumns; ++column)
                m_Bricks.push_back(CFPoint(float(column) * 40.0f, 40.0f + float(row) * 24.0f));

        // Balls scattered over the field, each moving about 5 pixels a step.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> x(0.0f, 800.0f), y(0.0f, 480.0f), angle(0.0f, 6.2831855f);
        for (int i = 0; i < kBallCount; ++i) {
            CBall ball;
            ball.m_Position = CFPoint(x(random), y(random));
            float a = angle(random);
            CFPoint move(5.0f * std::cos(a), 5.0f * std::sin(a));
            ball.m_Inputs.CalcNormalAndLength(&move);
            m_Balls.push_back(ball);
        }
    }

    // One simulation step's queries; answers how many balls hit something.
    int Step() const
    {
        int hits = 0;
        for (const CBall& ball : m_Balls) {
            CCollideOutputs result;
            bool hit = false;
            for (const CFPoint& brick : m_Bricks)
                hit |= m_BallShape.Collide(&ball.m_Position, &m_BrickShape, &brick, &ball.m_Inputs, &result);
            hits += hit ? 1 : 0;
        }
        return hits;
    }

    int BoundsOnly() const
    {
        int touching = 0;
        for (const CBall& ball : m_Balls)
            for (const CFPoint& brick : m_Bricks)
                touching += m_BallShape.BoundsTouching(&ball.m_Position, &m_BrickShape, &brick,
                                                       &ball.m_Inputs.m_Move, 1);
        return touching;
    }
};

void BM_CollideBallsAgainstBricks(benchmark::State& state)
{
    CScene scene;
    scene.Step();   // builds the edge caches
    int hits = 0;
    for (auto _ : state) {
        hits = scene.Step();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_step"] = hits;
    state.counters["pairs_per_s"] =
        benchmark::Counter(double(kBallCount) * kBrickColumns * kBrickRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CollideBallsAgainstBricks);

void BM_BoundsTestOnly(benchmark::State& state)
{
    CScene scene;
    int touching = 0;
    for (auto _ : state) {
        touching = scene.BoundsOnly();
        benchmark::DoNotOptimize(touching);
    }
    state.counters["pairs_touching"] = touching;
}
BENCHMARK(BM_BoundsTestOnly);

}  // namespace

BENCHMARK_MAIN();
