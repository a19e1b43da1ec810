// Test double of the catalog's windows as the areas below the catalog open them: put in place of
// the catalog's own for the double's lifetime, it records each window asked for ("Catalog",
// "RateSet 1" with the way back through the catalog, "RateSet 0" without, "SubmitLevelSet") and
// makes a plain menu window in place of the catalog and rate-set windows, which it follows while
// they live; a done command given with the rate-set window is dropped unrun. Whether the catalog
// has an address stays the catalog's own answer.
#pragma once

#include <string>
#include <vector>

#include "game/core/CatalogWindows.h"
#include "gui/MenuWindow.h"
#include "runtime/Command.h"

class CFakeCatalogWindows : public CCatalogWindows {
public:
    CFakeCatalogWindows() : m_pCatalog(Get()) { Register(this); }
    ~CFakeCatalogWindows() override { Register(m_pCatalog); }
    CFakeCatalogWindows(const CFakeCatalogWindows&) = delete;
    CFakeCatalogWindows& operator=(const CFakeCatalogWindows&) = delete;

    CJWindow* CreateCatalogWindow(CJWindow* parent) override
    {
        m_Calls.push_back("Catalog");
        auto* window = new CMenuWindow(parent, "Catalog");
        m_pCatalogWindow = CJWindowPointer(window);
        return window;
    }
    CJWindow* CreateRateSetWindow(CJWindow* parent, bool fromMenu, CCommand* done) override
    {
        m_Calls.push_back(fromMenu ? "RateSet 1" : "RateSet 0");
        delete done;
        auto* window = new CMenuWindow(parent, "Rate Set");
        m_pRateSetWindow = CJWindowPointer(window);
        return window;
    }
    void OpenSubmitLevelSetWindow(CJWindow*) override { m_Calls.push_back("SubmitLevelSet"); }
    bool HasCatalogURL(CStats* stats) override { return m_pCatalog && m_pCatalog->HasCatalogURL(stats); }

    // The last window made in place of the catalog window or the rate-set window while it lives.
    CJWindow* CatalogWindow() const { return m_pCatalogWindow.Get(); }
    CJWindow* RateSetWindow() const { return m_pRateSetWindow.Get(); }

    std::vector<std::string> m_Calls;

private:
    CCatalogWindows* m_pCatalog;
    CJWindowPointer m_pCatalogWindow;
    CJWindowPointer m_pRateSetWindow;
};
