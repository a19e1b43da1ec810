// The position-based solver (movers, the stick constraint, relaxation, fixed steps from an
// accumulator) and the seaweed strand built on it: how it is built, sways and is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RecordingFrame.h"
#include "game/effects/MassParticles.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

namespace {

// Counts the steps the system runs.
class CCountingMover : public CMassParticleMover {
public:
    // The counter belongs to the test and is reached through a pointer because Apply is const. It
    // must outlive the system that runs this mover.
    explicit CCountingMover(unsigned int* count) : m_pCount(count) {}
    void Apply(CMassParticleSystem*) const override { ++*m_pCount; }
    unsigned int* m_pCount;
};

// The sequence list is shared by the whole process, so the fixture empties it before and after
// each test. Otherwise entries left behind by one test would shift the indices another one gets.
class CMassParticles : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        auto* none = new CSequence;
        none->ResetToDefault();
        // The placeholder goes in first, so the weed sequence does not take the first index of the
        // list.
        DefaultSequenceList.AddObjectToList(none, CJString("!None"));
        auto* weed = new CSequence;
        weed->ResetToDefault();
        // Eight frames over a whole turn give each one pi / 4. Later checks rely on this: pointing
        // down (pi / 2) is frame 2 and straight up (3 pi / 2) is frame 6.
        for (int i = 0; i < 8; ++i) {
            m_Frames.push_back(new CFrame);
            m_Frames.back()->Initialize(4, 4, 32);
            weed->AddFrame(m_Frames.back(), false, false);
        }
        m_Weed = DefaultSequenceList.AddObjectToList(weed, CJString("Weed"));
    }
    void TearDown() override { DefaultSequenceList.RemoveAll(); }

    // The frame a recorded blit drew, as an index of the weed sequence.
    int FrameOf(const CDrawCall& call) const
    {
        for (size_t i = 0; i < m_Frames.size(); ++i)
            if (call.m_pSource == m_Frames[i])
                return int(i);
        // No expected index is negative, so a blit from a foreign frame fails the comparison
        // instead of passing as frame 0.
        return -1;
    }

    // In the order they were added to the sequence, so a position here is also the frame index
    // that FrameOf returns.
    std::vector<CFrame*> m_Frames;
    unsigned int m_Weed = 0;
};

// Builds a resting point. A weight of 0 pins it: constraints then leave it in place and the other
// end takes the whole correction.
CMassParticle Point(float x, float y, float weight)
{
    CMassParticle p;
    p.SetPosition(CFPoint(x, y));
    p.m_Weight = weight;
    return p;
}

}  // namespace

