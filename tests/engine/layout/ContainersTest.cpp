// Conditional and nested items.
#include <gtest/gtest.h>

#include <memory>

#include "LayoutTestSupport.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/TextSubstitution.h"

// Conditional and nested items are drawn onto small targets and searched by ID, with probe items
// recording the parameters they were drawn with. A conditional hands both drawing and searching to
// one of two children, picked by its text after substitution. A nested item reaches its layout
// through an index into the layout list, so a test adds the inner layout first and then stores the
// index. The drawing parameters and the search offset are passed along by pointer, so the tests
// also check what is left in them afterwards.
class ContainersTest : public CLayoutTest {};

TEST_F(ContainersTest, TheConditionalDrawsTheEmptyCaseForAnEmptyTextOrZero)
{
    CConditionalFrameOverlay item;
    item.ResetToDefault();
    auto* empty = NewItem<CTestProbeOverlay>();
    auto* full = NewItem<CTestProbeOverlay>();
    item.m_pOverlayWhenEmpty = empty;
    item.m_pOverlayWhenNotEmpty = full;
    struct CCase {
        const char* m_Value;  // null: no substitution list
        bool m_Empty;
    };
    // Just "" and exactly "0" count as empty; "00" and a single space do not. Without a list the
    // placeholder is not replaced by anything, so its own text counts as not empty.
    const CCase cases[] = {{"", true}, {"0", true}, {"00", false}, {" ", false}, {"word", false}, {nullptr, false}};
    std::unique_ptr<CFrame> target(NewTarget(4, 4));
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Value ? c.m_Value : "(no list)");
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[Something]", c.m_Value ? c.m_Value : "");
        // The two probes serve all the cases, so their records are emptied before each draw for
        // the counts to describe that draw alone.
        empty->m_Draws.clear();
        full->m_Draws.clear();
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target.get();
        params.m_pSubstitutions = c.m_Value ? &substitutions : nullptr;
        params.m_Opacity = 0.7f;
        item.Draw(&params);
        EXPECT_EQ(empty->m_Draws.size(), c.m_Empty ? 1u : 0u);
        EXPECT_EQ(full->m_Draws.size(), c.m_Empty ? 0u : 1u);
        // The child gets the caller's parameters; its own opacity is not applied.
        const CProbeDraw& drawn = c.m_Empty ? empty->m_Draws[0] : full->m_Draws[0];
        EXPECT_FLOAT_EQ(drawn.m_Opacity, 0.7f);
    }
    // A move reaches both children, not just the one the last draw chose.
    item.Move(1, 2);
    EXPECT_EQ(empty->m_Position, CPoint(1, 2));
    EXPECT_EQ(full->m_Position, CPoint(1, 2));
}

TEST_F(ContainersTest, TheConditionalIsSearchedThroughItsChosenChild)
{
    CFrameOverlayOptions document;
    auto* item = static_cast<CConditionalFrameOverlay*>(AddOverlay(&document, NewItem<CConditionalFrameOverlay>()));
    item->m_StringToCheck = "%s[Open]";
    item->m_pOverlayWhenNotEmpty = NewMarker("Slot", 1, 2, 3, 4);
    CTextSubstitutionList open;
    open.AddSubstitution("%s[Open]", "1");
    CTextSubstitutionList closed;
    closed.AddSubstitution("%s[Open]", "0");

    EXPECT_EQ(document.FindOverlay("slot", &open), item->m_pOverlayWhenNotEmpty);
    // "0" chooses the empty case, which has no child here, so the search ends with nothing.
    EXPECT_EQ(document.FindOverlay("Slot", &closed), nullptr);
    item->m_ID = "Slot";
    // With no child for the chosen case, the conditional answers to its own ID.
    EXPECT_EQ(document.FindOverlay("Slot", &closed), item);
    // A chosen child that does not answer hides the conditional's own "ID".
    EXPECT_EQ(document.FindOverlay("Slot", nullptr), item->m_pOverlayWhenNotEmpty);
    item->m_pOverlayWhenNotEmpty->m_ID = "Other";
    EXPECT_EQ(document.FindOverlay("Slot", &open), nullptr);
}

