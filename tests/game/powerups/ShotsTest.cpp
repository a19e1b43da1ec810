// Shots, guns, ball plug-ins and the carrier power-ups: what each shot does to bricks and balls,
// the stingers' claims and turning, the guns' barrels, cooldown and recoil, the plug-ins' add,
// merge and replace rules, the plug-ins' art and trail, the accessory, plug-in, freeze, bumper
// and helper power-ups (and their types gone missing).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CallLogFrame.h"
#include "FatalCatcher.h"
#include "PolygonShapes.h"
#include "PowerUpTestSupport.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickPowerUps.h"
#include "game/core/BallAI.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/CarrierPowerUps.h"
#include "game/core/EffectSpriteAI.h"
#include "game/core/GameType.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/ShipPowerUps.h"
#include "object/ObjectArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Test kinds of the abstract plug-in records (their real kinds come with the ball effects).
class CTestFire : public CBallPlugInFireBall {
    // AddProperties is defined outside the class for this kind, though empty, because the macro
    // declares it. A new test kind needs both macros and that body, plus the constructor and
    // destructor pair that sets up and frees its properties.
    DECLARE_PERSISTENT_CLASS(CTestFire, CBallPlugInFireBall)
    CTestFire() { InitProperties(); }
    ~CTestFire() override { FreeProperties(); }
    // Counts merges: when a ball that already has this kind is given a second one, the first goes
    // from 0 to 1 while the ball's plug-in count stays the same.
    void IncrementLevel(CIncrementLevelParams*) override { ++m_Level; }
    unsigned int m_Level = 0;
};
IMPLEMENT_PERSISTENT_CLASS(CTestFire, 1.0f)
void CTestFire::AddProperties() {}

// Serves as the kind that gets replaced by the fire ball, and as the one that lifts a small ball's
// strength from 0.5 to 1.0.
class CTestRail : public CBallPlugInRailBall {
    DECLARE_PERSISTENT_CLASS(CTestRail, CBallPlugInRailBall)
    CTestRail() { InitProperties(); }
    ~CTestRail() override { FreeProperties(); }
};
IMPLEMENT_PERSISTENT_CLASS(CTestRail, 1.0f)
void CTestRail::AddProperties() {}

// Stays on the ball beside a fire ball, and leaves a small ball's strength at 0.5.
class CTestConverter : public CBallConverterBall {
    DECLARE_PERSISTENT_CLASS(CTestConverter, CBallConverterBall)
    CTestConverter() { InitProperties(); }
    ~CTestConverter() override { FreeProperties(); }
};
IMPLEMENT_PERSISTENT_CLASS(CTestConverter, 1.0f)
void CTestConverter::AddProperties() {}

class CTestProbe : public CBallPlugInProbe {
    DECLARE_PERSISTENT_CLASS(CTestProbe, CBallPlugInProbe)
    CTestProbe() { InitProperties(); }
    ~CTestProbe() override { FreeProperties(); }
};
IMPLEMENT_PERSISTENT_CLASS(CTestProbe, 1.0f)
void CTestProbe::AddProperties() {}

class CTestSight : public CPowerUpLaserSight {
    DECLARE_PERSISTENT_CLASS(CTestSight, CPowerUpLaserSight)
    CTestSight() { InitProperties(); }
    ~CTestSight() override { FreeProperties(); }
};
IMPLEMENT_PERSISTENT_CLASS(CTestSight, 1.0f)
void CTestSight::AddProperties() {}

// A Type1 kind whose reach is a key a level-up widens (as the lightning ball's), kept by clones.
class CTestReach : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CTestReach, CBallPlugInType1)
    CTestReach() { InitProperties(); }
    ~CTestReach() override { FreeProperties(); }
    void IncrementLevel(CIncrementLevelParams*) override
    {
        ++m_Level;
        m_Reach *= 2.0f;
    }
    float m_Reach = 10.0f;
    // Not declared in AddProperties, unlike m_Reach, so a clone starts again at 0 whatever level
    // its parent had reached.
    unsigned int m_Level = 0;
};
IMPLEMENT_PERSISTENT_CLASS(CTestReach, 1.0f)
void CTestReach::AddProperties() { Declare<CTestReach>().Float("Reach", &CTestReach::m_Reach).Default(10.0f); }

// Fixture for shots, guns and plug-ins. Its helpers put real objects into the playfield's lists,
// which own them from then on, so a pointer from Shoot or AddBrick must not be used once a step or
// a Destroy has removed its sprite.
class ShotsTest : public CPowerUpTest {
protected:
    // The base set-up must come first, because Data() goes through the playfield it makes.
    void SetUp() override
    {
        CPowerUpTest::SetUp();
        // A fixed seed gives the same random draws in each run, whichever tests ran before.
        NetRand.Seed(1234);
        // A global that outlives a test, so it is put back here as well as before each step.
        g_StingerMissileSearchedForTargetThisUpdate = false;
        // Only the bricks each test lays (the fixture's brick would be a target too).
        Data()->m_Bricks.Destroy();
        // The fixture's brick went with the list, so its pointer would dangle.
        m_pBrick = nullptr;
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }
    // The cast is unchecked: it relies on the AI of each fixture ship being a CPlayerAI.
    CPlayerAI* Ship(unsigned int i) { return static_cast<CPlayerAI*>(m_Ships[i]->GetAI()); }

