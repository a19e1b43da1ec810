// The simple power-ups: speed changes on every ball, the split and its sounds, the undo kinds
// skipped once the round is won, shield sizes, the extra life, the bomb capsule, and the freeze's
// bonus that floats up from the ship.
#include <gtest/gtest.h>

#include <memory>

#include "PowerUpTestSupport.h"
#include "app/Mouse.h"
#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/ShipPowerUps.h"
#include "game/powerups/SimplePowerUps.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"

// Each test builds its types with Kind, then triggers them through Activate, either with the ship
// that caught the capsule or with the ball that hit an instant brick. The counts from Plays run on
// through a whole test, so a later expectation gives the total so far and not the latest
// activation alone.
class SimplePowerUpsTest : public CPowerUpTest {
protected:
    // A type of the kind in the registry, sounding "Pickup" when it activates.
    template <class T>
    T* Kind(const char* name)
    {
        // The reset comes first so that it cannot undo the name and the sound set after it. The
        // test goes on using the raw pointer once the registry has the type.
        auto* type = new T;
        type->ResetToDefault();
        type->m_Name.GetEnglishString() = name;
        type->m_Name.EnglishChanged_FixLocal();
        type->m_ActivationSound = m_PickupSound;
        CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString(name));
        return type;
    }
    CSpriteList& Balls() { return m_Playfield->GetSimulationData()->m_BallListA; }
    CPlayerAI* Ship(unsigned int i) { return static_cast<CPlayerAI*>(m_Ships[i]->GetAI()); }
    // The floating texts among the foreground effects.
    unsigned int FloatingTexts()
    {
        unsigned int count = 0;
        // The cast gives null for every other kind of effect, which then adds 0.
        for (unsigned int i = 0; i < Texts().GetCount(); ++i)
            count += dynamic_cast<CPrintPowerUpTextAI*>(Texts().GetSprite(i)->GetAI()) ? 1 : 0;
        return count;
    }
    static void Activate(CPowerUpBase* type, CLayeredSprite* ship, CBallAI* instant = nullptr)
    {
        // A null ship with an instant ball stands for a brick hit, and a ship with no instant ball
        // stands for a caught capsule. The parameters live on the stack and are gone when the call
        // returns.
        CPowerUpBase::CActivateParams params(ship);
        params.m_pInstantBall = instant;
        type->ActivatePowerup(&params);
    }
};

TEST_F(SimplePowerUpsTest, SlowAndFastChangeEveryBallEvenFromOneBallButNoneAt25PixelsPerStep)
{
    auto* slow = Kind<CPowerUpSlow>("Slow");
    auto* fast = Kind<CPowerUpFast>("Fast");
    CBallAI* hit = AddBall(CFPoint(100.0f, 300.0f), CFPoint(0.0f, -8.0f), 0);
    CBallAI* other = AddBall(CFPoint(200.0f, 300.0f), CFPoint(6.0f, 8.0f), 1);
    // The speeds match the lengths of the velocities: (0, -8) is 8 long and (6, 8) is 10 long. The
    // frame counter starts at -1 so that the 0 expected later can only come from the activation.
    hit->m_Speed = 8.0f;
    other->m_Speed = 10.0f;
    BallSpeed.m_FrameCounter = -1;

    Activate(slow, nullptr, hit);  // from an instant power-up brick
    // Only the first ball is passed in, yet both slow down: 8 becomes 5.92 and 10 becomes 7.4. The
    // velocity is scaled along with the speed, so its x goes from 6 to 4.44.
    EXPECT_FLOAT_EQ(hit->m_Speed, 8.0f * 0.74f);
    EXPECT_FLOAT_EQ(other->m_Speed, 10.0f * 0.74f);
    EXPECT_FLOAT_EQ(other->GetOwnerSprite()->m_Velocity.x, 6.0f * 0.74f);
    EXPECT_EQ(BallSpeed.m_FrameCounter, 0) << "the ball-speed number lights up again";
    EXPECT_EQ(Plays("Pickup"), 1u);

    // At 25 the factor 1.35 would give 33.75, so an unchanged 25 shows the limit at work. The
    // first ball goes from 5.92 to 7.992 in the same activation, so the limit holds for each ball
    // on its own.
    other->m_Speed = 25.0f;
    Activate(fast, m_Ships[0]);
    EXPECT_FLOAT_EQ(hit->m_Speed, 8.0f * 0.74f * 1.35f);
    EXPECT_FLOAT_EQ(other->m_Speed, 25.0f) << "no faster than 25 pixels per step";

    for (CPowerUpBase* kind : std::initializer_list<CPowerUpBase*>{slow, fast})
        EXPECT_TRUE(kind->CanBeUsedAsInstantBallPopwerUp());
    EXPECT_FALSE(Kind<CPowerUpExtraBall>("Extra Ball")->CanBeUsedAsInstantBallPopwerUp());
    EXPECT_FALSE(Kind<CPowerUpBomb>("Bomb")->CanBeUsedAsInstantBallPopwerUp());
}

