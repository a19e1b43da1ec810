// The power-ups typed as their cheat codes, by key events alone, one after another in one play of
// the first level of "Vessa Shallows" with a ball in flight and the gameplay draws from a fixed
// seed. Each type's effect is looked at as the type promises it: the guns on the ship fire on
// Shoot (the big gun only shows its name), each ball effect sits on the ball, the beam clears its
// widening strip, the probe orbits its ball and flies off on Shoot, the bomb and blossom balls are
// charged by the ship and go off on Shoot, the laser sight shows, the helper bricks stand beside
// the ship, a bumper brick lies below it, and the ship freezes and thaws again. The test changes
// the game only through the keys, the test player's mouse motion and Shoot; a file read during
// the run (a ball made small by the splitter's shot) fails it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "EndToEnd.h"
#include "SdlEvents.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/PlayfieldObserver.h"
#include "game/core/PowerUps.h"
#include "game/core/PrintPowerUpTextAI.h"
#include "game/core/ShipAccessories.h"
#include "game/core/Shots.h"
#include "game/powerups/BallEffects.h"
#include "game/powerups/SpecialWeapons.h"

namespace {

// The floating power-up names drawn on the playfield, as a player reads them.
class CFloatingNames : public CPlayfieldObserver {
public:
    void Observe(CEvent event, const CObject& object) override
    {
        if (event != eSpriteDrew)
            return;
        if (auto* text = dynamic_cast<const CPrintPowerUpTextAI*>(&object))
            m_Seen.push_back(text->m_Text.GetCharPtr());
    }
    bool Saw(const std::string& name) const { return std::find(m_Seen.begin(), m_Seen.end(), name) != m_Seen.end(); }
    std::vector<std::string> m_Seen;
};

class PowerUpRun : public CEndToEndTest {
protected:
    void SetUp() override
    {
        CEndToEndTest::SetUp();
        m_pPrevious = CPlayfieldObserver::Install(&m_Names);
    }
    void TearDown() override
    {
        CPlayfieldObserver::Install(m_pPrevious);
        CEndToEndTest::TearDown();
    }
    CFloatingNames m_Names;
    CPlayfieldObserver* m_pPrevious = nullptr;

    // The type's own cheat code, typed as a player types it: each character a key press and
    // release, a pass after each.
    void TypeCheatOf(const char* typeName)
    {
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        const unsigned int index = types->Find(typeName);
        ASSERT_LT(index, types->GetNumItems()) << typeName;
        ASSERT_NE(index, 0u) << typeName;
        const std::string code = types->GetObject(index)->m_CheatCode.GetCharPtr();
        ASSERT_FALSE(code.empty()) << typeName << " has no cheat code";
        for (char c : code) {
            const auto symbol = SDLKey(std::tolower(static_cast<unsigned char>(c)));
            PushKeyDown(symbol, static_cast<unsigned char>(c));
            PushKeyUp(symbol);
            Pass();
        }
    }
    // Shoot, as the player presses and lets go of its key.
    void Shoot()
    {
        PushKeyDown(SDLK_SPACE);
        Pass();
        PushKeyUp(SDLK_SPACE);
        Pass();
    }
    static CBallAI* Ball()
    {
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        return balls.GetCount() ? dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()) : nullptr;
    }
    static CLayeredSprite* ShipSprite()
    {
        CSpriteList& ships = Playfield()->GetSimulationData()->m_PlayerShips;
        return ships.GetCount() ? static_cast<CLayeredSprite*>(ships.GetSprite(0)) : nullptr;
    }
    static CSprite* BallSprite()
    {
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        return balls.GetCount() ? balls.GetSprite(0) : nullptr;
    }
    template <class TPlugIn>
    static TPlugIn* PlugInOnBall()
    {
        CBallAI* ball = Ball();
        if (!ball)
            return nullptr;
        for (CBallPlugIn* plugIn : ball->m_PlugIns)
            if (auto* found = dynamic_cast<TPlugIn*>(plugIn))
                return found;
        return nullptr;
    }
    template <class TShot>
    static TShot* ShotInFlight()
    {
        CSpriteList& shots = Playfield()->GetSimulationData()->m_PlayerShots;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            if (auto* shot = dynamic_cast<TShot*>(shots.GetSprite(i)->GetAI()))
                return shot;
        return nullptr;
    }
    template <class TShot>
    static unsigned int ShotsInFlight()
    {
        CSpriteList& shots = Playfield()->GetSimulationData()->m_PlayerShots;
        unsigned int count = 0;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            if (dynamic_cast<TShot*>(shots.GetSprite(i)->GetAI()) && !shots.GetSprite(i)->IsMarkedForDeletion())
                ++count;
        return count;
    }
    // A ball in flight (none held on the ship).
    bool BallInFlight()
    {
        return RunUntil([] { return InLevel() && Ship() && !Ship()->m_pHeldBall && BallSprite(); }, 600);
    }

