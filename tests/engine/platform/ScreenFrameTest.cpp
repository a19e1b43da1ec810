// The screen frame over SDL's dummy surface: dirty rectangles, flips, clearing, the gamma blit
// choice, fades and the mode switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <tuple>

#include "FakeClocks.h"
#include "ScreenTestEnvironment.h"
#include "RecordingEventSink.h"
#include "SdlEvents.h"
#include "blit/BlitNormal.h"
#include "blit/BlitNormalWithGammaCorrection.h"
#include "platform/WindowSDL.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/Config.h"

namespace {

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new CScreenTestEnvironment);

using CRectTuple = std::tuple<long, long, long, long>;

std::set<CRectTuple> StoredRects(const CScreenFrame& screen)
{
    std::set<CRectTuple> rects;
    CRect r;
    for (unsigned int i = 0; screen.GetDirtyRect(i, &r); ++i)
        rects.insert({r.left, r.top, r.right, r.bottom});
    return rects;
}

// A plain 32-bit frame of one colour (0xAARRGGBB).
std::unique_ptr<CFrame> SolidFrame(unsigned int width, unsigned int height, uint32_t argb)
{
    auto frame = std::make_unique<CFrame>();
    frame->Initialize(width, height, 32);
    frame->Fill(CColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24));
    return frame;
}

uint32_t ScreenPixel(const CScreenFrame& screen, int x, int y)
{
    CColor c;
    if (!screen.PPoint(x, y, &c))
        return 0xDEADBEEF;
    return c.GetColor32() & 0xFFFFFFu;
}

}  // namespace

TEST(ScreenFrameDirtyRects, OverlappingRectanglesAreSplitIntoDisjointPiecesAndEmptyOnesAreDropped)
{
    CScreenFrame& screen = FreshScreen();
    const CRect inner(25, 25, 75, 75), outer(0, 0, 100, 100);
    AddDirtyRectAfterClipping(&inner);
    AddDirtyRectAfterClipping(&outer);
    const std::set<CRectTuple> expected = {
        {25, 25, 75, 75}, {0, 25, 25, 75}, {75, 25, 100, 75}, {0, 0, 100, 25}, {0, 75, 100, 100}};
    EXPECT_EQ(StoredRects(screen), expected);
    EXPECT_EQ(screen.GetDirtyRectCount(), 5u);
    CRect previous, r;
    for (unsigned int i = 0; screen.GetDirtyRect(i, &r); ++i) {
        if (i) {
            EXPECT_LE(previous.top, r.top) << "the list is kept sorted by top";
        }
        previous = r;
    }

    // The same rectangle again, an empty one and one outside the screen add nothing.
    AddDirtyRectAfterClipping(&inner);
    const CRect zeroWidth(10, 10, 10, 50);
    AddDirtyRectAfterClipping(&zeroWidth);
    const CRect outside(900, 0, 1000, 10);
    AddDirtyRectClippedToFrame(&screen, &outside);
    EXPECT_EQ(screen.GetDirtyRectCount(), 5u);
    screen.Flip();
    EXPECT_EQ(screen.GetDirtyRectCount(), 0u);
}

TEST(ScreenFrameDirtyRects, OneHundredFiftyBlitsStoreOneHundredAndTheFlipShowsTheWholeScreen)
{
    CScreenFrame& screen = FreshScreen();
    auto dot = SolidFrame(4, 4, 0xFF00FF00);
    for (int i = 0; i < 150; ++i)
        screen.Blit(dot.get(), (i % 30) * 20, (i / 30) * 20, &BlitNormal);
    EXPECT_EQ(screen.GetDirtyRectCount(), 100u);
    EXPECT_TRUE(screen.Flip());
    EXPECT_TRUE(screen.GetLastFlipWasWhole());
    EXPECT_GE(screen.GetMaxDirtyRects(), 100u);
    EXPECT_EQ(ScreenPixel(screen, 29 * 20, 4 * 20), 0x00FF00u) << "the 150th blit was drawn";

    screen.Blit(dot.get(), 0, 0, &BlitNormal);
    screen.Flip();
    EXPECT_FALSE(screen.GetLastFlipWasWhole());
}

