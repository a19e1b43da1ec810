// The player ship: steering from the pointer, the trailing shield, the catcher's refusals, the
// specialty queue and the return after a bomb (the freeze is tested with the power-ups, whose
// floating text its bonus uses).
#include <gtest/gtest.h>

#include <vector>

#include "PlayfieldTestSupport.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "game/core/BallAI.h"
#include "game/core/PlayerAI.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/ShipPowerUps.h"

// A power-up type that counts its activations and how many of them were silent.
class CCountingPowerUp : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CCountingPowerUp, CPowerUpBase)
    CCountingPowerUp() { InitProperties(); }
    ~CCountingPowerUp() override { FreeProperties(); }
    void ActivatePowerup(CActivateParams* params) override
    {
        ++m_Activations;
        m_Silent += params->m_Silent ? 1 : 0;
    }
    int m_Activations = 0;
    int m_Silent = 0;
};
IMPLEMENT_PERSISTENT_CLASS(CCountingPowerUp, 1.0f)
void CCountingPowerUp::AddProperties() {}

class ShipTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        Game()->m_LevelOfDifficulty = kNormal;
        m_Controls.DefineAction(0, CJString("General"), CJString("Shoot"), eActionContinuous, 0, 0, false);
        m_Controls.DefineAction(1, CJString("General"), CJString("Recall To Ship"), eActionContinuous, 0, 0, false);
        m_Controls.SetActionConfig(0, 57, 0, 0, 0);
        CPowerUpTypeArray::Instance()->AddObjectToList(new CCountingPowerUp, CJString("!None"));
        CMouse::Instance().SystemReportCurrentXY(0, 300);
    }
    void TearDown() override
    {
        CPlayerShipStyleSheetArray::Instance()->RemoveAll();
        PlayfieldTest::TearDown();
    }
    CLayeredSprite* AddRealShip(float x, CControlConfiguration* controls, unsigned int style = 0)
    {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(x, 560.0f);
        m_pShip = new CPlayerAI(sprite, style, 0, controls);
        sprite->AttachAI(m_pShip);
        Data()->m_PlayerShips.AddToEnd(sprite);
        return sprite;
    }
    CBallAI* AddRealBall(const CFPoint& at)
    {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        auto* ball = new CBallAI;
        ball->Initialize(sprite, nullptr, false);
        Data()->m_BallListA.AddToEnd(sprite);
        return ball;
    }
    void ShipStep(unsigned int steps = 1)
    {
        for (unsigned int i = 0; i < steps; ++i)
            Data()->m_PlayerShips.Update();
    }
    float ShieldOffset(CLayeredSprite* ship) const { return ship->GetLayer(CPlayerAI::eShieldLayer)->m_FloatOffset.x; }
    void Press(bool down)
    {
        if (down)
            CKeyboard::Instance().SetKeyDown(57);
        else
            CKeyboard::Instance().SetKeyUp(57);
        m_Controls.Update(false, false);
    }

    CControlConfiguration m_Controls{false, 0, CControlConfiguration::kNone, 2};
    CPlayerAI* m_pShip = nullptr;
};

TEST_F(ShipTest, ThePointerSetsTheShipsXFrom35To602AndTheShieldTrailsAndSpringsBack)
{
    CLayeredSprite* ship = AddRealShip(320.0f, &m_Controls);
    ShipStep();
    EXPECT_EQ(ship->m_Position.x, 35.0f);
    CMouse::Instance().SystemReportCurrentXY(800, 300);
    ShipStep();
    EXPECT_EQ(ship->m_Position.x, 602.0f);
    m_pShip->m_MirroredSteering = true;
    ShipStep();
    EXPECT_EQ(ship->m_Position.x, 35.0f);
    m_pShip->m_MirroredSteering = false;

    // 40 pixels in one step (round(567 x 56 / 800) = 40): the shield lags 15 and springs back
    // by 0.6 in the same step and every step after.
    CMouse::Instance().SystemReportCurrentXY(0, 300);
    ShipStep(30);
    ASSERT_NEAR(ShieldOffset(ship), 0.0f, 1e-3f);
    CMouse::Instance().SystemReportCurrentXY(56, 300);
    ShipStep();
    EXPECT_EQ(ship->m_Position.x, 75.0f);
    EXPECT_NEAR(ShieldOffset(ship), -15.0f * 0.6f, 1e-4f);
    EXPECT_NEAR(m_pShip->GetPaddleXPos(ship), 75.0f - 9.0f, 1e-4f);
    ShipStep();
    EXPECT_NEAR(ShieldOffset(ship), -15.0f * 0.6f * 0.6f, 1e-4f);
    EXPECT_TRUE(ship->GetLayer(CPlayerAI::eLeftThrustLayer)->IsVisible()) << "moving right fires the left thruster";
}

