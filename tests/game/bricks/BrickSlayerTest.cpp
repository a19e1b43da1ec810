// The slayer: its art before and after the first hit, the push of balls, shots and blasts, rolling
// through destructible bricks while bouncing off obstacles and walls, and two slayers meeting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "ObjectBytes.h"
#include "PolygonShapes.h"
#include "game/bricks/BrickSlayer.h"
#include "game/core/LayeredSprite.h"
#include "image/SequenceList.h"
#include "object/ObjectStream.h"

namespace {

class BrickSlayerTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteResource("Test/Roll.Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Slayer",
                        "CBrickStyleSheetSlayer\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                        "\tNon-Destructive Sequence=Bricks/Normal/Green\n\tActivate Sound=Test/Roll\n}\n");
        WriteStyleSheet("Test/Instant", "CBrickStyleSheetInstantPowerUp\n{\n\tIdle Sequence=Bricks/Normal/Blue\n}\n");
        RebuildLists();
        CRecordingAudio::s_Played.clear();
    }
    CLayeredSprite* Slayer(float x, float y, bool destructive = true)
    {
        CBrickSlayer model;
        model.ResetToDefault();
        model.m_DestructionEnabled = destructive;
        const CFPoint at(x, y);
        CLayeredSprite* sprite = CBrickStyleSheetArray::Instance()->CreateNewBrickSpriteUsingStyleSheet(
            StyleIndex("Test/Slayer"), CBrickStyleSheetArray::eCopy, &model, &at);
        if (sprite)
            m_pPlayfield->GetSimulationData()->m_Bricks.AddToEnd(sprite);
        return sprite;
    }
    // Every brick stands where it was at the start of the step (the list's update does this in play).
    void Settle()
    {
        CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSprite* sprite = bricks.GetSprite(i);
            const CFPoint at = sprite->m_Position;
            sprite->SetLastPosition(&at);
        }
    }
    // Steps the slayer alone (its own tick) until it rests, at most the steps.
    static int Roll(CBrickSlayer* slayer, int steps)
    {
        int step = 0;
        for (; step < steps && (slayer->m_CurrentVelocity.x != 0.0f || slayer->m_CurrentVelocity.y != 0.0f); ++step)
            slayer->UpdateBrick();
        return step;
    }
    CPolygon2D m_Box = MakeBox(5.0f, 5.0f);
};

}  // namespace

