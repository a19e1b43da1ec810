// The font object: its properties and their setters, the glyph cache (all-caps sharing, growth,
// flushing), the heights and line pitch, and the debug overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "FatalCatcher.h"
#include "TextTestSupport.h"

using Font = CTextTest;

namespace {

// Looks the property up by its declared name and sets it from text, the way the tests below change
// a font. A failed assertion returns from this helper only: the calling test carries on with the
// property unchanged.
void SetProperty(CFont* font, const char* key, const char* value)
{
    const CProperty* property = CFont::SGetClassInfo()->FindProperty(key);
    ASSERT_NE(property, nullptr) << key;
    font->SetPropertyFromAscii(property, value, nullptr);
}

// The key must be one the class declares, because the lookup result is passed on unchecked. The
// text is copied into a std::string before the local CJString goes away.
std::string GetProperty(CFont* font, const char* key)
{
    CJString text;
    font->GetPropertyAsAscii(CFont::SGetClassInfo()->FindProperty(key), text, false);
    return text.GetCharPtr();
}

}  // namespace

// The "12" read back for "Point Size" is the size given to NewTrueTypeFont, which sets it after
// ResetToDefault; the other values are left as the reset made them.
TEST_F(Font, PropertiesAreDeclaredWithTheirDefaults)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    EXPECT_EQ(GetProperty(font.get(), "Font Family"), "Resources/!default.ttf");
    EXPECT_EQ(GetProperty(font.get(), "Blit Type"), "Transparent Mask");
    EXPECT_EQ(GetProperty(font.get(), "Generated Color"), "255,255,255,255");
    EXPECT_EQ(GetProperty(font.get(), "Point Size"), "12");
    EXPECT_EQ(GetProperty(font.get(), "Generate All Caps"), "0");
    EXPECT_EQ(font->GetBlitType(), &BlitTrans);

    // The property holds a name while GetBlitType gives a function, so both are checked to show
    // that setting the text also switches the function.
    SetProperty(font.get(), "Blit Type", "Normal");
    EXPECT_EQ(font->GetBlitType(), &BlitNormal);
    EXPECT_EQ(GetProperty(font.get(), "Blit Type"), "Normal");
}

TEST_F(Font, AllCapsSharesTheEntriesOfCapitals)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    SetProperty(font.get(), "Generate All Caps", "1");
    struct Case {
        unsigned int asked;
        unsigned int shares;
    };
    // Lower case lies 32 above its capital: 97 shares with 65, 122 with 90, 224 with 192 and 254
    // with 222. The other codes must map to themselves: 96 and 123 sit just outside a to z, and
    // 247, 215 and 255 have no capital 32 below.
    const Case cases[] = {{97, 65}, {122, 90}, {224, 192}, {254, 222}, {247, 247}, {215, 215}, {255, 255}, {96, 96},
                          {123, 123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Sharing means the same entry, not an equal copy, so the pointers themselves are
        // compared.
        CFont::CFrameCacheEntry* entry = font->GetFrameCache(c.asked);
        EXPECT_EQ(entry, font->GetFrameCache(c.shares));
        EXPECT_NE(entry->m_pFrame, nullptr);
    }
    // 247 (the division sign) is not the multiplication sign's lower case.
    EXPECT_NE(font->GetFrameCache(247u), font->GetFrameCache(215u));

    // With the property off again, both entries are asked for anew, and small a must no longer
    // resolve to the entry of capital A.
    SetProperty(font.get(), "Generate All Caps", "0");
    EXPECT_NE(font->GetFrameCache(97u), font->GetFrameCache(65u));
}

