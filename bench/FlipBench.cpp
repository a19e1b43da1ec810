// The screen's flip to the display: CScreenFrame::Flip, which copies the dirty areas of the
// drawing surface to SDL's display surface and shows them, with whatever video driver and SDL 1.2
// library the process runs on. Run under X (tools/with-xvfb, SDL_VIDEODRIVER=x11) for the cost a
// player pays; the dummy driver times the copies alone. The same binary runs on another build of
// the SDL 1.2 interface through LD_LIBRARY_PATH, which is how two libraries are compared.
//   WholeScreen  all 800 x 600 pixels dirty (every frame of a fade, a new page);
//   InPlay       the areas of a frame in play: three balls and the ship, each where it was and
//                where it is, and the score board's changed digits (ten areas, about 6 % of
//                the screen).
// Each runs with a 32-bit display (what the game opens) and a 16-bit one (SDL converts the
// game's 32-bit drawing surface at each flip; the depth the screen falls back to), "--depth=32"
// or "--depth=16" for one, each depth in a process of its own. Windowed; "--full-screen" for a
// full-screen display. Timed: the flip and the event pump that follows it in the main loop (a
// library may show the frame there rather than in the flip), one frame every 1/60 s as the game
// runs them (the wait between frames and the painting of the case's areas, in the other of two
// colours each frame, are not timed). Before timing, one flip of each case is checked: the
// display surface holds the colour painted in every area, and the rest is untouched.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/Frame.h"
#include "platform/ScreenFrame.h"
#include "runtime/Config.h"
#include "runtime/File.h"

namespace {

unsigned int s_Depth = 32;
bool s_FullScreen = false;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "FlipBench (%u bits): %s\n", s_Depth, what.c_str());
    std::exit(1);
}

std::vector<CRect> WholeScreen() { return {CRect(0, 0, CScreenFrame::kWidth, CScreenFrame::kHeight)}; }

std::vector<CRect> InPlay()
{
    std::vector<CRect> areas;
    for (int i = 0; i < 3; ++i) {
        areas.emplace_back(100 + 150 * i, 300 + 20 * i, 124 + 150 * i, 324 + 20 * i);  // ball, was
        areas.emplace_back(106 + 150 * i, 294 + 20 * i, 130 + 150 * i, 318 + 20 * i);  // ball, is
    }
    areas.emplace_back(250, 540, 330, 580);  // ship, was
    areas.emplace_back(262, 540, 342, 580);  // ship, is
    areas.emplace_back(660, 190, 790, 215);  // score digits
    areas.emplace_back(660, 270, 790, 295);  // speed digits
    return areas;
}

// The screen opened once per process at the chosen depth, over a user folder of its own.
CScreenFrame& Screen()
{
    static CScreenFrame* s_Screen = [] {
        namespace fs = std::filesystem;
        static const fs::path user = fs::temp_directory_path() / ("orb-flipbench-" + std::to_string(::getpid()));
        fs::create_directories(user);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(user, error);
        });
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            Fail(std::string("SDL_Init: ") + SDL_GetError());
        std::atexit(SDL_Quit);
        CFile::SetUserBasePrefix((user.string() + "/").c_str());
        ConfigFile.SetFileName("./FlipBench.CFG");
        CFrame::SetDefaultGraphicBitDepth(s_Depth);
        CScreenFrameSetInited();
        CScreenFrame& screen = CScreenFrame::Instance();
        if (!screen.SetFullScreen(s_FullScreen))
            Fail("the screen did not open");
        if (SDL_GetVideoSurface()->format->BitsPerPixel != s_Depth)
            Fail("the display is not at the depth asked for");
        return &screen;
    }();
    return *s_Screen;
}

void Paint(CScreenFrame& screen, const std::vector<CRect>& areas, const CColor& color)
{
    for (const CRect& area : areas)
        screen.FillBox(&area, color);
}

