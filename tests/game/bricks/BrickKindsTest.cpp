// The destructible base and the simple kinds: break effects, ship contact, the nearly
// indestructible brick, the shredder, the optional brick, the on/off detonators and the
// multi-hit brick with edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "game/bricks/BrickGun.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "image/SequenceList.h"
#include "object/FileListList.h"

namespace {

// Wraps the keys in the form of a style sheet file. The closing brace follows directly, so the
// last key must end in a line break.
std::string Sheet(const char* className, const std::string& keys)
{
    return std::string(className) + "\n{\n" + keys + "}\n";
}

unsigned int SequenceIndex(const char* name) { return DefaultSequenceList.Find(name); }

// The sequence layer 0 of the brick's sprite shows.
unsigned int ShownSequence(CSprite* sprite)
{
    // The cast is unchecked, so only layered sprites may be passed in.
    auto* layered = static_cast<CLayeredSprite*>(sprite);
    CSpriteLayer* layer = layered->GetLayer(0);
    return layer && layer->GetSequence() ? DefaultSequenceList.GetObjectIndexForPObject(layer->GetSequence())
                                         : CVirtualArray::NotFound;
}

}  // namespace

// Writes one style per behaviour under test, with sounds of its own, so that a test can tell from
// Plays which path a hit took: clang for a hard edge, tick for a partial hit, crack for a damaging
// one.
class BrickKinds : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sound : {"On", "Off", "Clang", "Tick", "Crack"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        // The keys shared by the three detonator styles. The blast styles append a radius and a
        // delay, so they differ from the plain one in nothing but the blast.
        const std::string detonator =
            "\tPrimary Sequence=Bricks/Normal/Red\n\tActivated Sequence=Bricks/Normal/Yellow\n"
            "\tActivated Sound=Test/On\n\tDeactivated Sound=Test/Off\n";
        WriteStyleSheet("Test/Detonator", Sheet("CBrickStyleSheetOnOff", detonator));
        // The radius of 40 by 24 is one grid cell, which reaches a brick in the next column. The
        // delay of 0.1 s becomes a fuse of 6 steps, while the delay of 0 in the style below
        // destroys at once.
        WriteStyleSheet("Test/Detonator Fused Blast",
                        Sheet("CBrickStyleSheetOnOff", detonator + "\tX Radius=40\n\tY Radius=24\n\tDelay=0.1\n"));
        WriteStyleSheet("Test/Detonator Blast",
                        Sheet("CBrickStyleSheetOnOff", detonator + "\tX Radius=40\n\tY Radius=24\n\tDelay=0\n"));
        // Three hit images make a brick that breaks on the fourth hit. Only the top edge is hard,
        // so the direction of a hit decides whether it counts as damage.
        WriteStyleSheet("Test/Three Hit Hard Top",
                        Sheet("CBrickStyleSheetNHitSide",
                              "\tPrimary Sequence=Bricks/Three Hit\n\tHit Image=Array\n\t{\n\t\tItem Count=3\n"
                              "\t\tSequence=Bricks/Normal/Red\n\t\tSequence=Bricks/Normal/Green\n"
                              "\t\tSequence=Bricks/Normal/Blue\n\t}\n\tTop=Nearly Indestructible Edge\n"
                              "\tIndestructible Sound=Test/Clang\n\tSmall Ball Did Partial Damage Sound=Test/Tick\n"
                              "\tDamaged Sound=Test/Crack\n"));
        WriteStyleSheet("Test/Indestructible", Sheet("CBrickStyleSheetNearlyIndestructible",
                                                     "\tPrimary Sequence=Bricks/Indestructible\n"
                                                     "\tIndestructible Sound=Test/Clang\n"));
        WriteStyleSheet("Test/Shredder",
                        Sheet("CBrickStyleSheetShredder", "\tPrimary Sequence=Bricks/Indestructible\n"));
        // Naming both destroyed sequences makes a loud break leave two explosions, which differ in
        // scale and rotation.
        WriteStyleSheet("Test/Effects", Sheet("CBrickStyleSheetNormal",
                                              "\tPrimary Sequence=Bricks/Normal/Red\n\tDestroyed Seq=Bricks/Bonus\n"
                                              "\tAlternate Destroyed Seq=Bricks/Indestructible\n"));
        // Has to come after the last style sheet is written, or the tests could not place bricks
        // by these names.
        RebuildLists();
    }
};

