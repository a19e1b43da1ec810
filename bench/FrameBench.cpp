// The game object's Draw of a round on screen at 800 x 600 over the shipped data, as the player
// sees it once the start-up fades are over (background detail 2, the starter background with its
// animated layer, 40 bricks, ship, three balls, the score board and its text; SDL's dummy video
// driver). The game is stepped (Update) before every frame and only the Draw is timed: the dirty
// rectangles erased and redrawn, the score board, the windows and the copy to the screen.
//   Settled      nothing moves but what the level animates itself;
//   MovingBalls  the three balls move across the playfield every step;
//   WholeScreen  the whole game buffer is marked dirty before each draw (as after a fade);
//   Background   the background composite is rebuilt as well (a new level, a detail change).
// Each case runs with the game at 32 and at 16 bits ("/ScreenBitDepth 16": 565 game buffers
// widened onto the 32-bit screen), each depth in a process of its own since the game starts once
// per process; "--depth=32" or "--depth=16" runs one. Before timing, one frame of each case is
// drawn over a screen filled with a marker colour and checked: the fade is over and the screen's
// blit is the plain copy, the area copied is what the case says (counter "copied_%") and the
// picture is not black (counter "lit_%" of the screen after a whole frame); a failed check stops
// the run, and so does a frame drawn while a window holds the round. Microseconds per frame. No
// peer: no library draws this game's frame; the blits underneath are compared with pixman and
// SDL in BlitBench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DepthProcesses.h"
#include "StartedGame.h"
#include "StarterScene.h"
#include "blit/BlitNormal.h"
#include "image/DirtyRectFrame.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"

namespace {

unsigned int s_BitDepth = 32;

constexpr unsigned int kBalls = 3;
constexpr uint32_t kMarker = 0x5AFF00FEu;  // no pixel the game draws: its fourth byte is 0x5A
const size_t kScreenPixels = size_t(CScreenFrame::kWidth) * CScreenFrame::kHeight;

enum class ECase { Settled, MovingBalls, WholeScreen, Background };

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "FrameBench (%u bits): %s\n", s_BitDepth, what.c_str());
    std::exit(1);
}

CSpriteList& Balls() { return pOrbalithTheGame->GetPlayfield()->GetSimulationData()->m_BallListA; }

// Ball i at step n: back and forth across the playfield below the bricks, 4 to 6 pixels a step.
CFPoint BallAt(unsigned int i, unsigned int n)
{
    auto bounce = [](unsigned int t, unsigned int span) {
        const unsigned int p = t % (2 * span);
        return float(p < span ? p : 2 * span - p);
    };
    return CFPoint(60.0f + bounce(n * (4 + i) + 97 * i, 480), 260.0f + bounce(n * (6 - i) + 41 * i, 250));
}

void PlaceBalls(unsigned int n)
{
    for (unsigned int i = 0; i < Balls().GetCount(); ++i)
        Balls().GetSprite(i)->SetPosition(BallAt(i, n));
}

bool GammaSettled()
{
    const CScreenFrame& screen = CScreenFrame::Instance();
    return screen.GetFadeMode() == CScreenFrame::eNoFade && screen.GetFadeLevel() == 1.0f &&
           screen.ChooseNormalBlit() == &BlitNormal;
}

void Step()
{
    ProcessSystemEvents();
    pTheGame->Update(CPlayfield::kStep);
    pTheGame->Draw();
}

// The game started at the chosen depth, the starter scene built with two more balls beside its
// own, then stepped past the fades and two seconds more (the board's start-of-round text).
void SceneReady()
{
    static const bool s_Ready = [] {
        if (!StartGameOnce("orb-framebench", s_BitDepth))
            Fail("the game did not start");
        BuildStarterScene();
        CSequence* ball = DefaultSequenceList.GetObject("Ball");
        for (unsigned int i = Balls().GetCount(); i < kBalls; ++i) {
            auto* made = new CLayeredSprite;
            made->AddLayer(ball);
            made->SetVisible(true);
            Balls().AddToEnd(made);
        }
        PlaceBalls(0);
        for (int i = 0; i < 600 && !GammaSettled(); ++i)
            Step();
        for (int i = 0; i < 120; ++i)
            Step();
        if (!GammaSettled())
            Fail("the start-up fades did not end");
        if (pOrbalithTheGame->GetpGameBufferFrame()->GetBitDepth() != s_BitDepth)
            Fail("the game buffers are not at the depth asked for");
        if (Balls().GetCount() != kBalls)
            Fail("the scene does not have its balls");
        return true;
    }();
    (void)s_Ready;
}

