// The game object's Draw of a round on screen at 800 x 600 over the shipped data (background
// detail 2, the starter background with its animated layer, 40 bricks, ship and ball, the score
// board and the board's text) on SDL's dummy video driver: the background composite, the dirty
// rectangles erased and redrawn, the score board, the windows and the copy to the screen.
// "Whole" marks the whole game buffer dirty before each draw; "Background" also rebuilds the
// background composite; "Typical" moves the ball a little and lets the dirty rectangles decide. Milliseconds per frame.
// No peer: no library draws this game's frame; the blits underneath are compared with pixman and SDL in BlitBench.
#include <benchmark/benchmark.h>

#include "StartedGame.h"
#include "StarterScene.h"
#include "image/DirtyRectFrame.h"

namespace {

// The game started once, with the starter scene drawn once.
bool SceneReady()
{
    static const bool s_Ready = [] {
        if (!StartGameOnce("orb-framebench"))
            return false;
        BuildStarterScene();
        pTheGame->Draw();
        return true;
    }();
    return s_Ready;
}

void BM_DrawWholeScreenDirty(benchmark::State& state)
{
    if (!SceneReady()) {
        state.SkipWithError("the game did not start");
        return;
    }
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    state.counters["bits"] = double(buffer->GetBitDepth());
    for (auto _ : state) {
        buffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
        pTheGame->Draw();
    }
}
BENCHMARK(BM_DrawWholeScreenDirty)->Unit(benchmark::kMillisecond);

// The background composite rebuilt as well (a new level, a detail change, a gamma change).
void BM_DrawBackgroundRebuilt(benchmark::State& state)
{
    if (!SceneReady()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        pOrbalithTheGame->InvalidateWholeBackground();
        pTheGame->Draw();
    }
}
BENCHMARK(BM_DrawBackgroundRebuilt)->Unit(benchmark::kMillisecond);

void BM_DrawTypical(benchmark::State& state)
{
    if (!SceneReady()) {
        state.SkipWithError("the game did not start");
        return;
    }
    CSpriteList& balls = pOrbalithTheGame->GetPlayfield()->GetSimulationData()->m_BallListA;
    CSprite* ball = balls.GetCount() ? balls.GetSprite(0) : nullptr;
    float step = 0.0f;
    for (auto _ : state) {
        if (ball)
            ball->SetPosition(332.0f + 40.0f * float(int(step) % 8), 420.0f - 3.0f * float(int(step) % 8));
        step += 1.0f;
        pTheGame->Draw();
    }
}
BENCHMARK(BM_DrawTypical)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
