// One run per capsule kind, each a fresh program start played into the first level of "Vessa
// Shallows" as a player does. Once the test player has launched the ball, a capsule of the kind
// is released above the ship through the playfield's own spawning, as a power-up brick releases
// one: the only state set by hand, so the outcome does not hang on which capsules the seed's
// bricks drop. The test player steers under it; the ship must catch it (it leaves the falling
// capsules caught, not fallen off) and its effect must show in play: a caught "Expand" widens the
// shield by one size, a caught "Slow" slows the moving ball, a caught "Extra Ball" adds a life,
// a caught "Laser Gun" puts the laser gun on the ship, a caught ball effect puts its plug-in on the
// ball (and a dischargeable kind its charger on the ship), a caught "Nuclear Beam" arms the ship
// with a beam, and "Probe", "Ball Laser" and "Laser Sight" put their plug-in on the ball.
#include "EndToEnd.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include "GoldenImage.h"
#include "SdlEvents.h"

#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/PowerUps.h"
#include "game/core/ShipAccessories.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "platform/ScreenFrame.h"

namespace {

// What the capsules change, read before the release and after the catch.
struct CCapsuleEffects {
    unsigned int m_ShieldSize = 0;
    unsigned int m_Lives = 0;
    float m_BallSpeed = 0.0f;  // the one ball's speed, pixels per step
    bool m_HasLaserGun = false;
    std::string m_BallPlugIns;  // the class names of the one ball's plug-ins, each followed by a space
    bool m_HasCharger = false;  // the ship holds a dischargeable type's index
    bool m_BeamArmed = false;
};

// The check of a ball effect: the ball carries the plug-in class (and the ship the charger).
template <const char* TClass, bool TCharger>
std::string MissingPlugIn(const CCapsuleEffects&, const CCapsuleEffects& after)
{
    if (after.m_BallPlugIns.find(std::string(TClass) + " ") == std::string::npos)
        return std::string("the ball carries ") + (after.m_BallPlugIns.empty() ? "no plug-in" : after.m_BallPlugIns) +
               ", not " + TClass;
    return TCharger && !after.m_HasCharger ? std::string("the ship holds no charger") : std::string();
}
constexpr char kFire[] = "CBallPlugInFireBall";
constexpr char kRail[] = "CBallPlugInRailBall";
constexpr char kAcid[] = "CBallPlugInAcidBall";
constexpr char kConverter[] = "CBallConverterBall";
constexpr char kLightning[] = "CBallPlugInLightningBall";
constexpr char kBomb[] = "CBallPlugInBombBall";
constexpr char kBlossom[] = "CBallPlugInBlossomBall";
constexpr char kProbe[] = "CBallPlugInProbe";
constexpr char kBallLaser[] = "CBallPlugInBallLaser";
constexpr char kLaserSight[] = "CPowerUpLaserSight";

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
    {"FireBall", "Fire Ball", &MissingPlugIn<kFire, false>},
    {"RailBall", "Rail Ball", &MissingPlugIn<kRail, false>},
    {"AcidBall", "Acid Ball", &MissingPlugIn<kAcid, false>},
    {"ConverterBall", "Converter Ball", &MissingPlugIn<kConverter, false>},
    {"LightningBall", "Lightning Ball", &MissingPlugIn<kLightning, false>},
    {"BombBall", "Bomb Ball", &MissingPlugIn<kBomb, true>},
    {"BlossomBall", "Blossom Ball", &MissingPlugIn<kBlossom, true>},
    {"NuclearBeam", "Nuclear Beam",
     [](const CCapsuleEffects&, const CCapsuleEffects& after) {
         return after.m_BeamArmed ? std::string() : std::string("the ship holds no beam");
     }},
    {"Probe", "Probe", &MissingPlugIn<kProbe, false>},
    {"BallLaser", "Ball Laser", &MissingPlugIn<kBallLaser, false>},
    {"LaserSight", "Laser Sight", &MissingPlugIn<kLaserSight, false>},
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
        if (auto* ball = balls.GetCount() == 1 ? dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()) : nullptr)
            for (CBallPlugIn* plugIn : ball->m_PlugIns)
                effects.m_BallPlugIns += std::string(plugIn->GetClassInfo()->GetClassName()) + " ";
        effects.m_HasCharger = Ship() && Ship()->m_ChargerPowerUp != CPlayerAI::kNone;
        effects.m_BeamArmed = Ship() && Ship()->m_NuclearBeamPowerUp != CPlayerAI::kNone;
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
    const unsigned int page = behaviour->m_Tutorial;
    ASSERT_NE(page, 0u) << "the type names no page for its first capsule";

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
    // The player's first capsule of the type opens the page that explains it; the player reads
    // it and closes it, and play goes on.
    ASSERT_TRUE(RunUntil([] { return InLevel(); }, 600)) << "the capsule's page was never closed";
    EXPECT_TRUE(CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer())->GetHasBeenRecorded(page))
        << "the capsule's page was never shown";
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
    // Play resumes after a countdown once the capsule's page is closed; the ship fires only then.
    ASSERT_TRUE(
        RunUntil([] { return InLevel() && Playfield()->m_ResumeCountdown <= 0.0f && !Ship()->m_pHeldBall; }, 600))
        << "play never resumed with the ball in flight";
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
