// The flock: how it is built, which neighbours a boid sees, the steering rules and bounds, the
// turning limit, and how boids are drawn (a frame per heading, or two lines).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RecordingFrame.h"
#include "game/effects/FlockingSimulation.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

namespace {

class Flock : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        auto* none = new CSequence;
        none->ResetToDefault();
        DefaultSequenceList.AddObjectToList(none, CJString("!None"));
        auto* turns = new CSequence;
        turns->ResetToDefault();
        for (int i = 0; i < 8; ++i) {
            m_Frames.push_back(new CFrame);
            m_Frames.back()->Initialize(4, 4, 32);
            turns->AddFrame(m_Frames.back(), false, false);
        }
        m_Turns = DefaultSequenceList.AddObjectToList(turns, CJString("Turns"));
    }
    void TearDown() override { DefaultSequenceList.RemoveAll(); }

    // A flock of the given boids (heading as target heading), steered around (400, 300).
    static void Place(CFlockingSimulation* flock, const std::vector<CBoid>& boids)
    {
        std::vector<CBoid>& own = flock->GetBoids();
        own = boids;
        for (CBoid& boid : own)
            boid.m_TargetHeading = boid.m_Heading;
    }
    static CBoid Boid(float x, float y, float heading, float speed = 0.0f)
    {
        CBoid boid;
        boid.m_X = x;
        boid.m_Y = y;
        boid.m_Heading = heading;
        boid.m_Speed = speed;
        return boid;
    }

    std::vector<CFrame*> m_Frames;
    unsigned int m_Turns = 0;
};

}  // namespace

TEST_F(Flock, AFlockIsBuiltAroundTheCentreFromTheCosmeticGenerator)
{
    CFlockingSimulation flock;
    EXPECT_EQ(flock.GetBoids().size(), 20u) << "the defaults' flock";

    CRand& random = CRand::GetLocalRand();
    random.Seed(77);
    flock.Initialize(12, CPoint(200, 250), 80.0f, 100.0f, 20.0f, 0.5f, MM_2PI);
    CRand replay(77);
    ASSERT_EQ(flock.GetBoids().size(), 12u);
    for (const CBoid& boid : flock.GetBoids()) {
        // Angle, distance, heading, speed factor: in that order.
        const float angle = replay.Rand(0.0f, MM_2PI);
        const float distance = replay.Rand(0.0f, 80.0f);
        const float heading = replay.Rand(0.0f, MM_2PI);
        const float factor = replay.Rand(0.85f, 1.25f);
        EXPECT_FLOAT_EQ(boid.m_X, 200.0f + distance * MMCos(angle));
        EXPECT_FLOAT_EQ(boid.m_Y, 250.0f + distance * MMSin(angle));
        EXPECT_EQ(boid.m_Heading, heading);
        EXPECT_EQ(boid.m_TargetHeading, heading);
        EXPECT_FLOAT_EQ(boid.m_Speed, 100.0f * factor);
    }

    // The count and the velocity setters rebuild the flock from every current value.
    flock.SetNumBoids(3);
    EXPECT_EQ(flock.GetBoids().size(), 3u);
    flock.SetBoidVelocity(10.0f);
    ASSERT_EQ(flock.GetBoids().size(), 3u);
    for (const CBoid& boid : flock.GetBoids()) {
        EXPECT_GE(boid.m_Speed, 8.5f);
        EXPECT_LT(boid.m_Speed, 12.5f);
        const float dx = boid.m_X - 200.0f, dy = boid.m_Y - 250.0f;
        EXPECT_LT(dx * dx + dy * dy, 81.0f * 81.0f);
    }

    // A copy (as a creature gets from its prototype) is rebuilt with the prototype's values.
    auto* copy = static_cast<CFlockingSimulation*>(flock.CloneObject(__FILE__, __LINE__));
    EXPECT_EQ(copy->GetBoids().size(), 3u);
    EXPECT_EQ(copy->m_CenterPosition, CPoint(200, 250));
    EXPECT_FLOAT_EQ(copy->m_Velocity, 10.0f);
    delete copy;

    CFlockingSimulation empty;
    empty.SetNumBoids(0);
    empty.Update(0.1f);
    CRecordingFrame target;
    empty.Draw(&target);
    EXPECT_TRUE(target.m_Calls.empty()) << "no boids, nothing drawn";
}

