// Golden image of the image browser in the shipped theme "Orbalith" with its select line: the
// frame list's folders beside a test folder of pictures (the way up, a sub-folder, three
// pictures, one of them selected and named below), drawn by the screen window and stored at
// half size.
#include <gtest/gtest.h>

#include <string>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "PngWriter.h"
#include "editors/ImageBrowser.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/FrameList.h"

namespace {

std::string SolidPng(unsigned int width, unsigned int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::string rows;
    for (unsigned int i = 0; i < width * height; ++i)
        rows += std::string{char(r), char(g), char(b), char(255)};
    return MakePngFile(width, height, 6, 8, rows);
}

class CGoldenImageBrowserTest : public CShippedGuiTest {
protected:
    // Only what the theme draws with and the folder pictures: the folder list stays the same
    // whatever else the shipped data gains.
    bool SkipFile(const std::string& relative) const override
    {
        if (relative.rfind("Resources/", 0) != 0)
            return relative.rfind("Interface/", 0) != 0;
        const std::string name = relative.substr(10);
        for (const char* kept : {"Skins/", "Fonts/", "Large Folder.", "Parent Folder.", "!None", "!default"})
            if (name.rfind(kept, 0) == 0)
                return false;
        const std::string::size_type dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
        return name.find('/') != std::string::npos || (extension != ".JWindowSkin" && extension != ".ttf");
    }
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        CShippedGuiTest::TearDown();
    }
};

}  // namespace

TEST_F(CGoldenImageBrowserTest, AFolderOfPicturesWithOneSelectedInTheOrbalithTheme)
{
    WriteWholeFile(m_Folder->Data("Resources/Browser Test/Red Brick.PNG"), SolidPng(60, 24, 210, 40, 40));
    WriteWholeFile(m_Folder->Data("Resources/Browser Test/Blue Brick With A Long Name.PNG"),
                   SolidPng(40, 20, 40, 80, 220));
    WriteWholeFile(m_Folder->Data("Resources/Browser Test/Gold Star.PNG"), SolidPng(32, 32, 240, 200, 60));
    WriteWholeFile(m_Folder->Data("Resources/Browser Test/More/Green.PNG"), SolidPng(20, 20, 60, 200, 60));
    RebuildList(&DefaultFrameList, "Frames", "Resources");
    m_Target.Initialize(640, 440, 32);
    m_Target.Fill(CColor(0, 0, 0, 255));
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);

    int runs = 0;
    auto* window = new CImageBrowserFrameWindow(Screen(), CJString("Frames Browser"), eBrowsOneList, "Select",
                                                new CCountingCommand(&runs), &DefaultFrameList);
    Screen()->OpenWindow(window, eWinPosKeep);
    window->SetXYPos(8, 8);
    window->SetCurSel(DefaultFrameList.Find("Browser Test/Red Brick"));
    window->GetBrowser()->ForceLoadAllNow();
    MoveMouse(630, 430);
    Step();
    Draw();
    EXPECT_EQ(window->GetBrowser()->GetNumItems(), 5u);
    EXPECT_TRUE(window->GetSelectButton()->IsEnabled());

    const CRect& place = window->GetPos();
    const CRect part(0, 0, place.right + 8, place.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editors/image-browser");
}
