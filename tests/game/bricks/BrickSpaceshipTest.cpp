// The poisonous spaceship: its flight (turn and exit edges), the spawn timer and its limit, the
// cheat spawn, poisoning and curing, the lightning from a ship to the bricks it poisoned, the
// bombing variant's bomb and capsules, and replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "ObjectBytes.h"
#include "RecordingFrame.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PowerUps.h"
#include "game/core/Shots.h"
#include "object/ClassInfoList.h"
#include "runtime/Rand.h"

namespace {

// Drives spaceships one step at a time through UpdateBrick, mostly without running the brick
// list's own update. A ship that leaves is therefore only marked for deletion, and its sprite can
// still be read afterwards. Ships come from the shared style sheet's forced spawn, which copies
// the template set in SetUp, and the tests then adjust the spawned ship or the sheet's limits and
// level flags.
class BrickSpaceshipTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its world is used.
        if (HasFatalFailure())
            return;
        for (const char* sound : {"Enter", "Leave", "Cure"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        const char* const shared =
            "\tPrimary Sequence=Bricks/Normal/Red\n\tEnter Sound Index=Test/Enter\n"
            "\tExit Sound Index=Test/Leave\n\tRemove Poisons Sound=Test/Cure\n"
            "\tMin Seconds To Spawn=1\n\tMax Seconds To Spawn=2\n";
        // In place of the shipped ones, which are kept in "Common".
        WriteStyleSheet("Common/Poisonous Spaceship",
                        std::string("CBrickStyleSheetPoisonousSpaceship\n{\n") + shared + "}\n");
        WriteStyleSheet("Common/Bombing Spaceship",
                        std::string("CBrickStyleSheetPoisonousSpaceship\n{\n") + shared + "}\n");
        WriteStyleSheet("Test/Instant", "CBrickStyleSheetInstantPowerUp\n{\n\tIdle Sequence=Bricks/Normal/Blue\n}\n");
        WriteStyleSheet("Test/Slayer", "CBrickStyleSheetSlayer\n{\n\tPrimary Sequence=Bricks/Normal/Red\n}\n");
        WriteStyleSheet("Test/Switch", "CBrickStyleSheetSwitch\n{\n\tIdle Sequence=Bricks/Normal/Red\n}\n");
        // The sheets are found through lists built from the files, so this must follow the last
        // WriteStyleSheet and precede Instance().
        RebuildLists();
        CRecordingAudio::s_Played.clear();
        m_pLevel = m_Services.AddRound("Level 1");
        m_pSheet = CBrickStyleSheetPoisonousSpaceship::Instance();
        ASSERT_NE(m_pSheet, nullptr);
        m_pSheet->m_pPoisonousSpaceshipToSpawn = Template();
        // Spawning draws from NetRand, so a fixed seed keeps side, height and timer values the
        // same from run to run.
        NetRand.Seed(77);
    }
    void TearDown() override
    {
        // The sprites go while the base fixture's world still exists.
        m_pPlayfield->GetSimulationData()->DestroyAllSprites();
        CBrickWorldTest::TearDown();
    }
    // A ship template poisoning with the poisoned plug-in.
    static CBrickPoisonousSpaceship* Template()
    {
        // The caller takes ownership: SetUp hands the ship to the style sheet, and the round trip
        // test keeps it in a unique_ptr.
        auto* ship = new CBrickPoisonousSpaceship;
        ship->ResetToDefault();
        ship->m_pBrickPlugInToClone =
            TemplateSafeCast<CBrickPlugIn>(GetClassInfoList()->New("CBrickPlugInPoisoned", __FILE__, __LINE__, true));
        // The cast gives null when the class is not registered or is not a brick plug-in. The ship
        // then simply has nothing to clone.
        if (ship->m_pBrickPlugInToClone)
            ship->m_pBrickPlugInToClone->ResetToDefault();
        return ship;
    }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    CSpriteList& Capsules() { return m_pPlayfield->GetSimulationData()->m_PowerUps; }
    // The last brick sprite, as a ship.
    CBrickPoisonousSpaceship* LastShip()
    {
        // Searching from the end finds the newest ship when several are in flight. The test comes
        // before the decrement, so an unsigned count of 3 visits 2, 1, 0 and an empty list visits
        // nothing.
        for (unsigned int i = Bricks().GetCount(); i-- > 0;)
            if (auto* ship = KindOf<CBrickPoisonousSpaceship>(Bricks().GetSprite(i)))
                return ship;
        return nullptr;
    }
    // A ship of the template placed at the point, flying from the side.
    CBrickPoisonousSpaceship* Ship(float x, float y, bool fromRight)
    {
        // A forced spawn chooses its own side and height, which are overwritten below. It also
        // counts as a spawn and plays the enter sound, so tests that count either must allow for
        // ships made here.
        m_pSheet->ForceSpaceshipSpawn();
        CBrickPoisonousSpaceship* ship = LastShip();
        if (!ship)
            return nullptr;
        ship->m_FromRight = fromRight;
        ship->GetOwnerSprite()->SetPosition(CFPoint(x, y));
        return ship;
    }
    static bool Poisoned(CSprite* brick)
    {
        CClassInfo* poisoned = GetClassInfoList()->Find("CBrickPlugInPoisoned", nullptr);
        return BrickOf(brick)->HasPlugIn(poisoned) != nullptr;
    }

    CFakePlayfieldServices m_Services;
    CBrickLayout* m_pLevel = nullptr;
    // Borrowed from the style sheet lists, so it is fetched only after RebuildLists and must not
    // be used once they are rebuilt again.
    CBrickStyleSheetPoisonousSpaceship* m_pSheet = nullptr;
};

}  // namespace

