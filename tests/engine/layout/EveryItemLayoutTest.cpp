// A layout holding every item kind: drawn in play and in editor view against golden images
// (checked by eye), and its FOO text read and written back unchanged.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

#include "GoldenImage.h"
#include "LayoutTestSupport.h"
#include "SequenceTestSupport.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayTimeline.h"
#include "layout/TextSubstitution.h"

namespace {

// One layout with every item kind is built in code, then compared with golden images, written and
// read back as FOO text, and pushed to extreme coordinates. The fixture's set-up adds the
// sequences and the inner layout first and keeps their indexes, which the layout's items then
// refer to. Each test builds its own copy of the outer layout, while the substitution values sit
// in one static list that is refilled on every request. This helper makes the text items for both
// the inner and the outer layout.
CFrameOverlayTextOverlay* Text(const char* id, const char* text, int x, int y, unsigned int width, unsigned int height,
                               unsigned int justification)
{
    CFrameOverlayTextOverlay* item = NewItem<CFrameOverlayTextOverlay>();
    item->m_ID = id;
    SetText(&item->m_TextString, text);
    item->m_TextBoundsLeft = CPoint(x, y);
    item->m_TextBoundsWidth = width;
    item->m_TextBoundsHeight = height;
    item->m_Justification = justification;
    item->m_PixelsBetweenLines = 0;
    return item;
}

}  // namespace

// Holds the indexes that tie the items to the lists. They are filled in by the set-up and must be
// valid before a layout is made, since the items store an index and not the object.
class EveryItemLayoutTest : public CLayoutTest {
protected:
    void SetUp() override
    {
        CLayoutTest::SetUp();
        // A fully transparent single pixel, added ahead of the three visible sequences.
        AddSequence("!None", 1, 1, CColor(0, 0, 0, 0));
        m_Dot = AddSequence("Dot", 6, 6, CColor(250, 210, 60, 255));
        m_Bar = AddSequence("Bar", 40, 6, CColor(80, 220, 120, 255));
        m_Groove = AddSequence("Groove", 40, 6, CColor(60, 60, 70, 255));
        CFrameOverlayOptions* inner = new CFrameOverlayOptions;
        AddOverlay(inner, NewBox(0, 0, 10, 10, CColor(240, 220, 40, 255), "InnerBox"));
        AddOverlay(inner, Text("InnerText", "in", 12, 0, 30, 0, 0));
        // The inner layout is added once for each test. Layouts made later share it through this
        // index, so a change to it would show in all of them.
        m_Inner = AddLayout("Inner", inner);
    }

