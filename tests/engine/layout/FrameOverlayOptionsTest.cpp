// The layout document: the drawing pass, searches by name, buttons, the layout list and the
// asset browser's preview.
#include <gtest/gtest.h>

#include <memory>

#include "FatalCatcher.h"
#include "LayoutTestSupport.h"
#include "layout/FrameOverlayBrowserItem.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/TextSubstitution.h"

// Layout documents are drawn, searched by name, asked for buttons, loaded from files and
// previewed. Probe and button items record what reaches them, which shows how opacity, document
// and displacement are passed down from a layout to its items. Nested items find their layouts
// through the shared layout list, so tests with nesting add those layouts to it first. The loading
// test empties that list and fills it from files it has just written.
class FrameOverlayOptionsTest : public CLayoutTest {};

TEST_F(FrameOverlayOptionsTest, EachItemDrawsAtThePassOpacityTimesItsOwn)
{
    CFrameOverlayOptions document;
    auto* half = static_cast<CTestProbeOverlay*>(AddOverlay(&document, NewItem<CTestProbeOverlay>()));
    half->m_Opacity = 0.5f;
    // A null item is allowed in a layout; the pass goes on to the items after it.
    AddOverlay(&document, nullptr);
    auto* whole = static_cast<CTestProbeOverlay*>(AddOverlay(&document, NewItem<CTestProbeOverlay>()));
    std::unique_ptr<CFrame> target(NewTarget(8, 8));

    CFrameOverlay::CDrawParams params;
    params.m_pFrame = target.get();
    params.m_Opacity = 0.8f;
    params.m_bIsAnimating = true;
    document.ApplyToFrame(&params);
    ASSERT_EQ(half->m_Draws.size(), 1u);
    // The pass opacity times the item's own: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(half->m_Draws[0].m_Opacity, 0.4f);
    // The caller's flag was true, yet the item sees false: the pass clears it before an item
    // draws.
    EXPECT_FALSE(half->m_Draws[0].m_IsAnimating);
    EXPECT_EQ(half->m_Draws[0].m_pOptions, &document);
    ASSERT_EQ(whole->m_Draws.size(), 1u);
    EXPECT_FLOAT_EQ(whole->m_Draws[0].m_Opacity, 0.8f);
    // The product is made for each item separately and the caller's value is back at the end;
    // otherwise the second probe would have drawn at 0.4.
    EXPECT_FLOAT_EQ(params.m_Opacity, 0.8f);

    // The screens' call: default parameters at full opacity.
    document.ApplyToFrame(target.get(), nullptr, false);
    // Index 1 is the second draw, as the probes keep their records from the first.
    EXPECT_FLOAT_EQ(half->m_Draws[1].m_Opacity, 0.5f);
    EXPECT_FLOAT_EQ(whole->m_Draws[1].m_Opacity, 1.0f);
}

TEST_F(FrameOverlayOptionsTest, ALayoutOfNullItemsChangesOnlyTheDocumentOfTheParameters)
{
    CFrameOverlayOptions document;
    AddOverlay(&document, nullptr);
    AddOverlay(&document, nullptr);
    std::unique_ptr<CFrame> target(NewTarget(4, 4));
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = target.get();
    params.m_bIsAnimating = true;
    params.m_Opacity = 0.3f;
    document.ApplyToFrame(&params);
    EXPECT_EQ(params.m_pOptions, &document);
    // No item was drawn, so the flag that is cleared ahead of an item is still set.
    EXPECT_TRUE(params.m_bIsAnimating);
    EXPECT_FLOAT_EQ(params.m_Opacity, 0.3f);
    EXPECT_EQ(params.m_pFrame, target.get());
}

TEST_F(FrameOverlayOptionsTest, SearchesFindTheEarliestItemAndMarkersOnlyWhenAMarkerComesFirst)
{
    CFrameOverlayOptions document;
    CFrameOverlayTextOverlay* text = NewItem<CFrameOverlayTextOverlay>();
    text->m_ID = "Slot";
    AddOverlay(&document, text);
    CFrameOverlayPositionMarker* hidden = NewMarker("SLOT", 1, 2, 3, 4);
    AddOverlay(&document, hidden);
    CFrameOverlayPositionMarker* first = NewMarker("Score", 5, 6, 7, 8);
    AddOverlay(&document, first);
    AddOverlay(&document, NewMarker("score", 0, 0, 1, 1));

    EXPECT_EQ(document.FindOverlay("slot", nullptr), text);
    // The text item is the earliest with this name, and it is no marker. The search stops there
    // and does not go on to the marker "SLOT" behind it.
    EXPECT_EQ(document.FindPositionMarker("Slot"), nullptr);
    // Letter case is ignored, so both score markers match and the earlier one wins.
    EXPECT_EQ(document.FindPositionMarker("SCORE"), first);
    EXPECT_EQ(document.FindOverlay("Missing", nullptr), nullptr);
    // Button items are markers too.
    CTestButtonOverlay* button = NewItem<CTestButtonOverlay>();
    button->m_ID = "Play";
    AddOverlay(&document, button);
    EXPECT_EQ(document.FindPositionMarker("Play"), button);
}

