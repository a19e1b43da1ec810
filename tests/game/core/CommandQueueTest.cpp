// The command queue, the overlay text and the scroll manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BlitTablesScope.h"
#include "CountingCommand.h"
#include "FrontEndRecords.h"
#include "FrameTestSupport.h"
#include "FixedTestFont.h"
#include "game/core/CommandQueue.h"
#include "game/core/OverlayText.h"
#include "game/core/ScrollManager.h"
#include "game/progress/UILayout.h"
#include "gui/JWindow.h"
#include "image/Frame.h"
#include "text/Font.h"
#include "text/FontList.h"

TEST(CommandQueue, DueRepeatsRunInOneUpdateAndFinishedItemsGo)
{
    CCommandQueue queue;
    int three = 0, never = 0, later = 0;
    // Over an update of 2 seconds this one is due at 0.5, 1.0 and 1.5. The item with interval 1
    // and two repeats is due at 1.0 and 2.0, so an item due exactly at the end of the update still
    // runs.
    queue.Add(new CCountingCommand(&three), 0.5f, 3);
    // A repeat count of 0 means no run at all, yet the item is still removed, as the empty queue
    // below shows.
    queue.Add(new CCountingCommand(&never), 1.0f, 0);
    queue.Add(new CCountingCommand(&later), 1.0f, 2);
    EXPECT_TRUE(queue.GetHasCommandsPending());
    queue.Update(2.0f);
    EXPECT_EQ(three, 3);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(later, 2);
    EXPECT_FALSE(queue.GetHasCommandsPending());

    // Not yet due, then due one at a time.
    queue.Add(new CCountingCommand(&later), 1.0f, 2);
    queue.Update(0.75f);
    EXPECT_EQ(later, 2);
    // Time carries over between updates: 0.75 + 0.25 reaches the interval of 1, so one of the two
    // repeats runs and the item stays queued for the other.
    queue.Update(0.25f);
    EXPECT_EQ(later, 3);
    EXPECT_EQ(queue.GetCount(), 1u);
    // An interval of 0 runs every repeat at once.
    int burst = 0;
    queue.Add(new CCountingCommand(&burst), 0.0f, 5);
    queue.Update(0.0f);
    EXPECT_EQ(burst, 5);
    // The one repeat left runs without waiting for its interval, taking the count from 3 to 4, and
    // the queue ends up empty.
    queue.ExecuteAllNow();
    EXPECT_EQ(later, 4);
    EXPECT_FALSE(queue.GetHasCommandsPending());
}

namespace {

// A command that queues another when it runs.
class CChainCommand : public CCommand {
public:
    CChainCommand(CCommandQueue* queue, int* runs) : m_pQueue(queue), m_pRuns(runs) {}
    // This adds to the queue while its Update is still running, so Update must cope with the list
    // growing under it. The interval of 0 makes the new item due at once.
    void Execute() override { m_pQueue->Add(new CCountingCommand(m_pRuns), 0.0f, 1); }
    CCommandQueue* m_pQueue;
    int* m_pRuns;
};

}  // namespace

