// The catalog's filter window (CCatalogFilterWindow), opened from the catalog window's "options":
// the edition, date, completion and rating limits and the two extra columns of the current
// player's catalog filter, one pop-up menu each, and "Close". Each change is stored in the filter
// at once and raises its filter-changed flag, or its columns-changed flag for the extra columns;
// the catalog window acts on the flags.
#pragma once

#include "gui/MenuWindow.h"

class CCatalogFilter;
class CJButton;
class CJPopUpMenu;

class CCatalogFilterWindow : public CMenuWindow {
public:
    explicit CCatalogFilterWindow(const CJWindow* parent);
    ~CCatalogFilterWindow() override;

    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;

    // The current player's filter (made when the player has none yet).
    static CCatalogFilter* PlayersFilter();

    // In the order shown: game version, date, played, rating, extra column 1, extra column 2.
    enum CMenu : unsigned int { eGameVersion, eDate, ePlayed, eRating, eExtraColumn1, eExtraColumn2, eMenuCount };
    CJPopUpMenu* GetMenu(CMenu menu) const { return m_pMenus[menu]; }
    CJButton* GetCloseButton() const { return m_pCloseButton; }

private:
    CJPopUpMenu* m_pMenus[eMenuCount] = {};
    CJButton* m_pCloseButton = nullptr;
};
