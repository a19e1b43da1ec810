// The loading-screen slide show on SDL's dummy surface: minimum display time, what ends a wait,
// centring, frames without pixels and private copies for layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "ScreenTestEnvironment.h"
#include "SdlEvents.h"
#include "app/GameBaseServices.h"
#include "app/Keyboard.h"
#include "app/MainLoop.h"
#include "app/Mouse.h"
#include "app/SlideShow.h"
#include "image/Frame.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/Hal.h"
#include "runtime/PerformanceCounter.h"

namespace {

// The tick clock: 10 ms more at every read, with events that arrive once a time has passed.
struct CTimedEvent {
    uint32_t m_At;
    std::function<void()> m_Push;
    bool m_Done;
};
uint32_t s_Ticks = 0;
std::vector<CTimedEvent> s_Events;

// A fade that never ends reads the clock for ever: a minute of ticks past the start (no test
// needs more than a few seconds) stops the test instead.
constexpr uint32_t kStartTicks = 100000;
constexpr uint32_t kTickCeiling = kStartTicks + 60000;

uint32_t SteppingTicks()
{
    s_Ticks += 10;
    if (s_Ticks > kTickCeiling) {
        std::fprintf(stderr, "The clock ran a minute on: a slide's fade never ended.\n");
        std::abort();
    }
    for (CTimedEvent& e : s_Events) {
        if (!e.m_Done && s_Ticks >= e.m_At) {
            e.m_Done = true;
            e.m_Push();
        }
    }
    return s_Ticks;
}

std::unique_ptr<CFrame> SolidFrame(unsigned int width, unsigned int height, const CColor& color)
{
    auto frame = std::make_unique<CFrame>();
    frame->Initialize(width, height, 32);
    frame->Fill(color);
    return frame;
}

uint32_t ScreenRgb(int x, int y)
{
    CColor c;
    if (!CScreenFrame::Instance().PPoint(x, y, &c))
        return 0xDEADBEEF;
    return c.GetColor32() & 0xFFFFFF;
}

class SlideShowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallApplicationHooks();
        FreshScreen();
        DrainSdlEvents();
        CMouse::Instance().Reset();
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        s_Ticks = kStartTicks;
        s_Events.clear();
        m_PreviousTicks = HalSetTickSource(&SteppingTicks);
        m_Show.m_MinimumDisplayTime = 3.0f;
    }
    void TearDown() override
    {
        HalSetTickSource(m_PreviousTicks);
        DrainSdlEvents();
        CMouse::Instance().Reset();
        SetGameBaseLayoutServices(nullptr);
    }
    // Shows a first slide, then a second one 1 s later; answers how long the second waited.
    // The events arrive the given milliseconds into that wait.
    uint32_t SecondShowWaited(std::vector<CTimedEvent> events = {})
    {
        m_Show.Show(m_First.get(), nullptr, nullptr);
        const uint32_t shown = m_Show.GetLastShownTime();
        s_Ticks = shown + 1000;
        for (CTimedEvent& e : events) {
            e.m_At += shown + 1000;
            s_Events.push_back(e);
        }
        m_Show.Show(m_Second.get(), nullptr, nullptr);
        return m_Show.GetLastShownTime() - shown - 1000;
    }

    CSlideShow m_Show;
    std::unique_ptr<CFrame> m_First = SolidFrame(200, 100, CColor(255, 0, 0, 255));
    std::unique_ptr<CFrame> m_Second = SolidFrame(200, 100, CColor(0, 0, 255, 255));
    HalTickSource m_PreviousTicks = nullptr;
};

}  // namespace

TEST_F(SlideShowTest, ASlideStaysForTheMinimumTimeBeforeTheNextReplacesIt)
{
    EXPECT_NEAR(double(SecondShowWaited()), 2000.0, 20.0);
    EXPECT_EQ(m_Show.GetCurrentFrame(), m_Second.get());
    EXPECT_FLOAT_EQ(CScreenFrame::Instance().GetFadeLevel(), 1.0f) << "faded in";
}

TEST_F(SlideShowTest, AKeyPressEndsTheWait)
{
    EXPECT_NEAR(double(SecondShowWaited({{500, [] { PushKeyDown(SDLK_SPACE, ' '); }, false}})), 500.0, 30.0);
    EXPECT_EQ(CKeyboard::Instance().AnyKeyWasPressed(), 0u) << "the key was flushed";
}

