// The front end's windows that the game core opens: the main menu, quest and planet select, the
// My Stuff window, the competitive end-of-level window, the party menu and the pause and options
// menus are built (their headers below); the windows of later work are made through the Create
// operations here, so the caller holds them as plain windows.
//
// Stand-ins until those windows are built: no window is made. Every Create answers null
// (callers that wait for a window go on as if it had been closed at once) and IsAvailable
// answers false, so the buttons that open them stay greyed.
#pragma once

#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/ZimboFrolicMenu.h"
// The control configuration dialog is built: CConfigControlWindow::Create(parent, configuration,
// editable) makes it (a null configuration makes nothing).
#include "gui/ConfigControlUI.h"

class CJWindow;

class CNewTrophyEarnedWindow {
public:
    // Shows the playfield's achievements earned this round, removing them; tells the playfield
    // (CloseNewTrophyEarnedWindow) when it closes.
    static CJWindow* Create(CJWindow* parent);
};

// The trophy room.
class CTrophyWindow {
public:
    static CJWindow* Create(CJWindow* parent);
};
