// Smoke generators: the spawn countdown, the straight drift without variance, the puffs'
// lifetime from their animation, and a collection's streams in array order.
#include <gtest/gtest.h>

#include <vector>

#include "FrameTestSupport.h"
#include "RecordingFrame.h"
#include "game/core/OwnedArrays.h"
#include "game/effects/SmokeGenerators.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

constexpr float kSmokeStep = 1.0f / 90.0f;

// The sequence list holds "!None" (no frames) and the puff animations the tests name.
class SmokeGenerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        LocalRand.Seed(7);
        AddSequence("!None", 0, 15.0f);
        m_Puff8 = AddSequence("Puff8", 8, 15.0f);
        m_Puff2 = AddSequence("Puff2", 2, 30.0f);
    }
    void TearDown() override { DefaultSequenceList.RemoveAll(); }

    static unsigned int AddSequence(const char* name, unsigned int frames, float fps)
    {
        auto sequence = MakeSequence(frames, 4, 4);
        sequence->ResetToDefault();
        sequence->m_FramesPerSecond = fps;
        return DefaultSequenceList.AddObjectToList(sequence.release(), CJString(name));
    }

    static CSmokeGenerator* MakeGenerator(unsigned int sequence, CFPoint velocity, float rate)
    {
        auto* generator = new CSmokeGenerator;
        generator->SetSequenceIndex(sequence);
        generator->SetStartingVelocity(&velocity);
        generator->SetSpawnRate(rate);
        return generator;
    }

    unsigned int m_Puff8 = 0;
    unsigned int m_Puff2 = 0;
};

TEST_F(SmokeGenerators, DefaultsAndTheSpawnCountdownDropItsOvershoot)
{
    CSmokeGenerator fresh;
    EXPECT_EQ(fresh.m_SpawnRate, 10.0f);
    EXPECT_EQ(fresh.m_SpawnRateVariance, 0.0f);
    EXPECT_EQ(fresh.m_Sequence, 0u);
    EXPECT_EQ(fresh.GetTimeUntilNextPuff(), 0.0f);

    // Rate 10 at 1/90 s: the first update spawns, then the 0.1 s countdown has to fall below 0,
    // so the puffs come exactly ten updates apart (a carried overshoot would make some nine).
    CSmokeGenerator* generator = MakeGenerator(m_Puff8, CFPoint(0.0f, -20.0f), 10.0f);
    std::vector<unsigned int> spawnedAt;
    unsigned int seen = 0;
    for (unsigned int update = 0; update < 45; ++update) {
        generator->Update(kSmokeStep, CPoint(100, 200));
        // Puffs of 8 frames at 15 fps outlive these 45 updates: the count only grows.
        const unsigned int n = generator->GetNumPuffs();
        ASSERT_LE(n, seen + 1) << "at most one puff per update";
        if (n > seen)
            spawnedAt.push_back(update);
        seen = n;
    }
    EXPECT_EQ(spawnedAt, (std::vector<unsigned int>{0, 10, 20, 30, 40}));
    delete generator;
}

TEST_F(SmokeGenerators, SettersClearTheStreamOrBringThePuffForward)
{
    CSmokeGenerator* generator = MakeGenerator(m_Puff8, CFPoint(), 2.0f);
    generator->Update(kSmokeStep, CPoint(0, 0));
    ASSERT_EQ(generator->GetNumPuffs(), 1u);
    EXPECT_FLOAT_EQ(generator->GetTimeUntilNextPuff(), 0.5f);

    // A higher rate brings the next puff forward, a lower one never delays it, 0 leaves it.
    generator->SetSpawnRate(4.0f);
    EXPECT_FLOAT_EQ(generator->GetTimeUntilNextPuff(), 0.25f);
    generator->SetSpawnRate(1.0f);
    EXPECT_FLOAT_EQ(generator->GetTimeUntilNextPuff(), 0.25f);
    generator->SetSpawnRate(0.0f);
    EXPECT_FLOAT_EQ(generator->GetTimeUntilNextPuff(), 0.25f);

    // Rate 0 spawns nothing, but the puff in flight still moves on.
    for (unsigned int i = 0; i < 40; ++i)
        generator->Update(kSmokeStep, CPoint(0, 0));
    ASSERT_EQ(generator->GetNumPuffs(), 1u);
    EXPECT_GT(generator->GetPuff(0).frame, 6.0f);

    // A new animation clears the stream.
    generator->SetSequenceIndex(m_Puff2);
    EXPECT_EQ(generator->GetNumPuffs(), 0u);
    delete generator;
}

