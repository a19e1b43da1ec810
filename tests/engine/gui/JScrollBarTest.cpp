// The scroll bar: range and value, thumb size, presses, wheel, the link to a scrolled window.
#include <cmath>

#include "GuiTestSupport.h"
#include "gui/JScrollBar.h"

using CJScrollBarTest = CGuiTest;

// Constructs a vertical bar with its defaults, hangs it in a probe parent and changes its value
// twice, once with notice and once without. The parent's notice list shows which calls spoke up.
TEST_F(CJScrollBarTest, AFreshBarClampsItsValueAndNotifies)
{
    CProbeWindow* parent = Add(Screen(), 0, 0, 100, 300);
    CJScrollBar* bar = new CJScrollBar(parent, CJScrollBar::eVertical);
    parent->AddChild(bar, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    EXPECT_EQ(bar->GetWidth(), 16) << "eight units thick";
    EXPECT_EQ(bar->GetHeight(), 415);
    EXPECT_EQ(bar->GetMinimum(), 0.0f);
    EXPECT_EQ(bar->GetMaximum(), 1000.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    // 2000 lies above the default maximum of 1000, so the value is cut to 1000 and the parent gets
    // one notice for the change.
    bar->SetValue(2000.0f, eNotifyParent);
    EXPECT_EQ(bar->GetValue(), 1000.0f);
    EXPECT_EQ(parent->m_Notices, std::vector<int>{eNotifyValueChanged});
    // The value does change to 500 here, but the flag suppresses the notice, so the count stays at
    // 1.
    bar->SetValue(500.0f, eDoNotNotifyParent);
    EXPECT_EQ(parent->m_Notices.size(), 1u) << "silent";
}

TEST_F(CJScrollBarTest, TheThumbIsProportionalWithAMinimumOfNine)
{
    // A bar without parent or window is enough, because the geometry comes from the size, range
    // and value alone.
    CJScrollBar bar(nullptr, CJScrollBar::eHorizontal);
    bar.SetSize(232, 16);  // buttons of 16: a track of 200
    ASSERT_EQ(bar.GetTrackRect().GetWidth(), 200);
    bar.SetRange(0.0f, 600.0f);
    // 50 equals 200 * 200 / (600 + 200): the longer the range, the smaller the share of the track
    // the thumb covers.
    EXPECT_EQ(bar.GetThumbRect().GetWidth(), 50);
    // The thumb leaves 200 - 50 = 150 pixels of travel for 600 units, so one unit moves it 0.25
    // pixel.
    EXPECT_FLOAT_EQ(bar.GetPixelsPerUnit(), 0.25f);
    bar.SetValue(400.0f, eDoNotNotifyParent);
    // 400 units at 0.25 pixel are 100, counted from the end of the 16-pixel start button.
    EXPECT_EQ(bar.GetThumbRect().left, 16 + 100);
    bar.SetRange(0.0f, 100000.0f);
    // In proportion the thumb would be less than a pixel here; the floor of 9 keeps something to
    // grab.
    EXPECT_EQ(bar.GetThumbRect().GetWidth(), 9);

    // Nothing to scroll: the whole track, no division, no NaN reaching an integer.
    for (float maximum : {0.0f, -50.0f}) {
        // The second pass puts the maximum below the minimum, which must behave like an empty
        // range and not give a negative scale.
        bar.SetRange(0.0f, maximum);
        EXPECT_EQ(bar.GetThumbRect().GetWidth(), 200);
        EXPECT_EQ(bar.GetPixelsPerUnit(), 0.0f);
        EXPECT_FALSE(std::isnan(bar.GetValue()));
    }
    // NaN compares false with both limits, so a clamp made of plain comparisons could let it
    // through.
    bar.SetValue(std::nanf(""), eNotifyParent);
    EXPECT_FALSE(std::isnan(bar.GetValue()));
}

TEST_F(CJScrollBarTest, ALinkedBarScrollsItsWindowByPagesWhileTheTrackIsHeld)
{
    CJWindow* window = new CJWindow(Screen());
    window->SetSize(200, 300);
    Screen()->AddChild(window, eWinPosTopLeft, nullptr, 0, 0, 0);
    window->SetVirtualHeight(1000);
    window->SetAutoScrollBarsEnabled(true);
    Step();
    CJScrollBar* bar = window->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    // The bar's range is the hidden part of the content: 1000 - 300 = 700. A page is the 300
    // visible pixels.
    EXPECT_EQ(bar->GetMaximum(), 700.0f);
    EXPECT_EQ(bar->GetPageStep(), 300.0f);
    EXPECT_EQ(bar->GetLineStep(), 10.0f);

    const CRect& track = bar->GetScreenRect();
    // 30 pixels above the bottom is past the 16-pixel end button and still beyond the thumb, so
    // the press lands on the track and pages forward.
    MoveMouse(track.left + 5, track.bottom - 30);
    HoldButtons(1);
    Step();
    EXPECT_EQ(window->GetScrollOffset().y, 300);
    // One long update gives one repeat: 300 + 300 = 600, still short of the 700 maximum, so the
    // clamp plays no part.
    Step(600);
    EXPECT_EQ(window->GetScrollOffset().y, 600) << "repeats while held";
    HoldButtons(0);
    Step();
    EXPECT_EQ(bar->GetPressedPart(), CJScrollBar::ePartNone);

    // One notch up: 12 lines toward the start.
    CMouse::Instance().SetZRel(1.0f);
    MoveMouse(50, 50);
    Step();
    // 12 lines of 10 pixels are 120, and 600 - 120 = 480.
    EXPECT_EQ(window->GetScrollOffset().y, 480);

    // The right button is swallowed and does nothing.
    MoveMouse(track.left + 5, track.bottom - 30);
    HoldButtons(2);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_EQ(window->GetScrollOffset().y, 480);
}

TEST_F(CJScrollBarTest, AWindowWhoseContentFitsGivesAnEmptyRange)
{
    CJWindow window(nullptr);
    window.SetSize(100, 300);
    window.SetVirtualHeight(200);
    CJScrollBar bar(nullptr, CJScrollBar::eVertical);
    // 200 - 300 would give a maximum of -100; the bar must report an empty range from 0 to 0
    // instead.
    bar.SetFromWindow(&window);
    EXPECT_EQ(bar.GetMinimum(), 0.0f);
    EXPECT_EQ(bar.GetMaximum(), 0.0f);
    EXPECT_EQ(bar.GetValue(), 0.0f);
}

TEST_F(CJScrollBarTest, PartsAndTheCutOutOfARectangle)
{
    CJScrollBar bar(nullptr, CJScrollBar::eVertical);
    bar.SetSize(16, 216);
    bar.SetRange(0.0f, 600.0f);
    // With 16-pixel buttons the track runs from y = 16 to 200. At value 0 the thumb starts at 16,
    // so y = 20 hits it and y = 150 lies beyond it; x = 30 is off the 16-pixel bar.
    const CPoint start(5, 5), end(5, 210), thumb(5, 20), after(5, 150), outside(30, 5);
    EXPECT_EQ(bar.GetPartAtLocalPos(&start), CJScrollBar::ePartStartButton);
    EXPECT_EQ(bar.GetPartAtLocalPos(&end), CJScrollBar::ePartEndButton);
    EXPECT_EQ(bar.GetPartAtLocalPos(&thumb), CJScrollBar::ePartThumb);
    EXPECT_EQ(bar.GetPartAtLocalPos(&after), CJScrollBar::ePartTrackAfter);
    EXPECT_EQ(bar.GetPartAtLocalPos(&outside), CJScrollBar::ePartNone);
    CRect rect(0, 0, 10, 50);
    // Cutting out a 16-pixel bar would move the left edge to 16, past the right edge at 10. It
    // stops at 10, which leaves an empty rectangle and not an inverted one.
    EXPECT_TRUE(bar.ClipScrollBarFromRect(rect, CPoint(0, 0)));
    EXPECT_EQ(rect.left, 10) << "at most the rectangle's right";
}
