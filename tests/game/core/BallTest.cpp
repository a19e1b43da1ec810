// The ball: speeds by difficulty and the gain per bounce, boosts, the walls, the Kids bumper and
// the floor, the ship bounce angles, the anti-stall turns (on the replaceable clock), splitting,
// hitter strength and special attributes, and a replay of a whole round from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FakeClocks.h"
#include "PlayfieldTestSupport.h"
#include "TestBrick.h"
#include "app/ConfigControl.h"
#include "app/Mouse.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/PlayerAI.h"
#include "gui/TinkerOption.h"
#include "runtime/MiscMath.h"

// Plug-ins of the tests' own: a starfish, one that breaks any brick in a hit, and a laser
// sight that is always visible.
class CTestStarFish : public CBallPlugInStarFish {
    DECLARE_PERSISTENT_CLASS(CTestStarFish, CBallPlugInStarFish)
    CTestStarFish() { InitProperties(); }
    ~CTestStarFish() override { FreeProperties(); }
};
IMPLEMENT_PERSISTENT_CLASS(CTestStarFish, 1.0f)
void CTestStarFish::AddProperties() {}

class CTestOneHitPlugIn : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CTestOneHitPlugIn, CBallPlugIn)
    CTestOneHitPlugIn() { InitProperties(); }
    ~CTestOneHitPlugIn() override { FreeProperties(); }
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};
IMPLEMENT_PERSISTENT_CLASS(CTestOneHitPlugIn, 1.0f)
void CTestOneHitPlugIn::AddProperties() {}

class CTestVisibleSight : public CPowerUpLaserSight {
    DECLARE_PERSISTENT_CLASS(CTestVisibleSight, CPowerUpLaserSight)
    CTestVisibleSight() { InitProperties(); }
    ~CTestVisibleSight() override { FreeProperties(); }
    // Fully faded in from the start.
    void Activate(CActivateParams* params) override
    {
        CPowerUpLaserSight::Activate(params);
        m_FadeCountdown = 0.0f;
    }
};
IMPLEMENT_PERSISTENT_CLASS(CTestVisibleSight, 1.0f)
void CTestVisibleSight::AddProperties() {}

namespace {

constexpr float kDegree = MM_PI / 180.0f;

float Length(const CFPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

class BallTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        Game()->m_LevelOfDifficulty = kNormal;
    }
    // A real ball in list A at the position, moving with the velocity.
    CBallAI* AddRealBall(const CFPoint& at, const CFPoint& velocity, bool small = false)
    {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        auto* ball = new CBallAI;
        ball->Initialize(sprite, nullptr, small);
        sprite->m_Velocity = velocity;
        Data()->m_BallListA.AddToEnd(sprite);
        return ball;
    }
    // A real ship of the player at x, without controls.
    CLayeredSprite* AddRealShip(float x, unsigned int player = 0)
    {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(x, 560.0f);
        sprite->AttachAI(new CPlayerAI(sprite, 0, player, nullptr));
        Data()->m_PlayerShips.AddToEnd(sprite);
        return sprite;
    }
    static CFPoint Velocity(CBallAI* ball) { return ball->GetOwnerSprite()->m_Velocity; }
    // Draws the one-in-ten random turn's number ahead, so a test can make sure it is not drawn.
    static bool NextBounceTurnsAtRandom()
    {
        CRand copy = NetRand;
        return copy.Rand(10u) == 3;
    }
    static void AvoidRandomTurn()
    {
        while (NextBounceTurnsAtRandom())
            NetRand.Rand(2u);
    }
};

TEST_F(BallTest, EachDifficultyStartsAtItsSpeedAndGainsItsStepPerBounce)
{
    struct CCase {
        unsigned int difficulty;
        float start;
        float gain;
    };
    const CCase cases[] = {{kKids, 10.0f / 3.0f, 0.01f},   {kEasy, 10.0f / 3.0f, 0.01f},
                           {kNormal, 5.4166665f, 0.0125f}, {kHard, 6.8333335f, 0.014166667f},
                           {kInsane, 8.666667f, 0.015f},   {7, 3.0f, 0.0f}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Game()->m_LevelOfDifficulty = c.difficulty;
        CBallAI* ball = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -4.0f));
        EXPECT_FLOAT_EQ(ball->m_Speed, c.start);
        ball->AdjustBallAfterBouce(false);
        EXPECT_NEAR(Length(Velocity(ball)), 4.0f + c.gain, 1e-5f);
        EXPECT_TRUE(ball->m_HasBounced);
    }
}

