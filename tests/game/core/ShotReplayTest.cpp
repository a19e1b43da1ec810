// A replay of a round with guns: the same seed, clock and scripted input give the same shots and
// the same stinger targets, step for step, over the playfield's whole step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FakeClocks.h"
#include "PlayfieldTestSupport.h"
#include "TestBrick.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "game/core/CarrierPowerUps.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Shots.h"

namespace {

constexpr unsigned int kReplayShootKey = 57;

// What one step leaves in the shot list: each shot's kind, position and (for stingers) the index
// of the claimed brick in the brick list (-1 for none).
struct CShotRecord {
    bool m_Stinger = false;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    int m_Target = -1;
    bool operator==(const CShotRecord&) const = default;
};

struct CRun {
    std::vector<std::vector<CShotRecord>> m_Steps;
    unsigned int m_Claims = 0;  // stinger-steps with a target
    unsigned int m_Lasers = 0;  // laser-steps
    unsigned int m_BricksLeft = 0;
};

}  // namespace

class ShotReplayTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        // The art and sparks the stinger's defaults name, and art for the laser shot.
        CBallShipItemsScope::AddSequence("Power Ups/Stinger Missile", 6, 6, 16);
        m_LaserArt = CBallShipItemsScope::AddSequence("Laser Shot", 4, 12);
        ParticleGeneratorInfoList.AddObjectToList(new CParticleGeneratorInfo,
                                                  CJString("Effects/Particle Generators/stinger missiles"));
        m_Controls.DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
        m_Controls.DefineAction(1, CJString("General"), CJString("Recall To Ship"), eActionContinuous, 0, 0, false);
        m_Controls.SetActionConfig(0, kReplayShootKey, 0, 0, 0);
        m_Services.m_pControls[0] = &m_Controls;
    }
    void TearDown() override
    {
        m_Services.m_pControls[0] = nullptr;
        PlayfieldTest::TearDown();
    }

    // A gun power-up type carrying the gun with the shot kind at their defaults.
    template <class TGun, class TShot>
    static std::unique_ptr<CPowerUpAddAccessoryToShip> GunType(unsigned int shotArt = 0)
    {
        auto* shot = new TShot;
        shot->ResetToDefault();
        if (shotArt)
            shot->m_ShotSequence = shotArt;
        auto* gun = new TGun;
        gun->ResetToDefault();
        gun->m_pShotType = shot;
        auto type = std::make_unique<CPowerUpAddAccessoryToShip>();
        type->ResetToDefault();
        type->m_pShipAccessory = gun;
        return type;
    }

    // One run on Kids (the bumper keeps the ball, so the ship keeps its gun): 60 box bricks, the
    // ship catching a stinger launcher twice (both barrels) and a laser gun at step 300, Shoot
    // held in bursts (the first press launches the ball) while the pointer sways.
    CRun Play()
    {
        CFakeClocks clocks(1000);
        CFakeClocks::SetTickStep(16);
        ResetWorld();
        NetRand.Seed(4242);
        m_QuestType = AddGameType("Quest", 1, false);
        CMouse::Instance().SystemReportCurrentXY(320, 300);
        StartLaidGame(kKids);
        for (int i = 0; i < 60; ++i)
            AddBrick(new CTestBoxBrick, CFPoint(60.0f + 44.0f * float(i % 12), 80.0f + 26.0f * float(i / 12)));
        auto* ship = static_cast<CLayeredSprite*>(Data()->m_PlayerShips.GetSprite(0));
        const auto stingers = GunType<CAccessoryStingerMissileGun, CShotStingerMissile>();
        const auto laser = GunType<CAccessoryGunLaser, CShotGunLaser>(m_LaserArt);
        stingers->ActivateShipPortionOfPowerup(ship);
        stingers->ActivateShipPortionOfPowerup(ship);

        CRun run;
        for (int step = 0; step < 600; ++step) {
            if (step == 300)
                laser->ActivateShipPortionOfPowerup(ship);
            CMouse::Instance().SystemReportCurrentXY(320 + int(250.0 * std::sin(step * 0.03)), 300);
            if ((step / 25) % 2 == 0)
                CKeyboard::Instance().SetKeyDown(kReplayShootKey);
            else
                CKeyboard::Instance().SetKeyUp(kReplayShootKey);
            m_Controls.Update(false, false);
            Step();
            std::vector<CShotRecord> shots;
            CSpriteList& list = Data()->m_PlayerShots;
            for (unsigned int i = 0; i < list.GetCount(); ++i) {
                CSprite* sprite = list.GetSprite(i);
                CShotRecord record{false, sprite->m_Position.x, sprite->m_Position.y, -1};
                if (auto* stinger = dynamic_cast<CShotStingerMissile*>(sprite->GetAI())) {
                    record.m_Stinger = true;
                    if (CSprite* target = stinger->GetTarget()) {
                        record.m_Target = int(Data()->m_Bricks.GetSpriteIndex(target));
                        ++run.m_Claims;
                    }
                } else {
                    ++run.m_Lasers;
                }
                shots.push_back(record);
            }
            run.m_Steps.push_back(shots);
        }
        run.m_BricksLeft = Data()->m_Bricks.GetCount();
        CKeyboard::Instance().SetKeyUp(kReplayShootKey);
        m_Controls.Update(false, false);
        m_Playfield.DestryAllSprites();
        return run;
    }

    CControlConfiguration m_Controls{false, 0, CControlConfiguration::kNone, 2};
    unsigned int m_LaserArt = 0;
};

TEST_F(ShotReplayTest, TheSameSeedClockAndInputGiveTheSameShotsAndStingerTargetsOver600Steps)
{
    const CRun first = Play();
    const CRun second = Play();

    // The run is worth replaying: stingers claimed bricks, lasers flew, bricks fell.
    EXPECT_GT(first.m_Claims, 100u);
    EXPECT_GT(first.m_Lasers, 100u);
    EXPECT_LT(first.m_BricksLeft, 50u);
    EXPECT_EQ(second.m_Claims, first.m_Claims);
    EXPECT_EQ(second.m_Lasers, first.m_Lasers);
    EXPECT_EQ(second.m_BricksLeft, first.m_BricksLeft);
    ASSERT_EQ(first.m_Steps.size(), 600u);
    ASSERT_EQ(second.m_Steps.size(), 600u);
    for (size_t step = 0; step < first.m_Steps.size(); ++step) {
        const std::vector<CShotRecord>& a = first.m_Steps[step];
        const std::vector<CShotRecord>& b = second.m_Steps[step];
        ASSERT_EQ(a.size(), b.size()) << "step " << step;
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(a[i] == b[i]) << "step " << step << " shot " << i << ": " << a[i].m_X << "," << a[i].m_Y
                                      << " -> " << a[i].m_Target << " against " << b[i].m_X << "," << b[i].m_Y << " -> "
                                      << b[i].m_Target;
    }
}
