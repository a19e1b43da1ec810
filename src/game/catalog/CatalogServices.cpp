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
