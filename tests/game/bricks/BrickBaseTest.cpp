// The brick base: the tick and its script, fuses, hits and destruction, blasts, movement against
// the playfield's edge, rotation and scale, the grid polygon and the scripting-name cache.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BrickTestSupport.h"
#include "TestBrick.h"
#include "game/core/BrickLayer.h"
#include "game/core/Expressions.h"

namespace {

// A brick kind that counts its own updates and the destructions its kind is asked for.
class CCountingBrick : public CTestBrick {
public:
    // Does not call the base, so the count shows only whether the tick got as far as the kind's
    // own update.
    void UpdateBrick() override { ++m_BrickUpdates; }
    unsigned int DoDestroy(CDestroyParams* params) override
    {
        ++m_DoDestroys;
        // Counted before the base answers, so a destruction that the kind refuses is counted as
        // well.
        return CTestBrick::DoDestroy(params);
    }
    int m_BrickUpdates = 0;
    int m_DoDestroys = 0;
};

// A behaviour after the brick in its sprite's chain.
class CCountingBehaviour : public CSpriteAI {
public:
    void Update(CSprite*, unsigned int) override { ++m_Updates; }
    void CheckSync2() override {}
    int m_Updates = 0;
};

// A script element that logs what reaches it and, when asked, absorbs hits or destroys its brick
// in the self-destructive pass.
class CLoggingPlugIn : public CBrickPlugIn {
public:
    // The log is borrowed and not owned; with null, messages still arrive but go unrecorded.
    explicit CLoggingPlugIn(std::vector<std::string>* log = nullptr) : m_pLog(log) {}
    void HandleMessage(CMessage* message) override
    {
        if (m_pLog)
            m_pLog->push_back(CMessage::GetMessageTypeName(message->GetTypeID()));
        // Logging comes first, so a hit that the shield absorbs is still in the log. Other message
        // types fail the cast and pass through untouched.
        if (m_Shield)
            if (auto* hit = dynamic_cast<CBrickHitByBallOrShotMessage*>(message))
                hit->m_Absorbed = true;
    }
    void Update(CUpdateParams*) override { ++m_Updates; }
    void RestartFromBegining(CRestartParams*) override { ++m_Restarts; }
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override
    {
        // GetBrick() may be null for a script element without a brick, so it is checked before
        // use.
        if (m_DestroysBrick && GetBrick()) {
            CBrickBase::CDestroyParams destroy(GetBrick(), nullptr, false);
            GetBrick()->Destroy(&destroy);
            // Tells the caller that the brick is gone, which is what lets the rest of the tick be
            // skipped.
            params->m_Destroyed = true;
        }
    }
    std::vector<std::string>* m_pLog;
    bool m_Shield = false;
    bool m_DestroysBrick = false;
    int m_Updates = 0;
    int m_Restarts = 0;
};

// A counting brick bound to a sprite of its own (not in the playfield's lists).
struct CLoneBrick {
    CLoneBrick()
    {
        // Initialize hands the brick to the sprite, which frees it; a test must not delete
        // m_pBrick itself.
        m_pBrick = new CCountingBrick;
        m_pBrick->Initialize(&m_Sprite);
    }
    CLayeredSprite m_Sprite;  // owns the brick
    CCountingBrick* m_pBrick;
};

}  // namespace

using BrickTick = CBrickWorldTest;

TEST_F(BrickTick, ABrickWithoutPlugInsStillUpdatesDragsBurnsItsFuseAndRunsTheNextBehaviour)
{
    CLoneBrick lone;
    CCountingBrick* brick = lone.m_pBrick;
    auto* next = new CCountingBehaviour;
    // Attached after the brick, so its update runs only if the brick passes the tick on.
    lone.m_Sprite.AttachAI(next);
    brick->AddVelocity(CFPoint(1.0f, 0.0f));
    // At 60 steps a second this is a fuse of two steps: the first update leaves 1, the second
    // burns the last one and destroys the brick.
    brick->SetFuse(2.0f / 60.0f);
    brick->Update(&lone.m_Sprite, 0);
    EXPECT_EQ(brick->m_BrickUpdates, 1);
    EXPECT_EQ(next->m_Updates, 1);
    EXPECT_FLOAT_EQ(brick->GetVelocity().x, 0.7f);  // drag 0.7 per step
    EXPECT_EQ(brick->GetFuse(), 1u);
    // The start is marked even though no script element was ever added.
    EXPECT_TRUE(brick->GetPlugInsStarted());
    brick->Update(&lone.m_Sprite, 0);
    EXPECT_EQ(brick->m_DoDestroys, 1);  // the fuse ran out
    EXPECT_TRUE(lone.m_Sprite.IsMarkedForDeletion());
}

