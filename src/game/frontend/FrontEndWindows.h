// The front end's windows that the game core opens: made through the Create operations here, so
// the caller holds them as plain windows and never needs their classes.
//
// Stand-in until the front end's windows are built: no window is made. Every Create answers null
// (callers that wait for a window go on as if it had been closed at once); the chooser's commands
// are deleted unrun, since nothing is chosen; the main menu is never open. The chooser's picture
// lookups answer the ship sequence itself.
#pragma once

// The control configuration dialog is built: CConfigControlWindow::Create(parent, configuration,
// editable) makes it (a null configuration makes nothing).
#include "gui/ConfigControlUI.h"

class CCommand;
class CControlConfiguration;
class CJWindow;

class CNewTrophyEarnedWindow {
public:
    // Shows the playfield's achievements earned this round, removing them; tells the playfield
    // (CloseNewTrophyEarnedWindow) when it closes.
    static CJWindow* Create(CJWindow* parent);
};

class CPlanetSelectWindow {
public:
    static CJWindow* Create(CJWindow* parent);
};

class CQuestSelectWindow {
public:
    static CJWindow* Create(CJWindow* parent);
};

class COrbalithPauseMenu {
public:
    static CJWindow* Create(CJWindow* parent);
};

class COrbalithMainMenu {
public:
    static CJWindow* Create();
    // Closes the main menu when it is open.
    static void CloseIfOpen();
    // Hides the menu and opens the window in its place.
    static void HideThisAndOpen(CJWindow* window, bool flag);
    // The open main menu, or null.
    static CJWindow* sm_pInstance;
};

// The ship-and-ball chooser.
class CMyStuffWindow {
public:
    // The chooser; in party mode the two commands (owned from then on) run when a ball or a
    // ship is chosen.
    static CJWindow* Create(CJWindow* parent, bool zimboFrolikMode, CCommand* ballChosen, CCommand* shipChosen);
    // The big and the small menu picture (sequence indexes) of a ship sequence.
    static unsigned int GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence);
    static unsigned int GetSmallShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence);
};
