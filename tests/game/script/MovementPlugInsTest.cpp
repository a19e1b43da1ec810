// The movement plug-ins on bricks of the round engine's playfield: blend positions and the
// spring following other bricks, shuttling between two points (stop rules, easing, start types,
// speed strategies, the legacy key), moving to, away from and in a direction (bricks in the way,
// distance budgets), missing or unfound points leaving the brick where it stands, the text forms,
// and each plug-in's editor overlay drawn into an off-screen recording frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "RecordingFrame.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/script/BrickPlugInBlendPositions.h"
#include "game/script/BrickPlugInMoveBetweenPoints.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/MovementCommon.h"
#include "game/script/ScriptPosition.h"
#include "object/ClassInfoList.h"
#include "runtime/MemFile.h"

namespace {

// The caller stores the new point in a plug-in's field; no other pointer to it is kept.
CScriptPositionAbsolutePoint* Absolute(float x, float y)
{
    auto* point = new CScriptPositionAbsolutePoint;
    point->m_Position = CFPoint(x, y);
    return point;
}

// A tolerance of 0 asks for the exact position, which the tests use where a brick must not have
// moved at all.
void ExpectAt(const CLayeredSprite* sprite, float x, float y, float tolerance = 0.001f)
{
    EXPECT_NEAR(sprite->m_Position.x, x, tolerance);
    EXPECT_NEAR(sprite->m_Position.y, y, tolerance);
}

// Compares the packed 32-bit values, so alpha counts as well as the three colour parts.
bool SameColour(const CColor& a, const CColor& b) { return a.GetColor32() == b.GetColor32(); }

// Lines of the colour with both ends on the circle.
int CircleSegments(const CRecordingFrame& frame, const CFPoint& centre, float radius, const CColor& colour)
{
    int count = 0;
    for (const CRecordingFrame::CLine& line : frame.m_FloatLines) {
        const float a = CFPoint(line.x1 - centre.x, line.y1 - centre.y).GetLength();
        const float b = CFPoint(line.x2 - centre.x, line.y2 - centre.y).GetLength();
        // Both ends must lie on the circle. A line that merely starts at its centre or crosses it
        // has an end at another distance and is not counted.
        if (SameColour(line.color, colour) && std::fabs(a - radius) < 0.01f && std::fabs(b - radius) < 0.01f)
            ++count;
    }
    return count;
}

bool HasLine(const CRecordingFrame& frame, const CFPoint& from, const CFPoint& to, const CColor& colour)
{
    // The direction matters: a line drawn from the second point to the first does not match. The
    // width must be exactly 1.
    for (const CRecordingFrame::CLine& line : frame.m_FloatLines)
        if (SameColour(line.color, colour) && line.width == 1.0f && std::fabs(line.x1 - from.x) < 0.01f &&
            std::fabs(line.y1 - from.y) < 0.01f && std::fabs(line.x2 - to.x) < 0.01f &&
            std::fabs(line.y2 - to.y) < 0.01f)
            return true;
    return false;
}

class MovementTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
        m_Playfield.m_RoundTime = 1.0f;
    }
    // A brick in the playfield's brick list, named when a name is given.
    CTestBrick* Brick(const CFPoint& position, const char* name = nullptr, CLayeredSprite** sprite = nullptr)
    {
        auto* brick = new CTestBrick;
        if (name)
            brick->m_ScriptingName = CJString(name);
        CLayeredSprite* placed = AddBrick(brick, position);
        if (sprite)
            *sprite = placed;
        // An earlier search for this name may have found nothing. The flush makes the next search
        // look again, which the test that adds "Later" after several updates needs.
        BrickNameCache.Flush();
        return brick;
    }
    // The plug-in attached to the brick and restarted; the test owns it.
    template <class T>
    T* Attach(T* plugIn, CBrickBase* brick)
    {
        // The list owns the plug-in until the test object goes, so tests may keep and use the
        // returned pointer without deleting it.
        m_PlugIns.emplace_back(plugIn);
        plugIn->AttachToBrick(brick);
        // Restarting is when ratios, offsets and rest lengths are taken from the present
        // positions. The points and the brick must therefore already stand where the test wants
        // them when Attach is called.
        Restart(plugIn);
        return plugIn;
    }
    void Draw(CBrickPlugIn* plugIn, CRecordingFrame* frame, bool selected = true)
    {
        // The two parameter blocks are nested: the plug-in's block points to the brick's, which
        // carries the frame and the selection. Both live just for this call.
        CBrickBaseEditorDrawParams brickParams;
        brickParams.m_pFrame = frame;
        brickParams.m_Selected = selected;
        CBrickPlugIn::CEditorDrawParams params;
        params.m_pBrickParams = &brickParams;
        plugIn->EditorDraw(&params);
    }
    // The newest plug-in is last; the overlay test uses back() to draw the one it has just
    // attached a second time.
    std::vector<std::unique_ptr<CBrickPlugIn>> m_PlugIns;
};

CBrickPlugInBlendPositions* Blend(CScriptPosition* p1, CScriptPosition* p2, bool rotate = false)
{
    // Unlike Between there is no ResetToDefault here, so nothing has to be deleted before the
    // points are set, and a null point stays null.
    auto* blend = new CBrickPlugInBlendPositions;
    blend->m_pPoint1 = p1;
    blend->m_pPoint2 = p2;
    blend->m_Rotate = rotate;
    return blend;
}