TEST_F(ContainersTest, ANestedLayoutIsDrawnAndSearchedDisplacedByItsPosition)
{
    CFrameOverlayOptions* inner = new CFrameOverlayOptions;
    inner->m_TextFont = EditorFont();
    AddOverlay(inner, NewBox(0, 0, 2, 2, CColor(0, 255, 0, 255)));
    CFrameOverlayPositionMarker* marker = NewMarker("Inside", 5, 5, 10, 10);
    marker->m_ToolTipText.GetEnglishString() = "Tip";
    marker->m_ToolTipText.EnglishChanged_FixLocal();
    AddOverlay(inner, marker);
    const unsigned int innerIndex = AddLayout("Inner", inner);

    CFrameOverlayOptions outer;
    auto* nested = static_cast<CNestedFooFrameOverlay*>(AddOverlay(&outer, NewItem<CNestedFooFrameOverlay>()));
    // The inner box covers 0 to 2 on both axes, so it lands at 30 to 32 across and 40 to 42 down.
    nested->m_Position = CPoint(30, 40);
    nested->m_FooFile = innerIndex;
    nested->m_ID = "Group";
    auto* after = static_cast<CTestProbeOverlay*>(AddOverlay(&outer, NewItem<CTestProbeOverlay>()));

    std::unique_ptr<CFrame> target(NewTarget(50, 50));
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = target.get();
    params.m_MousePosition = CPoint(7, 7);  // tested at the marker's own position
    outer.ApplyToFrame(&params);
    // The right and bottom edges are those of the displaced box, 30 + 2 and 40 + 2. The left and
    // top come from the probe after it, drawn at the origin: the displacement has ended by then.
    EXPECT_EQ(DrawnBounds(*target), CRect(0, 0, 32, 42));
    EXPECT_EQ(RGBAAt(target.get(), 30, 40), 0x00FF00FFu);
    EXPECT_STREQ(params.m_ToolTip.GetCharPtr(), "Tip");
    // The items after a nested layout see its document (and its font).
    ASSERT_EQ(after->m_Draws.size(), 1u);
    EXPECT_EQ(after->m_Draws[0].m_pOptions, inner);
    EXPECT_EQ(after->m_Draws[0].m_pFrame, target.get());

    // The offset goes in and comes out: the nested position is added to the starting value, 1 + 30
    // and 1 + 40.
    CPoint offset(1, 1);
    EXPECT_EQ(outer.FindOverlay("inside", nullptr, &offset), marker);
    EXPECT_EQ(offset, CPoint(31, 41));
    offset = CPoint(1, 1);
    EXPECT_EQ(outer.FindOverlay("group", nullptr, &offset), nested);
    // The nested item itself lies in the outer layout, so finding it adds no displacement.
    EXPECT_EQ(offset, CPoint(1, 1));
    EXPECT_EQ(outer.FindPositionMarker("Inside"), marker);

    nested->Move(-30, -40);
    EXPECT_EQ(nested->m_Position, CPoint(0, 0));
    // Moving the nested item changes its own position alone; the items of the layout it refers to
    // stay where they are.
    EXPECT_EQ(marker->m_Position, CPoint(5, 5));
    CJString description;
    nested->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Nested Foo Frame Overlay Inner");
}

TEST_F(ContainersTest, WithoutLayoutsANestedItemDrawsAndFindsNothingBelowItself)
{
    CNestedFooFrameOverlay item;
    item.ResetToDefault();
    item.m_ID = "Group";
    std::unique_ptr<CFrame> target(NewTarget(4, 4));
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = target.get();
    item.Draw(&params);
    // With no layout to enter, the document in the parameters stays null.
    EXPECT_EQ(params.m_pOptions, nullptr);
    CPoint offset(2, 2);
    EXPECT_EQ(item.FindChildOverlay("Anything", nullptr, &offset), nullptr);
    // A search that fails must leave the caller's offset as it was.
    EXPECT_EQ(offset, CPoint(2, 2));
    EXPECT_EQ(item.FindChildOverlay("Group", nullptr, &offset), &item);
}