TEST_F(BrickTick, ScriptsWaitForTheBrickLayerAndStopWhenTheRoundIsWon)
{
    CLoneBrick ordinary, temporary, assembled;
    auto* ordinaryScript = new CLoggingPlugIn;
    auto* temporaryScript = new CLoggingPlugIn;
    auto* assembledScript = new CLoggingPlugIn;
    ordinary.m_pBrick->GetScriptRoot()->AddPlugIn(ordinaryScript);
    temporary.m_pBrick->GetScriptRoot()->AddPlugIn(temporaryScript);
    assembled.m_pBrick->GetScriptRoot()->AddPlugIn(assembledScript);
    // The two exemptions from waiting: a brick marked as temporary while laying, and below, one
    // that has a level builder.
    temporary.m_pBrick->m_TemporaryWhileLaying = true;
    // The pointer does not lead to a real level builder, so it may never be followed; it is set
    // back to null further down.
    assembled.m_pBrick->m_pLevelBuilder = reinterpret_cast<CLevelBuilder*>(&assembled);  // only tested for null

    CBrickLayerKradonPloter layer;
    m_pPlayfield->m_pBrickLayer = &layer;
    layer.StartLayingBricks(nullptr, false);
    // All three get the same single tick while bricks are being laid. Only the ordinary brick's
    // script is held back, and only its update: the restart and the brick's own update still
    // happen.
    for (CLoneBrick* lone : {&ordinary, &temporary, &assembled})
        lone->m_pBrick->Update(&lone->m_Sprite, 0);
    layer.Cancel();
    // The layer is a local object, so the playfield must let go of it before the test ends.
    m_pPlayfield->m_pBrickLayer = nullptr;
    EXPECT_EQ(ordinaryScript->m_Restarts, 1);  // restarted in its first update all the same
    EXPECT_EQ(ordinaryScript->m_Updates, 0);
    EXPECT_EQ(temporaryScript->m_Updates, 1);
    EXPECT_EQ(assembledScript->m_Updates, 1);
    EXPECT_EQ(ordinary.m_pBrick->m_BrickUpdates, 1);

    // The brick layer is gone by now, so only the won round can keep the script from updating. The
    // brick's own update goes on, from 1 to 2.
    m_pPlayfield->m_RoundIsOver = true;
    // Zero seconds still gives a fuse of one step, so the very next update destroys the brick.
    ordinary.m_pBrick->SetFuse(0.0f);
    ordinary.m_pBrick->Update(&ordinary.m_Sprite, 0);
    EXPECT_EQ(ordinaryScript->m_Updates, 0);
    EXPECT_EQ(ordinary.m_pBrick->m_BrickUpdates, 2);
    EXPECT_TRUE(ordinary.m_Sprite.IsMarkedForDeletion());  // the fuse still burns
    m_pPlayfield->m_RoundIsOver = false;
    assembled.m_pBrick->m_pLevelBuilder = nullptr;

    // The brick layer's begin-only pass restarts a script and does nothing else.
    CLoneBrick fresh;
    auto* freshScript = new CLoggingPlugIn;
    fresh.m_pBrick->GetScriptRoot()->AddPlugIn(freshScript);
    g_BrickLayerSpecialBeginOnlyUpdateInProgress = true;
    fresh.m_pBrick->Update(&fresh.m_Sprite, 0);
    // The flag is a global and outlives the test; left set, it would cut short the brick updates
    // of later tests.
    g_BrickLayerSpecialBeginOnlyUpdateInProgress = false;
    EXPECT_EQ(freshScript->m_Restarts, 1);
    EXPECT_EQ(freshScript->m_Updates, 0);
    EXPECT_EQ(fresh.m_pBrick->m_BrickUpdates, 0);
}