TEST_F(SimplePowerUpsTest, SplitBallSplitsTheCatchersBallAndWithNoBallOnlyScores)
{
    auto* split = Kind<CPowerUpSplitBall>("Split Ball");
    // The range is in radians: a quarter turn.
    split->m_NewAngleRange = 1.5707964f;

    // No ball exists yet, so this activation takes the path that plays the score sound and leaves
    // out both the pickup and the split sound.
    Activate(split, m_Ships[1]);
    EXPECT_EQ(Plays("Score"), 1u);
    EXPECT_EQ(Plays("Pickup"), 0u);
    EXPECT_EQ(Plays("Multiply 8"), 0u);
    EXPECT_EQ(Balls().GetCount(), 0u);

    // The two balls differ in player and in x, so the position and player index of the new balls
    // tell which one was split.
    AddBall(CFPoint(100.0f, 300.0f), CFPoint(0.0f, -5.0f), 0);
    AddBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f), 1);
    Activate(split, m_Ships[1]);
    EXPECT_EQ(Plays("Pickup"), 1u);
    EXPECT_EQ(Plays("Multiply 8"), 1u);
    ASSERT_EQ(Balls().GetCount(), 4u);
    // The originals keep places 0 and 1 in the list. The split adds two balls behind them, which
    // makes 4 in all.
    for (unsigned int i = 2; i < 4; ++i) {
        EXPECT_EQ(Balls().GetSprite(i)->m_Position.x, 300.0f) << "the catching player's ball split";
        EXPECT_EQ(static_cast<CBallAI*>(Balls().GetSprite(i)->GetAI())->GetPlayerIndex(), 1u);
    }

    // At 100 balls the sounds play and nothing splits.
    while (Balls().GetCount() < 100)
        AddBall(CFPoint(500.0f, 300.0f), CFPoint(0.0f, -5.0f), 0);
    // Ship 0 has plenty of balls of its own here, so a missing ball is not what stops the split.
    // The sound total of 2 is one from the earlier split and one from this activation.
    Activate(split, m_Ships[0]);
    EXPECT_EQ(Plays("Multiply 8"), 2u);
    EXPECT_EQ(Balls().GetCount(), 100u);
}

