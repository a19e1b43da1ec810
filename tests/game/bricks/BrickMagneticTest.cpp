// Magnetic bricks: switching on and off, two of one group flying together and destroying each
// other, two of different groups flying apart through bricks to the edge, and a lone magnet that
// destroys itself.
#include <gtest/gtest.h>

#include <string>

#include "BrickTestSupport.h"
#include "game/core/LayeredSprite.h"

namespace {

// Builds the text of one magnetic style sheet. The sheets differ in nothing but the group name, so
// both magnets of a pair share the same sounds and a play count adds up over the two of them.
std::string Magnet(const char* group)
{
    return std::string(
               "CBrickStyleSheetMagnetic\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
               "\tActivated Sequence=Bricks/Normal/Yellow\n\tActivated Sound=Test/On\n"
               "\tDeactivated Sound=Test/Off\n\tStart Attracting Sound=Test/Attract\n"
               "\tStart Repelling Sound=Test/Repel\n\tMagnetic Group Name=") +
           group + "\n}\n";
}

class BrickMagneticTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before its playfield and resources are used.
        if (HasFatalFailure())
            return;
        for (const char* sound : {"On", "Off", "Attract", "Repel"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/North", Magnet("North"));
        // The same group name in capitals: the attraction test pairs it with "North", so group
        // names must match regardless of case.
        WriteStyleSheet("Test/North Too", Magnet("NORTH"));
        WriteStyleSheet("Test/South", Magnet("South"));
        RebuildLists();
        // The list of played sounds is static and outlives a test; emptied here, each test counts
        // from zero.
        CRecordingAudio::s_Played.clear();
    }
    CBrickMagnetic* MagnetAt(const char* style, float x, float y) { return KindOf<CBrickMagnetic>(Place(style, x, y)); }
    // One step of every live brick's own update, in list order.
    void Step()
    {
        // Destroyed bricks are skipped but stay in the list, so a test can still read the state
        // and position of a magnet after its end, until RemoveDestroyed runs.
        CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(bricks.GetSprite(i)); brick && !brick->IsDestroyed())
                brick->UpdateBrick();
    }
    // Takes the destroyed bricks out of the list, as the playfield does after its step.
    void RemoveDestroyed()
    {
        CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
        // Runs backwards because a removal shifts the entries behind it; forwards, the brick after
        // a removed one would be skipped. An empty list ends the loop at the first check.
        for (unsigned int i = bricks.GetCount(); i-- > 0;)
            if (bricks.GetSprite(i)->IsMarkedForDeletion())
                bricks.RemoveAndDelete(bricks.GetSprite(i));
    }
};

}  // namespace