// The game marks every area it draws, also where it draws the same pixels again: a flip shows
// only the rows that differ from the picture shown last, and nothing when none do.
TEST(ScreenFrameDirtyRects, AFlipShowsOnlyTheRowsThatChangedSinceThePictureShownLast)
{
    CScreenFrame& screen = FreshScreen();
    const CRect box(100, 100, 140, 150);
    const CColor white(255, 255, 255, 255), red(255, 0, 0, 255);
    screen.FillBox(&box, red);
    screen.Flip();
    screen.FillBox(&box, white);
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), 40u * 50u) << "the whole box changed";

    screen.FillBox(&box, white);
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), 0u) << "the same box again shows nothing";
    EXPECT_EQ(screen.GetDirtyRectCount(), 0u);

    // The box again with two rows changed: the rows from the first to the last changed one.
    screen.FillBox(&box, white);
    const CRect rows(110, 120, 111, 121), later(130, 124, 131, 125);
    screen.FillBox(&rows, red);
    screen.FillBox(&later, red);
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), 40u * 5u);
    EXPECT_EQ(ScreenPixel(screen, 110, 120), 0xFF0000u);

    // Past 99 rectangles the whole surface is compared: the same dots again show nothing.
    auto dot = SolidFrame(4, 4, 0xFF00FF00);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 150; ++i)
            screen.Blit(dot.get(), (i % 30) * 20, (i / 30) * 20, &BlitNormal);
        screen.Flip();
        EXPECT_EQ(screen.GetLastFlipWasWhole(), pass == 0);
        EXPECT_EQ(screen.GetLastFlipShownArea(), pass == 0 ? 800u * 600u : 0u);
    }
}

// A flip shows only what changed, so an uncovered window whose pixels the display lost would
// stay damaged while the picture stands still: the pump's expose shows the whole picture again,
// as it is, and the next unchanged frame is still not shown.
TEST(ScreenFrameDirtyRects, AnExposeShowsTheWholeUnchangedPictureAgain)
{
    CScreenFrame& screen = FreshScreen();
    DrainSdlEvents();
    const CRect box(10, 20, 50, 60);
    screen.FillBox(&box, CColor(0, 0, 255, 255));
    screen.Flip();
    screen.FillBox(&box, CColor(0, 0, 255, 255));
    screen.Flip();
    ASSERT_EQ(screen.GetLastFlipShownArea(), 0u);

    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    PushSdlEvent(expose);
    ProcessSystemEvents();
    EXPECT_TRUE(screen.GetLastFlipWasWhole());
    EXPECT_EQ(screen.GetLastFlipShownArea(), 800u * 600u);
    EXPECT_EQ(ScreenPixel(screen, 10, 20), 0x0000FFu) << "the picture itself is unchanged";

    screen.FillBox(&box, CColor(0, 0, 255, 255));
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), 0u);
}

// An expose hands SDL the display surface as it is. Where that is the surface the screen draws
// into, what was drawn since the last flip is shown with it (a draw while the program is not
// active is not flipped): the next flip shows the rows that differ from that picture, also those
// drawn back to the last flip's pixels, or the window would keep showing the unflipped drawing
// there.
TEST(ScreenFrameDirtyRects, AFlipAfterAnExposeShowsWhatDiffersFromThePictureTheExposeShowed)
{
    CScreenFrame& screen = FreshScreen();
    DrainSdlEvents();
    const CRect box(10, 20, 50, 70);
    const CColor red(255, 0, 0, 255), blue(0, 0, 255, 255);
    screen.FillBox(&box, red);
    screen.Flip();
    screen.FillBox(&box, blue);

    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    PushSdlEvent(expose);
    ProcessSystemEvents();
    // What the display surface held, and so what the expose showed, at the box.
    SDL_Surface* display = SDL_GetVideoSurface();
    ASSERT_NE(display, nullptr);
    SDL_LockSurface(display);
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const Uint8*>(display->pixels) + box.top * display->pitch +
                    box.left * display->format->BytesPerPixel,
                display->format->BytesPerPixel);
    SDL_UnlockSurface(display);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, display->format, &r, &g, &b);
    const bool showedBlue = r == 0 && b == 255;
    EXPECT_TRUE(showedBlue || r == 255) << "the display surface holds the drawing or the last flip";

    screen.FillBox(&box, red);
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), showedBlue ? 40u * 50u : 0u);
    screen.FillBox(&box, red);
    screen.Flip();
    EXPECT_EQ(screen.GetLastFlipShownArea(), 0u) << "the red box is what is shown now";
}

