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
    // Written back so the file always holds them; a value that is no number is left as it stands
    // (the screen is 800 x 600 whatever they say).
    const struct {
        const char* m_Key;
        int m_Default;
    } sizes[] = {{"Screen Width", int(CGameBase::GetDefaultWidthForThisComputer())},
                 {"Screen Height", int(CGameBase::GetDefaultHeightForThisComputer())}};
    for (const auto& size : sizes) {
        int value = size.m_Default;
        if (!ConfigFile.HasKey(size.m_Key) || ConfigFile.ReadIntIfNumber(size.m_Key, &value))
            ConfigFile.WriteInt(size.m_Key, value);
    }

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
