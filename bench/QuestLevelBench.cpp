// A full level of the starter quest, played: the level with the most bricks of the quest's
// planets, started as a new game on Normal at background detail 2, the ball launched and split
// into two, a line of text on the board, then 3600 steps (a minute of play) of the game object's
// Update and Draw at 800 x 600 with the test player keeping a ship under the balls (on SDL's dummy
// video driver). Each step is timed on its own; reported are the mean, the 99th percentile and the
// worst step in milliseconds beside the 16.7 ms a 60 Hz frame allows, with the worst step's place,
// its update's share and the costliest step in the thread's processor time (a worst step far
// above it was the machine's doing, not the game's).
//
// The deepest level: the same minute of play on the quest's last level ("Rounds/Korrin Deep/Level
// 3": moving, scripted and particle-system bricks, starfish, the crown's creatures at detail 2)
// with a spaceship of each kind called in (and another, untimed, whenever none is in play), the
// ball split into two, a lightning ball and a laser sight given as their cheat codes give them.
//
// The level's end: the same level played to its end with 1, 10 and 100 balls (kept at that count
// by splitting a ball while fewer are in play; the lives kept up so that the run ends in the
// level's completion; the page of a trophy earned in the level clicked away as it shows),
// through the main loop's passes as the program runs them (the event pump, then the scheduler on
// fixed steps with a draw after every update), on until the rank screen has been open for two
// seconds. Each pass is timed on its own (the time between two frames shown); reported are the
// worst pass in milliseconds (wall clock and the thread's processor time) and the pass of the
// level's completion, beside the 16.7 ms. Run it on one core (taskset -c N). No peer: no library
// plays this game.
//
// The player has seen every tutorial page (StartedGame.h) and the window has the input focus; a
// timed step, or a pass before the level's completion, in which a window holds the round fails
// the run, since nothing plays in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "BallFollower.h"
#include "BusiestLevel.h"
#include "SdlEvents.h"
#include "StartedGame.h"
#include "app/MainLoop.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/core/BallAI.h"
#include "game/core/BrickLayout.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Trophies.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "platform/WindowSDL.h"