    // Makes a shot of kind T at a place, as if fired by the given player. Nothing here adds the
    // sprite to m_PlayerShots, yet it is there by the time Initialize returns, so StepShots moves
    // it and the caller must not delete it.
    template <class T>
    T* Shoot(const CFPoint& at, unsigned int player = 0)
    {
        // Built as the constructor leaves it: the kinds' default art names shipped sequences this
        // folder lacks; the stinger starts almost at rest as its default says.
        auto* shot = new T;
        // The cast gives null for the other kinds, so their speed stays as constructed.
        if (auto* stinger = dynamic_cast<CShotStingerMissile*>(static_cast<CShotAI*>(shot)))
            stinger->m_ShotSpeed = 1.0f;
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(at);
        // The last position matches the start, so the shot does not seem to have travelled from
        // elsewhere before its first step.
        sprite->SetLastPosition(&at);
        shot->SetShotByPlayerIndex(player);
        shot->Initialize(sprite);
        return shot;
    }
    // Lays a brick that stands still until something pushes it. Bricks are appended, so
    // GetSprite(i) finds them in the order they were laid.
    CTestBoxBrick* AddBrick(const CFPoint& at)
    {
        auto* sprite = new CLayeredSprite;
        auto* brick = new CTestBoxBrick;
        brick->Initialize(sprite);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        Data()->m_Bricks.AddToEnd(sprite);
        return brick;
    }
    // One playfield step of the shots (the search flag cleared as the playfield does).
    void StepShots()
    {
        g_StingerMissileSearchedForTargetThisUpdate = false;
        Data()->m_PlayerShots.Update();
    }
    // Equips a ship with a gun that fires shotType, which may be null for a gun that fires no
    // shot. The test frees neither of them. Tests that want to fire at once set m_Cooldown to 0
    // before Use.
    template <class TGun>
    TGun* GiveGun(unsigned int ship, CShotAI* shotType)
    {
        auto* gun = new TGun;
        gun->ResetToDefault();
        // Set after ResetToDefault, so that the reset cannot undo it.
        gun->m_pShotType = shotType;
        Ship(ship)->SetAccessory(gun);
        gun->Initialize(m_Ships[ship]);
        return gun;
    }
    // The x offsets from the ship of the shots in the list, in firing order, then the list emptied.
    std::vector<int> FiredXs(unsigned int ship = 0)
    {
        std::vector<int> xs;
        CSpriteList& shots = Data()->m_PlayerShots;
        // Rounded to whole pixels so that the offsets can be compared exactly as integers.
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            xs.push_back(int(std::lrint(shots.GetSprite(i)->m_Position.x - m_Ships[ship]->m_Position.x)));
        // Emptied so that the next call reports the next volley alone. Pointers to these shots are
        // dead afterwards.
        shots.Destroy();
        return xs;
    }
};

// ---- Shots ----

TEST_F(ShotsTest, ALaserFiredByABrickNeverHitsThatBrickEvenWhileOverlapping)
{
    CTestBoxBrick* gun = AddBrick(CFPoint(300, 200));
    auto* laser = Shoot<CShotGunLaser>(CFPoint(300, 200), CShotAI::kShotByBrick);
    laser->SetBrickToIgnore(gun);
    laser->HitBrick(gun);
    EXPECT_FALSE(gun->IsDestroyed());
    EXPECT_FALSE(laser->GetOwnerSprite()->IsMarkedForDeletion());

    // A second brick shows that the laser does work and that the exemption covers one brick, not
    // bricks in general.
    CTestBoxBrick* other = AddBrick(CFPoint(300, 150));
    laser->HitBrick(other);
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_TRUE(laser->GetOwnerSprite()->IsMarkedForDeletion());
}

TEST_F(ShotsTest, ABrickThatLetsHittersPassKeepsEveryShotKind)
{
    CTestBoxBrick* brick = AddBrick(CFPoint(300, 200));
    brick->m_LetsPass = true;
    // The order matters: fromShip below is matched to these shots by index, with the splitter
    // last.
    std::vector<CShotAI*> shots = {
        Shoot<CShotGunLaser>(CFPoint(300, 200)), Shoot<CShotBigGunMissile>(CFPoint(300, 200)),
        Shoot<CShotStingerMissile>(CFPoint(300, 200)), Shoot<CShotGunBallSplitter>(CFPoint(300, 200))};
    for (CShotAI* shot : shots) {
        shot->HitBrick(brick);
        EXPECT_FALSE(shot->GetOwnerSprite()->IsMarkedForDeletion()) << shot->GetClassInfo()->GetClassName();
    }
    EXPECT_FALSE(brick->IsDestroyed());
    // Checks the splitter's bolt above all, which would otherwise leave the brick standing but
    // give it a push.
    EXPECT_EQ(brick->GetVelocity(), CFPoint());
    // The ship's three guns fire from the ship; the splitter's shot is not counted.
    const bool fromShip[] = {true, true, true, false};
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i]->ShotFromShip(), fromShip[i]) << shots[i]->GetClassInfo()->GetClassName();
}