TEST_F(BrickKinds, AQuietDestructionCountsWithoutSoundOrExplosions)
{
    CLayeredSprite* sprite = Place("Test/Effects", 200.0f, 200.0f);
    // The third argument asks for the quiet form, which leaves out sound and explosions but still
    // marks the sprite and counts the brick.
    CBrickBase::CDestroyParams quiet(nullptr, nullptr, true);
    EXPECT_TRUE(BrickOf(sprite)->Destroy(&quiet));
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_EQ(BricksDestroyed(), 1u);
    EXPECT_EQ(Plays("Pop Brick"), 0);
    EXPECT_TRUE(Explosions().empty());
}

TEST_F(BrickKinds, BreakSparksTakeTheStyleSheetsOwnParticleTypesAndAQuietDestructionMakesNone)
{
    // "Ball Hit Brick" makes 8 sparks of three shipped types; the style sheet weights all of
    // them to one picture of its own.
    WriteStyleSheet("Test/Sparks", Sheet("CBrickStyleSheetNormal",
                                         "\tPrimary Sequence=Bricks/Normal/Red\n\tScore=7\n"
                                         "\tBreak Particle Gen=Ball Hit Brick\n"
                                         "\tBreak Particle Types=Array\n\t{\n\t\tArray Count=1\n"
                                         "\t\tArray Item=CParticleType\n\t\t{\n"
                                         "\t\t\tParticle Type=Bricks/Bonus\n\t\t\tWeight=1\n\t\t}\n\t}\n"));
    RebuildLists();
    // The list's name is passed only if the list of file lists does not know this list yet; once
    // it is known, null is passed instead.
    ParticleGeneratorInfoList.BuildObjectList(
        CFileListList::Instance()->GetListInfo(&ParticleGeneratorInfoList) ? nullptr : "Particle Generators",
        "Resources", 0);
    // Stops here if the generator is missing, since the absence of sparks after the quiet break
    // would then prove nothing.
    ASSERT_NE(ParticleGeneratorInfoList.Find("Ball Hit Brick"), CVirtualArray::NotFound);

    CLayeredSprite* quiet = Place("Test/Sparks", 100.0f, 100.0f);
    CBrickBase::CDestroyParams quietly(nullptr, nullptr, true);
    EXPECT_TRUE(BrickOf(quiet)->Destroy(&quietly));
    EXPECT_TRUE(Explosions().empty());
    EXPECT_EQ(m_pPlayfield->GetScore(), 7);  // quiet, but scored

    CLayeredSprite* loud = Place("Test/Sparks", 200.0f, 100.0f);
    CBrickBase::CDestroyParams params;
    EXPECT_TRUE(BrickOf(loud)->Destroy(&params));
    const std::vector<CSprite*> sparks = Explosions();
    // The number of sparks comes from the generator while their picture comes from the style
    // sheet, so the style's types replace the generator's own and leave its count as it is.
    EXPECT_EQ(sparks.size(), 8u);
    const unsigned int bonus = DefaultSequenceList.Find("Bricks/Bonus");
    for (CSprite* spark : sparks)
        EXPECT_EQ(ShownSequence(spark), bonus);
    // Two bricks broke but one sound played, so the quiet one added none.
    EXPECT_EQ(Plays("Pop Brick"), 1);

    ParticleGeneratorInfoList.BuildObjectList(nullptr, "Resources", 0);
}

