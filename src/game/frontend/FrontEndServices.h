// What the front end's windows ask of the game object: the game flow (starting, resuming, going
// back to the main menu), the main menu's background animation, the full-screen notice, opening
// a window on the root and the loading screen. The default forwards to the game object (and does
// nothing while there is none; a window it cannot open is deleted); tests put their own in place.
#pragma once

class CJWindow;

class CFrontEndServices {
public:
    virtual ~CFrontEndServices() = default;

    // The services in use; Set(null) restores the default.
    static CFrontEndServices* Get();
    static void Set(CFrontEndServices* services);

    virtual void ChangeMenuAnimation(const char* name);
    virtual void StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor);
    virtual void ResumeGameForCurrentUser();
    virtual void ActivatMainMenu();
    virtual void SetAFullScreenWindowIsOpen(bool open);
    // Opens the window on the root window (centred when asked); the tree owns it from then on.
    virtual void OpenWindow(CJWindow* window, bool centred);
    virtual void ShowLoadingScreen();
    virtual void HideLoadingScreen();
};
