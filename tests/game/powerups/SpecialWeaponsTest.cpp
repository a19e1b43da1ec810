// The special weapons: the nuclear beam from the fire action to the widening strip, the probe
// from the power-up to the orbit, the launch and the flight home, and the ball laser's firing
// rule and its shot.
#include <gtest/gtest.h>

#include <cmath>

#include "PowerUpTestSupport.h"
#include "game/core/BallAI.h"
#include "game/core/ShipAccessories.h"
#include "game/core/ShipPowerUps.h"
#include "game/powerups/SpecialWeapons.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

namespace {

// Headings and the angles between velocities are in radians, while the probe's orbit angle and the
// laser's cone are in degrees. This factor turns degrees into radians.
constexpr float kDegree = MM_PI / 180.0f;

// A brick that records the hits it takes and can let hitters pass.
class CHitBrick : public CTestBrick {
public:
    bool HitterShouldPass(const CHitterOfBricks*) override { return m_LetsPass; }
    unsigned int WasHitByHitter(CHitterOfBricks*, const CFPoint& contact) override
    {
        // The override records the contact and reports damage but destroys nothing itself. A test
        // that finds the brick destroyed therefore knows that the weapon did it by another way
        // than this hit.
        m_Contacts.push_back(contact);
        return eDamaged;
    }
    bool m_LetsPass = false;
    std::vector<CFPoint> m_Contacts;
};

}  // namespace

// The tests drive one part at a time: StepShots moves only the shots, while ships and plug-ins are
// updated by direct calls. That keeps step counts exact and leaves balls and ships where a test
// put them.
class SpecialWeaponsTest : public CPowerUpTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since Data() reaches through the playfield. The fixed
        // seed makes the random draws repeat from run to run.
        CPowerUpTest::SetUp();
        NetRand.Seed(4321);
        Data()->m_Bricks.Destroy();
        // The base's brick went with the list that was just destroyed, so its pointer is cleared
        // rather than left dangling.
        m_pBrick = nullptr;
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }
    CPlayerAI* Ship(unsigned int i) { return static_cast<CPlayerAI*>(m_Ships[i]->GetAI()); }
    // The base class has to be named here, because this function hides the base's template of the
    // same name.
    CHitBrick* AddBrick(const CFPoint& at) { return CPowerUpTest::AddBrick<CHitBrick>(at); }
    // A type put into the registry under the name; answers its index.
    template <class T>
    unsigned int Register(T* type, const char* name)
    {
        return CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString(name));
    }
    template <class T>
    std::vector<T*> ShotsOf()
    {
        // The pointers belong to the sprites in the shot list. They are good only until a step
        // removes the shot or the list is destroyed.
        std::vector<T*> found;
        CSpriteList& shots = Data()->m_PlayerShots;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            if (auto* shot = dynamic_cast<T*>(shots.GetSprite(i)->GetAI()))
                found.push_back(shot);
        return found;
    }
    void StepShots() { Data()->m_PlayerShots.Update(); }
};

// ---- The nuclear beam ----

