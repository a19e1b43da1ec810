// The front end's windows that the game core and the bricks open (core/GameWindows.h).
// Registered while the program's objects are built.
#include "game/core/GameWindows.h"
#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/Trophies.h"

namespace {

class CFrontEndGameWindows : public CGameWindows {
public:
    CJWindow* CreateMainMenu() override { return COrbalithMainMenu::Create(); }
    CJWindow* GetMainMenu() override { return COrbalithMainMenu::sm_pInstance; }
    void CloseMainMenu() override { COrbalithMainMenu::CloseIfOpen(); }
    void OpenInPlaceOfMainMenu(CJWindow* window, bool centred) override
    {
        COrbalithMainMenu::HideThisAndOpen(window, centred);
    }
    CJWindow* CreatePlanetSelect(CJWindow* parent) override { return CPlanetSelectWindow::Create(parent); }
    CJWindow* CreatePauseMenu(CJWindow* parent) override { return COrbalithPauseMenu::Create(parent); }
    CJWindow* CreateRankScreen() override { return new CMyStuffWindow(); }
    bool ShowsFirstPromotion(const CJWindow* rankScreen) override
    {
        const auto* myStuff = dynamic_cast<const CMyStuffWindow*>(rankScreen);
        return myStuff && myStuff->GetFirstPromotion();
    }
    CJWindow* CreateEndLevelCompetitiveWindow() override { return CEndLevelCompetitiveWindow::Create(nullptr); }
    CJWindow* CreateNewTrophyEarnedWindow() override { return CNewTrophyEarnedWindow::Create(nullptr); }
};

// Never destroyed: windows may still be asked for while the program's objects go.
const bool s_GameWindowsRegistered = (CGameWindows::Register(new CFrontEndGameWindows), true);

}  // namespace
