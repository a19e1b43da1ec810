// Frame windows: dragging by the body, resizing by the edges and the grip with the minimum size,
// the title-bar buttons, solid windows; tool palettes.
#include "GuiTestSupport.h"
#include "gui/JFrameWindow.h"
#include "gui/JWindowControls.h"

namespace {

class CJFrameWindowTest : public CGuiTest {
protected:
    // A 100 x 80 frame window at (100, 100).
    CJFrameWindow* Open()
    {
        CJFrameWindow* frame = new CJFrameWindow(Screen());
        frame->SetSize(100, 80);
        Screen()->AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
        frame->SetXYPos(100, 100);
        return frame;
    }
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        MoveMouse(fromX, fromY);
        Step();
        HoldButtons(1);
        Step();
        MoveMouse(toX, toY);
        Step();
        HoldButtons(0);
        Step();
    }
    static CPoint Pointer()
    {
        CPoint p;
        CMouse::Instance().Read(&p);
        return p;
    }
};

}  // namespace

TEST_F(CJFrameWindowTest, TheBodyDragsTheWindowUnlessItIsNotDraggable)
{
    CJFrameWindow* frame = Open();
    Drag(150, 150, 170, 140);
    EXPECT_EQ(frame->GetPos().left, 120);
    EXPECT_EQ(frame->GetPos().top, 90);
    frame->SetDraggable(false);
    Drag(150, 130, 200, 200);
    EXPECT_EQ(frame->GetPos().left, 120);
}

TEST_F(CJFrameWindowTest, AResizedWindowKeepsItsConstructionSizeAsMinimumWithThePointerOnTheEdge)
{
    // Made without a size: the minimum is the least, 10 x 10.
    CJFrameWindow* small = new CJFrameWindow(Screen());
    EXPECT_EQ(small->GetMinimumWidth(), 10);
    delete small;
    // A title gives a window its width at construction.
    CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("A title of this width"));
    const int minimum = frame->GetMinimumWidth();
    EXPECT_EQ(minimum, 21 * 6 + 3);
    frame->AddResizeControl();
    Screen()->AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
    frame->SetPosAndSize(100, 100, 200, 80);

    // Drag the left edge 150 pixels right: the window stops at its minimum width, its right
    // edge stays and the pointer stays on the left edge.
    Drag(101, 140, 251, 140);
    EXPECT_EQ(frame->GetWidth(), minimum);
    EXPECT_EQ(frame->GetPos().right, 300);
    EXPECT_EQ(Pointer().x, frame->GetPos().left + 1);

    // The grip widens by the pointer's movement, flags 12.
    const CRect before = frame->GetPos();
    CJResize* grip = frame->GetResizeControl();
    const CRect& g = grip->GetScreenRect();
    Drag(g.left + 1, g.top + 1, g.left + 11, g.top + 6);
    EXPECT_EQ(frame->GetPos(), CRect(before.left, before.top, before.right + 10, before.bottom + 5));
}