// Growth is exact: the count becomes the asked code plus one, so 300 gives 301 and 0x2022 gives
// 0x2023. Frames made earlier must survive as the same objects, since callers may still hold their
// pointers.
TEST_F(Font, CacheGrowsToTheHighestCodeAndKeepsGlyphs)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    EXPECT_EQ(font->GetFrameCacheCount(), 256u);
    CFrame* capitalA = font->GetCharacter('A');
    ASSERT_NE(capitalA, nullptr);
    // The advance is copied out as a number and the entry fetched again after growth, so the test
    // relies on no entry pointer staying valid.
    const int advance = font->GetFrameCache(65u)->m_Advance;
    EXPECT_NE(font->GetFrameCache(300u)->m_pFrame, nullptr);
    EXPECT_EQ(font->GetFrameCacheCount(), 301u);
    EXPECT_EQ(font->GetCharacter('A'), capitalA);
    EXPECT_EQ(font->GetFrameCache(65u)->m_Advance, advance);
    font->GetFrameCache(0x2022u);
    EXPECT_EQ(font->GetFrameCacheCount(), 0x2023u);
    EXPECT_EQ(font->GetCharacter('A'), capitalA);
}

// The order of the checks matters: GetFace can show that GetCharacter did no work only until
// GetFrameCache, which doesn't filter control codes, opens the face.
TEST_F(Font, ControlCodesAreNeverLookedUpByGetCharacter)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    EXPECT_EQ(font->GetCharacter(13), nullptr);
    EXPECT_EQ(font->GetFace(), nullptr);  // nothing was generated, not even the face
    EXPECT_NE(font->GetFrameCache(13u)->m_pFrame, nullptr);  // the face's missing-glyph shape
    EXPECT_NE(font->GetFace(), nullptr);
}

// Generating a glyph writes to the font's own colour: alpha 100 becomes 255 while 10, 20, 30 stay.
// Code that reads or saves the property after the first glyph therefore gets the opaque value.
TEST_F(Font, GeneratingAGlyphMakesTheColourOpaque)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    SetProperty(font.get(), "Generated Color", "10,20,30,100");
    EXPECT_EQ(font->GetColor().GetAlpha(), 100u);
    font->GetCharacter('x');
    EXPECT_EQ(font->GetColor().GetAlpha(), 255u);
    EXPECT_EQ(GetProperty(font.get(), "Generated Color"), "10,20,30,255");
}

TEST_F(Font, SizeFamilyAndCapsFlushButColourDoesNot)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    const CJString text("Some wrapped words");
    // Puts the font in a state where a flush shows: an open face and a stored wrapped height. It
    // runs before each case because an earlier case may have flushed both.
    auto fill = [&] {
        font->GetCharacter('A');
        font->GetHeightMultiLineWrappedWithMargins(text, 40, 0, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0);
        EXPECT_NE(font->GetFace(), nullptr);
    };
    struct Case {
        const char* key;
        const char* value;
        bool flushes;
    };
    // The cases run in turn on one font, and each value differs from the one the font then holds.
    // The family name without its folder must still open a face, which the next fill checks.
    const Case cases[] = {{"Point Size", "14", true},
                          {"Font Family", "!default.ttf", true},
                          {"Generate All Caps", "1", true},
                          {"Generated Color", "200,0,0,255", false},
                          {"Blit Type", "Normal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fill();
        // Read after fill, so any computing done there isn't counted. Repeating the same
        // measurement then adds one after a flush and nothing otherwise.
        const unsigned int computed = font->GetMultiLineCacheComputeCount();
        SetProperty(font.get(), c.key, c.value);
        // Checked in both directions, and before the measurement below has a chance to open a face
        // again.
        EXPECT_EQ(font->GetFace() == nullptr, c.flushes);
        // No wrapped height outlives a flush.
        font->GetHeightMultiLineWrappedWithMargins(text, 40, 0, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0);
        EXPECT_EQ(font->GetMultiLineCacheComputeCount(), computed + (c.flushes ? 1u : 0u));
    }
}

TEST_F(Font, HeightIsThePointSizeRoundedUp)
{
    // 12.01 giving 13 rules out rounding to the nearest, and 12.0 giving 12 rules out simply
    // adding one.
    const std::pair<float, int> cases[] = {{12.0f, 12}, {12.5f, 13}, {12.01f, 13}, {3.0f, 3}, {144.0f, 144}};
    for (const auto& [size, height] : cases) {
        std::unique_ptr<CFont> font(NewTrueTypeFont(size));
        EXPECT_EQ(font->GetHeight(), height) << size;
    }
}