TEST_F(SpecialWeaponsTest, AnArmedBeamTakesTheFireActionEvenWithoutAShotAndThenTheGunFires)
{
    // The beam gets no shot type, so the test can follow the arming and the timer without a shot
    // appearing.
    auto* beam = new CPowerUpNuclearBeam;
    const unsigned int index = Register(beam, "Nuclear Beam");
    auto* gun = new CAccessoryGunLaser;
    gun->ResetToDefault();
    gun->m_pShotType = new CShotGunLaser;
    Ship(0)->SetAccessory(gun);
    gun->Initialize(m_Ships[0]);
    gun->m_Cooldown = 0;  // ready: only the beam holds it back

    // Arming stores the type's index in the registry on the ship, and kNone there means no beam is
    // left.
    beam->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_EQ(Ship(0)->m_NuclearBeamPowerUp, index);
    Ship(0)->Fire(m_Ships[0]);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u) << "the beam took the action, the gun did not fire";
    EXPECT_FLOAT_EQ(Ship(0)->m_NuclearBeamTime, 0.7f);
    EXPECT_FLOAT_EQ(m_Playfield->m_NuclearBeamFlashTime, 0.5f);
    EXPECT_EQ(Ship(0)->m_NuclearBeamPowerUp, CPlayerAI::kNone) << "the one beam is used up";
    // The timer of 0.7 seconds runs out after about 42 updates, so 60 are more than enough. The
    // exact comparison with 0 shows that it stops there and does not run below.
    for (int i = 0; i < 60; ++i)
        Ship(0)->UpdateNuclearBeam(m_Ships[0]);
    EXPECT_EQ(Ship(0)->m_NuclearBeamTime, 0.0f);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u) << "an empty shot type fires nothing";

    // The cooldown is cleared again so that the gun is certain to be ready. With the beam spent,
    // the same fire action now reaches it.
    gun->m_Cooldown = 0;
    Ship(0)->Fire(m_Ships[0]);
    EXPECT_EQ(ShotsOf<CShotGunLaser>().size(), 1u) << "disarmed, the gun fires";

    // Two pick-ups give two beams; a ship reset takes what is left.
    beam->ActivateShipPortionOfPowerup(m_Ships[1]);
    // After two pick-ups, the reset and one more pick-up, a single firing must leave the ship
    // disarmed. A beam that outlived the reset would still show as an index here.
    beam->ActivateShipPortionOfPowerup(m_Ships[1]);
    Ship(1)->ResetShip(m_Ships[1], 1);
    beam->ActivateShipPortionOfPowerup(m_Ships[1]);
    EXPECT_TRUE(Ship(1)->StartNuclearBeamFiring(m_Ships[1]));
    EXPECT_EQ(Ship(1)->m_NuclearBeamPowerUp, CPlayerAI::kNone);

    // Ship 0 is already disarmed at this point, so kNone afterwards means that the pick-up did not
    // arm it once the round was over.
    m_Playfield->m_RoundIsOver = true;
    beam->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_EQ(Ship(0)->m_NuclearBeamPowerUp, CPlayerAI::kNone);
}

TEST_F(SpecialWeaponsTest, TheBeamShotLeavesAfterTheDelayFromTheLaunchPointCreditedToTheShip)
{
    auto* beam = new CPowerUpNuclearBeam;
    Register(beam, "Nuclear Beam");
    beam->m_pShotType = new CShotNuclearBeam;
    beam->m_ShotDelay = 0.1f;
    beam->m_ShipOverlayPosition = CPoint(4, -30);
    beam->ActivateShipPortionOfPowerup(m_Ships[1]);
    ASSERT_TRUE(Ship(1)->StartNuclearBeamFiring(m_Ships[1]));
    const CFPoint launch = m_Ships[1]->m_Position;
    // Moving the ship 80 pixels after the firing starts separates the launch point from the ship's
    // present position. Without the move, both would give the same place for the shot.
    m_Ships[1]->SetPosition(launch.x + 80.0f, launch.y);  // the ship moves on; the beam stays
    int steps = 0;
    // The limit of 60 steps ends the loop even if no shot ever comes. The timer must fall from 0.7
    // to 0.4 for the delay of 0.1 to be reached, which takes 0.3 seconds or 18 steps, and the shot
    // leaves on about the next one.
    while (ShotsOf<CShotNuclearBeam>().empty() && steps < 60) {
        Ship(1)->UpdateNuclearBeam(m_Ships[1]);
        ++steps;
    }
    // Show time 0.5 minus the timer (0.7 at the start) passes the delay 0.1 after 0.3 s.
    EXPECT_NEAR(steps, 19, 1);
    const std::vector<CShotNuclearBeam*> shots = ShotsOf<CShotNuclearBeam>();
    ASSERT_EQ(shots.size(), 1u);
    // The overlay position is an offset from the launch point: 4 to the right and 30 up, with no
    // trace of the 80 pixels the ship has moved since.
    EXPECT_EQ(shots[0]->GetOwnerSprite()->m_Position, CFPoint(launch.x + 4.0f, launch.y - 30.0f));
    EXPECT_EQ(shots[0]->GetPlayerIndex(), 1u);
    EXPECT_TRUE(shots[0]->ShotFromShip());
    // These updates run the timer out and go past its end, so a second shot at any later point of
    // the same beam would show up.
    for (int i = 0; i < 60; ++i)
        Ship(1)->UpdateNuclearBeam(m_Ships[1]);
    EXPECT_EQ(ShotsOf<CShotNuclearBeam>().size(), 1u) << "one shot per beam";

    // With the default delay, as long as the show time, the shot leaves on the beam's last step.
    Data()->m_PlayerShots.Destroy();
    // With a delay of 0.5 the shot is due only when the timer is at 0. That takes 0.7 times 60, or
    // 42 steps, and the shot must still leave on the step that ends the beam.
    beam->m_ShotDelay = 0.5f;
    beam->ActivateShipPortionOfPowerup(m_Ships[1]);
    ASSERT_TRUE(Ship(1)->StartNuclearBeamFiring(m_Ships[1]));
    steps = 0;
    while (ShotsOf<CShotNuclearBeam>().empty() && steps < 100) {
        Ship(1)->UpdateNuclearBeam(m_Ships[1]);
        ++steps;
    }
    EXPECT_EQ(Ship(1)->m_NuclearBeamTime, 0.0f);
    EXPECT_NEAR(steps, 42, 1);
}