TEST_F(CMassParticles, StickConstraintsShareTheirCorrectionByWeight)
{
    const struct {
        const char* what;
        // Each case is two points on one horizontal line joined by a stick of rest length 10. At
        // 20 apart the excess is 10: equal weights move 5 each, while weights 0 and 1 put all 10
        // on the second point. At 4 apart the stick is 6 short, so each end moves 3 outward.
        float ax, wa, bx, wb;
        float movedA, movedB;  // along x
        // Corrections recorded on each end. A pinned end still counts one, of size zero.
        // Coinciding points give no direction to push in, and two pinned ends give a weight sum of
        // 0 to divide by, so neither case records anything.
        unsigned int counts;
    } cases[] = {
        {"two free points 20 apart, rest 10", 0.0f, 1.0f, 20.0f, 1.0f, 5.0f, -5.0f, 1},
        {"a pinned end stays", 0.0f, 0.0f, 20.0f, 1.0f, 0.0f, -10.0f, 1},
        {"compressed: pushed apart", 0.0f, 1.0f, 4.0f, 1.0f, -3.0f, 3.0f, 1},
        {"coinciding points: nothing", 7.0f, 1.0f, 7.0f, 1.0f, 0.0f, 0.0f, 0},
        {"both pinned: nothing", 0.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const auto& test : cases) {
        CMassParticleSystem system;
        system.m_Particles = {Point(test.ax, 5.0f, test.wa), Point(test.bx, 5.0f, test.wb)};
        CMassParticleStickConstraint stick(0, 1, 10.0f);
        system.ApplyConstraint(stick);
        // The counts have to be read before the iteration is ended, because ending it moves the
        // points and resets the counts and sums.
        EXPECT_EQ(system.m_Particles[0].m_CorrectionCount, test.counts) << test.what;
        EXPECT_EQ(system.m_Particles[1].m_CorrectionCount, test.counts) << test.what;
        const float largest = system.EndIterationAndGetLargestConstraintDisplacementSquared();
        EXPECT_NEAR(system.m_Particles[0].m_X, test.ax + test.movedA, 0.1f) << test.what;
        EXPECT_NEAR(system.m_Particles[1].m_X, test.bx + test.movedB, 0.1f) << test.what;
        EXPECT_EQ(system.m_Particles[1].m_Y, 5.0f) << test.what;
        // The returned displacement is squared, so a largest move of 5 is expected as 25 and one
        // of 10 as 100.
        const float most = std::fmax(std::fabs(test.movedA), std::fabs(test.movedB));
        EXPECT_NEAR(largest, most * most, 1.0f) << test.what;
        EXPECT_EQ(system.m_Particles[0].m_CorrectionCount, 0u) << "the sums are cleared";
        EXPECT_EQ(system.m_Particles[0].m_CorrectionX, 0.0f);
    }

    // Two sticks on one point: the point moves by the average of its corrections.
    CMassParticleSystem chain;
    // Both ends are pinned, so each stick, 10 too long, puts its full correction on the middle
    // point: -10 from the left one and +10 from the right one. Their average is 0 and the point
    // stays at 20.
    chain.m_Particles = {Point(0.0f, 0.0f, 0.0f), Point(20.0f, 0.0f, 1.0f), Point(40.0f, 0.0f, 0.0f)};
    chain.ApplyConstraint(CMassParticleStickConstraint(0, 1, 10.0f));
    chain.ApplyConstraint(CMassParticleStickConstraint(1, 2, 10.0f));
    chain.EndIterationAndGetLargestConstraintDisplacementSquared();
    EXPECT_NEAR(chain.m_Particles[1].m_X, 20.0f, 0.1f) << "pulled both ways equally";

    // The debug line's colour: white near the rest length, redder stretched, bluer compressed.
    CMassParticleStickConstraint stick(0, 1, 10.0f);
    // One percent off the rest length still counts as white. At 20 percent off, the two fading
    // channels are down to 13, alike for stretching and compression. At three times the rest
    // length they have reached 0 and go no lower.
    const struct {
        float length;
        CColor colour;
    } colours[] = {
        {10.0f, CColor(255, 255, 255, 255)}, {10.1f, CColor(255, 255, 255, 255)}, {9.9f, CColor(255, 255, 255, 255)},
        {12.0f, CColor(255, 13, 13, 255)},   {8.0f, CColor(13, 13, 255, 255)},    {30.0f, CColor(255, 0, 0, 255)},
    };
    for (const auto& test : colours)
        EXPECT_EQ(stick.GetDebugColor(test.length).GetColor32(), test.colour.GetColor32()) << test.length;
}

TEST_F(CMassParticles, MoversPushEveryPointFromTheirFirstIndexOn)
{
    CMassParticleSystem system;
    system.Initialize(3);
    // Points start at x = 0, 1 and 2 with the same velocity (2, -1), so any difference in how far
    // they move comes from a mover's first index.
    for (unsigned int i = 0; i < 3; ++i) {
        system.m_Particles[i].SetPosition(CFPoint(float(i), 0.0f));
        system.m_Particles[i].m_VelocityX = 2.0f;
        system.m_Particles[i].m_VelocityY = -1.0f;
    }
    system.ApplyMover(CMassParticleInertia());
    EXPECT_EQ(system.m_Particles[0].m_X, 2.0f);
    EXPECT_EQ(system.m_Particles[2].m_Y, -1.0f);
    // Friction of 0.5 takes back half of the inertia move: point 0 goes from 2 to 1 in x, and
    // point 2 from -1 to -0.5 in y.
    system.ApplyMover(CMassParticleFriction(0.5f));
    EXPECT_EQ(system.m_Particles[0].m_X, 1.0f);
    EXPECT_EQ(system.m_Particles[2].m_Y, -0.5f);
    // The second argument is the first index affected. Point 0 keeps its -0.5, while point 1 goes
    // from -0.5 to 2.5.
    system.ApplyMover(CMassParticleGravity(3.0f, 1));
    EXPECT_EQ(system.m_Particles[0].m_Y, -0.5f) << "before the first index";
    EXPECT_EQ(system.m_Particles[1].m_Y, 2.5f);
    // Starts at index 2, so point 1 stays at 1 + 2 - 1 = 2 and point 2 reaches 2 + 2 - 1 + 4 = 7.
    CMassParticleAcceleration push(2);
    push.m_PushX = 4.0f;
    system.ApplyMover(push);
    EXPECT_EQ(system.m_Particles[1].m_X, 2.0f);
    EXPECT_EQ(system.m_Particles[2].m_X, 7.0f);

    // The step ends with each velocity the move since the previous position.
    system.BeginConstraints();
    EXPECT_TRUE(system.m_InConstraintPass);
    system.EndConstraints();
    EXPECT_FALSE(system.m_InConstraintPass);
    // Point 2 was placed at (2, 0) and is now at (7, 2.5), so its velocity becomes (5, 2.5). The
    // velocity set by hand at the start is overwritten, and the current position becomes the
    // previous one for the next step.
    EXPECT_EQ(system.m_Particles[2].m_VelocityX, 5.0f);
    EXPECT_EQ(system.m_Particles[2].m_PreviousX, 7.0f);
    EXPECT_EQ(system.m_Particles[2].m_VelocityY, 2.5f);
}

TEST_F(CMassParticles, TheAutomaticSystemRunsWhole60thsAndRelaxesWithinItsLimits)
{
    // Declared before the system, and so destroyed after it, because the mover writes through a
    // pointer to it.
    unsigned int steps = 0;
    CAutoMassParticleSystem system;
    EXPECT_FLOAT_EQ(system.m_Tolerance, 0.1f);
    EXPECT_EQ(system.m_MaxIterations, 10u);
    system.AddMover(new CCountingMover(&steps));
    // 1/90 s per call: nothing on the first, one step on the second, two in every three calls
    // (the third call's sum falls a hair short of 1/60 in single precision).
    const unsigned int expected[] = {0, 1, 1, 2, 3, 3, 4, 5, 5};
    // Time left over carries into the next call. The second call brings the sum to 0.0222, which
    // pays for one step and leaves 0.0056. The fourth starts from just under 1/60, reaches 0.0278,
    // runs one step and leaves 0.0111, enough for the fifth call to run another.
    for (unsigned int call = 0; call < 9; ++call) {
        system.Update(0.011111111f);
        EXPECT_EQ(steps, expected[call]) << "after call " << call + 1;
    }

    // Relaxation of a stretched chain: the iteration limit, or the tolerance, ends it.
    const struct {
        float tolerance;
        // A limit of 0 runs no iteration at all, however far the chain is stretched.
        unsigned int limit;
        unsigned int iterations;
    } cases[] = {{0.001f, 3, 3}, {0.001f, 0, 0}, {100.0f, 50, 1}};
    for (const auto& test : cases) {
        CAutoMassParticleSystem chain;
        chain.Initialize(3, test.tolerance, test.limit);
        // In the first iteration the sticks ask point 1 for -5 and +3, an average of -1, and point
        // 2 for -3. The largest move is 3, far below the tolerance of 100, so that case stops
        // after one iteration.
        chain.m_Particles = {Point(0.0f, 0.0f, 0.0f), Point(0.0f, 15.0f, 1.0f), Point(0.0f, 31.0f, 1.0f)};
        chain.AddConstraint(new CMassParticleStickConstraint(0, 1, 10.0f));
        chain.AddConstraint(new CMassParticleStickConstraint(1, 2, 10.0f));
        // Called directly rather than through Update, so neither accumulated time nor movers
        // affect the iteration count.
        chain.ApplyConstraints(chain.m_Tolerance, chain.m_MaxIterations);
        EXPECT_EQ(chain.GetLastIterationCount(), test.iterations) << test.tolerance << " " << test.limit;
    }
}

TEST_F(CMassParticles, ADefaultStrandStandsUpFromItsPinnedPointAndDrawsAColumn)
{
    CSeaWeed weed;
    EXPECT_EQ(weed.m_NumPieces, 1u) << "construction builds a one-piece strand";
    EXPECT_EQ(weed.m_Length, 20.0f);
    EXPECT_EQ(weed.GetSystem()->m_Particles.size(), 1u);

    weed.SetSequenceIndex(m_Weed);
    // Without the tide and the random current nothing pushes sideways, so the strand stays upright
    // and its frames and positions can be predicted.
    weed.m_TideStrength = 0.0f;
    weed.m_RandomCurrentStrength = 0.0f;
    weed.Initialize(0.2f, 6, CPoint(100, 300), 10.0f);
    const std::vector<CMassParticle>& particles = weed.GetSystem()->m_Particles;
    ASSERT_EQ(particles.size(), 6u);
    // Screen y grows downward, so a buoyant strand is laid out with falling y: 300, 290 and so on
    // to 250. Only the attachment point has weight 0.
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(particles[i].m_X, 100.0f);
        EXPECT_EQ(particles[i].m_Y, 300.0f - 10.0f * float(i)) << i;
        EXPECT_EQ(particles[i].m_Weight, i == 0 ? 0.0f : 1.0f);
    }
    // Inertia, gravity (against the buoyancy, from point 1), friction, the tide (from point 1).
    EXPECT_EQ(weed.GetSystem()->GetMovers().size(), 4u);
    // One stick between each pair of neighbours, so one fewer than the points.
    EXPECT_EQ(weed.GetSystem()->GetConstraints().size(), 5u);
    EXPECT_FLOAT_EQ(weed.GetSystem()->m_Tolerance, 0.001f);
    EXPECT_EQ(weed.GetSystem()->m_MaxIterations, 100u);

    for (int step = 0; step < 300; ++step)
        weed.Update(0.011111111f);
    EXPECT_EQ(particles[0].m_X, 100.0f) << "the pinned point never moves";
    EXPECT_EQ(particles[0].m_Y, 300.0f);
    for (unsigned int i = 1; i < 6; ++i) {
        EXPECT_LT(particles[i].m_Y, particles[i - 1].m_Y) << "still standing up";
        const float dx = particles[i].m_X - particles[i - 1].m_X, dy = particles[i].m_Y - particles[i - 1].m_Y;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 10.0f, 0.5f) << "held by the sticks";
    }

    // Five frames in a column above the attachment point, straight up being 3 pi / 2 (frame 6).
    CRecordingFrame target;
    // One blit per segment, so six points give five.
    weed.Draw(&target, false);
    ASSERT_EQ(target.m_Calls.size(), 5u);
    for (unsigned int i = 0; i < 5; ++i) {
        // Only x follows the simulation. The height comes from the rest spacing, 300 down to 260
        // in steps of 10, even if the sticks have settled at slightly different lengths.
        EXPECT_EQ(target.m_Calls[i].m_HotSpot, CPoint(int(std::lrint(particles[i].m_X)), 300 - 10 * int(i)));
        EXPECT_EQ(FrameOf(target.m_Calls[i]), 6) << i;
    }

    // At rest, a relaxation ends after its first iteration.
    weed.Initialize(0.0f, 4, CPoint(50, 50), 10.0f);
    // 0.02 s is more than a 60th, so a step does run. The tolerance is tested after an iteration,
    // which is why a strand with nothing to correct reports 1 and not 0.
    weed.Update(0.02f);
    EXPECT_EQ(weed.GetSystem()->GetLastIterationCount(), 1u);
}

