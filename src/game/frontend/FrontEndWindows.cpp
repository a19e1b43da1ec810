// The stand-ins of the front-end windows of later work: none opens.
#include "game/frontend/FrontEndWindows.h"

CJWindow* COrbalithPauseMenu::Create(CJWindow*) { return nullptr; }
CJWindow* COrbalithOptionsMenu::Create(CJWindow*) { return nullptr; }