    // The layout, in code.
    std::unique_ptr<CFrameOverlayOptions> MakeLayout() const
    {
        // Items draw in the order they are added, so the background box has to go in first; added
        // later, it would cover what came before it.
        auto layout = std::make_unique<CFrameOverlayOptions>();
        CFrameOverlayOptions* d = layout.get();
        d->m_TextFont = EditorFont();
        d->m_PreviewFrame = 2;
        d->m_pPreviewTextSubstitutionList = new CTextSubstitutionList;
        // The preview says "Preview" where Values() says "Blue", so the title in a picture tells
        // which of the two lists filled it.
        d->m_pPreviewTextSubstitutionList->AddSubstitution("%s[Name]", "Preview");

        auto* background = static_cast<CBoxFrameOverlay*>(NewBox(0, 0, 160, 120, CColor(20, 24, 48, 255), "Back"));
        background->m_OutlineWidth = 2;
        background->m_OutlineColor = CColor(90, 110, 160, 255);
        AddOverlay(d, background);
        AddOverlay(d, Text("Title", "LAYOUT %s[Name]", 0, 4, 160, 0, 1));
        CFrameOverlayTextOverlay* fit = Text("Fit", "Shrunk to fit inside its box", 4, 20, 70, 20, 1);
        // This text and the next have boxes of the same size, 70 by 20, side by side. One is
        // scaled down to fit and the other keeps its size and is cut.
        fit->m_bScaleTextToFitBox = true;
        AddOverlay(d, fit);
        AddOverlay(d, Text("Cut", "Cut off at the bottom of its box", 84, 20, 70, 20, 2));

        auto* image = NewItem<CFrameOverlayFrameOverlay>();
        image->m_Image = 5;
        image->m_Position = CPoint(4, 46);
        AddOverlay(d, image);
        // A marker shows in editor view and draws nothing in play, which is one of the differences
        // between the two golden images.
        CFrameOverlayPositionMarker* marker = NewMarker("Slot", 12, 46, 20, 10);
        SetText(&marker->m_Title, "Slot");
        SetText(&marker->m_ToolTipText, "A place for %s[Name]");
        AddOverlay(d, marker);

        auto* sequence = NewItem<CFrameOverlaySequenceOverlay>();
        sequence->m_Sequence = m_Dot;
        sequence->m_Position = CPoint(40, 50);
        sequence->m_Scale = 2.0f;
        sequence->m_Rotate = 30.0f;
        AddOverlay(d, sequence);

        auto* letters = NewItem<CFrameOverlayTextMadeOfImagesOverlay>();
        SetText(&letters->m_TextString, "abc qu");
        letters->m_PictureOfAnA = 0;
        letters->m_TextBoundsLeft = CPoint(60, 46);
        letters->m_TextBoundsWidth = 50;
        letters->m_SpaceBetweenLetters = 1;
        letters->m_Justification = 1;
        AddOverlay(d, letters);

        auto* fade = NewItem<CArrayOfFramesFrameOverlayOverlay>();
        // Values() gives the level as 2.25, so the index falls between two whole entries.
        fade->m_ArrayIndex = "%s[Level]";
        for (unsigned int i = 10; i < 13; ++i)
            AddIndex(fade, &CArrayOfFramesFrameOverlayOverlay::m_NumFrameIndexes,
                     &CArrayOfFramesFrameOverlayOverlay::m_FrameIndexArray, i);
        fade->m_Position = CPoint(116, 46);
        AddOverlay(d, fade);
        auto* images = NewItem<CArrayOfImagesFrameOverlayOverlay>();
        images->m_ArrayIndex = "%s[Level]";
        // Two entries against a level of 2.25: the index lies past the end of this list, unlike a
        // plain lookup.
        AddIndex(images, &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes,
                 &CArrayOfImagesFrameOverlayOverlay::m_SequenceIndexArray, m_Dot);
        AddIndex(images, &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes,
                 &CArrayOfImagesFrameOverlayOverlay::m_SequenceIndexArray, m_Groove);
        images->m_Position = CPoint(122, 46);
        AddOverlay(d, images);

        auto* chooser = NewItem<CArrayIndexFrameOverlay>();
        chooser->m_ID = "Chooser";
        // Both boxes lie at the same place and differ in colour alone, so the colour in the
        // picture tells which one was chosen.
        AppendToItemArray(chooser, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                          NewBox(134, 46, 8, 8, CColor(200, 40, 40, 255)));
        AppendToItemArray(chooser, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                          NewBox(134, 46, 8, 8, CColor(40, 200, 40, 255)));
        AddOverlay(d, chooser);

        auto* gauge = NewItem<CThermometerFrameOverlay>();
        gauge->m_BackgroundSequence = m_Groove;
        gauge->m_FillSequence = m_Bar;
        gauge->m_Position = CPoint(4, 70);
        AddOverlay(d, gauge);

        auto* slider = NewItem<COffsetScaledAmountFrameOverlay>();
        // The offset has no vertical part, so whatever the scaling, the knob stays in its row at y
        // 70.
        slider->m_Offset = CFPoint(40, 0);
        slider->m_pOverlay = NewBox(50, 70, 4, 6, CColor(255, 255, 255, 255), "Knob");
        AddOverlay(d, slider);

        auto* conditional = NewItem<CConditionalFrameOverlay>();
        // The flag is an empty text in Values(), so the blue box for the empty case is the one
        // drawn.
        conditional->m_StringToCheck = "%s[Flag]";
        conditional->m_pOverlayWhenEmpty = NewBox(100, 70, 6, 6, CColor(60, 120, 255, 255));
        conditional->m_pOverlayWhenNotEmpty = NewBox(100, 70, 6, 6, CColor(255, 120, 60, 255));
        AddOverlay(d, conditional);

        auto* nested = NewItem<CNestedFooFrameOverlay>();
        // The inner box, 10 by 10 at the origin, therefore covers 110 to 120 across and 84 to 94
        // down.
        nested->m_Position = CPoint(110, 84);
        nested->m_FooFile = m_Inner;
        AddOverlay(d, nested);

        auto* timeline = NewItem<CFrameOverlayTimeline>();
        timeline->m_ID = "Spin";
        timeline->m_InitialRotation = 20.0f;
        timeline->m_InitialOpacity = 0.6f;
        timeline->m_bShouldUseTimelineCenter = true;
        // The middle of the box below: 20 + 30 / 2 = 35 and 90 + 16 / 2 = 98. The box turns in
        // place instead of swinging around another point.
        timeline->m_CenterOfScaleAndRotation = CFPoint(35, 98);
        AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                          NewBox(20, 90, 30, 16, CColor(255, 255, 255, 255)));
        AddOverlay(d, timeline);
        return layout;
    }

    static CTextSubstitutionList* Values()
    {
        // The list outlives the call, so a plain pointer to it can be returned. It is reset each
        // time to keep entries from piling up, and all callers get the same list.
        static CTextSubstitutionList s_List;
        s_List.ResetToDefault();
        s_List.AddSubstitution("%s[Name]", "Blue");
        s_List.AddSubstitution("%s[Level]", "2.25");
        // No item above names this placeholder, nor those for the value, its maximum and the
        // range. They serve the items whose strings were left at their defaults.
        s_List.AddSubstitution("%s[Number]", 1);
        s_List.AddSubstitution("%s[Value]", 3);
        s_List.AddSubstitution("%s[MaxValue]", 4);
        s_List.AddSubstitution("%s[Range]", 2);
        s_List.AddSubstitution("%s[Flag]", "");
        return &s_List;
    }

    unsigned int m_Dot = 0, m_Bar = 0, m_Groove = 0, m_Inner = 0;
};

