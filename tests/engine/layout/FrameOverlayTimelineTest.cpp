// Timelines: channel values and easing, the parameters their children get, motion blur, the
// cache image, editor view and the search that marks buttons for proxy drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LayoutTestSupport.h"
#include "layout/FrameOverlayTimeline.h"

namespace {

// Builds timelines in memory and checks them in two ways: by asking a channel for its value at a
// given time, or by drawing and reading what a probe child recorded. The helpers append milestones
// and probes to a timeline's counted lists, and At() supplies parameters that hold little more
// than a time. Each probe keeps a growing list of its draws, so a test either clears that list or
// indexes past the earlier records. Drawing also needs a target frame, which the fixture creates
// anew for each test.
template <class TMilestone>
TMilestone* AddMilestone(CFrameOverlayTimeline* timeline, unsigned int CFrameOverlayTimeline::*count,
                         TMilestone** CFrameOverlayTimeline::*list, float seconds, unsigned int easing = 0)
{
    TMilestone* milestone = AppendToItemArray(timeline, count, list, NewItem<TMilestone>());
    // This is the length of the milestone's own step, counted from the end of the step before, not
    // a time on the clock: two milestones of 1.0 make an animation of 2.0 seconds.
    milestone->m_TimeToTransition = seconds;
    milestone->m_InterpolationType = easing;
    return milestone;
}

// The easing values used here are 0 for linear, 1 for a curve that starts fast (the square root of
// the elapsed part) and 2 for one that starts slowly (its square).
void AddOffset(CFrameOverlayTimeline* t, float seconds, CFPoint to, unsigned int easing = 0)
{
    AddMilestone(t, &CFrameOverlayTimeline::m_NumOffsetMilestones, &CFrameOverlayTimeline::m_OffsetMilestoneList,
                 seconds, easing)
        ->m_TargetOffset = to;
}

void AddOpacity(CFrameOverlayTimeline* t, float seconds, float to)
{
    AddMilestone(t, &CFrameOverlayTimeline::m_NumOpacityMilestones, &CFrameOverlayTimeline::m_OpacityMilestoneList,
                 seconds)
        ->m_TargetOpacity = to;
}

void AddRotation(CFrameOverlayTimeline* t, float seconds, float to)
{
    AddMilestone(t, &CFrameOverlayTimeline::m_NumRotationMilestones, &CFrameOverlayTimeline::m_RotationMilestoneList,
                 seconds)
        ->m_TargetRotation = to;
}

// The returned pointer is for looking at the records only; the tests do not delete it, since the
// timeline's list holds the probe.
CTestProbeOverlay* AddProbe(CFrameOverlayTimeline* t)
{
    return AppendToItemArray(t, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                             NewItem<CTestProbeOverlay>());
}

CFrameOverlay::CDrawParams At(float time)
{
    // No frame is set here. That is enough for the channel getters, but a test that goes on to
    // call Draw sets m_pFrame first.
    CFrameOverlay::CDrawParams params;
    params.m_Time = time;
    return params;
}

}  // namespace

class FrameOverlayTimelineTest : public CLayoutTest {
protected:
    void SetUp() override
    {
        CLayoutTest::SetUp();
        m_Target.reset(NewTarget(40, 30));
    }
    // Draws the timeline at the time with default parameters.
    void DrawAt(CFrameOverlayTimeline& timeline, float time, bool editorView = false)
    {
        // Parameters are new for each call, so anything that carries over from one draw to the
        // next, such as the cache, is held by the timeline itself.
        CFrameOverlay::CDrawParams params = At(time);
        params.m_pFrame = m_Target.get();
        params.m_bEditorView = editorView;
        timeline.Draw(&params);
    }
    std::unique_ptr<CFrame> m_Target;
};