TEST(ScreenFrame, ClsClearsTheSurfaceToBlackAndShowsIt)
{
    CScreenFrame& screen = FreshScreen();
    CRect box(100, 100, 200, 150);
    screen.FillBox(&box, CColor(255, 255, 255, 255));
    EXPECT_EQ(ScreenPixel(screen, 150, 120), 0xFFFFFFu);
    screen.CLS();
    EXPECT_EQ(ScreenPixel(screen, 150, 120), 0u);
    EXPECT_EQ(screen.GetDirtyRectCount(), 0u);
}

TEST(ScreenFrame, OpaqueAndTranslucentFillsBothReachThePixelsAndMarkTheirBox)
{
    CScreenFrame& screen = FreshScreen();
    screen.CLS();
    CRect box(10, 10, 20, 20);
    screen.FillBox(&box, CColor(200, 100, 50, 255));
    EXPECT_EQ(ScreenPixel(screen, 15, 15), 0xC86432u);
    EXPECT_EQ(screen.GetDirtyRectCount(), 1u);
    screen.LockBits();
    screen.FillBox(&box, CColor(0, 0, 0, 128));  // blends, even with the surface locked
    screen.UnlockBits();
    const uint32_t blended = ScreenPixel(screen, 15, 15);
    EXPECT_LT((blended >> 16) & 0xFF, 200u);
    EXPECT_GT((blended >> 16) & 0xFF, 50u);
    screen.Flip();
}

TEST(ScreenFrameGamma, TheOpaqueBlitFollowsBrightnessTimesFadeLevel)
{
    CScreenFrame& screen = FreshScreen();
    long amount = 0;
    EXPECT_EQ(screen.ChooseNormalBlit(&amount), &BlitNormal);

    // Half faded: g = -0.5, -0.5 x 255 truncated.
    screen.DoGammaFadeDown(1.0f, 5.0f, eFadeReturnAtOnce);
    screen.Update(0.5f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.5f);
    EXPECT_EQ(screen.ChooseNormalBlit(&amount), &BlitNormalWithDecreasedGammaCorrection);
    EXPECT_EQ(amount, -127);
    EXPECT_EQ(BlitNormalWithDecreasedGammaCorrection.GetGammaCorrection(), 127) << "the blit darkens by 127";
    auto white = SolidFrame(8, 8, 0xFFFFFFFF);
    screen.Blit(white.get(), 300, 300, &BlitNormal);
    const uint32_t dimmed = ScreenPixel(screen, 302, 302);
    EXPECT_LT(dimmed & 0xFF, 0xFFu) << "the fade darkens what is blitted";

    // Brightness 1.5 at full level: g = 0.5, 0.5 x 128.
    FreshScreen();
    screen.SetGammaCorrection(1.5f);
    EXPECT_EQ(screen.ChooseNormalBlit(&amount), &BlitNormalWithIncreasedGammaCorrection);
    EXPECT_EQ(amount, 64);
    screen.SetGammaCorrection(-2.0f);
    EXPECT_EQ(screen.GetGammaCorrection(), 0.0f) << "brightness is never negative";
    FreshScreen();
}

TEST(ScreenFrameGamma, AFadeDownWaitsItOutAndTheScreenComesBackByItselfAfterTheSafetyTime)
{
    CScreenFrame& screen = FreshScreen();
    CFakeClocks clocks(5000);
    CFakeClocks::SetTickStep(10);
    screen.DoGammaFadeDown(0.5f, 2.0f, eFadeWaitUntilDone);
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eNoFade));
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);
    EXPECT_GE(CFakeClocks::GetTicks() - 5000u, 500u) << "the wait lasted the fade's half second";

    float dark = 0.0f;
    while (screen.GetFadeMode() == CScreenFrame::eNoFade && dark < 10.0f) {
        screen.Update(0.1f);
        dark += 0.1f;
    }
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eFadingUp));
    EXPECT_NEAR(dark, 2.1f, 0.15f) << "about two seconds of updates later the fade up starts";
    for (int i = 0; i < 10; ++i)
        screen.Update(0.1f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 1.0f) << "a one-second fade up";
    FreshScreen();
}

