// The items that bring in the window toolkit: painted frame windows and buttons, and the button
// item with the live buttons it makes, links to and paints in its place.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "FixedTestFont.h"
#include "GoldenImage.h"
#include "LayoutTestSupport.h"
#include "gui/JButtonProxyDraw.h"
#include "gui/JWindowControls.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/FrameOverlayTimeline.h"
#include "layout/FrameOverlayWindowOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/LevelEditorState.h"

namespace {

// Checks the buttons and windows that layout items create or paint, by comparing their rectangles
// and the pixels they leave on a black target. An item makes a live button through CreateButton;
// when it is drawn in the layout's order, item and button are linked, and the layout paints the
// button in the item's place. The tests follow that link through replacement, deletion, animation,
// the editor view and an open level editor. The caller owns each button made, while an item
// belongs to the layout it was added to, so either may be deleted first.
CFrameOverlayButton* NewButtonItem(const char* id, int x, int y, int w, int h, const char* title = "Play")
{
    CFrameOverlayButton* item = NewItem<CFrameOverlayButton>();
    item->m_ID = id;
    item->m_Position = CPoint(x, y);
    item->m_Size = CPoint(w, h);
    SetText(&item->m_Title, title);
    return item;
}

bool OpenLevelEditor() { return true; }

// The level editor counts as open while it lives.
class CLevelEditorOpen {
public:
    // Setting the hook returns the one set before it, which the destructor puts back, so the
    // editor counts as open to the end of the enclosing scope and no longer.
    CLevelEditorOpen() : m_Previous(SetLevelEditorActiveHook(&OpenLevelEditor)) {}
    ~CLevelEditorOpen() { SetLevelEditorActiveHook(m_Previous); }
    // A copy would put the previous hook back a second time, perhaps while another object still
    // needs its own.
    CLevelEditorOpen(const CLevelEditorOpen&) = delete;
    CLevelEditorOpen& operator=(const CLevelEditorOpen&) = delete;

private:
    CLevelEditorActiveHook m_Previous;
};

CRect RectOf(CJWindow* window) { return window->GetPos(); }

}  // namespace

class WindowOverlaysTest : public CLayoutTest {
protected:
    void SetUp() override
    {
        CLayoutTest::SetUp();
        CJWindow::ResetStatics();
        // Made once the fixture has set the 32-bit depth its glyphs are kept in.
        m_pFont = std::make_unique<CFixedTestFont>();
        // This is a plain pointer to a font that m_pFont owns. The font is destroyed with the
        // fixture object, after TearDown has reset the statics, so the windows of a test have it
        // for as long as they live.
        CJWindow::pGlobalSystemFont = m_pFont.get();
    }
    void TearDown() override
    {
        CJWindow::ResetStatics();
        CLayoutTest::TearDown();
    }
    // The layout drawn in play onto a fresh black target, with the time, transform and
    // substitutions given.
    std::unique_ptr<CFrame> Draw(const CFrameOverlayOptions& layout, float time = 0.0f, float rotation = 0.0f,
                                 float opacity = 1.0f, CTextSubstitutionList* substitutions = nullptr)
    {
        // The target is large enough for the rectangles the tests expect, also when an item is
        // turned. A rectangle cut off at the edge would give smaller bounds and a misleading
        // failure.
        std::unique_ptr<CFrame> target(NewTarget(400, 320));
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target.get();
        params.m_Time = time;
        params.m_RotationDegrees = rotation;
        params.m_Opacity = opacity;
        params.m_pSubstitutions = substitutions;
        // The parameters start with their defaults and the editor view is not asked for, so this
        // draws as in play; tests of the editor view call ApplyToFrame themselves.
        layout.ApplyToFrame(&params);
        return target;
    }

    std::unique_ptr<CFixedTestFont> m_pFont;
};