TEST_F(SmokeGenerators, WithoutVarianceEveryPuffDriftsStraightAtTheStartingVelocity)
{
    CSmokeGenerator* generator = MakeGenerator(m_Puff8, CFPoint(9.0f, -27.0f), 10.0f);
    for (unsigned int i = 0; i < 35; ++i)
        generator->Update(kSmokeStep, CPoint(40, 300));
    ASSERT_EQ(generator->GetNumPuffs(), 4u);
    const unsigned int ages[] = {35, 25, 15, 5};  // updates each puff has moved, oldest first
    for (unsigned int i = 0; i < 4; ++i) {
        const CSmokePuff& puff = generator->GetPuff(i);
        EXPECT_EQ(puff.vx, 9.0f);
        EXPECT_EQ(puff.vy, -27.0f);
        // Straight: the drift is three times as far up as it is to the right.
        EXPECT_NEAR(puff.x, 40.0f + 9.0f * ages[i] * kSmokeStep, 1e-3f) << i;
        EXPECT_NEAR(puff.y - 300.0f, -3.0f * (puff.x - 40.0f), 1e-3f) << i;
    }

    // With variance the velocities wander.
    CFPoint variance(50.0f, 50.0f);
    generator->SetVelocityVariance(&variance);
    generator->Update(kSmokeStep, CPoint(40, 300));
    EXPECT_NE(generator->GetPuff(0).vx, 9.0f);
    EXPECT_NE(generator->GetPuff(0).vy, -27.0f);
    delete generator;
}

TEST_F(SmokeGenerators, APuffLivesAsLongAsOnePlaythroughOfItsAnimation)
{
    // 8 frames at 15 fps: 8/15 s of simulated time, 48 updates of 1/90 s.
    struct Case {
        unsigned int* sequence;
        unsigned int updates;
    };
    for (const Case& c : {Case{&m_Puff8, 48}, Case{&m_Puff2, 6}}) {
        CSmokeGenerator* generator = MakeGenerator(*c.sequence, CFPoint(), 0.5f);
        unsigned int alive = 0;
        for (unsigned int i = 0; i < 200; ++i) {
            generator->Update(kSmokeStep, CPoint(0, 0));
            if (generator->GetNumPuffs() == 0)
                break;
            ++alive;
        }
        // Present after as many updates as the playthrough takes, give or take the one on which
        // the summed frame steps reach the frame count.
        EXPECT_NEAR(int(alive), int(c.updates), 1);
        delete generator;
    }
}

TEST_F(SmokeGenerators, ACollectionSpawnsEveryStreamAtItsPositionAndDrawsThemInArrayOrder)
{
    CSmokeGeneratorCollection collection;
    const CPoint position(120, 340);
    collection.SetStartingPosition(&position);
    using C = CSmokeGeneratorCollection;
    const unsigned int kAppend = 0xFFFFFFFFu;
    InsertOwned(&collection, &C::m_NumSmokeGenerators, &C::m_pSmokeGenerators, kAppend,
                MakeGenerator(m_Puff8, CFPoint(0.0f, -90.0f), 10.0f));
    // An empty entry updates and draws nothing.
    InsertOwned(&collection, &C::m_NumSmokeGenerators, &C::m_pSmokeGenerators, kAppend,
                static_cast<CSmokeGenerator*>(nullptr));
    InsertOwned(&collection, &C::m_NumSmokeGenerators, &C::m_pSmokeGenerators, kAppend,
                MakeGenerator(m_Puff2, CFPoint(90.0f, 0.0f), 10.0f));

    for (unsigned int i = 0; i < 11; ++i)
        collection.Update(kSmokeStep);
    ASSERT_EQ(collection.m_pSmokeGenerators[0]->GetNumPuffs(), 2u);
    ASSERT_EQ(collection.m_pSmokeGenerators[2]->GetNumPuffs(), 1u);  // the first of Puff2 is gone

    CRecordingFrame target;
    collection.Draw(&target);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    CSequence* puff8 = DefaultSequenceList.GetObject(m_Puff8);
    CSequence* puff2 = DefaultSequenceList.GetObject(m_Puff2);
    // Oldest first within a stream: 11 updates up at 90 px/s, then 1 update; frame 11 × 1/6.
    EXPECT_EQ(target.m_Calls[0].m_pSource, puff8->GetpFrame(1));
    EXPECT_EQ(target.m_Calls[0].m_HotSpot, CPoint(120, 329));
    EXPECT_EQ(target.m_Calls[1].m_pSource, puff8->GetpFrame(0));
    EXPECT_EQ(target.m_Calls[1].m_HotSpot, CPoint(120, 339));
    // Then the third stream, whose second puff (spawned on update 11) went 1 px right.
    EXPECT_EQ(target.m_Calls[2].m_pSource, puff2->GetpFrame(0));
    EXPECT_EQ(target.m_Calls[2].m_HotSpot, CPoint(121, 340));
}

}  // namespace