    // The gun of the type is put on the ship, and Shoot sends its shot up.
    template <class TAccessory, class TShot>
    void ExpectGun(const char* typeName)
    {
        SCOPED_TRACE(typeName);
        TypeCheatOf(typeName);
        Pass();
        ASSERT_NE(dynamic_cast<TAccessory*>(Ship()->GetAccessory()), nullptr) << "no such gun on the ship";
        ASSERT_TRUE(BallInFlight());
        const unsigned int before = ShotsInFlight<TShot>();
        Shoot();
        EXPECT_TRUE(RunUntil([before] { return ShotsInFlight<TShot>() > before; }, 30)) << "the gun did not fire";
    }
    // The ball effect's plug-in sits on the ball in flight.
    template <class TPlugIn>
    void ExpectOnBall(const char* typeName)
    {
        SCOPED_TRACE(typeName);
        ASSERT_TRUE(BallInFlight());
        TypeCheatOf(typeName);
        Pass();
        EXPECT_NE(PlugInOnBall<TPlugIn>(), nullptr) << "the ball carries no such plug-in";
    }
    // The dischargeable ball: the ship holds the charger, the ball is charged when it next
    // touches the ship, and Shoot sets the charge off.
    template <class TPlugIn>
    TPlugIn* ExpectChargedAndDischarged(const char* typeName)
    {
        SCOPED_TRACE(typeName);
        if (!BallInFlight()) {
            ADD_FAILURE() << "no ball in flight";
            return nullptr;
        }
        TypeCheatOf(typeName);
        Pass();
        EXPECT_NE(Ship()->m_ChargerPowerUp, CPlayerAI::kNone) << "the ship holds no charger";
        EXPECT_NE(PlugInOnBall<TPlugIn>(), nullptr) << "the ball carries no such plug-in";
        const bool charged = RunUntil(
            [] {
                auto* plugIn = PlugInOnBall<TPlugIn>();
                return plugIn && plugIn->IsCharged() && Ship() && !Ship()->m_pHeldBall;
            },
            3000);
        EXPECT_TRUE(charged) << "the ball was never charged by the ship";
        if (!charged)
            return nullptr;
        TPlugIn* plugIn = PlugInOnBall<TPlugIn>();
        Shoot();
        EXPECT_FALSE(plugIn->IsCharged()) << "Shoot did not set the charge off";
        return plugIn;
    }
};

}  // namespace