TEST_F(FrameOverlayTimelineTest, ChannelsReachTheirMilestonesInTurnAndMarkTheTimeBetween)
{
    CFrameOverlayTimeline timeline;
    AddOffset(&timeline, 1.0f, CFPoint(100, 0));
    AddOffset(&timeline, 1.0f, CFPoint(100, 50));
    struct CCase {
        float m_Time;
        CFPoint m_Offset;
        bool m_Animating;
    };
    // At 1.0 the first target is reached exactly, but the second step begins there, so the flag is
    // still set. At 1.5 half of the second step has passed: from (100, 0) towards (100, 50) gives
    // (100, 25). At 2.5 the last target is held.
    const CCase cases[] = {{0.0f, {0, 0}, true},
                           {0.5f, {50, 0}, true},
                           {1.0f, {100, 0}, true},
                           {1.5f, {100, 25}, true},
                           {2.5f, {100, 50}, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Time);
        // The getter reports through the flag in the parameters, so each case starts with its own;
        // a flag left from an earlier time could hide a wrong result.
        CFrameOverlay::CDrawParams params = At(c.m_Time);
        EXPECT_EQ(timeline.GetOffset(&params), c.m_Offset);
        EXPECT_EQ(params.m_bIsAnimating, c.m_Animating);
    }
    EXPECT_FLOAT_EQ(timeline.GetTotalAnimationTime(), 2.0f);

    // Without milestones a channel holds its start value and never animates.
    CFrameOverlayTimeline still;
    still.m_InitialOffset = CFPoint(5, 0);
    CFrameOverlay::CDrawParams params = At(3.0f);
    EXPECT_EQ(still.GetOffset(&params), CFPoint(5, 0));
    EXPECT_FLOAT_EQ(still.GetScaleX(&params), 1.0f);
    // The same parameters went through both getters above, so this covers the offset and the scale
    // channel together.
    EXPECT_FALSE(params.m_bIsAnimating);
    EXPECT_FLOAT_EQ(still.GetTotalAnimationTime(), 0.0f);
}

TEST_F(FrameOverlayTimelineTest, EasingAndTheRotationsWrapBetweenMilestones)
{
    CFrameOverlayTimeline fast;
    AddOffset(&fast, 1.0f, CFPoint(1, 0), 1);
    CFrameOverlayTimeline slow;
    AddOffset(&slow, 1.0f, CFPoint(1, 0), 2);
    CFrameOverlay::CDrawParams half = At(0.5f);
    // The square root of 0.5 is about 0.7071, while the slow curve gives 0.5 x 0.5 = 0.25.
    EXPECT_NEAR(fast.GetOffset(&half).x, 0.70710678f, 1e-6f);
    EXPECT_FLOAT_EQ(slow.GetOffset(&half).x, 0.25f);

    CFrameOverlayTimeline turn;
    turn.m_InitialRotation = 350.0f;
    AddRotation(&turn, 1.0f, 370.0f);
    CFrameOverlay::CDrawParams inside = At(0.75f);
    // Three quarters of the way from 350 to 370 is 365, which wraps to 5. Once the last milestone
    // has passed, its target is returned as written, so 370 below stays 370.
    EXPECT_FLOAT_EQ(turn.GetRotationDegrees(&inside), 5.0f);
    CFrameOverlay::CDrawParams after = At(2.0f);
    EXPECT_FLOAT_EQ(turn.GetRotationDegrees(&after), 370.0f);
    // Far beyond one turn the angle still comes back into range at once.
    CFrameOverlayTimeline spin;
    // Halfway the angle is about -1.8e10, where neighbouring floats lie 2048 apart. Adding 360 at
    // a time in float would not change the value, so a wrap written as such a loop would never
    // end.
    AddRotation(&spin, 1.0f, -3.6e10f);
    CFrameOverlay::CDrawParams spinning = At(0.5f);
    const float angle = spin.GetRotationDegrees(&spinning);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
}

