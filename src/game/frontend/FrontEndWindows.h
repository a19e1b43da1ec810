// The front end's windows that the game core opens: the main menu, quest and planet select, the
// My Stuff window, the competitive end-of-level window, the party menu, the trophy room and the
// new-trophy window are built (their headers below); the windows of later work are made through
// the Create operations here, so the caller holds them as plain windows.
//
// Stand-ins until those windows are built: no window is made. Every Create answers null
// (callers that wait for a window go on as if it had been closed at once) and IsAvailable
// answers false, so the buttons that open them stay greyed.
#pragma once

#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/Trophies.h"
#include "game/frontend/ZimboFrolicMenu.h"
// The control configuration dialog is built: CConfigControlWindow::Create(parent, configuration,
// editable) makes it (a null configuration makes nothing).
#include "gui/ConfigControlUI.h"

class CJWindow;

class COrbalithPauseMenu {
public:
    static CJWindow* Create(CJWindow* parent);
};

// The options menu of the main menu and the pause menu.
class COrbalithOptionsMenu {
public:
    static CJWindow* Create(CJWindow* parent);
    static bool IsAvailable() { return false; }
};
