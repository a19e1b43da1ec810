// The broad phase of the balls against the bricks changes nothing: the busiest level of the
// starter quest played for 3600 steps with 30 balls (kept at 30 by splitting a ball while fewer
// are in play, the lives kept up), once with the broad phase and once without, on the same seeds
// and the same input. After every step a hash of every sprite's position and velocity and of the
// scores must be the same in both runs, and the broad phase must look at no more than a third of
// the ball-brick pairs. Each run is a child process of this binary with a program folder of its
// own, so that neither finds what the other left behind (the frame cache, the statistics, the
// engine's lists in memory); the two run side by side and draw once a second only.
#include "EndToEnd.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BusiestLevel.h"
#include "ChildTestProcess.h"
#include "TempDataFolder.h"
#include "game/core/BallAI.h"
#include "game/core/BrickLayout.h"

namespace {

constexpr unsigned int kBalls = 30;
constexpr unsigned int kSteps = 3600;
// Set in a child: "on" or "off", a colon, and the file the run's record goes to.
constexpr const char* kChildVariable = "ORB_BROAD_PHASE_RUN";

// What a run records: the pairs looked at, the bricks left, the step that completed the level
// (kSteps when none did), then one hash per step.
struct CRunRecord {
    uint64_t m_Pairs = 0;
    unsigned int m_BricksAtEnd = 0;
    unsigned int m_Completed = kSteps;
    std::vector<uint64_t> m_Hashes;

    void Write(const std::string& path) const
    {
        std::ofstream out(path);
        out << m_Pairs << ' ' << m_BricksAtEnd << ' ' << m_Completed << '\n';
        for (uint64_t hash : m_Hashes)
            out << hash << '\n';
    }
    static CRunRecord Read(const std::string& path)
    {
        CRunRecord record;
        std::ifstream in(path);
        in >> record.m_Pairs >> record.m_BricksAtEnd >> record.m_Completed;
        for (uint64_t hash = 0; in >> hash;)
            record.m_Hashes.push_back(hash);
        return record;
    }
};

class BroadPhaseRun : public CEndToEndTest {
protected:
    static void Mix(uint64_t* hash, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            *hash = (*hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    }
    // Every sprite of the playfield (the six lists and the effects) and the scores.
    static uint64_t StateHash()
    {
        uint64_t hash = 14695981039346656037ull;
        CPlayfield* playfield = Playfield();
        CPlayfieldSimulationData* data = playfield->GetSimulationData();
        auto mixList = [&hash](const CSpriteList& list) {
            const unsigned int count = list.GetCount();
            Mix(&hash, &count, sizeof count);
            for (unsigned int i = 0; i < count; ++i) {
                const CSprite* sprite = list.GetSprite(i);
                Mix(&hash, &sprite->m_Position, sizeof sprite->m_Position);
                Mix(&hash, &sprite->m_Velocity, sizeof sprite->m_Velocity);
            }
        };
        for (const CSpriteList* list : {&data->m_BallListA, &data->m_BallListB, &data->m_PlayerShots,
                                        &data->m_PlayerShips, &data->m_PowerUps, &data->m_Bricks})
            mixList(*list);
        for (const CSpriteList& list : playfield->m_EffectSpriteLists)
            mixList(list);
        const int scores[4] = {playfield->GetScore(), playfield->GetScoreForMultiPlayer(0),
                               playfield->GetScoreForMultiPlayer(1), playfield->GetScoreForMultiPlayer(2)};
        Mix(&hash, scores, sizeof scores);
        return hash;
    }

    // One pass of the main loop after a frame's 16 ms of the tick clock.
    void FramePass()
    {
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + 16);
        Pass();
    }

