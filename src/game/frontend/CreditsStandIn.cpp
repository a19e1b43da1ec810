// Until the credits window is built no window opens: the options menu stays as it is.
#include "game/frontend/Credits.h"

CJWindow* CCreditsWindow::Create(CJWindow*) { return nullptr; }
