// Test helpers for fonts: a temporary data folder with the shipped face and "Editor" font, FreeType's
// own metrics of a glyph, and bitmap-font strips of exact widths. Where glyphs land is read from
// the blits a CCallLogFrame logs.
#pragma once
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "text/Font.h"
#include "text/FontBitmap.h"
#include "text/FontList.h"
#include "image/Frame.h"
#include "text/FreeTypeFontFace.h"
#include "CallLogFrame.h"
#include "TempDataFolder.h"

// The repository's data folder (read only).
inline std::string ShippedData(const std::string& relative)
{
    return std::string(ORB_DATA_DIR) + "/" + relative;
}

class CTextTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(Data("Resources/Fonts"));
        std::filesystem::copy_file(ShippedData("Resources/!default.ttf"), Data("Resources/!default.ttf"));
        std::filesystem::copy_file(ShippedData("Resources/Fonts/Editor.FONT.TXT"),
                                   Data("Resources/Fonts/Editor.FONT.TXT"));
        CFrame::SetDefaultGraphicBitDepth(32);
        BuildFontLists();
    }
    void TearDown() override
    {
        if (CFont::GetMouseDebugging())
            CFont::ToggleMouseDebugging();
        CFont::SetMousePositionFunction(nullptr);
        FontList.UnloadAllItems();
        CTempDataFolderTest::TearDown();
    }

    // A TrueType font on the shipped face at the size, as a font file would give it.
    static CFont* NewTrueTypeFont(float pointSize)
    {
        CFont* font = new CFont;
        font->ResetToDefault();
        font->SetPointSize(pointSize);
        return font;
    }
};

// What FreeType itself says about one character of the shipped face at a 26.6 character size.
struct CFreeTypeGlyphMetrics {
    int ascender = 0;
    int descent = 0;
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
};

inline CFreeTypeGlyphMetrics MeasureWithFreeType(long charSize, unsigned int code)
{
    CFreeTypeGlyphMetrics m;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, ShippedData("Resources/!default.ttf").c_str(), 0, &face), 0);
    FT_Set_Char_Size(face, charSize, charSize, 72, 72);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_BITMAP), 0);
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    m.ascender = int(face->size->metrics.ascender >> 6);
    m.descent = int((-face->size->metrics.descender) >> 6);
    m.advance = int(face->glyph->advance.x >> 6);
    m.left = face->glyph->bitmap_left;
    m.top = face->glyph->bitmap_top;
    m.width = int(face->glyph->bitmap.width);
    m.rows = int(face->glyph->bitmap.rows);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return m;
}

// A 32-bit strip for bitmap fonts. Each column's pixels carry the column number (red low byte,
// green high byte, blue 1) so a cut glyph shows which strip columns it holds.
class CTestStrip {
public:
    CTestStrip(unsigned int width, unsigned int height)
    {
        m_Frame.Initialize(width, height, 32);
        for (unsigned int x = 0; x < width; ++x)
            for (unsigned int y = 0; y < height; ++y)
                m_Frame.PSet(int(x), int(y), CColor(x & 255, x >> 8, 1, 255));
    }
    // Proportional strips: column 0 and the bottom row are markers only where set.
    void ClearMarkerLines()
    {
        for (unsigned int y = 0; y < m_Frame.GetHeight(); ++y)
            m_Frame.PSet(0, int(y), CColor(0, 0, 0, 0));
        for (unsigned int x = 0; x < m_Frame.GetWidth(); ++x)
            m_Frame.PSet(int(x), int(m_Frame.GetHeight() - 1), CColor(0, 0, 0, 0));
    }
    void SetMarker(int x, int y) { m_Frame.PSet(x, y, CColor(255, 255, 255, 255)); }
    CFrame& Get() { return m_Frame; }

private:
    CFrame m_Frame;
};

// The strip column a glyph pixel came from (-1 for a transparent pixel).
inline int StripColumnOf(const CFrameInterface* glyph, int x, int y)
{
    CColor color;
    if (!glyph->PPoint(glyph->GetUpperLeftOffsetX() + x, glyph->GetUpperLeftOffsetY() + y, &color) ||
        color.GetAlpha() == 0)
        return -1;
    return int(color.GetRed() + 256 * color.GetGreen());
}

// A proportional bitmap font cut from a strip made in memory: glyph i (code first + i) is
// widths[i] columns wide; column-0 markers at rows top and baseline of a strip height rows high.
inline CFontBitmap* NewProportionalFont(unsigned int first, const std::vector<int>& widths, int height = 20,
                                        int top = 2, int baseline = 15)
{
    int stripWidth = 1;
    for (int w : widths)
        stripWidth += w;
    CTestStrip strip{unsigned(stripWidth), unsigned(height)};
    strip.ClearMarkerLines();
    strip.SetMarker(0, top);
    strip.SetMarker(0, baseline);
    int x = 1;
    for (size_t i = 1; i < widths.size(); ++i) {
        x += widths[i - 1];
        strip.SetMarker(x, height - 1);
    }
    CFontBitmap* font = new CFontBitmap;
    font->ResetToDefault();
    font->m_FirstCode = first;
    font->m_LastCode = first + unsigned(widths.size()) - 1;
    font->BuildFromFrame(&strip.Get());
    font->m_Built = true;
    return font;
}

// Printable ASCII (32 to 126), every glyph the same width.
inline CFontBitmap* NewEvenFont(int glyphWidth)
{
    return NewProportionalFont(32, std::vector<int>(95, glyphWidth));
}

inline CJString Wide(const std::u16string& text)
{
    return CJString(reinterpret_cast<const uint16_t*>(text.c_str()), uint32_t(text.size()));
}