TEST_F(SimplePowerUpsTest, SmallNormalBallAndNormalShipDoNothingOnceTheRoundIsWonButStillGiveFeedback)
{
    auto* small = Kind<CPowerUpSmallBall>("Small Ball");
    auto* normal = Kind<CPowerUpNormalBall>("Normal Ball");
    auto* normalShip = Kind<CPowerUpNormalShip>("Normal Ship");
    CBallAI* one = AddBall(CFPoint(100.0f, 300.0f), CFPoint(0.0f, -5.0f), 0);
    CBallAI* two = AddBall(CFPoint(200.0f, 300.0f), CFPoint(0.0f, -5.0f), 0);
    CPlayerAI* ship = Ship(0);
    // The catcher and a shield grown from 2 to 3 give the normal ship kind something to undo.
    // Without them the checks below would pass even if it did nothing.
    ship->EnableBallCatcher(m_Ships[0]);
    ship->ExpandShield(m_Ships[0]);

    m_Playfield->m_RoundIsOver = true;
    Activate(small, m_Ships[0]);
    Activate(normalShip, m_Ships[0]);
    EXPECT_FALSE(one->m_SmallMode);
    EXPECT_TRUE(ship->m_BallCatcher);
    EXPECT_EQ(ship->m_ShieldSize, 3u);
    EXPECT_EQ(Plays("Pickup"), 2u);

    m_Playfield->m_RoundIsOver = false;
    // Unlike the slow kind, which reaches every ball from one instant ball, the small kind changes
    // just the ball it is given. Activated by a ship, it shrinks the others too.
    Activate(small, nullptr, two);  // only the instant ball
    EXPECT_FALSE(one->m_SmallMode);
    EXPECT_TRUE(two->m_SmallMode);
    Activate(small, m_Ships[0]);
    EXPECT_TRUE(one->m_SmallMode);
    Activate(normal, m_Ships[0]);
    EXPECT_FALSE(one->m_SmallMode);
    EXPECT_FALSE(two->m_SmallMode);

    // A held ball is the third thing to undo, beside the catcher and the shield. Since y grows
    // downward, a negative y velocity means the ball left upward.
    ship->CatchBall(m_Ships[0], one->GetOwnerSprite(), true);
    Activate(normalShip, m_Ships[0]);
    EXPECT_EQ(ship->m_pHeldBall, nullptr) << "the held ball is launched";
    EXPECT_LT(one->GetOwnerSprite()->m_Velocity.y, 0.0f);
    EXPECT_FALSE(ship->m_BallCatcher);
    EXPECT_EQ(ship->m_ShieldSize, 2u);
    EXPECT_EQ(Ship(1)->m_ShieldSize, 2u);
}

TEST_F(SimplePowerUpsTest, TheShieldGrowsToSize4AndShrinksTo0AndAnExtraBallIsALife)
{
    auto* expand = Kind<CPowerUpExpandPaddle>("Expand");
    auto* shrink = Kind<CPowerUpShrinkPaddle>("Shrink");
    auto* catcher = Kind<CPowerUpBallCatcher>("Catcher");
    // From size 2, four steps up would reach 6 without the upper limit. From 4, six steps down
    // would pass below 0, and the size is compared as an unsigned number, so the lower limit also
    // matters for wrapping.
    for (int i = 0; i < 4; ++i)
        Activate(expand, m_Ships[0]);
    EXPECT_EQ(Ship(0)->m_ShieldSize, 4u);
    for (int i = 0; i < 6; ++i)
        Activate(shrink, m_Ships[0]);
    EXPECT_EQ(Ship(0)->m_ShieldSize, 0u);
    EXPECT_EQ(Ship(1)->m_ShieldSize, 2u) << "only the catching ship";
    Activate(catcher, m_Ships[1]);
    EXPECT_TRUE(Ship(1)->m_BallCatcher);

    const unsigned int lives = m_Playfield->GetNumLivesLeft();
    Activate(Kind<CPowerUpExtraBall>("Extra Ball"), m_Ships[0]);
    EXPECT_EQ(m_Playfield->GetNumLivesLeft(), lives + 1);
}

