// The collision passes: which lists meet, what each contact is handed on to, and which ship a
// ball that touches several meets.
#include "PlayfieldTestSupport.h"

#include "PolygonShapes.h"
#include "TestBrick.h"
#include "game/core/ShipAccessories.h"

namespace {

// A capsule that records the ships and balls it touches.
class CRecordingCapsule : public CPowerUpBase {
public:
    void HitPaddle(CLayeredSprite* ship) override { m_Ships.push_back(ship); }
    void HitBall(CBallAI* ball) override { m_Balls.push_back(ball); }
    std::vector<CLayeredSprite*> m_Ships;
    std::vector<CBallAI*> m_Balls;
};

// A shot that records the bricks and balls it meets.
class CRecordingShot : public CShotAI {
public:
    void HitBrick(CBrickBase* brick) override
    {
        m_Bricks.push_back(brick);
        if (m_DestroysBricks)
            brick->GetOwnerSprite()->MarkForDeletion();
    }
    void HitBall(CBallAI* ball) override { m_Balls.push_back(ball); }
    bool ShotFromShip() override { return true; }
    std::vector<CBrickBase*> m_Bricks;
    std::vector<CBallAI*> m_Balls;
    bool m_DestroysBricks = false;
};

// A required brick with a box polygon that records the ships touching it.
class CBoxBrick : public CTestBrick {
public:
    // The box is a member, so the pointer handed out stays good for as long as the brick lives.
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return &m_Box; }
    void HitPaddle(CLayeredSprite* ship) override { m_Ships.push_back(ship); }
    CPolygon2D m_Box = MakeBox(20.0f, 10.0f);
    std::vector<CLayeredSprite*> m_Ships;
};

// The ship's polygon for the touching pass.
class CBoxShip : public CFakeShip {
public:
    using CFakeShip::CFakeShip;
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return &m_Box; }
    CPolygon2D m_Box = MakeBox(30.0f, 8.0f);
};

class PlayfieldCollisionTest : public PlayfieldTest {
protected:
    // The ships a ball touches, as the gathering pass hands them over.
    static CArrayPOD<CSprite*> Touched(std::initializer_list<CSprite*> ships)
    {
        CArrayPOD<CSprite*> list;
        // The order of the arguments is kept. The drawing test relies on it, because its expected
        // value of 0 or 1 is an index into this list.
        for (CSprite* ship : ships)
            list.Add(ship);
        return list;
    }
};

}  // namespace

TEST_F(PlayfieldCollisionTest, ABallOfOnePlayerTouchingTwoPlayersShipsGoesToTheOtherPlayersShip)
{
    CFakeShip *first = nullptr, *second = nullptr;
    // AddShip returns the sprite and writes the fake behaviour through its first argument. Both
    // are needed: contacts are recorded as sprites, while the switches and records sit on the
    // behaviour.
    CLayeredSprite* firstSprite = AddShip(&first, 0, CFPoint(300.0f, 560.0f));
    CLayeredSprite* secondSprite = AddShip(&second, 1, CFPoint(310.0f, 560.0f));
    auto* ball = new CFakeBall(0);
    CLayeredSprite* ballSprite = AddBall(Data()->m_BallListA, ball, CFPoint(305.0f, 550.0f));
    CArrayPOD<CSprite*> touched = Touched({firstSprite, secondSprite});
    CPlayfield::BallHitPaddlesCollideFunction(ballSprite, &touched, 0);
    EXPECT_TRUE(first->m_Offered.empty());
    // The chosen ship is offered the ball, and the ball bounces only if it is not caught. Both
    // records therefore have to name each other: the ship holds the ball's sprite and the ball
    // holds the ship's sprite.
    EXPECT_EQ(second->m_Offered, std::vector<CLayeredSprite*>{ballSprite});
    EXPECT_EQ(ball->m_Paddles, std::vector<CSprite*>{secondSprite});

    // A ship that catches the ball keeps it from bouncing.
    second->m_Catches = true;
    CPlayfield::BallHitPaddlesCollideFunction(ballSprite, &touched, 0);
    EXPECT_EQ(second->m_Offered.size(), 2u);
    EXPECT_EQ(ball->m_Paddles.size(), 1u);
}

