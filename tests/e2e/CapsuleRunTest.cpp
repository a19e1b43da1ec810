// A run on a fixed gameplay seed in which the test player also steers under the falling
// capsules: a caught "Expand" widens the shield by one size, a caught "Slow" slows the balls,
// a caught "Extra Ball" adds a life. At least one of them must be caught and take effect. The
// capsules fall from the power-up bricks of the first level of "Vessa Shallows".
#include "EndToEnd.h"

#include <algorithm>

#include "game/core/BallAI.h"
#include "game/powerups/PowerUps.h"

namespace {

class CapsuleRun : public CEndToEndTest {
protected:
    static bool InGame() { return pOrbalithTheGame && pOrbalithTheGame->IsGameMode(); }
    // The fastest ball's speed (pixels per step), 0 without balls.
    static float FastestBall()
    {
        float fastest = 0.0f;
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        for (unsigned int i = 0; i < balls.GetCount(); ++i)
            if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(i)->GetAI()))
                fastest = std::max(fastest, ball->m_Speed);
        return fastest;
    }
    // The types of the capsules falling now.
    static std::vector<int> FallingTypes()
    {
        std::vector<int> types;
        CSpriteList& capsules = Playfield()->GetSimulationData()->m_PowerUps;
        for (unsigned int i = 0; i < capsules.GetCount(); ++i)
            if (auto* capsule = dynamic_cast<CPowerUpBase*>(capsules.GetSprite(i)->GetAI()))
                types.push_back(capsule->m_TypeIndex);
        return types;
    }
};

}  // namespace

TEST_F(CapsuleRun, ACaughtExpandSlowOrExtraBallCapsuleTakesEffect)
{
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_FALSE(HasFatalFailure());
    m_Player.m_CatchCapsules = true;
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const int expand = int(types->Find("Expand"));
    const int slow = int(types->Find("Slow"));
    const int extraBall = int(types->Find("Extra Ball"));

    std::vector<std::string> effects;
    unsigned int capsulesSeen = 0;
    for (int pass = 0; pass < 20000 && effects.empty() && InGame(); ++pass) {
        CPlayerAI* ship = Ship();
        const unsigned int shield = ship ? ship->m_ShieldSize : 0;
        const unsigned int lives = Playfield()->m_NumLivesLeft;
        const float speed = FastestBall();
        const std::vector<int> before = FallingTypes();
        capsulesSeen += before.empty() ? 0 : 1;
        const bool shipWasThere = ship != nullptr;
        Pass();
        if (!InLevel() || !shipWasThere || Ship() != ship)
            continue;
        // A capsule activates a few steps after the ship caught it: within this pass or the next.
        const std::vector<int> after = FallingTypes();
        auto gone = [&](int type) {
            return std::count(before.begin(), before.end(), type) > std::count(after.begin(), after.end(), type);
        };
        for (int wait = 0; wait < 2 && (gone(expand) || gone(slow) || gone(extraBall)); ++wait) {
            if (gone(expand) && ship->m_ShieldSize == std::min(shield + 1, CPlayerAI::kNumShieldSizes - 1) &&
                ship->m_ShieldSize != shield)
                effects.push_back("Expand");
            if (gone(slow) && speed > 0.0f && FastestBall() < speed * 0.9f)
                effects.push_back("Slow");
            if (gone(extraBall) && Playfield()->m_NumLivesLeft == lives + 1)
                effects.push_back("Extra Ball");
            if (!effects.empty())
                break;
            Pass();
        }
    }
    EXPECT_GT(capsulesSeen, 0u) << "no capsule fell";
    EXPECT_FALSE(effects.empty()) << "no Expand, Slow or Extra Ball capsule was caught and took effect";
}
