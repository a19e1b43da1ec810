// The level checks: the ring counter over placed, generated and change-self rings and the changers
// that make them, with its one-line message; the bad-bricks counter over goals and starfish,
// starfish whose look does not match their type, and change-self scripts in illegal places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "game/bricks/RoundValidation.h"
#include "game/core/BrickLayout.h"
#include "game/core/FrameSelectors.h"
#include "game/script/BrickPlugInKinds.h"

namespace {

// Tests build a layout in memory from style sheets, adjust the bricks through the pointers that
// Add returns, then run a counter over m_pLevel. Assigning a new layout to m_pLevel starts a case
// from an empty level, because the helpers add to whatever level it holds at the time.
class RoundValidationTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this test
        // the code below would go on with a half-built world.
        if (HasFatalFailure())
            return;
        WriteStyleSheet("Coin", "CBrickStyleSheetCoin\n{\n\tPrimary Sequence=Bricks/Normal/Yellow\n}\n");
        RebuildLists();
        // Looked up after RebuildLists, since the Coin sheet has just been written to disk and the
        // list has to pick it up before it has an index.
        m_Coin = StyleIndex("Coin");
        m_pLevel = std::make_unique<CBrickLayout>();
    }
    void TearDown() override
    {
        // The layout and its bricks go before the base fixture takes down the world they were
        // created in.
        m_pLevel.reset();
        CBrickWorldTest::TearDown();
    }

    // Creates a brick from the named sheet and puts it in the level. A failed creation is recorded
    // without stopping the test and gives null, so callers that use the result assert on it first.
    CBrickBase* Add(const char* style)
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
        EXPECT_NE(brick, nullptr) << style;
        if (brick)
            m_pLevel->AddBrick(brick);
        return brick;
    }
    void AddRings(int count)
    {
        for (int i = 0; i < count; ++i)
            Add("Coin");
    }
    void AddFactoryOfRings(unsigned int count)
    {
        auto* factory = TemplateSafeCast<CBrickFactory>(Add("Factory"));
        ASSERT_NE(factory, nullptr);
        factory->m_GenerateBrickStyle = m_Coin;
        factory->m_NumberOfBricksToGenerate = count;
    }
    void AddRingChanger()
    {
        auto* changer = TemplateSafeCast<CBrickChangeArea>(Add("Change Area"));
        ASSERT_NE(changer, nullptr);
        changer->m_ChangeToStyle = m_Coin;
    }
    // A normal brick whose script turns it into a ring: directly in its script, or one container
    // further down.
    void AddChangeSelfToRing(bool nested)
    {
        CBrickBase* brick = Add("Normal/Red");
        ASSERT_NE(brick, nullptr);
        CBrickPlugIn* change = CBrickPlugInChangeSelfAfterDelay::Create(1.0f, m_Coin);
        if (nested) {
            // The container gets its defaults before the child is appended, so the reset cannot
            // disturb the child.
            auto* container = new CBrickPlugInSimultaneous;
            container->ResetToDefault();
            container->Append(change);
            change = container;
        }
        brick->GetScriptRoot()->Append(change);
    }
    // A normal brick whose script holds a starfish plug-in. Type and image are set independently,
    // so a test can make the two disagree.
    void AddStarfish(unsigned int type, const char* image)
    {
        CBrickBase* brick = Add("Normal/Red");
        ASSERT_NE(brick, nullptr);
        auto* starfish = new CBrickPlugInStarFish;
        starfish->ResetToDefault();
        starfish->m_Type = type;
        auto* selector = new CSyncWithBrickFrameSelector;
        selector->ResetToDefault();
        selector->SetImageByName(CJString(image));
        // ResetToDefault may have given the plug-in an animation already; it is deleted before the
        // pointer is replaced. Deleting null is harmless when there was none.
        delete starfish->m_pAnimation;
        starfish->m_pAnimation = selector;
        brick->GetScriptRoot()->Append(starfish);
    }

    // Uses a new counter for each call, so nothing is carried over from a previous level, and
    // checks that the return value of Evaluate agrees with GetPassed.
    std::string RingMessage(bool* passed)
    {
        CRingCounter counter;
        *passed = counter.Evaluate(m_pLevel.get());
        EXPECT_EQ(*passed, counter.GetPassed());
        return counter.GetMessage().GetCharPtr();
    }
    // The caller supplies the counter, so it can read the separate counts after the message has
    // been checked.
    std::string BadBricksMessage(bool* passed, CBadBricksCounter* counter)
    {
        *passed = counter->Evaluate(m_pLevel.get());
        // The global search callback has to be null again once Evaluate returns, or a later tree
        // search would still find it set.
        EXPECT_EQ(pTreeSearchCallback, nullptr);
        return counter->GetMessage().GetCharPtr();
    }

    unsigned int m_Coin = 0;
    std::unique_ptr<CBrickLayout> m_pLevel;
};

}  // namespace