TEST_F(CMassParticles, ASinkingStrandHangsButDrawsUpward)
{
    CSeaWeed weed;
    weed.SetSequenceIndex(m_Weed);
    weed.m_TideStrength = 0.0f;
    weed.m_RandomCurrentStrength = 0.0f;
    // Negative buoyancy reverses the initial layout: the points start below the attachment point,
    // 12 pixels apart.
    weed.Initialize(-0.3f, 4, CPoint(200, 100), 12.0f);
    // This reference is still used after SetNumPieces below, so a rebuild must refill the vector
    // of the same system and not replace the system.
    const std::vector<CMassParticle>& particles = weed.GetSystem()->m_Particles;
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(particles[i].m_Y, 100.0f + 12.0f * float(i));
    for (int step = 0; step < 200; ++step)
        weed.Update(0.011111111f);
    EXPECT_EQ(particles[0].m_Y, 100.0f);
    // At rest length the tip lies at 100 + 3 x 12 = 136, so 130 leaves some room for settling.
    EXPECT_GT(particles[3].m_Y, 130.0f) << "hanging down";
    CRecordingFrame target;
    weed.Draw(&target, false);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        // The heights still climb, 100, 88, 76, while the frame follows the simulated segment,
        // which points down.
        EXPECT_EQ(target.m_Calls[i].m_HotSpot.y, 100 - 12 * int(i)) << "drawn upward all the same";
        EXPECT_EQ(FrameOf(target.m_Calls[i]), 2) << "pointing down: pi / 2";
    }

    // No pieces: nothing simulated or drawn; one piece: the pinned point alone, nothing drawn.
    for (unsigned int pieces : {0u, 1u}) {
        weed.SetNumPieces(pieces);
        EXPECT_EQ(particles.size(), pieces);
        weed.Update(0.1f);
        CRecordingFrame none;
        weed.Draw(&none, false);
        EXPECT_TRUE(none.m_Calls.empty()) << pieces;
    }
}