TEST_F(WindowOverlaysTest, TheHotSpotJustificationSaysWhichPointOfTheButtonThePositionGives)
{
    // With a width of 120, justification 1 moves the left edge by half, 400 - 60 = 340, and 2 by
    // the whole, 400 - 120 = 280. The top stays at 300 in these three cases. The value 7 is none
    // of the known ones and leaves the button at (0, 0).
    const struct {
        unsigned int justification;
        CPoint expected;
    } cases[] = {{0, CPoint(400, 300)}, {1, CPoint(340, 300)}, {2, CPoint(280, 300)}, {7, CPoint(0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.justification);
        std::unique_ptr<CFrameOverlayButton> item(NewButtonItem("Play", 400, 300, 120, 20));
        item->m_HotSpotJustification = c.justification;
        std::unique_ptr<CJButton> button(item->CreateButton(nullptr, nullptr));
        EXPECT_EQ(RectOf(button.get()), CRect(c.expected.x, c.expected.y, c.expected.x + 120, c.expected.y + 20));
    }
}

TEST_F(WindowOverlaysTest, TheSizeIsTheItemsUnlessAutomaticAndAMaximumAboveFiveLimitsIt)
{
    // Each axis is limited by itself, and a maximum of 5 or less sets no limit. For the 200 x 40
    // item, (150, 0) cuts only the width, (250, 30) only the height as 200 is already below 250,
    // and (5, 5) nothing, while (6, 6) cuts both.
    const struct {
        CPoint maximum;
        int width, height;
    } cases[] = {{CPoint(150, 0), 150, 40}, {CPoint(5, 5), 200, 40}, {CPoint(250, 30), 200, 30}, {CPoint(6, 6), 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum.x << "," << c.maximum.y);
        std::unique_ptr<CFrameOverlayButton> item(NewButtonItem("Play", 0, 0, 200, 40));
        item->m_MaximumSize = c.maximum;
        std::unique_ptr<CJButton> button(item->CreateButton(nullptr, nullptr));
        EXPECT_EQ(button->GetWidth(), c.width);
        EXPECT_EQ(button->GetHeight(), c.height);
    }
    // Sized automatically, the button keeps what its theme gives its title.
    std::unique_ptr<CFrameOverlayButton> item(NewButtonItem("Play", 0, 0, 200, 40, "Quit"));
    // The item still says 200 x 40. The expected size is taken from a button made directly with
    // theme 0 and the same title, so the test does not depend on the measures of the theme or the
    // font.
    item->m_bSizeAutomatically = true;
    std::unique_ptr<CJButton> automatic(item->CreateButton(nullptr, nullptr));
    CThemeSpecifier theme(0);
    CJButton plain(&theme, CJString("Quit"), nullptr);
    EXPECT_EQ(automatic->GetWidth(), plain.GetWidth());
    EXPECT_EQ(automatic->GetHeight(), plain.GetHeight());
}

TEST_F(WindowOverlaysTest, TheItemChoosesTheKindOfButtonAndConfiguresItFromItsKeys)
{
    CFrame* checked = new CFrame;
    checked->Initialize(12, 10, 32);
    const unsigned int checkedIndex = AddFrame("Checked", checked);
    CFrame* rest = new CFrame;
    rest->Initialize(30, 16, 32);
    // The offset moves the image's rectangle, so that a position taken from the image can be told
    // from the item's own (10, 20).
    rest->SetUpperLeftOffset(-70, -90);
    const unsigned int restIndex = AddFrame("Rest", rest);

    std::unique_ptr<CFrameOverlayButton> item(NewButtonItem("Play", 10, 20, 50, 20, "%s[Who] plays"));
    SetText(&item->m_ToolTipText, "Start %s[Who]");
    CTextSubstitutionList values;
    values.AddSubstitution("%s[Who]", "Blue");
    std::unique_ptr<CJButton> button(item->CreateButton(&values, nullptr));
    EXPECT_STREQ(button->GetTitleJ().GetCharPtr(), "Blue plays");
    EXPECT_STREQ(button->GetToolTipText().GetCharPtr(), "Start Blue");
    EXPECT_EQ(button->GetJustification(), unsigned(eJustifyCenter));
    EXPECT_EQ(dynamic_cast<CJCheckBox*>(button.get()), nullptr);
    // The item was not set to draw in the layout's order, so creating a button leaves no link
    // behind.
    EXPECT_EQ(item->GetProxyDrawButton(), nullptr) << "painted by itself, not linked";

    // Images size the button and, when asked, place it, whatever "Position" says; the title is
    // drawn over them and the tool tip set after that still shows.
    item->m_NormalImage = restIndex;
    item->m_bGetPositionFromImages = true;
    item->m_bDrawTitleAndImage = true;
    // A justification of 2 would shift a button placed by "Position" by its whole width. The
    // checks below compare left and top with the image's rectangle, so neither setting may have a
    // say here.
    item->m_HotSpotJustification = 2;
    item->m_TextJustification = 2;
    button.reset(item->CreateButton(&values, nullptr));
    CRect images;
    rest->GetClippingRect(&images);
    EXPECT_EQ(RectOf(button.get()).left, images.left);
    EXPECT_EQ(RectOf(button.get()).top, images.top);
    EXPECT_EQ(button->GetNormalImage(), rest);
    EXPECT_TRUE(button->GetForceTextOverlay());
    EXPECT_STREQ(button->GetToolTipText().GetCharPtr(), "Start Blue");
    EXPECT_EQ(button->GetJustification(), unsigned(eJustifyRight));

    // A check box; with both of its images, one drawn from them that rests and presses unchecked.
    item->m_NormalImage = 0;
    item->m_bIsAToggleableCheckBox = true;
    // With the checked image alone the item makes a plain check box. The image check box needs the
    // unchecked one as well, which is set further down.
    item->m_CheckBoxCheckedImage = checkedIndex;
    button.reset(item->CreateButton(nullptr, nullptr));
    EXPECT_NE(dynamic_cast<CJCheckBox*>(button.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CJImageCheckBox*>(button.get()), nullptr) << "only one of the two images";
    item->m_CheckBoxUncheckedImage = restIndex;
    button.reset(item->CreateButton(nullptr, nullptr));
    EXPECT_NE(dynamic_cast<CJImageCheckBox*>(button.get()), nullptr);

    // Hover growth.
    item->m_bIsAToggleableCheckBox = false;
    item->m_HoverScaleMultiplier = 0.25f;
    item->m_HoverScaleAdjustTime = 0.5f;
    button.reset(item->CreateButton(nullptr, nullptr));
    EXPECT_FLOAT_EQ(button->GetHoverScale(), 0.25f);
}

TEST_F(WindowOverlaysTest, AButtonInALayoutNestedAtTenTwentyIsCreatedMovedByTenTwenty)
{
    // The inner layout is handed to the layout list, which deletes it, so it is made with new; the
    // outer one is in no list and can live on the stack.
    CFrameOverlayOptions* inner = new CFrameOverlayOptions;
    AddOverlay(inner, NewButtonItem("Play", 30, 40, 60, 20));
    const unsigned int innerIndex = AddLayout("Inner", inner);
    CFrameOverlayOptions outer;
    auto* nested = NewItem<CNestedFooFrameOverlay>();
    nested->m_Position = CPoint(10, 20);
    nested->m_FooFile = innerIndex;
    AddOverlay(&outer, nested);
    // The id is asked for in lower case although the item is called "Play", so the search ignores
    // case, also inside a nested layout.
    std::unique_ptr<CJButton> button(outer.CreateButton("play", nullptr));
    ASSERT_NE(button, nullptr);
    // The item's (30, 40) plus the nested layout's (10, 20) gives (40, 60), and the size of 60 x
    // 20 puts the other corner at (100, 80).
    EXPECT_EQ(RectOf(button.get()), CRect(40, 60, 100, 80));
    EXPECT_EQ(outer.CreateButton("Missing", nullptr), nullptr);
}

TEST_F(WindowOverlaysTest, TwoCreateButtonCallsPaintOnlyTheSecondAndADeletedButtonIsNoLongerPainted)
{
    CFrameOverlayOptions layout;
    CFrameOverlayButton* item = NewButtonItem("Play", 20, 20, 60, 20);
    item->m_bDrawInFooOrder = true;
    AddOverlay(&layout, item);
    std::unique_ptr<CJButton> first(layout.CreateButton("Play", nullptr));
    // The item moves between the two calls, so the place of the pixels tells which button was
    // painted: the first would show at (20, 20), the second at (200, 200).
    item->m_Position = CPoint(200, 200);
    std::unique_ptr<CJButton> second(layout.CreateButton("Play", nullptr));
    ASSERT_NE(dynamic_cast<CJWindowControlProxyDrawMixIn*>(second.get()), nullptr);
    // The item points to the part of the button that does the linked painting, which is a
    // different base class from CJButton, hence the cast across the two before comparing.
    EXPECT_EQ(item->GetProxyDrawButton(), dynamic_cast<CJWindowControlProxyDrawMixIn*>(second.get()));

    std::unique_ptr<CFrame> target = Draw(layout);
    EXPECT_EQ(CountDrawnPixels(*target, CRect(0, 0, 120, 120)), 0) << "the first paints nowhere";
    EXPECT_EQ(DrawnBounds(*target), CRect(200, 200, 260, 220));
    // Nothing in this layout animates, so a single draw is enough to mark the button as finished.
    EXPECT_TRUE(dynamic_cast<CJWindowControlProxyDrawMixIn*>(second.get())->GetIsFinishedAnimating());

    // The tree does not paint them either.
    std::unique_ptr<CFrame> own(NewTarget(400, 320));
    // The buttons are now drawn directly, as their window tree would do it. Both must leave the
    // frame black: the second because the layout paints it, and the first although it has lost its
    // link.
    COffsetClippedProxyFrame frame(own.get());
    first->Draw(&frame);
    second->Draw(&frame);
    EXPECT_EQ(DrawnBounds(*own), CRect());

    // Deleting the button clears the item's pointer to it; otherwise the next drawing of the
    // layout would use a deleted button.
    second.reset();
    EXPECT_EQ(item->GetProxyDrawButton(), nullptr);
    EXPECT_EQ(DrawnBounds(*Draw(layout)), CRect()) << "nothing left to paint";
    // The item deleted first leaves its button alone.
    std::unique_ptr<CJButton> third(layout.CreateButton("Play", nullptr));
    // This deletes the item while its button is alive, the opposite order to the one above. The
    // variable item is not valid from here on, so the check looks at the button alone.
    layout.ResetToDefault();
    EXPECT_EQ(RectOf(third.get()), CRect(200, 200, 260, 220));
}

TEST_F(WindowOverlaysTest, AButtonPaintedInAnAnimatingTimelineTakesInputFromTheFirstDrawAfterTheAnimation)
{
    CFrameOverlayOptions layout;
    auto* timeline = NewItem<CFrameOverlayTimeline>();
    auto* milestone =
        AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOffsetMilestones,
                          &CFrameOverlayTimeline::m_OffsetMilestoneList, NewItem<CFrameOverlayOffsetMilestone>());
    // The offset grows evenly to 100 over one second. At 0.5 it is 50 and the button spans 70 to
    // 130; at 2.0 the milestone is past and the button stays at 120 to 180.
    milestone->m_TimeToTransition = 1.0f;
    milestone->m_TargetOffset = CFPoint(100, 0);
    AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                      static_cast<CFrameOverlay*>(NewButtonItem("Play", 20, 40, 60, 20)));
    AddOverlay(&layout, timeline);

    std::unique_ptr<CJButton> button(layout.CreateButton("Play", nullptr));
    auto* painted = dynamic_cast<CJWindowControlProxyDrawMixIn*>(button.get());
    ASSERT_NE(painted, nullptr) << "found through a timeline";
    EXPECT_EQ(RectOf(button.get()), CRect(20, 40, 80, 60)) << "placed where it rests";

    EXPECT_EQ(DrawnBounds(*Draw(layout, 0.5f)), CRect(70, 40, 130, 60)) << "moved with the timeline";
    EXPECT_FALSE(painted->GetIsFinishedAnimating());
    // The point lies in the button's resting rectangle, and the press is still refused, because
    // the last draw found the timeline running.
    CPoint inside(30, 50);
    EXPECT_FALSE(button->MouseDown(eLeftButton, &inside));
    EXPECT_EQ(DrawnBounds(*Draw(layout, 2.0f)), CRect(120, 40, 180, 60));
    EXPECT_TRUE(painted->GetIsFinishedAnimating());

    // At time 0 a screen never gets past the first milestone: the button never takes input.
    std::unique_ptr<CJButton> atRest(layout.CreateButton("Play", nullptr));
    // The second button took over the item's link when it was made, so this draw reaches it and
    // not the first one, which has already finished. Only a button with no earlier draw can show
    // what time 0 does.
    Draw(layout, 0.0f);
    EXPECT_FALSE(dynamic_cast<CJWindowControlProxyDrawMixIn*>(atRest.get())->GetIsFinishedAnimating());

    // With the level editor open the button paints itself and is not linked.
    CLevelEditorOpen editor;
    // Both linked buttons must be gone before the next one is made. If one were left, the item
    // could still point to it, and the null check at the end would say nothing about the plain
    // button.
    button.reset();
    atRest.reset();
    std::unique_ptr<CJButton> plain(layout.CreateButton("Play", nullptr));
    EXPECT_EQ(dynamic_cast<CJWindowControlProxyDrawMixIn*>(plain.get()), nullptr);
    auto* item = static_cast<CFrameOverlayButton*>(layout.FindOverlay("Play", nullptr));
    EXPECT_EQ(item->GetProxyDrawButton(), nullptr);
}

