// Browsable-image windows (an item centred, clicks passed to it or reported, a tool tip), the
// skin-theme preview item rebuilt four times a second, and sequence windows that play a
// sequence around its hot spot, looping or once.
#include <cmath>
#include <memory>
#include <vector>

#include "GuiTestSupport.h"
#include "SequenceTestSupport.h"
#include "blit/BlitTypeList.h"
#include "gui/AlphaTheme.h"
#include "gui/JFrameWindow.h"
#include "gui/SequenceWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

// An item with given bounds that records what reaches it.
class CRecordingItem : public CImageBrowserItemBridge {
public:
    // The base gets no list and index 0, since this item stands for no list entry. takeClicks
    // becomes the answer MouseDown gives.
    explicit CRecordingItem(const CRect& bounds, bool takeClicks = false)
        : CImageBrowserItemBridge(nullptr, 0), m_Bounds(bounds), m_TakeClicks(takeClicks)
    {
    }
    // Only the target point is kept and nothing is painted, so a test can check placement without
    // looking at pixels.
    void Draw(CFrameInterface*, CPoint* point) override { m_Draws.push_back(*point); }
    void Update(float seconds) override { m_Seconds += seconds; }
    // The click is recorded whether or not it is taken. The return value tells the window if the
    // item used it up; false leaves the window to report it.
    bool MouseDown(unsigned int button, CPoint* point) override
    {
        m_Clicks.push_back(*point);
        m_Buttons.push_back(button);
        return m_TakeClicks;
    }
    void GetBoundingRect(CRect* rect) override { *rect = m_Bounds; }

    // Relative to the item's origin, so left and top may be negative.
    CRect m_Bounds;
    bool m_TakeClicks;
    float m_Seconds = 0.0f;
    std::vector<CPoint> m_Draws;
    std::vector<CPoint> m_Clicks;
    std::vector<unsigned int> m_Buttons;
};

class CBrowsableImageTest : public CGuiTest {
protected:
    // A probe page over the whole screen with a browsable image at (x, y) in it.
    CWindowedBrowsableImage* MakeImage(CRecordingItem* item, int x = 20, int y = 20)
    {
        // The page starts at (0, 0), so positions in the page are also screen positions.
        m_pPage = Add(Screen(), 0, 0, 400, 300);
        CWindowedBrowsableImage* image = new CWindowedBrowsableImage(m_pPage);
        // The window takes the item over and deletes it when it is replaced by null. Tests keep
        // the raw pointer just to read the records.
        image->SetItem(item);
        m_pPage->AddChild(image, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        // The image was added with its position kept, so it is placed by hand afterwards.
        image->SetXYPos(x, y);
        return image;
    }
    CProbeWindow* m_pPage = nullptr;
};

}  // namespace

TEST_F(CBrowsableImageTest, TheWindowTakesTheItemsSizeOrThreeHundredSquareForAnItemWithout)
{
    // The bounds give 40 - (-10) = 50 across and 5 - (-30) = 35 down. The origin then lies at (10,
    // 30) in the window, which brings the item's top-left corner to the window's own.
    CRecordingItem* item = new CRecordingItem(CRect(-10, -30, 40, 5));
    CWindowedBrowsableImage* image = MakeImage(item);
    EXPECT_STREQ(image->GetTitleASCII(), "~CWindowedBrowsableImage");
    EXPECT_EQ(image->GetBackgroundColor().GetAlpha(), 0u);
    EXPECT_EQ(image->GetWidth(), 50);
    EXPECT_EQ(image->GetHeight(), 35);
    EXPECT_EQ(image->GetItemPosition(false), CPoint(10, 30));

    // A right edge of -9999 makes the width negative. Both sides then fall back to 300, even
    // though the height of 20 would be usable.
    image->SetItem(new CRecordingItem(CRect(0, 0, -9999, 20)));
    EXPECT_EQ(image->GetWidth(), 300);
    EXPECT_EQ(image->GetHeight(), 300);
    image->SetItem(nullptr);  // deletes the item; the window keeps its size
    EXPECT_EQ(image->GetItem(), nullptr);
    EXPECT_EQ(image->GetWidth(), 300);
}

