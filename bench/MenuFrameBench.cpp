// The game object's Draw of the main menu at 800 x 600 over the shipped data once the start-up
// fades are over, the menu level playing behind it (SDL's dummy video driver): the windows kept in
// the game buffer and the menu level in the frame below them between frames, each drawn again only
// where something changed (Kept), and both drawn whole at every frame (Whole). The game is stepped
// (Update) before every frame and only the Draw is timed. Before timing, both ways draw the same
// frames (the clocks held still for each) and their game buffers are compared; a difference stops
// the run. Microseconds per frame. No peer: no library draws this game's frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeClocks.h"
#include "StartedGame.h"
#include "blit/BlitNormal.h"
#include "game/frontend/MainMenu.h"
#include "image/DirtyRectFrame.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/Hal.h"

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "MenuFrameBench: %s\n", what.c_str());
    std::exit(1);
}

bool GammaSettled()
{
    const CScreenFrame& screen = CScreenFrame::Instance();
    return screen.GetFadeMode() == CScreenFrame::eNoFade && screen.GetFadeLevel() == 1.0f;
}

// One frame: the game's step untimed, then its draw; the draw's seconds.
double Frame(bool kept)
{
    ProcessSystemEvents();
    pTheGame->Update(1.0f / 60.0f);
    COrbalith::SetKeepWindowsBetweenFrames(kept);
    const auto begin = std::chrono::steady_clock::now();
    pTheGame->Draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

std::vector<uint32_t> GameBufferPixels()
{
    const CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    std::vector<uint32_t> pixels;
    for (unsigned int y = 0; y < buffer->GetHeight(); ++y)
        for (unsigned int x = 0; x < buffer->GetWidth(); ++x)
            pixels.push_back(buffer->PPoint(int32_t(x), int32_t(y)));
    return pixels;
}

// The game started and stepped past the fades and two seconds more; then frames drawn kept, each
// drawn whole again and compared.
void MenuReady()
{
    static const bool s_Ready = [] {
        if (!StartGameOnce("orb-menuframebench"))
            Fail("the game did not start");
        for (int i = 0; i < 600 && !GammaSettled(); ++i)
            Frame(true);
        for (int i = 0; i < 120; ++i)
            Frame(true);
        if (!GammaSettled())
            Fail("the start-up fades did not end");
        if (!COrbalithMainMenu::sm_pInstance)
            Fail("the main menu is not open; open: " + OpenWindows());
        // The clocks stand still while a frame is drawn both ways: the animations read them.
        CFakeClocks clocks(GetSystemTickCount(), 1000000);
        for (int i = 0; i < 30; ++i) {
            CFakeClocks::SetTicks(CFakeClocks::GetTicks() + 17);
            CFakeClocks::AdvanceMicros(16667);
            Frame(true);
            const std::vector<uint32_t> kept = GameBufferPixels();
            COrbalith::SetKeepWindowsBetweenFrames(false);
            pTheGame->Draw();
            if (GameBufferPixels() != kept)
                Fail("a kept frame differs from the whole one");
        }
        return true;
    }();
    (void)s_Ready;
}

void RunCase(benchmark::State& state, bool kept)
{
    MenuReady();
    // A few frames first: the first after a switch draws everything.
    for (int i = 0; i < 5; ++i)
        Frame(kept);
    for (auto _ : state)
        state.SetIterationTime(Frame(kept));
    COrbalith::SetKeepWindowsBetweenFrames(true);
}

}  // namespace

BENCHMARK_CAPTURE(RunCase, Kept, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunCase, Whole, false)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
