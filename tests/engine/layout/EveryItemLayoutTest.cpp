// A layout holding every item kind: drawn in play and in editor view against golden images
// (checked by eye), and its FOO text read and written back unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "GoldenImage.h"
#include "LayoutTestSupport.h"
#include "SequenceTestSupport.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayTimeline.h"
#include "layout/TextSubstitution.h"

namespace {

const char* const kFooFixture = ORB_FIXTURES_DIR "/layout/EveryItem.FOO";

void SetText(CLocalizedStringProperty* text, const char* english)
{
    text->GetEnglishString() = english;
    text->EnglishChanged_FixLocal();
}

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

template <class T>
void AddIndex(T* item, unsigned int T::*count, unsigned int* T::*items, unsigned int value)
{
    auto* property = static_cast<CPropertyArrayProperty*>(T::SGetClassInfo()->FindPropertyByMember(count));
    property->AddItem(AsInstanceData(item));
    (item->*items)[item->*count - 1] = value;
}

}  // namespace

class EveryItemLayoutTest : public CLayoutTest {
protected:
    void SetUp() override
    {
        CLayoutTest::SetUp();
        AddSequence("!None", 1, 1, CColor(0, 0, 0, 0));
        m_Dot = AddSequence("Dot", 6, 6, CColor(250, 210, 60, 255));
        m_Bar = AddSequence("Bar", 40, 6, CColor(80, 220, 120, 255));
        m_Groove = AddSequence("Groove", 40, 6, CColor(60, 60, 70, 255));
        CFrameOverlayOptions* inner = new CFrameOverlayOptions;
        AddOverlay(inner, NewBox(0, 0, 10, 10, CColor(240, 220, 40, 255), "InnerBox"));
        AddOverlay(inner, Text("InnerText", "in", 12, 0, 30, 0, 0));
        m_Inner = AddLayout("Inner", inner);
    }