TEST_F(PowerUpRun, EachPowerUpTypedAsItsCheatCodeTakesEffectWithABallInPlay)
{
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([] { return !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    ASSERT_TRUE(BallInFlight()) << "the ball was never launched";
    const unsigned int lives = Playfield()->GetNumLivesLeft();

    // The guns, each replacing the last; each fires on Shoot.
    ExpectGun<CAccessoryGunLaser, CShotGunLaser>("Laser Gun");
    ExpectGun<CAccessoryStingerMissileGun, CShotStingerMissile>("Stinger Gun");
    ExpectGun<CAccessoryBigGun, CShotBigGunMissile>("Big Gun");
    ExpectGun<CAccessoryGunBallSplitter, CShotGunBallSplitter>("Ball Splitter");

    // The beam: the ship is armed, and Shoot clears a strip that widens above the ship.
    {
        SCOPED_TRACE("Nuclear Beam");
        TypeCheatOf("Nuclear Beam");
        Pass();
        EXPECT_NE(Ship()->m_NuclearBeamPowerUp, CPlayerAI::kNone) << "the ship holds no beam";
        ASSERT_TRUE(BallInFlight());
        Shoot();
        float widest = 0.0f;
        RunUntil(
            [&widest] {
                if (auto* beam = ShotInFlight<CShotNuclearBeam>())
                    widest = std::max(widest, beam->GetStripWidth());
                return widest > 0.0f && !ShotInFlight<CShotNuclearBeam>();
            },
            300);
        EXPECT_GT(widest, 0.0f) << "no strip was cleared";
        EXPECT_FALSE(ShotInFlight<CShotNuclearBeam>()) << "the beam never ended";
    }

    // The probe orbits the ball at its radius; Shoot sends it off to fly home to the ship.
    {
        SCOPED_TRACE("Probe");
        ASSERT_TRUE(BallInFlight());
        TypeCheatOf("Probe");
        Pass();
        CBallPlugInProbe* probe = PlugInOnBall<CBallPlugInProbe>();
        ASSERT_NE(probe, nullptr) << "the ball carries no probe";
        EXPECT_NE(Ship()->m_ProbePowerUp, CPlayerAI::kNone);
        const float startAngle = probe->m_Angle;
        Pass();
        Pass();
        ASSERT_EQ(PlugInOnBall<CBallPlugInProbe>(), probe);
        EXPECT_NE(probe->m_Angle, startAngle) << "the probe does not go round";
        const CFPoint at = probe->CalculateCurrentProbePosition();
        const CFPoint ball = BallSprite()->m_Position;
        EXPECT_NEAR(std::hypot(at.x - ball.x, at.y - ball.y), probe->m_Radius, 0.01f);
        Shoot();
        EXPECT_TRUE(RunUntil([] { return ShotInFlight<CShotProbe>() != nullptr; }, 10)) << "the probe was not launched";
        EXPECT_EQ(PlugInOnBall<CBallPlugInProbe>(), nullptr) << "the probe stayed on the ball";
    }

    // The bomb ball and the blossom ball, the second taking the place of the first.
    ExpectChargedAndDischarged<CBallPlugInBombBall>("Bomb Ball");
    ASSERT_FALSE(HasFatalFailure());
    if (ExpectChargedAndDischarged<CBallPlugInBlossomBall>("Blossom Ball")) {
        EXPECT_TRUE(RunUntil([] { return ShotInFlight<CShotBallBlossom>() != nullptr; }, 30))
            << "the blossom sent out no shot";
    }
    ASSERT_FALSE(HasFatalFailure());

    // The ball effects.
    ExpectOnBall<CBallPlugInAcidBall>("Acid Ball");
    ExpectOnBall<CBallPlugInFireBall>("Fire Ball");
    ExpectOnBall<CBallPlugInRailBall>("Rail Ball");
    ExpectOnBall<CBallConverterBall>("Converter Ball");
    ExpectOnBall<CBallPlugInLightningBall>("Lightning Ball");
    // The laser sight is put on the ball and, after its delay, shows the ball's path.
    {
        ExpectOnBall<CPowerUpLaserSight>("Laser Sight");
        EXPECT_TRUE(RunUntil(
            [] {
                auto* sight = PlugInOnBall<CPowerUpLaserSight>();
                return sight && sight->SightIsVisible();
            },
            600))
            << "the laser sight never showed";
    }
    // Typed after "Laser Sight": the end of its code, "laser", would start that code half-typed.
    ExpectOnBall<CBallPlugInBallLaser>("Ball Laser");
    ASSERT_FALSE(HasFatalFailure());

    // The helper bricks beside the ship.
    {
        SCOPED_TRACE("Ship Helper");
        TypeCheatOf("Ship Helper");
        Pass();
        ASSERT_TRUE(Ship()->GetIsShipHelperEnabled()) << "no helpers beside the ship";
        CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
        for (CSprite* helper : Ship()->m_pShipHelpers) {
            EXPECT_NE(bricks.GetSpriteIndex(helper), 0xFFFFFFFFu) << "a helper is not a brick in play";
            EXPECT_NE(dynamic_cast<CBrickBase*>(helper->GetAI()), nullptr);
        }
    }

    // A bumper brick below the ship.
    {
        SCOPED_TRACE("Safety Bumper");
        auto bricksBelowTheShip = [] {
            CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
            const float shipY = ShipSprite()->m_Position.y;
            unsigned int count = 0;
            for (unsigned int i = 0; i < bricks.GetCount(); ++i)
                if (bricks.GetSprite(i)->m_Position.y > shipY && !bricks.GetSprite(i)->IsMarkedForDeletion())
                    ++count;
            return count;
        };
        const unsigned int before = bricksBelowTheShip();
        TypeCheatOf("Safety Bumper");
        Pass();
        EXPECT_EQ(bricksBelowTheShip(), before + 1) << "no bumper below the ship";
    }

    // Last, as it stops the ship: the freeze, which thaws again by itself.
    {
        SCOPED_TRACE("Freeze");
        TypeCheatOf("Freeze");
        Pass();
        EXPECT_TRUE(Ship()->IsFrozen()) << "the ship did not freeze";
        EXPECT_TRUE(RunUntil([] { return Ship() && !Ship()->IsFrozen(); }, 600)) << "the ship never thawed";
    }

    // The test player kept the ball in play throughout.
    EXPECT_EQ(Playfield()->GetNumLivesLeft(), lives) << "a ball was lost";
}
