// The factory and the factory-shutdown bricks: the push-out of made bricks (its length and
// direction from the grid outlines, "Direction", scale and rotation, at most 5 pixels a step,
// shoving bricks into the edge), hits ignored while pushing, the stock, the shutdown's fuse
// waves in brick-list order, the legacy template key, the brick-list cap, and a generate sequence
// that could never end left unplayed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "game/bricks/BrickFactory.h"
#include "image/SequenceList.h"
#include "object/SmartPointerToBeNulled.h"

namespace {

// Starts from the shared brick world and adds what factories need: a recording sound, a factory
// style sheet for each direction or sequence under test, and a shutdown style. The tests place a
// factory, hit it directly through WasHit and step the brick list by hand, so one Update is one
// step.
class BrickFactoryTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // An ASSERT that fails inside the base SetUp leaves just that function, so the failure has
        // to be asked for here; going on would use a world that was not set up.
        if (HasFatalFailure())
            return;
        WriteResource("Test/Make.Audio.txt", "CRecordingAudio\n{\n}\n");
        // The direction is both the end of the style's name and the value of its key, so a test
        // picks a direction by naming, say, "Test/Factory 1,1".
        for (const char* direction : {"0,0", "1,0", "1,1"})
            WriteStyleSheet(std::string("Test/Factory ") + direction,
                            std::string("CBrickStyleSheetFactory\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                                        "\tGenerate Sound=Test/Make\n\tGenerate Seq=Bricks/Switch Flip\n"
                                        "\tDirection=") +
                                direction + "\n}\n");
        WriteSequencesThatNeverEnd();
        // Both styles have the direction 1,0, so a made brick still has a way out when the
        // factory's sequence is not played.
        for (const char* sequence : {"Empty", "Still"})
            WriteStyleSheet(std::string("Test/Factory ") + sequence,
                            std::string("CBrickStyleSheetFactory\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                                        "\tGenerate Seq=Test/") +
                                sequence + "\n\tDirection=1,0\n}\n");
        WriteStyleSheet("Test/Shutdown",
                        "CBrickStyleSheetFactoryShutdown\n{\n\tPrimary Sequence=Bricks/Normal/Blue\n}\n");
        // Has to follow the last write, since the tests look up styles and sequences by name in
        // these lists.
        RebuildLists();
        // The record of played sounds is static and outlives a single test, so it is emptied here
        // to let Plays count from zero.
        CRecordingAudio::s_Played.clear();
    }

    // A factory of the style making "Normal/Red" bricks, with the stock.
    CBrickFactory* PlaceFactory(const char* style, float x, float y, unsigned int stock = 20)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed
        // placement comes back as null and the callers stop on it themselves.
        auto* factory = KindOf<CBrickFactory>(Place(style, x, y));
        EXPECT_NE(factory, nullptr);
        if (factory) {
            factory->SetStyleSheetToGenerate(StyleIndex("Normal/Red"));
            factory->m_NumberOfBricksToGenerate = stock;
        }
        return factory;
    }
    // Refers to the live list of the simulation, so whatever is added, destroyed or updated
    // through it changes the world the factory acts in.
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
};

}  // namespace

