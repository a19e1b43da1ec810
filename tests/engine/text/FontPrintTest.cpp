// Measuring, wrapping and printing: word wrap and character breaking, inserted line breaks,
// justification and fixed-width cells, multi-line printing, paragraphs with margins and bullets,
// wrapped heights and the layout cache.
#include <gtest/gtest.h>

#include <memory>

#include "TextTestSupport.h"

using FontPrint = CTextTest;

namespace {

// What one call of WrapToBuffer gave. The count is the number of characters used up from the text,
// including a space or newline that ends the line, so it can exceed the length of the line: "Hello
// " counts 6 and yields "Hello".
struct CWrapped {
    unsigned int count;
    std::string line;
};

// Wraps one line into a buffer that already holds five characters. Cutting those off again shows
// that the font appends to the buffer instead of replacing its content.
CWrapped Wrap(CFont* font, const CJString& text, unsigned int width, bool breakWords)
{
    CJString line("kept:");
    const unsigned int count = font->WrapToBuffer(&text, width, &line, breakWords);
    return {count, std::string(line.GetCharPtr()).substr(5)};
}

// The hot-spot x of each glyph blitted on the line at y.
std::vector<int> XsOnLine(const CCallLogFrame& frame, int y)
{
    // Keeps the order in which the glyphs were drawn, so front() is the first glyph of the line.
    // An empty result means nothing was blitted at exactly this y.
    std::vector<int> xs;
    for (const auto& blit : frame.CallsOf("Blit"))
        if (blit.m_HotSpot.y == y)
            xs.push_back(blit.m_HotSpot.x);
    return xs;
}

}  // namespace

TEST_F(FontPrint, WordWrapTakesWholeWordsThatEndBeforeTheWidth)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    const CJString text("Hello world");
    const unsigned int hello = font->GetWidth(CJString("Hello"));
    const unsigned int all = font->GetWidth(text);
    ASSERT_LT(hello + 1, all);
    // The end of a line must stay strictly below the width. That is why even a width equal to the
    // whole text still wraps after "Hello", and one unit more is needed to take all 11 characters.
    for (unsigned int w = hello + 1; w <= all; ++w) {
        const CWrapped wrapped = Wrap(font.get(), text, w, false);
        EXPECT_EQ(wrapped.count, 6u) << w;
        EXPECT_EQ(wrapped.line, "Hello") << w;  // appended, trailing space trimmed
    }
    EXPECT_EQ(Wrap(font.get(), text, all + 1, false).count, 11u);

    // A word ending exactly at the width does not fit; breaking takes what stays below it.
    EXPECT_EQ(Wrap(font.get(), text, hello, false).count, 0u);
    const CWrapped broken = Wrap(font.get(), text, hello, true);
    EXPECT_EQ(broken.count, 4u);
    EXPECT_EQ(broken.line, "Hell");

    const CWrapped newline = Wrap(font.get(), CJString("ab\ncd"), 10000, false);
    // The newline is used up, giving 3 characters, but is not copied to the line.
    EXPECT_EQ(newline.count, 3u);
    EXPECT_EQ(newline.line, "ab");
    EXPECT_EQ(Wrap(font.get(), CJString(""), 10000, true).count, 0u);
    // Nothing fits into a width of 0 even when words may be broken. A caller that advances by the
    // count has to stop at 0 or it would loop forever.
    EXPECT_EQ(Wrap(font.get(), text, 0, true).count, 0u);
}

TEST_F(FontPrint, InsertedLineBreaksDropOrKeepTrailingSpaces)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(12.0f));
    // Just enough for "one" to end below the width, while the assertion makes sure that "one two"
    // does not fit.
    const unsigned int width = font->GetWidth(CJString("one")) + 2;
    ASSERT_LT(width, font->GetWidth(CJString("one two")));
    struct Case {
        const char* text;
        unsigned int width;
        bool keep;
        const char* expected;
    };
    const Case cases[] = {
        {"one two", width, false, "one\ntwo"},
        {"one two", width, true, "one \ntwo"},
        {"one\ntwo", 10000, false, "one\ntwo"},
        {"one\ntwo", 10000, true, "one\n two"},  // one added character per wrap point
        {"one\n\ntwo", 10000, false, "one\n\ntwo"},
        {"one two", 0, false, ""},
    };
    for (const Case& c : cases) {
        const CJString result = font->InsertNewLineCharsToWrapToBuffer(CJString(c.text), c.width, c.keep);
        EXPECT_STREQ(result.GetCharPtr(), c.expected) << c.text << " keep " << c.keep;
    }
    // Leaving out the last argument drops the trailing spaces.
    EXPECT_STREQ(font->InsertNewLineCharsToWrapToBuffer("one two", width).GetCharPtr(), "one\ntwo");
}