TEST_F(FrameOverlayTimelineTest, ChildrenGetTheChannelsAppliedToACopyOfTheParameters)
{
    CFrameOverlayTimeline timeline;
    timeline.m_InitialOffset = CFPoint(5, 0);
    timeline.m_InitialScaleX = 2.0f;
    timeline.m_InitialRotation = 30.0f;
    AddOpacity(&timeline, 1.0f, 0.0f);
    CTestProbeOverlay* probe = AddProbe(&timeline);

    CFrameOverlay::CDrawParams params = At(0.5f);
    params.m_pFrame = m_Target.get();
    params.m_Offset = CFPoint(1, 2);
    params.m_Scale = CFPoint(3, 3);
    params.m_RotationDegrees = 10.0f;
    timeline.Draw(&params);
    ASSERT_EQ(probe->m_Draws.size(), 1u);
    const CProbeDraw& drawn = probe->m_Draws[0];
    // The channels combine with the caller's values in different ways: offsets add, 1 + 5 and 2 +
    // 0, and scales multiply, 3 x 2 and 3 x 1.
    EXPECT_EQ(drawn.m_Offset, CFPoint(6, 2));
    EXPECT_EQ(drawn.m_Scale, CFPoint(6, 3));
    EXPECT_FLOAT_EQ(drawn.m_Rotation, 30.0f);  // replaces, does not add
    // The opacity runs from 1 to 0 in one second, so it is 0.5 here. It is the only channel with a
    // milestone and therefore the one that sets the animating flag below.
    EXPECT_FLOAT_EQ(drawn.m_Opacity, 0.5f);
    EXPECT_TRUE(drawn.m_IsAnimating);
    // The caller's parameters are untouched.
    EXPECT_FALSE(params.m_bIsAnimating);
    EXPECT_EQ(params.m_Offset, CFPoint(1, 2));

    // In editor view the children get the parameters unanimated.
    CFrameOverlay::CDrawParams editor = At(0.5f);
    editor.m_pFrame = m_Target.get();
    editor.m_bEditorView = true;
    timeline.Draw(&editor);
    // Not even the start values apply: the initial offset of (5, 0) is missing too. Index 1 is the
    // second draw, as the records were not cleared.
    EXPECT_EQ(probe->m_Draws[1].m_Offset, CFPoint(0, 0));
    EXPECT_FLOAT_EQ(probe->m_Draws[1].m_Opacity, 1.0f);
    EXPECT_FALSE(probe->m_Draws[1].m_IsAnimating);
}

TEST_F(FrameOverlayTimelineTest, OpacityMultipliesWithTheDocumentsButNotWithTheChildsOwn)
{
    CFrameOverlayOptions document;
    CFrameOverlayTimeline* outer =
        static_cast<CFrameOverlayTimeline*>(AddOverlay(&document, NewItem<CFrameOverlayTimeline>()));
    outer->m_InitialOpacity = 0.5f;
    CFrameOverlayTimeline* inner =
        AppendToItemArray(outer, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                          NewItem<CFrameOverlayTimeline>());
    inner->m_Opacity = 0.5f;  // only the document's pass applies an item's own opacity
    CTestProbeOverlay* probe = AddProbe(inner);
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = m_Target.get();
    params.m_Opacity = 0.8f;
    document.ApplyToFrame(&params);
    ASSERT_EQ(probe->m_Draws.size(), 1u);
    // 0.8 from the caller times 0.5 from the outer channel is 0.4. If the inner timeline's own
    // opacity counted as well, the result would be 0.2.
    EXPECT_FLOAT_EQ(probe->m_Draws[0].m_Opacity, 0.4f);
}

