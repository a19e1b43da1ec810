// The font list: the shipped "Editor" font loaded by name and printing wrapped, justified text;
// font files holding another class; preloading; the list's registration.
#include <gtest/gtest.h>

#include "blit/BlitTrans.h"
#include "FatalCatcher.h"
#include "object/FileListList.h"
#include "object/FileNameArray.h"
#include "TextTestSupport.h"

using FontListTest = CTextTest;

TEST_F(FontListTest, TheShippedEditorFontPrintsWrappedJustifiedText)
{
    CFont* editor = FontList.GetObject("Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetClassInfo(), CFont::SGetClassInfo());
    EXPECT_EQ(editor->GetPointSize(), 10.0f);
    EXPECT_EQ(editor->GetHeight(), 10);
    EXPECT_EQ(editor->GetTrueTypeIndex(), CFreeTypeFontFace::GetTrueTypeFontList()->Find("!default.ttf"));
    EXPECT_EQ(editor->GetBlitType(), &BlitTrans);
    // Names are matched without regard to case, and the second request returns the object already
    // loaded.
    EXPECT_EQ(FontList.GetObject("editor"), editor);
    EXPECT_NE(CFileListList::Instance()->GetListInfo(&FontList), nullptr);

    const CJString text("The quick brown fox jumps over the lazy dog, again and again and again.");
    const unsigned int width = 120;
    CCallLogFrame frame(800, 600);
    // Opaque black background: a pixel with red above 128 further down can then only come from a
    // glyph.
    frame.Fill(CColor(0, 0, 0, 255));
    const unsigned int lines =
        editor->PrintMultiLineWrappedWithMargins(&frame, 100, 20, text, width, 1, eJustifyRight, 0, 0, eJustifyRight,
                                                 0, 0, 0);
    EXPECT_GT(lines, 2u);
    // The measuring call in the condition runs first and fills the layout cache with the same
    // arguments as the print, so the line count read in the other branch belongs to this very
    // layout.
    EXPECT_EQ(lines, editor->GetHeightMultiLineWrappedWithMargins(text, width, 1, eJustifyRight, 0, 0, eJustifyRight,
                                                                  0, 0, 0) == 0
                         ? 0u
                         : editor->GetMultiLineCache().m_LineCount);
    // Every line ends at the right margin: its last glyph's advance reaches x + width.
    const int pitch = editor->GetHeightBetweenBottomAndTopLine() + 1;
    // Held in a local because the pointer to the last blit of a line points into this vector.
    const std::vector<CDrawCall> blits = frame.CallsOf("Blit");
    for (unsigned int line = 0; line < lines; ++line) {
        // The printed line spacing of 1 is already part of the pitch, so line n starts at 20 + n *
        // pitch.
        const int y = 20 + int(line) * pitch;
        const CDrawCall* last = nullptr;
        for (const auto& blit : blits)
            if (blit.m_HotSpot.y == y)
                last = &blit;
        ASSERT_NE(last, nullptr) << line;
        int advance = 0;
        // A logged blit knows its source frame but not its character. The code is found again by
        // comparing frame pointers, which works because the font hands out the same cached frame
        // each time. The advance is needed because a glyph's frame can be narrower than the space
        // it takes on the line.
        for (unsigned int code = 32; code < 256; ++code)
            if (editor->GetCharacter(code) == last->m_pSource)
                advance = editor->GetFrameCache(code)->m_Advance;
        EXPECT_EQ(last->m_HotSpot.x + advance, 100 + int(width)) << line;
    }
    // White glyphs were drawn into the frame.
    bool drawn = false;
    for (int y = 20; y < 20 + int(lines) * pitch && !drawn; ++y)
        for (int x = 100; x < 100 + int(width) && !drawn; ++x) {
            CColor color;
            frame.PPoint(x, y, &color);
            drawn = color.GetRed() > 128;
        }
    EXPECT_TRUE(drawn);
}

// A file of the wrong class ends the program by default. With that switched off, the same load
// gives null and leaves the message, including the path, in GetLastLoadError.
TEST_F(FontListTest, FontFilesMustHoldFonts)
{
    Write(Data("Resources/Fonts/NotAFont.FONT.TXT"), "CFrame\r\n{\r\n}\r\n");
    BuildFontLists();
    const FatalResult result = CatchFatal([] { FontList.GetObject("NotAFont"); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("File contains invalid class type of CFrame"), std::string::npos) << result.output;

    FontList.SetDieWithMessageOnLoadError(false);
    EXPECT_EQ(FontList.GetObject("NotAFont"), nullptr);
    EXPECT_STREQ(FontList.GetLastLoadError().GetCharPtr(),
                 "File contains invalid class type of CFrame (\"Resources/Fonts/NotAFont.FONT.TXT\")");
    // The list is shared between tests, so the fatal behaviour is put back.
    FontList.SetDieWithMessageOnLoadError(true);
}

TEST_F(FontListTest, PreloadingRendersADigit)
{
    const unsigned int index = FontList.Find("Editor");
    ASSERT_NE(index, CVirtualArray::NotFound);
    FontList.PreloadItemNow(index);
    CFont* editor = FontList.GetObject(index);
    // The face is checked before the glyph, because asking for a glyph could itself open the face.
    EXPECT_NE(editor->GetFace(), nullptr);
    EXPECT_NE(editor->GetFrameCache(49u)->m_pFrame, nullptr);
}

// OriginalPointSize is a dynamic property, found through the class's registry and held per object:
// Sized has it and Editor does not. Its value of 9 leaves the real point size at 20.
TEST_F(FontListTest, FontFilesMayCarryTheOriginalPointSize)
{
    Write(Data("Resources/Fonts/Sized.FONT.TXT"), "CFont\r\n{\r\n\tPoint Size=20\r\n\tOriginalPointSize=9\r\n}\r\n");
    BuildFontLists();
    CFont* sized = FontList.GetObject("Sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetPointSize(), 20.0f);
    const CProperty* original = CFont::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("OriginalPointSize");
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(sized->HasA(original));
    EXPECT_FALSE(FontList.GetObject("Editor")->HasA(original));
}
