// What the front end gives the player's records below the game core (game/progress): the tutorial
// window that a page opens. Registered while the program's objects are built, so every program
// and test that links the front end has it before the first page is shown.
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/TutorialWindow.h"
#include "game/progress/Tutorials.h"
#include "gui/JWindow.h"

namespace {

class CTutorialWindowOpener : public CTutorialOpener {
public:
    void Open(CTutorial* page) override
    {
        auto* theme = new CThemeSpecifier(CTutorialDisplayOptions::Instance().m_JWindowSkinTheme);
        auto* window = new CTutorialWindow(theme, page);
        delete theme;
        CFrontEndServices::Get()->OpenWindow(window, false);
    }
};

// Never destroyed: records are still written while the program's objects go.
const bool s_TutorialOpenerRegistered = (CTutorialOpener::Register(new CTutorialWindowOpener), true);

}  // namespace
