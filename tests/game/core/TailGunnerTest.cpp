// The tail gunner: the ball it rides and the gunner's mouse, the laser volleys and their spread,
// the missile guns and the reload, shots that never leave a held ball or fire during the reload,
// and no shots while no ball is in play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeMice.h"
#include "PlayfieldTestSupport.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "game/core/GameType.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Shots.h"
#include "runtime/MiscMath.h"

namespace {

constexpr unsigned int kShootKey = 57;
constexpr unsigned int kRecallKey = 30;

// A ball the test says a ship holds, or not.
class CHoldableBall : public CFakeBall {
public:
    bool IsHeldByPlayerShip() override { return m_Held; }
    bool m_Held = false;
};

// The direction of a velocity in [0, 2 pi).
float Heading(const CFPoint& velocity) { return velocity.GetAngle0To2PI(); }

// a - b brought into [-pi, pi].
float AngleBetween(float a, float b)
{
    float d = std::fmod(a - b, MM_2PI);
    if (d > MM_PI)
        d -= MM_2PI;
    if (d < -MM_PI)
        d += MM_2PI;
    return d;
}

}  // namespace

class TailGunnerTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        m_LaserArt = CBallShipItemsScope::AddSequence("Laser Shot", 4, 12, 8);
        // The art the missiles' defaults name.
        CBallShipItemsScope::AddSequence("Power Ups/Stinger Missile", 6, 6, 16);
        CBallShipItemsScope::AddSequence("Player Ship/Big Shot", 6, 12);
        ParticleGeneratorInfoList.AddObjectToList(new CParticleGeneratorInfo,
                                                  CJString("Effects/Particle Generators/stinger missiles"));
        m_Controls.DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
        m_Controls.DefineAction(1, CJString("General"), CJString("Recall To Ship"), eActionContinuous, 0, 0, false);
        m_Controls.SetActionConfig(0, kShootKey, 0, 0, 0);
        m_Controls.SetActionConfig(1, kRecallKey, 0, 0, 0);
        m_Controls.SetZimboFrolikIndex(1);
        m_Services.m_pControls[1] = &m_Controls;
        m_Gunner.ResetToDefault();
        m_Gunner.m_LaserShotSequence = m_LaserArt;
        m_Gunner.ResetGun();
        m_Mice[1].MoveTo(300, 200);
    }
    void TearDown() override
    {
        for (unsigned int key : {kShootKey, kRecallKey})
            CKeyboard::Instance().SetKeyUp(key);
        m_Services.m_pControls[1] = nullptr;
        PlayfieldTest::TearDown();
    }

    CHoldableBall* AddGunnerBall(const CFPoint& at)
    {
        auto* ball = new CHoldableBall;
        AddBall(Data()->m_BallListA, ball, at);
        return ball;
    }
    void SetKey(unsigned int key, bool down)
    {
        if (down)
            CKeyboard::Instance().SetKeyDown(key);
        else
            CKeyboard::Instance().SetKeyUp(key);
    }
    // One playfield step as the game type sees it: the input, the type's update, then the
    // ball's hook for every ball.
    void GunnerStep(bool shoot, bool recall = false)
    {
        SetKey(kShootKey, shoot);
        SetKey(kRecallKey, recall);
        m_Controls.Update(false, false);
        m_Gunner.Update();
        CSpriteList& balls = Data()->m_BallListA;
        for (unsigned int i = 0; i < balls.GetCount(); ++i)
            m_Gunner.UpdateBall(static_cast<CBallAI*>(balls.GetSprite(i)->GetAI()));
    }
    // A fresh press: released in one step, pressed in the next.
    void Click()
    {
        GunnerStep(false);
        GunnerStep(true);
    }
    std::vector<CSprite*> Shots()
    {
        std::vector<CSprite*> shots;
        for (unsigned int i = 0; i < Data()->m_PlayerShots.GetCount(); ++i)
            shots.push_back(Data()->m_PlayerShots.GetSprite(i));
        return shots;
    }
    void ClearShots() { Data()->m_PlayerShots.Destroy(); }

    CFakeMice m_Mice{2};
    CControlConfiguration m_Controls{false, 1, CControlConfiguration::kNone, 2};
    CTailGunner m_Gunner;
    unsigned int m_LaserArt = 0;
};