CBrickPlugInMoveBetweenPoints* Between(CScriptPosition* p1, CScriptPosition* p2, float secondsPerLeg, float stop,
                                       float ease, unsigned int startType)
{
    auto* between = new CBrickPlugInMoveBetweenPoints;
    // The reset must come first: it creates the speed object that is filled in below, and it would
    // undo settings made earlier.
    between->ResetToDefault();
    // The reset also made default points, which have to go before their pointers are overwritten.
    delete between->m_pPoint1;
    delete between->m_pPoint2;
    between->m_pPoint1 = p1;
    between->m_pPoint2 = p2;
    // Counts on the default speed being the kind that gives seconds per leg; with another default
    // this cast would no longer fit.
    static_cast<CSecondsPerLegMoveBetweenPointsSpeed*>(between->m_pSpeed)->m_Speed = secondsPerLeg;
    between->m_Stop = stop;
    between->m_EaseInOut = ease;
    between->m_StartType = startType;
    return between;
}

}  // namespace

// ======================================================================================
// Blend positions and spring
// ======================================================================================

TEST(MovementBlendRatio, ProjectsOntoTheLineWithinZeroToOne)
{
    // The ratio is the point's projection on the line: in the first case (150 - 100) / 200 = 0.25,
    // and the 30 pixels beside the line do not matter. In the fifth case projection would give 0.2
    // / 0.5 = 0.4, but a line this short yields 0. The angle is that of the line, whatever the
    // ratio.
    struct CCase {
        CFPoint p1, p2, point;
        float ratio;
        float angle;
    } cases[] = {
        {{100, 100}, {300, 100}, {150, 130}, 0.25f, 0.0f},
        {{100, 100}, {300, 100}, {50, 130}, 0.0f, 0.0f},          // behind point 1
        {{100, 100}, {300, 100}, {350, 100}, 1.0f, 0.0f},         // beyond point 2
        {{100, 100}, {100, 300}, {70, 200}, 0.5f, MM_PI_OVER_2},  // a line straight down
        {{100, 100}, {100.5f, 100}, {100.2f, 50}, 0.0f, 0.0f},    // points 1 pixel apart or less
        {{100, 100}, {100.5f, 100}, {101, 100}, 1.0f, 0.0f},      // ... unless beyond point 2
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // No case expects -1, so an angle that the function failed to set would show.
        float angle = -1.0f;
        EXPECT_NEAR(CBrickPlugInBlendPositions::CalculateBlendRatio(c.p1, c.p2, c.point, &angle), c.ratio, 1e-4f);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
        // The angle is optional: null is accepted and the ratio stays the same.
        EXPECT_NEAR(CBrickPlugInBlendPositions::CalculateBlendRatio(c.p1, c.p2, c.point, nullptr), c.ratio, 1e-4f);
    }
}

TEST_F(MovementTest, ABlendedBrickKeepsItsRatioAndOffsetAsThePointsMove)
{
    CLayeredSprite *a = nullptr, *b = nullptr, *plain = nullptr, *turning = nullptr, *beyond = nullptr,
                   *single = nullptr;
    Brick(CFPoint(100, 100), "A", &a);
    Brick(CFPoint(300, 100), "B", &b);
    auto* blend = Attach(Blend(Named("A"), Named("B")), Brick(CFPoint(150, 130), nullptr, &plain));
    auto* rotating = Attach(Blend(Named("A"), Named("B"), true), Brick(CFPoint(150, 130), nullptr, &turning));
    // This brick stands beyond point 2, so its ratio is held at 1 and its offset is (50, 30) from
    // that point.
    auto* past = Attach(Blend(Named("A"), Named("B")), Brick(CFPoint(350, 130), nullptr, &beyond));
    // Both points are the same brick, so there is no line to project on and the brick just keeps
    // its offset of (20, -10).
    auto* same = Attach(Blend(Named("A"), Named("A")), Brick(CFPoint(120, 90), nullptr, &single));
    EXPECT_FLOAT_EQ(blend->m_BlendRatio, 0.25f);
    // The blend point is (150, 100), a quarter of the way from A to B, and the brick stands 30
    // pixels below it.
    EXPECT_EQ(blend->m_Offset, CFPoint(0, 30));
    EXPECT_FLOAT_EQ(past->m_BlendRatio, 1.0f);
    EXPECT_TRUE(same->m_SamePoints);

    // The line now runs from 100 to 500, so a quarter of it lies at 200. Its angle has not
    // changed, which is why the turning brick ends where the plain one does.
    b->SetPosition(CFPoint(500, 100));
    // The casts give the list one element type, without which the loop could not deduce it.
    // Following has no end, so the updates report not done.
    for (CBrickPlugIn* plugIn : {(CBrickPlugIn*)blend, (CBrickPlugIn*)rotating, (CBrickPlugIn*)past})
        EXPECT_FALSE(UpdateOnce(plugIn));
    ExpectAt(plain, 200, 130);
    ExpectAt(turning, 200, 130);
    ExpectAt(beyond, 550, 130);  // its offset from point 2

    // B swings round A to straight below it: the rotating brick's offset turns with the line.
    b->SetPosition(CFPoint(100, 300));
    // The blend point is now (100, 150). The plain brick adds its offset (0, 30) unchanged, while
    // the turning one has it rotated by a quarter turn to (-30, 0).
    UpdateOnce(blend);
    UpdateOnce(rotating);
    ExpectAt(plain, 100, 180);
    ExpectAt(turning, 70, 150);

    // A alone decides here: (140, 60) plus the offset (20, -10) gives (160, 50).
    a->SetPosition(CFPoint(140, 60));
    UpdateOnce(same);
    ExpectAt(single, 160, 50);
}

