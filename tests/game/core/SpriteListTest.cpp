// Sprite lists: the update walk while the list changes, the overlap passes and the moving
// polygon collision with its bounce, slide and filters.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "SpriteTestSupport.h"
#include "game/core/SpriteList.h"

namespace {

// A list of n layered sprites whose behaviours log their ids (1 .. n) when updated.
struct CLoggedList {
    // Holds sprites 1 to n in id order, so at the start sprite id stands at index id - 1.
    CSpriteList m_List;
    CSpriteList m_Elsewhere;  // where sprites taken out of the list go
    std::vector<int> m_Log;
    // Raw pointers in order of creation, so m_AIs[id - 1] is the behaviour of id for the first n.
    // A sprite made later in a test is appended, whatever its id. An entry must not be used once
    // its sprite has been deleted.
    std::vector<CTestAI*> m_AIs;

    explicit CLoggedList(int n)
    {
        for (int i = 1; i <= n; ++i)
            m_List.AddToEnd(Make(i));
    }
    // The new sprite is in no list yet: the caller has to hand it to one. Its behaviour writes to
    // m_Log, so this object has to stay alive as long as its sprites are updated.
    CLayeredSprite* Make(int id)
    {
        auto* sprite = new CLayeredSprite;
        auto* ai = new CTestAI(&m_Log, id);
        sprite->AttachAI(ai);
        m_AIs.push_back(ai);
        return sprite;
    }
    // How often each id was updated.
    std::map<int, int> Counts() const
    {
        // Ids that were never updated get no entry, so these counts can show a repeat but not a
        // skip. The comparison of the whole log with the expected order covers skips.
        std::map<int, int> counts;
        for (int id : m_Log)
            ++counts[id];
        return counts;
    }
};

}  // namespace

