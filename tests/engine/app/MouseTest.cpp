// The pointer state: events to listeners, the wheel, the window lock, the system pointer rule and
// the cursor animation.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <memory>
#include <vector>

#include "app/Mouse.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "platform/WindowSDL.h"

namespace {

// Drives the one shared CMouse through its setters and compares what comes back by two routes:
// events pushed to listeners and state asked for by readers. The listener copies each event into a
// vector, so a test can examine the events after the calls that caused them. The fixture resets
// the mouse around every test and keeps the listener registered in between. The cursor tests build
// small sequences, lend them to the mouse by raw pointer and take them back before they are
// destroyed.
class CListener : public CMouseEventListenerMixin {
public:
    void MouseEvent(const CMouseEvent* event) override { m_Events.push_back(*event); }
    std::vector<CMouseEvent> m_Events;
};

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Mouse.Reset();
        m_Mouse.AddEventListener(&m_Listener);
    }
    void TearDown() override
    {
        // The listener dies with the fixture while the mouse lives on, so it must be removed or
        // the mouse would keep a pointer to a dead object.
        m_Mouse.RemoveEventListener(&m_Listener);
        m_Mouse.Reset();
    }
    CMouse& m_Mouse = CMouse::Instance();
    CListener m_Listener;
};

// A sequence of count 2 x 2 frames at fps frames per second.
std::unique_ptr<CSequence> MakeSequence(unsigned int count, float fps)
{
    auto sequence = std::make_unique<CSequence>();
    sequence->ResetToDefault();
    sequence->m_FramesPerSecond = fps;
    for (unsigned int i = 0; i < count; ++i) {
        CFrame* frame = new CFrame;
        frame->Initialize(2, 2, 32);
        sequence->AddFrame(frame, false, false);
    }
    return sequence;
}

}  // namespace

TEST_F(MouseTest, ButtonChangesReachListenersWithTheChangedBits)
{
    // The mask goes 0, 1, 3, 2. The changed bits are the difference between old and new mask, not
    // the new mask: from 3 to 2 only bit 1 differs, and it went up.
    m_Mouse.SetCurButtonsState(1);
    m_Mouse.SetCurButtonsState(3);
    m_Mouse.SetCurButtonsState(2);
    m_Mouse.SetCurButtonsState(2);  // unchanged: no event
    ASSERT_EQ(m_Listener.m_Events.size(), 3u);
    EXPECT_EQ(m_Listener.m_Events[0].m_Kind, unsigned(CMouse::eButtonDown));
    EXPECT_EQ(m_Listener.m_Events[0].m_ChangedButtons, 1u);
    EXPECT_EQ(m_Listener.m_Events[1].m_Kind, unsigned(CMouse::eButtonDown));
    EXPECT_EQ(m_Listener.m_Events[1].m_ChangedButtons, 2u);
    EXPECT_EQ(m_Listener.m_Events[2].m_Kind, unsigned(CMouse::eButtonUp));
    EXPECT_EQ(m_Listener.m_Events[2].m_ChangedButtons, 1u);
    EXPECT_EQ(m_Mouse.ReadButtons(), 2u);

    m_Mouse.SetButtonDoubleClickFlag(1);
    // One matching bit in the asked mask is enough, and asking clears it, so the next question
    // gets false.
    EXPECT_TRUE(m_Mouse.CheckAndClearDoubleClick(1 | 2));
    EXPECT_FALSE(m_Mouse.CheckAndClearDoubleClick(1));
}

TEST_F(MouseTest, EachReaderFindsEveryPressOnceEvenWhenItWasReleasedBeforeItLooked)
{
    CMouse::CButtonPresses first, second;
    // This first take brings each record level with the mouse; the results below cover only later
    // presses.
    m_Mouse.TakeButtonPresses(&first);
    m_Mouse.TakeButtonPresses(&second);
    m_Mouse.SetCurButtonsState(1);
    m_Mouse.SetCurButtonsState(0);
    m_Mouse.SetCurButtonsState(4);
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 1u | 4u) << "the tap and the held press";
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 0u) << "each once";
    // From 4 to 6 only bit 2 goes down. The first reader already has 4, while the second has not
    // looked since the start and gets all three.
    m_Mouse.SetCurButtonsState(6);
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&second), 1u | 2u | 4u) << "another reader has its own record";
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 2u);

    m_Mouse.SetCurButtonsState(0);
    m_Mouse.SetCurButtonsState(1);
    m_Mouse.ForgetButtonPresses();
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 0u) << "forgotten: taken for every reader";
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&second), 0u);
    EXPECT_EQ(m_Mouse.ReadButtons(), 1u) << "the button stays held";
    // The button is still held, so it has to go up before it can count as a new press.
    m_Mouse.SetCurButtonsState(0);
    m_Mouse.SetCurButtonsState(1);
    m_Mouse.Reset();
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 0u) << "a reset forgets them too";
    m_Mouse.SetCurButtonsState(1);
    EXPECT_EQ(m_Mouse.TakeButtonPresses(&first), 1u) << "and presses after it count again";
}

