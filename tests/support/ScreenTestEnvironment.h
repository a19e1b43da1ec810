// Shared set-up of tests that draw on the screen: SDL's video (the dummy driver under CTest)
// started once for the whole binary, a user data folder for the configuration file the screen
// writes, and the screen opened in an 800 x 600 window. A test binary registers it once.
#pragma once
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "TempDataFolder.h"
#include "image/Frame.h"
#include "platform/ScreenFrame.h"
#include "runtime/Config.h"
#include "runtime/File.h"

class CScreenTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(m_User.IsValid());
        CFile::SetUserBasePrefix(m_User.Path().c_str());
        ConfigFile.SetFileName("./Platform Test.CFG");
        CFrame::SetDefaultGraphicBitDepth(32);
        CScreenFrameSetInited();
        ASSERT_TRUE(CScreenFrame::Instance().SetFullScreen(false));
    }
    void TearDown() override { CFile::SetUserBasePrefix(nullptr); }

    CTempFolder m_User{"orbplatform"};
};

// The screen opened in a window, marked initialised, black and shown so, with nothing dirty and
// no fade: a flip shows only what differs from the picture shown last, and the screen is one for
// the whole binary. (The class check's own screen objects clear the mark when they go.)
inline CScreenFrame& FreshScreen()
{
    CScreenFrame& screen = CScreenFrame::Instance();
    CScreenFrame::SetInitialized(true);
    if (screen.GetFullScreen() || !screen.HasSurface())
        screen.SetFullScreen(false);
    const CRect all(0, 0, long(screen.GetWidth()), long(screen.GetHeight()));
    screen.FillBox(&all, CColor(0, 0, 0, 255));
    screen.Flip();
    screen.SetGammaCorrection(1.0f);
    screen.DoGammaFadeUp(0.0f, eFadeReturnAtOnce);
    screen.Update(0.0f);
    return screen;
}