TEST_F(MovementTest, ASpringKeepsItsDistancesAndRelaxesInFortyShrinkingSteps)
{
    CLayeredSprite *anchor = nullptr, *other = nullptr, *weight = nullptr, *pair = nullptr;
    Brick(CFPoint(100, 100), "Anchor", &anchor);
    Brick(CFPoint(300, 100), "Other", &other);
    auto* rod = new CBrickPlugInSpring;
    // The array property is found through its count member. AddItem lengthens the array of the
    // given object and returns the address of the new slot, into which the point is then stored.
    CPropertyArrayProperty* list = static_cast<CPropertyArrayProperty*>(
        CBrickPlugInSpring::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSpring::m_NumPoints));
    *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(rod))) = Named("Anchor");
    Attach(rod, Brick(CFPoint(150, 100), nullptr, &weight));
    // Stops the test before the next line reads an entry that does not exist.
    ASSERT_EQ(rod->m_RestLengths.size(), 1u);
    EXPECT_FLOAT_EQ(rod->m_RestLengths[0], 50.0f);

    // A jump of 100: the first pass covers 40, the next ones the rest, all in one update.
    anchor->SetPosition(CFPoint(250, 100));
    EXPECT_FALSE(UpdateOnce(rod));
    // The weight stood 50 right of the anchor and now stands 100 left of it. A spring keeps a
    // distance, not a side, so the weight moves just 50 nearer, from 150 to 200, in passes of 40
    // and 10.
    ExpectAt(weight, 200, 100);
    // A jump of 1000: forty passes of 40, 39 ... 1 cover 820 pixels; the next update finishes.
    anchor->SetPosition(CFPoint(1250, 100));
    UpdateOnce(rod);
    // From 200 the weight would have to move 1000 to be 50 away again. The passes add up to 40 +
    // 39 + ... + 1 = 820, so it gets as far as 1020.
    ExpectAt(weight, 1020, 100);
    UpdateOnce(rod);
    // The remaining 180 pixels fit into one update and end at 1200, again 50 short of the anchor.
    ExpectAt(weight, 1200, 100);

    // Two points: both distances kept where they can be.
    auto* two = new CBrickPlugInSpring;
    // The property belongs to the class and the object is passed in with each call, so the list
    // found for the first spring serves this one too.
    for (const char* name : {"Anchor", "Other"})
        *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(two))) = Named(name);
    // Must come before Attach, which takes the rest lengths. From (200, 200) both points are then
    // the same distance away, the square root of 100² + 100², about 141.4.
    anchor->SetPosition(CFPoint(100, 100));
    Attach(two, Brick(CFPoint(200, 200), nullptr, &pair));
    // The points are now 220 apart, less than twice 141.4, so a place with both distances still
    // exists, near (210, 189).
    other->SetPosition(CFPoint(320, 100));
    UpdateOnce(two);
    const float toAnchor = (pair->m_Position - anchor->m_Position).GetLength();
    const float toOther = (pair->m_Position - other->m_Position).GetLength();
    // The passes approach that place step by step, hence the wider tolerance.
    EXPECT_NEAR(toAnchor, std::sqrt(20000.0f), 0.2f);
    EXPECT_NEAR(toOther, std::sqrt(20000.0f), 0.2f);
}

TEST_F(MovementTest, MissingAndUnfoundPointsLeaveTheBrickWhereItStandsAndLaterPointsDoNotMakeItJump)
{
    CLayeredSprite* sprite = nullptr;
    CTestBrick* brick = Brick(CFPoint(200, 200), nullptr, &sprite);
    // Neither point can be used: no brick is called "A" in this test and the second point is null.
    auto* emptyBlend = Attach(Blend(Named("A"), nullptr), brick);
    auto* unfound = Attach(Blend(Named("Later"), Absolute(400, 200)), brick);
    auto* spring = new CBrickPlugInSpring;
    CPropertyArrayProperty* list = static_cast<CPropertyArrayProperty*>(
        CBrickPlugInSpring::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSpring::m_NumPoints));
    // The slot is left null on purpose; the spring must pass over it and still handle the entry
    // that follows.
    list->AddItem(AsInstanceData(spring));  // an empty entry
    *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(spring))) = Named("Later");
    Attach(spring, brick);
    auto* between = Attach(Between(nullptr, Absolute(300, 200), 1.0f, -2.0f, 20.0f, 0), brick);
    auto* to = Attach(new CBrickPlugInMoveToPoint, brick);
    // The end point is taken away after the restart, so the update itself has to cope with the
    // null.
    delete to->m_pEndPoint;
    to->m_pEndPoint = nullptr;
    auto* constant = Attach(new CBrickPlugInMoveToPointAtConstantSpeed, brick);
    auto* away = Attach(new CBrickPlugInMoveAwayFromPointAtConstantSpeed, brick);  // names nobody
    // All seven plug-ins act on the same brick in turn, so any one that moves it spoils the shared
    // position.
    for (int update = 0; update < 10; ++update)
        for (CBrickPlugIn* plugIn :
             std::initializer_list<CBrickPlugIn*>{emptyBlend, unfound, spring, between, to, constant, away})
            UpdateOnce(plugIn);
    // With a tolerance of 0 even a small drift over the ten rounds would be seen.
    ExpectAt(sprite, 200, 200, 0.0f);

    // The named brick appears: the blend and the spring take their references there, no jump.
    Brick(CFPoint(100, 200), "Later");
    // The line now runs from (100, 200) to (400, 200). The brick at 200 is a third of the way
    // along, so that becomes its ratio, with no offset left over.
    UpdateOnce(unfound);
    UpdateOnce(spring);
    ExpectAt(sprite, 200, 200, 0.0f);
    EXPECT_FLOAT_EQ(unfound->m_BlendRatio, 1.0f / 3.0f);
}