TEST_F(BrickKinds, ABrickScaledTwoByOneExplodesAtOneAndAHalfAndItsAlternateAtTwoByOne)
{
    CLayeredSprite* sprite = Place("Test/Effects", 200.0f, 200.0f);
    // Scale and rotation are set on the sprite alone, which shows that the explosions take theirs
    // from the sprite as it is at the moment of breaking.
    sprite->m_ScaleX = 2.0f;
    sprite->m_ScaleY = 1.0f;
    sprite->m_Rotation = 0.25f;
    CBrickBase::CDestroyParams loud;
    BrickOf(sprite)->Destroy(&loud);
    const std::vector<CSprite*> explosions = Explosions();
    // The explosions are told apart by their order, the plain one first, so the count must be
    // right before they are indexed.
    ASSERT_EQ(explosions.size(), 2u);
    auto* plain = static_cast<CLayeredSprite*>(explosions[0]);
    auto* alternate = static_cast<CLayeredSprite*>(explosions[1]);
    // The plain explosion gets one even scale, the mean of the two: (2 + 1) / 2 = 1.5. It also
    // drops the rotation, while the alternate one keeps both scales and the angle of the brick.
    EXPECT_EQ(CFPoint(plain->m_ScaleX, plain->m_ScaleY), CFPoint(1.5f, 1.5f));
    EXPECT_EQ(plain->m_Rotation, 0.0f);
    EXPECT_EQ(CFPoint(alternate->m_ScaleX, alternate->m_ScaleY), CFPoint(2.0f, 1.0f));
    EXPECT_EQ(alternate->m_Rotation, 0.25f);
    EXPECT_EQ(Plays("Pop Brick"), 1);
}

TEST_F(BrickKinds, ShipsDestroyOnlyBricksThatAskForIt)
{
    CLayeredSprite ship;
    // The 2 passed here is the player that the touched brick reports below.
    auto* player = new CPlayerAI(&ship, 1, 2, nullptr);
    ship.AttachAI(player);
    CLayeredSprite* normal = Place("Normal/Red", 100.0f, 100.0f);
    CLayeredSprite* spared = Place("Normal/Blue", 200.0f, 100.0f);
    CLayeredSprite* bonus = Place("Bonus", 300.0f, 100.0f);
    // The flag belongs to the single brick, not to its style, so one brick can be spared without a
    // style sheet of its own.
    KindOf<CBrickBasicDestructible>(spared)->m_ShouldBeDestroyedIfHitByPlayerShip = false;
    for (CSprite* sprite : {normal, spared, bonus})
        BrickOf(sprite)->HitPaddle(&ship);
    // Contact does not destroy at once but sets a fuse of one step, so the brick goes in the next
    // Update. A fuse of 0 means that none is burning.
    EXPECT_EQ(BrickOf(normal)->GetFuse(), 1u);
    EXPECT_EQ(BrickOf(normal)->GetHittingPlayer(), 2u);
    EXPECT_EQ(BrickOf(spared)->GetFuse(), 0u);
    EXPECT_EQ(BrickOf(bonus)->GetFuse(), 0u);  // optional bricks ignore ships whatever the flag says
}

TEST_F(BrickKinds, TheOptionalBrickIsNotNeededAndRefusesAcid)
{
    CLayeredSprite* bonus = Place("Bonus", 100.0f, 100.0f);
    // The brick answers through the parameters: it sets m_Refused to keep the acid off, so whoever
    // asks must read the flag after the call.
    CBrickBase::CInfectParams infect;
    BrickOf(bonus)->AboutToInfect(&infect);
    EXPECT_TRUE(infect.m_Refused);
    EXPECT_FALSE(BrickOf(bonus)->NeedToDestroyToWin());
    EXPECT_TRUE(BrickOf(Place("Normal/Red", 200.0f, 100.0f))->NeedToDestroyToWin());
}

TEST_F(BrickKinds, ANearlyIndestructibleBrickBreaksOnThe25thHitAndCountsAfreshEachRound)
{
    CTestHitter ball;
    CLayeredSprite* sprite = Place("Test/Indestructible", 100.0f, 100.0f);
    CBrickBase* brick = BrickOf(sprite);
    // The position is far below the brick, where a normal edge could be shot at; this kind refuses
    // all the same.
    EXPECT_FALSE(brick->CanBeDestroyedByShootingFrom(CFPoint(100.0f, 500.0f)));
    // The first 24 hits return false and play the clang, so a caller cannot tell from the result
    // that the brick is wearing down.
    for (int hit = 0; hit < 24; ++hit)
        EXPECT_FALSE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Plays("Test/Clang"), 24);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());

    // A new round binds the brick again: the count starts over.
    CLayeredSprite again;
    auto* fresh = static_cast<CBrickNearlyIndestructible*>(brick->CloneObject(__FILE__, __LINE__));
    // A count of 24 is one hit short of breaking, so if Initialize kept it, the first hit of the
    // new round would destroy the brick.
    fresh->m_HitCount = 24;
    fresh->Initialize(&again);
    EXPECT_EQ(fresh->m_HitCount, 0u);

    // The clone has a count of its own, so this is the 25th hit on the first brick.
    EXPECT_TRUE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
}

