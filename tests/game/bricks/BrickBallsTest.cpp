// The ball deflector, the ball factory and the floating ball: the factory's stock and its ignored
// hits while generating (and none to ignore without a generate sequence that plays through), the
// velocity of the balls made and released, nothing after the round is won, and a deflector that
// survives every kind of destruction and destroys bricks forced into it.
#include <gtest/gtest.h>

#include <string>

#include "BrickTestSupport.h"
#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ShipAccessories.h"

namespace {

std::string ClassSheet(const char* className, const std::string& keys)
{
    return std::string(className) + "\n{\n" + keys + "}\n";
}

// A shot that does nothing of its own.
class CQuietShot : public CShotAI {
public:
    void HitBrick(CBrickBase*) override {}
    void HitBall(CBallAI*) override {}
};

class BrickBallsTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sound : {"Generate", "Clang"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Factory",
                        ClassSheet("CBrickStyleSheetBallFactory",
                                   "\tPrimary Sequence=Bricks/Normal/Red\n\tNumber of Balls to Generate=3\n"
                                   "\tGenerate Sound=Test/Generate\n\tGenerate Seq=Bricks/Normal/Green\n"));
        // Factories whose "Generate Seq" never plays through: none, no frames, no speed.
        WriteSequencesThatNeverEnd();
        WriteStyleSheet("Test/Plain Factory",
                        ClassSheet("CBrickStyleSheetBallFactory", "\tPrimary Sequence=Bricks/Normal/Red\n"));
        for (const char* sequence : {"Empty", "Still"})
            WriteStyleSheet(
                std::string("Test/") + sequence + " Factory",
                ClassSheet("CBrickStyleSheetBallFactory", std::string("\tPrimary Sequence=Bricks/Normal/Red\n"
                                                                      "\tGenerate Seq=Test/") +
                                                              sequence + "\n"));
        WriteStyleSheet("Test/Floating",
                        ClassSheet("CBrickStyleSheetFloatingBall", "\tPrimary Sequence=Bricks/Normal/Red\n"));
        WriteStyleSheet("Test/Deflector", ClassSheet("CBrickStyleSheetBallDeflector",
                                                     "\tPrimary Sequence=Bricks/Normal/Blue\n"
                                                     "\tIndestructible Sound=Test/Clang\n"));
        WriteStyleSheet("Test/Open Deflector", ClassSheet("CBrickStyleSheetBallDeflector",
                                                          "\tPrimary Sequence=Bricks/Normal/Blue\n"
                                                          "\tShots Should Pass Through=1\n"));
        RebuildLists();
        CRecordingAudio::s_Played.clear();
    }

    CSpriteList& Balls() { return m_pPlayfield->GetSimulationData()->m_BallListA; }
    CBallAI* BallAt(unsigned int i) { return TemplateSafeCast<CBallAI>(Balls().GetSprite(i)->GetAI()); }
    // A ball of the player at the speed, the first of the playfield's balls.
    CBallAI* Ball(float speed, unsigned int player = 1)
    {
        CBallAI* ball = m_pPlayfield->SpawnNewBall();
        ball->m_Speed = speed;
        ball->SetLastTouchedByPlayerIndex(player);
        return ball;
    }
    CBrickBallFactory* Factory(CLayeredSprite* sprite, unsigned int count)
    {
        auto* factory = KindOf<CBrickBallFactory>(sprite);
        factory->m_BallsToGenerate = count;
        factory->AboutToStartRound();
        return factory;
    }
    static void FinishGenerating(CBrickBallFactory* factory)
    {
        for (int step = 0; factory->m_Generating && step < 10000; ++step)
            factory->UpdateBrick();
        ASSERT_FALSE(factory->m_Generating);
    }
};

}  // namespace

