// Starfish: which bricks give one and of which flavour, the ball that takes it (nearest, skipping
// balls that carry one of the flavour), the ship's respawn queue, a lost ball's starfish moving on,
// and the goal that only a delivery of its flavour unlocks (at once, or after its overlay).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BallShipItems.h"
#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "ObjectBytes.h"
#include "PolygonShapes.h"
#include "game/bricks/Starfish.h"
#include "game/core/BallPlugIns.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "object/ObjectStream.h"
#include "object/PObjectProperty.h"

namespace {

// Reads one object from text through a memory buffer; the class name at the head of the text
// decides what is created. The result is owned by the caller.
std::unique_ptr<CObject> Load(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the buffer, so it has to go back to the start
    // before loading.
    buffer->SeekAbsolute(0);
    CJString error;
    return std::unique_ptr<CObject>(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, false));
}

// The world for starfish tests: goal style sheets, named sequences and sounds whose plays can be
// counted. Balls and bricks are placed straight into the playfield, and breaking a brick or
// hitting a goal then moves starfish between them.
class StarfishTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Empty recordings are enough, as the tests count plays and need no sound data.
        for (const char* sound : {"Clang", "Done", "Unlock"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        const std::string goal =
            "\tPrimary Sequence=Bricks/Normal/Red\n\tIndestructible Sound=Test/Clang\n\tCompleted Sound=Test/Done\n"
            "\tUnlock Sound Index=Test/Unlock\n";
        // The three goals share their base text and differ in one respect each: the plain one
        // takes an ordinary starfish, the second a space one, and the third has unlock overlays.
        WriteStyleSheet("Test/Goal", "CBrickStyleSheetStarfishGoal\n{\n" + goal + "}\n");
        WriteStyleSheet("Test/Space Goal", "CBrickStyleSheetStarfishGoal\n{\n" + goal + "\tIs Space Goal=1\n}\n");
        WriteStyleSheet("Test/Overlay Goal", "CBrickStyleSheetStarfishGoal\n{\n" + goal +
                                                 "\tUnlock Overlay Sequence=Bricks/Normal/Green\n"
                                                 "\tAdditional Unlock Overlay Sequence=Bricks/Normal/Blue\n}\n");
        RebuildLists();
        for (const char* name : {"Starfish1", "Coral", "Deep/Starfish4 Space", "Space Things/Starfish1"})
            CBallShipItemsScope::AddSequence(name, 8, 8);
        // The play record is static and outlasts a test, so it is emptied here for counts to start
        // at zero.
        CRecordingAudio::s_Played.clear();
    }
    void TearDown() override
    {
        // Sprites are destroyed while the fixture still exists, because the balls' polygon
        // pointers refer to its member m_BallBox.
        m_pPlayfield->GetSimulationData()->DestroyAllSprites();
        CBrickWorldTest::TearDown();
    }
    // Puts a ball with its sprite in ball list A, where a released starfish looks for a carrier.
    // All balls made here share one collision box.
    CFakeBall* Ball(float x, float y)
    {
        auto* sprite = new CLayeredSprite;
        auto* ball = new CFakeBall(0);
        ball->Initialize(sprite, nullptr, false);
        ball->m_pPolygon = &m_BallBox;
        sprite->SetPosition(CFPoint(x, y));
        m_pPlayfield->GetSimulationData()->m_BallListA.AddToEnd(sprite);
        return ball;
    }
    // A normal brick carrying a starfish of the type and image.
    CLayeredSprite* StarfishBrick(float x, float y, unsigned int type, const char* image)
    {
        CLayeredSprite* sprite = Place("Normal/Red", x, y);
        auto* starfish = new CBrickPlugInStarFish;
        starfish->ResetToDefault();
        starfish->m_Type = type;
        auto* selector = new CSyncWithBrickFrameSelector;
        selector->ResetToDefault();
        selector->SetImageByName(CJString(image));
        starfish->m_pAnimation = selector;
        BrickOf(sprite)->GetScriptRoot()->AddPlugIn(starfish);
        return sprite;
    }
    // Destroys the brick directly with default parameters, so no hit or hitter influences who gets
    // the starfish.
    static void Break(CSprite* brick)
    {
        CBrickBase::CDestroyParams params;
        BrickOf(brick)->Destroy(&params);
    }
    // The starfish the ball carries: 0 none, 1 ordinary, 2 space, 3 both.
    static int Carried(CBallAI* ball)
    {
        int carried = 0;
        // The flavours are combined as bits: an ordinary one sets 1, a space one sets 2. Two of
        // the same flavour would still read as one.
        for (CBallPlugIn* plugIn : ball->m_PlugIns)
            if (auto* starfish = dynamic_cast<CBallPlugInStarFish*>(plugIn))
                carried |= starfish->m_ShouldUseSpaceImage ? 2 : 1;
        return carried;
    }
    CPolygon2D m_BallBox = MakeBox(5.0f, 5.0f);
};

}  // namespace

