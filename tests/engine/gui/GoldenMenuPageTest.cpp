// Golden images: one menu page (buttons, a label, a check box) with a message box over it, drawn
// by the screen window onto the screen (SDL's dummy surface under CTest), in the classic theme
// and in the shipped theme "Orbalith".
#include <algorithm>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "ScreenTestEnvironment.h"
#include "gui/ClassicTheme.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "platform/ScreenFrame.h"

namespace {

class CGoldenMenuPageTest : public CShippedGuiTest {
protected:
    // The page and the box in the theme, drawn on the screen; the part that shows them.
    void DrawPage(CSkinTheme* theme, CFrame* out)
    {
        CScreenFrame& screen = FreshScreen();
        CJWindow holder(nullptr);
        holder.SetSkinTheme(theme);
        CScreenWindow* root = new CScreenWindow(&screen, m_pFont.get());
        root->SetSkinTheme(theme);

        CMenuWindow* page = new CMenuWindow(&holder, "Main Menu");
        CJStatic* label = new CJStatic(page, "Welcome back, pilot");
        page->AddChild(label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        CJButton* play = new CJButton(page, "&Play", nullptr);
        page->AddChild(play, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        CJButton* options = new CJButton(page, "&Options", nullptr);
        page->AddChild(options, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        CJButton* quit = new CJButton(page, "&Quit", nullptr);
        page->AddChild(quit, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        quit->SetEnabled(false);
        CJCheckBox* music = new CJCheckBox(page, "Music", nullptr);
        page->AddChild(music, eWinPosBelow, play, kDefaultSpacing, kDefaultSpacing, 0);
        music->SetValue(1u);
        page->SetDefaultButton(play);
        root->AddChild(page, eWinPosKeep, nullptr, 0, 0, 0);
        page->SetXYPos(16, 16);
        page->SetSize(std::max(page->GetWidth(), 260), page->GetHeight() + 40);

        const CJString title("Note"), text("Your progress was saved.");
        CJMessageBox* box = new CJMessageBox(&holder, &title, &text, nullptr, nullptr, nullptr, false, 500);
        root->OpenModalWindow(box, eWinPosKeep);
        box->SetXYPos(120, 130);

        MoveMouse(790, 590);
        root->Update(1.0f / 60.0f);
        DrawScreenPart(root, screen, CRect(0, 0, 320, 240), out);
        delete root;
    }
};

}  // namespace

TEST_F(CGoldenMenuPageTest, TheClassicTheme)
{
    CFrame page;
    DrawPage(&CJWindowClassicTheme::Instance(), &page);
    golden::ExpectMatches(page, "gui/menu-page-classic");
}

TEST_F(CGoldenMenuPageTest, TheOrbalithTheme)
{
    CFrame page;
    DrawPage(CSkinThemeList::Instance()->GetObject("Orbalith"), &page);
    golden::ExpectMatches(page, "gui/menu-page-orbalith");
}