TEST_F(PlayfieldCollisionTest, ABallTouchingTwoShipsOfItsOwnPlayerOrOfNoneDrawsOneWithTheGameplayGenerator)
{
    CFakeShip *first = nullptr, *second = nullptr;
    CLayeredSprite* firstSprite = AddShip(&first, 0, CFPoint(300.0f, 560.0f));
    CLayeredSprite* secondSprite = AddShip(&second, 0, CFPoint(310.0f, 560.0f));
    CArrayPOD<CSprite*> touched = Touched({firstSprite, secondSprite});
    // Notes which of the two ships came up over the seeds. Without the check at the end, seeds
    // that all drew the same ship would also let a fixed choice pass.
    bool chosen[2] = {false, false};
    // Player 0 owns both ships, and 0xFFFFFFFF is a ball of no player. In neither case does one
    // ship have a better claim, so the draw has to decide.
    for (unsigned int player : {0u, 0xFFFFFFFFu}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            auto* ball = new CFakeBall(player);
            CLayeredSprite* ballSprite = AddBall(Data()->m_BallListA, ball, CFPoint(305.0f, 550.0f));
            // A second generator with the same seed foretells the draw without touching NetRand,
            // whose state has to be fresh when the handler runs.
            CRand replay(seed);
            const uint32_t expected = replay.Rand(2u);
            for (int run = 0; run < 2; ++run) {
                // Seeding before both runs makes the second repeat the first. The prediction holds
                // only if the handler's draw is the first one taken from NetRand after this.
                NetRand.Seed(seed);
                CPlayfield::BallHitPaddlesCollideFunction(ballSprite, &touched, 0);
            }
            ASSERT_EQ(ball->m_Paddles.size(), 2u);
            EXPECT_EQ(ball->m_Paddles[0], expected ? secondSprite : firstSprite) << "seed " << seed;
            EXPECT_EQ(ball->m_Paddles[1], ball->m_Paddles[0]);
            chosen[expected] = true;
        }
    }
    EXPECT_TRUE(chosen[0] && chosen[1]);
}

TEST_F(PlayfieldCollisionTest, AHeldBallIsNeverBouncedByAnyShip)
{
    CFakeShip *holder = nullptr, *other = nullptr;
    // The holder stands 205 px away from the ball, so it takes no part through contact; only its
    // pointer to the ball matters.
    AddShip(&holder, 0, CFPoint(100.0f, 560.0f));
    CLayeredSprite* otherSprite = AddShip(&other, 1, CFPoint(305.0f, 560.0f));
    auto* ball = new CFakeBall(1);
    CLayeredSprite* ballSprite = AddBall(Data()->m_BallListA, ball, CFPoint(305.0f, 552.0f));
    holder->m_pHeldBall = ballSprite;
    m_Playfield.RunCollisionPasses();
    // The handler is also called by hand with the ship as touched, so the test covers it even if
    // the pass has already left a held ball out.
    CArrayPOD<CSprite*> touched = Touched({otherSprite});
    CPlayfield::BallHitPaddlesCollideFunction(ballSprite, &touched, 0);
    EXPECT_TRUE(other->m_Offered.empty());
    EXPECT_TRUE(ball->m_Paddles.empty());
    // Released, the same contact bounces it.
    holder->m_pHeldBall = nullptr;
    // Nothing has moved since the first pass, so the cleared pointer alone accounts for the
    // bounce.
    m_Playfield.RunCollisionPasses();
    EXPECT_EQ(ball->m_Paddles, std::vector<CSprite*>{otherSprite});
}