// ======================================================================================
// Move between points
// ======================================================================================

TEST_F(MovementTest, AtEndStopsOnTheEndReachedAndLegCountsStopWithTheRemainder)
{
    // One leg lasts 1 second, or 60 updates. Stop -1 ends on point 2 after one leg, 2 legs lead
    // there and back to point 1, and half a leg ends midway at 200.
    struct CCase {
        float m_Stop;
        CFPoint m_End;
    } cases[] = {{-1.0f, {300, 200}}, {2.0f, {100, 200}}, {0.5f, {200, 200}}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Stop);
        CLayeredSprite* sprite = nullptr;
        // The brick stands off the line, yet start type 2 makes it run from point 1 exactly, so
        // the end positions do not depend on where it was put.
        auto* between = Attach(Between(Absolute(100, 200), Absolute(300, 200), 1.0f, c.m_Stop, 0.0f, 2),
                               Brick(CFPoint(150, 260), nullptr, &sprite));
        int done = 0;
        CFPoint before;
        // The upper limit ends the test when a plug-in is never done; done then stays 0 and the
        // comparison below fails.
        for (int update = 1; update <= 400 && !done; ++update) {
            before = sprite->m_Position;
            if (UpdateOnce(between))
                done = update;
        }
        // A positive stop is a number of legs, so 0.5 means 30 updates and 2 means 120. The
        // negative value stands for stopping at the end, after a single leg.
        const int legUpdates = c.m_Stop > 0.0f ? int(std::lround(60.0f * c.m_Stop)) : 60;
        EXPECT_NEAR(done, legUpdates, 1);
        ExpectAt(sprite, c.m_End.x, c.m_End.y, 0.01f);
        // The last update moved only by the remainder: never more than one update's step.
        EXPECT_LE((sprite->m_Position - before).GetLength(), 200.0f / 60.0f + 0.01f);
        // A finished move must go on reporting done and must not set out on another leg.
        for (int later = 0; later < 3; ++later) {
            EXPECT_TRUE(UpdateOnce(between));
            ExpectAt(sprite, c.m_End.x, c.m_End.y, 0.01f);
        }
    }
}

TEST_F(MovementTest, EaseZeroIsLinearAndAHundredAlwaysAcceleratesOrDecelerates)
{
    for (float ease : {0.0f, 20.0f, 100.0f}) {
        SCOPED_TRACE(ease);
        CLayeredSprite* sprite = nullptr;
        auto* between = Attach(Between(Absolute(100, 200), Absolute(400, 200), 1.0f, -1.0f, ease, 2),
                               Brick(CFPoint(0, 0), nullptr, &sprite));
        // This update brings the brick from (0, 0) onto the line. It is left out of the steps,
        // because the jump would look like a huge one.
        UpdateOnce(between);
        std::vector<float> steps;
        float last = sprite->m_Position.x;
        // Together with the first update this makes 59, one short of the full leg of 60, so no
        // step is cut off at the end.
        for (int update = 0; update < 58; ++update) {
            UpdateOnce(between);
            steps.push_back(sprite->m_Position.x - last);
            last = sprite->m_Position.x;
        }
        const float linear = 300.0f / 60.0f;
        // Entry i is the step of update i + 2, so these are updates 3 and 30: shortly after the
        // start and at the middle of the leg.
        const float early = steps[1], middle = steps[28];
        if (ease == 0.0f) {
            for (float step : steps)
                EXPECT_NEAR(step, linear, 0.01f);
        } else if (ease == 20.0f) {
            EXPECT_LT(early, linear);
            // Update 22 is more than a third of the way through the leg; with an ease of 20 the
            // speeding up is over by then.
            EXPECT_NEAR(steps[20], middle, 0.01f);  // the constant stretch
        } else {
            EXPECT_LT(early, 0.3f * middle);
            // With no constant stretch the top speed must be well above the average of 5 pixels
            // per update to cover the same leg in the same time.
            EXPECT_GT(middle, 1.4f * linear);  // all the way up to the middle, then down
            EXPECT_GT(steps[20], steps[5]);
            // Update 52 moves less than update 37, so the second half slows down.
            EXPECT_LT(steps[50], steps[35]);
        }
    }
}

TEST_F(MovementTest, StartTypesPlaceTheBrickAlongTheLineInStepOrOnPointOne)
{
    // Type 0 projects the brick on the line, giving progress 0.5 and an offset straight up. Type 1
    // starts at progress 0 and keeps the whole distance from point 1. Type 2 drops the offset. The
    // first two thus reach the same first position, 203.33, in different ways.
    struct CCase {
        unsigned int m_Type;
        float m_Progress;
        CFPoint m_Offset;
        CFPoint m_FirstPosition;  // after one update (ease 0, 1 s per leg, 200 pixels)
    } cases[] = {
        {0, 0.5f, {0, -30}, {200.0f + 200.0f / 60.0f, 170}},
        {1, 0.0f, {100, -30}, {200.0f + 200.0f / 60.0f, 170}},
        {2, 0.0f, {0, 0}, {100.0f + 200.0f / 60.0f, 200}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Type);
        CLayeredSprite* sprite = nullptr;
        auto* between = Attach(Between(Absolute(100, 200), Absolute(300, 200), 1.0f, -2.0f, 0.0f, c.m_Type),
                               Brick(CFPoint(200, 170), nullptr, &sprite));
        EXPECT_FLOAT_EQ(between->m_Progress, c.m_Progress);
        EXPECT_EQ(between->m_Offset, c.m_Offset);
        EXPECT_FLOAT_EQ(between->m_LegLength, 200.0f);
        UpdateOnce(between);
        ExpectAt(sprite, c.m_FirstPosition.x, c.m_FirstPosition.y, 0.01f);
    }
}