TEST_F(Flock, ABoidSeesOnlyNeighboursItPerceives)
{
    // A boid heading along +x at (100, 100); the other boid somewhere around it. A boid that sees
    // nobody draws a random target heading; one that sees a neighbour draws nothing.
    const float d = 30.0f;
    const struct {
        const char* what;
        float x, y;
        bool seen;
    } cases[] = {
        {"ahead", 100.0f + d, 100.0f, true},
        {"the same point", 100.0f, 100.0f, false},
        {"49 pixels away", 149.0f, 100.0f, true},
        {"50 pixels away", 150.0f, 100.0f, false},
        // The bearing test is signed: 120 degrees to one side is hidden, to the other seen.
        {"behind, bearing +120 degrees", 100.0f + d * MMCos(2.0943952f), 100.0f + d * MMSin(2.0943952f), false},
        {"behind, bearing -120 degrees", 100.0f + d * MMCos(-2.0943952f), 100.0f + d * MMSin(-2.0943952f), true},
        {"straight behind", 100.0f - d, 100.0f, false},
    };
    for (const auto& test : cases) {
        CFlockingSimulation flock;
        flock.m_CenterPosition = CPoint(100, 100);
        Place(&flock, {Boid(100.0f, 100.0f, 0.0f)});
        std::vector<CBoid>& boids = flock.GetBoids();
        CBoid other = Boid(test.x, test.y, 0.0f);
        boids.push_back(other);
        const uint32_t before = CRand::GetLocalRand().GetNumDrawn();
        boids[0].Update(0.01f, boids, flock);
        EXPECT_EQ(CRand::GetLocalRand().GetNumDrawn() - before, test.seen ? 0u : 1u) << test.what;
    }
}

TEST_F(Flock, SteeringSeparatesCoheresAlignsAndKeepsInBounds)
{
    // One step with a turning rate large enough to reach any target: the new heading is the
    // target the rules chose. The neighbour sits 5 pixels ahead heading straight down (pi / 2).
    const float quarter = 0.7853982f;
    const struct {
        const char* what;
        float tooCloseRatio;
        float x, y;
        unsigned int minDistanceFromBottom;
        float heading;
    } cases[] = {
        // Too close (5 < 20 x 0.5): away from it, (-1, 0), plus its heading (0, 1).
        {"separation", 0.5f, 400.0f, 300.0f, 100, 3.0f * quarter},
        // Ratio 0: separation never applies; towards it, (1, 0), plus (0, 1).
        {"cohesion", 0.0f, 400.0f, 300.0f, 100, quarter},
        // Far from the centre: towards (400, 300) from (900, 300).
        {"outside the centre distance", 0.5f, 900.0f, 300.0f, 100, MM_PI},
        // Far out and below the limit (500): the bottom rule wins, straight up.
        {"low and far out", 0.5f, 900.0f, 550.0f, 100, 3.0f * MM_PI_OVER_2},
        // A bottom margin past the screen height leaves the whole screen: 590 is not too low.
        {"margin past the screen", 0.5f, 400.0f, 590.0f, 700, 3.0f * quarter},
    };
    for (const auto& test : cases) {
        CFlockingSimulation flock;
        flock.m_CenterPosition = CPoint(400, 300);
        flock.m_MaxDistFromCenter = 300.0f;
        flock.m_TooCloseRatio = test.tooCloseRatio;
        flock.m_MinDistanceFromBottom = test.minDistanceFromBottom;
        flock.m_TurningRate = 31.415928f;
        Place(&flock, {Boid(test.x, test.y, 0.0f), Boid(test.x + 5.0f, test.y, MM_PI_OVER_2)});
        std::vector<CBoid>& boids = flock.GetBoids();
        boids[0].Update(0.1f, boids, flock);
        EXPECT_NEAR(boids[0].m_Heading, test.heading, 2e-3f) << test.what;
        EXPECT_EQ(boids[0].m_TargetHeading, boids[0].m_Heading) << test.what;
    }

    CFlockingSimulation flock;
    const struct {
        unsigned int margin;
        float limit;
    } limits[] = {{100, 500.0f}, {0, 600.0f}, {600, 0.0f}, {601, 600.0f}, {5000, 600.0f}};
    for (const auto& test : limits) {
        flock.m_MinDistanceFromBottom = test.margin;
        EXPECT_EQ(flock.GetBottomLimit(), test.limit) << test.margin;
    }
}

