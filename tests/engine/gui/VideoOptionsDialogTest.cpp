// The display options page: its pages and texts, the brightness slider opened at the stored
// gamma (brought into range), a moved slider storing, applying and announcing the new gamma,
// and the Info page of a 32-bit screen.
#include "GuiTestSupport.h"
#include "ScreenTestEnvironment.h"
#include "TestGame.h"
#include "gui/JFrameWindow.h"
#include "gui/JSlider.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "gui/VideoOptionsDialog.h"
#include "platform/ScreenFrame.h"

namespace {

constexpr unsigned int kEndKey = 14;

// A game that records the gamma changes it is told of.
class CGammaGame : public CTestGame {
public:
    bool HandleMessage(CMessage* message) override
    {
        if (message && message->GetTypeID() == CChangedGammaMessage::GetMessageID())
            m_Gammas.push_back(static_cast<CChangedGammaMessage*>(message)->m_Gamma);
        return CTestGame::HandleMessage(message);
    }
    std::vector<float> m_Gammas;
};

class CVideoOptionsDialogTest : public CSettingsGuiTest {
protected:
    void TearDown() override
    {
        CScreenFrame::Instance().SetGammaCorrection(1.0f);
        CSettingsGuiTest::TearDown();
    }
    CVideoOptions* Open()
    {
        CVideoOptions* page = new CVideoOptions(Screen());
        Screen()->OpenWindow(page, eWinPosCentred);
        return page;
    }
};

}  // namespace

TEST_F(CVideoOptionsDialogTest, ThePageHoldsTheBrightnessSliderAndTheDisplayInformation)
{
    FreshScreen();
    ConfigFile.WriteFloat("Screen Brightness", 1.25f);
    CVideoOptions* page = Open();
    EXPECT_STREQ(page->GetTitleASCII(), "Display Options");
    CJTabControl* tabs = page->GetTabControl();
    ASSERT_EQ(tabs->GetNumPages(), 2u);
    EXPECT_STREQ(tabs->GetPage(0)->GetTitleASCII(), "General");
    EXPECT_STREQ(tabs->GetPage(1)->GetTitleASCII(), "Info");
    EXPECT_EQ(tabs->GetCurPage(), 0u);
    EXPECT_NE(page->GetGeneralPage()->FindChildNamed(CJString("   Brightness:")), nullptr);
    EXPECT_EQ(page->GetBrightnessSlider()->GetValue(), 50u) << "1.25 opens at 50";
    EXPECT_EQ(page->GetBrightnessSlider()->GetCount(), 101u) << "positions 0 to 100";
    EXPECT_STREQ(page->GetDoneButton()->GetTitleASCII(), " Done ");
    EXPECT_EQ(page->GetDefaultButton(), page->GetDoneButton());
    EXPECT_EQ(page->GetCancelButton(), page->GetDoneButton());
    EXPECT_GT(page->GetDoneButton()->GetPos().top, tabs->GetPos().bottom);

    // A 32-bit screen: the Info page holds only the back-buffer line.
    EXPECT_EQ(page->GetPixelFormatText(), nullptr);
    EXPECT_EQ(page->GetInfoPage()->GetNumChildren(), 2u);
    EXPECT_NE(page->GetInfoPage()->FindChildNamed(CJString("Back Buffers:")), nullptr);
    EXPECT_STREQ(page->GetBackBufferText()->GetTitleASCII(), "0 In System memory");

    // Stored values outside the slider's range open it at its ends.
    for (const auto& [stored, value] : {std::pair{"9", 100u}, std::pair{"0.5", 0u}, std::pair{"nan", 0u}}) {
        ConfigFile.WriteString("Screen Brightness", CJString(stored));
        CVideoOptions other(Screen());
        EXPECT_EQ(other.GetBrightnessSlider()->GetValue(), value) << stored;
    }
}

TEST_F(CVideoOptionsDialogTest, MovingTheSliderStoresAppliesAndAnnouncesTheGamma)
{
    FreshScreen();
    CGammaGame* game = new CGammaGame;
    CVideoOptions* page = Open();
    page->ActivateChild(page->GetTabControl());
    page->GetTabControl()->ActivateChild(page->GetGeneralPage());
    page->GetGeneralPage()->ActivateChild(page->GetBrightnessSlider());
    Type(kEndKey);
    Step();
    EXPECT_EQ(page->GetBrightnessSlider()->GetValue(), 100u);
    EXPECT_EQ(Stored("Screen Brightness"), "1.500000");
    EXPECT_FLOAT_EQ(CScreenFrame::Instance().GetGammaCorrection(), 1.5f);
    EXPECT_EQ(game->m_Gammas, std::vector<float>{1.5f});

    Type(kCharLeft);
    Step();
    const float gamma = CVideoOptions::GammaForSliderValue(page->GetBrightnessSlider()->GetValue());
    EXPECT_FLOAT_EQ(CScreenFrame::Instance().GetGammaCorrection(), gamma);
    EXPECT_EQ(game->m_Gammas.size(), 2u);

    // Enter presses Done, which closes the page.
    Type(kCharEnter);
    Step();
    Step();
    EXPECT_FALSE(Screen()->HasChild());
    DeleteTestGame(game);
}
