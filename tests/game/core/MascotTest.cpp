// The mascot: its queue with purge, the four animation kinds, groups and their bounded chains,
// fidgets, the static between scenes with different backgrounds, ball tracking and the view
// option that switches it off; over scenes made in memory with one-colour frames.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FrontEndRecords.h"
#include "RecordingFrame.h"
#include "game/core/Mascot.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

// Drives a CMascot with simulated time: tests feed it player events or animation names, call
// Update in small steps and read the queue back as names. The fixture rebuilds the global sequence
// and animation lists for each test, with frame counts and rates chosen so that durations are easy
// to work out. Groups are added with their member slots unfilled, so ResolveGroups has to run
// before a mascot may pick from one. The mascot reads the view option through a pointer to the
// fixture's field, so a test switches it on or off by changing that field.
constexpr float kStep = 1.0f / 60.0f;

class MascotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both lists are global, so anything left by another test would shift the indices and
        // names used below.
        DefaultSequenceList.RemoveAll();
        Animations()->RemoveAll();
        // Added first to the emptied list, so that index 0 stands for a sequence without frames.
        // The helpers rely on this: a background of 0 means no background.
        AddSequence("!None", 0, 15.0f);
        AddSimple<CMascotAnimationSimple>("!None", 0);
        // Four frames at 4 a second: a one-second loop.
        m_Idle = AddSimple<CMascotAnimationIdle>("Idle", AddSequence("Idle", 4, 4.0f));
        m_FidgetA = AddSimple<CMascotAnimationSimple>("Fidget A", AddSequence("Fidget A", 2, 4.0f));
        m_FidgetB = AddSimple<CMascotAnimationSimple>("Fidget B", AddSequence("Fidget B", 2, 4.0f));
        AddGroup("Fidget 01", {"Fidget A", "Fidget B"});
        // Half a second each.
        AddSimple<CMascotAnimationSimple>("Turn To Track Ball", AddSequence("Turn", 2, 4.0f));
        // The ten frames matter to the tracking test, where a fraction of the range times ten
        // gives the frame position.
        m_Track = AddSimple<CMascotAnimationTrackBall>("Track Ball", AddSequence("Track", 10, 4.0f));
        AddSimple<CMascotAnimationSimple>("Lost Ball", AddSequence("Lost Ball", 2, 4.0f));
        AddSimple<CMascotAnimationSimple>("Lost Last Life", AddSequence("Lost Last Life", 2, 4.0f));
        AddSimple<CMascotAnimationSimple>("Finished Level", AddSequence("Finished Level", 2, 4.0f));
        AddSimple<CMascotAnimationSimple>("Camera Change Static", AddSequence("Static", 1, 4.0f));

        AddDefaultGeneralObject<CMascotOptions>("Mascot Options");
        CMascotOptions& options = CMascotOptions::Instance();
        // The idle animation is set by its index in the list, so it must have been added before
        // this lookup.
        options.m_IdleAnimation = Animations()->Find("Idle");
        options.m_Position = CPoint(700, 90);
        // Fidget delays and group picks are random; a fixed seed makes each run repeat them.
        LocalRand.Seed(7);
    }
    void TearDown() override
    {
        Animations()->RemoveAll();
        DefaultSequenceList.RemoveAll();
    }

    static CMascotAnimationArray* Animations() { return CMascotAnimationArray::Instance(); }

    // A sequence of one-colour 8 x 8 frames.
    unsigned int AddSequence(const char* name, unsigned int frames, float framesPerSecond)
    {
        auto* sequence = new CSequence;
        sequence->ResetToDefault();
        sequence->m_FramesPerSecond = framesPerSecond;
        for (unsigned int i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Initialize(8, 8, 32);
            sequence->AddFrame(frame, false, false);
        }
        // The returned index is what animations store as their main or background sequence. A
        // sequence plays for frames divided by rate, so 2 frames at 4 a second last half a second.
        return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
    }
    // Works for animation types that have a main and a background sequence. The pointer is
    // returned so that a test can tune further fields, such as the idle's fidget delay, after the
    // animation is in the list.
    template <class T>
    T* AddSimple(const char* name, unsigned int sequence, unsigned int background = 0)
    {
        auto* animation = new T;
        animation->m_MainSequence = sequence;
        animation->m_BackgroundSequence = background;
        Animations()->AddObjectToList(animation, CJString(name));
        return animation;
    }
    // Only the space for the members is made here; the slots hold no valid index until
    // ResolveGroups fills them. An empty list gives a null array with a count of zero.
    CMascotAnimationGroup* AddGroup(const char* name, const std::vector<const char*>& members)
    {
        auto* group = new CMascotAnimationGroup;
        group->m_NumMembers = unsigned(members.size());
        group->m_MembersCapacity = group->m_NumMembers;
        // Allocated as the array's descriptor frees it.
        group->m_pMembers = members.empty()
                                ? nullptr
                                : static_cast<unsigned int*>(::operator new(sizeof(unsigned int) * members.size()));
        Animations()->AddObjectToList(group, CJString(name));
        // Members may name groups added later: looked up once every name is in.
        m_PendingGroups.push_back({group, members});
        return group;
    }
    // Fills in the members of the groups added so far.
    void ResolveGroups()
    {
        for (auto& [group, members] : m_PendingGroups)
            for (size_t i = 0; i < members.size(); ++i)
                group->m_pMembers[i] = Animations()->Find(members[i]);
        // Emptied so that a later call fills in only the groups added since.
        m_PendingGroups.clear();
    }

    // The queue by name.
    static std::vector<std::string> Queue(const CMascot& mascot)
    {
        // The front, which is the scene now playing, comes first.
        std::vector<std::string> names;
        for (unsigned int i = 0; i < mascot.GetQueueLength(); ++i)
            names.push_back(Animations()->GetJString(mascot.GetQueueEntry(i)).GetCharPtr());
        return names;
    }
    // Steps until the front of the queue is the name (at most the seconds); the seconds taken.
    static float StepUntilFront(CMascot& mascot, const char* name, float limit = 10.0f)
    {
        // Returns 0 when the name is already in front. The length is tested before the first name
        // is read, since the queue can be empty between scenes. If the name never arrives, the
        // result is about the limit, which then fails the callers' duration checks.
        float elapsed = 0.0f;
        while (elapsed < limit && (mascot.GetQueueLength() == 0 || Queue(mascot)[0] != name)) {
            mascot.Update(kStep);
            elapsed += kStep;
        }
        return elapsed;
    }

    // Mascots hold the address of this field and notice a change at the next Update: 0 shows the
    // mascot, 1 switches it off.
    unsigned int m_ViewOption = 0;
    // These point at objects handed over to the animation list, so they are not deleted here and
    // are no longer valid once the list is emptied.
    CMascotAnimationIdle* m_Idle = nullptr;
    CMascotAnimationSimple* m_FidgetA = nullptr;
    CMascotAnimationSimple* m_FidgetB = nullptr;
    CMascotAnimationTrackBall* m_Track = nullptr;
    std::vector<std::pair<CMascotAnimationGroup*, std::vector<const char*>>> m_PendingGroups;
};

