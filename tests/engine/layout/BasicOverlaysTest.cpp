// Text, image and position marker items.
#include <gtest/gtest.h>

#include <memory>

#include "LayoutTestSupport.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "layout/TextSubstitution.h"
#include "runtime/LevelEditorState.h"
#include "text/Font.h"

namespace {

// At the 60-pixel width used below this wraps to more than 40 pixels of height. The tests on
// scaling and cutting need such a tall text, and one of them asserts it.
const char* const kLongText = "One two three four five six seven eight nine ten eleven twelve thirteen";

// A text item of the text in a box at (left, top) of the width and height.
CFrameOverlayTextOverlay* NewText(const char* text, int left, int top, unsigned int width, unsigned int height,
                                  unsigned int font)
{
    // The caller gets a raw pointer and owns the item until it hands it to Draw, which deletes it.
    CFrameOverlayTextOverlay* item = NewItem<CFrameOverlayTextOverlay>();
    SetText(&item->m_TextString, text);
    item->m_TextBoundsLeft = CPoint(left, top);
    item->m_TextBoundsWidth = width;
    item->m_TextBoundsHeight = height;
    // Font 0 means the item has no font of its own. It then takes the document's font or, if that
    // is 0 too, the first font of the list.
    item->m_TextFont = font;
    return item;
}

// The text printed straight through the font with the item's layout values.
void PrintDirectly(CFrameInterface* target, CFont* font, const CFrameOverlayTextOverlay& item, int x, int y,
                   unsigned int width)
{
    // The line spacing, justification and zero margins have to match those in WrappedHeight, or
    // the measured height would no longer belong to the text printed here.
    const CJustification justification = CJustification(item.m_Justification);
    font->PrintMultiLineWrappedWithMargins(target, x, y, item.m_TextString.GetLocalString(), width,
                                           int(item.m_PixelsBetweenLines), justification, 0, 0, justification, 0, 0, 0);
}

// Height of the item's text in unscaled font pixels when wrapped at the given width. The item's
// own box width is not read, so the scale search can try wider wraps without changing the item.
unsigned int WrappedHeight(CFont* font, const CFrameOverlayTextOverlay& item, unsigned int width)
{
    const CJustification justification = CJustification(item.m_Justification);
    return font->GetHeightMultiLineWrappedWithMargins(item.m_TextString.GetLocalString(), width,
                                                      int(item.m_PixelsBetweenLines), justification, 0, 0,
                                                      justification, 0, 0, 0);
}

// Restores the level editor's state after a test opened it.
class CLevelEditorOpen {
public:
    // Setting the hook answers the one it replaces, which the destructor puts back. The level
    // editor therefore counts as open from the declaration of such an object to the end of its
    // scope.
    CLevelEditorOpen() : m_Previous(SetLevelEditorActiveHook([] { return true; })) {}
    ~CLevelEditorOpen() { SetLevelEditorActiveHook(m_Previous); }

private:
    CLevelEditorActiveHook m_Previous;
};

}  // namespace

class BasicOverlaysTest : public CLayoutTest {
protected:
    // Draws the item as the sole overlay of a fresh document, so it passes through the same
    // ApplyToFrame path as a full layout. The document's font comes from m_DocumentFont, which a
    // test has to set before the call.
    void Draw(CFrameOverlay* item, CFrame* target, bool editorView = false, float opacity = 1.0f)
    {
        CFrameOverlayOptions document;
        document.m_TextFont = m_DocumentFont;
        AddOverlay(&document, item);
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target;
        params.m_bEditorView = editorView;
        params.m_Opacity = opacity;
        document.ApplyToFrame(&params);
        document.m_ListOfOverlays[0] = nullptr;  // the caller keeps the item
        // The item's slot was emptied first, so the document cannot reach the freed item when it
        // goes out of scope. The caller's pointer is dead after Draw: whatever needs the item,
        // such as PrintDirectly or WrappedHeight, has to run earlier.
        delete item;
    }
    // 0 leaves the document without a font.
    unsigned int m_DocumentFont = 0;
};