    // The child's run.
    CRunRecord Play(bool broadPhase)
    {
        CRunRecord run;
        CSpriteList::SetBroadPhase(broadPhase);
        StartProgram();
        if (HasFatalFailure())
            return run;
        pOrbalithTheGame->SetUpdatesPerDraw(60);
        const CBusiestLevel busiest = FindBusiestLevel();
        EXPECT_NE(busiest.m_Set, CVirtualArray::NotFound);
        CInfo::SetSelectedRoundsetIndex(busiest.m_Set);
        pOrbalithTheGame->SetBackgroundDetailLevel(2);
        COrbalithMainMenu::CloseIfOpen();
        pOrbalithTheGame->StartNewGame(2, busiest.m_Round, false);
        // The clocks from here: a fixed step per pass, and ticks that move on by a frame's 16 ms
        // per pass only (moving on at every read, they would follow how often the program reads
        // them, which is not the game's doing).
        pOrbalithTheGame->SetRealTime(false);
        CFakeClocks::SetTickStep(0);

        CPlayfield* playfield = Playfield();
        CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
        for (int pass = 0; pass < 3000 && (playfield->IsBrickLayerStillLaying() || !balls.GetCount() || !Ship() ||
                                           Ship()->m_pHeldBall);
             ++pass)
            FramePass();
        EXPECT_TRUE(balls.GetCount() && Ship() && !Ship()->m_pHeldBall) << "no ball came into play";
        CSpriteList::ResetPairsTested();
        for (unsigned int step = 0; step < kSteps && pTheGame; ++step) {
            if (!playfield->m_RoundIsOver) {
                if (playfield->m_NumLivesLeft < 3)
                    playfield->SetNumLivesLeft(5);
                if (balls.GetCount() && balls.GetCount() < kBalls && Ship() && !Ship()->m_pHeldBall)
                    if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
                        ball->Multiply(kBalls - balls.GetCount() + 1, 0, 0, 6.0f, 0.0f);
            }
            // One step: passes until the scheduler has run an update (none while a fade holds
            // the game).
            const unsigned int updates = pTheGame->GetUpdateCount();
            for (int pass = 0; pass < 1000 && pTheGame->GetUpdateCount() == updates; ++pass)
                FramePass();
            run.m_Hashes.push_back(StateHash());
            if (playfield->m_RoundIsOver && run.m_Completed == kSteps)
                run.m_Completed = step;
        }
        run.m_Pairs = CSpriteList::GetPairsTested();
        run.m_BricksAtEnd = playfield->GetSimulationData()->m_Bricks.GetCount();
        EndProgram();
        return run;
    }

    // Starts this test in a child process for one run; the child's id, or -1.
    static pid_t SpawnRun(bool broadPhase, const std::string& output)
    {
        return SpawnThisTestInAChild({std::string(kChildVariable) + "=" + (broadPhase ? "on:" : "off:") + output});
    }
};

}  // namespace

TEST_F(BroadPhaseRun, ThirtyBallsOnTheBusiestLevelMoveTheSameWithAndWithoutTheBroadPhase)
{
    if (const char* child = std::getenv(kChildVariable)) {
        const std::string run(child);
        const size_t colon = run.find(':');
        ASSERT_NE(colon, std::string::npos);
        const CRunRecord record = Play(run.substr(0, colon) == "on");
        ASSERT_FALSE(HasFatalFailure());
        record.Write(run.substr(colon + 1));
        return;
    }

    CTempFolder records("orbbroadphase");
    const std::string withPath = records / "with.txt";
    const std::string withoutPath = records / "without.txt";
    const pid_t with = SpawnRun(true, withPath);
    const pid_t without = SpawnRun(false, withoutPath);
    ASSERT_TRUE(ChildTestPassed(with)) << "the run with the broad phase failed";
    ASSERT_TRUE(ChildTestPassed(without)) << "the run without the broad phase failed";
    const CRunRecord on = CRunRecord::Read(withPath);
    const CRunRecord off = CRunRecord::Read(withoutPath);

    ASSERT_EQ(on.m_Hashes.size(), kSteps);
    ASSERT_EQ(off.m_Hashes.size(), kSteps);
    for (unsigned int step = 0; step < kSteps; ++step)
        ASSERT_EQ(on.m_Hashes[step], off.m_Hashes[step]) << "the runs part at step " << step;
    EXPECT_EQ(on.m_BricksAtEnd, off.m_BricksAtEnd);
    EXPECT_EQ(on.m_Completed, off.m_Completed);
    EXPECT_GT(off.m_Pairs, 0u);
    EXPECT_LE(on.m_Pairs * 3, off.m_Pairs)
        << "ball-brick pairs looked at: " << on.m_Pairs << " with, " << off.m_Pairs << " without the broad phase";
    std::printf(
        "Ball-brick pairs over %u steps with %u balls: %llu without, %llu with the broad phase; the level "
        "completed at step %u.\n",
        kSteps, kBalls, static_cast<unsigned long long>(off.m_Pairs), static_cast<unsigned long long>(on.m_Pairs),
        on.m_Completed);
}