using Names = std::vector<std::string>;

TEST_F(MascotTest, ViewOptionOneDrawsNothingAndKeepsTheQueueEmpty)
{
    ResolveGroups();
    // Set before the mascot is built, because its constructor would otherwise queue the idle
    // animation.
    m_ViewOption = 1;
    CMascot mascot(&m_ViewOption);
    EXPECT_EQ(mascot.GetQueueLength(), 0u) << "not even the idle animation is queued";
    mascot.PlayerReadyToLaunchBall();
    mascot.PlayerLostLife();
    mascot.PlayerFinishedRound();
    mascot.AddAnimtionToQueue("Idle", false);
    for (int i = 0; i < 5; ++i)
        mascot.Update(kStep);
    EXPECT_EQ(mascot.GetQueueLength(), 0u);
    CRecordingFrame target;
    mascot.Draw(&target);
    EXPECT_TRUE(target.m_Calls.empty());

    // Switched on, the next step refills the queue and the scene draws at the options' place.
    m_ViewOption = 0;
    // Refilling an empty queue during play brings the tracking pair, not the idle animation that a
    // new mascot starts with.
    mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Turn To Track Ball", "Track Ball"}));
    mascot.Draw(&target);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_HotSpot, CPoint(700, 90));

    // Switched off again, the next step empties the queue.
    m_ViewOption = 1;
    mascot.Update(kStep);
    EXPECT_EQ(mascot.GetQueueLength(), 0u);
}