TEST_F(WindowOverlaysTest, InEditorViewTheItemPaintsAPreviewWithoutTakingTheLiveButtonsLink)
{
    CFrameOverlayOptions layout;
    CFrameOverlayButton* item = NewButtonItem("Play", 200, 200, 60, 20);
    item->m_bDrawInFooOrder = true;
    AddOverlay(&layout, item);
    std::unique_ptr<CFrame> target(NewTarget(400, 320));
    // The last argument asks for the editor view. No button has been created yet, so all that is
    // drawn comes from the item itself.
    layout.ApplyToFrame(target.get(), nullptr, true);
    EXPECT_EQ(DrawnBounds(*target), CRect(200, 200, 260, 220)) << "the preview";
    EXPECT_EQ(item->GetProxyDrawButton(), nullptr);

    std::unique_ptr<CJButton> live(layout.CreateButton("Play", nullptr));
    // The live button is moved away from the item, so its pixels at (20, 20) and those of the
    // preview at (200, 200) cannot be mistaken for each other.
    live->SetXYPos(20, 20);
    target.reset(NewTarget(400, 320));
    layout.ApplyToFrame(target.get(), nullptr, true);
    // The preview must not replace the link: if it did, the live button would lose its place in
    // the layout as soon as an editor view was drawn.
    EXPECT_EQ(item->GetProxyDrawButton(), dynamic_cast<CJWindowControlProxyDrawMixIn*>(live.get()));
    EXPECT_GT(CountDrawnPixels(*target, CRect(20, 20, 80, 40)), 0) << "the live one";
    EXPECT_GT(CountDrawnPixels(*target, CRect(200, 200, 260, 220)), 0) << "the preview";
    // The layout paints the button where the button is now and not where the item says, which is
    // why nothing shows at (200, 200).
    EXPECT_EQ(DrawnBounds(*Draw(layout)), CRect(20, 20, 80, 40)) << "in play only the live one";
}

