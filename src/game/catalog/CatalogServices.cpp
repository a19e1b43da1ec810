// The way to the catalog window over the main menu, and the substitution of every property of
// a record.
#include "game/catalog/CatalogServices.h"

#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MainMenu.h"

#include "layout/TextSubstitution.h"
#include "object/ClassInfo.h"
#include "object/Object.h"
#include "object/Property.h"

namespace {

CCatalogOpener s_CatalogOpener = nullptr;

}  // namespace

void SetCatalogOpener(CCatalogOpener opener) { s_CatalogOpener = opener; }

void OpenCatalogOverMainMenu()
{
    if (s_CatalogOpener) {
        s_CatalogOpener();
        return;
    }
    CFrontEndServices::Get()->ActivatMainMenu();
    COrbalithMainMenu::HideThisAndOpen(CCatalogWindow::Create(nullptr), true);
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
