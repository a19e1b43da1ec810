// What the game core uses of the online level catalog: the catalog page opened after a game on a
// level set that is not a quest, and the rate-set window.
//
// The windows are CCatalogWindow (CatalogWindow.h), CRateSetWindow (RateSetWindow.h) and the
// level editor's CSubmitLevelSetWindow (SubmitLevelSetWindow.h).
#pragma once

#include "game/catalog/CatalogWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/catalog/SubmitLevelSetWindow.h"

class CCommand;
class CJWindow;

// Opens the catalog window over the main menu, as the rate-set window does when it closes with
// the way back to the catalog, or after a search. The catalog window may install its own; null
// restores the default: the game goes to the main menu and CCatalogWindow::Create opens there.
using CCatalogOpener = void (*)();
void SetCatalogOpener(CCatalogOpener opener);
void OpenCatalogOverMainMenu();