TEST_F(SpecialWeaponsTest, TheStripWidensTo200PixelsInASecondAndSparesBricksOutsideOrBelowTheStart)
{
    auto* shot = new CShotNuclearBeam;
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(300.0f, 500.0f);
    // Initialize also puts the sprite into the shot list, which is why StepShots reaches it with
    // no further call. The velocity is cleared afterwards so that the shot stays at its start.
    shot->Initialize(sprite);
    sprite->m_Velocity = CFPoint();  // the strip is the same wherever the shot flies
    // The strip is centred on x 300 and ends up reaching 100 pixels to each side, so x 420 stays
    // outside. Upward it ends at y -10, between the bricks at -8 and -12, and the brick at y 520
    // lies below the start at 500.
    CHitBrick* centre = AddBrick(CFPoint(300, 300));
    CHitBrick* aboveTop = AddBrick(CFPoint(300, -8));
    CHitBrick* farAbove = AddBrick(CFPoint(300, -12));
    CHitBrick* halfway = AddBrick(CFPoint(350, 450));
    CHitBrick* outside = AddBrick(CFPoint(420, 300));
    CHitBrick* below = AddBrick(CFPoint(300, 520));

    StepShots();
    EXPECT_FALSE(centre->IsDestroyed()) << "0 wide on the first step";
    int steps = 1;
    // Each step works with the width reached by the step before, starting at 0. The brick 50
    // pixels off centre needs a width of 100, reached after 30 steps, so it goes on step 31.
    while (!halfway->IsDestroyed() && steps < 100) {
        StepShots();
        ++steps;
    }
    EXPECT_TRUE(centre->IsDestroyed());
    EXPECT_TRUE(aboveTop->IsDestroyed()) << "the strip reaches 20 pixels above y 10";
    EXPECT_FALSE(farAbove->IsDestroyed());
    EXPECT_NEAR(steps, 31, 1) << "x 350 is in once the strip is 100 wide";
    while (Data()->m_PlayerShots.GetCount() && steps < 100) {
        // The width is read before the next step, because that step may remove the shot. After 45
        // steps, for example, it is 45 / 60 of 200, or 150 pixels.
        EXPECT_NEAR(shot->GetStripWidth(), float(steps) / 60.0f * 200.0f, 1e-3f);
        StepShots();
        ++steps;
    }
    // 60 sixtieths add up to just under 1 in single precision: one more step at (almost) 200.
    EXPECT_EQ(steps, 61) << "removed once the strip has reached 200 pixels, after one second";
    EXPECT_FALSE(outside->IsDestroyed());
    EXPECT_FALSE(below->IsDestroyed());
    EXPECT_FALSE(farAbove->IsDestroyed());
}

// ---- The probe ----

