// The display options page.
#include "gui/VideoOptionsDialog.h"

#include <cmath>

#include "app/GameBase.h"
#include "gui/JFrameWindow.h"
#include "gui/JSlider.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "platform/ScreenFrame.h"
#include "runtime/Config.h"
#include "runtime/CoreMessages.h"

// Captions with external linkage, declared in the header for use elsewhere too. The constructor
// reads them while it builds the page. The leading spaces of the brightness caption count as part
// of the label's text, and the slider takes its width from that label.
CTranslatedJString DisplayOptionsTitleString("Display Options");
CTranslatedJString GeneralPageString("General");
CTranslatedJString InfoPageString("Info");
CTranslatedJString BrightnessString("   Brightness:");
CTranslatedJString PixelFormatString("Pixel Format:");
CTranslatedJString BackBuffersString("Back Buffers:");
CTranslatedJString InVideoMemoryString("In Video memory");
CTranslatedJString InSystemMemoryString("In System memory");
CTranslatedJString VideoOptionsDoneString(" Done ");

namespace {

// The slider's positions: 0 to 100.
constexpr unsigned int kBrightnessPositions = 101;

}  // namespace

// Inverse of GammaForSliderValue: a gamma of 1.25 gives 0.25 x 200 = position 50, and 1.5 gives
// 100.
unsigned int CVideoOptions::SliderValueForGamma(float gamma)
{
    const float value = (gamma - 1.0f) * 200.0f;
    // Written as a negated test so that a gamma that is not a number also ends at 0; converting
    // such a value to unsigned would be undefined.
    if (!(value > 0.0f))
        return 0;
    // The upper limit is applied before the cast, so a stored gamma of 2.0 (200 here) still gives
    // 100, the slider's last position.
    return value >= 100.0f ? 100u : unsigned(value);
}

float CVideoOptions::GammaForSliderValue(unsigned int value) { return 1.0f + float(value) * 0.5f / 100.0f; }

// Order matters here: controls placed relative to the previous child depend on what was added just
// before them, and the Done button needs the tab control already in the window.
CVideoOptions::CVideoOptions(const CJWindow* parent) : CMenuWindow(parent, DisplayOptionsTitleString)
{
    m_pGeneralPage = new CJSolidWindow(this, GeneralPageString);
    m_pInfoPage = new CJSolidWindow(this, InfoPageString);

    m_pBrightnessLabel = new CJStatic(m_pGeneralPage, BrightnessString);
    m_pBrightnessLabel->SetJustification(eJustifyRight);
    m_pGeneralPage->AddChild(m_pBrightnessLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pBrightnessSlider = new CJSlider(m_pGeneralPage, kBrightnessPositions, 0);
    m_pBrightnessSlider->SetWidth(m_pBrightnessLabel->GetWidth());
    m_pGeneralPage->AddChild(m_pBrightnessSlider, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The file's value within the slider's range (the screen took the same at start-up).
    m_pBrightnessSlider->SetValue(SliderValueForGamma(ReadScreenBrightness()), eDoNotNotifyParent);

    CScreenFrame& screen = CScreenFrame::Instance();
    // At other depths both pixel format pointers stay null, which UpdateColorFormat and the
    // placing of the back buffer label check.
    if (screen.GetBitDepth() == 16) {
        m_pPixelFormatLabel = new CJStatic(m_pInfoPage, PixelFormatString);
        m_pPixelFormatLabel->SetJustification(eJustifyRight);
        m_pInfoPage->AddChild(m_pPixelFormatLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        // The placeholder is replaced a few lines below through SetTitleWithoutResizing, so the
        // control keeps the size it gets here.
        m_pPixelFormatText = new CJStatic(m_pInfoPage, "xxxxxxxxx");
        m_pInfoPage->AddChild(m_pPixelFormatText, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        UpdateColorFormat();
    }
    m_pBackBufferLabel = new CJStatic(m_pInfoPage, BackBuffersString);
    m_pBackBufferLabel->SetJustification(eJustifyRight);
    // The previous child is now the format's text, not its label, so the label is named as the
    // reference to line the captions up.
    if (m_pPixelFormatLabel)
        m_pInfoPage->AddChild(m_pBackBufferLabel, eWinPosBelowRightAligned, m_pPixelFormatLabel, kDefaultSpacing,
                              kDefaultSpacing, 0);
    else
        m_pInfoPage->AddChild(m_pBackBufferLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    CJString buffers;
    // The trailing space parts the count from the memory caption, as in "2 In Video memory".
    buffers.Format("%u ", screen.GetAdditionalBufferCount());
    buffers += screen.GetVideoMemoryFlag() ? InVideoMemoryString : InSystemMemoryString;
    m_pBackBufferText = new CJStatic(m_pInfoPage, buffers);
    m_pInfoPage->AddChild(m_pBackBufferText, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pTabControl = new CJTabControl(this);
    m_pInfoPage->AutoAssignHotKeys();
    m_pTabControl->AddPage(m_pGeneralPage);
    m_pTabControl->AddPage(m_pInfoPage);
    m_pTabControl->ActivatePage(0);
    AddChild(m_pTabControl, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pDoneButton = new CJButton(this, VideoOptionsDoneString, nullptr);
    AddChild(m_pDoneButton, eWinPosBelowPreviousCentredInParent, nullptr, 0, GetSpacingY() + 8, eWinStylePixels);
    // One button serves for both accepting and cancelling: brightness is stored and applied as the
    // slider moves, so closing has nothing left to save.
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
    AutoAssignHotKeys();
}

CVideoOptions::~CVideoOptions() = default;

void CVideoOptions::UpdateColorFormat()
{
    // Null when the page was built on a screen that was not 16-bit; the call then does nothing.
    if (!m_pPixelFormatText)
        return;
    CJString format(CScreenFrame::Instance().Get565() ? "565" : "555");
    if (ConfigFile.ReadInt("Use Legacy Color Mode", 0) != 0)
        format += " Legacy Mode";
    m_pPixelFormatText->SetTitleWithoutResizing(format);
}

void CVideoOptions::FixOkButtonPosition()
{
    // Names the tab control instead of relying on the previous child, which may be another control
    // by the time this is called.
    if (m_pDoneButton && m_pTabControl)
        m_pDoneButton->Position(eWinPosBelowCentredInParent, m_pTabControl, kDefaultSpacing, kDefaultSpacing, 0);
}

bool CVideoOptions::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    if (code == eNotifyActivated && child && child == m_pDoneButton) {
        Close();  // may delete this page: nothing may follow
        return true;
    }
    // The constructor sets the slider with eDoNotNotifyParent, so that merely opening the page
    // does not write the setting. A move to position 40 stores and applies 1.2.
    if (code == eNotifyValueChanged && child && child == m_pBrightnessSlider) {
        const float gamma = GammaForSliderValue(m_pBrightnessSlider->GetValue());
        ConfigFile.WriteFloat("Screen Brightness", gamma);
        CScreenFrame::Instance().SetGammaCorrection(gamma);
        // Straight to the game, which redraws its whole background.
        CChangedGammaMessage changed(gamma);
        // The message lives on the stack and is valid only inside this block, so a handler must
        // not keep its address.
        if (pTheGame)
            pTheGame->HandleMessage(&changed);
    }
    // Slider changes go on to the base class as well; only Done returns early, because the page
    // may be gone by then.
    return CMenuWindow::ParentNotify(child, code);
}
