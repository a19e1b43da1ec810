// Placement kinds and style bits, growth, button rows, scrolling and the automatic scroll bars.
// The test font makes one unit 2 pixels; windows have edge margin and spacings of 8 pixels.
#include "GuiTestSupport.h"
#include "gui/JScrollBar.h"

using CJWindowPlacementTest = CGuiTest;

namespace {

// A parent of 200 x 100 whose client area starts 10 pixels down (a title band).
class CTitledParent : public CJWindow {
public:
    using CJWindow::CJWindow;
    // Ten pixels set the client area apart from the whole window, so the table below can tell the
    // kinds that measure from the title band's lower edge from those that measure from the very
    // top.
    int GetOrigonTop() const override { return 10; }
};

}  // namespace

TEST_F(CJWindowPlacementTest, EveryKindPlacesByItsRule)
{
    // The offsets dx and dy count in units of 2 pixels unless the style says pixels, and expected
    // is the top left corner. Kind 2 with offsets of 2 gives left = 200 - 4 - 20 = 176 and top =
    // 10 + 4 = 14. Kind 5 with eWinStyleKeepInside turns (190, 95) into (180, 90), the last place
    // where a 20 x 10 window still fits.
    struct Case {
        unsigned int kind;
        int dx, dy;
        unsigned int style;
        CPoint expected;
    };
    // The placed window W is 20 x 10; the relative window R and the previous sibling are at
    // (50, 30, 90, 50) (40 x 20); the parent P is 200 x 100 with its client area 10 down.
    const Case cases[] = {
        {1, kDefaultSpacing, kDefaultSpacing, 0, {8, 18}},  // top left, edge margin
        {1, 3, 4, 0, {6, 18}},                              // units
        {1, 3, 4, eWinStylePixels, {3, 14}},                // pixels
        {2, 2, 2, 0, {176, 14}},
        {3, 2, 2, 0, {176, 4}},  // title-bar corner: 2 units from the right and the top
        {4, 2, 2, 0, {176, 86}},
        {5, -20, 200, eWinStylePixels | eWinStyleKeepInside, {0, 90}},
        {5, 150, 50, eWinStylePixels | eWinStyleKeepInside, {150, 60}},
        {5, 190, 95, eWinStylePixels | eWinStyleKeepInside, {180, 90}},
        {6, 0, 0, 0, {90, 45}},
        {7, 99, 1, 0, {50, 52}},  // dx not used
        {8, kDefaultSpacing, kDefaultSpacing, 0, {50, 58}},
        {9, kDefaultSpacing, 1, 0, {70, 52}},
        {10, 1, 1, 0, {72, 52}},
        {11, 0, 1, 0, {90, 52}},
        {12, 0, 1, 0, {90, 52}},
        {13, 1, 0, 0, {92, 30}},
        {14, kDefaultSpacing, 0, 0, {98, 30}},
        {15, 1, 0, 0, {92, 35}},
        {16, 1, 0, 0, {92, 35}},
        {17, 1, 0, 0, {92, 40}},
        {18, 1, 0, 0, {92, 40}},
        {19, kDefaultSpacing, 0, 0, {200, 0}},
        {20, 1, 0, 0, {28, 30}},
        {21, 1, 0, 0, {28, 30}},
        {23, 2, 2, 0, {4, 86}},
        {24, 0, 1, 0, {60, 18}},
        {25, 0, 1, 0, {60, 18}},
        {26, 0, 0, 0, {60, 35}},
        {27, 0, 0, 0, {60, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CTitledParent parent(nullptr);
        parent.SetSize(200, 100);
        parent.SetPositionStyle(eWinStyleNoGrowParent);
        // This window is passed as the relative one and is also the last child added, so the kinds
        // that go by the previous sibling and those that go by the relative window measure from
        // the same rectangle.
        CJWindow* relative = new CJWindow(&parent);
        CRect r(50, 30, 90, 50);
        relative->SetPos(&r);
        parent.AddChild(relative, eWinPosKeep, nullptr, 0, 0, 0);
        CJWindow* w = new CJWindow(&parent);
        w->SetSize(20, 10);
        // Growth is turned off for every case: a parent that widened for its child would shift the
        // right and bottom edges on which the expected places depend.
        parent.AddChild(w, CWinPosType(c.kind), relative, c.dx, c.dy, c.style | eWinStyleNoGrowParent);
        EXPECT_EQ(CPoint(w->GetPos().left, w->GetPos().top), c.expected);
        // Kind 19 starts at x = 200, the parent's right edge, and also changes the size: the
        // window was 10 high before. Its top is 0, so the title band is not left out.
        if (c.kind == 19) {
            EXPECT_EQ(w->GetHeight(), 100) << "first as tall as the parent";
        }
    }
}

TEST_F(CJWindowPlacementTest, KindsWithoutTheirWindowPlaceAtTheTopLeft)
{
    // Every kind that places by the previous sibling or by the relative window.
    for (unsigned int kind : {7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 20u, 21u, 24u, 25u, 26u, 27u}) {
        SCOPED_TRACE(kind);
        // A plain window has no title band, so the fallback is (8, 8), the edge margin both ways.
        // With no relative window and no earlier child, there is nothing else to place by.
        CJWindow parent(nullptr);
        parent.SetSize(200, 100);
        CJWindow* w = new CJWindow(&parent);
        w->SetSize(20, 10);
        parent.AddChild(w, CWinPosType(kind), nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        EXPECT_EQ(CPoint(w->GetPos().left, w->GetPos().top), CPoint(8, 8));
    }
}

TEST_F(CJWindowPlacementTest, GrowthClimbsToTheGrandparentUnlessItsStyleSaysNot)
{
    for (bool stop : {false, true}) {
        CJWindow grandparent(nullptr);
        grandparent.SetSize(50, 50);
        if (stop)
            grandparent.SetPositionStyle(eWinStyleNoGrowParent);
        CJWindow* parent = new CJWindow(&grandparent);
        parent->SetSize(40, 40);
        // The parent goes in without growth, so the grandparent is still 50 wide when the child
        // arrives, and its later width is due to the child alone.
        grandparent.AddChild(parent, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent);
        CJWindow* child = new CJWindow(parent);
        child->SetSize(100, 20);
        // The child ends at 100, so the parent needs 100 + 8 = 108. The grandparent then needs 108
        // + 8 = 116 and gets it unless stopped. Downwards 20 + 8 = 28 fits into the 40 there
        // already, so the height stays.
        parent->AddChild(child, eWinPosTopLeft, nullptr, 0, 0, 0);
        EXPECT_EQ(parent->GetWidth(), 108) << "child right + the edge margin";
        EXPECT_EQ(parent->GetHeight(), 40);
        EXPECT_EQ(grandparent.GetWidth(), stop ? 50 : 116);
    }
}

TEST_F(CJWindowPlacementTest, ATallerWindowCentredMeetsTheParentsBottom)
{
    CJWindow* tall = new CJWindow(Screen());
    tall->SetSize(100, 500);
    Screen()->AddChild(tall, eWinPosCentred, nullptr, 0, 0, 0);
    // Across, plain centring holds: (400 - 100) / 2 = 150. Down, it would put the window at -100
    // to 400 on a screen 300 high; instead the bottom is held at 300 and the top sticks out at
    // -200.
    EXPECT_EQ(tall->GetPos().left, 150);
    EXPECT_EQ(tall->GetPos().bottom, 300);
}

TEST_F(CJWindowPlacementTest, APopUpNearTheCornerOpensAboveAndLeftOfThePointer)
{
    // The pointer is moved before the window is added, since the place is worked out during
    // AddChild. Opened right and down, the window would reach (450, 335), beyond the 400 x 300
    // screen. It flips both ways, to 390 - 60 = 330 and 295 - 40 = 255.
    MoveMouse(390, 295);
    CJWindow* popup = new CJWindow(Screen());
    popup->SetSize(60, 40);
    Screen()->AddChild(popup, eWinPosAtPointer, nullptr, 0, 0, 0);
    EXPECT_EQ(CPoint(popup->GetPos().left, popup->GetPos().top), CPoint(330, 255));
}

TEST_F(CJWindowPlacementTest, ButtonRowsAreStretchedAndCentred)
{
    CJWindow box(nullptr);
    box.SetSize(300, 100);
    CJWindow* buttons[3];
    const int widths[3] = {30, 50, 40};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new CJWindow(&box);
        buttons[i]->SetSize(widths[i], 20);
        box.AddChild(buttons[i], eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }
    // The widest button, 50, sets the width for the whole row. Centring starts it at (300 - 166) /
    // 2 = 67, and each next button is 50 + 8 = 58 further right.
    box.ArrangeDialogButtons(buttons[0], buttons[2], 0, true, true, -999, true);
    // Three of 50 with two gaps of 8: 166 wide, centred in 300.
    const int expectedLeft[3] = {67, 125, 183};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->GetWidth(), 50) << i;
        EXPECT_EQ(buttons[i]->GetPos().left, expectedLeft[i]) << i;
        // The row sits one margin above the bottom of the box: 100 - 20 - 8 = 72.
        EXPECT_EQ(buttons[i]->GetPos().top, 72) << i;
    }
    // The buttons are still 50 wide from the first call, so the row needs 166 pixels plus a margin
    // of 8 at each end, which is 182 and more than the box now has.
    box.SetWidth(100);
    box.ArrangeDialogButtons(buttons[0], buttons[2], 0, true, false, -999, true);
    EXPECT_EQ(box.GetWidth(), 182) << "the box widens for the row";
}

TEST_F(CJWindowPlacementTest, ScrollOffsetsStayInsideTheVirtualSize)
{
    CJWindow window(nullptr);
    window.SetSize(100, 100);
    window.SetVirtualSize(300, 200);
    window.SetScrollOffset(1000, 1000);
    // The greatest offset is the virtual size less the window's own: 300 - 100 = 200 across and
    // 200 - 100 = 100 down.
    EXPECT_EQ(window.GetScrollOffset(), CPoint(200, 100));
    window.SetScrollOffset(-5, -5);
    EXPECT_EQ(window.GetScrollOffset(), CPoint(0, 0));
    CJWindow* child = new CJWindow(&window);
    CRect r(10, 150, 30, 170);
    child->SetPos(&r);
    window.AddChild(child, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    window.SetScrollOffset(0, 100);
    // The window has no parent and was not moved, so the child's screen place is its own place
    // less the scroll offset: 150 - 100 = 50.
    EXPECT_EQ(child->GetScreenRect().top, 50);
    window.SetVirtualSize(0, 0);
    window.SetScrollOffset(0, 0);
    EXPECT_EQ(window.GetVirtualWidth(), 0);
}

TEST_F(CJWindowPlacementTest, AutomaticScrollBarsAppearWhereTheContentDoesNotFit)
{
    CJWindow* window = new CJWindow(Screen());
    window->SetSize(100, 50);
    Screen()->AddChild(window, eWinPosTopLeft, nullptr, 0, 0, 0);
    window->SetVirtualHeight(200);
    window->SetAutoScrollBarsEnabled(true);
    // The bars are made and removed in the window's update and not by the setters, so each change
    // of size is followed by a Step before the bars are looked at.
    Step();
    ASSERT_NE(window->GetVerticalScrollBar(), nullptr);
    // No virtual width was set, so across there is nothing to scroll.
    EXPECT_EQ(window->GetHorizontalScrollBar(), nullptr);
    const CRect& bar = window->GetVerticalScrollBar()->GetPos();
    EXPECT_EQ(bar.left, 85);
    EXPECT_EQ(bar.bottom, 50);
    // The range is the part that does not fit, 200 - 50 = 150, which is also the greatest scroll
    // offset.
    EXPECT_EQ(window->GetVerticalScrollBar()->GetMaximum(), 150.0f);

    // The content of 200 still does not fit, but the window's own size decides first, and the
    // existing bar is taken away.
    window->SetSize(40, 40);
    Step();
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr) << "too small for a bar";

    window->SetSize(100, 80);
    window->SetVirtualSize(300, 200);
    Step();
    EXPECT_NE(window->GetVerticalScrollBar(), nullptr);
    EXPECT_NE(window->GetHorizontalScrollBar(), nullptr);
    // Turning the feature off takes effect at once, without a Step.
    window->SetAutoScrollBarsEnabled(false);
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(window->GetHorizontalScrollBar(), nullptr);
    EXPECT_FALSE(window->HasChild()) << "both bars deleted";
}
