// Golden image of the colour picker in the shipped theme "Orbalith", after a pick in its field
// and a move of its lightness slider, drawn by the screen window and stored at half size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "editors/ColorPickerWindow.h"
#include "gui/JSlider.h"
#include "gui/SkinTheme.h"

namespace {

// Opens the picker under the theme, sets its lightness through the slider and then its field
// through a direct drag call, and compares a halved cut of the screen with the stored image. The
// theme is put in a static default as well as on the screen, so the fixture clears that static
// before the base teardown runs.
class CGoldenColorPickerTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        CShippedGuiTest::TearDown();
    }
};

}  // namespace

TEST_F(CGoldenColorPickerTest, ThePickerAfterAPickInTheOrbalithTheme)
{
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);

    auto* picker = new CColorPickerWindow(Screen());
    Screen()->OpenWindow(picker, eWinPosTopLeft);
    picker->SetXYPos(8, 8);
    picker->GetLightnessSlider()->SetValue(80, eNotifyParent);
    CHueGradientControl* gradient = picker->GetGradient();
    // The point is in screen coordinates, 96 right of and 100 below the field's top left corner.
    CPoint point(gradient->GetScreenRect().left + 96, gradient->GetScreenRect().top + 100);
    CPoint delta(1, 0);
    CSequence* cursor = nullptr;
    ASSERT_TRUE(gradient->MouseDragged(&point, &delta, 1, &cursor));
    MoveMouse(390, 290);
    Step();
    Draw();

    const CRect& place = picker->GetPos();
    // The cut ends 8 pixels past the picker but at 400 x 300 at most, so a picker reaching further
    // is stored cropped.
    const CRect part(0, 0, std::min(place.right + 8, 400), std::min(place.bottom + 8, 300));
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    // Setting the variable only adds a full-size PNG; the comparison below runs either way.
    if (const char* out = std::getenv("ORB_GOLDEN_OUT")) {
        CFrame whole;
        CRect shown = part;
        whole.Initialize(&m_Target, &shown);
        std::vector<uint8_t> rgba = golden::RgbaOf(whole);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        golden::WritePng(std::string(out) + "/color-picker-full.png", whole.GetWidth(), whole.GetHeight(), rgba);
    }
    golden::ExpectMatches(small, "editors/color-picker");
}