TEST_F(ShotsTest, MissilesPassBallsAndLasersOnlyWhileShotsDoNotHitBalls)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(3, 0));
    auto* missile = Shoot<CShotBigGunMissile>(CFPoint(300, 300));
    missile->HitBall(ball);
    EXPECT_FALSE(missile->GetOwnerSprite()->IsMarkedForDeletion());
    EXPECT_EQ(ball->GetOwnerSprite()->m_Velocity, CFPoint(3, 0));

    auto* laser = Shoot<CShotGunLaser>(CFPoint(300, 300));
    laser->HitBall(ball);
    EXPECT_FALSE(laser->GetOwnerSprite()->IsMarkedForDeletion());
    // Same laser, same ball, same place: the flag alone makes the difference between passing
    // through and being used up.
    laser->m_ShotsHitBall = true;
    laser->HitBall(ball);
    EXPECT_TRUE(laser->GetOwnerSprite()->IsMarkedForDeletion());
}

TEST_F(ShotsTest, ASplitterBoltOfOneDeflectsAndOfThreeMakesThreeSmallBalls)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(3, 0));
    // The split count includes the ball that is hit, so 1 adds no ball and 3 adds two. A large
    // ball becomes small in both cases.
    auto* bolt = Shoot<CShotGunBallSplitter>(CFPoint(300, 305));
    bolt->m_LargeSplitCount = 1;
    bolt->HitBall(ball);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 1u);
    EXPECT_TRUE(ball->m_SmallMode);
    EXPECT_TRUE(bolt->GetOwnerSprite()->IsMarkedForDeletion());

    CBallAI* large = AddBall(CFPoint(200, 300), CFPoint(0, -3));
    auto* splitter = Shoot<CShotGunBallSplitter>(CFPoint(200, 305));
    splitter->m_LargeSplitCount = 3;
    splitter->HitBall(large);
    EXPECT_TRUE(large->m_SmallMode);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), 4u);  // the first ball, the split one and its two copies
}

// The counterpart of the laser, which destroys the same kind of brick with one hit.
TEST_F(ShotsTest, ABrickHitByASplitterBoltIsPushedNotDamaged)
{
    CTestBoxBrick* brick = AddBrick(CFPoint(300, 200));
    auto* bolt = Shoot<CShotGunBallSplitter>(CFPoint(300, 200));
    bolt->HitBrick(brick);
    EXPECT_FALSE(brick->IsDestroyed());
    EXPECT_NE(brick->GetVelocity(), CFPoint());
    EXPECT_TRUE(bolt->GetOwnerSprite()->IsMarkedForDeletion());
}

TEST_F(ShotsTest, AShotTimesOutAfter1800Steps)
{
    auto* laser = Shoot<CShotGunLaser>(CFPoint(300, 500));
    laser->GetOwnerSprite()->m_Velocity = CFPoint();
    // With no speed the shot can neither leave the screen nor reach anything, so the time-out is
    // the one thing left to remove it.
    laser->m_ShotSpeed = 0.0f;
    CSprite* sprite = laser->GetOwnerSprite();
    sprite->m_Velocity = CFPoint();
    EXPECT_EQ(sprite->m_TimeOut, CShotAI::kTimeOutSteps);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 1u);
    // One step more than the time-out of 1800, which is 30 seconds at 60 steps a second, so that
    // the update which deletes the sprite has run too.
    for (unsigned int i = 0; i < CShotAI::kTimeOutSteps + 1; ++i)
        StepShots();
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
}

TEST_F(ShotsTest, TwoStingersNeverClaimOneBrickAndTheClaimEndsWithTheFirst)
{
    CTestBoxBrick* brick = AddBrick(CFPoint(300, 200));
    // Made first, so it comes first in the list and gets the claim when both want the same brick.
    auto* first = Shoot<CShotStingerMissile>(CFPoint(300, 400));
    auto* second = Shoot<CShotStingerMissile>(CFPoint(320, 400));
    StepShots();
    EXPECT_EQ(first->GetTarget(), brick->GetOwnerSprite());
    EXPECT_EQ(GetTargetedByCount(brick), 1);
    // Gives the second stinger several more updates in which it could wrongly take the claimed
    // brick.
    for (int i = 0; i < 6; ++i)
        StepShots();
    EXPECT_EQ(second->GetTarget(), nullptr);
    EXPECT_EQ(GetTargetedByCount(brick), 1);

    // The mark takes effect in the next step, which also releases the claim. From then on the
    // first pointer must not be used.
    first->GetOwnerSprite()->MarkForDeletion();
    StepShots();
    EXPECT_EQ(GetTargetedByCount(brick), 0);
    // The step that removed the first stinger ended with no claim at all, so the second needs some
    // further updates to search again and find the brick free.
    for (int i = 0; i < 6; ++i)
        StepShots();
    EXPECT_EQ(second->GetTarget(), brick->GetOwnerSprite());
    // A deleted brick turns the claim to null.
    Data()->m_Bricks.Destroy();
    // The stinger itself is still alive here, so its target must read as null and not as a pointer
    // to the deleted sprite.
    EXPECT_EQ(second->GetTarget(), nullptr);
}

