// Test double of the game object as the front end's windows see it: records every call of the
// game flow and opens windows on a given root window (put in place for the double's lifetime).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/frontend/FrontEndServices.h"
#include "gui/JWindow.h"

class CFakeFrontEndServices : public CFrontEndServices {
public:
    explicit CFakeFrontEndServices(CJWindow* root) : m_pRoot(root) { CFrontEndServices::Set(this); }
    ~CFakeFrontEndServices() override { CFrontEndServices::Set(nullptr); }
    CFakeFrontEndServices(const CFakeFrontEndServices&) = delete;
    CFakeFrontEndServices& operator=(const CFakeFrontEndServices&) = delete;

    void ChangeMenuAnimation(const char* name) override { Log(std::string("Animation ") + (name ? name : "")); }
    void StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor) override
    {
        Log("StartNewGame " + std::to_string(difficulty) + " " + std::to_string(round) + " " +
            std::to_string(fromEditor));
    }
    void ResumeGameForCurrentUser() override { Log("ResumeGameForCurrentUser"); }
    // Records the call; a test that needs the new main menu opens it from m_OnMainMenu.
    void ActivatMainMenu() override
    {
        Log("ActivatMainMenu");
        if (m_OnMainMenu)
            m_OnMainMenu();
    }
    void SetAFullScreenWindowIsOpen(bool open) override { Log(std::string("FullScreen ") + (open ? "1" : "0")); }
    void OpenWindow(CJWindow* window, bool centred) override
    {
        if (!window)
            return;
        Log("OpenWindow");
        if (m_pRoot)
            m_pRoot->OpenWindow(window, centred ? eWinPosCentred : eWinPosKeep);
        else
            delete window;
    }
    void ShowLoadingScreen() override { Log("ShowLoadingScreen"); }
    void HideLoadingScreen() override { Log("HideLoadingScreen"); }

    unsigned int Count(const std::string& call) const
    {
        unsigned int count = 0;
        for (const std::string& entry : m_Calls)
            count += entry == call;
        return count;
    }

    CJWindow* m_pRoot = nullptr;
    std::vector<std::string> m_Calls;
    std::function<void()> m_OnMainMenu;

private:
    void Log(const std::string& call) { m_Calls.push_back(call); }
};