TEST_F(SpecialWeaponsTest, AProbeOrbitsFromItsStartAngleAndJumpsTo0At360)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(2, 3));
    auto* probe = new CBallPlugInProbe;
    // The start angle has to be set before the plug-in is added, since adding it is what brings
    // the current angle to this value.
    probe->m_StartAngle = 90.0f;
    ball->AddPlugIn(probe, false, true);
    EXPECT_EQ(probe->m_Angle, 90.0f);
    // The probe sits 20 pixels from the ball's centre. As y grows downward, 90 degrees is straight
    // below the ball, at y 320.
    const CFPoint at = probe->CalculateCurrentProbePosition();
    EXPECT_NEAR(at.x, 300.0f, 1e-3f);
    EXPECT_NEAR(at.y, 320.0f, 1e-3f);
    // 2 pi x 20 x 360 / 360 / 60 pixels per step, outward along the radius at 90 degrees: down.
    const CFPoint spin = probe->CalculateProbeRotationalVelocityAsTranslational();
    EXPECT_NEAR(spin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.y, MM_2PI * 20.0f / 60.0f, 1e-4f);

    // At 360 degrees per second a step is 6 degrees, so 348 goes to 354 and then reaches 360,
    // which counts as 0.
    probe->m_Angle = 348.0f;
    probe->Update(nullptr);
    EXPECT_FLOAT_EQ(probe->m_Angle, 354.0f);
    probe->Update(nullptr);
    EXPECT_EQ(probe->m_Angle, 0.0f) << "reaching 360 starts again at 0";
    // A step is now 500 / 60, about 8.33 degrees, and would lead from 355 to 363.33. Wrapping
    // would leave 3.33, but the angle drops to exactly 0.
    probe->m_AngularVelocity = 500.0f;
    probe->m_Angle = 355.0f;
    probe->Update(nullptr);
    EXPECT_EQ(probe->m_Angle, 0.0f) << "set to 0, not wrapped";
}

TEST_F(SpecialWeaponsTest, ALaunchedProbeLeavesWithTheBallsAndItsOwnSpeedAndRemovesItself)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(2, 3), 1);
    auto* probe = new CBallPlugInProbe;
    ball->AddPlugIn(probe, false, true);
    // A launch that cannot make a shot answers false and leaves the probe on the ball, so a later
    // launch can still succeed.
    EXPECT_FALSE(probe->Launch()) << "no shot type";
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), probe);

    probe->m_pShotType = new CShotProbe;
    // Position and velocity are read before the launch, because a launch takes the plug-in off its
    // ball. The probe pointer is not used after that.
    const CFPoint from = probe->CalculateCurrentProbePosition();
    const CFPoint velocity = CFPoint(2, 3) + probe->CalculateProbeRotationalVelocityAsTranslational();
    EXPECT_TRUE(probe->Launch());
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    const std::vector<CShotProbe*> shots = ShotsOf<CShotProbe>();
    ASSERT_EQ(shots.size(), 1u);
    CLayeredSprite* sprite = shots[0]->GetOwnerSprite();
    EXPECT_EQ(sprite->m_Position, from);
    EXPECT_EQ(sprite->m_Velocity, velocity);
    EXPECT_EQ(shots[0]->GetPlayerIndex(), 1u);
    // The heading starts along the combined velocity, so the shot's thrust begins in the direction
    // in which it already flies.
    EXPECT_FLOAT_EQ(shots[0]->m_Heading, velocity.GetAngle0To2PI());
    EXPECT_FLOAT_EQ(sprite->m_Drag, 0.8f);
    EXPECT_FALSE(shots[0]->ShotFromShip());
}