TEST_F(PlayfieldCollisionTest, EveryPassMeetsItsListsAndShotsPassTheSmallBalls)
{
    // Everything piles up around (300, 300); only the pairs the passes name may meet.
    const CFPoint at(300.0f, 300.0f);
    CFakeShip *left = nullptr, *right = nullptr;
    CLayeredSprite* leftShip = AddShip(&left, 0, CFPoint(296.0f, 300.0f));
    CLayeredSprite* rightShip = AddShip(&right, 1, CFPoint(304.0f, 300.0f));
    auto* capsule = new CRecordingCapsule;
    AddSprite(Data()->m_PowerUps, capsule, at);
    auto* ballA = new CFakeBall(0);
    CLayeredSprite* ballASprite = AddBall(Data()->m_BallListA, ballA, at);
    auto* ballB = new CFakeBall(0);
    CLayeredSprite* ballBSprite = AddBall(Data()->m_BallListB, ballB, at);
    auto* shot = new CRecordingShot;
    AddSprite(Data()->m_PlayerShots, shot, at);
    auto* brick = new CBoxBrick;
    AddBrick(brick, at);

    m_Playfield.RunCollisionPasses();
    // 6: the capsule meets each ship once.
    EXPECT_EQ(capsule->m_Ships, (std::vector<CLayeredSprite*>{leftShip, rightShip}));
    // 7 and 8: both ball lists.
    EXPECT_EQ(capsule->m_Balls, (std::vector<CBallAI*>{ballA, ballB}));
    // 9 and 10: the brick and the players' ball only.
    EXPECT_EQ(shot->m_Bricks, std::vector<CBrickBase*>{brick});
    // Ball B lies on the same spot, so its absence shows that shots ignore the second list rather
    // than miss it.
    EXPECT_EQ(shot->m_Balls, std::vector<CBallAI*>{ballA});
    // 3 and 4: each ball list against the ships (player 0's balls go to player 1's ship).
    EXPECT_EQ(ballA->m_Paddles, std::vector<CSprite*>{rightShip});
    EXPECT_EQ(ballB->m_Paddles, std::vector<CSprite*>{rightShip});
    EXPECT_FALSE(ballASprite->IsMarkedForDeletion());
    EXPECT_FALSE(ballBSprite->IsMarkedForDeletion());
}

TEST_F(PlayfieldCollisionTest, BallsOfBothListsBounceOffBrickPolygonsWithTheBricksOutwardNormal)
{
    auto* brick = new CBoxBrick;
    CLayeredSprite* brickSprite = AddBrick(brick, CFPoint(100.0f, 130.0f));
    // The fake balls get only this box's address, so it is declared outside the loop and outlasts
    // the passes.
    CPolygon2D ballBox = MakeBox(3.0f, 3.0f);
    for (CSpriteList* list : {&Data()->m_BallListA, &Data()->m_BallListB}) {
        auto* ball = new CFakeBall;
        ball->m_pPolygon = &ballBox;
        CLayeredSprite* sprite = AddBall(*list, ball, CFPoint(100.0f, 100.0f));
        // The ball is added at y = 100 and then set 25 px lower with a velocity of 25, like a ball
        // that has just come down onto the brick's upper side in one step.
        sprite->SetPosition(100.0f, 125.0f);
        sprite->m_Velocity = CFPoint(0.0f, 25.0f);
        m_Playfield.RunCollisionPasses();
        ASSERT_EQ(ball->m_Bricks.size(), 1u);
        EXPECT_EQ(ball->m_Bricks[0], brickSprite);
        EXPECT_FALSE(ball->m_Passed[0]);
        EXPECT_NEAR(ball->m_Normals[0].x, 0.0f, 1e-5f);
        // Y grows downwards, so (0, -1) points up, out of the brick and towards the ball that came
        // from above.
        EXPECT_NEAR(ball->m_Normals[0].y, -1.0f, 1e-5f);
        EXPECT_LT(sprite->m_Velocity.y, 0.0f);
        sprite->MarkForDeletion();
        sprite->SetVisible(false);
    }
}

TEST_F(PlayfieldCollisionTest, ABrickTouchingAShipIsToldWhichShip)
{
    auto* brick = new CBoxBrick;
    AddBrick(brick, CFPoint(200.0f, 550.0f));
    auto* shipSprite = new CLayeredSprite;
    shipSprite->SetPosition(210.0f, 560.0f);
    shipSprite->AttachAI(new CBoxShip(shipSprite, 0));
    Data()->m_PlayerShips.AddToEnd(shipSprite);
    m_Playfield.RunCollisionPasses();
    EXPECT_EQ(brick->m_Ships, std::vector<CLayeredSprite*>{shipSprite});
    // Now 200 px to the side of the brick, the ship is out of reach. The record must stay at the
    // single entry of the first pass.
    shipSprite->SetPosition(400.0f, 560.0f);
    m_Playfield.RunCollisionPasses();
    EXPECT_EQ(brick->m_Ships.size(), 1u);
}
