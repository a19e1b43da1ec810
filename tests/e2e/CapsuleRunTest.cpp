// One run per capsule kind, each a fresh program start played into the first level of "Vessa
// Shallows" as a player does. Once the test player has launched the ball, a capsule of the kind
// is released above the ship through the playfield's own spawning, as a power-up brick releases
// one: the only state set by hand, so the outcome does not hang on which capsules the seed's
// bricks drop. The test player steers under it; the ship must catch it (it leaves the falling
// capsules caught, not fallen off) and its effect must show in play: a caught "Expand" widens the
// shield by one size, a caught "Slow" slows the moving ball, a caught "Extra Ball" adds a life,
// a caught "Laser Gun" puts the laser gun on the ship, a caught "Nuclear Beam" arms the ship with
// a beam, and "Probe", "Ball Laser" and "Laser Sight" put their plug-in on the ball.
#include "EndToEnd.h"

#include <cstdlib>
#include <ostream>

#include "GoldenImage.h"
#include "SdlEvents.h"

#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/powerups/PowerUps.h"
#include "game/powerups/ShipAccessories.h"
#include "game/powerups/SpecialWeapons.h"
#include "platform/ScreenFrame.h"

namespace {

// What the capsules change, read before the release and after the catch.
struct CCapsuleEffects {
    unsigned int m_ShieldSize = 0;
    unsigned int m_Lives = 0;
    float m_BallSpeed = 0.0f;  // the one ball's speed, pixels per step
    bool m_HasLaserGun = false;
    bool m_BeamArmed = false;
    const CClassInfo* m_BallPlugIns[4] = {};  // the classes of the one ball's first plug-ins
    bool BallCarries(const CClassInfo* type) const
    {
        for (const CClassInfo* plugIn : m_BallPlugIns)
            if (plugIn == type)
                return true;
        return false;
    }
};

// The effect of a kind that puts a plug-in of the class on the ball.
template <class T>
std::string MissingPlugIn(const CCapsuleEffects&, const CCapsuleEffects& after)
{
    return after.BallCarries(T::SGetClassInfo())
               ? std::string()
               : std::string("the ball carries no ") + T::SGetClassInfo()->GetClassName();
}

struct CCapsuleKind {
    const char* m_TestName;
    const char* m_TypeName;  // the power-up type's item name
    // The failure message when the effect does not show; empty when it does.
    std::string (*m_MissingEffect)(const CCapsuleEffects& before, const CCapsuleEffects& after);
};

void PrintTo(const CCapsuleKind& kind, std::ostream* out) { *out << '"' << kind.m_TypeName << '"'; }

const CCapsuleKind kCapsuleKinds[] = {
    {"Expand", "Expand",
     [](const CCapsuleEffects& before, const CCapsuleEffects& after) {
         return after.m_ShieldSize == before.m_ShieldSize + 1
                    ? std::string()
                    : "the shield size went from " + std::to_string(before.m_ShieldSize) + " to " +
                          std::to_string(after.m_ShieldSize) + ", not one size wider";
     }},
    {"Slow", "Slow",
     [](const CCapsuleEffects& before, const CCapsuleEffects& after) {
         return after.m_BallSpeed > 0.0f && after.m_BallSpeed < 0.9f * before.m_BallSpeed
                    ? std::string()
                    : "the ball's speed went from " + std::to_string(before.m_BallSpeed) + " to " +
                          std::to_string(after.m_BallSpeed) + ", not slower";
     }},
    {"ExtraBall", "Extra Ball",
     [](const CCapsuleEffects& before, const CCapsuleEffects& after) {
         return after.m_Lives == before.m_Lives + 1 ? std::string()
                                                    : "the lives went from " + std::to_string(before.m_Lives) + " to " +
                                                          std::to_string(after.m_Lives) + ", not one more";
     }},
    {"LaserGun", "Laser Gun",
     [](const CCapsuleEffects&, const CCapsuleEffects& after) {
         return after.m_HasLaserGun ? std::string() : std::string("the ship carries no laser gun");
     }},
    {"NuclearBeam", "Nuclear Beam",
     [](const CCapsuleEffects&, const CCapsuleEffects& after) {
         return after.m_BeamArmed ? std::string() : std::string("the ship holds no beam");
     }},
    {"Probe", "Probe", &MissingPlugIn<CBallPlugInProbe>},
    {"BallLaser", "Ball Laser", &MissingPlugIn<CBallPlugInBallLaser>},
    {"LaserSight", "Laser Sight", &MissingPlugIn<CPowerUpLaserSight>},
};

class CapsuleRun : public CEndToEndTest, public testing::WithParamInterface<CCapsuleKind> {
protected:
    // The capsule's lowest point lies this far above the shield's top when it is released:
    // a fall of over a dozen steps.
    static constexpr float kReleaseHeight = 30.0f;

