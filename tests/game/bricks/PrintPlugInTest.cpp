// Printers of texts on bricks: the font printer's plate, justification and wrapping, the dot
// printer's row, and their file forms.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "BrickArtTestSupport.h"
#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "RecordingFrame.h"
#include "SequenceTestSupport.h"
#include "game/bricks/PrintPlugIn.h"
#include "game/core/FrameSelectors.h"
#include "runtime/LevelEditorState.h"
#include "text/FontList.h"

namespace {

// The columns and rows that hold a pixel other than the background's.
struct CInk {
    // The bounds start inverted, so the first pixel found sets all four through min and max with
    // no special case. A frame with no ink keeps INT_MAX for left and INT_MIN for right, which is
    // how Any() tells it apart.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Any() const { return left <= right; }
};
CInk InkOf(const CFrame& frame, uint32_t background)
{
    CInk ink;
    // The bounds are inclusive: a single inked pixel at (5, 7) gives left = right = 5 and top =
    // bottom = 7. Only an exact match with the background is skipped, so a faintly blended edge
    // pixel counts as ink.
    for (int y = 0; y < int(frame.GetHeight()); ++y)
        for (int x = 0; x < int(frame.GetWidth()); ++x)
            if (ColorAt(frame, x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class CPrintPlugInTest : public CBrickWorldTest {
protected:
    // As a member it is constructed before SetUp changes the default bit depth and destroyed after
    // TearDown, so its lifetime spans the change.
    CFrameSettingsGuard m_FrameSettings;
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The game draws at 32 bits; the composite and the shape renderers need it.
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Target.Initialize(400, 200, 32);
        // Opaque black reads back as 0xFF000000, the background value the tests hand to InkOf.
        m_Target.Fill(CColor(0, 0, 0, 255));
        m_Printer.ResetToDefault();
    }
    // The target is not cleared first, so ink from earlier calls stays until a test refills it.
    void Print(const char* text, float x, float y)
    {
        CPrintPlugIn::CDrawParams params(CJString(text), &m_Target, CFPoint(x, y), nullptr);
        m_Printer.Draw(&params);
    }

    CFrame m_Target;
    CPrintPlugInPrintFont m_Printer;
};

TEST_F(CPrintPlugInTest, DefaultsNameTheBigWhiteFontCentred)
{
    // The printer holds its font as an index into FontList, so the default is checked through the
    // name it resolves to and not through a position in the list.
    EXPECT_STREQ(FontList.GetJString(m_Printer.m_Font).GetCharPtr(), "Fonts/Big White");
    EXPECT_EQ(m_Printer.m_Justification, 1u);
    EXPECT_TRUE(m_Printer.m_MatchBrick);
}

TEST_F(CPrintPlugInTest, FontIndexZeroDrawsNothing)
{
    m_Printer.m_Font = 0;
    // Both settings are tried because the plate, too, must be left out when there is no font to
    // measure the text with.
    for (bool background : {false, true}) {
        m_Printer.m_DrawBackground = background;
        Print("123", 200.0f, 100.0f);
        EXPECT_FALSE(InkOf(m_Target, 0xFF000000u).Any());
    }
}

TEST_F(CPrintPlugInTest, JustificationPlacesTextAndPlate)
{
    CFont* font = FontList.GetObject(m_Printer.m_Font);
    ASSERT_NE(font, nullptr);
    const int width = int(font->GetWidth(CJString("8888")));
    // Halving drops the odd pixel, and the plate is built from the half: a text 41 wide gives half
    // 20 and a right-justified plate from 159 to 201.
    const int half = width / 2;
    // Draw centres the text vertically on its y, while GetPlateRect takes the top of the text.
    // With a font 30 high, drawing at 100 means a top of 85 and a plate top of 84.
    const int y = 100 - int(unsigned(font->GetHeight()) >> 1);
    // Right justified, no wrap: the text ends at x and the plate spans x - 2 half - 1 to x + 1.
    m_Printer.m_Justification = 2;
    CRect plate = m_Printer.GetPlateRect(CJString("8888"), 200, y);
    EXPECT_EQ(plate.left, 200 - 2 * half - 1);
    EXPECT_EQ(plate.right, 201);
    EXPECT_EQ(plate.top, y - 1);
    Print("8888", 200.0f, 100.0f);
    CInk ink = InkOf(m_Target, 0xFF000000u);
    ASSERT_TRUE(ink.Any());
    EXPECT_LT(ink.right, 201);
    // A few columns of slack allow for the last glyph's ink stopping short of its measured width.
    EXPECT_GE(ink.right, 200 - 4);
    EXPECT_GE(ink.left, 200 - width - 1);
    // Centre, no wrap: the plate is centred.
    m_Printer.m_Justification = 1;
    plate = m_Printer.GetPlateRect(CJString("8888"), 200, y);
    EXPECT_EQ(plate.left, 200 - half - 1);
    EXPECT_EQ(plate.right, 200 + half + 1);
    // Any justification with a wrap width: the plate starts at x - 1.
    m_Printer.m_WrapWidth = 100;
    for (unsigned int justification : {0u, 1u, 2u}) {
        m_Printer.m_Justification = justification;
        plate = m_Printer.GetPlateRect(CJString("8888"), 200, y);
        EXPECT_EQ(plate.left, 199) << justification;
        EXPECT_EQ(plate.right, 200 + 2 * half + 1) << justification;
    }
}

TEST_F(CPrintPlugInTest, WrapWidthWrapsFromXAndPlateHasAnOutlineOutside)
{
    m_Printer.m_WrapWidth = 100;
    // Right justification would end an unwrapped text at x = 150, so ink starting there shows that
    // the wrap width overrides it.
    m_Printer.m_Justification = 2;
    Print("88888 88888 88888 88888", 150.0f, 60.0f);
    CInk ink = InkOf(m_Target, 0xFF000000u);
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.left, 149) << "wrapped text starts at x, whatever the justification";
    EXPECT_LE(ink.left, 156);
    EXPECT_LE(ink.right, 150 + 100);
    CFont* font = FontList.GetObject(m_Printer.m_Font);
    EXPECT_GT(ink.bottom - ink.top, font->GetHeight()) << "more than one line";

    // The wrapped text must be wiped, or its ink could be taken for plate or outline in the
    // single-pixel checks below.
    m_Target.Fill(CColor(0, 0, 0, 255));
    m_Printer.m_DrawBackground = true;
    m_Printer.m_FillColor = CColor(0, 0, 255, 255);
    m_Printer.m_OutlineColor = CColor(255, 0, 0, 255);
    m_Printer.m_WrapWidth = 0;
    m_Printer.m_Justification = 1;
    Print("8", 200.0f, 100.0f);
    const int y = 100 - int(unsigned(font->GetHeight()) >> 1);
    const CRect plate = m_Printer.GetPlateRect(CJString("8"), 200, y);
    // The plate's right and bottom are exclusive. For a plate from 189 to 211 the fill covers
    // columns 189 to 210, the outline lies on 188 and 211, and 187 and 212 stay background.
    EXPECT_EQ(ColorAt(m_Target, plate.left, plate.top), 0xFF0000FFu) << "the plate's corner is filled";
    EXPECT_EQ(ColorAt(m_Target, plate.left - 1, plate.top - 1), 0xFFFF0000u) << "outline one pixel outside";
    EXPECT_EQ(ColorAt(m_Target, plate.right, plate.bottom), 0xFFFF0000u);
    EXPECT_EQ(ColorAt(m_Target, plate.right + 1, plate.bottom + 1), 0xFF000000u);
    EXPECT_EQ(ColorAt(m_Target, plate.left - 2, plate.top), 0xFF000000u);
}

TEST_F(CPrintPlugInTest, AFontNoListHoldsReadsAsNoFont)
{
    CObjectStream stream;
    OpenMemoryReader(stream, "CPrintPlugInPrintFont\n{\nFont=Fonts/Not Shipped\n}\n");
    // This has to be set before NewFromAsciiFile, which does the reading.
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> read(CObject::NewFromAsciiFile(&stream));
    auto* printer = dynamic_cast<CPrintPlugInPrintFont*>(read.get());
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(stream.GetLoadHasFailed());
    EXPECT_EQ(printer->m_Font, 0u) << "item 0: the printer draws nothing";
}

TEST_F(CPrintPlugInTest, WrapWidthZeroIsWrittenAsZero)
{
    EXPECT_NE(WriteTextToMemory(m_Printer).find("Wrap Width=0"), std::string::npos);
    m_Printer.m_WrapWidth = 120;
    const std::string text = WriteTextToMemory(m_Printer);
    EXPECT_NE(text.find("Wrap Width=120"), std::string::npos);
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    CObject* read = CObject::NewFromAsciiFile(&stream);
    ASSERT_NE(read, nullptr);
    // Comparing the rewritten text covers every field the printer writes, not just the wrap width.
    EXPECT_EQ(WriteTextToMemory(*read), text);
    delete read;
}

class CDotPrinterTest : public CBrickWorldTest {
protected:
    CFrameSettingsGuard m_FrameSettings;
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The game draws at 32 bits; the composite and the shape renderers need it.
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Dots.ResetToDefault();
        m_Sequence = AddTestSequence("Test/Dot", 4);
        auto* still = new CStillFrameSelector;
        still->ResetToDefault();
        still->m_Image = m_Sequence;
        // The old selector is freed before its pointer is overwritten; the new one is left to the
        // printer, as the fixture never deletes it.
        delete m_Dots.m_pDotImage;
        m_Dots.m_pDotImage = still;
    }
    // Where each dot's hot spot landed.
    std::vector<CPoint> Draw(const char* text, float x = 100.0f, float y = 50.0f)
    {
        // The recording frame logs the calls made on it, so positions can be compared exactly
        // without looking at pixels.
        CRecordingFrame target;
        CPrintPlugIn::CDrawParams params(CJString(text), &target, CFPoint(x, y), nullptr);
        m_Dots.Draw(&params);
        std::vector<CPoint> dots;
        for (const CDrawCall& call : target.m_Calls)
            if (call.m_What == "Blit")
                dots.push_back(call.m_HotSpot);
        return dots;
    }

    CPrintPlugInDrawDots m_Dots;
    unsigned int m_Sequence = 0;
};

TEST_F(CDotPrinterTest, RowAroundThePositionKeepsItsPlaceWhileTheCountFalls)
{
    // The row starts at the position less half of count times spacing: 100 - 4 * 10 / 2 = 80 for
    // four dots, and 100 - 5 * 10 / 2 = 75 for five.
    EXPECT_EQ(Draw("4"), (std::vector<CPoint>{{80, 50}, {90, 50}, {100, 50}, {110, 50}}));
    EXPECT_EQ(Draw("5"), (std::vector<CPoint>{{75, 50}, {85, 50}, {95, 50}, {105, 50}, {115, 50}}));
    // This must follow the draw of five, whose count the printer remembers in m_LargestCount. A
    // fresh printer would start three dots at 85.
    EXPECT_EQ(Draw("3"), (std::vector<CPoint>{{75, 50}, {85, 50}, {95, 50}})) << "the first three of five";
    for (const char* nothing : {"0", "-2", "abc"})
        EXPECT_TRUE(Draw(nothing).empty()) << nothing;

    // In the editor the row is laid out for the current count.
    const CLevelEditorActiveHook previous = SetLevelEditorActiveHook([] { return true; });
    EXPECT_EQ(Draw("3"), (std::vector<CPoint>{{85, 50}, {95, 50}, {105, 50}}));
    // The hook is shared state that outlasts this test, so the previous one goes back before the
    // next draw.
    SetLevelEditorActiveHook(previous);

    // Position and spacing move the row; a copy starts with a fresh row.
    m_Dots.m_Position = CPoint(1, 2);
    m_Dots.m_Spacing = CPoint(0, 6);
    CPrintPlugInDrawDots copy;
    copy.ResetToDefault();
    copy.Copy(&m_Dots);
    EXPECT_EQ(copy.m_LargestCount, 0);
    // The largest count is still five, since neither the editor's draw nor the smaller counts
    // lowered it: y starts at 50 + 2 - 5 * 6 / 2 = 37, and x is 100 + 1.
    EXPECT_EQ(Draw("2"), (std::vector<CPoint>{{101, 37}, {101, 43}}));
}

TEST_F(CDotPrinterTest, ALoopSelectorAnimatesTheDots)
{
    auto* loop = new CLoopFrameSelector;
    loop->ResetToDefault();
    loop->m_Image = m_Sequence;
    delete m_Dots.m_pDotImage;
    m_Dots.m_pDotImage = loop;
    CRecordingFrame target;
    std::vector<const CFrameInterface*> shown;
    // Each step updates before it draws, so shown[3] is the state after four updates, 4/60 of a
    // second, when the second frame is due. Twelve steps reach the last of the four frames without
    // looping back.
    for (int step = 0; step < 12; ++step) {
        CPrintPlugIn::CUpdateParams update;
        update.m_ElapsedSeconds = 1.0f / 60.0f;
        m_Dots.Update(&update);
        // Clearing the log makes m_Calls[0] this step's first dot; the size check then guards that
        // index.
        target.m_Calls.clear();
        CPrintPlugIn::CDrawParams params(CJString("2"), &target, CFPoint(0, 0), nullptr);
        m_Dots.Draw(&params);
        ASSERT_EQ(target.m_Calls.size(), 2u);
        shown.push_back(target.m_Calls[0].m_pSource);
    }
    // 15 frames a second at 60 steps: a new frame every four steps.
    EXPECT_EQ(shown[0], TestSequence(m_Sequence)->GetpFrame(0));
    EXPECT_EQ(shown[3], TestSequence(m_Sequence)->GetpFrame(1));
    EXPECT_EQ(shown[7], TestSequence(m_Sequence)->GetpFrame(2));
    EXPECT_EQ(shown[11], TestSequence(m_Sequence)->GetpFrame(3));

    // Without a dot image nothing is drawn.
    delete m_Dots.m_pDotImage;
    // The pointer is cleared because Draw and the printer's own cleanup would otherwise meet a
    // deleted selector.
    m_Dots.m_pDotImage = nullptr;
    EXPECT_TRUE(Draw("3").empty());
}

}  // namespace
