// The speed changer and the trapped ball: the boost length from "Speed Boost Time" (whole
// seconds, at least one step, at most a minute), one boost per 21 steps whatever the ball, only
// balls trigger it; a trapped ball released along its angle at its speed as a small converted
// ball on the first step of play, and never once the round is over.
#include <gtest/gtest.h>

#include <string>

#include "BrickTestSupport.h"
#include "game/bricks/BrickSpeedChange.h"

namespace {

class BrickSpeedChangeTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteResource("Test/Whoosh.Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Pad",
                        "CBrickStyleSheetSpeedChange\n{\n\tPrimary Sequence=Bricks/Speed Up\n"
                        "\tSound=Test/Whoosh\n\tMultiplier=1.5\n}\n");
        WriteStyleSheet("Test/Trapped", "CBrickStyleSheetTrappedBall\n{\n\tEditor Sequence=Bricks/Dot\n}\n");
        RebuildLists();
        CRecordingAudio::s_Played.clear();
    }
    // A ball of player 0 at the position with the velocity, in ball list A.
    CBallAI* NewBall(const CFPoint& at, const CFPoint& velocity)
    {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(at);
        sprite->m_Velocity = velocity;
        auto* ball = new CBallAI(0);
        ball->Initialize(sprite, nullptr, false);
        ball->m_Speed = 4.0f;
        m_pPlayfield->GetSimulationData()->m_BallListA.AddToEnd(sprite);
        return ball;
    }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
};

}  // namespace

TEST_F(BrickSpeedChangeTest, TheBoostLastsTheWholeSecondsOfItsTimeFromOneStepToAMinute)
{
    const struct {
        float seconds;
        unsigned int steps;
    } cases[] = {{2.0f, 120}, {2.5f, 120}, {0.5f, 1}, {0.0f, 1}, {-3.0f, 1}, {100.0f, 3600}, {1e30f, 3600}};
    CBrickSpeedChange pad;
    for (const auto& c : cases) {
        pad.m_SpeedBoostTime = c.seconds;
        EXPECT_EQ(pad.GetBoostSteps(), c.steps) << c.seconds;
    }
}

TEST_F(BrickSpeedChangeTest, OnlyTheFirstOfTwoBallsWithinTwentyOneStepsIsBoosted)
{
    CLayeredSprite* sprite = Place("Test/Pad", 300.0f, 300.0f);
    auto* pad = KindOf<CBrickSpeedChange>(sprite);
    ASSERT_NE(pad, nullptr);
    pad->m_SpeedBoostTime = 100.0f;
    CBallAI* first = NewBall(CFPoint(300.0f, 310.0f), CFPoint(0.0f, -4.0f));
    CBallAI* second = NewBall(CFPoint(300.0f, 290.0f), CFPoint(0.0f, 4.0f));
    first->SetTemporaryParticles(3, 50);

    // A shot never triggers the pad nor starts its cooldown.
    CTestHitter shot;
    EXPECT_FALSE(pad->WasHit(&shot, CFPoint()));
    EXPECT_EQ(pad->m_Cooldown, 0u);

    EXPECT_FALSE(pad->WasHit(first, CFPoint())) << "no damage";
    EXPECT_EQ(first->m_BoostStepsTotal, 3600u);
    EXPECT_FLOAT_EQ(first->m_BoostFactor, 1.5f);
    EXPECT_FLOAT_EQ(first->GetOwnerSprite()->m_Velocity.y, -6.0f);
    EXPECT_EQ(first->m_TemporaryParticleSteps, 0) << "no trail given: any trail cleared";
    EXPECT_EQ(Plays("Test/Whoosh"), 1);
    for (int step = 0; step < 20; ++step)
        pad->UpdateBrick();
    pad->WasHit(second, CFPoint());
    EXPECT_EQ(second->m_BoostStepsTotal, 0u) << "20 steps later the pad still cools down";
    pad->UpdateBrick();
    pad->WasHit(second, CFPoint());
    EXPECT_EQ(second->m_BoostStepsTotal, 3600u);
    EXPECT_EQ(Plays("Test/Whoosh"), 2);

    CBrickBase::CDestroyParams destroy;
    EXPECT_FALSE(pad->Destroy(&destroy));
    EXPECT_TRUE(pad->HitterShouldPass(first));
    EXPECT_FALSE(pad->NeedToDestroyToWin());
}

TEST_F(BrickSpeedChangeTest, ATrappedBallFliesOffAsASmallConvertedBallOnTheFirstStepOfPlayOnly)
{
    CSpriteList& convertedBalls = m_pPlayfield->GetSimulationData()->m_BallListB;
    CLayeredSprite* sprite = Place("Test/Trapped", 200.0f, 250.0f);
    auto* trapped = KindOf<CBrickTrappedBall>(sprite);
    ASSERT_NE(trapped, nullptr);
    EXPECT_EQ(sprite->GetNumLayers(), 1u);
    EXPECT_FALSE(trapped->NeedToDestroyToWin());
    trapped->m_StartingAngle = 0.0f;
    trapped->m_StartingSpeed = 120;

    // Once the round is won nothing is released.
    m_pPlayfield->m_RoundIsOver = true;
    Bricks().Update();
    EXPECT_EQ(convertedBalls.GetCount(), 0u);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    m_pPlayfield->m_RoundIsOver = false;

    const unsigned int destroyedBefore = BricksDestroyed();
    Bricks().Update();
    EXPECT_EQ(Bricks().GetCount(), 0u) << "the brick is gone";
    EXPECT_EQ(BricksDestroyed(), destroyedBefore) << "without a destruction";
    ASSERT_EQ(convertedBalls.GetCount(), 1u);
    CSprite* released = convertedBalls.GetFirst();
    auto* ball = dynamic_cast<CBallAI*>(released->GetAI());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(released->m_Position, CFPoint(200.0f, 250.0f));
    EXPECT_FLOAT_EQ(released->m_Velocity.x, 2.0f) << "120 pixels a second along +x";
    EXPECT_NEAR(released->m_Velocity.y, 0.0f, 1e-6f);
    EXPECT_TRUE(ball->m_ConvertedBall);
    EXPECT_TRUE(ball->m_SmallMode);
}