TEST_F(MascotTest, TheFirstMascotIsTheInstanceAndStartsWithTheIdleAnimation)
{
    ResolveGroups();
    CMascot* detached = CMascot::Instance();
    EXPECT_FALSE(detached->IsOn()) << "without a mascot of the game's, one that stays off";
    {
        CMascot mascot(&m_ViewOption);
        EXPECT_EQ(CMascot::Instance(), &mascot);
        EXPECT_EQ(Queue(mascot), (Names{"Idle"}));
        // A second mascot does not take over from the first. Once both are gone at the end of the
        // block, Instance() falls back to the same detached one as before.
        CMascot second(&m_ViewOption);
        EXPECT_EQ(CMascot::Instance(), &mascot);
    }
    EXPECT_EQ(CMascot::Instance(), detached);
    detached->PlayerReadyToLaunchBall();
    EXPECT_EQ(detached->GetQueueLength(), 0u);
}

TEST_F(MascotTest, ALostBallDuringTrackBallPlaysLostBallThenTracksAgain)
{
    ResolveGroups();
    CMascot mascot(&m_ViewOption);
    // Removes the idle animation queued by the constructor, so the queue holds just what the
    // events below add.
    mascot.PurgeAnimtionQueue();
    mascot.PlayerReadyToLaunchBall();
    StepUntilFront(mascot, "Track Ball");
    ASSERT_EQ(Queue(mascot), (Names{"Track Ball"}));

    // What the playfield does: the lost life, then a new ball.
    mascot.PlayerLostLife();
    // Both events append behind the playing scene. The ball watcher has no end of its own: it
    // leaves when something waits behind it, which is why it is still in front here and gone after
    // one step.
    mascot.PlayerReadyToLaunchBall();
    EXPECT_EQ(Queue(mascot), (Names{"Track Ball", "Lost Ball", "Turn To Track Ball", "Track Ball"}));
    mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Lost Ball", "Turn To Track Ball", "Track Ball"}))
        << "the ball watcher gives way on the next step";
    // Half a second is 30 steps; the tolerance of two and a half steps allows for the step on
    // which a scene ends and for rounding in the sum.
    const float lost = StepUntilFront(mascot, "Turn To Track Ball");
    EXPECT_NEAR(lost, 0.5f, 2.5f * kStep) << "two frames at four a second, played to the end";
    const float turn = StepUntilFront(mascot, "Track Ball");
    EXPECT_NEAR(turn, 0.5f, 2.5f * kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Track Ball"}));
    for (int i = 0; i < 120; ++i)
        mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Track Ball"})) << "alone, it keeps watching";
}

TEST_F(MascotTest, TheLastLifeReplacesTheQueueAndTheNextStepRefillsIt)
{
    ResolveGroups();
    CMascot mascot(&m_ViewOption);
    mascot.PurgeAnimtionQueue();
    mascot.PlayerReadyToLaunchBall();
    mascot.AddAnimtionToQueue("Fidget A", false);
    // Drops what is waiting but keeps the scene in front: "Track Ball" and "Fidget A" go, while
    // "Turn To Track Ball" plays to its end.
    mascot.PlayerLostLastLife();
    EXPECT_EQ(Queue(mascot), (Names{"Turn To Track Ball", "Lost Last Life"})) << "the pending ones went";
    StepUntilFront(mascot, "Lost Last Life");
    // It plays to its end and goes on the step it finishes: nothing is drawn until the next.
    int steps = 0;
    // The count of 600 steps, ten seconds, keeps a scene that never ends from hanging the test.
    while (mascot.GetQueueLength() != 0 && steps < 600) {
        mascot.Update(kStep);
        ++steps;
    }
    EXPECT_NEAR(float(steps) * kStep, 0.5f, 2.5f * kStep);
    CRecordingFrame target;
    mascot.Draw(&target);
    EXPECT_TRUE(target.m_Calls.empty());
    // The refill expected below is the one for a board whose bricks are already laid, so that
    // state is made certain first.
    ASSERT_FALSE(CPlayfield::Instance()->IsBrickLayerStillLaying());
    mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Turn To Track Ball", "Track Ball"}));
}

TEST_F(MascotTest, AFinishedLevelWaitsForTheIdleLoopToWrap)
{
    ResolveGroups();
    // Puts the first fidget far beyond the end of this test, so nothing but the finished level can
    // join the queue.
    m_Idle->m_FidgetDelay = 100.0f;
    CMascot mascot(&m_ViewOption);
    ASSERT_EQ(Queue(mascot), (Names{"Idle"}));
    // 15 steps of 1/60 s are 0.25 s of the one-second loop, which leaves the 0.75 s measured
    // below.
    for (int i = 0; i < 15; ++i)  // a quarter of the loop
        mascot.Update(kStep);
    mascot.PlayerFinishedRound();
    EXPECT_EQ(Queue(mascot), (Names{"Idle", "Finished Level", "Idle"}));
    const float waited = StepUntilFront(mascot, "Finished Level");
    EXPECT_NEAR(waited, 0.75f, 1.5f * kStep) << "the rest of the loop";
    StepUntilFront(mascot, "Idle");
    EXPECT_EQ(Queue(mascot), (Names{"Idle"}));
}

TEST_F(MascotTest, AnIdleAloneFidgetsOnceAfterTheDelayAndAGroupPicksAFidget)
{
    ResolveGroups();
    // Delay 4, spread 2: between 2 and 6 seconds; the group picks either fidget.
    std::set<std::string> picked;
    float shortest = 100.0f, longest = 0.0f;
    // Each seed gives its own delay and pick. Twelve of them are enough to see both fidgets and a
    // difference of more than a second between delays.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        LocalRand.Seed(seed);
        CMascot mascot(&m_ViewOption);
        float elapsed = 0.0f;
        // The queue grows from one entry to three when the idle adds a fidget and another idle
        // behind itself, so the loop ends on that step.
        while (mascot.GetQueueLength() == 1 && elapsed < 10.0f) {
            mascot.Update(kStep);
            elapsed += kStep;
        }
        const Names queue = Queue(mascot);
        ASSERT_EQ(queue.size(), 3u);
        EXPECT_EQ(queue[0], "Idle");
        EXPECT_EQ(queue[2], "Idle");
        picked.insert(queue[1]);
        shortest = std::min(shortest, elapsed);
        longest = std::max(longest, elapsed);
        // Once per start of the idle: waiting behind the fidget adds nothing.
        for (int i = 0; i < 30; ++i)
            mascot.Update(kStep);
        EXPECT_LE(mascot.GetQueueLength(), 3u);
    }
    // The time is counted in whole steps, so both bounds are given one step of slack.
    EXPECT_GE(shortest, 2.0f - kStep);
    EXPECT_LE(longest, 6.0f + kStep);
    EXPECT_LT(shortest + 1.0f, longest) << "the spread varies the delay";
    EXPECT_EQ(picked, (std::set<std::string>{"Fidget A", "Fidget B"}));
}