TEST_F(FontPrint, MeasuresWidthsLinesAndVisibleCharacters)
{
    // Glyphs of this font are 5 wide, the space included, so the expected numbers are character
    // counts times 5.
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    EXPECT_EQ(font->GetWidth("abc"), 15u);
    EXPECT_EQ(font->GetWidth("abc", 2), 10u);
    // Codes 1 and 19 add no width. The literal is split because the b would otherwise be read as
    // another hex digit of the escape.
    EXPECT_EQ(font->GetWidth("a\x01\x13" "b"), 10u);
    EXPECT_EQ(font->GetWidth(CJString("")), 0u);
    // The widest line counts, here "aaaa" with 20, and the trailing newline adds nothing.
    EXPECT_EQ(font->GetWidthMultiLine("aa\naaaa\n"), 20u);
    EXPECT_EQ(font->GetWidthMultiLine(""), 0u);
    // "aa aa" is 25 wide and does not fit into 20, so each word gets a line of its own.
    EXPECT_EQ(font->NumStringsIfWrapped("aa aa aa", 20), 3u);
    EXPECT_EQ(font->NumStringsIfWrapped("aa aa aa", 0), 0u);
    // The space counts as visible and the two control codes do not: a, b, space and c make 4.
    EXPECT_EQ(StrLenOfVisibleChars(CJString("a\x01" "b\x1F c")), 4u);
}

TEST_F(FontPrint, JustificationMovesTheStartByTheTextWidth)
{
    // The odd width shows the rounding: centred text starts at 400 - 101 / 2 = 350, with the half
    // rounded down, and right-justified text at 400 - 101 = 299. A value outside the enumeration
    // is treated as left.
    std::unique_ptr<CFontBitmap> font(NewProportionalFont('a', {101, 5}));
    ASSERT_EQ(font->GetWidth(CJString("a")), 101u);
    const std::pair<CJustification, int> cases[] = {
        {eJustifyLeft, 400}, {eJustifyCenter, 350}, {eJustifyRight, 299}, {CJustification(7), 400}};
    for (const auto& [justification, start] : cases) {
        CCallLogFrame frame(800, 600);
        font->Print(&frame, 400, 30, "a", justification);
        ASSERT_EQ(frame.CallsOf("Blit").size(), 1u);
        EXPECT_EQ(frame.CallsOf("Blit")[0].m_HotSpot.x, start) << justification;
        EXPECT_EQ(frame.CallsOf("Blit")[0].m_HotSpot.y, 30);
    }
}

TEST_F(FontPrint, FixedWidthCellsCentreEachGlyph)
{
    std::unique_ptr<CFontBitmap> font(NewProportionalFont('0', {10, 4}));
    CCallLogFrame frame(800, 600);
    font->Print(&frame, 100, 0, "11", eJustifyLeft, '0');
    // Cells are as wide as '0', which is 10. The glyph of '1' is 4 wide and moves in by (10 - 4) /
    // 2 = 3, giving 103 and 113.
    EXPECT_EQ(XsOnLine(frame, 0), (std::vector<int>{103, 113}));

    // Code 233 (from the TrueType face) and a digit: both visible, so the text is 20 wide.
    CCallLogFrame accented(800, 600);
    font->Print(&accented, 100, 0, "\xE9" "1", eJustifyRight, '0');
    ASSERT_EQ(accented.CallsOf("Blit").size(), 2u);
    const CFrame* e = font->GetCharacter(233);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(accented.CallsOf("Blit")[0].m_HotSpot.x, 80 + (10 - int(e->GetWidth())) / 2);
    // Right-justified at 100, two cells start at 80. The second begins at 90 and its narrow digit
    // sits 3 further in.
    EXPECT_EQ(accented.CallsOf("Blit")[1].m_HotSpot.x, 93);

    // Control codes are skipped; a fixed width of a control code is no fixed width.
    CCallLogFrame control(800, 600);
    font->Print(&control, 0, 0, "0\x05" "1", eJustifyLeft, 5);
    // The digits stand at their own advances: in cells of 10 the '1' would be centred at 13
    // instead of starting at 10.
    EXPECT_EQ(XsOnLine(control, 0), (std::vector<int>{0, 10}));
}

