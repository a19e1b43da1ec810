// The game object's Draw of a round on screen at 800 x 600 over the shipped data (background
// detail 2, the starter background with its animated layer, 40 bricks, ship and ball, the score
// board and the board's text) on SDL's dummy video driver: the background composite, the dirty
// rectangles erased and redrawn, the score board, the windows and the copy to the screen.
// "Whole" marks the whole game buffer dirty before each draw; "Background" also rebuilds the
// background composite; "Typical" moves the ball a little and lets the dirty rectangles decide. Milliseconds per frame.
// No peer: no library draws this game's frame; the blits underneath are compared with pixman and SDL in BlitBench.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "StarterScene.h"
#include "app/MainLoop.h"
#include "image/DirtyRectFrame.h"

namespace {

// A program folder of its own in the temporary folder: "Data" is the repository's data folder,
// the user data and the settings (windowed) beside it. Started once per run.
bool StartGameOnce()
{
    static const bool s_Started = [] {
        namespace fs = std::filesystem;
        static const fs::path root = fs::temp_directory_path() / ("orb-framebench-" + std::to_string(::getpid()));
        fs::create_directories(root / "home");
        // The folder goes at exit (its "Data" link, not the data it points at).
        std::atexit([] {
            std::error_code error;
            fs::remove_all(root, error);
        });
        fs::create_symlink(ORB_DATA_DIR, root / "Data");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        fs::create_directories(root / "home" / "OrbalithQuenzara");
        std::ofstream(root / "home" / "OrbalithQuenzara" / "Orbalith Zarn Hollow.CFG")
            << "[Options]\r\nFull Screen=0\r\n";
        static std::string program = (root / "Orbalith").string();
        static char* arguments[] = {program.data(), nullptr};
        if (RunGameStartup(1, arguments, &SetupGame) != 0 || !pOrbalithTheGame)
            return false;
        BuildStarterScene();
        pTheGame->Draw();
        return true;
    }();
    return s_Started;
}

void BM_DrawWholeScreenDirty(benchmark::State& state)
{
    if (!StartGameOnce()) {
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
    if (!StartGameOnce()) {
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
    if (!StartGameOnce()) {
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
