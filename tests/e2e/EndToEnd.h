// The end-to-end runs' fixture: the program started in a program folder of its own over a copy of
// the shipped data, with an empty user data folder, on the replaceable clocks. A pass of the run
// is what the main loop does once (the event pump, then the scheduler) after 1/60 s of the
// performance clock: one fixed step, with a draw at every fourth step (the engine's updates-per-
// draw setting), so the level plays as fast as the machine goes. The tick clock moves on at every read, so the slide
// screens' minimum time and the gamma fades end without real waiting. The player is the test player of tests/support
// (mouse motion and the mouse buttons only); menus are clicked through their buttons as a player does. The slide
// screens the game shows are recorded by the name of their layout. The program's standard output is kept for the whole
// run: a run fails on the game's own warning that a file was read during play.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../game/core/ProgramStartup.h"
#include "BallFollower.h"
#include "app/GameBaseServices.h"
#include "game/core/BrickBase.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "game/frontend/SuggestOtherModes.h"
#include "game/frontend/Trophies.h"
#include "game/frontend/TutorialWindow.h"
#include "game/frontend/ZimboFrolicMenu.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "gui/ConfigControlUI.h"
#include "gui/JEdit.h"
#include "gui/JMessageBox.h"
#include "image/DirtyRectFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "platform/WindowSDL.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/Rand.h"
#include "runtime/SaveAtQuit.h"
#include "sound/Jukebox.h"

// The region of the game buffer as drawn now, shrunk by the factor (its factor x factor squares
// averaged).
inline std::unique_ptr<CFrame> GameBuffer(const CRect& region, int factor = 2)
{
    pTheGame->Draw();
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    const int width = int(region.right - region.left) / factor;
    const int height = int(region.bottom - region.top) / factor;
    auto shot = std::make_unique<CFrame>();
    shot->Initialize(unsigned(width), unsigned(height), 32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    CColor c;
                    buffer->PPoint(int(region.left) + factor * x + dx, int(region.top) + factor * y + dy, &c);
                    sum[0] += c.GetRed();
                    sum[1] += c.GetGreen();
                    sum[2] += c.GetBlue();
                }
            const unsigned int n = unsigned(factor * factor);
            shot->PSet(x, y, CColor(uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 255));
        }
    return shot;
}

class CEndToEndTest : public CShippedProgramStartupTest {
protected:
    static constexpr uint64_t kPassMicros = 1000000 / 60;
    static constexpr unsigned int kUpdatesPerDraw = 4;
    static constexpr uint32_t kSeed = 20261214;
    static constexpr uint32_t kCosmeticSeed = 1;

    void TearDown() override
    {
        if (m_CapturingOutput) {
            m_CapturingOutput = false;
            const std::string output = testing::internal::GetCapturedStdout();
            std::fputs(output.c_str(), stdout);
            ExpectNoFileLoadedDuringPlay(output, m_ReadOverThePausedGame);
        }
        if (m_HooksInstalled) {
            HalSetQuitHook(m_PreviousQuitHook);
            SetGameBaseLayoutServices(m_pGameLayouts);
        }
        m_Clocks.reset();
        CShippedProgramStartupTest::TearDown();
    }