TEST_F(ShipTest, TheCatcherLetsPassAFreshBallAndNeverCatchesWhileFireIsStillHeld)
{
    CLayeredSprite* ship = AddRealShip(300.0f, &m_Controls);
    m_pShip->EnableBallCatcher(ship);
    CBallAI* ball = AddRealBall(CFPoint(300.0f, 540.0f));
    CLayeredSprite* ballSprite = ball->GetOwnerSprite();

    // Launched less than 0.5 s ago and not bounced since: it passes.
    ball->m_HasBounced = false;
    ball->m_LaunchTimer = 0.4f;
    EXPECT_FALSE(m_pShip->TryToCatchBall(ship, ballSprite));
    ball->m_LaunchTimer = 0.0f;

    // Fire held from the launch: no catch until it is released.
    Press(true);
    EXPECT_FALSE(m_pShip->TryToCatchBall(ship, ballSprite));
    m_Controls.Update(false, false);
    EXPECT_FALSE(m_pShip->TryToCatchBall(ship, ballSprite));
    Press(false);
    const unsigned int bounces = m_Playfield.m_TimesBallBouncedOffShip;
    EXPECT_TRUE(m_pShip->TryToCatchBall(ship, ballSprite));
    EXPECT_EQ(m_pShip->m_pHeldBall, ballSprite);
    EXPECT_EQ(m_Playfield.m_TimesBallBouncedOffShip, bounces + 1);
    EXPECT_EQ(m_Services.CountSound("Electric/Catch.wav"), 1u);
    EXPECT_EQ(ballSprite->m_Velocity.y, 0.0f);
    EXPECT_FALSE(ballSprite->Collide(ship)) << "lifted clear of the ship";

    // A second ball is not caught while one is held; launching sets the ball off and re-arms it.
    CBallAI* other = AddRealBall(CFPoint(310.0f, 540.0f));
    EXPECT_FALSE(m_pShip->TryToCatchBall(ship, other->GetOwnerSprite()));
    m_pShip->LanunchBall(ship);
    EXPECT_EQ(m_pShip->m_pHeldBall, nullptr);
    EXPECT_LT(ballSprite->m_Velocity.y, 0.0f);
    EXPECT_FALSE(ball->m_HasBounced);
    EXPECT_FLOAT_EQ(ball->m_LaunchTimer, 0.5f);
}

TEST_F(ShipTest, TheSpecialtyQueueGivesRunsOfOneTypeTogetherAndTheNextTypeAfterTheDelay)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    auto* specialty = new CPowerUpShipSpecialty;
    specialty->ResetToDefault();
    specialty->m_AwardPowerupsDelay = 1.0f;
    specialty->m_DelayBetweenEachPowerupAwarded = 0.2f;
    specialty->m_CallAPowerUpInHUD = false;  // no floating name (its font is not here)
    types->AddObjectToList(specialty, CJString("Ship Specialty"));
    auto* first = new CCountingPowerUp;
    auto* second = new CCountingPowerUp;
    types->AddObjectToList(first, CJString("A"));
    types->AddObjectToList(second, CJString("B"));
    const unsigned int a = types->Find("A");
    const unsigned int b = types->Find("B");

    auto* sheet = new CPlayerShipStyleSheet;
    sheet->ResetToDefault();
    // The array property frees its storage with operator delete.
    sheet->m_ShipSpecialtyPowerUpIndex = static_cast<unsigned int*>(::operator new(3 * sizeof(unsigned int)));
    sheet->m_ShipSpecialtyPowerUpCapacity = 3;
    for (unsigned int type : {a, a, b})
        sheet->m_ShipSpecialtyPowerUpIndex[sheet->m_NumShipSpecialtyPowerUps++] = type;
    const unsigned int style = CPlayerShipStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Special"));
    CLayeredSprite* ship = AddRealShip(300.0f, nullptr, style);

    // Catching the specialty gives the feedback and starts the countdown.
    CPowerUpBase::CActivateParams params(ship);
    specialty->ActivatePowerup(&params);
    EXPECT_EQ(m_pShip->m_SpecialtyQueue.GetCount(), 3u);
    // The timers count seconds down by 1/60 per step, so a second is 60 steps give or take the
    // float rounding of the sum.
    unsigned int steps = 0;
    while (first->m_Activations == 0 && steps < 100) {
        ShipStep();
        ++steps;
    }
    EXPECT_NEAR(double(steps), 60.0, 1.0);
    EXPECT_EQ(first->m_Activations, 2);
    EXPECT_EQ(first->m_Silent, 1) << "the second of the run is given silently";
    EXPECT_EQ(second->m_Activations, 0);
    EXPECT_EQ(m_Playfield.m_EffectSpriteLists[CPlayfield::kEffectList3].GetCount(), 1u) << "its picture rises";
    steps = 0;
    while (second->m_Activations == 0 && steps < 100) {
        ShipStep();
        ++steps;
    }
    EXPECT_NEAR(double(steps), 12.0, 1.0);
    EXPECT_EQ(second->m_Activations, 1);
    EXPECT_EQ(second->m_Silent, 0);
    EXPECT_EQ(m_pShip->m_SpecialtyQueue.GetCount(), 0u);
}

TEST_F(ShipTest, AShipBlownUpByABombComesBackAfterFiveSeconds)
{
    CLayeredSprite* ship = AddRealShip(320.0f, nullptr);
    ship->SetVisible(false);
    m_pShip->StartGuardTimeForDestroyingBallsAfterBombHit();
    m_pShip->StartCountdownToRespawnFromMultiplayerBombHit();
    ShipStep(299);
    EXPECT_FALSE(ship->IsVisible());
    ShipStep();
    EXPECT_TRUE(ship->IsVisible());
    EXPECT_EQ(m_Services.CountSound("ShipRespawnedFromBombHit.ogg"), 1u);
}