TEST_F(MovementTest, AMovingPointTwoIsFollowedAndTheSpeedStrategiesGiveTheirLegTimes)
{
    CLayeredSprite *target = nullptr, *sprite = nullptr;
    Brick(CFPoint(300, 200), "Target", &target);
    auto* between = Attach(Between(Absolute(100, 200), Named("Target"), 1.0f, -2.0f, 0.0f, 2),
                           Brick(CFPoint(100, 200), nullptr, &sprite));
    for (int update = 0; update < 30; ++update)
        UpdateOnce(between);
    // Thirty updates are half of the 1 second leg, and half of 200 pixels from 100 is 200.
    ExpectAt(sprite, 200, 200, 0.05f);
    target->SetPosition(CFPoint(300, 400));
    UpdateOnce(between);
    const float progress = between->m_Progress;
    // Progress is kept as a share of the leg, so the brick is at once on the new line to (300,
    // 400). The share is read from the plug-in after the update, so the test need not work it out.
    ExpectAt(sprite, 100.0f + 200.0f * progress, 200.0f + 200.0f * progress, 0.01f);

    CSecondsPerLegMoveBetweenPointsSpeed seconds;
    CPixelsPerSecondMoveBetweenPointsSpeed pixels;
    CLegsPerSecondsMoveBetweenPointsSpeed legs;
    seconds.m_Speed = 3.0f;
    pixels.m_Speed = 50.0f;
    legs.m_Speed = 0.25f;
    EXPECT_FLOAT_EQ(seconds.GetSecondsPerLeg(between), 3.0f);
    // 200 / 50 = 4. The line is about 283 pixels long since the target moved, but the leg length
    // is not measured again between restarts.
    EXPECT_FLOAT_EQ(pixels.GetSecondsPerLeg(between), 4.0f);  // 200 pixels at the last restart
    // A quarter of a leg per second makes 1 / 0.25 = 4 seconds for a whole one.
    EXPECT_FLOAT_EQ(legs.GetSecondsPerLeg(between), 4.0f);
    legs.m_Speed = 0.0f;
    // Zero legs per second would mean a division by zero; the answer is 0 instead.
    EXPECT_FLOAT_EQ(legs.GetSecondsPerLeg(between), 0.0f);
    between->m_LegLength = 0.0f;
    // A leg without length would take no time at all, so a small positive time is returned in its
    // place.
    EXPECT_FLOAT_EQ(pixels.GetSecondsPerLeg(between), 0.0001f);

    // Zero seconds per leg runs as 0.0001 s without touching the stored speed.
    auto* fast = Attach(Between(Absolute(100, 200), Absolute(300, 200), 0.0f, -2.0f, 20.0f, 2),
                        Brick(CFPoint(100, 200), nullptr, &sprite));
    // At 0.0001 seconds per leg one update spans more than 160 legs. The position must still be a
    // finite number between the two points.
    for (int update = 0; update < 5; ++update)
        UpdateOnce(fast);
    EXPECT_TRUE(std::isfinite(sprite->m_Position.x));
    EXPECT_GE(sprite->m_Position.x, 100.0f);
    EXPECT_LE(sprite->m_Position.x, 300.0f);
    // The smallest time is applied while running; writing it back would change what the object
    // saves.
    EXPECT_EQ(static_cast<CSecondsPerLegMoveBetweenPointsSpeed*>(fast->m_pSpeed)->m_Speed, 0.0f);
}

// ======================================================================================
// Move to, away from, in a direction
// ======================================================================================

TEST_F(MovementTest, MoveToPointIsDoneInTheUpdateThatReachesTheEndAndOnEveryLaterOne)
{
    CLayeredSprite* sprite = nullptr;
    CTestBrick* brick = Brick(CFPoint(100, 100), nullptr, &sprite);
    auto* to = new CBrickPlugInMoveToPoint;
    // The defaults matter here: the end lies 100 pixels to the right, and the move takes 2
    // seconds, hence about 120 updates.
    to->ResetToDefault();
    Attach(to, brick);
    int done = 0;
    for (int update = 1; update <= 200 && !done; ++update)
        if (UpdateOnce(to))
            done = update;
    EXPECT_NEAR(done, 120, 1);
    ExpectAt(sprite, 200, 100);  // 100 pixels right of the start
    EXPECT_TRUE(UpdateOnce(to));
    ExpectAt(sprite, 200, 100);

    // A time of 0 runs as 0.0001 s: done at once, the stored time untouched.
    to->m_TimeToComplete = 0.0f;
    // Put back first, so that standing on (200, 100) afterwards proves a new move and is not left
    // over from the former one.
    sprite->SetPosition(CFPoint(100, 100));
    Restart(to);
    EXPECT_TRUE(UpdateOnce(to));
    ExpectAt(sprite, 200, 100);
    // The short replacement time must not find its way into the stored field.
    EXPECT_EQ(to->m_TimeToComplete, 0.0f);
}