TEST_F(StarfishTest, ABrokenBrickGivesItsStarfishByTypeAndImageName)
{
    // The automatic type goes by the last part of the image name: "Coral" gives none,
    // "Deep/Starfish4 Space" gives a space one, and "Space Things/Starfish1" an ordinary one,
    // since the word in the folder does not count. The other two types override the name when
    // deciding whether to give one.
    const struct {
        unsigned int type;
        const char* image;
        int carried;
    } cases[] = {
        {eAutomaticStarfish, "Starfish1", 1},
        {eAutomaticStarfish, "Coral", 0},
        {eActualStarfish, "Coral", 1},
        {eNoStarfishJustAnEffect, "Starfish1", 0},
        {eAutomaticStarfish, "Deep/Starfish4 Space", 2},
        {eAutomaticStarfish, "Space Things/Starfish1", 1},
    };
    for (const auto& c : cases) {
        CFakeBall* ball = Ball(300.0f, 500.0f);
        Break(StarfishBrick(300.0f, 200.0f, c.type, c.image));
        EXPECT_EQ(Carried(ball), c.carried) << c.type << " " << c.image;
        // Removes this row's ball. Otherwise it would stand in the same place as the next one and
        // could take that row's starfish.
        m_pPlayfield->GetSimulationData()->m_BallListA.Destroy();
    }
}

TEST_F(StarfishTest, TheNearestBallWithoutOneOfTheFlavourTakesItElseTheFirstShipQueuesIt)
{
    // The bricks break at y 200, so this ball is 50 away and the other 300.
    CFakeBall* near = Ball(300.0f, 250.0f);
    CFakeBall* far = Ball(300.0f, 500.0f);
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Starfish1"));
    EXPECT_EQ(Carried(near), 1);
    EXPECT_EQ(Carried(far), 0);
    // The near ball carries an ordinary one: the next ordinary one goes to the far ball; a space
    // one still rides on the near ball.
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Starfish1"));
    EXPECT_EQ(Carried(far), 1);
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Deep/Starfish4 Space"));
    EXPECT_EQ(Carried(near), 3);

    // A lost ball's starfish moves to another ball.
    CFakeBall* spare = Ball(300.0f, 300.0f);
    // Marked before the message is sent, so the lost ball is already on its way out when its
    // starfish look for a new carrier.
    near->GetOwnerSprite()->MarkForDeletion();
    CMessage lost("BallOutOfPlay");
    // The spare ball carries nothing and can take both flavours, which gives 1 | 2 = 3.
    near->HandleMessage(&lost);
    EXPECT_EQ(Carried(spare), 3);

    // Every ball carries both: the first ship queues them; without a ship they are dropped.
    auto* shipSprite = new CLayeredSprite;
    auto* ship = new CFakeShip(shipSprite, 0);
    shipSprite->AttachAI(ship);
    m_pPlayfield->GetSimulationData()->m_PlayerShips.AddToEnd(shipSprite);
    // The far ball has an ordinary starfish but no space one, so it takes the first of these two.
    // The second finds no ball and goes to the ship, which is why the queue holds 1 and not 2.
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Deep/Starfish4 Space"));
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Deep/Starfish4 Space"));
    // Index 1 of the respawn queue counts space starfish and index 0 ordinary ones.
    EXPECT_EQ(ship->m_StarfishRespawns[1], 1u);
    EXPECT_EQ(ship->m_StarfishRespawns[0], 0u);
    m_pPlayfield->GetSimulationData()->m_PlayerShips.Destroy();
    m_pPlayfield->GetSimulationData()->m_BallListA.Destroy();
    // With neither ball nor ship left there is no state to compare; breaking the brick just has to
    // return normally.
    Break(StarfishBrick(300.0f, 200.0f, eActualStarfish, "Starfish1"));
}

