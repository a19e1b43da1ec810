// Labels and framed boxes, the resize grip's glyph, close notifications and the local rectangle.
#include "GuiTestSupport.h"
#include "gui/JWindowControls.h"

using CJStaticTest = CGuiTest;

// Follows a label's size through construction, a new title and a new font. The numbers come from a
// test font with 6-pixel characters.
TEST_F(CJStaticTest, LabelsGrowWithTheirTitleButNeverShrinkThroughIt)
{
    // Space around text 4 (2 units); "XXX" is 18 wide; the line pitch is 10.
    CJStatic empty(nullptr);
    // An empty title is measured as if it were "XXX", which keeps the label from collapsing.
    EXPECT_EQ(empty.GetWidth(), 18 + 8);
    EXPECT_EQ(empty.GetHeight(), 10 + 8 + 2);
    CJStatic one(nullptr, "A");
    EXPECT_EQ(one.GetWidth(), 18 + 8) << "as wide as an empty label";

    CJStatic label(nullptr, "Level Select");
    // Twelve characters of 6 pixels are 72, plus the space of 4 on both sides.
    EXPECT_EQ(label.GetWidth(), 72 + 8);
    label.SetTitleASCII("Go");
    EXPECT_EQ(label.GetWidth(), 72 + 8) << "a shorter title keeps the width";
    // "Go" is 12 pixels, less than the 18 used for an empty label, so this measuring applies
    // neither the old width nor the three-character minimum.
    label.SetFont(m_pFont.get());
    EXPECT_EQ(label.GetWidth(), 12 + 8) << "SetFont measures afresh";

    CJStatic lines(nullptr, "One\nTwo lines");
    EXPECT_TRUE(lines.IsMultiLine());
    // The longest line, "Two lines", sets the width: 9 * 6 = 54. A label with several lines gets 2
    // more pixels.
    EXPECT_EQ(lines.GetWidth(), 54 + 8 + 2);
}

TEST_F(CJStaticTest, AMaximumWidthWrapsAndAMaximumHeightCuts)
{
    const CJString text(
        "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa "
        "aaaa aaaa aaaa aaaa aaaa aaaa aaaa");
    CJStatic label(nullptr, text);
    // The text is far wider than 100 pixels on one line, so limiting just the width forces
    // wrapping and leaves the height free to grow.
    label.SetMaxSize(100, CJStatic::kNoLimit);
    EXPECT_LE(label.GetWidth(), 100);
    const int wrappedHeight = label.GetHeight();
    EXPECT_GT(wrappedHeight, 100) << "grows downward";
    label.SetMaxSize(100, 40);
    // The wrapped text needs more than 100 pixels, so the height limit wins and the rest is cut
    // off.
    EXPECT_EQ(label.GetHeight(), 40);
}

TEST_F(CJStaticTest, ACutOffLabelShowsItsTitleOverTheText)
{
    CJStatic* label = new CJStatic(Screen(), "A very long label text");
    Screen()->AddChild(label, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // Set after AddChild, to force a width of 40 on a text of 22 * 6 = 132 pixels.
    label->SetPosAndSize(50, 60, 40, 20);
    MoveMouse(60, 65);
    Step();
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "A very long label text");
    // The tip starts where the label's own text starts, so it covers the cut-off text instead of
    // hanging beside the pointer.
    EXPECT_EQ(Screen()->GetToolTipRect().left, 50 + 4);
    EXPECT_EQ(Screen()->GetToolTipRect().top, 60 + 4 + 1);

    CJStatic* fits = new CJStatic(Screen(), "Fits");
    Screen()->AddChild(fits, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // Moves the label but keeps its measured size, so its text fits and the earlier tip has to go.
    fits->SetXYPos(200, 200);
    MoveMouse(205, 205);
    Step();
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
}

TEST_F(CJStaticTest, StaticBoxesFillTheirParentAndThinOnesAreLines)
{
    CJWindow parent(nullptr);
    parent.SetSize(300, 100);
    CJStaticBox* box = new CJStaticBox(&parent, 0, 2);
    box->SetYPos(40);
    parent.AddChild(box, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // A width of 0 means the parent's width less 1 pixel on either side: 1 to 299 of 300.
    EXPECT_EQ(box->GetPos(), CRect(1, 40, 299, 42));

    CJStaticBox* line = new CJStaticBox(Screen(), 100, 1);
    Screen()->AddChild(line, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    line->SetXYPos(10, 50);
    // Blackens the screen's own shadow colour, so the colour found below can come from the line
    // alone.
    Screen()->SetShadowColor(0, 0, 0);
    line->SetShadowColor(200, 100, 50);
    Draw();
    // 200, 100, 50 are C8, 64, 32 in hexadecimal. The mask drops the top byte, which is no part of
    // the colour.
    EXPECT_EQ(m_Target.PPoint(60, 50) & 0xFFFFFF, 0xC86432u) << "a 1-pixel box is a line in the shadow colour";
}

TEST_F(CJStaticTest, TheGripIsAsWideAsItsGlyphAndCloseNotificationsRunOnce)
{
    CJResize grip(nullptr);
    EXPECT_EQ(grip.GetWidth(), 6);
    EXPECT_EQ(grip.GetHeight(), 6);

    int runs = 0;
    CJWindow* menu = new CJWindow(nullptr);
    menu->AddChild(new CCloseNotification(new CCountingCommand(&runs)), eWinPosKeep, nullptr, kDefaultSpacing,
                   kDefaultSpacing, 0);
    // Destroying the menu reaches its child, and the child runs the command then. Plain deletion,
    // tried next, does not.
    menu->Destroy();
    EXPECT_EQ(runs, 1);
    delete new CCloseNotification(new CCountingCommand(&runs));
    EXPECT_EQ(runs, 1) << "deleted without being destroyed: not run";

    LocalPosCRect local{10, 5};
    // The right and bottom edges are exclusive: a 10 by 5 rectangle holds x from 0 to 9 and y from
    // 0 to 4.
    const CPoint inside(9, 4), right(10, 4), below(9, 5), negative(-1, 0);
    EXPECT_TRUE(local.PtInRect(&inside));
    EXPECT_FALSE(local.PtInRect(&right));
    EXPECT_FALSE(local.PtInRect(&below));
    EXPECT_FALSE(local.PtInRect(&negative));
    EXPECT_EQ(*&local, CRect(0, 0, 10, 5));
}
