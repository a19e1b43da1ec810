// The end-to-end runs that go through the catalog: the fixture of tests/e2e/EndToEnd.h with the
// player's ways to the catalog window (the quest select's catalog button, the connect prompt),
// waits for its transfers (with a little real time each pass, for the transfers that run beside
// the game), its lines by name, keys and clicks as the player gives them, and the way back to
// the main menu.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "CatalogRun.h"
#include "EndToEnd.h"
#include "SdlEvents.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/WebTransfer.h"

class CCatalogEndToEndTest : public CEndToEndTest {
protected:
    // The windows open on the root, by class (and the active child of each), for messages.
    static std::string OpenWindows()
    {
        std::string names;
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext()) {
            names += std::string(" ") + typeid(*child).name() + (child->IsVisible() ? "" : "(hidden)") +
                     (child->IsActive() ? "(active)" : "");
            for (CJWindow* inner = child->GetFirstChild(); inner; inner = inner->GetNext())
                if (inner->IsActive())
                    names += std::string("[") + typeid(*inner).name() + "]";
        }
        return names;
    }
    // A key as the player types it, then a few passes for the game to take it.
    void Type(SDLKey key, unsigned int character, unsigned int modifiers = KMOD_NONE)
    {
        PushKeyDown(key, character, modifiers);
        PushKeyUp(key);
        for (int i = 0; i < 3; ++i)
            Pass();
    }
    void Click(Uint8 button, CPoint at)
    {
        PushMouseMotion(at.x, at.y);
        PushMouseButton(true, button, at.x, at.y);
        Pass();
        PushMouseButton(false, button, at.x, at.y);
        Pass();
    }
    // Passes with a little real time each, for the transfers that run beside the game.
    bool RunUntilOnline(const std::function<bool()>& condition, int passes = 3000)
    {
        for (int i = 0; i < passes && pTheGame; ++i) {
            if (condition())
                return true;
            usleep(2000);
            Pass();
        }
        return pTheGame && condition();
    }
    // The first window below the root (at any depth) of that class whose title is the text.
    static CJWindow* FindTitled(CJWindow* in, const char* title)
    {
        for (CJWindow* child = in ? in->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            std::string shown = child->GetTitleASCII();
            shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());  // the key marks
            if (shown == title)
                return child;
            if (CJWindow* found = FindTitled(child, title))
                return found;
        }
        return nullptr;
    }
    template <class TWindow>
    static TWindow* FindOpen(CJWindow* in)
    {
        for (CJWindow* child = in ? in->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            if (auto* window = dynamic_cast<TWindow*>(child))
                return window;
            if (auto* found = FindOpen<TWindow>(child))
                return found;
        }
        return nullptr;
    }
    template <class TWindow>
    static TWindow* Anywhere()
    {
        return pTheGame ? FindOpen<TWindow>(pTheGame->GetRootJWindow()) : nullptr;
    }
    void PressTitled(const char* title)
    {
        CJWindow* button = FindTitled(pTheGame->GetRootJWindow(), title);
        ASSERT_NE(button, nullptr) << "no \"" << title << "\"";
        Press(button);
    }

    // ---- The front end ----
    // Play, a new player of that name, and the quest select.
    void NewPlayer(const char* name)
    {
        ASSERT_TRUE(PlayAs(name)) << "a first start asks for the player's name";
        ASSERT_NE(Open<CQuestSelectWindow>(), nullptr);
    }
    // The quest select's button of the catalog (the quest without planets), the catalog opened
    // and, the first time in the run, the connection agreed to; waits for the catalog's reply.
    CCatalogWindow* OpenCatalogFromQuestSelect()
    {
        CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
        EXPECT_NE(quests, nullptr);
        if (!quests)
            return nullptr;
        CJButton* button = nullptr;
        const std::vector<unsigned int>& listed = quests->GetButtonQuests();
        for (size_t i = 0; i < listed.size(); ++i)
            if (CQuestArray::Instance().GetObject(listed[i])->GetNumPlanets() == 0)
                button = quests->GetQuestButtons()[i];
        EXPECT_NE(button, nullptr) << "with a catalog address the quest select offers the catalog";
        if (!button)
            return nullptr;
        Press(button);
        return WaitForCatalog();
    }
    CCatalogWindow* WaitForCatalog()
    {
        auto* catalog = Anywhere<CCatalogWindow>();
        EXPECT_NE(catalog, nullptr) << "no catalog window";
        if (!catalog)
            return nullptr;
        if (!CCatalog::GetHasGoneOnline()) {
            EXPECT_TRUE(RunUntil([] { return FindTitled(pTheGame->GetRootJWindow(), "Connect") != nullptr; }, 20))
                << "the run's first catalog asks before it connects";
            PressTitled("Connect");
        }
        EXPECT_TRUE(RunUntilOnline([catalog] {
            return (!catalog->GetCatalogTransfer() || catalog->GetCatalogTransfer()->GetIsDone()) &&
                   catalog->GetNumRunningTransfers() == 0;
        })) << "the catalog's transfers never ended";
        Pass();
        return catalog;
    }
    // The catalog's lines of that name.
    static std::vector<CCatalogLineFromServer*> CatalogLinesNamed(const char* name)
    {
        std::vector<CCatalogLineFromServer*> lines;
        CCatalog* catalog = CCatalog::Instance();
        for (unsigned int i = 0; i < catalog->GetNumLevelSets(); ++i)
            if (catalog->GetLevelSet(i)->m_Name.Compare(name) == 0)
                lines.push_back(catalog->GetLevelSet(i));
        return lines;
    }
    // Back out of the catalog and the quest select to the main menu.
    void BackToMainMenu()
    {
        for (int i = 0; i < 5 && (Open<CCatalogWindow>() || Open<CQuestSelectWindow>()); ++i)
            Type(SDLK_ESCAPE, 27);
        ASSERT_EQ(Open<CCatalogWindow>(), nullptr) << "Esc did not close the catalog:" << OpenWindows();
        ASSERT_EQ(Open<CQuestSelectWindow>(), nullptr) << "Esc did not close the quest select";
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr) << "Esc did not lead back to the main menu";
    }
};
