// What the game core uses of the online level catalog: the catalog page opened after a game on a
// level set that is not a quest, the rate-set window, and the text substitution of every
// property of a record.
//
// The rate-set window is a stand-in until it is built: no window opens; its command runs at once
// and is deleted, as the window would run it when it continues.
#pragma once

#include "game/catalog/CatalogWindow.h"

class CCommand;
class CJWindow;
class CObject;
class CTextSubstitutionList;

// Makes the catalog's filter window over the catalog window ("options"); while none is set
// the button does nothing.
using CCatalogFilterWindowMaker = CJWindow* (*)(CJWindow* catalogWindow);
extern CCatalogFilterWindowMaker g_pMakeCatalogFilterWindow;

class CRateSetWindow {
public:
    // Asks for a rating of the finished level set; tells the playfield (CloseRateSetWindow)
    // when it continues, and runs the command then (owned from now on; may be null).
    static CJWindow* Create(CJWindow* parent, bool fromMenu, CCommand* command);
};

// Adds "%s[" + property name + "]" -> the property's text value (as an object file holds it) for
// every property of the object's class, in declaration order. Nothing for a null list or object.
void AddTextSubstitutionForAllProperties(CTextSubstitutionList* list, CObject* object);
