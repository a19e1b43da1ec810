// The front end's windows that the game core opens: the main menu, quest and planet select, the
// My Stuff window, the competitive end-of-level window, the party menu, the pause and options
// menus, the trophy room and the new-trophy window (their headers below), so that the core
// names one header for all of them.
#pragma once

#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/Trophies.h"
#include "game/frontend/ZimboFrolicMenu.h"
// The control configuration dialog: CConfigControlWindow::Create(parent, configuration,
// editable) makes it (a null configuration makes nothing).
#include "gui/ConfigControlUI.h"
