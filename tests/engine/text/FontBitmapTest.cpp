// Bitmap fonts: cutting fixed-width and proportional strips (cells, markers, top line and
// baseline), blank cells of a used-up strip, the fallback to the TrueType face, and finding the
// strip from the font file's name.
#include <gtest/gtest.h>

#include <memory>

#include "FatalCatcher.h"
#include "image/FrameList.h"
#include "image/TGAFileIO.h"
#include "TextTestSupport.h"

using FontBitmap = CTextTest;

namespace {

// Cuts a font directly from a strip, with no font file and no strip lookup. The code range and the
// fixed-width flag must be set before BuildFromFrame, because they decide how many cells there are
// and how they are cut. m_Built is set afterwards so that the first glyph request uses these cells
// instead of searching for a strip; a font left unbuilt does search, as
// AFontWithoutAFileHasNoStrip shows. The caller owns the returned font.
std::unique_ptr<CFontBitmap> CutFixedWidth(CTestStrip& strip, unsigned int first, unsigned int last)
{
    std::unique_ptr<CFontBitmap> font(new CFontBitmap);
    font->ResetToDefault();
    font->m_FirstCode = first;
    font->m_LastCode = last;
    font->m_FixedWidth = true;
    EXPECT_TRUE(font->BuildFromFrame(&strip.Get()));
    font->m_Built = true;
    return font;
}

}  // namespace

TEST_F(FontBitmap, FixedWidthStripsAreCutIntoEqualCells)
{
    // Codes 32 to 125 are 94 cells, and 950 / 94 rounds down to 10 columns each; the last 10
    // columns of the strip stay unused.
    CTestStrip strip(950, 16);
    std::unique_ptr<CFontBitmap> font = CutFixedWidth(strip, 32, 125);
    EXPECT_EQ(font->GetHeightWithoutDecenders(), 16u);
    for (unsigned int code = 32; code <= 125; ++code) {
        const CFont::CFrameCacheEntry* entry = font->GetFrameCache(code);
        ASSERT_NE(entry->m_pFrame, nullptr) << code;
        EXPECT_EQ(entry->m_Advance, 10) << code;
        EXPECT_EQ(entry->m_pFrame->GetHeight(), 16u);
        EXPECT_EQ(entry->m_pFrame->GetUpperLeftOffsetY(), 0);
        // Code 33, for example, must show strip columns 10 to 19. Checking the first and the last
        // pixel of the cell proves both its start and its width.
        const int firstColumn = int(code - 32) * 10;
        EXPECT_EQ(StripColumnOf(entry->m_pFrame, 0, 0), firstColumn) << code;
        EXPECT_EQ(StripColumnOf(entry->m_pFrame, 9, 15), firstColumn + 9) << code;
    }
    EXPECT_EQ(font->GetHeightBetweenBottomAndTopLine(), 16);
}