TEST(SpriteList, ChangesDuringTheWalkNeverSkipOrRepeatASprite)
{
    // One change made to the list 1, 2, 3, 4 while the walk stands on sprite 2, with the updates
    // and the length expected from it.
    struct CCase {
        const char* m_Name;
        // What sprite 2 does during its update.
        std::function<void(CLoggedList&, CSprite* self)> m_Action;
        // Lists every id logged in the walk. Sprite 2 is in it even when it deletes itself,
        // because it had already been reached.
        std::vector<int> m_Order;  // the updates of this walk
        unsigned int m_CountAfter;
    };
    // These cases are where a bare index would go wrong. Adding 9 at the beginning makes the list
    // 9, 1, 2, 3, 4, and stepping from index 1 to 2 would update sprite 2 again.
    const CCase cases[] = {
        {"adds a sprite at the end: updated in the same walk",
         [](CLoggedList& l, CSprite*) { l.m_List.AddToEnd(l.Make(9)); },
         {1, 2, 3, 4, 9},
         5},
        {"adds a sprite at the beginning: not updated, nobody skipped",
         [](CLoggedList& l, CSprite*) { l.m_List.AddToBegining(l.Make(9)); },
         {1, 2, 3, 4},
         5},
        {"removes and deletes itself",
         [](CLoggedList& l, CSprite* self) { l.m_List.RemoveAndDelete(self); },
         {1, 2, 3, 4},
         3},
        {"moves itself to another list",
         [](CLoggedList& l, CSprite* self) {
             // Remove takes the sprite out without deleting it, unlike RemoveAndDelete, so the
             // same sprite can then be given to the other list.
             l.m_List.Remove(self);
             l.m_Elsewhere.AddToEnd(self);
         },
         {1, 2, 3, 4},
         3},
        {"moves the sprite before it to another list",
         [](CLoggedList& l, CSprite*) {
             // With sprite 1 gone the list is 2, 3, 4. Sprite 3 has slid from index 2 to index 1,
             // so a walk that simply went on to index 2 would skip it and update 4.
             CSprite* first = l.m_List.GetSprite(0);
             l.m_List.Remove(first);
             l.m_Elsewhere.AddToEnd(first);
         },
         {1, 2, 3, 4},
         3},
        {"deletes the sprite after it: never updated",
         [](CLoggedList& l, CSprite*) { l.m_List.RemoveAndDelete(l.m_List.GetSprite(2)); },
         {1, 2, 4},
         3},
        {"replaces itself: the new one waits for the next walk",
         [](CLoggedList& l, CSprite* self) { l.m_List.ReplaceAndDelete(self, l.Make(9)); },
         {1, 2, 3, 4},
         4},
        {"empties the list", [](CLoggedList& l, CSprite*) { l.m_List.Destroy(); }, {1, 2}, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CLoggedList l(4);
        // m_AIs[1] belongs to sprite 2, so the change happens with one sprite already updated and
        // two still to come.
        l.m_AIs[1]->m_Action = [&l, &c](CSprite* self) {
            l.m_AIs[1]->m_Action = nullptr;  // once
            c.m_Action(l, self);
        };
        l.m_List.Update();
        EXPECT_EQ(l.m_Log, c.m_Order);
        EXPECT_EQ(l.m_List.GetCount(), c.m_CountAfter);
        for (const auto& [id, count] : l.Counts())
            EXPECT_EQ(count, 1) << "sprite " << id;
        // The next walk updates every sprite left exactly once.
        l.m_Log.clear();
        // No action is left for this walk, so the log length must equal the sprites in the list: 4
        // after the replacement, which now includes the new sprite, and 0 after Destroy.
        l.m_List.Update();
        EXPECT_EQ(l.m_Log.size(), size_t(c.m_CountAfter));
    }
}

TEST(SpriteList, MarkedSpritesAreDeletedAtTheEndOfTheWalkLastFirst)
{
    CLoggedList l(3);
    // Sprite 1 marks the sprite at index 2, which is id 3. The walk has not reached it yet, so the
    // log shows whether a mark alone is enough to skip an update.
    l.m_AIs[0]->m_Action = [&l](CSprite*) { l.m_List.GetSprite(2)->MarkForDeletion(); };
    l.m_List.Update();
    // Marked, still moved and updated in this walk: deletion waits for its end.
    EXPECT_EQ(l.m_Log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.m_List.GetCount(), 2u);
    EXPECT_EQ(l.m_List.GetSpriteIndex(l.m_AIs[1]->m_pAttachedTo), 1u);
    // A sprite that is not in the list gives the largest unsigned value instead of a valid index,
    // and null is treated the same way.
    EXPECT_EQ(l.m_List.GetSpriteIndex(nullptr), 0xFFFFFFFFu);
}

TEST(SpriteList, AListAgainstItselfTestsEachPairOnce)
{
    // Declared before the list, so it is destroyed after the sprites that were given its raw
    // pointer.
    auto sequence = MakeSequence(1, 20, 20);
    CSpriteList list;
    for (int i = 0; i < 4; ++i) {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(sequence.get());
        // The four sprites stand at x 100 to 103, one pixel apart, so each overlaps all the
        // others.
        sprite->SetPosition(100.0f + float(i), 100.0f);
        list.AddToEnd(sprite);
    }
    // Static, because a lambda without captures can still reach a static local. It keeps its
    // contents between runs of the test, hence the clear.
    static std::vector<std::pair<CSprite*, CSprite*>> s_Pairs;
    s_Pairs.clear();
    EXPECT_TRUE(list.Collide([](CSprite* a, CSprite* b, int) { s_Pairs.emplace_back(a, b); }, 0, &list, nullptr, 0));
    EXPECT_EQ(s_Pairs.size(), 6u);  // 4 choose 2
    // Each pair comes with the sprite that is earlier in the list first, so no pair is also
    // reported the other way round.
    for (const auto& [a, b] : s_Pairs)
        EXPECT_LT(list.GetSpriteIndex(a), list.GetSpriteIndex(b));

    // The gathering form collects every touched sprite of the other list once per sprite.
    static std::vector<unsigned int> s_Gathered;
    s_Gathered.clear();
    list.Collide([](CSprite*, CArrayPOD<CSprite*>* touched, int) { s_Gathered.push_back(touched->GetCount()); }, 0,
                 &list);
    // The first sprite touches the three after it, the second two and the third one, which again
    // makes 6 pairs. The last has nobody after it and gets no call at all, rather than a call with
    // an empty array.
    EXPECT_EQ(s_Gathered, (std::vector<unsigned int>{3, 2, 1}));
}

// ---- Moving polygons ----

namespace {

// Sprites with polygons: a mover and obstacles whose last positions equal their positions.
class PolygonCollision : public ::testing::Test {
protected:
    // Last position and position are both set to the same point, so the obstacle counts as
    // standing still. The polygon is passed by pointer and has to outlive the sprite.
    CLayeredSprite* AddObstacle(CSpriteList& list, const CPolygon2D* polygon, CFPoint at)
    {
        auto* sprite = new CLayeredSprite;
        auto* ai = new CTestAI;
        ai->m_pPolygon = polygon;
        sprite->AttachAI(ai);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        list.AddToEnd(sprite);
        return sprite;
    }
    // The move under test runs from the last position to the position. The velocity is given
    // separately and is what the bounce turns around. Each call replaces the previous mover and
    // its behaviour, so pointers from an earlier call are dead.
    CLayeredSprite* MakeMover(CFPoint from, CFPoint to, CFPoint velocity)
    {
        m_Mover.reset(new CLayeredSprite);
        m_pMoverAI = new CTestAI;
        m_pMoverAI->m_pPolygon = &m_MoverBox;
        m_Mover->AttachAI(m_pMoverAI);
        m_Mover->SetLastPosition(&from);
        m_Mover->SetPosition(to);
        m_Mover->m_Velocity = velocity;
        return m_Mover.get();
    }

    // The sizes are half extents: a wall at x 4 has its face at x 3. The mover is therefore 2 by 2
    // and the wall 2 by 20. Both are declared before the sprites that point to them, so they are
    // destroyed later.
    CPolygon2D m_MoverBox = MakeBox(1.0f, 1.0f);
    CPolygon2D m_Wall = MakeBox(1.0f, 10.0f);
    std::unique_ptr<CLayeredSprite> m_Mover;
    CTestAI* m_pMoverAI = nullptr;
    CSpriteList m_Obstacles;

    struct CHit {
        CSprite* m_pObstacle;
        bool m_Passed;
        CFPoint m_Normal;
    };
    // The collision callback is a static function without access to the fixture, so the hits go
    // through this shared vector. SetUp empties it before each test.
    static std::vector<CHit>& Hits()
    {
        static std::vector<CHit> s_Hits;
        return s_Hits;
    }
    static void Record(CSprite*, CSprite* obstacle, bool passed, const CCollideOutputs& outputs)
    {
        Hits().push_back(CHit{obstacle, passed, outputs.m_Normal});
    }
    void SetUp() override { Hits().clear(); }
};

}  // namespace

TEST_F(PolygonCollision, AMoverStopsAtAWallAndBouncesOffIt)
{
    CLayeredSprite* wall = AddObstacle(m_Obstacles, &m_Wall, CFPoint(10.0f, 0.0f));
    CLayeredSprite* mover = MakeMover(CFPoint(0.0f, 0.0f), CFPoint(12.0f, 0.0f), CFPoint(12.0f, 0.0f));
    CCollideOutputs outputs;
    m_Obstacles.AutoCollidePolygonsAndBounce(&Record, mover, &outputs);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0].m_pObstacle, wall);
    EXPECT_FALSE(Hits()[0].m_Passed);
    // The mover stops where the polygon query puts the contact, then goes back by the bounced
    // rest of the move.
    CCollideInputs move;
    // Runs the same move directly on the two polygons, so the expected stop comes from the query
    // itself and not from a fixed number.
    const CFPoint start(0.0f, 0.0f), wallAt(10.0f, 0.0f), twelve(12.0f, 0.0f);
    move.CalcNormalAndLength(&twelve);
    CCollideOutputs contact;
    ASSERT_TRUE(m_MoverBox.Collide(&start, &m_Wall, &wallAt, &move, &contact));
    const float stop = contact.m_AllowedMove.x;
    // The boxes would meet with the mover at x 8, which is 10 less one half width each. The query
    // may stop a little short of that but never beyond it.
    EXPECT_GT(stop, 6.5f);
    EXPECT_LE(stop, 8.0f);
    // A stop at 8, for example, leaves 4 of the 12 pixels. They are travelled backwards, and the
    // mover ends at 4.
    EXPECT_NEAR(mover->m_Position.x, stop - (12.0f - stop), 1e-4f);
    EXPECT_NEAR(mover->m_Velocity.x, -12.0f, 1e-4f);
    // The normal points from the wall back towards the mover.
    EXPECT_NEAR(Hits()[0].m_Normal.x, -1.0f, 1e-5f);
}

