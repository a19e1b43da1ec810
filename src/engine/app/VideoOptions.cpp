// The start-up video settings.
#include "app/VideoOptions.h"

#include "app/GameBase.h"
#include "image/Frame.h"
#include "platform/ScreenFrame.h"
#include "runtime/Config.h"
#include "runtime/Fatal.h"
#include "runtime/Hal.h"

unsigned int CVideoSettings::DesiredBitDepth = 32;

float CVideoSettings::ReadScreenBrightness()
{
    const float gamma = ConfigFile.ReadFloat("Screen Brightness", 1.0f);
    if (!(gamma >= kMinimumBrightness))  // also a value that is no number
        return kMinimumBrightness;
    return gamma > kMaximumBrightness ? kMaximumBrightness : gamma;
}

void CVideoSettings::Init(unsigned int keepDefaultDepth, unsigned int, unsigned int)
{
    const int width = ConfigFile.ReadInt("Screen Width", int(CGameBase::GetDefaultWidthForThisComputer()));
    const int height = ConfigFile.ReadInt("Screen Height", int(CGameBase::GetDefaultHeightForThisComputer()));
    ConfigFile.WriteInt("Screen Width", width);
    ConfigFile.WriteInt("Screen Height", height);

    DesiredBitDepth = unsigned(ConfigFile.ReadInt("Screen Bit Depth", 32));
    if (HalGetCommandLineIsOptionPresent("/ScreenBitDepth"))
        DesiredBitDepth = unsigned(HalGetCommandLineNumberAfterOption("/ScreenBitDepth", int(DesiredBitDepth)));

    CScreenFrameSetInited();
    CFrame::SetDefaultGraphicBitDepth(32);
    bool opened = ConfigFile.ReadInt("Full Screen", 1) != 0 ? SetScreenFullScreen() : SetScreenWindowed();
    // A desktop that refuses full screen still gets a window; the program never runs without
    // a screen.
    if (!opened && CScreenFrame::Instance().GetFullScreen())
        opened = SetScreenWindowed();
    if (!opened && !CScreenFrame::Instance().HasSurface())
        FatalSystemMessage("Fatal Error", "Could not open the 800 x 600 screen.");

    if (!keepDefaultDepth)
        CFrame::SetDefaultGraphicBitDepth(DesiredBitDepth);
    CScreenFrame::Instance().SetGammaCorrection(ReadScreenBrightness());
}