TEST_F(BallTest, ABoostStartsAtItsFactorAndFallsLinearlyToThePlainSpeed)
{
    CBallAI* ball = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(3.0f, -4.0f));
    ball->m_Speed = 5.0f;
    ball->GiveSpeedBoost(2.0f, 60);
    EXPECT_NEAR(Length(Velocity(ball)), 10.0f, 1e-4f);
    for (int step = 1; step <= 60; ++step) {
        CSprite* sprite = ball->GetOwnerSprite();
        sprite->SetPosition(300.0f, 300.0f);  // kept away from the walls
        Data()->m_BallListA.Update();
        const float expected = step < 60 ? 5.0f * (1.0f + float(60 - step) / 60.0f) : 5.0f;
        ASSERT_NEAR(Length(Velocity(ball)), expected, 1e-4f) << "step " << step;
    }
    // The direction is kept throughout.
    EXPECT_NEAR(Velocity(ball).GetAngle0To2PI(), CFPoint(3.0f, -4.0f).GetAngle0To2PI(), 1e-4f);
}

TEST_F(BallTest, WallsTurnTheBallBackAndTheFloorTakesItOutOfPlayExceptOnKids)
{
    // Top wall at r + 10 = 21: the ball comes back down with the bounce sound and the gain.
    CBallAI* top = AddRealBall(CFPoint(300.0f, 20.0f), CFPoint(0.0f, -5.0f));
    Data()->m_BallListA.Update();
    EXPECT_GT(Velocity(top).y, 0.0f);
    EXPECT_NEAR(Length(Velocity(top)), 5.0125f, 1e-4f);
    EXPECT_EQ(m_Services.CountSound("Bounce.wav"), 1u);
    Data()->m_BallListA.Destroy();

    // Left wall at r + 11 = 22 and right wall at 626 - r = 615.
    CBallAI* left = AddRealBall(CFPoint(21.0f, 300.0f), CFPoint(-4.0f, 1.0f));
    CBallAI* right = AddRealBall(CFPoint(616.0f, 300.0f), CFPoint(4.0f, 1.0f));
    Data()->m_BallListA.Update();
    EXPECT_GT(Velocity(left).x, 0.0f);
    EXPECT_LT(Velocity(right).x, 0.0f);
    Data()->m_BallListA.Destroy();

    // The floor: below y 620 the ball is gone; on Kids it bounces off the bumper at
    // 600 - r - thickness (579) instead and never gets there.
    CBallAI* lost = AddRealBall(CFPoint(300.0f, 619.0f), CFPoint(0.0f, 4.0f));
    Data()->m_BallListA.Update();
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    EXPECT_GT(lost->GetOwnerSprite()->m_Position.y, 620.0f);
    Data()->m_BallListA.Update();
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 0u);

    Game()->m_LevelOfDifficulty = kKids;
    CBallAI* kid = AddRealBall(CFPoint(300.0f, 580.0f), CFPoint(0.0f, 4.0f));
    Data()->m_BallListA.Update();
    EXPECT_LT(Velocity(kid).y, 0.0f) << "579 is the bumper's line";
    CBallAI* above = AddRealBall(CFPoint(200.0f, 578.0f), CFPoint(0.0f, 4.0f));
    Data()->m_BallListA.Update();
    EXPECT_GT(Velocity(above).y, 0.0f) << "not yet past the line";
    for (int i = 0; i < 200; ++i)
        Data()->m_BallListA.Update();
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 2u);
}