// Two 40 by 24 cells on the same spot part after 40 pixels along x, but on the diagonal 24 on each
// axis are enough, because the heights clear first. At X scale 2 the way is 80, and a quarter turn
// of the factory turns the direction with it, giving 40 along y.
TEST_F(BrickFactoryTest, AMadeBrickIsPushedOutOfTheFactorysOutlineAtMostFivePixelsAStep)
{
    // Factory and made brick share the standard grid cell, 40 by 24.
    struct CCase {
        const char* style;
        float scaleX;
        float degrees;
        CFPoint expected;
    } cases[] = {
        {"Test/Factory 1,0", 1.0f, 0.0f, CFPoint(40.0f, 0.0f)},
        {"Test/Factory 1,1", 1.0f, 0.0f, CFPoint(24.0f, 24.0f)},
        {"Test/Factory 1,0", 2.0f, 0.0f, CFPoint(80.0f, 0.0f)},
        {"Test/Factory 1,0", 1.0f, 90.0f, CFPoint(0.0f, 40.0f)},
    };
    // The 1 is the player, which comes back as the made brick's hitting player below.
    CTestHitter ball(1);
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " scale " + std::to_string(c.scaleX) + " turned " +
                     std::to_string(c.degrees));
        // Each case needs an empty list, or the counts of 2 and 3 would include bricks of the case
        // before.
        Bricks().Destroy();
        CBrickFactory* factory = PlaceFactory(c.style, 300.0f, 300.0f);
        ASSERT_NE(factory, nullptr);
        // Brick and sprite each hold a scale and a rotation, so both are given the same values.
        factory->m_ScaleX = factory->GetOwnerSprite()->m_ScaleX = c.scaleX;
        // 0.017453292 is pi / 180, which turns 90 degrees into about 1.5708 radians.
        factory->m_Rotation = factory->GetOwnerSprite()->m_Rotation = c.degrees * 0.017453292f;
        // Comes after the direct writes to the sprite and before the hit, so that the push is
        // measured on the scaled and turned outline.
        factory->GetOwnerSprite()->InvalidateTranslatedPolygon();
        EXPECT_TRUE(factory->WasHit(&ball, CFPoint()));
        ASSERT_EQ(Bricks().GetCount(), 2u);
        // The made brick goes in ahead of the factory, so the first sprite is the new one.
        CSprite* made = Bricks().GetFirst();
        EXPECT_EQ(made->m_Position, CFPoint(300.0f, 300.0f)) << "made on the factory";
        EXPECT_EQ(BrickOf(made)->GetHittingPlayer(), 1u);
        EXPECT_EQ(factory->m_NumberOfBricksToGenerate, 19u);

        // Hits while it moves out change nothing at all.
        Bricks().Update();
        EXPECT_FALSE(factory->WasHit(&ball, CFPoint()));
        EXPECT_EQ(Bricks().GetCount(), 2u);
        EXPECT_EQ(factory->m_NumberOfBricksToGenerate, 19u);

        // One Update has already run, hence the start at 1. At 5 pixels a step a way of 40 takes 8
        // steps and one of 80 takes 16, so the limit of 100 just ends the loop if a push does not
        // finish.
        int steps = 1;
        CFPoint last = made->m_Position;
        while (factory->m_BrickBeingPushedOut.Get() && steps < 100) {
            Bricks().Update();
            const CFPoint moved = made->m_Position - last;
            EXPECT_LE(moved.GetLength(), 5.0001f) << "step " << steps;
            last = made->m_Position;
            ++steps;
        }
        const CFPoint travelled = made->m_Position - CFPoint(300.0f, 300.0f);
        EXPECT_NEAR(travelled.x, c.expected.x, 0.05f);
        EXPECT_NEAR(travelled.y, c.expected.y, 0.05f);
        EXPECT_EQ(factory->m_FactoryMovementLeftOver, CFPoint());
        EXPECT_TRUE(factory->WasHit(&ball, CFPoint())) << "pushed out: the next hit makes a brick";
        EXPECT_EQ(Bricks().GetCount(), 3u);
    }
    // Four cases with two made bricks each; the refused hit in between adds no sound.
    EXPECT_EQ(Plays("Test/Make"), 8);
}

TEST_F(BrickFactoryTest, WithoutADirectionTheMadeBrickStaysAndBlocksTheFactoryUntilDestroyed)
{
    CTestHitter ball;
    CBrickFactory* factory = PlaceFactory("Test/Factory 0,0", 300.0f, 300.0f);
    ASSERT_NE(factory, nullptr);
    factory->WasHit(&ball, CFPoint());
    CSprite* made = Bricks().GetFirst();
    // Ten steps would carry a brick 50 pixels at full speed, so an unwanted push would show in the
    // position.
    for (int step = 0; step < 10; ++step) {
        Bricks().Update();
        EXPECT_FALSE(factory->WasHit(&ball, CFPoint()));
    }
    EXPECT_EQ(made->m_Position, CFPoint(300.0f, 300.0f));
    EXPECT_EQ(Bricks().GetCount(), 2u);
    CBrickBase::CDestroyParams destroy;
    BrickOf(made)->Destroy(&destroy);
    EXPECT_TRUE(factory->WasHit(&ball, CFPoint())) << "a destroyed made brick frees the factory";
    // Destroy only marks the sprite, so after the hit above the list holds the factory, the
    // destroyed brick and a new one. This Update removes the marked brick and brings the count
    // back to 2; made must not be used after it.
    Bricks().Update();
    EXPECT_EQ(Bricks().GetCount(), 2u);
}

