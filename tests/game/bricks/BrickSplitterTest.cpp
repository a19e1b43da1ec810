// The splitter: its children spawned at their offsets by the destroying hit (or the step after
// its splitting sequence ends, hits during it refused), empty entries skipped, the drift slowing
// by the brick base's drag, the brick-list cap, and its style sheet's text round trip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "game/bricks/BrickSplitter.h"
#include "game/core/OwnedArrays.h"

namespace {

// Sets up two splitters that differ in one respect: the first has no splitting sequence and splits
// on the destroying hit, while the slow one plays a sequence first. Both get the same three
// entries, the middle one empty. A destroyed splitter stays in the brick list, marked, until the
// list's next update, so the expected counts depend on whether that update has run.
class BrickSplitterTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteResource("Test/Split.Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Splitter",
                        "CBrickStyleSheetSplitN\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                        "\tSplit Sound=Test/Split\n\tScore=7\n}\n");
        WriteStyleSheet("Test/Slow Splitter",
                        "CBrickStyleSheetSplitN\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                        "\tSplitting Seq=Bricks/Switch Flip\n\tSplit Sound=Test/Split\n}\n");
        RebuildLists();
        // The children are added to the loaded sheets in memory, not to their files, so this has
        // to come after RebuildLists.
        for (const char* name : {"Test/Splitter", "Test/Slow Splitter"}) {
            auto* sheet = TemplateSafeCast<CBrickStyleSheetSplitN>(Style(name));
            ASSERT_NE(sheet, nullptr);
            // A child drifting right, an empty entry, a child drifting left and down.
            AddChild(sheet, "Normal/Green", CFPoint(20.0f, 0.0f), CFPoint(3.0f, 0.0f));
            AddChild(sheet, nullptr, CFPoint(), CFPoint(1.0f, 1.0f));
            AddChild(sheet, "Normal/Blue", CFPoint(-20.0f, 12.0f), CFPoint(-1.0f, 2.0f));
        }
        CRecordingAudio::s_Played.clear();
    }

    void AddChild(CBrickStyleSheetSplitN* sheet, const char* style, const CFPoint& offset, const CFPoint& drift)
    {
        auto* entry = new CBrickSplitNChild;
        entry->ResetToDefault();
        // Without a style the entry keeps no brick but still gets its drift, which makes it the
        // empty entry that splitting must skip.
        if (style) {
            entry->m_pChildBrick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
                StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
            // The child's start position serves as its offset from the splitter: 20 added to a
            // splitter at x 300 puts the child at 320.
            entry->m_pChildBrick->m_StartPosition = offset;
        }
        entry->m_DriftVelocity = drift;
        // Inserting at the current count appends, so the entries keep the order in which SetUp
        // adds them. The count and the array are passed together so that they change together.
        InsertOwned(sheet, &CBrickStyleSheetSplitN::m_NumChildSplitList, &CBrickStyleSheetSplitN::m_ChildSplitList,
                    sheet->m_NumChildSplitList, entry);
    }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    // The children in the list behind the splitter: the sprites with a brick of the style.
    CSprite* ChildOfStyle(const char* style)
    {
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(Bricks().GetSprite(i)))
                if (brick->GetStyleSheetIndex() == StyleIndex(style))
                    return Bricks().GetSprite(i);
        return nullptr;
    }
};

}  // namespace

TEST_F(BrickSplitterTest, TheDestroyingHitRemovesItAndSpawnsTheChildrenThatDriftAndSlow)
{
    CTestHitter ball;
    CLayeredSprite* splitter = Place("Test/Splitter", 300.0f, 200.0f);
    ASSERT_NE(KindOf<CBrickSplitN>(splitter), nullptr);
    EXPECT_TRUE(KindOf<CBrickSplitN>(splitter)->NeedToDestroyToWin());
    const unsigned int destroyedBefore = BricksDestroyed();
    EXPECT_TRUE(BrickOf(splitter)->WasHit(&ball, CFPoint()));
    EXPECT_TRUE(splitter->IsMarkedForDeletion());
    EXPECT_EQ(BricksDestroyed(), destroyedBefore + 1);
    EXPECT_EQ(Plays("Test/Split"), 1);
    // The marked splitter is still in the list, so 3 means the splitter and two children.
    ASSERT_EQ(Bricks().GetCount(), 3u) << "the empty entry is skipped";
    CSprite* right = ChildOfStyle("Normal/Green");
    CSprite* left = ChildOfStyle("Normal/Blue");
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->m_Position, CFPoint(320.0f, 200.0f));
    EXPECT_EQ(left->m_Position, CFPoint(280.0f, 212.0f));
    EXPECT_TRUE(BrickOf(right)->NeedToDestroyToWin());

    // The base's drag of 0.7 a step: 2.1, then 1.47 pixels.
    Bricks().Update();
    EXPECT_FLOAT_EQ(right->m_Position.x, 322.1f);
    Bricks().Update();
    EXPECT_FLOAT_EQ(right->m_Position.x, 323.57f);
    EXPECT_EQ(right->m_Position.y, 200.0f);
    EXPECT_LT(left->m_Position.x, 280.0f);
    EXPECT_GT(left->m_Position.y, 212.0f);
}