TEST_F(BrickKinds, AShredderShrugsOffBallsAndDestroysBricksForcedIntoIt)
{
    CTestHitter ball;
    CLayeredSprite* shredder = Place("Test/Shredder", 300.0f, 300.0f);
    for (int hit = 0; hit < 10; ++hit)
        BrickOf(shredder)->WasHit(&ball, CFPoint(0.0f, 1.0f));
    EXPECT_FALSE(shredder->IsMarkedForDeletion());

    // The pushing brick hands its player to the bricks it touches, the shredder among them, so
    // the crushed brick is credited to its own player.
    CLayeredSprite* mover = Place("Normal/Red", 259.0f, 300.0f);
    // The mover stands at 259 and the shredder at 300, so with cells 40 wide there is a gap of 1
    // pixel, and a move of 2 brings them into contact. Different players are set on the two to
    // show whose number survives.
    BrickOf(mover)->SetHittingPlayer(2);
    BrickOf(shredder)->SetHittingPlayer(1);
    // An unforced touch does nothing; a forced one destroys the mover.
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), false, true, nullptr, false);
    EXPECT_FALSE(mover->IsMarkedForDeletion());
    // The second argument is what changed from the call before: it forces the move, and only a
    // forced move into the shredder destroys the mover.
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), true, true, nullptr, false);
    EXPECT_TRUE(mover->IsMarkedForDeletion());
    EXPECT_EQ(BrickOf(mover)->GetHittingPlayer(), 2u);
    // The shredder was set to player 1 and now reports 2, so the number went from the mover to the
    // shredder and not the other way round.
    EXPECT_EQ(BrickOf(shredder)->GetHittingPlayer(), 2u);
    EXPECT_FALSE(shredder->IsMarkedForDeletion());
    EXPECT_EQ(BricksDestroyed(), 1u);
}