namespace {

// Whether the first ship holds its ball (or there is no ship).
bool HeldBall()
{
    CSpriteList& ships = pOrbalithTheGame->GetPlayfield()->GetSimulationData()->m_PlayerShips;
    const auto* ship = ships.GetCount() ? dynamic_cast<CPlayerAI*>(ships.GetSprite(0)->GetAI()) : nullptr;
    return !ship || ship->m_pHeldBall;
}

// The level of the set started as a new game on Normal at background detail 2 and stepped until
// the brick layer is done and the launched ball is in play; false (the run skipped) when it is not.
bool StartLevel(benchmark::State& state, const std::function<void()>& step, unsigned int set, unsigned int round)
{
    COrbalith* game = pOrbalithTheGame;
    CPlayfield* playfield = game->GetPlayfield();
    // The window has the input focus, as it has under a window manager (without it the event
    // pump sleeps while a window is open).
    PushActiveEvent(true, SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS);
    CInfo::SetSelectedRoundsetIndex(set);
    game->SetBackgroundDetailLevel(2);
    // As the level select starts a game: the main menu (open since start-up) closes first; left
    // open, it holds the round back.
    COrbalithMainMenu::CloseIfOpen();
    game->StartNewGame(2, round, false);

    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    for (int i = 0; i < 3000 && (playfield->IsBrickLayerStillLaying() || balls.GetCount() == 0 || HeldBall()); ++i)
        step();
    if (balls.GetCount() == 0 || HeldBall()) {
        state.SkipWithError(("no ball came into play (windows: " + OpenWindows() + ")").c_str());
        return false;
    }
    return true;
}

// The busiest level started as StartLevel starts it.
bool StartBusiestLevel(benchmark::State& state, const std::function<void()>& step)
{
    if (!StartGameOnce("orb-questlevelbench")) {
        state.SkipWithError("the game did not start");
        return false;
    }
    const CBusiestLevel busiest = FindBusiestLevel();
    if (busiest.m_Set == CVirtualArray::NotFound) {
        state.SkipWithError("the starter quest has no levels");
        return false;
    }
    state.counters["bricks"] = double(busiest.m_Bricks);
    return StartLevel(state, step, busiest.m_Set, busiest.m_Round);
}

// Level 3 of the quest's planet "Korrin Deep" started as StartLevel starts it.
bool StartDeepestLevel(benchmark::State& state, const std::function<void()>& step)
{
    if (!StartGameOnce("orb-questlevelbench")) {
        state.SkipWithError("the game did not start");
        return false;
    }
    CQuestArray& quests = CQuestArray::Instance();
    const unsigned int index = quests.Find("Orbalith Quenzara");
    const CQuest* quest = index == CVirtualArray::NotFound ? nullptr : quests.GetObject(index);
    for (unsigned int p = 0; quest && p < quest->GetNumPlanets(); ++p) {
        const unsigned int setIndex = quest->GetPlanet(p)->m_RoundSetIndex;
        CRoundSet* set = CRoundSetList::Instance()->GetObject(setIndex);
        if (!set || std::string(set->GetName().GetCharPtr()) != "Korrin Deep" || set->GetNumRounds() < 3)
            continue;
        state.counters["bricks"] = double(set->GetRound(2)->GetNumBricks());
        return StartLevel(state, step, setIndex, 2);
    }
    state.SkipWithError("the starter quest has no \"Korrin Deep\" with three levels");
    return false;
}

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Every step of a timed minute of play, in milliseconds: the game object's update and draw.
struct CMinuteOfPlay {
    std::vector<double> m_Milliseconds;
    double m_UpdateMs = 0.0;
    unsigned int m_Flipped = 0;
    double m_WorstMs = 0.0;  // the worst step: when it came and how much of it was the update
    unsigned int m_WorstStep = 0;
    double m_WorstUpdateMs = 0.0;
    double m_WorstCpuMs = 0.0;  // the thread's processor time of the costliest step
    unsigned int m_HeldSteps = 0;  // steps in which a window held the round

    // untimed (when given) runs before each step, outside the timing.
    void Run(CBallFollower& player, const std::function<void()>& untimed = nullptr)
    {
        COrbalith* game = pOrbalithTheGame;
        m_Milliseconds.clear();
        m_Milliseconds.reserve(3600);
        m_HeldSteps = 0;
        for (int i = 0; i < 3600; ++i) {
            if (untimed)
                untimed();
            player.Step();
            ProcessSystemEvents();
            const double cpu = ThreadMilliseconds();
            const auto begin = std::chrono::steady_clock::now();
            m_HeldSteps += RoundIsHeld() ? 1 : 0;
            game->Update(CPlayfield::kStep);
            const auto updated = std::chrono::steady_clock::now();
            m_Flipped += game->Draw() ? 1 : 0;
            const auto end = std::chrono::steady_clock::now();
            m_WorstCpuMs = std::max(m_WorstCpuMs, ThreadMilliseconds() - cpu);
            const double updateMs = std::chrono::duration<double, std::milli>(updated - begin).count();
            const double stepMs = std::chrono::duration<double, std::milli>(end - begin).count();
            m_UpdateMs += updateMs;
            if (stepMs > m_WorstMs) {
                m_WorstMs = stepMs;
                m_WorstStep = unsigned(i);
                m_WorstUpdateMs = updateMs;
            }
            m_Milliseconds.push_back(stepMs);
        }
    }
    void Report(benchmark::State& state) const
    {
        std::vector<double> sorted = m_Milliseconds;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double ms : sorted)
            sum += ms;
        CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
        state.counters["mean_ms"] = sum / double(sorted.size());
        state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
        state.counters["worst_ms"] = sorted.back();
        state.counters["worst_at_step"] = double(m_WorstStep);
        state.counters["worst_update_ms"] = m_WorstUpdateMs;
        state.counters["worst_cpu_ms"] = m_WorstCpuMs;
        state.counters["update_mean_ms"] = m_UpdateMs / double(sorted.size());
        state.counters["frames_shown"] = double(m_Flipped);
        state.counters["budget_ms"] = 1000.0 / 60.0;
        state.counters["balls_at_end"] = double(playfield->GetSimulationData()->m_BallListA.GetCount());
        state.counters["bricks_left"] = double(playfield->GetSimulationData()->m_Bricks.GetCount());
        if (m_HeldSteps)
            state.SkipWithError(("a window held the round in " + std::to_string(m_HeldSteps) + " timed steps").c_str());
    }
};

