// The tab control: pages added and shown one at a time, tabs that overlap when they do not fit,
// clicks and Ctrl+Tab that switch pages with the switch sound, pages sized with the control.
#include "GuiTestSupport.h"
#include "gui/JTabControl.h"

namespace {

// Builds a focused tab control with three recording pages and offers the two helpers the tests
// lean on: a count of the visible pages and a Ctrl+Tab press. Pages are kept in the order they
// were added, so an index in m_Pages is also the page's index in the control.
class CJTabControlTest : public CGuiTest {
protected:
    // Three pages whose tabs are 100 pixels wide each (15 characters, space 4 each side, 2).
    CJTabControl* MakeTabs(int width)
    {
        m_pParent = Add(Screen(), 10, 10, 390, 290);
        CJTabControl* tabs = new CJTabControl(m_pParent);
        m_pParent->AddChild(tabs, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent | eWinStylePixels);
        // The titles have equal lengths on purpose: 15 * 6 + 2 * 4 + 2 = 100, which keeps the tab
        // positions in the tests round.
        for (const char* title : {"Video settings1", "Sound settings2", "Other settings3"}) {
            CProbeWindow* page = new CProbeWindow(tabs, title);
            // A size unlike the control's, so the tests can tell that pages are resized with it.
            page->SetSize(50, 40);
            m_Pages.push_back(page);
            tabs->AddPage(page);
        }
        // Comes after the pages are added, so the new size has to reach pages that already exist.
        tabs->SetSize(width, 150);
        // Makes the control the active child, so that typed keys arrive there.
        m_pParent->ActivateChild(tabs);
        return tabs;
    }
    // Counts over the fixture's own list, so two pages shown at once or none at all would be
    // noticed.
    int VisiblePages() const
    {
        int visible = 0;
        for (CJWindow* page : m_Pages)
            visible += page->IsVisible() ? 1 : 0;
        return visible;
    }
    void CtrlTab(bool shift)
    {
        CKeyboard::Instance().SetKeyDown(kKeyLeftCtrl);
        if (shift)
            CKeyboard::Instance().SetKeyDown(kKeyRightShift);
        // The character is handled in the update that follows, so the modifier keys must stay down
        // until Step has run.
        Type(kCharTab);
        Step();
        CKeyboard::Instance().SetKeyUp(kKeyLeftCtrl);
        // Released even when Shift was not pressed, so nothing is left down for the next call.
        CKeyboard::Instance().SetKeyUp(kKeyRightShift);
    }

    CProbeWindow* m_pParent = nullptr;
    std::vector<CJWindow*> m_Pages;
};

}  // namespace

TEST_F(CJTabControlTest, PagesLieBelowTheTabRowOneVisibleAtATime)
{
    CJTabControl* tabs = MakeTabs(400);
    EXPECT_EQ(tabs->GetTitleJ().Compare("~CJTabControl"), 0);
    EXPECT_TRUE(tabs->IsTargetable());
    // One text line of 10, the space of 4 above and below, and 2 more: 20. The pages start at that
    // height and get the remaining 130 of 150.
    EXPECT_EQ(tabs->GetTabRowHeight(), 10 + 2 * 4 + 2);
    EXPECT_EQ(tabs->GetNumPages(), 3u);
    EXPECT_EQ(tabs->GetCurPage(), 2u) << "the page added last is shown";
    EXPECT_EQ(VisiblePages(), 1);
    EXPECT_TRUE(m_Pages[2]->IsVisible());
    for (CJWindow* page : m_Pages) {
        EXPECT_EQ(page->GetPos().top, 20);
        EXPECT_EQ(page->GetPos().left, 0);
        EXPECT_EQ(page->GetWidth(), 400) << "pages take the control's size";
        EXPECT_EQ(page->GetHeight(), 150 - 20);
    }
    EXPECT_EQ(tabs->GetTabRect(0), CRect(0, 0, 100, 20));
    EXPECT_EQ(tabs->GetTabRect(2), CRect(200, 0, 300, 20));
    // Three tabs of 100 fit into 400, so they stand side by side.
    EXPECT_EQ(tabs->GetTabOverlap(), 0);
    EXPECT_EQ(tabs->FindPageNamed(CJString("Sound settings2")), m_Pages[1]);

    // Page 2 is already current, so the call must end before it plays the switch sound.
    tabs->ActivatePage(2, false);
    EXPECT_TRUE(m_Sounds.m_Names.empty()) << "the current page again: no sound, no change";
    // Switches by page pointer. This does change the page and activates it, but without the sound
    // a click makes.
    tabs->ActivatePageP(m_Pages[0]);
    EXPECT_EQ(tabs->GetCurPage(), 0u);
    EXPECT_EQ(VisiblePages(), 1);
    EXPECT_TRUE(m_Sounds.m_Names.empty()) << "silent";
    EXPECT_TRUE(m_Pages[0]->IsActive());
}

