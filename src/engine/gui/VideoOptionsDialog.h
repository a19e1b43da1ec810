// CVideoOptions: the display options page, a brightness slider on its "General" page and the
// display format on its "Info" page. A brightness change is stored at once, applied to the
// screen and told to the game (CChangedGammaMessage). The game may add its own display options
// and then place the Done button below them (FixOkButtonPosition).
#pragma once

#include "app/VideoOptions.h"
#include "gui/MenuWindow.h"
#include "runtime/LocalizedText.h"

class CJButton;
class CJSlider;
class CJSolidWindow;
class CJStatic;
class CJTabControl;

class CVideoOptions : public CMenuWindow, public CVideoSettings {
public:
    explicit CVideoOptions(const CJWindow* parent);
    ~CVideoOptions() override;

    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;
    // "565" or "555" as the screen says, with " Legacy Mode" after it when "Use Legacy Color
    // Mode" is set; shown on the Info page (16-bit screens only).
    void UpdateColorFormat();
    // Places Done below the tab control, centred (for pages that added controls).
    void FixOkButtonPosition();

    // The slider position of a gamma correction: (gamma - 1) x 200, toward zero, 0..100.
    static unsigned int SliderValueForGamma(float gamma);
    // The gamma correction of a slider position: 1 + value x 0.5 / 100.
    static float GammaForSliderValue(unsigned int value);

    CJSlider* GetBrightnessSlider() const { return m_pBrightnessSlider; }
    CJTabControl* GetTabControl() const { return m_pTabControl; }
    CJSolidWindow* GetGeneralPage() const { return m_pGeneralPage; }
    CJSolidWindow* GetInfoPage() const { return m_pInfoPage; }
    CJStatic* GetPixelFormatText() const { return m_pPixelFormatText; }
    CJStatic* GetBackBufferText() const { return m_pBackBufferText; }
    CJButton* GetDoneButton() const { return m_pDoneButton; }

private:
    CJStatic* m_pBrightnessLabel = nullptr;
    CJSlider* m_pBrightnessSlider = nullptr;
    CJTabControl* m_pTabControl = nullptr;
    CJSolidWindow* m_pGeneralPage = nullptr;
    CJSolidWindow* m_pInfoPage = nullptr;
    CJStatic* m_pBackBufferLabel = nullptr;
    CJStatic* m_pBackBufferText = nullptr;
    CJStatic* m_pPixelFormatLabel = nullptr;
    CJStatic* m_pPixelFormatText = nullptr;
    CJButton* m_pDoneButton = nullptr;
};

extern CTranslatedJString DisplayOptionsTitleString;  // "Display Options"
extern CTranslatedJString GeneralPageString;          // "General"
extern CTranslatedJString InfoPageString;             // "Info"
extern CTranslatedJString BrightnessString;           // "   Brightness:"
extern CTranslatedJString PixelFormatString;          // "Pixel Format:"
extern CTranslatedJString BackBuffersString;          // "Back Buffers:"
extern CTranslatedJString InVideoMemoryString;        // "In Video memory"
extern CTranslatedJString InSystemMemoryString;       // "In System memory"
extern CTranslatedJString VideoOptionsDoneString;     // " Done "