TEST_F(BrickFactoryTest, StockTwoMakesTwoBricksPlayingItsSequenceAndBreaksOnTheThirdHit)
{
    CTestHitter ball;
    CBrickFactory* factory = PlaceFactory("Test/Factory 1,0", 100.0f, 300.0f, 2);
    ASSERT_NE(factory, nullptr);
    CLayeredSprite* sprite = factory->GetOwnerSprite();
    const unsigned int primary = DefaultSequenceList.Find("Bricks/Normal/Red");
    const unsigned int generating = DefaultSequenceList.Find("Bricks/Switch Flip");
    for (int made = 1; made <= 2; ++made) {
        EXPECT_TRUE(factory->WasHit(&ball, CFPoint()));
        EXPECT_TRUE(factory->m_Generating);
        EXPECT_EQ(DefaultSequenceList.GetObjectIndexForPObject(sprite->GetLayer(0)->GetSequence()), generating);
        // The push and the sequence run side by side and either may end last, so the wait covers
        // both before the next hit.
        for (int step = 0; step < 200 && (factory->m_BrickBeingPushedOut.Get() || factory->m_Generating); ++step)
            Bricks().Update();
        EXPECT_FALSE(factory->m_Generating);
        EXPECT_EQ(DefaultSequenceList.GetObjectIndexForPObject(sprite->GetLayer(0)->GetSequence()), primary);
        EXPECT_FALSE(sprite->IsMarkedForDeletion());
    }
    EXPECT_EQ(factory->m_NumberOfBricksToGenerate, 0u);
    // With the stock at 0 the hit still returns true, but it breaks the factory instead of making
    // a brick, which is why the sound count stays at 2.
    EXPECT_TRUE(factory->WasHit(&ball, CFPoint()));
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_EQ(Plays("Test/Make"), 2);
    EXPECT_FALSE(factory->NeedToDestroyToWin());
}

// A "Generate Seq" that never plays to its end would leave the factory showing it for good.
TEST_F(BrickFactoryTest, AGenerateSequenceWithoutFramesOrSpeedIsNotPlayedAndTheFactoryKeepsItsLook)
{
    CTestHitter ball;
    const unsigned int primary = DefaultSequenceList.Find("Bricks/Normal/Red");
    float y = 100.0f;
    for (const char* style : {"Test/Factory Empty", "Test/Factory Still"}) {
        SCOPED_TRACE(style);
        // y grows before it is used, so the factories stand at 200 and 300, clear of each other
        // and of the first one's made brick.
        CBrickFactory* factory = PlaceFactory(style, 100.0f, y += 100.0f, 2);
        ASSERT_NE(factory, nullptr);
        CLayeredSprite* sprite = factory->GetOwnerSprite();
        EXPECT_TRUE(factory->WasHit(&ball, CFPoint()));
        EXPECT_NE(factory->m_BrickBeingPushedOut.Get(), nullptr);
        EXPECT_FALSE(factory->m_Generating);
        EXPECT_EQ(DefaultSequenceList.GetObjectIndexForPObject(sprite->GetLayer(0)->GetSequence()), primary);
    }
}

TEST_F(BrickFactoryTest, AMadeBrickShovesTheBrickInFrontIntoTheEdgeWhichBreaksIt)
{
    CTestHitter ball;
    CBrickFactory* factory = PlaceFactory("Test/Factory 1,0", 560.0f, 300.0f);
    ASSERT_NE(factory, nullptr);
    // The two bricks are 40 pixels apart, one cell width, so their outlines just touch and the
    // made brick meets this one as soon as it moves. The pointer turns null when the brick is
    // deleted, which lets the loop below watch for its end.
    CSmartPointerToBeNulled<CBrickBase> inFront(BrickOf(Place("Normal/Green", 600.0f, 300.0f)));
    const unsigned int destroyedBefore = BricksDestroyed();
    factory->WasHit(&ball, CFPoint());
    for (int step = 0; step < 20 && inFront.Get(); ++step)
        Bricks().Update();
    EXPECT_EQ(inFront.Get(), nullptr);
    EXPECT_EQ(BricksDestroyed(), destroyedBefore + 1);
    EXPECT_FALSE(factory->GetOwnerSprite()->IsMarkedForDeletion());
}

