// The TrueType face: glyph frames whose size, hot spot and advance follow FreeType's metrics,
// the 26.6 character size, the fatal exits for files that are no font, the library's lifetime
// and the list of TrueType files.
#include <gtest/gtest.h>

#include <algorithm>

#include "FatalCatcher.h"
#include "object/FileNameArray.h"
#include "TextTestSupport.h"

using FreeTypeFace = CTextTest;

TEST_F(FreeTypeFace, GlyphFramesFollowFreeTypeMetrics)
{
    struct Case {
        float pointSize;
        long charSize;
    };
    // 12.7 times 64 is 812.8, so cutting off the fraction gives 812 where rounding would give 813.
    const Case sizes[] = {{12.0f, 768}, {12.7f, 812}, {32.0f, 2048}};
    const unsigned int codes[] = {'A', 'g', 'W', '.', 0xE9, 0x2022};
    for (const Case& size : sizes) {
        CFreeTypeFontFace face("Resources/!default.ttf", size.pointSize);
        EXPECT_EQ(face.GetCharSize(), size.charSize) << size.pointSize;  // truncated, never rounded
        // The constructor leaves the ascender at 0; it has its real value only after the first
        // Generate32BitCharFrame, so callers must render a glyph before relying on it.
        EXPECT_EQ(face.GetAscenderHeight(), 0);
        for (unsigned int code : codes) {
            SCOPED_TRACE(testing::Message() << size.pointSize << " points, code " << code);
            const CFreeTypeGlyphMetrics ft = MeasureWithFreeType(size.charSize, code);
            CFrame frame;
            CRenderedGlyphInput input;
            input.m_CharacterCode = uint16_t(code);
            input.m_Color = CColor(10, 20, 30, 255);
            CRenderedGlyphOutput output;
            output.m_pFrame = &frame;
            ASSERT_TRUE(face.Generate32BitCharFrame(output, input));
            EXPECT_EQ(face.GetAscenderHeight(), ft.ascender);
            EXPECT_EQ(output.m_Advance, ft.advance);
            EXPECT_EQ(frame.GetBitDepth(), 32u);
            EXPECT_EQ(int(frame.GetWidth()), std::max(ft.width, 1));
            // The frame covers the full line, or the bitmap if that is taller. With ascender 11
            // and descent 3, a bitmap of 9 rows gives 14 and one of 16 rows gives 16.
            EXPECT_EQ(int(frame.GetHeight()), std::max(std::max(ft.rows, 1), ft.ascender + ft.descent));
            EXPECT_EQ(frame.GetUpperLeftOffsetX(), ft.left);
            EXPECT_EQ(frame.GetUpperLeftOffsetY(), 0);
        }
    }
}

// A space has no bitmap, yet its frame keeps one column and the full line height, and its advance
// still moves the pen. The opaque white input colour leaves no bits set, because alpha comes from
// the glyph's coverage.
TEST_F(FreeTypeFace, SpaceIsOnePixelWideAndTransparent)
{
    CFreeTypeFontFace face("Resources/!default.ttf", 20.0f);
    const CFreeTypeGlyphMetrics ft = MeasureWithFreeType(20 * 64, ' ');
    CFrame frame;
    CRenderedGlyphInput input;
    input.m_CharacterCode = ' ';
    input.m_Color = CColor(255, 255, 255, 255);
    CRenderedGlyphOutput output;
    output.m_pFrame = &frame;
    ASSERT_TRUE(face.Generate32BitCharFrame(output, input));
    EXPECT_EQ(frame.GetWidth(), 1u);
    EXPECT_EQ(int(frame.GetHeight()), ft.ascender + ft.descent);
    EXPECT_EQ(output.m_Advance, ft.advance);
    EXPECT_FALSE(frame.HasBitsSet());
}

TEST_F(FreeTypeFace, FilesThatAreNoFontEndTheProgramWithStatusOne)
{
    Write(Data("Resources/Broken.ttf"), "this is not a TrueType file at all");
    for (const char* name : {"Resources/Missing.ttf", "Resources/Broken.ttf"}) {
        SCOPED_TRACE(name);
        // The face opens its file in the constructor, so building the object is enough to reach
        // the fatal exit. A missing file and an unreadable one give the same message.
        const FatalResult result = CatchFatal([name] { CFreeTypeFontFace face(name, 12.0f); });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find("FATAL ERROR"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(std::string(name) + " is not a font file or could not be opened\n  error = 0x0000"),
                  std::string::npos)
            << result.output;
        // The count is shared by all faces, so a failed open that stayed counted would spill into
        // the next name and the tests that follow.
        EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 0);
    }
}

// The library is held by the number of open faces: deleting the first of two keeps it running,
// deleting the last stops it, and a later face starts it again. The first two are made with new so
// that the test chooses when each closes.
TEST_F(FreeTypeFace, FreeTypeRunsWhileAFaceIsOpen)
{
    EXPECT_FALSE(CFreeTypeFontFace::IsFreeTypeRunning());
    auto* first = new CFreeTypeFontFace("Resources/!default.ttf", 12.0f);
    auto* second = new CFreeTypeFontFace("resources/!DEFAULT.TTF", 14.0f);  // names match in any case
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 2);
    delete first;
    EXPECT_TRUE(CFreeTypeFontFace::IsFreeTypeRunning());
    delete second;
    EXPECT_FALSE(CFreeTypeFontFace::IsFreeTypeRunning());
    CFreeTypeFontFace third("Resources/!default.ttf", 12.0f);
    EXPECT_TRUE(CFreeTypeFontFace::IsFreeTypeRunning());
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 1);
}

TEST_F(FreeTypeFace, TrueTypeListNamesOpenAsTheyStandAndFindTheDefault)
{
    CFileNameArray* list = CFreeTypeFontFace::GetTrueTypeFontList();
    ASSERT_GE(list->GetCount(), 1u);
    const unsigned int index = list->Find("!default.ttf");
    // The index is used right below, so the test stops here if the name isn't found. Find takes
    // the bare file name, while the string returned carries the folder and can go straight to the
    // constructor.
    ASSERT_NE(index, CVirtualArray::NotFound);
    const CJString name = list->GetFileNameString(index);
    EXPECT_STREQ(name.GetCharPtr(), "Resources/!default.ttf");
    CFreeTypeFontFace face(name.GetCharPtr(), 12.0f);
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 1);
}
