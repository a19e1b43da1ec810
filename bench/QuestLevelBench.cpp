// A full level of the starter quest, played: the level with the most bricks of the quest's
// planets, started as a new game on Normal at background detail 2, the ball launched and split
// into two, a line of text on the board, then 3600 steps (a minute of play) of the game object's
// Update and Draw at 800 x 600 with the test player keeping a ship under the balls (on SDL's dummy
// video driver). Each step is timed on its own; reported are the mean, the 99th percentile and the
// worst step in milliseconds beside the 16.7 ms a 60 Hz frame allows. Run it on one core
// (taskset -c N). No peer: no library plays this game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BallFollower.h"
#include "StartedGame.h"
#include "game/bricks/BrickLayout.h"
#include "game/bricks/RoundSet.h"
#include "game/core/BallAI.h"
#include "game/core/RivOZodeze.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Quests.h"
#include "game/frontend/Stats.h"
#include "platform/WindowSDL.h"

namespace {

struct CBusiestLevel {
    unsigned int m_Set = CVirtualArray::NotFound;
    unsigned int m_Round = 0;
    unsigned int m_Bricks = 0;
};

// The level with the most bricks among the planets of "Orbalith Quenzara".
CBusiestLevel FindBusiestLevel()
{
    CBusiestLevel busiest;
    CQuestArray& quests = CQuestArray::Instance();
    const unsigned int index = quests.Find("Orbalith Quenzara");
    const CQuest* quest = index == CVirtualArray::NotFound ? nullptr : quests.GetObject(index);
    for (unsigned int p = 0; quest && p < quest->GetNumPlanets(); ++p) {
        const unsigned int setIndex = quest->GetPlanet(p)->m_RoundSetIndex;
        CRoundSet* set = CRoundSetList::Instance()->GetObject(setIndex);
        for (unsigned int r = 0; set && r < set->GetNumRounds(); ++r) {
            const CBrickLayout* level = set->GetRound(r);
            if (level && level->GetNumBricks() > busiest.m_Bricks)
                busiest = {setIndex, r, level->GetNumBricks()};
        }
    }
    return busiest;
}

void BM_FullLevelUpdateAndDraw(benchmark::State& state)
{
    if (!StartGameOnce("orb-questlevelbench")) {
        state.SkipWithError("the game did not start");
        return;
    }
    const CBusiestLevel busiest = FindBusiestLevel();
    if (busiest.m_Set == CVirtualArray::NotFound) {
        state.SkipWithError("the starter quest has no levels");
        return;
    }
    COrbalith* game = pOrbalithTheGame;
    CPlayfield* playfield = game->GetPlayfield();
    CInfo::SetSelectedRoundsetIndex(busiest.m_Set);
    game->SetBackgroundDetailLevel(2);
    // As the level select starts a game: the main menu (open since start-up) closes first; left
    // open, it holds the round back.
    COrbalithMainMenu::CloseIfOpen();
    game->StartNewGame(2, busiest.m_Round, false);

    CBallFollower player;
    auto step = [&] {
        player.Step();
        ProcessSystemEvents();
        game->Update(CPlayfield::kStep);
        game->Draw();
    };
    // The bricks laid and the ball launched, then split in two.
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    auto held = [&] {
        CSpriteList& ships = playfield->GetSimulationData()->m_PlayerShips;
        const auto* ship = ships.GetCount() ? dynamic_cast<CPlayerAI*>(ships.GetSprite(0)->GetAI()) : nullptr;
        return !ship || ship->m_pHeldBall;
    };
    for (int i = 0; i < 3000 && (playfield->IsBrickLayerStillLaying() || balls.GetCount() == 0 || held()); ++i)
        step();
    if (balls.GetCount() == 0 || held()) {
        state.SkipWithError("no ball came into play");
        return;
    }
    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
        ball->Multiply(2, 0, 0, 0.4f, 8.0f);
    const CJString line("Two balls in play: keep them both up!");
    CRivOZodeze::Instance()->AddLine(&line, CRivOZodeze::eMedium);

    std::vector<double> milliseconds;
    milliseconds.reserve(3600);
    double updateMs = 0.0;
    unsigned int flipped = 0;
    for (auto _ : state) {
        milliseconds.clear();
        for (int i = 0; i < 3600; ++i) {
            player.Step();
            ProcessSystemEvents();
            const auto begin = std::chrono::steady_clock::now();
            game->Update(CPlayfield::kStep);
            const auto updated = std::chrono::steady_clock::now();
            flipped += game->Draw() ? 1 : 0;
            const auto end = std::chrono::steady_clock::now();
            updateMs += std::chrono::duration<double, std::milli>(updated - begin).count();
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
    }
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double ms : sorted)
        sum += ms;
    state.counters["bricks"] = double(busiest.m_Bricks);
    state.counters["mean_ms"] = sum / double(sorted.size());
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    state.counters["worst_ms"] = sorted.back();
    state.counters["update_mean_ms"] = updateMs / double(sorted.size());
    state.counters["frames_shown"] = double(flipped);
    state.counters["budget_ms"] = 1000.0 / 60.0;
    state.counters["balls_at_end"] = double(balls.GetCount());
    state.counters["bricks_left"] = double(playfield->GetSimulationData()->m_Bricks.GetCount());
}
BENCHMARK(BM_FullLevelUpdateAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