TEST(CommandQueue, ACommandQueuedByARunningOneRunsInTheSameUpdate)
{
    CCommandQueue queue;
    int runs = 0;
    queue.Add(new CChainCommand(&queue, &runs), 0.0f, 1);
    queue.Update(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(queue.GetHasCommandsPending());
}

namespace {

// The overlay text with the layout's font: the fixed-metric test font (6 pixels a character,
// lines 10 high) as item 1 of the font list.
class OverlayTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Tables.emplace(CBlitTablesScope::kTablesOnly);
        FontList.GetNumItems();
        FontList.RemoveAll();
        // This entry takes index 0, so the font added next gets a nonzero index, which the layout
        // stores.
        FontList.AddObjectToList(new CFixedTestFont, CJString("!None"));
        m_Layout.m_Font = FontList.AddObjectToList(new CFixedTestFont, CJString("Overlay Test"));
        m_Layout.m_DisplayTime = 3.0f;
        // The area is 626 - 11 = 615 wide and 600 - 10 = 590 high. The expected positions below
        // are built from 615 and from half the height, 295.
        const CRect area(11, 10, 626, 600);
        m_Text.SetDisplayArea(&area);
        s_Drawn.clear();
        // With the recorder in place no window frame is painted, so pixels that change inside the
        // text rectangle come from the text itself.
        COverlayText::SetFrameDrawer(&RecordFrame);
    }
    void TearDown() override
    {
        COverlayText::SetFrameDrawer(nullptr);
        // The layout belongs to a shared instance, so the font index and display time set for
        // these tests must not stay in it.
        m_Layout.ResetToDefault();
        FontList.RemoveAll();
        m_Tables.reset();
        CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
    }
    struct CDrawnFrame {
        CRect m_Rect;
        float m_Opacity;
    };
    static void RecordFrame(CFrameInterface*, const CRect& rect, unsigned int, float opacity)
    {
        s_Drawn.push_back(CDrawnFrame{rect, opacity});
    }
    // The drawer is a plain function without access to the fixture, so its records are static.
    // SetUp therefore empties them for each test.
    static inline std::vector<CDrawnFrame> s_Drawn;

    // The general object "UI Layout" the overlay text reads, at its defaults (no data folder).
    static COverlayTextLayout& TestLayout()
    {
        // The records have to be added before the layout is fetched, since the reference returned
        // here is kept for the whole test.
        AddDefaultFrontEndRecords();
        return CUILayout::Instance().m_OverlayTextLayout;
    }
    COverlayTextLayout& m_Layout = TestLayout();
    std::optional<CBlitTablesScope> m_Tables;
    unsigned int m_OldDepth = 32;
    COverlayText m_Text;
};

}  // namespace

TEST_F(OverlayTextTest, ATextShownForTheLayoutsTimeIsCentredAndFadesOverItsLastSeconds)
{
    const CJString text("Vessa Shallows");
    // Both -1 values ask for defaults: the time comes from the layout, 3 seconds, and the text is
    // centred vertically in the area.
    m_Text.SetText(&text, -1.0f, -1);
    EXPECT_EQ(m_Text.GetSecondsLeft(), 3.0f);
    CFont* font = FontList.GetObject(m_Layout.m_Font);
    // "Vessa Shallows" has 14 characters of 6 pixels, so the width is 84 and the left edge is 11 +
    // (615 - 84) / 2 = 276.
    const int width = 14 * CFixedTestFont::kCellWidth;
    const int height = font->GetHeightMultiLine(text, 2);
    const CRect& rect = m_Text.GetTextRect();
    EXPECT_EQ(rect.GetWidth(), width);
    EXPECT_EQ(rect.GetHeight(), height);
    EXPECT_EQ(rect.left, 11 + (615 - width) / 2);
    EXPECT_EQ(rect.top, 295 + 10 - height / 2);

    CFrame frame;
    frame.Initialize(800, 600, 32);
    m_Text.Update(2.0f);
    m_Text.Draw(&frame);
    ASSERT_EQ(s_Drawn.size(), 1u);
    EXPECT_EQ(s_Drawn[0].m_Opacity, 1.0f);
    int drawn = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            drawn += RawAt(frame, unsigned(x), unsigned(y)) != 0;
    EXPECT_GT(drawn, 0);
    // 2.75 of the 3 seconds have passed. With 0.25 left the opacity is one half, which fits a fade
    // over the last half second.
    m_Text.Update(0.75f);
    EXPECT_FLOAT_EQ(m_Text.GetOpacity(), 0.5f);
    m_Text.Draw(&frame);
    EXPECT_FLOAT_EQ(s_Drawn.back().m_Opacity, 0.5f);
    ASSERT_NE(font->GetBlitType(), nullptr);
    // The font is shared, so drawing faded text must put its opacity back to full, or other text
    // in that font would be faded too.
    EXPECT_EQ(font->GetBlitType()->GetOpacity(), 1.0f);
    // This passes the end of the display time, so the text is cleared and the following Draw
    // records no third frame.
    m_Text.Update(0.3f);
    EXPECT_STREQ(m_Text.GetText().GetCharPtr(), "");
    m_Text.Draw(&frame);
    EXPECT_EQ(s_Drawn.size(), 2u);
}