TEST_F(BrickTick, AScriptThatDestroysItsBrickEndsTheTick)
{
    CLoneBrick lone;
    auto* script = new CLoggingPlugIn;
    script->m_DestroysBrick = true;
    lone.m_pBrick->GetScriptRoot()->AddPlugIn(script);
    auto* next = new CCountingBehaviour;
    lone.m_Sprite.AttachAI(next);
    // One step of fuse: had the tick gone on after the script, this update would have burnt it.
    // The 1 still there at the end shows that it stopped before the fuse.
    lone.m_pBrick->SetFuse(0.0f);
    lone.m_pBrick->Update(&lone.m_Sprite, 0);
    EXPECT_TRUE(lone.m_Sprite.IsMarkedForDeletion());
    EXPECT_EQ(lone.m_pBrick->m_BrickUpdates, 0);
    EXPECT_EQ(next->m_Updates, 0);
    EXPECT_EQ(lone.m_pBrick->GetFuse(), 1u);  // not burnt this step
}

TEST_F(BrickTick, FusesLastOneTo99StepsAndIndestructibleObstaclesTakeNone)
{
    struct CCase {
        float m_Seconds;
        // Seconds times 60, held between 1 and 99: 0.1 gives 6 and 1.0 gives 60, 10 seconds would
        // be 600 and is cut to 99, and zero or negative times are raised to 1. 1.65 lands on the
        // upper limit itself.
        unsigned int m_Steps;
    } cases[] = {{0.0f, 1}, {10.0f, 99}, {-3.0f, 1}, {0.1f, 6}, {1.65f, 99}, {1.0f, 60}};
    CLoneBrick lone;
    for (const CCase& c : cases) {
        lone.m_pBrick->SetFuse(c.m_Seconds);
        EXPECT_EQ(lone.m_pBrick->GetFuse(), c.m_Steps) << c.m_Seconds;
    }

    // A switch is an indestructible obstacle: no fuse ever.
    CBrickSwitch obstacle;
    obstacle.SetFuse(0.5f);
    EXPECT_EQ(obstacle.GetFuse(), 0u);
}

using BrickHits = CBrickWorldTest;

TEST_F(BrickHits, TheBaseDestroysOnTheFirstHitAndAShieldedHitCountsNothing)
{
    // The argument is the player that the hit is credited to.
    CTestHitter ball(1);
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "shielded" : "plain");
        CLoneBrick lone;
        auto* script = new CLoggingPlugIn;
        script->m_Shield = shielded;
        lone.m_pBrick->GetScriptRoot()->AddPlugIn(script);
        // Read anew in each pass, since the plain pass adds one to the count and the shielded pass
        // must be measured from there.
        const unsigned int before = BricksDestroyed();
        // WasHit answers whether the hit destroyed the brick, so an absorbed hit answers false.
        EXPECT_EQ(lone.m_pBrick->WasHit(&ball, CFPoint(0.0f, -1.0f)), !shielded);
        EXPECT_EQ(lone.m_Sprite.IsMarkedForDeletion(), !shielded);
        EXPECT_EQ(BricksDestroyed(), before + (shielded ? 0u : 1u));
        EXPECT_EQ(lone.m_pBrick->GetHittingPlayer(), 1u);  // recorded before the script is asked
    }
}

TEST_F(BrickHits, BrickDestroyedReachesTheScriptFirstAndARefusingKindKeepsItsBrick)
{
    for (unsigned int answer : {unsigned(CBrickBase::eDestroyed), unsigned(CBrickBase::eRefused)}) {
        SCOPED_TRACE(answer);
        CLoneBrick lone;
        // Sets what the kind's DoDestroy answers; anything but eRefused lets the destruction go
        // through.
        lone.m_pBrick->m_DestroyAnswer = answer;
        std::vector<std::string> log;
        lone.m_pBrick->GetScriptRoot()->AddPlugIn(new CLoggingPlugIn(&log));
        const unsigned int before = BricksDestroyed();
        CBrickBase::CDestroyParams params;
        EXPECT_EQ(lone.m_pBrick->Destroy(&params), answer != CBrickBase::eRefused);
        // The message goes through the script before the kind is asked, also when it refuses.
        EXPECT_EQ(log, std::vector<std::string>{"BrickDestroyed"});
        EXPECT_EQ(lone.m_pBrick->m_DoDestroys, 1);
        const bool destroyed = answer != CBrickBase::eRefused;
        EXPECT_EQ(lone.m_Sprite.IsMarkedForDeletion(), destroyed);
        EXPECT_EQ(BricksDestroyed(), before + (destroyed ? 1u : 0u));
    }
}

