// The laser sight: its fade, the path traced in the simulation step (down to a ship, off the
// walls, back up), the hiding of clearly worse sights among three or more, the bounce rule it
// holds the ball to, and its drawing styles compared pixel by pixel off screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "FrameTestSupport.h"
#include "PowerUpTestSupport.h"
#include "game/core/BallAI.h"
#include "geometry/Shape2D.h"
#include "image/FrameList.h"
#include "runtime/Rand.h"

class LaserSightTest : public CPowerUpTest {
protected:
    // The ball's clipping rectangle (radius 11) and the raised top of the upward leg.
    static constexpr float kLeft = 22.0f;
    static constexpr float kRight = 615.0f;
    static constexpr float kRaisedTop = 21.0f - 50.0f;

    void SetUp() override
    {
        CPowerUpTest::SetUp();
        NetRand.Seed(777);
        CPowerUpLaserSight::ResetTallies();
        // Ships a ball can meet: 60 x 30, top at y 545.
        CSequence* art = DefaultSequenceList.GetObject(CBallShipItemsScope::AddSequence("Test Ship", 60, 30));
        for (CLayeredSprite* ship : m_Ships)
            ship->AddLayer(art);
    }
    void TearDown() override
    {
        CPowerUpLaserSight::ResetTallies();
        CPowerUpTest::TearDown();
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }
    // A ball with a sight, the sight past its fade unless asked otherwise.
    CPowerUpLaserSight* AddSight(const CFPoint& at, const CFPoint& velocity, unsigned int player = 0, bool faded = true)
    {
        CBallAI* ball = AddBall(at, velocity, player);
        // The ball's own art: the ship hit test compares its pixels.
        ball->m_ArtIndex = CBallShipItemsScope::Sequence("Ball");
        ball->ReselectPropertSpriteArt();
        auto* sight = new CPowerUpLaserSight;
        ball->AddPlugIn(sight, true, false);
        if (faded)
            sight->m_FadeCountdown = 0.0f;
        return sight;
    }
    static std::vector<CFPoint> Path(const CPowerUpLaserSight* sight)
    {
        return std::vector<CFPoint>(sight->m_Path.begin(), sight->m_Path.end());
    }
};

TEST_F(LaserSightTest, TheSightFadesInAfterItsDelayAndAnUpwardBallRestartsTheFade)
{
    CPowerUpLaserSight* sight = AddSight(CFPoint(200, 300), CFPoint(0, 4), 0, false);
    unsigned int firstVisible = 0;
    for (unsigned int step = 1; step <= 60; ++step) {
        sight->Update(nullptr);
        if (!firstVisible && sight->SightIsVisible())
            firstVisible = step;
        if (step == 45) {
            EXPECT_NEAR(double(sight->GetAlpha()), 127.5, 1.0);
        }
    }
    EXPECT_EQ(firstVisible, 31u) << "0 throughout the half-second delay";
    EXPECT_EQ(sight->GetAlpha(), 255u);

    sight->m_pBall->GetOwnerSprite()->m_Velocity = CFPoint(1, -4);
    sight->Update(nullptr);
    EXPECT_EQ(sight->GetAlpha(), 0u);
    EXPECT_FLOAT_EQ(sight->m_FadeCountdown, 1.0f) << "the whole delay and fade again";
    sight->m_pBall->GetOwnerSprite()->m_Velocity = CFPoint(0, 4);
    for (int i = 0; i < 30; ++i)
        sight->Update(nullptr);
    EXPECT_FALSE(sight->SightIsVisible());

    // Without a fade it shows at full alpha once the delay has passed.
    CPowerUpLaserSight* sudden = AddSight(CFPoint(200, 300), CFPoint(0, 4), 0, false);
    sudden->m_FadeInTime = 0.0f;
    sudden->HideSight();
    unsigned int steps = 0;
    while (!sudden->SightIsVisible() && steps < 100) {
        sudden->Update(nullptr);
        ++steps;
    }
    EXPECT_NEAR(steps, 30u, 1u);
    EXPECT_EQ(sudden->GetAlpha(), 255u);
}

