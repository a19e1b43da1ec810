// The front end's windows that the game core and the bricks open: the main menu and what opens in
// its place, the pause menu, the rank screen of the experience count, the competitive
// end-of-level window and the new-trophy window. The front end registers them while the
// program's objects are built (frontend/GameWindows.cpp); the core and the bricks ask at each
// use. The game areas above the player's records are one link unit, so every program and test
// binary that links the core has them.
#pragma once

#include "game/progress/RegisteredService.h"

class CJWindow;

class CGameWindows : public CRegisteredService<CGameWindows> {
public:
    // The registered windows; a program without them ends with a fatal error.
    static CGameWindows& Instance()
    {
        return Required("Missing windows", "No front end registered the game's windows.");
    }

    // A new main menu; the caller opens it. Null when it cannot be made.
    virtual CJWindow* CreateMainMenu() = 0;
    // The main menu while it lives, or null.
    virtual CJWindow* GetMainMenu() = 0;
    // Closes the open main menu, if any.
    virtual void CloseMainMenu() = 0;
    // Opens the window in place of the main menu, which comes back when it closes; without a
    // main menu the game object opens it on the root. Null does nothing.
    virtual void OpenInPlaceOfMainMenu(CJWindow* window, bool centred) = 0;
    // The planet select of the active quest, under that parent; the caller opens it.
    virtual CJWindow* CreatePlanetSelect(CJWindow* parent) = 0;
    // The pause menu under that parent; the caller opens it. Null when it cannot be made.
    virtual CJWindow* CreatePauseMenu(CJWindow* parent) = 0;
    // The rank screen the end-of-level experience count shows beside (it remembers the player's
    // points now as its starting rank); the caller opens it.
    virtual CJWindow* CreateRankScreen() = 0;
    // The rank screen shows the first promotion's tutorial (the count's side panel makes way).
    virtual bool ShowsFirstPromotion(const CJWindow* rankScreen) = 0;
    // The competitive end-of-level window; the caller opens it.
    virtual CJWindow* CreateEndLevelCompetitiveWindow() = 0;
    // The window that shows the level's new achievements one at a time; the caller opens it.
    virtual CJWindow* CreateNewTrophyEarnedWindow() = 0;
};
