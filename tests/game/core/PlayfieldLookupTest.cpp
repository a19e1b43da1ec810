// The lookups scripts use: bricks by name and the name cache, positions named by keywords with
// their fallbacks while a round starts, and broadcasts to every brick.
#include "PlayfieldTestSupport.h"

#include "TestBrick.h"
#include "game/core/Expressions.h"
#include "runtime/Message.h"

namespace {

// A brick that counts the messages it gets and may make another brick when it gets one.
class CListeningBrick : public CTestBrick {
public:
    void HandleMessage(CMessage*) override
    {
        // The message is counted before m_pSpawn runs, so the count is already right while the new
        // brick is being made.
        ++m_Messages;
        if (m_pSpawn)
            m_pSpawn();
    }
    int m_Messages = 0;
    // Left empty it tests false, and the brick only counts.
    std::function<void()> m_pSpawn;
};

class PlayfieldLookupTest : public PlayfieldTest {
protected:
    CScriptReferenceToTarget Name(const char* name) { return CScriptReferenceToTarget(name); }
    // The position the name gives, or (-1, -1) when the lookup fails.
    CFPoint PositionOf(const char* name, CBrickBase* caller = nullptr, unsigned int* player = nullptr)
    {
        CFPoint position(-1.0f, -1.0f);
        // A failed lookup returns the marker itself, whatever the lookup may have left in
        // position. For this to stay unambiguous, no test here may place an object at (-1, -1).
        if (!m_Playfield.GetPositionOfBrickByScriptingName(Name(name), &position, caller, player))
            return CFPoint(-1.0f, -1.0f);
        return position;
    }
};

}  // namespace

TEST_F(PlayfieldLookupTest, BricksAreFoundByNameInAnyCaseAndAnEmptyNameFindsNone)
{
    auto* door = new CTestBrick;
    door->m_ScriptingName = CJString("Door 1");
    AddBrick(door, CFPoint(100.0f, 100.0f));
    auto* other = new CTestBrick;
    other->m_ScriptingName = CJString("door1");
    AddBrick(other, CFPoint(150.0f, 100.0f));
    // The flag says whether spaces are ignored. With false, "DOOR 1" matches "Door 1" but not
    // "door1", which gives 1. With true, " door 1 " matches both.
    EXPECT_EQ(m_Playfield.CountBricksByScriptingName(CJString("DOOR 1"), false), 1u);
    EXPECT_EQ(m_Playfield.CountBricksByScriptingName(CJString(" door 1 "), true), 2u);
    EXPECT_EQ(m_Playfield.CountBricksByScriptingName(CJString(""), false), 0u);
    CArrayPOD<CBrickBase*> found;
    m_Playfield.FindBricksByScriptingName(CJString("Door 1"), &found, false);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found[0], door);
}

TEST_F(PlayfieldLookupTest, AReferenceMatchesByNameWithoutCaseAndIgnoresSpacesOnlyWhenAsked)
{
    auto* wall = new CTestBrick;
    wall->m_ScriptingName = CJString("Wall 1");
    AddBrick(wall, CFPoint(100.0f, 100.0f));
    auto* joined = new CTestBrick;
    joined->m_ScriptingName = CJString("Wall1");
    AddBrick(joined, CFPoint(150.0f, 100.0f));
    auto* self = new CTestBrick;
    self->m_ScriptingName = CJString("this");
    AddBrick(self, CFPoint(200.0f, 100.0f));
    // This brick is never added to the playfield. It only serves the direct calls of CheckForMatch
    // below, so the searches by name don't meet it.
    CTestBrick unnamed;

    // m_Exact is the answer expected when spaces count, m_IgnoringSpaces the one when they don't.
    // The empty reference is the odd row: it matches a brick without a name exactly, but matches
    // nothing once spaces are ignored.
    struct CCase {
        const char* m_Reference;
        CBrickBase* m_Brick;
        bool m_Exact, m_IgnoringSpaces;
    } cases[] = {
        {"WALL 1", wall, true, true},       {"wall1", wall, false, true}, {"Wall1", joined, true, true},
        {"W a l l 1", joined, false, true}, {"", &unnamed, true, false},  {"", wall, false, false},
        {"This", self, true, true},         {"Wall", wall, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Reference);
        const CScriptReferenceToTarget reference(c.m_Reference);
        EXPECT_EQ(reference.CheckForMatch(c.m_Brick, false), c.m_Exact);
        EXPECT_EQ(reference.CheckForMatch(c.m_Brick, true), c.m_IgnoringSpaces);
    }
    CArrayPOD<CBrickBase*> found;
    m_Playfield.FindBricksByScriptingName(Name("wall1"), &found, true);
    EXPECT_EQ(found.GetCount(), 2u);
    CArrayPOD<CBrickBase*> none;
    m_Playfield.FindBricksByScriptingName(Name(""), &none, false);
    m_Playfield.FindBricksByScriptingName(Name(""), &none, true);
    EXPECT_EQ(none.GetCount(), 0u);
    // "this" is a name like any other to the brick search.
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(Name("THIS")), self);
}

TEST_F(PlayfieldLookupTest, ANameMatchingNoBrickIsCachedWithANullAnswer)
{
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(Name("Gate")), nullptr);
    // Starts as a non-null pointer that is never dereferenced, so the null found afterwards proves
    // that Find wrote the cached answer.
    CBrickBase* cached = reinterpret_cast<CBrickBase*>(1);
    EXPECT_TRUE(BrickNameCache.Find(CJString("GATE"), &cached));
    EXPECT_EQ(cached, nullptr);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(Name("")), nullptr);
    // Unlike "Gate", the empty name leaves no entry behind, so Find itself reports false.
    EXPECT_FALSE(BrickNameCache.Find(CJString(""), &cached));
}