TEST_F(CBrowsableImageTest, TheItemIsDrawnCentredAndUpdatedWithTheWindow)
{
    CRecordingItem* item = new CRecordingItem(CRect(-5, -5, 15, 5));  // 20 x 10
    CWindowedBrowsableImage* image = MakeImage(item, 20, 30);
    // SetItem sized the window to the item's 20 x 10; the larger size leaves room to centre in.
    // The odd width of 61 shows the rounding: 41 / 2 gives 20.
    image->SetSize(61, 40);
    Draw();
    ASSERT_EQ(item->m_Draws.size(), 1u);
    // The target is in window coordinates: offset (5, 5) plus (61 - 20) / 2 and (40 - 10) / 2.
    EXPECT_EQ(item->m_Draws[0], CPoint(5 + 20, 5 + 15));

    // Without centring just the offset (5, 5) remains, which makes up for the bounds starting at
    // (-5, -5).
    image->SetCenterHorizontally(false);
    image->SetCenterVertically(false);
    Draw();
    EXPECT_EQ(item->m_Draws.back(), CPoint(5, 5));

    Step();
    EXPECT_FLOAT_EQ(item->m_Seconds, 1.0f / 60.0f);
}

TEST_F(CBrowsableImageTest, ClicksGoToTheItemRelativeToItsOriginOrAreReportedToTheParent)
{
    CRecordingItem* item = new CRecordingItem(CRect(0, 0, 20, 10), true);
    CWindowedBrowsableImage* image = MakeImage(item, 20, 30);
    image->SetSize(40, 30);
    // Screen (33, 44) less the window's (20, 30) is (13, 14), and less the item's origin it is (3,
    // 4).
    Click(20 + 10 + 3, 30 + 10 + 4);  // the item's origin is at (10, 10) in the window
    ASSERT_EQ(item->m_Clicks.size(), 1u);
    EXPECT_EQ(item->m_Clicks[0], CPoint(3, 4));
    EXPECT_EQ(item->m_Buttons[0], 0u);
    EXPECT_TRUE(m_pPage->m_Notices.empty()) << "a click the item takes is not reported";

    item->m_TakeClicks = false;
    // The same click again, now refused by the item, so the window passes it on to the page as a
    // notice.
    Click(20 + 10 + 3, 30 + 10 + 4);
    ASSERT_EQ(m_pPage->m_Notices.size(), 1u);
    EXPECT_EQ(m_pPage->m_Notices[0], eNotifyActivated);

    // With the notice switched off, a click the item ignores is not handled either.
    image->SetNotifyOnClick(false);
    CPoint at(33, 44);
    // MouseDown is called directly here because the tests need its return value, which Click does
    // not show.
    EXPECT_FALSE(image->MouseDown(eLeftButton, &at));
    EXPECT_FALSE(image->MouseDown(eRightButton, &at));
    EXPECT_EQ(m_pPage->m_Notices.size(), 1u);

    // Without an item the click is reported at once.
    image->SetItem(nullptr);
    image->SetNotifyOnClick(true);
    EXPECT_TRUE(image->MouseDown(eLeftButton, &at));
    EXPECT_EQ(m_pPage->m_Notices.size(), 2u);
    EXPECT_FALSE(image->MouseDown(eRightButton, &at)) << "only the left button is reported";
}

TEST_F(CBrowsableImageTest, TheToolTipShowsWhileThePointerIsOverTheWindow)
{
    CWindowedBrowsableImage* image = MakeImage(new CRecordingItem(CRect(0, 0, 40, 40)), 50, 50);
    // The window covers (50, 50) to (90, 90), so the first pointer position below is inside it and
    // the second well outside.
    image->SetToolTip(CJString("Ring of Quenzara"), 1);
    MoveMouse(60, 60);
    // The screen's tool tip text is read after a step, which gives the screen a chance to notice
    // the moved pointer.
    Step();
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "Ring of Quenzara");
    MoveMouse(300, 250);
    Step();
    EXPECT_STRNE(Screen()->GetToolTipText().GetCharPtr(), "Ring of Quenzara");
}