TEST_F(BrickHits, ASecondDestructionRepeatsNothing)
{
    CLayeredSprite* sprite = Place("Normal/Red", 100.0f, 100.0f);
    CBrickBase* brick = BrickOf(sprite);
    CTestHitter ball(0);
    CBrickBase::CDestroyParams params(&ball, &ball.m_Sprite, false);
    EXPECT_TRUE(brick->Destroy(&params));
    // A brick already destroyed answers true again, as does the blast variant below, but the
    // count, the sound and the score stay those of one destruction.
    EXPECT_TRUE(brick->Destroy(&params));
    EXPECT_TRUE(brick->DestroyAndExplodeNeighbors(1.0f, 0.0f, &ball.m_Sprite));
    EXPECT_EQ(BricksDestroyed(), 1u);
    EXPECT_EQ(CRecordingAudio::s_Played, std::vector<std::string>{"Pop Brick"});
    EXPECT_EQ(m_pPlayfield->GetScore(), 10);
}

TEST_F(BrickHits, ABlastReachesTheRimOfItsEllipseAndNoFurther)
{
    CLayeredSprite* centre = Place("Normal/Red", 300.0f, 300.0f);
    // With half axes of 40 and 24, this brick (40 to the side) and the next (24 above) lie exactly
    // on the rim. The fourth, 41 to the left, is just past it: 41/40 is more than 1.
    CLayeredSprite* side = Place("Normal/Red", 340.0f, 300.0f);
    CLayeredSprite* above = Place("Normal/Red", 300.0f, 276.0f);
    CLayeredSprite* beyond = Place("Normal/Red", 259.0f, 300.0f);
    CBrickBase::ExplodeNeighbors(centre, 40.0f, 24.0f, 0.0f, true, 0.0f, nullptr);
    EXPECT_FALSE(centre->IsMarkedForDeletion());  // the centre's own brick is skipped
    EXPECT_TRUE(side->IsMarkedForDeletion());
    EXPECT_TRUE(above->IsMarkedForDeletion());
    EXPECT_FALSE(beyond->IsMarkedForDeletion());
    EXPECT_TRUE(CRecordingAudio::s_Played.empty());  // quiet

    // With a delay the bricks in reach get a fuse and the cause's player.
    CLayeredSprite* near = Place("Normal/Red", 320.0f, 300.0f);
    // The blast is credited to this hitter's player, 2, which the brick in reach must take over.
    CTestHitter ball(2);
    // 0.1 seconds becomes a fuse of 6 steps instead of destruction at once. The brick 20 away is
    // in reach; the one 41 away gets no fuse.
    CBrickBase::ExplodeNeighbors(centre, 40.0f, 24.0f, 0.1f, false, 0.0f, &ball);
    EXPECT_EQ(BrickOf(near)->GetFuse(), 6u);
    EXPECT_EQ(BrickOf(near)->GetHittingPlayer(), 2u);
    EXPECT_EQ(BrickOf(beyond)->GetFuse(), 0u);
}

TEST_F(BrickHits, ExplodingARectangleTakesTheBricksWhosePositionsLieInside)
{
    CLayeredSprite* inside = Place("Normal/Red", 100.0f, 100.0f);
    CLayeredSprite* onRight = Place("Normal/Red", 200.0f, 100.0f);
    // Left, top, right, bottom. The first brick sits exactly on the left and top edges, which
    // count as inside.
    CRect rect{100, 100, 200, 150};
    CBrickBase::ExplodeInRect(nullptr, &rect);
    EXPECT_TRUE(inside->IsMarkedForDeletion());
    EXPECT_FALSE(onRight->IsMarkedForDeletion());  // right and bottom exclusive
}

using BrickMovement = CBrickWorldTest;