TEST_F(BasicOverlaysTest, ATextWithoutAFontOfItsOwnUsesTheDocumentsOrTheListsFirst)
{
    CFont* first = FontList.GetObject(0u);
    CFont* editor = FontList.GetObject(EditorFont());
    ASSERT_NE(first, nullptr);
    // If both were the same font, the comparison below could not tell which of them was chosen.
    ASSERT_NE(first, editor);
    // With 0 the item falls through to the first font of the list; with the editor font it stops
    // at the document's.
    for (unsigned int documentFont : {0u, EditorFont()}) {
        SCOPED_TRACE(documentFont);
        m_DocumentFont = documentFont;
        std::unique_ptr<CFrame> target(NewTarget(120, 40));
        std::unique_ptr<CFrame> expected(NewTarget(120, 40));
        CFrameOverlayTextOverlay* item = NewText("Hello", 5, 5, 100, 0, 0);
        PrintDirectly(expected.get(), documentFont ? editor : first, *item, 5, 5, 100);
        Draw(item, target.get());
        // Two blank frames would also be equal, so this makes sure that something was printed at
        // all.
        EXPECT_GT(CountDrawnPixels(*target, CRect(0, 0, 120, 40)), 0);
        EXPECT_EQ(CountDifferentPixels(*target, *expected), 0);
    }
    // No font at all: nothing is drawn.
    FontList.RemoveAll();
    std::unique_ptr<CFrame> target(NewTarget(120, 40));
    Draw(NewText("Hello", 5, 5, 100, 0, 0), target.get());
    EXPECT_EQ(CountDrawnPixels(*target, CRect(0, 0, 120, 40)), 0);
}

TEST_F(BasicOverlaysTest, ABoxOfHeightZeroNeverScalesOrClips)
{
    CFont* font = FontList.GetObject(EditorFont());
    std::unique_ptr<CFrame> target(NewTarget(120, 200));
    std::unique_ptr<CFrame> expected(NewTarget(120, 200));
    CFrameOverlayTextOverlay* item = NewText(kLongText, 3, 4, 60, 0, EditorFont());
    item->m_bScaleTextToFitBox = true;
    // With the scale option on and a text this tall, a height of 0 taken literally would shrink
    // the text or cut it away.
    ASSERT_GT(WrappedHeight(font, *item, 60), 40u);
    PrintDirectly(expected.get(), font, *item, 3, 4, 60);
    Draw(item, target.get());
    EXPECT_EQ(CountDifferentPixels(*target, *expected), 0);

    // Centred vertically, the text is centred on the line at the box's top.
    std::unique_ptr<CFrame> centred(NewTarget(120, 200));
    std::unique_ptr<CFrame> expectedCentred(NewTarget(120, 200));
    CFrameOverlayTextOverlay* middle = NewText(kLongText, 3, 100, 60, 0, EditorFont());
    middle->m_bCenterVertically = true;
    const int height = int(WrappedHeight(font, *middle, 60));
    // Half the height is rounded to the nearest pixel, with ties going to the even number: a
    // height of 45 gives 22.5, so 22, and the text starts at y = 78; 47 gives 23.5, so 24, and y =
    // 76.
    PrintDirectly(expectedCentred.get(), font, *middle, 3, 100 - CFrameInterface::RoundHalfToEven(height / 2.0f), 60);
    Draw(middle, centred.get());
    EXPECT_EQ(CountDifferentPixels(*centred, *expectedCentred), 0);
}

