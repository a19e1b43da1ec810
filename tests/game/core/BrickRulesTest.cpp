// The brick base's rule answers and hit protocol on a kind of the tests' own (without a style
// sheet or data), and the name cache.
#include <gtest/gtest.h>

#include "TestBrick.h"

#include "game/core/BrickBase.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"

namespace {

// A script plug-in that absorbs every hit when asked to.
class CShield : public CBrickPlugIn {
public:
    // The cast picks hits out by their type, so every other message reaching this plug-in passes
    // through unchanged.
    void HandleMessage(CMessage* message) override
    {
        if (auto* hit = dynamic_cast<CBrickHitByBallOrShotMessage*>(message))
            hit->m_Absorbed = true;
    }
};

}  // namespace

TEST(BrickBaseRules, TheBaseAnswersTheRuleQueries)
{
    CTestBrick brick;
    EXPECT_FALSE(brick.IsAnIndestructibleObstacle(nullptr));
    EXPECT_FALSE(brick.ShouldBePreSpawnedBeforeBrickLayerStarts());
    EXPECT_FALSE(brick.CanBeChangedToDifferentTypeByChangerBricks());
    EXPECT_FALSE(brick.HitterShouldPass(nullptr));
    EXPECT_TRUE(brick.CanBeMovedByPlugIns());
    EXPECT_TRUE(brick.CanBeSeen());
    EXPECT_FALSE(brick.ShouldBeDestroyedIfHitByPlayerShip());
    EXPECT_TRUE(brick.CanBeDestroyedByShootingFrom(CFPoint(0.0f, 0.0f)));
    EXPECT_TRUE(brick.LooksLikeABrick());
    EXPECT_TRUE(brick.CollidesWithBricks());
    EXPECT_EQ(brick.WasHitByHitter(nullptr, CFPoint()), unsigned(CBrickBase::eDestroy));
    EXPECT_STREQ(brick.GetPrefixForAutoScriptingName().GetCharPtr(), "Brick");
    // A brick that has not been hit answers with all bits set, not 0, so the value must be checked
    // before it serves as an index.
    EXPECT_EQ(brick.GetHittingPlayer(), 0xFFFFFFFFu);
}

TEST(BrickBaseRules, HitsDestroyUnlessAbsorbedOrRefused)
{
    CPlayfield playfield;
    // Counted and marked are separate columns because a refused destruction still counts as a hit,
    // while an absorbed hit does neither.
    struct CCase {
        const char* m_Name;
        bool m_Shield;
        unsigned int m_DestroyAnswer;
        bool m_Counted, m_Marked;
    } cases[] = {
        {"plain hit", false, CBrickBase::eDestroyed, true, true},
        {"shielded by its script", true, CBrickBase::eDestroyed, false, false},
        {"the kind refuses", false, CBrickBase::eRefused, true, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CLayeredSprite sprite;
        auto* brick = new CTestBrick;
        brick->m_DestroyAnswer = c.m_DestroyAnswer;
        // The start position has to be set before Initialize, which places the sprite from it: 100
        // + 34 = 134 across and 50 + 23 = 73 down.
        brick->m_StartPosition = CFPoint(100.0f, 50.0f);
        brick->Initialize(&sprite);
        EXPECT_EQ(sprite.m_Position, CFPoint(134.0f, 73.0f));
        EXPECT_EQ(brick->GetStartPositionInScreenSpace(), CFPoint(134.0f, 73.0f));
        if (c.m_Shield)
            brick->GetScriptRoot()->AddPlugIn(new CShield);
        EXPECT_EQ(brick->WasHit(nullptr, CFPoint()), c.m_Counted);
        // A destroyed brick's sprite is only marked for deletion, so it can still be asked for its
        // state here.
        EXPECT_EQ(sprite.IsMarkedForDeletion(), c.m_Marked);
        EXPECT_EQ(brick->IsDestroyed(), c.m_Marked);
    }
}

TEST(BrickBaseRules, TheNameCacheIgnoresCaseAndTheFirstOfTwoWins)
{
    CTestBrick first;
    CTestBrick second;
    // The cache is a global, so names left by earlier code are dropped first; otherwise an older
    // "Door" could win over the first brick.
    BrickNameCache.Flush();
    BrickNameCache.Add(CJString("Door"), &first);
    BrickNameCache.Add(CJString("DOOR"), &second);
    CBrickBase* found = nullptr;
    EXPECT_TRUE(BrickNameCache.Find(CJString("door"), &found));
    EXPECT_EQ(found, &first);
    EXPECT_FALSE(BrickNameCache.Find(CJString("Window"), &found));
    // Both bricks live on this test's stack. Flushing before they go out of scope keeps the global
    // cache from holding pointers to dead bricks.
    BrickNameCache.Flush();
    EXPECT_FALSE(BrickNameCache.Find(CJString("Door"), &found));
}