TEST_F(BrickMovement, AForcedMoveIntoTheEdgeDestroysAndAnUnforcedOneStops)
{
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "unforced");
        // A brick is 40 wide, so moving its centre from 40 to 20 would put its left side at 0,
        // past the playfield's edge.
        CLayeredSprite* sprite = Place("Normal/Red", 40.0f, 300.0f);
        // Starts as true, so that a false afterwards can only come from the move.
        bool movedFully = true;
        BrickOf(sprite)->ApplyMovement(CFPoint(-20.0f, 0.0f), forced, true, &movedFully, false);
        EXPECT_EQ(sprite->IsMarkedForDeletion(), forced);
        if (!forced) {
            EXPECT_FALSE(movedFully);
            EXPECT_EQ(sprite->m_Position, CFPoint(40.0f, 300.0f));
        }
    }
}

TEST_F(BrickMovement, AMovingBrickPushesTheBrickInItsWay)
{
    CLayeredSprite* mover = Place("Normal/Red", 200.0f, 300.0f);
    // The centres are one brick width apart, so the two already touch and a step to the right
    // meets the other brick at once.
    CLayeredSprite* other = Place("Normal/Red", 240.0f, 300.0f);
    BrickOf(mover)->SetHittingPlayer(1);
    bool movedFully = true;
    BrickOf(mover)->ApplyMovement(CFPoint(5.0f, 0.0f), false, true, &movedFully, false);
    // Unforced: the mover keeps 0.6 of its move and hands it on as velocity.
    EXPECT_FALSE(movedFully);
    // 0.6 of 5 is 3: the mover goes from 200 to 203 and the other brick receives a velocity of 3.
    EXPECT_FLOAT_EQ(mover->m_Position.x, 203.0f);
    EXPECT_FLOAT_EQ(BrickOf(other)->GetVelocity().x, 3.0f);
    // The player passes on with the push, so whatever the pushed brick does next is credited to
    // the same player.
    EXPECT_EQ(BrickOf(other)->GetHittingPlayer(), 1u);

    // Velocities of the same sign keep the larger; opposite ones add up.
    CBrickBase* pushed = BrickOf(other);
    // Each axis is worked out alone: x has 3 and 2 with the same sign and keeps 3, while y goes
    // from 0 to -1.
    pushed->AddVelocity(CFPoint(2.0f, -1.0f));
    EXPECT_EQ(pushed->GetVelocity(), CFPoint(3.0f, -1.0f));
    // Here x has opposite signs, so 3 and -1 add up to 2; y has -1 and -4 and keeps the one of
    // larger size, -4.
    pushed->AddVelocity(CFPoint(-1.0f, -4.0f));
    EXPECT_EQ(pushed->GetVelocity(), CFPoint(2.0f, -4.0f));
}