TEST_F(FontPrint, MultiLinePrintingCountsEmptyLinesButNotATrailingNewline)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    const int pitch = font->GetHeightBetweenBottomAndTopLine();
    ASSERT_EQ(pitch, 13);
    CCallLogFrame frame(800, 600);
    int endY = 0;
    EXPECT_EQ(font->PrintMultiLine(&frame, 10, 100, "a\n\nb", 2, eJustifyLeft, &endY), 3);
    // Each line takes the pitch of 13 plus the spacing of 2, and so does the last, so endY is
    // where a following line would start. The empty middle line at 115 takes its place without a
    // blit.
    EXPECT_EQ(endY, 100 + 3 * 15);
    EXPECT_EQ(XsOnLine(frame, 100).size(), 1u);
    EXPECT_EQ(XsOnLine(frame, 130).size(), 1u);

    EXPECT_EQ(font->PrintMultiLine(&frame, 10, 100, "a\n", 2, eJustifyLeft, &endY), 1);
    // Measuring differs from printing here: the empty line after the trailing newline is counted
    // in the height, although PrintMultiLine reports one line for the same text.
    EXPECT_EQ(font->GetHeightMultiLine("a\n", 2), 2 * 15);
    EXPECT_EQ(font->PrintMultiLine(&frame, 10, 100, "", 2, eJustifyLeft, &endY), 0);
    EXPECT_EQ(endY, 100);
}

TEST_F(FontPrint, PrintWrapSkipsLeadingSpacesAndReturnsTheHeight)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    CCallLogFrame frame(800, 600);
    // Three lines of 13 + 1. The leading spaces are skipped, so the first glyph stands at 0 and
    // not at 10.
    EXPECT_EQ(font->PrintWrap(&frame, 0, 0, CJString("  aa aa aa"), 20, 1, eJustifyLeft), 3 * 14);
    EXPECT_EQ(XsOnLine(frame, 0), (std::vector<int>{0, 5}));
    EXPECT_EQ(XsOnLine(frame, 28), (std::vector<int>{0, 5}));
    // A null frame only measures, and gives the same height as printing.
    EXPECT_EQ(font->PrintWrap(nullptr, 0, 0, CJString("aa aa aa"), 20, 1, eJustifyLeft), 3 * 14);
    EXPECT_EQ(font->PrintWrap(nullptr, 0, 0, CJString("aa"), 0, 1, eJustifyLeft), 0);
}

TEST_F(FontPrint, BulletParagraphsLineUpLaterLinesAfterTheBullet)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    ASSERT_GT(font->GetWidth(0x2022u), 0u);
    // Width 45, first line from 5, later lines from 0 (from 20 after a bullet).
    struct Case {
        std::u16string text;
        unsigned int lines;
        int laterX;
    };
    // After a bullet the later lines start at 20 and have 45 - 20 = 25 left, enough for one "aaa"
    // (15) but not for two (35), hence three lines. A hyphen is no bullet: its second line starts
    // at 0 and holds both remaining words.
    const Case cases[] = {{u"  \u2022 aaa aaa aaa", 3, 20}, {u"- aaa aaa aaa", 2, 0}};
    for (const Case& c : cases) {
        CCallLogFrame frame(800, 600);
        int y = 0;
        const unsigned int lines = font->PrintWrappedWithMargins(&frame, 0, &y, Wide(c.text), 45, 0, eJustifyLeft, 5,
                                                                 0, eJustifyLeft, 0, 0, 20);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(y, int(c.lines) * 13);
        ASSERT_FALSE(XsOnLine(frame, 0).empty());
        EXPECT_EQ(XsOnLine(frame, 0).front(), 5);
        for (unsigned int line = 1; line < c.lines; ++line) {
            ASSERT_FALSE(XsOnLine(frame, int(line) * 13).empty());
            EXPECT_EQ(XsOnLine(frame, int(line) * 13).front(), c.laterX);
        }
    }
}

TEST_F(FontPrint, ParagraphsWithMarginsCountEmptyFirstLines)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    struct Case {
        const char* text;
        unsigned int width;
        unsigned int firstLeft, firstRight, laterLeft, laterRight;
        unsigned int lines;
    };
    // A word of 40 in a width of 30 shows the difference between the last two rows. With a first
    // line of only 20 the word is not broken there, so that line stays empty and 5 and 3
    // characters follow, three lines in all. With equal lines the break into 5 and 3 starts at
    // once.
    const Case cases[] = {
        {"", 100, 20, 0, 0, 0, 1},          // a first line narrower than the later ones
        {"", 100, 0, 0, 0, 0, 0},
        {"aa aa", 50, 40, 40, 0, 0, 2},     // margins wider than the width: no room, not a huge room
        {"aa aa", 50, 40, 40, 40, 40, 0},
        {"aaaaaaaa", 30, 10, 0, 0, 0, 3},   // the narrow first line never breaks the word
        {"aaaaaaaa", 30, 0, 0, 0, 0, 2},    // lines as wide as the later ones break it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width << " first " << c.firstLeft);
        // Starting at 7 shows that the height is added to y and does not replace it; each line
        // takes 13 + 3 = 16.
        int y = 7;
        const unsigned int lines = font->PrintWrappedWithMargins(nullptr, 0, &y, c.text, c.width, 3, eJustifyLeft,
                                                                 c.firstLeft, c.firstRight, eJustifyLeft,
                                                                 c.laterLeft, c.laterRight, 0);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(y, 7 + int(c.lines) * 16);
    }
}

