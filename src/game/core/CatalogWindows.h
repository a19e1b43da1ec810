// The online catalog's windows that the game core, the front end and the level editor open: the
// catalog window, the rate-set window and the level-set submission window, and whether the
// catalog has an address to be reached at. The catalog registers them while the program's
// objects are built (catalog/CatalogWindows.cpp); the areas below it ask at each use. The game
// areas above the player's records are one link unit, so every program and test binary that
// links the core has them.
#pragma once

#include "game/progress/RegisteredService.h"

class CCommand;
class CJWindow;
class CStats;

class CCatalogWindows : public CRegisteredService<CCatalogWindows> {
public:
    // The registered windows; a program without them ends with a fatal error.
    static CCatalogWindows& Instance() { return Required("Missing catalog", "No catalog registered its windows."); }

    // A new catalog window under that parent (may be null); the caller opens it.
    virtual CJWindow* CreateCatalogWindow(CJWindow* parent) = 0;
    // The rate-set window for the selected level set, not yet opened; the done command (owned,
    // may be null) runs once when it closes. With fromMenu the game goes to the main menu and
    // the catalog opens over it when the window closes. With nothing to rate the command runs at
    // once and null is answered.
    virtual CJWindow* CreateRateSetWindow(CJWindow* parent, bool fromMenu, CCommand* done) = 0;
    // Opens the submission window of the active level set over the parent (the editor's "Share
    // LevelSet").
    virtual void OpenSubmitLevelSetWindow(CJWindow* parent) = 0;
    // The store's directory of addresses (made when missing) names the catalog's address.
    virtual bool HasCatalogURL(CStats* stats) = 0;
};