TEST_F(SimplePowerUpsTest, ABombCapsuleSurvivesYoungBallsAndBlowsUpTheShipThatCatchesIt)
{
    auto* bomb = Kind<CPowerUpBomb>("Bomb");
    bomb->m_DestroyedByBallString.GetEnglishString() = "Bomb defused";
    bomb->m_DestroyedByBallString.EnglishChanged_FixLocal();
    bomb->m_DestroyedByBallScore = 1000;
    CBallAI* ball = AddBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f), 1);

    // The capsule in play is a clone, separate from the type in the registry. It must be cloned
    // after the text and the score are set, because the checks below expect both from the capsule.
    auto* capsule = static_cast<CPowerUpBomb*>(bomb->CloneObject(__FILE__, __LINE__));
    auto* sprite = new CLayeredSprite;
    m_Playfield->GetSimulationData()->m_PowerUps.AddToEnd(sprite);
    sprite->SetPosition(300.0f, 100.0f);
    capsule->Initialize(sprite);
    for (int i = 0; i < 12; ++i)
        Step();
    capsule->HitBall(ball);
    EXPECT_FALSE(sprite->IsMarkedForDeletion()) << "12 updates old";
    // This is the thirteenth update, the first after which a hit from a ball counts.
    Step();
    capsule->HitBall(ball);
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_EQ(Score(1), 1000);
    // No step runs between the two hits, so the marked capsule is still there to be hit again. The
    // ball belongs to player 1, who gets the points and the line on the board.
    capsule->HitBall(ball);
    EXPECT_EQ(Score(1), 1000) << "shot down once";
    EXPECT_EQ(BoardLines().front(), "Bomb defused@1");

    // Caught: the ship is gone, its ball launched, and it comes back only where the rules allow.
    auto* type = CGameType::Active();
    ASSERT_NE(type, nullptr);
    for (bool respawns : {false, true}) {
        SCOPED_TRACE(respawns);
        type->m_AllowedToRespawnFromBombHit = respawns;
        // Each pass has to restore what the one before changed: the bomb hid the ship, launched
        // the ball and may have set the respawn time. The ball is player 1's, yet ship 0 must let
        // go of it because it is the one holding it.
        m_Ships[0]->SetVisible(true);
        Ship(0)->m_BombRespawnTime = 0.0f;
        Ship(0)->CatchBall(m_Ships[0], ball->GetOwnerSprite(), true);
        Activate(bomb, m_Ships[0]);
        EXPECT_FALSE(m_Ships[0]->IsVisible());
        EXPECT_EQ(Ship(0)->m_pHeldBall, nullptr);
        // The guard time is set in both cases, while the respawn time stays at 0 unless the game
        // type allows a return.
        EXPECT_FLOAT_EQ(Ship(0)->m_BombGuardTime, 1.0f);
        EXPECT_FLOAT_EQ(Ship(0)->m_BombRespawnTime, respawns ? 5.0f : 0.0f);
        EXPECT_TRUE(m_Ships[1]->IsVisible());
    }
}

TEST_F(SimplePowerUpsTest, AFrozenShipHoldsThePointerAndEarnsItsBonusOffKidsWithAFreeBallOfItsOwn)
{
    auto* freeze = new CPowerUpFreeze;
    freeze->ResetToDefault();
    // Half a second is 30 updates at 60 per second, which is where the 29 updates plus one further
    // down come from.
    freeze->m_SecondsToFreeze = 0.5f;
    freeze->m_FreezeBonusPoints = 500;
    freeze->m_FreezeBonusFloatingTextString.GetEnglishString() = "Unfrozen";
    freeze->m_FreezeBonusFloatingTextString.EnglishChanged_FixLocal();
    CPowerUpTypeArray::Instance()->AddObjectToList(freeze, CJString("Freeze"));
    CBallAI* ball = AddBall(CFPoint(300.0f, 300.0f), CFPoint(0.0f, -5.0f), 0);
    CSpriteList& ships = m_Playfield->GetSimulationData()->m_PlayerShips;

    struct CCase {
        unsigned int difficulty;
        bool holdsTheBall;
        int bonus;
    };
    // The case with the held ball has to come last, because nothing in the loop releases the ball
    // again. The first case is the only one that has both a difficulty above 0 and a free ball.
    for (const CCase& c : {CCase{2, false, 500}, CCase{0, false, 0}, CCase{2, true, 0}}) {
        SCOPED_TRACE(c.difficulty);
        CStats::Instance()->GetCurrentGameStats()->m_LevelOfDifficulty = c.difficulty;
        if (c.holdsTheBall)
            Ship(0)->CatchBall(m_Ships[0], ball->GetOwnerSprite(), true);
        // Score and texts are measured as differences, since the 500 points and the text of the
        // first case are still there in the later ones. The loop updates only the ships, so the
        // texts do not age.
        const int score = Score(0);
        const unsigned int texts = FloatingTexts();
        CMouse::Instance().SystemReportCurrentXY(400, 300);
        Ship(0)->FreezeShip();
        // The pointer is reported at 700 after the freeze began at 400. Reading 400 while frozen
        // shows that the new position is held back.
        CMouse::Instance().SystemReportCurrentXY(700, 300);
        for (int i = 0; i < 29; ++i)
            ships.Update();
        EXPECT_TRUE(Ship(0)->IsFrozen());
        int x = 0, y = 0;
        CMouse::Instance().Read(&x, &y);
        EXPECT_EQ(x, 400) << "the pointer is held where it was";
        ships.Update();
        EXPECT_FALSE(Ship(0)->IsFrozen());
        EXPECT_EQ(Score(0) - score, c.bonus);
        EXPECT_EQ(FloatingTexts() - texts, c.bonus ? 1u : 0u);
    }
}
