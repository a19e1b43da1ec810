// Golden images of the three option pages in the shipped theme "Orbalith": sound options (with
// its speaker icon), display options and the control configuration dialog, each drawn by the
// screen window onto the screen (SDL's dummy surface under CTest) and cut to the page.
#include <algorithm>
#include <memory>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "ScreenTestEnvironment.h"
#include "app/ConfigControl.h"
#include "gui/ConfigControlUI.h"
#include "gui/SoundOptionsDialog.h"
#include "gui/VideoOptionsDialog.h"
#include "platform/ScreenFrame.h"

namespace {

class CGoldenOptionPagesTest : public CShippedGuiTest {
protected:
    void SetUp() override
    {
        CShippedGuiTest::SetUp();
        m_PreviousConfig = ConfigFile.GetFileName();
        ConfigFile.SetFileName("./Config.INI");
    }
    void TearDown() override
    {
        ConfigFile.SetFileName(m_PreviousConfig.c_str());
        CShippedGuiTest::TearDown();
    }

    // The page (made by make under the theme's screen window) drawn on the screen, cut from the
    // top left to 12 pixels past the page.
    template <class TMake>
    void DrawPage(TMake make, CFrame* out)
    {
        CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
        CScreenFrame& screen = FreshScreen();
        CScreenWindow* root = new CScreenWindow(&screen, m_pFont.get());
        root->SetSkinTheme(theme);
        CJWindow* page = make(root);
        root->OpenWindow(page, eWinPosKeep);
        page->SetXYPos(8, 8);
        MoveMouse(790, 590);
        root->Update(1.0f / 60.0f);
        DrawScreenPart(root, screen,
                       CRect(0, 0, std::min(page->GetPos().right + 12, 800), std::min(page->GetPos().bottom + 12, 600)),
                       out);
        delete root;
    }

    std::string m_PreviousConfig;
};

}  // namespace

TEST_F(CGoldenOptionPagesTest, TheSoundOptionsPage)
{
    ConfigFile.WriteInt("Music Mute", 1);
    CFrame page;
    DrawPage([](CJWindow* root) { return new CSoundOptions(root); }, &page);
    golden::ExpectMatches(page, "gui/options-sound");
}

TEST_F(CGoldenOptionPagesTest, TheDisplayOptionsPage)
{
    ConfigFile.WriteFloat("Screen Brightness", 1.25f);
    CFrame page;
    DrawPage([](CJWindow* root) { return new CVideoOptions(root); }, &page);
    golden::ExpectMatches(page, "gui/options-display");
}

TEST_F(CGoldenOptionPagesTest, TheControlConfigurationDialog)
{
    CControlConfiguration controls(false, 0, CControlConfiguration::kNone, 4);
    const char* groups[] = {"Ship", "Ship", "Ship", "Game"};
    const char* names[] = {"Move Left", "Move Right", "Fire", "Pause"};
    const unsigned int keys[] = {331, 333, 57, 25};
    for (unsigned int i = 0; i < 4; ++i) {
        controls.DefineAction(i, CJString(groups[i]), CJString(names[i]), eActionOncePerPress, 0, 0, false);
        controls.SetActionConfig(i, keys[i], 0, 0, 0);
    }
    CFrame page;
    DrawPage([&](CJWindow* root) { return new CConfigControlWindow(root, &controls, true); }, &page);
    golden::ExpectMatches(page, "gui/options-controls");
}