TEST_F(FrameOverlayOptionsTest, ButtonsAreMadeByButtonItemsMovedByTheNestedLayoutsOnTheWay)
{
    CFrameOverlayOptions* inner = new CFrameOverlayOptions;
    CTestButtonOverlay* button = NewItem<CTestButtonOverlay>();
    button->m_ID = "Play";
    AddOverlay(inner, button);
    AddOverlay(inner, NewMarker("Plain", 0, 0, 5, 5));
    const unsigned int innerIndex = AddLayout("Inner", inner);

    CFrameOverlayOptions outer;
    CNestedFooFrameOverlay* nested = NewItem<CNestedFooFrameOverlay>();
    nested->m_Position = CPoint(10, 20);
    nested->m_FooFile = innerIndex;
    AddOverlay(&outer, nested);

    CTextSubstitutionList substitutions;
    EXPECT_EQ(outer.CreateButton("play", &substitutions), nullptr);  // the probe makes no window
    // The probe returns no window, so the call is judged by what the button item recorded.
    ASSERT_EQ(button->m_Offsets.size(), 1u);
    // The button gets the position of the nested item it was reached through.
    EXPECT_EQ(button->m_Offsets[0], CPoint(10, 20));
    EXPECT_EQ(button->m_pLastSubstitutions, &substitutions);

    // A name that is missing or names no button item gives nothing and asks no item.
    EXPECT_EQ(outer.CreateButton("Plain", nullptr), nullptr);
    EXPECT_EQ(outer.CreateButton("Missing", nullptr), nullptr);
    // Still the one request from before: "Plain" is a marker but no button item, and "Missing" is
    // nothing at all.
    EXPECT_EQ(button->m_Offsets.size(), 1u);
    // Straight from the inner layout: not moved.
    inner->CreateButton("Play", nullptr);
    EXPECT_EQ(button->m_Offsets.back(), CPoint(0, 0));
}

TEST_F(FrameOverlayOptionsTest, ALayoutThatNestsItselfIsDrawnAndSearchedOnce)
{
    // A nests B at (10, 0), B nests A at (0, 10): each is entered once on a path.
    CFrameOverlayOptions* a = new CFrameOverlayOptions;
    CFrameOverlayOptions* b = new CFrameOverlayOptions;
    // Both layouts go into the list before their items are made, because each one needs the
    // other's index.
    const unsigned int aIndex = AddLayout("A", a);
    const unsigned int bIndex = AddLayout("B", b);
    auto* aProbe = static_cast<CTestProbeOverlay*>(AddOverlay(a, NewItem<CTestProbeOverlay>()));
    CNestedFooFrameOverlay* toB = NewItem<CNestedFooFrameOverlay>();
    toB->m_Position = CPoint(10, 0);
    toB->m_FooFile = bIndex;
    toB->m_ID = "ToB";
    AddOverlay(a, toB);
    auto* bProbe = static_cast<CTestProbeOverlay*>(AddOverlay(b, NewItem<CTestProbeOverlay>()));
    CNestedFooFrameOverlay* toA = NewItem<CNestedFooFrameOverlay>();
    toA->m_Position = CPoint(0, 10);
    toA->m_FooFile = aIndex;
    toA->m_ID = "ToA";
    AddOverlay(b, toA);

    std::unique_ptr<CFrame> target(NewTarget(32, 32));
    FrameOverlayOptionsList.GetObject(aIndex)->ApplyToFrame(target.get(), nullptr, false);
    // Drawing A draws its probe, enters B at (10, 0) and draws B's probe. B's nested item leads
    // back to A, which is already being drawn, so the path ends there.
    EXPECT_EQ(aProbe->m_Draws.size(), 1u);
    EXPECT_EQ(bProbe->m_Draws.size(), 1u);
    EXPECT_EQ(RGBAAt(target.get(), 10, 0), 0xFFFFFFFFu);  // B's probe, moved by A's nested item

    // Nothing below the repeated layout is found; the nested item itself answers to its ID.
    CPoint offset(0, 0);
    EXPECT_EQ(a->FindOverlay("Missing", nullptr, &offset), nullptr);
    // The search entered B and came back, and its displacement was taken off again.
    EXPECT_EQ(offset, CPoint(0, 0));
    EXPECT_EQ(a->FindOverlay("ToA", nullptr, &offset), toA);
    // "ToA" lies in B, so the offset is where A places B. Its own position, (0, 10), is not added.
    EXPECT_EQ(offset, CPoint(10, 0));
    // The repeated layout is not entered: its "ToB" is not found again below "ToA".
    offset = CPoint(0, 0);
    EXPECT_EQ(b->FindOverlay("ToB", nullptr, &offset), toB);
    // From B, "ToB" is reached by way of "ToA", whose position is (0, 10).
    EXPECT_EQ(offset, CPoint(0, 10));
}