TEST_F(BrickSpaceshipTest, AShipTurnsAtTheFarWallAndLeavesByItsOwnSide)
{
    // Run each ship until it leaves; note its edges when it turned and when it went.
    for (bool fromRight : {false, true}) {
        // Each ship starts at the wall it flies in from, so one run covers the whole flight in and
        // back out.
        CBrickPoisonousSpaceship* ship = Ship(fromRight ? 636.0f : 1.0f, 300.0f, fromRight);
        ASSERT_NE(ship, nullptr);
        CLayeredSprite* sprite = ship->GetOwnerSprite();
        int turnEdge = 0, lastEdge = 0, steps = 0;
        bool turned = false;
        // The step limit keeps a ship that never leaves from hanging the test; the assertion after
        // the loop then fails.
        while (!sprite->IsMarkedForDeletion() && steps++ < 2000) {
            // The edge is taken before the step, so the recorded values are the ones UpdateBrick
            // acted on. The same edge leads on the way in and trails on the way out. For a ship
            // from the left, the right edge at 616 triggers the turn, and at 1 the whole ship is
            // out.
            const CRect bounds = sprite->GetCollisionPolygon()->GetBounds(sprite->m_Position);
            lastEdge = fromRight ? bounds.left : bounds.right;
            ship->UpdateBrick();
            if (ship->m_Entered && !turned) {
                turned = true;
                turnEdge = lastEdge;
            }
        }
        ASSERT_TRUE(sprite->IsMarkedForDeletion()) << fromRight;
        if (fromRight) {
            EXPECT_EQ(turnEdge, 21);
            EXPECT_EQ(lastEdge, 636);
        } else {
            EXPECT_EQ(turnEdge, 616);
            EXPECT_EQ(lastEdge, 1);
        }
        // Leaving is quiet: the exit sound, no score, no count of destroyed bricks.
        EXPECT_EQ(Plays("Test/Leave"), fromRight ? 2 : 1);
        EXPECT_EQ(BricksDestroyed(), 0u);
    }
}