TEST_F(FontBitmap, ProportionalStripsUseTheirMarkers)
{
    CTestStrip strip(30, 20);
    strip.ClearMarkerLines();
    strip.SetMarker(0, 2);
    strip.SetMarker(0, 15);
    // A bottom marker starts the next glyph: A takes columns 1 to 6 because column 0 is reserved
    // for markers, B takes 7 to 11, and C, with no marker after it, runs to the last column, 29.
    strip.SetMarker(7, 19);
    strip.SetMarker(12, 19);
    std::unique_ptr<CFontBitmap> font(new CFontBitmap);
    font->ResetToDefault();
    font->m_FirstCode = 'A';
    font->m_LastCode = 'C';
    font->BuildFromFrame(&strip.Get());
    font->m_Built = true;

    EXPECT_EQ(font->GetHeightWithoutDecenders(), 15u);
    EXPECT_EQ(font->GetHeightBetweenBottomAndTopLine(), 13);
    struct Case {
        unsigned int code;
        int firstColumn;
        int width;
    };
    const Case cases[] = {{'A', 1, 6}, {'B', 7, 5}, {'C', 12, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CFrame* glyph = font->GetCharacter(c.code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(int(glyph->GetWidth()), c.width);
        EXPECT_EQ(font->GetWidth(c.code), unsigned(c.width));
        EXPECT_EQ(glyph->GetHeight(), 19u);  // the bottom (marker) row is no part of a glyph
        // The offset lifts the glyph by the top line's row, so that row 2 of the strip lands on
        // the y given for printing.
        EXPECT_EQ(glyph->GetUpperLeftOffsetY(), -2);
        EXPECT_EQ(StripColumnOf(glyph, 0, 5), c.firstColumn);
        EXPECT_EQ(StripColumnOf(glyph, c.width - 1, 5), c.firstColumn + c.width - 1);
    }
}

// In a strip 20 rows high, a marker in row 12 is in the lower half and can only be the baseline,
// which leaves the top line at 0. Row 9 is in the upper half and becomes the top line, giving 12 -
// 9 = 3. With no marker the baseline falls back to row 19, the marker row, and a marker in row 0
// gives the same values.
TEST_F(FontBitmap, TopLineMarkersCountOnlyInTheUpperHalf)
{
    struct Case {
        std::vector<int> markerRows;
        unsigned int height;
        int pitch;
    };
    const Case cases[] = {{{12}, 12, 12}, {{9, 12}, 12, 3}, {{}, 19, 19}, {{0}, 19, 19}};
    for (const Case& c : cases) {
        CTestStrip strip(12, 20);
        strip.ClearMarkerLines();
        for (int row : c.markerRows)
            strip.SetMarker(0, row);
        std::unique_ptr<CFontBitmap> font(new CFontBitmap);
        font->ResetToDefault();
        font->m_FirstCode = 'A';
        font->m_LastCode = 'A';
        font->BuildFromFrame(&strip.Get());
        font->m_Built = true;
        EXPECT_EQ(font->GetHeightWithoutDecenders(), c.height) << c.markerRows.size();
        EXPECT_EQ(font->GetHeightBetweenBottomAndTopLine(), c.pitch) << c.markerRows.size();
    }
}

TEST_F(FontBitmap, UsedUpStripsGiveBlankCellsAndOtherCodesComeFromTheFace)
{
    // Four codes in 20 columns (cells of 5); one glyph marker, so the second glyph takes the rest.
    CTestStrip strip(20, 16);
    strip.ClearMarkerLines();
    strip.SetMarker(0, 2);
    strip.SetMarker(0, 12);
    // The single bottom marker ends '0' after columns 1 to 6 and leaves columns 7 to 19, 13 in
    // all, to '1'. Nothing remains for '2' and '3', which still get a frame of the equal cell
    // width, 20 / 4 = 5, with no pixel set.
    strip.SetMarker(7, 15);
    std::unique_ptr<CFontBitmap> font(new CFontBitmap);
    font->ResetToDefault();
    font->m_FirstCode = '0';
    font->m_LastCode = '3';
    font->BuildFromFrame(&strip.Get());
    font->m_Built = true;
    EXPECT_EQ(font->GetWidth('0'), 6u);
    EXPECT_EQ(StripColumnOf(font->GetCharacter('1'), 0, 0), 7);
    EXPECT_EQ(font->GetWidth('1'), 13u);
    for (unsigned int code : {'2', '3'}) {
        EXPECT_EQ(font->GetWidth(code), 5u) << code;
        EXPECT_EQ(font->GetCharacter(code)->GetHeight(), 15u);
        EXPECT_FALSE(font->GetCharacter(code)->HasBitsSet()) << code;
    }

    // Codes outside the strip are rendered by the TrueType face of "Font Family".
    EXPECT_EQ(font->GetFace(), nullptr);
    // The size is in FreeType's 26.6 fixed point, so 12 * 64 means 12, the size the font has after
    // ResetToDefault.
    const CFreeTypeGlyphMetrics ft = MeasureWithFreeType(12 * 64, 233);
    EXPECT_EQ(font->GetWidth(233), unsigned(ft.advance));
    // The face is opened only by the first code outside the strip, so the check for a null face
    // has to come before the width of code 233 is asked for.
    EXPECT_NE(font->GetFace(), nullptr);

    // The point size changes the height, not the glyphs.
    CFrame* zero = font->GetCharacter('0');
    font->SetPointSize(30.0f);
    EXPECT_EQ(font->GetHeight(), 30);
    // The same pointer comes back, so the strip was not cut again for the new size.
    EXPECT_EQ(font->GetCharacter('0'), zero);
    EXPECT_EQ(font->GetHeightWithoutDecenders(), 12u);
}

// The whole double ending must match, in upper or lower case, and some name must stand before it:
// ".FONT.TXT" is refused because nothing would be left.
TEST_F(FontBitmap, StripNamesAreTheFontPathWithoutItsEnding)
{
    struct Case {
        const char* path;
        bool named;
        const char* name;
    };
    const Case cases[] = {{"Resources/Fonts/Digits.FONT.TXT", true, "Resources/Fonts/Digits"},
                          {"Resources/Fonts/Digits.font.txt", true, "Resources/Fonts/Digits"},
                          {"Resources/Fonts/Digits.txt", false, ""},
                          {"FONT.TXT", false, ""},
                          {".FONT.TXT", false, ""},
                          {"", false, ""}};
    for (const Case& c : cases) {
        CJString name;
        EXPECT_EQ(CFontBitmap::GetStripNameFromFontPath(CJString(c.path), &name), c.named) << c.path;
        // The output name is compared only on success; the test fixes no value for it after a
        // refusal.
        if (c.named) {
            EXPECT_STREQ(name.GetCharPtr(), c.name);
        }
    }
}

// Resetting the font does not fail yet. The strip is looked for at the first glyph request, which
// is why only GetCharacter runs inside CatchFatal.
TEST_F(FontBitmap, AFontWithoutAFileHasNoStrip)
{
    std::unique_ptr<CFontBitmap> font(new CFontBitmap);
    font->ResetToDefault();
    const FatalResult result = CatchFatal([&] { font->GetCharacter('A'); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Fatal Not Found Error"), std::string::npos) << result.output;
}

namespace {

// Borrowed from the running test. It must point to a living strip whenever FindListedStrip can be
// asked for the Digits name, since that function dereferences it.
CTestStrip* s_pListedStrip = nullptr;
std::string s_AskedName;

// Stands in for the strip lookup: it records the name it was asked for, so a test can check it,
// and gives null for names other than the one listed.
const CFrameInterface* FindListedStrip(const char* name)
{
    s_AskedName = name;
    return s_AskedName == "Resources/Fonts/Digits" ? &s_pListedStrip->Get() : nullptr;
}

}  // namespace

TEST_F(FontBitmap, FontsFromTheListFindTheirStripByName)
{
    Write(Data("Resources/Fonts/Digits.FONT.TXT"),
          "CFontBitmap\r\n{\r\n\tPoint Size=16\r\n\tFirst ASCII=48\r\n\tLast ASCII=57\r\n\tFixed Width=1\r\n}\r\n");
    BuildFontLists();
    CTestStrip strip(40, 16);
    s_pListedStrip = &strip;
    // The lookup function is shared by all bitmap fonts, so the previous one is kept and put back
    // at the end, before the local strip goes out of scope.
    const CFontBitmap::CStripLookupFunction old = CFontBitmap::SetStripLookupFunction(&FindListedStrip);

    CFont* font = FontList.GetObject("Digits");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsA(CFontBitmap::SGetClassInfo()));
    // Codes 48 to 57 share 40 columns, so each cell is 4 wide. This request is also what triggers
    // the lookup, so the recorded name can be checked only after it.
    EXPECT_EQ(font->GetWidth('7'), 4u);
    EXPECT_EQ(s_AskedName, "Resources/Fonts/Digits");
    // '7' is the eighth code of the range, so its cell starts at column 7 * 4 = 28.
    EXPECT_EQ(StripColumnOf(font->GetCharacter('7'), 0, 0), 28);
    EXPECT_EQ(font->GetHeightWithoutDecenders(), 16u);
    s_pListedStrip = nullptr;
    CFontBitmap::SetStripLookupFunction(old);
}

TEST_F(FontBitmap, WithoutALookupOfTheirOwnFontsTakeTheirStripFromTheFrameList)
{
    Write(Data("Resources/Fonts/Digits.FONT.TXT"),
          "CFontBitmap\r\n{\r\n\tPoint Size=16\r\n\tFirst ASCII=48\r\n\tLast ASCII=57\r\n\tFixed Width=1\r\n}\r\n");
    CTestStrip strip(40, 16);
    std::vector<unsigned char> tga;
    ASSERT_TRUE(CTGAFileIO::EncodeTGA(&strip.Get(), &tga));
    // The image lies beside the font file under the same stem, which is the name the strip is
    // searched by. It must be written before the frame list enumerates the folder.
    Write(Data("Resources/Fonts/Digits.tga"), std::string(tga.begin(), tga.end()));
    DefaultFrameList.FreeList();  // enumerate this test's data folder afresh
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    BuildFontLists();

    CFont* font = FontList.GetObject("Digits");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetWidth('7'), 4u);  // 40 columns cut into ten cells
    EXPECT_EQ(font->GetHeightWithoutDecenders(), 16u);
    // The frame list outlives the test, so it is emptied to keep this folder's entries out of
    // later ones.
    DefaultFrameList.FreeList();
}

TEST_F(FontBitmap, AllCapsKeepsTheStripButNotTheLayoutCache)
{
    std::unique_ptr<CFontBitmap> font(NewProportionalFont('A', {8, 3}));
    const CJString text("ab ab");
    // Measures the same text object with the same arguments each time, which would be a hit in the
    // layout cache. Only dropping the cache on the all-caps change can make the result differ.
    auto widest = [&] {
        return font->GetMaxWidthMultiLineWrappedWithMargins(text, 1000, 0, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0);
    };
    const unsigned int lower = widest();  // "a" and "b" come from the TrueType face
    CFrame* capitalA = font->GetCharacter('A');
    font->SetGeneratedAllCaps(true);
    EXPECT_EQ(font->GetCharacter('A'), capitalA);
    EXPECT_EQ(font->GetCharacter('a'), capitalA);
    // Both letters now come from the strip, 8 and 3 columns wide, while the space still comes from
    // the face: "AB AB" is 22 plus one space.
    EXPECT_EQ(widest(), 8u + 3u + font->GetWidth(' ') + 8u + 3u);
    EXPECT_NE(widest(), lower);
}