TEST_F(MovementTest, AConstantSpeedMoveStopsAtABrickAheadAndIsNeverDoneWhileBlocked)
{
    // The same scene runs twice, and the setting for passing through bricks is the sole
    // difference.
    for (bool through : {false, true}) {
        SCOPED_TRACE(through);
        auto* mover = new CTestBoxBrick;
        CLayeredSprite* sprite = AddBrick(mover, CFPoint(200, 300));
        auto* blocker = new CTestBoxBrick;
        CLayeredSprite* wall = AddBrick(blocker, CFPoint(250, 300));
        auto* walk = new CBrickPlugInMoveToPointAtConstantSpeed;
        walk->ResetToDefault();  // 100 pixels right, at 20 pixels per second
        // 60 pixels per second is 1 pixel per update, so the 100 pixels take 100 updates and the
        // arrival is reported in the next.
        walk->m_Speed = 60.0f;
        walk->m_CanMoveThroughOtherBricks = through;
        Attach(walk, mover);
        int done = 0;
        for (int update = 1; update <= 300 && !done; ++update)
            if (UpdateOnce(walk))
                done = update;
        if (through) {
            EXPECT_EQ(done, 101);  // one update after arriving
            ExpectAt(sprite, 300, 300);
        } else {
            // Being blocked is not being done: the plug-in keeps trying through all 300 updates.
            EXPECT_EQ(done, 0);
            EXPECT_LT(sprite->m_Position.x, 211.0f);
            // The lower bound shows that the mover does walk up to the wall. It stops with the two
            // centres about 40 pixels apart.
            EXPECT_GE(sprite->m_Position.x, 208.0f);
            ExpectAt(wall, 250, 300, 0.0f);
        }
        // Without this the second round would put its bricks on top of the first pair, and the old
        // wall could be in the way as well.
        wall->MarkForDeletion();
        sprite->MarkForDeletion();
    }
}

TEST_F(MovementTest, MovingAwayEndsAtTheDesiredDistanceOrTheBudgetAndStandsStillOnThePoint)
{
    Brick(CFPoint(100, 100), "Avoid");
    // A desired distance of 0 sets no goal and a maximum of 0 sets no budget, so with both at 0
    // the move goes on for good. At 50 pixels per second 150 pixels take 180 updates and a budget
    // of 25 takes 30.
    struct CCase {
        CFPoint m_Start;
        float m_Desired, m_Maximum;
        int m_DoneAt;  // 0: never within 1000 updates
        CFPoint m_End;
    } cases[] = {
        {{400, 100}, 200.0f, 0.0f, 1, {400, 100}},    // already farther: done at once, not moved
        {{150, 100}, 200.0f, 0.0f, 180, {300, 100}},  // 150 pixels at 50 per second
        {{100, 150}, 0.0f, 25.0f, 30, {100, 175}},    // "Infinite", a budget of 25
        {{150, 100}, 0.0f, 0.0f, 0, {150.0f + 50.0f * 1000.0f / 60.0f, 100}},  // never
        {{100, 100}, 200.0f, 0.0f, 0, {100, 100}},                             // on the point: no way leads away
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Start.x << "," << c.m_Start.y << " " << c.m_Desired);
        CLayeredSprite* sprite = nullptr;
        auto* away = new CBrickPlugInMoveAwayFromPointAtConstantSpeed;
        away->ResetToDefault();
        // The default point made by the reset is deleted before its pointer is replaced.
        delete away->m_pPointToAvoid;
        away->m_pPointToAvoid = Named("Avoid");
        away->m_DesiredDistance = c.m_Desired;
        away->m_MaximumMovement = c.m_Maximum;
        Attach(away, Brick(c.m_Start, nullptr, &sprite));
        int done = 0;
        for (int update = 1; update <= 1000 && !done; ++update)
            if (UpdateOnce(away))
                done = update;
        // Where an end is expected, rounding may shift it by one update. Where none is expected,
        // done must be exactly 0, so no leeway is given.
        EXPECT_NEAR(done, c.m_DoneAt, c.m_DoneAt ? 1 : 0);
        ExpectAt(sprite, c.m_End.x, c.m_End.y, 0.05f);
        // On the point itself the way out has length 0, and dividing by that to get a direction
        // would give values that are not numbers.
        EXPECT_TRUE(std::isfinite(sprite->m_Position.x) && std::isfinite(sprite->m_Position.y));
    }
}