TEST_F(BrickFactoryTest, EachShutdownThatGoesOffFusesTheFactoriesAgainSoLaterOnesGoInALaterWave)
{
    // In list order: a factory, two shutdown bricks, a factory.
    CBrickFactory* first = PlaceFactory("Test/Factory 1,0", 100.0f, 100.0f);
    CLayeredSprite* shot = Place("Test/Shutdown", 200.0f, 100.0f);
    CLayeredSprite* chained = Place("Test/Shutdown", 300.0f, 100.0f);
    CBrickFactory* last = PlaceFactory("Test/Factory 1,0", 400.0f, 100.0f);
    ASSERT_TRUE(first && shot && chained && last);
    // These pointers turn null on deletion, while first, chained and last would be left dangling,
    // so the loop asks only these.
    CSmartPointerToBeNulled<CBrickBase> watched[] = {CSmartPointerToBeNulled<CBrickBase>(first),
                                                     CSmartPointerToBeNulled<CBrickBase>(BrickOf(chained)),
                                                     CSmartPointerToBeNulled<CBrickBase>(last)};
    // Destroy is called without a hit, so the player is set by hand; the fused factories must take
    // it over.
    BrickOf(shot)->SetHittingPlayer(1);
    CBrickBase::CDestroyParams destroy;
    ASSERT_TRUE(BrickOf(shot)->Destroy(&destroy));
    EXPECT_EQ(first->GetFuse(), 6u) << "0.1 s";
    EXPECT_EQ(last->GetFuse(), 6u);
    EXPECT_EQ(last->GetHittingPlayer(), 1u);

    // 0 means still there, which works because steps are counted from 1.
    int goneAt[3] = {0, 0, 0};
    for (int step = 1; step <= 30; ++step) {
        Bricks().Update();
        for (int i = 0; i < 3; ++i)
            if (!goneAt[i] && !watched[i].Get())
                goneAt[i] = step;
    }
    // A fuse of 6 loses one per Update and ends in step 6. The chained shutdown goes off in that
    // step and sets the last factory back to 6 just before its turn in the same pass, which leaves
    // 5 and ends it in step 11. The first factory stands ahead in the list and has already gone.
    EXPECT_EQ(goneAt[0], 6);
    EXPECT_EQ(goneAt[1], 6);
    EXPECT_EQ(goneAt[2], 11) << "the chained shutdown set its fuse again before it ran out";
    EXPECT_EQ(Bricks().GetCount(), 0u);
}

TEST_F(BrickFactoryTest, AFileNamingOnlyTheLegacyTemplateKeyTakesItsStyleAndWritesBackUnchanged)
{
    const std::string text =
        "CBrickFactory\n{\n\tBrick Position=0,0\n\tStyle Sheet=Test/Factory 1,0\n"
        "\tBrick To Generate=CBrickNormal\n\t{\n\t\tStyle Sheet=Normal/Green\n\t}\n"
        "\tNumber of bricks to generate=3\n}\n";
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    // The unique_ptr owns the object that was read; factory merely points into it.
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    auto* factory = TemplateSafeCast<CBrickFactory>(read.get());
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(factory->m_pBrickToGenerate, nullptr);
    EXPECT_EQ(factory->m_pBrickToGenerate->GetStyleSheetIndex(), StyleIndex("Normal/Green"));
    EXPECT_EQ(factory->m_GenerateBrickStyle, StyleIndex("Normal/Green"));
    EXPECT_EQ(factory->m_NumberOfBricksToGenerate, 3u);

    const std::string written = WriteTextToMemory(*factory);
    // The writer adds a key the input did not have, so "unchanged" is tested between this text and
    // that of a second read, not against the input.
    EXPECT_NE(written.find("Generate Brick Details"), std::string::npos);
    CObjectStream again;
    OpenMemoryReader(again, written);
    std::unique_ptr<CObject> reread(CObject::NewFromAsciiFile(&again));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(WriteTextToMemory(*reread), written);
}

TEST_F(BrickFactoryTest, AFullBrickListMakesNothingAndKeepsTheStock)
{
    CTestHitter ball;
    CBrickFactory* factory = PlaceFactory("Test/Factory 1,0", 100.0f, 300.0f, 5);
    ASSERT_NE(factory, nullptr);
    // Bare sprites are enough to reach the limit, because the list is not updated in this test.
    while (Bricks().GetCount() < CPlayfieldSimulationData::kMaxBricks)
        Bricks().AddToEnd(new CLayeredSprite);
    // The hit returns true even though nothing is made, so the return value alone does not tell
    // that a brick came out.
    EXPECT_TRUE(factory->WasHit(&ball, CFPoint()));
    EXPECT_EQ(Bricks().GetCount(), CPlayfieldSimulationData::kMaxBricks);
    EXPECT_EQ(factory->m_NumberOfBricksToGenerate, 5u);
    EXPECT_EQ(Plays("Test/Make"), 0);
}