    static CLayeredSprite* ShipSprite()
    {
        CSpriteList& ships = Playfield()->GetSimulationData()->m_PlayerShips;
        return ships.GetCount() ? static_cast<CLayeredSprite*>(ships.GetSprite(0)) : nullptr;
    }
    // The one ball, launched and going up (away from the ship), or null.
    static CSprite* RisingBall()
    {
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        CPlayerAI* ship = Ship();
        if (balls.GetCount() != 1 || !ship || ship->m_pHeldBall)
            return nullptr;
        CSprite* ball = balls.GetSprite(0);
        return ball->m_Velocity.y < 0.0f ? ball : nullptr;
    }
    static CCapsuleEffects Effects()
    {
        CCapsuleEffects effects;
        effects.m_ShieldSize = Ship() ? Ship()->m_ShieldSize : 0;
        effects.m_Lives = Playfield()->m_NumLivesLeft;
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        effects.m_BallSpeed = balls.GetCount() == 1 ? balls.GetSprite(0)->m_Velocity.GetLength() : 0.0f;
        effects.m_HasLaserGun = Ship() && dynamic_cast<CAccessoryGunLaser*>(Ship()->GetAccessory());
        effects.m_BeamArmed = Ship() && Ship()->m_NuclearBeamPowerUp != CPlayerAI::kNone;
        if (balls.GetCount() == 1)
            if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()))
                for (unsigned int i = 0; i < ball->m_PlugIns.GetCount() && i < 4; ++i)
                    effects.m_BallPlugIns[i] = ball->m_PlugIns[i]->GetClassInfo();
        return effects;
    }
    // The top of the ship's shield and the bottom of a sprite's collision shape, in playfield
    // pixels.
    static float ShieldTop(CLayeredSprite* ship)
    {
        CPlayerAI* player = Ship();
        const CPolygon2D* shape = player->GetCollisionPolygon(ship);
        return player->GetShieldPosition(ship).y + (shape ? float(shape->GetBounds().top) : 0.0f);
    }
    static float Bottom(CSprite* sprite)
    {
        const CPolygon2D* shape = sprite->GetCollisionPolygon();
        return sprite->m_Position.y + (shape ? float(shape->GetBounds().bottom) : 0.0f);
    }
};

}  // namespace

