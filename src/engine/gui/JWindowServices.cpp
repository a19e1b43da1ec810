// The functions behind CGameBaseWindowServices: the screen window is the root window.
#include "gui/JWindowServices.h"

#include "app/GameBaseServices.h"
#include "gui/JMessageBox.h"
#include "gui/JScreenWindow.h"
#include "gui/TinkerOption.h"
#include "image/FrameList.h"
#include "runtime/SaveFailures.h"

namespace {

void SetWindowingServices(CFrameList* frames, CFrameList* textures, CFont* systemFont)
{
    CJWindow::pGlobalSystemFont = systemFont;
    CJWindow::SetFrameLists(frames, textures);
    // The configuration file is named by now: the developer switches take their stored values
    // and answer their cheat codes from here on.
    CTinkerOptionsList::Instance()->LoadAllFromConfigFile();
    CTinkerOptionsList::Instance()->RegisterCheatCodes();
}

CJWindow* CreateScreenWindow(CFrameInterface* frame, CFont* font) { return new CScreenWindow(frame, font); }

void DeleteWindow(CJWindow* window) { delete window; }

void UpdateWindow(CJWindow* window, float dt) { window->Update(dt); }

void DrawScreenWindow(CJWindow* window)
{
    if (window->IsAScreenWindow())
        static_cast<CScreenWindow*>(window)->Draw();
}

bool HasChild(CJWindow* window) { return window->HasChild(); }

float ActiveChildOpacity(CJWindow* window)
{
    CJWindow* active = window->GetFirstChild();
    return active ? active->GetOpacity() : -1.0f;
}

void OpenWindow(CJWindow* root, CJWindow* window, unsigned int placement)
{
    root->OpenWindow(window, CWinPosType(placement));
}

const CGameBaseWindowServices s_Services = {
    &SetWindowingServices, &CreateScreenWindow, &DeleteWindow,       &UpdateWindow,
    &DrawScreenWindow,     &HasChild,           &ActiveChildOpacity, &OpenWindow,
};

}  // namespace

void InstallJWindowingServices()
{
    SetGameBaseWindowServices(&s_Services);
    SetSaveFailureReporter(&ShowSaveFailureInAMessageBox);
}