TEST_F(WindowOverlaysTest, APaintedWindowFadesAndTurnsAboutItsCentre)
{
    CFrameOverlayOptions layout;
    auto* window = NewItem<CFrameOverlayJWindowOverlay>();
    // A 300 x 200 window at (50, 60) has its centre at (200, 160). Turned by 90 degrees it is 200
    // x 300 about the same point, from (100, 10) to (300, 310), and still fits the 400 x 320
    // target.
    window->m_Size = CPoint(300, 200);
    window->m_Position = CPoint(50, 60);
    SetText(&window->m_Title, "Options");
    AddOverlay(&layout, window);

    const std::unique_ptr<CFrame> upright = Draw(layout);
    EXPECT_EQ(DrawnBounds(*upright), CRect(50, 60, 350, 260));
    // A quarter turn about (200, 160).
    EXPECT_EQ(DrawnBounds(*Draw(layout, 0.0f, 90.0f)), CRect(100, 10, 300, 310));
    // Half transparent: every channel about half of the opaque one.
    const std::unique_ptr<CFrame> faded = Draw(layout, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(DrawnBounds(*faded), CRect(50, 60, 350, 260));
    // The points are near two opposite corners and at the centre, so frame, title area and body
    // are not judged by one pixel.
    for (const CPoint& p : {CPoint(52, 62), CPoint(200, 160), CPoint(340, 250)}) {
        // The target is black, so half opacity leaves half of each colour value: 200 becomes 100,
        // with 98 to 102 accepted for rounding. The shifts skip the lowest byte, which is alpha
        // and stays opaque.
        const uint32_t full = RGBAAt(upright.get(), p.x, p.y), half = RGBAAt(faded.get(), p.x, p.y);
        for (int shift : {8, 16, 24})
            EXPECT_NEAR(int((half >> shift) & 0xFF), int((full >> shift) & 0xFF) / 2, 2) << p.x << "," << p.y;
    }
    // With the level editor open neither applies.
    CLevelEditorOpen editor;
    EXPECT_EQ(CountDifferentPixels(*Draw(layout, 0.0f, 90.0f, 0.5f), *upright), 0);
    // The size must come through all the drawings unchanged, so a turned window may not store its
    // turned size in the item.
    EXPECT_EQ(window->m_Size, CPoint(300, 200)) << "what dialogs read";
}

TEST_F(WindowOverlaysTest, APaintedButtonIsSizedByItsThemeAndTitleAndTurnsAboutItsCentre)
{
    CFrameOverlayOptions layout;
    auto* painted = NewItem<CFrameOverlayJButtonOverlay>();
    painted->m_Position = CPoint(100, 100);
    SetText(&painted->m_Title, "%s[Action]");
    AddOverlay(&layout, painted);
    CTextSubstitutionList values;
    values.AddSubstitution("%s[Action]", "Continue");
    const std::unique_ptr<CFrame> target = Draw(layout, 0.0f, 0.0f, 1.0f, &values);

    CThemeSpecifier theme(0);
    // The item has no size of its own, so the expected one comes from a real button with theme 0
    // and the title after substitution. Measuring "%s[Action]" would give the wrong width.
    CJButton reference(&theme, CJString("Continue"), nullptr);
    const int w = reference.GetWidth(), h = reference.GetHeight();
    EXPECT_EQ(DrawnBounds(*target), CRect(100, 100, 100 + w, 100 + h));
    // Were the button 80 x 24, its centre would be (140, 112) and the turned rectangle (128, 72,
    // 152, 152). The far edges add the full h and w to the near ones, so an odd size does not lose
    // a pixel to the halving.
    const int cx = 100 + w / 2, cy = 100 + h / 2;
    EXPECT_EQ(DrawnBounds(*Draw(layout, 0.0f, 90.0f, 1.0f, &values)),
              CRect(cx - h / 2, cy - w / 2, cx - h / 2 + h, cy - w / 2 + w));
}

TEST_F(WindowOverlaysTest, TheWindowItemsDrawAsTheGoldenImagesAndTheirFooTextReadsBack)
{
    CFrameOverlayOptions layout;
    layout.m_TextFont = EditorFont();
    // The opaque box covers the whole 200 x 120 target and comes first, so the images also show
    // how the later items blend with a background that is not black.
    AddOverlay(&layout, NewBox(0, 0, 200, 120, CColor(20, 24, 48, 255)));
    auto* window = NewItem<CFrameOverlayJWindowOverlay>();
    window->m_Position = CPoint(6, 6);
    window->m_Size = CPoint(110, 80);
    SetText(&window->m_Title, "Window");
    AddOverlay(&layout, window);
    auto* painted = NewItem<CFrameOverlayJButtonOverlay>();
    // The button starts inside the window's rectangle, (6, 6) to (116, 86), and was added after
    // it, so the image shows that items are painted in list order.
    painted->m_Position = CPoint(14, 50);
    SetText(&painted->m_Title, "Painted");
    AddOverlay(&layout, painted);
    CFrameOverlayButton* live = NewButtonItem("Live", 130, 20, 60, 20, "Live");
    live->m_bDrawInFooOrder = true;
    AddOverlay(&layout, live);
    SetText(&live->m_ToolTipText, "Starts");
    CFrameOverlayButton* check = NewButtonItem("Check", 160, 60, 60, 20, "Check");
    // These settings have values other than those of the live button, so that the stored text
    // covers more of the item's keys and the comparison after reading it back has more to find.
    check->m_bIsAToggleableCheckBox = true;
    check->m_bSizeAutomatically = true;
    check->m_HotSpotJustification = 1;
    check->m_MaximumSize = CPoint(80, 0);
    check->m_HoverScaleMultiplier = 0.2f;
    AddOverlay(&layout, check);

    // The button is made before the loop and kept through it, because the play image shows a live
    // button only while one is linked to its item.
    std::unique_ptr<CJButton> button(layout.CreateButton("Live", nullptr));
    for (bool editorView : {false, true}) {
        SCOPED_TRACE(editorView ? "editor view" : "play");
        std::unique_ptr<CFrame> target(NewTarget(200, 120));
        layout.ApplyToFrame(target.get(), nullptr, editorView);
        golden::ExpectMatches(*target, editorView ? "layout/window_items_editor" : "layout/window_items");
    }
    // The text is written after both drawings, so a drawing that changed a stored property would
    // show up here as a difference.
    ExpectStoredFooText(layout, "WindowItems.FOO");
}

TEST_F(WindowOverlaysTest, WindowItemsAtTheEndsOfTheIntegersDrawAndMakeButtonsWithoutOverflowing)
{
    // Positions and sizes a file may hold: no sum leaves the integers and no window is made
    // larger than the coordinates allow (the sanitised build stops on any overflow).
    for (const int32_t at : {INT32_MAX - 1, INT32_MIN + 1}) {
        SCOPED_TRACE(at);
        CFrameOverlayOptions layout;
        auto* window = NewItem<CFrameOverlayJWindowOverlay>();
        window->m_Position = CPoint(at, at);
        window->m_Size = CPoint(INT32_MAX, at);
        AddOverlay(&layout, window);
        auto* painted = NewItem<CFrameOverlayJButtonOverlay>();
        painted->m_Position = CPoint(at, at);
        AddOverlay(&layout, painted);
        // Justification 1 takes half the width from the position and 2 the whole, so at the lower
        // end both subtractions would pass the smallest integer. Each item gets its own id,
        // because CreateButton finds an item by it.
        for (unsigned int justification : {1u, 2u}) {
            CFrameOverlayButton* item = NewButtonItem(justification == 1 ? "Play" : "Quit", at, at, INT32_MAX, at);
            item->m_HotSpotJustification = justification;
            item->m_MaximumSize = CPoint(INT32_MAX, INT32_MAX);
            item->m_bDrawInFooOrder = true;
            AddOverlay(&layout, item);
        }
        auto* nested = NewItem<CNestedFooFrameOverlay>();
        // The nested position and the inner item's position are added together when the inner
        // button is made, so their sum would also leave the range.
        nested->m_Position = CPoint(at, at);
        CFrameOverlayOptions* inner = new CFrameOverlayOptions;
        AddOverlay(inner, NewButtonItem("Inner", at, at, 10, 10));
        nested->m_FooFile = AddLayout("Inner", inner);
        AddOverlay(&layout, nested);

        // The buttons are kept alive through the drawings so that linked painting runs too.
        // Nothing is compared afterwards: the test passes by reaching its end.
        std::unique_ptr<CJButton> play(layout.CreateButton("Play", nullptr));
        std::unique_ptr<CJButton> quit(layout.CreateButton("Quit", nullptr));
        std::unique_ptr<CJButton> moved(layout.CreateButton("Inner", nullptr));
        for (bool editorView : {false, true}) {
            std::unique_ptr<CFrame> target(NewTarget(16, 16));
            CFrameOverlay::CDrawParams params;
            params.m_pFrame = target.get();
            params.m_bEditorView = editorView;
            // Rotation, scale, opacity and window offset are set together, so the extreme
            // positions go through the arithmetic of each of them, and the scale of 2 doubles
            // sizes that are already at the limit.
            params.m_RotationDegrees = 30.0f;
            params.m_Scale = CFPoint(2.0f, 2.0f);
            params.m_Opacity = 0.5f;
            params.m_WindowOffset = CPoint(at, at);
            layout.ApplyToFrame(&params);
        }
        // The next round adds its own layout under the same name, so this one is removed first.
        // The button made from the inner item is still alive here and outlives that item.
        FrameOverlayOptionsList.RemoveAll();
    }
}