    // The layout, in code.
    std::unique_ptr<CFrameOverlayOptions> MakeLayout() const
    {
        auto layout = std::make_unique<CFrameOverlayOptions>();
        CFrameOverlayOptions* d = layout.get();
        d->m_TextFont = EditorFont();
        d->m_PreviewFrame = 2;
        d->m_pPreviewTextSubstitutionList = new CTextSubstitutionList;
        d->m_pPreviewTextSubstitutionList->AddSubstitution("%s[Name]", "Preview");

        auto* background = static_cast<CBoxFrameOverlay*>(NewBox(0, 0, 160, 120, CColor(20, 24, 48, 255), "Back"));
        background->m_OutlineWidth = 2;
        background->m_OutlineColor = CColor(90, 110, 160, 255);
        AddOverlay(d, background);
        AddOverlay(d, Text("Title", "LAYOUT %s[Name]", 0, 4, 160, 0, 1));
        CFrameOverlayTextOverlay* fit = Text("Fit", "Shrunk to fit inside its box", 4, 20, 70, 20, 1);
        fit->m_bScaleTextToFitBox = true;
        AddOverlay(d, fit);
        AddOverlay(d, Text("Cut", "Cut off at the bottom of its box", 84, 20, 70, 20, 2));

        auto* image = NewItem<CFrameOverlayFrameOverlay>();
        image->m_Image = 5;
        image->m_Position = CPoint(4, 46);
        AddOverlay(d, image);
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
        fade->m_ArrayIndex = "%s[Level]";
        for (unsigned int i = 10; i < 13; ++i)
            AddIndex(fade, &CArrayOfFramesFrameOverlayOverlay::m_NumFrameIndexes,
                     &CArrayOfFramesFrameOverlayOverlay::m_FrameIndexArray, i);
        fade->m_Position = CPoint(116, 46);
        AddOverlay(d, fade);
        auto* images = NewItem<CArrayOfImagesFrameOverlayOverlay>();
        images->m_ArrayIndex = "%s[Level]";
        AddIndex(images, &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes,
                 &CArrayOfImagesFrameOverlayOverlay::m_SequenceIndexArray, m_Dot);
        AddIndex(images, &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes,
                 &CArrayOfImagesFrameOverlayOverlay::m_SequenceIndexArray, m_Groove);
        images->m_Position = CPoint(122, 46);
        AddOverlay(d, images);

        auto* chooser = NewItem<CArrayIndexFrameOverlay>();
        chooser->m_ID = "Chooser";
        AppendItem(chooser, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                   NewBox(134, 46, 8, 8, CColor(200, 40, 40, 255)));
        AppendItem(chooser, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                   NewBox(134, 46, 8, 8, CColor(40, 200, 40, 255)));
        AddOverlay(d, chooser);

        auto* gauge = NewItem<CThermometerFrameOverlay>();
        gauge->m_BackgroundSequence = m_Groove;
        gauge->m_FillSequence = m_Bar;
        gauge->m_Position = CPoint(4, 70);
        AddOverlay(d, gauge);

        auto* slider = NewItem<COffsetScaledAmountFrameOverlay>();
        slider->m_Offset = CFPoint(40, 0);
        slider->m_pOverlay = NewBox(50, 70, 4, 6, CColor(255, 255, 255, 255), "Knob");
        AddOverlay(d, slider);

        auto* conditional = NewItem<CConditionalFrameOverlay>();
        conditional->m_StringToCheck = "%s[Flag]";
        conditional->m_pOverlayWhenEmpty = NewBox(100, 70, 6, 6, CColor(60, 120, 255, 255));
        conditional->m_pOverlayWhenNotEmpty = NewBox(100, 70, 6, 6, CColor(255, 120, 60, 255));
        AddOverlay(d, conditional);

        auto* nested = NewItem<CNestedFooFrameOverlay>();
        nested->m_Position = CPoint(110, 84);
        nested->m_FooFile = m_Inner;
        AddOverlay(d, nested);

        auto* timeline = NewItem<CFrameOverlayTimeline>();
        timeline->m_ID = "Spin";
        timeline->m_InitialRotation = 20.0f;
        timeline->m_InitialOpacity = 0.6f;
        timeline->m_bShouldUseTimelineCenter = true;
        timeline->m_CenterOfScaleAndRotation = CFPoint(35, 98);
        AppendItem(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                   NewBox(20, 90, 30, 16, CColor(255, 255, 255, 255)));
        AddOverlay(d, timeline);
        return layout;
    }

    static CTextSubstitutionList* Values()
    {
        static CTextSubstitutionList s_List;
        s_List.ResetToDefault();
        s_List.AddSubstitution("%s[Name]", "Blue");
        s_List.AddSubstitution("%s[Level]", "2.25");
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
        CFakeTicks ticks(250);
        std::unique_ptr<CFrame> target(NewTarget(160, 120));
        layout->ApplyToFrame(target.get(), Values(), editorView);
        golden::ExpectMatches(*target, editorView ? "layout/every_item_editor" : "layout/every_item");
    }
}

TEST_F(EveryItemLayoutTest, ItsFooTextReadsBackIntoTheSameLayoutAndWritesTheSameText)
{
    const std::unique_ptr<CFrameOverlayOptions> layout = MakeLayout();
    ASSERT_TRUE(layout->WriteAscii("Resources/EveryItem.FOO", 0));
    const std::string written = Read(Data("Resources/EveryItem.FOO"));
    if (const char* out = std::getenv("ORB_GOLDEN_OUT"))
        WriteWholeFile(std::string(out) + "/EveryItem.FOO", written);
    const std::string stored = ReadWholeFile(kFooFixture);
    ASSERT_FALSE(stored.empty()) << kFooFixture;
    EXPECT_EQ(written, stored);

    // The stored text, read and written again, is the same text.
    WriteWholeFile(Data("Resources/Stored.FOO"), stored);
    CFrameOverlayOptions read;
    ASSERT_TRUE(read.ReadAscii("Resources/Stored.FOO", 0));
    EXPECT_TRUE(read.IsSame(layout.get()));
    ASSERT_TRUE(read.WriteAscii("Resources/Again.FOO", 0));
    EXPECT_EQ(Read(Data("Resources/Again.FOO")), stored);
}