TEST_P(CapsuleRun, ACapsuleReleasedAboveTheShipIsCaughtAndTakesEffect)
{
    const CCapsuleKind& kind = GetParam();
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_FALSE(HasFatalFailure());
    m_Player.m_CatchCapsules = true;
    const unsigned int type = CPowerUpTypeArray::Instance()->Find(kind.m_TypeName);
    ASSERT_NE(type, 0u) << kind.m_TypeName;
    ASSERT_LT(type, CPowerUpTypeArray::Instance()->GetNumItems()) << kind.m_TypeName;

    // The test player launches the held ball; the capsule is released while the ball rises,
    // so the player has no ball to meet and stays under the capsule.
    ASSERT_TRUE(RunUntil([] { return InLevel() && !Playfield()->IsBrickLayerStillLaying() && RisingBall(); }, 2000))
        << "the ball was never launched";
    ASSERT_EQ(Playfield()->GetSimulationData()->m_PowerUps.GetCount(), 0u) << "a capsule already falls";
    CLayeredSprite* ship = ShipSprite();
    const CCapsuleEffects before = Effects();
    ASSERT_LT(before.m_ShieldSize, CPlayerAI::kNumShieldSizes - 1) << "the shield can widen";
    ASSERT_GT(before.m_BallSpeed, 0.0f);

    CLayeredSprite source;
    source.SetPosition(ship->m_Position.x, ShieldTop(ship) - kReleaseHeight);
    CLayeredSprite* capsule = Playfield()->SpawnPowerUp(&source, type, false, CArrayPOD<unsigned int>());
    ASSERT_NE(capsule, nullptr);
    auto* behaviour = dynamic_cast<CPowerUpBase*>(capsule->GetAI());
    ASSERT_NE(behaviour, nullptr);
    ASSERT_EQ(behaviour->m_TypeIndex, int(type));
    ASSERT_LT(Bottom(capsule), ShieldTop(ship)) << "the capsule starts clear above the ship";

    // The capsule leaves the falling list three updates after the catch, when it takes effect,
    // or when it has fallen past the bottom.
    CSpriteList& capsules = Playfield()->GetSimulationData()->m_PowerUps;
    bool caught = false;
    float lastY = capsule->m_Position.y;
    int passes = 0;
    for (; passes < 600 && InLevel() && capsules.GetSpriteIndex(capsule) != 0xFFFFFFFFu; ++passes) {
        caught = behaviour->m_CatchingShips.Find(ship) >= 0;
        lastY = capsule->m_Position.y;
        Pass();
    }
    ASSERT_TRUE(InLevel());
    ASSERT_EQ(capsules.GetSpriteIndex(capsule), 0xFFFFFFFFu) << "the capsule still falls after " << passes << " passes";
    EXPECT_TRUE(caught) << "the capsule fell past the ship (last seen at y " << lastY << ")";
    ASSERT_EQ(ShipSprite(), ship);
    const CCapsuleEffects after = Effects();
    const std::string missing = kind.m_MissingEffect(before, after);
    EXPECT_TRUE(missing.empty()) << "\"" << kind.m_TypeName << "\" took no effect: " << missing;
    if (!after.m_HasLaserGun)
        return;

    // The player presses Shoot while the ball is in flight (once the new gun's first step is
    // over: it fires from the step after it was put on): the gun fires, its shots fly up.
    CSpriteList& shots = Playfield()->GetSimulationData()->m_PlayerShots;
    Pass();
    PushKeyDown(SDLK_SPACE);
    Pass();
    PushKeyUp(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([&shots] { return shots.GetCount() > 0; }, 30)) << "the gun never fired";
    CSprite* shot = shots.GetSprite(0);
    const float startY = shot->m_Position.y;
    Pass();
    ASSERT_GT(shots.GetCount(), 0u);
    EXPECT_LT(shots.GetSprite(0)->m_Position.y, startY) << "the shot does not fly up";
    if (const char* out = std::getenv("ORB_XVFB_OUT")) {  // kept to look at
        CScreenFrame& screen = CScreenFrame::Instance();
        screen.LockBits();
        const std::vector<uint8_t> rgba = screen.GetBuffer() ? golden::RgbaOf(screen) : std::vector<uint8_t>();
        screen.UnlockBits();
        if (!rgba.empty())
            golden::WritePng(std::string(out) + "/laser-gun.png", screen.GetWidth(), screen.GetHeight(), rgba);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CapsuleRun, testing::ValuesIn(kCapsuleKinds),
                         [](const testing::TestParamInfo<CCapsuleKind>& info) {
                             return std::string(info.param.m_TestName);
                         });
