// The catalog's windows that the areas below it open (core/CatalogWindows.h). Registered while
// the program's objects are built.
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/catalog/SubmitLevelSetWindow.h"
#include "game/core/CatalogWindows.h"

namespace {

class CCatalogAreaWindows : public CCatalogWindows {
public:
    CJWindow* CreateCatalogWindow(CJWindow* parent) override { return CCatalogWindow::Create(parent); }
    CJWindow* CreateRateSetWindow(CJWindow* parent, bool fromMenu, CCommand* done) override
    {
        return CRateSetWindow::Create(parent, fromMenu, done);
    }
    void OpenSubmitLevelSetWindow(CJWindow* parent) override { ::OpenSubmitLevelSetWindow(parent); }
    bool HasCatalogURL(CStats* stats) override
    {
        return !CCatalogWebResponse::URLDirectory(stats)->m_CatalogURL.IsEmpty();
    }
};

// Never destroyed: windows may still be asked for while the program's objects go.
const bool s_CatalogWindowsRegistered = (CCatalogWindows::Register(new CCatalogAreaWindows), true);

}  // namespace