TEST_F(CMassParticles, SegmentAnglesPickFramesAcrossTheRange)
{
    const float pi = MM_PI;
    const struct {
        // The index is the angle's fraction of the range times the frame count, rounded down. For
        // pi + 0.01 in pi / 2 to 3 pi / 2 with 4 frames that is 2.01, so frame 2. For 5 in the
        // reversed range 6 to 1 with 8 frames it is (-1 / -5) x 8 = 1.6, so frame 1.
        float angle, start, end;
        unsigned int frames;
        unsigned int index;
    } cases[] = {
        {pi / 2.0f + 0.01f, 0.0f, MM_2PI, 8, 2},
        {MM_2PI - 1e-5f, 0.0f, MM_2PI, 8, 7},
        {pi + 0.01f, pi / 2.0f, 3.0f * pi / 2.0f, 4, 2},
        {0.1f, pi / 2.0f, 3.0f * pi / 2.0f, 4, 0},                      // below the range: the first frame
        {3.0f * pi / 2.0f + 0.01f, pi / 2.0f, 3.0f * pi / 2.0f, 4, 0},  // n wraps to 0
        {2.0f, 1.0f, 1.0f, 8, 0},                                       // no range: frame 0, no division
        {5.0f, 6.0f, 1.0f, 8, 1},                                       // a reversed range counts backward
    };
    for (const auto& test : cases)
        EXPECT_EQ(CSeaWeed::GetFrameIndexForAngle(test.angle, test.start, test.end, test.frames), test.index)
            << test.angle << " in " << test.start << ".." << test.end;

    // The editor shows a range narrower than a whole turn as two 30-pixel lines.
    CSeaWeed weed;
    weed.Initialize(0.2f, 3, CPoint(10, 20), 10.0f);
    CRecordingFrame whole;
    // The range is still the default whole turn here, so even the editor view has no limits to
    // show.
    weed.Draw(&whole, true);
    EXPECT_TRUE(whole.m_FloatLines.empty());
    weed.SetSequenceStartingAngleRadians(pi);
    weed.SetSequenceEndingAngleRadians(MM_2PI);
    CRecordingFrame editor;
    weed.Draw(&editor, true);
    ASSERT_EQ(editor.m_FloatLines.size(), 2u);
    // Both lines start at the attachment point (10, 20). The starting angle pi ends at 10 - 30 =
    // -20 and the ending angle 2 pi at 10 + 30 = 40. The start is drawn first, in the bluish
    // colour, and the end second, in the greenish one.
    EXPECT_NEAR(editor.m_FloatLines[0].x2, -20.0f, 0.01f);
    EXPECT_EQ(editor.m_FloatLines[0].color.GetColor32(), CColor(200, 200, 255, 255).GetColor32());
    EXPECT_NEAR(editor.m_FloatLines[1].x2, 40.0f, 0.01f);
    EXPECT_EQ(editor.m_FloatLines[1].color.GetColor32(), CColor(200, 255, 200, 255).GetColor32());
    CRecordingFrame game;
    weed.Draw(&game, false);
    EXPECT_TRUE(game.m_FloatLines.empty());
}

