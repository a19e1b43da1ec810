// Fonts: the first generation of the 95 printable ASCII glyphs through CFont (face opened,
// glyphs rendered, copied into frames and cached) beside FreeType alone loading and rendering the
// same glyphs at the same size; and printing a 2,000-character paragraph whose glyphs are cached
// into an 800 x 600 frame (items are characters).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "runtime/File.h"
#include "text/Font.h"
#include "text/FontList.h"
#include "image/Frame.h"
#include "ShippedData.h"

namespace {

void BM_FirstGlyphs_CFont(benchmark::State& state)
{
    UseShippedData();
    const float size = float(state.range(0));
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
    const std::string path = std::string(ORB_DATA_DIR) + "/Resources/!default.ttf";
    const long charSize = long(float(state.range(0)) * 64.0f);
    for (auto _ : state) {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        FT_Init_FreeType(&library);
        FT_New_Face(library, path.c_str(), 0, &face);
        FT_Set_Char_Size(face, charSize, charSize, 72, 72);
        for (unsigned int code = 32; code < 127; ++code) {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_BITMAP);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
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
