// A replay of 600 playfield steps with a fixed seed, clock and input, a ball carrying the
// lightning and blossom effects and a laser sight in a field of bricks: the bricks destroyed, the step each went
// and what hit it are the same whether the playfield is drawn after every step or after every
// few, since drawing must not reach the draws that decide the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "PolygonShapes.h"
#include "PowerUpTestSupport.h"
#include "game/core/BallAI.h"
#include "game/progress/Stats.h"
#include "game/powerups/BallEffects.h"
#include "image/Frame.h"
#include "runtime/Rand.h"

namespace {

// What one run saw happen to a brick: the step, the brick's number, and what hit it.
using CEvent = std::tuple<unsigned int, unsigned int, std::string>;

struct CReplayLog {
    unsigned int m_Step = 0;
    std::vector<CEvent> m_Events;
    unsigned int m_StepsWithSight = 0;  // steps that ended with the laser sight showing
};
CReplayLog* g_pLog = nullptr;

// A box brick that logs its hits (a zap comes with the ball-to-brick vector, longer than the
// unit normal of a bounce) and its destruction.
class CLoggingBrick : public CTestBrick {
public:
    CLoggingBrick(unsigned int id, float w, float h) : m_Id(id), m_Box(MakeBox(w, h)) {}
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return &m_Box; }
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override
    {
        const char* kind = dynamic_cast<CShotBallBlossom*>(hitter) ? "shot"
                           : contact.GetLength() > 1.01f           ? "zap"
                                                                   : "bounce";
        g_pLog->m_Events.emplace_back(g_pLog->m_Step, m_Id, kind);
        return m_Floor ? eNoDamage : eDestroy;
    }
    bool NeedToDestroyToWin() override { return !m_Floor; }
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return m_Floor; }
    unsigned int DoDestroy(CDestroyParams*) override
    {
        if (m_Floor)
            return eRefused;
        g_pLog->m_Events.emplace_back(g_pLog->m_Step, m_Id, "destroyed");
        return eDestroyed;
    }
    unsigned int m_Id;
    CPolygon2D m_Box;
    bool m_Floor = false;
};

class BallEffectsReplay : public CPowerUpTest {
protected:
    void SetUp() override
    {
        CPowerUpTest::SetUp();
        CBallShipItemsScope::AddSequence("Blossom Shot", 6, 6);
        m_BrickArt = CBallShipItemsScope::AddSequence("Brick", 30, 14);
        // Ships the sight's path can meet: while it shows, the ball's bounces lose their random
        // deviation, so when it shows must not depend on drawing either.
        CSequence* shipArt = DefaultSequenceList.GetObject(CBallShipItemsScope::AddSequence("Test Ship", 60, 30));
        for (CLayeredSprite* ship : m_Ships)
            ship->AddLayer(shipArt);
        CStats::Instance()->GetCurrentGameStats()->m_LevelOfDifficulty = 2;  // Normal: no floor bumper
        m_Playfield->GetSimulationData()->m_Bricks.Destroy();
        m_pBrick = nullptr;
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }

    unsigned int m_BrickArt = 0;

    void AddBrick(CLoggingBrick* brick, const CFPoint& at)
    {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(GetSequenceListItem(m_BrickArt));
        brick->Initialize(sprite);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        Data()->m_Bricks.AddToEnd(sprite);
    }

    // The plug-ins the replayed ball carries.
    std::vector<std::function<CBallPlugIn*()>> m_PlugIns = {
        [] {
            auto* lightning = new CBallPlugInLightningBall;
            lightning->ResetToDefault();
            lightning->m_MaximumLightningReach = 40;
            return lightning;
        },
        [] {
            auto* blossom = new CBallPlugInBlossomBall;
            blossom->ResetToDefault();
            blossom->m_ShotSequence = CBallShipItemsScope::Sequence("Blossom Shot");
            return blossom;
        },
        [] {
            auto* sight = new CPowerUpLaserSight;
            sight->ResetToDefault();
            return sight;
        },
    };

    // One run: the same seeds, field and input; the playfield drawn after every drawEvery steps.
    std::vector<CEvent> Run(unsigned int drawEvery)
    {
        CReplayLog log;
        g_pLog = &log;
        Data()->m_Bricks.Destroy();
        Data()->m_BallListA.Destroy();
        Data()->m_PlayerShots.Destroy();
        NetRand.Seed(2024);
        LocalRand.Seed(77);
        CPowerUpLaserSight::ResetTallies();
        unsigned int id = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 14; ++column)
                AddBrick(new CLoggingBrick(id++, 15.0f, 7.0f),
                         CFPoint(110.0f + 32.0f * float(column), 90.0f + 16.0f * float(row)));
        auto* floor = new CLoggingBrick(id++, 300.0f, 5.0f);
        floor->m_Floor = true;
        AddBrick(floor, CFPoint(318.0f, 470.0f));

        CBallAI* ball = AddBall(CFPoint(330.0f, 400.0f), CFPoint(2.2f, -3.7f));
        ball->m_HasBounced = true;
        for (const auto& make : m_PlugIns)
            ball->AddPlugIn(make(), true, true);
        auto* blossom = static_cast<CBallPlugInBlossomBall*>(ball->HasPlugIn(CBallPlugInBlossomBall::SGetClassInfo()));
        auto* sight = static_cast<CPowerUpLaserSight*>(ball->HasPlugIn(CPowerUpLaserSight::SGetClassInfo()));

        CFrame target;
        target.Initialize(800, 600, 32);
        CPlayerAI* ship = static_cast<CPlayerAI*>(m_Ships[0]->GetAI());
        for (log.m_Step = 0; log.m_Step < 600; ++log.m_Step) {
            // The input: the ball is charged (as a touch on the ship would) and Shoot pressed.
            if (log.m_Step % 100 == 60) {
                if (blossom && Data()->m_BallListA.GetCount())
                    blossom->Charge();
                ship->BlowUpDischargeableBallAndLaunchProbes();
            }
            m_Playfield->Update(CPlayfield::kStep);
            if (sight && Data()->m_BallListA.GetCount() && sight->SightIsVisible())
                ++log.m_StepsWithSight;
            if ((log.m_Step + 1) % drawEvery == 0)
                m_Playfield->DrawBottom(&target);
        }
        g_pLog = nullptr;
        m_StepsWithSight = log.m_StepsWithSight;
        return log.m_Events;
    }
    unsigned int m_StepsWithSight = 0;  // of the last run
};

}  // namespace

TEST_F(BallEffectsReplay, TheSameBricksGoAtTheSameStepsAtAnyDrawingRate)
{
    const std::vector<CEvent> everyStep = Run(1);
    unsigned int zaps = 0, shots = 0, destroyed = 0;
    for (const CEvent& event : everyStep) {
        zaps += std::get<2>(event) == "zap";
        shots += std::get<2>(event) == "shot";
        destroyed += std::get<2>(event) == "destroyed";
    }
    // The run exercises both effects.
    EXPECT_GT(zaps, 3u);
    EXPECT_GT(shots, 3u);
    EXPECT_GT(destroyed, 10u);
    const unsigned int stepsWithSight = m_StepsWithSight;
    EXPECT_GT(stepsWithSight, 30u);
    for (const unsigned int drawEvery : {2u, 4u, 7u}) {
        SCOPED_TRACE(drawEvery);
        EXPECT_EQ(Run(drawEvery), everyStep);
        EXPECT_EQ(m_StepsWithSight, stepsWithSight);
    }
}