TEST_F(LaserSightTest, ADownwardPathMeetsTheShipAndReturnsAtThePaddleAngle)
{
    // Straight down onto the middle of ship 0: back straight up.
    CPowerUpLaserSight* straight = AddSight(CFPoint(200, 300), CFPoint(0, 4));
    straight->Update(nullptr);
    std::vector<CFPoint> path = Path(straight);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], CFPoint(200, 300));
    EXPECT_EQ(path[1].x, 200.0f);
    EXPECT_GT(path[1].y, 530.0f);
    EXPECT_LT(path[1].y, 546.0f);
    EXPECT_EQ(path[2], CFPoint(200, kRaisedTop));
    EXPECT_TRUE(straight->m_PathComplete);
    EXPECT_TRUE(straight->SightIsVisible());

    // Off the left wall, onto ship 0 right of its middle, and back up leaning right.
    CPowerUpLaserSight* banked = AddSight(CFPoint(100, 266), CFPoint(-3, 3));
    banked->Update(nullptr);
    path = Path(banked);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[1].x, kLeft);
    EXPECT_NEAR(path[1].y, 344.0f, 0.5f);
    EXPECT_GT(path[2].x, 200.0f) << "met right of the ship's middle";
    EXPECT_GT(path[3].x, path[2].x) << "so returned to the right";

    // A ship 500 or more below the ball, a ball of nobody, or no ship for its player: nothing.
    for (const auto& [at, player] : {std::pair(CFPoint(200, 50), 0u), std::pair(CFPoint(200, 300), 0xFFFFFFFFu),
                                     std::pair(CFPoint(200, 300), 5u)}) {
        CPowerUpLaserSight* none = AddSight(at, CFPoint(0, 4), player);
        none->Update(nullptr);
        EXPECT_FALSE(none->SightIsVisible()) << at.y << " " << player;
        EXPECT_FALSE(none->m_PathComplete);
    }
}

TEST_F(LaserSightTest, AHeldBallShowsTheLaunchLineUpToFiveWallBounces)
{
    // Held 60 pixels right of the ship's middle: launched 43.5 degrees right of straight up.
    CPowerUpLaserSight* held = AddSight(CFPoint(260, 540), CFPoint(0, 0));
    held->Update(nullptr);
    std::vector<CFPoint> path = Path(held);
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[0], CFPoint(260, 540));
    EXPECT_EQ(path[1].x, kRight - 1.0f) << "the clipped end lies inside the right edge";
    for (size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_TRUE(path[i].x == kLeft || path[i].x == kRight - 1.0f) << i;
    EXPECT_EQ(path.back().y, kRaisedTop);
    EXPECT_TRUE(held->SightIsVisible());

    // Held 117 pixels right of the middle the line is nearly level and runs out of bounces: the
    // ball, five wall points and the sixth end.
    m_Ships[0]->SetPosition(30.0f, 560.0f);
    CPowerUpLaserSight* flat = AddSight(CFPoint(147, 540), CFPoint(0, 0));
    flat->Update(nullptr);
    EXPECT_EQ(Path(flat).size(), 7u);
    EXPECT_GT(Path(flat).back().y, kRaisedTop);

    // A held ball outside the rectangle shows nothing.
    CPowerUpLaserSight* outside = AddSight(CFPoint(kLeft, 540), CFPoint(0, 0));
    outside->Update(nullptr);
    EXPECT_FALSE(outside->SightIsVisible());
}

TEST_F(LaserSightTest, AmongThreeSightsOneThatMissesFarIsHiddenButNotAmongTwo)
{
    struct CCase {
        unsigned int sights;  // sights on ship 0 and 1, plus the one that misses
        float missX;          // the missing ball's x; ship 1, the last in the list, is at 350
        bool hidden;
    };
    const CCase cases[] = {{3, 560.0f, true}, {2, 560.0f, false}, {3, 440.0f, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.missX);
        Data()->m_BallListA.Destroy();
        CPowerUpLaserSight::ResetTallies();
        std::vector<CPowerUpLaserSight*> sights;
        if (c.sights == 3)
            sights.push_back(AddSight(CFPoint(200, 300), CFPoint(0, 4)));
        sights.push_back(AddSight(CFPoint(350, 300), CFPoint(0, 4), 1));
        CPowerUpLaserSight* missing = AddSight(CFPoint(c.missX, 300), CFPoint(0, 4));
        sights.push_back(missing);
        for (int step = 0; step < 2; ++step) {
            for (CPowerUpLaserSight* sight : sights)
                sight->Update(nullptr);
            CPowerUpLaserSight::DoEndOfUpdateProcessing();
        }
        EXPECT_EQ(!missing->SightIsVisible(), c.hidden);
        EXPECT_TRUE(sights[0]->SightIsVisible());
    }
}