TEST_F(OverlayTextTest, TheTextSitsInASkinnedFrameWindowAroundIt)
{
    COverlayText::SetFrameDrawer(nullptr);
    // The window takes its font from this global, so the old pointer is kept and put back right
    // after drawing.
    CFont* previous = CJWindow::pGlobalSystemFont;
    CJWindow::pGlobalSystemFont = FontList.GetObject(m_Layout.m_Font);
    const CJString text("Korrin Deep");
    m_Text.SetText(&text, -1.0f, -1);
    CFrame frame;
    frame.Initialize(800, 600, 32);
    frame.Fill(CColor(200, 30, 90, 255));
    // The background is read back in the frame's raw format before anything is drawn, so later
    // pixels can be compared without converting the colour.
    const uint32_t untouched = RawAt(frame, 0, 0);
    m_Text.Draw(&frame);
    CJWindow::pGlobalSystemFont = previous;
    // The window's edges lie around the text rectangle, nothing is drawn far outside.
    const CRect& rect = m_Text.GetTextRect();
    // The rectangle starts inside out, so the first changed pixel sets all four sides. If nothing
    // is drawn, left stays 9999 and the border comes out negative, which fails.
    CRect drawn(9999, 9999, -1, -1);
    for (unsigned int y = 0; y < 600; ++y)
        for (unsigned int x = 0; x < 800; ++x)
            if (RawAt(frame, x, y) != untouched) {
                drawn.left = std::min(drawn.left, int(x));
                // Right and bottom are exclusive like those of the text rectangle: a last changed
                // pixel at x = 9 gives a right edge of 10.
                drawn.right = std::max(drawn.right, int(x) + 1);
                drawn.top = std::min(drawn.top, int(y));
                drawn.bottom = std::max(drawn.bottom, int(y) + 1);
            }
    const int border = rect.left - drawn.left;
    EXPECT_GT(border, 0);
    EXPECT_EQ(rect.top - drawn.top, border);
    EXPECT_EQ(drawn.right - rect.right, border);
    EXPECT_EQ(drawn.bottom - rect.bottom, border);
}

TEST_F(OverlayTextTest, ALongTextIsWrappedToTheAreaAndBlanksClearIt)
{
    const CJString text(
        "A level name long enough that the overlay has to wrap it onto a second line, and then some "
        "more words so that even a small font fills more than the six hundred pixels it has");
    m_Text.SetText(&text, 5.0f, 100);
    EXPECT_NE(m_Text.GetText().FindStringNoCase("\n"), -1);
    EXPECT_LE(m_Text.GetTextRect().GetWidth(), 615);
    // A given height counts from the top of the area, 10, so the text's middle lies at 110.
    EXPECT_EQ(m_Text.GetTextRect().top, 100 + 10 - m_Text.GetTextRect().GetHeight() / 2);
    const CJString blanks("   \t ");
    // Text made only of blanks counts as no text: the earlier one disappears and the 5 seconds
    // asked for are ignored.
    m_Text.SetText(&blanks, 5.0f, -1);
    EXPECT_STREQ(m_Text.GetText().GetCharPtr(), "");
    EXPECT_EQ(m_Text.GetSecondsLeft(), 0.0f);
}

TEST(ScrollManager, AScrolledViewDrawsThroughAShiftedProxy)
{
    CScrollManager scroll;
    CFrame frame;
    frame.Initialize(64, 64, 32);
    EXPECT_FALSE(scroll.IsScrolled());
    EXPECT_EQ(scroll.GetFrameToDrawTo(&frame), &frame);
    // Amounts add up: (5, -3) and (2, 0) make (7, -3). Converting to local subtracts the sum, so
    // (10, 10) becomes (3, 13).
    scroll.AddScrollAmmount(CPoint(5, -3));
    scroll.AddScrollAmmount(CPoint(2, 0));
    EXPECT_TRUE(scroll.IsScrolled());
    CPoint point(10, 10);
    scroll.AdjustScreenToLocal(&point);
    EXPECT_EQ(point, CPoint(3, 13));
    CFPoint fpoint(1.5f, 0.0f);
    scroll.AdjustScreenToLocal(&fpoint);
    EXPECT_EQ(fpoint, CFPoint(-5.5f, 3.0f));
    CFrameInterface* target = scroll.GetFrameToDrawTo(&frame);
    ASSERT_NE(target, &frame);
    // The proxy's offset is the scroll amount with its sign turned, (-7, 3), matching the shift
    // applied to points above.
    EXPECT_EQ(target->GetUpperLeftOffsetX(), -7);
    EXPECT_EQ(target->GetUpperLeftOffsetY(), 3);
    scroll.Reset();
    EXPECT_EQ(scroll.GetFrameToDrawTo(&frame), &frame);
}