TEST_F(BallTest, TheShipReturnsTheBallAtAnAngleSetByWhereItLands)
{
    CLayeredSprite* ship = AddRealShip(300.0f);
    struct CCase {
        float dx;
        float angle;  // from straight up, clockwise
    };
    for (const CCase& c : {CCase{0.0f, 0.0f}, CCase{31.0f, 22.5f}, CCase{-62.0f, -45.0f}}) {
        SCOPED_TRACE(c.dx);
        CBallAI* ball = AddRealBall(CFPoint(300.0f + c.dx, 540.0f), CFPoint(1.0f, 5.0f));
        const unsigned int bounces = m_Playfield.m_TimesBallBouncedOffShip;
        ball->HitPaddle(ball->GetOwnerSprite(), ship);
        // The stored speed, turned from straight up, plus the gain of the bounce.
        const CFPoint v = Velocity(ball);
        const float length = ball->m_Speed + 0.0125f;
        EXPECT_NEAR(v.x, length * std::sin(c.angle * kDegree), 1e-3f);
        EXPECT_NEAR(v.y, -length * std::cos(c.angle * kDegree), 1e-3f);
        EXPECT_EQ(m_Playfield.m_TimesBallBouncedOffShip, bounces + 1);
        EXPECT_EQ(ball->GetLastTouchedByPlayerIndex(), 0u);
    }

    // Below y 546 the ship is met from the side: down at 45 degrees, not counted as a bounce.
    CBallAI* side = AddRealBall(CFPoint(340.0f, 550.0f), CFPoint(0.0f, 5.0f));
    const unsigned int bounces = m_Playfield.m_TimesBallBouncedOffShip;
    side->HitPaddle(side->GetOwnerSprite(), ship);
    EXPECT_NEAR(Velocity(side).x, 5.0f * std::cos(MM_PI / 4.0f), 1e-3f);
    EXPECT_NEAR(Velocity(side).y, 5.0f * std::sin(MM_PI / 4.0f), 1e-3f);
    EXPECT_EQ(m_Playfield.m_TimesBallBouncedOffShip, bounces);

    // A ball on its way up is left alone.
    CBallAI* rising = AddRealBall(CFPoint(300.0f, 540.0f), CFPoint(0.0f, -5.0f));
    rising->HitPaddle(rising->GetOwnerSprite(), ship);
    EXPECT_EQ(Velocity(rising).y, -5.0f);
}

TEST_F(BallTest, NearlyHorizontalRunsAreTurnedAwayAfterTheirTimeOnTheReplaceableClock)
{
    CFakeClocks clocks(5000);
    struct CCase {
        float y;
        uint32_t limit;
        float turn;
    };
    for (const CCase& c : {CCase{300.0f, 2000, 8.0f * kDegree}, CCase{500.0f, 8000, 2.0f * kDegree}}) {
        SCOPED_TRACE(c.y);
        CFakeClocks::SetTicks(5000);
        CBallAI* ball = AddRealBall(CFPoint(300.0f, c.y), CFPoint(5.0f, 0.05f));
        AvoidRandomTurn();
        ball->AdjustBallAfterBouce(true);
        EXPECT_EQ(ball->m_HorizontalRunStart, 5000u);
        const float before = Velocity(ball).GetAngle0To2PI();
        CFakeClocks::SetTicks(5000 + c.limit);
        AvoidRandomTurn();
        ball->AdjustBallAfterBouce(true);
        EXPECT_NEAR(Velocity(ball).GetAngle0To2PI(), before, 1e-5f) << "not more than the limit yet";
        CFakeClocks::SetTicks(5000 + c.limit + 1);
        AvoidRandomTurn();
        ball->AdjustBallAfterBouce(true);
        // Turns go through the table sine and cosine, good to about a tenth of a degree.
        EXPECT_NEAR(Velocity(ball).GetAngle0To2PI(), before + c.turn, 2e-3f) << "turned down, the way it leans";
        AvoidRandomTurn();
        ball->AdjustBallAfterBouce(true);
        EXPECT_NEAR(Velocity(ball).GetAngle0To2PI(), before + 2.0f * c.turn, 4e-3f) << "and again at the next bounce";
    }

    // A visible laser sight stops every turn, but not the gain.
    CFakeClocks::SetTicks(5000);
    CBallAI* sighted = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(5.0f, 0.2f));
    sighted->AddPlugIn(new CTestVisibleSight, true, false);
    const float angle = Velocity(sighted).GetAngle0To2PI();
    for (int i = 0; i < 40; ++i) {
        CFakeClocks::SetTicks(5000 + 1000u * unsigned(i));
        sighted->AdjustBallAfterBouce(true);
    }
    EXPECT_NEAR(Velocity(sighted).GetAngle0To2PI(), angle, 1e-5f);
    EXPECT_EQ(sighted->m_HorizontalRunStart, 0u);
    EXPECT_NEAR(Length(Velocity(sighted)), Length(CFPoint(5.0f, 0.2f)) + 40.0f * 0.0125f, 1e-3f);
}