TEST_F(ShotsTest, AStingerTurnsAtMostTurnSpeedPerStep)
{
    AddBrick(CFPoint(50, 400));  // behind and to the left: a long turn
    auto* stinger = Shoot<CShotStingerMissile>(CFPoint(500, 400));
    // The turn speed is in radians per second and a step is a sixtieth of one: 8.33 degrees a step
    // is 500 degrees a second.
    const float most = stinger->m_TurnSpeed / 60.0f;
    EXPECT_NEAR(most * 180.0f / MM_PI, 8.33f, 0.01f);
    float heading = stinger->m_Heading;
    for (int i = 0; i < 20; ++i) {
        StepShots();
        float turn = std::fabs(stinger->m_Heading - heading);
        // Headings wrap at a full circle, so the shorter way round is taken. Going from 0.05 to
        // 6.25 looks like a turn of 6.2, but is really one of about 0.083.
        turn = std::min(turn, MM_2PI - turn);
        EXPECT_LE(turn, most + 1e-5f);
        heading = stinger->m_Heading;
    }
    // Without a target the stinger would have no reason to turn, and the limit checked in the loop
    // would hold without proving anything.
    EXPECT_NE(stinger->GetTarget(), nullptr);
}

TEST_F(ShotsTest, AStingerWithoutTargetFliesAtReducedThrustAndDies)
{
    auto* stinger = Shoot<CShotStingerMissile>(CFPoint(300, 590));
    StepShots();
    EXPECT_EQ(stinger->GetTarget(), nullptr);
    // Six tenths of a thrust of 50, shared over 60 steps, is 0.5 a step. It is negative because y
    // grows downwards and the missile flies up.
    EXPECT_NEAR(stinger->GetOwnerSprite()->m_Acceleration.y, -0.6f * 50.0f / 60.0f, 1e-5f);
    // Held in place, it dies on its 300th update.
    unsigned int updates = 1;
    // The count starts at 1 for the step already made above. The bound of 400 ends the loop if the
    // missile never dies.
    while (Data()->m_PlayerShots.GetCount() != 0 && updates < 400) {
        // Put back before each step, since the thrust would otherwise carry it off the top edge
        // before its life is over. The sprite is fetched from the list each time because the last
        // step may have deleted it.
        Data()->m_PlayerShots.GetSprite(0)->SetPosition(300.0f, 590.0f);
        StepShots();
        ++updates;
    }
    EXPECT_EQ(updates, CShotStingerMissile::kLifeSteps);

    // Above the top edge it goes at once.
    Shoot<CShotStingerMissile>(CFPoint(300, -1));
    StepShots();
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
}

// ---- Guns ----

TEST_F(ShotsTest, TheRightBarrelFiresFirstThenLeftThenRightAndBothAfterALevelUp)
{
    auto* laser = new CShotGunLaser;
    laser->ResetToDefault();
    CAccessoryGunLaser* gun = GiveGun<CAccessoryGunLaser>(0, laser);
    // One trigger pull: clearing the cooldown afterwards lets the next pull fire without waiting,
    // and FiredXs returns this volley alone.
    const auto fire = [&] {
        gun->Use();
        gun->m_Cooldown = 0;
        return FiredXs();
    };
    gun->m_Cooldown = 0;
    EXPECT_EQ(fire(), std::vector<int>({33}));
    EXPECT_EQ(fire(), std::vector<int>({-33}));
    EXPECT_EQ(fire(), std::vector<int>({33}));
    // The first level-up switches from alternating to both barrels. Later ones add barrels that
    // divide the 66 pixels between the outer two evenly: one sits at 0, two at 11 either side
    // (steps of 22), three at 16.5 either side and 0 (steps of 16.5), which shows as 16.
    gun->IncrementLevel();
    EXPECT_EQ(fire(), std::vector<int>({-33, 33}));
    gun->IncrementLevel();
    EXPECT_EQ(fire(), std::vector<int>({-33, 33, 0}));
    gun->IncrementLevel();
    EXPECT_EQ(fire(), std::vector<int>({-33, 33, -11, 11}));
    gun->IncrementLevel();
    EXPECT_EQ(fire(), std::vector<int>({-33, 33, -16, 0, 16}));
    for (int i = 0; i < 20; ++i)
        gun->IncrementLevel();
    // The 2 stands for the outer barrels, which m_ExtraBarrels leaves out. Twenty more level-ups
    // run well past the maximum, so the count must have stopped there.
    EXPECT_EQ(gun->m_ExtraBarrels + 2, gun->m_MaximumNumberOfGuns);
}

TEST_F(ShotsTest, TheCooldownIsRintOf60TimesTheTimeAndZeroFiresEveryStep)
{
    auto* laser = new CShotGunLaser;
    laser->ResetToDefault();
    CAccessoryGunLaser* gun = GiveGun<CAccessoryGunLaser>(0, laser);
    gun->m_Cooldown = 0;
    gun->Use();
    // Nine steps correspond to a minimum time of about 0.15 seconds: 60 * 0.15 = 9.
    EXPECT_EQ(gun->m_Cooldown, 9u);
    unsigned int firings = 1;
    // Each Update takes one step off the cooldown before Use tries again. Steps 1 to 8 leave 8
    // down to 1 and nothing fires; step 9 reaches 0 and the gun fires. The shots are not stepped
    // here, so the list can only grow.
    for (int step = 1; step <= 9; ++step) {
        gun->Update(0.5f);
        const unsigned int before = Data()->m_PlayerShots.GetCount();
        gun->Use();
        firings += Data()->m_PlayerShots.GetCount() > before ? 1 : 0;
    }
    EXPECT_EQ(firings, 2u);  // again in step 9

    gun->m_MinTimeBetweenShots = 0.0f;
    gun->m_Cooldown = 0;
    // Called for its side effect: it throws away the two shots from the first half, so that the
    // count below covers the five new ones.
    FiredXs();
    for (int step = 0; step < 5; ++step) {
        gun->Use();
        gun->Update(0.5f);
    }
    EXPECT_EQ(FiredXs().size(), 5u);
}

