// The drawing pass: order and layers, translucent windows, skipped windows, focus rectangles,
// titles and the bevel.
#include "GuiTestSupport.h"
#include "RecordingFrame.h"
#include "blit/BlitTrans.h"
#include "image/OffsetClippedProxyFrame.h"

using CJWindowDrawTest = CGuiTest;

namespace {

// Fills its whole area with one colour.
class CPainter : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    // The box is given in the window's own coordinates, from (0, 0) to its size, and the proxy
    // frame shifts it to the window's place on the target. The fill comes before the base class's
    // Draw, so it cannot cover what that one might paint.
    void Draw(COffsetClippedProxyFrame* frame) override
    {
        CRect all(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&all, m_Colour);
        CProbeWindow::Draw(frame);
    }
    CColor m_Colour{255, 0, 0, 255};
};

// The mask drops the top byte, the alpha, so that the tests can compare plain 0xRRGGBB values.
uint32_t Pixel(const CFrame& frame, int x, int y) { return frame.PPoint(x, y) & 0xFFFFFFu; }

}  // namespace

TEST_F(CJWindowDrawTest, TheFirstChildIsOnTopAndAlwaysOnTopWindowsComeLast)
{
    // The three windows overlap in pairs: x = 10 lies in the first alone, x = 30 in the first two,
    // and x = 65 in the second and the third. Each probe below therefore settles one question of
    // order.
    CPainter* top = Add<CPainter>(Screen(), 0, 0, 50, 50);
    CPainter* below = Add<CPainter>(Screen(), 25, 0, 75, 50);
    CPainter* pinned = Add<CPainter>(Screen(), 60, 0, 100, 50);
    below->m_Colour = CColor(0, 255, 0, 255);
    pinned->m_Colour = CColor(0, 0, 255, 255);
    pinned->SetAlwaysOnTopFlag(true);
    Screen()->ActivateChild(below);  // below is now first; pinned still over it
    Draw();
    EXPECT_EQ(Pixel(m_Target, 30, 10), 0x00FF00u) << "the active child on top";
    EXPECT_EQ(Pixel(m_Target, 10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(m_Target, 65, 10), 0x0000FFu) << "always on top over the active child";
    (void)top;
}

TEST_F(CJWindowDrawTest, ATranslucentWindowAndItsChildrenBlend)
{
    CPainter* half = Add<CPainter>(Screen(), 0, 0, 100, 100);
    CPainter* child = Add<CPainter>(half, 50, 50, 80, 80);
    child->m_Colour = CColor(255, 255, 255, 255);
    // The opacity is set on the parent alone; the child keeps its own setting and still has to
    // come out blended.
    half->SetOpacity(0.5f);
    Draw();
    const uint32_t red = Pixel(m_Target, 10, 10);
    EXPECT_NEAR(int(red >> 16), 128, 2);
    // The blue byte is read because the red parent adds nothing to it: a white child drawn opaque
    // would give 255, at half opacity about 128.
    const uint32_t white = Pixel(m_Target, 60, 60);
    EXPECT_NEAR(int(white & 0xFF), 128, 2) << "the child blended too";
    CRect clip;
    Screen()->GetDrawProxy()->GetClippingRect(&clip);
    EXPECT_EQ(Screen()->GetDrawProxy()->GetTarget(), &m_Target) << "the proxy is undone";
}

TEST_F(CJWindowDrawTest, AWindowScrolledOutOfItsParentIsNotDrawn)
{
    CProbeWindow* scroller = Add(Screen(), 0, 0, 100, 100);
    scroller->SetVirtualHeight(1000);
    CProbeWindow* inside = Add(scroller, 0, 10, 50, 30);
    // The child lies at 10 to 30 in the scrolled content, so an offset of 500 puts it at -490 to
    // -470, wholly above the parent's visible area.
    scroller->SetScrollOffset(0, 500);
    Draw();
    EXPECT_EQ(inside->m_Draws, 0);
    scroller->SetScrollOffset(0, 0);
    Draw();
    EXPECT_EQ(inside->m_Draws, 1);
}

TEST_F(CJWindowDrawTest, AFocusRectangleShowsAfterAKeyboardMoveUntilTheNextPress)
{
    CProbeWindow* page = Add(Screen(), 0, 0, 200, 200);
    page->m_TakeInput = false;
    CProbeWindow* fields[2];
    for (int i = 0; i < 2; ++i) {
        // The fields take up y = 20 to 40 and y = 60 to 80. Right and bottom edges are exclusive,
        // so (19, 59) and (80, 80) are the pixels just outside two opposite corners of the second
        // field.
        fields[i] = Add(page, 20, 20 + 40 * i, 80, 40 + 40 * i);
        fields[i]->SetTargetable(true);
        fields[i]->m_TakeInput = false;
    }
    // The focus box is drawn in the shadow colour of the page, the parent of the focused field;
    // yellow occurs nowhere else here.
    page->SetShadowColor(255, 255, 0);
    Draw();
    EXPECT_NE(Pixel(m_Target, 19, 59), 0xFFFF00u);
    Type(kCharTab);
    Step();
    Draw();
    EXPECT_EQ(Pixel(m_Target, 19, 59), 0xFFFF00u) << "a box one pixel around the focused field";
    EXPECT_EQ(Pixel(m_Target, 80, 80), 0xFFFF00u);
    // The target is blacked out by hand, as yellow left from the draw before would otherwise be
    // taken for a new focus box.
    m_Target.Fill(CColor(0, 0, 0, 255));
    // The point is on the page but outside both fields, so it is the press itself that hides the
    // box and not a change of focused field.
    Click(150, 150);
    Draw();
    EXPECT_EQ(Pixel(m_Target, 19, 59), 0u);
}

TEST_F(CJWindowDrawTest, ADisabledParentDimsTheTitleAndDropsTheUnderline)
{
    CRecordingFrame target(200, 100, 32);
    target.m_Clip = CRect(0, 0, 200, 100);
    COffsetClippedProxyFrame proxy(&target);
    CJWindow parent(nullptr);
    // The mark in "&Go" makes G the hot key, which is what gives the title an underline to draw or
    // to drop.
    CJWindow* label = new CJWindow(&parent, "&Go");
    parent.AddChild(label, eWinPosKeep, nullptr, 0, 0, 0);
    label->SetSize(50, 20);

    label->DrawTitle(&proxy, 10, 5, eJustifyLeft);
    ASSERT_FALSE(target.m_Calls.empty());
    EXPECT_EQ(target.m_Calls.front().m_What, "FillBox") << "the underline first";
    EXPECT_EQ(target.m_Calls.front().m_Rect, CRect(11, 17, 15, 18)) << "under G: the line pitch and half the space";

    target.m_Calls.clear();
    // The label itself stays enabled; a disabled parent is enough to change how the title is
    // drawn.
    parent.SetEnabled(false);
    label->DrawTitle(&proxy, 10, 5, eJustifyLeft);
    ASSERT_FALSE(target.m_Calls.empty());
    for (const CDrawCall& call : target.m_Calls)
        EXPECT_EQ(call.m_What, "Blit") << "glyphs only, no underline";
    // BlitTrans is shared by the code that draws through it, so a dimmed opacity left behind would
    // carry over into later drawing.
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f) << "the opacity is back";
}

