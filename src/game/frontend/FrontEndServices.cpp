// The front end's default services: the game object's own operations.
#include "game/frontend/FrontEndServices.h"

#include "game/core/Orbalith.h"
#include "gui/JWindow.h"

namespace {

// Null means that no replacement is in place. The pointer is only borrowed: nothing here deletes
// it, so whoever calls Set must keep the object alive until it is replaced or Set(null) is called.
CFrontEndServices* s_pServices = nullptr;

}  // namespace

CFrontEndServices* CFrontEndServices::Get()
{
    // Built on the first call, so Get also works from the constructors of other static objects,
    // whatever their order.
    static CFrontEndServices s_Default;
    return s_pServices ? s_pServices : &s_Default;
}

void CFrontEndServices::Set(CFrontEndServices* services) { s_pServices = services; }

void CFrontEndServices::ChangeMenuAnimation(const char* name)
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ChangeMenuAnimation(name);
}

void CFrontEndServices::StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor)
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->StartNewGame(difficulty, round, fromEditor);
}

void CFrontEndServices::ResumeGameForCurrentUser()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ResumeGameForCurrentUser();
}

void CFrontEndServices::ActivatMainMenu()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ActivatMainMenu();
}

void CFrontEndServices::SetAFullScreenWindowIsOpen(bool open)
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->SetAFullScreenWindowIsOpen(open);
}

void CFrontEndServices::OpenWindow(CJWindow* window, bool centred)
{
    if (!window)
        return;
    // A game object is not enough: without a root window there is no tree to own the window, so it
    // is deleted here. As the caller is not told which happened, it should not touch its pointer
    // after this call.
    if (pOrbalithTheGame && pOrbalithTheGame->GetRootJWindow())
        pOrbalithTheGame->OpenWindow(window, centred);
    else
        delete window;
}

void CFrontEndServices::ShowLoadingScreen()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ShowLoadingScreen();
}

void CFrontEndServices::HideLoadingScreen()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->HideLoadingScreen();
}