TEST_F(TailGunnerTest, AVolleyHasTwiceTheLaserCountLessOneShotsSpreadAboutTheCursor)
{
    AddGunnerBall(CFPoint(300.0f, 400.0f));
    const float straightUp = 3.0f * MM_PI / 2.0f;  // the cursor 200 pixels above the ball
    struct Case {
        unsigned int pickups;
        unsigned int shots;
    };
    const Case cases[] = {{0, 1}, {2, 5}, {6, 13}};
    for (const Case& c : cases) {
        m_Gunner.ResetGun();
        m_Gunner.m_ReloadTimer = 0.0f;
        for (unsigned int i = 0; i < c.pickups; ++i)
            m_Gunner.SetShotType(CTailGunner::eLaser);
        Click();
        const std::vector<CSprite*> shots = Shots();
        ASSERT_EQ(shots.size(), c.shots) << c.pickups;
        const float first = straightUp - float(c.pickups) * m_Gunner.m_SpreadAngle;
        for (size_t i = 0; i < shots.size(); ++i) {
            auto* laser = dynamic_cast<CShotBallLaser*>(shots[i]->GetAI());
            ASSERT_NE(laser, nullptr);
            EXPECT_EQ(laser->GetPlayerIndex(), 1u);
            EXPECT_EQ(shots[i]->m_Position, CFPoint(300.0f, 400.0f));
            // Turned by the table sine and cosine: within 3 thousandths of a radian.
            EXPECT_NEAR(AngleBetween(Heading(shots[i]->m_Velocity), first + float(i) * m_Gunner.m_SpreadAngle), 0.0f,
                        3e-3f)
                << c.pickups << " shot " << i;
            EXPECT_NEAR(shots[i]->m_Velocity.GetLength(), 500.0f / 60.0f, 1e-3f);
        }
        ClearShots();
    }
}

