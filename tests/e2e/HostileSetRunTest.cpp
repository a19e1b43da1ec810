// A level set made to be hostile, from the catalog into play: the loopback catalog server (in this
// process) publishes a set of the hostile levels (tests/support/HostileLevels.h: factory storms,
// self-copying makers, ball floods, deep container nests, fast-forward counts in the thousands,
// message storms, particle floods, doubling texts); a new player downloads it from the catalog
// window, starts it from the level select and plays it under the real main loop for a minute of
// game time, an eighth of it in each level (the code that clears a level moves on to the next);
// in the last level Esc opens the pause menu, the game is left as a player leaves it and the
// program quits. What the levels multiply stops at the caps, the statistics are saved, and each
// level's worst pass of the main loop (a step, and a draw every fourth) is reported.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CatalogEndToEnd.h"
#include "HostileLevels.h"
#include "LoopbackCatalogServer.h"
#include "game/catalog/RateSetWindow.h"
#include "game/core/BrickLayout.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/PlayLimits.h"
#include "game/frontend/PauseMenu.h"

namespace {

constexpr const char* kHostileSetName = "Hostile Set";
// An eighth of a minute of game time per level.
constexpr int kPassesPerLevel = 450;

class HostileSetRun : public CCatalogEndToEndTest {
protected:
    // Each character as a key press and release, a pass after each.
    void TypeKeys(const std::string& text)
    {
        for (char c : text) {
            PushKeyDown(SDLKey(c), static_cast<unsigned char>(c));
            PushKeyUp(SDLKey(c));
            Pass();
        }
    }
    // A pass, timed on the real clock.
    double TimedPass()
    {
        const auto start = std::chrono::steady_clock::now();
        Pass();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // After a level was cleared: through the count of the level's end (the windows it shows
    // closed as a player closes them) into the next level.
    bool OnToTheNextLevel(unsigned int next)
    {
        for (int i = 0; i < 4000 && pTheGame; ++i) {
            if (InLevel() && Ship() && Playfield()->m_RoundIndex == next)
                return true;
            CExperiencePointsForLevel* shown = Playfield()->m_pExperienceOnDisplay;
            if (auto* suggest = Open<CSuggestOtherModesScreen>()) {
                Press(suggest->GetContinueButton());
            } else if (auto* earned = Open<CNewTrophyEarnedWindow>()) {
                Press(earned->GetDoneButton());
            } else if (auto* rank = shown ? dynamic_cast<CMyStuffWindow*>(shown->m_pDisplayWindow) : nullptr;
                       rank && shown->m_AwardedSoFar >= shown->m_TotalXp) {
                Press(rank->GetContinueButton());
            } else {
                Pass();
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(HostileSetRun, AHostileSetFromTheCatalogPlaysAMinuteWithinTheCapsAndTheGameCanBeLeftAndQuit)
{
    const std::vector<hostile::CLevel> levels = hostile::AllLevels();
    CLoopbackCatalogServer server;
    CServedLevelSet served;
    served.m_Name = kHostileSetName;
    served.m_Author = "Nobody";
    served.m_Description = "Levels made to be hostile";
    served.m_Rounds = unsigned(levels.size());
    served.m_Bytes = hostile::LevelSet(levels);
    server.AddLevelSet(served);
    ASSERT_TRUE(server.Start());
    ResetCatalogRun();
    m_Folder->WriteConfig({"Full Screen=0", "Catalog URL=" + server.GetURL("/catalog")});
    StartProgram();
    ASSERT_TRUE(PlayAs("Hal")) << "a first start asks for the player's name";
    ReadEveryTutorialPage();

    // The catalog's "Play": the set comes down and its level select opens.
    CCatalogWindow* catalog = OpenCatalogFromQuestSelect();
    ASSERT_NE(catalog, nullptr);
    ASSERT_TRUE(SelectCatalogLine(catalog, kHostileSetName)) << "the catalog does not list the set";
    Pass();
    CJWindow* play = FindTitled(catalog, "Play");
    ASSERT_NE(play, nullptr);
    Press(play);
    ASSERT_TRUE(RunUntilOnline([] { return Open<CNewGameMenu>() != nullptr; }))
        << "the set was never offered to play:" << OpenWindows();
    CNewGameMenu* select = Open<CNewGameMenu>();
    Press(select->GetDifficultyButtons().GetButton(2));
    ASSERT_FALSE(select->GetLevelButtons().empty());
    Press(select->GetLevelButtons()[0]);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "the first level never began";

    // A minute of game time, an eighth in each level, under the real main loop.
    std::map<std::string, double> worst;
    std::vector<std::string> order;
    const std::string clear = CodeOf(&FinishLevelCheatProc);
    for (unsigned int round = 0; round < levels.size(); ++round) {
        ASSERT_EQ(Playfield()->m_RoundIndex, round);
        const std::string name = Playfield()->GetBrickLayout()->GetDisplayName().GetCharPtr();
        EXPECT_EQ(name, levels[round].m_Name);
        order.push_back(name);
        // Space, as a player who wants to play ends the laying of the bricks.
        if (Playfield()->IsBrickLayerStillLaying())
            Type(SDLK_SPACE, ' ');
        const unsigned int draws = pTheGame->GetDrawCount();
        for (int i = 0; i < kPassesPerLevel; ++i)
            worst[name] = std::max(worst[name], TimedPass());
        EXPECT_GT(pTheGame->GetDrawCount(), draws) << name << ": the main loop stopped drawing";
        if (round + 1 == levels.size())
            break;
        // The hostile levels meet their caps; the level plays on without the excess.
        bool capped = false;
        for (unsigned int cap = 0; cap < CPlayLimits::kNumCaps; ++cap)
            capped = capped || CPlayLimits::WasReached(CPlayLimits::ECap(cap));
        EXPECT_TRUE(capped) << name << " met no cap";
        TypeKeys(clear);
        ASSERT_TRUE(OnToTheNextLevel(round + 1)) << "the game never went on from " << name << ":" << OpenWindows();
    }

    // At the caps the game still reads its input: Esc opens the pause menu, and the game is left
    // as the player leaves a downloaded set (the rating it offers left as it is).
    PushKeyDown(SDLK_ESCAPE, 27);
    PushKeyUp(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return Open<COrbalithPauseMenu>() != nullptr; }, 20)) << "Esc paused nothing";
    Press(Open<COrbalithPauseMenu>()->GetAbortButton());
    PressTitled("Save and Exit");
    if (auto* rate = Anywhere<CRateSetWindow>())
        Press(rate->GetContinueButton());
    ASSERT_NE(WaitForCatalog(), nullptr) << "leaving the game led back to no catalog";
    BackToMainMenu();
    Quit();

    // The statistics as the quit saved them: the player's record of the set and the play.
    std::unique_ptr<CStats> stats = ReadStatsFile();
    CPlayerStatsForRoundSet* record = SetRecord(stats.get(), kHostileSetName);
    ASSERT_NE(record, nullptr) << "no record of the set in Stats.dat";
    EXPECT_GT(stats->m_FramesPlayed, unsigned(kPassesPerLevel)) << "the play was not counted";

    std::printf("Worst pass of the main loop (one step, a draw every fourth), per level:\n");
    for (const std::string& name : order) {
        std::printf("  %-10s %8.2f ms\n", name.c_str(), worst[name]);
        RecordProperty("worst_pass_ms_" + name, std::to_string(worst[name]));
    }
}
