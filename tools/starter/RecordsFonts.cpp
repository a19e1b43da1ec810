// Object records of the fonts ("Resources/Fonts/<name>.FONT.TXT", the list "Fonts"). The faces
// are the DejaVu files the generator copies into "Resources/" (see Fonts.cpp).
#include <cstdio>
#include <string>

#include "Pictures.h"
#include "StarterAreas.h"

namespace {

// A bitmap font over its glyph strip (PicturesFonts.cpp): Latin-1 from the strip, other codes
// from the face at the font's point size, the strip's line.
CObjectRecord GlyphStripFont(const CGlyphStrip& strip)
{
    char color[32];
    std::snprintf(color, sizeof color, "%u,%u,%u,255", (strip.m_Color >> 16) & 255, (strip.m_Color >> 8) & 255,
                  strip.m_Color & 255);
    return {"CFontBitmap",
            std::string("Resources/Fonts/") + strip.m_Name + ".FONT.TXT",
            {{"Font Family", strip.m_Face},
             {"Generated Color", color},
             {"Point Size", std::to_string(GlyphStripLineHeight(strip))},
             {"First ASCII", "32"},
             {"Last ASCII", "255"}}};
}

}  // namespace

std::vector<CObjectRecord> FontRecords()
{
    std::vector<CObjectRecord> records = {
        // Item 0 of the list: a text item whose font and layout font are both none uses it, so
        // it is a real font, the default face at the default size.
        {"CFont", "Resources/Fonts/!None.FONT.TXT", {}},
        // The debug overlay's font.
        {"CFont", "Resources/Fonts/Editor.FONT.TXT", {{"Point Size", "10"}}},
        // The level editor's labels and names over the playfield ("Editor Font" of its options).
        {"CFont", "Resources/Fonts/Plain White 12.FONT.TXT", {{"Generated Color", "255,255,255,255"}, {"Point Size", "12"}}},
        // The window toolkit's system font. DejaVu Sans, not DejaVu Sans Mono: every window font
        // must draw the resize grip's U+2044, which the mono face lacks; DejaVu Sans's digits
        // all have one width, as the name promises.
        {"CFont",
         "Resources/Fonts/OCR Monospaced Numbers.FONT.TXT",
         {{"Generated Color", "234,244,255,255"}, {"Point Size", "12"}}},
        // The project's own fonts for layouts and the skin theme.
        {"CFont",
         "Resources/Fonts/Title.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "250,214,120,255"}, {"Point Size", "46"}}},
        {"CFont",
         "Resources/Fonts/Heading.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "234,244,255,255"}, {"Point Size", "24"}}},
        {"CFont", "Resources/Fonts/UI Text.FONT.TXT", {{"Generated Color", "226,236,252,255"}, {"Point Size", "13"}}},
        {"CFont",
         "Resources/Fonts/UI Heading.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "150,236,228,255"}, {"Point Size", "15"}}},
        // The catalog list's cells: a grade the player gave, and the name of a set not yet
        // released.
        {"CFont",
         "Resources/Fonts/Catalog Rated.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "250,214,120,255"}, {"Point Size", "12"}}},
        {"CFont",
         "Resources/Fonts/Catalog Prerelease.FONT.TXT",
         {{"Generated Color", "255,140,120,255"}, {"Point Size", "12"}}},
        // The asset browsers: item names under the thumbnails, and the larger gold and the
        // dialog text of the placeholders of items still loading.
        {"CFont", "Resources/Fonts/Small Gold.FONT.TXT", {{"Generated Color", "250,214,120,255"}, {"Point Size", "10"}}},
        {"CFont",
         "Resources/Fonts/Med Gold.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "250,214,120,255"}, {"Point Size", "14"}}},
        {"CFont",
         "Resources/Fonts/Character Dialog.FONT.TXT",
         {{"Generated Color", "234,244,255,255"}, {"Point Size", "13"}}},
        // The count over each ball while a resumed game counts down.
        {"CFont",
         "Resources/Fonts/Big White.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "255,255,255,255"}, {"Point Size", "28"}}},
        // The name of a caught power-up, rising over the playfield.
        {"CFont",
         "Resources/Fonts/Power Up Text.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "250,214,120,255"}, {"Point Size", "18"}}},
        // The HUD: score-board labels, values (and a gold twin while a value flashes), the level
        // name, overlay messages and the respawn hint; the tutorial window's title.
        {"CFont",
         "Resources/Fonts/HUD Label.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "143,163,196,255"}, {"Point Size", "10"}}},
        {"CFont",
         "Resources/Fonts/HUD Number.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "234,244,255,255"}, {"Point Size", "14"}}},
        {"CFont",
         "Resources/Fonts/HUD Number Highlighted.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "244,195,90,255"}, {"Point Size", "14"}}},
        {"CFont", "Resources/Fonts/HUD Level Name.FONT.TXT", {{"Generated Color", "233,211,166,255"}, {"Point Size", "11"}}},
        {"CFont",
         "Resources/Fonts/HUD Respawn.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "47,208,200,255"}, {"Point Size", "16"}}},
        {"CFont",
         "Resources/Fonts/Overlay Text.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "234,244,255,255"}, {"Point Size", "20"}}},
        {"CFont",
         "Resources/Fonts/Tutorial Title.FONT.TXT",
         {{"Font Family", "Resources/DejaVuSans-Bold.ttf"}, {"Generated Color", "250,214,120,255"}, {"Point Size", "18"}}},
        // A bitmap font over the strip "Fonts/Score Digits" (PicturesFonts.cpp): ten digits in
        // fixed cells; other codes come from the default face.
        {"CFontBitmap",
         "Resources/Fonts/Score Digits.FONT.TXT",
         {{"Point Size", "24"}, {"First ASCII", "48"}, {"Last ASCII", "57"}, {"Fixed Width", "1"}}},
    };
    // "Small Blue" (the message board's small size, the version line, the small labels) and
    // "Rivozodeze" (the board's medium size, between "Small Blue" and "OCR Monospaced
    // Numbers"): bitmap fonts whose line holds their descenders.
    for (const CGlyphStrip& strip : GlyphStrips())
        records.push_back(GlyphStripFont(strip));
    return records;
}