TEST_F(BrickKinds, DetonatorsGoOffTogetherOnlyWhenAllAreActivated)
{
    CTestHitter ball(1);
    CLayeredSprite* a = Place("Test/Detonator", 100.0f, 100.0f);
    CLayeredSprite* b = Place("Test/Detonator", 200.0f, 100.0f);
    CLayeredSprite* c = Place("Test/Detonator", 300.0f, 100.0f);
    // The count is static and covers all detonators in play. Each one reads it to learn whether it
    // was the last to be switched on.
    EXPECT_EQ(CBrickOnOff::GetNumberOfInactiveDetonators(), 3u);
    EXPECT_TRUE(BrickOf(a)->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_TRUE(BrickOf(b)->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(ShownSequence(a), SequenceIndex("Bricks/Normal/Yellow"));
    EXPECT_TRUE(BrickOf(a)->WasHit(&ball, CFPoint(0.0f, 1.0f)));  // off again
    EXPECT_EQ(ShownSequence(a), SequenceIndex("Bricks/Normal/Red"));
    // Three hits so far, of which two switched on and one switched off; each change plays the
    // sound of the state it leads to.
    EXPECT_EQ(Plays("Test/On"), 2);
    EXPECT_EQ(Plays("Test/Off"), 1);
    // Now b and c are on but a is off again, so one is still inactive and nothing goes off,
    // although each brick has been hit.
    BrickOf(c)->WasHit(&ball, CFPoint(0.0f, 1.0f));
    EXPECT_EQ(BricksDestroyed(), 0u);
    EXPECT_FALSE(c->IsMarkedForDeletion());

    // The hit that leaves all three activated sets them all off, each with its effects and count.
    BrickOf(a)->WasHit(&ball, CFPoint(0.0f, 1.0f));
    for (CSprite* sprite : {a, b, c}) {
        EXPECT_TRUE(sprite->IsMarkedForDeletion());
        // The player of the last hit is credited with all three bricks, not just with the one that
        // was struck.
        EXPECT_EQ(BrickOf(sprite)->GetHittingPlayer(), 1u);
    }
    EXPECT_EQ(BricksDestroyed(), 3u);
    EXPECT_EQ(Plays("Pop Brick"), 3);
}

TEST_F(BrickKinds, DetonatorsThatAllStartActivatedGoOffAtRoundStartForNobody)
{
    std::vector<CLayeredSprite*> sprites;
    for (float x : {100.0f, 200.0f}) {
        // Place offers no way to set m_Activated before the brick is bound to its sprite, so the
        // bricks are built by hand. The local brick is just a pattern: a clone of it is bound to
        // the new sprite, which then goes into the list.
        CBrickOnOff brick;
        brick.ResetToDefault();
        brick.UseThisStyleSheet(StyleIndex("Test/Detonator"));
        brick.m_Activated = true;
        brick.SetStartPositionInScreenSpace(CFPoint(x, 100.0f));
        auto* sprite = new CLayeredSprite;
        static_cast<CBrickBase*>(brick.CloneObject(__FILE__, __LINE__))->Initialize(sprite);
        m_pPlayfield->GetSimulationData()->m_Bricks.AddToEnd(sprite);
        sprites.push_back(sprite);
        // The activated look is there straight after Initialize, before the round starts.
        EXPECT_EQ(ShownSequence(sprite), SequenceIndex("Bricks/Normal/Yellow"));
    }
    // Both are in the list before either is told of the round start. The first call can already
    // set off both, so the second call meets a brick that is destroyed; the count of 2 shows that
    // it is not counted again.
    for (CLayeredSprite* sprite : sprites)
        BrickOf(sprite)->AboutToStartRound();
    for (CLayeredSprite* sprite : sprites) {
        EXPECT_TRUE(sprite->IsMarkedForDeletion());
        // No ball was involved, so the bricks are credited to the value that stands for no player.
        EXPECT_EQ(BrickOf(sprite)->GetHittingPlayer(), CPlayfield::kNoParticularPlayer);
    }
    EXPECT_EQ(BricksDestroyed(), 2u);
}

TEST_F(BrickKinds, ADetonatorDestroyedOtherwiseCountsAsActivated)
{
    CTestHitter ball(0);
    CLayeredSprite* a = Place("Test/Detonator", 100.0f, 100.0f);
    CLayeredSprite* b = Place("Test/Detonator", 200.0f, 100.0f);
    CLayeredSprite* c = Place("Test/Detonator", 300.0f, 100.0f);

    // Blown up while the others are still inactive: it stays destroyed, nothing else happens.
    CBrickBase::CDestroyParams blast(nullptr, nullptr, false);
    BrickOf(a)->Destroy(&blast);
    EXPECT_TRUE(a->IsMarkedForDeletion());
    EXPECT_FALSE(b->IsMarkedForDeletion());
    // Three were inactive and one was destroyed without being switched on, which leaves 2. If it
    // still counted as inactive, the others could not go off any more.
    EXPECT_EQ(CBrickOnOff::GetNumberOfInactiveDetonators(), 2u);

    // The last inactive one destroyed by other means starts the cascade from its own
    // destruction; its own destruction runs once (one sound, one count).
    BrickOf(b)->WasHit(&ball, CFPoint(0.0f, 1.0f));
    EXPECT_EQ(BricksDestroyed(), 1u);
    // Here b is switched on and a is gone, so c is the last inactive one. Its destruction leaves
    // none, which takes b along while c is still being destroyed.
    BrickOf(c)->Destroy(&blast);
    EXPECT_TRUE(b->IsMarkedForDeletion());
    EXPECT_TRUE(c->IsMarkedForDeletion());
    // The three are a from the first blast, then c and b. A fourth would mean that the cascade had
    // destroyed c a second time.
    EXPECT_EQ(BricksDestroyed(), 3u);
    EXPECT_EQ(Plays("Pop Brick"), 3);
}

// The three cases are no blast, a blast with a delay and one without. The delayed blast leaves the
// neighbour standing with a fuse of 6 steps (0.1 s), and the immediate one destroys it with no
// fuse set.
TEST_F(BrickKinds, ADetonatorsBlastFusesOrDestroysItsNeighboursAndSparesItself)
{
    struct CCase {
        const char* m_Style;
        unsigned int m_NeighbourFuse;
        bool m_NeighbourGone;
    } cases[] = {
        {"Test/Detonator", 0, false},
        {"Test/Detonator Fused Blast", 6, false},
        {"Test/Detonator Blast", 0, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Style);
        // Sprites, recorded sounds and statistics outlive a pass of the loop, so all three are
        // cleared to let each case count from zero.
        m_pPlayfield->GetSimulationData()->DestroyAllSprites();
        CRecordingAudio::s_Played.clear();
        CStats::Instance()->BeginNewGame();
        CLayeredSprite* detonator = Place(c.m_Style, 300.0f, 300.0f);
        // The neighbour's centre is 40 pixels away, just the X radius, and the other brick's is
        // 100 away, well outside it.
        CLayeredSprite* neighbour = Place("Normal/Red", 340.0f, 300.0f);
        CLayeredSprite* far = Place("Normal/Red", 400.0f, 300.0f);
        Place("Test/Detonator", 100.0f, 500.0f);  // another, still inactive: no cascade
        CBrickBase::CDestroyParams params;
        EXPECT_TRUE(BrickOf(detonator)->Destroy(&params));
        EXPECT_TRUE(detonator->IsMarkedForDeletion());
        EXPECT_EQ(BrickOf(neighbour)->GetFuse(), c.m_NeighbourFuse);
        EXPECT_EQ(neighbour->IsMarkedForDeletion(), c.m_NeighbourGone);
        EXPECT_FALSE(far->IsMarkedForDeletion());
        // The neighbour counts as destroyed only in the case without delay, since this test runs
        // no Update that would let a fuse burn down.
        EXPECT_EQ(BricksDestroyed(), c.m_NeighbourGone ? 2u : 1u);
        EXPECT_EQ(Plays("Pop Brick"), c.m_NeighbourGone ? 2 : 1);  // the detonator broke once
    }
}

TEST_F(BrickKinds, AMultiHitBrickShowsItsHitImagesAndBreaksOnTheNextHit)
{
    CTestHitter ball;
    CLayeredSprite* sprite = Place("Test/Three Hit Hard Top", 200.0f, 200.0f);
    auto* brick = KindOf<CBrickNHitSide>(sprite);
    // In the order of the style's "Hit Image" array: the first damaging hit shows entry 0, the
    // third shows entry 2.
    const char* images[] = {"Bricks/Normal/Red", "Bricks/Normal/Green", "Bricks/Normal/Blue"};
    for (int hit = 0; hit < 3; ++hit) {
        EXPECT_TRUE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));  // the bottom: a normal edge
        EXPECT_EQ(ShownSequence(sprite), SequenceIndex(images[hit])) << hit;
    }
    EXPECT_EQ(Plays("Test/Crack"), 3);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    // All images have been shown, so the fourth hit has none left and breaks the brick.
    EXPECT_TRUE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
}