TEST_F(SlideShowTest, ANewMousePressEndsTheWaitAndItsLeftButtonIsTakenBack)
{
    EXPECT_NEAR(double(SecondShowWaited({{500, [] { PushMouseButton(true, SDL_BUTTON_LEFT); }, false}})), 500.0,
                30.0);
    EXPECT_EQ(CMouse::Instance().ReadButtons(), 0u);
}

TEST_F(SlideShowTest, ATapEndsTheWaitAndClicksNothingOfTheGameAfterIt)
{
    CMouse::CButtonPresses game;
    CMouse::Instance().TakeButtonPresses(&game);
    const uint32_t waited = SecondShowWaited({{500,
                                               [] {
                                                   PushMouseButton(true, SDL_BUTTON_LEFT);
                                                   PushMouseButton(false, SDL_BUTTON_LEFT);
                                               },
                                               false}});
    EXPECT_NEAR(double(waited), 500.0, 30.0) << "pressed and released within one look at the events";
    EXPECT_EQ(CMouse::Instance().TakeButtonPresses(&game), 0u);
}

TEST_F(SlideShowTest, AButtonHeldWhenTheWaitBeganCountsOnlyOncePressedAgain)
{
    CMouse::Instance().SetCurButtonsState(2);
    const uint32_t waited = SecondShowWaited({{300, [] { PushMouseButton(false, SDL_BUTTON_RIGHT); }, false},
                                              {700, [] { PushMouseButton(true, SDL_BUTTON_RIGHT); }, false}});
    EXPECT_NEAR(double(waited), 700.0, 30.0);
    EXPECT_EQ(CMouse::Instance().ReadButtons(), 2u) << "only the left button is taken back";
}

TEST_F(SlideShowTest, TheSlideIsCentredOnABlackScreen)
{
    m_Show.m_MinimumDisplayTime = 0.0f;
    m_Show.Show(m_First.get(), nullptr, nullptr);
    EXPECT_EQ(ScreenRgb(400, 300), 0xFF0000u);
    EXPECT_EQ(ScreenRgb(300, 250), 0xFF0000u);
    EXPECT_EQ(ScreenRgb(499, 349), 0xFF0000u);
    EXPECT_EQ(ScreenRgb(299, 250), 0u);
    EXPECT_EQ(ScreenRgb(300, 249), 0u);
    EXPECT_EQ(ScreenRgb(500, 349), 0u);
    EXPECT_EQ(ScreenRgb(0, 0), 0u);

    // A frame without pixels leaves the slide on screen.
    CFrame* empty = new CFrame;
    m_Show.Show(empty, nullptr, nullptr);
    delete empty;
    EXPECT_EQ(m_Show.GetCurrentFrame(), m_First.get());
    EXPECT_EQ(ScreenRgb(400, 300), 0xFF0000u);

    // A slide larger than the screen is centred and cut.
    auto large = SolidFrame(1000, 700, CColor(0, 255, 0, 255));
    large->PSet(100, 50, CColor(255, 255, 255, 255));
    m_Show.Show(large.get(), nullptr, nullptr);
    EXPECT_EQ(ScreenRgb(0, 0), 0xFFFFFFu) << "offsets -100, -50";
    EXPECT_EQ(ScreenRgb(799, 599), 0x00FF00u);

    m_Show.FadeOutLast();
    EXPECT_EQ(m_Show.GetCurrentFrame(), nullptr);
    EXPECT_EQ(CScreenFrame::Instance().GetFadeLevel(), 0.0f) << "left dark";
    CScreenFrame::Instance().DoGammaFadeUp(0.0f, eFadeReturnAtOnce);
    CScreenFrame::Instance().Update(0.0f);
}

