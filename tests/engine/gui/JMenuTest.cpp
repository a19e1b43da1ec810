// Menus: separators, sub-menus placed beside or below their item (on the other side without
// room), the chain of menus closing after a choice, Esc and presses outside, disabled items,
// keys, and hot keys that reach items of closed sub-menus.
#include <functional>

#include "GuiTestSupport.h"
#include "gui/JMenu.h"

namespace {

// Runs a function; the optional test says whether it may run.
class CLambdaCommand : public CCommand {
public:
    // Without a test the command can always run and reports that it has no test function, so a
    // menu can tell "allowed" from "never asked".
    explicit CLambdaCommand(std::function<void()> action, std::function<bool()> test = nullptr)
        : m_Action(std::move(action)), m_Test(std::move(test))
    {
    }
    void Execute() override { m_Action(); }
    bool GetCanExecute() override { return m_Test ? m_Test() : true; }
    bool GetHasCanExecuteFunction() override { return bool(m_Test); }

private:
    std::function<void()> m_Action;
    std::function<bool()> m_Test;
};

// Builds menus whose commands count their runs. The tests choose with mouse and keys and then look
// at the counters and at what is left on the screen.
class CJMenuTest : public CGuiTest {
protected:
    CJTextMenuItem* Item(CJMenu* menu, const char* title, int* runs, unsigned int hotKey = 0)
    {
        // A null counter makes an item without a command, used for items that just open a sub-menu
        // or take up room.
        CCommand* command = runs ? new CCountingCommand(runs) : nullptr;
        CJTextMenuItem* item = new CJTextMenuItem(menu, title, command, hotKey);
        menu->AddItem(item);
        return item;
    }
    // A context menu opened at the pointer.
    CJPullDownMenu* OpenContextMenu(int x, int y)
    {
        CJPullDownMenu* menu = new CJPullDownMenu(Screen());
        // This pointer becomes null when the menu is destroyed, so tests can ask whether it is
        // gone. m_pMore is a plain pointer and is good for as long as the menu lives.
        m_pContext = menu;
        Item(menu, "Open", &m_OpenRuns);
        CJTextMenuItem* more = Item(menu, "More", nullptr);
        CJPullDownMenu* sub = new CJPullDownMenu(menu);
        Item(sub, "Deep", &m_DeepRuns);
        // True makes the sub-menu open beside its item. The menu bar test passes false to open it
        // below.
        more->SetSubMenu(sub, true);
        m_pMore = more;
        // The pointer has to be in place first, because OpenWindow puts the menu where the pointer
        // is.
        MoveMouse(x, y);
        Screen()->OpenWindow(menu, eWinPosAtPointer);
        return menu;
    }
    void ClickOn(const CJWindow* window) { Click(window->GetScreenRect().left + 3, window->GetScreenRect().top + 3); }
    void PressOn(const CJWindow* window)
    {
        // Moving, pressing and releasing each get a step of their own, so the menu handles the
        // pointer over the item before the press, and the press before the release.
        MoveMouse(window->GetScreenRect().left + 3, window->GetScreenRect().top + 3);
        Step();
        HoldButtons(1);
        Step();
        HoldButtons(0);
        Step();
    }

    int m_OpenRuns = 0;
    int m_DeepRuns = 0;
    CJWindowPointer m_pContext;
    CJTextMenuItem* m_pMore = nullptr;
};

}  // namespace

TEST_F(CJMenuTest, SeparatorsAreAddedOnlyBetweenItems)
{
    CJPullDownMenu menu(nullptr);
    EXPECT_EQ(menu.GetTitleJ().Compare("Menu"), 0);
    EXPECT_TRUE(menu.GetModalFlag());
    menu.AddSeparator();
    EXPECT_EQ(menu.GetNumChildren(), 0u) << "an empty menu takes none";
    Item(&menu, "Cut", nullptr);
    menu.AddSeparator();
    menu.AddSeparator();
    // One item and one separator: the second request in a row added nothing.
    EXPECT_EQ(menu.GetNumChildren(), 2u) << "nor a second in a row";
    Item(&menu, "A much longer title", nullptr);
    CJWindow* cut = menu.GetFirstChild();
    CJWindow* separator = cut->GetNext();
    CJWindow* longer = separator->GetNext();
    EXPECT_EQ(separator->GetHeight(), 4);
    EXPECT_FALSE(separator->IsTargetable());
    EXPECT_FALSE(separator->IsEnabled());
    // Adding the long title must also widen the item and the separator that were there before it.
    EXPECT_EQ(cut->GetWidth(), longer->GetWidth()) << "items are stretched to the widest";
    EXPECT_EQ(separator->GetWidth(), longer->GetWidth());
    EXPECT_EQ(separator->GetPos().top, cut->GetPos().bottom);
    // The two pixels on the left return on the right in the menu's own width below.
    EXPECT_EQ(cut->GetPos().left, 2);
    EXPECT_EQ(menu.GetWidth(), longer->GetPos().right + 2);
}