TEST_F(BallTest, SplittingSpreadsTheNewBallsAroundTheCourseUpToAHundredBalls)
{
    struct CCase {
        unsigned int count;
        float spread;
        std::vector<float> turns;  // of the new balls from the splitting ball's course, degrees
    };
    const CCase cases[] = {{3, 90.0f, {-15.0f, 15.0f}}, {4, 360.0f, {90.0f, 180.0f, 270.0f}}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.count);
        Data()->m_BallListA.Destroy();
        CBallAI* ball = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f));
        ball->m_LastTouchedByPlayer = 1;
        ball->Multiply(c.count, 0, 0, c.spread * kDegree, 0.0f);
        CSpriteList& balls = Data()->m_BallListA;
        ASSERT_EQ(balls.GetCount(), c.count);
        const float course = CFPoint(0.0f, -5.0f).GetAngle0To2PI();
        for (unsigned int i = 1; i < c.count; ++i) {
            auto* clone = static_cast<CBallAI*>(balls.GetSprite(i)->GetAI());
            const float turn = std::fmod((Velocity(clone).GetAngle0To2PI() - course) / kDegree + 720.0f, 360.0f);
            const float expected = std::fmod(c.turns[i - 1] + 360.0f, 360.0f);
            EXPECT_NEAR(turn, expected, 0.1f) << "ball " << i;  // the table sine's precision
            EXPECT_TRUE(clone->GetIsRecentClone());
            EXPECT_EQ(clone->GetLastTouchedByPlayerIndex(), 1u);
        }
        EXPECT_EQ(Velocity(ball).x, 0.0f) << "the splitting ball keeps its course";
    }

    // At 100 balls, or once the round is won, nothing splits.
    Data()->m_BallListA.Destroy();
    CBallAI* first = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f));
    for (int i = 1; i < 100; ++i)
        AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f));
    first->Multiply(3, 0, 0, MM_PI, 0.0f);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 100u);
    Data()->m_BallListA.Destroy();
    CBallAI* late = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f));
    m_Playfield.m_RoundIsOver = true;
    late->Multiply(3, 0, 0, MM_PI, 0.0f);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
}

TEST_F(BallTest, SmallBallsHitHalfAsHardAndStarfishCountOnceAmongTheSpecialAttributes)
{
    CBallAI* small = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f), true);
    EXPECT_FLOAT_EQ(small->GetHitterStrength(), 0.5f);
    EXPECT_FLOAT_EQ(small->GetCurrentCoreRadius(), 3.0f);
    EXPECT_EQ(small->GetNumberOfSpecialAttributesBallHas(), 1u);
    small->AddPlugIn(new CTestOneHitPlugIn, true, false);
    EXPECT_FLOAT_EQ(small->GetHitterStrength(), 1.0f);
    EXPECT_EQ(small->GetNumberOfSpecialAttributesBallHas(), 2u);
    small->DisableSpecialMode2();
    EXPECT_FALSE(small->m_SmallMode);
    EXPECT_EQ(small->GetNumberOfSpecialAttributesBallHas(), 0u);

    CBallAI* normal = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f));
    normal->AddPlugIn(new CTestStarFish, true, false);
    normal->AddPlugIn(new CTestStarFish, true, false);
    EXPECT_EQ(normal->m_PlugIns.GetCount(), 2u);
    EXPECT_EQ(normal->GetNumberOfSpecialAttributesBallHas(), 1u);
    EXPECT_FLOAT_EQ(normal->GetHitterStrength(), 1.0f);
    // Levelling up the same kind keeps one plug-in.
    normal->AddPlugIn(new CTestStarFish, true, true);
    EXPECT_EQ(normal->m_PlugIns.GetCount(), 2u);
}