TEST_F(CMassParticles, TheTidePushesOncePerCallAndFileReadingRebuildsTheStrand)
{
    CSeaWeed weed;
    weed.Initialize(0.2f, 3, CPoint(0, 0), 10.0f);
    // No game object: the time is 0, so the tide is at its full strength; no random current.
    const struct {
        // A frequency of 0 is a valid setting and gives a steady push at full strength.
        float frequency, strength, current;
    } cases[] = {{10.0f, 0.5f, 0.0f}, {0.0f, 0.25f, 0.0f}};
    for (const auto& test : cases) {
        weed.SetTideFrequency(test.frequency);
        weed.SetTideStrength(test.strength);
        weed.SetRandomCurrentStrength(test.current);
        // Too short to complete a 60th, so no step runs. The push is set all the same, because it
        // is worked out per call and not per step.
        weed.Update(0.001f);
        EXPECT_FLOAT_EQ(weed.GetTide()->m_PushX, test.strength);
        EXPECT_EQ(weed.GetTide()->m_PushY, 0.0f);
    }
    // The random current: one LocalRand draw per call, within its strength either way.
    weed.SetRandomCurrentStrength(0.04f);
    LocalRand.Seed(11);
    // A second generator with the same seed predicts each push. The two stay in line only while
    // Update makes exactly one draw per call, including calls too short to run a step. The 0.25 is
    // the tide strength left by the last case above.
    CRand replay(11);
    for (int call = 0; call < 5; ++call) {
        weed.Update(0.011111111f);
        EXPECT_FLOAT_EQ(weed.GetTide()->m_PushX, 0.25f + replay.Rand(-0.04f, 0.04f));
    }

    // A copy is set property by property; the last rebuild sees every value in place.
    weed.Initialize(0.5f, 5, CPoint(40, 80), 7.0f);
    auto* copy = static_cast<CSeaWeed*>(weed.CloneObject(__FILE__, __LINE__));
    // Refers into the copy's own system, so it must not be used once the copy is deleted.
    const std::vector<CMassParticle>& particles = copy->GetSystem()->m_Particles;
    ASSERT_EQ(particles.size(), 5u);
    EXPECT_EQ(particles[4].m_X, 40.0f);
    // Four segments of 7 above the attachment point. A rebuild that ran before the length, the
    // piece count or the position had been copied would put the tip elsewhere.
    EXPECT_EQ(particles[4].m_Y, 80.0f - 28.0f);
    EXPECT_EQ(copy->GetSystem()->GetConstraints().size(), 4u);
    delete copy;
}