TEST_F(MascotTest, StaticPlaysBetweenScenesWithDifferentBackgrounds)
{
    const unsigned int reef = AddSequence("Reef", 1, 4.0f);
    const unsigned int party = AddSequence("Party", 1, 4.0f);
    // One frame at 8 a second lasts an eighth of a second, so the first scene of each pair ends
    // after a few steps.
    const unsigned int scene = AddSequence("Scene", 1, 8.0f);
    AddSimple<CMascotAnimationSimple>("Reef Scene", scene, reef);
    AddSimple<CMascotAnimationSimple>("Other Reef Scene", scene, reef);
    AddSimple<CMascotAnimationSimple>("Party Scene", scene, party);
    AddSimple<CMascotAnimationSimple>("Plain Scene", scene, 0);
    ResolveGroups();
    // Static comes in when the scene being left has a background and the next one's differs.
    // Leaving a plain scene therefore gives none, while going from "Party Scene" to the plain one
    // does.
    struct {
        const char* m_From;
        const char* m_To;
        bool m_Static;
    } const cases[] = {
        {"Reef Scene", "Party Scene", true},       {"Party Scene", "Reef Scene", true},
        {"Reef Scene", "Other Reef Scene", false}, {"Plain Scene", "Party Scene", false},
        {"Party Scene", "Plain Scene", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_From) + " to " + c.m_To);
        CMascot mascot(&m_ViewOption);
        mascot.PurgeAnimtionQueue();
        mascot.AddAnimtionToQueue(c.m_From, false);
        mascot.AddAnimtionToQueue(c.m_To, false);
        // Reading the first name is sound here because the second scene waits behind the first, so
        // the queue does not run empty.
        while (Queue(mascot)[0] == c.m_From)
            mascot.Update(kStep);
        if (c.m_Static)
            EXPECT_EQ(Queue(mascot), (Names{"Camera Change Static", c.m_To}));
        else
            EXPECT_EQ(Queue(mascot), (Names{c.m_To}));
    }
}