TEST_F(EveryItemLayoutTest, DrawsAsTheGoldenImagesInPlayAndInEditorView)
{
    const std::unique_ptr<CFrameOverlayOptions> layout = MakeLayout();
    for (bool editorView : {false, true}) {
        SCOPED_TRACE(editorView ? "editor view" : "play");
        // The golden images need the same tick count on every run, and each view starts again from
        // 250.
        CFakeTicks ticks(250);
        std::unique_ptr<CFrame> target(NewTarget(160, 120));
        // The same layout is drawn for both views, so anything the first draw changed in it would
        // show in the second picture.
        layout->ApplyToFrame(target.get(), Values(), editorView);
        golden::ExpectMatches(*target, editorView ? "layout/every_item_editor" : "layout/every_item");
    }
}

TEST_F(EveryItemLayoutTest, ItsFooTextReadsBackIntoTheSameLayoutAndWritesTheSameText)
{
    // The temporary layout lives until the end of this whole statement, so the reference passed
    // stays valid throughout the call.
    ExpectStoredFooText(*MakeLayout(), "EveryItem.FOO");
}

TEST_F(EveryItemLayoutTest, ItemsAtTheEndsOfTheIntegersDrawAndAreFoundWithoutOverflowing)
{
    // Every item moved to the far ends of the coordinates, every size at its largest, scales,
    // offsets and angles beyond any range: no sum of positions, sizes and offsets leaves the
    // integers and no transform overflows (the sanitised build stops on any that would).
    for (const int32_t at : {INT32_MAX - 1, INT32_MIN + 1}) {
        SCOPED_TRACE(at);
        // Built anew for each end, because the loop below overwrites its items.
        const std::unique_ptr<CFrameOverlayOptions> layout = MakeLayout();
        auto place = [at](CPoint* point) { *point = CPoint(at, at); };
        // Just the top-level items are changed. Children keep their ordinary places, and so does
        // the inner layout, whose displacement comes from the nested item. No branch names the
        // array chooser or the conditional, which hold children and get no position here.
        for (unsigned int i = 0; i < layout->GetNumOverlays(); ++i) {
            CFrameOverlay* item = layout->GetOverlay(i);
            if (auto* text = dynamic_cast<CFrameOverlayTextOverlay*>(item)) {
                place(&text->m_TextBoundsLeft);
                text->m_TextBoundsWidth = 0xFFFFFFFFu;
                text->m_bCenterVertically = true;
                // 2^32 - 10, which is -10 when read as a signed number. The margins below, at
                // 0xFFFFFFFF, are -1 in the same way.
                text->m_PixelsBetweenLines = 0xFFFFFFF6u;
                text->m_InitialLeftMargin = text->m_FoldedRightMargin = text->m_BulletMargin = 0xFFFFFFFFu;
            } else if (auto* box = dynamic_cast<CBoxFrameOverlay*>(item)) {
                place(&box->m_Position);
                // At the upper end the far edge would be 2147483646 + 2147483647 = 4294967293,
                // about twice what 32 signed bits hold. At the lower end the same size brings the
                // edge to exactly 0.
                box->m_Size = CPoint(INT32_MAX, INT32_MAX);
            } else if (auto* marker = dynamic_cast<CFrameOverlayPositionMarker*>(item)) {
                place(&marker->m_Position);
                marker->m_Size = CPoint(INT32_MAX, INT32_MAX);
            } else if (auto* image = dynamic_cast<CFrameOverlayFrameOverlay*>(item)) {
                place(&image->m_Position);
            } else if (auto* sequence = dynamic_cast<CFrameOverlaySequenceOverlay*>(item)) {
                place(&sequence->m_Position);
                // Values a binary file may hold, out of the editor's range.
                sequence->m_Scale = 1.5e20f;
                sequence->m_Rotate = 1.0e33f;
            } else if (auto* letters = dynamic_cast<CFrameOverlayTextMadeOfImagesOverlay*>(item)) {
                place(&letters->m_TextBoundsLeft);
                letters->m_TextBoundsWidth = 0xFFFFFFFFu;
            } else if (auto* frames = dynamic_cast<CArrayOfFramesFrameOverlayOverlay*>(item)) {
                place(&frames->m_Position);
            } else if (auto* images = dynamic_cast<CArrayOfImagesFrameOverlayOverlay*>(item)) {
                place(&images->m_Position);
            } else if (auto* gauge = dynamic_cast<CThermometerFrameOverlay*>(item)) {
                place(&gauge->m_Position);
            } else if (auto* nested = dynamic_cast<CNestedFooFrameOverlay*>(item)) {
                place(&nested->m_Position);
            } else if (auto* slider = dynamic_cast<COffsetScaledAmountFrameOverlay*>(item)) {
                // Close to the largest float, about 3.4e38, so even doubling it gives infinity.
                slider->m_Offset = CFPoint(3.0e38f, -3.0e38f);
            } else if (auto* timeline = dynamic_cast<CFrameOverlayTimeline*>(item)) {
                timeline->m_InitialScaleX = 3.0e38f;
                timeline->m_InitialOffset = CFPoint(-3.0e38f, 3.0e38f);
                timeline->m_InitialRotation = std::numeric_limits<float>::infinity();
                // Caching is on for the upper end and off for the lower one, so both ways of
                // drawing meet extreme values.
                timeline->m_bShouldCacheFrame = at > 0;
            }
        }
        for (bool editorView : {false, true}) {
            std::unique_ptr<CFrame> target(NewTarget(16, 16));
            CFrameOverlay::CDrawParams params;
            params.m_pFrame = target.get();
            params.m_pSubstitutions = Values();
            params.m_bEditorView = editorView;
            params.m_MousePosition = CPoint(1, 1);
            // The window offset sits at the same far end as the items, so sums with the mouse
            // position are tried there too.
            params.m_WindowOffset = CPoint(at, at);
            layout->ApplyToFrame(&params);
        }
        CPoint offset(at, at);
        // The nested item stands at the far end and the search starts there as well, so a plain
        // sum would be twice that value. What is checked is that the box is found, not where.
        EXPECT_NE(layout->FindOverlay("InnerBox", nullptr, &offset), nullptr);
        // The successful search may have moved the offset, so it is set again before the next one.
        offset = CPoint(at, at);
        EXPECT_EQ(layout->FindOverlay("Missing", nullptr, &offset), nullptr);
        // The failed search went through the nested layout and still has to hand back the starting
        // offset unchanged.
        EXPECT_EQ(offset, CPoint(at, at));
    }
}