TEST_F(TailGunnerTest, GunPickupsChangeTheWeaponAndTheReload)
{
    struct Step {
        unsigned int pickup;
        unsigned int shotType, laserCount;
        float timeBetweenShots;
    };
    // From one laser at the base reload of 1 s.
    const Step steps[] = {
        {0, 0, 2, 1.0f}, {0, 0, 3, 1.0f}, {0, 0, 4, 1.0f}, {0, 0, 5, 1.0f},
        {0, 0, 6, 1.0f}, {0, 0, 7, 1.0f}, {0, 0, 7, 1.0f},  // seven pickups give 7, more keep 7
        {1, 1, 0, 0.5f},                                    // the big gun: single missiles at half the reload
        {1, 1, 0, 0.5f},                                    // a second big gun changes nothing
        {0, 0, 1, 0.5f},                                    // a laser again: count 1, the halved reload kept
        {2, 2, 0, 0.5f},                                    // the stinger, from the base reload again
        {1, 1, 0, 0.5f},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        m_Gunner.SetShotType(steps[i].pickup);
        EXPECT_EQ(m_Gunner.m_ShotType, steps[i].shotType) << "step " << i;
        EXPECT_EQ(m_Gunner.m_LaserCount, steps[i].laserCount) << "step " << i;
        EXPECT_EQ(m_Gunner.m_TimeBetweenShots, steps[i].timeBetweenShots) << "step " << i;
    }
    m_Gunner.ResetGun();
    EXPECT_EQ(m_Gunner.m_ShotType, 0u);
    EXPECT_EQ(m_Gunner.m_LaserCount, 1u);
    EXPECT_EQ(m_Gunner.m_TimeBetweenShots, 1.0f);

    // Each missile gun fires one missile of its kind towards the cursor, turned to face it.
    AddGunnerBall(CFPoint(300.0f, 400.0f));
    m_Mice[1].MoveTo(500, 200);  // up and to the right
    const float aim = CFPoint(200.0f, -200.0f).GetAngle0To2PI();
    m_Gunner.SetShotType(CTailGunner::eBigGun);
    Click();
    std::vector<CSprite*> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_NE(dynamic_cast<CShotBigGunMissile*>(shots[0]->GetAI()), nullptr);
    EXPECT_NEAR(AngleBetween(Heading(shots[0]->m_Velocity), aim), 0.0f, 1e-4f);
    EXPECT_NEAR(shots[0]->m_Velocity.GetLength(), 500.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(static_cast<CLayeredSprite*>(shots[0])->m_Rotation, aim + MM_PI / 2.0f - MM_2PI, 1e-4f);
    EXPECT_FLOAT_EQ(m_Gunner.m_ReloadTimer, 0.5f - 1.0f / 60.0f) << "the firing step counts down too";
    ClearShots();
    m_Gunner.m_ReloadTimer = 0.0f;
    m_Gunner.SetShotType(CTailGunner::eStingerMissile);
    Click();
    shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    auto* stinger = dynamic_cast<CShotStingerMissile*>(shots[0]->GetAI());
    ASSERT_NE(stinger, nullptr);
    EXPECT_NEAR(stinger->m_Heading, aim, 1e-5f);
    EXPECT_EQ(stinger->GetPlayerIndex(), 1u);
}

TEST_F(TailGunnerTest, OnlyAFreshPressWithTheGunReloadedFiresAndNeverFromAHeldBall)
{
    CHoldableBall* ball = AddGunnerBall(CFPoint(300.0f, 400.0f));
    m_Gunner.m_SecondsBetweenShots = 0.5f;
    m_Gunner.ResetGun();

    ball->m_Held = true;
    Click();
    EXPECT_TRUE(Shots().empty()) << "a ball a ship holds fires nothing";
    ball->m_Held = false;
    GunnerStep(true);
    EXPECT_TRUE(Shots().empty()) << "the button was already down";
    Click();
    ASSERT_EQ(Shots().size(), 1u);

    // Held down, or pressed afresh during the reload: nothing more until the timer is at 0.
    unsigned int steps = 0;
    while (m_Gunner.m_ReloadTimer > 0.0f) {
        GunnerStep(steps % 2 == 0);  // the first holds the button, then a fresh press every other step
        ASSERT_LT(++steps, 100u);
    }
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_NEAR(float(steps), 29.0f, 1.0f) << "0.5 s of steps of 1/60 s, the firing step included";
    Click();
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(TailGunnerTest, TheGunnerRidesTheFirstBallMovesOnAtRecallAndWaitsWhileNoBallIsInPlay)
{
    CHoldableBall* first = AddGunnerBall(CFPoint(100.0f, 400.0f));
    CHoldableBall* second = AddGunnerBall(CFPoint(200.0f, 400.0f));
    GunnerStep(false);
    EXPECT_EQ(m_Gunner.GetTargetBall(), first);
    GunnerStep(false, true);
    EXPECT_EQ(m_Gunner.GetTargetBall(), second);
    GunnerStep(false, true);
    EXPECT_EQ(m_Gunner.GetTargetBall(), second) << "recall held: no fresh press";
    GunnerStep(false);
    GunnerStep(false, true);
    EXPECT_EQ(m_Gunner.GetTargetBall(), first) << "wraps from the last ball to the first";

    // The mouse stays inside the playfield.
    struct Case {
        int x, y, heldX, heldY;
    };
    const Case cases[] = {{700, 300, 626, 300}, {10, 9, 11, 10}, {11, 10, 11, 10}, {-50, -50, 11, 10}};
    for (const Case& c : cases) {
        m_Mice[1].MoveTo(c.x, c.y);
        GunnerStep(false);
        EXPECT_EQ(m_Mice[1].m_X, c.heldX) << c.x;
        EXPECT_EQ(m_Mice[1].m_Y, c.heldY) << c.y;
    }

    // Every ball lost: no target, no shots, until a ball is in play again.
    Data()->m_BallListA.Destroy();
    GunnerStep(false);
    EXPECT_EQ(m_Gunner.GetTargetBall(), nullptr);
    Click();
    EXPECT_TRUE(Shots().empty());
    CHoldableBall* next = AddGunnerBall(CFPoint(320.0f, 400.0f));
    Click();
    EXPECT_EQ(m_Gunner.GetTargetBall(), next);
    EXPECT_EQ(Shots().size(), 1u);
}