TEST_F(MascotTest, AnEmptyGroupStaysQueuedAndBlankUntilANewGame)
{
    AddGroup("Nobody", {});
    ResolveGroups();
    CMascot mascot(&m_ViewOption);
    mascot.AddAnimtionToQueue("Nobody", true);
    EXPECT_EQ(Queue(mascot), (Names{"Idle", "Nobody"}));
    StepUntilFront(mascot, "Nobody");
    mascot.PlayerReadyToLaunchBall();
    // Five seconds, far longer than the other scenes last, with two entries waiting: the group
    // stays in front all the same.
    for (int i = 0; i < 300; ++i)
        mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Nobody", "Turn To Track Ball", "Track Ball"})) << "it never gives way";
    CRecordingFrame target;
    mascot.Draw(&target);
    EXPECT_TRUE(target.m_Calls.empty());
    // A new game empties the queue; the next step refills it.
    mascot.PurgeAnimtionQueue();
    mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"Turn To Track Ball", "Track Ball"}));
}

TEST_F(MascotTest, GroupChainsResolveAndAChainThatNamesItselfStops)
{
    // "Outer" names a group that is added after it, which works because names are looked up in
    // ResolveGroups and not here.
    AddGroup("Outer", {"Inner"});
    AddGroup("Inner", {"Fidget B"});
    AddGroup("Ping", {"Pong"});
    AddGroup("Pong", {"Ping"});
    AddGroup("Self", {"Self"});
    ResolveGroups();
    CMascot mascot(&m_ViewOption);
    mascot.AddAnimtionToQueue("Outer", false);
    EXPECT_EQ(Queue(mascot), (Names{"Idle", "Fidget B"})) << "a group may name a group";
    // "Ping" and "Pong" name each other and "Self" names itself. The search for a playable scene
    // has to give up, and the queue must be left as it was.
    mascot.AddAnimtionToQueue("Ping", false);
    mascot.AddAnimtionToQueue("Self", false);
    EXPECT_EQ(Queue(mascot), (Names{"Idle", "Fidget B"})) << "an endless chain queues nothing";
}