// One step of play as the main loop runs it: the player's input, the events, the update, the draw.
void PlayStep(CBallFollower& player)
{
    player.Step();
    ProcessSystemEvents();
    pOrbalithTheGame->Update(CPlayfield::kStep);
    pOrbalithTheGame->Draw();
}

void BM_FullLevelUpdateAndDraw(benchmark::State& state)
{
    CBallFollower player;
    auto step = [&] { PlayStep(player); };
    if (!StartBusiestLevel(state, step))
        return;
    COrbalith* game = pOrbalithTheGame;
    CPlayfield* playfield = game->GetPlayfield();
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    // The ball split into two.
    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
        ball->Multiply(2, 0, 0, 0.4f, 8.0f);
    const CJString line("Two balls in play: keep them both up!");
    CRivOZodeze::Instance()->AddLine(&line, CRivOZodeze::eMedium);

    CMinuteOfPlay minute;
    for (auto _ : state)
        minute.Run(player);
    minute.Report(state);
}
BENCHMARK(BM_FullLevelUpdateAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DeepestLevelUpdateAndDraw(benchmark::State& state)
{
    CBallFollower player;
    auto step = [&] { PlayStep(player); };
    if (!StartDeepestLevel(state, step))
        return;
    CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
        ball->Multiply(2, 0, 0, 0.4f, 8.0f);
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    for (const char* type : {"Lightning Ball", "Laser Sight"}) {
        const unsigned int index = types->Find(type);
        if (index == CVirtualArray::NotFound) {
            state.SkipWithError("a power-up type is missing from the shipped data");
            return;
        }
        types->ActivateCheat(index);
    }
    // Both spaceships: the poisonous one, then the bombing one (their own spawn waits 30 s or
    // more and picks one kind by chance).
    CBrickStyleSheetPoisonousSpaceship* ships = CBrickStyleSheetPoisonousSpaceship::Instance();
    if (!ships) {
        state.SkipWithError("the spaceship's style sheet is missing");
        return;
    }
    const float bombing = ships->m_PercentToSpawnBombingShip;
    ships->m_PercentToSpawnBombingShip = 0.0f;
    ships->ForceSpaceshipSpawn();
    ships->m_PercentToSpawnBombingShip = 100.0f;
    ships->ForceSpaceshipSpawn();
    ships->m_PercentToSpawnBombingShip = bombing;
    // What the minute starts with: the ball plug-ins the first ball carries.
    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
        state.counters["ball_plugins_at_start"] = double(ball->m_PlugIns.GetCount());
    // A ship crosses the screen in a quarter of the minute: a new one is called in (untimed)
    // whenever none is in play, so the minute has one throughout.
    CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
    unsigned int called = 0;
    auto keepAShip = [&] {
        for (unsigned int i = 0; i < bricks.GetCount(); ++i)
            if (dynamic_cast<CBrickPoisonousSpaceship*>(bricks.GetSprite(i)->GetAI()))
                return;
        ships->ForceSpaceshipSpawn();
        ++called;
    };

    CMinuteOfPlay minute;
    for (auto _ : state)
        minute.Run(player, keepAShip);
    minute.Report(state);
    state.counters["ships_called_in_play"] = double(called);
}
BENCHMARK(BM_DeepestLevelUpdateAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelEnd(benchmark::State& state)
{
    const unsigned int wanted = unsigned(state.range(0));
    CBallFollower player;
    unsigned int trophyPages = 0;  // trophies the player clicked on
    // One pass of the main loop as the program runs it, after the test player's input; the
    // player gives none while the screen holds the game for a fade. A page of the trophies earned
    // in the level waits for a click before the rank screen comes: the player gives it in the pass
    // after the one that showed the page.
    auto pass = [&] {
        CPlayfield* field = pOrbalithTheGame->GetPlayfield();
        if (auto* trophies = dynamic_cast<CNewTrophyEarnedWindow*>(field->m_pNewTrophyWindow)) {
            trophies->Done();
            ++trophyPages;
        } else if (!pOrbalithTheGame->IsHeldByFade()) {
            player.Step();
        }
        ProcessSystemEvents();
        MainLoopPass();
    };
    if (!StartGameOnce("orb-questlevelbench")) {
        state.SkipWithError("the game did not start");
        return;
    }
    COrbalith* game = pOrbalithTheGame;
    game->SetRealTime(false);  // one fixed step per pass
    game->SetUpdatesPerDraw(1);
    if (!StartBusiestLevel(state, pass))
        return;
    CPlayfield* playfield = game->GetPlayfield();
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;

    double worstMs = 0.0;
    double worstCpuMs = 0.0;
    double completionMs = 0.0;
    unsigned int passes = 0;
    unsigned int completedAt = 0;
    unsigned int rankScreenPasses = 0;
    unsigned int heldPasses = 0;  // passes before the level's completion in which a window held the round
    for (auto _ : state) {
        for (; passes < 200000 && rankScreenPasses < 120; ++passes) {
            if (!playfield->m_RoundIsOver) {
                if (playfield->m_NumLivesLeft < 3)
                    playfield->SetNumLivesLeft(5);
                if (balls.GetCount() && balls.GetCount() < wanted && !HeldBall())
                    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
                        ball->Multiply(wanted - balls.GetCount() + 1, 0, 0, 6.0f, 0.0f);
            }
            const bool wasOver = playfield->m_RoundIsOver;
            heldPasses += !wasOver && RoundIsHeld() ? 1 : 0;
            const double cpu = ThreadMilliseconds();
            const auto begin = std::chrono::steady_clock::now();
            pass();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            worstMs = std::max(worstMs, ms);
            worstCpuMs = std::max(worstCpuMs, ThreadMilliseconds() - cpu);
            if (!wasOver && playfield->m_RoundIsOver) {
                completedAt = passes;
                completionMs = ms;
            }
            auto* display = playfield->m_pExperienceOnDisplay;
            if (display && display->m_pDisplayWindow && !game->IsHeldByFade())
                ++rankScreenPasses;
        }
    }
    state.counters["passes"] = double(passes);
    state.counters["trophy_pages"] = double(trophyPages);
    state.counters["completed_at_pass"] = double(completedAt);
    state.counters["completion_pass_ms"] = completionMs;
    state.counters["worst_pass_ms"] = worstMs;
    state.counters["worst_pass_cpu_ms"] = worstCpuMs;
    state.counters["budget_ms"] = 1000.0 / 60.0;
    if (heldPasses)
        state.SkipWithError(("a window held the round in " + std::to_string(heldPasses) + " timed passes").c_str());
    else if (rankScreenPasses < 120)
        state.SkipWithError(
            ("the level did not end in the rank screen (round over: " + std::to_string(playfield->m_RoundIsOver) +
             ", passes: " + std::to_string(passes) + ", windows: " + OpenWindows() + ")")
                .c_str());
    // The rank screen closed (its fade shown), for the next run.
    playfield->CloseRankScreen();
    const auto closed = std::chrono::steady_clock::now();
    while (game->IsHeldByFade() && std::chrono::steady_clock::now() - closed < std::chrono::seconds(5))
        pass();
    game->SetRealTime(true);
}
BENCHMARK(BM_LevelEnd)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