TEST_F(MovementTest, MovingInADirectionStopsAfterItsDistanceWithAShortLastStep)
{
    // 90 pixels per second make 1.5 per update. Screen y grows downwards, so 90 degrees points
    // down and 270 up.
    struct CCase {
        float m_Angle;
        CFPoint m_Step;
    } cases[] = {{90.0f, {0, 1.5f}}, {0.0f, {1.5f, 0}}, {180.0f, {-1.5f, 0}}, {270.0f, {0, -1.5f}}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Angle);
        CLayeredSprite* sprite = nullptr;
        auto* direction = new CBrickPlugInMoveInDirection;
        direction->ResetToDefault();
        // Each default expression is deleted before a constant takes its place, and all three are
        // set before Attach restarts the plug-in.
        delete direction->m_pSpeed;
        direction->m_pSpeed = new CExpressionNumber(90.0f);
        delete direction->m_pAngle;
        direction->m_pAngle = new CExpressionNumber(c.m_Angle);
        delete direction->m_pStopAfter;
        direction->m_pStopAfter = new CExpressionNumber(100.0f);
        Attach(direction, Brick(CFPoint(300, 300), nullptr, &sprite));
        // 66 steps of 1.5 cover 99 of the 100 pixels, so none of them may be shortened or report
        // done.
        for (int update = 1; update <= 66; ++update) {
            const CFPoint before = sprite->m_Position;
            ASSERT_FALSE(UpdateOnce(direction)) << update;
            EXPECT_NEAR(sprite->m_Position.x - before.x, c.m_Step.x, 1e-3f);
            EXPECT_NEAR(sprite->m_Position.y - before.y, c.m_Step.y, 1e-3f);
        }
        EXPECT_TRUE(UpdateOnce(direction));  // update 67: the remaining pixel
        // Dividing the step by its length 1.5 gives the unit direction, which is then taken 100
        // times.
        ExpectAt(sprite, 300.0f + c.m_Step.x / 1.5f * 100.0f, 300.0f + c.m_Step.y / 1.5f * 100.0f, 0.01f);
        const CFPoint end = sprite->m_Position;
        EXPECT_TRUE(UpdateOnce(direction));
        // Compared without tolerance: once the distance is used up, a further update must not move
        // the brick at all.
        EXPECT_EQ(sprite->m_Position, end);
    }
}

// ======================================================================================
// Text forms
// ======================================================================================

TEST(MovementTextForms, EachKindReadsItsTextBackAndTheOldLegKeysMakeASecondsSpeed)
{
    for (CClassInfo* record : {CBrickPlugInBlendPositions::SGetClassInfo(), CBrickPlugInSpring::SGetClassInfo(),
                               CBrickPlugInMoveBetweenPoints::SGetClassInfo(), CBrickPlugInMoveToPoint::SGetClassInfo(),
                               CBrickPlugInMoveToPointAtConstantSpeed::SGetClassInfo(),
                               CBrickPlugInMoveAwayFromPointAtConstantSpeed::SGetClassInfo(),
                               CBrickPlugInMoveInDirection::SGetClassInfo()}) {
        SCOPED_TRACE(record->GetClassName());
        std::unique_ptr<CObject> object(record->New(__FILE__, __LINE__));
        object->ResetToDefault();
        // This kind gets settings other than its defaults, so that the names for its stop and
        // start values and another speed class go through the text too.
        if (auto* between = TemplateSafeCast<CBrickPlugInMoveBetweenPoints>(object.get())) {
            between->m_Stop = float(CBrickPlugInMoveBetweenPoints::eStopAtEnd);
            between->m_StartType = CBrickPlugInMoveBetweenPoints::eStartFromPoint1;
            delete between->m_pSpeed;
            between->m_pSpeed = new CPixelsPerSecondMoveBetweenPointsSpeed;
            // The new speed object was made after the reset of its owner, so it needs its own.
            between->m_pSpeed->ResetToDefault();
        }
        const std::string text = WriteTextToMemory(*object);
        std::unique_ptr<CObject> read = LoadText(text);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(WriteTextToMemory(*read), text);
        // Equal texts alone could hide a field that is not written; the objects themselves are
        // therefore compared as well.
        EXPECT_TRUE(read->IsSame(object.get()));
    }

    for (const char* key : {"Time To Compleat One Leg", "time to complete one leg"}) {
        SCOPED_TRACE(key);
        std::unique_ptr<CObject> read = LoadText(std::string("CBrickPlugInMoveBetweenPoints\r\n{\r\n\t") + key +
                                                 "=3\r\n\tStart Type=No Such Start\r\n}\r\n");
        auto* between = TemplateSafeCast<CBrickPlugInMoveBetweenPoints>(read.get());
        ASSERT_NE(between, nullptr);
        // The old key held a bare number, and reading it must leave a whole speed object that
        // carries this number as seconds per leg.
        auto* speed = TemplateSafeCast<CSecondsPerLegMoveBetweenPointsSpeed>(between->m_pSpeed);
        ASSERT_NE(speed, nullptr);
        EXPECT_FLOAT_EQ(speed->m_Speed, 3.0f);
        EXPECT_EQ(between->m_StartType, 0u);  // a name the list lacks reads as its first item
    }
}

// ======================================================================================
// Editor overlays
// ======================================================================================