TEST_F(MascotTest, TrackingFollowsTheBallsAngleWithinTheRange)
{
    const float pi = 3.14159265f;
    // The positions are chosen around an eye at (951, 500). Since y grows downwards, straight
    // above is 3pi/2 and (1051, 600), 100 right and 100 down, is pi/4. The fraction is the angle's
    // distance from the minimum divided by the width of the range: (pi - pi/2) / pi = 0.5 in the
    // first case. A range of no width must not be divided by.
    struct {
        float m_Min, m_Max;
        float m_X, m_Y;
        float m_Fraction;
    } const cases[] = {
        // Straight left of the eye: angle pi, the middle of pi/2 .. 3pi/2.
        {pi / 2.0f, 1.5f * pi, 0.0f, 500.0f, 0.5f},
        // Straight above: 3pi/2, the end of the range (held below 1).
        {pi / 2.0f, 1.5f * pi, 951.0f, 0.0f, 0.999f},
        // Below and to the right: angle pi/4, before the range.
        {pi / 2.0f, 1.5f * pi, 1051.0f, 600.0f, 0.0f},
        // No range: the first frame, whatever the angle.
        {2.0f, 2.0f, 0.0f, 500.0f, 0.0f},
        {2.0f, 2.0f, 951.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        m_Track->m_MinAngle = c.m_Min;
        m_Track->m_MaxAngle = c.m_Max;
        EXPECT_NEAR(m_Track->GetTrackingFraction(c.m_X, c.m_Y), c.m_Fraction, 1e-4f) << c.m_X << ", " << c.m_Y;
    }

    // With no ball in play it looks at (300, 2000), moving at most a loop's frames times the
    // loops a second times the step.
    ResolveGroups();
    m_Track->m_MinAngle = pi / 2.0f;
    m_Track->m_MaxAngle = pi;
    m_Track->m_MaxLoopsPerSecond = 1.0f;
    m_Track->m_InitialFraction = 0.0f;
    // From the eye the resting point lies at (-651, 1500), an angle of about 1.98. In the range
    // pi/2 to pi that is a fraction of about 0.26, so the target is near frame 2.6 of ten.
    const float target = 10.0f * m_Track->GetTrackingFraction(300.0f, 2000.0f);
    EXPECT_NEAR(m_Track->GetTrackingFraction(300.0f, 2000.0f), (std::atan2(1500.0f, -651.0f) - pi / 2.0f) / (pi / 2.0f),
                1e-4f);
    CMascot mascot(&m_ViewOption);
    mascot.PurgeAnimtionQueue();
    mascot.AddAnimtionToQueue("Track Ball", false);
    EXPECT_EQ(m_Track->m_FramePosition, 0.0f);
    mascot.Update(0.1f);
    EXPECT_NEAR(m_Track->m_FramePosition, 1.0f, 1e-4f) << "ten frames a loop, one loop a second, 0.1 s";
    // At one frame a step the target is reached on the third step. The remaining steps show that
    // it stops there without overshooting or swinging around it.
    for (int i = 0; i < 20; ++i)
        mascot.Update(0.1f);
    EXPECT_NEAR(m_Track->m_FramePosition, target, 1e-4f);
    EXPECT_EQ(Queue(mascot), (Names{"Track Ball"}));
}

TEST_F(MascotTest, ScenesWithoutFramesNeitherLoopForeverNorDivide)
{
    // Sequence 0 has no frames, so a loop length worked out from it would be zero.
    AddSimple<CMascotAnimationIdle>("Empty Idle", 0);
    ResolveGroups();
    CMascot mascot(&m_ViewOption);
    mascot.PurgeAnimtionQueue();
    mascot.AddAnimtionToQueue("Empty Idle", false);
    mascot.AddAnimtionToQueue("!None", false);
    // The empty idle reaches the end of its loop at once and gives way to the waiting scene, which
    // is itself still in the queue after this step.
    mascot.Update(kStep);
    EXPECT_EQ(Queue(mascot), (Names{"!None"})) << "an empty idle ends a loop every step";
    mascot.Update(kStep);
    EXPECT_EQ(mascot.GetQueueLength(), 0u) << "an empty scene ends at once";
    // A step far longer than a loop leaves the idle inside its frames.
    mascot.AddAnimtionToQueue("Idle", false);
    // At 4 frames a second this step covers 4002 frames of a four-frame loop, so the position has
    // to be wrapped many times over to stay from 0 to below 4.
    mascot.Update(1000.5f);
    EXPECT_GE(m_Idle->m_FramePosition, 0.0f);
    EXPECT_LT(m_Idle->m_FramePosition, 4.0f);
}

}  // namespace
