// The catalog's filter window: it shows the current player's filter, stores each choice at once
// with the right change flag, and closes by "Close", Enter or Esc.
#include "../frontend/WindowTestSupport.h"

#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogFilterWindow.h"
#include "gui/JComboBox.h"

namespace {

using M = CCatalogFilterWindow::CMenu;

// Opens the real window over the current player's filter and compares menus with fields. The
// filter is fetched afresh through PlayersFilter, since resetting the statistics replaces the
// object it returns.
class CatalogFilterWindow : public CFrontEndWindowTest {
protected:
    static CCatalogFilter* Filter() { return CCatalogFilterWindow::PlayersFilter(); }
    CCatalogFilterWindow* OpenWindow()
    {
        auto* window = new CCatalogFilterWindow(nullptr);
        // The window is opened modally and given one step before a test looks at its menus.
        m_pScreen->OpenModalWindow(window, eWinPosCentred);
        Step();
        return window;
    }
    static std::string Shown(CCatalogFilterWindow* window, M menu)
    {
        return window->GetMenu(menu)->GetCurSelString().GetCharPtr();
    }
};

}  // namespace

TEST_F(CatalogFilterWindow, EachMenuShowsThePlayersSettingWithoutRaisingAFlag)
{
    CCatalogFilter* filter = Filter();
    // The fields are set before the window opens, because its menus take their rows from the
    // filter at that point.
    filter->m_GameVersion = 2;
    filter->m_DateRange = 3;
    filter->m_PlayedLimit = 1;
    filter->m_RatingLimit = 2;
    filter->m_ConfigurableColumn1 = 5;
    filter->m_ConfigurableColumn2 = 99;  // no such row: the first is shown
    CCatalogFilterWindow* window = OpenWindow();
    EXPECT_EQ(Shown(window, M::eGameVersion), "Quenzara Only");
    EXPECT_EQ(Shown(window, M::eDate), "2 Weeks");
    EXPECT_EQ(Shown(window, M::ePlayed), "Never Played");
    EXPECT_EQ(Shown(window, M::eRating), "B Or Higher");
    EXPECT_EQ(Shown(window, M::eExtraColumn1), "Downloads");
    EXPECT_EQ(Shown(window, M::eExtraColumn2), "Blank");
    // Filling the menus must not look like a choice by the player, so neither flag may be set by
    // opening the window.
    EXPECT_FALSE(filter->m_FilterChanged);
    EXPECT_FALSE(filter->m_ColumnsChanged);
    EXPECT_EQ(filter->m_ConfigurableColumn2, 99u) << "showing changes nothing";

    // The labels form one right-aligned column, each menu right of its label.
    CJWindow* menu = window->GetMenu(M::eGameVersion);
    CJWindow* next = window->GetMenu(M::eDate);
    // Equal left edges and a greater top show that the second menu stands directly below the
    // first.
    EXPECT_EQ(menu->GetPos().left, next->GetPos().left);
    EXPECT_GT(next->GetPos().top, menu->GetPos().top);
}

TEST_F(CatalogFilterWindow, AChoiceIsStoredAtOnceAndRaisesTheFilterOrTheColumnsFlag)
{
    // A pointer to member names the field each menu writes, so one loop can check all six menus.
    struct Case {
        M menu;
        unsigned int row;
        unsigned int CCatalogFilter::*field;
        bool columns;
    } cases[] = {
        {M::eGameVersion, 1, &CCatalogFilter::m_GameVersion, false},
        {M::eDate, 7, &CCatalogFilter::m_DateRange, false},
        {M::ePlayed, 3, &CCatalogFilter::m_PlayedLimit, false},
        {M::eRating, 3, &CCatalogFilter::m_RatingLimit, false},
        {M::eExtraColumn1, 9, &CCatalogFilter::m_ConfigurableColumn1, true},
        {M::eExtraColumn2, 4, &CCatalogFilter::m_ConfigurableColumn2, true},
    };
    CCatalogFilterWindow* window = OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.menu));
        CCatalogFilter* filter = Filter();
        // Cleared for every case, or a flag raised by an earlier menu would hide a missing one and
        // spoil the check that the other stays down.
        filter->m_FilterChanged = filter->m_ColumnsChanged = false;
        // Selecting with eNotifyParent lets the window hear of the change; the field is checked at
        // once, without closing the window.
        window->GetMenu(c.menu)->SetCurSel(c.row, eNotifyParent);
        EXPECT_EQ(filter->*c.field, c.row);
        EXPECT_EQ(filter->m_FilterChanged, !c.columns);
        EXPECT_EQ(filter->m_ColumnsChanged, c.columns);
    }
    // Kept with the player's statistics.
    ASSERT_TRUE(CStats::Instance()->Save());
    // Drops the statistics held in memory, so the values below must come from the saved file.
    // Filter pointers obtained earlier are not used after this.
    CStats::ResetInstance();
    EXPECT_EQ(Filter()->m_DateRange, 7u);
    EXPECT_EQ(Filter()->m_ConfigurableColumn1, 9u);
}

TEST_F(CatalogFilterWindow, CloseEnterAndEscEachCloseTheWindow)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CCatalogFilterWindow* window = OpenWindow();
        // Pass 0 clicks the button, pass 1 presses Enter and pass 2 Esc; each pass opens its own
        // window, which must be gone after one step.
        if (way == 0)
            ClickOn(window->GetCloseButton());
        else
            Press(way == 1 ? kCharEnter : kCharEscape);
        Step();
        EXPECT_EQ(Open<CCatalogFilterWindow>(), nullptr);
    }
}