    // Starts the program and runs it until the main menu has faded in; the gameplay draws come
    // from a fixed seed. The statistics are loaded from the user data folder as a new process
    // does, never kept from an earlier start or test.
    void StartProgram()
    {
        if (!m_CapturingOutput) {
            testing::internal::CaptureStdout();
            m_CapturingOutput = true;
        }
        CStats::ResetInstance();
        ASSERT_EQ(Start(), 0);
        RunUntilFadedIn();
        m_Clocks.emplace(2000, 10000000);
        CFakeClocks::SetTickStep(5);
        // The other two generators too: they are seeded from the tick count when the process starts
        // and drawn from while the first screen fades in on the real clock, and particles, brick
        // lotteries and the scripts' random numbers draw from them, so without this two runs of one
        // test could play differently.
        NetRand.Seed(kSeed);
        LocalRand.Seed(kCosmeticSeed);
        CRand::GetLocalRand().Seed(kCosmeticSeed + 1);
        // The jukebox starts its next song when one ends, and the null audio device plays in real
        // time, so a song ends at a pass that hangs on the machine's speed; after the last song of
        // its play list the jukebox reshuffles the list with LocalRand, which the levels draw from
        // too. At the no-music volume the jukebox stops and starts no song, so only the play draws
        // from LocalRand.
        CJukeBox::Instance()->SetMusicVolume(CJukeBox::kNoMusicVolume);
        pOrbalithTheGame->SetUpdatesPerDraw(kUpdatesPerDraw);
        // The dummy video driver reports no focus of its own: the window gains it as it would
        // from a window manager (without it the event pump sleeps while a window is open).
        PushActiveEvent(true, SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS);
        ProcessSystemEvents();
        m_PreviousQuitHook = HalSetQuitHook(&RecordQuit);
        s_QuitRequested = false;
        RecordSlideLayouts();
        m_HooksInstalled = true;
        ASSERT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
    }
    // The main menu's "Exit": the game asks to quit and the process would end; the game object
    // is deleted as the platform's quit does.
    void Quit()
    {
        for (int i = 0; i < 5 && (Open<CPlanetSelectWindow>() || Open<CQuestSelectWindow>()); ++i) {
            auto* planets = Open<CPlanetSelectWindow>();
            Press(planets ? planets->GetBackButton() : Open<CQuestSelectWindow>()->GetBackButton());
        }
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
        Press(COrbalithMainMenu::sm_pInstance->GetExitButton());
        EXPECT_TRUE(s_QuitRequested);
        EndProgram();
        // Then what the program saves as it ends, as the platform's quit does after the game.
        RunSavesAtQuit();
    }
    // The game object deleted as the platform's quit does; the fixture's hooks taken back.
    void EndProgram()
    {
        HalSetQuitHook(m_PreviousQuitHook);
        SetGameBaseLayoutServices(m_pGameLayouts);
        m_HooksInstalled = false;
        DeleteTestGame(pTheGame);
        pOrbalithTheGame = nullptr;
    }