TEST_F(ShotsTest, RecoilRecoversAndANegativeRecoilStaysUp)
{
    CAccessoryGunLaser* gun = GiveGun<CAccessoryGunLaser>(0, nullptr);
    // The right barrel is the one to watch because a new gun fires it first.
    CSpriteLayer* right = m_Ships[0]->GetLayer(CPlayerAI::eGunRecoilRightLayer);
    ASSERT_NE(right, nullptr);
    gun->m_Cooldown = 0;
    gun->Use();  // no shot type: recoil, sound and cooldown still happen
    EXPECT_FLOAT_EQ(right->m_FloatOffset.y, 3.5f);
    // The layer is drawn at whole pixels, so the half pixel of 3.5 is dropped, while the float
    // offset keeps it for the recovery.
    EXPECT_EQ(right->m_PixelOffset.y, 3);
    for (int i = 0; i < 30; ++i)
        gun->Update(0.5f);
    EXPECT_FLOAT_EQ(right->m_FloatOffset.y, 0.0f);

    // The right barrel fired last, so the next pull is the left one and a second is needed to kick
    // the right layer again. Recovery brings a positive offset back to 0 but leaves a negative one
    // alone, even after 100 updates.
    gun->m_RecoilDistance = -2.0f;
    gun->m_Cooldown = 0;
    gun->Use();  // left barrel
    gun->m_Cooldown = 0;
    gun->Use();  // right barrel
    for (int i = 0; i < 100; ++i)
        gun->Update(0.5f);
    EXPECT_FLOAT_EQ(right->m_FloatOffset.y, -2.0f);
    // Taking the gun away must hide its barrel layer as well. The gun pointer is not used after
    // this.
    Ship(0)->SetAccessory(nullptr);
    EXPECT_FALSE(right->IsVisible());
}

// There is nothing to compare: the test passes if firing, updating and levelling up all return on
// a sprite with no layers.
TEST_F(ShotsTest, EveryGunPathCopesWithAShipWithoutBarrelLayers)
{
    auto* bare = new CLayeredSprite;
    bare->SetPosition(300.0f, 560.0f);
    auto* gun = new CAccessoryGunLaser;
    gun->ResetToDefault();
    gun->Initialize(bare);
    gun->m_Cooldown = 0;
    gun->Use();
    gun->Update(0.5f);
    gun->IncrementLevel();
    // Neither object was handed to a ship or a list, so both are freed here, the gun before the
    // sprite it was initialized on.
    delete gun;
    delete bare;
}

TEST_F(ShotsTest, TheStingerLauncherAddsMissilesPerBarrelAfterItsFirstLevelUp)
{
    auto* stinger = new CShotStingerMissile;
    CAccessoryStingerMissileGun* gun = GiveGun<CAccessoryStingerMissileGun>(0, stinger);
    // The first level-up brings both barrels, the second a second missile from each, the third a
    // third. Unlike the laser's extra barrels, the added missiles start at the same two places,
    // giving 2 x 2 = 4 shots and then 2 x 3 = 6.
    gun->IncrementLevel();
    gun->IncrementLevel();
    gun->m_Cooldown = 0;
    gun->Use();
    EXPECT_EQ(FiredXs(), std::vector<int>({-33, -33, 33, 33}));
    gun->IncrementLevel();
    gun->m_Cooldown = 0;
    gun->Use();
    EXPECT_EQ(FiredXs().size(), 6u);
}

TEST_F(ShotsTest, ASecondBallSplitterPowerUpLevelsTheGunUp)
{
    auto* type = new CPowerUpGunBallSplitter;
    type->ResetToDefault();
    type->m_pBallSplitterGun = new CAccessoryGunBallSplitter;
    type->m_pBallSplitterGun->ResetToDefault();
    type->ActivateShipPortionOfPowerup(m_Ships[0]);
    auto* gun = dynamic_cast<CAccessoryGunBallSplitter*>(Ship(0)->GetAccessory());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_FiringMode, unsigned(CAccessoryGunBasicDual::eRightNext));
    type->ActivateShipPortionOfPowerup(m_Ships[0]);
    // The same gun object must still be there: the second power-up changes its firing mode and
    // does not put a new gun in its place.
    EXPECT_EQ(Ship(0)->GetAccessory(), gun);
    EXPECT_EQ(gun->m_FiringMode, unsigned(CAccessoryGunBasicDual::eBoth));
    gun->m_Cooldown = 0;
    gun->Use();  // no shot type: only the two bolts
    EXPECT_EQ(FiredXs(), std::vector<int>({-33, 33}));
    // This type was never put in the registry, so the test has to free it.
    delete type;
}

// ---- Ball plug-ins ----