// The same seed, clock and pointer give the same round: every ball position over 600 steps.
TEST_F(BallTest, AReplayWithTheSameSeedClockAndInputRepeatsEveryBallPosition)
{
    CControlConfiguration controls(false, 0, CControlConfiguration::kNone, 2);
    controls.DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
    controls.DefineAction(1, CJString("General"), CJString("Recall To Ship"), eActionContinuous, 0, 0, false);
    m_Services.m_pControls[0] = &controls;
    auto play = [&]() {
        CFakeClocks clocks(1000);
        CFakeClocks::SetTickStep(16);
        ResetWorld();
        NetRand.Seed(42);
        m_QuestType = AddGameType("Quest", 1, false);
        CMouse::Instance().SystemReportCurrentXY(400, 300);
        StartLaidGame(kHard);
        for (int i = 0; i < 12; ++i)
            AddBrick(new CTestBrick, CFPoint(120.0f + 40.0f * float(i % 6), 120.0f + 60.0f * float(i / 6)));
        std::vector<CFPoint> positions;
        for (int step = 0; step < 600; ++step) {
            // The pointer sways over the playfield; the first step launches the ball.
            CMouse::Instance().SystemReportCurrentXY(400 + int(300.0 * std::sin(step * 0.05)), 300);
            auto* ship = static_cast<CPlayerAI*>(Data()->m_PlayerShips.GetSprite(0)->GetAI());
            if (step == 0)
                ship->LanunchBall(static_cast<CLayeredSprite*>(Data()->m_PlayerShips.GetSprite(0)));
            Step();
            CSpriteList& balls = Data()->m_BallListA;
            for (unsigned int i = 0; i < balls.GetCount(); ++i)
                positions.push_back(balls.GetSprite(i)->m_Position);
            positions.push_back(CFPoint(-1.0f, float(step)));
        }
        m_Playfield.DestryAllSprites();
        return positions;
    };
    const std::vector<CFPoint> first = play();
    const std::vector<CFPoint> second = play();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size(), 1200u) << "one ball in play throughout";
    float highest = 600.0f;
    for (const CFPoint& p : first)
        if (p.x >= 0.0f)
            highest = std::min(highest, p.y);
    EXPECT_LT(highest, 200.0f) << "the ball flew";
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].y, second[i].y) << i;
    }
}

TEST_F(BallTest, TheBallImageFixedSwitchKeepsFrameZeroAtAngleZero)
{
    EXPECT_STREQ(g_FixedImageBall.GetName().GetCharPtr(), "Ball Image Fixed");
    EXPECT_STREQ(g_FixedImageBall.GetINIKey(), "Debug");
    EXPECT_FALSE(g_FixedImageBall.GetValue());
    CBallAI* ball = AddRealBall(CFPoint(300.0f, 300.0f), CFPoint(3.0f, 1.0f));
    CSpriteLayer* layer = static_cast<CLayeredSprite*>(ball->GetOwnerSprite())->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 20; ++i)
        Data()->m_BallListA.Update();
    const bool turned = layer->m_Rotation != 0.0f || layer->GetFramePosition() != 0.0f;
    g_FixedImageBall.SetValue(true);
    Data()->m_BallListA.Update();
    g_FixedImageBall.SetValue(false);
    EXPECT_TRUE(turned) << "a moving ball turns its picture";
    EXPECT_EQ(layer->m_Rotation, 0.0f);
    EXPECT_EQ(layer->GetFramePosition(), 0.0f);
}