TEST_F(PlayfieldLookupTest, TheShipPrefixInAnyCaseNamesAShipByNumber)
{
    StartLaidGame();
    // The new game's own ship goes first, so that the two added here are ships 0 and 1.
    Data()->m_PlayerShips.Destroy();
    AddShip(nullptr, 0, CFPoint(100.0f, 560.0f));
    AddShip(nullptr, 1, CFPoint(200.0f, 560.0f));
    m_Playfield.m_RoundTime = 1.0f;
    // No ship here has player 99, so reading 1 afterwards shows that the lookup filled it in.
    unsigned int player = 99;
    // Names count from 1 and the list from 0: "playership2" is the ship at index 1, at x 200. A
    // number past the end gives the last ship; 0 or no number gives the first.
    EXPECT_EQ(PositionOf("playership2", nullptr, &player), CFPoint(200.0f, 560.0f));
    EXPECT_EQ(player, 1u);
    EXPECT_EQ(PositionOf("PLAYERSHIP9"), CFPoint(200.0f, 560.0f));
    EXPECT_EQ(PositionOf("playership0"), CFPoint(100.0f, 560.0f));
    EXPECT_EQ(PositionOf("playership"), CFPoint(100.0f, 560.0f));
    // While the round starts: the ships' starting place.
    m_Playfield.m_RoundTime = 0.04f;
    EXPECT_EQ(PositionOf("PlayerShip2"), CFPoint(320.0f, 560.0f));
    // No ships: the keyword finds nothing.
    m_Playfield.m_RoundTime = 1.0f;
    Data()->m_PlayerShips.Destroy();
    EXPECT_EQ(PositionOf("PlayerShip1"), CFPoint(-1.0f, -1.0f));
}

TEST_F(PlayfieldLookupTest, BallsAndNearestObjectsFallBackWhileTheRoundStarts)
{
    StartLaidGame();
    // Without the game's own ball, "Ball1" and "Ball2" are the two added below.
    Data()->m_BallListA.Destroy();
    AddBall(Data()->m_BallListA, new CFakeBall(0), CFPoint(100.0f, 300.0f));
    AddBall(Data()->m_BallListA, new CFakeBall(1), CFPoint(400.0f, 300.0f));
    // From (380, 100) the ball at x 400 is 20 across and 200 down, about 201 away. The ball at x
    // 100 is 280 across, about 344 away, so the second ball is the nearest.
    auto* caller = new CTestBrick;
    AddBrick(caller, CFPoint(380.0f, 100.0f));
    // This is the player that "this" reports below, different from the 1 that the nearest ball
    // gives.
    caller->SetHittingPlayer(2);

    m_Playfield.m_RoundTime = 0.01f;
    // The nearest ball's fallback has x -328, the numbered balls' 350.
    EXPECT_EQ(PositionOf("NearestBall", caller), CFPoint(-328.0f, 517.0f));
    EXPECT_EQ(PositionOf("Ball2", caller), CFPoint(350.0f, 517.0f));
    EXPECT_EQ(PositionOf("NearestPlayerShip", caller), CFPoint(320.0f, 560.0f));

    m_Playfield.m_RoundTime = 1.0f;
    unsigned int player = 99;
    EXPECT_EQ(PositionOf("nearestball", caller, &player), CFPoint(400.0f, 300.0f));
    EXPECT_EQ(player, 1u);
    // Nearness needs a caller to measure from, so the fallback answers even at a round time of
    // 1.0.
    EXPECT_EQ(PositionOf("NearestBall"), CFPoint(-328.0f, 517.0f));  // no caller
    EXPECT_EQ(PositionOf("ball1"), CFPoint(100.0f, 300.0f));
    EXPECT_EQ(PositionOf("Ball7"), CFPoint(400.0f, 300.0f));
    EXPECT_EQ(PositionOf("this", caller, &player), CFPoint(380.0f, 100.0f));
    EXPECT_EQ(player, 2u);
    // Without a caller "this" has no fallback and the lookup fails, as it does for an unknown
    // name.
    EXPECT_EQ(PositionOf("this"), CFPoint(-1.0f, -1.0f));
    EXPECT_EQ(PositionOf("Somewhere"), CFPoint(-1.0f, -1.0f));
    Data()->m_BallListA.Destroy();
    // With no balls left a numbered ball still gives its fallback, whereas a numbered ship fails
    // when there are no ships.
    EXPECT_EQ(PositionOf("Ball1"), CFPoint(350.0f, 517.0f));
}

TEST_F(PlayfieldLookupTest, ABroadcastReachesTheBricksPresentAtItsStartOnly)
{
    auto* maker = new CListeningBrick;
    AddBrick(maker, CFPoint(100.0f, 100.0f));
    auto* gone = new CListeningBrick;
    CLayeredSprite* goneSprite = AddBrick(gone, CFPoint(140.0f, 100.0f));
    // The sprite is only marked, not yet taken out of its list, so the broadcast itself has to
    // pass over it.
    goneSprite->MarkForDeletion();
    std::vector<CListeningBrick*> made;
    // Runs in the middle of the broadcast and adds to the bricks being walked. The new brick gets
    // no m_pSpawn of its own, so it can't make further ones.
    maker->m_pSpawn = [&]() {
        auto* fresh = new CListeningBrick;
        AddBrick(fresh, CFPoint(200.0f, 100.0f));
        made.push_back(fresh);
    };
    m_Playfield.BroadcastMessageToAllBricks(CMessage("LostLife"));
    EXPECT_EQ(maker->m_Messages, 1);
    EXPECT_EQ(gone->m_Messages, 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_Messages, 0);
}