// Between the faces the mover's centre can only go from -2 to 2. Of the 20 pixels the first leg
// uses 2 and each of the next four uses 4, so at the fifth hit about 2 are still left. The move is
// then given up as a whole instead of ending somewhere between the walls.
TEST_F(PolygonCollision, AMoverTrappedForFiveRoundsReturnsToItsStartWithTheBouncedVelocity)
{
    AddObstacle(m_Obstacles, &m_Wall, CFPoint(4.0f, 0.0f));   // face at x 3
    AddObstacle(m_Obstacles, &m_Wall, CFPoint(-4.0f, 0.0f));  // face at x -3
    CLayeredSprite* mover = MakeMover(CFPoint(0.0f, 0.0f), CFPoint(20.0f, 0.0f), CFPoint(20.0f, 0.0f));
    CCollideInputs inputs;
    mover->InitCollide(&inputs);
    // The position goes in as the start of the move and comes back as its result, so it has to
    // begin at the last position, not at the mover's target.
    CFPoint position = mover->GetLastPosition();
    CCollideOutputs outputs;
    CSprite* hit = nullptr;
    EXPECT_TRUE(m_Obstacles.PolygonCollideDoBounce(&Record, &position, &inputs, &outputs, &hit, mover));
    EXPECT_EQ(position, CFPoint(0.0f, 0.0f));
    EXPECT_EQ(outputs.m_ValidRatio, 0.0f);
    EXPECT_EQ(outputs.m_AllowedMove, CFPoint(0.0f, 0.0f));
    EXPECT_EQ(outputs.m_HitPoint, CFPoint(0.0f, 0.0f));
    // Five bounces, each turning it around.
    EXPECT_NEAR(outputs.m_ResponseVector.x, -20.0f, 1e-4f);
    // An odd number of reversals leaves the velocity pointing left, and hits straight along x add
    // nothing to y.
    EXPECT_NEAR(outputs.m_ResponseVector.y, 0.0f, 1e-4f);
}