TEST_F(RoundValidationTest, TheRingCounterAddsPlacedGeneratedAndChangeSelfRings)
{
    struct CCase {
        int m_Placed;
        unsigned int m_Generated;
        int m_ChangeSelf;
        int m_Changers;
        bool m_Passed;
        const char* m_Message;
    };
    // The limit is five known rings: 4 placed fail and 5 pass, and 3 placed with 1 change-self
    // ring make 4 and fail. A ring changer makes an unknown number, so 4 placed with 1 changer
    // pass.
    const CCase cases[] = {
        {0, 0, 0, 0, false, "0"},
        {4, 0, 0, 0, false, "4"},
        {5, 0, 0, 0, true, "5"},
        {4, 0, 0, 1, true, "4 + ??? made by 1 changers"},
        {0, 20, 0, 0, true, "20(0 placed + 20 generated)"},
        {3, 2, 0, 0, true, "5(3 placed + 2 generated)"},
        {3, 0, 1, 0, false, "4(3 placed + 1 Change Self)"},
        {1, 2, 2, 2, true, "5(1 placed + 2 generated)2 Change Self) + ??? made by 2 changers"},
    };
    for (const CCase& c : cases) {
        m_pLevel = std::make_unique<CBrickLayout>();
        AddRings(c.m_Placed);
        // Rows without generated rings get no factory at all, rather than one with an empty stock.
        if (c.m_Generated != 0)
            AddFactoryOfRings(c.m_Generated);
        for (int i = 0; i < c.m_ChangeSelf; ++i)
            AddChangeSelfToRing(false);
        for (int i = 0; i < c.m_Changers; ++i)
            AddRingChanger();
        bool passed = false;
        EXPECT_EQ(RingMessage(&passed), c.m_Message);
        EXPECT_EQ(passed, c.m_Passed) << c.m_Message;
    }
}

TEST_F(RoundValidationTest, FactoryStocksFromALevelFileNeverWrapTheRingCount)
{
    // Two stocks of 4294967295 would add up to 4294967294 in 32-bit arithmetic, which is -2 as a
    // signed count and would fail the level.
    AddFactoryOfRings(0xFFFFFFFFu);
    AddFactoryOfRings(0xFFFFFFFFu);
    CRingCounter counter;
    EXPECT_TRUE(counter.Evaluate(m_pLevel.get()));
    // The total stops at the largest signed 32-bit value, 2147483647, which the first factory
    // alone already exceeds.
    EXPECT_EQ(counter.m_RingsGenerated, 0x7FFFFFFF);
}

TEST_F(RoundValidationTest, TheBadBricksCounterWeighsGoalsAgainstStarfish)
{
    bool passed = false;
    CBadBricksCounter empty;
    // With no goals there is nothing to supply, so an empty level passes with an empty message.
    EXPECT_EQ(BadBricksMessage(&passed, &empty), "");
    EXPECT_TRUE(passed);

    // The level is kept from step to step while each step takes a new counter: first 1 goal with 0
    // starfish, then 1 goal with 1.
    Add("Starfish Goal");
    CBadBricksCounter lonely;
    EXPECT_EQ(BadBricksMessage(&passed, &lonely), "Only 0 starfish for 1 goals");
    EXPECT_FALSE(passed);
    EXPECT_EQ(lonely.m_Goals, 1);

    AddStarfish(eActualStarfish, "Starfish4 Space");
    CBadBricksCounter served;
    EXPECT_EQ(BadBricksMessage(&passed, &served), "");
    EXPECT_TRUE(passed);
    EXPECT_EQ(served.m_Starfish, 1);
    EXPECT_EQ(served.m_StarfishMismatches, 0);
}

TEST_F(RoundValidationTest, AStarfishMustLookLikeWhatItDoes)
{
    struct CCase {
        unsigned int m_Type;
        const char* m_Image;
        int m_Starfish;
        int m_Mismatches;
    };
    // An actual starfish counts whatever it shows, and an effect counts as none, so either can
    // mismatch its image. The automatic type takes its answer from the image, so it counts 1 with
    // "Starfish1", 0 with a brick image, and mismatches in neither row.
    const CCase cases[] = {
        {eActualStarfish, "Starfish4 Space", 1, 0},   {eNoStarfishJustAnEffect, "Starfish4 Space", 0, 1},
        {eActualStarfish, "Bricks/Normal/Red", 1, 1}, {eNoStarfishJustAnEffect, "Bricks/Normal/Red", 0, 0},
        {eAutomaticStarfish, "Starfish1", 1, 0},      {eAutomaticStarfish, "Bricks/Normal/Red", 0, 0},
    };
    for (const CCase& c : cases) {
        m_pLevel = std::make_unique<CBrickLayout>();
        AddStarfish(c.m_Type, c.m_Image);
        CBadBricksCounter counter;
        bool passed = false;
        const std::string message = BadBricksMessage(&passed, &counter);
        EXPECT_EQ(counter.m_Starfish, c.m_Starfish) << c.m_Type << " " << c.m_Image;
        EXPECT_EQ(counter.m_StarfishMismatches, c.m_Mismatches) << c.m_Type << " " << c.m_Image;
        EXPECT_EQ(message, c.m_Mismatches ? "Starfish Appearance Not Matching Behavior:1" : "");
        EXPECT_EQ(passed, c.m_Mismatches == 0);
    }
}

TEST_F(RoundValidationTest, AChangeSelfScriptBelowABricksOwnScriptIsIllegal)
{
    AddChangeSelfToRing(false);
    CBadBricksCounter direct;
    bool passed = false;
    EXPECT_EQ(BadBricksMessage(&passed, &direct), "");
    EXPECT_TRUE(passed);

    // The direct change-self brick is still in the level, so a count of 1 below shows that just
    // the nested one is illegal. The goal adds a second complaint to prove that both are joined in
    // one message.
    AddChangeSelfToRing(true);
    Add("Starfish Goal");
    CBadBricksCounter nested;
    EXPECT_EQ(BadBricksMessage(&passed, &nested), "Only 0 starfish for 1 goals, Illegal change self:1");
    EXPECT_FALSE(passed);
    EXPECT_EQ(nested.m_IllegalChangeSelf, 1);
}
