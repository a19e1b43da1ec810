// Strips of the bitmap fonts: "Resources/Fonts/<name>" beside "<name>.FONT.TXT", found by the
// font through the frame list under the font file's name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Pictures.h"
#include "object/FileNameArray.h"
#include "text/Font.h"
#include "text/FontList.h"
#include "text/FreeTypeFontFace.h"

namespace {

constexpr int kDigitCell = 20;
constexpr int kDigitHeight = 30;

// Gold digits with a dark rim and a soft drop shadow, each centred in a cell of the strip.
void DrawScoreDigits(CCanvas& canvas)
{
    CFont* face = FontList.GetObject("Heading");
    for (int digit = 0; digit < 10; ++digit) {
        // The digit in white on a scratch canvas, then measured.
        CCanvas glyph(60, 60, "digit");
        const char text[2] = {char('0' + digit), '\0'};
        glyph.Print(face, 30, 10, text, 1);
        int left = 60, right = -1, top = 60, bottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (glyph.Get(x, y).a > 0.0f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            continue;
        const int dx = digit * kDigitCell + (kDigitCell - (right - left + 1)) / 2 - left;
        const int dy = (kDigitHeight - (bottom - top + 1)) / 2 - top - 1;
        // Shadow and rim first (the glyph's coverage spread by a pixel), then the gold face.
        for (int y = top - 2; y <= bottom + 3; ++y)
            for (int x = left - 2; x <= right + 3; ++x) {
                float rim = 0.0f;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox)
                        rim = std::max(rim, glyph.Get(x + ox, y + oy).a);
                const float shadow = glyph.Get(x - 2, y - 2).a;
                canvas.Over(x + dx, y + dy, WithAlpha(Hex(0x000000), 0.45f * shadow));
                canvas.Over(x + dx, y + dy, WithAlpha(Hex(0x3A1A04), rim));
            }
        for (int y = top; y <= bottom; ++y) {
            const float t = float(y - top) / float(std::max(1, bottom - top));
            const CRgba gold = GradientAt({{0.0f, Hex(0xFFF4C2)}, {0.45f, Palette::Gold}, {1.0f, Hex(0xC7771E)}}, t);
            for (int x = left; x <= right; ++x) {
                const float coverage = glyph.Get(x, y).a;
                if (coverage > 0.0f)
                    canvas.Over(x + dx, y + dy, WithAlpha(gold, coverage));
            }
        }
    }
}

// ---- Glyph strips: TrueType glyphs in a line that holds their descenders ----
//
// A TrueType font's line is as high as its point size, while its glyphs reach from the ascender
// line to the descent, about 1.2 times that: the message board's boxes, two pixels taller than
// their lines, and the version line, printed two pixels from the screen's bottom with its top
// one line height above it, cut the descenders and the baseline off. These fonts are bitmap
// fonts whose strip holds the face's own glyphs unchanged (the same face, size, colour and
// baseline, so that they print exactly as before), in a line three pixels taller than the
// ascender: the point size of the font record, and so its height, is that line.

constexpr CGlyphStrip kGlyphStrips[] = {
    {"Small Blue", "Resources/!default.ttf", 10.0f, 0x80C4FF},
    {"Rivozodeze", "Resources/DejaVuSans-Bold.ttf", 11.0f, 0x96ECE4},
};

// The codes of the strips: Latin-1 (8-bit texts); the C1 control codes get blank cells.
constexpr unsigned int kFirstStripCode = 32;
constexpr unsigned int kLastStripCode = 255;

bool IsControlCode(unsigned int code) { return code >= 127 && code < 160; }

// A strip laid out: where each glyph's cell starts and how wide it is, where the pen stands in
// it, the baseline row and the strip's size.
struct CStripLayout {
    std::vector<int> m_CellStart;
    std::vector<int> m_CellWidth;
    std::vector<int> m_PenInCell;
    int m_Ascender = 0;
    int m_Width = 0;
    int m_LineHeight = 0;
};

// The face at the strip's size and colour, as the font list would make it; null before the
// faces are copied.
std::unique_ptr<CFont> StripFace(const CGlyphStrip& strip)
{
    const unsigned int family = CFreeTypeFontFace::GetTrueTypeFontList()->Find(strip.m_Face);
    if (family == CVirtualArray::NotFound)
        return nullptr;
    auto face = std::make_unique<CFont>();
    face->SetTrueTypeIndex(family);
    face->SetPointSize(strip.m_PointSize);
    face->SetColor(CColor((strip.m_Color >> 16) & 255, (strip.m_Color >> 8) & 255, strip.m_Color & 255, 255));
    return face;
}

// The face's own glyph frame of the code (null for the control codes): its pixels are the
// colour with the coverage as alpha, row 0 the top of the line, the pen at its x offset's left.
const CFrame* FaceGlyph(CFont* face, unsigned int code)
{
    if (IsControlCode(code))
        return nullptr;
    const CFont::CFrameCacheEntry* entry = face->GetFrameCache(code);
    return entry ? entry->m_pFrame : nullptr;
}

const uint8_t* GlyphPixel(const CFrame* glyph, int x, int y)
{
    return glyph->GetBuffer() + (size_t(glyph->GetYTable()[y]) + size_t(x)) * 4;
}

const CStripLayout& LayOutStrip(size_t index)
{
    static CStripLayout s_Layouts[std::size(kGlyphStrips)];
    CStripLayout& layout = s_Layouts[index];
    if (layout.m_Width)
        return layout;
    const CGlyphStrip& strip = kGlyphStrips[index];
    std::unique_ptr<CFont> face = StripFace(strip);
    if (!face) {
        std::fprintf(stderr, "make-starter-data: the glyph strip %s names no face %s\n", strip.m_Name, strip.m_Face);
        std::exit(2);
    }
    layout.m_Ascender = int(face->GetHeightWithoutDecenders());
    layout.m_LineHeight = GlyphStripLineHeight(strip);
    // Column 0 holds the top-line marker, then a cell for each code.
    int x = 1;
    for (unsigned int code = kFirstStripCode; code <= kLastStripCode; ++code) {
        const CFrame* glyph = FaceGlyph(face.get(), code);
        const int advance = glyph ? int(face->GetWidth(code)) : 0;
        int left = 0, right = 0;  // the ink's columns from the pen
        for (int y = 0; glyph && y < int(glyph->GetHeight()); ++y)
            for (int gx = 0; gx < int(glyph->GetWidth()); ++gx)
                if (GlyphPixel(glyph, gx, y)[3]) {
                    left = std::min(left, gx + glyph->GetUpperLeftOffsetX());
                    right = std::max(right, gx + glyph->GetUpperLeftOffsetX() + 1);
                    if (y >= layout.m_LineHeight) {
                        std::fprintf(stderr, "make-starter-data: glyph %u of %s reaches below its line\n", code,
                                     strip.m_Name);
                        std::exit(2);
                    }
                }
        // The cell is the advance, so that texts measure and print as wide as before. A glyph
        // reaching left of its pen (J, j) moves right when it then fits its cell; what still
        // lies outside the cell (faint edges of T, r, /) is cut.
        const int cell = std::max(1, advance);
        layout.m_CellStart.push_back(x);
        layout.m_CellWidth.push_back(cell);
        layout.m_PenInCell.push_back(left < 0 && right - left <= cell ? -left : 0);
        x += cell;
    }
    layout.m_Width = x;
    return layout;
}

// Column 0: the top line at row 0 and the baseline; the bottom row: a marker at the first
// column of every glyph after the first. Glyph pixels are copied as the face made them, inside
// their cells.
template <size_t TIndex>
void DrawGlyphStrip(CCanvas& canvas)
{
    const CGlyphStrip& strip = kGlyphStrips[TIndex];
    const CStripLayout& layout = LayOutStrip(TIndex);
    std::unique_ptr<CFont> face = StripFace(strip);
    const CRgba marker = Hex(strip.m_Color);
    canvas.Set(0, 0, marker);
    canvas.Set(0, layout.m_Ascender, marker);
    for (unsigned int code = kFirstStripCode; code <= kLastStripCode; ++code) {
        const size_t i = code - kFirstStripCode;
        if (i > 0)
            canvas.Set(layout.m_CellStart[i], layout.m_LineHeight, marker);
        const CFrame* glyph = FaceGlyph(face.get(), code);
        if (!glyph)
            continue;
        const int pen = layout.m_PenInCell[i] + glyph->GetUpperLeftOffsetX();
        const int left = layout.m_CellStart[i] + pen;
        for (int y = 0; y < int(glyph->GetHeight()) && y < layout.m_LineHeight; ++y)
            for (int gx = 0; gx < int(glyph->GetWidth()); ++gx) {
                const uint8_t* pixel = GlyphPixel(glyph, gx, y);
                if (pixel[3] && pen + gx >= 0 && pen + gx < layout.m_CellWidth[i])
                    std::memcpy(canvas.Frame().GetBuffer() + (size_t(canvas.Frame().GetYTable()[y]) + size_t(left + gx)) * 4,
                                pixel, 4);
            }
    }
}

template <size_t... I>
std::vector<CPictureRecipe> GlyphStripPictures(std::index_sequence<I...>)
{
    return {CPictureRecipe{std::string("Resources/Fonts/") + kGlyphStrips[I].m_Name, unsigned(LayOutStrip(I).m_Width),
                           unsigned(LayOutStrip(I).m_LineHeight + 1), CImageFileType::eTGA, &DrawGlyphStrip<I>,
                           {{"Crop Color 0", "0"}, {"Blended With Black", "0"}}}...};
}

}  // namespace

std::vector<CPictureRecipe> FontPictures()
{
    std::vector<CPictureRecipe> pictures = {
        {"Resources/Fonts/Score Digits", 10 * kDigitCell, kDigitHeight, CImageFileType::eTGA, &DrawScoreDigits,
         {{"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
    };
    for (CPictureRecipe& strip : GlyphStripPictures(std::make_index_sequence<std::size(kGlyphStrips)>{}))
        pictures.push_back(std::move(strip));
    return pictures;
}

const std::vector<CGlyphStrip>& GlyphStrips()
{
    static const std::vector<CGlyphStrip> s_Strips(std::begin(kGlyphStrips), std::end(kGlyphStrips));
    return s_Strips;
}

int GlyphStripLineHeight(const CGlyphStrip& strip)
{
    // The ascender at this size, and three rows under the baseline: room for the descenders,
    // and the caps of a line printed two pixels below the screen's bottom minus its height end
    // a pixel above the bottom.
    // 0 (refused by the point size's range) while the faces are not there.
    const std::unique_ptr<CFont> face = StripFace(strip);
    return face ? int(face->GetHeightWithoutDecenders()) + 3 : 0;
}