TEST_F(BrickSplitterTest, HitsDuringTheSplittingSequenceDoNothingAndTheChildrenComeTheStepAfterItEnds)
{
    CTestHitter ball;
    CLayeredSprite* sprite = Place("Test/Slow Splitter", 300.0f, 200.0f);
    auto* splitter = KindOf<CBrickSplitN>(sprite);
    ASSERT_NE(splitter, nullptr);
    const unsigned int destroyedBefore = BricksDestroyed();
    // This hit only starts the sequence and plays the sound. The brick is neither marked nor
    // counted as destroyed yet.
    splitter->WasHit(&ball, CFPoint());
    EXPECT_FALSE(sprite->IsMarkedForDeletion()) << "the destruction is refused for now";
    EXPECT_EQ(splitter->m_SplitState, unsigned(CBrickSplitN::eSplitting));
    EXPECT_EQ(Plays("Test/Split"), 1);
    // A second hit must not restart the sequence, replay the sound or split early.
    splitter->WasHit(&ball, CFPoint());
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
    EXPECT_EQ(Plays("Test/Split"), 1);
    EXPECT_EQ(Bricks().GetCount(), 1u);
    EXPECT_EQ(BricksDestroyed(), destroyedBefore);

    int steps = 0;
    // The step limit stops a sequence that never ends from hanging the test. Reading the splitter
    // after each update is possible because it is still in the list when its state changes.
    while (splitter->m_SplitState == CBrickSplitN::eSplitting && steps < 1000) {
        Bricks().Update();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(splitter->m_SplitState, unsigned(CBrickSplitN::eReadyToSplit));
    EXPECT_EQ(Bricks().GetCount(), 1u) << "the last frame shows before the split";
    EXPECT_EQ(BricksDestroyed(), destroyedBefore);
    // One splitter goes and two children come, so the count rises from 1 to 2. The splitter is
    // freed by this update, so its pointers must not be used below.
    Bricks().Update();
    EXPECT_EQ(Bricks().GetCount(), 2u) << "the splitter freed, its two children in the list";
    EXPECT_EQ(BricksDestroyed(), destroyedBefore + 1);
    EXPECT_NE(ChildOfStyle("Normal/Green"), nullptr);
    EXPECT_NE(ChildOfStyle("Normal/Blue"), nullptr);
}

TEST_F(BrickSplitterTest, AFullBrickListSpawnsNoChildrenButTheSplitterStillGoes)
{
    CTestHitter ball;
    CLayeredSprite* splitter = Place("Test/Splitter", 300.0f, 200.0f);
    // Bare sprites are enough to reach the cap, and the splitter counts towards it. The list is
    // not updated here, so they need no behaviour of their own.
    while (Bricks().GetCount() < CPlayfieldSimulationData::kMaxBricks)
        Bricks().AddToEnd(new CLayeredSprite);
    BrickOf(splitter)->WasHit(&ball, CFPoint());
    EXPECT_TRUE(splitter->IsMarkedForDeletion());
    // The marked splitter still takes up its place, so an unchanged count means that no child was
    // added.
    EXPECT_EQ(Bricks().GetCount(), CPlayfieldSimulationData::kMaxBricks);
}

TEST_F(BrickSplitterTest, TheStyleSheetWithItsChildrenWritesBackUnchanged)
{
    CBrickStyleSheet* sheet = Style("Test/Slow Splitter");
    const std::string written = WriteTextToMemory(*sheet);
    // These checks make sure the children are in the text at all; otherwise two texts that both
    // lack them would compare equal.
    EXPECT_NE(written.find("Child to Spawn"), std::string::npos);
    EXPECT_NE(written.find("Drift Velocity=3,0"), std::string::npos);
    CObjectStream stream;
    OpenMemoryReader(stream, written);
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    auto* reread = TemplateSafeCast<CBrickStyleSheetSplitN>(read.get());
    ASSERT_NE(reread, nullptr);
    // All three entries come back, so the empty one is written and read too rather than dropped.
    EXPECT_EQ(reread->m_NumChildSplitList, 3u);
    EXPECT_EQ(WriteTextToMemory(*reread), written);
}
