// Golden image of the asset dependency browser in the shipped theme "Orbalith", on the test
// tree's brick (no referrers, four references): drawn by the screen window and stored at half
// size.
#include <gtest/gtest.h>

#include "DependencyTestTree.h"
#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "editors/AssetDependencyBrowser.h"
#include "gui/SkinTheme.h"

namespace {

class CGoldenAssetDependencyBrowserTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        DependencyAssets().UnloadAllItems();
        CShippedGuiTest::TearDown();
    }
};

}  // namespace

TEST_F(CGoldenAssetDependencyBrowserTest, TheBrowserOnAnAssetInTheOrbalithTheme)
{
    ASSERT_TRUE(BuildDependencyTestTree(*m_Folder));
    m_Target.Initialize(800, 720, 32);
    m_Target.Fill(CColor(0, 0, 0, 255));
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);

    CAssetDependencyBrowserWindow* browser =
        OpenAssetDependencyBrowser(Screen(), &DependencyAssets(), DependencyTestAsset("Blocks/Brick"));
    ASSERT_NE(browser, nullptr);
    browser->SetXYPos(8, 8);
    MoveMouse(790, 590);
    Step();
    Draw();

    const CRect& place = browser->GetPos();
    const CRect part(0, 0, place.right + 8, place.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editors/asset-dependency-browser");
}