TEST_F(Font, TrueTypePitchAndBaselineAreTheAscender)
{
    for (float size : {10.0f, 12.0f, 31.0f}) {
        SCOPED_TRACE(size);
        // Any character would do here, as ascender and descent belong to the face at that size.
        // The size is in 64ths of a point: 10 becomes 640 and 31 becomes 1984.
        const CFreeTypeGlyphMetrics ft = MeasureWithFreeType(long(size * 64.0f), 'A');
        std::unique_ptr<CFont> font(NewTrueTypeFont(size));
        EXPECT_EQ(int(font->GetHeightWithoutDecenders()), ft.ascender);
        EXPECT_EQ(font->GetHeightBetweenBottomAndTopLine(), ft.ascender);
        // A full stop's frame spans ascender + descent and its bottom lies on the baseline's side.
        CFrame* stop = font->GetCharacter('.');
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(int(stop->GetHeight()), ft.ascender + ft.descent);
        const CFreeTypeGlyphMetrics dot = MeasureWithFreeType(long(size * 64.0f), '.');
        // A character's width is its advance, not the width of its bitmap.
        EXPECT_EQ(font->GetWidth('.'), unsigned(dot.advance));
    }
}

// An index past the end of the TrueType list is not fatal, unlike a listed file that can't be
// opened: the font measures zero and prints nothing. SetUp puts a single TrueType file in the
// folder, so 1000 is well outside.
TEST_F(Font, AFamilyNamingNoTrueTypeFileGivesNoGlyphs)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    font->SetTrueTypeIndex(1000);
    EXPECT_EQ(font->GetCharacter('A'), nullptr);
    EXPECT_EQ(font->GetWidth(CJString("Hello")), 0u);
    EXPECT_EQ(font->GetFace(), nullptr);
    EXPECT_EQ(font->GetHeightWithoutDecenders(), 0u);
    CCallLogFrame frame(800, 600);
    font->Print(&frame, 10, 10, "Hello");
    EXPECT_TRUE(frame.CallsOf("Blit").empty());
}

TEST_F(Font, AMissingFamilyFileEndsTheProgram)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    // The lists were built in SetUp while the file existed, so the font still names it. The face
    // is opened only for the first glyph, which is why removing the file now is early enough.
    std::filesystem::remove(Data("Resources/!default.ttf"));
    const FatalResult result = CatchFatal([&] { font->GetCharacter('A'); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("Resources/!default.ttf is not a font file or could not be opened\n  error = 0x0000"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(font->GetFace(), nullptr);
}

namespace {

// Kept outside the test because MouseAt is handed over as a plain function and can't capture a
// local.
CPoint s_Mouse;
bool MouseAt(CPoint* position)
{
    *position = s_Mouse;
    return true;
}

}  // namespace

TEST_F(Font, DebugOverlayOutlinesGlyphsAndNamesTheOneUnderTheMouse)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(24.0f));
    CFrame* glyph = font->GetCharacter('W');
    ASSERT_NE(glyph, nullptr);
    const int x = 100, y = 100;
    CRect box;
    glyph->GetClippingRect(&box);
    box.Offset(x, y);
    const int cx = box.left + (box.right - box.left) / 2;

    // Prints W on a fresh white frame and returns the red of the box's top left corner and the
    // number of blits. The third result is how far a pixel above the glyph has darkened, 0 meaning
    // untouched. Debugging can only be toggled, so its state is compared first.
    auto printed = [&](bool debugging, CPoint mouse, int* fetchedBoxPixels) {
        if (CFont::GetMouseDebugging() != debugging)
            CFont::ToggleMouseDebugging();
        s_Mouse = mouse;
        CFont::SetMousePositionFunction(&MouseAt);
        CCallLogFrame frame(800, 600);
        frame.Fill(CColor(255, 255, 255, 255));
        font->Print(&frame, x, y, "W");
        CColor corner;
        frame.PPoint(box.left, box.top, &corner);
        CColor behindCode;
        frame.PPoint(cx - 15, box.top - 4, &behindCode);
        *fetchedBoxPixels = 255 - int(behindCode.GetRed());
        return std::make_pair(int(corner.GetRed()), frame.CallsOf("Blit").size());
    };

    int codeBox = 0;
    auto [plainCorner, plainBlits] = printed(false, CPoint(cx, box.top + 1), &codeBox);
    EXPECT_EQ(plainCorner, 255);
    EXPECT_EQ(plainBlits, 1u);
    EXPECT_EQ(codeBox, 0);

    // With the mouse away from the glyph only the outline appears; the blit count stays at 1, so
    // the outline is not drawn through Blit.
    auto [outlinedCorner, outlinedBlits] = printed(true, CPoint(-50, -50), &codeBox);
    EXPECT_NE(outlinedCorner, plainCorner);
    EXPECT_EQ(outlinedBlits, 1u);
    EXPECT_EQ(codeBox, 0);

    // Under the mouse: a dark box and the code "87" printed with the "Editor" font.
    auto [namedCorner, namedBlits] = printed(true, CPoint(cx, box.top + 1), &codeBox);
    (void)namedCorner;
    EXPECT_NE(codeBox, 0);
    // One blit for the W and one for each digit of its code, 8 and 7.
    EXPECT_EQ(namedBlits, 3u);
    EXPECT_TRUE(FontList.ObjectIsLoaded(FontList.Find("Editor")));
}