TEST(ScreenFrameGamma, AHeldFadeShowsTheWaitedFadesFramesOnePassAtATimeThenStartsTheFadeAskedForMeanwhile)
{
    // The waited fade over a red screen, then the held one from the same state: the same rounds
    // of the same loop, the same screen at the end.
    auto red = SolidFrame(800, 600, 0xFFFF0000);
    auto fadeFrom = [&](CScreenFrame& screen) {
        screen.Blit(red.get(), 0, 0, &BlitNormal);
        screen.Flip();
        CFakeClocks::SetTicks(5000);
        CFakeClocks::SetTickStep(10);
    };
    CScreenFrame& screen = FreshScreen();
    CFakeClocks clocks;
    fadeFrom(screen);
    const unsigned long waitedFrom = CFakeClocks::GetTickReads();
    screen.DoGammaFadeDown(0.5f, 2.0f, eFadeWaitUntilDone);
    const unsigned long waitedReads = CFakeClocks::GetTickReads() - waitedFrom;
    const uint32_t waitedPixel = ScreenPixel(screen, 400, 300);
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);

    FreshScreen();
    fadeFrom(screen);
    const unsigned long readsBefore = CFakeClocks::GetTickReads();
    screen.HoldForGammaFadeDown(0.5f, 2.0f);
    EXPECT_TRUE(screen.IsHoldingForFade());
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eFadingDown)) << "returns at once";
    screen.DoGammaFadeUp(0.25f, eFadeReturnAtOnce);
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eFadingDown)) << "the fade up waits for the hold's end";
    unsigned int frames = 0;
    float lastLevel = 1.0f;
    while (screen.ShowHeldFadeFrame() && frames < 1000) {
        ++frames;
        EXPECT_LE(screen.GetFadeLevel(), lastLevel) << "one frame per call, darker each time";
        lastLevel = screen.GetFadeLevel();
    }
    EXPECT_FALSE(screen.IsHoldingForFade());
    EXPECT_EQ(CFakeClocks::GetTickReads() - readsBefore, waitedReads) << "as many rounds as the waited loop";
    EXPECT_GE(frames, 45u) << "about half a second of 10 ms frames";
    EXPECT_EQ(ScreenPixel(screen, 400, 300), waitedPixel) << "the same last frame";
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eFadingUp)) << "the fade asked for during the hold";
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);
    EXPECT_FALSE(screen.ShowHeldFadeFrame()) << "nothing held";
    FreshScreen();
}

TEST(ScreenFrameGamma, AHoldLastsUntilTheBackgroundJobsBegunDuringItAreDone)
{
    CScreenFrame& screen = FreshScreen();
    CFakeClocks clocks;
    CFakeClocks::SetTickStep(50);
    std::atomic<bool> release{false};
    bool completed = false;
    screen.HoldForGammaFadeDown(0.25f, 5.0f);
    CBackgroundJobs::Start(
        [&] {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] { completed = true; });
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(screen.ShowHeldFadeFrame()) << "the job still works";
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f) << "the fade itself is done";
    EXPECT_FALSE(completed);
    release = true;
    bool held = true;
    for (int i = 0; i < 5000 && held; ++i)
        held = screen.ShowHeldFadeFrame();
    EXPECT_FALSE(held);
    EXPECT_TRUE(completed) << "its completion ran as the hold ended";
    FreshScreen();
}

TEST(ScreenFrameMode, SwitchingToTheModeInUseKeepsTheSurfaceButStillTellsTheGameAndWritesTheKey)
{
    FreshScreen();
    CRecordingEventSink sink;
    CSystemEventSink* previous = SetSystemEventSink(&sink);
    ConfigFile.WriteInt("Full Screen", 7);
    SDL_Surface* before = SDL_GetVideoSurface();
    EXPECT_TRUE(CScreenFrame::Instance().SetFullScreen(false));
    EXPECT_EQ(SDL_GetVideoSurface(), before);
    EXPECT_EQ(sink.m_Calls, std::vector<std::string>{"resolution"});
    EXPECT_EQ(ConfigFile.ReadInt("Full Screen", -1), 0);
    SetSystemEventSink(previous);
}

TEST(ScreenFrameMode, FullScreenPushesAFocusEventAndWindowedAgainRestoresAWindow)
{
    CScreenFrame& screen = FreshScreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    ASSERT_TRUE(screen.SetFullScreen(true));
    EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_ACTIVEEVENT);
    EXPECT_EQ(e.active.state, SDL_APPINPUTFOCUS);
    EXPECT_EQ(e.active.gain, 1);
    ASSERT_TRUE(screen.SetFullScreen(false));
    EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    EXPECT_EQ(screen.GetWidth(), 800u);
    EXPECT_EQ(screen.GetHeight(), 600u);
    EXPECT_EQ(screen.GetBitDepth(), 32u);
}