TEST_F(CJTabControlTest, TabsThatDoNotFitOverlapEvenlyAndTheLaterOneIsOnTop)
{
    CJTabControl* tabs = MakeTabs(240);
    // The tabs need 300 pixels and have 240. The missing 60 are shared by the two joints, 30 each,
    // so the last tab ends exactly at the control's edge.
    EXPECT_EQ(tabs->GetTabOverlap(), 30);
    EXPECT_EQ(tabs->GetTabRect(0).left, 0);
    EXPECT_EQ(tabs->GetTabRect(1).left, 100 - 30);
    EXPECT_EQ(tabs->GetTabRect(2).left, 200 - 60);
    EXPECT_EQ(tabs->GetTabRect(2).right, 240);

    // x = 80 lies on tabs 0 and 1: the later one wins.
    Click(tabs->GetScreenRect().left + 80, tabs->GetScreenRect().top + 5);
    EXPECT_EQ(tabs->GetCurPage(), 1u);
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"UI/Button Switch.wav"});
    // x = 20 lies on tab 0 alone, as tab 1 starts at 70.
    Click(tabs->GetScreenRect().left + 20, tabs->GetScreenRect().top + 5);
    EXPECT_EQ(tabs->GetCurPage(), 0u);
    Draw();  // every tab drawn over and under its neighbours
}

TEST_F(CJTabControlTest, CtrlTabWrapsAroundPlainTabMovesTheFocus)
{
    CJTabControl* tabs = MakeTabs(400);
    CProbeWindow* other = new CProbeWindow(m_pParent);
    // Plain Tab needs a second window that can take the focus, or the last check would have
    // nowhere to go.
    other->SetTargetable(true);
    m_pParent->AddChild(other, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // Activates the tabs again after the sibling was added, so the keys start from the control.
    m_pParent->ActivateChild(tabs);
    ASSERT_EQ(tabs->GetCurPage(), 2u);
    CtrlTab(false);
    EXPECT_EQ(tabs->GetCurPage(), 0u) << "from the last to the first";
    CtrlTab(true);
    EXPECT_EQ(tabs->GetCurPage(), 2u) << "with Shift from the first to the last";
    // Both switches made by key play the sound, one each.
    EXPECT_EQ(m_Sounds.m_Names.size(), 2u);
    Type(kCharTab);
    Step();
    EXPECT_EQ(tabs->GetCurPage(), 2u);
    EXPECT_TRUE(other->IsActive()) << "plain Tab moves the keyboard focus";
}

TEST_F(CJTabControlTest, WithoutTabsClicksAndKeysDoNothing)
{
    m_pParent = Add(Screen(), 10, 10, 390, 290);
    CJTabControl* tabs = new CJTabControl(m_pParent);
    // Hides the tab row before the pages go in; the pages can then be switched by calls but not by
    // the user.
    tabs->SetShowTabs(false);
    m_pParent->AddChild(tabs, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent | eWinStylePixels);
    tabs->AddPage(new CJWindow(tabs, "One"));
    tabs->AddPage(new CJWindow(tabs, "Two"));
    m_pParent->ActivateChild(tabs);
    // This point would lie on the first tab if the row were shown. Page 1, the one added last,
    // must stay current through the click and the key.
    Click(tabs->GetScreenRect().left + 5, tabs->GetScreenRect().top + 5);
    CtrlTab(false);
    EXPECT_EQ(tabs->GetCurPage(), 1u);
    EXPECT_EQ(tabs->GetTabRect(0), CRect());
    // Growing must make the control at least tall enough to contain its first page.
    tabs->GrowUp();
    EXPECT_GE(tabs->GetHeight(), tabs->GetPage(0)->GetPos().bottom);
}
