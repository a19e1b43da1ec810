// The catalog's filter window.
#include "game/catalog/CatalogFilterWindow.h"

#include "game/catalog/CatalogFilter.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Stats.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "runtime/LocalizedText.h"

namespace {

// Lays out one label and one pop-up menu per filter setting and writes each choice straight into
// the current player's filter. The menu number ties the parts together: it indexes the titles and
// the menu array, while FieldOf and TableOf turn it into the filter field and the table of rows.
// The constructor reads the fields to preselect rows; afterwards ParentNotify writes them. The
// filter is fetched again for each change instead of being kept in the window.
CTranslatedJString s_GameVersionLabel("Game Version");
CTranslatedJString s_DateLabel("Date");
CTranslatedJString s_PlayedLabel("Played");
CTranslatedJString s_RatingLabel("Rating");
CTranslatedJString s_ExtraColumn1Label("Extra Column 1");
CTranslatedJString s_ExtraColumn2Label("Extra Column 2");
CTranslatedJString s_CloseString("Close");

// Wide enough for the longest row of the tables ("Partially Completed").
constexpr unsigned int kMenuWidth = 170;

// The filter's field each menu shows and sets.
unsigned int& FieldOf(CCatalogFilter* filter, CCatalogFilterWindow::CMenu menu)
{
    switch (menu) {
    case CCatalogFilterWindow::eGameVersion: return filter->m_GameVersion;
    case CCatalogFilterWindow::eDate: return filter->m_DateRange;
    case CCatalogFilterWindow::ePlayed: return filter->m_PlayedLimit;
    case CCatalogFilterWindow::eRating: return filter->m_RatingLimit;
    case CCatalogFilterWindow::eExtraColumn1: return filter->m_ConfigurableColumn1;
    default: return filter->m_ConfigurableColumn2;
    }
}

// Both extra columns fall to the default and share one table, so they offer the same rows, and
// nothing here stops them from holding the same one.
CVirtualArray* TableOf(CCatalogFilterWindow::CMenu menu)
{
    switch (menu) {
    case CCatalogFilterWindow::eGameVersion: return &GameVersionsTable;
    case CCatalogFilterWindow::eDate: return &DateRangeTable;
    case CCatalogFilterWindow::ePlayed: return &PlayedLimitTable;
    case CCatalogFilterWindow::eRating: return &RatingLimitTable;
    default: return &CatalogColumnsTable;
    }
}

}  // namespace

CCatalogFilter* CCatalogFilterWindow::PlayersFilter()
{
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    return CCatalogFilter::OfPlayer(player);
}

CCatalogFilterWindow::CCatalogFilterWindow(const CJWindow* parent) : CMenuWindow(parent, "")
{
    // Must stay in CMenu order: the same index later picks the menu, its table and its filter
    // field, so a swapped pair would label the wrong menu.
    const CJString* titles[eMenuCount] = {&s_GameVersionLabel, &s_DateLabel,         &s_PlayedLabel,
                                          &s_RatingLabel,      &s_ExtraColumn1Label, &s_ExtraColumn2Label};
    CJStatic* labels[eMenuCount];
    int widest = 0;
    // All labels are made before any is placed, because each gets the width of the widest.
    for (unsigned int i = 0; i < eMenuCount; ++i) {
        labels[i] = new CJStatic(this, titles[i]);
        labels[i]->SetJustification(eJustifyRight);
        widest = labels[i]->GetWidth() > widest ? labels[i]->GetWidth() : widest;
    }
    CCatalogFilter* filter = PlayersFilter();
    for (unsigned int i = 0; i < eMenuCount; ++i) {
        labels[i]->SetWidth(widest);
        AddChild(labels[i], i == 0 ? eWinPosBelowPreviousRightAligned : eWinPosBelowRightAligned,
                 i == 0 ? nullptr : labels[i - 1], kDefaultSpacing, kDefaultSpacing, 0);
        const auto menu = CMenu(i);
        m_pMenus[i] = new CJPopUpMenu(this, TableOf(menu), kMenuWidth, nullptr);
        AddChild(m_pMenus[i], eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        const unsigned int value = FieldOf(filter, menu);
        // A stored row past the end of its table shows row 0, while the field keeps its value
        // until the player picks a row. The parent is not notified, so filling the menus does not
        // count as a change.
        m_pMenus[i]->SetCurSel(value < TableOf(menu)->GetNumItems() ? value : 0, eDoNotNotifyParent);
    }
    // The menus size themselves to their rows; one width keeps the column straight.
    int widestMenu = 0;
    for (CJPopUpMenu* menu : m_pMenus)
        widestMenu = menu->GetWidth() > widestMenu ? menu->GetWidth() : widestMenu;
    for (CJPopUpMenu* menu : m_pMenus)
        menu->SetWidth(widestMenu);
    m_pCloseButton = AddDialogButtonRow(this, {&s_CloseString}).front();
    SetDefaultButton(m_pCloseButton);
    SetCancelButton(m_pCloseButton);
}

CCatalogFilterWindow::~CCatalogFilterWindow() = default;

bool CCatalogFilterWindow::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    if (child && child == m_pCloseButton && code == eNotifyActivated) {
        Close();
        return true;
    }
    for (unsigned int i = 0; child && code == eNotifyValueChanged && i < eMenuCount; ++i) {
        if (child != m_pMenus[i])
            continue;
        CCatalogFilter* filter = PlayersFilter();
        const unsigned long row = m_pMenus[i]->GetCurSel();
        // A selection outside the table is dropped but still counts as handled, so the filter
        // keeps its last valid row.
        if (row >= TableOf(CMenu(i))->GetNumItems())
            return true;
        FieldOf(filter, CMenu(i)) = unsigned(row);
        // Old and new rows are not compared, so a notification for the row already stored raises
        // the flag too.
        if (i == eExtraColumn1 || i == eExtraColumn2)
            filter->m_ColumnsChanged = true;
        else
            filter->m_FilterChanged = true;
        return true;
    }
    return CMenuWindow::ParentNotify(child, code);
}