TEST_F(PolygonCollision, APassableObstacleIsReportedAsPassedAndDoesNotStopTheMove)
{
    CLayeredSprite* brick = AddObstacle(m_Obstacles, &m_Wall, CFPoint(10.0f, 0.0f));
    CLayeredSprite* mover = MakeMover(CFPoint(0.0f, 0.0f), CFPoint(20.0f, 0.0f), CFPoint(20.0f, 0.0f));
    // The mover's behaviour decides what it may pass, not the obstacle's. MakeMover creates a new
    // behaviour, so this has to be set after it.
    m_pMoverAI->m_Passable = true;
    CCollideOutputs outputs;
    m_Obstacles.AutoCollidePolygonsAndBounce(&Record, mover, &outputs);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0].m_pObstacle, brick);
    EXPECT_TRUE(Hits()[0].m_Passed);
    EXPECT_EQ(mover->m_Position, CFPoint(20.0f, 0.0f));
    EXPECT_EQ(mover->m_Velocity, CFPoint(20.0f, 0.0f));
}

TEST_F(PolygonCollision, ObstaclesThatJumpedOrHaveNoLastPositionAreIgnored)
{
    struct CCase {
        const char* m_Name;
        CFPoint m_Last;  // of the obstacle standing at (10, 0)
        // The mover sweeps from x 0 to 20 across the obstacle at x 10, so a miss can only come
        // from the filter on the last position. The limit lies between 399 and 400 pixels.
        bool m_Hit;
    } cases[] = {
        {"still", CFPoint(10.0f, 0.0f), true},
        {"moved 399 pixels", CFPoint(10.0f + 399.0f, 0.0f), true},
        {"jumped 400 pixels", CFPoint(10.0f + 400.0f, 0.0f), false},
        {"no last position", CFPoint(CSprite::kUnsetPosition, CSprite::kUnsetPosition), false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CSpriteList obstacles;
        CLayeredSprite* wall = AddObstacle(obstacles, &m_Wall, CFPoint(10.0f, 0.0f));
        // Replaces the last position that AddObstacle made equal to the position.
        wall->SetLastPosition(&c.m_Last);
        CLayeredSprite* mover = MakeMover(CFPoint(0.0f, 0.0f), CFPoint(20.0f, 0.0f), CFPoint(20.0f, 0.0f));
        CCollideInputs inputs;
        mover->InitCollide(&inputs);
        const CFPoint start = mover->GetLastPosition();
        // Only the yes or no answer is wanted, so no callback and no outputs are passed.
        EXPECT_EQ(obstacles.PolygonCheckCollide(nullptr, &start, &inputs, nullptr, nullptr, mover), c.m_Hit);
    }
}

TEST(SpriteListBounce, SlidesAndBouncesBelowTheirThresholdsAreDropped)
{
    struct CCase {
        const char* m_Name;
        CFPoint m_V;
        float m_Elasticity, m_Friction;
        CFPoint m_Expected;
    } cases[] = {
        {"full bounce", CFPoint(1.0f, -1.0f), 1.0f, 0.0f, CFPoint(1.0f, 1.0f)},
        {"half friction", CFPoint(2.0f, -1.0f), 1.0f, 0.5f, CFPoint(1.0f, 1.0f)},
        {"slide below 0.1 stops", CFPoint(0.05f, -1.0f), 0.0f, 0.0f, CFPoint(0.0f, 0.0f)},
        {"bounce of 0.05 is not applied", CFPoint(1.0f, -0.05f), 1.0f, 0.0f, CFPoint(1.0f, 0.0f)},
        {"moving away is left alone", CFPoint(1.0f, 2.0f), 1.0f, 0.5f, CFPoint(1.0f, 2.0f)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CFPoint v = c.m_V;
        // The surface faces up the y axis, so y is the bounce and x the slide, and both thresholds
        // are 0.1. With friction 0.5 a slide of 2 becomes 1. A slide of 0.05 or a bounce of 0.05
        // becomes 0. A velocity with positive y is already leaving and keeps even its slide,
        // whatever the friction.
        CSpriteList::ApplyFrictionsAndBounce(&v, CFPoint(0.0f, 1.0f), c.m_Elasticity, 0.1f, c.m_Friction, 0.1f);
        EXPECT_NEAR(v.x, c.m_Expected.x, 1e-6f);
        EXPECT_NEAR(v.y, c.m_Expected.y, 1e-6f);
    }
}

TEST(SpriteList, PolygonTouchingReportsEveryLiveSpriteTouchingTheOther)
{
    // Static, so that the add lambda can use it without a capture. The box reaches 5 to each side,
    // so two of them touch when their centres are less than 10 apart along x.
    static CPolygon2D s_Box = MakeBox(5.0f, 5.0f);
    CSpriteList bricks;
    CSpriteList ships;
    auto add = [](CSpriteList& list, CFPoint at) {
        auto* sprite = new CLayeredSprite;
        auto* ai = new CTestAI;
        ai->m_pPolygon = &s_Box;
        sprite->AttachAI(ai);
        sprite->SetPosition(at);
        list.AddToEnd(sprite);
        return sprite;
    };
    CSprite* near = add(bricks, CFPoint(0.0f, 0.0f));
    CSprite* dying = add(bricks, CFPoint(2.0f, 0.0f));
    add(bricks, CFPoint(50.0f, 0.0f));
    // The marked sprite stays in the list. At 6 pixels from the ship it would touch, so only the
    // mark keeps it out of the result, while the one at x 50 is simply too far away.
    dying->MarkForDeletion();
    CSprite* ship = add(ships, CFPoint(8.0f, 0.0f));
    static std::vector<std::pair<CSprite*, CSprite*>> s_Touches;
    s_Touches.clear();
    // The callback gets the sprite of the list that is called first and the sprite of the list
    // passed in second.
    bricks.ArePolygonsTouching([](CSprite* t, CSprite* s, int) { s_Touches.emplace_back(t, s); }, &ships);
    ASSERT_EQ(s_Touches.size(), 1u);
    EXPECT_EQ(s_Touches[0].first, near);
    EXPECT_EQ(s_Touches[0].second, ship);
}

// ---- The broad phase of the moving polygons ----

namespace {

// A mover's behaviour that lets it pass every fifth obstacle (by the obstacle's id).
class CPickyMoverAI : public CTestAI {
public:
    bool GetIsPassable(const CSprite*, const CSprite* other, const CCollideInputs*) override
    {
        // With no obstacle, or one with another kind of behaviour, the answer is not passable. Id
        // 0 divides by 5 as well, so the first wall is among the obstacles that are passed.
        const auto* ai = other ? dynamic_cast<const CTestAI*>(other->GetAI()) : nullptr;
        return ai && ai->m_Id % 5 == 0;
    }
};

// A walled box of obstacles that move, turn and grow from step to step, with fast movers
// bouncing among them, all made the same from a seed: some obstacles jumped, have no last
// position, are hidden, not solid or marked, or lie far outside; movers pass every fifth. Every
// hit is recorded, and some hits change the obstacles during the pass (one moves, one turns,
// one goes, one comes). After each step the state of every sprite is recorded too, as bits.
class CBouncingScene {
public:
    // The order of the random draws fixes the scene: one more or one fewer draw changes everything
    // after it. The static callback finds the scene through s_pScene, so only one scene may exist
    // at a time.
    explicit CBouncingScene(uint32_t seed) : m_Random(seed)
    {
        s_pScene = this;
        // The walls come first and so get ids 0 to 3, which other code here relies on. Their inner
        // faces lie at x 0 and 400 and at y 0 and 300: the top wall, for example, is centred at y
        // -10 and reaches 10 down.
        AddObstacle(CFPoint(200.0f, -10.0f), &m_HorizontalWall);  // the walls
        AddObstacle(CFPoint(200.0f, 310.0f), &m_HorizontalWall);
        AddObstacle(CFPoint(-10.0f, 150.0f), &m_VerticalWall);
        AddObstacle(CFPoint(410.0f, 150.0f), &m_VerticalWall);
        for (int i = 0; i < 60; ++i) {
            CLayeredSprite* obstacle =
                AddObstacle(CFPoint(Uniform(20.0f, 380.0f), Uniform(20.0f, 280.0f)), &m_Shapes[i % 3]);
            obstacle->m_Rotation = i % 4 == 0 ? Uniform(0.1f, 6.0f) : 0.0f;
            obstacle->m_ScaleX = i % 6 == 0 ? Uniform(0.5f, 2.0f) : 1.0f;
            // Rotation and scale are written directly to the fields, so the translated polygon has
            // to be invalidated by hand, or the old shape could still be used.
            obstacle->InvalidateTranslatedPolygon();
            // One entry is pushed for every obstacle, zero for those that stand still, so that id
            // - 4 is the index into m_Drift.
            m_Drift.push_back(i % 3 == 0 ? CFPoint(Uniform(-12.0f, 12.0f), Uniform(-12.0f, 12.0f)) : CFPoint());
            const CFPoint unset(CSprite::kUnsetPosition, CSprite::kUnsetPosition);
            if (i == 7)
                obstacle->SetLastPosition(&unset);
            if (i == 11)
                obstacle->SetVisible(false);
            if (i == 13)
                obstacle->m_Flags &= ~CSprite::kSolid;
            if (i == 17)
                obstacle->MarkForDeletion();
            if (i == 19)
                obstacle->SetPosition(CFPoint(1.0e6f, 150.0f));  // far outside, not sorted into cells
        }
        for (int i = 0; i < 25; ++i) {
            auto* sprite = new CLayeredSprite;
            auto* ai = new CPickyMoverAI;
            ai->m_pPolygon = i % 2 ? &m_SmallMover : &m_Shapes[2];  // some share a shape with obstacles
            // Starts at 1000 to keep the movers' ids apart from the obstacles' ids in the record.
            ai->m_Id = 1000 + i;
            sprite->AttachAI(ai);
            const CFPoint at(Uniform(20.0f, 380.0f), Uniform(20.0f, 280.0f));
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            // Up to 30 pixels per axis in a step, enough to cross the narrow box, which is 8 wide,
            // in a single move.
            sprite->m_Velocity = CFPoint(Uniform(-30.0f, 30.0f), Uniform(-30.0f, 30.0f));
            m_Movers.AddToEnd(sprite);
        }
    }
    ~CBouncingScene() { s_pScene = nullptr; }

    // The obstacles drift, turn and jump; the movers move by their velocity; then the pass.
    void Step()
    {
        ++m_Step;
        for (unsigned int i = 0; i < m_Obstacles.GetCount(); ++i) {
            auto* obstacle = static_cast<CLayeredSprite*>(m_Obstacles.GetSprite(i));
            const int id = IdOf(obstacle);
            if (id == 7)
                continue;  // never a last position
            // Has to come before the new position is set, because the pass takes the way from last
            // position to position as this step's move.
            obstacle->CopyPositionToLastPosition();
            // Walls have no entry, and neither do obstacles added by Hit, whose ids start at 64
            // while m_Drift holds 60 entries. Both get a zero drift.
            CFPoint drift = id - 4 < int(m_Drift.size()) && id >= 4 ? m_Drift[size_t(id - 4)] : CFPoint();
            if (id == 23 && m_Step % 4 == 0)
                drift = CFPoint(500.0f, 0.0f);  // a jump there and back
            if (id == 23 && m_Step % 4 == 1)
                drift = CFPoint(-500.0f, 0.0f);
            obstacle->SetPosition(obstacle->m_Position + drift);
            // Id 0 also divides by 4, so the second condition keeps that wall from turning.
            if (id % 4 == 0 && id >= 4) {
                obstacle->m_Rotation = CLayeredSprite::WrapAngle(obstacle->m_Rotation + 0.2f);
                obstacle->InvalidateTranslatedPolygon();
            }
        }
        for (unsigned int i = 0; i < m_Movers.GetCount(); ++i) {
            auto* mover = static_cast<CLayeredSprite*>(m_Movers.GetSprite(i));
            mover->CopyPositionToLastPosition();
            mover->SetPosition(mover->m_Position + mover->m_Velocity);
        }
        m_Obstacles.CollidePolygonsAndBounce(&Hit, &m_Movers);
        // Runs after the pass, so it sees the list with the deletions and additions made by Hit.
        // With the id written first, a different order of sprites also shows up in the record.
        for (const CSpriteList* list : {&m_Obstacles, &m_Movers})
            for (unsigned int i = 0; i < list->GetCount(); ++i) {
                CSprite* sprite = list->GetSprite(i);
                Record(IdOf(sprite));
                Record(sprite->m_Position);
                Record(sprite->m_Velocity);
                Record(sprite->GetLastPosition());
            }
    }

    std::vector<uint32_t> m_Record;
    unsigned int m_Hits = 0;
    unsigned int m_Passed = 0;

private:
    // The cast is unchecked: every sprite in the scene must carry a CTestAI or a class derived
    // from it.
    static int IdOf(const CSprite* sprite) { return static_cast<const CTestAI*>(sprite->GetAI())->m_Id; }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
    CLayeredSprite* AddObstacle(CFPoint at, const CPolygon2D* shape)
    {
        auto* sprite = new CLayeredSprite;
        auto* ai = new CTestAI;
        ai->m_pPolygon = shape;
        // Ids are never reused, so an obstacle added later cannot take over the drift of a deleted
        // one.
        ai->m_Id = m_NextId++;
        sprite->AttachAI(ai);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        m_Obstacles.AddToEnd(sprite);
        return sprite;
    }
    void Record(int value) { m_Record.push_back(uint32_t(value)); }
    void Record(float value)
    {
        uint32_t bits = 0;
        // Comparing bits is stricter than comparing floats: 0 and -0 differ, and a NaN equals an
        // identical NaN.
        std::memcpy(&bits, &value, sizeof bits);
        m_Record.push_back(bits);
    }
    void Record(const CFPoint& p)
    {
        Record(p.x);
        Record(p.y);
    }
    static void Hit(CSprite* mover, CSprite* obstacle, bool passed, const CCollideOutputs& outputs)
    {
        CBouncingScene& scene = *s_pScene;
        // Everything is recorded before the changes below, one of which deletes the obstacle.
        scene.Record(IdOf(mover));
        scene.Record(IdOf(obstacle));
        scene.Record(passed ? 1 : 0);
        scene.Record(outputs.m_ValidRatio);
        scene.Record(outputs.m_AllowedMove);
        scene.Record(outputs.m_Normal);
        scene.Record(outputs.m_HitPoint);
        scene.Record(outputs.m_ResponseVector);
        ++(passed ? scene.m_Passed : scene.m_Hits);
        // Counts hits and passes together, walls included. When the seventh contact is with a
        // wall, the return below drops that change, and it is not made up for later.
        const unsigned int n = scene.m_Hits + scene.m_Passed;
        auto* brick = static_cast<CLayeredSprite*>(obstacle);
        if (IdOf(obstacle) < 4)
            return;  // the walls stay
        if (n % 7 == 0)
            brick->SetPosition(brick->m_Position + CFPoint(9.0f, -6.0f));
        if (n % 11 == 0) {
            brick->m_ScaleY = 1.7f;
            brick->InvalidateTranslatedPolygon();
        }
        // The obstacle is gone after this, so nothing below may use obstacle or brick. At n = 221,
        // which is 13 times 17, the deletion and the addition both happen, and the addition reads
        // only the mover.
        if (n % 13 == 0)
            scene.m_Obstacles.RemoveAndDelete(obstacle);
        if (n % 17 == 0)
            scene.AddObstacle(mover->m_Position + CFPoint(8.0f, 8.0f), &scene.m_Shapes[n % 3]);
    }

    std::mt19937 m_Random;
    CPolygon2D m_HorizontalWall = MakeBox(220.0f, 10.0f);
    CPolygon2D m_VerticalWall = MakeBox(10.0f, 170.0f);
    // Declared before the lists, as are the other polygons, so the shapes are still there when the
    // sprites pointing to them are destroyed.
    CPolygon2D m_Shapes[3] = {MakeBox(12.0f, 6.0f), MakeBox(4.0f, 15.0f), MakeRegularPolygon(6, 7.0f)};
    CPolygon2D m_SmallMover = MakeRegularPolygon(8, 4.0f);
    std::vector<CFPoint> m_Drift;  // per obstacle after the walls
    CSpriteList m_Obstacles;
    CSpriteList m_Movers;
    int m_NextId = 0;
    unsigned int m_Step = 0;
    static inline CBouncingScene* s_pScene = nullptr;
};

}  // namespace

TEST(SpriteListBroadPhase, MovingTurningAndChangingObstaclesGiveTheSameHitsAndMovesWithFewerPairs)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Plays the whole scene from the seed with the broad phase on or off and returns the
        // record. The switch and the pair counter are static in CSpriteList, so both are set anew
        // before each scene.
        auto play = [seed](bool broadPhase, uint64_t* pairs) {
            CSpriteList::SetBroadPhase(broadPhase);
            CSpriteList::ResetPairsTested();
            CBouncingScene scene(seed);
            for (int step = 0; step < 40; ++step)
                scene.Step();
            *pairs = CSpriteList::GetPairsTested();
            // Makes sure that two equal records mean something, as two scenes without contacts
            // would match too. EXPECT is needed here because ASSERT cannot be used in a lambda
            // that returns a value.
            EXPECT_GT(scene.m_Hits, 100u) << "the movers bounce";
            EXPECT_GT(scene.m_Passed, 10u) << "and pass obstacles";
            return scene.m_Record;
        };
        uint64_t pairsWithout = 0, pairsWith = 0;
        const std::vector<uint32_t> without = play(false, &pairsWithout);
        const std::vector<uint32_t> with = play(true, &pairsWith);
        // The switch is shared by all lists, so it is set to on explicitly for whatever runs after
        // this.
        CSpriteList::SetBroadPhase(true);
        ASSERT_EQ(with.size(), without.size());
        EXPECT_TRUE(with == without) << "the same hits, outputs and moves, bit for bit";
        // The broad phase has to save more than half of the pair tests: with 10000 pairs without
        // it, at most 4999 are allowed with it.
        EXPECT_LT(pairsWith * 2, pairsWithout) << pairsWith << " pairs with, " << pairsWithout << " without";
    }
}