// ---- Lists, themes ----

class CBrowsableListItemTest : public CShippedGuiTest {};

TEST_F(CBrowsableListItemTest, AnEntryOfARegisteredListIsShownThroughTheListsFactory)
{
    CJWindow* page = Add(Screen(), 0, 0, 400, 300);
    const unsigned int cursor = DefaultSequenceList.Find("MouseCursor");
    ASSERT_NE(cursor, CVirtualArray::NotFound);
    // Given a list and an index, the window gets its item from the factory registered for that
    // list. For a sequence list that is a CSequenceBrowserItem, and the window takes its width
    // from the item's bounds.
    CWindowedBrowsableImage* image = new CWindowedBrowsableImage(page, &DefaultSequenceList, cursor);
    page->AddChild(image, eWinPosTopLeft, nullptr, 0, 0, 0);
    auto* item = dynamic_cast<CSequenceBrowserItem*>(image->GetItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSequence(), DefaultSequenceList.GetObject(cursor));
    CRect bounds;
    item->GetBoundingRect(&bounds);
    EXPECT_EQ(image->GetWidth(), bounds.GetWidth());

    // A list nobody registered leaves the window empty.
    CSequenceList unregistered;
    CWindowedBrowsableImage* empty = new CWindowedBrowsableImage(page, &unregistered, 0);
    page->AddChild(empty, eWinPosTopLeft, nullptr, 0, 0, 0);
    EXPECT_EQ(empty->GetItem(), nullptr);
}