TEST_F(FrameOverlayTimelineTest, MotionBlurDrawsFadingGhostsBackToTimeZeroBoundedInNumber)
{
    CFrameOverlayTimeline timeline;
    timeline.m_bUseMotionBlur = true;
    // The animation lasts far longer than the times drawn below, so no ghost is dropped for lying
    // past its end.
    AddOffset(&timeline, 100.0f, CFPoint(100, 0));
    CTestProbeOverlay* probe = AddProbe(&timeline);

    DrawAt(timeline, 0.0f);
    ASSERT_EQ(probe->m_Draws.size(), 1u);  // the next ghost would lie before time 0
    EXPECT_FLOAT_EQ(probe->m_Draws[0].m_Opacity, 1.0f);

    probe->m_Draws.clear();
    CFrameOverlay::CDrawParams params = At(10.0f);
    params.m_pFrame = m_Target.get();
    timeline.Draw(&params);
    // The ghosts are drawn at earlier times, yet the caller must find its own time unchanged
    // afterwards.
    EXPECT_FLOAT_EQ(params.m_Time, 10.0f);
    // Each ghost has 0.8 of the weight before it, starting from 0.5. The eighteenth has about
    // 0.0113 and a nineteenth would have 0.009, so the row ends between these two.
    ASSERT_EQ(probe->m_Draws.size(), 19u);  // the current state and 18 ghosts
    EXPECT_FLOAT_EQ(probe->m_Draws[1].m_Opacity, 0.5f);
    EXPECT_FLOAT_EQ(probe->m_Draws[2].m_Opacity, 0.4f);
    EXPECT_NEAR(probe->m_Draws[1].m_Time, 10.0f - 1.0f / 900.0f, 1e-5f);

    // Ghosts past the end of the animation are left out; the weight still falls.
    probe->m_Draws.clear();
    CFrameOverlayTimeline ended;
    ended.m_bUseMotionBlur = true;
    AddOffset(&ended, 1.0f, CFPoint(1, 0));
    CTestProbeOverlay* endedProbe = AddProbe(&ended);
    // Ghosts lie 1/900 second apart. From 3.5 steps past the end the first three fall at 2.5, 1.5
    // and 0.5 steps past it and are skipped, but they still use up their weight, which leaves 15
    // of 18. The half step keeps rounding away from the boundary.
    DrawAt(ended, 1.0f + 3.5f / 900.0f);
    EXPECT_EQ(endedProbe->m_Draws.size(), 1u + 18u - 3u);

    // A first step at full weight never fades: the ghosts stop at the bound.
    timeline.m_FirstStepOpacity = 1.0f;
    probe->m_Draws.clear();
    // At 50 seconds there is room for 45,000 steps before time 0, so it is the bound that ends the
    // row and not the start of the clock.
    DrawAt(timeline, 50.0f);
    EXPECT_EQ(probe->m_Draws.size(), 1u + CFrameOverlayTimeline::kMaxMotionBlurGhosts);
}

TEST_F(FrameOverlayTimelineTest, TheCacheIsRebuiltWhenTheTargetResizesOrTheClockGoesBack)
{
    CFrameOverlayTimeline timeline;
    timeline.m_bShouldCacheFrame = true;
    CTestProbeOverlay* probe = AddProbe(&timeline);
    probe->m_Position = CPoint(3, 4);

    DrawAt(timeline, 1.0f);
    ASSERT_NE(timeline.GetCacheFrame(), nullptr);
    EXPECT_EQ(probe->m_Draws.size(), 1u);
    EXPECT_EQ(RGBAAt(m_Target.get(), 3, 4), 0xFFFFFFFFu);  // the cache image drawn onto the target
    DrawAt(timeline, 2.0f);
    EXPECT_EQ(probe->m_Draws.size(), 1u);  // kept
    // 1.5 is later than the build at 1.0 but earlier than the last draw at 2.0, so the comparison
    // is with the last draw and not with the time of the build.
    DrawAt(timeline, 1.5f);
    EXPECT_EQ(probe->m_Draws.size(), 2u);  // the clock went back
    m_Target.reset(NewTarget(20, 30));
    // The time equals that of the draw before, so the new width alone causes this rebuild.
    DrawAt(timeline, 1.5f);
    EXPECT_EQ(probe->m_Draws.size(), 3u);  // another size
    EXPECT_EQ(timeline.GetCacheFrame()->GetWidth(), 20u);

    // Editor view keeps no cache.
    DrawAt(timeline, 1.5f, true);
    EXPECT_EQ(timeline.GetCacheFrame(), nullptr);
    EXPECT_EQ(probe->m_Draws.size(), 4u);
}

TEST_F(FrameOverlayTimelineTest, InEditorViewATimelineUsingItsCentreShowsARedCross)
{
    CFrameOverlayTimeline timeline;
    timeline.m_bShouldUseTimelineCenter = true;
    // The centre rounds to (20, 11). Each arm covers 16 pixels, from 8 before the centre to 7
    // after it: x from 12 to 27 and y from 3 to 18. The black pixels checked are the first ones
    // beyond.
    timeline.m_CenterOfScaleAndRotation = CFPoint(20.4f, 10.6f);
    DrawAt(timeline, 0.0f, true);
    EXPECT_EQ(RGBAAt(m_Target.get(), 12, 11), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(m_Target.get(), 27, 11), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(m_Target.get(), 28, 11), kBlack);
    EXPECT_EQ(RGBAAt(m_Target.get(), 20, 3), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(m_Target.get(), 20, 18), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(m_Target.get(), 20, 19), kBlack);
}