TEST_F(CJMenuTest, ChoosingInASubMenuHidesItRunsTheCommandThenClosesTheChain)
{
    OpenContextMenu(20, 20);
    CJPullDownMenu* sub = static_cast<CJPullDownMenu*>(m_pMore->GetSubMenu());
    // Starts as true, so a false afterwards can only have been written by the command.
    bool subVisibleWhenRun = true;
    // "More" has 4 characters of 6 pixels, which gives 24. The space is counted three times, the
    // third between title and arrow, and 6 pixels are for the arrow.
    EXPECT_EQ(m_pMore->GetWidth(), 24 + 3 * m_pMore->GetSpaceAroundText() + 6) << "room for the arrow after the title";
    EXPECT_EQ(m_pContext->GetFirstChild()->GetWidth(), m_pMore->GetWidth()) << "and the other items follow";
    PressOn(m_pMore);
    ASSERT_EQ(m_pMore->GetOpenSubMenu(), sub) << "a press on an item with a sub-menu opens it";
    // An open sub-menu hangs on the screen and not on its item, and it lies in front of the menu
    // it came from.
    EXPECT_EQ(Screen()->GetFirstChild(), sub);
    EXPECT_EQ(sub->GetParentItem(), m_pMore);
    EXPECT_EQ(sub->GetScreenRect().left, m_pMore->GetVisibleRect().right);
    EXPECT_EQ(sub->GetScreenRect().top, m_pMore->GetVisibleRect().top);

    // The command looks at the sub-menu while it runs.
    CJTextMenuItem* watched =
        new CJTextMenuItem(sub, "Watch", new CLambdaCommand([&] { subVisibleWhenRun = sub->IsVisible(); }), 0);
    sub->AddItem(watched);
    // The choice destroys the whole chain, so these pointers are taken beforehand. Plain ones
    // could not be asked afterwards.
    CJWindowPointer subAlive(sub);
    CJWindowPointer more(m_pMore);
    PressOn(watched);
    EXPECT_FALSE(subVisibleWhenRun) << "hidden before the command runs";
    EXPECT_EQ(m_pContext.Get(), nullptr) << "the context menu is destroyed";
    EXPECT_EQ(more.Get(), nullptr);
    // The open sub-menu must go back into its item before the menu is destroyed, so that it goes
    // with it and no window stays on the screen.
    EXPECT_EQ(subAlive.Get(), nullptr) << "with its items and their stored sub-menus";
    EXPECT_EQ(Screen()->GetNumChildren(), 0u);
}

TEST_F(CJMenuTest, EscClosesOnlyTheSubMenuAPressOutsideTheWholeChain)
{
    OpenContextMenu(20, 20);
    CJMenu* sub = m_pMore->GetSubMenu();
    PressOn(m_pMore);
    ASSERT_EQ(m_pMore->GetOpenSubMenu(), sub);
    Type(kCharEscape);
    Step();
    EXPECT_EQ(m_pMore->GetSubMenu(), sub) << "stored back in its item";
    // A stored sub-menu has no parent window. Its item alone holds it until the next opening.
    EXPECT_EQ(sub->GetParent(), nullptr);
    EXPECT_NE(m_pContext.Get(), nullptr);
    EXPECT_EQ(Screen()->GetFirstChild(), m_pContext.Get());

    // The second press must bring back the same stored object, which shows that Esc closed it
    // without destroying it.
    PressOn(m_pMore);
    ASSERT_EQ(m_pMore->GetOpenSubMenu(), sub);
    // The point is in the far corner of the 400 x 300 screen, away from both menus, so it closes
    // them without choosing anything.
    Click(390, 290);
    EXPECT_EQ(m_pContext.Get(), nullptr);
    EXPECT_EQ(Screen()->GetNumChildren(), 0u);
    EXPECT_EQ(m_DeepRuns, 0);

    // Esc on the top menu closes it.
    OpenContextMenu(20, 20);
    Type(kCharEscape);
    Step();
    EXPECT_EQ(m_pContext.Get(), nullptr);
}

TEST_F(CJMenuTest, SubMenusWithoutRoomOpenOnTheLeftOrMoveUp)
{
    OpenContextMenu(330, 20);
    CJMenu* sub = m_pMore->GetSubMenu();
    // The title has 24 characters of 6 pixels, 144 in all, while a menu at 330 has at most 70
    // pixels up to the screen's edge. The assertion below makes sure that the case is really
    // reached.
    Item(sub, "A rather wide item title", nullptr);
    ASSERT_GT(sub->GetWidth(), 400 - m_pMore->GetVisibleRect().right);
    PressOn(m_pMore);
    ASSERT_EQ(m_pMore->GetOpenSubMenu(), sub);
    EXPECT_LE(sub->GetScreenRect().right, m_pContext->GetScreenRect().left) << "on the left of the menu";
    Click(390, 290);

    OpenContextMenu(20, 280);
    // The first menu is gone after the click, so the sub-menu pointer is fetched again from the
    // new one.
    sub = m_pMore->GetSubMenu();
    for (int i = 0; i < 6; ++i)
        Item(sub, "Row", nullptr);
    // Taken before the press, so the sub-menu's place is compared with where its item stood when
    // it opened.
    const int itemBottom = m_pMore->GetVisibleRect().bottom;
    ASSERT_GT(sub->GetHeight(), 300 - m_pMore->GetVisibleRect().top);
    PressOn(m_pMore);
    ASSERT_EQ(m_pMore->GetOpenSubMenu(), sub);
    EXPECT_EQ(sub->GetScreenRect().bottom, itemBottom) << "its bottom lines up with its item's";
}