    // ---- Windows ----
    // The last window of that class open on the root, or null.
    template <class TWindow>
    static TWindow* Open()
    {
        TWindow* found = nullptr;
        if (!pTheGame)
            return nullptr;
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<TWindow*>(child))
                found = window;
        return found;
    }
    // Presses the button as a click or its key does, then lets the game run a pass.
    void Press(CJWindow* button)
    {
        ASSERT_NE(button, nullptr);
        button->ActivatedByShortcutMessage();
        Pass();
    }
    // Runs passes until the condition holds (false after the limit).
    bool RunUntil(const std::function<bool()>& condition, int passes)
    {
        for (int i = 0; i < passes && pTheGame; ++i) {
            if (condition())
                return true;
            Pass();
        }
        return pTheGame && condition();
    }

    // ---- Play ----
    // One pass of the main loop: the test player's input while a level is played (no window
    // open over it), the event pump, then the scheduler after 1/60 s.
    void Pass()
    {
        // A tutorial page is read and closed with a key once it may be, as a player goes on.
        if (auto* page = Open<CTutorialWindow>();
            page && m_ClosingTutorials && page->GetRemainingContinueDelay() <= 0.0f)
            page->KeyDown(' ');
        if (m_Playing && InLevel())
            m_Player.Step();
        ProcessSystemEvents();
        // A file the game writes behind a held screen (the statistics at a level's end) takes
        // real time, the longer the busier the machine, and the screen stays held until it is
        // written; the time held then reaches the game as one long step. The pass waits for the
        // file, so the hold ends at the same pass on every machine and the run plays the same.
        while (CBackgroundJobs::AreWorking())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CFakeClocks::AdvanceMicros(kPassMicros);
        MainLoopPass();
        if (m_AfterEachPass)
            m_AfterEachPass();
    }
    static bool InLevel()
    {
        return pOrbalithTheGame && pOrbalithTheGame->IsGameMode() && !pTheGame->GetRootJWindow()->GetFirstChild() &&
               !Playfield()->m_pExperienceOnDisplay;
    }
    static CPlayfield* Playfield() { return pOrbalithTheGame->GetPlayfield(); }
    // The live bricks whose kind must be destroyed for the round to be won, counted here rather
    // than through the playfield's own search, so that a fault in that search shows too.
    static unsigned int RequiredBricksLeft()
    {
        CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
        unsigned int count = 0;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSprite* sprite = bricks.GetSprite(i);
            auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
            if (brick && sprite->IsVisible() && !sprite->IsMarkedForDeletion() && brick->NeedToDestroyToWin())
                ++count;
        }
        return count;
    }
    // The running game's "Bricks Destroyed".
    static unsigned int BricksDestroyed() { return CStats::Instance()->GetCurrentGameStats()->m_BricksDestroyed; }
    static CPlayerAI* Ship()
    {
        CSpriteList& ships = Playfield()->GetSimulationData()->m_PlayerShips;
        return ships.GetCount() ? dynamic_cast<CPlayerAI*>(ships.GetSprite(0)->GetAI()) : nullptr;
    }
    // The code a player types to run the cheat's procedure (a failure when no code runs it).
    static std::string CodeOf(void (*procedure)())
    {
        for (const CCheatCodeEntry& entry : DebugAndCheatCodes())
            if (entry.m_Procedure == procedure)
                return entry.m_Code;
        ADD_FAILURE() << "no code runs the procedure";
        return std::string();
    }

    // The quest select's button of the quest with that file name (buttons go by sort rank, not
    // by the list's order), or null when it is not listed.
    static CJButton* QuestButton(CQuestSelectWindow* quests, const char* name)
    {
        const unsigned int quest = CQuestArray::Instance().Find(name);
        const std::vector<unsigned int>& listed = quests->GetButtonQuests();
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == quest)
                return quests->GetQuestButtons()[i];
        return nullptr;
    }

    // "Play Game" on the main menu; the name typed and saved when the game asks for a new player's.
    // Answers whether it asked.
    bool PlayAs(const char* name)
    {
        Press(COrbalithMainMenu::sm_pInstance->GetPlayButton());
        auto* edit = Open<CPlayerEditWindow>();
        if (!edit)
            return false;
        edit->GetNameBox()->SetTitle(CJString(name));
        Press(edit->GetSaveButton());
        return true;
    }

    // From the main menu through Play, the player's name (a new player), the quest "Orbalith
    // Quenzara", the planet at that position (the resume menu's "Start New" when a game waits)
    // and the level select on Normal into level 1.
    void PlayFromMainMenu(unsigned int planet)
    {
        PlayAs("Ada");
        CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
        ASSERT_NE(quests, nullptr);
        const unsigned int quest = CQuestArray::Instance().Find("Orbalith Quenzara");
        CJButton* button = QuestButton(quests, "Orbalith Quenzara");
        ASSERT_NE(button, nullptr);
        Press(button);
        ASSERT_EQ(CInfo::GetSelectedQuestIndex(), quest);
        CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
        ASSERT_NE(planets, nullptr);
        ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 200))
            << "the planet select's marks never ended";
        ASSERT_LT(planet, planets->GetPlanetButtons().size());
        Press(planets->GetPlanetButtons()[planet]);
        if (auto* resume = Open<CResumeGameMenu>())
            Press(resume->GetStartNewButton());
        CNewGameMenu* levels = Open<CNewGameMenu>();
        ASSERT_NE(levels, nullptr);
        Press(levels->GetDifficultyButtons().GetButton(2));
        ASSERT_EQ(levels->GetDifficultyButtons().GetDifficulty(), 2u) << "Normal";
        ASSERT_FALSE(levels->GetLevelButtons().empty());
        Press(levels->GetLevelButtons()[0]);
        ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 200)) << "the level never began";
        ASSERT_EQ(Playfield()->m_RoundIndex, 0u);
    }

    // Plays the current level until it is completed, then through the count and "Continue":
    // the rank screen's count runs to its end before "Continue" is pressed (and the
    // suggest-other-modes page's "continue" and the new-trophy window's "Done" when they show).
    // A completed level has no required brick left, and at least as many bricks were destroyed
    // in it as it had required bricks once laid. Answers the experience the level brought. The
    // slowest starter level (a side-hit brick by the wall) takes the test player about 21,000
    // passes; the limit leaves room for luck.
    unsigned int PlayLevelThroughTheCount(unsigned int passes = 40000)
    {
        const unsigned int round = Playfield()->m_RoundIndex;
        const unsigned int xpBefore = CInfo::GetExperiencePoints();
        std::optional<unsigned int> requiredOnceLaid;
        unsigned int destroyedOnceLaid = 0;
        bool completed = false;
        for (int i = 0; i < int(passes) && pTheGame && !completed; ++i) {
            if (!requiredOnceLaid && !Playfield()->IsBrickLayerStillLaying()) {
                requiredOnceLaid = RequiredBricksLeft();
                destroyedOnceLaid = BricksDestroyed();
            }
            Pass();
            completed = CInfo::GetWasRoundCompleted(round);
        }
        EXPECT_TRUE(completed) << "level " << round + 1 << " was not completed";
        if (completed) {
            EXPECT_EQ(RequiredBricksLeft(), 0u) << "level " << round + 1 << " completed with required bricks standing";
            EXPECT_TRUE(requiredOnceLaid.has_value()) << "level " << round + 1 << " completed while being laid";
            EXPECT_GT(requiredOnceLaid.value_or(0), 0u) << "level " << round + 1 << " has no required brick";
            EXPECT_GE(BricksDestroyed() - destroyedOnceLaid, requiredOnceLaid.value_or(0)) << "level " << round + 1;
        }
        EXPECT_FALSE(Playfield()->m_GameOverPending && Playfield()->m_NumLivesLeft == 0) << "lost instead";
        for (int i = 0; i < 2000 && pTheGame; ++i) {
            CExperiencePointsForLevel* shown = Playfield()->m_pExperienceOnDisplay;
            if (auto* suggest = Open<CSuggestOtherModesScreen>()) {
                Press(suggest->GetContinueButton());
            } else if (auto* earned = Open<CNewTrophyEarnedWindow>()) {
                // Achievements of the level, shown one by one before the count.
                Press(earned->GetDoneButton());
            } else if (auto* rank = shown ? dynamic_cast<CMyStuffWindow*>(shown->m_pDisplayWindow) : nullptr) {
                if (shown->m_AwardedSoFar >= shown->m_TotalXp) {
                    EXPECT_NE(rank->GetContinueButton(), nullptr);
                    ++m_ContinuesPressed;
                    Press(rank->GetContinueButton());
                    continue;
                }
            } else if (!shown && (Playfield()->m_RoundIndex != round || Playfield()->m_GameOverPending ||
                                  !pOrbalithTheGame->IsGameMode())) {
                break;
            }
            Pass();
        }
        EXPECT_EQ(Playfield()->m_pExperienceOnDisplay, nullptr) << "the count never ended";
        const unsigned int gained = CInfo::GetExperiencePoints() - xpBefore;
        EXPECT_GT(gained, 0u) << "level " << round + 1;
        return gained;
    }

    // ---- Tutorial pages ----
    // Every page counts as read by the current player, so none opens over a run that is about
    // the play alone (a seeded run, a timed minute).
    static void ReadEveryTutorialPage()
    {
        CTutorialHistory* pages = CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer());
        for (unsigned int page = 1; page < CTutorialArray::Instance()->GetNumItems(); ++page)
            pages->AddToHistory(page);
    }

    // ---- Slide screens ----
    // Whether a slide screen with that layout was shown.
    bool SlideShown(const char* layout) const
    {
        const CFrameOverlayOptions* wanted = m_pGameLayouts ? m_pGameLayouts->m_pFindLayout(layout) : nullptr;
        for (const CFrameOverlayOptions* shown : s_Slides)
            if (shown && shown == wanted)
                return true;
        return false;
    }

    // ---- Files read during play ----
    // The names the game's warning "File Loaded: " gives in the program's output (its debug
    // lines), each once, in the order of their first warning.
    static std::vector<std::string> FilesLoadedDuringPlay(const std::string& output)
    {
        static const std::string kWarning = "DEBUG: File Loaded: ";
        std::vector<std::string> files;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(kWarning, 0) == 0 &&
                std::find(files.begin(), files.end(), line.substr(kWarning.size())) == files.end())
                files.push_back(line.substr(kWarning.size()));
        return files;
    }

    // Fails on the files the output warns of, naming them, but for those the test expects.
    static void ExpectNoFileLoadedDuringPlay(const std::string& output, const std::vector<std::string>& expected = {})
    {
        std::string names;
        for (const std::string& file : FilesLoadedDuringPlay(output))
            if (std::find(expected.begin(), expected.end(), file) == expected.end())
                names += "\n  " + file;
        EXPECT_TRUE(names.empty()) << "files read during play:" << names;
    }

    // ---- The statistics file ----
    // "Stats.dat" read afresh from the user data folder.
    static std::unique_ptr<CStats> ReadStatsFile()
    {
        auto stats = std::make_unique<CStats>();
        stats->Load();
        EXPECT_TRUE(stats->GetLastLoadFailure().IsEmpty());
        return stats;
    }
    // The current player's record of the named level set in a store, or null.
    static CPlayerStatsForRoundSet* SetRecord(CStats* stats, const char* setName)
    {
        CPlayerStats* player = stats->GetPlayerStats(stats->m_CurrentPlayer);
        for (unsigned int i = 0; player && i < player->GetNumberOfRoundSetsWithStats(); ++i) {
            CPlayerStatsForRoundSet* record = player->GetStatsForRoundSetByOrder(i);
            if (std::string(record->m_RoundSetName.GetCharPtr()).rfind(setName, 0) == 0)
                return record;
        }
        return nullptr;
    }

    CBallFollower m_Player;
    bool m_Playing = true;                  // the test player plays the levels
    bool m_ClosingTutorials = true;         // and closes the tutorial pages once they may be
    std::function<void()> m_AfterEachPass;  // a look at the game after each pass (it changes nothing)
    // Files the game reads, and reports as read during play, while the test has pages of the
    // pause menu open over the paused game (each page loads its art when it first opens).
    std::vector<std::string> m_ReadOverThePausedGame;
    unsigned int m_ContinuesPressed = 0;  // rank screens left through "Continue" after the count