TEST_F(SlideShowTest, AFadeHeldForTheMainLoopEndsSoTheSlidesFadeInAndOut)
{
    // The round's end holds the fade for passes of the main loop; slides are shown without one.
    // Long after the held fade, the screen's safety rule has brought the light back.
    m_Show.m_MinimumDisplayTime = 0.0f;
    CScreenFrame& screen = CScreenFrame::Instance();
    screen.HoldForGammaFadeDown(0.25f, 5.0f);
    ASSERT_TRUE(screen.IsHoldingForFade());
    for (int i = 0; i < 100; ++i)
        screen.Update(0.1f);
    ASSERT_EQ(screen.GetFadeLevel(), 1.0f);
    ASSERT_TRUE(screen.IsHoldingForFade());

    m_Show.Show(m_First.get(), nullptr, nullptr);
    EXPECT_FALSE(screen.IsHoldingForFade());
    EXPECT_EQ(screen.GetFadeLevel(), 1.0f) << "faded in";
    EXPECT_EQ(ScreenRgb(400, 300), 0xFF0000u);

    // Held again with the light back: the slide still fades out and leaves the screen dark.
    screen.HoldForGammaFadeDown(0.25f, 5.0f);
    for (int i = 0; i < 100; ++i)
        screen.Update(0.1f);
    ASSERT_EQ(screen.GetFadeLevel(), 1.0f);
    m_Show.FadeOutLast();
    EXPECT_FALSE(screen.IsHoldingForFade());
    EXPECT_EQ(m_Show.GetCurrentFrame(), nullptr);
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f) << "left dark";
    screen.DoGammaFadeUp(0.0f, eFadeReturnAtOnce);
    screen.Update(0.0f);
}

namespace {

// A clock that moves only while the program sleeps: a fade loop that never waits would read it
// for ever, so a bound on the reads stops the test instead.
unsigned int s_Sleeps = 0;
unsigned int s_Reads = 0;

uint32_t SleepingClockTicks()
{
    if (++s_Reads > 1000000) {
        std::fprintf(stderr, "The clock stood still: a fade never waited for its frames.\n");
        std::abort();
    }
    return s_Ticks;
}

void SleepMovesTheClock(uint32_t micros)
{
    ++s_Sleeps;
    s_Ticks += micros / 1000;
}

}  // namespace

TEST_F(SlideShowTest, AFadeShowsAFramePerRefreshOfTheDisplay)
{
    HalSetTickSource(&SleepingClockTicks);
    const SleepFunc previous = SetSleepFunction(&SleepMovesTheClock);
    s_Sleeps = s_Reads = 0;
    const uint32_t start = s_Ticks;
    m_Show.Show(m_First.get(), nullptr, nullptr);
    SetSleepFunction(previous);
    // The slide's fade in lasts 0.25 s: about 16 frames a refresh (16 ms) apart, not as many as
    // could be drawn.
    EXPECT_EQ(CScreenFrame::Instance().GetFadeLevel(), 1.0f);
    EXPECT_GE(s_Sleeps, 15u);
    EXPECT_LE(s_Sleeps, 17u);
    EXPECT_GE(s_Ticks - start, 250u);
    EXPECT_LE(s_Ticks - start, 270u);
}

namespace {

void DrawLayoutMarker(const CFrameOverlayOptions*, CFrame* frame, CTextSubstitutionList*)
{
    CRect corner(0, 0, 10, 10);
    frame->FillBox(&corner, CColor(255, 255, 0, 255));
}

const CGameBaseLayoutServices s_Layouts = {nullptr, nullptr, &DrawLayoutMarker};

}  // namespace

TEST_F(SlideShowTest, ALayoutIsDrawnOnAPrivateCopyNeverOnTheListsFrame)
{
    SetGameBaseLayoutServices(&s_Layouts);
    m_Show.m_MinimumDisplayTime = 0.0f;
    const CFrameOverlayOptions* layout = reinterpret_cast<const CFrameOverlayOptions*>(&s_Layouts);
    m_Show.Show(m_First.get(), layout, nullptr);
    EXPECT_NE(m_Show.GetCurrentFrame(), m_First.get());
    CColor listPixel;
    ASSERT_TRUE(m_First->PPoint(0, 0, &listPixel));
    EXPECT_EQ(listPixel.GetColor32() & 0xFFFFFF, 0xFF0000u) << "the list's frame is untouched";
    EXPECT_EQ(ScreenRgb(300, 250), 0xFFFF00u) << "the layout shows on screen";
    EXPECT_EQ(ScreenRgb(310, 260), 0xFF0000u);
}