TEST_F(ShotsTest, Type1KindsReplaceEachOtherAndASecondOfOneKindLevelsUp)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    ball->AddPlugIn(new CTestRail, false, true);
    ball->AddPlugIn(new CTestConverter, false, true);
    ball->AddPlugIn(new CTestSight, false, true);
    ball->AddPlugIn(new CTestProbe, false, true);
    auto* fire = new CTestFire;
    ball->AddPlugIn(fire, false, true);
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInRailBall::SGetClassInfo()), nullptr);
    // Five kinds were added and four remain. The fire ball took over the rail ball's place at
    // index 0, while the converter, the sight and the probe stayed.
    EXPECT_EQ(ball->m_PlugIns.GetCount(), 4u);
    EXPECT_EQ(ball->m_PlugIns[0], fire);
    ball->AddPlugIn(new CTestFire, false, true);
    EXPECT_EQ(ball->m_PlugIns.GetCount(), 4u);
    EXPECT_EQ(fire->m_Level, 1u);
}

TEST_F(ShotsTest, ASmallBallHitsFullyOnlyWithAOneHitKind)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    ball->EnableSmallMode();
    EXPECT_FLOAT_EQ(ball->GetHitterStrength(), 0.5f);
    ball->AddPlugIn(new CTestConverter, false, true);
    EXPECT_FLOAT_EQ(ball->GetHitterStrength(), 0.5f);
    ball->AddPlugIn(new CTestRail, false, true);
    EXPECT_FLOAT_EQ(ball->GetHitterStrength(), 1.0f);
}

TEST_F(ShotsTest, ASplitBallKeepsItsParentsWidenedReachAtLevelZero)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    // The second add merges into the first, so the parent stands at level 1 with a reach of 10 * 2
    // = 20 before it splits.
    ball->AddPlugIn(new CTestReach, false, true);
    ball->AddPlugIn(new CTestReach, false, true);
    // The 2 is the total number of balls wanted, so one copy is made, and it is appended at index
    // 1.
    ball->Multiply(2, 0, 0, MM_2PI, 0.0f);
    ASSERT_EQ(Data()->m_BallListA.GetCount(), 2u);
    auto* copy = dynamic_cast<CBallAI*>(Data()->m_BallListA.GetSprite(1)->GetAI());
    ASSERT_NE(copy, nullptr);
    auto* reach = dynamic_cast<CTestReach*>(copy->HasPlugIn(CTestReach::SGetClassInfo()));
    ASSERT_NE(reach, nullptr);
    EXPECT_FLOAT_EQ(reach->m_Reach, 20.0f);
    EXPECT_EQ(reach->m_Level, 0u);
}