// The display surface's pixel at (x, y) as 8-bit red, green and blue.
uint32_t DisplayPixel(int x, int y)
{
    SDL_Surface* display = SDL_GetVideoSurface();
    if (SDL_MUSTLOCK(display))
        SDL_LockSurface(display);
    const unsigned int bytes = display->format->BytesPerPixel;
    const auto* at = static_cast<const unsigned char*>(display->pixels) + size_t(y) * display->pitch + size_t(x) * bytes;
    uint32_t value = 0;
    std::memcpy(&value, at, bytes);  // little-endian: the pixel's low bytes
    if (SDL_MUSTLOCK(display))
        SDL_UnlockSurface(display);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, display->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// One flip of the case checked: each area shows the colour painted, and a pixel outside every
// area keeps the background.
void CheckCase(const std::vector<CRect>& areas)
{
    CScreenFrame& screen = Screen();
    const CRect all(0, 0, CScreenFrame::kWidth, CScreenFrame::kHeight);
    screen.FillBox(&all, CColor(0, 0, 0, 255));
    screen.Flip();
    // A colour every depth holds (565 keeps the top 5, 6 and 5 bits, which are compared).
    Paint(screen, areas, CColor(0xF8, 0x84, 0x08, 255));
    screen.Flip();
    for (const CRect& area : areas)
        for (const auto& [x, y] : {std::pair{area.left, area.top}, std::pair{area.right - 1, area.bottom - 1},
                                   std::pair{(area.left + area.right) / 2, (area.top + area.bottom) / 2}})
            if ((DisplayPixel(int(x), int(y)) & 0xF8FCF8u) != 0xF88408u)
                Fail("the display does not show what was painted at " + std::to_string(x) + ", " + std::to_string(y));
    if (areas.size() > 1 && DisplayPixel(20, 20) != 0)
        Fail("the display changed outside the areas painted");
}

void BM_Flip(benchmark::State& state, std::vector<CRect> (*areasOf)())
{
    const std::vector<CRect> areas = areasOf();
    CheckCase(areas);
    CScreenFrame& screen = Screen();
    long pixels = 0;
    for (const CRect& area : areas)
        pixels += (area.right - area.left) * (area.bottom - area.top);
    unsigned int n = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        Paint(screen, areas, (++n & 1) ? CColor(200, 40, 90, 255) : CColor(30, 160, 220, 255));
        const auto begin = std::chrono::steady_clock::now();
        screen.Flip();
        SDL_PumpEvents();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["areas"] = double(areas.size());
    state.counters["screen_%"] = 100.0 * double(pixels) / double(CScreenFrame::kWidth * CScreenFrame::kHeight);
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    state.SetLabel(std::string(driver) + ", " + std::to_string(s_Depth) + "-bit display" +
                   (s_FullScreen ? ", full screen" : ""));
}

void RegisterCases()
{
    const std::string suffix = "/" + std::to_string(s_Depth);
    benchmark::RegisterBenchmark(("BM_Flip_WholeScreen" + suffix).c_str(), BM_Flip, &WholeScreen)
        ->UseManualTime()
        ->Iterations(240)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Flip_InPlay" + suffix).c_str(), BM_Flip, &InPlay)
        ->UseManualTime()
        ->Iterations(240)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest;
    std::vector<unsigned int> depths = {32, 16};
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth=32") == 0)
            depths = {32};
        else if (std::strcmp(argv[i], "--depth=16") == 0)
            depths = {16};
        else if (std::strcmp(argv[i], "--full-screen") == 0)
            s_FullScreen = true;
        else
            rest.push_back(argv[i]);
    }
    int status = 0;
    for (unsigned int depth : depths) {
        // One process per depth: the screen opens once per process.
        const pid_t child = depths.size() > 1 ? ::fork() : 0;
        if (child == 0) {
            s_Depth = depth;
            int count = int(rest.size());
            benchmark::Initialize(&count, rest.data());
            RegisterCases();
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            if (depths.size() > 1)
                std::_Exit(0);
            return 0;
        }
        int childStatus = 0;
        ::waitpid(child, &childStatus, 0);
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