TEST_F(BrickSlayerTest, AHitPushesTheSlayerAndEnablesItsDestructionForGood)
{
    CLayeredSprite* sprite = Slayer(300.0f, 300.0f, false);
    auto* slayer = KindOf<CBrickSlayer>(sprite);
    EXPECT_EQ(ShownSequence(sprite), DefaultSequenceList.Find("Bricks/Normal/Green"));
    EXPECT_FALSE(slayer->m_Activated);
    EXPECT_TRUE(slayer->CanBeMovedByPlugIns());

    // A ball at (3, -4) adds (-6, 8) with the default factor 2; the slayer takes no damage.
    auto* ballSprite = new CLayeredSprite;
    auto* ball = new CFakeBall(0);
    ball->Initialize(ballSprite, nullptr, false);
    ballSprite->m_Velocity = CFPoint(3.0f, -4.0f);
    EXPECT_FALSE(slayer->WasHit(ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(slayer->m_CurrentVelocity, CFPoint(-6.0f, 8.0f));
    EXPECT_TRUE(slayer->m_Activated);
    EXPECT_TRUE(slayer->m_DestructionEnabled);
    EXPECT_FALSE(slayer->CanBeMovedByPlugIns());
    EXPECT_EQ(ShownSequence(sprite), DefaultSequenceList.Find("Bricks/Normal/Red"));
    EXPECT_EQ(Plays("Test/Roll"), 1);
    ballSprite->m_Velocity = CFPoint(3.0f, -4.0f);
    slayer->WasHit(ball, CFPoint(0.0f, 1.0f));
    EXPECT_EQ(slayer->m_CurrentVelocity, CFPoint(-12.0f, 16.0f));
    delete ballSprite;

    // A blast beside it pushes it away at "Speed To Move When Shot Hits"; it survives, scoreless.
    CLayeredSprite* other = Slayer(100.0f, 100.0f);
    auto* pushed = KindOf<CBrickSlayer>(other);
    CLayeredSprite blast;
    blast.SetPosition(CFPoint(100.0f, 130.0f));
    CBrickBase::CDestroyParams params(nullptr, &blast, false);
    const unsigned int destroyed = BricksDestroyed();
    EXPECT_FALSE(pushed->Destroy(&params));
    EXPECT_FALSE(other->IsMarkedForDeletion());
    EXPECT_EQ(pushed->m_CurrentVelocity, CFPoint(0.0f, -45.0f));
    EXPECT_EQ(BricksDestroyed(), destroyed);
    // A cause without a sprite changes nothing; acid is refused.
    CBrickBase::CDestroyParams none;
    EXPECT_FALSE(pushed->Destroy(&none));
    EXPECT_EQ(pushed->m_CurrentVelocity, CFPoint(0.0f, -45.0f));
    CBrickBase::CInfectParams infect;
    pushed->AboutToInfect(&infect);
    EXPECT_TRUE(infect.m_Refused);
}

TEST_F(BrickSlayerTest, ARollingSlayerCrushesBricksPassesGatesBouncesOffObstaclesAndWallsAndSlows)
{
    // Rolling right along a row: a normal brick is destroyed, the gate is passed untouched.
    CLayeredSprite* sprite = Slayer(100.0f, 200.0f);
    auto* slayer = KindOf<CBrickSlayer>(sprite);
    CLayeredSprite* normal = Place("Normal/Red", 180.0f, 200.0f);
    CLayeredSprite* gate = Place("Test/Instant", 260.0f, 200.0f);
    Settle();
    const CFPoint right(10.0f, 0.0f);
    slayer->SetCurrentVelocity(&right);
    for (int step = 0; step < 12; ++step) {
        slayer->UpdateBrick();
        Settle();
    }
    EXPECT_TRUE(normal->IsMarkedForDeletion());
    EXPECT_FALSE(gate->IsMarkedForDeletion());
    EXPECT_GT(sprite->m_Position.x, 180.0f);
    EXPECT_GT(slayer->m_CurrentVelocity.x, 0.0f);
    // It rolled: the art turned towards its travel and the animation moved on.
    EXPECT_NE(sprite->GetLayer(0)->GetFramePosition(), 0.0f);

    // Drag: the slayer comes to rest, its velocity then exactly zero.
    EXPECT_LT(Roll(slayer, 1000), 1000);
    EXPECT_EQ(slayer->m_CurrentVelocity, CFPoint());

    // The right wall turns it back.
    CLayeredSprite* walled = Slayer(590.0f, 300.0f);
    auto* bouncer = KindOf<CBrickSlayer>(walled);
    const CFPoint fast(20.0f, 0.0f);
    bouncer->SetCurrentVelocity(&fast);
    bouncer->UpdateBrick();
    EXPECT_LT(bouncer->m_CurrentVelocity.x, 0.0f);
    // The line above the bottom turns it up.
    CLayeredSprite* low = Slayer(300.0f, 510.0f);
    auto* sinking = KindOf<CBrickSlayer>(low);
    const CFPoint down(0.0f, 10.0f);
    sinking->SetCurrentVelocity(&down);
    sinking->UpdateBrick();
    EXPECT_LT(sinking->m_CurrentVelocity.y, 0.0f);
}

TEST_F(BrickSlayerTest, TwoSlayersMeetingHandOverTheStrikersBouncedVelocity)
{
    CLayeredSprite* strikerSprite = Slayer(100.0f, 400.0f);
    CLayeredSprite* struckSprite = Slayer(150.0f, 400.0f);
    auto* striker = KindOf<CBrickSlayer>(strikerSprite);
    auto* struck = KindOf<CBrickSlayer>(struckSprite);
    // Sprites sharing their style sheet's untransformed polygon never meet in the bounce pass:
    // the struck one stands turned a little, so that its polygon is its own.
    struckSprite->m_Rotation = 0.05f;
    struckSprite->InvalidateTranslatedPolygon();
    Settle();
    const CFPoint right(8.0f, 0.0f);
    striker->SetCurrentVelocity(&right);
    for (int step = 0; step < 6 && !struck->m_Activated; ++step) {
        striker->UpdateBrick();
        Settle();
    }
    ASSERT_TRUE(struck->m_Activated);
    EXPECT_FALSE(struckSprite->IsMarkedForDeletion());
    EXPECT_FALSE(strikerSprite->IsMarkedForDeletion());
    // The struck one moves off along the reverse of the striker's bounced velocity: right.
    EXPECT_GT(struck->m_CurrentVelocity.x, 0.0f);
    EXPECT_EQ(struck->m_CurrentVelocity.x, -striker->m_CurrentVelocity.x);
}

TEST_F(BrickSlayerTest, TheSlayerRoundTripsThroughText)
{
    for (bool destructive : {true, false}) {
        CBrickSlayer slayer;
        slayer.ResetToDefault();
        EXPECT_TRUE(slayer.m_DestructionEnabled);
        slayer.m_DestructionEnabled = destructive;
        const std::string text = WriteTextToMemory(slayer);
        CMemFileBuf* buffer = new CMemFileBuf();
        buffer->Write(text.data(), uint32_t(text.size()));
        buffer->SeekAbsolute(0);
        CJString error;
        std::unique_ptr<CObject> read(
            CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, false));
        auto* again = TemplateSafeCast<CBrickSlayer>(read.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_DestructionEnabled, destructive);
        EXPECT_EQ(WriteTextToMemory(*again), text);
    }
}