TEST_F(LaserSightTest, AVisibleSightStopsRandomTurnsFromTheUpdateStepAlone)
{
    CPowerUpLaserSight* sight = AddSight(CFPoint(300, 200), CFPoint(3, 4), 0, false);
    CBallAI* ball = sight->m_pBall;
    // Only simulation steps of the plug-ins: nothing is drawn.
    for (int i = 0; i < 60; ++i)
        ball->UpdatePlugIns();
    ASSERT_TRUE(sight->SightIsVisible());
    const float course = ball->GetOwnerSprite()->m_Velocity.GetAngle0To2PI();
    for (int i = 0; i < 60; ++i)
        ball->AdjustBallAfterBouce(true);
    EXPECT_NEAR(ball->GetOwnerSprite()->m_Velocity.GetAngle0To2PI(), course, 1e-5f);
}

TEST_F(LaserSightTest, TheBeamCutsItsCornersAndWithoutTheHighlightEndsAtTheLastPoint)
{
    CPowerUpLaserSight sight;
    for (const CFPoint& p : {CFPoint(100, 100), CFPoint(100, 200), CFPoint(200, 200)})
        sight.m_Path.Add(p);
    Kestrovar::CShape2D shape;
    sight.BuildBeamShape(&shape);
    const std::vector<CFPoint> curved(shape.GetCoordinates().begin(), shape.GetCoordinates().end());
    const std::vector<CFPoint> expected = {CFPoint(100, 100), CFPoint(100, 190), CFPoint(110, 200), CFPoint(190, 200),
                                           CFPoint(201.6f, 200)};
    ASSERT_EQ(curved.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(curved[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(curved[i].y, expected[i].y, 1e-4f) << i;
    }
    sight.m_CurvedLaserHighlight = false;
    sight.BuildBeamShape(&shape);
    const std::vector<CFPoint> sharp(shape.GetCoordinates().begin(), shape.GetCoordinates().end());
    EXPECT_EQ(sharp, Path(&sight));
}

TEST_F(LaserSightTest, BothStylesDrawAlongThePathOnlyWhileTheSightIsVisible)
{
    // Item 0 of the frame list is "no frame", as in the shipped data.
    DefaultFrameList.RemoveAll();
    DefaultFrameList.AddObjectToList(MakeFilledFrame(1, 1, CColor(0, 0, 0, 0)), CJString("!None"));
    std::unique_ptr<CFrame> texture(MakeFilledFrame(8, 4, CColor(40, 200, 255, 255)));
    const unsigned int textureItem = DefaultFrameList.AddObjectToList(texture.release(), CJString("Laser Test"));
    struct CCase {
        bool thin;
        bool textured;
    };
    for (const CCase& c : {CCase{true, false}, CCase{false, true}}) {
        SCOPED_TRACE(c.thin ? "thin" : "textured");
        Data()->m_BallListA.Destroy();
        CPowerUpLaserSight* sight = AddSight(CFPoint(200, 300), CFPoint(0, 4));
        sight->m_DrawSingleLineLaser = c.thin;
        sight->m_SingleLineLaserWidth = 3.0f;
        sight->m_LaserTextureImage = c.textured ? textureItem : 0;
        sight->Update(nullptr);
        std::unique_ptr<CFrame> screen(MakeFilledFrame(640, 640, CColor(0, 0, 0, 255)));
        CBallPlugIn::CDrawParams params;
        params.m_pFrame = screen.get();
        sight->DrawBackgroundEffects(&params);
        const uint32_t onPath = RGBAAt(screen.get(), 200, 420);
        const uint32_t onReturn = RGBAAt(screen.get(), 200, 100);
        EXPECT_NE(onPath & 0xFFFFFF00u, 0u);
        EXPECT_NE(onReturn & 0xFFFFFF00u, 0u);
        EXPECT_EQ(RGBAAt(screen.get(), 260, 420), 0x000000FFu) << "nothing beside the path";
        if (c.thin) {
            EXPECT_GT(onPath >> 24, (onPath >> 8) & 0xFF) << "reddish";
        } else {
            EXPECT_GT((onPath >> 8) & 0xFF, onPath >> 24) << "the texture's blue";
        }

        // Hidden (moving up) it draws nothing.
        sight->m_pBall->GetOwnerSprite()->m_Velocity = CFPoint(0, -4);
        sight->Update(nullptr);
        std::unique_ptr<CFrame> clean(MakeFilledFrame(640, 640, CColor(0, 0, 0, 255)));
        params.m_pFrame = clean.get();
        sight->DrawBackgroundEffects(&params);
        EXPECT_EQ(RGBAAt(clean.get(), 200, 420), 0x000000FFu);
    }
    DefaultFrameList.RemoveAll();
}