TEST_F(ShotsTest, AType1KindTrailsOnlyAMovingBallAndShowsItsArtOnlyInSinglePlayer)
{
    const unsigned int spark = CBallShipItemsScope::AddSequence("Trail Spark", 4, 4);
    const unsigned int overlay = CBallShipItemsScope::AddSequence("Fire Overlay", 24, 24);
    const unsigned int primary = CBallShipItemsScope::AddSequence("Fire Ball", 16, 16);
    auto* trail = new CParticleGeneratorInfo;
    trail->ResetToDefault();
    trail->m_Particles = 4;
    // The array of particle types is sized through its property, and must have its one entry
    // before index 0 is written below.
    static_cast<const CObjectArrayProperty*>(CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Particle Types"))
        ->SetCount(AsInstanceData(trail), 1);
    trail->m_pParticleTypes[0].m_ParticleType = spark;
    trail->m_pParticleTypes[0].m_Weight = 1;
    const unsigned int generator = ParticleGeneratorInfoList.AddObjectToList(trail, CJString("Fire Trail"));

    CGameType* type = CGameType::Active();
    ASSERT_NE(type, nullptr);
    struct CCase {
        unsigned int players;
        bool stopped;
        unsigned int sparks;  // spawned by one update
        bool art;             // overlay drawn and primary art shown
    };
    // The two conditions are independent: the sparks depend on whether the ball moves, the art on
    // the number of players. All four combinations are tried so that one cannot hide behind the
    // other.
    const CCase cases[] = {{1, false, 4, true}, {1, true, 0, true}, {2, false, 4, false}, {2, true, 0, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, stopped " << c.stopped);
        type->m_MaximumPlayers = c.players;
        // A fresh ball for each case, so that no plug-in or changed art carries over from the one
        // before.
        Data()->m_BallListA.Destroy();
        CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(2, -3));
        ball->m_Stopped = c.stopped;
        CSpriteLayer* layer = ball->GetOwnerSprite()->GetLayer(0);
        ASSERT_NE(layer, nullptr);
        // Read before the plug-in is added, because adding it may swap the layer's sequence.
        CSequence* plainArt = layer->GetSequence();
        auto* fire = new CTestFire;
        fire->m_ParticleGenerator = generator;
        fire->m_OverlaySequence = overlay;
        fire->m_PrimarySequence = primary;
        ball->AddPlugIn(fire, false, true);
        EXPECT_EQ(layer->GetSequence(), c.art ? GetSequenceListItem(primary) : plainArt);

        // Sparks of earlier cases may still be counted, so the difference is compared and not the
        // total.
        const unsigned int before = CEffectSpriteAI::s_SpriteCount;
        ball->UpdatePlugIns();
        EXPECT_EQ(CEffectSpriteAI::s_SpriteCount - before, c.sparks);

        CCallLogFrame frame(640, 480);
        CBallPlugIn::CDrawParams draw;
        draw.m_pFrame = &frame;
        fire->Draw(&draw);
        EXPECT_EQ(frame.CallsOf("Blit").size(), c.art ? 1u : 0u);
    }
    // Clears the sparks these cases left in the playfield's effect lists.
    for (CSpriteList& effects : m_Playfield->m_EffectSpriteLists)
        effects.Destroy();
}

// ---- Carrier power-ups ----

TEST_F(ShotsTest, TheSameGunTwiceLevelsUpAndAnotherGunReplaces)
{
    auto* laserType = new CPowerUpAddAccessoryToShip;
    laserType->ResetToDefault();
    laserType->m_pShipAccessory = new CAccessoryGunLaser;
    laserType->m_pShipAccessory->ResetToDefault();
    auto* bigType = new CPowerUpAddAccessoryToShip;
    bigType->ResetToDefault();
    bigType->m_pShipAccessory = new CAccessoryBigGun;
    bigType->m_pShipAccessory->ResetToDefault();

    laserType->ActivateShipPortionOfPowerup(m_Ships[0]);
    CShipAccessory* first = Ship(0)->GetAccessory();
    ASSERT_NE(first, nullptr);
    laserType->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_EQ(Ship(0)->GetAccessory(), first);
    // The firing mode shows the level-up: the first pick-up leaves the gun alternating, the second
    // makes it fire both barrels.
    EXPECT_EQ(static_cast<CAccessoryGunBasicDual*>(first)->m_FiringMode, unsigned(CAccessoryGunBasicDual::eBoth));
    bigType->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_NE(dynamic_cast<CAccessoryBigGun*>(Ship(0)->GetAccessory()), nullptr);
    delete laserType;
    delete bigType;
}

TEST_F(ShotsTest, APlugInThroughAnInstantBrickGoesOnlyToTheHittingBall)
{
    CBallAI* hitter = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    CBallAI* other = AddBall(CFPoint(200, 300), CFPoint(0, -3));
    auto* type = new CPowerUpAddPlugInToBall;
    type->ResetToDefault();
    type->m_pPlugIn = new CTestFire;
    // There is no ship here, so the instant ball is the sole receiver the activation can use.
    CPowerUpBase::CActivateParams params(nullptr);
    params.m_pInstantBall = hitter;
    params.m_Silent = true;
    type->ActivatePowerup(&params);
    EXPECT_NE(hitter->HasPlugIn(CTestFire::SGetClassInfo()), nullptr);
    EXPECT_EQ(other->HasPlugIn(CTestFire::SGetClassInfo()), nullptr);

    // Caught: every ball; the one that has it levels up.
    CPowerUpBase::CActivateParams caught(m_Ships[0]);
    caught.m_Silent = true;
    type->ActivatePowerup(&caught);
    // One plug-in at level 1 means that the hitter's own was levelled up and no second one was
    // added beside it.
    EXPECT_EQ(hitter->m_PlugIns.GetCount(), 1u);
    EXPECT_EQ(static_cast<CTestFire*>(hitter->m_PlugIns[0])->m_Level, 1u);
    EXPECT_NE(other->HasPlugIn(CTestFire::SGetClassInfo()), nullptr);
    delete type;
}

TEST_F(ShotsTest, AFreezeAfterTheRoundIsCompleteGivesOnlyTheFeedback)
{
    auto* freeze = new CPowerUpFreeze;
    freeze->ResetToDefault();
    CPowerUpTypeArray::Instance()->AddObjectToList(freeze, CJString("Freeze"));
    m_Playfield->m_RoundIsOver = true;
    freeze->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_FALSE(Ship(0)->IsFrozen());
    // The same call with the flag cleared does freeze the ship, so it was the finished round that
    // held it back above.
    m_Playfield->m_RoundIsOver = false;
    freeze->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_TRUE(Ship(0)->IsFrozen());
}

TEST_F(ShotsTest, APlugInThroughAnInstantPowerUpBrickGoesOnlyToTheBallThatEntersIt)
{
    CBallAI* hitter = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    CBallAI* other = AddBall(CFPoint(200, 300), CFPoint(0, -3));
    auto* type = new CPowerUpAddPlugInToBall;
    type->ResetToDefault();
    type->m_pPlugIn = new CTestFire;
    // The brick refers to its power-up by index, so the type has to be in the registry, which then
    // owns it.
    const unsigned int index = CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString("Fire Ball"));

    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(300.0f, 300.0f);
    auto* gate = new CBrickInstantPowerUp;
    gate->Initialize(sprite);
    Data()->m_Bricks.AddToEnd(sprite);
    gate->m_PowerUp = index;
    gate->m_MaximumUses = 0;
    // The brick reports damage and not destruction, so it is still there after giving its
    // power-up.
    EXPECT_EQ(gate->WasHitByHitter(hitter, CFPoint(300, 300)), unsigned(CBrickBase::eDamaged));
    EXPECT_NE(hitter->HasPlugIn(CTestFire::SGetClassInfo()), nullptr);
    EXPECT_EQ(other->HasPlugIn(CTestFire::SGetClassInfo()), nullptr);
    EXPECT_EQ(Ship(0)->GetAccessory(), nullptr);
}