TEST_F(SpecialWeaponsTest, TheProbeTypeArmsEveryBallAndTheShipReArmsABallThatTouchesIt)
{
    const unsigned int reload = CAudioArray::Instance()->Find("Multiply 8");
    auto* type = new CPowerUpProbe;
    // The type's plug-in and its shot type must both be set before the activation. The probes on
    // the balls come from them, and without a shot type a probe would not launch.
    type->m_pBallPlugIn = new CBallPlugInProbe;
    type->m_pBallPlugIn->m_pShotType = new CShotProbe;
    type->m_ProbeReloadSoundIndex = reload;
    const unsigned int index = Register(type, "Probe");
    CBallAI* first = AddBall(CFPoint(200, 300), CFPoint(0, 3), 0);
    CBallAI* second = AddBall(CFPoint(400, 300), CFPoint(0, 3), 1);

    // Ship 0 alone catches the power-up, yet both balls get a probe, whichever player they belong
    // to.
    CPowerUpBase::CActivateParams params(m_Ships[0]);
    type->ActivatePowerup(&params);
    EXPECT_NE(first->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_NE(second->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_EQ(Ship(0)->m_ProbePowerUp, index);
    EXPECT_EQ(Ship(1)->m_ProbePowerUp, index) << "every ship holds the type";
    EXPECT_EQ(Plays("Multiply 8"), 0u) << "a caught probe is no reload";

    // The ship's fire action launches the probes of its own balls.
    Ship(0)->Fire(m_Ships[0]);
    // The first ball belongs to player 0 and has lost its probe. The second belongs to player 1,
    // so ship 0's fire action leaves it armed.
    EXPECT_EQ(first->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_NE(second->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_EQ(ShotsOf<CShotProbe>().size(), 1u);

    // Touching the ship re-arms the ball, with the reload sound; an armed ball is left alone.
    Ship(0)->TryToCatchBall(m_Ships[0], first->GetOwnerSprite());
    EXPECT_NE(first->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_EQ(Plays("Multiply 8"), 1u);
    // This ball still carries its probe, so the touch adds no second one and the sound total stays
    // at 1.
    Ship(1)->TryToCatchBall(m_Ships[1], second->GetOwnerSprite());
    EXPECT_EQ(second->m_PlugIns.GetCount(), 1u);
    EXPECT_EQ(Plays("Multiply 8"), 1u);

    // A ship reset launches its balls' probes and forgets the type.
    Ship(1)->ResetShip(m_Ships[1], 1);
    EXPECT_EQ(second->HasPlugIn(CBallPlugInProbe::SGetClassInfo()), nullptr);
    EXPECT_EQ(Ship(1)->m_ProbePowerUp, CPlayerAI::kNone);
}

TEST_F(SpecialWeaponsTest, AProbeHomesOnItsShipAndWithoutOneDriftsAtReducedThrustUntilItDies)
{
    auto* probe = new CShotProbe;
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(500.0f, 300.0f);
    // Velocity and player have to be set before Initialize, which takes the heading from the
    // velocity. Since y grows downward, straight up is 270 degrees.
    sprite->m_Velocity = CFPoint(0.0f, -2.0f);  // heading straight up
    probe->SetShotByPlayerIndex(0);
    // At 3 radians per second the probe can turn 0.05 radians in a step. The ship lies further off
    // its course than that, so the first step turns by exactly the limit.
    probe->m_TurnSpeed = 3.0f;  // slow enough to see the limit
    probe->Initialize(sprite);
    EXPECT_FLOAT_EQ(probe->m_Heading, 270.0f * kDegree);

    StepShots();
    EXPECT_EQ(probe->GetTarget(), m_Ships[0]) << "its own player's ship, not ship 1";
    EXPECT_NEAR(probe->m_Heading, 270.0f * kDegree - 3.0f / 60.0f, 1e-5f) << "turns toward the ship, at most";
    const CFPoint thrust = sprite->m_Acceleration;
    EXPECT_NEAR(std::sqrt(thrust.x * thrust.x + thrust.y * thrust.y), 10.0f / 60.0f, 1e-5f);

    // Its ship gone from sight, it keeps its heading at 60 % thrust.
    m_Ships[0]->m_Flags &= ~CSprite::kVisible;
    const float heading = probe->m_Heading;
    StepShots();
    EXPECT_EQ(probe->GetTarget(), nullptr);
    EXPECT_EQ(probe->m_Heading, heading);
    EXPECT_NEAR(sprite->m_Acceleration.GetLength(), 0.6f * 10.0f / 60.0f, 1e-5f);

    // Below y 610 it goes.
    sprite->SetPosition(300.0f, 611.0f);
    StepShots();
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);

    // Held in the playfield, it lives 299 steps.
    auto* held = new CShotProbe;
    CLayeredSprite* heldSprite = new CLayeredSprite;
    heldSprite->SetPosition(300.0f, 300.0f);
    held->Initialize(heldSprite);
    unsigned int updates = 0;
    while (Data()->m_PlayerShots.GetCount() && updates < 400) {
        // Putting the probe back before each step keeps it away from the edges and from its end
        // near a ship, so only its age can remove it. The limit of 400 ends the loop if it never
        // does.
        heldSprite->SetPosition(300.0f, 300.0f);
        StepShots();
        ++updates;
    }
    EXPECT_EQ(updates, CShotProbe::kLifeSteps);
}

TEST_F(SpecialWeaponsTest, AProbeDestroysEveryBrickOnItsWayAndGoesOnAndNearItsShipItEnds)
{
    auto* probe = new CShotProbe;
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(200.0f, 400.0f);
    probe->SetShotByPlayerIndex(0);
    probe->Initialize(sprite);
    CHitBrick* first = AddBrick(CFPoint(200, 420));
    CHitBrick* second = AddBrick(CFPoint(200, 440));
    CHitBrick* passable = AddBrick(CFPoint(200, 460));
    passable->m_LetsPass = true;
    // The hits are called directly, one after the other, without moving the shot. The first two
    // bricks go and the probe is still not marked, so one shot can clear several bricks, while the
    // passable one is left standing.
    for (CHitBrick* brick : {first, second, passable})
        probe->HitBrick(brick);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(passable->IsDestroyed());
    EXPECT_FALSE(sprite->IsMarkedForDeletion());

    // Within 10 pixels above its ship's y it has arrived.
    sprite->SetPosition(200.0f, 551.0f);
    StepShots();
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
}

// ---- The ball laser ----

TEST_F(SpecialWeaponsTest, TheBallLaserFiresOnlyFromAMovingBallWithTheChanceDoublingPerLevel)
{
    // A velocity of 0.016 per step is 0.96 pixels per second, just under the limit of 1 for a
    // moving ball.
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, 0.016f), 1);
    auto* laser = new CBallPlugInBallLaser;
    ball->AddPlugIn(laser, false, true);
    EXPECT_FLOAT_EQ(laser->m_ChancePerStep, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(laser->m_SpeedPerStep, 500.0f / 60.0f);
    EXPECT_EQ(laser->m_ConeMinimum, 45.0f);
    EXPECT_EQ(laser->m_ConeMaximum, 315.0f);
    // The added lasers do not stay beside the first but raise its level: the chance goes from 1 /
    // 60 to 2 / 60 and then to 4 / 60. The pointer to the first one therefore stays good for the
    // rest of the test.
    ball->AddPlugIn(new CBallPlugInBallLaser, false, true);
    ball->AddPlugIn(new CBallPlugInBallLaser, false, true);
    EXPECT_FLOAT_EQ(laser->m_ChancePerStep, 4.0f / 60.0f);

    // Any chance of 1 or more fires on every step, so the absence of shots can only be due to the
    // slow ball. With the ball moving, 50 updates give exactly 50 shots.
    laser->m_ChancePerStep = 2.0f;  // certain
    for (int i = 0; i < 100; ++i)
        laser->Update(nullptr);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u) << "under 1 pixel per second is not moving";

    ball->GetOwnerSprite()->m_Velocity = CFPoint(0.0f, -4.0f);
    for (int i = 0; i < 50; ++i)
        laser->Update(nullptr);
    const std::vector<CShotBallLaser*> shots = ShotsOf<CShotBallLaser>();
    ASSERT_EQ(shots.size(), 50u);
    // The cone from 45 to 315 degrees is measured from the ball's own direction. Taking the
    // absolute angle folds both sides together, so a single lower bound of 45 degrees covers the
    // whole cone.
    for (CShotBallLaser* shot : shots) {
        const CFPoint v = shot->GetOwnerSprite()->m_Velocity;
        EXPECT_NEAR(v.GetLength(), 500.0f / 60.0f, 1e-3f);
        // Within 135 degrees either side of straight back (down): never within 45 of straight up.
        const float offCourse = std::fabs(CFPoint(0.0f, -1.0f).GetDeltaAngle(v));
        EXPECT_GE(offCourse, 45.0f * kDegree - 1e-3f);
        EXPECT_EQ(shot->GetPlayerIndex(), 1u);
    }

    // At 1/60 per step the seeded draws fire about once a second.
    Data()->m_PlayerShots.Destroy();
    laser->m_ChancePerStep = 1.0f / 60.0f;
    // A new seed makes this count independent of the draws used above. 600 steps at 1 / 60 give
    // about 10 shots on average, and the bounds of 3 to 24 leave wide room around that.
    NetRand.Seed(99);
    for (int i = 0; i < 600; ++i)
        laser->Update(nullptr);
    const unsigned int fired = Data()->m_PlayerShots.GetCount();
    EXPECT_GT(fired, 2u);
    EXPECT_LT(fired, 25u);
}

TEST_F(SpecialWeaponsTest, ABallLaserShotShowsTheFrameNearestItsDirectionAndGivesOneHit)
{
    const unsigned int art = CBallShipItemsScope::AddSequence("Laser Directions", 4, 4, 8);
    struct CCase {
        float degrees;
        unsigned int frame;
    };
    // The eight frames are 45 degrees apart and change halfway between two directions. So 22 still
    // rounds to frame 0 and 23 to frame 1, while 350 is nearest to a full turn and must come back
    // to frame 0 instead of 8.
    const CCase cases[] = {{0.0f, 0}, {22.0f, 0}, {23.0f, 1}, {90.0f, 2}, {180.0f, 4}, {337.0f, 7}, {350.0f, 0}};
    for (const CCase& c : cases) {
        auto* shot = new CShotBallLaser;
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(300.0f, 300.0f);
        CFPoint v(5.0f, 0.0f);
        v.Rotate(c.degrees * kDegree);
        shot->Initialize(sprite, art, v);
        EXPECT_EQ(sprite->GetLayer(0)->GetFrameIndex(), c.frame) << c.degrees;
        EXPECT_EQ(sprite->m_Velocity, v);
    }
    Data()->m_PlayerShots.Destroy();

    // Outside x 11 to 626 and y 10 to 600 it goes.
    const CFPoint places[] = {CFPoint(300, 300), CFPoint(10, 300), CFPoint(627, 300), CFPoint(300, 9),
                              CFPoint(300, 601)};
    // The entries match the places by index. After the middle, each place lies one pixel past a
    // different border: left, right, top and bottom.
    const bool kept[] = {true, false, false, false, false};
    for (unsigned int i = 0; i < 5; ++i) {
        auto* shot = new CShotBallLaser;
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(places[i]);
        shot->Initialize(sprite, art, CFPoint());
        // The update is called on the shot itself and not through the list, so the sprite is still
        // there afterwards to be asked whether it was marked.
        shot->Update(sprite, 0);
        EXPECT_EQ(!sprite->IsMarkedForDeletion(), kept[i]) << i;
    }
    Data()->m_PlayerShots.Destroy();

    auto* shot = new CShotBallLaser;
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(300.0f, 300.0f);
    shot->Initialize(sprite, art, CFPoint(3.0f, -4.0f));
    CHitBrick* passable = AddBrick(CFPoint(300, 300));
    passable->m_LetsPass = true;
    // A brick that lets the shot pass records no contact and does not use it up, so the same shot
    // can go on to hit the next brick.
    shot->HitBrick(passable);
    EXPECT_TRUE(passable->m_Contacts.empty());
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    CHitBrick* brick = AddBrick(CFPoint(300, 300));
    shot->HitBrick(brick);
    // The size is asserted because the next lines read the first entry. The contact is the shot's
    // direction reversed and scaled to length 1: (3, -4) is 5 long, which gives (-0.6, 0.8).
    ASSERT_EQ(brick->m_Contacts.size(), 1u);
    EXPECT_NEAR(brick->m_Contacts[0].x, -0.6f, 1e-6f);
    EXPECT_NEAR(brick->m_Contacts[0].y, 0.8f, 1e-6f);
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
}