TEST_F(FrameOverlayOptionsTest, TheListLoadsFooFilesByNameAndFallsBackToItsFirstLayout)
{
    CFrameOverlayOptions written;
    AddOverlay(&written, NewBox(1, 2, 3, 4, CColor(9, 8, 7, 255), "Box"));
    std::filesystem::create_directories(Data("Resources/Menus"));
    ASSERT_TRUE(written.WriteAscii("Resources/Menus/Main.FOO", 0));
    ASSERT_TRUE(written.WriteAscii("Resources/!None.FOO", 0));
    // Emptied first, so the two layouts counted below can come from the files alone.
    FrameOverlayOptionsList.RemoveAll();
    BuildFrameOverlayOptionsList();

    ASSERT_EQ(FrameOverlayOptionsList.GetNumItems(), 2u);
    // The first entry, although its file was written last. Index 0 matters because it is what a
    // bad index falls back to.
    EXPECT_STREQ(FrameOverlayOptionsList.GetString(0), "!None");
    // The name is the path below "Resources" without the extension, so the subfolder is part of
    // it.
    CFrameOverlayOptions* main = FrameOverlayOptionsList.GetObject("Menus/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsSame(&written));
    // There are two layouts, so index 7 is out of range and gives the first one instead of ending
    // the program, as an unknown name does below.
    EXPECT_EQ(FrameOverlayOptionsList.GetObject(7u), FrameOverlayOptionsList.GetObject(0u));
    CJString path;
    ASSERT_TRUE(FrameOverlayOptionsList.GetPropertyFilePathName(main, &path));
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Menus/Main.FOO");

    // A name the list lacks ends the program with the not-found report.
    const FatalResult result = CatchFatal([] { FrameOverlayOptionsList.GetObject("Nowhere"); });
    // The lookup ends the program, so it runs inside the catcher, which reports the exit and the
    // text that was printed.
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Nowhere"), std::string::npos);
}

TEST_F(FrameOverlayOptionsTest, ThePreviewDrawsTheLayoutInEditorViewOverItsFrame)
{
    // "Logo" has no preview frame of its own and previews on the frame of its name; "Other"
    // on the list's first frame.
    CFrame* logo = NewTarget(6, 5);
    logo->Fill(CColor(0, 0, 255, 255));
    // The frame carries an offset of its own to show that the preview ignores it: the marker still
    // appears at (1, 1) and the bounds start at the origin.
    logo->SetUpperLeftOffset(-2, -1);
    AddFrame("Logo", logo);
    CFrameOverlayOptions* named = new CFrameOverlayOptions;
    AddOverlay(named, NewMarker("Marker", 1, 1, 2, 2));
    const unsigned int namedIndex = AddLayout("Logo", named);
    // An empty layout, so its preview shows the bare frame underneath.
    const unsigned int otherIndex = AddLayout("Other", new CFrameOverlayOptions);

    CFrameOverlayBrowserItem item(nullptr, namedIndex);
    const CFrame* preview = item.GetPreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetWidth(), 6u);
    EXPECT_EQ(preview->GetHeight(), 5u);
    EXPECT_EQ(RGBAAt(preview, 0, 0), 0x0000FFFFu);
    EXPECT_EQ(RGBAAt(preview, 1, 1), 0x7F7F7FFFu);  // the marker, drawn in editor view
    CRect bounds;
    item.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 6, 5));

    // The factory hands over a new item, which the pointer here owns and deletes.
    std::unique_ptr<CFrameOverlayBrowserItem> other(
        static_cast<CFrameOverlayBrowserItem*>(FrameOverlayToImageBrowserBridgeFactory(nullptr, otherIndex)));
    ASSERT_NE(other->GetPreviewFrame(), nullptr);
    EXPECT_EQ(RGBAAt(other->GetPreviewFrame(), 0, 0), RGBAAt(DefaultFrameList.GetObject(0u), 0, 0));

    // About three times a second the preview is made again.
    const CFrame* before = item.GetPreviewFrame();
    item.Update(0.2f);
    // 0.2 seconds is short of a third of a second, so the same preview frame is kept.
    EXPECT_EQ(item.GetPreviewFrame(), before);
    // Added after the preview was made, so the red pixel can show only once the preview is drawn
    // again.
    AddOverlay(named, NewBox(0, 0, 1, 1, CColor(255, 0, 0, 255)));
    item.Update(0.2f);
    // The two updates add up to 0.4 seconds, past the limit. The frame is asked for again here,
    // since the pointer kept earlier belongs to the old preview.
    ASSERT_NE(item.GetPreviewFrame(), nullptr);
    EXPECT_EQ(RGBAAt(item.GetPreviewFrame(), 0, 0), 0xFF0000FFu);
}