TEST_F(BrickSpaceshipTest, TheTimerStopsAtTheRoundsLimitWhileTheCheatStillSpawnsAndCounts)
{
    m_pSheet->m_MaxSpaceshipsToSpawnPerLevel = 2;
    CBrickStyleSheetPoisonousSpaceship::ResetTimer();
    EXPECT_GE(m_pSheet->m_SpawnTimer, 1.0f);
    EXPECT_LT(m_pSheet->m_SpawnTimer, 2.0f);
    // At 60 steps a second this is 20 seconds. Two spawns with waits of at most 2 seconds need
    // about 240 steps, so the rest of the 1200 would expose a third.
    for (int step = 0; step < 60 * 20; ++step)
        CBrickStyleSheetPoisonousSpaceship::Update();
    EXPECT_EQ(m_pPlayfield->m_PoisonousSpaceshipsSpawned, 2u);
    EXPECT_EQ(Plays("Test/Enter"), 2);
    // At the limit the timer is left untouched rather than restarted, which is why an exact float
    // comparison works.
    const float held = m_pSheet->m_SpawnTimer;
    CBrickStyleSheetPoisonousSpaceship::Update();
    EXPECT_EQ(m_pSheet->m_SpawnTimer, held);
    // The forced spawn ignores the limit of 2 but still raises the count.
    m_pSheet->ForceSpaceshipSpawn();
    EXPECT_EQ(m_pPlayfield->m_PoisonousSpaceshipsSpawned, 3u);

    // A level that forbids the ship: the timer cycles and spawns nothing.
    m_pPlayfield->m_PoisonousSpaceshipsSpawned = 0;
    // The count was set back to 0 first, so only this flag, not the limit, can hold the spawns
    // back.
    m_pLevel->m_AllowPoisonousSpaceship = false;
    // Ships from the first half are still in the list because nothing updates it, so the check is
    // for no change rather than for an empty list.
    const unsigned int bricks = Bricks().GetCount();
    for (int step = 0; step < 60 * 5; ++step)
        CBrickStyleSheetPoisonousSpaceship::Update();
    EXPECT_EQ(Bricks().GetCount(), bricks);
}

TEST_F(BrickSpaceshipTest, ForceSpawnDoesNothingWithoutStyleSheetOrTemplate)
{
    delete m_pSheet->m_pPoisonousSpaceshipToSpawn;
    // The sheet keeps a raw pointer, so it is cleared after the delete to leave no dangling
    // template behind.
    m_pSheet->m_pPoisonousSpaceshipToSpawn = nullptr;
    m_pSheet->ForceSpaceshipSpawn();
    EXPECT_EQ(Bricks().GetCount(), 0u);
    EXPECT_EQ(m_pPlayfield->m_PoisonousSpaceshipsSpawned, 0u);

    // Without the style sheet the playfield's calls do nothing.
    std::filesystem::remove(Data("Resources/Brick Style Sheets/Common/Poisonous Spaceship.BrickStyleSheet.txt"));
    // Rebuilding without the file is what makes Instance() null. The static calls below must cope
    // with that, and m_pSheet is no longer used from here on.
    RebuildLists();
    EXPECT_EQ(CBrickStyleSheetPoisonousSpaceship::Instance(), nullptr);
    CBrickStyleSheetPoisonousSpaceship::ResetTimer();
    CBrickStyleSheetPoisonousSpaceship::Update();
    EXPECT_EQ(Bricks().GetCount(), 0u);
}