TEST_F(CJWindowDrawTest, Box3DShadeDrawsOneRingPerFifthOfTheCapHeightWhileItFits)
{
    // A font 15 pixels high: rings of thickness 3.
    CFixedTestFont tall;
    CFrame strip;
    strip.Initialize(6 * 96, 15, 32);
    tall.BuildFromFrame(&strip);
    ASSERT_EQ(tall.GetHeightWithoutDecenders(), 15u);
    struct Case {
        int size;
        size_t rings;
    };
    // Each ring lies one pixel inside the one before. In a box of 5 the rings are 5 and 3 wide and
    // a third would be 1 wide, so two are drawn; in a box of 3 one is. A box of 20 has room for
    // more, and there the thickness of 15 / 5 = 3 is the limit.
    for (const Case& c : {Case{5, 2}, Case{3, 1}, Case{20, 3}}) {
        SCOPED_TRACE(c.size);
        CRecordingFrame target(40, 40, 32);
        target.m_Clip = CRect(0, 0, 40, 40);
        COffsetClippedProxyFrame proxy(&target);
        const CRect rect(0, 0, c.size, c.size);
        Box3DShade(&tall, &proxy, &rect, CColor(), CColor(), eShadeRaised, eEdgeAll, eShadeNormal);
        // Every ring costs four calls, one for each edge, beginning with the top and ending with
        // the bottom; the indexes used below rest on that order.
        ASSERT_EQ(target.m_Calls.size(), 4 * c.rings);
        EXPECT_EQ(target.m_Calls[0].m_Color.GetAlpha(), 24u) << "raised: a bright top";
        EXPECT_EQ(target.m_Calls[2].m_Color.GetAlpha(), 128u) << "and a dark right edge";
        // With three rings in a box of 20 the last bottom edge starts at 20 - 3 = 17, two pixels
        // further in than the outermost one at 19.
        EXPECT_EQ(target.m_Calls.back().m_Rect.top, c.size - int(c.rings)) << "the innermost bottom edge";
    }
}
