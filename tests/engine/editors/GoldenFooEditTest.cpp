// Golden image of "Foo Edit" in the shipped theme "Orbalith" over the shipped main menu layout,
// chosen through the window settings: the editing surface sized to the whole 800 x 600 layout in
// the editor view, drawn by the screen window and stored at half size.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "editors/FooEdit.h"
#include "gui/SkinTheme.h"
#include "layout/FrameOverlayOptions.h"
#include "runtime/Config.h"

namespace {

class CGoldenFooEditTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        FrameOverlayOptionsList.UnloadAllItems();
        CShippedGuiTest::TearDown();
    }
};

}  // namespace

TEST_F(CGoldenFooEditTest, TheMainMenuLayoutInTheOrbalithTheme)
{
    BuildFrameOverlayOptionsList();
    m_Target.Initialize(840, 720, 32);
    m_Target.Fill(CColor(0, 0, 0, 255));
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);
    CJWindow::INIFileName = "Windows.INI";
    ASSERT_TRUE(WriteINIString(CJWindow::INIFileName.GetCharPtr(), CFooEditFrame::kSection,
                               CFooEditFrame::kSelectedFooKey, "Main Menu"));

    auto* frame = new CFooEditFrame(Screen());
    Screen()->AddChild(frame, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
    Screen()->ActivateChild(frame);
    CFooEditControl* control = frame->GetEditControl();
    ASSERT_EQ(control->GetLayoutIndex(), FrameOverlayOptionsList.Find("Main Menu"));
    const CRect place = control->GetPos();
    CRect rect(8, 8, 8 + place.left + 800 + frame->GetEdgeMargin(), 8 + place.top + 600 + frame->GetEdgeMargin());
    frame->SetPos(&rect);
    ASSERT_EQ(control->GetWidth(), 800);
    ASSERT_EQ(control->GetHeight(), 600);
    MoveMouse(830, 710);
    Step();
    Draw();

    const CRect& framePlace = frame->GetPos();
    const CRect part(0, 0, framePlace.right + 8, framePlace.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editors/foo-edit");
}
