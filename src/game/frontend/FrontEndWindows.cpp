// The stand-ins of the front-end windows of later work: none opens.
#include "game/frontend/FrontEndWindows.h"

CJWindow* CNewTrophyEarnedWindow::Create(CJWindow*) { return nullptr; }
CJWindow* CTrophyWindow::Create(CJWindow*) { return nullptr; }
