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

class CGoldenColorPickerTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        CShippedGuiTest::TearDown();
    }
};

// The part of the frame, each pixel of the result the mean of a 2 x 2 square (rounded).
void HalveRegion(const CFrame& source, const CRect& part, CFrame* out)
{
    const unsigned int width = unsigned(part.GetWidth()) / 2, height = unsigned(part.GetHeight()) / 2;
    out->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned int sum[3] = {0, 0, 0};
            for (unsigned int dy = 0; dy < 2; ++dy)
                for (unsigned int dx = 0; dx < 2; ++dx) {
                    CColor c;
                    source.PPoint(int(part.left + 2 * x + dx), int(part.top + 2 * y + dy), &c);
                    sum[0] += c.GetRed();
                    sum[1] += c.GetGreen();
                    sum[2] += c.GetBlue();
                }
            out->PSet(int(x), int(y), CColor((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, 255));
        }
}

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
    CPoint point(gradient->GetScreenRect().left + 96, gradient->GetScreenRect().top + 100);
    CPoint delta(1, 0);
    CSequence* cursor = nullptr;
    ASSERT_TRUE(gradient->MouseDragged(&point, &delta, 1, &cursor));
    MoveMouse(390, 290);
    Step();
    Draw();

    const CRect& place = picker->GetPos();
    const CRect part(0, 0, std::min(place.right + 8, 400), std::min(place.bottom + 8, 300));
    CFrame small;
    HalveRegion(m_Target, part, &small);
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