TEST_F(CBrowsableListItemTest, AThemePreviewIsASampleWindowRebuiltFourTimesASecond)
{
    Screen();
    const unsigned int index = CSkinThemeList::Instance()->Find("Orbalith");
    ASSERT_NE(index, CVirtualArray::NotFound);
    auto* theme = dynamic_cast<CJWindowAlphaTheme*>(CSkinThemeList::Instance()->GetObject(index));
    ASSERT_NE(theme, nullptr);

    // The factory is called directly, without a window around the item. The unique_ptr owns the
    // result, and preview below is a view into it.
    std::unique_ptr<CImageBrowserItemBridge> bridge(CSkinThemeList::Instance()->GetImageBrowserBridgeFactory()(
        CSkinThemeList::Instance()->GetVirtualTree(), index));
    auto* preview = dynamic_cast<CSkinThemeBrowserItem*>(bridge.get());
    ASSERT_NE(preview, nullptr);
    CJFrameWindow* sample = preview->GetSample();
    ASSERT_NE(sample, nullptr);
    EXPECT_STREQ(sample->GetTitleASCII(), "Window");
    EXPECT_EQ(sample->GetSkinTheme(), theme);
    std::vector<std::string> titles;
    for (CJWindow* c = sample->GetFirstChild(); c; c = c->GetNext())
        titles.push_back(c->GetTitleASCII());
    for (const char* title : {"Button", "Check Box", "Static Text", "Text Edit"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    CRect bounds;
    preview->GetBoundingRect(&bounds);
    // The bounds leave 50 pixels free on each side of the sample.
    EXPECT_EQ(bounds, CRect(-50, -50, sample->GetWidth() + 50, sample->GetHeight() + 50));

    // An edit to the theme shows at the next rebuild, a quarter of a second on, not before.
    const int width = sample->GetWidth();
    // The margin counts on both sides, so 20 more makes the sample 40 wider once it is rebuilt.
    theme->GetSkinData()->m_Margin += 20;
    preview->Update(0.1f);
    preview->Update(0.1f);
    EXPECT_EQ(preview->GetSample()->GetWidth(), width);
    // The updates add up to 0.1 + 0.1 + 0.06 = 0.26 seconds, past the quarter second. The sample
    // is fetched anew for each check, because a rebuild may replace the window.
    preview->Update(0.06f);
    EXPECT_EQ(preview->GetSample()->GetWidth(), width + 40);
    // The theme belongs to the shared list, so the edit is taken back for later tests. The preview
    // keeps its wider sample, as no update follows.
    theme->GetSkinData()->m_Margin -= 20;

    // Drawn at a point, the sample's top-left lands there; it is in the screen window only
    // while it is drawn.
    CFrame target;
    target.Initialize(400, 300, 32);
    // Opaque black is the background, so a pixel of another colour counts as drawn. Black pixels
    // of the sample itself go uncounted, which is why one coloured pixel inside is enough.
    target.Fill(CColor(0, 0, 0, 255));
    CPoint at(100, 80);
    // Counted before drawing, to show that the sample's stay in the screen window leaves no child
    // behind.
    const unsigned int children = Screen()->GetNumChildren();
    preview->Draw(&target, &at);
    EXPECT_EQ(Screen()->GetNumChildren(), children);
    EXPECT_EQ(preview->GetSample()->GetParent(), nullptr);
    bool drawnInside = false, drawnOutside = false;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if (ColorAt(target, x, y) == 0xFF000000u)
                continue;
            const bool inside = x >= 100 && y >= 80 && x < 100 + preview->GetSample()->GetWidth() &&
                                y < 80 + preview->GetSample()->GetHeight();
            (inside ? drawnInside : drawnOutside) = true;
        }
    EXPECT_TRUE(drawnInside);
    EXPECT_FALSE(drawnOutside);
}

TEST_F(CBrowsableListItemTest, ASpawnedSequencePlaysOnceCentredOverTheControl)
{
    CJWindow* page = Add(Screen(), 0, 0, 400, 300);
    // The last two numbers are the right and bottom edges, so the control is 40 x 20 with its
    // centre at (120, 110).
    CProbeWindow* control = Add(page, 100, 100, 140, 120);
    const unsigned int cursor = DefaultSequenceList.Find("MouseCursor");
    CSequenceWindow* window = CSequenceWindow::SpawnOverControlAndDeleteWhenDonePlaying(cursor, control);
    ASSERT_NE(window, nullptr);
    // The spawned window joins the control's parent, not the control, so it is placed in the
    // page's coordinates.
    EXPECT_EQ(page->GetFirstChild(), window);
    EXPECT_TRUE(window->GetDeleteWhenDone());
    EXPECT_STREQ(window->GetTitleASCII(), "Sequence");
    const CRect& rect = window->GetPos();
    EXPECT_EQ(rect.left + rect.GetWidth() / 2, 120);
    EXPECT_EQ(rect.top + rect.GetHeight() / 2, 110);

    CSequenceWindow* at = CSequenceWindow::SpawnAtPositionAndDeleteWhenDonePlaying(cursor, CPoint(50, 60), page);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetPos().left, 50 - at->GetWidth() / 2);
    EXPECT_EQ(at->GetPos().top, 60 - at->GetHeight() / 2);
    // An index outside the list spawns nothing and returns null, so callers must check the result.
    EXPECT_EQ(CSequenceWindow::SpawnAtPositionAndDeleteWhenDonePlaying(9999, CPoint(0, 0), page), nullptr);
}

// ---- Sequence windows ----

namespace {

// A sequence of count frames, each with the bounds given (hot spot at (0, 0)), at the rate.
std::unique_ptr<CSequence> MakeBoundedSequence(unsigned int count, float framesPerSecond, const CRect& bounds)
{
    // The caller keeps ownership: sequence windows are given the bare pointer. The defaults are
    // set first, so that the rate and blit type assigned afterwards stay.
    auto sequence = std::make_unique<CSequence>();
    sequence->ResetToDefault();
    sequence->m_FramesPerSecond = framesPerSecond;
    sequence->m_BlitType = CBlitTypeList::Instance()->Find("Normal");
    // Each frame gets its own shade of red, 10 * (i + 1): 0x0A for frame 0 and 0x14 for frame 1.
    // Shades stay within one byte up to 25 frames; beyond that they would spill into the alpha
    // bits.
    for (unsigned int i = 0; i < count; ++i)
        sequence->AddFrame(MakeSolidFrame(unsigned(bounds.GetWidth()), unsigned(bounds.GetHeight()),
                                          0xFF000000u | (10u * (i + 1)) << 16, bounds.left, bounds.top),
                           false, false);
    // Must follow the last AddFrame, so that the bounds take in all the frames.
    sequence->RecalculateBounds();
    return sequence;
}

}  // namespace