TEST_F(CJFrameWindowTest, EveryEdgeStopsAtTheMinimumWithThePointerStillOnIt)
{
    struct Case {
        const char* edge;
        CPoint from, to;
        bool left, top;  // which edges move; the others stay
    };
    // The window lies at (100, 100, 300, 180); every drag pulls far past the minimum.
    const Case cases[] = {
        {"left", {101, 140}, {295, 140}, true, false},    {"right", {298, 140}, {105, 140}, false, false},
        {"top", {200, 101}, {200, 178}, false, true},     {"bottom", {200, 178}, {200, 102}, false, false},
        {"top left", {101, 101}, {295, 178}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Short"));
        const int minimumWidth = frame->GetMinimumWidth();
        const int minimumHeight = frame->GetMinimumHeight();
        ASSERT_LT(minimumWidth, 150);
        ASSERT_LT(minimumHeight, 60);
        frame->AddResizeControl();
        Screen()->AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
        frame->SetPosAndSize(100, 100, 200, 80);
        const bool horizontal = c.from.x != c.to.x;
        const bool vertical = c.from.y != c.to.y;

        MoveMouse(c.from.x, c.from.y);
        Step();
        HoldButtons(1);
        Step();
        MoveMouse(c.to.x, c.to.y);
        Step();
        const CRect& at = frame->GetPos();
        EXPECT_EQ(at.GetWidth(), horizontal ? minimumWidth : 200);
        EXPECT_EQ(at.GetHeight(), vertical ? minimumHeight : 80);
        EXPECT_EQ(c.left ? at.right : at.left, c.left ? 300 : 100) << "the opposite edge stays";
        EXPECT_EQ(c.top ? at.bottom : at.top, c.top ? 180 : 100);
        // The pointer sits on the dragged edge as it did when the drag began.
        if (horizontal) {
            EXPECT_EQ(Pointer().x, c.left ? at.left + 1 : at.right - 2);
        }
        if (vertical) {
            EXPECT_EQ(Pointer().y, c.top ? at.top + 1 : at.bottom - 2);
        }

        // Moving back outward moves the edge from where the pointer was put, not from where
        // the drag pulled it.
        const CPoint p = Pointer();
        const int outX = horizontal ? (c.left ? -10 : 10) : 0;
        const int outY = vertical ? (c.top ? -10 : 10) : 0;
        MoveMouse(p.x + outX, p.y + outY);
        Step();
        EXPECT_EQ(frame->GetWidth(), horizontal ? minimumWidth + 10 : 200);
        EXPECT_EQ(frame->GetHeight(), vertical ? minimumHeight + 10 : 80);
        HoldButtons(0);
        Step();
        frame->Close();
        Step();
    }
}

TEST_F(CJFrameWindowTest, ResizeFlagsReachFurtherNearTheCorners)
{
    CJFrameWindow frame(nullptr);
    frame.SetSize(100, 80);
    struct Case {
        CPoint local;
        unsigned int flags;
    };
    // u = 2: edges within 4 pixels, corners along 12.
    const Case cases[] = {
        {{2, 40}, 1}, {{50, 3}, 2},   {{97, 40}, 4},  {{50, 77}, 8}, {{10, 2}, 3},
        {{2, 10}, 3}, {{90, 78}, 12}, {{98, 70}, 12}, {{95, 2}, 6},  {{50, 40}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.GetResizeFlags(&c.local), c.flags) << c.local.x << "," << c.local.y;
}

TEST_F(CJFrameWindowTest, TheCloseButtonClosesAndTheToggleMakesEverythingTransparent)
{
    CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Tools"));
    frame->SetSize(150, 100);
    Screen()->AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
    frame->SetXYPos(50, 50);
    CJButton* inside = new CJButton(frame, "Go", nullptr);
    frame->AddChild(inside, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    frame->AddCloseButton();
    frame->AddCloseButton();
    frame->AddTransparentToggleButton();
    int buttons = 0;
    for (CJWindow* c = frame->GetFirstChild(); c; c = c->GetNext())
        ++buttons;
    EXPECT_EQ(buttons, 3) << "one close button";
    const CRect& close = frame->GetCloseButton()->GetPos();
    EXPECT_EQ(close, CRect(150 - 4 - 13, 4, 150 - 4, 17)) << "2 units from the right and the top";
    EXPECT_EQ(frame->GetTransparencyToggle()->GetPos().right, close.left - 5);

    const CRect& toggle = frame->GetTransparencyToggle()->GetScreenRect();
    Click(toggle.left + 2, toggle.top + 2);
    EXPECT_TRUE(frame->GetTransparentBackgroundFlag());
    EXPECT_TRUE(inside->GetTransparentBackgroundFlag());
    EXPECT_EQ(frame->GetTransparencyToggle()->GetValue(), 1u);

    CJWindowPointer watch;
    watch.AcquireTarget(frame);
    const CRect& x = frame->GetCloseButton()->GetScreenRect();
    Click(x.left + 2, x.top + 2);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(CJFrameWindowTest, ASolidWindowHidesTheToolTipsOfWindowsBehindIt)
{
    CJButton* behind = new CJButton(Screen(), "Behind", nullptr);
    behind->SetToolTip("Tip", 1);
    Screen()->AddChild(behind, eWinPosKeep, nullptr, 0, 0, 0);
    behind->SetXYPos(10, 10);
    MoveMouse(15, 15);
    Step();
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "Tip");
    CJSolidWindow* solid = new CJSolidWindow(Screen());
    solid->SetSize(200, 200);
    Screen()->AddChildAsFirst(solid, eWinPosKeep, nullptr, 0, 0, 0);
    MoveMouse(16, 16);
    Step();
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
}