TEST_F(BrickBallsTest, AFactoryMakesOneBallPerHitUntilItsStockIsUsedUp)
{
    CBallAI* ball = Ball(6.0f);
    CLayeredSprite* sprite = Place("Test/Factory", 200.0f, 200.0f);
    CBrickBallFactory* factory = Factory(sprite, CBrickBallFactory::kDefaultCount);
    EXPECT_EQ(factory->m_BallsToGenerate, 3u);

    // "Default" takes the style sheet's three: two hits damage, the third breaks.
    const unsigned int expected[] = {CBrickBase::eDamaged, CBrickBase::eDamaged, CBrickBase::eDestroy};
    for (unsigned int hit = 0; hit < 3; ++hit) {
        EXPECT_EQ(factory->WasHitByHitter(ball, CFPoint(1.0f, 0.0f)), expected[hit]) << hit;
        EXPECT_TRUE(factory->m_Generating);
        // A hit while the generate sequence plays is ignored.
        EXPECT_EQ(factory->WasHitByHitter(ball, CFPoint(1.0f, 0.0f)), CBrickBase::eNoDamage);
        EXPECT_EQ(Balls().GetCount(), hit + 2);
        FinishGenerating(factory);
    }
    EXPECT_EQ(Plays("Test/Generate"), 3);

    // Each ball leaves from the factory, away from the hit at the hitting ball's speed, for its
    // player.
    CBallAI* made = BallAt(1);
    EXPECT_EQ(made->GetOwnerSprite()->m_Position, sprite->m_Position);
    EXPECT_EQ(made->GetOwnerSprite()->GetLastPosition(), sprite->m_Position);
    EXPECT_EQ(made->GetOwnerSprite()->m_Velocity, CFPoint(-6.0f, 0.0f));
    EXPECT_FLOAT_EQ(made->m_Speed, 6.0f);
    EXPECT_EQ(made->GetLastTouchedByPlayerIndex(), 1u);

    // An explicit 0 makes one ball and breaks on the first hit.
    CBrickBallFactory* single = Factory(Place("Test/Factory", 300.0f, 200.0f), 0);
    EXPECT_EQ(single->WasHitByHitter(ball, CFPoint(0.0f, 1.0f)), CBrickBase::eDestroy);
    EXPECT_EQ(Balls().GetCount(), 5u);
}

// Without a "Generate Seq" to wait for, the next hit makes the next ball.
TEST_F(BrickBallsTest, AFactoryWhoseGenerateSequenceCannotPlayTakesTheNextHitAtOnce)
{
    CBallAI* ball = Ball(6.0f);
    for (const char* style : {"Test/Plain Factory", "Test/Empty Factory", "Test/Still Factory"}) {
        SCOPED_TRACE(style);
        CLayeredSprite* sprite = Place(style, 200.0f, 200.0f);
        CBrickBallFactory* factory = Factory(sprite, 2);
        CSequence* primary = sprite->GetLayer(0)->GetSequence();
        ASSERT_NE(primary, nullptr);
        const unsigned int before = Balls().GetCount();
        EXPECT_EQ(factory->WasHitByHitter(ball, CFPoint(1.0f, 0.0f)), CBrickBase::eDamaged);
        EXPECT_FALSE(factory->m_Generating);
        EXPECT_EQ(sprite->GetLayer(0)->GetSequence(), primary);  // the factory keeps its look
        factory->UpdateBrick();
        EXPECT_EQ(factory->WasHitByHitter(ball, CFPoint(1.0f, 0.0f)), CBrickBase::eDestroy);
        EXPECT_EQ(Balls().GetCount(), before + 2);
    }
}

// A factory made during the round never sees the round's start: its "Default" stock still ends.
TEST_F(BrickBallsTest, AFactoryMadeDuringTheRoundTakesTheStyleSheetsStockOnItsFirstHit)
{
    CBallAI* ball = Ball(6.0f);
    auto* factory = KindOf<CBrickBallFactory>(Place("Test/Factory", 200.0f, 200.0f));
    ASSERT_EQ(factory->m_BallsToGenerate, CBrickBallFactory::kDefaultCount);
    const unsigned int expected[] = {CBrickBase::eDamaged, CBrickBase::eDamaged, CBrickBase::eDestroy};
    for (unsigned int hit = 0; hit < 3; ++hit) {
        EXPECT_EQ(factory->WasHitByHitter(ball, CFPoint(1.0f, 0.0f)), expected[hit]) << hit;
        FinishGenerating(factory);
    }
}

TEST_F(BrickBallsTest, ABallMadeWithoutASpeedSourceOrAfterTheRoundFollowsTheRules)
{
    CLayeredSprite* sprite = Place("Test/Factory", 200.0f, 200.0f);
    CBrickBallFactory* factory = Factory(sprite, 2);
    // A shot hit with no ball in play: the new ball goes straight up at its own speed.
    CQuietShot shot;
    EXPECT_EQ(factory->WasHitByHitter(&shot, CFPoint(0.0f, 0.0f)), CBrickBase::eDamaged);
    ASSERT_EQ(Balls().GetCount(), 1u);
    EXPECT_EQ(BallAt(0)->GetOwnerSprite()->m_Velocity, CFPoint(0.0f, -BallAt(0)->m_Speed));
    EXPECT_GT(BallAt(0)->m_Speed, 0.0f);
    FinishGenerating(factory);

    // Once the round is won, a hit makes no ball and keeps the stock.
    m_pPlayfield->m_RoundIsOver = true;
    EXPECT_EQ(factory->WasHitByHitter(&shot, CFPoint(0.0f, 1.0f)), CBrickBase::eDamaged);
    EXPECT_EQ(factory->m_BallsToGenerate, 1u);
    EXPECT_FALSE(factory->m_Generating);
    EXPECT_EQ(Balls().GetCount(), 1u);
    CLayeredSprite* floating = Place("Test/Floating", 300.0f, 200.0f);
    CBrickBase::CDestroyParams destroy;
    EXPECT_TRUE(BrickOf(floating)->Destroy(&destroy));
    EXPECT_EQ(Balls().GetCount(), 1u);
}