TEST_F(BrickSpaceshipTest, AShipPoisonsOrdinaryBricksOnceAndItsDestructionCuresOnlyItsOwn)
{
    CLayeredSprite* normal = Place("Normal/Red", 300.0f, 200.0f);
    CLayeredSprite* other = Place("Normal/Red", 300.0f, 400.0f);
    // Bricks of these three kinds must refuse the poison, and so must another ship, which is tried
    // below.
    std::vector<CLayeredSprite*> never = {Place("Test/Instant", 200.0f, 200.0f), Place("Test/Slayer", 250.0f, 200.0f),
                                          Place("Test/Switch", 350.0f, 200.0f)};
    CBrickPoisonousSpaceship* first = Ship(100.0f, 200.0f, false);
    CBrickPoisonousSpaceship* second = Ship(100.0f, 400.0f, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    for (CLayeredSprite* sprite : never)
        first->PoisonBrick(BrickOf(sprite));
    first->PoisonBrick(second);
    first->PoisonBrick(BrickOf(normal));
    // A second dose from the same ship, and then one from the other ship, must not add another
    // plug-in. The first poison keeps its owner, which is what lets this brick stay poisoned when
    // the second ship is destroyed.
    first->PoisonBrick(BrickOf(normal));
    second->PoisonBrick(BrickOf(normal));
    second->PoisonBrick(BrickOf(other));
    for (CLayeredSprite* sprite : never)
        EXPECT_FALSE(Poisoned(sprite));
    EXPECT_FALSE(Poisoned(second->GetOwnerSprite()));
    EXPECT_TRUE(Poisoned(normal));
    EXPECT_TRUE(Poisoned(other));
    EXPECT_EQ(BrickOf(normal)->GetScriptRoot()->m_NumPlugIns, 1u);

    // Destroying the second ship cures its brick only; the first ship's poison stays.
    CBrickBase::CDestroyParams params;
    EXPECT_TRUE(second->Destroy(&params));
    EXPECT_FALSE(Poisoned(other));
    EXPECT_TRUE(Poisoned(normal));
    EXPECT_EQ(Plays("Test/Cure"), 1);

    // A ship that leaves keeps its poisons on their bricks.
    first->m_Entered = true;
    first->GetOwnerSprite()->SetPosition(CFPoint(-30.0f, 200.0f));
    first->UpdateBrick();
    EXPECT_TRUE(first->GetOwnerSprite()->IsMarkedForDeletion());
    EXPECT_TRUE(Poisoned(normal));
}

TEST_F(BrickSpaceshipTest, APoisonedBrickDrawsLightningFromItsShipsArmsWhileNearAndNoneOnceTheShipHasLeft)
{
    // Distances from the ship at (200, 200) separate the cases: this brick is 20 pixels away, the
    // far one 100. The clean one is 30 away, within range, so only its lack of poison can explain
    // an absence of lightning.
    CLayeredSprite* near = Place("Normal/Red", 220.0f, 200.0f);
    CLayeredSprite* far = Place("Normal/Red", 300.0f, 200.0f);
    CLayeredSprite* clean = Place("Normal/Red", 200.0f, 230.0f);
    CBrickPoisonousSpaceship* ship = Ship(200.0f, 200.0f, false);
    ASSERT_NE(ship, nullptr);
    ship->PoisonBrick(BrickOf(near));
    ship->PoisonBrick(BrickOf(far));
    CClassInfo* poisonedClass = GetClassInfoList()->Find("CBrickPlugInPoisoned", nullptr);
    // Kept so that it can be compared by address later, proving that the plug-in stays in place
    // and is not replaced.
    CBrickPlugIn* poison = BrickOf(near)->HasPlugIn(poisonedClass);
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(CBrickPoisonousSpaceship::FindShipThatAdded(poison), ship);

    const CColor cyan(0, 255, 255, 255);
    // The strands of the ship's colour drawn with the brick: where they start and end.
    struct CStrands {
        std::vector<CFPoint> m_Starts, m_Ends;
    };
    // Each call records into a fresh frame, so strands from an earlier draw cannot leak into the
    // next check. Filtering by colour leaves out other lines drawn with the brick.
    auto draw = [&](CLayeredSprite* sprite) {
        CRecordingFrame frame;
        CSpriteAIDrawParams params;
        params.m_pSprite = sprite;
        params.m_pFrame = &frame;
        params.m_pOffsetFrame = &frame;
        BrickOf(sprite)->Draw(&params);
        CStrands strands;
        for (const CRecordingFrame::CLine& line : frame.m_FloatLines)
            if (line.color == cyan) {
                strands.m_Starts.push_back(CFPoint(line.x1, line.y1));
                strands.m_Ends.push_back(CFPoint(line.x2, line.y2));
            }
        return strands;
    };
    // A strand may consist of several segments, so the fixed end points are searched for among all
    // starts and ends instead of comparing whole lists. The match is exact.
    auto holds = [](const std::vector<CFPoint>& points, const CFPoint& point) {
        return std::find(points.begin(), points.end(), point) != points.end();
    };

    // Near the ship: one strand from each arm (the default) to the brick.
    const CFPoint at = ship->GetOwnerSprite()->m_Position;
    const CStrands lines = draw(near);
    ASSERT_FALSE(lines.m_Starts.empty());
    // With the ship at (200, 200) the arms are at (177, 220) and (223, 220).
    EXPECT_TRUE(holds(lines.m_Starts, at + CFPoint(-23.0f, 20.0f)));
    EXPECT_TRUE(holds(lines.m_Starts, at + CFPoint(23.0f, 20.0f)));
    EXPECT_TRUE(holds(lines.m_Ends, near->m_Position));
    // Beyond "Effects/Max Distance For Lines" (50 pixels), and on a brick it never poisoned: none.
    EXPECT_TRUE(draw(far).m_Starts.empty());
    EXPECT_TRUE(draw(clean).m_Starts.empty());

    // Once the ship has left, its poison stays but draws no lightning, even where the ship was.
    ship->m_Entered = true;
    ship->GetOwnerSprite()->SetPosition(CFPoint(-30.0f, 200.0f));
    ship->UpdateBrick();
    ASSERT_TRUE(ship->GetOwnerSprite()->IsMarkedForDeletion());
    // Back in range, distance can no longer be the reason for missing lightning. What remains is
    // that FindShipThatAdded stops returning a ship that has left, even though its sprite still
    // exists.
    ship->GetOwnerSprite()->SetPosition(at);
    EXPECT_EQ(BrickOf(near)->HasPlugIn(poisonedClass), poison);
    EXPECT_EQ(CBrickPoisonousSpaceship::FindShipThatAdded(poison), nullptr);
    EXPECT_TRUE(draw(near).m_Starts.empty());
}

TEST_F(BrickSpaceshipTest, AFlyingShipPoisonsWhatItPassesOver)
{
    CLayeredSprite* below = Place("Normal/Red", 200.0f, 300.0f);
    // This brick lies 60 pixels below the flight path and must stay untouched.
    CLayeredSprite* aside = Place("Normal/Red", 200.0f, 360.0f);
    CBrickPoisonousSpaceship* ship = Ship(100.0f, 300.0f, false);
    ASSERT_NE(ship, nullptr);
    // Enough steps for the ship to get from x 100 to the brick at x 200.
    for (int step = 0; step < 150; ++step)
        ship->UpdateBrick();
    EXPECT_TRUE(Poisoned(below));
    EXPECT_FALSE(Poisoned(aside));
    EXPECT_FALSE(below->IsMarkedForDeletion());
}

TEST_F(BrickSpaceshipTest, ABombingShipShowsItsBombAndDropsCapsulesEveryInterval)
{
    CBrickPoisonousSpaceship* ship = Ship(300.0f, 200.0f, false);
    ASSERT_NE(ship, nullptr);
    ship->m_BombSequence = DefaultSequenceList.Find("Bricks/Normal/Blue");
    ship->m_BombPosition = CPoint(0, 12);
    ship->m_BombReloadYOffset = 20;
    ship->m_SecondsToReload = 0.0f;
    ship->m_PowerUpToDrop = CPowerUpTypeArray::Instance()->Find("Slow");
    ship->m_SecondsToDropPowerUp = 0.5f;
    // The bomb settings were changed after the spawn had initialized the ship, so it is
    // initialized again to build the bomb's layer. The bomb is then layer 0 and a second layer
    // must exist.
    ship->InitializeBrick();
    ASSERT_NE(ship->GetOwnerSprite()->GetLayer(1), nullptr);

    // Reload 0: the bomb at its full offset from the first step.
    std::vector<int> dropSteps;
    // Counting from 1 makes each recorded number the count of updates since the spawn. The
    // interval of 0.5 seconds is 30 steps at 60 a second.
    for (int step = 1; step <= 90; ++step) {
        const unsigned int before = Capsules().GetCount();
        ship->UpdateBrick();
        // The full offset is the bomb's y of 12 plus the reload offset of 20, so 32.
        EXPECT_EQ(ship->GetOwnerSprite()->GetLayer(0)->m_PixelOffset, CPoint(0, 32)) << step;
        if (Capsules().GetCount() > before)
            dropSteps.push_back(step);
    }
    // One capsule every 30 steps, the first 30 steps after the spawn.
    EXPECT_EQ(dropSteps, (std::vector<int>{30, 60, 90}));
}

TEST_F(BrickSpaceshipTest, SideHeightAndVariantRepeatWithTheSeed)
{
    m_pSheet->m_pBombingSpaceshipToSpawn = Template();
    m_pSheet->m_pBombingSpaceshipToSpawn->m_PowerUpToDrop = CPowerUpTypeArray::Instance()->Find("Slow");
    m_pSheet->m_PercentToSpawnBombingShip = 50.0f;
    auto run = [&] {
        // Seeding inside the lambda gives each run the same random sequence, whatever was drawn
        // before it.
        NetRand.Seed(4242);
        std::vector<std::string> spawned;
        for (int i = 0; i < 12; ++i) {
            m_pSheet->ForceSpaceshipSpawn();
            CBrickPoisonousSpaceship* ship = LastShip();
            // The text begins with the side, 1 for from the right, and ends with the capsule type.
            // The checks below read just those two characters.
            spawned.push_back(
                std::to_string(ship->m_FromRight) + "/" + std::to_string(ship->GetOwnerSprite()->m_Position.x) + "/" +
                std::to_string(ship->GetOwnerSprite()->m_Position.y) + "/" + std::to_string(ship->m_PowerUpToDrop));
        }
        return spawned;
    };
    const std::vector<std::string> first = run();
    EXPECT_EQ(run(), first);
    // Both sides and both variants occur.
    bool left = false, right = false, bombing = false, plain = false;
    for (const std::string& s : first) {
        (s[0] == '1' ? right : left) = true;
        (s.back() == '0' ? plain : bombing) = true;
    }
    EXPECT_TRUE(left && right && bombing && plain);
    // A level forbidding the bombing ship gets only the ordinary one.
    m_pLevel->m_AllowBombingSpaceship = false;
    // The same seed produced bombing ships before, so their absence here comes from the level's
    // flag and not from chance.
    for (const std::string& s : run())
        EXPECT_EQ(s.back(), '0');
}

TEST_F(BrickSpaceshipTest, AShipOnScreenHoldsOffFastForwardWhereASwitchDoesNot)
{
    ASSERT_NE(Place("Test/Switch", 300.0f, 300.0f), nullptr);
    // Checked before the ship exists, so the change to true below is due to the ship alone.
    EXPECT_FALSE(m_pPlayfield->IsADestructableOrAnimatedBrickOnScreen());
    ASSERT_NE(Ship(300.0f, 100.0f, false), nullptr);
    EXPECT_TRUE(m_pPlayfield->IsADestructableOrAnimatedBrickOnScreen());
}

TEST_F(BrickSpaceshipTest, AStingerMissileGoesForTheShipAndPassesOverANearerBrickTheRoundDoesNotNeedGone)
{
    CLayeredSprite* nearer = Place("Test/Switch", 300.0f, 300.0f);
    ASSERT_NE(nearer, nullptr);
    // Neither brick is needed to win, so that cannot be why the ship is chosen. From (300, 450)
    // the switch is 150 pixels away and the ship 350, so choosing by distance alone would pick the
    // switch.
    ASSERT_FALSE(BrickOf(nearer)->NeedToDestroyToWin());
    CBrickPoisonousSpaceship* ship = Ship(300.0f, 100.0f, false);
    ASSERT_NE(ship, nullptr);
    ASSERT_FALSE(ship->NeedToDestroyToWin());

    const CFPoint at(300.0f, 450.0f);
    auto* stinger = new CShotStingerMissile;
    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(at);
    sprite->SetLastPosition(&at);
    stinger->SetShotByPlayerIndex(0);
    stinger->Initialize(sprite);
    // This global outlives a single test, so it is cleared to let the missile search during the
    // update below.
    g_StingerMissileSearchedForTargetThisUpdate = false;
    m_pPlayfield->GetSimulationData()->m_PlayerShots.Update();
    EXPECT_EQ(stinger->GetTarget(), ship->GetOwnerSprite());
}

TEST_F(BrickSpaceshipTest, ShipAndStyleSheetRoundTripThroughText)
{
    std::unique_ptr<CBrickPoisonousSpaceship> ship(Template());
    ship->m_SecondsToDropPowerUp = 3.5f;
    ship->m_BombPosition = CPoint(4, -6);
    ship->m_BombReloadYOffset = 9;
    const std::string text = WriteTextToMemory(*ship);
    // Without this check the final comparison would also pass if the nested plug-in were dropped
    // when writing, since both texts would lack it.
    EXPECT_NE(text.find("CBrickPlugInPoisoned"), std::string::npos) << text;
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end, so the buffer is rewound before reading.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, false));
    ASSERT_NE(read.get(), nullptr) << error.GetCharPtr();
    // Comparing the texts covers every written property at once, including the three changed
    // above.
    EXPECT_EQ(WriteTextToMemory(*read), text);
}
