// Fonts: the first generation of the 95 printable ASCII glyphs through CFont (its face opened,
// glyphs rendered, copied into frames and cached) beside FreeType alone opening the same face
// and rendering the same glyphs at the same size; and printing a 2,000-character paragraph whose
// glyphs are cached into an 800 x 600 frame (items are characters). Both sides keep the FreeType
// library up for the whole run (the engine keeps it while any face is open, and a game always
// has one) and open one face per round. Before the timing, every glyph CFont made is checked
// against FreeType's bitmap of it: the same coverage in the same place, or the run aborts.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/File.h"
#include "text/Font.h"
#include "text/FontList.h"
#include "image/Frame.h"
#include "ShippedData.h"

namespace {

const std::string& FacePath()
{
    static const std::string s_Path = std::string(ORB_DATA_DIR) + "/Resources/!default.ttf";
    return s_Path;
}

// A font whose face stays open for the whole run, as a game's fonts do: the engine keeps the
// FreeType library up while any face is open.
void KeepALibraryUp()
{
    static std::unique_ptr<CFont> s_Open;
    if (s_Open)
        return;
    s_Open.reset(new CFont);
    s_Open->ResetToDefault();
    s_Open->GetCharacter('A');
}

// The peer's library, opened once.
FT_Library PeerLibrary()
{
    static FT_Library s_Library = [] {
        FT_Library library = nullptr;
        FT_Init_FreeType(&library);
        return library;
    }();
    return s_Library;
}

[[noreturn]] void Disagree(unsigned int code, const char* what)
{
    std::fprintf(stderr, "TextBench: the glyph of code %u differs from FreeType's: %s\n", code, what);
    std::abort();
}

// Every glyph CFont makes at the size against FreeType's rendering: each coverage value lands in
// the frame's alpha at the bitmap's place (the frame's hot spot is the bitmap's left bearing, its
// rows start at the ascender line).
void CheckGlyphsAgainstFreeType(float size)
{
    std::unique_ptr<CFont> font(new CFont);
    font->ResetToDefault();
    font->SetPointSize(size);
    FT_Face face = nullptr;
    if (FT_New_Face(PeerLibrary(), FacePath().c_str(), 0, &face))
        Disagree(0, "FreeType could not open the face");
    const long charSize = long(size * 64.0f);
    FT_Set_Char_Size(face, charSize, charSize, 72, 72);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const int ascender = int(face->size->metrics.ascender >> 6);
    for (unsigned int code = 32; code < 127; ++code) {
        CFrame* frame = font->GetCharacter(code);
        FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_BITMAP);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (!frame)
            Disagree(code, "CFont made no frame");
        for (unsigned int row = 0; row < bitmap.rows; ++row)
            for (unsigned int x = 0; x < bitmap.width; ++x) {
                CColor colour;
                frame->PPoint(face->glyph->bitmap_left + int(x), ascender - face->glyph->bitmap_top + int(row),
                              &colour);
                if (colour.GetAlpha() != bitmap.buffer[int(row) * bitmap.pitch + int(x)])
                    Disagree(code, "another coverage");
            }
    }
    FT_Done_Face(face);
}

void BM_FirstGlyphs_CFont(benchmark::State& state)
{
    UseShippedData();
    KeepALibraryUp();
    const float size = float(state.range(0));
    CheckGlyphsAgainstFreeType(size);
    for (auto _ : state) {
        std::unique_ptr<CFont> font(new CFont);
        font->ResetToDefault();
        font->SetPointSize(size);
        for (unsigned int code = 32; code < 127; ++code)
            benchmark::DoNotOptimize(font->GetCharacter(code));
    }
    state.SetItemsProcessed(state.iterations() * 95);
}

void BM_FirstGlyphs_FreeType(benchmark::State& state)
{
    const long charSize = long(float(state.range(0)) * 64.0f);
    FT_Library library = PeerLibrary();
    for (auto _ : state) {
        FT_Face face = nullptr;
        FT_New_Face(library, FacePath().c_str(), 0, &face);
        FT_Set_Char_Size(face, charSize, charSize, 72, 72);
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        for (unsigned int code = 32; code < 127; ++code) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_BITMAP);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
    }
    state.SetItemsProcessed(state.iterations() * 95);
}

void BM_PrintCachedParagraph(benchmark::State& state)
{
    UseShippedData();
    std::unique_ptr<CFont> font(new CFont);
    font->ResetToDefault();
    font->SetPointSize(12.0f);
    const char* words[] = {"brick ", "sphere ", "ship ", "quest ", "planet ", "ring ", "power ", "level "};
    std::string text;
    for (unsigned int i = 0; text.size() < 2000; ++i)
        text += words[(i * 7 + 3) % 8];
    text.resize(2000);
    const CJString paragraph(text.c_str());
    CFrame frame;
    frame.Initialize(800, 600, 32);
    font->PrintMultiLineWrappedWithMargins(&frame, 10, 10, paragraph, 780, 2, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0,
                                           0);  // fills the glyph cache
    for (auto _ : state)
        benchmark::DoNotOptimize(font->PrintMultiLineWrappedWithMargins(&frame, 10, 10, paragraph, 780, 2,
                                                                        eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0));
    state.SetItemsProcessed(state.iterations() * int64_t(paragraph.GetLen()));
}

}  // namespace

BENCHMARK(BM_FirstGlyphs_CFont)->Arg(12)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstGlyphs_FreeType)->Arg(12)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintCachedParagraph)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
