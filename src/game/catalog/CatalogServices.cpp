// The rate-set window (a stand-in: no window opens), the filter window's maker and the substitution of every property
// of a record.
#include "game/catalog/CatalogServices.h"

#include "layout/TextSubstitution.h"
#include "object/ClassInfo.h"
#include "object/Object.h"
#include "object/Property.h"
#include "runtime/Command.h"

CCatalogFilterWindowMaker g_pMakeCatalogFilterWindow = nullptr;

CJWindow* CRateSetWindow::Create(CJWindow*, bool, CCommand* command)
{
    // A window that never opens has continued at once.
    if (command) {
        command->Execute();
        delete command;
    }
    return nullptr;
}

void AddTextSubstitutionForAllProperties(CTextSubstitutionList* list, CObject* object)
{
    if (!list || !object)
        return;
    const CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        CJString token("%s[");
        token += property->GetName();
        token += "]";
        CJString value;
        object->GetPropertyAsAscii(property, value, false);
        list->AddSubstitution(token, value);
    }
}