TEST_F(CJMenuTest, ADisabledItemHighlightsButDoesNotRun)
{
    // The command holds this by reference, so changing it later changes the answer of its test.
    bool allowed = false;
    int runs = 0;
    CJPullDownMenu* menu = new CJPullDownMenu(Screen());
    CJTextMenuItem* guarded =
        new CJTextMenuItem(menu, "Paste", new CLambdaCommand([&] { ++runs; }, [&] { return allowed; }), 0);
    menu->AddItem(guarded);
    Item(menu, "Other", nullptr);
    MoveMouse(50, 50);
    Screen()->OpenWindow(menu, eWinPosAtPointer);
    EXPECT_FALSE(guarded->IsEnabled()) << "refreshed from its command when the menu became active";
    MoveMouse(guarded->GetScreenRect().left + 3, guarded->GetScreenRect().top + 3);
    Step();
    EXPECT_TRUE(guarded->IsHighlighted());
    ClickOn(guarded);
    EXPECT_EQ(runs, 0);
    // A click on a disabled item must leave the menu open as well as not run the command.
    EXPECT_NE(menu->GetParent(), nullptr);

    allowed = true;
    // The item keeps the state it last got from its command. Changing "allowed" has no effect
    // until the menu is made active again and asks.
    menu->ActiveMessage(1);
    EXPECT_TRUE(guarded->IsEnabled());
    ClickOn(guarded);
    EXPECT_EQ(runs, 1);
}

TEST_F(CJMenuTest, KeysMoveOverSeparatorsAndEnterRunsTheActiveItem)
{
    int first = 0;
    int second = 0;
    CJPullDownMenu* menu = new CJPullDownMenu(Screen());
    Item(menu, "First", &first);
    menu->AddSeparator();
    Item(menu, "Second", &second);
    Screen()->OpenWindow(menu, eWinPosAtPointer);
    Type(kCharDown);
    Step();
    EXPECT_EQ(menu->GetActiveItem()->GetTitleJ().Compare("Second"), 0);
    Type(kCharUp);
    Step();
    EXPECT_EQ(menu->GetActiveItem()->GetTitleJ().Compare("First"), 0);
    // Both keys wait for one step and must be handled in the order typed: Down reaches Second
    // before Enter runs it.
    Type(kCharDown);
    Type(kCharEnter);
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Screen()->GetNumChildren(), 0u);
}

TEST_F(CJMenuTest, ABarOpensBelowOrAboveAndHotKeysReachClosedSubMenus)
{
    int saves = 0;
    CJMenuBar* bar = new CJMenuBar(Screen());
    CJTextMenuItem* file = Item(bar, "File", nullptr);
    CJTextMenuItem* edit = Item(bar, "Edit", nullptr);
    CJPullDownMenu* fileMenu = new CJPullDownMenu(bar);
    // The item gets 0 as its hot key argument, so the S used below comes from the ampersand in the
    // title.
    Item(fileMenu, "&Save", &saves);
    file->SetSubMenu(fileMenu, false);
    Screen()->AddChild(bar, eWinPosTopLeft, nullptr, 0, 0, eWinStylePixels);
    EXPECT_EQ(edit->GetPos().left, file->GetPos().right) << "items in a row";
    EXPECT_EQ(edit->GetPos().top, file->GetPos().top);
    EXPECT_FALSE(bar->Close()) << "a bar never closes";

    // The sub-menu has not been opened yet, so the bar has to search the menus stored in its
    // items.
    EXPECT_TRUE(Screen()->ShortcutKeyDown('S'));
    EXPECT_EQ(saves, 1) << "a hot key inside a closed sub-menu runs its item";
    EXPECT_EQ(file->GetSubMenu(), fileMenu);

    PressOn(file);
    ASSERT_EQ(file->GetOpenSubMenu(), fileMenu);
    EXPECT_EQ(fileMenu->GetScreenRect().top, file->GetVisibleRect().bottom);
    EXPECT_EQ(fileMenu->GetScreenRect().left, file->GetVisibleRect().left);
    ClickOn(fileMenu->GetFirstChild());
    EXPECT_EQ(saves, 2);
    // Unlike the context menu, the chain ends at the bar, so the sub-menu is stored for the next
    // use and not destroyed.
    EXPECT_EQ(file->GetSubMenu(), fileMenu) << "back in its item";
    EXPECT_NE(bar->GetParent(), nullptr) << "the bar stays";

    // At 280 on a screen 300 high there isn't enough room under the bar, so the menu's bottom
    // meets the item's top.
    bar->SetYPos(280);
    PressOn(file);
    ASSERT_EQ(file->GetOpenSubMenu(), fileMenu);
    EXPECT_EQ(fileMenu->GetScreenRect().bottom, file->GetVisibleRect().top) << "no room below: above";
}