TEST_F(StarfishTest, AGoalOpensOnlyToADeliveryOfItsFlavour)
{
    CLayeredSprite* goalSprite = Place("Test/Goal", 300.0f, 200.0f);
    auto* goal = KindOf<CBrickStarfishGoal>(goalSprite);
    ASSERT_NE(goal, nullptr);
    // Shots never get through nor destroy it; nor does a ball without an ordinary starfish.
    CTestHitter shot;
    EXPECT_TRUE(goal->IsAnIndestructibleObstacle(&shot));
    EXPECT_TRUE(goal->IsAnIndestructibleObstacle(nullptr));
    EXPECT_FALSE(goal->CanBeDestroyedByShootingFrom(CFPoint(300.0f, 500.0f)));
    EXPECT_FALSE(goal->WasHit(&shot, CFPoint(0.0f, 1.0f)));
    CFakeBall* ball = Ball(300.0f, 230.0f);
    // The second argument chooses the flavour, true for space. The ball in play therefore carries
    // one that this goal does not accept.
    CBallPlugInStarFish::AttachToNearestBall(nullptr, true);
    EXPECT_TRUE(goal->IsAnIndestructibleObstacle(ball));
    EXPECT_FALSE(goal->WasHit(ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Carried(ball), 2);
    // One clang from the shot and one from the ball with the wrong flavour; the obstacle queries
    // in between make no sound.
    EXPECT_EQ(Plays("Test/Clang"), 2);
    EXPECT_FALSE(goalSprite->IsMarkedForDeletion());

    // Its own flavour: the delivering hit destroys a goal without an overlay.
    CBallPlugInStarFish::AttachToNearestBall(nullptr, false);
    // The ball now carries both flavours, 3. The delivery takes the ordinary one alone and leaves
    // 2, which the space goal further down then uses up.
    EXPECT_FALSE(goal->IsAnIndestructibleObstacle(ball));
    EXPECT_TRUE(goal->WasHit(ball, CFPoint(0.0f, 1.0f)));
    EXPECT_TRUE(goalSprite->IsMarkedForDeletion());
    EXPECT_EQ(Carried(ball), 2);
    EXPECT_EQ(Plays("Test/Done"), 1);

    // A space goal takes the space starfish.
    CLayeredSprite* spaceSprite = Place("Test/Space Goal", 100.0f, 200.0f);
    EXPECT_TRUE(BrickOf(spaceSprite)->WasHit(ball, CFPoint(0.0f, 1.0f)));
    EXPECT_TRUE(spaceSprite->IsMarkedForDeletion());
    EXPECT_EQ(Carried(ball), 0);
}

TEST_F(StarfishTest, AnOverlayGoalCompletesWhenItsOverlayEndsAndHitsMeanwhileOnlyClang)
{
    CLayeredSprite* sprite = Place("Test/Overlay Goal", 300.0f, 200.0f);
    auto* goal = KindOf<CBrickStarfishGoal>(sprite);
    CFakeBall* ball = Ball(300.0f, 230.0f);
    CBallPlugInStarFish::AttachToNearestBall(nullptr, false);
    goal->WasHit(ball, CFPoint(0.0f, 1.0f));
    // The starfish leaves the ball at the delivering hit, while the goal itself stays until the
    // overlay has ended.
    EXPECT_TRUE(goal->m_Unlocking);
    EXPECT_EQ(Carried(ball), 0);
    EXPECT_EQ(Plays("Test/Unlock"), 1);
    // The brick's own layer and the two overlay sequences named in the style sheet.
    EXPECT_EQ(sprite->GetNumLayers(), 3u);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    // During the unlock: nothing gets through, hits only clang.
    CBallPlugInStarFish::AttachToNearestBall(nullptr, false);
    EXPECT_TRUE(goal->IsAnIndestructibleObstacle(ball));
    // Taken as a baseline, so the check below does not depend on whether the delivering hit
    // clanged too.
    const int clangs = Plays("Test/Clang");
    EXPECT_FALSE(goal->WasHit(ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Plays("Test/Clang"), clangs + 1);
    EXPECT_EQ(Carried(ball), 1);
    int steps = 0;
    // Runs updates until the goal is gone, with a limit so that an overlay that does not end fails
    // the test instead of hanging it. steps equals the number of updates, so more than 1 means the
    // goal outlived its first update.
    while (!sprite->IsMarkedForDeletion() && steps++ < 10000)
        goal->UpdateBrick();
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_GT(steps, 1);
    EXPECT_EQ(Plays("Test/Done"), 1);
}

TEST_F(StarfishTest, AfterTwentyFiveHitsTheGoalAnswersDestroyYetStays)
{
    CLayeredSprite* sprite = Place("Test/Goal", 300.0f, 200.0f);
    auto* goal = KindOf<CBrickStarfishGoal>(sprite);
    CTestHitter shot;
    // The first 24 hits each answer 0 and clang. The 25th answers 2 and is silent, so the clang
    // count stays at 24.
    for (int hit = 1; hit <= 24; ++hit)
        EXPECT_EQ(goal->WasHitByHitter(&shot, CFPoint()), 0u) << hit;
    EXPECT_EQ(Plays("Test/Clang"), 24);
    EXPECT_EQ(goal->WasHitByHitter(&shot, CFPoint()), 2u);
    EXPECT_EQ(Plays("Test/Clang"), 24);
    // The brick base hears 2 and tries: the goal refuses.
    EXPECT_TRUE(goal->WasHit(&shot, CFPoint()));
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    // An infection is turned down through the parameter object, where the goal sets m_Refused.
    CBrickBase::CInfectParams infect;
    goal->AboutToInfect(&infect);
    EXPECT_TRUE(infect.m_Refused);
}

TEST_F(StarfishTest, StarfishRoundTripThroughTextAndOldImagesConvert)
{
    // The old "Image" key: the animation shows it and "Automatic" becomes an actual starfish.
    std::unique_ptr<CObject> old = Load("CBrickPlugInStarFish\r\n{\r\n\tImage=Coral\r\n}\r\n");
    auto* converted = TemplateSafeCast<CBrickPlugInStarFish>(old.get());
    ASSERT_NE(converted, nullptr);
    ASSERT_NE(converted->m_pAnimation, nullptr);
    EXPECT_EQ(std::string(converted->m_pAnimation->GetImageName().GetCharPtr()), "Coral");
    EXPECT_EQ(converted->m_Type, unsigned(eActualStarfish));
    EXPECT_TRUE(converted->GivesStarfish());

    // Each class: text, object, the same text again.
    CBrickPlugInStarFish plugIn;
    plugIn.ResetToDefault();
    plugIn.m_PositionOffset = CPoint(3, -4);
    plugIn.m_MatchBricksSizeAndRotation = false;
    plugIn.m_pAnimation = new CSyncWithBrickFrameSelector;
    plugIn.m_pAnimation->ResetToDefault();
    plugIn.m_pAnimation->SetImageByName(CJString("Deep/Starfish4 Space"));
    CBallPlugInStarFish ballPlugIn;
    ballPlugIn.ResetToDefault();
    ballPlugIn.m_ShouldUseSpaceImage = true;
    CBrickStyleSheetStarfishGoal sheet;
    sheet.ResetToDefault();
    sheet.m_IsSpaceGoal = true;
    // The converted object takes part as well, which shows that a starfish read from the old key
    // is written in a form that loads unchanged.
    for (CObject* object : std::vector<CObject*>{&plugIn, &ballPlugIn, &sheet, converted}) {
        const std::string text = WriteTextToMemory(*object);
        std::unique_ptr<CObject> read = Load(text);
        ASSERT_NE(read.get(), nullptr) << text;
        EXPECT_EQ(WriteTextToMemory(*read), text);
    }
}

TEST_F(StarfishTest, TheDefaultAnimationIsABrickSynchronisedStarfish1)
{
    // Gives the animation property its default, so it has to run before ResetToDefault applies
    // defaults to the plug-in.
    FixStarfishDefault();
    CBrickPlugInStarFish plugIn;
    plugIn.ResetToDefault();
    auto* selector = dynamic_cast<CSyncWithBrickFrameSelector*>(plugIn.m_pAnimation);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(std::string(selector->GetImageName().GetCharPtr()), "Starfish1");
    EXPECT_TRUE(plugIn.GivesStarfish());
    // Back to no default for the other tests of this binary.
    auto* property = dynamic_cast<CPObjectProperty*>(
        CBrickPlugInStarFish::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInStarFish::m_pAnimation));
    ASSERT_NE(property, nullptr);
    property->SetDefaultValue(static_cast<CClassInfo*>(nullptr));
}
