// The screen on a real X server (CTest runs this under Xvfb at 1280 x 720 with the label "xvfb";
// elsewhere it is skipped), through SDL's X11 driver: a flip of part of the screen is on the X
// screen as soon as the flip returns, and full screen shows the 800 x 600 screen scaled onto a
// window the size of the desktop, the display's own mode unchanged, with a window manager (the
// test starts a small one, matchbox, for that part) and without one.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "TempDataFolder.h"
#include "RecordingEventSink.h"
#include "XScreenCapture.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"

extern char** environ;

namespace {

constexpr int kDesktopWidth = 1280, kDesktopHeight = 720;

// What a command prints on its standard output.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

struct CGeometry {
    int x = -1, y = -1, width = 0, height = 0;
};

// The game's window as the X server has it (xdotool finds it by its caption).
CGeometry WindowGeometry()
{
    CGeometry g;
    const std::string text = Output("xdotool search --name '^Orbalith Quenzara$' getwindowgeometry 2>/dev/null");
    const size_t position = text.find("Position: "), geometry = text.find("Geometry: ");
    if (position != std::string::npos)
        std::sscanf(text.c_str() + position, "Position: %d,%d", &g.x, &g.y);
    if (geometry != std::string::npos)
        std::sscanf(text.c_str() + geometry, "Geometry: %dx%d", &g.width, &g.height);
    return g;
}

std::pair<int, int> DisplaySize()
{
    int width = 0, height = 0;
    std::sscanf(Output("xdotool getdisplaygeometry").c_str(), "%d %d", &width, &height);
    return {width, height};
}

void Paint(CScreenFrame& screen, const CRect& area, const CColor& color)
{
    screen.FillBox(&area, color);
    screen.Flip();
}

bool Is(const CXShot& shot, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t* p = shot.At(x, y);
    auto near = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
    return near(p[0], r) && near(p[1], g) && near(p[2], b);
}

std::string ColourAt(const CXShot& shot, int x, int y)
{
    const uint8_t* p = shot.At(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

}  // namespace

TEST(XvfbScreen, AFlipIsShownAtOnceAndFullScreenScalesTheScreenOntoTheDesktopWithoutAModeSwitch)
{
    if (!std::getenv("ORB_XVFB_SCREEN_TEST") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";
    CTempFolder folder("orbxscreen");
    CScreenFrame& screen = CScreenFrame::Instance();
    ASSERT_TRUE(screen.SetFullScreen(false));
    ASSERT_EQ(DisplaySize(), std::make_pair(kDesktopWidth, kDesktopHeight));

    // A window of the screen's size; a flip of part of it, a display refresh after the last, is
    // on the X screen when Flip returns (the SDL 2 behind the interface would show it only at a
    // later event pump).
    const CRect all(0, 0, CScreenFrame::kWidth, CScreenFrame::kHeight);
    Paint(screen, all, CColor(0, 0, 0, 255));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const CGeometry window = WindowGeometry();
    ASSERT_EQ(window.width, 800);
    ASSERT_EQ(window.height, 600);
    for (int i = 0; i < 3; ++i) {
        const uint8_t red = uint8_t(120 + 60 * i);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a display refresh apart
        Paint(screen, CRect(100, 100, 200, 200), CColor(red, 20, 40, 255));
        const CXShot shot = CaptureXScreen(folder.Path(), kDesktopWidth, kDesktopHeight);
        ASSERT_TRUE(shot.Valid());
        EXPECT_TRUE(Is(shot, window.x + 150, window.y + 150, red, 20, 40))
            << "flip " << i << ": " << ColourAt(shot, window.x + 150, window.y + 150);
        EXPECT_TRUE(Is(shot, window.x + 50, window.y + 50, 0, 0, 0));
    }

    // Full screen, with a window manager to give it: the logical screen stays 800 x 600, the
    // window covers the desktop, the display keeps its mode, and the picture is scaled to the
    // desktop's height and centred (1280 x 720: 960 x 720 between two bars of 160).
    pid_t manager = 0;
    char wm[] = "matchbox-window-manager", option[] = "-use_titlebar", no[] = "no";
    char* arguments[] = {wm, option, no, nullptr};
    ASSERT_EQ(::posix_spawnp(&manager, wm, nullptr, nullptr, arguments, environ), 0) << "no window manager";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(screen.SetFullScreen(true));
    EXPECT_EQ(screen.GetWidth(), 800u);
    EXPECT_EQ(screen.GetHeight(), 600u);
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 600);
    EXPECT_NE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
    CGeometry covering;
    for (int i = 0; i < 40 && covering.width != kDesktopWidth; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        covering = WindowGeometry();
    }
    EXPECT_EQ(covering.width, kDesktopWidth);
    EXPECT_EQ(covering.height, kDesktopHeight);
    EXPECT_EQ(DisplaySize(), std::make_pair(kDesktopWidth, kDesktopHeight)) << "the display's mode changed";
    Paint(screen, all, CColor(255, 255, 255, 255));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const CXShot full = CaptureXScreen(folder.Path(), kDesktopWidth, kDesktopHeight);
    ASSERT_TRUE(full.Valid());
    for (const auto& [x, y] : {std::pair{80, 360}, std::pair{1200, 360}, std::pair{150, 10}})
        EXPECT_TRUE(Is(full, x, y, 0, 0, 0)) << "bar at " << x << "," << y << ": " << ColourAt(full, x, y);
    for (const auto& [x, y] : {std::pair{640, 360}, std::pair{165, 5}, std::pair{1114, 714}})
        EXPECT_TRUE(Is(full, x, y, 255, 255, 255)) << "picture at " << x << "," << y << ": " << ColourAt(full, x, y);

    ASSERT_TRUE(screen.SetFullScreen(false));
    EXPECT_EQ(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(DisplaySize(), std::make_pair(kDesktopWidth, kDesktopHeight));
    ::kill(manager, SIGTERM);
    ::waitpid(manager, nullptr, 0);
}

// Full screen on an X server where no window manager runs (a bare X session, or Xvfb): nobody
// grants the window the desktop's size, so the program gives it that size itself. The window
// covers the desktop and the picture is the same as with a window manager: scaled to the
// desktop's height and centred, not a corner of it; back in a window, the window is 800 x 600.
TEST(XvfbScreen, WithoutAWindowManagerFullScreenStillCoversTheDesktop)
{
    if (!std::getenv("ORB_XVFB_SCREEN_TEST") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";
    CTempFolder folder("orbxscreen");
    CScreenFrame& screen = CScreenFrame::Instance();
    ASSERT_TRUE(screen.SetFullScreen(false));
    const CRect all(0, 0, CScreenFrame::kWidth, CScreenFrame::kHeight);
    Paint(screen, all, CColor(0, 0, 0, 255));
    ASSERT_TRUE(screen.SetFullScreen(true));
    // SDL learns the window's new size from the X server's notice, at an event pump.
    CGeometry covering;
    for (int i = 0; i < 40 && (covering.width != kDesktopWidth || covering.height != kDesktopHeight); ++i) {
        ProcessSystemEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        covering = WindowGeometry();
    }
    EXPECT_EQ(covering.x, 0);
    EXPECT_EQ(covering.y, 0);
    EXPECT_EQ(covering.width, kDesktopWidth);
    EXPECT_EQ(covering.height, kDesktopHeight);
    EXPECT_EQ(DisplaySize(), std::make_pair(kDesktopWidth, kDesktopHeight)) << "the display's mode changed";
    for (int i = 0; i < 5; ++i) {
        ProcessSystemEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Paint(screen, all, CColor(255, 255, 255, 255));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const CXShot full = CaptureXScreen(folder.Path(), kDesktopWidth, kDesktopHeight);
    ASSERT_TRUE(full.Valid());
    for (const auto& [x, y] : {std::pair{80, 360}, std::pair{1200, 360}, std::pair{150, 10}})
        EXPECT_TRUE(Is(full, x, y, 0, 0, 0)) << "bar at " << x << "," << y << ": " << ColourAt(full, x, y);
    for (const auto& [x, y] : {std::pair{640, 360}, std::pair{165, 5}, std::pair{1114, 714}})
        EXPECT_TRUE(Is(full, x, y, 255, 255, 255)) << "picture at " << x << "," << y << ": " << ColourAt(full, x, y);

    ASSERT_TRUE(screen.SetFullScreen(false));
    const CGeometry window = WindowGeometry();
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
}

// Keys pressed on the X server: one short press of a key that types no text is one key-down, and a
// held letter repeats while held and stops at its release.
TEST(XvfbScreen, AKeyIsPressedOnceAndRepeatsOnlyWhileHeld)
{
    if (!std::getenv("ORB_XVFB_SCREEN_TEST") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";
    CScreenFrame& screen = CScreenFrame::Instance();
    ASSERT_TRUE(screen.SetFullScreen(false));
    Paint(screen, CRect(0, 0, CScreenFrame::kWidth, CScreenFrame::kHeight), CColor(0, 0, 0, 255));
    CRecordingEventSink sink;
    CSystemEventSink* previous = SetSystemEventSink(&sink);
    auto pumpFor = [](int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            ProcessSystemEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto count = [&](unsigned int code) { return std::count(sink.m_KeysDown.begin(), sink.m_KeysDown.end(), code); };
    Output("xdotool search --name '^Orbalith Quenzara$' windowfocus --sync 2>/dev/null");
    pumpFor(200);
    sink.Clear();

    Output("xdotool key F7");
    pumpFor(1500);
    EXPECT_EQ(count(65), 1) << "F7 pressed once";

    Output("xdotool keydown a");
    pumpFor(900);
    Output("xdotool keyup a");
    pumpFor(100);
    const auto held = count(30);
    EXPECT_GE(held, 5) << "a held for 0.9 s repeats";
    pumpFor(700);
    EXPECT_EQ(count(30), held) << "and stops at its release";
    SetSystemEventSink(previous);
}