// One frame of the case: the game's step untimed, then its draw; the draw's seconds.
double Frame(ECase which, unsigned int n)
{
    ProcessSystemEvents();
    pTheGame->Update(CPlayfield::kStep);
    if (RoundIsHeld())
        Fail("a window holds the round");
    if (which == ECase::MovingBalls)
        PlaceBalls(n);
    else if (which == ECase::WholeScreen)
        pOrbalithTheGame->GetpGameBufferFrame()->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers,
                                                          nullptr);
    else if (which == ECase::Background)
        pOrbalithTheGame->InvalidateWholeBackground();
    const auto begin = std::chrono::steady_clock::now();
    pTheGame->Draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The screen's 800 x 600 pixels (B, G, R and a fourth byte), visited under its lock.
template <class TVisit>
void ForEachScreenPixel(TVisit visit)
{
    CScreenFrame& screen = CScreenFrame::Instance();
    screen.LockBits();
    unsigned char* pixels = screen.GetBuffer();
    if (!pixels || screen.GetBitDepth() != 32)
        Fail("the screen is not a 32-bit surface");
    for (unsigned int y = 0; y < CScreenFrame::kHeight; ++y)
        for (unsigned int x = 0; x < CScreenFrame::kWidth; ++x)
            visit(x, y, pixels + (size_t(y) * screen.GetScanWidth() + x) * 4);
    screen.UnlockBits();
}

// One frame drawn over the marker and checked against what the case claims; the share of the
// screen copied, and of the screen lit (not black) after the frame.
struct CFrameCheck {
    double m_CopiedPercent = 0, m_LitPercent = 0;
};

CFrameCheck CheckFrame(ECase which, unsigned int n)
{
    // A few frames first, so the areas of the last case are behind and the case is in its stride.
    for (unsigned int i = 0; i < 4; ++i)
        Frame(which, n + i);
    n += 4;
    ForEachScreenPixel([](unsigned int, unsigned int, unsigned char* p) { std::memcpy(p, &kMarker, 4); });
    Frame(which, n);
    if (!GammaSettled())
        Fail("the screen is fading");
    size_t copied = 0, copiedLit = 0;
    std::vector<bool> copiedAt(kScreenPixels);
    ForEachScreenPixel([&](unsigned int x, unsigned int y, unsigned char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        if (v == kMarker)
            return;
        copiedAt[size_t(y) * CScreenFrame::kWidth + x] = true;
        ++copied;
        copiedLit += (v & 0xFFFFFFu) != 0;
    });
    // The whole picture again, for the share lit and for the next case.
    Frame(ECase::WholeScreen, n);
    size_t lit = 0;
    ForEachScreenPixel([&](unsigned int, unsigned int, unsigned char* p) { lit += (p[0] | p[1] | p[2]) != 0; });

    CFrameCheck check;
    check.m_CopiedPercent = 100.0 * double(copied) / double(kScreenPixels);
    check.m_LitPercent = 100.0 * double(lit) / double(kScreenPixels);
    if (check.m_LitPercent < 50.0)
        Fail("the picture is mostly black");
    if (copied && copiedLit == 0)
        Fail("only black was copied");
    const bool whole = which == ECase::WholeScreen || which == ECase::Background;
    if (whole && copied != kScreenPixels)
        Fail("a whole frame did not copy the whole screen");
    if (!whole && (copied == 0 || copied > kScreenPixels / 4))
        Fail("a frame copied " + std::to_string(copied) + " pixels, not a part of the screen");
    if (which == ECase::MovingBalls) {
        // Each ball's new place was copied.
        for (unsigned int i = 0; i < kBalls; ++i) {
            const CFPoint at = BallAt(i, n);
            if (!copiedAt[size_t(at.y) * CScreenFrame::kWidth + size_t(at.x)])
                Fail("ball " + std::to_string(i) + " was not copied at its new place");
        }
    }
    return check;
}

void RunCase(benchmark::State& state, ECase which)
{
    SceneReady();
    static unsigned int s_Step = 0;
    // The balls where the last moving frame left them, so a settled frame has nothing moving.
    const CFrameCheck check = CheckFrame(which, s_Step);
    s_Step += 6;
    for (auto _ : state)
        state.SetIterationTime(Frame(which, s_Step++));
    state.counters["bits"] = double(s_BitDepth);
    state.counters["copied_%"] = check.m_CopiedPercent;
    state.counters["lit_%"] = check.m_LitPercent;
}

void RegisterCases()
{
    std::string bits = "_";
    bits += std::to_string(s_BitDepth);
    bits += "bits";
    const struct {
        const char* m_Name;
        ECase m_Case;
    } kCases[] = {{"Settled", ECase::Settled},
                  {"MovingBalls", ECase::MovingBalls},
                  {"WholeScreen", ECase::WholeScreen},
                  {"Background", ECase::Background}};
    for (const auto& c : kCases) {
        const ECase which = c.m_Case;
        benchmark::RegisterBenchmark((std::string(c.m_Name) + bits).c_str(),
                                     [which](benchmark::State& state) { RunCase(state, which); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return RunEachDepthInAProcessOfItsOwn(argc, argv, [](unsigned int depth) {
        s_BitDepth = depth;
        RegisterCases();
    });
}
