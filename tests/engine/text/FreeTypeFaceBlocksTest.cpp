// The TrueType face reads its file in blocks kept for its lifetime: every glyph it renders, in
// any order, has the pixels FreeType gives when it opens the same file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "TextTestSupport.h"

using FreeTypeFaceBlocks = CTextTest;

TEST_F(FreeTypeFaceBlocks, GlyphPixelsMatchFreeTypeReadingTheFileItself)
{
    // Codes spread over the whole file (ASCII, Latin-1, a bullet and an unmapped code), asked
    // for in a shuffled order so that blocks are read out of order and pieces cross them.
    std::vector<unsigned int> codes;
    for (unsigned int code = 32; code < 256; ++code)
        codes.push_back(code);
    codes.push_back(0x2022);
    codes.push_back(0xE000);
    std::shuffle(codes.begin(), codes.end(), std::mt19937(11));

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (float pointSize : {12.0f, 33.0f}) {
        const long charSize = long(pointSize * 64.0f);
        FT_Face reference = nullptr;
        ASSERT_EQ(FT_New_Face(library, ShippedData("Resources/!default.ttf").c_str(), 0, &reference), 0);
        FT_Set_Char_Size(reference, charSize, charSize, 72, 72);
        const int ascender = int(reference->size->metrics.ascender >> 6);

        CFreeTypeFontFace face("Resources/!default.ttf", pointSize);
        for (unsigned int code : codes) {
            SCOPED_TRACE(testing::Message() << pointSize << " points, code " << code);
            FT_Select_Charmap(reference, FT_ENCODING_UNICODE);
            ASSERT_EQ(FT_Load_Glyph(reference, FT_Get_Char_Index(reference, code), FT_LOAD_NO_BITMAP), 0);
            ASSERT_EQ(FT_Render_Glyph(reference->glyph, FT_RENDER_MODE_NORMAL), 0);
            const FT_Bitmap& bitmap = reference->glyph->bitmap;
            const int top = reference->glyph->bitmap_top;

            CFrame frame;
            CRenderedGlyphInput input;
            input.m_CharacterCode = uint16_t(code);
            input.m_Color = CColor(40, 80, 120, 255);
            CRenderedGlyphOutput output;
            output.m_pFrame = &frame;
            ASSERT_TRUE(face.Generate32BitCharFrame(output, input));
            EXPECT_EQ(output.m_Advance, int(reference->glyph->advance.x >> 6));
            EXPECT_EQ(frame.GetUpperLeftOffsetX(), reference->glyph->bitmap_left);
            ASSERT_EQ(frame.GetWidth(), std::max(bitmap.width, 1u));

            // Every pixel: the coverage FreeType gives where the bitmap lands, nothing elsewhere.
            const unsigned char* pixels = frame.GetBuffer();
            for (int y = 0; y < int(frame.GetHeight()); ++y) {
                for (int x = 0; x < int(frame.GetWidth()); ++x) {
                    const int row = y - (ascender - top);
                    const bool inside = x < int(bitmap.width) && row >= 0 && row < int(bitmap.rows);
                    const int coverage = inside ? bitmap.buffer[row * bitmap.pitch + x] : 0;
                    const unsigned char* p = pixels + (size_t(frame.GetYTable()[y]) + size_t(x)) * 4;
                    ASSERT_EQ(int(p[3]), coverage) << "pixel " << x << "," << y;
                    if (coverage != 0) {
                        ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{120, 80, 40}))
                            << "pixel " << x << "," << y;
                    }
                }
            }
        }
        FT_Done_Face(reference);
    }
    FT_Done_FreeType(library);
}