TEST_F(BrickBallsTest, AFloatingBallReleasesItsBallAwayFromTheHitOrStraightUp)
{
    CBallAI* ball = Ball(6.0f, 0);
    CLayeredSprite* hitSprite = Place("Test/Floating", 200.0f, 200.0f);
    EXPECT_TRUE(BrickOf(hitSprite)->WasHit(ball, CFPoint(1.0f, 0.0f)));
    EXPECT_TRUE(hitSprite->IsMarkedForDeletion());
    ASSERT_EQ(Balls().GetCount(), 2u);
    EXPECT_EQ(BallAt(1)->GetOwnerSprite()->m_Velocity, CFPoint(-6.0f, 0.0f));
    EXPECT_FLOAT_EQ(BallAt(1)->m_Speed, 6.0f);
    EXPECT_EQ(BallAt(1)->GetOwnerSprite()->m_Position, hitSprite->m_Position);
    EXPECT_EQ(BallAt(1)->GetLastTouchedByPlayerIndex(), 0u);

    // An explosion (no particular player) and a fuse release it straight up at its own speed.
    CLayeredSprite* blasted = Place("Test/Floating", 300.0f, 200.0f);
    BrickOf(blasted)->m_HittingPlayer = CBrickBase::kNoParticularPlayer;
    CBrickBase::ExplodeNeighbors(Place("Normal/Red", 300.0f, 230.0f), 40.0f, 40.0f, 0.0f, false, 0.0f, nullptr);
    ASSERT_EQ(Balls().GetCount(), 3u);
    EXPECT_EQ(BallAt(2)->GetOwnerSprite()->m_Velocity, CFPoint(0.0f, -BallAt(2)->m_Speed));
    EXPECT_NE(BallAt(2)->GetLastTouchedByPlayerIndex(), CBrickBase::kNoParticularPlayer);
    CLayeredSprite* fused = Place("Test/Floating", 400.0f, 200.0f);
    BrickOf(fused)->SetFuse(0.01f);
    BrickOf(fused)->Update(fused, 0);
    EXPECT_TRUE(fused->IsMarkedForDeletion());
    ASSERT_EQ(Balls().GetCount(), 4u);
    EXPECT_EQ(BallAt(3)->GetOwnerSprite()->m_Velocity, CFPoint(0.0f, -BallAt(3)->m_Speed));
}

TEST_F(BrickBallsTest, ADeflectorSurvivesEverythingAndDestroysBricksForcedIntoIt)
{
    CLayeredSprite* sprite = Place("Test/Deflector", 300.0f, 300.0f);
    auto* deflector = KindOf<CBrickBallDeflector>(sprite);
    ASSERT_NE(deflector, nullptr);
    CQuietShot shot;
    CTestHitter ball;
    EXPECT_FALSE(deflector->WasHit(&shot, CFPoint(0.0f, 1.0f)));
    EXPECT_FALSE(deflector->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Plays("Test/Clang"), 2);
    CBrickBase::ExplodeNeighbors(Place("Normal/Red", 300.0f, 330.0f), 60.0f, 60.0f, 0.0f, false, 0.0f, nullptr);
    deflector->SetFuse(0.5f);
    EXPECT_EQ(deflector->GetFuse(), 0u);
    CBrickBase::CDestroyParams crush;
    EXPECT_FALSE(deflector->Destroy(&crush));
    EXPECT_FALSE(sprite->IsMarkedForDeletion());

    // Shots pass only where the style sheet lets them; balls never.
    EXPECT_FALSE(deflector->HitterShouldPass(&shot));
    auto* open = KindOf<CBrickBallDeflector>(Place("Test/Open Deflector", 100.0f, 100.0f));
    EXPECT_TRUE(open->HitterShouldPass(&shot));
    EXPECT_FALSE(open->HitterShouldPass(&ball));

    // A brick drifting into it stays; one forced into it is destroyed.
    CLayeredSprite* mover = Place("Normal/Red", 259.0f, 300.0f);
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), false, true, nullptr, false);
    EXPECT_FALSE(mover->IsMarkedForDeletion());
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), true, true, nullptr, false);
    EXPECT_TRUE(mover->IsMarkedForDeletion());
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
}