private:
    static void RecordQuit() { s_QuitRequested = true; }
    // Wraps the game's layout drawing so every layout drawn onto a slide is remembered.
    void RecordSlideLayouts()
    {
        m_pGameLayouts = GetGameBaseLayoutServices();
        ASSERT_NE(m_pGameLayouts, nullptr);
        s_pGameApply = m_pGameLayouts->m_pApplyToFrame;
        m_Recording = *m_pGameLayouts;
        m_Recording.m_pApplyToFrame = &ApplyAndRecord;
        s_Slides.clear();
        SetGameBaseLayoutServices(&m_Recording);
    }
    static void ApplyAndRecord(const CFrameOverlayOptions* layout, CFrame* frame, CTextSubstitutionList* substitutions)
    {
        s_Slides.push_back(layout);
        if (s_pGameApply)
            s_pGameApply(layout, frame, substitutions);
    }

    std::optional<CFakeClocks> m_Clocks;
    bool m_HooksInstalled = false;
    bool m_CapturingOutput = false;
    HalQuitHook m_PreviousQuitHook = nullptr;
    const CGameBaseLayoutServices* m_pGameLayouts = nullptr;
    CGameBaseLayoutServices m_Recording{};
    static inline bool s_QuitRequested = false;
    static inline std::vector<const CFrameOverlayOptions*> s_Slides;
    static inline void (*s_pGameApply)(const CFrameOverlayOptions*, CFrame*, CTextSubstitutionList*) = nullptr;
};