TEST_F(MovementTest, OverlaysMarkThePointsAndTheWayInSelectionColours)
{
    const CColor red(255, 100, 100, 255), blue(100, 100, 255, 255), green(100, 255, 100, 255),
        white(255, 255, 255, 255), black(0, 0, 0, 255);
    Brick(CFPoint(100, 100), "A");
    Brick(CFPoint(300, 100), "B");
    // All plug-ins below are attached to this one brick. They are drawn but not updated, so it
    // stays at (150, 130) throughout.
    CTestBrick* brick = Brick(CFPoint(150, 130));
    const CFPoint at(150, 130);

    {  // blend: both points, the green line, the blend point and the line to the brick
        CRecordingFrame frame;
        Draw(Attach(Blend(Named("A"), Named("B")), brick), &frame);
        // A lower bound is used because the circle may be drawn with any number of segments from
        // ten up.
        EXPECT_GE(CircleSegments(frame, CFPoint(100, 100), 2.0f, red), 10);
        EXPECT_GE(CircleSegments(frame, CFPoint(300, 100), 2.0f, blue), 10);
        // The blend point is a quarter of the way from A to B, right above the brick.
        EXPECT_GE(CircleSegments(frame, CFPoint(150, 100), 2.0f, green), 10);
        EXPECT_TRUE(HasLine(frame, CFPoint(100, 100), CFPoint(300, 100), green));
        EXPECT_TRUE(HasLine(frame, CFPoint(150, 100), at, green));
        CRecordingFrame unselected;
        Draw(m_PlugIns.back().get(), &unselected, false);
        // Without a selection the blend draws no lines at all, unlike the move between points
        // further down, which still draws its lines in black.
        EXPECT_TRUE(unselected.m_FloatLines.empty());
    }
    {  // spring: a circle at each point and a line to the brick
        auto* spring = new CBrickPlugInSpring;
        CPropertyArrayProperty* list = static_cast<CPropertyArrayProperty*>(
            CBrickPlugInSpring::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSpring::m_NumPoints));
        for (const char* name : {"A", "B"})
            *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(spring))) = Named(name);
        CRecordingFrame frame;
        Draw(Attach(spring, brick), &frame);
        EXPECT_GE(CircleSegments(frame, CFPoint(100, 100), 2.0f, green), 10);
        EXPECT_GE(CircleSegments(frame, CFPoint(300, 100), 2.0f, green), 10);
        EXPECT_TRUE(HasLine(frame, CFPoint(300, 100), at, green));
    }
    {  // between points, unselected: every colour scaled by 0
        CRecordingFrame frame;
        Draw(Attach(Between(Named("A"), Named("B"), 1.0f, -2.0f, 20.0f, 0), brick), &frame, false);
        // Scaling by 0 takes the colour parts to 0 but leaves alpha at 255, so the shapes are
        // still there to be found.
        EXPECT_GE(CircleSegments(frame, CFPoint(100, 100), 2.0f, black), 10);
        EXPECT_TRUE(HasLine(frame, CFPoint(100, 100), CFPoint(300, 100), black));
        CRecordingFrame selected;
        // The same plug-in drawn as selected must show its real colours again, without a new
        // restart.
        Draw(m_PlugIns.back().get(), &selected);
        EXPECT_GE(CircleSegments(selected, CFPoint(300, 100), 2.0f, blue), 10);
    }
    for (float radius : {2.0f, 4.0f}) {  // to a point, eased (2) and at constant speed (4)
        CRecordingFrame frame;
        // The casts give both branches of the conditional one common type, which the two classes
        // do not have by themselves.
        CBrickPlugIn* plugIn = radius == 2.0f ? (CBrickPlugIn*)new CBrickPlugInMoveToPoint
                                              : (CBrickPlugIn*)new CBrickPlugInMoveToPointAtConstantSpeed;
        plugIn->ResetToDefault();
        Draw(Attach(plugIn, brick), &frame);
        // The default end point is 100 pixels to the right at the same height, measured from the
        // brick's start position.
        const CFPoint end(brick->GetStartPositionInScreenSpace().x + 100.0f, 130.0f);
        EXPECT_GE(CircleSegments(frame, at, radius, red), 10);
        EXPECT_GE(CircleSegments(frame, end, radius, blue), 10);
        EXPECT_TRUE(HasLine(frame, at, end, green));
    }
    {  // away: the point, the brick, the desired point and the budget's end
        auto* away = new CBrickPlugInMoveAwayFromPointAtConstantSpeed;
        away->ResetToDefault();
        delete away->m_pPointToAvoid;
        away->m_pPointToAvoid = Named("A");  // (100, 100): the brick lies 50 right, 30 down
        away->m_MaximumMovement = 50.0f;
        CRecordingFrame frame;
        Draw(Attach(away, brick), &frame);
        // The unit vector from A to the brick: the length of (50, 30) is the square root of 2500 +
        // 900 = 3400.
        const CFPoint direction(50.0f / std::sqrt(3400.0f), 30.0f / std::sqrt(3400.0f));
        // The desired distance is not set above, so the default of 200 applies. It counts from the
        // point to avoid, whereas the budget below counts from the brick.
        const CFPoint desired = CFPoint(100, 100) + direction * 200.0f;
        const CFPoint budget = at + direction * 50.0f;
        EXPECT_GE(CircleSegments(frame, CFPoint(100, 100), 4.0f, white), 10);
        EXPECT_GE(CircleSegments(frame, at, 4.0f, green), 10);
        EXPECT_GE(CircleSegments(frame, desired, 4.0f, blue), 10);
        EXPECT_GE(CircleSegments(frame, budget, 4.0f, red), 10);
        EXPECT_TRUE(HasLine(frame, at, budget, green));
    }
    for (float stopAfter : {60.0f, 1000000.0f}) {  // direction: red to its stop, else a green 30
        auto* direction = new CBrickPlugInMoveInDirection;
        direction->ResetToDefault();
        delete direction->m_pStopAfter;
        direction->m_pStopAfter = new CExpressionNumber(stopAfter);
        CRecordingFrame frame;
        Draw(Attach(direction, brick), &frame);
        // This name hides the colour of the same name declared above, which is why the colour is
        // spelled out in the last check. The limit of 999 lies between the two distances of the
        // loop.
        const bool red = stopAfter < 999.0f;
        // The default angle points straight down, so only y changes: to 190 for a stop after 60
        // pixels and to 160 for the short line without a near stop.
        const CFPoint tip(150, 130.0f + (red ? 60.0f : 30.0f));
        EXPECT_TRUE(HasLine(frame, at, tip, red ? CColor(255, 100, 100, 255) : green));
    }
}