TEST_F(BrickMovement, RotationWrapsAndMirroringTurnsIntoRotation)
{
    CBrickNormal brick;
    brick.ResetToDefault();
    const CFPoint origin(34.0f, 23.0f);  // level (0, 0) in screen coordinates
    // A full turn plus 0.1 comes back as 0.1, so the stored angle stays within one turn.
    brick.Rotate(6.2831855f + 0.1f, &origin, false);
    EXPECT_NEAR(brick.GetRadRotated(), 0.1f, 1e-5f);

    brick.SetRadRotated(0.5f);
    // A mirrored x never stays as a negative scale: the scale remains 1 and the angle 0.5 becomes
    // a full turn less 0.5.
    brick.Scale(-1.0f, 1.0f, &origin, false);
    EXPECT_EQ(brick.GetScale(), CFPoint(1.0f, 1.0f));
    EXPECT_NEAR(brick.GetRadRotated(), 6.2831855f - 0.5f, 1e-5f);

    // Positions turn about the centre the way the bricks turn (clockwise on screen).
    brick.SetStartPositionInScreenSpace(CFPoint(134.0f, 23.0f));
    // Screen (134, 23) is level (100, 0). With y pointing down, a clockwise quarter turn about the
    // level's origin brings it to (0, 100).
    brick.Rotate(1.5707964f, &origin, true);
    EXPECT_NEAR(brick.m_StartPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(brick.m_StartPosition.y, 100.0f, 1e-4f);
}

TEST_F(BrickMovement, SlightTurnsAndScalesUseThePlainGridPolygon)
{
    CLayeredSprite* sprite = Place("Normal/Red", 100.0f, 100.0f);
    CBrickBase* brick = BrickOf(sprite);
    // One degree and half a percent are both small enough to be ignored, so the very same polygon
    // object comes back, not an equal copy.
    brick->SetRadRotated(1.0f * 3.1415927f / 180.0f);
    brick->SetScale(CFPoint(1.005f, 1.005f));
    EXPECT_EQ(brick->GetTransformedGridPolygon(), brick->GetGridPolygon());

    brick->SetRadRotated(0.0f);
    brick->SetScale(CFPoint(2.0f, 1.0f));
    const CPolygon2D* wide = brick->GetTransformedGridPolygon();
    ASSERT_NE(wide, brick->GetGridPolygon());
    // The plain polygon reaches 20 to each side and 12 up and down; doubling x alone gives -40 and
    // leaves -12.
    EXPECT_EQ(wide->GetPoints()[0], CFPoint(-40.0f, -12.0f));
    EXPECT_EQ(brick->GetTransformedGridPolygon(), wide);  // cached until cleared
    const CFPoint origin(34.0f, 23.0f);
    brick->Rotate(0.0f, &origin, false);
    // Back at scale 1 the plain polygon must be returned again, not the wide one cached above.
    brick->SetScale(CFPoint(1.0f, 1.0f));
    EXPECT_EQ(brick->GetTransformedGridPolygon(), brick->GetGridPolygon());
}

using BrickNames = CBrickWorldTest;

TEST_F(BrickNames, TheCacheIgnoresCaseTakesTheFirstAndForgetsOnEveryChange)
{
    CLayeredSprite* first = Place("Normal/Red", 100.0f, 100.0f);
    CLayeredSprite* second = Place("Normal/Blue", 200.0f, 100.0f);
    BrickOf(first)->SetScriptingName(CJString("Door"));
    BrickOf(second)->SetScriptingName(CJString("DOOR"));
    // The playfield fills the cache on a miss, in list order.
    auto fill = [&] {
        // Add is called in list order, and since both names match when case is ignored, the first
        // brick keeps the entry.
        BrickNameCache.Add(BrickOf(first)->GetScriptingName(), BrickOf(first));
        BrickNameCache.Add(BrickOf(second)->GetScriptingName(), BrickOf(second));
    };
    fill();
    CBrickBase* cached = nullptr;
    EXPECT_TRUE(BrickNameCache.Find(CJString("dOOr"), &cached));
    EXPECT_EQ(cached, BrickOf(first));

    // A rename, a new brick, a reset and a deletion each empty the cache, so no cached pointer
    // outlives its brick or its name.
    BrickOf(first)->SetScriptingName(CJString("Window"));
    // The second brick is still called DOOR, yet the lookup misses: the cache never searches the
    // bricks itself and has to be filled again after each change.
    EXPECT_FALSE(BrickNameCache.Find(CJString("door"), &cached));
    fill();
    delete new CBrickNormal;
    EXPECT_FALSE(BrickNameCache.Find(CJString("door"), &cached));
    fill();
    BrickOf(first)->ResetToDefault();
    EXPECT_FALSE(BrickNameCache.Find(CJString("door"), &cached));
    fill();
    // This frees the sprite together with its brick, so second must not be used from here on.
    m_pPlayfield->GetSimulationData()->m_Bricks.RemoveAndDelete(second);
    EXPECT_FALSE(BrickNameCache.Find(CJString("door"), &cached));
}

TEST_F(BrickNames, TheChecksumCoversPlacementStyleAndTintOnlyWhenAsked)
{
    CBrickNormal a;
    a.ResetToDefault();
    a.UseThisStyleSheet(StyleIndex("Normal/Red"));
    CBrickNormal b;
    b.Copy(&a);
    // The second argument decides about the tint: with 0 it is part of the checksum, with 1 it is
    // left out.
    EXPECT_EQ(a.UpdateCRCForBrick(0, 0), b.UpdateCRCForBrick(0, 0));
    b.m_Tint = CColor(1, 2, 3, 4);
    EXPECT_NE(a.UpdateCRCForBrick(0, 0), b.UpdateCRCForBrick(0, 0));
    EXPECT_EQ(a.UpdateCRCForBrick(0, 1), b.UpdateCRCForBrick(0, 1));
    // A change of style shows even with the tint left out.
    b.UseThisStyleSheet(StyleIndex("Normal/Blue"));
    EXPECT_NE(a.UpdateCRCForBrick(0, 1), b.UpdateCRCForBrick(0, 1));
}