TEST_F(Flock, TurningIsLimitedAndBoidsMoveAlongTheirHeading)
{
    // A lone boid wanders: a new random target each update, at most seconds x rate of turn.
    CFlockingSimulation flock;
    flock.m_TurningRate = 1.0f;
    Place(&flock, {Boid(400.0f, 300.0f, 1.0f, 90.0f)});
    float heading = 1.0f;
    bool turned = false;
    for (int step = 0; step < 40; ++step) {
        const CBoid before = flock.GetBoids()[0];
        const uint32_t drawn = CRand::GetLocalRand().GetNumDrawn();
        flock.Update(0.05f);
        const CBoid& after = flock.GetBoids()[0];
        EXPECT_EQ(CRand::GetLocalRand().GetNumDrawn() - drawn, 1u);
        float turn = after.m_Heading - heading;
        if (turn > MM_PI)
            turn -= MM_2PI;
        if (turn < -MM_PI)
            turn += MM_2PI;
        EXPECT_LE(std::fabs(turn), 0.05f + 1e-5f);
        turned = turned || std::fabs(turn) > 1e-3f;
        EXPECT_GE(after.m_Heading, 0.0f);
        EXPECT_LT(after.m_Heading, MM_2PI);
        EXPECT_FLOAT_EQ(after.m_X, before.m_X + 0.05f * 90.0f * MMCos(after.m_Heading));
        EXPECT_FLOAT_EQ(after.m_Y, before.m_Y + 0.05f * 90.0f * MMSin(after.m_Heading));
        heading = after.m_Heading;
    }
    EXPECT_TRUE(turned);

    // Turning rate 0: nobody ever changes heading, whatever the rules want.
    CFlockingSimulation rigid;
    CRand::GetLocalRand().Seed(5);
    rigid.Initialize(30, CPoint(400, 300), 40.0f, 60.0f, 20.0f, 0.5f, 0.0f);
    std::vector<float> headings;
    for (const CBoid& boid : rigid.GetBoids())
        headings.push_back(boid.m_Heading);
    for (int step = 0; step < 100; ++step)
        rigid.Update(1.0f / 90.0f);
    for (size_t i = 0; i < headings.size(); ++i)
        EXPECT_EQ(rigid.GetBoids()[i].m_Heading, headings[i]);
}

TEST_F(Flock, BoidsDrawTheFrameOfTheirHeadingOrTwoLines)
{
    const struct {
        float heading;
        unsigned int frame;
    } frames[] = {
        {0.0f, 0},       {MM_PI, 4},      {MM_2PI - 1e-6f, 7},  // just short of a whole turn: the last frame
        {MM_2PI, 0},                                            // a whole turn: index n wraps to 0
        {0.7853981f, 0}, {0.7853983f, 1},
    };
    for (const auto& test : frames)
        EXPECT_EQ(CFlockingSimulation::GetFrameIndexForHeading(test.heading, 8), test.frame) << test.heading;

    CFlockingSimulation flock;
    flock.SetSequenceIndex(m_Turns);
    Place(&flock, {Boid(10.4f, 20.6f, MM_PI), Boid(-3.5f, 7.0f, 0.1f)});
    CRecordingFrame target;
    flock.Draw(&target);
    ASSERT_EQ(target.m_Calls.size(), 2u);
    EXPECT_EQ(target.m_Calls[0].m_pSource, m_Frames[4]);
    EXPECT_EQ(target.m_Calls[0].m_HotSpot, CPoint(10, 21));
    EXPECT_EQ(target.m_Calls[1].m_pSource, m_Frames[0]);
    EXPECT_EQ(target.m_Calls[1].m_HotSpot, CPoint(-4, 7)) << "to the nearest, ties to even";

    // Without a sequence: a 15-pixel body along the heading and a 4-pixel cross bar, in white.
    flock.SetSequenceIndex(0);
    Place(&flock, {Boid(100.0f, 50.0f, MM_PI_OVER_2)});
    CRecordingFrame lines;
    flock.Draw(&lines);
    ASSERT_EQ(lines.m_FloatLines.size(), 2u);
    const float c = MMCos(MM_PI_OVER_2), s = MMSin(MM_PI_OVER_2);
    const float expected[2][4] = {{100.0f + 5 * c, 50.0f + 5 * s, 100.0f - 10 * c, 50.0f - 10 * s},
                                  {100.0f + 2 * s, 50.0f - 2 * c, 100.0f - 2 * s, 50.0f + 2 * c}};
    for (int i = 0; i < 2; ++i) {
        const auto& line = lines.m_FloatLines[size_t(i)];
        EXPECT_FLOAT_EQ(line.x1, expected[i][0]);
        EXPECT_FLOAT_EQ(line.y1, expected[i][1]);
        EXPECT_FLOAT_EQ(line.x2, expected[i][2]);
        EXPECT_FLOAT_EQ(line.y2, expected[i][3]);
        EXPECT_EQ(line.width, 1.0f);
        EXPECT_EQ(line.color.GetColor32(), CColor(255, 255, 255, 255).GetColor32());
    }
}