TEST_F(BrickKinds, AWeakBallNeedsTwoHitsForOneDamagingHit)
{
    // The second argument is the strength of the hitter. At 0.5 a hit adds half a point, and the
    // brick takes damage once the sum reaches 1.
    CTestHitter small(0, 0.5f);
    CLayeredSprite* sprite = Place("Test/Three Hit Hard Top", 200.0f, 200.0f);
    auto* brick = KindOf<CBrickNHitSide>(sprite);
    EXPECT_FALSE(brick->WasHit(&small, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Plays("Test/Tick"), 1);
    EXPECT_EQ(brick->m_HitCount, 0u);
    // The first half is kept on the brick and the hit returns false, with the tick in place of the
    // damage sound.
    EXPECT_FLOAT_EQ(brick->m_PartialHitAccumulation, 0.5f);
    EXPECT_TRUE(brick->WasHit(&small, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(brick->m_HitCount, 1u);
    // 0.5 + 0.5 makes exactly 1, which is spent on one hit, so nothing is carried over to the
    // next.
    EXPECT_EQ(brick->m_PartialHitAccumulation, 0.0f);
}

TEST_F(BrickKinds, AnIndestructibleTopEdgeTakes25HitsWhileTheBottomCountsNormally)
{
    CTestHitter ball;
    CLayeredSprite* sprite = Place("Test/Three Hit Hard Top", 200.0f, 200.0f);
    auto* brick = KindOf<CBrickNHitSide>(sprite);
    // A normal of (0, -1) is a hit on the top. These 24 hits leave m_HitCount at 0, so the hard
    // edge is counted apart from the normal damage.
    for (int hit = 0; hit < 24; ++hit)
        EXPECT_FALSE(brick->WasHit(&ball, CFPoint(0.0f, -1.0f)));
    EXPECT_EQ(Plays("Test/Clang"), 24);
    EXPECT_EQ(brick->m_HitCount, 0u);
    EXPECT_TRUE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(brick->m_HitCount, 1u);
    // The 25th hit on the top breaks the brick, although the bottom has taken just one. The hit on
    // the bottom in between did not start the top's count afresh.
    EXPECT_TRUE(brick->WasHit(&ball, CFPoint(0.0f, -1.0f)));
    EXPECT_TRUE(sprite->IsMarkedForDeletion());

    // Shots must come from at least 30 pixels beyond the destructible (bottom) side.
    CLayeredSprite* other = Place("Test/Three Hit Hard Top", 400.0f, 200.0f);
    // The distance is taken from the brick's centre at y 200, so 230 is just far enough and 229 is
    // 1 pixel short. The point at y 100 is far enough away but lies on the hard side.
    EXPECT_TRUE(BrickOf(other)->CanBeDestroyedByShootingFrom(CFPoint(400.0f, 230.0f)));
    EXPECT_FALSE(BrickOf(other)->CanBeDestroyedByShootingFrom(CFPoint(400.0f, 229.0f)));
    EXPECT_FALSE(BrickOf(other)->CanBeDestroyedByShootingFrom(CFPoint(400.0f, 100.0f)));
}

// The number in the name is one more than the number of hit images, since the brick needs another
// hit after the last one: 2 images give "3 Hit". Without images the number is left out, hard edges
// are joined by "&", and a style with neither has an empty name.
TEST_F(BrickKinds, MultiHitFriendlyNamesTellHitsAndHardEdges)
{
    struct CCase {
        const char* m_Keys;
        const char* m_Name;
    } cases[] = {
        {"", ""},
        {"\tHit Image=Array\n\t{\n\t\tItem Count=2\n\t\tSequence=!None\n\t\tSequence=!None\n\t}\n"
         "\tBottom=Nearly Indestructible Edge\n",
         "3 Hit Indestructible Bottom"},
        {"\tHit Image=Array\n\t{\n\t\tItem Count=2\n\t\tSequence=!None\n\t\tSequence=!None\n\t}\n"
         "\tTop=Nearly Indestructible Edge\n\tBottom=Nearly Indestructible Edge\n",
         "3 Hit Indestructible Top & Bottom"},
        {"\tTop=Nearly Indestructible Edge\n", "Indestructible Top"},
    };
    // Numbers the styles in table order. The second loop starts from 0 again, so the same number
    // finds the same case.
    int n = 0;
    for (const CCase& c : cases)
        WriteStyleSheet("Test/Names " + std::to_string(n++), Sheet("CBrickStyleSheetNHitSide", c.m_Keys));
    RebuildLists();
    n = 0;
    for (const CCase& c : cases) {
        const std::string style = "Test/Names " + std::to_string(n++);
        CBrickNHitSide brick;
        // The brick is not placed in the world; taking on the style is enough, because the name is
        // made from the style sheet.
        brick.ResetToDefault();
        ASSERT_TRUE(brick.UseThisStyleSheet(StyleIndex(style.c_str())));
        EXPECT_STREQ(brick.GetFriendlyName().GetCharPtr(), c.m_Name);
    }
}

// Each class is made from its class info alone, so the name and the win rule must hold for a brick
// without a style sheet or sprite.
TEST_F(BrickKinds, EveryKindAnswersItsFriendlyNameAndPairing)
{
    struct CCase {
        CClassInfo* m_Brick;
        const char* m_Name;
        bool m_Required;
    } cases[] = {
        {CBrickNormal::SGetClassInfo(), "Normal", true},
        {CBrickNearlyIndestructible::SGetClassInfo(), "Indestructible", false},
        {CBrickOptional::SGetClassInfo(), "Optional", false},
        {CBrickShredder::SGetClassInfo(), "Shredder", false},
        {CBrickOnOff::SGetClassInfo(), "On/Off Detonator", true},
        {CBrickExploder::SGetClassInfo(), "Exploder", true},
        {CBrickGun::SGetClassInfo(), "Gun", false},
        {CBrickCoin::SGetClassInfo(), "Coin", false},
        {CBrickPathPolygon::SGetClassInfo(), "Path Polygon", false},
        {CBrickSplitN::SGetClassInfo(), "Splitter", true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        auto* brick = TemplateSafeCast<CBrickBase>(c.m_Brick->New(__FILE__, __LINE__));
        ASSERT_NE(brick, nullptr);
        EXPECT_STREQ(brick->GetFriendlyName().GetCharPtr(), c.m_Name);
        EXPECT_EQ(brick->NeedToDestroyToWin(), c.m_Required);
        // The style-sheet class names the brick class back.
        CObject* sheet = brick->GetClassInfoForStyleSheet()->New(__FILE__, __LINE__);
        ASSERT_NE(sheet, nullptr);
        // The link must hold in both directions: the brick class names its sheet class, and that
        // one must lead back to the same brick class.
        EXPECT_EQ(static_cast<CBrickStyleSheet*>(sheet)->GetBrickClass(), c.m_Brick);
        delete sheet;
        delete brick;
    }
    // A nearly indestructible brick accepts a gun's style sheet; a gun does not accept a plain one.
    CBrickNearlyIndestructible plain;
    // The pairing is one-way. The plain brick accepts the gun's sheet, but the gun refuses the
    // plain one.
    CBrickGun gun;
    CBrickStyleSheetGun gunSheet;
    CBrickStyleSheetNearlyIndestructible plainSheet;
    EXPECT_TRUE(plain.CanUseThisStyleSheet(&gunSheet));
    EXPECT_FALSE(gun.CanUseThisStyleSheet(&plainSheet));
    EXPECT_STREQ(CBrickPositionMarker().GetPrefixForAutoScriptingName().GetCharPtr(), "Marker");
}

TEST_F(BrickKinds, AFuseChainRunsThroughARowOfDetonatorsOneStepEach)
{
    CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
    // The spacing of 40 equals the X radius, so each blast reaches the next detonator in the row
    // but not the one after it.
    for (int i = 0; i < 10; ++i)
        Place("Test/Detonator Fused Blast", 60.0f + 40.0f * float(i), 300.0f);
    // A fuse of 0 seconds is still a fuse: the first detonator goes off when the list is updated,
    // not inside this call.
    BrickOf(bricks.GetSprite(0))->SetFuse(0.0f);
    int steps = 0;
    // The list empties only when the marked sprites are removed by Update; the limit of 200 ends
    // the loop if the chain breaks off.
    while (bricks.GetCount() > 0 && steps < 200) {
        bricks.Update();
        ++steps;
    }
    EXPECT_EQ(bricks.GetCount(), 0u);
    EXPECT_EQ(BricksDestroyed(), 10u);
    EXPECT_EQ(Plays("Pop Brick"), 10);
    // One step for the first detonator, 9 links of 6 steps and one to spare make 56. It is an
    // upper bound, because a fuse lit during an Update can lose its first step in that same pass
    // if its brick comes later in the list.
    EXPECT_LE(steps, 1 + 9 * 6 + 1);  // six steps per link
}