// A glyph's smoothed edges are its alpha: at 16 bits, which have none, it stays 32-bit (a 565
// glyph would print as a solid box) and prints its shape onto the 565 target.
TEST_F(Font, GlyphsKeepTheirAlphaAtEveryDepthAndTheirHotSpot)
{
    for (unsigned int depth : {16u, 32u}) {
        SCOPED_TRACE(depth);
        // This default is shared by all frames, so it is put back to 32 at the end; SetUp sets it
        // again for the next test too.
        CFrame::SetDefaultGraphicBitDepth(depth);
        std::unique_ptr<CFont> font(NewTrueTypeFont(20.0f));
        const CFreeTypeGlyphMetrics ft = MeasureWithFreeType(20 * 64, 'j');  // a negative left bearing
        CFrame* glyph = font->GetCharacter('j');
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->GetBitDepth(), 32u);
        EXPECT_EQ(glyph->GetUpperLeftOffsetX(), ft.left);
        EXPECT_EQ(glyph->GetUpperLeftOffsetY(), 0);
        EXPECT_EQ(font->GetFrameCache(unsigned('j'))->m_Advance, ft.advance);

        CFrame target;
        target.Initialize(64, 64, depth);
        font->Print(&target, 10, 10, "j");
        // Within the rectangle of the inked pixels some are left as they were: the letter's
        // shape, not a box.
        CRect ink(64, 64, 0, 0);
        // The rectangle starts inside out, so the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a lone pixel at 12,15 gives 12 to 13 and 15 to 16.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (target.PPoint(x, y) != 0)
                    ink = CRect(std::min<long>(ink.left, x), std::min<long>(ink.top, y),
                                std::max<long>(ink.right, x + 1), std::max<long>(ink.bottom, y + 1));
        ASSERT_FALSE(ink.IsEmpty());
        unsigned int left = 0;
        for (int y = int(ink.top); y < int(ink.bottom); ++y)
            for (int x = int(ink.left); x < int(ink.right); ++x)
                left += target.PPoint(x, y) == 0;
        // A solid box would leave no pixel untouched. For a rectangle of 6 by 24, more than 36 of
        // the 144 pixels must still be zero.
        EXPECT_GT(left, unsigned(ink.GetWidth() * ink.GetHeight() / 4));
    }
    CFrame::SetDefaultGraphicBitDepth(32);
}