TEST_F(BrickMagneticTest, HitsSwitchAMagnetOnAndOffAndAFlyingOneIgnoresThem)
{
    CTestHitter ball;
    CBrickMagnetic* a = MagnetAt("Test/North", 100.0f, 200.0f);
    // Never hit, so it stays off. Were it switched on as well, the first magnet would start flying
    // instead of resting at eOn.
    MagnetAt("Test/South", 500.0f, 200.0f);
    EXPECT_TRUE(a->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(a->m_State, CBrickMagnetic::eOn);
    EXPECT_TRUE(a->CanBeMovedByPlugIns());
    EXPECT_TRUE(a->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(a->m_State, CBrickMagnetic::eOff);
    EXPECT_EQ(Plays("Test/On"), 1);
    EXPECT_EQ(Plays("Test/Off"), 1);
    EXPECT_FALSE(a->IsDestroyed());
}

TEST_F(BrickMagneticTest, MagnetsOfOneGroupFlyTogetherFasterEachStepAndDestroyEachOther)
{
    // Two hitters with different player numbers, so that the check of the hitting player can tell
    // whose hit counted.
    CTestHitter first(0), second(1);
    CBrickMagnetic* a = MagnetAt("Test/North", 100.0f, 200.0f);
    CBrickMagnetic* b = MagnetAt("Test/North Too", 400.0f, 200.0f);
    a->WasHit(&first, CFPoint(0.0f, 1.0f));
    b->WasHit(&second, CFPoint(0.0f, 1.0f));
    ASSERT_EQ(a->m_State, CBrickMagnetic::eAttracting);
    ASSERT_EQ(b->m_State, CBrickMagnetic::eAttracting);
    EXPECT_EQ(a->GetHittingPlayer(), 1u);  // the partner takes the second hit's player
    EXPECT_FALSE(a->CanBeMovedByPlugIns());
    // The left magnet flies right and the right one left, at equal speed, so they meet midway.
    EXPECT_FLOAT_EQ(a->m_MagnetVelocity.x, 2.1f);
    EXPECT_FLOAT_EQ(b->m_MagnetVelocity.x, -2.1f);
    EXPECT_EQ(Plays("Test/Attract"), 2);

    // A hit on a flying magnet does nothing.
    EXPECT_FALSE(a->WasHit(&first, CFPoint(0.0f, 1.0f)));
    const float start = a->GetOwnerSprite()->m_Position.x;
    Step();
    // The step moves the magnet by the old speed, 2.1, and raises the speed by a tenth afterwards,
    // to 2.31. The other order would move it by 2.31 at once.
    EXPECT_FLOAT_EQ(a->GetOwnerSprite()->m_Position.x, start + 2.1f);
    EXPECT_FLOAT_EQ(a->m_MagnetVelocity.x, 2.1f * 1.1f);
    // Starts at 1 for the step already made. With a tenth more speed each step, a magnet covers 21
    // * (1.1^n - 1) pixels in n steps, so centres 300 apart would meet after about 22. The 200
    // merely stops a loop that would not end.
    int steps = 1;
    for (; !a->IsDestroyed() && steps < 200; ++steps)
        Step();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_LT(steps, 30);
    EXPECT_EQ(BricksDestroyed(), 2u);
}

TEST_F(BrickMagneticTest, MagnetsOfDifferentGroupsFlyApartThroughBricksToTheEdge)
{
    CTestHitter ball;
    CBrickMagnetic* a = MagnetAt("Test/North", 250.0f, 200.0f);
    CBrickMagnetic* b = MagnetAt("Test/South", 350.0f, 200.0f);
    // On the left magnet's line of flight, 100 pixels ahead of it. The other brick lies 100 pixels
    // off that line and must survive.
    CLayeredSprite* inTheWay = Place("Normal/Red", 150.0f, 200.0f);
    CLayeredSprite* aside = Place("Normal/Red", 150.0f, 300.0f);
    a->WasHit(&ball, CFPoint(0.0f, 1.0f));
    b->WasHit(&ball, CFPoint(0.0f, 1.0f));
    ASSERT_EQ(a->m_State, CBrickMagnetic::eRepelling);
    // The sign comes from the positions: the magnet at 250 is left of its partner at 350 and is
    // pushed further left.
    EXPECT_FLOAT_EQ(a->m_MagnetVelocity.x, -14.0f);
    EXPECT_FLOAT_EQ(b->m_MagnetVelocity.x, 14.0f);
    EXPECT_EQ(Plays("Test/Repel"), 2);

    const float start = a->GetOwnerSprite()->m_Position.x;
    Step();
    EXPECT_FLOAT_EQ(a->GetOwnerSprite()->m_Position.x, start - 14.0f);
    // Waits for both magnets, as they reach opposite edges. At 14 pixels a step the left one needs
    // about 15 steps from 250 to 40.
    for (int steps = 0; (!a->IsDestroyed() || !b->IsDestroyed()) && steps < 100; ++steps)
        Step();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_TRUE(inTheWay->IsMarkedForDeletion());
    EXPECT_FALSE(aside->IsMarkedForDeletion());
    // Flying on through the brick, it reached the edge.
    EXPECT_LT(a->GetOwnerSprite()->m_Position.x, 40.0f);
}

TEST_F(BrickMagneticTest, AFlyingMagnetForcedIntoADeflectorIsDestroyedByIt)
{
    WriteStyleSheet("Test/Deflector", "CBrickStyleSheetBallDeflector\n{\n\tPrimary Sequence=Bricks/Normal/Blue\n}\n");
    RebuildLists();
    CTestHitter ball;
    CBrickMagnetic* a = MagnetAt("Test/North", 250.0f, 200.0f);
    CBrickMagnetic* b = MagnetAt("Test/South", 350.0f, 200.0f);
    // Placed 70 pixels to the left of the magnet that will be pushed left, on the same height.
    CLayeredSprite* deflector = Place("Test/Deflector", 180.0f, 200.0f);
    a->WasHit(&ball, CFPoint(0.0f, 1.0f));
    b->WasHit(&ball, CFPoint(0.0f, 1.0f));
    // The limit is part of the test. At 14 pixels a step, ten steps lead from 250 to 110 at the
    // furthest, well short of the edge, so a magnet that passed the deflector would still be alive
    // and fail the check below.
    for (int steps = 0; !a->IsDestroyed() && steps < 10; ++steps)
        Step();
    EXPECT_TRUE(a->IsDestroyed());
    // It began 70 pixels from the deflector, so being less than 60 away shows that it flew before
    // it was destroyed.
    EXPECT_LT(a->GetOwnerSprite()->m_Position.x - 180.0f, 60.0f);
    EXPECT_FALSE(deflector->IsMarkedForDeletion());
}

TEST_F(BrickMagneticTest, ALoneMagnetSwitchedOnDestroysItselfOnTheNextStep)
{
    CTestHitter ball;
    CBrickMagnetic* a = MagnetAt("Test/North", 100.0f, 200.0f);
    CBrickMagnetic* b = MagnetAt("Test/North", 200.0f, 200.0f);
    // Of another group and left off while the first two destroy each other, so that it is the one
    // magnet remaining.
    CBrickMagnetic* third = MagnetAt("Test/South", 400.0f, 400.0f);
    a->WasHit(&ball, CFPoint(0.0f, 1.0f));
    b->WasHit(&ball, CFPoint(0.0f, 1.0f));
    for (int steps = 0; !a->IsDestroyed() && steps < 100; ++steps)
        Step();
    // The loop above watches only the first magnet, but the rest of the test needs both gone.
    ASSERT_TRUE(b->IsDestroyed());
    // Deletes the sprites of the pair, so their pointers must not be used from here on.
    RemoveDestroyed();

    third->WasHit(&ball, CFPoint(0.0f, 1.0f));
    // The hit itself only switches the magnet on; finding itself alone and being destroyed is left
    // to its update.
    EXPECT_EQ(third->m_State, CBrickMagnetic::eOn);
    EXPECT_FALSE(third->IsDestroyed());
    Step();
    EXPECT_TRUE(third->IsDestroyed());
    RemoveDestroyed();

    // One set "Activated" in the level, with no other magnet, goes on its first step.
    CLayeredSprite* sprite = Place("Test/South", 300.0f, 300.0f);
    CBrickMagnetic* activated = KindOf<CBrickMagnetic>(sprite);
    // Set before InitializeBrick, which turns the flag into the state eOn without any hit.
    activated->m_Activated = true;
    activated->InitializeBrick();
    EXPECT_EQ(activated->m_State, CBrickMagnetic::eOn);
    Step();
    EXPECT_TRUE(activated->IsDestroyed());
}
