// The playfield's step as a round runs it: 300 bricks that must be destroyed (39.5 x 22 boxes,
// each turned and scaled), 100 real balls (the ball behaviour with its walls, ship and brick
// bounces, speed bookkeeping and spin; 24 x 24 art) bouncing among them, and the real ship under
// them, through every pass of the step (the game type, the lists, completion, the ten collision
// passes, the lost-ball test). On Kids the bumper keeps every ball in play, so the load stays the
// same over the run. Reported in microseconds per step; the aim is well under 3 ms, so that
// five catch-up steps fit in a frame. No peer: no library at hand runs this game's step; the
// sprite operations underneath are measured in SpriteBench.
//
// The scaling: the same round with 1, 10, 30 and 100 balls over 15, 60, 150 and 300 bricks (the
// first rows of the same wall), with the broad phase of the balls against the bricks on and off,
// 600 steps each after 60 to settle. Each run reports microseconds per step and the ball-brick
// pairs the moving-polygon tests looked at per step; at the end, per setting of the broad phase,
// the least-squares fit of the step's cost as a constant plus a cost per ball, per brick and per
// ball-brick pair over the 16 runs, side by side. No peer exists for this: no library at hand
// steps this game's playfield, and the pairs' order and results must stay this game's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "BallShipItems.h"
#include "BenchBrick.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "PolygonShapes.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/SpriteList.h"

namespace {

constexpr int kBricks = 300;
constexpr int kBalls = 100;
constexpr int kSteps = 3000;


// A round on Kids (the bumper keeps the balls) with the first bricks of a wall of 15 columns and
// the first balls of five rows of 20, moving upwards at 6 pixels a step.
class CBenchRound {
public:
    CBenchRound(int bricks, int balls)
    {
        m_Services.AddRounds(1);
        m_Playfield.m_pBrickLayer = &m_Layer;
        m_Playfield.StartNewGame(0, 0, false, false, false, false);  // Kids: the bumper keeps the balls
        m_Playfield.Update(CPlayfield::kStep);                       // the layer finishes: the first ball

        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        for (int i = 0; i < bricks; ++i) {
            auto* brick = new CBenchBrick(&m_BrickBox);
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
        for (int i = 0; i < balls; ++i) {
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
    }
    ~CBenchRound() { m_Playfield.DestryAllSprites(); }
    CBenchRound(const CBenchRound&) = delete;
    CBenchRound& operator=(const CBenchRound&) = delete;

    CPlayfield& Playfield() { return m_Playfield; }

private:
    // The ball's bumper and the playfield's HUD read the front end's records.
    struct CRecords {
        CRecords() { AddDefaultFrontEndRecords(); }
    };

    CBallShipItemsScope m_Items;
    CRecords m_Records;
    CFakePlayfieldServices m_Services;
    CFakeBrickLayer m_Layer;
    CPlayfield m_Playfield;
    const CPolygon2D m_BrickBox = MakeBox(19.75f, 11.0f);
};

void BM_PlayfieldStep(benchmark::State& state)
{
    CBenchRound round(kBricks, kBalls);
    CPlayfield& playfield = round.Playfield();
    CBenchBrick::s_Hits = 0;
    for (auto _ : state)
        playfield.Update(CPlayfield::kStep);

    state.counters["balls"] = double(playfield.GetSimulationData()->m_BallListA.GetCount());
    state.counters["brick hits per step"] =
        benchmark::Counter(double(CBenchBrick::s_Hits) / double(state.iterations()));
}
BENCHMARK(BM_PlayfieldStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

// Microseconds per step by broad phase (0 off, 1 on), balls and bricks, for the fits.
std::map<std::tuple<int, int, int>, double>& ScalingResults()
{
    static std::map<std::tuple<int, int, int>, double> s_Results;
    return s_Results;
}

void BM_PlayfieldScaling(benchmark::State& state)
{
    const int balls = int(state.range(0));
    const int bricks = int(state.range(1));
    const bool broadPhase = state.range(2) != 0;
    CSpriteList::SetBroadPhase(broadPhase);
    CBenchRound round(bricks, balls);
    CPlayfield& playfield = round.Playfield();
    for (int i = 0; i < 60; ++i)
        playfield.Update(CPlayfield::kStep);
    CSpriteList::ResetPairsTested();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        playfield.Update(CPlayfield::kStep);
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
                          double(state.iterations());
    ScalingResults()[{broadPhase ? 1 : 0, balls, bricks}] = micros;
    state.counters["pairs per step"] = double(CSpriteList::GetPairsTested()) / double(state.iterations());
    state.counters["balls at end"] = double(playfield.GetSimulationData()->m_BallListA.GetCount());
    CSpriteList::SetBroadPhase(true);
}
BENCHMARK(BM_PlayfieldScaling)
    ->ArgsProduct({{1, 10, 30, 100}, {15, 60, 150, 300}, {0, 1}})
    ->ArgNames({"balls", "bricks", "broad"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// Least squares of the cost per step as c + b x balls + k x bricks + p x balls x bricks; false
// when the runs do not determine it.
bool FitScaling(int broadPhase, double fit[4])
{
    double normal[4][5] = {};
    int runs = 0;
    for (const auto& [key, micros] : ScalingResults()) {
        const auto& [broad, balls, bricks] = key;
        if (broad != broadPhase)
            continue;
        const double x[4] = {1.0, double(balls), double(bricks), double(balls) * double(bricks)};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                normal[r][c] += x[r] * x[c];
            normal[r][4] += x[r] * micros;
        }
        ++runs;
    }
    if (runs < 4)
        return false;
    for (int c = 0; c < 4; ++c) {  // Gauss-Jordan with partial pivoting
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(normal[r][c]) > std::fabs(normal[pivot][c]))
                pivot = r;
        if (std::fabs(normal[pivot][c]) < 1e-12)
            return false;
        for (int k = 0; k < 5; ++k)
            std::swap(normal[c][k], normal[pivot][k]);
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = normal[r][c] / normal[c][c];
            for (int k = c; k < 5; ++k)
                normal[r][k] -= f * normal[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        fit[r] = normal[r][4] / normal[r][r];
    return true;
}

void PrintScalingFits()
{
    double fits[2][4];
    const bool have[2] = {FitScaling(0, fits[0]), FitScaling(1, fits[1])};
    if (!have[0] && !have[1])
        return;
    std::printf("\nThe step's cost fitted over the scaling runs (least squares):\n");
    std::printf("%-28s %16s %16s\n", "", "broad phase off", "broad phase on");
    const char* names[4] = {"constant (us)", "per ball (us)", "per brick (us)", "per ball-brick pair (ns)"};
    const double scale[4] = {1.0, 1.0, 1.0, 1000.0};
    for (int i = 0; i < 4; ++i) {
        std::printf("%-28s", names[i]);
        for (int setting = 0; setting < 2; ++setting) {
            if (have[setting])
                std::printf(" %16.3f", fits[setting][i] * scale[i]);
            else
                std::printf(" %16s", "-");
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintScalingFits();
    benchmark::Shutdown();
    return 0;
}