TEST_F(FontPrint, JustifiedParagraphLinesSitInsideTheirMargins)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    // Width 100, first line margins 10 and 30 (60 available), later lines 0 and 0.
    CCallLogFrame frame(800, 600);
    // Two words are 45 wide and fit into the 60 of the first line, three would be 70; the
    // remaining three fit into the 100 of the second. The text after a newline starts a new
    // paragraph, so "bb" gets the first-line margins and centring again.
    const unsigned int lines = font->PrintMultiLineWrappedWithMargins(
        &frame, 200, 50, CJString("aaaa aaaa aaaa aaaa aaaa\n\nbb"), 100, 0, eJustifyCenter, 10, 30, eJustifyRight,
        0, 0, 0);
    EXPECT_EQ(lines, 4u);  // two words, then three, an empty paragraph, "bb"
    EXPECT_EQ(XsOnLine(frame, 50).front(), 200 + 10 + 30 - 45 / 2);  // centred in the 60 available
    EXPECT_EQ(XsOnLine(frame, 63).front(), 200 + 100 - 70);          // right edge at 100
    EXPECT_TRUE(XsOnLine(frame, 76).empty());
    EXPECT_EQ(XsOnLine(frame, 89).front(), 200 + 40 - 5);            // "bb" centred in 60 again
    unsigned int widest = 0, last = 0;
    EXPECT_EQ(font->GetNumLinesWrappedWithMargins(CJString("aaaa aaaa aaaa aaaa aaaa"), 100, 0, eJustifyCenter, 10,
                                                  30, eJustifyRight, 0, 0, &widest, &last, 0),
              2u);
    EXPECT_EQ(widest, 100u);  // the right-justified line reaches the later margin
    EXPECT_EQ(last, 100u);
    widest = 0;
    font->GetNumLinesWrappedWithMargins(CJString("aaaa"), 100, 0, eJustifyCenter, 10, 30, eJustifyLeft, 0, 0,
                                        &widest, &last, 0);
    // The widest value is the right end of the line, not its length: 20 centred in 60 starts at 10
    // + 20 = 30 and ends at 50.
    EXPECT_EQ(widest, 10u + (20u + 60u) / 2);
}

TEST_F(FontPrint, WrappedHeightsComeFromTheLayoutCache)
{
    std::unique_ptr<CFontBitmap> font(NewEvenFont(5));
    // The text goes in by reference, so the font sees the caller's own object. This matters below,
    // where the cache tells objects apart.
    auto height = [&](const CJString& text, int spacing) {
        return font->GetHeightMultiLineWrappedWithMargins(text, 20, spacing, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0,
                                                          0);
    };
    const CJString empty(""), one("aa"), three("aa aa aa");
    EXPECT_EQ(height(empty, 4), 0u);
    EXPECT_EQ(height(one, 4), 13u);
    // The spacing counts only between the lines, 39 + 8 = 47, unlike in PrintMultiLine, which adds
    // it after the last line as well. A negative spacing pulls the lines together: 39 - 4 = 35.
    EXPECT_EQ(height(three, 4), 3u * 13u + 2u * 4u);
    EXPECT_EQ(height(three, -2), 3u * 13u - 2u * 2u);
    EXPECT_EQ(font->GetMaxWidthMultiLineWrappedWithMargins(three, 20, -2, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0),
              10u);

    // The last layout was made with a spacing of -2, so the first call below has to compute again
    // although the spacing of 4 was used earlier; the second call is the hit.
    const unsigned int computed = font->GetMultiLineCacheComputeCount();
    height(three, 4);
    height(three, 4);
    EXPECT_EQ(font->GetMultiLineCacheComputeCount(), computed + 1);  // the same object hits
    const CJString sameText("aa aa aa");
    height(sameText, 4);
    EXPECT_EQ(font->GetMultiLineCacheComputeCount(), computed + 2);  // another object does not
    // A change of a layout argument, here the spacing, also forces a new computation.
    height(sameText, 5);
    EXPECT_EQ(font->GetMultiLineCacheComputeCount(), computed + 3);
    EXPECT_EQ(font->GetMultiLineCache().m_LineCount, 3u);
}