TEST_F(MouseTest, TheWheelReadsWholeStepsAndKeepsTheFraction)
{
    // Reading cuts towards zero: -1.5 gives -1, not -2, and -0.5 stays behind.
    const struct {
        std::vector<float> steps;
        int read;
        int readAgain;
    } cases[] = {{{1, 1, -1}, 1, 0}, {{0.5f, 0.5f}, 1, 0}, {{0.5f}, 0, 0}, {{-1.5f}, -1, 0}};
    for (const auto& c : cases) {
        m_Mouse.Reset();
        for (float step : c.steps)
            m_Mouse.SetZRel(step);
        EXPECT_EQ(m_Mouse.ReadZDelta(), c.read);
        EXPECT_EQ(m_Mouse.ReadZDelta(), c.readAgain);
    }
    m_Mouse.Reset();
    m_Mouse.SetZRel(0.5f);
    m_Mouse.ReadZDelta();
    m_Mouse.SetZRel(0.5f);
    EXPECT_EQ(m_Mouse.ReadZDelta(), 1) << "the kept half counts";
}

TEST_F(MouseTest, WhileLockedMotionAddsUpAndTheSamePositionIsNoMove)
{
    // This report sets the point that locked motion is measured from: 13 - 10 = 3 and 8 - 10 = -2.
    m_Mouse.SystemReportCurrentXY(10, 10);
    m_Mouse.LockToWindow();
    m_Mouse.SystemReportCurrentXY(13, 8);
    m_Mouse.SystemReportCurrentXY(13, 8);
    int dx = 0, dy = 0;
    m_Mouse.GetRelativeMotion(&dx, &dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, -2);
    EXPECT_EQ(m_Listener.m_Events.size(), 2u);
    m_Mouse.UnlockFromWindow();
    EXPECT_FALSE(m_Mouse.IsLockedToWindow());
}

TEST_F(MouseTest, TheSystemPointerShowsWhenTheSystemHasItOrNoCursorIsSet)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    m_Mouse.Show();
    EXPECT_FALSE(PlatformSystemMouseIsHidden()) << "no cursor sequence";
    auto cursor = MakeSequence(1, 15.0f);
    m_Mouse.SetSequence(cursor.get());
    // Hiding and showing again applies the pointer rule anew, now with a sequence set.
    m_Mouse.Hide();
    m_Mouse.Show();
    EXPECT_TRUE(PlatformSystemMouseIsHidden()) << "the engine draws its cursor";
    m_Mouse.LockSystemUse();
    EXPECT_FALSE(PlatformSystemMouseIsHidden());
    m_Mouse.UnlockSystemUse();
    EXPECT_TRUE(PlatformSystemMouseIsHidden());
    EXPECT_TRUE(m_Mouse.SetIsVisible(false)) << "answers the previous flag";
    // TearDown runs only after the local cursor is destroyed, so the mouse must let go of it here.
    m_Mouse.SetSequence(nullptr);
}

TEST_F(MouseTest, TheCursorAnimationLoopsOrHoldsItsEnd)
{
    auto cursor = MakeSequence(4, 10.0f);
    m_Mouse.SetSequence(cursor.get(), false);
    // One second at 10 frames per second would reach 10; without looping the position is held at
    // the last frame, 3.
    m_Mouse.Update(1.0f);
    EXPECT_EQ(m_Mouse.GetFramePosition(), 3.0f);
    EXPECT_TRUE(m_Mouse.GetFinished());

    m_Mouse.Reset();
    m_Mouse.SetSequence(cursor.get(), true);
    m_Mouse.Update(0.25f);
    EXPECT_FLOAT_EQ(m_Mouse.GetFramePosition(), 2.5f);
    // 2.5 + 2 = 4.5 runs past the four frames. The loop restarts at exactly 0 and drops the
    // excess.
    m_Mouse.Update(0.2f);
    EXPECT_EQ(m_Mouse.GetFramePosition(), 0.0f) << "looped";

    m_Mouse.Reset();
    m_Mouse.SetSequence(cursor.get(), false, true);
    EXPECT_EQ(m_Mouse.GetFramePosition(), 3.0f) << "reverse starts at the last frame";
    m_Mouse.Update(1.0f);
    EXPECT_EQ(m_Mouse.GetFramePosition(), 0.0f);
    EXPECT_TRUE(m_Mouse.GetFinished());

    // The cursor is drawn only while visible, at the pointer's position.
    m_Mouse.Reset();
    m_Mouse.SetSequence(cursor.get());
    m_Mouse.SystemReportCurrentXY(50, 60);
    CRect bounds;
    EXPECT_FALSE(m_Mouse.GetBoundingRect(&bounds));
    m_Mouse.SetIsVisible(true);
    ASSERT_TRUE(m_Mouse.GetBoundingRect(&bounds));
    // Only the pointer's being inside the 2 x 2 frame's rectangle is checked, not which corner it
    // marks.
    EXPECT_TRUE(bounds.PtInRect(50, 60));
    m_Mouse.SetSequence(nullptr);
}