TEST_F(FrameOverlayTimelineTest, TheGroupTurnsAboutTheTimelineCentreAsOnePiece)
{
    CFrameOverlayTimeline timeline;
    timeline.m_bShouldUseTimelineCenter = true;
    timeline.m_CenterOfScaleAndRotation = CFPoint(10, 10);
    // Without the timeline centre this rotation would be handed to each child; with it, the
    // children are drawn upright into another frame and that picture is turned as a whole.
    timeline.m_InitialRotation = 90.0f;
    CTestProbeOverlay* probe = AddProbe(&timeline);
    DrawAt(timeline, 0.0f);
    ASSERT_EQ(probe->m_Draws.size(), 1u);
    EXPECT_FLOAT_EQ(probe->m_Draws[0].m_Rotation, 0.0f);    // the children draw untransformed ...
    EXPECT_NE(probe->m_Draws[0].m_pFrame, m_Target.get());  // ... through the group's proxy
}

TEST_F(FrameOverlayTimelineTest, ASearchMarksItsHitAndItsWindowsAreOffsetByThePathToIt)
{
    CFrameOverlayTimeline timeline;
    timeline.m_ID = "Group";
    CTestProbeOverlay* probe = AddProbe(&timeline);
    probe->m_ID = "Probe";
    CPoint offset(7, 8);
    // The search ignores case. It also stores the offset passed in, which the next draw adds to
    // the window offset: (1, 1) + (7, 8) = (8, 9). The later searches without an offset leave it
    // in place.
    EXPECT_EQ(timeline.FindChildOverlay("probe", nullptr, &offset), probe);
    EXPECT_TRUE(probe->GetWantsToProxyJWindowDraw());
    EXPECT_FALSE(timeline.GetWantsToProxyJWindowDraw());
    EXPECT_EQ(timeline.FindChildOverlay("GROUP", nullptr, nullptr), &timeline);
    // A timeline that finds itself returns itself but does not set its own mark.
    EXPECT_FALSE(timeline.GetWantsToProxyJWindowDraw());
    EXPECT_EQ(timeline.FindChildOverlay("Other", nullptr, nullptr), nullptr);

    CFrameOverlay::CDrawParams params = At(0.0f);
    params.m_pFrame = m_Target.get();
    params.m_WindowOffset = CPoint(1, 1);
    timeline.Draw(&params);
    ASSERT_EQ(probe->m_Draws.size(), 1u);
    EXPECT_EQ(probe->m_Draws[0].m_WindowOffset, CPoint(8, 9));
    EXPECT_EQ(params.m_WindowOffset, CPoint(1, 1));

    // Moving the timeline moves its children only.
    timeline.m_InitialOffset = CFPoint(2, 2);
    timeline.Move(3, 4);
    EXPECT_EQ(probe->m_Position, CPoint(3, 4));
    // The offset channel is added to the children's positions when drawing, so changing both would
    // shift the children twice.
    EXPECT_EQ(timeline.m_InitialOffset, CFPoint(2, 2));
}

TEST_F(FrameOverlayTimelineTest, AMarkersToolTipInsideATimelineReachesTheCaller)
{
    CFrameOverlayOptions document;
    CFrameOverlayTimeline* timeline =
        static_cast<CFrameOverlayTimeline*>(AddOverlay(&document, NewItem<CFrameOverlayTimeline>()));
    // The offset makes the child's parameters differ from the caller's. The child writes its tool
    // tip into its own copy, so the timeline has to carry the text back.
    timeline->m_InitialOffset = CFPoint(1, 0);
    CFrameOverlayPositionMarker* marker =
        AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                          NewMarker("Tip", 10, 10, 5, 5));
    marker->m_ToolTipText.GetEnglishString() = "Hello";
    marker->m_ToolTipText.EnglishChanged_FixLocal();
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = m_Target.get();
    params.m_MousePosition = CPoint(12, 12);
    document.ApplyToFrame(&params);
    EXPECT_STREQ(params.m_ToolTip.GetCharPtr(), "Hello");
}
