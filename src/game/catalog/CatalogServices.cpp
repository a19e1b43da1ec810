// The catalog's stand-in: no window opens.
#include "game/catalog/CatalogServices.h"

#include "runtime/Command.h"

CJWindow* CCatalogWindow::Create(CJWindow*) { return nullptr; }

CJWindow* CRateSetWindow::Create(CJWindow*, bool, CCommand* command)
{
    // A window that never opens has continued at once.
    if (command) {
        command->Execute();
        delete command;
    }
    return nullptr;
}

void AddTextSubstitutionForAllProperties(CTextSubstitutionList*, CObject*) {}