TEST_F(BasicOverlaysTest, ATextTallerThanItsBoxShrinksToTheBisectedFitOrIsCutAtTheBoxBottom)
{
    CFont* font = FontList.GetObject(EditorFont());
    const int left = 10, top = 8, boxHeight = 24;
    const unsigned int width = 60;

    // The fit scale: six halvings between 0.0001 and 1, keeping the largest scale that fits.
    CFrameOverlayTextOverlay* item = NewText(kLongText, left, top, width, boxHeight, EditorFont());
    item->m_bScaleTextToFitBox = true;
    // The first scale tried is the middle of the range, (0.0001 + 1) / 2 = 0.50005. If it fits,
    // the next is 0.750025, otherwise 0.250075.
    float low = 0.0001f, high = 1.0f, scale = 0.50005f;
    for (int i = 0; i < 6; ++i) {
        // Text that will be shrunk may wrap wider, since the scale brings it back to the box
        // width. At 0.50005 the 60 pixels become 120, and the text fits if it is at most 47 pixels
        // tall there, as 48 * 0.50005 is just over 24.
        const unsigned int wide = unsigned(CFrameInterface::RoundHalfToEven(float(width) / scale));
        if (float(boxHeight) >= float(WrappedHeight(font, *item, wide)) * scale)
            low = scale;
        else
            high = scale;
        scale = (low + high) / 2.0f;
    }
    // The result is low, the largest scale that passed, and not scale, which after the last round
    // holds a midpoint that was never tried.
    EXPECT_FLOAT_EQ(item->GetScaleForTextToFit(item->m_TextString.GetLocalString(), font), low);
    ASSERT_LT(low, 1.0f);

    // Drawn shrunk about the box's top-left corner, wrapped at the widened width.
    std::unique_ptr<CFrame> target(NewTarget(120, 80));
    std::unique_ptr<CFrame> expected(NewTarget(120, 80));
    COffsetRotateScaleProxyFrame shrink;
    shrink.SetScale(low);
    // Scaling about the box's corner keeps that point in place, so the text can be printed at the
    // unscaled left and top.
    shrink.SetCenterOfScaleAndRotation(CFPoint(float(left), float(top)));
    shrink.SetTarget(expected.get());
    PrintDirectly(&shrink, font, *item, left, top, unsigned(CFrameInterface::RoundHalfToEven(float(width) / low)));
    Draw(item, target.get());
    EXPECT_GT(CountDrawnPixels(*target, CRect(0, 0, 120, 80)), 0);
    EXPECT_EQ(CountDifferentPixels(*target, *expected), 0);
    // The box ends at row 32, but the check starts at row 33, so one row below the edge is left
    // open for the scaled text.
    EXPECT_EQ(CountDrawnPixels(*target, CRect(0, top + boxHeight + 1, 120, 80)), 0);

    // Without the option, and inside a fading timeline alike, the text is cut at the box bottom.
    for (float opacity : {1.0f, 0.5f}) {
        SCOPED_TRACE(opacity);
        std::unique_ptr<CFrame> cut(NewTarget(120, 200));
        std::unique_ptr<CFrame> whole(NewTarget(120, 200));
        CFrameOverlayTextOverlay* clipped = NewText(kLongText, left, top, width, boxHeight, EditorFont());
        // The reference has height 0, so it is never cut. It is drawn with the same opacity, so
        // its pixels can be compared one by one with those of the cut text.
        Draw(NewText(kLongText, left, top, width, 0, EditorFont()), whole.get(), false, opacity);
        Draw(clipped, cut.get(), false, opacity);
        EXPECT_EQ(CountDrawnPixels(*cut, CRect(0, top + boxHeight, 120, 200)), 0);
        // Shows that the text really runs past row 32, so the empty area in the cut frame comes
        // from the clipping.
        EXPECT_GT(CountDrawnPixels(*whole, CRect(0, top + boxHeight, 120, 200)), 0);
        // Above the bottom edge it is the whole text.
        for (int y = 0; y < top + boxHeight; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(RGBAAt(cut.get(), x, y), RGBAAt(whole.get(), x, y)) << x << "," << y;
    }
}

TEST_F(BasicOverlaysTest, InEditorViewTextShowsItsBoxAndMarkersAGreyBoxWithTheirLabel)
{
    CFont* font = FontList.GetObject(EditorFont());
    m_DocumentFont = EditorFont();
    struct CCase {
        const char* m_Title;
        CPoint m_Size;
        const char* m_Label;
    };
    // The expected label is the marker's name, followed by a colon and the first ten characters of
    // the title. A title that is empty or equal to the name adds nothing.
    const CCase cases[] = {
        {"Play", {20, 40}, "Play"},  // narrow: one centred line
        {"Start the game now", {20, 40}, "Play: Start the "},
        {"", {80, 40}, "Play"},  // wide: wrapped from the top-left corner
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        std::unique_ptr<CFrame> target(NewTarget(120, 60));
        std::unique_ptr<CFrame> expected(NewTarget(120, 60));
        CFrameOverlayPositionMarker* marker = NewMarker("Play", 30, 10, c.m_Size.x, c.m_Size.y);
        SetText(&marker->m_Title, c.m_Title);
        expected->FillBox(30, 10, 30 + c.m_Size.x, 10 + c.m_Size.y, CColor(127, 127, 127, 255));
        // The cases are 20 and 80 wide, so 30 only has to lie between them. The narrow label is
        // centred on x = 30 + 20 / 2 = 40 and halfway down the box.
        if (c.m_Size.x < 30)
            font->Print(expected.get(), 30 + c.m_Size.x / 2, 10 + (c.m_Size.y - font->GetHeight()) / 2,
                        CJString(c.m_Label), eJustifyCenter);
        else
            font->PrintWrap(expected.get(), 30, 10, CJString(c.m_Label), unsigned(c.m_Size.x), 2, eJustifyLeft);
        Draw(marker, target.get(), true);
        EXPECT_EQ(CountDifferentPixels(*target, *expected), 0);
    }

    // Outside editor view a marker draws nothing.
    std::unique_ptr<CFrame> play(NewTarget(120, 60));
    Draw(NewMarker("Play", 30, 10, 20, 40), play.get());
    EXPECT_EQ(CountDrawnPixels(*play, CRect(0, 0, 120, 60)), 0);

    // A text box with a height: its red outline; without: a point and a line of the line pitch.
    std::unique_ptr<CFrame> boxed(NewTarget(120, 60));
    // The text is empty so that only the editor's marks reach the frame.
    CFrameOverlayTextOverlay* text = NewText("", 10, 5, 50, 20, EditorFont());
    text->m_bCenterVertically = true;
    Draw(text, boxed.get(), true);
    EXPECT_EQ(RGBAAt(boxed.get(), 10, 5), 0xFF0000FFu);
    // The right and bottom edges are exclusive: a 50 x 20 box at (10, 5) has its last pixel at
    // (59, 24).
    EXPECT_EQ(RGBAAt(boxed.get(), 59, 24), 0xFF0000FFu);
    // With vertical centring on, the middle row, 5 + 20 / 2 = 15, is marked in green.
    EXPECT_EQ(RGBAAt(boxed.get(), 30, 15), 0x00FF00FFu);
    std::unique_ptr<CFrame> open(NewTarget(120, 60));
    Draw(NewText("", 10, 5, 50, 0, EditorFont()), open.get(), true);
    EXPECT_EQ(RGBAAt(open.get(), 10, 5), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(open.get(), 60, 5 + font->GetHeightBetweenBottomAndTopLine()), 0xFF0000FFu);
    // The pixel beside the corner point stays black, so no top edge is drawn for a box without a
    // height.
    EXPECT_EQ(RGBAAt(open.get(), 11, 5), kBlack);

    CJString description;
    CFrameOverlayPositionMarker* described = NewMarker("Play", 0, 0, 1, 1);
    SetText(&described->m_Title, "Start the game now");
    described->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Frame Overlay Position Marker Play: Start the ");
    // This marker was never added to a document or passed to Draw, so the test frees it itself.
    delete described;
}

TEST_F(BasicOverlaysTest, AMarkersToolTipShowsWhileTheMouseIsInsideItsLeftAndTopEdges)
{
    CFrameOverlayOptions document;
    CFrameOverlayPositionMarker* marker = NewMarker("Tip", 10, 20, 30, 40);
    SetText(&marker->m_ToolTipText, "Score: %d[Score]");
    AddOverlay(&document, marker);
    CTextSubstitutionList substitutions;
    // The placeholder in the tool tip is replaced by the number with a thousands separator, so
    // 1200 is shown as 1,200.
    substitutions.AddSubstitution("%d[Score]", 1200);
    std::unique_ptr<CFrame> target(NewTarget(8, 8));
    struct CCase {
        CPoint m_Mouse;
        bool m_Shown;
    };
    // The box at (10, 20) is 30 x 40, so it covers x from 10 to 39 and y from 20 to 59. Both
    // corner pixels count as inside; 40 and 60 are already outside.
    const CCase cases[] = {{{10, 20}, true},  {{39, 59}, true}, {{40, 30}, false},
                           {{20, 60}, false}, {{9, 30}, false}, {{-1, 30}, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Mouse.x << "," << c.m_Mouse.y);
        // New parameters for each position keep a tool tip found in one case from being taken for
        // the result of the next.
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target.get();
        params.m_pSubstitutions = &substitutions;
        params.m_MousePosition = c.m_Mouse;
        document.ApplyToFrame(&params);
        EXPECT_STREQ(params.m_ToolTip.GetCharPtr(), c.m_Shown ? "Score: 1,200" : "");
    }
}

TEST_F(BasicOverlaysTest, AnImageFollowsTheTransformUnlessTheLevelEditorIsOpen)
{
    CFrameOverlayFrameOverlay* image = NewItem<CFrameOverlayFrameOverlay>();
    image->m_Image = 3;
    image->m_Position = CPoint(2, 2);
    CFrameOverlayOptions document;
    AddOverlay(&document, image);
    // The image's own colour, read before any drawing, serves as the reference for both the faded
    // and the unchanged picture.
    const uint32_t colour = RGBAAt(DefaultFrameList.GetObject(3u), 0, 0);
    auto draw = [&](CFrame* target) {
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target;
        // The image stands at (2, 2), so the offset moves what would be seen at (3, 3) to (13, 3).
        params.m_Offset = CFPoint(10, 0);
        params.m_Opacity = 0.5f;
        document.ApplyToFrame(&params);
    };

    std::unique_ptr<CFrame> moved(NewTarget(20, 10));
    draw(moved.get());
    EXPECT_EQ(RGBAAt(moved.get(), 3, 3), kBlack);
    EXPECT_NE(RGBAAt(moved.get(), 13, 3), kBlack);
    EXPECT_NE(RGBAAt(moved.get(), 13, 3), colour);  // faded

    CLevelEditorOpen editorOpen;
    std::unique_ptr<CFrame> plain(NewTarget(20, 10));
    draw(plain.get());
    // With the editor open neither the offset nor the opacity of 0.5 applies: the full colour is
    // back at the image's own position.
    EXPECT_EQ(RGBAAt(plain.get(), 3, 3), colour);
    EXPECT_EQ(RGBAAt(plain.get(), 13, 3), kBlack);

    CJString description;
    image->GetDescription(description, nullptr);
    // The image number is written with two digits, so 3 becomes F03.
    EXPECT_STREQ(description.GetCharPtr(), "Frame Overlay Frame Overlay F03");
}