TEST_F(ShotsTest, OneBumperWhateverTheShipsAndHelpersOnlyForAShipWithout)
{
    auto* sheet = new CBrickStyleSheetNormal;
    sheet->m_CollisionPoly = MakeBox(30.0f, 5.0f);
    const unsigned int style = CBrickStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Test Bumper"));

    auto* bumper = new CPowerUpSaftyBumper;
    bumper->ResetToDefault();
    bumper->m_BrickToSpawn = style;
    CPowerUpTypeArray::Instance()->AddObjectToList(bumper, CJString("Safety Bumper"));
    CPowerUpBase::CActivateParams both(nullptr);
    both.m_ApplyToAllShips = true;
    both.m_Silent = true;
    bumper->ActivatePowerup(&both);
    // The activation filled in both ships itself, so the single brick below is not due to a short
    // list of targets.
    EXPECT_EQ(both.m_Ships.GetCount(), 2u);
    ASSERT_EQ(Data()->m_Bricks.GetCount(), 1u);
    const CFPoint at = Data()->m_Bricks.GetSprite(0)->m_Position;
    EXPECT_FLOAT_EQ(at.x, CPowerUpSaftyBumper::kSpawnX);
    EXPECT_LE(at.y, CPowerUpSaftyBumper::kSpawnY);

    auto* helper = new CPowerUpShipHelper;
    helper->ResetToDefault();
    helper->m_BrickToSpawn = style;
    helper->m_ShipOffset = CPoint(45, 4);
    CPowerUpTypeArray::Instance()->AddObjectToList(helper, CJString("Ship Helper"));
    helper->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_TRUE(Ship(0)->GetIsShipHelperEnabled());
    // The bumper and two helpers, one on either side of the ship, make 3. The second ship's pair
    // makes 5.
    EXPECT_EQ(Data()->m_Bricks.GetCount(), 3u);
    helper->ActivateShipPortionOfPowerup(m_Ships[0]);
    EXPECT_EQ(Data()->m_Bricks.GetCount(), 3u) << "a ship with helpers gets none";
    helper->ActivateShipPortionOfPowerup(m_Ships[1]);
    EXPECT_EQ(Data()->m_Bricks.GetCount(), 5u) << "the other ship gets its own";
    // Helpers are placed from the ship's drawn position in whole pixels, left one first. Index 0
    // is the bumper, so they are at 1 and 2.
    const CPoint ship = m_Ships[0]->m_DrawnPosition;
    EXPECT_EQ(Data()->m_Bricks.GetSprite(1)->m_Position, CFPoint(float(ship.x - 45), float(ship.y + 4)));
    EXPECT_EQ(Data()->m_Bricks.GetSprite(2)->m_Position, CFPoint(float(ship.x + 45), float(ship.y + 4)));
}

TEST_F(ShotsTest, AMissingFreezeOrShipHelperTypeIsAbsent)
{
    auto* sheet = new CBrickStyleSheetNormal;
    sheet->m_CollisionPoly = MakeBox(10.0f, 5.0f);
    const unsigned int style = CBrickStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Test Helper"));
    auto* helper = new CPowerUpShipHelper;
    helper->ResetToDefault();
    helper->m_BrickToSpawn = style;
    helper->m_ShipOffset = CPoint(45, 0);
    CPowerUpTypeArray::Instance()->AddObjectToList(helper, CJString("Ship Helper"));
    helper->ActivateShipPortionOfPowerup(m_Ships[0]);
    ASSERT_TRUE(Ship(0)->GetIsShipHelperEnabled());
    // Index 0 is the left helper here, as no bumper was laid before it.
    const CFPoint left = Data()->m_Bricks.GetSprite(0)->m_Position;

    auto* freeze = new CPowerUpFreeze;
    freeze->ResetToDefault();
    // About 6 steps at 60 a second, so the 10 updates below outlast the freeze.
    freeze->m_SecondsToFreeze = 0.1f;
    CPowerUpTypeArray::Instance()->AddObjectToList(freeze, CJString("Freeze"));
    Ship(1)->FreezeShip();
    ASSERT_TRUE(Ship(1)->IsFrozen());

    // The registry loses both; then "Freeze" names a type of another class.
    CPowerUpTypeArray::Instance()->RemoveAll();
    AddType("!None", "");
    // Taken after the freeze has begun, so that a bonus paid when it ends would show up as a
    // difference.
    const int score = Score(1);
    // A missing type could end the program through a fatal error. Caught here, it becomes a failed
    // check that shows its message.
    const FatalResult result = CatchFatal([&] {
        EXPECT_EQ(GetShipHelperType(), nullptr);
        EXPECT_EQ(GetFreezeType(), nullptr);
        // Moving the ship gives the helpers something to follow, without which their staying put
        // would prove nothing.
        m_Ships[0]->SetPosition(420.0f, 560.0f);
        for (int i = 0; i < 10; ++i)
            Data()->m_PlayerShips.Update();
        EXPECT_FALSE(Ship(1)->IsFrozen()) << "the freeze still ends";
        AddType("Freeze", "Freeze");
        // The name is found again, but it belongs to a CRecordingPowerUp, so the lookup has to
        // check the class and still answer null.
        EXPECT_EQ(GetFreezeType(), nullptr);
        Ship(0)->FreezeShip();
        EXPECT_FALSE(Ship(0)->IsFrozen());
    });
    EXPECT_FALSE(result.exited) << result.output;
    EXPECT_EQ(Score(1), score) << "no bonus without the type";
    EXPECT_TRUE(Ship(0)->GetIsShipHelperEnabled());
    EXPECT_EQ(Data()->m_Bricks.GetSprite(0)->m_Position, left) << "helpers stay put without their type";
}