class CSequenceWindowTest : public CGuiTest {};

TEST_F(CSequenceWindowTest, TheWindowHoldsEveryFrameAroundTheHotSpot)
{
    // The window reaches equally far on both sides of the hot spot. The larger reach is 40 across
    // and 30 down, which gives 80 x 60 with the hot spot at (40, 30).
    auto sequence = MakeBoundedSequence(2, 20.0f, CRect(-10, -30, 40, 5));
    CSequenceWindow* window = new CSequenceWindow(Screen(), sequence.get(), "Spark");
    Screen()->AddChild(window, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    window->SetXYPos(100, 100);
    EXPECT_EQ(window->GetWidth(), 80);
    EXPECT_EQ(window->GetHeight(), 60);
    EXPECT_EQ(window->GetDrawX(), 40);
    EXPECT_EQ(window->GetDrawY(), 30);
    EXPECT_FALSE(window->IsEnabled());
    Draw();
    // Frame 0 covers (-10, -30) to (40, 5) around the hot spot at (140, 130).
    EXPECT_EQ(ColorAt(m_Target, 130, 100), 0xFF0A0000u);
    // Right and bottom edges are exclusive: 140 + 40 = 180 and 130 + 5 = 135, so (179, 134) is the
    // last pixel covered.
    EXPECT_EQ(ColorAt(m_Target, 179, 134), 0xFF0A0000u);
    EXPECT_EQ(ColorAt(m_Target, 129, 100), 0xFF000000u);
    EXPECT_EQ(ColorAt(m_Target, 180, 134), 0xFF000000u);

    // A sequence without frames gives an empty window, not a negative one.
    CSequence empty;
    empty.RecalculateBounds();
    CSequenceWindow none(nullptr, &empty, "None");
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetHeight(), 0);
}

TEST_F(CSequenceWindowTest, ASpawnedWindowClosesWhenThePositionRoundsToTheFrameCount)
{
    // Ten frames at 20 a second last half a second. Both windows play this one sequence, so they
    // differ in the delete flag alone.
    auto sequence = MakeBoundedSequence(10, 20.0f, CRect(-1, -1, 2, 2));
    CJWindow* page = Add(Screen(), 0, 0, 400, 300);
    CSequenceWindow* looping = new CSequenceWindow(page, sequence.get(), "Loop");
    page->AddChild(looping, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    CSequenceWindow* once = new CSequenceWindow(page, sequence.get(), "Once");
    once->SetDeleteWhenDone(true);
    page->AddChild(once, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);

    page->Update(0.47f);  // 9.4 rounds to 9
    EXPECT_EQ(page->GetNumChildren(), 2u);
    EXPECT_EQ(once->GetFrameIndex(), 9u);
    // The total is 0.475 seconds, or position 9.5. From here on the once pointer is dead and must
    // not be used. The looping window goes to 9.5 - 10 = -0.5, which rounds to frame 0.
    page->Update(0.005f);  // 9.5 rounds to 10 (halves to even)
    EXPECT_EQ(page->GetNumChildren(), 1u) << "the one-shot window closed itself";
    EXPECT_NEAR(looping->GetPosition(), -0.5f, 1e-4f) << "the looping one wrapped to the start";
    EXPECT_EQ(looping->GetFrameIndex(), 0u);

    // A huge step wraps at once instead of looping for ever.
    looping->Update(1.0e9f);
    EXPECT_LT(looping->GetFrameIndex(), 10u);
    const float position = looping->GetPosition();
    // A NaN added to the position would stay there for good, since each later sum would be NaN
    // too.
    looping->Update(std::nanf(""));
    EXPECT_EQ(looping->GetPosition(), position) << "a step that is no number is ignored";
    EXPECT_EQ(page->GetNumChildren(), 1u);
}
